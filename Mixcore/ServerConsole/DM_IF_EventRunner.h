// What the console's event commands ask of the event handler manager: performing an event at once
// and resetting one; and what a snapshot apply tells it, the snapshot that unloads and the one
// that loads, and that the snapshots were renumbered. The manager installs itself on the server
// console; until one is installed the console says in the run log what it did not do.
#pragma once

#include <cstdint>

class DM_IF_EventRunner
{
public:
    // inEventIndex: the 0-based place in the event list.
    virtual void PerformEvent(int32_t inEventIndex) = 0;
    virtual void ResetEventByID(uint32_t inEventID) = 0;
    // The Load Snapshot (inLoad) or Unload Snapshot trigger of snapshot inSnapshotNumber.
    virtual void ReceiveSnapshotLoadTrigger(int32_t inSnapshotNumber, bool inLoad) = 0;
    // The snapshot list was renumbered: the RecallSnapshot triggers and actions follow their
    // snapshots to their new numbers, or are cleared when their snapshot is gone.
    virtual void RefreshSnapshotReferences() = 0;

protected:
    ~DM_IF_EventRunner() = default;
};
