// The pick-off points pane over a data model's console: its look with and without ZK strips, the
// property each radio button sends, and the sources and inserts that wait for configuration mode.
#include "GUI/Pages/Options/GUI_OptionsSection.h"
#include "GUI/Pages/Options/GUI_PageOptions.h"
#include "GUI/Pages/Options/GUI_PickOffOptionsPane.h"

#include "GUI/Toolkit/Buttons/GUI_RadioButton.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "GUI/Toolkit/Panes/GUI_DrawLedger.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "tests/GUI/Kt_TextLayout.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
constexpr Plt_Rect cPickOffFrame{0, 0, 1024, 675};
constexpr int32_t cPickOffTab = 2;
// The main rack without ZK strips.
constexpr int32_t cRackWithoutZK = 2;

class GUI_PickOffOptionsPaneTest : public KtStrip::PaneTest
{
protected:
    GUI_PickOffOptionsPaneTest() : KtStrip::PaneTest(cPickOffFrame) {}

    void Open(bool inConfigMode, bool inLCR = true)
    {
        Configure([inLCR](CME_ConfigDescriptor& d) { d.mLCRNotLRMPanning = inLCR; });
        DM_ConfigModeSwitch(*mConsole).SetValue(inConfigMode);
        gGUIMixcore->mOptionsTab.Set(cPickOffTab);
        mDesk.reset();
        mDesk = std::make_unique<KtGUI::PageDesk>(
            cPickOffFrame,
            std::make_unique<GUI_PageOptions>(&gGUIMixcore->mOptionsTab, true, false));
        mPage = &static_cast<GUI_PageOptions&>(mDesk->Page());
        mPage->OnConfigModeChanged(inConfigMode);
        mPane = static_cast<GUI_PickOffOptionsPane*>(mPage->GetPane(eOptionsPane_PickOffPoints));
        SetRack(eFOHRackType_FOHRack);
        Take();
    }
    void SetRack(int32_t inRackType)
    {
        CME_HWEnvironment environment;
        environment.mMainRackType = inRackType;
        mConsole->mCurrentHWEnvironment.SetValue(environment);
        mPage->OnHWEnvironmentChanged(&environment);
    }
    // A click in the middle of the button, as the user makes it.
    void Click(GUI_Pane* inButton)
    {
        const Plt_Rect rect = inButton->GetWindowRect();
        const int32_t x = (rect.left + rect.right) / 2;
        const int32_t y = (rect.top + rect.bottom) / 2;
        mDesk->Desk().Move(x, y);
        mDesk->Desk().Click(x, y);
        mDesk->Pump();
    }
    static Plt_Rect Frame(const GUI_Pane* inPane)
    {
        const Plt_Point at = inPane->GetPosition();
        return {at.x, at.y, at.x + inPane->GetWidth(), at.y + inPane->GetHeight()};
    }

    GUI_PageOptions* mPage = nullptr;
    GUI_PickOffOptionsPane* mPane = nullptr;
};
} // namespace

// With ZK strips and LCR mains, in configuration mode, each setting on one of its two buttons.
TEST_F(GUI_PickOffOptionsPaneTest, ThePaneLooksAsItsGoldenPicturesWithNoTextCut)
{
    mConsole->mDelayCompensationMode.SetValue(2);
    DM_BusSourcePostFader(*mConsole, 2).SetValue(true);
    DM_MasterInsertsPreFader(*mConsole, 3).SetValue(true);
    Open(true);
    {
        GUI_DrawLedger ledger;
        EXPECT_TRUE(Kt::MatchesGolden(Draw(), "options_pickoff"));
        EXPECT_THAT(KtGUI::TextLayoutFaults(ledger), IsEmpty());
    }
    SetRack(cRackWithoutZK);
    GUI_DrawLedger ledger;
    EXPECT_TRUE(Kt::MatchesGolden(Draw(), "options_pickoff_without_zk"));
    EXPECT_THAT(KtGUI::TextLayoutFaults(ledger), IsEmpty());
}

// Every button sends its own property and value; a source's "Pre-Fader" is false, an insert's
// true. Each property holds the other value first, so that each press is a change.
TEST_F(GUI_PickOffOptionsPaneTest, EachButtonSendsItsPropertyAndValue)
{
    Open(true);
    DM_SharedConsole& c = *mConsole;
    struct Row
    {
        const char* mName;
        std::function<GUI_RadioButton*()> mButton;
        DM_Property<bool>& mProperty;
        bool mSent;
    };
    const Row rows[] = {
        {"fader sends post", [&] { return mPane->GetFaderButton(true); },
         DM_InputFaderSendsPreFader(c), false},
        {"fader sends pre", [&] { return mPane->GetFaderButton(false); },
         DM_InputFaderSendsPreFader(c), true},
        // Matrix group sources post-fader: "matrixgrpsourcesarepostfader" true.
        {"matrix group post", [&] { return mPane->GetSourceButton(0, 1, true); },
         DM_BusSourcePostFader(c, 2), true},
        {"ZK aux post", [&] { return mPane->GetSourceButton(1, 0, true); },
         DM_BusSourcePostFader(c, 5), true},
        {"matrix main pre", [&] { return mPane->GetSourceButton(0, 2, false); },
         DM_BusSourcePostFader(c, 0), false},
        {"ZK group pre", [&] { return mPane->GetSourceButton(1, 1, false); },
         DM_BusSourcePostFader(c, 3), false},
        // Group inserts post-fader: "groupmasterinsertsareprefader" false.
        {"group insert post", [&] { return mPane->GetInsertButton(1, true); },
         DM_MasterInsertsPreFader(c, 1), false},
        {"aux insert pre", [&] { return mPane->GetInsertButton(0, false); },
         DM_MasterInsertsPreFader(c, 0), true},
        {"ZK insert pre", [&] { return mPane->GetInsertButton(3, false); },
         DM_MasterInsertsPreFader(c, 3), true},
        {"main insert post", [&] { return mPane->GetInsertButton(4, true); },
         DM_MasterInsertsPreFader(c, 4), false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.mName);
        row.mProperty.SetValue(!row.mSent);
        Click(row.mButton());
        EXPECT_THAT(Take(), ElementsAre(KtStrip::RawBool(row.mProperty, row.mSent)));
    }
    for (int32_t mode : {0, 1, 2})
    {
        c.mDelayCompensationMode.SetValue((mode + 1) % 3);
        Click(mPane->GetDelayButton(mode));
        EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw<int32_t>(c.mDelayCompensationMode, mode)));
    }
}

// In Show mode the sources and inserts take no press and say why; the fader pick-off and the
// delay compensation work in both modes, and Config mode frees the others without help text.
TEST_F(GUI_PickOffOptionsPaneTest, SourcesAndInsertsWaitForConfigMode)
{
    Open(false);
    DM_BusSourcePostFader(*mConsole, 2).SetValue(false);
    mConsole->mDelayCompensationMode.SetValue(0);
    for (GUI_RadioButton* button :
         {mPane->GetSourceButton(0, 1, true), mPane->GetInsertButton(2, true)})
    {
        Click(button);
        ASSERT_NE(button->GetHelpTextObject(), nullptr);
        EXPECT_STREQ(button->GetHelpTextObject()->GetText().c_str(),
                     "Enable Config  mode in order to access this feature.");
    }
    EXPECT_THAT(Take(), IsEmpty());
    Click(mPane->GetDelayButton(1));
    Click(mPane->GetFaderButton(true));
    EXPECT_THAT(Take(),
                ElementsAre(KtStrip::Raw<int32_t>(mConsole->mDelayCompensationMode, 1),
                            KtStrip::RawBool(DM_InputFaderSendsPreFader(*mConsole), false)));

    DM_ConfigModeSwitch(*mConsole).SetValue(true);
    mPage->OnConfigModeChanged(true);
    EXPECT_EQ(mPane->GetSourceButton(0, 1, true)->GetHelpTextObject(), nullptr);
    Click(mPane->GetSourceButton(0, 1, true));
    EXPECT_THAT(Take(), ElementsAre(KtStrip::RawBool(DM_BusSourcePostFader(*mConsole, 2), true)));
}

// Without ZK strips the ZK column and row go, the sources close up under the fader pick-off and
// the inserts end level with them; with ZK strips again the first layout returns.
TEST_F(GUI_PickOffOptionsPaneTest, TheLayoutFollowsTheZKStrips)
{
    Open(true);
    const Plt_Rect sources = Frame(mPane->GetSourcesSection());
    const Plt_Rect inserts = Frame(mPane->GetInsertSection());
    const Plt_Rect mainPre = Frame(mPane->GetInsertButton(4, false));
    EXPECT_STREQ(mPane->GetSourcesSection()->GetTitle().c_str(), "Matrix & ZK Sources");
    EXPECT_EQ(sources, (Plt_Rect{10, 175, 565, 589}));
    EXPECT_EQ(inserts, (Plt_Rect{579, 205, 1014, 589}));

    SetRack(cRackWithoutZK);
    EXPECT_FALSE(mPane->HasZKLayout());
    EXPECT_STREQ(mPane->GetSourcesSection()->GetTitle().c_str(), "Matrix Sources");
    EXPECT_EQ(Frame(mPane->GetSourcesSection()), (Plt_Rect{10, 165, 565, 528}));
    EXPECT_EQ(Frame(mPane->GetInsertSection()), (Plt_Rect{579, 215, 1014, 528}));
    EXPECT_EQ(Frame(mPane->GetInsertButton(4, false)).top, mainPre.top - 71);
    EXPECT_EQ(Frame(mPane->GetSourceButton(0, 0, false)).top, 77 + 22 - 51);
    for (bool post : {false, true})
    {
        EXPECT_FALSE(mPane->GetInsertButton(3, post)->IsVisible(false));
        for (int32_t row = 0; row < 3; ++row)
            EXPECT_FALSE(mPane->GetSourceButton(1, row, post)->IsVisible(false));
    }
    EXPECT_TRUE(mPane->GetSourceButton(0, 2, true)->IsVisible(false));

    SetRack(eFOHRackType_FOHRack);
    EXPECT_EQ(Frame(mPane->GetSourcesSection()), sources);
    EXPECT_EQ(Frame(mPane->GetInsertSection()), inserts);
    EXPECT_EQ(Frame(mPane->GetInsertButton(4, false)), mainPre);
    EXPECT_TRUE(mPane->GetInsertButton(3, true)->IsVisible(false));
    EXPECT_STREQ(mPane->GetSourcesSection()->GetTitle().c_str(), "Matrix & ZK Sources");
}

// The main rows read "LCR" with LCR mains, else "LR+M".
TEST_F(GUI_PickOffOptionsPaneTest, TheMainRowsFollowThePanning)
{
    Open(true, false);
    EXPECT_STREQ(GUI_PickOffOptionsPane::MainRowLabel(), "LR+M");
    Configure([](CME_ConfigDescriptor& d) { d.mLCRNotLRMPanning = true; });
    EXPECT_STREQ(GUI_PickOffOptionsPane::MainRowLabel(), "LCR");
}
