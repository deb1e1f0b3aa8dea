// What keeps the stage and surface hardware in step with the console: the remembered hardware
// configuration is stored again whenever one of its values changes, and a stage input's pad or
// phantom power goes to the hardware of its stage.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

class Cmn_Registry;
class DM_ServerConsole;

// On a change of a stage rack's cards, a stage's modules or the surface's units: the hardware
// configuration to the registry settings.
template <class T> class DM_HardwareValueChanged : public DM_ValueChangedBehavior<T>
{
public:
    DM_HardwareValueChanged(DM_ServerConsole& inConsole, Cmn_Registry& inSettings)
        : mConsole(inConsole), mSettings(inSettings)
    {
    }
    void OnValueChanged(DM_Property<T>*, const T*) override;

private:
    DM_ServerConsole& mConsole;
    Cmn_Registry& mSettings;
};

// A setting of stage input n (1-96) to the stage hardware; nothing in stand-alone mode.
class DM_SetStageInputDataValueChange : public DM_ValueChangedBehavior<bool>
{
public:
    DM_SetStageInputDataValueChange(DM_ServerConsole& inConsole, int32_t inNthStageInput)
        : mConsole(inConsole), mNthStageInput(inNthStageInput)
    {
    }
    void OnValueChanged(DM_Property<bool>*, const bool*) override;

private:
    DM_ServerConsole& mConsole;
    int32_t mNthStageInput;
};
