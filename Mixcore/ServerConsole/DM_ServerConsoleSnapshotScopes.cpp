// The current snapshot, snapshot locks, scopes and MIDI lists.
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

namespace
{
// The MIDI messages data type of a snapshot's scope.
constexpr uint32_t kMIDIDataType = eSnapshotDataType_MIDI;
} // namespace

// Makes a snapshot current and selected, and loads its scopes into the edited ones. A number
// outside the list means no current snapshot. The result tells whether scopes were taken from a
// record, so it is false for no snapshot and in propagate mode.
bool DM_ServerConsole::SetCurrentSnapshot(int32_t inNumber, bool inKeepSelection)
{
    // Deselecting has to come before the new number is stored. SelectSnapshots calls back with (0,
    // true) when it deselects the current snapshot; done later, that would wipe out the number
    // just set. The true in that call also ends the recursion.
    if (!inKeepSelection)
        SelectSnapshots(0, 0, false, true);
    int32_t number = inNumber;
    if (number < 1 || number > GetNumberSnapshots())
        number = 0;
    mCurrentSnapshot.SetValue(DM_SnapshotTarget{number});
    if (number != 0)
        SelectSnapshot(number, true, true);
    bool tookScopes = false;
    // Propagate mode keeps the edited scopes as they are, whichever snapshot becomes current.
    if (!mPropagateModeActive.GetValue())
    {
        if (const DM_Snapshot* snapshot = GetSnapshotRecord(number))
        {
            mEditedStripScope.SetValue(*snapshot->GetStripScope());
            mEditedDataTypeScope.SetValue(*snapshot->GetDataTypeScope());
            tookScopes = true;
        }
        else
        {
            // Without a current snapshot nothing is in scope.
            mEditedStripScope.SetValue(DM_SnapshotStripScope(false));
            mEditedDataTypeScope.SetValue(DM_SnapshotDataTypeScope(false));
        }
    }
    ++mChangeCounter;
    CancelPendingSelectionCommand();
    return tookScopes;
}

bool DM_ServerConsole::StepCurrentSnapshot(bool inUp, bool inFromLastRecalled)
{
    // Steps from either the last recalled or the current snapshot and does not wrap: at the last
    // number a step up changes nothing. From 0, no snapshot, a step up reaches number 1. The
    // result is that of SetCurrentSnapshot.
    const int32_t from = inFromLastRecalled ? mLastRecalledSnapshotNumber.GetValue()
                                            : mCurrentSnapshot.GetValue().mValue;
    const int32_t number = from + (inUp ? 1 : -1);
    if (number < 1 || number > GetNumberSnapshots())
        return false;
    return SetCurrentSnapshot(number, false);
}

// Locks or unlocks one snapshot, or the whole selection when inNumber is 0. Returns whether a lock
// flag really changed.
bool DM_ServerConsole::SetSnapshotLocked(int32_t inNumber, bool inLocked)
{
    if (!SnapshotSystemOn())
        return false;
    if (GetSnapshotList() == nullptr)
        return Cmn_Assert::FailedVerify("mSnapshots", __FILE__, __LINE__);
    DM_SnapshotsLock lock;
    bool changed = false;
    const auto setLocked = [&](DM_Snapshot& ioSnapshot)
    {
        if (ioSnapshot.SetIsLocked(inLocked))
        {
            ioSnapshot.MarkChanged();
            changed = true;
        }
    };
    if (inNumber != 0)
    {
        DM_Snapshot* theSnapshot = GetSnapshotRecordForEdit(inNumber);
        if (Cmn_VERIFY(theSnapshot))
            setLocked(*theSnapshot);
    }
    else
    {
        int32_t position = 0;
        // This walk includes locked snapshots; the one that skips them could never unlock
        // anything.
        while (DM_Snapshot* snapshot = GetNextSelectedSnapshotForEdit(position))
            setLocked(*snapshot);
    }
    // Locked snapshots drop out of commands such as delete, so a confirmation still waiting for
    // the old state is withdrawn.
    if (inLocked)
        CancelPendingSelectionCommand();
    NotifySnapshotListChanged();
    return changed;
}

// Takes no lock and does not mark the record changed; CreateSnapshot does both around its call.
void DM_ServerConsole::SetSnapshotScope(DM_Snapshot& ioSnapshot,
                                        const DM_SnapshotDataTypeScope& inDataTypes,
                                        const DM_SnapshotStripScope& inStrips)
{
    ioSnapshot.SetDataTypeScope(inDataTypes);
    ioSnapshot.SetStripScope(inStrips);
    ++mChangeCounter;
}

void DM_ServerConsole::SetSelectedSnapshotsStripScopeAll(bool inAll)
{
    if (mSnapshotSystemIsDisabled.GetValue())
        return;
    const int32_t current = mCurrentSnapshot.GetValue().mValue;
    EditSnapshots(false, 0, false,
                  [&](DM_Snapshot& ioSnapshot)
                  {
                      if (!ioSnapshot.SetStripScopeAll(inAll))
                          return false;
                      // The edited scope is a separate copy of the current snapshot's scope, so it
                      // has to follow when that very record changes. The records are compared by
                      // address.
                      if (&ioSnapshot == GetSnapshotRecord(current))
                          mEditedStripScope.RequestSetValue(*ioSnapshot.GetStripScope());
                      return true;
                  });
}

void DM_ServerConsole::SetSelectedSnapshotsDataScopeAll(bool inAll)
{
    if (mSnapshotSystemIsDisabled.GetValue())
        return;
    const int32_t current = mCurrentSnapshot.GetValue().mValue;
    EditSnapshots(false, 0, false,
                  [&](DM_Snapshot& ioSnapshot)
                  {
                      if (!ioSnapshot.SetDataTypeScopeAll(inAll))
                          return false;
                      // Same as for the strips: the edited data types follow the current record.
                      if (&ioSnapshot == GetSnapshotRecord(current))
                          mEditedDataTypeScope.RequestSetValue(*ioSnapshot.GetDataTypeScope());
                      return true;
                  });
}

// Changes the edited scope alone and leaves the snapshot records untouched. An equal scope sends
// no request.
void DM_ServerConsole::SetCurrentStripScopeAll(bool inAll)
{
    const DM_SnapshotStripScope scope(inAll);
    if (!mSnapshotSystemIsDisabled.GetValue() && !(mEditedStripScope.GetValue() == scope))
        mEditedStripScope.RequestSetValue(scope);
}

void DM_ServerConsole::SetCurrentDataScopeAll(bool inAll)
{
    const DM_SnapshotDataTypeScope scope(inAll);
    if (!mSnapshotSystemIsDisabled.GetValue() && !(mEditedDataTypeScope.GetValue() == scope))
        mEditedDataTypeScope.RequestSetValue(scope);
}

bool DM_ServerConsole::AddSnapshotMIDIMessage(int32_t inNumber, const DM_MIDIMsg& inMessage)
{
    DM_SnapshotsLock lock;
    DM_Snapshot* snapshot = GetSnapshotRecordForEdit(inNumber);
    if (snapshot == nullptr || !snapshot->AddMIDIMsg(inMessage))
        return false;
    // The scope decides what a recall applies, so the MIDI type is switched on together with the
    // first message; otherwise the message would be stored but left out of the recall.
    snapshot->GetDataTypeScope()->Set(kMIDIDataType, true);
    snapshot->MarkChanged();
    NotifySnapshotListChanged();
    // Reloads the edited scopes, which do not yet show the MIDI type just switched on. The
    // selection stays.
    if (inNumber == mCurrentSnapshot.GetValue().mValue)
        SetCurrentSnapshot(inNumber, true);
    return true;
}
