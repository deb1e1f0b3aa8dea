#include "Mixcore/Public/Console/DM_ModifierKeys.h"

#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
// Places among the console's state switches, which the modifier-key queries read in pairs (Shift:
// the second or the third, Alt: the seventh or the eighth, Windows: the ninth alone); the first is
// the always-published modifier-change switch.
constexpr int32_t kNoKey = -1;
constexpr int32_t kKeySwitch[eDM_Client_Count][eDM_ModifierKey_Count] = {
    {1, 3, 6, 8},                     // GUI
    {2, 4, 7, kNoKey},                // control surface
    {kNoKey, kNoKey, kNoKey, kNoKey}, // link program
    {kNoKey, kNoKey, kNoKey, kNoKey}, // automatic test
};
} // namespace

DM_Property<bool>* DM_GetModifierKeyProperty(DM_SharedConsole& inConsole, EDM_Client inClient,
                                             EDM_ModifierKey inKey)
{
    if (!Cmn_VERIFY(inClient >= 0 && inClient < eDM_Client_Count && inKey >= 0 &&
                    inKey < eDM_ModifierKey_Count))
        return nullptr;
    const int32_t place = kKeySwitch[inClient][inKey];
    return place == kNoKey ? nullptr : &inConsole.mStateSwitches[place];
}
