// The Snapshots page following the console: its hooks, the mode alerts, the configuration's
// scope buttons, and the page's keys and wheel.
#include "GUI/Pages/Snapshots/GUIPage_Snapshots.h"

#include "GUI/Pages/Snapshots/GUI_DataScopeButton.h"
#include "GUI/Pages/Snapshots/GUI_GlobalSnapshotSafe.h"
#include "GUI/Pages/Snapshots/GUI_LargeSnapshotDisplay.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotActions.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotMIDI.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotNote.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotTable.h"
#include "GUI/Strips/GUI_StripsPane.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"
#include "Mixcore/Public/Strips/DM_StripControlTypes.h"
#include "Platform/GUI/Plt_WindowMessages.h"

namespace
{
constexpr int32_t cHardwareInsertFeature = 20;
constexpr int32_t cSnapshotsOptionMuteGroupLockout = 0;
constexpr int32_t cSnapshotsOptionChasingTimeCode = 2;
constexpr int32_t cSnapshotsOptionSystemDisabled = 3;
constexpr int32_t cSnapshotsOptionFrameRate = 85;
constexpr int32_t cSnapshotsOptionTimeCodeMode = 88;
constexpr int32_t cSnapshotsOptionSelectButtonMode = 6;
constexpr int32_t cSnapshotsOptionAuxPairLinked = 57;
constexpr int32_t cSnapshotsOptionSafeSwitchMode = 67;
constexpr int32_t cSnapshotsOptionMoreOptions = 135;
constexpr int32_t cSnapshotsOptionPivotRow = 96;
constexpr int32_t cSnapshotsOptionTapTempoFormat = 131;
constexpr int32_t cSnapshotsOptionTapTempoEnabled = 132;
// The strip options of this kind change what the overview's rows show.
constexpr int32_t cStripOptionKind = 4;

// Accepts null, so a hook can name a pane without testing whether it has been built.
void Redraw(GUI_Pane* inPane)
{
    if (inPane != nullptr)
        inPane->Invalidate(false, true);
}
} // namespace

// Null entries are skipped, as in Redraw, so one list serves whether or not each button exists.
// The buttons go through Refresh and not through Invalidate as the panes do.
void GUIPage_Snapshots::UpdateButtons(std::initializer_list<GUI_Pane*> inButtons)
{
    for (GUI_Pane* button : inButtons)
        if (button != nullptr)
            button->Refresh(false);
}

// The single edit button and the absolute/relative pair take turns: edit mode on hides the first
// and shows the other two. The three pointers are used untested, so the page must be built before
// the call; OnEditModeChanged makes sure of that by testing mRoot.
void GUIPage_Snapshots::ShowEditButtons(bool inEditMode)
{
    mSnapshotEdit->SetVisible(!inEditMode, true);
    mAbsoluteEdit->SetVisible(inEditMode, true);
    mRelativeEdit->SetVisible(inEditMode, true);
}

// RefreshPanes deals with the main view. The recall-safe rows and cells are refreshed even while
// the global pane is hidden, because the whole console may have changed; the rows come before the
// cells that stand in them.
void GUIPage_Snapshots::OnConsoleRefresh()
{
    RefreshPanes();
    if (mGlobalSnapshotSafePane != nullptr)
    {
        mGlobalSnapshotSafePane->RefreshRows();
        mGlobalSnapshotSafePane->RefreshCells();
    }
}

void GUIPage_Snapshots::OnSnapshotListChanged()
{
    if (mSnapshotTable == nullptr)
        return;
    // Only the view on show is brought up to date. IsGlobalViewShown is false for a null pane, so
    // the pane may be used here without a test of its own.
    if (IsGlobalViewShown())
    {
        mGlobalSnapshotSafePane->GetTable()->SyncRowCount();
        mGlobalSnapshotSafePane->RefreshSnapshotControls();
        return;
    }
    // The row count is settled before the repaint, so that the table doesn't draw rows for a list
    // length that no longer holds.
    mSnapshotTable->SyncRowCount();
    mSnapshotTable->Invalidate(false, true);
    Redraw(mStripsPane);
    Redraw(mSnapshotName);
    Redraw(mSnapshotNote);
    Redraw(mSnapshotXFadeTime);
    Redraw(mDataScopePane);
    mSnapshotMIDIPlugIns->Update();
    UpdateButtons({mNextButton, mPrevButton, mIncXFadeTime, mDecXFadeTime, mSnapshotPropagate,
                   mSnapshotEdit, mAbsoluteEdit, mRelativeEdit, mSnapshotDelete, mSnapshotStore,
                   mSnapshotClear, mDataScopeNoneButton, mDataScopeAllButton, mSnapshotNew,
                   mSnapshotDuplicate, mSnapshotRecall});
}

// The argument is ignored and RefreshPanes passes null for it, so this can be called at any time
// to bring the view in line with the console's present target. It stops at the first test until
// the table exists, which is what allows the untested pointers further down.
void GUIPage_Snapshots::OnSnapshotTargetChanged(const DM_SnapshotTarget*)
{
    if (mSnapshotTable == nullptr)
        return;
    // While the global view is on show its list alone follows the target; the main view's panes
    // are left as they are.
    if (IsGlobalViewShown())
    {
        mGlobalSnapshotSafePane->ShowTargetSnapshot();
        return;
    }
    mSnapshotTable->OnTargetChanged();
    Redraw(mStripsPane);
    Redraw(mSnapshotNumber);
    mSnapshotName->OnTargetChanged();
    mSnapshotNote->GetNoteText()->OnTargetChanged();
    // Closed before the update, so that an editor opened under the previous target doesn't stay
    // open across the change.
    mSnapshotMIDIPlugIns->CloseEditor();
    mSnapshotMIDIPlugIns->Update();
    Redraw(mSnapshotXFadeTime);
    UpdateButtons({mIncXFadeTime, mDecXFadeTime, mSnapshotPropagate, mPreviewMode, mSnapshotEdit,
                   mSnapshotDelete, mSnapshotRecall, mSnapshotDuplicate, mSnapshotStore,
                   mSnapshotClear, mSnapshotNew, mDataScopeAllButton, mDataScopeNoneButton});
    Redraw(mDataScopePane);
}

// The position passed in isn't used; HoldCurrentAtPivot reads the last recalled number from the
// console. The main list is scrolled even when the global view covers it, while the global list is
// scrolled here only when shown.
void GUIPage_Snapshots::OnSnapshotPositionChanged(int32_t)
{
    HoldCurrentAtPivot();
    Redraw(mSnapshotTable);
    Redraw(mSnapshotNumber);
    Redraw(mSnapshotName);
    UpdateButtons({mNextButton, mPrevButton});
    if (IsGlobalViewShown())
        mGlobalSnapshotSafePane->ScrollToCurrent();
}

// Both lists reread their cells, the hidden one too, so that switching views doesn't bring up
// texts in an earlier format.
void GUIPage_Snapshots::RereadListCells()
{
    if (mSnapshotTable != nullptr)
        mSnapshotTable->RereadCells();
    if (mGlobalSnapshotSafePane != nullptr)
        mGlobalSnapshotSafePane->GetTable()->RereadCells();
}

// Scrolls the main list so that the last recalled snapshot stands on the pivot row. PlacePivotRow
// has moved the table down by the pivot's rows, so a scroll value of n puts row n, counted from 0,
// on the pivot.
void GUIPage_Snapshots::HoldCurrentAtPivot()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || mSnapshotListScrollBar == nullptr || mSnapshotTable == nullptr)
        return;
    const int32_t current = console->GetImageValue(console->mLastRecalledSnapshotNumber);
    const int32_t pivot = GUI_SnapshotPivotRow();
    // ScrollBy takes a distance, hence the subtraction of the present value. Snapshot 7 is row 6:
    // with the list at 2 it scrolls by 4. Nothing moves when no snapshot has been recalled (0),
    // when there is no pivot row (negative), or when the pivot lies below the visible rows.
    if (current > 0 && pivot >= 0 && pivot < mSnapshotTable->VisibleRows())
        mSnapshotListScrollBar->ScrollBy(current - 1 - mSnapshotListScrollBar->GetValue());
}

// Lays the list out for the pivot row now set. A negative pivot puts the table back at the top
// with no extra room; a valid one shifts the table down and scrolls so that the right snapshot
// meets the marker.
void GUIPage_Snapshots::PlacePivotRow()
{
    if (mSnapshotTable == nullptr || mTableHolder == nullptr)
        return;
    const int32_t pivot = GUI_SnapshotPivotRow();
    const int32_t visibleRows = cListSize.cy / GUI_SnapshotTable::cRowHeight;
    if (pivot < 0)
    {
        mTableHolder->SetOffsets(0, 0);
        mSnapshotTable->SetPosition({0, 0}, true);
    }
    else if (pivot >= visibleRows)
    {
        // A pivot below the visible rows is reported and the layout stays as it was, marker
        // included.
        Cmn_Assert::FailedVerify("pivotIndex < numVisibleRows", __FILE__, __LINE__);
        return;
    }
    else
    {
        // Scroll value and table position are read before the layout changes, since the fallback
        // target below is worked out from the old arrangement.
        const int32_t scroll = mSnapshotListScrollBar->GetValue();
        const int32_t tableTop = mSnapshotTable->GetPosition().y;
        // The holder is taller than the list by the rows below the pivot, so that the last
        // snapshot can stand at the pivot too.
        mTableHolder->SetOffsets(0, (visibleRows - 1) * GUI_SnapshotTable::cRowHeight);
        // With ten visible rows and the pivot at row 3, the table starts three rows down and six
        // rows of room remain after it: together nine, the visible rows less one.
        mSnapshotTable->SetPosition({0, pivot * GUI_SnapshotTable::cRowHeight}, true);
        const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        const int32_t current =
            console != nullptr ? console->GetImageValue(console->mLastRecalledSnapshotNumber) : 0;
        // With a recalled snapshot, its row goes to the pivot. Without one, the row already lying
        // at that height stays there, so the list doesn't seem to jump: at scroll 5 with the table
        // at the top and the pivot at 3, row 8 is at that height, and 5 + 3 - 0 gives 8. If the
        // table already stood three rows down and the pivot moves to 5, the result is 5 + 5 - 3 =
        // 7.
        const int32_t target =
            current > 0 ? current - 1 : scroll + pivot - tableTop / GUI_SnapshotTable::cRowHeight;
        mSnapshotListScrollBar->ScrollBy(target - mSnapshotListScrollBar->GetValue());
    }
    if (mPivotMarker != nullptr)
        mPivotMarker->SetVisible(pivot != -1, true);
}

void GUIPage_Snapshots::OnSnapshotStateChanged(uint8_t)
{
    Redraw(mSnapshotTable);
    Redraw(mSnapshotNumber);
    Redraw(mSnapshotName);
}

void GUIPage_Snapshots::OnSnapshotScopeChanged(const DM_SnapshotStripScope*)
{
    Redraw(mStripsPane);
}

// A repaint is enough for the scope buttons, because GUI_DataScopeButton::GetValue reads the
// console's edited scope afresh and keeps no copy.
void GUIPage_Snapshots::OnSnapshotDataScopeChanged(const DM_SnapshotDataTypeScope*)
{
    Redraw(mDataScopePane);
    Redraw(mStripsPane);
}

// A null mRoot means the page has no panes yet, and the notice is dropped. The alert is made the
// first time edit mode comes on and then kept, so later changes only open and close the same
// object.
void GUIPage_Snapshots::OnEditModeChanged(bool inOn)
{
    if (mRoot == nullptr)
        return;
    ShowEditButtons(inOn);
    if (inOn)
    {
        mRoot->Invalidate(false, true);
        if (mEditModeAlert == nullptr)
            mEditModeAlert = new GUI_SnapshotEditModeAlert;
        mEditModeAlert->Open();
    }
    else if (mEditModeAlert != nullptr)
        mEditModeAlert->Close();
    UpdateButtons({mSnapshotPropagate, mSnapshotRecall, mSnapshotStore, mSnapshotNew,
                   mSnapshotDelete, mSnapshotClear, mSnapshotDuplicate, mNextButton, mPrevButton});
}

// Works like OnEditModeChanged, with an overlay besides the alert. The IsOpen tests let the same
// state be announced twice without opening or closing the alert a second time.
void GUIPage_Snapshots::OnPropagateModeChanged(bool inOn)
{
    if (mRoot == nullptr)
        return;
    if (inOn)
    {
        mRoot->Invalidate(false, true);
        mPropagateOverlay->SetVisible(true, true);
        if (mPropagateModeAlert == nullptr)
            mPropagateModeAlert = new GUI_SnapshotPropagateModeAlert;
        if (!mPropagateModeAlert->IsOpen())
            mPropagateModeAlert->Open();
    }
    else
    {
        mPropagateOverlay->SetVisible(false, true);
        if (mPropagateModeAlert != nullptr && mPropagateModeAlert->IsOpen())
            mPropagateModeAlert->Close();
    }
    UpdateButtons({mSnapshotPropagate, mSnapshotEdit, mAbsoluteEdit, mRelativeEdit, mSnapshotRecall,
                   mSnapshotStore, mSnapshotNew, mSnapshotDelete, mSnapshotClear,
                   mSnapshotDuplicate, mNextButton, mPrevButton});
    // The plug-ins scope button is disabled while propagate mode is active and draws itself faded
    // then, so the scope pane has to be repainted on both changes.
    Redraw(mDataScopePane);
}

void GUIPage_Snapshots::OnMIDIRecordingChanged()
{
    // This test can't be left to UpdateButtons and Redraw: GetRecordButton is called on the pane
    // before either of them sees a pointer.
    if (mSnapshotMIDIPlugIns == nullptr)
        return;
    UpdateButtons({mSnapshotMIDIPlugIns->GetRecordButton()});
    Redraw(mSnapshotMIDIPlugIns);
}

void GUIPage_Snapshots::OnStripSwitchChanged(DM_StripType inStrip, int32_t inControl, uint8_t)
{
    if (mStripsPane != nullptr)
        mStripsPane->OnStripBoolControlChanged(inStrip, inControl);
    // Among the strip switches, only Safe makes the recall-safe cells refresh, and only while they
    // can be seen.
    if (inControl == eBoolControlType_Safe && IsGlobalViewShown())
        mGlobalSnapshotSafePane->RefreshCells();
}

void GUIPage_Snapshots::OnStripLevelChanged(DM_StripType inStrip, int32_t inControl)
{
    if (mStripsPane != nullptr)
        mStripsPane->OnStripIntControlChanged(inStrip, inControl);
}

// Both strips are refreshed, the one that lost the target and the one that gained it; otherwise
// the old strip would keep its mark.
void GUIPage_Snapshots::OnInputTargetChanged(DM_StripType inPrevious, DM_StripType inNext)
{
    if (mStripsPane == nullptr)
        return;
    mStripsPane->RefreshStrip(inPrevious);
    mStripsPane->RefreshStrip(inNext);
    // ShowTargetInRecallSafe writes the tab settings, so it is held back while the global view is
    // hidden. ApplyGlobalViewSetting calls it when that view is opened, which makes up for targets
    // chosen meanwhile.
    if (IsGlobalViewShown())
        mGlobalSnapshotSafePane->ShowTargetInRecallSafe();
}

void GUIPage_Snapshots::OnOutputTargetChanged(DM_StripType inPrevious, DM_StripType inNext)
{
    OnInputTargetChanged(inPrevious, inNext);
}

void GUIPage_Snapshots::OnMuteGroupsChanged()
{
    if (mStripsPane != nullptr)
        mStripsPane->RefreshMuteGroups();
}

void GUIPage_Snapshots::RefreshStripPanes()
{
    if (mStripsPane == nullptr)
        return;
    // The overview's input banks show what the layout puts in each place now.
    mStripsPane->ApplyInputStripLayout();
    // Comes after the layout, so that the strips are refreshed in their new places.
    mStripsPane->RefreshAll();
}

void GUIPage_Snapshots::OnFastBlink(bool)
{
    if (mStripsPane != nullptr)
        mStripsPane->RefreshButtons();
}

// Changes of another option kind don't touch the overview and are dropped.
void GUIPage_Snapshots::OnInputSwitchChanged(int32_t inKind, int32_t)
{
    if (inKind == cStripOptionKind && mStripsPane != nullptr)
        mStripsPane->RefreshAll();
}

void GUIPage_Snapshots::OnStripDisplayFlagChanged()
{
    Redraw(mStripsPane);
}

void GUIPage_Snapshots::OnSlowBlink(bool)
{
    if (mStripsPane != nullptr)
        mStripsPane->RefreshButtons();
    UpdateButtons({mAbsoluteEdit, mRelativeEdit, mSnapshotPropagate, mPreviewMode, mSnapshotEdit});
}

// Turns a changed console option into the smallest refresh that covers it. The global pane gets
// the code first, then the page handles the same code for its own panes; for the pivot row both
// lists are therefore placed again, whichever view is showing. Codes without a case do nothing on
// the page.
void GUIPage_Snapshots::OnPageCommand(int32_t inCode)
{
    // The global view keeps its own list at the pivot row even while hidden.
    if (mGlobalSnapshotSafePane != nullptr &&
        (IsGlobalViewShown() || inCode == cSnapshotsOptionPivotRow))
        mGlobalSnapshotSafePane->OnConsoleSettingChanged(inCode);
    switch (inCode)
    {
    case cSnapshotsOptionPivotRow:
        PlacePivotRow();
        return;
    // The lockout needs the strips and the mute groups refreshed, in the same order as in
    // RefreshPanes.
    case cSnapshotsOptionMuteGroupLockout:
        RefreshStripPanes();
        OnMuteGroupsChanged();
        return;
    case cSnapshotsOptionSelectButtonMode:
        RefreshStripPanes();
        return;
    case cSnapshotsOptionAuxPairLinked:
    case cSnapshotsOptionSafeSwitchMode:
    case cSnapshotsOptionMoreOptions:
        Redraw(mStripsPane);
        return;
    case cSnapshotsOptionChasingTimeCode:
        UpdateButtons({mChaseMTCButton});
        return;
    // The whole page is repainted because controls look at the disabled state while drawing; the
    // scope buttons, for example, choose their alpha in OnDraw.
    case cSnapshotsOptionSystemDisabled:
        if (mRoot != nullptr)
            mRoot->Invalidate(false, true);
        return;
    case cSnapshotsOptionFrameRate:
    case cSnapshotsOptionTimeCodeMode:
    // The tempo column shows only while tap tempo is on, in its format.
    case cSnapshotsOptionTapTempoFormat:
    case cSnapshotsOptionTapTempoEnabled:
        // A repaint alone isn't enough here, since the cells have to be read again in the new
        // format.
        RereadListCells();
        Redraw(mSnapshotMIDIPlugIns);
        return;
    default:
        return;
    }
}

// The environment may be null: LayOutScopeButtons then falls back on the console's current one.
// The global pane is told even while hidden, so its panels fit the hardware when it is opened.
void GUIPage_Snapshots::OnHWEnvironmentChanged(const CME_HWEnvironment* inEnvironment)
{
    RefreshStripPanes();
    LayOutScopeButtons(inEnvironment);
    if (mGlobalSnapshotSafePane != nullptr)
        mGlobalSnapshotSafePane->OnHardwareEnvironmentChanged(inEnvironment);
}

// Chooses which scope buttons to show for this console. VCA and Matrix each have a narrow and a
// wide button at overlapping places, and exactly one of each pair must be visible. Buttons for the
// other bits, apart from ZK and H/W Insert, keep their visibility.
void GUIPage_Snapshots::LayOutScopeButtons(const CME_HWEnvironment* inEnvironment)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    const bool hasZK = console->GetNumberStrips(eStripType_Output_ZK) >= 1;
    // Held in a local so that the reference on the next line has an object that lasts to the end
    // of the function.
    const CME_HWEnvironment current = console->GetImageValue(console->mCurrentHWEnvironment);
    const CME_HWEnvironment& environment = inEnvironment != nullptr ? *inEnvironment : current;
    const bool hasInserts = environment.FeatureIsSupported(cHardwareInsertFeature);
    for (GUI_DataScopeButton* scope : mScopeButtons)
    {
        // The place table uses widths of 58 and 116, so anything above 58 is a wide variant.
        const bool wide = scope->GetWidth() > 58;
        switch (scope->GetBit())
        {
        case eSnapshotScopeBit_Matrix:
            // With ZK strips the narrow button shows (false != true) and leaves room for ZK on its
            // right; without them the wide one shows (true != false) and fills both places.
            scope->SetVisible(wide != hasZK, true);
            break;
        case eSnapshotScopeBit_ZK:
            scope->SetVisible(hasZK, true);
            break;
        case eSnapshotScopeBit_HWInsert:
            scope->SetVisible(hasInserts, true);
            break;
        case eSnapshotScopeBit_VCA:
            // The same choice, made by the insert feature: the wide VCA button covers the place
            // where the H/W Insert button would stand.
            scope->SetVisible(wide != hasInserts, true);
            break;
        default:
            break;
        }
    }
}

// Brings the whole main view in line with the console by calling the hooks themselves; the null
// and 0 are placeholders that those hooks ignore. The row count is synced first, because the later
// steps scroll the list.
void GUIPage_Snapshots::RefreshPanes()
{
    if (mSnapshotTable == nullptr)
        return;
    mSnapshotTable->SyncRowCount();
    OnSnapshotTargetChanged(nullptr);
    OnSnapshotPositionChanged(0);
    PlacePivotRow();
    CGUIPage::RefreshPanes();
    RefreshStripPanes();
    OnMuteGroupsChanged();
}

void GUIPage_Snapshots::OnMeterData()
{
    if (mStripsPane != nullptr)
        mStripsPane->RefreshMeters();
}

// ---- Keys

bool GUIPage_Snapshots::OnKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags)
{
    // The global pane is asked first and the base page gets what it refuses. The shortcuts below
    // are skipped, so a key can't press a button of the covered main view.
    if (IsGlobalViewShown())
        return mGlobalSnapshotSafePane->OnKeyDown(inKey, inRepeat, inFlags) ||
               CGUIPage::OnKeyDown(inKey, inRepeat, inFlags);
    if (GUI_Utilities::IsControlKeyDown())
    {
        GUI_ActionButton* button = nullptr;
        switch (inKey)
        {
        case 'N':
            button = mSnapshotNew;
            break;
        case 'R':
            button = mSnapshotRecall;
            break;
        case 'S':
            button = mSnapshotStore;
            break;
        case 'U':
            button = mSnapshotUndo;
            break;
        case kVK_Add:
            button = mNextButton;
            break;
        case kVK_Subtract:
            button = mPrevButton;
            break;
        default:
            break;
        }
        if (button != nullptr)
        {
            // The key presses the button itself, so it runs the action attached to that button and
            // not a second copy of it. If the button doesn't exist, the key goes on to the base
            // page.
            button->Click(0);
            return true;
        }
    }
    return CGUIPage::OnKeyDown(inKey, inRepeat, inFlags);
}

bool GUIPage_Snapshots::OnWheel(int32_t inScrollCode, bool inShift, bool inControl)
{
    if (IsGlobalViewShown())
        return CGUIPage::OnWheel(inScrollCode, inShift, inControl);
    // Sideways scrolling moves the focus from the snapshot list to the MIDI and plug-in lists, but
    // only if the list has it. Up and down don't scroll: each sends a command that moves the
    // target by one snapshot. Everything else, sideways scrolling without that focus included,
    // goes to the base page.
    if ((inScrollCode == eGUI_Scroll_Left || inScrollCode == eGUI_Scroll_Right) &&
        GUI_KeyHandler::GetFocused() == mSnapshotTable && mSnapshotMIDIPlugIns != nullptr)
        mSnapshotMIDIPlugIns->FocusFirstRow();
    else if (inScrollCode == eGUI_Scroll_Up)
        GUI_SendSnapshotCommand(eSnapshotCommand_TargetPrevious);
    else if (inScrollCode == eGUI_Scroll_Down)
        GUI_SendSnapshotCommand(eSnapshotCommand_TargetNext);
    else
        return CGUIPage::OnWheel(inScrollCode, inShift, inControl);
    return true;
}
