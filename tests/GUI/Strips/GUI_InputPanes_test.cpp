// The strips overview's columns, the target strip menus and the input gain interfaces over a data
// model's console: what they show and what they send, to the byte.
#include "GUI/Strips/GUI_InputGainInterfaces.h"
#include "GUI/Strips/GUI_StripColumn.h"
#include "GUI/Strips/GUI_StripMenus.h"
#include "GUI/Strips/GUI_TargetStripPanes.h"

#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "Platform/GUI/Plt_Menu.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/GUI/Strips/Kt_StripRequests.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// A menu's items as "label" or "label (off)" for a disabled one, separators as "-".
std::vector<std::string> MenuItems(const GUI_PopupMenu& inMenu)
{
    std::vector<std::string> items;
    // The walk goes over the platform menu, which holds the real order and the disabled state; the
    // text comes from the GUI item that has the same ID.
    const Plt_Menu* root = inMenu.GetRoot().mMenu;
    for (int32_t position = 0; position < root->GetItemCount(); ++position)
    {
        Plt_MenuItemInfo info;
        // The mask names the fields to fill in, so it must be set before the query: the state
        // tells a disabled item, the ID finds its GUI item.
        info.mask = kMIIM_State | kMIIM_ID;
        root->GetItemInfo(position, true, info);
        const GUI_PopupMenuItem* item = inMenu.GetItem(info.id);
        // An ID without a GUI item counts as a separator too, which keeps the null pointer from
        // being read below.
        if (item == nullptr || (item->mStyle & GUI_PopupMenuItem::eStyle_Separator) != 0)
        {
            items.push_back("-");
            continue;
        }
        std::string text = item->mDisplayText.c_str();
        if ((info.state & kMFS_Grayed) != 0)
            text += " (off)";
        items.push_back(text);
    }
    return items;
}

// Runs strip columns, target menus and gain interfaces against a console in memory. A test sets
// model values, calls or clicks a pane, and compares what it shows and the requests caught by the
// recording writer. The panes also reach two globals that SetUp fills and TearDown clears: the
// request writer and gGUIMixcore, whose settings live under a registry key of their own. Reports
// count as well: a test that provokes one must take it before TearDown checks that none are left.
class GUI_InputPanesTest : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        // The requests that the tests expect are addressed to this commander, the same one
        // Commander() returns.
        mShell.commander = &mConsole->mCommanders[0];
        KtGUI::UseBuiltPack();
        DM_PropertyBase::SetRequestWriter(&mWriter);
        // If the key cannot be created, the assertion leaves SetUp here and the test body is
        // skipped, but TearDown still runs, with mDesk and mSettings empty.
        ASSERT_TRUE(mPreferences.Create(HKEY_CURRENT_USER, "Software\\Kestro Input Panes Test"));
        mSettings = std::make_unique<GUI_Mixcore>(mPreferences);
        gGUIMixcore = mSettings.get();
        mDesk = std::make_unique<KtGUI::PageDesk>(Plt_Rect{0, 0, 100, 220});
    }
    void TearDown() override
    {
        // Every report a test expects it takes; any other is a fault.
        EXPECT_EQ(TakeReports(), "");
        // The desk goes first, while the settings and the console its panes use still exist. The
        // global is cleared before the settings it points to are freed, and the key is closed
        // before it is deleted.
        mDesk.reset();
        gGUIMixcore = nullptr;
        mSettings.reset();
        mPreferences.Close();
        Cmn_Registry(HKEY_CURRENT_USER, "Software").DeleteKeyRecursive("Kestro Input Panes Test");
        DM_PropertyBase::SetRequestWriter(nullptr);
        Kt::ConsoleInBlock::TearDown();
    }
    std::vector<KtStrip::Bytes> Take() { return mWriter.Take(); }
    // Columns made this way share one place and size, so two of them overlap; a test that needs
    // neighbours places the second itself.
    template <class T> T* Column(DM_Strip* inStrip)
    {
        return new T(&mDesk->Page(), mDesk->Root(), {10, 10}, {15, 200}, inStrip);
    }
    DM_Commander& Commander() { return mConsole->mCommanders[0]; }

    Cmn_Registry mPreferences;
    std::unique_ptr<GUI_Mixcore> mSettings;
    KtGUI::FakeShell mShell;
    Kt::Kt_RecordingWriter mWriter;
    std::unique_ptr<KtGUI::PageDesk> mDesk;
};
} // namespace

TEST_F(GUI_InputPanesTest, AColumnShowsSelectionFlashingOutsideTheSelectingModes)
{
    auto* column = Column<GUI_StripColumn>(&Channel(4));
    struct Case
    {
        bool selected;
        int32_t mode;
        bool blink;
        bool hovered;
        int32_t image;
    };
    // In modes 0 and 9 a selected strip keeps its image whatever the blink phase, and mode 9 has a
    // pair of images of its own. In mode 5 the phase decides: -507 while it is on, and -457, the
    // unselected image, while it is off. The pointer being over the strip changes the image by one
    // in the steady modes.
    const Case cases[] = {
        {false, 0, false, false, -457}, {false, 0, false, true, -458},
        {true, 0, false, false, -507},  {true, 0, false, true, -506},
        {true, 9, false, false, -459},  {true, 9, true, true, -460},
        {true, 5, true, false, -507},   {true, 5, false, false, -457}, // flashing, off phase
    };
    for (const Case& c : cases)
    {
        Channel(4).mIsSelected.SetValue(c.selected);
        mConsole->mSelectButtonMode.SetValue(static_cast<ESelectButtonMode>(c.mode));
        mConsole->mBlinkPhases[0].SetValue(c.blink);
        // The column learns of the pointer from the shared strip setting; a default DM_StripType
        // names no strip.
        gGUIMixcore->mStrip.Set(c.hovered ? Channel(4).GetStripType() : DM_StripType());
        EXPECT_EQ(column->GetImage(), c.image) << c.selected << c.mode << c.blink << c.hovered;
    }
    EXPECT_EQ(column->GetAlpha(), 255);

    // A press selects, Shift adds; the pointer entering names the hovered strip.
    Channel(4).mIsSelected.SetValue(false);
    const Plt_Rect& r = column->GetWindowRect();
    // The last case left no strip hovered, so the name checked below can only come from this move.
    // The messages wait until Pump delivers them.
    mDesk->Desk().Move(r.left + 5, r.top + 50);
    mDesk->Desk().Click(r.left + 5, r.top + 50);
    mDesk->Pump();
    EXPECT_EQ(gGUIMixcore->mStrip.Get(), Channel(4).GetStripType());
    // Called directly to pass the Shift key. The strip was set to unselected above, so both
    // presses ask for true, and just the last flag, add, differs.
    column->OnPress(kMK_Shift);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Selection(Channel(4), true, false),
                                    KtStrip::Selection(Channel(4), true, true)));
}

TEST_F(GUI_InputPanesTest, ABlankColumnIsTransparentAndSendsNothing)
{
    auto* column = Column<GUI_StripColumn>(nullptr);
    auto* scope = Column<GUI_StripScopeColumn>(nullptr);
    EXPECT_EQ(column->GetAlpha(), 0);
    EXPECT_EQ(scope->GetAlpha(), 0);
    const Plt_Rect& r = column->GetWindowRect();
    // The two columns overlap, so one click cannot show that both ignore a press; the direct calls
    // below reach each of them.
    mDesk->Desk().Click(r.left + 5, r.top + 50);
    mDesk->Pump();
    column->OnPress(0);
    scope->OnPress(0);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(GUI_InputPanesTest, AScopeColumnIsFaintWhileTheScopeCannotBeEditedAndTogglesTheScope)
{
    auto* column = Column<GUI_StripScopeColumn>(&Aux(2));
    struct Case
    {
        int32_t current;
        bool disabled;
        uint8_t alpha;
    };
    // Either reason alone makes the column faint: current snapshot 0, even with the system
    // enabled, or a disabled system, even with snapshot 3.
    for (const Case& c : {Case{0, false, 64}, Case{3, true, 64}, Case{3, false, 255}})
    {
        mConsole->mCurrentSnapshot.SetValue(DM_SnapshotTarget{c.current});
        mConsole->mSnapshotSystemIsDisabled.SetValue(c.disabled);
        EXPECT_EQ(column->GetAlpha(), c.alpha) << c.current << c.disabled;
    }

    // This is a local copy. A change to it reaches the column only once it is set on the property
    // again, as is done after SetStripInScope.
    DM_SnapshotStripScope scope(false);
    mConsole->mEditedStripScope.SetValue(scope);
    EXPECT_FALSE(column->IsSelected());
    // The press asks for the opposite of the present state: 1 while aux 3 is out of scope, and 0
    // at the second press, once it is in.
    column->OnPress(0);
    scope.SetStripInScope(Aux(2).GetStripType(), true);
    mConsole->mEditedStripScope.SetValue(scope);
    EXPECT_TRUE(column->IsSelected());
    column->OnPress(0);
    const uint16_t aux = Aux(2).GetStripType().mValue;
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Command(Commander(), 5, 39, aux, aux, 1),
                                    KtStrip::Command(Commander(), 5, 39, aux, aux, 0)));

    // While the select buttons edit scope, the strip's selection request carries it.
    mConsole->mSelectButtonMode.SetValue(static_cast<ESelectButtonMode>(9));
    // Aux 3 is still in scope, so the toggled value in the selection request is false.
    column->OnPress(0);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Selection(Aux(2), false, false)));
}

TEST_F(GUI_InputPanesTest, AScopeDragPaintsTheScopeOfTheFirstPress)
{
    auto* first = Column<GUI_StripScopeColumn>(&Aux(0));
    // Starts at 25, where the first column's 15 pixels from 10 end, so a drag can pass from one to
    // the other.
    auto* second =
        new GUI_StripScopeColumn(&mDesk->Page(), mDesk->Root(), {25, 10}, {15, 200}, &Aux(1));
    DM_SnapshotStripScope scope(false);
    scope.SetStripInScope(Aux(1).GetStripType(), true);
    mConsole->mEditedStripScope.SetValue(scope);
    // The press includes aux 1; the drag then includes aux 2 only when it is out of scope.
    first->OnLButtonDown(0, 5, 50);
    // Aux 2 is already in scope, so this sends nothing. A toggle would have sent 0 here; the drag
    // carries the value set by the press. Once aux 2 is taken out, the second call sends 1, which
    // makes two requests from three calls.
    second->PaintScope();
    scope.SetStripInScope(Aux(1).GetStripType(), false);
    mConsole->mEditedStripScope.SetValue(scope);
    second->PaintScope();
    const uint16_t aux1 = Aux(0).GetStripType().mValue;
    const uint16_t aux2 = Aux(1).GetStripType().mValue;
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Command(Commander(), 5, 39, aux1, aux1, 1),
                                    KtStrip::Command(Commander(), 5, 39, aux2, aux2, 1)));
}

TEST_F(GUI_InputPanesTest, TheTargetMenuCopiesAndPastesTheTarget)
{
    // True puts the input side in charge, so the menu is about channel 2, not aux 1, though both
    // are set as last targets.
    mConsole->GetTargetSideSwitch().SetValue(true);
    mConsole->mLastInputTarget.SetValue(Channel(1).GetStripType());
    mConsole->mLastOutputTarget.SetValue(Aux(0).GetStripType());
    DM_Strip* target = nullptr;
    std::unique_ptr<GUI_PopupMenu> menu(GUI_BuildTargetStripMenu(true, false, target));
    ASSERT_NE(menu, nullptr);
    EXPECT_THAT(MenuItems(*menu), ElementsAre("Copy Ch 2", "Paste to Selected Strip (off)"));

    // With nothing selected, paste was off and in the singular; with three strips selected it is
    // on and in the plural.
    for (int32_t i = 0; i < 3; ++i)
        Channel(i).mIsSelected.SetValue(true);
    menu.reset(GUI_BuildTargetStripMenu(true, false, target));
    EXPECT_THAT(MenuItems(*menu), ElementsAre("Copy Ch 2", "Paste to Selected Strips"));

    auto* pane = new GUI_TargetStripMenuPane(&mDesk->Page(), mDesk->Root(), {0, 0}, {50, 20}, true);
    // The pane is given the menu's answer directly: a command and the strip's number. Copy passes
    // that number on, while paste sends just the side, 1 for an input and 0 for an output.
    pane->OnPopupText(cGUI_CopyStripCommand, Channel(1).GetStripType().mValue, 0);
    pane->OnPopupText(cGUI_PasteStripCommand, Channel(1).GetStripType().mValue, 0);
    pane->OnPopupText(cGUI_PasteStripCommand, Aux(3).GetStripType().mValue, 0);
    EXPECT_THAT(Take(),
                ElementsAre(KtStrip::Command(Commander(), 1, 7, Channel(1).GetStripType().mValue),
                            KtStrip::Command(Commander(), 1, 8, 1),
                            KtStrip::Command(Commander(), 1, 8, 0)));
    // An answer naming no valid strip is reported and sends nothing.
    pane->OnPopupText(cGUI_PasteStripCommand, 0xF00, 0);
    EXPECT_THAT(Take(), IsEmpty());
    // Taking the report here also clears it, or the check in TearDown would fail.
    EXPECT_NE(TakeReports().find("SetFrom12Bits"), std::string::npos);

    // The output target: no menu with inputs only; the header adds the process delay.
    mConsole->GetTargetSideSwitch().SetValue(false);
    EXPECT_EQ(GUI_BuildTargetStripMenu(true, false, target), nullptr);
    // A delay of 1 also covers the singular "Sample" in the header. Paste is off again although
    // three channels are still selected: selected inputs do not count for an output target.
    Aux(0).mInsertDelay.SetValue(1);
    menu.reset(GUI_BuildTargetStripMenu(false, true, target));
    EXPECT_THAT(MenuItems(*menu), ElementsAre("Copy Aux 1", "Paste to Selected Strip (off)", "-",
                                              "Total Process Delay: 1 Sample (off)"));
}

TEST_F(GUI_InputPanesTest, TheProcessDelayReadsInSamplesOrNotAvailable)
{
    // The lowest int32 stands for an unknown delay and must not be printed as a number. The
    // singular is used for 1 alone; 0 takes the plural.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "Total Process Delay: 0 Samples"},
        {1, "Total Process Delay: 1 Sample"},
        {37, "Total Process Delay: 37 Samples"},
        {std::numeric_limits<int32_t>::min(), "Total Process Delay:  N/A"},
    };
    for (const auto& [delay, text] : cases)
    {
        Aux(4).mInsertDelay.SetValue(delay);
        EXPECT_STREQ(GUI_ProcessDelayText(Aux(4)).c_str(), text);
    }
    // The right side of a linked aux pair shows the pair's first strip.
    mConsole->mAuxBusPairLinks[0][2].SetValue(true);
    Aux(4).mInsertDelay.SetValue(12);
    Aux(5).mInsertDelay.SetValue(99);
    EXPECT_STREQ(GUI_ProcessDelayText(Aux(5)).c_str(), "Total Process Delay: 12 Samples");
}

TEST_F(GUI_InputPanesTest, TheGainInterfacesEditTheInputTarget)
{
    mConsole->mLastInputTarget.SetValue(Channel(0).GetStripType());
    // The gain can be edited only while the channel has a stage input, so an analog card is fitted
    // and both sides are patched to neighbouring inputs.
    mConsole->mStageInputCards[0].SetValue(eStageIOCard_AnalogInput);
    for (int32_t side : {0, 1})
    {
        DM_PatchBayIO input;
        input.SetFromNthInput(5 + side);
        Channel(0).mInput[side].SetValue(input);
    }
    // The argument chooses what the interface edits: 1 the gain, 0 the offset.
    GUI_InputGainEditInterface gain(1);
    GUI_InputGainRotaryInterface offset(0);
    ASSERT_TRUE(gain.IsEnabled()) << "the channel has its stage input";
    const uint16_t strip = Channel(0).GetStripType().mValue;

    // A mono channel: the offset is disabled, and its reset still sends an offset of 0.
    EXPECT_FALSE(offset.IsEnabled());
    // Three calls, two requests: moving the disabled knob sends nothing, its reset sends the
    // offset 0, and the gain entry sends 250.
    offset.SetPosition(0);
    offset.ResetToDefault();
    gain.SetValue(250);
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Command(Commander(), 4, 0, strip, 0),
                                    KtStrip::Command(Commander(), 2, 0, strip, 250)));
    EXPECT_EQ(offset.GetRingMode(), 16);
    int32_t number = 7;
    EXPECT_FALSE(offset.GetControlNumber(number));

    // Stereo: the offset's ends are the ends of the knob's range.
    Channel(0).mIsStereo.SetValue(true);
    ASSERT_TRUE(offset.IsEnabled());
    GUI_InputGainEditInterface offsetEntry(0);
    EXPECT_EQ(offsetEntry.GetMinimum(), -200);
    EXPECT_EQ(offsetEntry.GetMaximum(), 200);
    // The ends of int32 are the ends of the knob's travel, and they have to arrive as the limits
    // 200 and -200 that the entry gives above.
    offset.SetPosition(std::numeric_limits<int32_t>::max());
    offset.SetPosition(std::numeric_limits<int32_t>::min());
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Command(Commander(), 4, 0, strip, 200),
                                    KtStrip::Command(Commander(), 4, 0, strip, -200)));

    // No target: nothing is enabled or sent.
    mConsole->mLastInputTarget.SetValue(DM_StripType());
    EXPECT_FALSE(gain.IsEnabled());
    // SetValue must check for a target itself, since it is called here although the interface is
    // disabled.
    gain.SetValue(10);
    EXPECT_THAT(Take(), IsEmpty());
}
