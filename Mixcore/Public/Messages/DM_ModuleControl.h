// The control of one module on the control-surface network. Clients request commands for the
// module through the property; the data model gives them no meaning of its own and relays each one
// to the control-surface program as decimal text.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <cstdint>

// The commands that the GUI's device pane and the scripts request; the control-surface program
// defines the rest.
enum EModuleControl : int32_t
{
    eModuleControl_Reset = 1,
    eModuleControl_ResetToBootSector = 2,
    eModuleControl_DownloadBootFirmware = 3,
    eModuleControl_DownloadMainFirmware = 4,
    eModuleControl_DownloadFaderFirmware = 5,
    eModuleControl_HardwareMonitoring = 7,
};

// Sends a requested command to the control-surface program only and keeps it as the value without
// publishing it; the request is consumed.
class DM_ModuleControlSetValueBehavior : public DM_SetValueBehavior<EModuleControl>
{
public:
    bool SetRequestedValue(DM_Property<EModuleControl>* inProperty,
                           const EModuleControl* inValue) override;
};

class DM_ModuleControlProperty : public DM_Property<EModuleControl>
{
public:
    DM_ModuleControlProperty() { SetSetValueBehavior(new DM_ModuleControlSetValueBehavior); }
};
