// Turns device input (keys, text, buttons, motion, wheel, touch, focus) into the window messages
// a Windows program receives, keeping the key and button state that those messages carry. Both
// display backends feed it: the SDL window with its events, the headless display with synthetic
// input, so tests drive exactly the translation the real window uses.
#pragma once

#include "Platform/GUI/Plt_WindowMessages.h"

#include "Platform/GUI/Plt_GfxTypes.h"

#include <bitset>
#include <deque>
#include <string>

struct Plt_RawInput
{
    enum EKind
    {
        eKind_KeyDown,
        eKind_KeyUp,
        eKind_Text, // typed text, UTF-8
        eKind_ButtonDown,
        eKind_ButtonUp,
        eKind_Motion,
        eKind_Wheel,
        eKind_TouchDown, // the first finger acts as the left button
        eKind_TouchMove,
        eKind_TouchUp,
        eKind_FocusGained,
        eKind_FocusLost,
        eKind_Leave, // the pointer left the window
        eKind_Close,
        eKind_Moved, // the window's client area is now at x, y of the screen
    };
    enum EButton
    {
        eButton_Left = 1,
        eButton_Middle = 2,
        eButton_Right = 3,
    };

    EKind kind = eKind_Motion;
    uint8_t virtualKey = 0; // with left and right modifiers told apart (kVK_LShift, ...)
    bool extended = false;  // the key of the extended block (right Control, keypad Enter, ...)
    bool repeat = false;    // an auto-repeated press
    std::string text;
    EButton button = eButton_Left;
    int32_t clicks = 1; // 2, 4, ... make a double click
    int32_t x = 0;      // pointer position in the window
    int32_t y = 0;
    int32_t wheelX = 0; // steps, positive to the right
    int32_t wheelY = 0; // steps, positive away from the user
    int64_t finger = 0;

    static Plt_RawInput Of(EKind inKind)
    {
        Plt_RawInput input;
        input.kind = inKind;
        return input;
    }
    static Plt_RawInput Key(EKind inKind, uint8_t inVirtualKey, bool inExtended = false)
    {
        Plt_RawInput input;
        input.kind = inKind;
        input.virtualKey = inVirtualKey;
        input.extended = inExtended;
        return input;
    }
    static Plt_RawInput Text(std::string inText)
    {
        Plt_RawInput input;
        input.kind = eKind_Text;
        input.text = std::move(inText);
        return input;
    }
    static Plt_RawInput Pointer(EKind inKind, int32_t inX, int32_t inY,
                                EButton inButton = eButton_Left, int32_t inClicks = 1)
    {
        Plt_RawInput input;
        input.kind = inKind;
        input.x = inX;
        input.y = inY;
        input.button = inButton;
        input.clicks = inClicks;
        return input;
    }
};

class Plt_InputTranslator
{
public:
    // Appends the messages that the input becomes (none, one or several).
    void Translate(const Plt_RawInput& inInput, std::deque<Plt_WindowMessage>& outMessages);

    // Whether a key is down now; the generic modifier codes (kVK_Shift, kVK_Control, kVK_Menu)
    // answer for either side.
    bool IsKeyDown(uint8_t inVirtualKey) const;
    // The MK_ flags of the buttons and modifiers now.
    uint32_t MouseKeys() const;
    Plt_Point CursorPosition() const { return mCursor; }

private:
    void TranslateKey(const Plt_RawInput& inInput, std::deque<Plt_WindowMessage>& outMessages);
    void TranslateText(const Plt_RawInput& inInput, std::deque<Plt_WindowMessage>& outMessages);
    void TranslateButton(const Plt_RawInput& inInput, bool inDown, int32_t inClicks,
                         std::deque<Plt_WindowMessage>& outMessages);
    void MoveTo(int32_t inX, int32_t inY, std::deque<Plt_WindowMessage>& outMessages);

    std::bitset<256> mKeys;
    uint32_t mButtons = 0; // MK_ button bits
    Plt_Point mCursor;
    int32_t mLastKeyParam = 1;
    bool mTouching = false;
    int64_t mFinger = 0;
};
