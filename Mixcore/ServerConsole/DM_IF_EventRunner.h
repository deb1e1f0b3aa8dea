// What the console's event commands ask of the event handler manager: performing an event at once
// and resetting one; and what a snapshot apply tells it, the snapshot that unloads and the one
// that loads, and that the snapshots were renumbered; and the counts the scripts read of what it
// watches. The manager installs itself on the server console; until one is installed the console
// says in the run log what it did not do.
#pragma once

#include "Mixcore/Public/Events/DM_EventTriggerInfo.h"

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
    // The (event, trigger) registrations under the trigger's watch key, and the value-changed
    // watches on the property it watches; a runner that registers nothing has none.
    virtual int32_t GetTriggerMapSize(DM_EventTriggerInfo) const { return 0; }
    virtual int32_t GetNumValueChanges(DM_EventTriggerInfo) const { return 0; }

protected:
    ~DM_IF_EventRunner() = default;
};
