// What the strip panes show and do with the plug-in rack's slots (1 to 100, four racks of 25): a
// slot's label, whether the hardware offers it, the plug-in type in it (read under the effect-type
// lock) and whether that plug-in can run, and opening a slot on the Plug-ins page. Main thread
// only.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>

class DM_SharedConsole;
struct DM_SharedEffectType;

inline constexpr int32_t cGUI_SlotsPerRack = 25;
inline constexpr int32_t cGUI_PlugInsPage = 5;
inline constexpr const char* cGUI_UnavailableSlotText =
    "The plug-in is in a rack slot that isn't available on this system.";

// "PI " rack "-" position; a slot outside 1-100 is reported and gives an empty text.
Cmn_String GUI_RackSlotLabel(int32_t inSlot);
// The hardware environment offers the slot.
bool GUI_IsRackSlotAvailable(DM_SharedConsole& inConsole, int32_t inSlot);
// The record of the plug-in type in the slot; null for an empty slot or a type the list lacks.
// The caller holds the effect-type lock while it reads the record.
const DM_SharedEffectType* GUI_RackSlotType(DM_SharedConsole& inConsole, int32_t inSlot);
// The plug-in type's name.
Cmn_String GUI_PlugInTypeName(const DM_SharedEffectType& inType);
// The slot's plug-in cannot run: outside stand-alone mode its type is not loaded or the slot
// reports a state in which it cannot run; in stand-alone mode the slot is not offered.
bool GUI_IsRackSlotPlugInUnavailable(DM_SharedConsole& inConsole, int32_t inSlot);
// The slot on the Plug-ins page: the page is asked for, the slot selected, and its plug-in's
// window opened when the hardware offers the slot; otherwise the window stays closed and the GUI
// is told that the slot is not available (and, with inClearWhenUnavailable, no slot is selected).
void GUI_OpenRackSlot(DM_SharedConsole& inConsole, int32_t inSlot, bool inClearWhenUnavailable);
