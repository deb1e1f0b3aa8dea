/*
 * Relays a requested module command as its decimal number, so eModuleControl_HardwareMonitoring
 * goes out as the text "7", and then stores it.
 */
#include "Mixcore/Public/Messages/DM_ModuleControl.h"

bool DM_ModuleControlSetValueBehavior::SetRequestedValue(DM_Property<EModuleControl>* inProperty,
                                                         const EModuleControl* inValue)
{
    Cmn_String command;
    command.Printf("%d", static_cast<int32_t>(*inValue));
    inProperty->SendTextMessage(command, kClientMask_ControlSurface);
    inProperty->SetStoredValue(*inValue);
    return true;
}
