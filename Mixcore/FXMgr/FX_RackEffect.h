// One position of the effect rack: what the console wishes for it and what the plug-in host
// actually runs there, with the TDM ports the slot holds.
#pragma once

#include "Mixcore/FXMgr/FX_RackTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class FX_EffectType;
class FX_EffectSetting;

struct FX_RackEffect
{
    FX_RackEffect();
    ~FX_RackEffect();
    FX_RackEffect(const FX_RackEffect&) = delete;
    FX_RackEffect& operator=(const FX_RackEffect&) = delete;

    EFX_EffectState mState = eFX_EffectState_InactiveRackCondition;
    // Positive while the host holds an instance.
    int32_t mInstanceID = -1;
    // Types belong to the catalogue, which keeps them alive while a slot may point at them.
    FX_EffectType* mInstanceType = nullptr;
    bool mBypassed = false;
    bool mSideChainEnabled = false;
    FX_EffectType* mWishedType = nullptr;
    bool mWishedActive = true;
    bool mWishedBypass = false;
    bool mWishedSideChainEnable = false;
    // A bypass change of the console that the host has not confirmed yet.
    bool mBypassRequestPending = false;
    std::unique_ptr<FX_EffectSetting> mSetting;
    // The settings last given as a reference (a loaded preset).
    std::unique_ptr<FX_EffectSetting> mReferenceSetting;
    int32_t mReferenceSerial = 0;
    bool mSettingIsReference = false;
    // The current settings still have to go to the host.
    bool mSettingPending = false;
    std::vector<int32_t> mInputPorts;
    std::vector<int32_t> mOutputPorts;
    int32_t mSideChainPort = -1;
};
