/*
 * Supplies what the rack commands share: access to the global rack and effect manager, checked
 * conversion of rack numbers, listening on the script's effect page, and the target of a wait for
 * a rack state. Lookups return null when there is no rack, so callers test the result. A listening
 * command registers itself with the page observer through Listen and must withdraw with
 * StopListening. A rack state target is first filled by Parse and then asked through IsReachedBy
 * as often as needed.
 */
#include "Mixcore/ScriptEngine/Commands/Rack/SE_RackCommand.h"

#include "LSCmn/Cmn_Assert.h"

#include "LSCmn/Cmn_Time.h"

#include <array>

namespace
{
// The position in the table is the state number, from 0 to 11, with no offset, so the order of the
// names must not change.
constexpr std::array<const char*, 12> cEffectStateNames = {"Ready",
                                                           "User",
                                                           "LastSavedAs",
                                                           "PlugInNotPresent",
                                                           "InsufficientDSP",
                                                           "InsufficientTDMSlots",
                                                           "MiscError",
                                                           "RackCondition",
                                                           "Constructing",
                                                           "Destructing",
                                                           "DestructingPrevious",
                                                           "Waiting"};
} // namespace

FX_IF_Mgr* SE_GetEffectManager()
{
    return gFXMgr;
}

FX_Rack* SE_GetRack()
{
    // The cast gives null both when no rack exists and when the global object is not an FX_Rack.
    return dynamic_cast<FX_Rack*>(gFXRack);
}

FX_IF_EffectPageObserver* SE_FindEffectPageObserver()
{
    FX_Rack* rack = SE_GetRack();
    return rack ? rack->FindEffectPageObserver(SE_ScriptEffectPageSpec) : nullptr;
}

// Unlike SE_FindEffectPageObserver, this treats a missing rack as a failure and reports it. Null
// can still come back without a report when the rack has no observer for the page.
FX_IF_EffectPageObserver* SE_GetEffectPageObserver()
{
    if (!SE_GetRack())
    {
        Cmn_Assert::FailedVerify("gFXRack != 0", __FILE__, __LINE__);
        return nullptr;
    }
    return SE_FindEffectPageObserver();
}

// Numbers outside the table give null and not an empty text, so the result must be tested before
// it is used as a string.
const char* SE_GetEffectStateName(int32_t inState)
{
    if (inState < 0 || inState >= static_cast<int32_t>(cEffectStateNames.size()))
        return nullptr;
    return cEffectStateNames[static_cast<size_t>(inState)];
}

void SE_WarnRackNumber(ESE_RackNumberWarning inWarning, int32_t inNumber)
{
    switch (inWarning)
    {
    case eSE_RackNumberWarning_Setter:
        return gSE_ScriptEngine.ScriptWarning("Invalid rack position: %d\n", inNumber);
    case eSE_RackNumberWarning_Query:
        return gSE_ScriptEngine.ScriptWarning("Effect position %d is not valid.\n", inNumber);
    case eSE_RackNumberWarning_Source:
        return gSE_ScriptEngine.ScriptWarning("Invalid source rack position: %d\n", inNumber);
    case eSE_RackNumberWarning_Destination:
        return gSE_ScriptEngine.ScriptWarning("Invalid destination rack position: %d\n", inNumber);
    }
}

int32_t SE_RackCommand::Slot(uint32_t inIndex, ESE_RackNumberWarning inWarning) const
{
    const int32_t number = Integer(inIndex);
    // The conversion overwrites its argument, so it works on a copy and the warning can still show
    // the number the script gave. After a warning the result is 0.
    int32_t slot = number;
    if (SE_RackNumberToSlot(slot))
        return slot;
    SE_WarnRackNumber(inWarning, number);
    return 0;
}

// The observer now holds a pointer to this command, so StopListening has to run before the command
// is destroyed.
void SE_EffectPageCommand::Listen(FX_IF_EffectPageObserver& ioObserver)
{
    ioObserver.SetNotification(this);
    mListening = true;
}

void SE_EffectPageCommand::StopListening()
{
    if (!mListening)
        return;
    // Cleared before the lookup, so a second call does nothing even if the observer has already
    // gone.
    mListening = false;
    FX_IF_EffectPageObserver* observer = SE_FindEffectPageObserver();
    if (!observer)
        return;
    // The observer takes one notification at a time, and taking it out is how its owner is
    // learned. If another command has called Listen since, its pointer comes back here and is put
    // in again, so stopping this command does not silence the other.
    FX_IF_EffectPageObserverNotification* previous = observer->SetNotification(nullptr);
    if (previous && previous != this)
        observer->SetNotification(previous);
}

// A deadline of 0 means no limit. The moment itself still counts as in time: a deadline of 5000 is
// past from 5001 on.
bool SE_EffectPageCommand::IsPast(uint64_t inDeadline)
{
    return inDeadline != 0 && Now() > inDeadline;
}

uint64_t SE_EffectPageCommand::Now()
{
    return Cmn_Time::GetInMilliseconds();
}

bool SE_RackStateTarget::Parse(const Cmn_String& inWord)
{
    struct Prefix
    {
        const char* mText;
        int32_t mState;
    };
    // The prefixes are just long enough to keep the states apart: "PaliskCon" would fit both
    // PaliskConstructing and PaliskConnectionLost. None is the beginning of another, so their
    // order does not matter.
    static constexpr Prefix cPrefixes[] = {
        {"Busy", eFX_RackState_BusyPending},
        {"Off", eFX_RackState_Off},
        {"HardwareNot", eFX_RackState_HardwareNotPresent},
        {"CantStartP", eFX_RackState_CantStartPalisk},
        {"PaliskConst", eFX_RackState_PaliskConstructing},
        {"PaliskRec", eFX_RackState_PaliskReconnecting},
        {"PaliskDes", eFX_RackState_PaliskDestructing},
        {"PaliskConne", eFX_RackState_PaliskConnectionLost},
        {"PaliskDied", eFX_RackState_PaliskDied},
    };
    mExactState = true;
    if (inWord.Equal("Ready", false))
    {
        mState = eFX_RackState_Ready;
        return true;
    }
    for (const Prefix& prefix : cPrefixes)
        if (inWord.BeginsWith(prefix.mText, false))
        {
            mState = prefix.mState;
            return true;
        }
    // No single state matched, so the word may name a group. "Active" sets mExpectActive, and
    // "Inactive" leaves it false and is recognised by the second test. After a failure the target
    // must not be used.
    mExactState = false;
    mExpectActive = inWord.BeginsWith("Act", false);
    if (mExpectActive || inWord.BeginsWith("Inact", false))
        return true;
    gSE_ScriptEngine.ScriptWarning("Target Active state not recognized: '%s'\n", inWord.c_str());
    return false;
}

bool SE_RackStateTarget::IsReachedBy(int32_t inRackState) const
{
    if (mExactState)
        return inRackState == mState;
    // Comparing the two flags covers both groups: for "Inactive" the expected value is false, so a
    // state that is not active gives true.
    return SE_IsRackActiveState(inRackState) == mExpectActive;
}
