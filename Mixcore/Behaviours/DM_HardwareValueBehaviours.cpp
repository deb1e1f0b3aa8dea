/*
 * Turns a changed hardware value into a console call: either the whole configuration is stored or
 * one stage input is updated.
 */
#include "Mixcore/Behaviours/DM_HardwareValueBehaviours.h"

#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Shared/LS_Startel.h"

template <class T> void DM_HardwareValueChanged<T>::OnValueChanged(DM_Property<T>*, const T*)
{
    mConsole.LoadSaveHardwareConfiguration(mSettings, false);
}

// The template body is visible here alone, so a further value type needs its own instantiation.
template class DM_HardwareValueChanged<SStageCards<PStageRackCards>>;
template class DM_HardwareValueChanged<SStageModulesPresent>;
template class DM_HardwareValueChanged<DM_FOHUnitsLayout>;

void DM_SetStageInputDataValueChange::OnValueChanged(DM_Property<bool>*, const bool*)
{
    if (!LS_Startel::IsStandAlone())
        mConsole.UpdateStageInputHardware(mNthStageInput);
}
