// The Snapshots page's second view: a compact snapshot list with its previous, next, recall and
// store buttons and Chase MTC beside the two recall-safe panels (input and output strips) under a
// two-tab row, with the recall-safe on/off switch, the undo/redo button that swaps the grid with
// its undo copy, the MIDI-safe and plug-in-safe switches and a filing button. It changes nothing
// itself: commands of domain 5 and property requests go to the data model. Main thread only.
#pragma once

#include "GUI/Pages/Snapshots/GUI_RecallSafeShared.h"
#include "GUI/Settings/GUI_SettingValue.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"

#include <cstdint>

class CME_HWEnvironment;
class GUI_FilingButton;
class GUI_IndicatorPane;
class GUI_RecallSafePanel;
class GUI_ScrollPane;
class GUI_SnapshotTable;
class GUI_SnapshotTableHolder;
class GUI_TabListPane;
class GUI_VScrollBar;

// Swaps the recall-safe grid in force with its undo copy. The undo state (the last press was an
// undo, so the next one redoes) lasts for the run; an edit made elsewhere turns it back to undo.
class GUI_RecallSafeUndoAction : public GUI_ButtonAction
{
public:
    GUI_RecallSafeUndoAction();

    bool IsDisabled() override;
    void OnRelease() override;
    int32_t GetState() override;

    static bool IsUndoState() { return sUndoState; }
    static bool IsSwapInProgress() { return sSwapInProgress; }

private:
    void OnRecallSafeChanged();

    GUI_SettingCallback mChangeObserver;
    static bool sUndoState;
    static bool sSwapInProgress;
};

// Shows its action's state, one more while held down.
class GUI_RecallSafeUndoButton : public GUI_ActionButton
{
public:
    GUI_RecallSafeUndoButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition);
    int32_t GetColumn() override;
};

class GUI_GlobalSnapshotSafe : public GUI_ImagePane
{
public:
    static constexpr int32_t cBitmap = -950;
    static constexpr int32_t cListHeight = 500;
    static constexpr int32_t cRowHeight = 20;

    GUI_GlobalSnapshotSafe(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                           Plt_Size inSize, int32_t inTableOption);
    ~GUI_GlobalSnapshotSafe() override;

    void ApplyVisibleSetting();
    void RefreshSnapshotTable();
    void ApplyTabSelection();
    void ShowTargetInRecallSafe();
    void ShowTargetSnapshot();
    void RefreshSnapshotControls();
    // With a pivot row, the current snapshot is held at it; the list's controls are redrawn.
    void ScrollToCurrent();
    // The list stands in its holder for the console's pivot row.
    void PlaceCurrentMarker();
    void PlaceCurrentMarkerAt(int32_t inPivotRow);
    void OnConsoleSettingChanged(int32_t inCode);
    void OnHardwareEnvironmentChanged(const CME_HWEnvironment* inEnvironment);
    void RefreshRows();
    void RefreshCells();

    bool OnKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags) override;
    void OnPageShown() override;

    GUI_RecallSafePanel* GetPanel(int32_t inIndex) const;
    GUI_RecallSafePanel* GetCurrentPanel() const;
    int32_t GetTabSelection() const { return mRecallSafeTabSelection; }
    GUI_SnapshotTable* GetTable() const { return mSnapshotTable; }
    GUI_SnapshotTableHolder* GetTableHolder() const { return mListHolder; }
    GUI_ScrollPane* GetListScroller() const { return mListScroller; }
    GUI_VScrollBar* GetListScrollBar() const { return mListScrollBar; }
    // A pane by its member's name ("mSnapshotStore", "mUndoButton"); null for another name.
    GUI_Pane* GetNamedPane(const char* inName) const;

private:
    int32_t CheckedSelection() const;

    GUI_SettingCallback mTabObserver;
    GUI_ScrollPane* mListScroller = nullptr;
    GUI_SnapshotTableHolder* mListHolder = nullptr;
    GUI_SnapshotTable* mSnapshotTable = nullptr;
    GUI_VScrollBar* mListScrollBar = nullptr;
    GUI_ImagePane* mPivotMarker = nullptr;
    GUI_ActionButton* mNextButton = nullptr;
    GUI_ActionButton* mPrevButton = nullptr;
    GUI_ActionButton* mChaseMTCButton = nullptr;
    GUI_ActionButton* mRecallButton = nullptr;
    GUI_ActionButton* mSnapshotStore = nullptr;
    int32_t mRecallSafeTabSelection = 0;
    GUI_TabListPane* mTabs = nullptr;
    GUI_Pane* mPanelArea = nullptr;
    GUI_RecallSafePanel* mRecallSafePanel[2] = {};
    GUI_ActionButton* mRecallSafeSwitch = nullptr;
    GUI_ActionButton* mUndoButton = nullptr;
    GUI_ActionButton* mMIDISafeButton = nullptr;
    GUI_ActionButton* mPlugInSafeButton = nullptr;
    GUI_FilingButton* mFilingButton = nullptr;
    GUI_IndicatorPane* mScrollIndicator = nullptr;
};
