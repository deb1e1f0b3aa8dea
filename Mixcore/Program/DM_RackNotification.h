// The data model's listener of the effect rack: every report of the rack is copied into the
// console's properties (the rack state, each slot's effect type, user-active and in-circuit
// switches and state, the effect cards), so that the clients see the rack like any other console
// setting. Every rack-state change is handed on to the plug-in host recovery, when one runs.
#pragma once

#include "Mixcore/FXMgr/FX_RackTypes.h"

class DM_ServerConsole;
class FX_Mgr;
class FX_Rack;

class DM_RackNotification : public FX_IF_RackNotification
{
public:
    DM_RackNotification(DM_ServerConsole& inConsole, const FX_Mgr& inManager);

    // Copies the rack's whole state (and whether it is on) into the console once, before the
    // clients are served.
    void SyncWithRack(const FX_Rack& inRack);

    void RackStateChanged(EFX_RackState inState) override;
    void BypassChanged(int32_t inNthEffect, bool inBypassed) override;
    void ActiveChanged(int32_t inNthEffect, bool inActive) override;
    void EffectTypeChanged(int32_t inNthEffect, const FX_EffectTypeID& inID) override;
    void EffectStateChanged(int32_t inNthEffect, EFX_EffectState inState) override;
    void SettingReferenceChanged(int32_t, bool) override {}
    void SettingsChanged(int32_t inNthEffect) override;
    void AllPendingSettingsUpdatesHaveBeenFlushed(int32_t inSerial) override;
    void CardListChanged(const FX_DSPCardList& inCards) override;
    void TargetValueReceived(int32_t inValue) override;

    // Whether the rack has reported settings for the observed slot (the slot selected in the
    // plug-in rack) since that slot was selected.
    bool ObservedSlotHasSettings() const;

private:
    // The slot's property record, none (reported) outside 1 to 100.
    bool ValidSlot(int32_t inNthEffect) const;

    DM_ServerConsole& mConsole;
    const FX_Mgr& mManager;
    int32_t mObservedSlot = 0;
    bool mObservedSlotHasSettings = false;
};
