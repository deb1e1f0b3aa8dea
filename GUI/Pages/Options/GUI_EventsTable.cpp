/*
 * Shows the console's events as a numbered list and turns presses, keys, menu answers and drags
 * into event commands. Rows and cells keep only a row index and read the event record again at
 * each draw, so a redraw is enough to show a change. Which events are selected is read from the
 * records, while mCurrentEvent is the table's own anchor for range clicks, stepping and renaming,
 * with 0 for none. Refresh brings the row count, the scroll position and a waiting rename in line
 * with the console. Rows count from 0 and events from 1, so row + 1 is the event number
 * throughout.
 */
#include "GUI/Pages/Options/GUI_EventsTable.h"

#include "GUI/Pages/GUI_SelectionMove.h"
#include "GUI/Pages/Options/GUI_EventCommands.h"
#include "GUI/Pages/Options/GUI_EventsOptionsPane.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "LSCmn/Cmn_Assert.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_WindowMessages.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace
{
constexpr uint32_t cEventsKeyA = 'A';
constexpr int32_t cEventsFontHeight = 14;

// May return null; the callers here test the result before they use it.
DM_SharedConsole* EventsConsole()
{
    return DM_SharedConsole::GetConsole();
}

std::string LowerText(const Cmn_String& inText)
{
    std::string text = inText.c_str();
    // std::tolower is only defined for values an unsigned char can hold, so the parameter type
    // converts characters that a signed char would pass as negative.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Reads event inNumber under the lock; inRead gets null when it cannot be read.
template <class F> auto ReadEventRecord(int32_t inNumber, F inRead)
{
    const DM_SharedConsole* console = EventsConsole();
    // Held until inRead has returned. The event pointer must not be kept beyond that, so readers
    // return or capture copies; those that only capture return a dummy 0.
    DM_SnapshotsLock lock;
    const DM_Event* event =
        console != nullptr && inNumber >= 1 && inNumber <= console->GetNumberEvents()
            ? console->GetEvent(inNumber)
            : nullptr;
    return inRead(event);
}

bool IsOptionsPageShown(const GUI_Pane& inPane)
{
    return inPane.GetOwner() != nullptr && inPane.GetOwner()->IsShown();
}
} // namespace

// ---- Entries

GUI_EventsTableEntry::GUI_EventsTableEntry(GUI_EventsTable* inTable, int32_t inWidth,
                                           int32_t inLimit, bool inNumeric)
    : GUI_TextEditPane(inTable->GetOwner(), nullptr, {0, 0}, {inWidth, cHeight}, nullptr,
                       cTextColour, cEventsFontHeight, "Arial",
                       cPlt_DT_SingleLine | cPlt_DT_VCenter, false, inLimit, inNumeric),
      mTable(inTable)
{
}

void GUI_EventsTableEntry::EndEdit()
{
    GUI_TextEditPane::EndEdit();
    // Pairs with OpenEntry, which sets the flag. While it is set, Refresh does not scroll the
    // list.
    mTable->SetEditing(false);
}

GUI_EventNumberEntry::GUI_EventNumberEntry(GUI_EventsTable* inTable)
    : GUI_EventsTableEntry(inTable, cWidth, 3, true)
{
}

// Row 4 reads as "005". A negative row stands for no event and gives empty text.
Cmn_String GUI_EventNumberEntry::GetText() const
{
    Cmn_String text;
    if (mRow >= 0)
        text.Printf("%.3d", mRow + 1);
    return text;
}

// Typing a number does not renumber the event; it asks for a move. A destination of 0, as given
// for an event that is not selected, sends nothing.
void GUI_EventNumberEntry::SetText(const Cmn_String& inText)
{
    const DM_SharedConsole* console = EventsConsole();
    if (console == nullptr || mRow < 0 || inText.IsEmpty())
        return;
    const int32_t destination =
        GUI_EventMoveDestination(*console, mRow + 1, std::atoi(inText.c_str()));
    if (destination > 0)
        GUI_SendEventCommand(eEventCommand_Move, destination);
}

GUI_EventNameEntry::GUI_EventNameEntry(GUI_EventsTable* inTable)
    : GUI_EventsTableEntry(inTable, cWidth, cLimit, false)
{
}

Cmn_String GUI_EventNameEntry::GetText() const
{
    return ReadEventRecord(mRow + 1, [](const DM_Event* inEvent)
                           { return inEvent != nullptr ? inEvent->GetName() : Cmn_String(); });
}

void GUI_EventNameEntry::SetText(const Cmn_String& inText)
{
    if (mRow >= 0)
        GUI_SendEventRename(mRow + 1, inText);
}

// One name entry serves all rows, and SetText sends the name to whichever event mRow points at.
// The text must therefore be committed before RenameAdjacent aims the entry at another row.
void GUI_EventNameEntry::EditNextField()
{
    // The page takes the focus first, which commits this row.
    FocusWindow();
    mTable->RenameAdjacent(1);
}

void GUI_EventNameEntry::EditPreviousField()
{
    FocusWindow();
    mTable->RenameAdjacent(-1);
}

// Sums up the selection for the shared move rule; index is the number of selected events before
// inEvent. With 2, 5 and 7 selected and inEvent 5, first is 2, last is 7, selected is 3 and index
// is 1. Returns 0 when inEvent is not selected. The lock covers the count, the scan and the
// selection tests made through the callback.
int32_t GUI_EventMoveDestination(const DM_SharedConsole& inConsole, int32_t inEvent,
                                 int32_t inTyped)
{
    DM_SnapshotsLock lock;
    if (!GUI_IsEventSelected(inConsole, inEvent))
        return 0;
    GUI_ListSelection selection;
    selection.count = inConsole.GetNumberEvents();
    int32_t index = 0;
    for (int32_t number = 1; number <= selection.count; ++number)
        if (GUI_IsEventSelected(inConsole, number))
        {
            // Event numbers start at 1, so 0 can mean that no selected event has been met yet.
            selection.first = selection.first == 0 ? number : selection.first;
            selection.last = number;
            ++selection.selected;
            index += number < inEvent ? 1 : 0;
        }
    return GUI_SelectionMoveDestination(
        selection, index, inTyped,
        [&inConsole](int32_t inNumber) { return GUI_IsEventSelected(inConsole, inNumber); },
        "eventNumber >= 1 && eventNumber <= gConsole->GetNumberEvents()");
}

// ---- Cells

GUI_EventCellPane::GUI_EventCellPane(GUI_EventsTable* inTable, GUI_Pane* inRow,
                                     Plt_Point inPosition, int32_t inWidth, EKind inKind)
    : GUI_Pane(inRow->GetOwner(), inRow, inPosition, {inWidth, GUI_EventRowPane::cHeight}),
      mTable(inTable), mKind(inKind)
{
}

Cmn_String GUI_EventCellPane::GetText(Plt_Colour& outColour) const
{
    outColour = cTextColour;
    const DM_SharedConsole* console = EventsConsole();
    if (console == nullptr || mRow < 0)
        return Cmn_String();
    // The number follows from the row alone, so it is answered without reading the record.
    if (mKind == eKind_Number)
    {
        Cmn_String number;
        number.Printf("%.3d", mRow + 1);
        return number;
    }
    const bool enabled = console->GetImageValue(console->mEventsActive);
    return ReadEventRecord(mRow + 1,
                           [&](const DM_Event* inEvent)
                           {
                               // The switch cell has no text; OnDraw paints it from a bitmap.
                               if (inEvent == nullptr || mKind == eKind_Active)
                                   return Cmn_String();
                               if (mKind == eKind_Name)
                                   return inEvent->GetName();
                               // An event is armed only when both its own flag and the
                               // console-wide setting are on, so turning the latter off shows
                               // waiting events as unarmed.
                               const bool armed = inEvent->IsActive() && enabled;
                               // Tested before the armed check, so a performed event shows "Test"
                               // even when it is inactive or events are off as a whole.
                               if (inEvent->GetState() == eEventState_Performed)
                               {
                                   outColour = cActiveColour;
                                   return Cmn_String("Test");
                               }
                               if (!armed)
                               {
                                   outColour = cUnarmedColour;
                                   return Cmn_String("    --  ");
                               }
                               const bool idle = inEvent->GetState() == eEventState_Idle;
                               outColour = idle ? cReadyColour : cActiveColour;
                               return Cmn_String(idle ? "Ready" : "Active");
                           });
}

int32_t GUI_EventCellPane::GetSwitchState() const
{
    return ReadEventRecord(mRow + 1,
                           [](const DM_Event* inEvent)
                           {
                               if (inEvent == nullptr)
                                   return 0;
                               // Gives 0 to 3: 1 is added for an active event and 2 for one that
                               // is not idle. OnDraw uses the result as an image index, so the
                               // images in the bitmap must keep this order.
                               return (inEvent->IsActive() ? 1 : 0) +
                                      (inEvent->GetState() != eEventState_Idle ? 2 : 0);
                           });
}

void GUI_EventCellPane::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr || mRow < 0)
        return;
    if (mKind == eKind_Active)
    {
        GUI_Bitmap* bitmap = gBitmapMap.GetBitmap(cActiveBitmap);
        // The images lie side by side, each as wide as the cell. In a cell 20 wide, state 3 starts
        // at x 60.
        bitmap->Draw(dc, 0, 0, GetWidth(), GetHeight(), GetSwitchState() * GetWidth(), 0);
        return;
    }
    Plt_Colour colour = cTextColour;
    const Cmn_String text = GetText(colour);
    GUI_Font font;
    font.Create(-cEventsFontHeight, "Arial", false, 0);
    dc->SelectFont(font.Get());
    // The text must not paint its own background, or it would cover the stripes and the selection
    // bitmap behind it.
    dc->SetBkMode(ePlt_BkMode_Transparent);
    dc->SetTextColor(colour);
    Plt_Rect area{0, 0, GetWidth(), GetHeight()};
    dc->DrawText(text.c_str(), area,
                 cPlt_DT_SingleLine | cPlt_DT_VCenter | cPlt_DT_Left | cPlt_DT_EndEllipsis);
}

// Toggles the event from its switch cell. A press with Control or Shift is declined by returning
// false, so it never works the switch.
bool GUI_EventCellPane::OnLButtonDown(uint32_t inFlags, int32_t, int32_t)
{
    if (mKind != eKind_Active || (inFlags & (kMK_Control | kMK_Shift)) != 0 || mRow < 0)
        return false;
    const int32_t number = mRow + 1;
    bool known = false;
    bool selected = false;
    bool active = false;
    // Copies the flags out, so the commands below are sent after the lock is released.
    ReadEventRecord(number,
                    [&](const DM_Event* inEvent)
                    {
                        known = inEvent != nullptr;
                        selected = known && inEvent->IsSelected();
                        active = known && inEvent->IsActive();
                        return 0;
                    });
    if (!known)
    {
        Cmn_Assert::FailedVerify("event", __FILE__, __LINE__);
        return true;
    }
    // Activate carries no event number and goes by the selection, so the pressed event has to be
    // selected first. If it already is, the selection stays as it stands, and the value sent is
    // the opposite of the pressed event's own state.
    if (!selected)
        mTable->SelectEvent(number);
    GUI_SendEventCommand(eEventCommand_Activate, active ? 0 : 1);
    return true;
}

// ---- Rows

GUI_EventRowPane::GUI_EventRowPane(GUI_EventsTable* inTable)
    : GUI_ValuePane(inTable->GetOwner(), inTable, {0, 0}, {cWidth, cHeight}), mTable(inTable)
{
    using Cell = GUI_EventCellPane;
    // Slots are indexed by kind, and SetValues calls through every slot, so each one must be
    // filled here. The cells span 5 to 30, 35 to 285, 290 to 310 and 315 to 356, which leaves gaps
    // of 5.
    mCells[Cell::eKind_Number] = new Cell(inTable, this, {5, 0}, 25, Cell::eKind_Number);
    mCells[Cell::eKind_Name] = new Cell(inTable, this, {35, 0}, 250, Cell::eKind_Name);
    mCells[Cell::eKind_Active] = new Cell(inTable, this, {290, 0}, 20, Cell::eKind_Active);
    mCells[Cell::eKind_Status] = new Cell(inTable, this, {315, 0}, 41, Cell::eKind_Status);
}

void GUI_EventRowPane::SetValues(int32_t inRow, int32_t inColumn)
{
    GUI_ValuePane::SetValues(inRow, inColumn);
    // The cells read their events themselves, so each must be given the new row before the redraw.
    for (GUI_EventCellPane* cell : mCells)
        cell->SetRow(inRow);
    Invalidate(false, true);
}

void GUI_EventRowPane::OnDraw()
{
    Plt_DC* dc = GetDC();
    const int32_t row = GetRow();
    if (dc == nullptr || row < 0)
        return;
    const bool selected = ReadEventRecord(row + 1, [](const DM_Event* inEvent)
                                          { return inEvent != nullptr && inEvent->IsSelected(); });
    if (selected)
        gBitmapMap.GetBitmap(cSelectionBitmap)->Draw(dc, 0, 0, GetWidth(), cHeight, 0, 0);
    if (mTable->IsDragging())
    {
        // The drag destination is a gap between rows: gap 3 lies between rows 2 and 3. Row 2 draws
        // its bottom edge and row 3 its top edge, which together make one bar 4 high. At either
        // end of the list only one row draws it.
        const int32_t index = mTable->GetDragDestRow();
        if (index == row + 1)
            dc->FillSolidRect({0, cHeight - 2, GetWidth(), cHeight}, cInsertionColour);
        else if (index == row)
            dc->FillSolidRect({0, 0, GetWidth(), 2}, cInsertionColour);
    }
}

// ---- Table

GUI_EventsTable::GUI_EventsTable(CGUIPage* inOwner, GUI_Pane* inParent,
                                 GUI_EventsOptionsPane* inPane)
    : GUI_ReorderableList(inOwner, inParent, {0, 0}, cWidth, false), mPane(inPane)
{
    SetColumnWidth(cWidth);
    SetRowHeight(cRowHeight);
    SetScrollUnits(1, cRowHeight);
    // One entry of each kind is kept for the whole table; OpenEntry moves it to the row being
    // edited.
    mNumberEntry = std::make_unique<GUI_EventNumberEntry>(this);
    mNameEntry = std::make_unique<GUI_EventNameEntry>(this);
}

GUI_EventsTable::~GUI_EventsTable() = default;

GUI_ValuePane* GUI_EventsTable::CreateCellPane()
{
    return new GUI_EventRowPane(this);
}

// A row cut off by the frame's lower edge is not counted. Without a frame, 20 is assumed. OnWheel
// passes the result on as the page size.
int32_t GUI_EventsTable::VisibleRows() const
{
    const GUI_Pane* frame = GetParent();
    return frame != nullptr ? frame->GetHeight() / cRowHeight : 20;
}

// The row count is put right first, because scrolling and the rename entry both need the current
// event's row to exist.
void GUI_EventsTable::Refresh()
{
    const GUI_EventsState state = GUI_EventsState::Read();
    if (!state.console)
        return;
    if (state.count != GetRowCount())
    {
        if (IsOptionsPageShown(*this))
            GUI_KeyHandler::SetFocus(this);
        // A new or duplicated event becomes current.
        if (state.count > GetRowCount())
            mCurrentEvent = state.last;
        // The difference is signed: 12 events against 10 rows gives 2, and 9 events gives -1. The
        // current event is chosen above because that test needs the old row count.
        AddRows(state.count - GetRowCount(), true);
        Rebuild();
    }
    // The current event was beyond the new end, so none is current now.
    if (mCurrentEvent > state.count)
        mCurrentEvent = 0;
    if (mCurrentEvent >= 1)
    {
        // Scrolling during an edit would move the row away from its entry, and after a range click
        // it would jump back to the anchor.
        if (!mEditing && !mRangeClick)
            BringCellIntoView(mCurrentEvent - 1, 0);
        if (mRenameRequested)
        {
            // Cleared before the entry opens, so a Refresh that runs meanwhile does not open it a
            // second time.
            mRenameRequested = false;
            OpenRenameEntry();
        }
    }
    Invalidate(false, true);
    // The range click holds back scrolling for one Refresh only.
    mRangeClick = false;
}

// Makes inNumber the current event and the only selected one. A number outside the list is
// ignored.
void GUI_EventsTable::SelectEvent(int32_t inNumber)
{
    const GUI_EventsState state = GUI_EventsState::Read();
    if (inNumber < 1 || inNumber > state.count)
        return;
    mCurrentEvent = inNumber;
    // The range 0, 0 stands for the whole list; the last argument clears it here and selects it
    // for Select All.
    GUI_SendEventCommand(eEventCommand_SelectRange, 0, 0, 0);
    GUI_SendEventCommand(eEventCommand_Select, inNumber, 1);
    Refresh();
}

void GUI_EventsTable::RequestRename()
{
    if (mCurrentEvent == 0)
        return;
    // Left for Refresh to carry out, which scrolls the row into view before it places the entry
    // over it.
    mRenameRequested = true;
    Refresh();
}

void GUI_EventsTable::RenameAdjacent(int32_t inStep)
{
    const int32_t count = GetRowCount();
    if (mCurrentEvent == 0 || count == 0)
        return;
    // Wraps at both ends. With 5 events, a step of 1 from event 5 gives (4 + 1 + 5) % 5 + 1 = 1,
    // and a step of -1 from event 1 gives 5.
    const int32_t next = (mCurrentEvent - 1 + inStep + count) % count + 1;
    // Set before SelectEvent, because the Refresh inside that call opens the entry.
    mRenameRequested = true;
    SelectEvent(next);
}

// The entry has no parent pane and is placed on the page, so the table's own position is added to
// the row and column offsets. The row is set before editing begins, since the entry's text is read
// through it, and mEditing is set first so that a Refresh in between does not scroll.
void GUI_EventsTable::OpenEntry(GUI_EventsTableEntry& inEntry, int32_t inRow, int32_t inX)
{
    inEntry.SetRow(inRow);
    inEntry.MoveTo(mWindowRect.left + inX, mWindowRect.top + inRow * cRowHeight);
    mEditing = true;
    inEntry.BeginEditOnPage();
}

void GUI_EventsTable::OpenRenameEntry()
{
    if (mCurrentEvent < 1 || mCurrentEvent > GetRowCount())
        return;
    OpenEntry(*mNameEntry, mCurrentEvent - 1, GUI_EventNameEntry::cX);
}

// inX counts from the table's left edge. Only the number and name columns can be edited; elsewhere
// the result is false and no entry opens.
bool GUI_EventsTable::StartEditAt(int32_t inRow, int32_t inX)
{
    if (inRow < 0 || inRow >= GetRowCount())
        return false;
    mNumberEntry->SetRow(inRow);
    mNameEntry->SetRow(inRow);
    if (inX >= GUI_EventNumberEntry::cX &&
        inX < GUI_EventNumberEntry::cX + GUI_EventNumberEntry::cWidth)
    {
        OpenEntry(*mNumberEntry, inRow, GUI_EventNumberEntry::cX);
        return true;
    }
    if (inX >= GUI_EventNameEntry::cX && inX < GUI_EventNameEntry::cX + GUI_EventNameEntry::cWidth)
    {
        OpenEntry(*mNameEntry, inRow, GUI_EventNameEntry::cX);
        return true;
    }
    return false;
}

// ---- Context menu

namespace
{
// Each text is both the label of its item and the answer that OnPopupText compares, so no two
// items may share one.
constexpr const char* cEventMenuRename = "Rename";
constexpr const char* cEventMenuDuplicate = "Duplicate";
constexpr const char* cEventMenuDelete = "Delete";
constexpr const char* cEventMenuClear = "Clear";
constexpr const char* cEventMenuSelectAll = "Select All";
constexpr const char* cEventMenuDeselectAll = "Deselect All";
constexpr const char* cEventMenuEnable = "Enable";
constexpr const char* cEventMenuDisable = "Disable";
constexpr const char* cEventMenuTest = "Test";
constexpr const char* cEventMenuReset = "Reset";
} // namespace

// Enable, Disable and Reset go by the pressed event alone, while Duplicate, Select All and
// Deselect All go by the whole selection.
GUI_PopupMenu* GUI_EventsTable::BuildContextMenu(int32_t inPressed)
{
    const GUI_EventsState state = GUI_EventsState::Read();
    if (!state.console)
        return nullptr;
    bool active = false;
    bool idle = true;
    ReadEventRecord(inPressed,
                    [&](const DM_Event* inEvent)
                    {
                        active = inEvent != nullptr && inEvent->IsActive();
                        // An event that cannot be read counts as inactive and idle, which leaves
                        // Disable and Reset greyed out.
                        idle = inEvent == nullptr || inEvent->GetState() == eEventState_Idle;
                        return 0;
                    });
    auto* menu = new GUI_PopupMenu;
    const GUI_PopupMenuHandle root = menu->GetRoot();
    const auto item = [&](const char* inText, bool inEnabled)
    {
        menu->InsertItem(root, inText, inText, inEnabled, 0);
    };
    item(cEventMenuRename, true);
    // Each selected event adds one: with 10 events and 3 selected, there must be room for 13.
    item(cEventMenuDuplicate, state.count + state.selected <= cGUI_MaxNumberEvents);
    menu->InsertSeparator(root);
    item(cEventMenuDelete, true);
    item(cEventMenuClear, true);
    menu->InsertSeparator(root);
    item(cEventMenuSelectAll, state.selected < state.count);
    item(cEventMenuDeselectAll, state.selected > 1);
    menu->InsertSeparator(root);
    item(cEventMenuEnable, !active);
    item(cEventMenuDisable, active);
    menu->InsertSeparator(root);
    item(cEventMenuTest, !state.preview);
    item(cEventMenuReset, !state.preview && !idle);
    return menu;
}

void GUI_EventsTable::OnPopupText(const Cmn_String& inText, int32_t, int32_t)
{
    const std::string answer = inText.c_str();
    if (answer == cEventMenuRename)
        RequestRename();
    else if (answer == cEventMenuDuplicate)
        GUI_SendEventCommand(eEventCommand_Duplicate);
    else if (answer == cEventMenuDelete)
        GUI_SendEventConfirmedCommand(eEventCommand_Delete, false);
    else if (answer == cEventMenuClear)
        GUI_SendEventConfirmedCommand(eEventCommand_Clear, false);
    else if (answer == cEventMenuSelectAll)
        GUI_SendEventCommand(eEventCommand_SelectRange, 0, 0, 1);
    else if (answer == cEventMenuDeselectAll)
    {
        // Without a current event, a later Control or Shift click has no anchor and OnCellPress
        // treats it as a plain one.
        mCurrentEvent = 0;
        GUI_SendEventCommand(eEventCommand_SelectRange, 0, 0, 0);
    }
    else if (answer == cEventMenuEnable || answer == cEventMenuDisable)
        GUI_SendEventCommand(eEventCommand_Activate, answer == cEventMenuEnable ? 1 : 0);
    else if (answer == cEventMenuTest)
        GUI_SendEventCommand(eEventCommand_Test);
    else if (answer == cEventMenuReset)
        GUI_SendEventCommand(eEventCommand_Reset);
}

// ---- Presses and drags

void GUI_EventsTable::OnCellPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow,
                                  int32_t, const Plt_Rect&)
{
    if (EventsConsole() == nullptr)
        return;
    GUI_SendEventConfirmedCommand(-1, false);
    GUI_KeyHandler::SetFocus(this);
    NotePress({inX, inY});
    mDeferredClick = false;
    const int32_t number = inRow + 1;
    const GUI_EventsState state = GUI_EventsState::Read();
    const bool selected = ReadEventRecord(number, [](const DM_Event* inEvent)
                                          { return inEvent != nullptr && inEvent->IsSelected(); });
    const bool control = (inFlags & kMK_Control) != 0 && mCurrentEvent != 0;
    const bool shift = (inFlags & kMK_Shift) != 0 && mCurrentEvent != 0;
    if (state.selected > 0 && control)
    {
        // A Control click toggles an event but never deselects the current one, which stays the
        // anchor.
        const bool flag = number == mCurrentEvent || !selected;
        if (flag != selected)
            GUI_SendEventCommand(eEventCommand_Select, number, flag ? 1 : 0);
        return;
    }
    if (state.selected > 0 && shift)
    {
        // Replaces the old span with the one from the current event to the pressed one. With 4 to
        // 6 selected and 4 current, a press on 2 clears 4 to 6 and selects 2 to 4. The current
        // event stays 4, so the next Shift click extends from there again.
        GUI_SendEventCommand(eEventCommand_SelectRange, state.first, state.last, 0);
        GUI_SendEventCommand(eEventCommand_SelectRange, std::min(number, mCurrentEvent),
                             std::max(number, mCurrentEvent), 1);
        mRangeClick = true;
        return;
    }
    // A press on one of several selected events may begin a drag of them all, so the selection is
    // kept for now. OnLButtonUp reduces it to one event if no drag followed.
    if (selected && state.selected > 1)
        mDeferredClick = true;
    else
        SelectEvent(number);
}

// Selects as a plain press would, with the modifier keys masked out. The press is then forgotten
// and the deferred click dropped, so that no drag starts and a multiple selection survives for the
// menu to act on.
void GUI_EventsTable::OnCellRightPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow,
                                       int32_t inColumn, const Plt_Rect& inCell)
{
    OnCellPress(inFlags & ~(kMK_Control | kMK_Shift), inX, inY, inRow, inColumn, inCell);
    ForgetPress();
    mDeferredClick = false;
    Refresh();
    if (GUI_PopupMenu* menu = BuildContextMenu(inRow + 1))
        ShowMenuAtPress(*menu, inFlags, inX, inY);
}

bool GUI_EventsTable::OnCellDoubleClick(uint32_t, int32_t inX, int32_t, int32_t inRow, int32_t,
                                        const Plt_Rect&)
{
    return StartEditAt(inRow, inX);
}

bool GUI_EventsTable::OnBeginDrag(Plt_Point inStart, Plt_Point inCurrent)
{
    // Integer division rounds towards zero, so a point just above the list would otherwise count
    // as row 0.
    const int32_t row = inStart.y >= 0 ? inStart.y / cRowHeight : -1;
    const GUI_EventsState state = GUI_EventsState::Read();
    if (row + 1 < 1 || row + 1 > state.count)
        return Cmn_Assert::FailedVerify(
            "tempRow + 1 >= 1 && tempRow + 1 <= gConsole->GetNumberEvents()", __FILE__, __LINE__);
    const bool selected = ReadEventRecord(row + 1, [](const DM_Event* inEvent)
                                          { return inEvent != nullptr && inEvent->IsSelected(); });
    if (!selected)
        return false;
    // The press has become a drag, so its release must not reduce the selection.
    mDeferredClick = false;
    // Passes rows instead of event numbers, and whether the selection has no holes. Events 3 to 5
    // all selected give 5 - 3 + 1 = 3, equal to the count; with 4 left out, only 2 are selected
    // and the result is false.
    StartRowDrag(row, state.first - 1, state.last - 1,
                 state.last - state.first + 1 == state.selected, inCurrent);
    return true;
}

void GUI_EventsTable::OnLButtonUp(uint32_t, int32_t inX, int32_t inY)
{
    EndPress();
    if (!IsDragging())
    {
        if (mDeferredClick)
        {
            mDeferredClick = false;
            const int32_t row = inY >= 0 ? inY / cRowHeight : -1;
            const bool onRow = inX >= 0 && inX < GetWidth() && row >= 0 && row < GetRowCount();
            // Goes by the row under the release, which must still be selected; anywhere else the
            // multiple selection stays.
            if (onRow && ReadEventRecord(row + 1, [](const DM_Event* inEvent)
                                         { return inEvent != nullptr && inEvent->IsSelected(); }))
                SelectEvent(row + 1);
        }
        return;
    }
    const int32_t destination = EndRowDrag();
    // -1 means that the drag ended without a place to drop, so nothing moves.
    if (destination == -1)
        return;
    if (destination < 0 || destination > GUI_EventsState::Read().count)
    {
        Cmn_Assert::FailedVerify(
            "mDragDestRow >= 0 && mDragDestRow <= (gConsole->GetNumberEvents())", __FILE__,
            __LINE__);
        return;
    }
    // The destination is a gap from 0 to the event count, and the command counts from 1. With 10
    // events, the gap after the last one is sent as 11.
    GUI_SendEventCommand(eEventCommand_Move, destination + 1);
}

void GUI_EventsTable::DrawBackground(Plt_DC* inDC)
{
    GUI_Bitmap* stripes = gBitmapMap.GetBitmap(cStripesBitmap);
    const Plt_Rect area = GetUpdateRect();
    const int32_t period = 2 * cRowHeight;
    // The bitmap holds a pair of rows, so drawing starts at a multiple of two row heights to keep
    // the stripes in step with the rows. With rows 20 high and an update from y 50, it starts at
    // 40.
    for (int32_t y = area.top - area.top % period; y < area.bottom; y += period)
        stripes->Draw(inDC, 0, y, GetWidth(), period, 0, 0);
}

void GUI_EventsTable::OnPageShown()
{
    GUI_DynamicPaneTable::OnPageShown();
    if (!IsVisible(true))
        return;
    GUI_KeyHandler::SetFocus(this);
    // Only when nothing is current, so coming back to the page keeps the earlier selection.
    if (mCurrentEvent == 0 && GetRowCount() > 0)
        SelectEvent(1);
}

// ---- Keys and find

bool GUI_EventsTable::OnKeyDown(uint32_t inKey, uint32_t, uint32_t)
{
    if (inKey != cEventsKeyA || !GUI_Utilities::IsControlKeyDown())
        return false;
    if (GUI_EventsState::Read().count > 0)
    {
        // Event 1 becomes the anchor for a Shift click that follows. The key counts as handled
        // even when the list is empty.
        mCurrentEvent = 1;
        GUI_SendEventCommand(eEventCommand_SelectRange, 0, 0, 1);
    }
    return true;
}

bool GUI_EventsTable::OnWheel(int32_t inScrollCode, bool inShift, bool inControl)
{
    if (inShift || inControl)
        return false;
    const int32_t visible = VisibleRows();
    const int32_t count = GetRowCount();
    switch (inScrollCode)
    {
    case eGUI_Scroll_Left:
    case eGUI_Scroll_PageLeft:
    case eGUI_Scroll_StartHorizontal:
        // Horizontal codes move the focus to another table instead of scrolling: left goes
        // upwards, right goes downwards.
        if (mPane != nullptr)
            mPane->MoveFocus(true, this);
        return true;
    case eGUI_Scroll_Right:
    case eGUI_Scroll_PageRight:
    case eGUI_Scroll_EndHorizontal:
        if (mPane != nullptr)
            mPane->MoveFocus(false, this);
        return true;
    default:
        break;
    }
    int32_t step = 0;
    if (!GUI_ListStep(inScrollCode, visible, count, step))
        return false;
    // A target beyond either end leaves the selection alone, yet the code still counts as handled.
    // With no current event, a step of 1 selects event 1.
    const int32_t target = mCurrentEvent + step;
    if (target >= 1 && target <= count)
        SelectEvent(target);
    return true;
}

int32_t GUI_EventsTable::FindByNumber(const Cmn_String& inText, int32_t)
{
    // Text that does not start with a number gives 0, which the range check turns into no match.
    const int32_t number = std::atoi(inText.c_str());
    if (number >= 1 && number <= GUI_EventsState::Read().count)
    {
        SelectEvent(number);
        return eGUI_Find_Found;
    }
    return eGUI_Find_NoMatch;
}

// Looks for the next name that begins with the text, ignoring case, and goes round the list at
// most once. The match becomes the only selected event.
int32_t GUI_EventsTable::FindByName(const Cmn_String& inText, int32_t inMode)
{
    const int32_t rows = GUI_EventsState::Read().count;
    if (rows == 0)
        return eGUI_Find_NoMatch;
    const std::string text = LowerText(inText);
    const bool backwards = inMode == eGUI_FindMode_Previous;
    int32_t start = 0;
    // Starts beside the current event, so a repeated find moves on and tries the current one last.
    // The remainder of a negative number is negative in C++, hence the second step: with 5 rows
    // and event 1 current, going backwards gives -1, then 4.
    if (inMode != eGUI_FindMode_First && mCurrentEvent >= 1 && mCurrentEvent <= rows)
        start = ((mCurrentEvent - 1 + (backwards ? -1 : 1)) % rows + rows) % rows;
    int32_t found = 0;
    for (int32_t step = 0, row = start; step < rows && found == 0; ++step)
    {
        // rfind from position 0 can match only at the start of the name, which makes this a prefix
        // test; an empty text matches any readable event.
        const bool match = ReadEventRecord(
            row + 1, [&text](const DM_Event* inEvent)
            { return inEvent != nullptr && LowerText(inEvent->GetName()).rfind(text, 0) == 0; });
        if (match)
            found = row + 1;
        row = ((row + (backwards ? -1 : 1)) % rows + rows) % rows;
    }
    if (found == 0)
        return eGUI_Find_NoMatch;
    SelectEvent(found);
    return eGUI_Find_Found;
}
