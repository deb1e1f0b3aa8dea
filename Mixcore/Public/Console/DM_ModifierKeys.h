// The modifier keys that clients hold: the console keeps one bool property per key and client, set
// by the client while the key is down, so that the data model and the other clients see the keys
// the user holds (a Shift-click, the link-suspend key). The GUI reports Shift, Control, Alt and the
// Windows key, which is the link-suspend key; the control surface reports Shift, Control and Alt.
#pragma once

#include "Mixcore/Public/Client/DM_Clients.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

class DM_SharedConsole;

enum EDM_ModifierKey : int32_t
{
    eDM_ModifierKey_Shift = 0,
    eDM_ModifierKey_Control = 1,
    eDM_ModifierKey_Alt = 2,
    eDM_ModifierKey_Windows = 3,
    eDM_ModifierKey_Count = 4,
};

// The console's property for a key of a client; null for a key that the client does not report.
DM_Property<bool>* DM_GetModifierKeyProperty(DM_SharedConsole& inConsole, EDM_Client inClient,
                                             EDM_ModifierKey inKey);
