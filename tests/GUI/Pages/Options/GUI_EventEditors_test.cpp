// The trigger and action editors of the events pane over a data model's console: their menus
// answer the words the data model's builders make; the tables follow the event selected alone;
// deleting, duplicating and adding send the slots in the order the data model needs; the row
// editors show the controls of their item and keep its other fields; and what the pane sends is
// the event a second client sees.
#include "GUI/Pages/Options/GUI_EventMenus.h"

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Panes/GUI_DrawLedger.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "tests/GUI/Kt_TextLayout.h"
#include "tests/GUI/Pages/Options/Kt_EventsPane.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
// Prints a word as the signed number that commands carry, so a word with its top bit set comes out
// negative: 0xFFFFFFFF gives "-1". Menu answers are compared with std::to_string(GetWord())
// without this cast, so the two forms must not be mixed.
std::string Word(uint32_t inWord)
{
    return std::to_string(static_cast<int32_t>(inWord));
}

// inChannel counts from 0 and inLevel is in tenths of a dB: Fader(type, 0, -600) is the first
// mic/line channel at -60 dB.
DM_EventTriggerInfo Fader(EEventTriggerType inType, int32_t inChannel, int32_t inLevel)
{
    DM_EventTriggerInfo trigger;
    trigger.InitAsFader(inType, DM_StripType(eStripType_Input_MicLine, inChannel), inLevel);
    return trigger;
}

// inChannel counts from 0, as in Fader. The add menu makes condition 1; the tests use 2 to show
// that a condition is carried over.
DM_EventTriggerInfo Mute(int32_t inChannel, int32_t inCondition)
{
    DM_EventTriggerInfo trigger;
    trigger.InitAsMuteChannel(eEventTriggerType_MuteChannel,
                              DM_StripType(eStripType_Input_MicLine, inChannel), inCondition);
    return trigger;
}

// inNumber counts from 1, unlike the channels above: Switch(3) is "Function Switch 3". The fixed
// condition 1 is the one the editor's menu reads as "Pressed"; 2 is "Released".
DM_EventTriggerInfo Switch(int32_t inNumber)
{
    DM_EventTriggerInfo trigger;
    trigger.InitAsSwitch(eEventTriggerType_FunctionBtn, inNumber, 1);
    return trigger;
}

// For actions that hold just a switch mode and a reset mode. Reset 2 is what the editor ticks as
// "Latch", and choosing "While Active" makes it 3.
DM_EventActionInfo Switched(EEventActionType inType, int32_t inSwitch, int32_t inReset)
{
    DM_EventActionInfo action;
    action.InitAsSwitchAction(inType, inSwitch, inReset);
    return action;
}

// inGroup counts from 0, so MuteGroup(2, 3, 2) is the item "Mute Group 3" with switch mode 3 and
// reset mode 2.
DM_EventActionInfo MuteGroup(int32_t inGroup, int32_t inSwitch, int32_t inReset)
{
    DM_EventActionInfo action;
    action.InitAsMuteGroup(eEventActionType_MuteGroup, inGroup, inSwitch, inReset);
    return action;
}

// inIndex counts from 0: GPO(0) is "GPI Output 1". The two trailing modes are both 1, which the
// editor's menus show as "Closed" and "Pulse". The pulse length is not part of the word and is
// sent by a command of its own.
DM_EventActionInfo GPO(int32_t inIndex)
{
    DM_EventActionInfo action;
    action.InitAsGPO(eEventActionType_GPO, inIndex, 0, 1, 1);
    return action;
}

// A menu's items by their paths: answer and style.
std::map<std::string, KtStrip::MenuEntry> ByPath(GUI_PopupMenu* inMenu)
{
    // Takes ownership of the menu and frees it on return; the entries are copies, so they can be
    // used afterwards. Two items with the same path would leave the later one in the map.
    std::unique_ptr<GUI_PopupMenu> menu(inMenu);
    std::map<std::string, KtStrip::MenuEntry> entries;
    for (const KtStrip::MenuEntry& entry : KtStrip::AllMenuItems(*menu))
        entries[entry.path] = entry;
    return entries;
}

// Drives the two editors as a user would, with clicks, menu answers and entry values, then
// compares the commands sent or the event the console ends up with. Slots count from 0 in the
// event's own methods and in table rows, but from 1 in commands and in GUI_ReadTrigger and
// GUI_ReadAction.
class GUI_EventEditorsTest : public KtEvents::PaneTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before Open, so each test body starts with the pane already
        // open.
        KtEvents::PaneTest::SetUp();
        Open();
    }
    // Events 1..inCount, event 1 alone selected, with these triggers and actions.
    void MakeEvent(std::vector<DM_EventTriggerInfo> inTriggers,
                   std::vector<DM_EventActionInfo> inActions = {}, int32_t inCount = 2,
                   const std::string& inSelected = "1")
    {
        MakeEvents(inCount, inSelected);
        {
            // The items are written straight into the event, not sent as commands, so they do not
            // show up in Sent(). The vector index is the slot, counted from 0. The inner scope
            // releases the lock before the notices below go out.
            DM_SnapshotsLock lock;
            for (size_t i = 0; i < inTriggers.size(); ++i)
                Event(1).SetTrigger(static_cast<int32_t>(i), inTriggers[i]);
            for (size_t i = 0; i < inActions.size(); ++i)
                Event(1).SetAction(static_cast<int32_t>(i), inActions[i]);
        }
        // A direct write tells nobody, so the pane is notified by hand; without this the tables
        // could go on showing the rows they had before.
        for (int32_t kind : {1, 2, 4})
            Notice(kind);
    }
    GUI_EventTriggerPane& Triggers() { return *mPane->GetTriggersPane(); }
    GUI_EventActionPane& Actions() { return *mPane->GetActionsPane(); }
    // A strip's channel item path below a fader or mute submenu.
    std::string ChannelPath(const std::string& inMenu, int32_t inChannel)
    {
        // Channels lie in submenus of 24, and this covers the first two, channels 0 to 47. Channel
        // 30 is below 25, so first becomes 25 and the submenu reads "25-48"; the item's own name
        // is asked of the console.
        const int32_t first = inChannel < 24 ? 1 : 25;
        return inMenu + "/" + DM_StripType::GetTypeName(eStripType_Input_MicLine, false).c_str() +
               " " + std::to_string(first) + "-" + std::to_string(first + 23) + "/" +
               mConsole->GetDisplayName(DM_StripType(eStripType_Input_MicLine, inChannel)).c_str();
    }
    void Click(bool inActions, int32_t inRow, uint32_t inFlags)
    {
        // The two tables are different classes, so one arm is cast to their common base to give
        // the conditional a single type.
        GUI_EventItemTable* table = inActions
                                        ? static_cast<GUI_EventItemTable*>(Actions().GetTable())
                                        : Triggers().GetTable();
        // Rows are 20 pixels high and the point is the middle of the row: row 4 is pressed at y =
        // 90. The release at the same point completes a plain click with no drag.
        table->OnCellPress(inFlags, 10, inRow * 20 + 10, inRow, 0, {});
        table->OnLButtonUp(inFlags, 10, inRow * 20 + 10);
    }
};

// What the add menu and the type menu answer is what the data model's builders make.
TEST_F(GUI_EventEditorsTest, TheTriggerMenusAnswerTheBuildersWords)
{
    MakeEvents(1, "1");
    // The name arrays count from 0 while the menu and the builders count from 1: index 1 names
    // footswitch 2, and index 0 below names GPI input 1.
    mConsole->mFootSwitchNames[1].SetValue(DM_Name<8>("Pedal"));
    mConsole->mGPIInputNames[0].SetValue(DM_Name<8>("Door"));
    {
        DM_SnapshotsLock lock;
        // The names go in before the menu is built, because the expected paths contain them. Index
        // 1 is the snapshot the menu numbers 002.
        mConsole->GetSnapshotList()->Resize(3);
        (*mConsole->GetSnapshotList())[1].SetName(Cmn_String("Song 2"));
    }
    DM_EventTriggerInfo solo;
    solo.InitAsSoloAFL(eEventTriggerType_SoloAFL, 3, 1);
    DM_EventTriggerInfo inPlace;
    // Listed in the Solo/AFL submenu although it is a trigger type of its own, not a SoloAFL
    // trigger.
    inPlace.InitAsType(eEventTriggerType_SoloInPlace, 1);
    DM_EventTriggerInfo pedal;
    pedal.InitAsSwitch(eEventTriggerType_Footswitch, 2, 1);
    DM_EventTriggerInfo door;
    door.InitAsGPI(eEventTriggerType_GPI, 1, 0, 1);
    DM_EventTriggerInfo snapshot;
    // A recall trigger counts snapshots from 1, so 2 is "Snapshot 002"; the recall action in the
    // next test counts from 0.
    snapshot.InitAsRecallSnapshot(eEventTriggerType_RecallSnapshot, 2);
    DM_EventTriggerInfo show;
    // Show Mode and Config Mode are two menu items of one trigger type and differ in this value
    // alone: 2 for show, 1 for config.
    show.InitAsType(eEventTriggerType_ConfigMode, 2);
    DM_EventTriggerInfo config;
    config.InitAsType(eEventTriggerType_ConfigMode, 1);
    DM_EventTriggerInfo start;
    start.InitAsStartUpOrPluginsReady(eEventTriggerType_StartUp);
    DM_EventTriggerInfo preview;
    preview.InitAsType(eEventTriggerType_PreviewMode, 1);
    // Each path is paired with the trigger its item must answer. In the add menu Fader Above
    // starts at -60 dB, Fader Below at -1440, the bottom of the range, and a mute at condition 1.
    const std::pair<std::string, DM_EventTriggerInfo> added[] = {
        {ChannelPath("Fader Above", 0), Fader(eEventTriggerType_FaderAbove, 0, -600)},
        {ChannelPath("Fader Below", 30), Fader(eEventTriggerType_FaderBelow, 30, -1440)},
        {ChannelPath("Mute Channel", 1), Mute(1, 1)},
        {"Solo/AFL/Output", solo},
        {"Solo/AFL/Solo In Place", inPlace},
        {"Function Switch/Function Switch 3", Switch(3)},
        {"Footswitch/Pedal (Footswitch 2)", pedal},
        {"GPI Input/Door (GPI Input 1)", door},
        {"Recall Snapshot/Snapshot 002 Song 2", snapshot},
        {"Show Mode", show},
        {"Config Mode", config},
        {"System Start", start},
        {"Preview Mode", preview},
    };
    // A null current trigger asks for the add menu, which has no "None" item because there is
    // nothing to clear.
    auto menu = ByPath(GUI_BuildTriggerMenu(nullptr));
    EXPECT_EQ(menu.count("None"), 0u);
    for (const auto& [path, trigger] : added)
    {
        // The path is asserted first, since operator[] on a missing one would insert an empty
        // entry and the check for an unticked item would then pass.
        ASSERT_EQ(menu.count(path), 1u) << path;
        EXPECT_EQ(menu[path].answer, std::to_string(trigger.GetWord())) << path;
        EXPECT_EQ(menu[path].marks & GUI_PopupMenuItem::eStyle_Checked, 0u) << path;
    }
    // Beyond the surface's function switches (none without a surface) the items read italic.
    EXPECT_NE(menu["Function Switch/Function Switch 8"].marks & GUI_PopupMenuItem::eStyle_Italic,
              0u);

    // Changing a mute trigger: its own kind keeps the condition, a fader takes -50 dB.
    const DM_EventTriggerInfo current = Mute(1, 2);
    // With a current trigger the menu offers "None", whose answer is the word of an empty slot.
    menu = ByPath(GUI_BuildTriggerMenu(&current));
    EXPECT_EQ(menu["None"].answer, std::to_string(DM_EventTriggerInfo::cDefaultWord));
    // The level given on a change of kind differs from the add menu's: Fader Above gets -500 here
    // and not -600.
    EXPECT_EQ(menu[ChannelPath("Fader Above", 1)].answer,
              std::to_string(Fader(eEventTriggerType_FaderAbove, 1, -500).GetWord()));
    // Fader Below has its own value on a change of kind, -100, which is -10 dB.
    EXPECT_EQ(menu[ChannelPath("Fader Below", 1)].answer,
              std::to_string(Fader(eEventTriggerType_FaderBelow, 1, -100).GetWord()));
    EXPECT_EQ(menu[ChannelPath("Mute Channel", 5)].answer, std::to_string(Mute(5, 2).GetWord()));
    // The tick is set on the current channel and also on the submenu that leads to it, so the user
    // can follow it down from the top level.
    EXPECT_NE(menu[ChannelPath("Mute Channel", 1)].marks & GUI_PopupMenuItem::eStyle_Checked, 0u);
    EXPECT_NE(menu["Mute Channel"].marks & GUI_PopupMenuItem::eStyle_Checked, 0u);
    EXPECT_EQ(menu["Fader Above"].marks & GUI_PopupMenuItem::eStyle_Checked, 0u);
    // Within the same kind the level is kept and just the channel changes: channel 3 at -20 dB
    // becomes channel 7 at -20 dB.
    const DM_EventTriggerInfo below = Fader(eEventTriggerType_FaderBelow, 3, -200);
    menu = ByPath(GUI_BuildTriggerMenu(&below));
    EXPECT_EQ(menu[ChannelPath("Fader Below", 7)].answer,
              std::to_string(Fader(eEventTriggerType_FaderBelow, 7, -200).GetWord()));
}

TEST_F(GUI_EventEditorsTest, TheActionMenusAnswerTheBuildersWords)
{
    MakeEvents(1, "1");
    mConsole->mGPIOutputNames[0].SetValue(DM_Name<8>("Strobe"));
    {
        DM_SnapshotsLock lock;
        mConsole->GetSnapshotList()->Resize(2);
        (*mConsole->GetSnapshotList())[0].SetName(Cmn_String("Intro"));
    }
    DM_EventActionInfo light;
    // Light and flash share one action type and are told apart by the second number, 2 for light
    // and 1 for flash. The switch index counts from 0, so 1 is "Light Function Switch 2", whereas
    // a function switch trigger counts from 1.
    light.InitAsFunctionSwitch(eEventActionType_FunctionSwitch, 1, 2, 3, 3);
    DM_EventActionInfo flash;
    flash.InitAsFunctionSwitch(eEventActionType_FunctionSwitch, 7, 1, 3, 3);
    DM_EventActionInfo recall;
    // Index 0 is "Snapshot 001": the recall action counts from 0, the recall trigger from 1.
    recall.InitAsRecallSnapshot(eEventActionType_RecallSnapshot, 0);
    DM_EventActionInfo cancel;
    cancel.InitAsType(eEventActionType_CancelOperation);
    DM_EventActionInfo mute;
    mute.InitAsMuteChannel(eEventActionType_MuteChannel, DM_StripType(eStripType_Input_MicLine, 2),
                           1, 2);
    // The modes in these words are the defaults for a new action. They differ by kind: Talkback
    // and Propagate Mode start with reset 2, Bottom Row Flip to Faders with reset 3.
    const std::pair<std::string, DM_EventActionInfo> added[] = {
        {"GPI Output/Strobe (GPI Output 1)", GPO(0)},
        {"Mute Group/Mute Group 3", MuteGroup(2, 3, 2)},
        {"Talkback", Switched(eEventActionType_Talkback, 3, 2)},
        {"Bottom Row Flip to Faders", Switched(eEventActionType_BottomRowFlipToFaders, 3, 3)},
        {"Propagate Mode", Switched(eEventActionType_PropagateMode, 3, 2)},
        {"Light Function Switch/Light Function Switch 2", light},
        {"Flash Function Switch/Flash Function Switch 8", flash},
        {"Recall Snapshot/Snapshot 001 Intro", recall},
        {"Cancel Operation", cancel},
        {ChannelPath("Mute Channel", 2), mute},
    };
    auto menu = ByPath(GUI_BuildActionMenu(nullptr));
    EXPECT_EQ(menu.count("None"), 0u);
    for (const auto& [path, action] : added)
    {
        ASSERT_EQ(menu.count(path), 1u) << path;
        EXPECT_EQ(menu[path].answer, std::to_string(action.GetWord())) << path;
    }
    // A mute group keeps its modes into another group; another kind takes its defaults.
    const DM_EventActionInfo current = MuteGroup(0, 1, 3);
    // From group 1 with modes 1 and 3, the item for group 3 must answer group index 2 with modes 1
    // and 3, not the add menu's 3 and 2.
    menu = ByPath(GUI_BuildActionMenu(&current));
    EXPECT_EQ(menu["Mute Group/Mute Group 3"].answer, std::to_string(MuteGroup(2, 1, 3).GetWord()));
    EXPECT_NE(menu["Mute Group/Mute Group 1"].marks & GUI_PopupMenuItem::eStyle_Checked, 0u);
    EXPECT_EQ(menu["Talkback"].answer,
              std::to_string(Switched(eEventActionType_Talkback, 3, 2).GetWord()));
}

TEST_F(GUI_EventEditorsTest, TheEditorsShowOnlyTheEventSelectedAlone)
{
    // The selection string holds one mark per event, so "11" selects the first two of the three
    // events. Event 1 has items, yet the tables must stay empty and the buttons disabled, because
    // it is not selected alone.
    MakeEvent({Switch(1), Switch(2)}, {GPO(0)}, 3, "11");
    EXPECT_EQ(Triggers().GetTable()->GetRowCount(), 0);
    EXPECT_EQ(Actions().GetTable()->GetRowCount(), 0);
    EXPECT_TRUE(Triggers().GetAddButton()->IsDisabled());
    EXPECT_TRUE(Triggers().GetCombinationButton()->IsDisabled());
    EXPECT_TRUE(Actions().GetAddButton()->IsDisabled());
    EXPECT_EQ(std::string(Triggers().GetCombinationPopup()->GetText().c_str()), "");

    MakeEvent({Switch(1), Switch(2)}, {GPO(0)}, 3, "1");
    EXPECT_EQ(Triggers().GetTable()->GetRowCount(), 2);
    EXPECT_EQ(Actions().GetTable()->GetRowCount(), 1);
    EXPECT_FALSE(Triggers().GetAddButton()->IsDisabled());
    EXPECT_EQ(std::string(Triggers().GetCombinationPopup()->GetText().c_str()), "OR");
    // The choice goes out for event 1 as a command; the popup does not change the event itself.
    Triggers().GetCombinationPopup()->SetChoice(3, 0, 0);
    EXPECT_THAT(Sent(), ElementsAre("command 27 7 1 3 0"));
}

TEST_F(GUI_EventEditorsTest, DeletingRowsSendsTheLastSlotFirst)
{
    MakeEvent({Switch(1), Switch(2), Switch(3), Switch(4), Switch(5), Switch(6)});
    Click(false, 1, 0);
    // Control adds row 4 to the selection, where a plain click would replace row 1.
    Click(false, 4, kMK_Control);
    EXPECT_THAT(Triggers().GetTable()->GetSelection(), ElementsAre(1, 4));
    Triggers().GetTable()->OnPopupText("Delete", 0, 0);
    const std::string empty = Word(DM_EventTriggerInfo::cDefaultWord);
    // Rows 1 and 4 are slots 2 and 5. Emptying a slot moves the later ones up, so the highest must
    // go first: if slot 2 went first, switch 5 would move to slot 4 and the second command would
    // delete switch 6.
    EXPECT_THAT(Sent(), ElementsAre("command 27 8 1 5 " + empty, "command 27 8 1 2 " + empty));
    // So far the commands were just recorded and the event is unchanged, with both rows still
    // selected. With the data model installed the same deletion is sent again and carried out: 1 2
    // 3 4 5 6 becomes 1 2 3 4 6, then 1 3 4 6.
    InstallDataModel();
    Triggers().GetTable()->OnPopupText("Delete", 0, 0);
    Deliver();
    EXPECT_EQ(Event(1).GetTrigger(1), Switch(3));
    EXPECT_EQ(Event(1).GetTrigger(3), Switch(6));
    EXPECT_EQ(Triggers().GetTable()->GetRowCount(), 4);
}

TEST_F(GUI_EventEditorsTest, DuplicatingAppendsTheSelectedRowsAndAFullEventRefuses)
{
    MakeEvent({Switch(1), Switch(2), Switch(3)}, {GPO(0), MuteGroup(1, 3, 2)});
    {
        DM_SnapshotsLock lock;
        // Each action gets a different delay, so the commands below show which one was copied from
        // which source.
        Event(1).SetActionResetDelay(0, 5);
        Event(1).SetActionPerformDelay(1, 20);
    }
    Click(false, 0, 0);
    Click(false, 2, kMK_Control);
    Triggers().GetTable()->OnPopupText("Duplicate", 0, 0);
    // Three triggers are in use, so the copies go to slots 4 and 5 in row order. No data model
    // answers in between, so the second slot has to be counted on from the first.
    EXPECT_THAT(Sent(), ElementsAre("command 27 8 1 4 " + Word(Switch(1).GetWord()),
                                    "command 27 8 1 5 " + Word(Switch(3).GetWord())));
    Click(true, 0, 0);
    Click(true, 1, kMK_Control);
    Actions().GetTable()->OnPopupText("Duplicate", 0, 0);
    // Sent() hands over what was recorded and starts afresh, so the trigger commands above are not
    // in this list. Each copy's word comes first and the delay set on its source follows: the
    // reset delay 5 for the GPI output, the perform delay 20 for the mute group.
    EXPECT_THAT(Sent(),
                ElementsAre("command 27 9 1 3 " + Word(GPO(0).GetWord()), "command 27 10 1 3 5",
                            "command 27 9 1 4 " + Word(MuteGroup(1, 3, 2).GetWord()),
                            "command 27 11 1 4 20"));

    // Eight triggers: no add, no duplicate.
    MakeEvent(
        {Switch(1), Switch(2), Switch(3), Switch(4), Switch(5), Switch(6), Switch(7), Switch(8)},
        {GPO(0), GPO(1), GPO(2), GPO(3), GPO(4), GPO(5), GPO(6), GPO(7)});
    EXPECT_TRUE(Triggers().GetAddButton()->IsDisabled());
    EXPECT_TRUE(Actions().GetAddButton()->IsDisabled());
    Click(false, 0, 0);
    // BuildContextMenu gives the caller a menu to free. "Deselect All" is off although row 0 is
    // selected.
    std::unique_ptr<GUI_PopupMenu> menu(Triggers().GetTable()->BuildContextMenu());
    EXPECT_THAT(KtStrip::MenuItems(*menu), ElementsAre("Edit", "Duplicate (off)", "-", "Delete",
                                                       "-", "Select All", "Deselect All (off)"));
    // Calls the handler directly, past the disabled menu item, to show that the table checks for
    // itself: 1 selected row and 8 present make 9, more than the 8 slots, so nothing is sent and
    // the failed condition is reported.
    Triggers().GetTable()->OnPopupText("Duplicate", 0, 0);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_THAT(TakeReports(), HasSubstr("mSelectionList.size() + mNumRows <= cEventTriggerCount"));
    Click(true, 0, 0);
    menu.reset(Actions().GetTable()->BuildContextMenu());
    EXPECT_THAT(KtStrip::MenuItems(*menu), ElementsAre("Edit", "Duplicate (off)", "Delete", "-",
                                                       "Select All", "Deselect All (off)"));
}

// Added rows become the selection; a GPI output comes with its 0.3 s pulse.
TEST_F(GUI_EventEditorsTest, AddingSendsTheFirstEmptySlotAndSelectsTheNewRow)
{
    InstallDataModel();
    MakeEvent({Switch(1)}, {Switched(eEventActionType_Talkback, 3, 2)});
    const DM_EventTriggerInfo below = Fader(eEventTriggerType_FaderBelow, 4, -1440);
    Triggers().GetAddPopup()->OnPopupText(std::to_string(below.GetWord()).c_str(), 0, 0);
    Actions().GetAddPopup()->OnPopupText(std::to_string(GPO(2).GetWord()).c_str(), 0, 0);
    // Slot 1 is taken on both sides, so both items go to slot 2. The GPI output's reset delay of 3
    // tenths of a second is a second command after its word.
    EXPECT_THAT(Sent(),
                ElementsAre("command 27 8 1 2 " + Word(below.GetWord()),
                            "command 27 9 1 2 " + Word(GPO(2).GetWord()), "command 27 10 1 2 3"));
    // Sent() has taken the first two additions away before they were delivered, so the event still
    // has one item on each side and the same additions go to slot 2 again.
    Triggers().GetAddPopup()->OnPopupText(std::to_string(below.GetWord()).c_str(), 0, 0);
    Actions().GetAddPopup()->OnPopupText(std::to_string(GPO(2).GetWord()).c_str(), 0, 0);
    Deliver();
    EXPECT_EQ(Event(1).GetTrigger(1), below);
    EXPECT_EQ(Event(1).GetAction(1), GPO(2));
    EXPECT_EQ(Event(1).GetActionResetDelay(1), 3);
    // The new item is slot 2, which is row 1; it becomes both the current row and the whole
    // selection once the change has been delivered.
    EXPECT_EQ(Triggers().GetTable()->GetCurrentRow(), 1);
    EXPECT_THAT(Triggers().GetTable()->GetSelection(), ElementsAre(1));
    // The row's text is the action's own text with the pulse length added, which the action's word
    // does not contain.
    EXPECT_EQ(GUI_EventActionTable::RowText(GUI_ReadAction(1, 2)),
              Cmn_String(GPO(2).GetText() + Cmn_String(" 0.3 sec")));
    EXPECT_EQ(std::string(GUI_ReadTrigger(1, 2).GetText().c_str()).find("-inf") !=
                  std::string::npos,
              true);
}

TEST_F(GUI_EventEditorsTest, TheTriggerEditorEditsTheLevelAndTheCondition)
{
    MakeEvent({Fader(eEventTriggerType_FaderAbove, 0, -500), Switch(2)});
    GUI_EventsTriggerEditor* editor = Triggers().GetEditor();
    Click(false, 0, 0);
    Triggers().GetTable()->EditRow(0);
    // Drawing lays out the editor, and the layout decides which controls are visible; further down
    // Layout() is called directly for the same reason.
    Draw();
    EXPECT_TRUE(editor->IsVisible(false));
    EXPECT_TRUE(editor->GetLevelEntry()->IsVisible(false));
    EXPECT_FALSE(editor->GetConditionButton()->IsVisible(false));
    GUI_EventFaderLevelInterface& level = editor->GetLevelInterface();
    // The limits and the step are tenths of a dB: -1440 to +12.0 dB in steps of 1 dB.
    EXPECT_EQ(level.GetMinimum(), -1440);
    EXPECT_EQ(level.GetMaximum(), 120);
    EXPECT_EQ(level.GetStepSize(false), 10);
    // Drops whatever was recorded while the editor opened, so that the next check sees the level
    // command alone.
    Take();
    // 200 lies above the maximum, so the value sent is 120.
    level.SetValue(200);
    EXPECT_THAT(Sent(), ElementsAre("command 27 8 1 1 " +
                                    Word(Fader(eEventTriggerType_FaderAbove, 0, 120).GetWord())));
    // Levels are shown with one decimal down to -99.9 dB and as whole dB from -100 on, with the
    // fraction cut: -1005 reads "-100 dB", not "-101 dB". The bottom of the range reads "-INF".
    // The first entry names the pair type that the other braces take.
    for (const auto& [tenths, text] : {std::pair{-1440, "-INF"},
                                       {0, "0.0 dB"},
                                       {-125, "-12.5 dB"},
                                       {120, "+12.0 dB"},
                                       {-999, "-99.9 dB"},
                                       {-1000, "-100 dB"},
                                       {-1005, "-100 dB"}})
        EXPECT_EQ(std::string(GUI_FaderLevelText(tenths).c_str()), text) << tenths;

    // A switch: the condition, no level; the other condition keeps the switch.
    editor->SetItem(0, 1);
    editor->Layout();
    EXPECT_FALSE(editor->GetLevelEntry()->IsVisible(false));
    EXPECT_TRUE(editor->GetConditionButton()->IsVisible(false));
    // BuildMenu needs two variables to write to; the tests do not look at what it puts there.
    int32_t a = 0;
    int32_t b = 0;
    std::unique_ptr<GUI_PopupMenu> menu(editor->GetConditionPopup()->BuildMenu(0, a, b));
    EXPECT_THAT(KtStrip::MenuItems(*menu, true), ElementsAre("Pressed [x]", "Released"));
    // Choice 2 is sent as condition 2 on the same switch 2, and to slot 2, the one SetItem named
    // as 1.
    editor->GetConditionPopup()->SetChoice(2, 0, 0);
    DM_EventTriggerInfo released;
    released.InitAsSwitch(eEventTriggerType_FunctionBtn, 2, 2);
    EXPECT_THAT(Sent(), ElementsAre("command 27 8 1 2 " + Word(released.GetWord())));
    // A level on a trigger without one is refused.
    level.SetValue(0);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_THAT(TakeReports(), HasSubstr("info.IsFaderType()"));

    // Enter closes the editor.
    editor->OnKeyDown(kVK_Return, 1, 0);
    EXPECT_FALSE(editor->IsVisible(false));
}

TEST_F(GUI_EventEditorsTest, TheActionEditorShowsTheControlsOfItsModes)
{
    // One action for each layout of the editor: a GPI output with a pulse, a switch with a
    // selectable reset, a switch without one, and an action with no modes.
    MakeEvent({}, {GPO(0), Switched(eEventActionType_Talkback, 3, 2),
                   Switched(eEventActionType_PropagateMode, 3, 2),
                   Switched(eEventActionType_ClearSolos, 0, 0)});
    GUI_EventsActionEditor* editor = Actions().GetEditor();
    // The pulse entry and the reset text stand in for each other: a pulsed GPI output shows the
    // entry, a latched Talkback the text. Propagate Mode has just the switch button, and Clear
    // Solos neither button.
    const struct
    {
        int32_t slot;
        bool switchButton;
        bool pulse;
        bool resetText;
        bool resetButton;
    } cases[] = {
        {0, true, true, false, true},
        {1, true, false, true, true},
        {2, true, false, false, false},
        {3, false, false, false, false},
    };
    for (const auto& c : cases)
    {
        editor->SetItem(0, c.slot);
        editor->Layout();
        EXPECT_EQ(editor->GetSwitchButton()->IsVisible(false), c.switchButton) << c.slot;
        EXPECT_EQ(editor->GetPulseEntry()->IsVisible(false), c.pulse) << c.slot;
        EXPECT_EQ(editor->GetResetText()->IsVisible(false), c.resetText) << c.slot;
        EXPECT_EQ(editor->GetResetButton()->IsVisible(false), c.resetButton) << c.slot;
        // The wait before performing does not depend on the action's modes, so it shows in all
        // four cases.
        EXPECT_TRUE(editor->GetWaitEntry()->IsVisible(false)) << c.slot;
    }

    // The entries' limits and steps; their values go as they come.
    GUI_EventActionTimeInterface& pulse = editor->GetPulseInterface();
    GUI_EventActionTimeInterface& wait = editor->GetWaitInterface();
    // Times are in tenths of a second: a pulse lasts 0.1 to 1.0 s.
    EXPECT_EQ(pulse.GetMinimum(), 1);
    EXPECT_EQ(pulse.GetMaximum(), 10);
    EXPECT_EQ(pulse.GetStepSize(false), 1);
    // The wait runs from 0 to 100.0 s, in steps of 1 s, or of 0.1 s when GetStepSize is asked with
    // true.
    EXPECT_EQ(wait.GetMinimum(), 0);
    EXPECT_EQ(wait.GetMaximum(), 1000);
    EXPECT_EQ(wait.GetStepSize(false), 10);
    EXPECT_EQ(wait.GetStepSize(true), 1);
    editor->SetItem(0, 0);
    Take();
    pulse.SetValue(7);
    wait.SetValue(25);
    EXPECT_THAT(Sent(), ElementsAre("command 27 10 1 1 7", "command 27 11 1 1 25"));
    // The text is read from the event and not from the value just sent. No data model has carried
    // out the command for 25, so the wait still reads zero.
    EXPECT_EQ(std::string(wait.GetText().c_str()), "0.0 sec");

    // The GPI output's menus; a mode change keeps every other field.
    int32_t a = 0;
    int32_t b = 0;
    std::unique_ptr<GUI_PopupMenu> menu(editor->GetSwitchPopup()->BuildMenu(0, a, b));
    EXPECT_THAT(KtStrip::MenuItems(*menu, true), ElementsAre("Closed [x]", "Open", "Toggle"));
    menu.reset(editor->GetResetPopup()->BuildMenu(0, a, b));
    EXPECT_THAT(KtStrip::MenuItems(*menu, true), ElementsAre("Pulse [x]", "Latch", "While Active"));
    editor->SetItem(0, 1);
    // Talkback has no "Pulse" in its reset menu, unlike the GPI output above.
    menu.reset(editor->GetResetPopup()->BuildMenu(0, a, b));
    EXPECT_THAT(KtStrip::MenuItems(*menu, true), ElementsAre("Latch [x]", "While Active"));
    editor->GetResetPopup()->SetChoice(3, 0, 0);
    EXPECT_THAT(Sent(), ElementsAre("command 27 9 1 2 " +
                                    Word(Switched(eEventActionType_Talkback, 3, 3).GetWord())));
    // The propagate mode's reset stays hidden and takes no choice.
    editor->SetItem(0, 2);
    // SetItem alone must disable the popup; no layout runs before this check.
    EXPECT_FALSE(editor->GetResetPopup()->IsEnabled());

    // Changing the kind to a GPI output brings its pulse length.
    editor->SetItem(0, 1);
    editor->GetTypePopup()->OnPopupText(std::to_string(GPO(3).GetWord()).c_str(), 0, 0);
    // The opposite change sends a single command, because Talkback has no pulse length to set.
    editor->GetTypePopup()->OnPopupText(
        std::to_string(Switched(eEventActionType_Talkback, 3, 2).GetWord()).c_str(), 0, 0);
    EXPECT_THAT(Sent(),
                ElementsAre("command 27 9 1 2 " + Word(GPO(3).GetWord()), "command 27 10 1 2 3",
                            "command 27 9 1 2 " +
                                Word(Switched(eEventActionType_Talkback, 3, 2).GetWord())));
}

// The row editor lies over its row and the rows beside it: the table's own texts are checked
// with the editors closed, the editor's with it open.
std::vector<std::string> EditorFaults(const GUI_DrawLedger& inLedger)
{
    // Each fault names the class whose text it concerns, so a fault of either table is left out by
    // its wording and the rest, the editors' own among them, are returned.
    std::vector<std::string> faults;
    for (const std::string& fault : KtGUI::TextLayoutFaults(inLedger))
        if (fault.find("of GUI_EventTriggerTable") == std::string::npos &&
            fault.find("of GUI_EventActionTable") == std::string::npos)
            faults.push_back(fault);
    return faults;
}

TEST_F(GUI_EventEditorsTest, TheEditorsLookAsTheirGoldenPicturesWithNoTextCut)
{
    MakeEvent({Fader(eEventTriggerType_FaderAbove, 0, -500), Mute(3, 1), Switch(2)},
              {GPO(0), MuteGroup(1, 3, 2), Switched(eEventActionType_Talkback, 3, 3)});
    {
        DM_SnapshotsLock lock;
        Event(1).SetActionPerformDelay(1, 25);
    }
    // The delay was written directly after MakeEvent had sent its notices, so the pane is told
    // once more; otherwise the picture could lack the 2.5 s wait.
    Notice(4);
    {
        // The ledger is not passed to Draw; it records while it is in scope, so it must exist
        // before the drawing starts. Each block has its own, which keeps one picture's faults out
        // of the next.
        GUI_DrawLedger ledger;
        Draw();
        EXPECT_THAT(KtGUI::TextLayoutFaults(ledger), IsEmpty());
    }
    Click(false, 0, 0);
    // Row 0 is selected but row 1, the mute trigger, is edited, so the picture shows the selection
    // and the editor on different rows.
    Triggers().GetTable()->EditRow(1);
    {
        GUI_DrawLedger ledger;
        EXPECT_TRUE(Kt::MatchesGolden(Draw(), "options_events_trigger_editor"));
        EXPECT_THAT(EditorFaults(ledger), IsEmpty());
    }
    Click(true, 0, 0);
    // Row 0 is the GPI output, so this picture shows the editor with its pulse entry in place of
    // the reset text.
    Actions().GetTable()->EditRow(0);
    {
        GUI_DrawLedger ledger;
        EXPECT_TRUE(Kt::MatchesGolden(Draw(), "options_events_action_editor"));
        EXPECT_THAT(EditorFaults(ledger), IsEmpty());
    }
}
} // namespace
