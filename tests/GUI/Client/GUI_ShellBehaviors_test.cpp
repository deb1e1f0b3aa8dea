// The behaviours that carry console changes to the pages and to the message line, on a console of
// the test's own: the page hooks they call on the recorded pages of a fake shell, the texts they
// deliver on the message property, and the paired display's 300 ms turn-taking on a test clock.
#include "GUI/Client/GUI_ClientObjects.h"
#include "GUI/Client/GUI_ShellBehaviors.h"

#include "Mixcore/Public/Model/DM_Control.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/GUI/Kt_HookPage.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
uint64_t sNow = 0;
uint64_t TestClock()
{
    return sNow;
}

// The texts delivered on a property, in order.
class TextLog : public DM_ValueChangedBehavior<bool>
{
public:
    explicit TextLog(std::vector<std::string>& outTexts) : mTexts(outTexts) {}
    void OnValueChanged(DM_Property<bool>*, const bool*) override {}
    void OnText(const Cmn_String& inText) override { mTexts.push_back(inText.c_str()); }

private:
    std::vector<std::string>& mTexts;
};

class Marker : public DM_ValueChangedBehavior<int32_t>
{
public:
    void OnValueChanged(DM_Property<int32_t>*, const int32_t*) override {}
};

class GUI_ShellBehaviorsTest : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        // With a request writer the GUI's own texts are delivered locally, as in the GUI.
        DM_PropertyBase::SetRequestWriter(&mWriter);
        Messages().AddValueChangedBehavior(new TextLog(mTexts));
        sNow = 100000;
    }
    void TearDown() override
    {
        DM_PropertyBase::SetRequestWriter(nullptr);
        Kt::ConsoleInBlock::TearDown();
    }
    DM_PropertyBase& MessagesBase() { return Messages(); }
    DM_Property<bool>& Messages() { return mConsole->mMessengers[4]; }
    DM_Control& Control(int32_t inNumber) { return *DM_GetStripIntControl(Channel(0), inNumber); }
    std::string TextOf(DM_Control& inControl)
    {
        return inControl.GetValueText(inControl.GetValue()).c_str();
    }
    // A change of the control's value at the given time.
    void Change(DM_Control& inControl, uint64_t inAt)
    {
        sNow = inAt;
        inControl.SetValue(inControl.GetValue() == inControl.mMinimum ? inControl.mMaximum
                                                                      : inControl.mMinimum);
    }
    std::vector<std::string> TakeTexts()
    {
        std::vector<std::string> taken;
        taken.swap(mTexts);
        return taken;
    }

    Kt::Kt_RecordingWriter mWriter;
    KtGUI::FakeShell mShell;
    std::vector<std::string> mTexts;
};
} // namespace

TEST_F(GUI_ShellBehaviorsTest, TwoControlsMovingTogetherTakeTurnsOnTheMessageLine)
{
    DM_Control& first = Control(4);
    DM_Control& second = Control(5);
    GUI_PairedControlDisplay display(first, second, MessagesBase(), &TestClock);

    const uint64_t t0 = 100000;
    Change(first, t0);
    const std::string firstText = TextOf(first);
    // Three changes of the second within 300 ms of the first's text are skipped; the fourth shows.
    for (uint64_t at : {100, 150, 200})
        Change(second, t0 + at);
    EXPECT_THAT(TakeTexts(), ElementsAre(firstText));
    Change(second, t0 + 250);
    EXPECT_THAT(TakeTexts(), ElementsAre(TextOf(second)));

    // Showing the second reset the first's skips: it may again be skipped three times.
    for (uint64_t at : {260, 270, 280})
        Change(first, t0 + at);
    EXPECT_THAT(TakeTexts(), IsEmpty());
    Change(first, t0 + 290);
    EXPECT_THAT(TakeTexts(), ElementsAre(TextOf(first)));

    // Past the window the partner is shown at once.
    Change(second, t0 + 290 + 301);
    EXPECT_THAT(TakeTexts(), ElementsAre(TextOf(second)));
}

TEST_F(GUI_ShellBehaviorsTest, EachPairedWatcherStandsOnlyInItsOwnControlsChain)
{
    DM_Control& first = Control(4);
    DM_Control& second = Control(5);
    first.AddValueChangedBehavior(new Marker);
    GUI_PairedControlDisplay display(first, second, MessagesBase(), &TestClock);
    DM_BehaviorList firstChain, secondChain;
    first.ListBehaviors(firstChain);
    second.ListBehaviors(secondChain);
    EXPECT_THAT(firstChain.mChain, ElementsAre(&typeid(Marker), &typeid(GUI_PairedControlWatcher)));
    EXPECT_THAT(secondChain.mChain, ElementsAre(&typeid(GUI_PairedControlWatcher)));
}

TEST_F(GUI_ShellBehaviorsTest, AControlTextWatcherHeadsAnEmptyChainAndTailsAnotherAndShowsTheText)
{
    DM_Control& empty = Control(4);
    DM_Control& busy = Control(5);
    busy.AddValueChangedBehavior(new Marker);
    new GUI_ControlTextWatcher(empty, MessagesBase());
    new GUI_ControlTextWatcher(busy, MessagesBase());
    DM_BehaviorList emptyChain, busyChain;
    empty.ListBehaviors(emptyChain);
    busy.ListBehaviors(busyChain);
    EXPECT_THAT(emptyChain.mChain, ElementsAre(&typeid(GUI_ControlTextWatcher)));
    EXPECT_THAT(busyChain.mChain, ElementsAre(&typeid(Marker), &typeid(GUI_ControlTextWatcher)));

    Change(busy, 0);
    EXPECT_THAT(TakeTexts(), ElementsAre(TextOf(busy)));
}

TEST_F(GUI_ShellBehaviorsTest, PageCommandsReachThePageOnScreenAndTheFooterWhenFlagged)
{
    KtGUI::HookPage page, footer;
    mShell.footerWindow = &footer;
    DM_Property<int32_t>& property = mConsole->mGUIActivePage;

    struct Case
    {
        int32_t code;
        bool alsoFooter;
        bool pageOnScreen;
        std::vector<std::string> page, footer, shell;
        bool reported;
    };
    const Case cases[] = {
        {103, true, true, {"OnPageCommand 103"}, {"OnPageCommand 103"}, {}, false},
        {40, false, true, {"OnPageCommand 40"}, {}, {}, false},
        // No page on screen: reported, and the footer still hears of it.
        {87, true, false, {}, {"OnPageCommand 87"}, {}, true},
        // The active page itself: the page it names is shown, no hook is called.
        {cGUI_ShowActivePageCode, false, true, {}, {}, {"show active page"}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        KtLog::Mark mark;
        mShell.pageOnScreen = c.pageOnScreen ? &page : nullptr;
        GUI_ActivePageHookBehavior<int32_t> behaviour(c.code, c.alsoFooter);
        behaviour.OnValueChanged(&property, nullptr);
        EXPECT_EQ(page.Take(), c.page);
        EXPECT_EQ(footer.Take(), c.footer);
        EXPECT_EQ(mShell.Take(), c.shell);
        if (c.reported)
            EXPECT_THAT(mark.Since(), HasSubstr("activePage"));
        else
            EXPECT_THAT(mark.Since(), testing::Not(HasSubstr("activePage")));
    }
}

TEST_F(GUI_ShellBehaviorsTest, AShellNoticeReachesOnlyAPageOnScreen)
{
    KtGUI::HookPage page;
    DM_Property<bool>& property = mConsole->mMessengers[3];
    property.AddValueChangedBehavior(new GUI_PageHookBehavior<bool>);
    property.SetValue(true);
    mShell.pageOnScreen = &page;
    property.SetValue(false);
    EXPECT_THAT(page.Take(), ElementsAre("OnShellNotice"));
}
