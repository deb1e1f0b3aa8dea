// The data model's listener of the effect rack: every report of the rack is copied into the
// console's properties (the rack state, each slot's effect type, user-active and in-circuit
// switches and state, the effect cards), so that the clients see the rack like any other console
// setting. Every rack-state change is handed on to the plug-in host recovery, when one runs. A
// plug-in's new settings count as a change of the show and, for the slot on display, bring the
// plug-in window flag in line with the host's window. A report that comes while there is no
// console (before it is built, after it is gone) is reported and changes nothing. A slot's new
// type or state asks the tick to update the availability of everything (gEffectRefreshPending).
#pragma once

#include "Mixcore/FXMgr/FX_RackTypes.h"

class DM_ServerConsole;
class DM_RackSlot;
class FX_Mgr;
class FX_Rack;

class DM_RackNotification : public FX_IF_RackNotification
{
public:
    explicit DM_RackNotification(const FX_Mgr& inManager);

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

private:
    // The process's console, null (reported) while there is none.
    static DM_ServerConsole* Console();
    // The slot's property record, null (reported) outside 1 to 100 or without a console.
    static DM_RackSlot* Slot(int32_t inNthEffect);

    const FX_Mgr& mManager;
};
