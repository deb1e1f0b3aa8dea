// The pointer's speed and button order. They are the user's settings (the registry's
// "Control Panel\Mouse" of the current user: "MouseSensitivity" 1-20, default 10, and
// "SwapMouseButtons"), and on the console's own machine they are also given to the display
// server through xset and xmodmap (run from argument lists through the system actions); on a
// desktop the desktop applies its own.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>

inline constexpr int32_t kPlt_PointerSpeedMinimum = 1;
inline constexpr int32_t kPlt_PointerSpeedMaximum = 20;
inline constexpr int32_t kPlt_PointerSpeedDefault = 10;

// The stored speed (the default when missing or out of range).
COREKIT_API int32_t Plt_GetPointerSpeed();
// Stores a speed of 1-20 (false, storing nothing, for another) and, with inApply, hands it to the
// display server.
COREKIT_API bool Plt_SetPointerSpeed(int32_t inSpeed, bool inApply);
COREKIT_API bool Plt_GetPointerButtonsSwapped();
COREKIT_API bool Plt_SetPointerButtonsSwapped(bool inSwapped, bool inApply);
