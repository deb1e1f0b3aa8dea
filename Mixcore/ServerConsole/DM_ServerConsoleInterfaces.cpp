// The narrow interfaces onto the server console: each call goes to the console's own operation.
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include "LSCmn/Cmn_Log.h"
#include "Mixcore/ServerConsole/DM_IF_AutoSaver.h"
#include "Mixcore/ServerConsole/DM_IF_EventRunner.h"

// Hands each call of the operation interfaces on to the one server console they refer to, so the
// state stays in the console and the interfaces keep no copy. GetSharedConsole gives callers that
// same console by reference as its shared type. Most methods pass arguments and results through
// untouched. The exceptions store a whole console together with its rack slots, fix the options of
// a show file load, turn a zero-based event index into a one-based number, or answer for an auto
// saver or event runner that may be null.
DM_SharedConsole& DM_ServerConsole::SnapshotOperations::GetSharedConsole()
{
    return mConsole;
}

bool DM_ServerConsole::SnapshotOperations::SetCurrentSnapshot(int32_t inNumber,
                                                              bool inKeepSelection)
{
    return mConsole.SetCurrentSnapshot(inNumber, inKeepSelection);
}

void DM_ServerConsole::SnapshotOperations::SelectSnapshot(int32_t inNumber, bool inSelect,
                                                          bool inNotify)
{
    mConsole.SelectSnapshot(inNumber, inSelect, inNotify);
}

void DM_ServerConsole::SnapshotOperations::SelectSnapshots(int32_t inFirst, int32_t inLast,
                                                           bool inSelect, bool inNotify)
{
    mConsole.SelectSnapshots(inFirst, inLast, inSelect, inNotify);
}

void DM_ServerConsole::SnapshotOperations::RecallSnapshot(int32_t inNumber, bool inRestart)
{
    mConsole.RecallSnapshot(inNumber, inRestart);
}

void DM_ServerConsole::SnapshotOperations::RecallScriptSnapshot(
    const DM_Snapshot& inSnapshot, const DM_SnapshotDataTypeScope& inScope,
    const DM_SnapshotStripScope& inStrips, int32_t inNumber)
{
    mConsole.RecallScriptSnapshot(inSnapshot, inScope, inStrips, inNumber);
}

// Stores with the console's full data type and strip scopes first, whatever the rack slot, and
// then adds rack slots to the same snapshot. A negative slot adds every slot from 1 to
// cMaxNumberRackEffects. A number in that range adds just that slot, so 3 adds slot 3 alone. Zero
// or a number above the maximum matches no slot, and only the scoped store takes place.
void DM_ServerConsole::SnapshotOperations::StoreWholeConsole(DM_Snapshot& ioSnapshot,
                                                             int32_t inRackSlot)
{
    mConsole.StoreToSnapshot(ioSnapshot, mConsole.mFullDataTypeScope, mConsole.mFullStripScope);
    const bool every = inRackSlot < 0;
    // Rack slots are counted from 1 here, so the loop includes cMaxNumberRackEffects itself.
    for (int32_t slot = 1; slot <= cMaxNumberRackEffects; ++slot)
        if (every || slot == inRackSlot)
            mConsole.StoreRackSlotInSnapshot(ioSnapshot, slot);
}

// Runs the console's general show file load as a manual operation, with the flag that names the
// snapshot list as the part to load. The caller gets the load's return value only.
int32_t DM_ServerConsole::SnapshotOperations::LoadSnapshotsFromShowFile(const Cmn_String& inPath)
{
    // The load needs somewhere to write its status. The value stays local and is dropped on
    // return, so a caller that needs it must call the console's load directly.
    int32_t status = 0;
    return mConsole.LoadFromShowFile(eLoadOperation_Manual, inPath, eLoadFlag_SnapshotList, false,
                                     false, status);
}

bool DM_ServerConsole::SnapshotOperations::AddMIDIMessageToCurrentSnapshot(
    const DM_MIDIMsg& inMessage)
{
    return mConsole.AddMIDIMessageToCurrentSnapshot(inMessage);
}

void DM_ServerConsole::SnapshotOperations::NotifySnapshotListChanged()
{
    mConsole.NotifySnapshotListChanged();
}

DM_SharedConsole& DM_ServerConsole::StripOperations::GetSharedConsole()
{
    return mConsole;
}

void DM_ServerConsole::StripOperations::SetInputGain(DM_StripType inStrip, bool inAbsolute,
                                                     int32_t inValue)
{
    mConsole.SetInputGain(inStrip, inAbsolute, inValue);
}

bool DM_ServerConsole::StripOperations::ChangeChannelStereo(int32_t inChannel, bool inStereo)
{
    return mConsole.ChangeChannelStereo(inChannel, inStereo);
}

void DM_ServerConsole::StripOperations::SetStripBankSafe(DM_StripType inStrip,
                                                         bool inApplyToSelection)
{
    mConsole.SetStripBankSafe(inStrip, inApplyToSelection);
}

void DM_ServerConsole::StripOperations::SetBankSafeEntry(int32_t inIndex, int32_t inValue)
{
    mConsole.SetBankSafeEntry(inIndex, inValue);
}

DM_SharedConsole& DM_ServerConsole::TimeCodeOperations::GetSharedConsole()
{
    return mConsole;
}

void DM_ServerConsole::TimeCodeOperations::SetCurrentTimeCode(DM_TimeCode inTimeCode)
{
    mConsole.SetCurrentTimeCode(inTimeCode);
}

void DM_ServerConsole::TimeCodeOperations::ChaseSnapshots(DM_TimeCode inNow, bool inRestart,
                                                          bool inInclusive, bool inRecall)
{
    mConsole.ChaseSnapshots(inNow, inRestart, inInclusive, inRecall);
}

void DM_ServerConsole::TimeCodeOperations::SetChasingTimeCode(bool inOn)
{
    mConsole.SetChasingTimeCode(inOn);
}

void DM_ServerConsole::TimeCodeOperations::SetMTCTransport(int32_t inCommand)
{
    mConsole.SetMTCTransport(inCommand);
}

DM_SharedConsole& DM_ServerConsole::RackOperations::GetSharedConsole()
{
    return mConsole;
}

bool DM_ServerConsole::RackOperations::MoveRackEffect(bool inMove, int32_t inSrcSlot,
                                                      int32_t inDstSlot)
{
    return mConsole.MoveRackEffect(inMove, inSrcSlot, inDstSlot);
}

bool DM_ServerConsole::RackOperations::CancelEditModes(bool inConfigMode)
{
    return mConsole.CancelEditModes(inConfigMode);
}

void DM_ServerConsole::RackOperations::TapTempo()
{
    mConsole.TapTempo();
}

bool DM_ServerConsole::FileOperations::IsAutoSaveEnabled()
{
    const DM_IF_AutoSaver* autoSaver = mConsole.GetAutoSaver();
    // A console that has no auto saver answers true, the same as one whose auto saver is enabled.
    // A true result therefore doesn't prove that an auto saver exists.
    return autoSaver == nullptr || autoSaver->IsEnabled();
}

DM_SharedConsole& DM_ServerConsole::EventOperations::GetSharedConsole()
{
    return mConsole;
}

int32_t DM_ServerConsole::EventOperations::CreateEvent()
{
    return mConsole.CreateEvent();
}

void DM_ServerConsole::EventOperations::AddEventHistoryComment(const char* inVerb, int32_t inWhich)
{
    mConsole.AddEventHistoryComment(inVerb, inWhich);
}

void DM_ServerConsole::EventOperations::EventsChanged(uint32_t inFlags)
{
    mConsole.EventsChanged(inFlags);
}

void DM_ServerConsole::EventOperations::PerformEvent(int32_t inEventIndex)
{
    // Callers count events from 0 and the console's PerformEvent counts from 1, so index 0
    // performs event 1. Passing an already one-based number here would perform the event after the
    // intended one.
    mConsole.PerformEvent(inEventIndex + 1);
}

void DM_ServerConsole::EventOperations::ResetEventByID(uint32_t inEventID)
{
    // The event runner is held by pointer and can be null. The request is then dropped with a
    // trace line and isn't kept for a runner that starts later.
    if (mConsole.mEventRunner != nullptr)
        mConsole.mEventRunner->ResetEventByID(inEventID);
    else
        Cmn_Trace("Event ID %u is not reset: the event handler manager is not running.\n",
                  inEventID);
}

int32_t DM_ServerConsole::EventOperations::GetTriggerMapSize(DM_EventTriggerInfo inTrigger)
{
    // Without an event runner the size is 0, so a caller can't tell an empty trigger map from a
    // runner that isn't there.
    return mConsole.mEventRunner != nullptr ? mConsole.mEventRunner->GetTriggerMapSize(inTrigger)
                                            : 0;
}

int32_t DM_ServerConsole::EventOperations::GetNumValueChanges(DM_EventTriggerInfo inTrigger)
{
    // Gives 0 without a runner, as GetTriggerMapSize does, so callers can poll it without checking
    // for the runner first.
    return mConsole.mEventRunner != nullptr ? mConsole.mEventRunner->GetNumValueChanges(inTrigger)
                                            : 0;
}
