// The target snapshot's outgoing MIDI messages, one row each: the message's description, or its
// bytes in hexadecimal ("Display MIDI In Hex"), a Locate whose time does not exist at the
// console's frame rate in red. A double-click opens the one message editor over the row; the
// context menu edits, duplicates and deletes the selected messages through the data model
// (commands of domain 6). Main thread only.
#pragma once

#include "GUI/Pages/Snapshots/GUI_SnapshotRowList.h"
#include "GUI/Toolkit/Drawing/GUI_Font.h"

#include <cstdint>

class DM_MIDIMsg;
class GUI_MIDIEditorPane;

// The snapshot-MIDI commands of domain 6.
enum ESnapshotMIDICommand : int32_t
{
    eSnapshotMIDICommand_Add = 0,
    eSnapshotMIDICommand_Duplicate = 1,
    eSnapshotMIDICommand_Delete = 2,
    eSnapshotMIDICommand_Replace = 3,
};
inline constexpr int32_t cGUI_SnapshotMIDIDomain = 6;

// Sends {6, command, snapshot, second, third}.
void GUI_SendSnapshotMIDICommand(int32_t inCommand, int32_t inSnapshot, int32_t inSecond = 0,
                                 int32_t inThird = 0);
// Message inNth (1-based) of the target snapshot, under the snapshots lock; "Not Defined" (and
// false) when there is no such message. A target without a record is reported.
bool GUI_ReadTargetMIDIMessage(int32_t inNth, DM_MIDIMsg& outMessage);

class GUI_SnapshotMIDITable : public GUI_SnapshotRowList
{
public:
    static constexpr Plt_Colour cTextColour = 0xDEDEDE;
    static constexpr Plt_Colour cInvalidLocateColour = 0x0000FF;
    static constexpr int32_t cEditorHeight = 33;
    static constexpr int32_t cEditorExtraWidth = 22;

    GUI_SnapshotMIDITable(CGUIPage* inOwner, GUI_Pane* inParent, int32_t inWidth,
                          GUI_SnapshotMIDI* inPane, GUI_Pane* inEditorParent);

    // Nothing while the snapshot system is off, the pane is collapsed or there is no target; the
    // locked notice for a locked target; else the editor opens over the row.
    void EditRow(int32_t inRow, int32_t inColumn);
    GUI_MIDIEditorPane* GetEditor() const { return mEditor; }
    GUI_PopupMenu* BuildContextMenu() override;

    void SetListWidth(int32_t inWidth) override;
    void DrawCell(Plt_DC* inDC, int32_t inRow, int32_t inColumn, const Plt_Rect& inCell) override;
    bool OnCellDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow,
                           int32_t inColumn, const Plt_Rect& inCell) override;
    void OnCellRightPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow,
                          int32_t inColumn, const Plt_Rect& inCell) override;
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;
    bool OnKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags) override;

protected:
    Cmn_String GetRowFindText(int32_t inRow) override;

private:
    GUI_Font mFont;
    GUI_MIDIEditorPane* mEditor; // owned through the pane tree
    int32_t mMenuColumn = 0;
};
