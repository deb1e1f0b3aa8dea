/*
 * Builds and runs the global snapshot-safe pane: a second snapshot list on the left, and on the
 * right the input and output recall-safe panels, one of which shows at a time. Which panel shows
 * and whether the pane is visible are GUI settings; a tab change reaches the pane through its
 * observer, while the page calls ApplyVisibleSetting and passes on console changes. The
 * recall-safe data stays in the console as two copies, and the undo button works by exchanging
 * them. The list follows the last recalled snapshot when a pivot row is set, much as the page's
 * own list does.
 */
#include "GUI/Pages/Snapshots/GUI_GlobalSnapshotSafe.h"

#include "GUI/Client/GUI_PropertyActions.h"
#include "GUI/Pages/Filing/GUI_FilingButton.h"
#include "GUI/Pages/Snapshots/GUI_RecallSafeGrid.h"
#include "GUI/Pages/Snapshots/GUI_RecallSafePanel.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotActions.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotTable.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Menus/GUI_TabListPane.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Panes/GUI_MultiStatePane.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr Plt_Colour cMarkerKey = 0xFFFFFF;
constexpr int32_t cRoutemapsFilingKind = 8;
constexpr int32_t cTabBitmaps[] = {-1017, -1016};
// The list's rows that the pivot positioning keeps in view.
constexpr int32_t cPivotSpan = 320;

// Reports a missing member and returns false, so that the caller skips that one member and carries
// on with the rest.
bool Checked(const void* inMember, const char* inName)
{
    if (inMember != nullptr)
        return true;
    Cmn_Assert::FailedVerify(inName, "GUI_GlobalSnapshotSafe", __LINE__);
    return false;
}

// Takes a pointer to member so that the console is looked up in one place. Without a console the
// result is null, and the button's action is then built on a null property.
DM_Property<bool>* ConsoleFlag(DM_Property<bool> DM_SharedConsole::*inMember)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr ? &(console->*inMember) : nullptr;
}
} // namespace

// ---- Undo and redo of recall-safe edits

bool GUI_RecallSafeUndoAction::sUndoState = false;
// Set from the moment a swap is sent until the change notice arrives. Both flags are static, so
// they are shared between action objects and outlast any one of them.
bool GUI_RecallSafeUndoAction::sSwapInProgress = false;

GUI_RecallSafeUndoAction::GUI_RecallSafeUndoAction()
    : mChangeObserver(gGUIMixcore != nullptr ? &gGUIMixcore->mRecallSafeMirror : nullptr, this,
                      &GUI_RecallSafeUndoAction::OnRecallSafeChanged)
{
}

// With no difference between the two copies there is nothing to undo, so equality disables the
// button, as does a missing console.
bool GUI_RecallSafeUndoAction::IsDisabled()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console == nullptr || console->GetImageValue(console->mRecallSafe[0]) ==
                                     console->GetImageValue(console->mRecallSafe[1]);
}

// Undo and redo are the same step, an exchange of the two copies. With A in slot 0 and B in slot 1
// it sends (B, A), so a further press sends (A, B) and brings A back.
void GUI_RecallSafeUndoAction::OnRelease()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // A second press is ignored until the first swap has been answered; otherwise it could read
    // the copies before they were exchanged and send the same swap again.
    if (sSwapInProgress || console == nullptr)
        return;
    const DM_SnapshotRecallSafe grid = console->GetImageValue(console->mRecallSafe[0]);
    const DM_SnapshotRecallSafe undo = console->GetImageValue(console->mRecallSafe[1]);
    GUI_SendRecallSafeEdit(undo, grid);
    sUndoState = !sUndoState;
    sSwapInProgress = true;
}

// State 2 marks the redo phase, after an undo and while the copies still differ; otherwise the
// button shows state 0.
int32_t GUI_RecallSafeUndoAction::GetState()
{
    return sUndoState && !IsDisabled() ? 2 : 0;
}

void GUI_RecallSafeUndoAction::OnRecallSafeChanged()
{
    if (GetOwner() != nullptr)
        GetOwner()->Invalidate(false, true);
    // A change that is not the button's own swap makes the next press an undo again.
    if (sUndoState && !sSwapInProgress)
        sUndoState = false;
    sSwapInProgress = false;
}

GUI_RecallSafeUndoButton::GUI_RecallSafeUndoButton(CGUIPage* inOwner, GUI_Pane* inParent,
                                                   Plt_Point inPosition)
    : GUI_ActionButton(inOwner, inParent, inPosition, -990, new GUI_RecallSafeUndoAction, 4, true)
{
}

int32_t GUI_RecallSafeUndoButton::GetColumn()
{
    // Moves one picture column on while the button is held with the pointer over it, and back when
    // the pointer slides off.
    return GUI_ActionButton::GetColumn() + (IsPressed() && IsHovered() ? 1 : 0);
}

// ---- The pane

GUI_GlobalSnapshotSafe::GUI_GlobalSnapshotSafe(CGUIPage* inOwner, GUI_Pane* inParent,
                                               Plt_Point inPosition, Plt_Size inSize, int32_t)
    : GUI_ImagePane(inOwner, inParent, inPosition, inSize, cBitmap),
      mTabObserver(gGUIMixcore != nullptr ? &gGUIMixcore->mGlobalSnapshotSafeTab : nullptr,
                   [this]
                   {
                       // Compared first, so that a notice carrying the tab already shown doesn't
                       // hide and show the same panel.
                       if (gGUIMixcore->mGlobalSnapshotSafeTab.Get() != mRecallSafeTabSelection)
                           ApplyTabSelection();
                   })
{
    // Creates the children in an order that later steps rely on: the scroll bar needs its
    // scroller, the undo and safe buttons take their state from the console, and ApplyTabSelection
    // at the end needs both panels and a starting selection.
    CGUIPage* page = inOwner;
    mListScroller = new GUI_ScrollPane(page, this, {31, 54}, {360, cListHeight});
    mListHolder = new GUI_SnapshotTableHolder(page, mListScroller, {0, 0}, {360, 0});
    mSnapshotTable = new GUI_SnapshotTable(page, mListHolder, {0, 0});
    // Leaves room below the table, the list's height less the pivot span, so that the list can
    // scroll past its last row. PlaceCurrentMarkerAt sets the same room when no pivot row is
    // chosen.
    mListHolder->SetOffsets(0, cListHeight - cPivotSpan);
    mSnapshotTable->SetEditing(false);
    mListScrollBar = new GUI_VScrollBar(page, this, {9, 52}, {22, 504});
    mListScrollBar->AttachScrollPane(mListScroller);
    for (int32_t part = eGUI_ScrollPart_PageBack; part <= eGUI_ScrollPart_Track; ++part)
        mListScrollBar->InvalidatePart(part);
    mPivotMarker = new GUI_ImagePane(page, this, {1, 194}, {9, 20}, -1035, true, cMarkerKey);
    // Hidden until PlaceCurrentMarker finds a pivot row, which OnPageShown asks for.
    mPivotMarker->SetVisible(false, false);
    mPrevButton = new GUI_TwoStateActionButton(
        page, this, {38, 9}, -435, new GUI_SnapshotCommandAction(eSnapshotCommand_RecallPrevious));
    mPrevButton->SetHelpText("Target and recall the previous snapshot.");
    mNextButton = new GUI_TwoStateActionButton(
        page, this, {90, 9}, -436, new GUI_SnapshotCommandAction(eSnapshotCommand_RecallNext));
    mNextButton->SetHelpText("Target and recall the next snapshot.");
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    mChaseMTCButton = new GUI_ActionButton(
        page, this, {264, 6}, -434,
        new GUI_BoolPropertyAction(console != nullptr ? &DM_IsChasingTimeCode(*console) : nullptr,
                                   false, false),
        2, false);
    mChaseMTCButton->SetHelpText(
        "When Chase MTC is on, snapshots will automatically recall to running Time Code.");
    mRecallButton = new GUI_TwoStateActionButton(
        page, this, {55, 571}, -426, new GUI_SnapshotCommandAction(eSnapshotCommand_Recall));
    mRecallButton->SetHelpText("Recall the currently selected snapshot(s).");
    mSnapshotStore = new GUI_TwoStateActionButton(
        page, this, {215, 571}, -427,
        new GUI_ConfirmedSnapshotCommandAction(eSnapshotCommand_Store, page, true));
    mSnapshotStore->SetHelpText("Store the value of all parameters into the selected snapshot(s).");
    // Must be set before ApplyTabSelection runs, because that function begins by hiding the panel
    // this value selects.
    mRecallSafeTabSelection =
        gGUIMixcore != nullptr ? gGUIMixcore->mGlobalSnapshotSafeTab.Get() : 0;
    mTabs = new GUI_TabListPane(
        page, this, {440, 52}, {583, 40}, 2, cTabBitmaps,
        gGUIMixcore != nullptr ? &gGUIMixcore->mGlobalSnapshotSafeTab : nullptr, false);
    // Both panels lie at the same place inside this area, so they must never be visible together.
    // They start hidden, and ApplyTabSelection shows one.
    mPanelArea = new GUI_Pane(page, this, {402, 100}, GUI_RecallSafePanel::cSize);
    mRecallSafePanel[0] =
        new GUI_RecallSafeInputPanel(page, mPanelArea, {0, 0}, GUI_RecallSafePanel::cSize);
    mRecallSafePanel[1] =
        new GUI_RecallSafeOutputPanel(page, mPanelArea, {0, 0}, GUI_RecallSafePanel::cSize);
    for (GUI_RecallSafePanel* panel : mRecallSafePanel)
        panel->SetVisible(false, false);
    mRecallSafeSwitch = new GUI_ActionButton(
        page, this, {410, 6}, -1013,
        new GUI_BoolPropertyAction(ConsoleFlag(&DM_SharedConsole::mRecallSafeOn), false, true), 2,
        false);
    mRecallSafeSwitch->SetHelpText("Enable or disable Recall Safe functionality.");
    mUndoButton = new GUI_RecallSafeUndoButton(page, this, {832, 6});
    mUndoButton->SetHelpText("Undo/Redo the last Recall Safe change.");
    mMIDISafeButton = new GUI_ActionButton(
        page, this, {686, 16}, -488,
        new GUI_BoolPropertyAction(ConsoleFlag(&DM_SharedConsole::mMIDIRecallOutputBlocked), false,
                                   false),
        2, false);
    mMIDISafeButton->SetHelpText("Prevent MIDI data stored in a snapshot from being recalled.");
    mPlugInSafeButton = new GUI_ActionButton(
        page, this, {786, 16}, -488,
        new GUI_BoolPropertyAction(ConsoleFlag(&DM_SharedConsole::mPlugInRecallBlocked), false,
                                   false),
        2, false);
    mPlugInSafeButton->SetHelpText(
        "Safe plug-in control settings, in-circuit state and routing from snapshot recall.");
    mFilingButton =
        new GUI_FilingButton(page, this, {970, 6}, cRoutemapsFilingKind, 0,
                             GUI_FilingWindowRect(eGUI_FilingWindowPlace_Routemaps), -628);
    mScrollIndicator = new GUI_IndicatorPane(page, this, {0, 0});
    mScrollIndicator->SetVisible(false, false);
    // The grids reach the indicator through this static pointer, so it has to be withdrawn when
    // the pane goes; the destructor does that.
    GUI_RecallSafeGrid::SetScrollIndicator(mScrollIndicator);
    mSnapshotTable->SyncRowCount();
    ApplyTabSelection();
}

GUI_GlobalSnapshotSafe::~GUI_GlobalSnapshotSafe()
{
    // Cleared only if it is still this pane's indicator. Should another pane have registered its
    // own since, that one stays in place.
    if (GUI_RecallSafeGrid::GetScrollIndicator() == mScrollIndicator)
        GUI_RecallSafeGrid::SetScrollIndicator(nullptr);
}

// The selection comes from a setting and is used as an array index, so a value outside the range
// is reported and replaced by the input panel. GetCurrentPanel therefore always indexes within the
// range of choices.
int32_t GUI_GlobalSnapshotSafe::CheckedSelection() const
{
    if (mRecallSafeTabSelection >= eRecallSafePanel_FirstChoice &&
        mRecallSafeTabSelection <= eRecallSafePanel_LastChoice)
        return mRecallSafeTabSelection;
    Cmn_Assert::FailedVerify("mRecallSafeTabSelection>=eRecallSafePanel_FirstChoice && "
                             "mRecallSafeTabSelection<=eRecallSafePanel_LastChoice",
                             "GUI_GlobalSnapshotSafe", __LINE__);
    return eRecallSafePanel_Input;
}

GUI_RecallSafePanel* GUI_GlobalSnapshotSafe::GetPanel(int32_t inIndex) const
{
    return inIndex >= 0 && inIndex < 2 ? mRecallSafePanel[inIndex] : nullptr;
}

GUI_RecallSafePanel* GUI_GlobalSnapshotSafe::GetCurrentPanel() const
{
    return mRecallSafePanel[CheckedSelection()];
}

void GUI_GlobalSnapshotSafe::ApplyTabSelection()
{
    // The old panel is hidden before the selection changes, as GetCurrentPanel goes by the stored
    // value; in the other order the old panel would stay visible beneath the new one.
    GetCurrentPanel()->SetVisible(false, false);
    mRecallSafeTabSelection =
        gGUIMixcore != nullptr ? gGUIMixcore->mGlobalSnapshotSafeTab.Get() : 0;
    GetCurrentPanel()->SetVisible(true, true);
}

// Brings the pane in line with the visibility setting and does nothing if it already agrees. The
// page handles scroll places and focus itself in ApplyGlobalViewSetting, which calls this in
// between.
void GUI_GlobalSnapshotSafe::ApplyVisibleSetting()
{
    const bool visible = gGUIMixcore != nullptr && gGUIMixcore->mGlobalSnapshotSafeVisible.Get();
    if (IsVisible(false) == visible)
        return;
    if (visible)
        BringToFront();
    mSnapshotTable->SyncRowCount();
    // A filing window opened from this pane shouldn't stay up once the pane is hidden.
    if (!visible && mOwner != nullptr)
        mOwner->CloseFilingWindow(false);
    SetVisible(visible, true);
    // Called after SetVisible, so that the panel finds the new visibility when it looks.
    GetCurrentPanel()->OnVisibilityChanged();
}

void GUI_GlobalSnapshotSafe::RefreshSnapshotTable()
{
    if (Checked(mSnapshotTable, "mSnapshotTable"))
        mSnapshotTable->Invalidate(false, true);
}

// Turns the panels to the targeted strip. It writes settings and doesn't touch the panes directly,
// so the tab list and the tab observer see the same change.
void GUI_GlobalSnapshotSafe::ShowTargetInRecallSafe()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || gGUIMixcore == nullptr)
        return;
    const EStripType kind = console->GetTargetedStrip().GetType();
    if (kind == eStripType_Input_MicLine || kind == eStripType_Input_FXReturn)
    {
        gGUIMixcore->mGlobalSnapshotSafeTab.Set(eRecallSafePanel_Input);
        // For the two input kinds the kind's own value serves as the tab bits; the output kinds
        // need the table below.
        gGUIMixcore->mRecallSafeInputStripsTab.SetBits(kind);
    }
    else
    {
        gGUIMixcore->mGlobalSnapshotSafeTab.Set(eRecallSafePanel_Output);
        // Indexed by strip kind. Kind 3 gives 8 and kind 7 gives 1; a zero entry, or a kind beyond
        // VCA, leaves the output tabs as they are. Kinds added before VCA would shift the table,
        // so the two have to change together.
        static constexpr int32_t cGroupBits[] = {0, 0, 0, 8, 16, 4, 2, 1, 32};
        const int32_t bits = kind <= eStripType_VCA ? cGroupBits[kind] : 0;
        if (bits != 0)
            gGUIMixcore->mRecallSafeOutputStripsTab.SetBits(bits);
    }
    GetCurrentPanel()->OnTargetChanged();
}

void GUI_GlobalSnapshotSafe::ShowTargetSnapshot()
{
    if (Checked(mSnapshotTable, "mSnapshotTable"))
        mSnapshotTable->OnTargetChanged();
}

void GUI_GlobalSnapshotSafe::RefreshSnapshotControls()
{
    // Each pane is tested on its own, so one that is missing is reported by name and the others
    // are still repainted.
    for (auto [pane, name] : {std::pair<GUI_Pane*, const char*>{mNextButton, "mNextButton"},
                              {mPrevButton, "mPrevButton"},
                              {mSnapshotTable, "mSnapshotTable"},
                              {mSnapshotStore, "mSnapshotStore"}})
        if (Checked(pane, name))
            pane->Invalidate(false, true);
}

// Without a pivot row the list stays where the user scrolled it.
void GUI_GlobalSnapshotSafe::ScrollToCurrent()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const int32_t current =
        console != nullptr ? console->GetImageValue(console->mLastRecalledSnapshotNumber) : 0;
    const int32_t pivot = GUI_SnapshotPivotRow();
    if (current > 0 && pivot >= 0)
    {
        // Scroll value n puts row n on the pivot, since the table itself was moved down. Snapshot
        // 12 is row 11: from a value of 8 the list scrolls by 3.
        if (pivot < cPivotSpan / cRowHeight)
            mListScrollBar->ScrollBy(current - 1 - mListScrollBar->GetValue());
        else
            Cmn_Assert::FailedVerify("pivotIndex < numVisibleRows", "GUI_GlobalSnapshotSafe",
                                     __LINE__);
    }
    // Done even when nothing scrolled, because the new current snapshot changes what the list and
    // the previous and next buttons show.
    RefreshSnapshotControls();
}

void GUI_GlobalSnapshotSafe::PlaceCurrentMarker()
{
    PlaceCurrentMarkerAt(GUI_SnapshotPivotRow());
}

// Lays the list out for a given pivot row, negative for none. It follows the page's PlacePivotRow,
// but the room in the holder is worked out differently because this list always keeps some space
// below its last row.
void GUI_GlobalSnapshotSafe::PlaceCurrentMarkerAt(int32_t inPivotRow)
{
    const int32_t visibleRows = cListHeight / cRowHeight;
    if (inPivotRow < 0)
    {
        mListHolder->SetOffsets(0, cListHeight - cPivotSpan);
        mSnapshotTable->SetPosition({0, 0}, true);
    }
    else if (inPivotRow >= visibleRows)
    {
        Cmn_Assert::FailedVerify("pivotIndex < numVisibleRows", "GUI_GlobalSnapshotSafe", __LINE__);
        // Leaves table, scroll and marker as they were.
        return;
    }
    else
    {
        // Read before the layout changes, since the fallback target below needs the old values.
        const int32_t scroll = mListScrollBar->GetValue();
        const int32_t tableTop = mSnapshotTable->GetPosition().y;
        // The room is the rows above the pivot plus the larger of the rows below it and the usual
        // bottom space. If rows were 40 high and the list 480, pivot 3 would give 120 + max(320,
        // 160) = 440, and pivot 11 would give 440 + max(0, 160) = 600, so near the bottom the
        // usual space takes over.
        mListHolder->SetOffsets(
            0, inPivotRow * cRowHeight +
                   std::max((visibleRows - inPivotRow - 1) * cRowHeight, cListHeight - cPivotSpan));
        mSnapshotTable->SetPosition({0, inPivotRow * cRowHeight}, true);
        const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        const int32_t current =
            console != nullptr ? console->GetImageValue(console->mLastRecalledSnapshotNumber) : 0;
        // Without a recalled snapshot the row already at the pivot's height is kept there: scroll
        // 4, pivot 2 and a table at the top give row 6.
        const int32_t target =
            current > 0 ? current - 1 : scroll + inPivotRow - tableTop / cRowHeight;
        mListScrollBar->ScrollBy(target - mListScrollBar->GetValue());
    }
    mPivotMarker->SetVisible(inPivotRow != -1, true);
}

// The codes are the console option numbers that the page's OnPageCommand passes on; 2 and 96 are
// its chase and pivot-row options. While this pane is hidden only 96 arrives, so the button cases
// run just when their buttons can be seen.
void GUI_GlobalSnapshotSafe::OnConsoleSettingChanged(int32_t inCode)
{
    switch (inCode)
    {
    case 2:
        mChaseMTCButton->Invalidate(false, true);
        break;
    case 4:
        mRecallSafeSwitch->Invalidate(false, true);
        break;
    case 94:
        mMIDISafeButton->Invalidate(false, true);
        break;
    case 95:
        mPlugInSafeButton->Invalidate(false, true);
        break;
    case 96:
        PlaceCurrentMarker();
        break;
    default:
        break;
    }
}

void GUI_GlobalSnapshotSafe::OnHardwareEnvironmentChanged(const CME_HWEnvironment* inEnvironment)
{
    // Both panels are told, not just the one on show, so that changing the tab later finds the
    // other one already adapted.
    for (GUI_RecallSafePanel* panel : mRecallSafePanel)
        if (Checked(panel, "mRecallSafePanel[index]"))
            panel->OnHardwareEnvironmentChanged(inEnvironment);
}

// Covers the hidden panel as well, unlike RefreshCells, which goes to the current panel alone.
void GUI_GlobalSnapshotSafe::RefreshRows()
{
    for (GUI_RecallSafePanel* panel : mRecallSafePanel)
        if (Checked(panel, "mRecallSafePanel[index]"))
            panel->RefreshRows();
}

void GUI_GlobalSnapshotSafe::RefreshCells()
{
    // The undo button depends on whether the two recall-safe copies differ, so it can change
    // whenever the cells do.
    mUndoButton->Invalidate(false, true);
    GetCurrentPanel()->RefreshCells();
}

// Returning false hands the key on to the base page. The shortcuts are those that have a button in
// this pane; new and undo of the main view are not among them.
bool GUI_GlobalSnapshotSafe::OnKeyDown(uint32_t inKey, uint32_t, uint32_t)
{
    if (!GUI_Utilities::IsControlKeyDown())
        return false;
    GUI_ActionButton* button = nullptr;
    switch (inKey)
    {
    case 'R':
        button = mRecallButton;
        break;
    case 'S':
        button = mSnapshotStore;
        break;
    case 107:
        button = mNextButton;
        break;
    case 109:
        button = mPrevButton;
        break;
    default:
        return false;
    }
    // The default case has returned already, so a button has been chosen by now.
    button->Click(0);
    return true;
}

void GUI_GlobalSnapshotSafe::OnPageShown()
{
    GUI_ImagePane::OnPageShown();
    // The pivot row or the current snapshot may have changed while the page was away, so the list
    // is placed again each time it is shown.
    PlaceCurrentMarker();
}

// Finds a child by its member name, matched exactly and with case. The name must not be null, as
// it goes straight to strcmp; an unknown name gives null. A new child has to be added to the table
// to be found.
GUI_Pane* GUI_GlobalSnapshotSafe::GetNamedPane(const char* inName) const
{
    const struct
    {
        const char* name;
        GUI_Pane* pane;
    } panes[] = {
        {"mSnapshotTable", mSnapshotTable},
        {"mPivotMarker", mPivotMarker},
        {"mNextButton", mNextButton},
        {"mPrevButton", mPrevButton},
        {"mChaseMTCButton", mChaseMTCButton},
        {"mRecallButton", mRecallButton},
        {"mSnapshotStore", mSnapshotStore},
        {"mTabs", mTabs},
        {"mRecallSafeSwitch", mRecallSafeSwitch},
        {"mUndoButton", mUndoButton},
        {"mMIDISafeButton", mMIDISafeButton},
        {"mPlugInSafeButton", mPlugInSafeButton},
        {"mFilingButton", mFilingButton},
    };
    for (const auto& entry : panes)
        if (std::strcmp(entry.name, inName) == 0)
            return entry.pane;
    return nullptr;
}
