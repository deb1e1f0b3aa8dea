// What a caller that works on snapshots may ask of the server console, beside reading the shared
// console: making a snapshot current, selecting snapshots, recalling one, and adding MIDI
// messages to the current one. Each runs on the data model's event-manager thread, as the
// console's own operations do; the server console implements it.
#pragma once

#include "Mixcore/Public/Model/DM_SnapshotScopes.h"

#include <cstdint>

class Cmn_String;
class DM_MIDIMsg;
class DM_SharedConsole;
class DM_Snapshot;

class DM_IF_SnapshotOperations
{
public:
    // The console whose snapshots these are, for reading its properties and records.
    virtual DM_SharedConsole& GetSharedConsole() = 0;

    // Makes snapshot inNumber current (0 when outside the list) and selects it, the others
    // deselected unless inKeepSelection; outside the propagate mode the Snapshots page's scopes
    // take the snapshot's. True when they did.
    virtual bool SetCurrentSnapshot(int32_t inNumber, bool inKeepSelection) = 0;
    // Selects or deselects one snapshot, or a range of them (0, 0: every snapshot, or when
    // deselecting the selection range); with inNotify the clients are told of the list. The
    // caller holds the snapshots lock.
    virtual void SelectSnapshot(int32_t inNumber, bool inSelect, bool inNotify) = 0;
    virtual void SelectSnapshots(int32_t inFirst, int32_t inLast, bool inSelect, bool inNotify) = 0;
    // Recalls snapshot inNumber under its own scopes when the recall gate lets it; inRestart: a
    // snapshot that still fades glides again instead of completing.
    virtual void RecallSnapshot(int32_t inNumber, bool inRestart) = 0;
    // A script's record (a snapshot of the list, a backup copy or a stored state) recalled under
    // the scopes given, past the recall gate: the script has decided. inNumber is the record's
    // place in the list, below 1 for a record of the script's own (then the selection, the
    // current and the last recalled snapshot stay as they are).
    virtual void RecallScriptSnapshot(const DM_Snapshot& inSnapshot,
                                      const DM_SnapshotDataTypeScope& inScope,
                                      const DM_SnapshotStripScope& inStrips, int32_t inNumber) = 0;
    // Every data type of every strip into the record, with the plug-in settings of rack slot
    // inRackSlot (1-100), of every slot (below 0) or of none (0, or above 100).
    virtual void StoreWholeConsole(DM_Snapshot& ioSnapshot, int32_t inRackSlot) = 0;
    // Loads the snapshot list of a show file; 0 when loaded, else the load's result code.
    virtual int32_t LoadSnapshotsFromShowFile(const Cmn_String& inPath) = 0;
    // Appends a message to the current snapshot's MIDI list; true when added.
    virtual bool AddMIDIMessageToCurrentSnapshot(const DM_MIDIMsg& inMessage) = 0;
    // Tells the clients that the snapshot list changed and counts one change.
    virtual void NotifySnapshotListChanged() = 0;

protected:
    ~DM_IF_SnapshotOperations() = default;
};
