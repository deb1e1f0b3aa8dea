// The Snapshots page: the list of snapshots beside the buttons that create, store, recall,
// update, edit, clear, delete and undo them, the 21 data-type scope buttons, the target's
// cross-fade time, the previous and next buttons, Chase MTC and the snapshot-system switch, over
// the strips overview with its strip scope. Every pane is built when the window is created;
// afterwards the page only shows, hides and redraws them from its hooks. The page changes no
// snapshot data itself: every change is a command record of domain 5 or a property request to the
// data model, and what the data model holds comes back through the hooks. Main thread only.
#pragma once

#include "GUI/Pages/Snapshots/GUI_SnapshotXFade.h"
#include "GUI/Toolkit/Page/GUIPage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class GUI_ActionButton;
class GUI_Alert;
class GUI_DataScopeButton;
class GUI_GlobalSnapshotSafe;
class GUI_ImagePane;
class GUI_Pane;
class GUI_ScrollPane;
class GUI_SettingCallback;
class GUI_SnapshotNameDisplay;
class GUI_SnapshotMIDI;
class GUI_SnapshotNote;
class GUI_SnapshotNumberDisplay;
class GUI_SnapshotTable;
class GUI_SnapshotTableHolder;
class GUI_StripsPane;
class GUI_VScrollBar;

class GUIPage_Snapshots : public CGUIPage
{
public:
    static constexpr int32_t cBackgroundBitmap = -114;
    // The page's content lies below its view button.
    static constexpr Plt_Point cContentPosition = {0, 56};
    static constexpr Plt_Point cSnapshotSystemPosition = {409, 6};
    static constexpr int32_t cSnapshotSystemBitmap = -422;
    static constexpr Plt_Point cListPosition = {31, 54};
    static constexpr Plt_Size cListSize = {360, 320};
    // The backdrop that an enlarged note or MIDI panel stands on.
    static constexpr Plt_Point cPanelBackgroundPosition = {547, 46};
    static constexpr Plt_Size cPanelBackgroundSize = {477, 339};
    static constexpr int32_t cNoteBackgroundBitmap = -446;
    static constexpr int32_t cMIDIBackgroundBitmap = -445;
    static constexpr Plt_Point cNotePosition = {786, 219};
    static constexpr Plt_Size cNoteSize = {231, 156};
    static constexpr Plt_Point cMIDIPosition = {786, 53};
    static constexpr Plt_Size cMIDISize = {231, 160};

    GUIPage_Snapshots();
    ~GUIPage_Snapshots() override;

    // Page hooks.
    void OnConsoleRefresh() override;
    void OnSnapshotListChanged() override;
    void OnSnapshotTargetChanged(const DM_SnapshotTarget* inTarget) override;
    void OnSnapshotPositionChanged(int32_t inCurrent) override;
    void OnSnapshotStateChanged(uint8_t inModified) override;
    void OnSnapshotScopeChanged(const DM_SnapshotStripScope*) override;
    void OnSnapshotDataScopeChanged(const DM_SnapshotDataTypeScope*) override;
    void OnEditModeChanged(bool inOn) override;
    void OnStripSwitchChanged(DM_StripType inStrip, int32_t inControl, uint8_t inValue) override;
    void OnStripLevelChanged(DM_StripType inStrip, int32_t inControl) override;
    void OnInputTargetChanged(DM_StripType inPrevious, DM_StripType inNext) override;
    void OnOutputTargetChanged(DM_StripType inPrevious, DM_StripType inNext) override;
    void OnMuteGroupsChanged() override;
    void RefreshStripPanes() override;
    void OnSlowBlink(bool inPhase) override;
    void OnFastBlink(bool inPhase) override;
    void OnPageCommand(int32_t inCode) override;
    void OnHWEnvironmentChanged(const CME_HWEnvironment* inEnvironment) override;
    void OnStripDisplayFlagChanged() override;
    void OnInputSwitchChanged(int32_t inKind, int32_t inElement) override;
    void RefreshPanes() override;
    void OnMeterData() override;
    void OnGlobalSnapshotSafeChanged(const DM_SnapshotRecallSafe*) override;
    void OnSnapshotTableFlagAChanged() override { RereadListCells(); }
    void OnSnapshotTableFlagBChanged() override { RereadListCells(); }
    void OnSnapshotTableFlagCChanged() override { RereadListCells(); }
    void OnSnapshotTableFlagDChanged() override { RereadListCells(); }
    // Propagate mode came on or went off (the page watches the console's flag itself).
    void OnPropagateModeChanged(bool inOn);
    // The MIDI recording switch changed (the page watches it itself).
    void OnMIDIRecordingChanged();

    // Keys: Control with N, R, S, U and the keypad's plus and minus press the page's buttons;
    // the arrows and the wheel step the target, Left and Right take the key focus from the
    // snapshot list to the MIDI or plug-in list.
    bool OnKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags) override;
    bool OnWheel(int32_t inScrollCode, bool inShift, bool inControl) override;

    // What the page is built of, for the tests.
    GUI_SnapshotTable* GetTable() const { return mSnapshotTable; }
    GUI_SnapshotTableHolder* GetTableHolder() const { return mTableHolder; }
    GUI_ScrollPane* GetListScroller() const { return mSnapshotListScroller; }
    GUI_VScrollBar* GetListScrollBar() const { return mSnapshotListScrollBar; }
    GUI_ActionButton* GetSnapshotSystemButton() const { return mSnapshotSystemButton; }
    const std::vector<GUI_DataScopeButton*>& GetScopeButtons() const { return mScopeButtons; }
    GUI_SnapshotXFadeDisplay* GetXFadeDisplay() const { return mSnapshotXFadeTime; }
    GUI_SnapshotXFadeStepButton* GetXFadeStep(bool inUp) const
    {
        return inUp ? mIncXFadeTime : mDecXFadeTime;
    }
    GUI_Alert* GetEditModeAlert() const { return mEditModeAlert; }
    GUI_Alert* GetPropagateModeAlert() const { return mPropagateModeAlert; }
    GUI_GlobalSnapshotSafe* GetGlobalSnapshotSafe() const { return mGlobalSnapshotSafePane; }
    GUI_SnapshotNumberDisplay* GetNumberDisplay() const { return mSnapshotNumber; }
    GUI_SnapshotNameDisplay* GetNameDisplay() const { return mSnapshotName; }
    GUI_SnapshotNote* GetNote() const { return mSnapshotNote; }
    GUI_SnapshotMIDI* GetMIDIPane() const { return mSnapshotMIDIPlugIns; }
    // A pane by its member's name ("mSnapshotStore"); null for another name.
    GUI_Pane* GetNamedPane(const char* inName) const;

private:
    int32_t OnCreate(const Plt_CreateStruct* inCreate) override;
    void BuildCommandButtons();
    void BuildDataScopePane();
    void BuildList();
    void BuildTargetPanes();
    void BuildTopRow();
    void WatchConsole();
    // Which Matrix, ZK, H/W Insert and VCA scope buttons the configuration shows.
    void LayOutScopeButtons(const CME_HWEnvironment* inEnvironment);
    void UpdateButtons(std::initializer_list<GUI_Pane*> inButtons);
    void ShowEditButtons(bool inEditMode);
    // The list stands in its holder for the console's pivot row, the current snapshot at it.
    void PlacePivotRow();
    // The lists lay their rows out again for the console's column options.
    void RereadListCells();
    // With a pivot row, the list scrolls so that the current snapshot stands at it.
    void HoldCurrentAtPivot();
    // The second view: its tab, the pane, and the switch between the views.
    void BuildGlobalSnapshotSafe();
    void ApplyGlobalViewSetting();
    bool IsGlobalViewShown() const;

    GUI_Pane* mRoot = nullptr;
    GUI_Pane* mContent = nullptr;
    GUI_ActionButton* mMainSnapshotPageButton = nullptr;
    GUI_ImagePane* mPropagateOverlay = nullptr;
    GUI_ActionButton* mPreviewMode = nullptr;
    GUI_ActionButton* mSnapshotRecall = nullptr;
    GUI_ActionButton* mSnapshotStore = nullptr;
    GUI_ActionButton* mSnapshotPropagate = nullptr;
    GUI_ActionButton* mSnapshotEdit = nullptr;
    GUI_ActionButton* mAbsoluteEdit = nullptr;
    GUI_ActionButton* mRelativeEdit = nullptr;
    GUI_ActionButton* mSnapshotUndo = nullptr;
    GUI_ActionButton* mSnapshotNew = nullptr;
    GUI_ActionButton* mSnapshotDuplicate = nullptr;
    GUI_ActionButton* mSnapshotClear = nullptr;
    GUI_ActionButton* mSnapshotDelete = nullptr;
    GUI_ActionButton* mDataScopeAllButton = nullptr;
    GUI_ActionButton* mDataScopeNoneButton = nullptr;
    GUI_StripsPane* mStripsPane = nullptr;
    GUI_ActionButton* mPrevButton = nullptr;
    GUI_ActionButton* mNextButton = nullptr;
    GUI_Pane* mDataScopePane = nullptr;
    std::vector<GUI_DataScopeButton*> mScopeButtons;
    GUI_ScrollPane* mSnapshotListScroller = nullptr;
    GUI_SnapshotTableHolder* mTableHolder = nullptr;
    GUI_SnapshotTable* mSnapshotTable = nullptr;
    GUI_VScrollBar* mSnapshotListScrollBar = nullptr;
    GUI_ImagePane* mPivotMarker = nullptr;
    GUI_SnapshotNumberDisplay* mSnapshotNumber = nullptr;
    GUI_SnapshotNameDisplay* mSnapshotName = nullptr;
    GUI_ImagePane* mNoteBackground = nullptr;
    GUI_SnapshotNote* mSnapshotNote = nullptr;
    GUI_ImagePane* mMIDIBackground = nullptr;
    GUI_SnapshotMIDI* mSnapshotMIDIPlugIns = nullptr;
    GUI_SnapshotXFadeNI mXFadeInterface;
    GUI_SnapshotXFadeDisplay* mSnapshotXFadeTime = nullptr;
    GUI_SnapshotXFadeStepButton* mIncXFadeTime = nullptr;
    GUI_SnapshotXFadeStepButton* mDecXFadeTime = nullptr;
    GUI_ActionButton* mChaseMTCButton = nullptr;
    GUI_ActionButton* mSnapshotSystemButton = nullptr;
    GUI_ActionButton* mGlobalSnapshotSafeButton = nullptr;
    GUI_GlobalSnapshotSafe* mGlobalSnapshotSafePane = nullptr;
    std::unique_ptr<GUI_SettingCallback> mGlobalViewObserver;

    // Created on first use, then kept; the alert page owns an alert once it has shown it.
    GUI_Alert* mEditModeAlert = nullptr;
    GUI_Alert* mPropagateModeAlert = nullptr;
    // The console's watchers reach the page through these, which go with the page.
    std::shared_ptr<GUIPage_Snapshots*> mSelfLink;
    std::shared_ptr<GUI_ActionButton*> mUndoLink;
};
