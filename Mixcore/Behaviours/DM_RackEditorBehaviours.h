// The set-value behaviours of the rack's editor: the effect it displays, the plug-in window shown
// or hidden, and the effect-settings commands that copy the displayed effect's settings to the
// data model's clipboard and paste them back onto the displayed effect.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <memory>

class DM_ServerConsole;
class FX_EffectSetting;

// The slot whose editor the rack shows (0 none): a slot out of range or one the hardware does not
// offer becomes 0, and so does any slot while a preview is shown (the console still remembers the
// one asked for). Stored, and the flag after it says whether the slot holds an effect.
class DM_SetRackEffectBeingDisplayedValueBehavior : public DM_SetValueBehavior<int32_t>
{
public:
    explicit DM_SetRackEffectBeingDisplayedValueBehavior(DM_ServerConsole& inConsole)
        : mConsole(inConsole)
    {
    }
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// Stored; then the rack shows or hides the plug-in window.
class DM_SetRackPlugInWindowIsShowingValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;
};

// 0 copies the displayed effect's settings (none for an empty slot), 1 pastes the copy onto it and
// 2 pastes it with the rack's second variant. Never stored; false while no effect is displayed.
class DM_SetEffectSettingsCommandValueBehavior : public DM_SetValueBehavior<EEffectSettingCommand>
{
public:
    explicit DM_SetEffectSettingsCommandValueBehavior(DM_ServerConsole& inConsole);
    ~DM_SetEffectSettingsCommandValueBehavior() override;
    bool SetRequestedValue(DM_Property<EEffectSettingCommand>* inProperty,
                           const EEffectSettingCommand* inValue) override;

private:
    DM_ServerConsole& mConsole;
    // The clipboard of the process: one copied setting or none.
    std::unique_ptr<FX_EffectSetting> mClipboard;
};
