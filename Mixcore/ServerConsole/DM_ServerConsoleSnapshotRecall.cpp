// The roads into a snapshot recall: by number, the selection, the next or previous snapshot, an
// online recall during a preview, an event's action and a script. Each adds around the apply the
// recall gate, the effect-rack hold, the history comment, the recall MIDI, the trace line and the
// last-recalled bookkeeping its road needs.
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Engine/FX_Interface.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

namespace
{
// A recall during a preview changes the previewed state, which a history copy keeps apart.
uint32_t RecallHistoryFlags()
{
    return DM_PropertyBase::GetPreviewMode() == ePreviewMode_Preview ? eLoadFlag_PreviewState
                                                                     : eLoadFlag_SnapshotableState;
}
} // namespace

void DM_ServerConsole::ApplyNumberedSnapshot(const DM_Snapshot& inSnapshot, int32_t inNumber,
                                             bool inRestart)
{
    SendSnapshotRecallMIDI(inNumber);
    Cmn_Trace("Recalling snapshot %d '%s'\n", inNumber, inSnapshot.GetName().c_str());
    ApplySnapshot(inSnapshot, inNumber, *inSnapshot.GetDataTypeScope(), *inSnapshot.GetStripScope(),
                  inRestart);
}

void DM_ServerConsole::MarkRecalled(int32_t inNumber)
{
    mLastRecalledSnapshotNumber.RequestSetValue(inNumber);
    mLastRecalledSnapshotDirty.RequestSetValue(false);
}

void DM_ServerConsole::RecallSnapshot(int32_t inNumber, bool inRestart)
{
    if (!CanRecallSnapshot(inNumber))
        return;
    const DM_Snapshot* snapshot = GetSnapshotRecord(inNumber);
    if (snapshot == nullptr)
        return;
    const FX_RackHoldScope rackHold;
    AddSnapshotHistoryComment("recalling ", inNumber, RecallHistoryFlags());
    ApplyNumberedSnapshot(*snapshot, inNumber, inRestart);
    MarkRecalled(inNumber);
}

void DM_ServerConsole::RecallSelectedSnapshots()
{
    if (!CanRecallSnapshot(-1))
        return;
    AddSnapshotHistoryComment("recalling ", -1, RecallHistoryFlags());
    const FX_RackHoldScope rackHold;
    int32_t position = 0;
    int32_t last = 0;
    while (const DM_Snapshot* snapshot = GetNextSelectedSnapshot(position))
    {
        ApplyNumberedSnapshot(*snapshot, position, false);
        last = position;
    }
    MarkRecalled(last);
}

void DM_ServerConsole::RecallSnapshotOnline(int32_t inNumber, bool inRestart)
{
    if (!CanRecallSnapshot(inNumber))
        return;
    if (DM_PropertyBase::GetPreviewMode() == ePreviewMode_Off)
        SetCurrentSnapshot(inNumber, false);
    const DM_ForceOnlineScope online(true);
    RecallSnapshot(inNumber, inRestart);
}

void DM_ServerConsole::RecallSnapshotForEvent(int32_t inNumber, bool inRestart)
{
    if (!CanRecallSnapshot(inNumber))
        return;
    const DM_ForceOnlineScope online(true);
    RecallSnapshot(inNumber, inRestart);
}

bool DM_ServerConsole::RecallAdjacentSnapshot(bool inNext)
{
    const int32_t number = mLastRecalledSnapshotNumber.GetValue() + (inNext ? 1 : -1);
    if (!CanRecallSnapshot(number) || number < 1 || number > GetNumberSnapshots())
        return false;
    RecallSnapshot(number, false);
    if (DM_PropertyBase::GetPreviewMode() != ePreviewMode_Online)
        SetCurrentSnapshot(number, false);
    return true;
}

void DM_ServerConsole::RecallScriptSnapshot(const DM_Snapshot& inSnapshot,
                                            const DM_SnapshotDataTypeScope& inScope,
                                            const DM_SnapshotStripScope& inStrips, int32_t inNumber)
{
    if (inNumber >= 1)
    {
        AddSnapshotHistoryComment("script recalling ", inNumber, RecallHistoryFlags());
        SendSnapshotRecallMIDI(inNumber);
        Cmn_Trace("Recalling snapshot %d '%s'\n", inNumber, inSnapshot.GetName().c_str());
    }
    else
        Cmn_Trace("A script recalls a backup snapshot.\n");
    ApplySnapshot(inSnapshot, inNumber, inScope, inStrips, false);
    if (inNumber >= 1)
        MarkRecalled(inNumber);
}
