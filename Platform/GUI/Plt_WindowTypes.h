// The vocabulary of the window system inside the console's one real window: window handles, the
// message record a window procedure receives, and the style, position, redraw and menu flags, all
// with their Windows values so that the GUI's classes pass them on unchanged.
#pragma once

#include "Platform/GUI/Plt_GfxTypes.h"
#include "Platform/GUI/Plt_WindowMessages.h"

#include <cstdint>

// A window of this process by number. 0 is no window; 1, 0xFFFFFFFE and 0xFFFFFFFF are never
// given out, so that the insert-after markers below cannot name a window.
using Plt_HWND = uint32_t;
constexpr Plt_HWND kPlt_NoHWND = 0;
constexpr Plt_HWND kPlt_HWND_Top = 0;
constexpr Plt_HWND kPlt_HWND_Bottom = 1;
constexpr Plt_HWND kPlt_HWND_TopMost = 0xFFFFFFFFu;
constexpr Plt_HWND kPlt_HWND_NoTopMost = 0xFFFFFFFEu;

// One message as a thread's queue hands it out. wParam and lParam are pointer-sized: messages
// inside the process carry pointers (a popup answer, the record of an owner-drawn item).
struct Plt_Msg
{
    Plt_HWND hwnd = kPlt_NoHWND; // kPlt_NoHWND for a message to the thread itself
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    uint32_t time = 0; // milliseconds of the window system's clock when the message was queued
    Plt_Point pt;      // the cursor position on the screen then
};

// Window styles.
constexpr uint32_t kWS_Popup = 0x80000000u;
constexpr uint32_t kWS_Child = 0x40000000u;
constexpr uint32_t kWS_Visible = 0x10000000u;
constexpr uint32_t kWS_Disabled = 0x08000000u;
constexpr uint32_t kWS_ClipSiblings = 0x04000000u;
constexpr uint32_t kWS_ClipChildren = 0x02000000u;
constexpr uint32_t kWS_Caption = 0x00C00000u;
constexpr uint32_t kWS_SysMenu = 0x00080000u;
constexpr uint32_t kWS_MinimizeBox = 0x00020000u;

// Extended styles.
constexpr uint32_t kWS_EX_TopMost = 0x00000008u;
constexpr uint32_t kWS_EX_Transparent = 0x00000020u; // never hit by the mouse
constexpr uint32_t kWS_EX_ToolWindow = 0x00000080u;
constexpr uint32_t kWS_EX_NoActivate = 0x08000000u; // a click does not make it the foreground

// Class styles.
constexpr uint32_t kCS_DblClks = 0x0008u; // receives double clicks; other classes get two presses
constexpr uint32_t kCS_OwnDC = 0x0020u;   // one device context for the window's whole life
constexpr uint32_t kCS_NoClose = 0x0200u;
constexpr uint32_t kCS_DropShadow = 0x00020000u;

// ShowWindow commands.
constexpr int32_t kSW_Hide = 0;
constexpr int32_t kSW_ShowNormal = 1;
constexpr int32_t kSW_ShowNoActivate = 4;
constexpr int32_t kSW_Show = 5;
constexpr int32_t kSW_ShowNA = 8;

// SetWindowPos flags.
constexpr uint32_t kSWP_NoSize = 0x0001u;
constexpr uint32_t kSWP_NoMove = 0x0002u;
constexpr uint32_t kSWP_NoZOrder = 0x0004u;
constexpr uint32_t kSWP_NoRedraw = 0x0008u;
constexpr uint32_t kSWP_NoActivate = 0x0010u;
constexpr uint32_t kSWP_ShowWindow = 0x0040u;
constexpr uint32_t kSWP_HideWindow = 0x0080u;

// RedrawWindow flags (erasing is accepted and has no effect: windows paint their whole area).
constexpr uint32_t kRDW_Invalidate = 0x0001u;
constexpr uint32_t kRDW_Erase = 0x0004u;
constexpr uint32_t kRDW_Validate = 0x0008u;
constexpr uint32_t kRDW_NoErase = 0x0020u;
constexpr uint32_t kRDW_NoChildren = 0x0040u;
constexpr uint32_t kRDW_AllChildren = 0x0080u;
constexpr uint32_t kRDW_UpdateNow = 0x0100u;

// PeekMessage.
constexpr uint32_t kPM_NoRemove = 0x0000u;
constexpr uint32_t kPM_Remove = 0x0001u;

// WM_SIZE kind.
constexpr uintptr_t kSIZE_Restored = 0;

constexpr intptr_t Plt_MakeLParam(int32_t inLow, int32_t inHigh)
{
    return static_cast<intptr_t>(static_cast<int32_t>((static_cast<uint32_t>(inLow) & 0xFFFF) |
                                                      (static_cast<uint32_t>(inHigh) << 16)));
}
constexpr int16_t Plt_LowWord(uintptr_t inValue)
{
    return static_cast<int16_t>(inValue & 0xFFFF);
}
constexpr int16_t Plt_HighWord(uintptr_t inValue)
{
    return static_cast<int16_t>((inValue >> 16) & 0xFFFF);
}

// What WM_CREATE carries in lParam.
struct Plt_CreateStruct
{
    const char* className = nullptr;
    const char* title = nullptr;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    Plt_Rect rect; // in the parent's client coordinates, or on the screen for a top-level window
    Plt_HWND parent = kPlt_NoHWND;
};

// What WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED carry in lParam; a handler of the first may
// change the request (add kSWP_NoZOrder, for one).
struct Plt_WindowPos
{
    Plt_HWND hwnd = kPlt_NoHWND;
    Plt_HWND insertAfter = kPlt_HWND_Top;
    int32_t x = 0;
    int32_t y = 0;
    int32_t cx = 0;
    int32_t cy = 0;
    uint32_t flags = 0;
};
