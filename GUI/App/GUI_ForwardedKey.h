// A keystroke that another program forwards to the GUI: a message posted to the GUI's host window
// (LS_Startel::kGUIWindowClass), which hands it to the page on screen. The first parameter holds
// the virtual key in bits 0-15, the character in bits 16-23 and Alt, Control and Shift in bits 29,
// 30 and 31; the second the repeat count in bits 0-15 and the key flags in bits 16-31, bit 31 set
// for a release.
#pragma once

#include "Platform/GUI/Plt_WindowMessages.h"

#include <cstdint>

inline constexpr uint32_t cGUI_ForwardedKeyMessage = kWM_App + 1;
inline constexpr uint32_t cGUI_ForwardedKeyAlt = 1u << 29;
inline constexpr uint32_t cGUI_ForwardedKeyControl = 1u << 30;
inline constexpr uint32_t cGUI_ForwardedKeyShift = 1u << 31;
// One press, and its release (the key was down and goes up).
inline constexpr int32_t cGUI_ForwardedKeyPress = 1;
inline constexpr int32_t cGUI_ForwardedKeyRelease = static_cast<int32_t>(0xC0000001u);
