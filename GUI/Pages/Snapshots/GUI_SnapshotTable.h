// The snapshot list of the Snapshots page: one row per snapshot (row r shows snapshot r + 1)
// inside a scroll pane of 16 visible rows of 20 pixels. Through it the user targets and selects
// snapshots, reorders the selection by dragging, renames a snapshot or types its new position in
// place, finds snapshots by number or name and steps the target with the keys. Every change goes
// to the data model as a command of domain 5 or a request on the target-snapshot property; the
// list shows what the console holds and keeps its row count equal to the number of snapshots.
// Main thread only; the snapshots lock is taken for each read.
#pragma once

#include "GUI/Pages/GUI_ReorderableList.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotCellPane.h"
#include "GUI/Toolkit/Page/GUI_CommandHandler.h"
#include "GUI/Toolkit/Text/GUI_TextEditPane.h"
#include "Mixcore/Public/Vocabulary/DM_TimeCode.h"

#include <cstdint>
#include <memory>

class DM_SharedConsole;
class GUI_PopupMenu;
class GUI_SnapshotTempoEntry;
class GUI_SnapshotTimeCodeEntry;
struct GUI_SnapshotTimeEntries;
class GUI_SnapshotTable;

// The scroll pane's content: the table alone, with offsets that make it taller (or wider) than
// the table, so that a pivot row can hold the current snapshot lower in the view.
class GUI_SnapshotTableHolder : public GUI_Pane
{
public:
    static constexpr Plt_Colour cTopLineColour = 0x7D7474;

    GUI_SnapshotTableHolder(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                            Plt_Size inSize);

    void SetOffsets(int32_t inHorizontal, int32_t inVertical);
    int32_t GetVerticalOffset() const { return mVerticalOffset; }
    void OnSubPaneResized(GUI_Pane* inSubPane) override;
    void OnDraw() override;

private:
    // The one sub-pane, after checking there is exactly one.
    GUI_Pane* Table();
    void FollowTable();

    int32_t mHorizontalOffset = 0;
    int32_t mVerticalOffset = 0;
};

// The in-place editor of a row's name: its commit renames the snapshot; Tab and Shift+Tab go on
// to the next or previous snapshot, round the list.
class GUI_SnapshotNameEditor : public GUI_TextEditPane
{
public:
    static constexpr int32_t cTextLimit = 31;

    explicit GUI_SnapshotNameEditor(GUI_SnapshotTable* inTable);
    Cmn_String GetText() const override;
    void SetText(const Cmn_String& inText) override;
    void EditNextField() override;
    void EditPreviousField() override;
    void EndEdit() override;
    void OnDraw() override {}
    void SetRow(int32_t inRow) { mRow = inRow; }
    int32_t GetRow() const { return mRow; }

private:
    void EditAdjacent(int32_t inStep);

    GUI_SnapshotTable* mTable;
    int32_t mRow = -1;
};

// The in-place editor of a row's position: three digits; the commit moves the selection.
class GUI_SnapshotPositionEditor : public GUI_TextEditPane
{
public:
    explicit GUI_SnapshotPositionEditor(GUI_SnapshotTable* inTable);
    Cmn_String GetText() const override;
    void SetText(const Cmn_String& inText) override;
    void EndEdit() override;
    void OnDraw() override {}
    void SetRow(int32_t inRow) { mRow = inRow; }

private:
    GUI_SnapshotTable* mTable;
    int32_t mRow = -1;
};

// The argument p of the move command {5, 27, p} for a typed position: inTyped for snapshot
// inSnapshot, with the selection as the console holds it. Read under the snapshots lock.
int32_t GUI_SnapshotMovePosition(DM_SharedConsole& inConsole, int32_t inSnapshot, int32_t inTyped);

// The console's column options (none without a console).
GUI_SnapshotColumns GUI_ReadSnapshotColumns();
// The row of a snapshot list's view at which the current snapshot is held (-1 none, also without
// a console).
int32_t GUI_SnapshotPivotRow();

// The deferred command through which the list's context menu opens: posted at the right press
// with what the menu needs of that moment, run once the press is done.
class GUI_SnapshotMenuCommand : public GUI_CommandHandler
{
public:
    explicit GUI_SnapshotMenuCommand(GUI_SnapshotTable& inTable) : mTable(inTable) {}
    void OnCommand(int32_t inArgument, const Cmn_String& inText) override;

private:
    GUI_SnapshotTable& mTable;
};

class GUI_SnapshotTable : public GUI_ReorderableList
{
public:
    static constexpr int32_t cRowHeight = 20;
    static constexpr int32_t cWidth = 360;

    GUI_SnapshotTable(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition);
    ~GUI_SnapshotTable() override;

    GUI_ValuePane* CreateCellPane() override;

    // The row count follows the number of snapshots (rows are added or removed at the end).
    void SyncRowCount();
    // The data model's target changed: the row count follows, the target's row scrolls into
    // view (not while an edit or a Shift selection runs) and a pending rename opens.
    void OnTargetChanged();
    // Every row lays its cells out again for the columns and the console's time settings.
    void RereadCells();
    const GUI_SnapshotRowLayout& GetRowLayout() const { return mLayout; }
    // Opens the name editor on the target (now, or after the step of the target by inStep with
    // wrap-around when inStep is not 0).
    void Rename(int32_t inStep);
    // A double-click at a table point tries the name and the position editors there.
    bool StartEditAt(int32_t inRow, int32_t inX, int32_t inY);

    GUI_SnapshotNameEditor* GetNameEditor() const { return mNameEditor.get(); }
    GUI_SnapshotPositionEditor* GetPositionEditor() const { return mPositionEditor.get(); }
    // Null when the page had no root pane to stand them in.
    GUI_SnapshotTimeCodeEntry* GetTimeCodeEntry() const;
    GUI_SnapshotTempoEntry* GetTempoEntry() const;
    void SetEditing(bool inEditing) { mEditing = inEditing; }
    int32_t VisibleRows() const;

    // The context menu's items for the console as it stands (the caller shows and owns it);
    // inRunningTimeCode is what "Set Time Code to" offers.
    GUI_PopupMenu* BuildContextMenu(DM_TimeCode inRunningTimeCode = {});
    // The text of the menu's deferred command: the running time code, x, y and the row.
    static Cmn_String MenuCommandText(DM_TimeCode inRunningTimeCode, int32_t inX, int32_t inY,
                                      int32_t inRow);
    // Runs the deferred command: the menu at (x, y) of the list, for the row; a malformed command
    // is reported and opens nothing.
    void OpenContextMenu(const Cmn_String& inCommand);
    const GUI_CommandHandler& GetMenuCommand() const { return mMenuCommand; }
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;

    void OnCellPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow, int32_t inColumn,
                     const Plt_Rect& inCell) override;
    // A left press on the row first; the context menu at the point follows once the press is
    // done, with the running time code of the press.
    void OnCellRightPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow,
                          int32_t inColumn, const Plt_Rect& inCell) override;
    bool OnCellDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow,
                           int32_t inColumn, const Plt_Rect& inCell) override;
    void OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;
    bool OnBeginDrag(Plt_Point inStart, Plt_Point inCurrent) override;
    void DrawBackground(Plt_DC* inDC) override;
    void OnPageShown() override;

    bool OnKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags) override;
    bool OnWheel(int32_t inScrollCode, bool inShift, bool inControl) override;
    int32_t FindByNumber(const Cmn_String& inText, int32_t inMode) override;
    int32_t FindByName(const Cmn_String& inText, int32_t inMode) override;
    bool WantsKeyFocus() override { return mWantsKeyFocus; }

private:
    void RequestTarget(int32_t inNumber);
    void StepTarget(int32_t inStep, bool inWrap);
    void ReadLayout();
    // Starts the time-code (or, inTempo, the tempo) entry over the row when inX, inY lies in
    // the time column and the column shows it.
    bool StartTimeEditAt(int32_t inRow, int32_t inX, int32_t inY, bool inTempo);

    std::unique_ptr<GUI_SnapshotNameEditor> mNameEditor;
    std::unique_ptr<GUI_SnapshotPositionEditor> mPositionEditor;
    std::shared_ptr<GUI_SnapshotTimeEntries> mTimeEntries;
    GUI_SnapshotRowLayout mLayout;
    GUI_SnapshotMenuCommand mMenuCommand{*this};

    // What the open context menu's time items set.
    int32_t mMenuTempo = 0;
    DM_TimeCode mMenuTimeCode{};

    bool mOpenNameEditorAtTarget = false;
    bool mExtendingSelection = false;
    bool mPendingClick = false;
    bool mEditing = false;
    bool mWantsKeyFocus = true;
};
