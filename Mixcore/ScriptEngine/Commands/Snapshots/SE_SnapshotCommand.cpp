/*
 * Sends snapshot requests from scripts to the console and holds the checks and the temporary
 * switches that recalls depend on. Ordinary requests become command records on the console's first
 * commander, with or without a text. A recall of a whole record instead lifts the recall
 * protections, enters the force-online scope and calls the snapshot operations directly; the
 * protections it lifted return when the scope object is destroyed. The checks only report, so
 * callers must act on their answers before they recall.
 */
#include "Mixcore/ScriptEngine/Commands/Snapshots/SE_SnapshotCommand.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Messages/DM_CommandMessage.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_ForceOnlineScope.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_SnapshotOperations.h"

namespace
{
constexpr int32_t cSnapshotDomain = 5;
}

void SE_SendSnapshotRecord(DM_SharedConsole& inConsole, ESE_SnapshotRecord inRecord,
                           int32_t inArgument1, int32_t inArgument2, int32_t inArgument3)
{
    inConsole.mCommanders[0].RequestSetValue(
        DM_Command{cSnapshotDomain, inRecord, {inArgument1, inArgument2, inArgument3}});
}

// Only the number travels as an argument, the other two being 0. Command and text are packed into
// one string and addressed to the data model alone.
void SE_SendSnapshotTextRecord(DM_SharedConsole& inConsole, ESE_SnapshotRecord inRecord,
                               int32_t inNumber, const Cmn_String& inText)
{
    const DM_Command command{cSnapshotDomain, inRecord, {inNumber, 0, 0}};
    inConsole.mCommanders[0].SendTextMessage(DM_Commander::ConvertToString(command, inText),
                                             kClientMask_DataModel);
}

// The failed verification doesn't replace the null result, so callers have to test it.
DM_IF_SnapshotOperations* SE_GetSnapshotOperations()
{
    DM_IF_SnapshotOperations* operations = gSE_ScriptEngine.GetSnapshotOperations();
    if (!operations)
        Cmn_Assert::FailedVerify("gConsole", __FILE__, __LINE__);
    return operations;
}

bool SE_RefuseWhileSnapshotsDisabled(const DM_SharedConsole& inConsole)
{
    if (!inConsole.mSnapshotSystemIsDisabled.GetValue())
        return false;
    gSE_ScriptEngine.ScriptWarning("Can't recall snapshots when snapshots are disabled!\n");
    return true;
}

// Numbers start at 1: with 10 snapshots 1 to 10 pass, 0 and 11 fail, and an empty list accepts
// none.
bool SE_IsSnapshotNumber(const DM_SharedConsole& inConsole, int32_t inNumber)
{
    return inNumber > 0 && inNumber <= inConsole.GetNumberSnapshots();
}

SE_RecallAllScope::SE_RecallAllScope(DM_SharedConsole& inConsole) : mConsole(inConsole)
{
    // Each state is read before its request, since afterwards the old value would be lost. The
    // destructor relies on these notes to restore only what was really changed.
    mSnapshotsWereDisabled = mConsole.mSnapshotSystemIsDisabled.GetValue();
    if (mSnapshotsWereDisabled)
        mConsole.mSnapshotSystemIsDisabled.RequestSetValue(false);
    // The switch is named for what it does to a recall: set, recall safe is off.
    mSwitchedRecallSafeOff = !mConsole.mRecallSafeOn.GetValue();
    if (mSwitchedRecallSafeOff)
        mConsole.mRecallSafeOn.RequestSetValue(true);
    // Walks the strip types by number, so the types from the mic/line inputs to the VCAs must stay
    // consecutive in the enumeration.
    for (int32_t type = eStripType_Input_MicLine; type <= eStripType_VCA; ++type)
        for (int32_t index = 0; index < mConsole.GetNumberStrips(EStripType(type)); ++index)
        {
            const DM_StripType strip(EStripType(type), index);
            DM_Strip* record = mConsole.GetStrip(strip);
            if (record && record->mIsAutoIsolated.GetValue())
            {
                // Only strips that were isolated are noted, so the others don't become isolated
                // afterwards.
                mSafeStrips.push_back(strip);
                record->mIsAutoIsolated.RequestSetValue(false);
            }
        }
    mPlugInsWereSafe = mConsole.mPlugInRecallBlocked.GetValue();
    if (mPlugInsWereSafe)
        mConsole.mPlugInRecallBlocked.RequestSetValue(false);
    mMIDIWasSafe = mConsole.mMIDIRecallOutputBlocked.GetValue();
    if (mMIDIWasSafe)
        mConsole.mMIDIRecallOutputBlocked.RequestSetValue(false);
}

SE_RecallAllScope::~SE_RecallAllScope()
{
    if (mMIDIWasSafe)
        mConsole.mMIDIRecallOutputBlocked.RequestSetValue(true);
    if (mPlugInsWereSafe)
        mConsole.mPlugInRecallBlocked.RequestSetValue(true);
    // Strips are kept by type and index and looked up again, so one that can no longer be found is
    // skipped.
    for (DM_StripType strip : mSafeStrips)
        if (DM_Strip* record = mConsole.GetStrip(strip))
            record->mIsAutoIsolated.RequestSetValue(true);
    if (mSwitchedRecallSafeOff)
        mConsole.mRecallSafeOn.RequestSetValue(false);
    if (mSnapshotsWereDisabled)
        mConsole.mSnapshotSystemIsDisabled.RequestSetValue(true);
}

void SE_RecallWholeRecord(DM_IF_SnapshotOperations& inOperations, const DM_Snapshot& inRecord,
                          int32_t inNumber)
{
    // Both objects need names to live through the recall. They end in reverse order: the
    // force-online scope first, then the protections return.
    const SE_RecallAllScope everything(inOperations.GetSharedConsole());
    const SE_ForceOnlineScope online;
    inOperations.RecallScriptSnapshot(inRecord, SE_AllDataTypes(), SE_AllStrips(), inNumber);
}
