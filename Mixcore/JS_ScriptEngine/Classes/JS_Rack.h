// Rack and RackSlot: the effect rack. Rack covers the rack as a whole (its state and size,
// switching it on, waiting for a state, finding effect types, the displayed slot, clearing);
// RackSlot one rack position (placing, removing, switching and patching its effect, and its
// presets in the "Effect Presets" folder). Changes are requests on the position's console record,
// so the console's rules apply as for a change from the screen (an effect is placed or removed
// only in configuration mode); states are read from the rack itself.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/FXMgr/FX_EffectPageObserver.h"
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

// While it exercises its effect, a RackSlot is the notification target of the rack's
// one-control page observer: the observer's page and control reports (on the event-manager
// thread, while the script waits for them) drive the walk.
class JS_RackSlot : public JS_PrivateRecord, public FX_IF_EffectPageObserverNotification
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

    // FX_IF_EffectPageObserverNotification
    void PageChanged(int32_t inNthEffect, int32_t inPage, int32_t inNumberPages) override;
    void ControlChanged(int32_t inNthControl, int32_t inValue, int32_t inValue2,
                        const Cmn_String& inShortText, const Cmn_String& inLongText) override;
    void RequestSent() override {}
    void PageUpdated() override {}

private:
    explicit JS_RackSlot(int32_t inRackPosition) : mRackPosition(inRackPosition) {}

    // The walk: page by page, control 1 of each swept from the lowest to the highest position.
    bool RunExercise(FX_IF_EffectPageObserver& ioObserver);
    void NextControl();
    void NextStep();
    void EndExercise();

    // Filled by LoadPresetSettings.
    std::vector<Cmn_String> mPresetNames;
    const int32_t mRackPosition;

    // The exercise's state; the observer only while it runs.
    FX_IF_EffectPageObserver* mObserver = nullptr;
    FX_IF_EffectPageObserverNotification* mPreviousNotification = nullptr;
    bool mExercising = false;
    // Milliseconds of the common clock; 0: none.
    uint64_t mDeadline = 0;
    int32_t mPage = 0;
    int32_t mPageCount = 0;
    // 1-based; 0: none exercised on this page yet.
    int32_t mControl = 0;
    Cmn_String mControlName;
    int32_t mStep = 0;
    int32_t mStepCount = 0;
    int32_t mDefaultStepCount = 10;
};
