// The field over the add button of the snapshot MIDI pane: its menu appends a new MIDI message of
// a chosen kind to the target snapshot ({6, 0, target, packed message}) while the MIDI list
// shows, and adds the plug-in of a chosen rack slot, or every plug-in, to the selected snapshots
// ({5, 31, slot or -1}) while the plug-in list shows. It keeps no choice of its own. Main thread
// only.
#pragma once

#include "GUI/Toolkit/Menus/GUI_PopupMenuPane.h"

#include <cstdint>

class GUI_SnapshotsAddMIDI : public GUI_PopupMenuPane
{
public:
    static constexpr int32_t cAllPlugIns = -1;

    GUI_SnapshotsAddMIDI(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         Plt_Size inSize);

    int32_t GetChoice() override { return 0; }
    // A target that can be read, is not locked and takes another MIDI message (in both modes).
    bool IsEnabled() override;
    void UpdateText() override { mText = Cmn_String(); }
    void SetChoice(int32_t inChoice, int32_t inA, int32_t inB) override;
    GUI_PopupMenu* BuildMenu(uint32_t inFlags, int32_t& outA, int32_t& outB) override;

private:
    GUI_PopupMenu* BuildMIDIMenu();
    GUI_PopupMenu* BuildPlugInMenu();
};
