// Rack and RackSlot: the effect rack. Rack covers the rack as a whole (its state and size,
// switching it on, waiting for a state, finding effect types, the displayed slot, clearing);
// RackSlot one rack position (placing, removing, switching and patching its effect, and its
// presets in the "Effect Presets" folder). Changes are requests on the position's console record,
// so the console's rules apply as for a change from the screen (an effect is placed or removed
// only in configuration mode); states are read from the rack itself.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_Binding.h"

#include <cstdint>
#include <vector>

class FX_Rack;

class JS_Rack
{
public:
    struct Record : JS_PrivateRecord
    {
    };
    static const JS_ClassDef cClass;

    static bool Constructor(JS_Call& ioCall);
    static bool GetRackSlot(JS_Call& ioCall);
    static bool GetNthEffect(JS_Call& ioCall);
    static bool GetEffectTypeCount(JS_Call& ioCall);
    static bool GetRackSize(JS_Call& ioCall);
    static bool GetRackState(JS_Call& ioCall);
    static bool WaitForRackState(JS_Call& ioCall);
    static bool TurnOnOff(JS_Call& ioCall);
    static bool FindEffect(JS_Call& ioCall);
    static bool DisplayEffect(JS_Call& ioCall);
    static bool GetDisplayedEffect(JS_Call& ioCall);
    static bool ZoomEffect(JS_Call& ioCall);
    static bool ClearRack(JS_Call& ioCall);

    // The data model's rack; none before it is made.
    static FX_Rack* GetRack();
};

class JS_RackSlot : public JS_PrivateRecord
{
public:
    static const JS_ClassDef cClass;

    // (rack position), not range-checked.
    static bool Constructor(JS_Call& ioCall);
    static bool HasEffect(JS_Call& ioCall);
    static bool GetEffect(JS_Call& ioCall);
    static bool GetEffectState(JS_Call& ioCall);
    static bool GetEffectActive(JS_Call& ioCall);
    static bool SetEffect(JS_Call& ioCall);
    static bool RemoveEffect(JS_Call& ioCall);
    static bool SetEffectActive(JS_Call& ioCall);
    static bool SetEffectBypass(JS_Call& ioCall);
    static bool SetPatching(JS_Call& ioCall);
    static bool UnpatchEffect(JS_Call& ioCall);
    static bool GetPatching(JS_Call& ioCall);
    static bool LoadPresetSettings(JS_Call& ioCall);
    static bool GetPresetSettingsCount(JS_Call& ioCall);
    static bool GetPresetSettingName(JS_Call& ioCall);
    static bool ClearPresetSettings(JS_Call& ioCall);
    static bool LoadPreset(JS_Call& ioCall);
    static bool SavePreset(JS_Call& ioCall);
    static bool Exercise(JS_Call& ioCall);

    int32_t GetRackPosition() const { return mRackPosition; }

private:
    explicit JS_RackSlot(int32_t inRackPosition) : mRackPosition(inRackPosition) {}

    // Filled by LoadPresetSettings.
    std::vector<Cmn_String> mPresetNames;
    const int32_t mRackPosition;
};
