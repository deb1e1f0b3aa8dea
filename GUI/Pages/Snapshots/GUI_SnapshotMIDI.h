// The target snapshot's MIDI messages and plug-in entries on the Snapshots page: one panel, small
// beside the note or enlarged over the left of the page ("Snapshot MIDI Collapsed"), that shows
// one of its two lists ("Display MIDI Not FX Presets") with the list switch, the hex, record and
// add buttons and a scroll bar each. Every Update re-derives what shows from the console and the
// settings; the lists' selections live in the data model and are cleared when the shown list
// changes. Main thread only.
#pragma once

#include "GUI/Toolkit/Panes/GUI_CollapsiblePane.h"
#include "GUI/Toolkit/Panes/GUI_MultiStatePane.h"

#include <cstdint>

class GUI_ActionButton;
class GUI_KeyHandler;
class GUI_ScrollPane;
class GUI_SnapshotMIDITable;
class GUI_SnapshotPlugInTable;
class GUI_SnapshotRowList;
class GUI_SnapshotsAddMIDI;
class GUI_VScrollBar;

// MIDI or plug-ins: a press on its left part shows the MIDI list, further right the plug-ins.
class GUI_SnapshotListSwitch : public GUI_MultiStatePane
{
public:
    static constexpr int32_t cBitmap = -652;
    static constexpr int32_t cMIDIPartRight = 45;

    GUI_SnapshotListSwitch(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition);

    int32_t GetState() override;
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
};

class GUI_SnapshotMIDI : public GUI_CollapsiblePane
{
public:
    static constexpr Plt_Point cLargePosition{554, 53};
    static constexpr Plt_Size cLargeSize{463, 322};
    static constexpr Plt_Point cListPosition{4, 35};
    static constexpr int32_t cMaxMIDIMessages = 20;
    static constexpr int32_t cMaxPlugIns = 100;

    // inEditorParent holds the MIDI message editor, so that it floats above the list.
    GUI_SnapshotMIDI(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inCollapsedPosition,
                     Plt_Size inCollapsedSize, GUI_Pane* inCompanion, GUI_Pane* inEditorParent);

    // The shown list, its rows, buttons and scroll bars from the console and the settings.
    void Update();
    // Closes the MIDI message editor when the MIDI list shows.
    void CloseEditor();
    // The key focus comes to the pane: the shown list's first row, when it has rows.
    void FocusFirstRow();
    // The key focus goes back to where it came from (the page's snapshot list).
    void ReturnKeyFocus();
    void SetKeyFocusReturn(GUI_KeyHandler* inHandler) { mFocusReturn = inHandler; }
    // The base calls the small geometry "expanded": inSmall is the collapsed state.
    void SetExpanded(bool inSmall) override;
    bool IsCollapsed() const { return IsExpanded(); }
    bool IsShowingMIDI() const { return mShowMIDI; }

    GUI_SnapshotMIDITable* GetMIDIList() const { return mMIDIList; }
    GUI_SnapshotPlugInTable* GetPlugInList() const { return mPlugInList; }
    GUI_VScrollBar* GetScrollBar(bool inMIDI) const
    {
        return inMIDI ? mMIDIScrollBar : mPlugInScrollBar;
    }
    GUI_ActionButton* GetHexButton() const { return mHexButton; }
    GUI_ActionButton* GetRecordButton() const { return mRecordButton; }
    GUI_ActionButton* GetAddButton() const { return mAddButton; }
    GUI_SnapshotsAddMIDI* GetAddPopup() const { return mAddPopup; }
    GUI_SnapshotListSwitch* GetListSwitch() const { return mListSwitch; }

private:
    void BuildButtons();
    void PlaceLists();
    // Rows, key focus and scroll bar of the shown list for snapshot inTarget.
    void UpdateList(GUI_SnapshotRowList* inList, GUI_VScrollBar* inBar, int32_t inRows,
                    int32_t inTarget);
    int32_t ListPage() const;

    GUI_SettingCallback mShowObserver;
    GUI_SettingCallback mHexObserver;
    GUI_SnapshotListSwitch* mListSwitch = nullptr;
    GUI_ActionButton* mHexButton = nullptr;
    GUI_ActionButton* mRecordButton = nullptr;
    GUI_ActionButton* mAddButton = nullptr;
    GUI_SnapshotsAddMIDI* mAddPopup = nullptr;
    GUI_ScrollPane* mMIDIScroller = nullptr;
    GUI_SnapshotMIDITable* mMIDIList = nullptr;
    GUI_VScrollBar* mMIDIScrollBar = nullptr;
    GUI_ScrollPane* mPlugInScroller = nullptr;
    GUI_SnapshotPlugInTable* mPlugInList = nullptr;
    GUI_VScrollBar* mPlugInScrollBar = nullptr;
    GUI_KeyHandler* mFocusReturn = nullptr;
    int32_t mLastSnapshot = 0;
    bool mShowMIDI = true;
};
