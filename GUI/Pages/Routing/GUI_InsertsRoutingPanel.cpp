/*
 * Patches the hardware inserts of audio strips to front-of-house analog outputs. The row table
 * lists the strip sides and the column table the outputs, and the grid joins them through one
 * insert patch per side. InsertStrip is the common way from a row to its strip, used by the grid
 * and the read-out alike, so both treat rows without an insert the same. A drag builds a diagonal
 * path of pending cells, while the panel shows or hides its single group tab by whether such
 * outputs exist.
 */
#include "GUI/Pages/Routing/GUI_InsertsRoutingPanel.h"

#include "GUI/Toolkit/Menus/GUI_TabListPane.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_Strip.h"

namespace
{
constexpr int32_t cInsertsRowTabs[] = {-621, -622, -837};
constexpr int32_t cInsertsGroupTabs[] = {-608};

// Gives only the direction: from 5 to 9 is 1, from 9 to 5 is -1, and equal values give 0.
int32_t StepToward(int32_t inFrom, int32_t inTo)
{
    return inTo > inFrom ? 1 : inTo < inFrom ? -1 : 0;
}
} // namespace

// ---- Rows and columns

void GUI_InsertsVLabels::RebuildRows()
{
    ClearRows();
    AddStripKindRows(GetSettings()->mVerticalTab.Get());
    TakeRowCount();
}

GUI_InsertsHLabels::GUI_InsertsHLabels(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                       Plt_Size inSize, GUI_PatchbaySettings* inSettings)
    : GUI_OutputsHLabels(inOwner, inParent, inPosition, inSize, inSettings, true)
{
}

void GUI_InsertsHLabels::RebuildColumns()
{
    std::vector<DM_PatchBayIO>& list = GetList();
    list.clear();
    // The list is already cleared, so with the tab off the table has no columns.
    if ((GetSettings()->mHorizontalTab.Get() & 1) != 0)
        list = GUI_FOHAnalogOutputs();
    TakeColumnCount();
}

// ---- The grid

GUI_RoutingRowEntry GUI_InsertsPatchbay::RowEntry(int32_t inRow) const
{
    return static_cast<GUI_RoutingVLabelTable*>(GetRows())->GetRowEntry(inRow);
}

// A row with no strip, or of a kind other than 0, gives null quietly; a strip type without an
// insert gives null with a report. Callers must handle null in either case.
DM_AudioStrip* GUI_InsertsPatchbay::InsertStrip(const GUI_RoutingRowEntry& inEntry)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || inEntry.mStrip.IsNone() || inEntry.mKind != 0)
        return nullptr;
    // Every audio strip has an insert; a VCA has none.
    const EStripType type = inEntry.mStrip.GetType();
    // A range test on the enum, so it depends on the audio strip types lying together from
    // eStripType_Input_MicLine to eStripType_Output_LCR. A new type placed outside that range
    // would be refused.
    if (type < eStripType_Input_MicLine || type > eStripType_Output_LCR)
    {
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        return nullptr;
    }
    return dynamic_cast<DM_AudioStrip*>(console->GetStrip(inEntry.mStrip));
}

bool GUI_InsertsPatchbay::IsColumnPresent(int32_t, int32_t inColumn)
{
    return GetColumns()->GetColumnIO(inColumn).IsHardwarePresent();
}

bool GUI_InsertsPatchbay::IsConnected(int32_t inRow, int32_t inColumn)
{
    const GUI_RoutingRowEntry entry = RowEntry(inRow);
    const DM_AudioStrip* strip = InsertStrip(entry);
    return strip != nullptr &&
           strip->mHWInsertPatch[entry.mSide].GetValue() == GetColumns()->GetColumnIO(inColumn);
}

bool GUI_InsertsPatchbay::Toggle(int32_t inRow, int32_t inColumn)
{
    const GUI_RoutingRowEntry entry = RowEntry(inRow);
    if (entry.mStrip.IsNone())
    {
        Cmn_Assert::FailedVerify("stripID.strip", __FILE__, __LINE__);
        return true;
    }
    // InsertStrip makes its own report for a wrong type, so a null here is passed over without a
    // second one.
    DM_AudioStrip* strip = InsertStrip(entry);
    if (strip == nullptr)
        return true;
    const DM_PatchBayIO output = GetColumns()->GetColumnIO(inColumn);
    DM_Property<DM_PatchBayIO>& insert = strip->mHWInsertPatch[entry.mSide];
    // Choosing the output the insert already has clears it to none; any other output takes the old
    // one's place, as a side holds just one.
    insert.RequestValue(insert.GetValue() == output ? DM_PatchBayIO() : output);
    return true;
}

void GUI_InsertsPatchbay::DragTo(int32_t inRow, int32_t inColumn)
{
    int32_t row = inRow;
    int32_t column = inColumn;
    if (!RestartDragPath(row, column))
        return;
    const GUI_PatchbayCell start = GetStart();
    // A straight drag only moves the current cell and adds nothing to the path. It also keeps both
    // steps below from being 0, and a column step of 0 would keep the loop from reaching its
    // target column.
    if (row == start.row || column == start.column)
    {
        SetCurrentCell(row, column);
        return;
    }
    std::vector<GUI_PatchbayCell>& pending = PendingCells();
    const int32_t rowStep = StepToward(start.row, row);
    const int32_t columnStep = StepToward(start.column, column);
    // The column decides the length and the row follows one for one. From row 10, column 2 to row
    // 12, column 5 the path is (10,2), (11,3), (12,4), (13,5), so it can end on a row other than
    // the pointer's.
    for (GUI_PatchbayCell cell = start;; cell.row += rowStep, cell.column += columnStep)
    {
        if (cell.row < 0 || cell.row >= GetRowCount())
        {
            // Off the top or the bottom: the path ends at its last cell inside.
            const GUI_PatchbayCell& last = pending.back();
            // The pressed cell is added on the first pass, so there is a last cell to return to.
            // Going up from row 1, column 3 toward column 7, the path ends at (0,4).
            SetCurrentCell(last.row, last.column);
            return;
        }
        InvalidateCell(cell.row, cell.column, false);
        pending.push_back(cell);
        // Tested after the cell is added, so the target column's cell belongs to the path.
        if (cell.column == column)
        {
            FollowDragTo(cell.row, cell.column);
            return;
        }
    }
}

// ---- The read-out

void GUI_InsertsRouteDisplay::UpdateTexts()
{
    mLeftText = "";
    mRightText = "";
    mMiddleText = "to/from";
    const GUI_SettingPair cell = GetCell();
    // A cell with a row reads out that row's insert; a negative row means that only the column is
    // known, which the call at the end describes.
    if (cell.mFirst >= 0)
    {
        const GUI_RoutingRowEntry entry = GetRows()->GetRowEntry(cell.mFirst);
        const DM_AudioStrip* strip = GUI_InsertsPatchbay::InsertStrip(entry);
        if (strip == nullptr)
            return;
        mLeftText = GetRowLabel(entry);
        const DM_PatchBayIO insert = strip->mHWInsertPatch[entry.mSide].GetValue();
        mRightText = DM_PatchBayIO::FormatRangeLabel(insert, insert, false, false, false);
        return;
    }
    GUI_ReadOutColumn(*GetColumns(), cell.mSecond, mLeftText, mRightText);
}

// ---- The panel

GUI_InsertsRoutingPanel::GUI_InsertsRoutingPanel(CGUIPage* inOwner, GUI_Pane* inParent,
                                                 Plt_Point inPosition, Plt_Size inSize)
    : GUI_RoutingPanel(inOwner, inParent, inPosition, inSize, SettingsOf(eGUI_Patchbay_Inserts))
{
    const Views views = AddViews();
    mRoutingVLabelTable =
        new GUI_InsertsVLabels(mOwner, views.rows, {0, 0}, cRowTableSize, mSettings);
    mColumnTable =
        new GUI_InsertsHLabels(mOwner, views.columns, {0, 0}, cColumnTableSize, mSettings);
    mGrid = new GUI_InsertsPatchbay(mOwner, views.grid, {0, 0}, mRoutingVLabelTable, mColumnTable,
                                    mSettings);
    // The counts 3 and 1 must match the lengths of the two tab arrays.
    AddBarsAndTabs(views, 3, cInsertsRowTabs, 1, cInsertsGroupTabs);
    mRouteDisplay =
        new GUI_InsertsRouteDisplay(mOwner, this, cRouteDisplayPosition, cRouteDisplaySize,
                                    mRoutingVLabelTable, mColumnTable, mSettings);
}

void GUI_InsertsRoutingPanel::UpdateTabs()
{
    // Counts all tabs, not just the visible ones: the only tab may have been hidden below, and a
    // visible count of 0 would then keep it from being shown again.
    if (mHorizontalTabs == nullptr || mHorizontalTabs->GetTabCount() < 1)
        return;
    if (mGrid != nullptr)
        mGrid->ColumnsChanged();
    const bool outputs = DM_PatchBayIO::GetNumberOutputsInGroup(ePatchBayType_FOH) >= 1;
    mHorizontalTabs->SetTabVisible(0, outputs);
    // Switches on the bit that RebuildColumns tests. Without outputs the setting keeps its value.
    if (outputs)
        mSettings->mHorizontalTab.Set(1);
}
