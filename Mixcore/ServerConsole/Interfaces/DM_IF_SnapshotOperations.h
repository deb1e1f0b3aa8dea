// What a caller that works on snapshots may ask of the server console, beside reading the shared
// console: making a snapshot current, selecting snapshots, recalling one, and adding MIDI
// messages to the current one. Each runs on the data model's event-manager thread, as the
// console's own operations do; the server console implements it.
#pragma once

#include <cstdint>

class DM_MIDIMsg;
class DM_SharedConsole;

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
    // Appends a message to the current snapshot's MIDI list; true when added.
    virtual bool AddMIDIMessageToCurrentSnapshot(const DM_MIDIMsg& inMessage) = 0;
    // Tells the clients that the snapshot list changed and counts one change.
    virtual void NotifySnapshotListChanged() = 0;

protected:
    ~DM_IF_SnapshotOperations() = default;
};
