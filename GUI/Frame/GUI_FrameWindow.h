// The header and the footer are windows of their own classes over the background window: visible
// children of it (top-level windows where there is none, as in tests), tool windows that the
// task list does not show.
#pragma once

#include "Platform/GUI/Plt_GfxTypes.h"

#include <cstdint>

class CGUIPage;
class Plt_Window;

// Registers the class once and creates the page's window; false, with inFailureTrace in the run
// log, when the window cannot be made.
bool GUI_CreateFrameWindow(CGUIPage& inPage, const char* inClass, uint32_t inClassStyle,
                           const char* inTitle, const Plt_Rect& inFrame, Plt_Window* inParent,
                           const char* inFailureTrace);
