// The headless GUI's screen on request: a program sets the request; the GUI writes its screen to
// the PNG file named by KESTRO_GUI_SCREENSHOT and then sets the written event, the failed one when
// no file was written (its run log says why), or the unnamed one when no file was named. All are
// auto-reset.
#pragma once

inline constexpr const char* cGUI_ScreenshotRequestName = "Kestro GUI Screenshot Request";
// The screen while the GUI is still starting (the splash, and what the start-up has made so far);
// a GUI that runs its loop answers it with the started event.
inline constexpr const char* cGUI_StartScreenshotRequestName =
    "Kestro GUI Start Screenshot Request";
inline constexpr const char* cGUI_ScreenshotWrittenName = "Kestro GUI Screenshot Written";
inline constexpr const char* cGUI_ScreenshotFailedName = "Kestro GUI Screenshot Failed";
inline constexpr const char* cGUI_ScreenshotUnnamedName = "Kestro GUI Screenshot Unnamed";
inline constexpr const char* cGUI_ScreenshotStartedName = "Kestro GUI Screenshot Started";
