// The events pane over a data model's console: its look, its buttons' rules and commands, the
// list's selection by presses, dragging, renumbering and renaming in place, the context menu, the
// keys and type-to-find, and the GPI and footswitch sections; what the pane sends, carried out by
// the data model, is what a second client then sees.
#include "GUI/Pages/Options/GUI_EventCommands.h"
#include "GUI/Pages/Options/GUI_EventSwitchPanel.h"

#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Panes/GUI_DrawLedger.h"
#include "tests/GUI/Kt_TextLayout.h"
#include "tests/GUI/Pages/Options/Kt_EventsPane.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
using Button = GUI_EventsOptionsPane::EButton;

// The helpers here work on the pane that Open() leaves in mPane. Unless a test installs the data
// model and calls Deliver(), the commands are merely collected as text, so console values and
// selections are set by hand.
class GUI_EventsOptionsPaneTest : public KtEvents::PaneTest
{
protected:
    void SetUp() override
    {
        // The base goes first and Open() last, so a test body can use mPane at once.
        KtEvents::PaneTest::SetUp();
        Open();
    }
    bool Disabled(Button inButton) { return mPane->GetButton(inButton)->IsDisabled(); }
    // Works the button object directly, with no pointer input, and hands back what was sent since
    // the last read. Sent() empties the record, which is why consecutive presses can be compared
    // one by one.
    std::vector<std::string> Press(Button inButton)
    {
        mPane->GetButton(inButton)->OnPress(0);
        mPane->GetButton(inButton)->OnRelease();
        return Sent();
    }
    std::string Names()
    {
        std::string names;
        DM_SnapshotsLock lock;
        for (int32_t number = 1; number <= mConsole->GetNumberEvents(); ++number)
            names += (names.empty() ? "" : " ") + std::string(Event(number).GetName().c_str()) +
                     (Event(number).IsSelected() ? "*" : "");
        return names;
    }
};

TEST_F(GUI_EventsOptionsPaneTest, ThePaneLooksAsItsGoldenPictureWithNoTextCut)
{
    // The digits of the selection string stand for events from 1 upward, so "0110" selects events
    // 2 and 3. Events past its end are left unselected.
    MakeEvents(6, "0110", {"House lights", "Walk-in", "Band on", "Encore"});
    Event(1).SetIsActive(false);
    Event(3).SetState(eEventState_LogicActive);
    Event(4).SetState(eEventState_Performed);
    Notice(1);
    // The ledger is not passed to Draw(), so it has to exist before the drawing for the text
    // faults to be read from it afterwards.
    GUI_DrawLedger ledger;
    EXPECT_TRUE(Kt::MatchesGolden(Draw(), "options_events"));
    EXPECT_THAT(KtGUI::TextLayoutFaults(ledger), IsEmpty());
}

TEST_F(GUI_EventsOptionsPaneTest, TheStatusCellTellsArmedEventsByTheirState)
{
    MakeEvents(4);
    Event(2).SetIsActive(false);
    Event(3).SetState(eEventState_LogicActive);
    Event(4).SetState(eEventState_Performed);
    Event(4).SetIsActive(false);
    // Rows count from 0 and events from 1, so row 2 is event 3. Switching events off turns its
    // "Active" into dashes. Event 4 is performed and unarmed, yet reads "Test": the performed
    // state outranks the missing arming.
    const struct
    {
        int32_t row;
        bool enabled;
        const char* text;
        Plt_Colour colour;
    } cases[] = {
        {0, true, "Ready", GUI_EventCellPane::cReadyColour},
        {1, true, "    --  ", GUI_EventCellPane::cUnarmedColour},
        {2, true, "Active", GUI_EventCellPane::cActiveColour},
        {2, false, "    --  ", GUI_EventCellPane::cUnarmedColour},
        {3, true, "Test", GUI_EventCellPane::cActiveColour},
    };
    for (const auto& c : cases)
    {
        mConsole->mEventsActive.SetValue(c.enabled);
        Draw();
        auto* row = static_cast<GUI_EventRowPane*>(mPane->GetEventsTable()->GetCellPane(c.row, 0));
        ASSERT_NE(row, nullptr);
        // GetText() fills in the colour as well as returning the text, so the colour can be
        // compared only after the call below.
        Plt_Colour colour = 0;
        EXPECT_EQ(
            std::string(row->GetCell(GUI_EventCellPane::eKind_Status)->GetText(colour).c_str()),
            c.text)
            << c.row;
        EXPECT_EQ(colour, c.colour) << c.row;
    }
    // The last case left events enabled, so event 3 is read here armed and with its logic active.
    auto* third = static_cast<GUI_EventRowPane*>(mPane->GetEventsTable()->GetCellPane(2, 0));
    EXPECT_EQ(third->GetCell(GUI_EventCellPane::eKind_Active)->GetSwitchState(), 3);
}

TEST_F(GUI_EventsOptionsPaneTest, TheButtonsAreDisabledByTheirRules)
{
    // The list holds at most 999 events. With 998 and two selected, duplicating would make 1000,
    // so Duplicate is off while New still fits; with one selected it makes exactly 999 and is
    // allowed. Duplicate therefore depends on the count plus the selection, New on the count
    // alone.
    const struct
    {
        const char* name;
        int32_t count;
        std::string selected;
        bool preview;
        std::vector<Button> disabled;
    } cases[] = {
        {"no events",
         0,
         "",
         false,
         {Button::eButton_Test, Button::eButton_Reset, Button::eButton_Duplicate,
          Button::eButton_Clear, Button::eButton_Delete}},
        {"one selected", 3, "010", false, {}},
        {"preview",
         3,
         "010",
         true,
         {Button::eButton_ResetAll, Button::eButton_Test, Button::eButton_Reset}},
        {"999 events", 999, "1", false, {Button::eButton_New, Button::eButton_Duplicate}},
        {"998 and two selected", 998, "11", false, {Button::eButton_Duplicate}},
        {"998 and one selected", 998, "1", false, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set afresh for each case, before the events are made, so that the preview case does not
        // carry over into the 999 and 998 ones.
        mShell.preview = c.preview;
        MakeEvents(c.count, c.selected);
        std::vector<Button> disabled;
        // Buttons are gathered in enumeration order and the vectors compared in order, so a case
        // has to list its disabled buttons in that same order.
        for (int32_t button = 0; button < Button::eButton_Count; ++button)
            if (Disabled(static_cast<Button>(button)))
                disabled.push_back(static_cast<Button>(button));
        EXPECT_EQ(disabled, c.disabled);
    }
}

TEST_F(GUI_EventsOptionsPaneTest, TheButtonsSendTheirCommandsAndAltSkipsTheQuestion)
{
    // Event 2 is selected, which keeps Duplicate, Test, Reset, Delete and Clear enabled. Delete
    // and Clear go out as "pending", a question to be answered first, where the others go out as
    // direct commands.
    MakeEvents(3, "010");
    EXPECT_THAT(Press(Button::eButton_New), ElementsAre("command 27 0 0 0 0"));
    EXPECT_THAT(Press(Button::eButton_Duplicate), ElementsAre("command 27 1 0 0 0"));
    EXPECT_THAT(Press(Button::eButton_Test), ElementsAre("command 27 12 0 0 0"));
    EXPECT_THAT(Press(Button::eButton_Reset), ElementsAre("command 27 17 0 0 0"));
    EXPECT_THAT(Press(Button::eButton_ResetAll), ElementsAre("command 27 18 0 0 0"));
    EXPECT_THAT(Press(Button::eButton_Delete), ElementsAre("pending 27 2 bypass 0"));
    EXPECT_THAT(Press(Button::eButton_Clear), ElementsAre("pending 27 4 bypass 0"));
    // Alt turns the bypass value from 0 to 1 in the same pending message. It is let go again
    // before the Disable All press, so that press is made without a modifier.
    HoldAlt(true);
    EXPECT_THAT(Press(Button::eButton_Delete), ElementsAre("pending 27 2 bypass 1"));
    HoldAlt(false);

    // Disable all: pressed while events are off; each release toggles.
    EXPECT_EQ(mPane->GetButton(Button::eButton_DisableAll)->GetColumn(), 0);
    EXPECT_THAT(Press(Button::eButton_DisableAll), ElementsAre("events enabled kind 7"));
    // No data model is installed here to carry out the toggle, so the console value is changed by
    // hand. The button's column follows that value: 0 while events are on, 1 once they are off.
    mConsole->mEventsActive.SetValue(false);
    EXPECT_EQ(mPane->GetButton(Button::eButton_DisableAll)->GetColumn(), 1);
}

// The menu's Delete and Clear always ask, Alt or not.
TEST_F(GUI_EventsOptionsPaneTest, TheMenusDeleteAlwaysAsks)
{
    MakeEvents(4, "0110");
    HoldAlt(true);
    // The item text goes straight to the table's handler. Both answers are read together below, so
    // their order is checked too, and bypass stays 0 where the Delete button with Alt sends 1.
    mPane->GetEventsTable()->OnPopupText("Delete", 0, 0);
    mPane->GetEventsTable()->OnPopupText("Clear", 0, 0);
    HoldAlt(false);
    EXPECT_THAT(Sent(), ElementsAre("pending 27 2 bypass 0", "pending 27 4 bypass 0"));
}

TEST_F(GUI_EventsOptionsPaneTest, PressesSelectAndModifiersEditTheSelection)
{
    MakeEvents(20, "001");
    // Row() takes a row counted from 0, so Row(4) is event 5. The plain click first withdraws a
    // pending question, then clears the whole selection, then selects event 5; clearing last would
    // undo the selecting.
    const Plt_Point fifth = Row(4);
    Input().Click(fifth.x, fifth.y);
    EXPECT_THAT(Sent(),
                ElementsAre("pending 0 0 bypass 0", "command 27 14 0 0 0", "command 27 13 5 1 0"));
    EXPECT_EQ(mPane->GetEventsTable()->GetCurrentEvent(), 5);
    MakeEvents(20, "00001");

    // Control: another event joins; the current one stays selected.
    Input().KeyDown(kVK_LControl);
    // Event 5 is already selected, so this click sends just the withdrawal of a question. The next
    // one, on event 3, sends the withdrawal and a selection with no clearing before it, which is
    // how the earlier selection survives.
    Input().Click(fifth.x, fifth.y);
    const Plt_Point third = Row(2);
    Input().Click(third.x, third.y);
    Input().KeyUp(kVK_LControl);
    EXPECT_THAT(Sent(),
                ElementsAre("pending 0 0 bypass 0", "pending 0 0 bypass 0", "command 27 13 3 1 0"));

    // Shift: the old selection goes, current to pressed is selected.
    MakeEvents(20, "00101");
    // Events 3 and 5 are selected. The range 3 to 5 is cleared first and 5 to 9 selected
    // afterwards; event 5 lies in both ranges, so the other order would leave it unselected.
    Input().KeyDown(kVK_LShift);
    const Plt_Point ninth = Row(8);
    Input().Click(ninth.x, ninth.y);
    Input().KeyUp(kVK_LShift);
    EXPECT_THAT(Sent(),
                ElementsAre("pending 0 0 bypass 0", "command 27 14 3 5 0", "command 27 14 5 9 1"));

    // A press on one of several selected waits for the release.
    MakeEvents(20, "0000111");
    // Events 5 to 7 are selected. Narrowing the selection to event 6 at the press would leave a
    // drag with one event instead of three, so clearing and selecting are sent on a release
    // without a drag.
    const Plt_Point sixth = Row(5);
    Input().Press(sixth.x, sixth.y);
    EXPECT_THAT(Sent(), ElementsAre("pending 0 0 bypass 0"));
    Input().Release(sixth.x, sixth.y);
    EXPECT_THAT(Sent(), ElementsAre("command 27 14 0 0 0", "command 27 13 6 1 0"));
}

TEST_F(GUI_EventsOptionsPaneTest, TheActiveSwitchSelectsItsEventAndFlipsTheSelection)
{
    MakeEvents(5, "11");
    Event(4).SetIsActive(false);
    // The second argument of Row() is the position across the row, and 300 falls on the active
    // switch. Event 4 is unselected and inactive: it is made the sole selection first, because the
    // enabling command names no event and acts on what is selected.
    const Plt_Point fourth = Row(3, 300);
    Input().Click(fourth.x, fourth.y);
    EXPECT_THAT(Sent(),
                ElementsAre("command 27 14 0 0 0", "command 27 13 4 1 0", "command 27 5 1 0 0"));
    // Already selected: the whole selection follows the pressed event.
    MakeEvents(5, "11");
    // Event 1 is active, so the press sends 0, disabling, for both selected events. The selection
    // already contains the pressed event and is left alone.
    const Plt_Point first = Row(0, 300);
    Input().Click(first.x, first.y);
    EXPECT_THAT(Sent(), ElementsAre("command 27 5 0 0 0"));
}

TEST_F(GUI_EventsOptionsPaneTest, DraggingTheSelectionSendsTheMoveToTheInsertionPoint)
{
    // The number sent is the event before which the block is put. Events 5 to 7 are dragged: the
    // lower half of row 9 (event 10) gives 11, and the top of row 0 gives 1. The upper half of row
    // 7 gives 8, directly behind the block, where nothing would change, so nothing is sent.
    const struct
    {
        const char* name;
        int32_t dropRow;
        int32_t dropY;
        std::vector<std::string> sent;
        int32_t dropX = 150; // across the row; the list is 360 wide
    } cases[] = {
        {"below row 10", 9, 15, {"command 27 3 11 0 0"}},
        {"onto the block itself", 5, 15, {}},
        {"just below the block", 7, 2, {}},
        {"above the first row", 0, 2, {"command 27 3 1 0 0"}},
        // Unlike the snapshot list, the events list takes a drop beside it by its height alone.
        {"beside the list", 9, 15, {"command 27 3 11 0 0"}, 380},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeEvents(12, "0000111");
        const Plt_Point from = Row(5);
        Input().Press(from.x, from.y);
        Input().Move(from.x, from.y + 5);
        const Plt_Point to = Row(c.dropRow, c.dropX);
        // Rows are 20 high and Row() gives the middle of one, so taking off 10 reaches its top
        // edge and dropY counts down from there: 2 is in the upper half, 15 in the lower.
        Input().Move(to.x, to.y - 10 + c.dropY);
        Draw();
        EXPECT_TRUE(mPane->GetEventsTable()->IsDragging());
        // The destination row is -1 exactly in the cases where the drop sends no move, so the
        // display and the command agree before the release.
        EXPECT_EQ(mPane->GetEventsTable()->GetDragDestRow() == -1, c.sent.empty());
        Input().Release(to.x, to.y - 10 + c.dropY);
        std::vector<std::string> sent = Sent();
        // front() on an empty vector is undefined, so the test stops here if not even the
        // withdrawal was sent. That first message is then removed, leaving the move to compare.
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front(), "pending 0 0 bypass 0") << "the press withdraws a question";
        sent.erase(sent.begin());
        EXPECT_EQ(sent, c.sent);
    }
}

TEST_F(GUI_EventsOptionsPaneTest, ATypedNumberMovesTheSelectionSoThatItsEventLandsThere)
{
    // With 5 and 9 selected, 20 typed for event 5 gives 22: of the 21 events before 22, two are
    // moved, so 19 stay ahead and event 5 lands at 20. Typing 1 for event 9 gives 1, though event
    // 5 then precedes it. 999 is held to 31, just past the 30 events, and event 7, not selected,
    // gives 0.
    const struct
    {
        std::string selected;
        int32_t event;
        int32_t typed;
        int32_t destination;
    } cases[] = {
        {"000010001", 9, 1, 1},    {"000010001", 5, 20, 22}, {"0011000100", 3, 5, 7},
        {"000010001", 5, 999, 31}, {"000010001", 7, 3, 0},
    };
    for (const auto& c : cases)
    {
        MakeEvents(30, c.selected);
        EXPECT_EQ(GUI_EventMoveDestination(*mConsole, c.event, c.typed), c.destination)
            << c.selected << " event " << c.event << " typed " << c.typed;
    }
}

// Typed into the entry of event 5 with 5 and 9 selected, 20 lands event 5 at 20 and event 9 at
// 21, as a second client reads them.
TEST_F(GUI_EventsOptionsPaneTest, TheNumberEntryMovesTheEventsForEveryClient)
{
    // The data model has to be in place for Deliver() to carry out what the entry sends; without
    // it the events would not move.
    InstallDataModel();
    MakeEvents(30, "000010001");
    const Plt_Point number = Row(4, 10);
    // The last argument is the click count. The second click of the pair opens the entry in the
    // number column, at 10 across the row.
    Input().Click(number.x, number.y, 1);
    Input().Click(number.x, number.y, 2);
    Draw();
    GUI_EventNumberEntry* entry = mPane->GetEventsTable()->GetNumberEntry();
    ASSERT_TRUE(mPane->GetEventsTable()->IsEditing());
    EXPECT_EQ(std::string(entry->GetText().c_str()), "005");
    // Drops what the two clicks sent, so that the next read holds the move alone.
    Take();
    entry->SetText("20");
    EXPECT_THAT(Sent(), ElementsAre("command 27 3 22 0 0"));
    // Sent() has already taken the first move out of the record, so the number is set again to
    // give Deliver() a move to carry out. The same is done for the name in the renaming test.
    entry->SetText("20");
    Deliver();
    EXPECT_EQ(std::string(Event(20).GetName().c_str()), "Event 5");
    EXPECT_EQ(std::string(Event(21).GetName().c_str()), "Event 9");
}

TEST_F(GUI_EventsOptionsPaneTest, RenamingSendsTheNameAndTabMovesOnRoundTheList)
{
    InstallDataModel();
    MakeEvents(3, "001");
    // 100 across the row falls on the name, where 10 is the number column. The entry's row counts
    // from 0, so event 3 is row 2.
    const Plt_Point name = Row(2, 100);
    Input().Click(name.x, name.y, 1);
    Input().Click(name.x, name.y, 2);
    Draw();
    GUI_EventNameEntry* entry = mPane->GetEventsTable()->GetNameEntry();
    ASSERT_EQ(entry->GetRow(), 2);
    EXPECT_EQ(std::string(entry->GetText().c_str()), "Event 3");
    Take();
    entry->SetText("Encore");
    EXPECT_THAT(Sent(), ElementsAre("text Encore|27|6|3|0|0"));
    entry->SetText("Encore");
    Deliver();
    EXPECT_EQ(std::string(Event(3).GetName().c_str()), "Encore");

    // Tab from the last event goes on to the first, which becomes the only one selected.
    mPane->GetEventsTable()->SelectEvent(3);
    Deliver();
    entry->EditNextField();
    Deliver();
    EXPECT_EQ(mPane->GetEventsTable()->GetCurrentEvent(), 1);
    EXPECT_EQ(entry->GetRow(), 0);
    EXPECT_TRUE(Event(1).IsSelected());
    EXPECT_FALSE(Event(3).IsSelected());
}

TEST_F(GUI_EventsOptionsPaneTest, TheContextMenuFollowsThePressedEvent)
{
    // Events 2 and 3 are both selected, but just event 3 is inactive. Enable is on and Disable off
    // because the menu is built for event 3, whatever the state of the other.
    MakeEvents(4, "0110");
    Event(3).SetIsActive(false);
    Event(3).SetState(eEventState_Performed);
    const Plt_Point third = Row(2);
    Input().Press(third.x, third.y, Plt_RawInput::eButton_Right);
    Take();
    // BuildContextMenu() takes an event number, not a row, and the caller owns the menu it
    // returns.
    std::unique_ptr<GUI_PopupMenu> menu(mPane->GetEventsTable()->BuildContextMenu(3));
    EXPECT_THAT(KtStrip::MenuItems(*menu),
                ElementsAre("Rename", "Duplicate", "-", "Delete", "Clear", "-", "Select All",
                            "Deselect All", "-", "Enable", "Disable (off)", "-", "Test", "Reset"));
    // Two selected out of 998 would make 1000, so Duplicate is off. Event 1 is active, which swaps
    // Enable and Disable, and preview turns Test and Reset off.
    MakeEvents(998, "11");
    mShell.preview = true;
    menu.reset(mPane->GetEventsTable()->BuildContextMenu(1));
    EXPECT_THAT(KtStrip::MenuItems(*menu),
                ElementsAre("Rename", "Duplicate (off)", "-", "Delete", "Clear", "-", "Select All",
                            "Deselect All", "-", "Enable (off)", "Disable", "-", "Test (off)",
                            "Reset (off)"));
    // Answers are matched by item text alone. Preview is still on and 998 events remain, yet
    // Duplicate, Test and Reset are sent: being off is a property of the built menu, not of this
    // handler.
    const struct
    {
        const char* item;
        const char* sent;
    } answers[] = {{"Duplicate", "command 27 1 0 0 0"},   {"Clear", "pending 27 4 bypass 0"},
                   {"Select All", "command 27 14 0 0 1"}, {"Deselect All", "command 27 14 0 0 0"},
                   {"Enable", "command 27 5 1 0 0"},      {"Disable", "command 27 5 0 0 0"},
                   {"Test", "command 27 12 0 0 0"},       {"Reset", "command 27 17 0 0 0"}};
    for (const auto& answer : answers)
    {
        mPane->GetEventsTable()->OnPopupText(answer.item, 0, 0);
        EXPECT_THAT(Sent(), ElementsAre(answer.sent)) << answer.item;
    }
}

TEST_F(GUI_EventsOptionsPaneTest, TheKeysStepThroughTheListAndFindByNumberOrName)
{
    GUI_EventsTable* table = mPane->GetEventsTable();
    // Nothing to select: Control+A sends nothing, a name finds nothing.
    MakeEvents(0);
    // The override stands in for the held Control key and lasts until it is cleared, so it is
    // cleared before the finds. The key counts as handled, returning true, even with no events to
    // select.
    GUI_Utilities::SetModifierOverride(false, true, false);
    EXPECT_TRUE(table->OnKeyDown('A', 1, 0));
    GUI_Utilities::ClearModifierOverride();
    EXPECT_EQ(table->FindByName("a", eGUI_FindMode_First), eGUI_Find_NoMatch);
    EXPECT_THAT(Sent(), IsEmpty());

    MakeEvents(6, "", {"Intro", "Walk-in", "Band", "Walk-out", "Encore", "Wipe"});
    EXPECT_EQ(table->FindByNumber("4", eGUI_FindMode_First), eGUI_Find_Found);
    EXPECT_EQ(table->GetCurrentEvent(), 4);
    // Names match from their start, without regard to case. Event 4, "Walk-out", matches too, but
    // Next starts behind it, passes 5 and 6 and wraps to event 2. Previous with "w" then goes back
    // from 2 past "Intro" and wraps to 6, "Wipe".
    EXPECT_EQ(table->FindByName("WALK", eGUI_FindMode_Next), eGUI_Find_Found);
    EXPECT_EQ(table->GetCurrentEvent(), 2) << "on past the current one, round the list";
    EXPECT_EQ(table->FindByName("w", eGUI_FindMode_Previous), eGUI_Find_Found);
    EXPECT_EQ(table->GetCurrentEvent(), 6);
    EXPECT_EQ(table->FindByName("band x", eGUI_FindMode_First), eGUI_Find_NoMatch);
    EXPECT_EQ(table->FindByNumber("7", eGUI_FindMode_First), eGUI_Find_NoMatch);
    Take();

    // The steps start from event 6, where the last successful find ended. Stepping down at the
    // last event holds at 6 instead of wrapping as the finds do, and the page and home codes leave
    // the current event alone.
    const struct
    {
        int32_t code;
        int32_t current;
    } steps[] = {{eGUI_Scroll_Up, 5},
                 {eGUI_Scroll_Down, 6},
                 {eGUI_Scroll_Down, 6},
                 {eGUI_Scroll_PageUp, 6},
                 {eGUI_Scroll_Home, 6}};
    for (const auto& step : steps)
    {
        table->OnWheel(step.code, false, false);
        EXPECT_EQ(table->GetCurrentEvent(), step.current) << step.code;
    }
    GUI_Utilities::SetModifierOverride(false, true, false);
    table->OnKeyDown('A', 1, 0);
    GUI_Utilities::ClearModifierOverride();
    EXPECT_EQ(table->GetCurrentEvent(), 1);
    // Nothing has been taken since before the wheel steps, so the record may hold more than this
    // command and is searched instead of compared whole.
    EXPECT_THAT(Sent(), testing::Contains("command 27 14 0 0 1"));
}

TEST_F(GUI_EventsOptionsPaneTest, TheSwitchNamesAreSentAndDefaultWhenEmpty)
{
    GUI_EventSwitchPanel* gpi = mPane->GetGPIPanel();
    GUI_SwitchNameEntry* input = gpi->GetNameEntry(eSwitchKind_GPIInput, 2);
    // Checked before use, since a missing entry would otherwise crash the test instead of failing
    // it.
    ASSERT_NE(input, nullptr);
    input->SetText("");
    input->SetText("Backstage1");
    gpi->GetNameEntry(eSwitchKind_GPIOutput, 7)->SetText("");
    mPane->GetFootswitchPanel()->GetNameEntry(eSwitchKind_Footswitch, 1)->SetText("");
    // Names are sent eight characters long. "Backstage1" is cut to "Backstag", while the default
    // "Input 3" has seven and is filled up with a null character, which is appended separately
    // because a plain literal would end at it. Defaults count from 1, so index 2 becomes "Input
    // 3".
    EXPECT_THAT(Sent(), ElementsAre(std::string("input name 2 Input 3") + std::string(1, '\0'),
                                    "input name 2 Backstag", "output name 7 Output 8",
                                    std::string("footswitch name 1 Switch 2")));
}

TEST_F(GUI_EventsOptionsPaneTest, TheGPISectionFollowsTheSurface)
{
    GUI_EventSwitchPanel* gpi = mPane->GetGPIPanel();
    // Counts the visible cells among the eight of a kind, reading the panel anew at each call so
    // that it can be compared before and after a change of surface.
    const auto shown = [&](ESwitchKind inKind)
    {
        int32_t count = 0;
        for (int32_t i = 0; i < 8; ++i)
            count += gpi->GetCell(inKind, i)->IsVisible(false) ? 1 : 0;
        return count;
    };
    EXPECT_EQ(shown(eSwitchKind_GPIInput), 8);
    DM_FOHCS surface;
    surface.mCSType = eControlSurfaceType_TN48;
    // Setting the console type is enough for the panel to change its cells; no draw is needed in
    // between.
    mConsole->mConsoleType.SetValue(surface);
    EXPECT_EQ(shown(eSwitchKind_GPIInput), 2);
    EXPECT_EQ(shown(eSwitchKind_GPIOutput), 2);

    // An output the surface provides toggles on a double click; without the surface nothing is
    // provided and nothing is sent.
    GUI_SwitchStatePane* first = gpi->GetStatePane(eSwitchKind_GPIOutput, 0);
    Take();
    first->OnDoubleClick(0, 0, 0);
    EXPECT_THAT(Sent(), ElementsAre("output 0 kind 7"));
    EXPECT_EQ(first->GetState(), 2);
    // A default surface brings back the starting condition: eight cells show again, but the
    // output's state falls to 0 and the same double click sends nothing. Visible cells therefore
    // do not mean that the surface provides them.
    mConsole->mConsoleType.SetValue(DM_FOHCS{});
    first->OnDoubleClick(0, 0, 0);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(first->GetState(), 0);
    EXPECT_EQ(shown(eSwitchKind_GPIInput), 8);
}

TEST_F(GUI_EventsOptionsPaneTest, HoldingTheDragBelowTheListScrollsItARowATime)
{
    MakeEvents(60, "1");
    const Plt_Point from = Row(0);
    Input().Press(from.x, from.y);
    Input().Move(from.x, from.y + 5);
    // Below the list's last visible row.
    Input().Move(from.x, KtEvents::cListTop + 410);
    Draw();
    // Advances the clock, draws, and gives the scroll offset in rows of 20 pixels. Time adds up
    // from call to call, so the checks below depend on their order.
    const auto offset = [&](uint64_t inMs)
    {
        Input().Advance(inMs);
        Draw();
        return mPane->GetListFrame()->GetScrollOffset().y / 20;
    };
    EXPECT_EQ(offset(0), 0);
    // The first row scrolls after exactly 330 ms, so 329 is still too early and one more is
    // enough. The next two rows take 330 ms each, at 660 and 990 in all, and the faster pace
    // brings 1100 and 1210.
    EXPECT_EQ(offset(329), 0);
    EXPECT_EQ(offset(1), 1);
    EXPECT_EQ(offset(330), 2);
    EXPECT_EQ(offset(330), 3);
    // Then every 110 ms.
    EXPECT_EQ(offset(110), 4);
    EXPECT_EQ(offset(110), 5);
    Input().Release(from.x, KtEvents::cListTop + 410);
    std::vector<std::string> sent = Sent();
    ASSERT_FALSE(sent.empty());
    // Five rows have scrolled by, so events 6 to 25 are in view and the insertion point lies
    // behind the last of them, before event 26. The press sent its own message earlier, hence the
    // look at the last one.
    EXPECT_EQ(sent.back(), "command 27 3 26 0 0");
}
} // namespace
