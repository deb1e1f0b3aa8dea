/*
 * Lists physical inputs against strip sides and patches one to the other. The row and column
 * tables rebuild their lists from the tab settings, and the grid reads both to find a cell's strip
 * side and input. Each side holds a single input value, which lighting, toggling, conflict
 * counting and the read-out all consult, so there is no second copy of the patch to keep in step.
 * A drag collects pending cells, one per row, and these are what the conflict count and its
 * question work from. The panel wires the panes together and matches the group tabs to the
 * hardware.
 */
#include "GUI/Pages/Routing/GUI_InputsRoutingPanel.h"

#include "GUI/Toolkit/Menus/GUI_TabListPane.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Vocabulary/DM_ConsoleConversions.h"

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr int32_t cRowTabs[] = {-621, -622};
constexpr int32_t cGroupTabs[] = {-610, -606, -608, -607};
// This pair and the next are indexed by the group tab, 0 or 1, in UpdateTabs, so each needs two
// entries.
constexpr int32_t cInputsFromStudioTabs[] = {-936, -937};
constexpr int32_t cInputsFromMADITabs[] = {-1159, -1160};
constexpr int32_t cSingleStageTab = -1090;
// Columns appear in this order, with 4 to 7 ahead of 0 and 1. Indexes 2 and 3 are left out, so
// they never become columns.
constexpr int32_t cFOHMiscOrder[] = {4, 5, 6, 7, 0, 1, 8};
constexpr int32_t cFOHFeature = 11;
constexpr int32_t cFOHInputs = 24;

// Packs the group above the low eight bits and the index into them: group 2, index 5 gives 0x205.
// An index over 255 would spill into the group.
DM_PatchBayIO InputOf(int32_t inGroup, int32_t inIndex)
{
    DM_PatchBayIO io;
    io.SetFrom12Bits(static_cast<uint16_t>((inGroup << 8) | inIndex), true);
    return io;
}

// The input patch is kept per side but the plug-in source per strip, so a plug-in counts as a
// source for both sides. Rack positions of 0 or below mean none.
bool SideHasSource(const DM_InputStrip& inStrip, int32_t inSide)
{
    return !inStrip.mInput[inSide].GetValue().IsNone() ||
           inStrip.mFXInputSourceRackPos.GetValue() > 0;
}

// "PI 1-25: name" of the plug-in whose output feeds the strip.
Cmn_String PlugInSource(int32_t inRackSlot)
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    Cmn_String name;
    if (console != nullptr)
    {
        // The lock lives only in this block, around the reading of the name; the label is put
        // together after it is released.
        const DM_EffectTypesLock lock;
        name = console->GetRackSlotEffectTypeName(inRackSlot);
    }
    return DM_GetRackSlotName(inRackSlot) + ": " + (name.IsEmpty() ? Cmn_String("None") : name);
}
} // namespace

DM_InputStrip* GUI_RowInputStrip(const GUI_RoutingRowEntry& inEntry)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || inEntry.mStrip.IsNone() || inEntry.mKind != 0)
        return nullptr;
    // A strip of another type becomes null here, so callers test only for null.
    return dynamic_cast<DM_InputStrip*>(console->GetStrip(inEntry.mStrip));
}

// ---- Rows and columns

void GUI_InputsVLabels::RebuildRows()
{
    ClearRows();
    // Keeps the channel and FX return bits and drops the output strip bit: a setting of 7 becomes
    // 3.
    AddStripKindRows(GetSettings()->mVerticalTab.Get() & 3);
    TakeRowCount();
}

GUI_InputsHLabels::GUI_InputsHLabels(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                     Plt_Size inSize, GUI_PatchbaySettings* inSettings)
    : GUI_RoutingHLabelTable(inOwner, inParent, inPosition, inSize, true, inSettings)
{
}

// Refills the table's own list in place, group by group, so the column order is the order of these
// blocks. The count is taken last, once the list is complete.
void GUI_InputsHLabels::RebuildColumns()
{
    std::vector<DM_PatchBayIO>& list = GetList();
    list.clear();
    const int32_t tabs = GetSettings()->mHorizontalTab.Get();
    // The group number less one is the tab bit, so this relies on the two stage groups being
    // numbered 1 and 2.
    for (int32_t group : {ePatchBayType_Stage1, ePatchBayType_Stage2})
        if ((tabs & (1 << (group - 1))) != 0)
            for (int32_t index = 0, count = DM_PatchBayIO::GetNumberInputsInGroup(group);
                 index < count; ++index)
                list.push_back(InputOf(group, index));
    if ((tabs & 4) != 0)
    {
        // Without the feature the 8 front-of-house inputs are the AES ones, from index 16.
        const DM_IF_PatchBayHardware* hardware = DM_IF_PatchBayHardware::sHardware;
        // Missing hardware is treated like a missing feature, so the list then starts at 16 as
        // well.
        const int32_t start =
            hardware != nullptr && hardware->IsFeatureAvailable(cFOHFeature) ? 0 : 16;
        // The index wraps at 24: from a start of 16, i = 7 gives 23 and i = 8 would give 0. Inputs
        // that aren't available are left out, so a column's number is not its input's index.
        for (int32_t i = 0, count = DM_PatchBayIO::GetNumberInputsInGroup(ePatchBayType_FOH);
             i < count; ++i)
            if (const DM_PatchBayIO io = InputOf(ePatchBayType_FOH, (i + start) % cFOHInputs);
                io.IsAvailable())
                list.push_back(io);
        for (int32_t index : cFOHMiscOrder)
            if (const DM_PatchBayIO io = InputOf(ePatchBayType_FOHMisc, index); io.IsAvailable())
                list.push_back(io);
    }
    if ((tabs & 8) != 0)
        for (int32_t index = 0,
                     count = DM_PatchBayIO::GetNumberInputsInGroup(ePatchBayType_Assignables);
             index < count; ++index)
            list.push_back(InputOf(ePatchBayType_Assignables, index));
    TakeColumnCount();
}

// ---- The grid

GUI_RoutingVLabelTable* GUI_InputsPatchbay::RowTable() const
{
    // The cast is unchecked, so the grid must be built with a GUI_RoutingVLabelTable as its rows,
    // as the panel does.
    return static_cast<GUI_RoutingVLabelTable*>(GetRows());
}

bool GUI_InputsPatchbay::IsColumnPresent(int32_t, int32_t inColumn)
{
    return GetColumns()->GetColumnIO(inColumn).IsHardwarePresent();
}

bool GUI_InputsPatchbay::IsConnected(int32_t inRow, int32_t inColumn)
{
    const GUI_RoutingRowEntry entry = RowTable()->GetRowEntry(inRow);
    const DM_InputStrip* strip = GUI_RowInputStrip(entry);
    return strip != nullptr &&
           strip->mInput[entry.mSide].GetValue() == GetColumns()->GetColumnIO(inColumn);
}

bool GUI_InputsPatchbay::Toggle(int32_t inRow, int32_t inColumn)
{
    const GUI_RoutingRowEntry entry = RowTable()->GetRowEntry(inRow);
    DM_InputStrip* strip = GUI_RowInputStrip(entry);
    if (strip == nullptr)
    {
        Cmn_Assert::FailedVerify("stripID.strip", __FILE__, __LINE__);
        return true;
    }
    const DM_PatchBayIO input = GetColumns()->GetColumnIO(inColumn);
    // Asking for the input the side already has clears it to none. Any other input replaces the
    // old one without a question, so conflicts have to be counted before this is called.
    strip->mInput[entry.mSide].RequestValue(
        strip->mInput[entry.mSide].GetValue() == input ? DM_PatchBayIO() : input);
    return true;
}

// The first pending cell decides for the whole gesture: if it is connected, nothing counts as a
// conflict. Otherwise a cell counts when its side has a source other than that column's input.
// With one empty side, one patched elsewhere and one already on its column, the count is 1.
int32_t GUI_InputsPatchbay::CountConflicts()
{
    const std::vector<GUI_PatchbayCell>& pending = GetPending();
    if (pending.empty() || IsConnected(pending.front().row, pending.front().column))
        return 0;
    return static_cast<int32_t>(
        std::count_if(pending.begin(), pending.end(),
                      [this](const GUI_PatchbayCell& inCell)
                      {
                          const GUI_RoutingRowEntry entry = RowTable()->GetRowEntry(inCell.row);
                          const DM_InputStrip* strip = GUI_RowInputStrip(entry);
                          return strip != nullptr && !IsConnected(inCell.row, inCell.column) &&
                                 SideHasSource(*strip, entry.mSide);
                      }));
}

Cmn_String GUI_InputsPatchbay::DescribeSource(const GUI_RoutingRowEntry& inEntry)
{
    const DM_InputStrip* strip = GUI_RowInputStrip(inEntry);
    if (strip == nullptr)
        return "";
    // The input patch comes first; the plug-in is named only when the side has no patch.
    const DM_PatchBayIO patch = strip->mInput[inEntry.mSide].GetValue();
    if (!patch.IsNone())
        return DM_PatchBayIO::FormatRangeLabel(patch, patch, false, false, false);
    const int32_t rackSlot = strip->mFXInputSourceRackPos.GetValue();
    return rackSlot > 0 ? PlugInSource(rackSlot) : Cmn_String();
}

Cmn_String GUI_InputsPatchbay::BuildConflictText(bool inSingleCell)
{
    const std::vector<GUI_PatchbayCell>& pending = GetPending();
    // The empty test also protects the front() call below, which needs at least one cell.
    if (!inSingleCell || pending.empty())
        return "One or more of these inputs are already assigned.  Do you wish to change their "
               "assignments?";
    const GUI_RoutingRowEntry entry = RowTable()->GetRowEntry(pending.front().row);
    const DM_InputStrip* strip = GUI_RowInputStrip(entry);
    const Cmn_String name =
        strip != nullptr ? strip->GetDisplayNameWithDefault(true) : Cmn_String();
    return name + " is already assigned to " + DescribeSource(entry) +
           ". Do you wish to change this assignment?";
}

void GUI_InputsPatchbay::DragTo(int32_t inRow, int32_t inColumn)
{
    int32_t row = inRow;
    int32_t column = inColumn;
    if (!RestartDragPath(row, column))
        return;
    std::vector<GUI_PatchbayCell>& pending = PendingCells();
    const GUI_PatchbayCell start = GetStart();
    // Along the pressed row the loop below would have no row step to take, so this case is handled
    // apart.
    if (row == start.row)
    {
        FollowDragTo(row, column);
        return;
    }
    const int32_t rowStep = row > start.row ? 1 : -1;
    const int32_t columnStep = column > start.column ? 1 : column < start.column ? -1 : 0;
    // Within half the rows it stays in the pressed column, else a 45-degree diagonal.
    const bool diagonal = std::abs(column - start.column) > std::abs(row - start.row) / 2;
    // On a diagonal the rows set the length and the column follows. From row 2, column 5 to row 6,
    // column 8, the 3 columns exceed half of the 4 rows, so the path runs through (3,6), (4,7) and
    // (5,8) to (6,9), one column past the pointer.
    GUI_PatchbayCell cell = start;
    for (;; cell.row += rowStep)
    {
        // The path stops at the grid's side edge and the last cell inside becomes the current one.
        // back() is valid because the pressed cell, itself inside the grid, was added on the first
        // pass.
        if (cell.column < 0 || cell.column >= GetColumnCount())
        {
            const GUI_PatchbayCell& last = pending.back();
            SetCurrentCell(last.row, last.column);
            return;
        }
        InvalidateCell(cell.row, cell.column, false);
        pending.push_back(cell);
        // Tested after the cell is added and before the column moves, so the target row is part of
        // the path and cell still names its last entry.
        if (cell.row == row)
            break;
        if (diagonal)
            cell.column += columnStep;
    }
    FollowDragTo(cell.row, cell.column);
}

// ---- The read-out

void GUI_InputsRouteDisplay::UpdateTexts()
{
    // Cleared first, so a cell without a row or an input strip leaves both sides blank around the
    // "to".
    mLeftText = "";
    mRightText = "";
    mMiddleText = "to";
    const int32_t row = GetCell().mFirst;
    const GUI_RoutingRowEntry entry = GetRows()->GetRowEntry(row);
    if (row < 0 || GUI_RowInputStrip(entry) == nullptr)
        return;
    mRightText = GetRowLabel(entry);
    // Uses the same description as the conflict question, so both name a source alike.
    mLeftText = GUI_InputsPatchbay::DescribeSource(entry);
}

// ---- The panel

GUI_InputsRoutingPanel::GUI_InputsRoutingPanel(CGUIPage* inOwner, GUI_Pane* inParent,
                                               Plt_Point inPosition, Plt_Size inSize)
    : GUI_RoutingPanel(inOwner, inParent, inPosition, inSize, SettingsOf(eGUI_Patchbay_Inputs))
{
    const Views views = AddViews();
    mRoutingVLabelTable =
        new GUI_InputsVLabels(mOwner, views.rows, {0, 0}, cRowTableSize, mSettings);
    mColumnTable =
        new GUI_InputsHLabels(mOwner, views.columns, {0, 0}, cColumnTableSize, mSettings);
    mGrid = new GUI_InputsPatchbay(mOwner, views.grid, {0, 0}, mRoutingVLabelTable, mColumnTable,
                                   mSettings);
    AddBarsAndTabs(views, 2, cRowTabs, 4, cGroupTabs);
    mRouteDisplay =
        new GUI_InputsRouteDisplay(mOwner, this, cRouteDisplayPosition, cRouteDisplaySize,
                                   mRoutingVLabelTable, mColumnTable, mSettings);
    // Called last because it uses the tabs and the grid made above. In a constructor the call
    // reaches this class's version, not one overridden further down.
    UpdateTabs();
}

void GUI_InputsRoutingPanel::UpdateTabs()
{
    if (mHorizontalTabs == nullptr || mHorizontalTabs->CountVisibleTabs() < 1)
        return;
    if (mGrid != nullptr)
        mGrid->ColumnsChanged();
    const bool secondStage = DM_PatchBayIO::GetNumberOutputsInGroup(ePatchBayType_Stage2) >= 1;
    mHorizontalTabs->SetTabVisible(1, secondStage);
    const DM_IF_PatchBayHardware* hardware = DM_IF_PatchBayHardware::sHardware;
    // Covers the first two group tabs. The input source reported for each half is tested first,
    // then the lack of a second stage, and only then the plain image. With source 0 and no second
    // stage both get cSingleStageTab; with a second stage the second tab gets -606.
    for (int32_t half = 0; half < 2; ++half)
    {
        const int32_t source = hardware != nullptr ? hardware->GetInputSource(half == 1) : 0;
        const int32_t image = source == 1    ? cInputsFromStudioTabs[half]
                              : source == 2  ? cInputsFromMADITabs[half]
                              : !secondStage ? cSingleStageTab
                                             : cGroupTabs[half];
        mHorizontalTabs->SetTabBitmap(half, image);
    }
    UpdateOptionGroupTab();
}
