// The window messages, virtual-key codes and mouse-key flags that input arrives as, with their
// Windows values: the GUI's classes were designed around them and forward them between windows
// and programs unchanged.
#pragma once

#include <cstdint>

// One input message: what a window procedure receives (the window itself is implied: the
// display has one).
struct Plt_WindowMessage
{
    uint32_t message = 0;
    uint32_t wParam = 0;
    int32_t lParam = 0;
    bool operator==(const Plt_WindowMessage&) const = default;
};

// Messages.
constexpr uint32_t kWM_Null = 0x0000;
constexpr uint32_t kWM_Create = 0x0001; // lParam: Plt_CreateStruct*; answer -1 to refuse
constexpr uint32_t kWM_Destroy = 0x0002;
constexpr uint32_t kWM_Move = 0x0003;
constexpr uint32_t kWM_Size = 0x0005;      // lParam: width and height of the client area
constexpr uint32_t kWM_SetFocus = 0x0007;  // wParam: the window that lost the focus
constexpr uint32_t kWM_KillFocus = 0x0008; // wParam: the window that gets the focus
constexpr uint32_t kWM_Enable = 0x000A;
constexpr uint32_t kWM_SetText = 0x000C; // lParam: const char*
constexpr uint32_t kWM_GetText = 0x000D; // wParam: buffer size, lParam: char*; answers the length
constexpr uint32_t kWM_GetTextLength = 0x000E;
constexpr uint32_t kWM_Paint = 0x000F;
constexpr uint32_t kWM_Close = 0x0010;
constexpr uint32_t kWM_Quit = 0x0012;
constexpr uint32_t kWM_ShowWindow = 0x0018;  // wParam 1 when shown
constexpr uint32_t kWM_ActivateApp = 0x001C; // wParam 1 when the window gains the input focus
constexpr uint32_t kWM_DrawItem = 0x002B;    // lParam: Plt_DrawItem*
constexpr uint32_t kWM_MeasureItem = 0x002C; // lParam: Plt_MeasureItem*
constexpr uint32_t kWM_SetFont = 0x0030;     // wParam: const Plt_Font*, lParam: redraw
constexpr uint32_t kWM_GetFont = 0x0031;
constexpr uint32_t kWM_WindowPosChanging = 0x0046; // lParam: Plt_WindowPos*
constexpr uint32_t kWM_WindowPosChanged = 0x0047;
constexpr uint32_t kWM_NCDestroy = 0x0082;
constexpr uint32_t kWM_Command = 0x0111; // wParam: id | notification << 16, lParam: the control
constexpr uint32_t kWM_Timer = 0x0113;   // wParam: the timer's id
constexpr uint32_t kWM_CaptureChanged = 0x0215; // lParam: the window that takes the capture
constexpr uint32_t kWM_Cut = 0x0300;
constexpr uint32_t kWM_Copy = 0x0301;
constexpr uint32_t kWM_Paste = 0x0302;
constexpr uint32_t kWM_Clear = 0x0303;
constexpr uint32_t kWM_User = 0x0400;
constexpr uint32_t kWM_KeyDown = 0x0100;
constexpr uint32_t kWM_KeyUp = 0x0101;
constexpr uint32_t kWM_Char = 0x0102;
constexpr uint32_t kWM_SysKeyDown = 0x0104;
constexpr uint32_t kWM_SysKeyUp = 0x0105;
constexpr uint32_t kWM_SysChar = 0x0106;
constexpr uint32_t kWM_MouseMove = 0x0200;
constexpr uint32_t kWM_LButtonDown = 0x0201;
constexpr uint32_t kWM_LButtonUp = 0x0202;
constexpr uint32_t kWM_LButtonDblClk = 0x0203;
constexpr uint32_t kWM_RButtonDown = 0x0204;
constexpr uint32_t kWM_RButtonUp = 0x0205;
constexpr uint32_t kWM_RButtonDblClk = 0x0206;
constexpr uint32_t kWM_MButtonDown = 0x0207;
constexpr uint32_t kWM_MButtonUp = 0x0208;
constexpr uint32_t kWM_MButtonDblClk = 0x0209;
constexpr uint32_t kWM_MouseWheel = 0x020A;  // wParam high word: signed distance, 120 a step
constexpr uint32_t kWM_MouseHWheel = 0x020E; // positive to the right
constexpr uint32_t kWM_MouseLeave = 0x02A3;
constexpr uint32_t kWM_App = 0x8000;

// Mouse-key flags in wParam of mouse messages.
constexpr uint32_t kMK_LButton = 0x0001;
constexpr uint32_t kMK_RButton = 0x0002;
constexpr uint32_t kMK_Shift = 0x0004;
constexpr uint32_t kMK_Control = 0x0008;
constexpr uint32_t kMK_MButton = 0x0010;

constexpr int32_t kWheelDelta = 120;

// Key-message lParam: repeat count in bits 0-15, scan code in 16-23, then these bits.
constexpr uint32_t kKeyFlag_Extended = 1u << 24;
constexpr uint32_t kKeyFlag_AltDown = 1u << 29;  // the context code
constexpr uint32_t kKeyFlag_WasDown = 1u << 30;  // previous key state
constexpr uint32_t kKeyFlag_Released = 1u << 31; // transition state

// Mouse positions in lParam: x in the low word, y in the high word, both signed.
constexpr int32_t Plt_MakePointParam(int32_t inX, int32_t inY)
{
    return static_cast<int32_t>((static_cast<uint32_t>(inX) & 0xFFFF) |
                                (static_cast<uint32_t>(inY) << 16));
}

// Virtual-key codes. Letters and digits are their upper-case ASCII codes.
constexpr uint8_t kVK_Back = 0x08;
constexpr uint8_t kVK_Tab = 0x09;
constexpr uint8_t kVK_Return = 0x0D;
constexpr uint8_t kVK_Shift = 0x10;
constexpr uint8_t kVK_Control = 0x11;
constexpr uint8_t kVK_Menu = 0x12; // Alt
constexpr uint8_t kVK_Pause = 0x13;
constexpr uint8_t kVK_Capital = 0x14;
constexpr uint8_t kVK_Escape = 0x1B;
constexpr uint8_t kVK_Space = 0x20;
constexpr uint8_t kVK_Prior = 0x21; // Page Up
constexpr uint8_t kVK_Next = 0x22;  // Page Down
constexpr uint8_t kVK_End = 0x23;
constexpr uint8_t kVK_Home = 0x24;
constexpr uint8_t kVK_Left = 0x25;
constexpr uint8_t kVK_Up = 0x26;
constexpr uint8_t kVK_Right = 0x27;
constexpr uint8_t kVK_Down = 0x28;
constexpr uint8_t kVK_Snapshot = 0x2C;
constexpr uint8_t kVK_Insert = 0x2D;
constexpr uint8_t kVK_Delete = 0x2E;
constexpr uint8_t kVK_LWin = 0x5B;
constexpr uint8_t kVK_RWin = 0x5C;
constexpr uint8_t kVK_Apps = 0x5D;
constexpr uint8_t kVK_Numpad0 = 0x60; // to 0x69 for 9
constexpr uint8_t kVK_Multiply = 0x6A;
constexpr uint8_t kVK_Add = 0x6B;
constexpr uint8_t kVK_Subtract = 0x6D;
constexpr uint8_t kVK_Decimal = 0x6E;
constexpr uint8_t kVK_Divide = 0x6F;
constexpr uint8_t kVK_F1 = 0x70; // to 0x7B for F12
constexpr uint8_t kVK_F10 = 0x79;
constexpr uint8_t kVK_NumLock = 0x90;
constexpr uint8_t kVK_Scroll = 0x91;
constexpr uint8_t kVK_LShift = 0xA0;
constexpr uint8_t kVK_RShift = 0xA1;
constexpr uint8_t kVK_LControl = 0xA2;
constexpr uint8_t kVK_RControl = 0xA3;
constexpr uint8_t kVK_LMenu = 0xA4;
constexpr uint8_t kVK_RMenu = 0xA5;
constexpr uint8_t kVK_Oem1 = 0xBA;      // ;
constexpr uint8_t kVK_OemPlus = 0xBB;   // =
constexpr uint8_t kVK_OemComma = 0xBC;  // ,
constexpr uint8_t kVK_OemMinus = 0xBD;  // -
constexpr uint8_t kVK_OemPeriod = 0xBE; // .
constexpr uint8_t kVK_Oem2 = 0xBF;      // /
constexpr uint8_t kVK_Oem3 = 0xC0;      // `
constexpr uint8_t kVK_Oem4 = 0xDB;      // [
constexpr uint8_t kVK_Oem5 = 0xDC;      // backslash
constexpr uint8_t kVK_Oem6 = 0xDD;      // ]
constexpr uint8_t kVK_Oem7 = 0xDE;      // '
