/*
 * Lays out one side of the recall-safe settings and keeps its tables scrolling as one. Each table
 * sits in its own scroll pane; the vertical bar moves those with rows, the horizontal bar those
 * with columns, and the grid follows both. A side's constructor must call Build, which makes the
 * tables through that side's factory methods and wires the bars. Refreshes, strip targeting and
 * name search are then passed on to the grid or row table, while the two button actions work on
 * all listed rows at once.
 */
#include "GUI/Pages/Snapshots/GUI_RecallSafePanel.h"

#include "GUI/Pages/Snapshots/GUI_RecallSafeGrid.h"
#include "GUI/Pages/Snapshots/GUI_RecallSafeHTable.h"
#include "GUI/Pages/Snapshots/GUI_RecallSafeSummaryTables.h"
#include "GUI/Pages/Snapshots/GUI_RecallSafeVTable.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Menus/GUI_TabListPane.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include <algorithm>

namespace
{
constexpr int32_t cInputTabs[] = {-1005, -1006};
constexpr int32_t cOutputTabs[] = {-1008, -1010, -1009, -1004, -1007, -1003};
// Index into cOutputTabs, so it must move with its tab when that list is reordered.
constexpr int32_t cZKTab = 1;
constexpr int32_t cGridWidth = 380;
constexpr int32_t cGridHeight = 400;

// Rows that are wholly safe (every active scope, at least one) and rows with any safe scope.
void CountWholeRows(const GUI_RecallSafeAllTypesTable& inTable, int32_t& outWhole, int32_t& outAny)
{
    outWhole = 0;
    outAny = 0;
    // Read once, so that all rows are counted against the same value.
    const DM_SnapshotRecallSafe grid = GUI_CurrentRecallSafe();
    for (int32_t row = 0; row < inTable.GetRowCount(); ++row)
    {
        int32_t safe = 0;
        int32_t applicable = 0;
        inTable.CountRow(grid, row, safe, applicable);
        // A row with 5 of 5 scopes safe counts in both totals, 3 of 5 only in outAny, and 0 of 0,
        // with no active scope, in neither.
        outWhole += applicable > 0 && safe == applicable ? 1 : 0;
        outAny += safe > 0 ? 1 : 0;
    }
}
} // namespace

// ---- The two buttons

void GUI_RecallSafeChannelSafeAllAction::OnPress(uint32_t)
{
    mRows.ToggleSafeSwitchForAll();
}

// State 1 is all rows on, 2 none and 0 a mix: of 8 rows, 8 on give 1, 0 give 2 and 5 give 0. The
// order of the tests matters with no rows, where a count of 0 gives 1.
int32_t GUI_RecallSafeChannelSafeAllAction::GetState()
{
    const int32_t on = mRows.CountSafeSwitches();
    if (on == mRows.GetRowCount())
        return 1;
    return on == 0 ? 2 : 0;
}

void GUI_RecallSafeAllTypesAction::OnPress(uint32_t)
{
    int32_t whole = 0;
    int32_t any = 0;
    CountWholeRows(mTable, whole, any);
    // One row short of whole is enough to make the press turn cells on: 7 whole rows of 8 give
    // true, 8 of 8 give false.
    const bool target = whole < mTable.GetRowCount();
    const DM_SnapshotRecallSafe before = GUI_CurrentRecallSafe();
    // The rows are all edited in one copy and sent once, with the old value for undo; a press that
    // changes nothing sends nothing.
    DM_SnapshotRecallSafe edited = before;
    for (int32_t row = 0; row < mTable.GetRowCount(); ++row)
        mTable.SetRowSafePlain(edited, row, target);
    if (edited != before)
        GUI_SendRecallSafeEdit(edited, before);
}

// Judged by whole rows, so 8 rows that are each partly safe give 0, not 1.
int32_t GUI_RecallSafeAllTypesAction::GetState()
{
    int32_t whole = 0;
    int32_t any = 0;
    CountWholeRows(mTable, whole, any);
    if (whole == mTable.GetRowCount())
        return 1;
    return any == 0 ? 2 : 0;
}

// ---- The panel

GUI_RecallSafePanel::GUI_RecallSafePanel(CGUIPage* inOwner, GUI_Pane* inParent,
                                         Plt_Point inPosition, Plt_Size inSize,
                                         ERecallSafePanel inSide)
    : GUI_Pane(inOwner, inParent, inPosition, inSize),
      mSettings(GUI_RecallSafeSettings::ForSide(inSide)),
      mStripGroupObserver(mSettings.mStripGroups, this, &GUI_RecallSafePanel::OnStripGroupsChanged)
{
}

GUI_RecallSafePanel::~GUI_RecallSafePanel() = default;

// The order matters: the summary tables take references to the row table and header, and the grid
// takes references to all of these, so it is made after them.
void GUI_RecallSafePanel::Build(const int32_t* inTabBitmaps, int32_t inTabCount)
{
    mTabs = new GUI_TabListPane(mOwner, this, {0, 86}, {40, 404}, inTabCount, inTabBitmaps,
                                mSettings.mStripGroups, true);
    // The four panes with rows start at y 88 and share one height so that their rows line up;
    // across, they take x 52 to 148, 150 to 176, 177 to 197 and 197 to 577.
    auto* rowScroller = new GUI_ScrollPane(mOwner, this, {52, 88}, {96, cGridHeight});
    mRowTable = MakeRowTable(rowScroller, {96, cRecallSafeCell});
    auto* channelSafeScroller = new GUI_ScrollPane(mOwner, this, {150, 88}, {26, cGridHeight});
    mChannelSafe = new GUI_RecallSafeChannelSafeTable(
        mOwner, channelSafeScroller, {0, 0}, {26, cRecallSafeCell}, 1, 1, *mRowTable, mSettings);
    auto* headerScroller = new GUI_ScrollPane(mOwner, this, {197, 2}, {cGridWidth, 66});
    mHeader = MakeHeader(headerScroller, {cRecallSafeCell, GUI_RecallSafeHTable::cHeight});
    auto* allStripsScroller =
        new GUI_ScrollPane(mOwner, this, {197, 68}, {cGridWidth, cRecallSafeCell});
    mAllStrips = new GUI_RecallSafeAllStripsTable(mOwner, allStripsScroller, {0, 0},
                                                  {cRecallSafeCell, cRecallSafeCell}, *mHeader,
                                                  *mRowTable, mSettings);
    mChannelSafeAllButton =
        new GUI_ActionButton(mOwner, this, {153, 68}, -1021,
                             new GUI_RecallSafeChannelSafeAllAction(*mRowTable), 3, false);
    auto* help = new GUI_Pane(mOwner, this, {57, 64}, {95, 20});
    help->SetHelpText("Safe all parameters on selected channel from snapshot recall.");
    auto* allTypesScroller = new GUI_ScrollPane(mOwner, this, {177, 88}, {20, cGridHeight});
    mAllTypes = new GUI_RecallSafeAllTypesTable(mOwner, allTypesScroller, {0, 0},
                                                {cRecallSafeCell, cRecallSafeCell}, *mHeader,
                                                *mRowTable, mSettings);
    mAllTypesButton = new GUI_ActionButton(mOwner, this, {177, 68}, -1020,
                                           new GUI_RecallSafeAllTypesAction(*mAllTypes), 3, false);
    mGridScroller = new GUI_ScrollPane(mOwner, this, {197, 88}, {cGridWidth, cGridHeight});
    mGrid = new GUI_RecallSafeGrid(
        mOwner, mGridScroller, {0, 0}, {cRecallSafeCell, cRecallSafeCell}, 1, 1, *mRowTable,
        *mHeader, *mChannelSafe, *mAllStrips, mChannelSafeAllButton, *mAllTypes, mSettings);
    mVerticalBar = new GUI_VScrollBar(mOwner, this, {580, 84}, {22, 405});
    mVerticalBar->AttachScrollPane(rowScroller);
    // A pane with rows must be linked here, or it would stay still while the strip names scroll.
    for (GUI_ScrollPane* follower : {mGridScroller, channelSafeScroller, allTypesScroller})
        mVerticalBar->AddLinkedPane(follower);
    mHorizontalBar = new GUI_HScrollBar(mOwner, this, {172, 489}, {410, 22});
    mHorizontalBar->AttachScrollPane(headerScroller);
    for (GUI_ScrollPane* follower : {allStripsScroller, mGridScroller})
        mHorizontalBar->AddLinkedPane(follower);
    // The range counts the whole columns that do not fit in the 380 visible pixels, 0 when the
    // header fits. The header's width is ready by now, as its constructor builds the column list.
    if (!mHorizontalBar->IsRangeLocked())
    {
        // The range stays as built: the insert scope coming or going later does not move it.
        mHorizontalBar->SetMaximum(
            std::max((mHeader->GetWidth() - cGridWidth) / cRecallSafeCell, 0));
        mHorizontalBar->UpdateThumb();
        mHorizontalBar->InvalidatePart(eGUI_ScrollPart_Track);
        mHorizontalBar->SetRangeLocked(true);
    }
}

void GUI_RecallSafePanel::RefreshRows()
{
    if (mGrid != nullptr)
        mGrid->RefreshAll();
}

void GUI_RecallSafePanel::RefreshCells()
{
    // These panes are repainted without touching the rows; the strip names and the header are not
    // among them. The element type is spelt out because the pointers are of different classes.
    for (GUI_Pane* pane : std::initializer_list<GUI_Pane*>{
             mGrid, mChannelSafe, mAllStrips, mAllTypes, mChannelSafeAllButton, mAllTypesButton})
        if (pane != nullptr)
            pane->Invalidate(false, true);
}

void GUI_RecallSafePanel::OnTargetChanged()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || mRowTable == nullptr)
        return;
    mRowTable->ScrollToStrip(console->GetTargetedStrip(), true);
    // The scroll can put another row under a pointer that has not moved, so this has to come after
    // it.
    mGrid->FollowPointer();
}

void GUI_RecallSafePanel::OnHardwareEnvironmentChanged(const CME_HWEnvironment* inEnvironment)
{
    // Columns may come or go here, but the horizontal range stays locked as Build left it.
    if (mGrid != nullptr)
        mGrid->OnDataTypesChanged(inEnvironment);
}

bool GUI_RecallSafePanel::SetVisible(bool inVisible, bool inInvalidate)
{
    if (!GUI_Pane::SetVisible(inVisible, inInvalidate))
        return false;
    OnVisibilityChanged();
    return true;
}

void GUI_RecallSafePanel::OnVisibilityChanged()
{
    if (!IsVisible(false))
    {
        GUI_KeyHandler::Remove(this);
        return;
    }
    if (mOwner != nullptr)
    {
        mOwner->SetScrollTargets(mHorizontalBar, mVerticalBar);
        // While the page itself is not shown the focus is left alone; OnPageShown takes it later.
        if (mOwner->IsShown())
            GUI_KeyHandler::SetFocus(this);
    }
    if (const DM_SharedConsole* console = DM_SharedConsole::GetConsole())
        mRowTable->ScrollToStrip(console->GetTargetedStrip(), false);
}

void GUI_RecallSafePanel::OnPageShown()
{
    if (IsVisible(false))
        GUI_KeyHandler::SetFocus(this);
}

int32_t GUI_RecallSafePanel::FindByName(const Cmn_String& inText, int32_t inMode)
{
    if (mRowTable == nullptr || inMode < eGUI_FindMode_First || inMode > eGUI_FindMode_Previous)
        return eGUI_Find_NoMatch;
    // The first mode is passed on as a flag, the previous mode searches backwards and other modes
    // in range go forwards.
    const bool found = mRowTable->FindByName(inText, inMode == eGUI_FindMode_First,
                                             inMode == eGUI_FindMode_Previous ? -1 : 1);
    return found ? eGUI_Find_Found : eGUI_Find_NoMatch;
}

// The button's state counts the rows listed, and another choice of groups can list other rows
// without any edit.
void GUI_RecallSafePanel::OnStripGroupsChanged()
{
    if (mAllTypesButton != nullptr)
        mAllTypesButton->Invalidate(false, true);
}

GUI_RecallSafeInputPanel::GUI_RecallSafeInputPanel(CGUIPage* inOwner, GUI_Pane* inParent,
                                                   Plt_Point inPosition, Plt_Size inSize)
    : GUI_RecallSafePanel(inOwner, inParent, inPosition, inSize, eRecallSafePanel_Input)
{
    // Called here and not in the base constructor, where the virtual factory methods would not yet
    // reach this class. The count must match the array, whose length is lost in the pointer.
    Build(cInputTabs, 2);
}

GUI_RecallSafeVTable* GUI_RecallSafeInputPanel::MakeRowTable(GUI_Pane* inParent, Plt_Size inSize)
{
    return new GUI_RecallSafeInputVTable(mOwner, inParent, {0, 0}, inSize);
}

GUI_RecallSafeHTable* GUI_RecallSafeInputPanel::MakeHeader(GUI_Pane* inParent, Plt_Size inSize)
{
    return new GUI_RecallSafeInputHTable(mOwner, inParent, {0, 0}, inSize);
}

GUI_RecallSafeOutputPanel::GUI_RecallSafeOutputPanel(CGUIPage* inOwner, GUI_Pane* inParent,
                                                     Plt_Point inPosition, Plt_Size inSize)
    : GUI_RecallSafePanel(inOwner, inParent, inPosition, inSize, eRecallSafePanel_Output)
{
    Build(cOutputTabs, 6);
}

void GUI_RecallSafeOutputPanel::RefreshRows()
{
    GUI_RecallSafePanel::RefreshRows();
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // The tab is shown only if the console has at least one such strip; without a console it keeps
    // its state.
    if (GetTabs() != nullptr && console != nullptr)
        GetTabs()->SetTabVisible(cZKTab, console->GetNumberStrips(eStripType_Output_ZK) >= 1);
}

GUI_RecallSafeVTable* GUI_RecallSafeOutputPanel::MakeRowTable(GUI_Pane* inParent, Plt_Size inSize)
{
    return new GUI_RecallSafeOutputVTable(mOwner, inParent, {0, 0}, inSize);
}

GUI_RecallSafeHTable* GUI_RecallSafeOutputPanel::MakeHeader(GUI_Pane* inParent, Plt_Size inSize)
{
    return new GUI_RecallSafeOutputHTable(mOwner, inParent, {0, 0}, inSize);
}
