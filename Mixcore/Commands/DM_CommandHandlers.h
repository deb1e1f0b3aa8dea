// The receivers of the console's two command properties. Records written into the data-model
// command property (as a value, or as a command text) are carried out here; records written into
// the GUI command property are the data model's orders to the GUI and go on to it as command
// texts. A command never becomes a stored property value: its receiver consumes it.
#pragma once

#include <vector>

#include "Mixcore/Public/Messages/DM_CommandMessage.h"

class DM_ServerConsole;

// A command outside its domain's table, or a domain outside 1-29: traced, nothing done.
void DM_TraceCommandNotInTable(const DM_Command& inCommand);

// The texts separated by ", ", the last two by " and ".
Cmn_String DM_JoinNames(const std::vector<Cmn_String>& inNames);

class DM_DMCommandHandler : public DM_CommandReceiver
{
public:
    // Installs itself as the set-value behaviour of the console's data-model command property,
    // which owns it from then on.
    explicit DM_DMCommandHandler(DM_ServerConsole& inConsole);

    // A domain outside the table, or a command outside its domain's, is traced and does nothing.
    void ExecuteCommand(const DM_Command& inCommand, const Cmn_String& inText) override;

private:
    // The console domain: strip settings copy and paste, bank safe, the surface, the plug-in
    // mapping and the unsupported I/O here; the blink, pair links, patch list, clearing, restart
    // and stage hub in ExecuteSmallConsoleCommand.
    void ExecuteConsoleCommand(const DM_Command& inCommand);
    void ExecuteSmallConsoleCommand(const DM_Command& inCommand);
    // The input (output) target one strip on, or back, through the cycle of its side.
    DM_StripType NextTargetStrip(DM_StripType inFrom, bool inInputs, bool inForward) const;
    // Selects the next or previous input or output target (argument 1: added to the selection).
    void ExecuteTargetCommand(const DM_Command& inCommand);
    void ExecuteScriptCommand(const DM_Command& inCommand, const Cmn_String& inText);
    // Reserves or frees the DSPs of an effect card for the console.
    void ExecuteEffectCardCommand(const DM_Command& inCommand);
    // Mute group inGroup (0-7) on, off or (inState negative) toggled; every member of a group
    // that is on is muted.
    void SetMuteGroupState(int32_t inGroup, int32_t inState);
    // The mute group's button: in the mute-group assign mode it changes the group being
    // assigned, else it toggles the group.
    void PressMuteGroupButton(int32_t inGroup);
    // A matrix or ZK mix's send on or off, and the same send of the other selected mixes.
    void SetMixSendOn(const DM_Command& inCommand);
    // The event list operations and the edits of one event; the text is a rename's new name.
    void ExecuteEventCommand(const DM_Command& inCommand, const Cmn_String& inText);
    // Copies and clears of mixes (domains 16-20) and VCA members (21, 22), the rack's plug-in
    // moves and copies, the blanks of the input strip layout, and the solo clearing.
    void ExecuteMixCommand(const DM_Command& inCommand);
    void ExecuteRackCommand(const DM_Command& inCommand);
    void ExecuteLayoutCommand(const DM_Command& inCommand);
    void ExecuteSoloClearCommand(const DM_Command& inCommand);
    // A surface of type inType with inLeft sidecars left of the main unit and inRight right of it
    // (three at most together); the banking follows a little later.
    void SwitchControlSurface(int32_t inType, int32_t inLeft, int32_t inRight);
    // The mapping section controls of an input strip, toggled after asking for the mapping.
    void ToggleMappingControl(const DM_Command& inCommand);
    // The selected channels moved in the input strip layout (domains 24 and 25).
    void MoveSelectedStrips(const DM_Command& inCommand);
    // A show's patches and plug-ins that this hardware does not offer: counted and put to the
    // user as a question, or (argument 1) cleared.
    void CheckUnsupportedIO(bool inClear, bool inStage2IsJessek2);
    // Sets or steps an input gain, or sets a stereo strip's right-gain offset.
    void ExecuteInputGainCommand(const DM_Command& inCommand);
    // Snapshot list operations, stores, recalls, selection, attribute edits, locks and the
    // current snapshot; the text is a rename's or a comment's. Nothing while the snapshot system
    // is disabled, except stepping the current snapshot.
    void ExecuteSnapshotCommand(const DM_Command& inCommand, const Cmn_String& inText);
    // The scope edits (12-15, 38, 39): at once on the propagation in propagate mode, else on the
    // selected snapshots after a history comment when one of them is unlocked.
    void ExecuteSnapshotScopeCommand(const DM_Command& inCommand, bool inHasCurrent);
    // The MIDI list of snapshot argument 1 and the Snapshots page's rows of it.
    void ExecuteSnapshotMIDICommand(const DM_Command& inCommand);
    // Appends copies of the selected messages of the snapshot's list; the copies are selected.
    void CopySelectedMIDIMessages(int32_t inNumber);
    // Snapshot inNumber exists (else reported with inReport) and is not locked.
    bool IsEditable(int32_t inNumber, bool inReport) const;
    // Tells the clients of the snapshot list; false.
    bool Refuse();
    // A scope edit of the selected snapshots is saved by the auto-saver's next tick, not after
    // its usual wait.
    void SaveAtNextTick();
    // Only MIDI list row inRow (0-based; -1 none) is selected, and has the focus.
    void SelectOnlyMIDIRow(int32_t inRow);
    // The plug-in stores and removals of commands 30 to 35, and the Snapshots page's plug-in rows
    // that follow them; inHasCurrent: the current snapshot exists and is not locked.
    void ExecuteSnapshotPlugInCommand(int32_t inCommand, int32_t inA1, int32_t inA2,
                                      bool inHasCurrent);
    // After a store into snapshot inNumber: when it is current only the row of its last plug-in
    // is selected and has the focus, else no row is selected.
    void SelectLastPlugInRow(int32_t inNumber);
    // Before the plug-in of inRackPos leaves snapshot inNumber: its row is no longer selected, and
    // the focus moves to the last other selected row.
    void DeselectPlugInRow(int32_t inNumber, int32_t inRackPos);
    // The selected rows of snapshot inNumber's plug-in list and their rack slots, in list order.
    struct PlugInRow
    {
        int32_t mRow = 0;
        int32_t mRackPos = 0;
    };
    std::vector<PlugInRow> SelectedPlugInRows(int32_t inNumber) const;

    DM_ServerConsole& mConsole;
};

class DM_GUICommandHandler : public DM_SetValueBehavior<DM_Command>
{
public:
    // Installs itself as the set-value behaviour of the GUI command property, which owns it.
    explicit DM_GUICommandHandler(DM_Commander& inGUICommander);

    // To the GUI alone, as a command text with an empty text.
    bool SetRequestedValue(DM_Property<DM_Command>* inProperty, const DM_Command* inValue) override;
    // To the GUI alone, unchanged.
    bool OnText(const Cmn_String& inText) override;

private:
    DM_Commander& mCommander;
};

// Creates both and installs them on the console's command properties.
void DM_InstallCommandHandlers(DM_ServerConsole& inConsole);
