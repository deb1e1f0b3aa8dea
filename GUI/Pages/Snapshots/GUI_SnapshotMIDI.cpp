/*
 * Shows what the target snapshot holds, either its MIDI messages or its plug-ins, in two lists
 * built once at the same place and swapped by visibility. A GUI setting decides which one is
 * shown: the list switch writes it, and the observers on it and on the hex setting lead to Update.
 * Update is the central step: it reads the target and its counts, then sets buttons, rows and
 * scroll bars to match. Collapsing or expanding places the lists anew and then runs Update as
 * well.
 */
#include "GUI/Pages/Snapshots/GUI_SnapshotMIDI.h"

#include "GUI/Client/GUI_PropertyActions.h"
#include "GUI/Pages/Snapshots/GUI_MIDIEditorPane.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotMIDITable.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotPlugInTable.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotState.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotsAddMIDI.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"

namespace
{
constexpr int32_t cHexBitmap = -449;
constexpr int32_t cRecordBitmap = -447;
constexpr int32_t cAddBitmap = -448;
constexpr Plt_Point cListSwitchPosition{49, 6};
constexpr int32_t cButtonsTop = 1;
constexpr int32_t cMIDIScrollBarWidth = 22;

// This and the next two functions give null while gGUIMixcore doesn't exist, so callers must check
// the result or accept a null setting.
GUI_SettingValue<bool>* MIDICollapsedSetting()
{
    return gGUIMixcore != nullptr ? &gGUIMixcore->mSnapshotMIDICollapsed : nullptr;
}

GUI_SettingValue<bool>* ShowMIDISetting()
{
    return gGUIMixcore != nullptr ? &gGUIMixcore->mDisplayMIDINotFXPresets : nullptr;
}

GUI_SettingValue<bool>* HexSetting()
{
    return gGUIMixcore != nullptr ? &gGUIMixcore->mDisplayMIDIInHex : nullptr;
}

// The hex button: a release toggles the setting, which it shows.
class GUI_MIDIHexAction : public GUI_ButtonAction
{
public:
    void OnRelease() override
    {
        if (GUI_SettingValue<bool>* hex = HexSetting())
            hex->Set(!hex->Get());
    }
    // Reads the setting each time instead of keeping a copy, so the button follows a change made
    // elsewhere too.
    int32_t GetState() override
    {
        const GUI_SettingValue<bool>* hex = HexSetting();
        return hex != nullptr && hex->Get() ? 1 : 0;
    }
};

// Recording needs a target that takes more messages; it can always be switched off.
class GUI_MIDIRecordAction : public GUI_BoolPropertyAction
{
public:
    explicit GUI_MIDIRecordAction(DM_Property<bool>* inRecording)
        : GUI_BoolPropertyAction(inRecording, false, false)
    {
    }
    bool IsDisabled() override
    {
        DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        if (console == nullptr)
            return true;
        // Must come before the target checks: otherwise a recording that fills the snapshot, or a
        // target that gets locked meanwhile, would leave no way to switch it off.
        if (console->GetImageValue(DM_IsRecordingMIDI(*console)))
            return false;
        const int32_t target = console->GetImageValue(console->mCurrentSnapshot).mValue;
        DM_SnapshotsLock lock;
        // Target 0 means that there is none, and it disables the button without looking up a
        // record.
        const DM_Snapshot* snapshot = target != 0 ? console->GetSnapshotRecord(target) : nullptr;
        return snapshot == nullptr || snapshot->IsLocked() ||
               snapshot->GetNumberMIDIMsgs() >= GUI_SnapshotMIDI::cMaxMIDIMessages;
    }
};
} // namespace

// ---- List switch

GUI_SnapshotListSwitch::GUI_SnapshotListSwitch(CGUIPage* inOwner, GUI_Pane* inParent,
                                               Plt_Point inPosition)
    : GUI_MultiStatePane(inOwner, inParent, inPosition, {0, 0}, cBitmap, 2, true)
{
}

// State 0 is the MIDI side and 1 the plug-in side. A missing setting counts as MIDI, as it does in
// the pane's Update.
int32_t GUI_SnapshotListSwitch::GetState()
{
    const GUI_SettingValue<bool>* midi = ShowMIDISetting();
    return midi != nullptr && !midi->Get() ? 1 : 0;
}

bool GUI_SnapshotListSwitch::OnLButtonDown(uint32_t, int32_t inX, int32_t)
{
    // The side pressed decides, not the present state, so pressing the side already shown keeps
    // it. A press exactly at cMIDIPartRight still counts as MIDI.
    if (GUI_SettingValue<bool>* midi = ShowMIDISetting())
        midi->Set(inX <= cMIDIPartRight);
    Update(false);
    return true;
}

// ---- The pane

GUI_SnapshotMIDI::GUI_SnapshotMIDI(CGUIPage* inOwner, GUI_Pane* inParent,
                                   Plt_Point inCollapsedPosition, Plt_Size inCollapsedSize,
                                   GUI_Pane* inCompanion, GUI_Pane* inEditorParent)
    : GUI_CollapsiblePane(inOwner, inParent, inCollapsedPosition, inCollapsedSize, inCompanion,
                          inCollapsedPosition, inCollapsedSize, cLargePosition, cLargeSize,
                          MIDICollapsedSetting()),
      mShowObserver(ShowMIDISetting(), this, &GUI_SnapshotMIDI::Update),
      mHexObserver(HexSetting(), this, &GUI_SnapshotMIDI::Update)
{
    mListSwitch = new GUI_SnapshotListSwitch(inOwner, this, cListSwitchPosition);
    BuildButtons();
    const int32_t width = GetWidth() - 9;
    // Each scroller must exist before its list, which is created inside it, and before the bar
    // that is attached to it.
    mMIDIScroller = new GUI_ScrollPane(inOwner, this, cListPosition, {width, GetHeight() - 40});
    mMIDIList = new GUI_SnapshotMIDITable(inOwner, mMIDIScroller, width, this, inEditorParent);
    mMIDIScrollBar = new GUI_VScrollBar(inOwner, this, {GetWidth() - 25, 33},
                                        {cMIDIScrollBarWidth, GetHeight() - 35});
    mMIDIScrollBar->AttachScrollPane(mMIDIScroller);
    mPlugInScroller = new GUI_ScrollPane(inOwner, this, cListPosition, {width, GetHeight() - 40});
    mPlugInList = new GUI_SnapshotPlugInTable(inOwner, mPlugInScroller, width, this);
    mPlugInScrollBar = new GUI_VScrollBar(inOwner, this, {GetWidth() - 25, 33},
                                          {cMIDIScrollBarWidth, GetHeight() - 35});
    mPlugInScrollBar->AttachScrollPane(mPlugInScroller);
    // Last, because Update uses both lists, both bars and all the buttons without checking them
    // for null.
    Update();
}

void GUI_SnapshotMIDI::BuildButtons()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    mHexButton = new GUI_ActionButton(mOwner, this, {328, cButtonsTop}, cHexBitmap,
                                      new GUI_MIDIHexAction, 2, false);
    mRecordButton = new GUI_ActionButton(
        mOwner, this, {361, cButtonsTop}, cRecordBitmap,
        new GUI_MIDIRecordAction(console != nullptr ? &DM_IsRecordingMIDI(*console) : nullptr), 2,
        false);
    // The action, button and popup need each other: the button takes the action, the popup is
    // placed in the button, and the action is given the popup last through mPane.
    auto* enabled = new GUI_PopupEnabledAction;
    mAddButton =
        new GUI_ActionButton(mOwner, this, {394, cButtonsTop}, cAddBitmap, enabled, 2, false);
    mAddPopup = new GUI_SnapshotsAddMIDI(mOwner, mAddButton, {2, 2},
                                         {mAddButton->GetWidth() - 4, mAddButton->GetHeight() - 4});
    enabled->mPane = mAddPopup;
    // Hidden until Update, at the end of the constructor, decides which of them belong to the list
    // shown.
    for (GUI_Pane* button :
         {static_cast<GUI_Pane*>(mHexButton), static_cast<GUI_Pane*>(mRecordButton),
          static_cast<GUI_Pane*>(mAddButton)})
        button->SetVisible(false, false);
}

// Counts whole rows, as the division drops a partly visible one. One row more than this brings up
// the scroll bar.
int32_t GUI_SnapshotMIDI::ListPage() const
{
    return (GetHeight() - 40) / GUI_SnapshotRowList::cRowHeight;
}

void GUI_SnapshotMIDI::Update()
{
    const GUI_SettingValue<bool>* midi = ShowMIDISetting();
    mShowMIDI = midi == nullptr || midi->Get();
    // Compared before the visibility changes below, which would hide the difference. Only a real
    // switch clears the selections; an update for new rows or another target leaves them to the
    // lists.
    const bool switched = mMIDIScroller->IsVisible(false) != mShowMIDI;
    if (switched)
    {
        mMIDIList->ClearSelection();
        mPlugInList->ClearSelection();
    }
    mMIDIScroller->SetVisible(mShowMIDI, false);
    mPlugInScroller->SetVisible(!mShowMIDI, false);
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const int32_t target =
        console != nullptr ? console->GetImageValue(console->mCurrentSnapshot).mValue : 0;
    // Both stay 0 without a target, which empties the shown list without a report. The counts are
    // copied under the lock, and the lists are updated after it is released.
    int32_t midiCount = 0;
    int32_t plugInCount = 0;
    if (console != nullptr && target != 0)
    {
        DM_SnapshotsLock lock;
        if (const DM_Snapshot* snapshot = console->GetSnapshotRecord(target))
        {
            midiCount = static_cast<int32_t>(snapshot->GetNumberMIDIMsgs());
            plugInCount = static_cast<int32_t>(snapshot->GetNumberPlugIns());
        }
        else
            Cmn_Assert::FailedVerify("snapshot", __FILE__, __LINE__);
    }
    mHexButton->SetVisible(mShowMIDI, false);
    mRecordButton->SetVisible(mShowMIDI, false);
    mAddButton->SetVisible(true, false);
    if (mShowMIDI)
    {
        UpdateList(mMIDIList, mMIDIScrollBar, midiCount, target);
        // UpdateList handles just the shown list's bar, so the other one has to be hidden here.
        // The hidden list keeps its old row count until it is shown again.
        mPlugInScrollBar->SetVisible(false, false);
    }
    else
    {
        UpdateList(mPlugInList, mPlugInScrollBar, plugInCount, target);
        mMIDIScrollBar->SetVisible(false, false);
    }
    // Set after UpdateList, which compares the new target with the previous one. With target 3
    // still shown, going from 4 rows to 5 moves the key focus to the list; changing from target 3
    // to 7 doesn't.
    mLastSnapshot = target;
    Invalidate(false, true);
}

void GUI_SnapshotMIDI::UpdateList(GUI_SnapshotRowList* inList, GUI_VScrollBar* inBar,
                                  int32_t inRows, int32_t inTarget)
{
    // A row more for the snapshot shown already: one was just added here.
    if (inList->GetRowCount() < inRows && inTarget == mLastSnapshot)
        GUI_KeyHandler::SetFocus(inList);
    // Must follow the check above, which needs the old row count.
    inList->SetRowCount(inRows);
    inBar->SetVisible(inRows > ListPage(), false);
}

// Does nothing while the plug-in list is shown or no editor exists, so it can be called at any
// time after construction.
void GUI_SnapshotMIDI::CloseEditor()
{
    if (mShowMIDI && mMIDIList->GetEditor() != nullptr)
        mMIDIList->GetEditor()->Close();
}

// Takes the key focus only if the shown list has a row to select; with an empty list the focus
// stays where it was.
void GUI_SnapshotMIDI::FocusFirstRow()
{
    GUI_SnapshotRowList* list = nullptr;
    if (mShowMIDI && mMIDIList->GetRowCount() > 0)
        list = mMIDIList;
    else if (!mShowMIDI && mPlugInList->GetRowCount() > 0)
        list = mPlugInList;
    if (list == nullptr)
        return;
    GUI_KeyHandler::SetFocus(list);
    list->SelectOnly(0);
}

void GUI_SnapshotMIDI::ReturnKeyFocus()
{
    if (mFocusReturn != nullptr)
        GUI_KeyHandler::SetFocus(mFocusReturn);
}

// The base call goes first because PlaceLists measures the pane and asks IsCollapsed. Update goes
// last because the need for a scroll bar depends on the new height.
void GUI_SnapshotMIDI::SetExpanded(bool inSmall)
{
    GUI_CollapsiblePane::SetExpanded(inSmall);
    PlaceLists();
    Update();
}

void GUI_SnapshotMIDI::PlaceLists()
{
    if (mMIDIScroller == nullptr)
        return;
    const int32_t width = GetWidth() - 9;
    // The expanded pane gives up two pixels more: a height of 200 leaves 160 when collapsed and
    // 158 when expanded.
    const int32_t height = GetHeight() - (IsCollapsed() ? 40 : 42);
    const Plt_Point origin = GetOrigin();
    for (GUI_ScrollPane* scroller : {mMIDIScroller, mPlugInScroller})
    {
        // MoveTo is given the pane's origin plus the offset, unlike the constructors, which take
        // the offset within the parent alone.
        scroller->MoveTo(origin.x + cListPosition.x, origin.y + cListPosition.y);
        scroller->SetSize(width, height);
    }
    mMIDIList->SetListWidth(width);
    mPlugInList->SetListWidth(width);
    // The offsets 25, 33 and 35 repeat those used in the constructor; change them in both places
    // or the bars jump at the first collapse.
    for (GUI_VScrollBar* bar : {mMIDIScrollBar, mPlugInScrollBar})
    {
        bar->MoveTo(origin.x + GetWidth() - 25, origin.y + 33);
        bar->SetHeight(GetHeight() - 35);
    }
}
