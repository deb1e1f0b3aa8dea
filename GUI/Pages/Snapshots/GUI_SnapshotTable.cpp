/*
 * Shows the console's snapshots as a list and turns presses, drags, keys, menu answers and
 * in-place edits into property requests and snapshot commands; it does not change a snapshot
 * record itself. Rows count from 0 and snapshot numbers from 1, so number and row differ by one
 * throughout. Records are read under DM_SnapshotsLock in short scopes. A changed target is handled
 * in OnTargetChanged, which matches the row count, scrolls and opens a name editor that Rename
 * asked for. The flags mEditing, mExtendingSelection and mPendingClick carry state between a
 * press, its release and the target change that follows.
 */
#include "GUI/Pages/Snapshots/GUI_SnapshotTable.h"

#include "GUI/Pages/GUI_SelectionMove.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotActions.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotState.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotTimeEntries.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Mixcore/Public/Messages/DM_CommandMessage.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_WindowMessages.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace
{
constexpr uint32_t cKeyA = 'A';
constexpr Plt_Colour cEditorColour = 0x00FFFF;
// The editor sizes also define the hit areas in StartEditAt, so a double-click lands exactly where
// the editor will appear.
constexpr int32_t cNameEditorWidth = 126;
constexpr int32_t cPositionEditorWidth = 29;
constexpr int32_t cEditorHeight = 19;

// The first and last selected snapshot; 0 when none is selected.
void SelectedEnds(const DM_SharedConsole& inConsole, int32_t& outFirst, int32_t& outLast)
{
    outFirst = 0;
    outLast = 0;
    // The scan goes on to the end because the selection may have gaps: with 3, 5 and 9 selected it
    // gives 3 and 9. The caller holds the snapshots lock.
    const int32_t count = inConsole.GetNumberSnapshots();
    for (int32_t number = 1; number <= count; ++number)
        if (const DM_Snapshot* snapshot = inConsole.GetSnapshotRecord(number);
            snapshot != nullptr && snapshot->IsSelected())
        {
            if (outFirst == 0)
                outFirst = number;
            outLast = number;
        }
}

// Needs the snapshots lock held by the caller. A number without a record counts as not selected.
bool IsSelected(const DM_SharedConsole& inConsole, int32_t inNumber)
{
    const DM_Snapshot* snapshot = inConsole.GetSnapshotRecord(inNumber);
    return snapshot != nullptr && snapshot->IsSelected();
}

std::string Lower(const Cmn_String& inText)
{
    std::string text = inText.c_str();
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values,
    // which it does not accept.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
} // namespace

// ---- Holder

GUI_SnapshotTableHolder::GUI_SnapshotTableHolder(CGUIPage* inOwner, GUI_Pane* inParent,
                                                 Plt_Point inPosition, Plt_Size inSize)
    : GUI_Pane(inOwner, inParent, inPosition, inSize)
{
    SetScrollUnits(1, GUI_SnapshotTable::cRowHeight);
}

// The holder is built around exactly one child. With none or several the mismatch is reported and
// null returned, so callers test the result before using it.
GUI_Pane* GUI_SnapshotTableHolder::Table()
{
    if (mSubPaneList.size() != 1)
    {
        Cmn_Assert::FailedVerify("mSubPaneList.size() == 1", __FILE__, __LINE__);
        return nullptr;
    }
    return mSubPaneList.front();
}

// The offsets are the extra width and height the holder keeps beyond the table; the size is
// brought up to date at once.
void GUI_SnapshotTableHolder::SetOffsets(int32_t inHorizontal, int32_t inVertical)
{
    mHorizontalOffset = inHorizontal;
    mVerticalOffset = inVertical;
    FollowTable();
}

void GUI_SnapshotTableHolder::OnSubPaneResized(GUI_Pane*)
{
    FollowTable();
}

void GUI_SnapshotTableHolder::FollowTable()
{
    GUI_Pane* table = Table();
    if (table == nullptr)
        return;
    // An empty table collapses the holder completely instead of leaving a strip as large as the
    // offset: with an offset of 10, a width of 300 gives 310 but 0 gives 0.
    const int32_t width = table->GetWidth() == 0 ? 0 : table->GetWidth() + mHorizontalOffset;
    const int32_t height = table->GetHeight() == 0 ? 0 : table->GetHeight() + mVerticalOffset;
    // Sizes are set only when they differ, which spares needless resizing each time the table
    // reports a change.
    if (width != GetWidth())
        SetWidth(width);
    if (height != GetHeight())
        SetHeight(height);
}

void GUI_SnapshotTableHolder::OnDraw()
{
    GUI_Pane* table = Table();
    Plt_DC* dc = GetDC();
    if (table == nullptr || dc == nullptr)
        return;
    // The line sits one pixel above the table, so it is drawn only when the table leaves room at
    // the top.
    const int32_t top = table->GetPosition().y;
    if (top > 0)
        dc->FillSolidRect({0, top - 1, GetWidth(), top}, cTopLineColour);
}

// ---- Editors

GUI_SnapshotNameEditor::GUI_SnapshotNameEditor(GUI_SnapshotTable* inTable)
    : GUI_TextEditPane(inTable->GetOwner(), nullptr, {0, 0}, {cNameEditorWidth, cEditorHeight},
                       nullptr, cEditorColour, 14, "Arial", cPlt_DT_SingleLine | cPlt_DT_VCenter,
                       false, cTextLimit, false),
      mTable(inTable)
{
}

// The name is read from the record on each call, not cached. The returned string is built before
// the lock is released, and a row of -1 or a record that is gone gives empty text.
Cmn_String GUI_SnapshotNameEditor::GetText() const
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || mRow < 0)
        return Cmn_String();
    DM_SnapshotsLock lock;
    const DM_Snapshot* snapshot = console->GetSnapshotRecord(mRow + 1);
    return snapshot != nullptr ? snapshot->GetName() : Cmn_String();
}

void GUI_SnapshotNameEditor::SetText(const Cmn_String& inText)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || mRow < 0)
        return;
    // The rename goes out as a text message that carries the snapshot number and the new name; the
    // record itself is left to the data model.
    const DM_Command rename{cGUI_SnapshotDomain, eSnapshotCommand_Rename, {mRow + 1, 0, 0}};
    console->mCommanders[0].SendTextMessage(DM_Commander::ConvertToString(rename, inText),
                                            kClientMask_DataModel);
}

void GUI_SnapshotNameEditor::EditNextField()
{
    EditAdjacent(1);
}

void GUI_SnapshotNameEditor::EditPreviousField()
{
    EditAdjacent(-1);
}

void GUI_SnapshotNameEditor::EditAdjacent(int32_t inStep)
{
    // The page takes the focus first, which commits this row.
    FocusWindow();
    // A step other than 0 moves the target, and the editor reopens on the new row once
    // OnTargetChanged runs.
    mTable->Rename(inStep);
}

void GUI_SnapshotNameEditor::EndEdit()
{
    // The base class finishes first; then the table is told, so that target changes may scroll the
    // list again.
    GUI_TextEditPane::EndEdit();
    mTable->SetEditing(false);
}

GUI_SnapshotPositionEditor::GUI_SnapshotPositionEditor(GUI_SnapshotTable* inTable)
    : GUI_TextEditPane(inTable->GetOwner(), nullptr, {0, 0}, {cPositionEditorWidth, cEditorHeight},
                       nullptr, cEditorColour, 14, "Arial", cPlt_DT_SingleLine | cPlt_DT_VCenter,
                       false, 3, true),
      mTable(inTable)
{
}

Cmn_String GUI_SnapshotPositionEditor::GetText() const
{
    Cmn_String text;
    // Shows the snapshot number padded to three digits: row 6 reads 007.
    if (mRow >= 0)
        text.Printf("%.3d", mRow + 1);
    return text;
}

void GUI_SnapshotPositionEditor::SetText(const Cmn_String& inText)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || mRow < 0 || inText.IsEmpty())
        return;
    // What was typed is a position for the selection, not a new number for this row alone. Text
    // without leading digits becomes 0 through atoi, and a result of 0 means there is nothing to
    // send.
    const int32_t p = GUI_SnapshotMovePosition(*console, mRow + 1, std::atoi(inText.c_str()));
    if (p > 0)
        GUI_SendSnapshotCommand(eSnapshotCommand_Move, p);
}

void GUI_SnapshotPositionEditor::EndEdit()
{
    GUI_TextEditPane::EndEdit();
    mTable->SetEditing(false);
}

// Works out where a Move command should put the selection when a position is typed on snapshot
// inSnapshot. The lock is held to the end because the callback handed to
// GUI_SelectionMoveDestination reads records too.
int32_t GUI_SnapshotMovePosition(DM_SharedConsole& inConsole, int32_t inSnapshot, int32_t inTyped)
{
    DM_SnapshotsLock lock;
    // Past this test the selection is not empty and its first member is at most inSnapshot, which
    // the counting loop below depends on.
    if (!IsSelected(inConsole, inSnapshot))
        return 0;
    GUI_ListSelection selection;
    selection.count = inConsole.GetNumberSnapshots();
    SelectedEnds(inConsole, selection.first, selection.last);
    selection.selected = inConsole.GetNumberSelectedSnapshots();
    // The index is the snapshot's place among the selected ones, from 0: with 3, 5 and 9 selected,
    // snapshot 9 has index 2.
    int32_t index = 0;
    for (int32_t number = selection.first; number < inSnapshot; ++number)
        index += IsSelected(inConsole, number) ? 1 : 0;
    return GUI_SelectionMoveDestination(
        selection, index, inTyped,
        [&inConsole](int32_t inNumber) { return IsSelected(inConsole, inNumber); },
        "snapshotNumber >= 1 && snapshotNumber <= gConsole->GetNumberSnapshots()");
}

// ---- Table

GUI_SnapshotColumns GUI_ReadSnapshotColumns()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return {};
    const auto shown = [&](ESnapshotListColumn inColumn)
    {
        return console->GetImageValue(DM_SnapshotListColumn(*console, inColumn));
    };
    // The values are given by position, so this order has to match the members of
    // GUI_SnapshotColumns.
    return {shown(eSnapshotListColumn_Tempo), shown(eSnapshotListColumn_TimeCode),
            shown(eSnapshotListColumn_Markers), shown(eSnapshotListColumn_MIDIStatus)};
}

int32_t GUI_SnapshotPivotRow()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr ? console->GetImageValue(DM_SnapshotSetting(*console)) : -1;
}

GUI_SnapshotTable::GUI_SnapshotTable(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition)
    : GUI_ReorderableList(inOwner, inParent, inPosition, cWidth, true)
{
    SetColumnWidth(cWidth);
    SetRowHeight(cRowHeight);
    SetScrollUnits(1, cRowHeight);
    // The layout is read before any row pane is made, and again by RereadCells whenever the
    // columns or modes may have changed.
    ReadLayout();
    mNameEditor = std::make_unique<GUI_SnapshotNameEditor>(this);
    mPositionEditor = std::make_unique<GUI_SnapshotPositionEditor>(this);
    // Over the list, in the root pane, which deletes them after the table.
    mTimeEntries = std::make_shared<GUI_SnapshotTimeEntries>();
    // The shared block links the table and the two entries both ways. The entries outlive the
    // table, hence shared ownership of the block and a plain pointer back to the table.
    mTimeEntries->table = this;
    if (GUI_Pane* root = inOwner != nullptr ? inOwner->GetRootPane() : nullptr)
    {
        new GUI_SnapshotTimeCodeEntry(inOwner, root, mTimeEntries);
        new GUI_SnapshotTempoEntry(inOwner, root, mTimeEntries);
    }
}

GUI_SnapshotTable::~GUI_SnapshotTable()
{
    // The entries may still exist after this, so the back pointer is cleared to keep them from
    // reaching a destroyed table.
    mTimeEntries->table = nullptr;
}

GUI_SnapshotTimeCodeEntry* GUI_SnapshotTable::GetTimeCodeEntry() const
{
    return mTimeEntries->timeCode;
}

GUI_SnapshotTempoEntry* GUI_SnapshotTable::GetTempoEntry() const
{
    return mTimeEntries->tempo;
}

GUI_ValuePane* GUI_SnapshotTable::CreateCellPane()
{
    return new GUI_SnapshotCellPane(this, {0, 0});
}

// Two levels up from the table is the pane that scrolls; its height in whole rows is the page step
// for OnWheel. The 16 is used while the table has no such ancestor.
int32_t GUI_SnapshotTable::VisibleRows() const
{
    const GUI_Pane* holder = GetParent();
    const GUI_Pane* scroller = holder != nullptr ? holder->GetParent() : nullptr;
    return scroller != nullptr ? scroller->GetHeight() / cRowHeight : 16;
}

void GUI_SnapshotTable::SyncRowCount()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    // The lock covers just the count. It is released before rows are added or removed, since that
    // work builds and deletes panes.
    int32_t count = 0;
    {
        DM_SnapshotsLock lock;
        count = console->GetNumberSnapshots();
    }
    if (count != GetRowCount())
    {
        // A negative difference removes rows, as when 12 rows face 9 snapshots and -3 is passed.
        AddRows(count - GetRowCount(), true);
        Rebuild();
    }
}

// Without a console, tap tempo counts as off and the time code mode as 0, so a layout is still
// computed.
void GUI_SnapshotTable::ReadLayout()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const bool tapTempo =
        console != nullptr && console->GetImageValue(DM_TapTempoEnabled(*console));
    const int32_t timeCodeMode =
        console != nullptr ? static_cast<int32_t>(console->GetImageValue(console->mMTCMode)) : 0;
    mLayout = GUI_LayOutSnapshotRow(GUI_ReadSnapshotColumns(), tapTempo, timeCodeMode);
}

void GUI_SnapshotTable::RereadCells()
{
    ReadLayout();
    // Children of other types are passed over by the cast; the cell panes get the new layout
    // before the redraw that uses it.
    for (GUI_Pane* pane : mSubPaneList)
        if (auto* row = dynamic_cast<GUI_SnapshotCellPane*>(pane))
            row->LayOut(mLayout);
    Invalidate(false, true);
}

void GUI_SnapshotTable::RequestTarget(int32_t inNumber)
{
    // Despite its name, mCurrentSnapshot holds the target, the snapshot that edits apply to. The
    // one last recalled is mLastRecalledSnapshotNumber.
    if (const DM_SharedConsole* console = DM_SharedConsole::GetConsole())
        console->mCurrentSnapshot.RequestValue(DM_SnapshotTarget{inNumber});
}

void GUI_SnapshotTable::StepTarget(int32_t inStep, bool inWrap)
{
    // Just the step is sent, not a resulting number, so quick steps need not wait for the image to
    // catch up. The Multiply kind is used when the step should wrap at the ends, Add when it
    // should not.
    if (const DM_SharedConsole* console = DM_SharedConsole::GetConsole())
        console->mCurrentSnapshot.SendRequest(
            inWrap ? eClientRequestKind_Multiply : eClientRequestKind_Add, &inStep, sizeof inStep);
}

// Run when the target has changed, and directly by Rename(0). The row count is matched first,
// because a target that was just created has no row to scroll to until then.
void GUI_SnapshotTable::OnTargetChanged()
{
    SyncRowCount();
    const GUI_SnapshotState state = GUI_SnapshotState::Read();
    if (state.target >= 1 && state.target <= state.count)
    {
        // Scrolling would pull the list from under an open editor, or away from the row pressed
        // while Shift extends the selection.
        if (!mEditing && !mExtendingSelection)
            BringCellIntoView(state.target - 1, 0);
        Invalidate(false, true);
        if (mOpenNameEditorAtTarget)
        {
            // The request is used up even when the target is locked; otherwise the editor would
            // spring open at some later target change.
            mOpenNameEditorAtTarget = false;
            if (!state.targetLocked)
            {
                mNameEditor->SetRow(state.target - 1);
                // The name editor is placed in window coordinates, so the table's own origin is
                // added to the row's position.
                mNameEditor->MoveTo(mWindowRect.left + GUI_SnapshotCellPane::cNameX + 3,
                                    mWindowRect.top + (state.target - 1) * cRowHeight);
                mEditing = true;
                mNameEditor->BeginEditOnPage();
            }
        }
    }
    // Cleared whatever the target is, so one Shift press holds back scrolling for one target
    // change.
    mExtendingSelection = false;
}

void GUI_SnapshotTable::Rename(int32_t inStep)
{
    const GUI_SnapshotState state = GUI_SnapshotState::Read();
    if (state.target == 0)
        return;
    // With step 0 the target stays put and no change would arrive, so OnTargetChanged is called
    // directly. Any other step wraps, so tabbing on from the last name continues at the first.
    mOpenNameEditorAtTarget = true;
    if (inStep == 0)
        OnTargetChanged();
    else
        StepTarget(inStep, true);
}

// ---- Context menu

namespace
{
// OnPopupText recognises an answer by its text, so these strings are both labels and keys and must
// stay distinct from one another.
constexpr const char* cMenuRename = "Rename";
constexpr const char* cMenuDuplicate = "Duplicate";
constexpr const char* cMenuDelete = "Delete";
constexpr const char* cMenuSelectAll = "Select All";
constexpr const char* cMenuDeselectAll = "Deselect All";
// This and the next string are beginnings that get a value appended, so the answer is matched with
// starts_with and not by equality.
constexpr const char* cMenuSetTempo = "Set Tempo to ";
constexpr const char* cMenuSetTimeCode = "Set Time Code to ";
constexpr const char* cMenuSortByTimeCode = "Re-sort All by Time Code";
// The column items: the text that hides a shown column, then the one that shows it.
constexpr const char* cMenuMIDIStatus[2] = {"Hide MIDI Message Status", "Show MIDI Message Status"};
constexpr const char* cMenuTimeCode[2] = {"Hide Time Code", "Show Time Code"};
constexpr const char* cMenuTempo[2] = {"Hide Tempo", "Show Tempo"};
constexpr const char* cMenuMarkers[2] = {"Hide Markers", "Show Markers"};

void RequestColumn(DM_SharedConsole& inConsole, ESnapshotListColumn inColumn, bool inShown)
{
    DM_SnapshotListColumn(inConsole, inColumn).RequestValue(inShown);
}

// Time code and tempo share the column: showing one hides the other.
void RequestTimeColumn(DM_SharedConsole& inConsole, bool inTempo, bool inTimeCode)
{
    // Both columns are always sent; passing false twice hides the shared column altogether.
    RequestColumn(inConsole, eSnapshotListColumn_Tempo, inTempo);
    RequestColumn(inConsole, eSnapshotListColumn_TimeCode, inTimeCode);
}
} // namespace

// Builds the menu from the state at the moment of opening and remembers the tempo and time code it
// offers. Returns null without a console.
GUI_PopupMenu* GUI_SnapshotTable::BuildContextMenu(DM_TimeCode inRunningTimeCode)
{
    const GUI_SnapshotState state = GUI_SnapshotState::Read();
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (!state.console || console == nullptr)
        return nullptr;
    const bool enabled = !state.systemDisabled;
    const bool available = enabled && state.targetExists;
    const bool timeCodeOn = console->GetImageValue(console->mMTCMode) != 0;
    const bool tapTempoOn = console->GetImageValue(DM_TapTempoEnabled(*console));
    // The time items below depend on the layout, so it is read again before they are chosen.
    ReadLayout();
    auto* menu = new GUI_PopupMenu;
    const GUI_PopupMenuHandle root = menu->GetRoot();
    const auto item = [&](const std::string& inText, bool inEnabled)
    {
        menu->InsertItem(root, inText.c_str(), inText.c_str(), inEnabled, 0);
    };
    item(cMenuRename, available);
    // Duplicating adds as many snapshots as are selected, and the total may not pass the maximum:
    // 990 with 9 selected makes 999 and is allowed, with 10 it is not.
    item(cMenuDuplicate, enabled && !state.EditOrPropagate() &&
                             state.count + state.selected <= cGUI_MaxNumberSnapshots);
    item(cMenuDelete, available && !state.EditOrPropagate());
    menu->InsertSeparator(root);
    // The value a time item sets is the one of the moment the menu opened.
    mMenuTempo = console->GetImageValue(console->mTapTempo);
    mMenuTimeCode = inRunningTimeCode;
    if (mLayout.showsTempo)
    {
        item(cMenuSetTempo + std::string(console->mTapTempo.GetValueText(mMenuTempo).c_str()),
             available);
        menu->InsertSeparator(root);
    }
    else if (mLayout.showsTimeCode)
    {
        // The frame rate affects just the text of the item; the raw time code is what gets sent.
        const auto rate = static_cast<int32_t>(console->GetImageValue(console->mMTCFrameRate));
        item(cMenuSetTimeCode + std::string(mMenuTimeCode.AsString(rate).c_str()),
             available && timeCodeOn);
        item(cMenuSortByTimeCode, enabled && timeCodeOn);
        menu->InsertSeparator(root);
    }
    const GUI_SnapshotColumns columns = GUI_ReadSnapshotColumns();
    // The MIDI and marker labels follow the column settings, while the two time labels follow the
    // computed layout, which also takes the tap tempo and time code modes into account.
    item(cMenuMIDIStatus[columns.midiStatus ? 0 : 1], true);
    item(cMenuTimeCode[mLayout.showsTimeCode ? 0 : 1], timeCodeOn && available);
    item(cMenuTempo[mLayout.showsTempo ? 0 : 1], tapTempoOn && available);
    item(cMenuMarkers[columns.markers ? 0 : 1], available);
    menu->InsertSeparator(root);
    menu->InsertItem(root, cMenuSelectAll, cMenuSelectAll, enabled && state.selected < state.count,
                     0);
    // Deselect All leaves the target selected, so it has nothing to do until more than one
    // snapshot is selected.
    menu->InsertItem(root, cMenuDeselectAll, cMenuDeselectAll, enabled && state.selected > 1, 0);
    return menu;
}

void GUI_SnapshotTable::OnPopupText(const Cmn_String& inText, int32_t, int32_t)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    const std::string answer = inText.c_str();
    if (answer == cMenuRename)
        Rename(0);
    else if (answer == cMenuDuplicate)
        GUI_SendSnapshotCommand(eSnapshotCommand_Duplicate);
    else if (answer == cMenuDelete)
    {
        // Delete is wrapped in a confirmed command and placed on the operation request property,
        // unlike the other snapshot commands here, which are sent directly.
        DM_ConfirmedCommand request;
        request.mID = cGUI_SnapshotDomain;
        request.mCommand = eSnapshotCommand_Delete;
        DM_OperationRequest(*console).RequestValue(request);
    }
    else if (answer == cMenuSelectAll)
        GUI_SendSnapshotCommand(eSnapshotCommand_SelectRange, 0, 0, 1);
    else if (answer == cMenuDeselectAll)
        RequestTarget(console->GetImageValue(console->mCurrentSnapshot).mValue);
    else if (answer.starts_with(cMenuSetTempo))
        GUI_SendSnapshotCommand(eSnapshotCommand_SetSelectedTempo, mMenuTempo);
    else if (answer.starts_with(cMenuSetTimeCode))
        GUI_SendSnapshotCommand(eSnapshotCommand_SetSelectedTimeCode,
                                static_cast<int32_t>(mMenuTimeCode.mValue));
    else if (answer == cMenuSortByTimeCode)
        GUI_SendSnapshotCommand(eSnapshotCommand_SortByTimeCode);
    else
        for (bool shown : {true, false})
        {
            // Index 0 is the text shown while the column is visible, so matching it asks for the
            // opposite. "Hide Tempo" requests false for both time columns; "Show Tempo" requests
            // tempo true and time code false.
            const size_t choice = shown ? 0 : 1;
            if (answer == cMenuMIDIStatus[choice])
                RequestColumn(*console, eSnapshotListColumn_MIDIStatus, !shown);
            else if (answer == cMenuMarkers[choice])
                RequestColumn(*console, eSnapshotListColumn_Markers, !shown);
            else if (answer == cMenuTimeCode[choice])
                RequestTimeColumn(*console, false, !shown);
            else if (answer == cMenuTempo[choice])
                RequestTimeColumn(*console, !shown, false);
        }
}

// ---- Presses and drags

void GUI_SnapshotTable::OnCellRightPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow,
                                         int32_t inColumn, const Plt_Rect& inCell)
{
    // The selection changes as for a left press, with the same modifiers. Forgetting the press and
    // the pending click afterwards stops a drag from starting and lets a multiple selection
    // survive the release.
    OnCellPress(inFlags, inX, inY, inRow, inColumn, inCell);
    ForgetPress();
    mPendingClick = false;
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // The time code is taken at the press, because the menu may open later and the clock runs on
    // meanwhile.
    const DM_TimeCode running = console != nullptr ? console->GetCurrentTimeCode() : DM_TimeCode{};
    const Cmn_String command = MenuCommandText(running, inX, inY, inRow);
    // The press ends here, as a menu shown now would end it.
    DispatchLButtonUp(inFlags, GetWindowRect().left + inX, GetWindowRect().top + inY);
    // Without a run loop to defer to, the menu opens at once.
    if (!mMenuCommand.Post(command))
        OpenContextMenu(command);
}

Cmn_String GUI_SnapshotTable::MenuCommandText(DM_TimeCode inRunningTimeCode, int32_t inX,
                                              int32_t inY, int32_t inRow)
{
    Cmn_String command;
    // OpenContextMenu pops these from the end, in the reverse order: row, y, x, time code. Change
    // both together.
    command.Push(inRunningTimeCode.mValue).Push(inX).Push(inY).Push(inRow);
    return command;
}

void GUI_SnapshotTable::OpenContextMenu(const Cmn_String& inCommand)
{
    Cmn_String arg = inCommand;
    int32_t row = 0;
    int32_t y = 0;
    int32_t x = 0;
    uint32_t raw_tc = 0;
    // A command that lacks a value is reported and dropped before a menu is built.
    if (!(arg.Pop(row) && arg.Pop(y) && arg.Pop(x) && arg.Pop(raw_tc)))
    {
        Cmn_Assert::FailedVerify("arg.Pop(row) && arg.Pop(y) && arg.Pop(x) && arg.Pop(raw_tc)",
                                 __FILE__, __LINE__);
        return;
    }
    GUI_PopupMenu* menu = BuildContextMenu(DM_TimeCode{raw_tc});
    if (menu == nullptr)
        return;
    // Row and value travel with the menu, but OnPopupText does not read them; it uses mMenuTempo
    // and mMenuTimeCode.
    const int32_t value =
        mLayout.showsTempo ? mMenuTempo : static_cast<int32_t>(mMenuTimeCode.mValue);
    menu->Show(this, {x, y}, row, value);
}

void GUI_SnapshotMenuCommand::OnCommand(int32_t, const Cmn_String& inText)
{
    mTable.OpenContextMenu(inText);
}

// Control toggles a row, Shift selects a range from the target, and a plain press makes the row
// the target. The selection is read under the lock first and the commands go out after it is
// released.
void GUI_SnapshotTable::OnCellPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow,
                                    int32_t, const Plt_Rect&)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    NotePress({inX, inY});
    mPendingClick = false;
    const int32_t number = inRow + 1;
    const int32_t target = console->GetImageValue(console->mCurrentSnapshot).mValue;
    bool selected = false;
    bool many = false;
    int32_t first = 0;
    int32_t last = 0;
    {
        DM_SnapshotsLock lock;
        selected = IsSelected(*console, number);
        many = console->GetNumberSelectedSnapshots() > 1;
        SelectedEnds(*console, first, last);
    }
    // Both modifiers need a target to work from; without one the press counts as a plain one.
    // Control is tested first and wins when both are held.
    const bool control = (inFlags & kMK_Control) != 0 && target != 0;
    const bool shift = (inFlags & kMK_Shift) != 0 && target != 0;
    if (control)
    {
        // The target cannot be toggled off: pressing it gives select true, which matches its
        // state, and nothing is sent. Another selected row gives false and is deselected.
        const bool select = number == target || !selected;
        if (select != selected)
            GUI_SendSnapshotCommand(eSnapshotCommand_Select, number, select ? 1 : 0);
        return;
    }
    if (shift)
    {
        // Set before the target request so that the resulting OnTargetChanged does not scroll.
        mExtendingSelection = true;
        // The old selection is cleared, the same target requested again and the new range
        // selected, in that order. With target 4 and a press on 7, snapshots 4 to 7 end up
        // selected and 4 remains the anchor.
        GUI_SendSnapshotCommand(eSnapshotCommand_SelectRange, first, last, 0);
        RequestTarget(target);
        GUI_SendSnapshotCommand(eSnapshotCommand_SelectRange, std::min(number, target),
                                std::max(number, target), 1);
        return;
    }
    // A press within a multiple selection may be the start of a drag of all of it, so the target
    // changes on release, and only if no drag began.
    if (selected && many)
        mPendingClick = true;
    else
        RequestTarget(number);
}

bool GUI_SnapshotTable::OnCellDoubleClick(uint32_t, int32_t inX, int32_t inY, int32_t inRow,
                                          int32_t, const Plt_Rect&)
{
    const GUI_SnapshotState state = GUI_SnapshotState::Read();
    // Returning true uses up the double-click, so nothing opens while the snapshot system is
    // disabled.
    if (state.systemDisabled)
        return true;
    // The hit areas of the time column come from mLayout, so it is refreshed before they are
    // tested.
    RereadCells();
    return StartEditAt(inRow, inX, inY);
}

bool GUI_SnapshotTable::StartEditAt(int32_t inRow, int32_t inX, int32_t inY)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || inRow < 0 || inRow >= GetRowCount())
        return false;
    // inX and inY are relative to the whole table, not to the cell, so the areas are built from
    // the row's top edge.
    const int32_t rowTop = inRow * cRowHeight;
    const Plt_Rect name{GUI_SnapshotCellPane::cNameX - 2, rowTop,
                        GUI_SnapshotCellPane::cNameX - 2 + cNameEditorWidth,
                        rowTop + cEditorHeight};
    const Plt_Rect position{2, rowTop, 2 + cPositionEditorWidth, rowTop + cEditorHeight};
    if (name.Contains(inX, inY))
    {
        const GUI_SnapshotState state = GUI_SnapshotState::Read();
        if (state.target == 0)
            return true;
        if (state.targetLocked)
        {
            // A locked target fires the trigger instead of opening the editor, and the
            // double-click still counts as handled.
            console->mSnapshotLockedTrigger.Fire();
            return true;
        }
        mNameEditor->SetRow(inRow);
        mNameEditor->MoveTo(mWindowRect.left + name.left, mWindowRect.top + rowTop);
        mEditing = true;
        mNameEditor->BeginEditOnPage();
        return true;
    }
    if (position.Contains(inX, inY))
    {
        mPositionEditor->SetRow(inRow);
        mPositionEditor->MoveTo(mWindowRect.left + position.left, mWindowRect.top + rowTop);
        mEditing = true;
        mPositionEditor->BeginEditOnPage();
        return true;
    }
    const bool tapTempo = console->GetImageValue(DM_TapTempoEnabled(*console));
    const bool timeCode = console->GetImageValue(console->mMTCMode) != 0;
    // The first call that handles the point ends the chain; a time edit needs both its mode
    // switched on and its column in the layout.
    return (tapTempo && mLayout.showsTempo && StartTimeEditAt(inRow, inX, inY, true)) ||
           (timeCode && mLayout.showsTimeCode && StartTimeEditAt(inRow, inX, inY, false));
}

bool GUI_SnapshotTable::StartTimeEditAt(int32_t inRow, int32_t inX, int32_t inY, bool inTempo)
{
    GUI_SnapshotTempoEntry* tempo = GetTempoEntry();
    GUI_SnapshotTimeCodeEntry* timeCode = GetTimeCodeEntry();
    // The casts give both branches one type; two sibling class pointers have no common type for
    // the conditional operator.
    GUI_NumericTextEntry* entry = inTempo ? static_cast<GUI_NumericTextEntry*>(tempo)
                                          : static_cast<GUI_NumericTextEntry*>(timeCode);
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // A negative timeX means the layout has no time column to edit.
    if (entry == nullptr || console == nullptr || mLayout.timeX < 0)
        return false;
    // Over the time text, a little wider and three pixels higher than the row.
    const int32_t rowTop = inRow * cRowHeight;
    // With timeX 200 and timeWidth 60 the area runs from 199 to 263.
    const Plt_Rect area{mLayout.timeX - 1, rowTop - 3, mLayout.timeX + mLayout.timeWidth + 3,
                        rowTop + cRowHeight};
    if (!area.Contains(inX, inY))
        return false;
    // The lock state is copied out so that the trigger fires after the snapshots lock is released.
    bool locked = false;
    {
        DM_SnapshotsLock lock;
        const DM_Snapshot* snapshot = console->GetSnapshotRecord(inRow + 1);
        if (snapshot == nullptr)
            return Cmn_Assert::FailedVerify("snapshot", __FILE__, __LINE__);
        locked = snapshot->IsLocked();
    }
    if (locked)
    {
        console->mSnapshotLockedTrigger.Fire();
        return true;
    }
    if (inTempo)
        tempo->SetRow(inRow);
    else
        timeCode->SetRow(inRow);
    const Plt_Rect& parent = entry->GetParent()->GetWindowRect();
    // The entry is placed relative to its own parent: the table's window position plus the area,
    // less the parent's origin. With the table at 100, the area at 199 and the parent at 20, the
    // entry goes to 279.
    entry->SetPosition(
        {mWindowRect.left + area.left - parent.left, mWindowRect.top + area.top - parent.top},
        false);
    entry->SetSize(area.right - area.left, area.bottom - area.top);
    entry->SetVisible(true, true);
    mEditing = true;
    entry->BeginEdit();
    // The caret can be placed once editing has begun; the point is made relative to the entry's
    // corner.
    entry->SelectAtPoint(inX - area.left, inY - area.top);
    entry->Invalidate(false, true);
    return true;
}

bool GUI_SnapshotTable::OnBeginDrag(Plt_Point inStart, Plt_Point inCurrent)
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // A negative y would truncate to row 0 in the division below and drag the wrong row.
    if (console == nullptr || inStart.y < 0)
        return false;
    const int32_t row = inStart.y / cRowHeight;
    int32_t first = 0;
    int32_t last = 0;
    bool contiguous = false;
    {
        DM_SnapshotsLock lock;
        if (row + 1 < 1 || row + 1 > console->GetNumberSnapshots())
            return Cmn_Assert::FailedVerify(
                "tempRow + 1 >= 1 && tempRow + 1 <= gConsole->GetNumberSnapshots()", __FILE__,
                __LINE__);
        // A drag moves the selection, so one that starts on an unselected row is refused.
        if (!IsSelected(*console, row + 1))
            return false;
        SelectedEnds(*console, first, last);
        // The selection has no gaps when its span equals its size: 3 to 5 with three selected is
        // contiguous, 3 and 5 alone span three but count two.
        contiguous = last - first + 1 == console->GetNumberSelectedSnapshots();
    }
    mPendingClick = false;
    // StartRowDrag takes rows from 0, so the snapshot numbers are reduced by one. The pending
    // click was dropped above, since the release now ends a drag.
    StartRowDrag(row, first - 1, last - 1, contiguous, inCurrent);
    return true;
}

void GUI_SnapshotTable::OnLButtonUp(uint32_t, int32_t inX, int32_t inY)
{
    EndPress();
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    if (!IsDragging())
    {
        // The press that was held back is settled here: the row under the release becomes the
        // target, provided it is still selected.
        if (mPendingClick)
        {
            mPendingClick = false;
            const int32_t row = inY >= 0 ? inY / cRowHeight : -1;
            bool selected = false;
            if (inX >= 0 && inX < GetWidth() && row >= 0 && row < GetRowCount())
            {
                DM_SnapshotsLock lock;
                selected = IsSelected(*console, row + 1);
            }
            if (selected)
                RequestTarget(row + 1);
        }
        return;
    }
    // A result of -1 means the drag ended without a place to drop, and nothing moves.
    const int32_t destination = EndRowDrag();
    if (destination == -1)
        return;
    int32_t count = 0;
    {
        DM_SnapshotsLock lock;
        count = console->GetNumberSnapshots();
    }
    // The destination is a gap between rows, so the count itself is valid and means after the last
    // row.
    if (destination < 0 || destination > count)
    {
        Cmn_Assert::FailedVerify(
            "mDragDestRow >= 0 && mDragDestRow <= (gConsole->GetNumberSnapshots())", __FILE__,
            __LINE__);
        return;
    }
    // Gaps count from 0 and the command from 1: with 10 snapshots, a drop below the last row sends
    // 11.
    GUI_SendSnapshotCommand(eSnapshotCommand_Move, destination + 1);
}

void GUI_SnapshotTable::DrawBackground(Plt_DC* inDC)
{
    const bool plain = !mLayout.showsTempo && !mLayout.showsTimeCode;
    GUI_Bitmap* stripes = gBitmapMap.GetBitmap(plain ? -662 : -440);
    const Plt_Rect area = GetUpdateRect();
    const int32_t period = 2 * cRowHeight;
    // Drawing starts at a multiple of two rows at or above the dirty area, so the stripes keep
    // their phase whatever part is redrawn. With a period of 40 and a top of 50 it starts at 40.
    for (int32_t y = area.top - area.top % period; y < area.bottom; y += period)
        stripes->Draw(inDC, 0, y, GetWidth(), period, 0, 0);
}

void GUI_SnapshotTable::OnPageShown()
{
    GUI_DynamicPaneTable::OnPageShown();
    // Columns and modes may have changed while the page was hidden, so the rows are laid out
    // again. Key focus is taken only if the table itself can be seen.
    RereadCells();
    if (IsVisible(true))
        GUI_KeyHandler::SetFocus(this);
}

// ---- Keys and find

bool GUI_SnapshotTable::OnKeyDown(uint32_t inKey, uint32_t, uint32_t)
{
    if (inKey != cKeyA || !GUI_Utilities::IsControlKeyDown())
        return false;
    const GUI_SnapshotState state = GUI_SnapshotState::Read();
    if (state.count > 0)
    {
        // The target is requested before the range is selected, because Deselect All relies on a
        // target request to reduce the selection to that one snapshot.
        if (state.target == 0)
            RequestTarget(1);
        GUI_SendSnapshotCommand(eSnapshotCommand_SelectRange, 0, 0, 1);
    }
    return true;
}

bool GUI_SnapshotTable::OnWheel(int32_t inScrollCode, bool inShift, bool inControl)
{
    if (inShift || inControl)
        return false;
    int32_t step = 0;
    // GUI_ListStep turns the scroll code into a number of rows, given the page size and the list
    // length; codes it refuses are left for others to handle.
    if (!GUI_ListStep(inScrollCode, VisibleRows(), GetRowCount(), step))
        return false;
    StepTarget(step, false);
    return true;
}

int32_t GUI_SnapshotTable::FindByNumber(const Cmn_String& inText, int32_t)
{
    // Text that is not a number becomes 0 and fails the range test, so it ends as no match.
    const int32_t number = std::atoi(inText.c_str());
    const GUI_SnapshotState state = GUI_SnapshotState::Read();
    if (state.count > 0 && number >= 1 && number <= state.count)
    {
        RequestTarget(number);
        return eGUI_Find_Found;
    }
    return eGUI_Find_NoMatch;
}

int32_t GUI_SnapshotTable::FindByName(const Cmn_String& inText, int32_t inMode)
{
    // Rows are matched to the snapshots first, since the search wraps by the row count.
    SyncRowCount();
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const int32_t rows = GetRowCount();
    if (console == nullptr || rows == 0)
        return eGUI_Find_NoMatch;
    const std::string text = Lower(inText);
    const int32_t target = console->GetImageValue(console->mCurrentSnapshot).mValue;
    const bool backwards = inMode == eGUI_FindMode_Previous;
    int32_t start = 0;
    // The search starts beside the target, in its direction. The second modulo brings a negative
    // result back into range: target 1 searched backwards in 10 rows gives -1, then row 9.
    if (target >= 1 && target <= rows && inMode != eGUI_FindMode_First)
        start = ((target - 1 + (backwards ? -1 : 1)) % rows + rows) % rows;
    int32_t found = 0;
    {
        DM_SnapshotsLock lock;
        // At most one full circle, so when the search began beside the target, the target itself
        // is tried last. A match may lie anywhere in the name, unlike the prefix match of
        // GUI_SnapshotRowList.
        for (int32_t step = 0, row = start; step < rows && found == 0; ++step)
        {
            if (const DM_Snapshot* snapshot = console->GetSnapshotRecord(row + 1);
                snapshot != nullptr && Lower(snapshot->GetName()).find(text) != std::string::npos)
                found = row + 1;
            row = ((row + (backwards ? -1 : 1)) % rows + rows) % rows;
        }
    }
    if (found == 0)
        return eGUI_Find_NoMatch;
    // The request is sent after the lock is released; the list scrolls when the new target comes
    // back through OnTargetChanged.
    RequestTarget(found);
    return eGUI_Find_Found;
}
