// The requests that reach the snapshot list: an operation that waits for the user's confirmation
// (snapshot and event deletions, overwrites and clears), the snapshot made current, and the last
// recalled snapshot, whose change during online edits of a preview the clients are told of.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_SnapshotOperations.h"

// A command asked for without confirmation waits as the pending command (the GUI asks the user);
// the same command asked again, or a confirmed one, is carried out through the data-model command
// property and the pending command cleared. No snapshot command waits while the snapshot system is
// disabled or a snapshot mode (propagate, edit) is on.
class DM_SetConfirmedCommandRequestValueBehavior : public DM_SetValueBehavior<DM_ConfirmedCommand>
{
public:
    explicit DM_SetConfirmedCommandRequestValueBehavior(DM_IF_SnapshotOperations& inOperations)
        : mOperations(inOperations), mConsole(inOperations.GetSharedConsole())
    {
    }
    bool SetRequestedValue(DM_Property<DM_ConfirmedCommand>* inProperty,
                           const DM_ConfirmedCommand* inValue) override;

private:
    // Step 1: clears a pending snapshot command and empties a requested one while no snapshot
    // command may wait; true when the pending one was cleared.
    bool DropSnapshotCommands(DM_Property<DM_ConfirmedCommand>& ioProperty,
                              DM_ConfirmedCommand& ioRequested) const;

    DM_IF_SnapshotOperations& mOperations;
    DM_SharedConsole& mConsole;
};

// Makes the requested snapshot current (the console writes the target itself).
class DM_SetTargetSnapshotValueBehavior : public DM_SetValueBehavior<DM_SnapshotTarget>
{
public:
    explicit DM_SetTargetSnapshotValueBehavior(DM_IF_SnapshotOperations& inOperations)
        : mOperations(inOperations), mConsole(inOperations.GetSharedConsole())
    {
    }
    bool SetRequestedValue(DM_Property<DM_SnapshotTarget>* inProperty,
                           const DM_SnapshotTarget* inValue) override;

private:
    DM_IF_SnapshotOperations& mOperations;
    DM_SharedConsole& mConsole;
};

// The last recalled snapshot's number (T int32_t) and its dirty flag (T bool): a change while the
// preview is edited online publishes the online-recall notice.
template <class T> class DM_SetLastRecalledSnapshotValueBehavior : public DM_SetValueBehavior<T>
{
public:
    explicit DM_SetLastRecalledSnapshotValueBehavior(DM_IF_SnapshotOperations& inOperations)
        : mOperations(inOperations), mConsole(inOperations.GetSharedConsole())
    {
    }
    bool SetRequestedValue(DM_Property<T>* inProperty, const T* inValue) override;

private:
    DM_IF_SnapshotOperations& mOperations;
    DM_SharedConsole& mConsole;
};
using DM_SetLastRecalledSnapshotNumberBehavior = DM_SetLastRecalledSnapshotValueBehavior<int32_t>;
using DM_SetLastRecalledSnapshotDirtyBehavior = DM_SetLastRecalledSnapshotValueBehavior<bool>;
