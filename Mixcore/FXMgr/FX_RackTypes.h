// The states of the effect rack and of its slots, as the console's properties carry them, and the
// rack's notification listener and the mix-engine services it uses.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"
#include "Mixcore/Public/Engine/FX_EffectTypeID.h"

#include <cstdint>
#include <deque>

enum EFX_RackState : int32_t
{
    eFX_RackState_Undefined = -1,
    eFX_RackState_Ready = 0,
    eFX_RackState_Busy = 1,
    eFX_RackState_BusyPending = 2,
    eFX_RackState_Off = 3,
    eFX_RackState_HardwareNotPresent = 4,
    eFX_RackState_CantStartPalisk = 5,
    eFX_RackState_PaliskConstructing = 6,
    eFX_RackState_PaliskReconnecting = 7,
    eFX_RackState_PaliskDestructing = 8,
    eFX_RackState_PaliskConnectionLost = 9,
    eFX_RackState_PaliskDied = 10,
};

enum EFX_EffectState : int32_t
{
    eFX_EffectState_Undefined = -1,
    eFX_EffectState_Ready = 0,
    eFX_EffectState_InactiveUser = 1,
    eFX_EffectState_InactiveLastSaveAs = 2,
    eFX_EffectState_InactivePlugInNotPresent = 3,
    eFX_EffectState_InactiveNotEnoughDSP = 4,
    eFX_EffectState_InactiveNotEnoughTDMSlots = 5,
    eFX_EffectState_MiscError = 6,
    eFX_EffectState_InactiveRackCondition = 7,
    eFX_EffectState_Constructing = 8,
    eFX_EffectState_Destructing = 9,
    eFX_EffectState_DestructingPrevious = 10,
    eFX_EffectState_Waiting = 11,
};

// The slot state's text in traces; "Unknown!" for any other value.
const char* FX_GetEffectStateName(int32_t inState);

// Inactive for a reason (2 to 6), and waiting for a reply of the host (8 to 10).
constexpr bool FX_IsInactiveForAReason(int32_t inState)
{
    return inState >= eFX_EffectState_InactiveLastSaveAs && inState <= eFX_EffectState_MiscError;
}
constexpr bool FX_IsBusy(int32_t inState)
{
    return inState >= eFX_EffectState_Constructing &&
           inState <= eFX_EffectState_DestructingPrevious;
}
// The rack states in which slots are worked on: Ready, Busy and Busy Pending.
constexpr bool FX_IsRackWorking(int32_t inState)
{
    return inState >= eFX_RackState_Ready && inState <= eFX_RackState_BusyPending;
}

// The mix engine's plug-in mute in a rack state other than Busy: on while the host is changed or
// a reply is awaited (2 to 8), off when ready or the host is gone (0, 9, 10); any other state is
// reported ("stateWePlannedFor") and counts as off.
bool FX_PlugInsMutedIn(EFX_RackState inState);

class FX_DSPCardList;

// The rack's one listener: the data model, which mirrors the rack into console properties.
class FX_IF_RackNotification
{
public:
    virtual ~FX_IF_RackNotification() = default;
    // Every state but Busy (1).
    virtual void RackStateChanged(EFX_RackState inState) = 0;
    virtual void BypassChanged(int32_t inNthEffect, bool inBypassed) = 0;
    virtual void ActiveChanged(int32_t inNthEffect, bool inActive) = 0;
    virtual void EffectTypeChanged(int32_t inNthEffect, const FX_EffectTypeID& inID) = 0;
    virtual void EffectStateChanged(int32_t inNthEffect, EFX_EffectState inState) = 0;
    virtual void SettingReferenceChanged(int32_t inNthEffect, bool inIsReference) = 0;
    // The host reported new settings for the slot.
    virtual void SettingsChanged(int32_t inNthEffect) = 0;
    virtual void AllPendingSettingsUpdatesHaveBeenFlushed(int32_t inSerial) = 0;
    virtual void CardListChanged(const FX_DSPCardList& inCards) = 0;
    // The host's answer to a target-effect request.
    virtual void TargetValueReceived(int32_t inValue) = 0;
};

// What the rack asks of the mix engine and the console around it. The stand-alone form
// (FX_GetStandAloneRackHardware) is a machine without DSP cards; the mix engine's is the link's
// (DM_GetMixEngineRackHardware).
class FX_IF_RackHardware
{
public:
    virtual ~FX_IF_RackHardware() = default;
    virtual bool IsHardwarePresent() const = 0;
    // The TDM ports through which the mix engine feeds the plug-ins (effect sends) and takes
    // their outputs back (effect returns).
    virtual void FillPortPools(std::deque<int32_t>& outInputPorts,
                               std::deque<int32_t>& outOutputPorts) = 0;
    // The console's counts of free TDM slots for effect sends and returns.
    virtual void PublishFreePorts(int32_t inInputPorts, int32_t inOutputPorts) = 0;
    // Whether the console's hardware environment offers the rack position.
    virtual bool IsNthRackSlotAvailable(int32_t inNthSlot) const = 0;
    // The mix engine's plug-in mute (the returns are muted around host changes).
    virtual void SetPlugInsMuted(bool inMuted) = 0;
    // Holds the mix-engine link's view of the rack while the host is lost.
    virtual void SetFXRackShadowFrozen(bool inFrozen) = 0;
    // Applies the console's tempo again, which sends it to a newly started host.
    virtual void ApplyTempoAgain() = 0;
};

FX_IF_RackHardware& FX_GetStandAloneRackHardware();
