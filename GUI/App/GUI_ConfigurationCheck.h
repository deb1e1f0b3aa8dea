// The start-up's configuration check: when the data model could not build the system
// configuration the console asked for (the hardware changed, or cannot carry it), an alert tells
// the user what was asked for and what runs instead. Main thread only.
#pragma once

#include "LSCmn/Cmn_String.h"

class CME_ConfigDescriptor;
class CME_HWEnvironment;
class DM_SharedConsole;

// The alert's text for what differs between the requested and the actual configuration (the
// second option card named as inEnvironment has it); empty when they are alike.
Cmn_String GUI_ConfigurationDifferenceText(const CME_ConfigDescriptor& inRequested,
                                           const CME_ConfigDescriptor& inActual,
                                           const CME_HWEnvironment& inEnvironment);

// Opens the alert (deleted once closed) when the console's configuration is not the one the data
// model started from.
void GUI_CheckConfiguration(const DM_SharedConsole& inConsole);
