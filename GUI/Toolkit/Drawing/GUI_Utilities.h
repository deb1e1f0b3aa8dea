// Small drawing and keyboard utilities that panes of every kind use: modifier-key queries with an
// override for keystrokes forwarded from other programs, the clip-region test, the halftone brush,
// grid-cell sizing and fitting a rectangle into the screen's work area. Main thread only.
#pragma once

#include "Platform/GUI/Plt_GfxTypes.h"

#include <cstdint>

class Plt_Brush;
class Plt_DC;

class GUI_Utilities
{
public:
    // The key's physical state now.
    static bool IsControlKeyDownNow();
    static bool IsShiftKeyDownNow();
    static bool IsAltKeyDownNow();
    static bool IsWindowsKeyDownNow(); // the left Windows key
    // While the override is active, its state; else the key's state at the current message.
    static bool IsControlKeyDown();
    static bool IsShiftKeyDown();
    static bool IsAltKeyDown();

    // Stands in for the message's modifiers while a forwarded keystroke is handled.
    static void SetModifierOverride(bool inShift, bool inControl, bool inAlt);
    static void ClearModifierOverride();

    // Whether the rectangle (device coordinates) lies wholly inside the context's clip region.
    static bool IsRectInsideClip(const Plt_Rect& inRect, const Plt_DC& inDC);
    // A one-pixel checkerboard: rows alternate 0xAA and 0x55.
    static const Plt_Brush& GetHalftoneBrush();
    // A cell size of 24 or 32 pixels for the length, and the cells that cover it.
    static void ComputeGridCells(int32_t inLength, int32_t& outCount, int32_t& outCellSize);
    // Moves the rectangle, keeping its size, into the work area of the screen.
    static void FitRectToWorkArea(Plt_Rect& inOutRect);
    // Milliseconds of the clock that stamps the window messages (a monotonic clock; tests move
    // their window system's), or of the system's monotonic clock without a window system.
    static uint64_t GetTimeInMilliseconds();
};
