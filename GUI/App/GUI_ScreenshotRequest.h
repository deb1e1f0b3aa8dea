// The headless GUI's screen on request: a program sets the first event; the GUI writes its screen
// to the PNG file named by KESTRO_GUI_SCREENSHOT and then sets the second. Both are auto-reset.
#pragma once

inline constexpr const char* cGUI_ScreenshotRequestName = "Kestro GUI Screenshot Request";
inline constexpr const char* cGUI_ScreenshotWrittenName = "Kestro GUI Screenshot Written";
