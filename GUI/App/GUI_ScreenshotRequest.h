// The headless GUI's screen on request: a program sets the request; the GUI writes its screen to
// the PNG file named by KESTRO_GUI_SCREENSHOT and then sets the written event, or the failed one
// when no file was written (its run log says why). All three are auto-reset.
#pragma once

inline constexpr const char* cGUI_ScreenshotRequestName = "Kestro GUI Screenshot Request";
inline constexpr const char* cGUI_ScreenshotWrittenName = "Kestro GUI Screenshot Written";
inline constexpr const char* cGUI_ScreenshotFailedName = "Kestro GUI Screenshot Failed";
