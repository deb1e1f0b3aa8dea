#include "Platform/GUI/Plt_InputTranslator.h"

#include "Platform/Plt_CodePage.h"

namespace
{
// Scan codes of the PC keyboard (set 1) for the virtual keys of a US layout; the key messages
// carry them in lParam.
uint8_t ScanCode(uint8_t inVirtualKey)
{
    static const uint8_t cRows[][2] = {
        {kVK_Escape, 0x01},
        {'1', 0x02},
        {'2', 0x03},
        {'3', 0x04},
        {'4', 0x05},
        {'5', 0x06},
        {'6', 0x07},
        {'7', 0x08},
        {'8', 0x09},
        {'9', 0x0A},
        {'0', 0x0B},
        {kVK_OemMinus, 0x0C},
        {kVK_OemPlus, 0x0D},
        {kVK_Back, 0x0E},
        {kVK_Tab, 0x0F},
        {'Q', 0x10},
        {'W', 0x11},
        {'E', 0x12},
        {'R', 0x13},
        {'T', 0x14},
        {'Y', 0x15},
        {'U', 0x16},
        {'I', 0x17},
        {'O', 0x18},
        {'P', 0x19},
        {kVK_Oem4, 0x1A},
        {kVK_Oem6, 0x1B},
        {kVK_Return, 0x1C},
        {kVK_LControl, 0x1D},
        {kVK_RControl, 0x1D},
        {'A', 0x1E},
        {'S', 0x1F},
        {'D', 0x20},
        {'F', 0x21},
        {'G', 0x22},
        {'H', 0x23},
        {'J', 0x24},
        {'K', 0x25},
        {'L', 0x26},
        {kVK_Oem1, 0x27},
        {kVK_Oem7, 0x28},
        {kVK_Oem3, 0x29},
        {kVK_LShift, 0x2A},
        {kVK_Oem5, 0x2B},
        {'Z', 0x2C},
        {'X', 0x2D},
        {'C', 0x2E},
        {'V', 0x2F},
        {'B', 0x30},
        {'N', 0x31},
        {'M', 0x32},
        {kVK_OemComma, 0x33},
        {kVK_OemPeriod, 0x34},
        {kVK_Oem2, 0x35},
        {kVK_Divide, 0x35},
        {kVK_RShift, 0x36},
        {kVK_Multiply, 0x37},
        {kVK_LMenu, 0x38},
        {kVK_RMenu, 0x38},
        {kVK_Space, 0x39},
        {kVK_Capital, 0x3A},
        {kVK_F1, 0x3B},
        {kVK_F1 + 1, 0x3C},
        {kVK_F1 + 2, 0x3D},
        {kVK_F1 + 3, 0x3E},
        {kVK_F1 + 4, 0x3F},
        {kVK_F1 + 5, 0x40},
        {kVK_F1 + 6, 0x41},
        {kVK_F1 + 7, 0x42},
        {kVK_F1 + 8, 0x43},
        {kVK_F10, 0x44},
        {kVK_NumLock, 0x45},
        {kVK_Scroll, 0x46},
        {kVK_Numpad0 + 7, 0x47},
        {kVK_Home, 0x47},
        {kVK_Numpad0 + 8, 0x48},
        {kVK_Up, 0x48},
        {kVK_Numpad0 + 9, 0x49},
        {kVK_Prior, 0x49},
        {kVK_Subtract, 0x4A},
        {kVK_Numpad0 + 4, 0x4B},
        {kVK_Left, 0x4B},
        {kVK_Numpad0 + 5, 0x4C},
        {kVK_Numpad0 + 6, 0x4D},
        {kVK_Right, 0x4D},
        {kVK_Add, 0x4E},
        {kVK_Numpad0 + 1, 0x4F},
        {kVK_End, 0x4F},
        {kVK_Numpad0 + 2, 0x50},
        {kVK_Down, 0x50},
        {kVK_Numpad0 + 3, 0x51},
        {kVK_Next, 0x51},
        {kVK_Numpad0, 0x52},
        {kVK_Insert, 0x52},
        {kVK_Decimal, 0x53},
        {kVK_Delete, 0x53},
        {kVK_F1 + 10, 0x57},
        {kVK_F1 + 11, 0x58},
        {kVK_LWin, 0x5B},
        {kVK_RWin, 0x5C},
        {kVK_Apps, 0x5D},
    };
    for (const auto& row : cRows)
    {
        if (row[0] == inVirtualKey)
        {
            return row[1];
        }
    }
    return 0;
}

// The keys of the extended block, which set bit 24 of the key messages.
bool IsExtendedKey(uint8_t inVirtualKey)
{
    switch (inVirtualKey)
    {
    case kVK_RControl:
    case kVK_RMenu:
    case kVK_Insert:
    case kVK_Delete:
    case kVK_Home:
    case kVK_End:
    case kVK_Prior:
    case kVK_Next:
    case kVK_Left:
    case kVK_Up:
    case kVK_Right:
    case kVK_Down:
    case kVK_Divide:
    case kVK_NumLock:
    case kVK_LWin:
    case kVK_RWin:
    case kVK_Apps:
        return true;
    default:
        return false;
    }
}

// Messages carry the generic modifier codes, not the left or right ones.
uint8_t GenericKey(uint8_t inVirtualKey)
{
    switch (inVirtualKey)
    {
    case kVK_LShift:
    case kVK_RShift:
        return kVK_Shift;
    case kVK_LControl:
    case kVK_RControl:
        return kVK_Control;
    case kVK_LMenu:
    case kVK_RMenu:
        return kVK_Menu;
    default:
        return inVirtualKey;
    }
}

// The control character that a key gives with Control held (0 for none).
char ControlCharacter(uint8_t inVirtualKey)
{
    if (inVirtualKey >= 'A' && inVirtualKey <= 'Z')
    {
        return static_cast<char>(inVirtualKey - 'A' + 1);
    }
    switch (inVirtualKey)
    {
    case kVK_Oem4:
        return 0x1B;
    case kVK_Oem5:
        return 0x1C;
    case kVK_Oem6:
        return 0x1D;
    case kVK_Return:
        return '\n';
    case kVK_Back:
        return 0x7F;
    default:
        return 0;
    }
}

// The character that a key gives by itself, whatever the layout.
char PlainCharacter(uint8_t inVirtualKey)
{
    switch (inVirtualKey)
    {
    case kVK_Back:
        return '\b';
    case kVK_Tab:
        return '\t';
    case kVK_Return:
        return '\r';
    case kVK_Escape:
        return 0x1B;
    default:
        return 0;
    }
}
} // namespace

bool Plt_InputTranslator::IsKeyDown(uint8_t inVirtualKey) const
{
    switch (inVirtualKey)
    {
    case kVK_Shift:
        return mKeys[kVK_LShift] || mKeys[kVK_RShift];
    case kVK_Control:
        return mKeys[kVK_LControl] || mKeys[kVK_RControl];
    case kVK_Menu:
        return mKeys[kVK_LMenu] || mKeys[kVK_RMenu];
    default:
        return mKeys[inVirtualKey];
    }
}

uint32_t Plt_InputTranslator::MouseKeys() const
{
    return mButtons | (IsKeyDown(kVK_Shift) ? kMK_Shift : 0) |
           (IsKeyDown(kVK_Control) ? kMK_Control : 0);
}

void Plt_InputTranslator::TranslateKey(const Plt_RawInput& inInput,
                                       std::deque<Plt_WindowMessage>& outMessages)
{
    const bool down = inInput.kind == Plt_RawInput::eKind_KeyDown;
    const uint8_t key = inInput.virtualKey;
    const bool wasDown = mKeys[key];
    const bool altBefore = IsKeyDown(kVK_Menu);
    mKeys[key] = down;
    const bool alt = IsKeyDown(kVK_Menu);
    const bool control = IsKeyDown(kVK_Control);
    uint32_t param = 1u | (static_cast<uint32_t>(ScanCode(key)) << 16);
    if (inInput.extended || IsExtendedKey(key))
    {
        param |= kKeyFlag_Extended;
    }
    if (alt)
    {
        param |= kKeyFlag_AltDown;
    }
    // Alt (without Control, which makes it AltGr) and F10 make system keys.
    const bool system = ((down ? alt : altBefore) && !control) || key == kVK_F10;
    if (down)
    {
        if (wasDown || inInput.repeat)
        {
            param |= kKeyFlag_WasDown;
        }
        mLastKeyParam = static_cast<int32_t>(param);
        const auto lParam = static_cast<int32_t>(param);
        outMessages.push_back({system ? kWM_SysKeyDown : kWM_KeyDown, GenericKey(key), lParam});
        const char c = control && !alt ? ControlCharacter(key) : alt ? 0 : PlainCharacter(key);
        if (c != 0)
        {
            outMessages.push_back({kWM_Char, static_cast<uint8_t>(c), lParam});
        }
        return;
    }
    param |= kKeyFlag_WasDown | kKeyFlag_Released;
    outMessages.push_back(
        {system ? kWM_SysKeyUp : kWM_KeyUp, GenericKey(key), static_cast<int32_t>(param)});
}

void Plt_InputTranslator::TranslateText(const Plt_RawInput& inInput,
                                        std::deque<Plt_WindowMessage>& outMessages)
{
    const bool alt = IsKeyDown(kVK_Menu);
    const bool control = IsKeyDown(kVK_Control);
    if (control && !alt)
    {
        return; // the key press gave its control character already
    }
    const std::string text = Plt_CodePage::FromUTF8(inInput.text.data(), inInput.text.size());
    for (char c : text)
    {
        if (static_cast<uint8_t>(c) >= 0x20 && c != 0x7F)
        {
            outMessages.push_back(
                {alt && !control ? kWM_SysChar : kWM_Char, static_cast<uint8_t>(c), mLastKeyParam});
        }
    }
}

void Plt_InputTranslator::MoveTo(int32_t inX, int32_t inY,
                                 std::deque<Plt_WindowMessage>& outMessages)
{
    mCursor = {inX, inY};
    outMessages.push_back({kWM_MouseMove, MouseKeys(), Plt_MakePointParam(inX, inY)});
}

void Plt_InputTranslator::TranslateButton(const Plt_RawInput& inInput, bool inDown,
                                          int32_t inClicks,
                                          std::deque<Plt_WindowMessage>& outMessages)
{
    struct ButtonCodes
    {
        uint32_t flag;
        uint32_t down;
        uint32_t up;
        uint32_t doubleClick;
    };
    const ButtonCodes codes =
        inInput.button == Plt_RawInput::eButton_Right
            ? ButtonCodes{kMK_RButton, kWM_RButtonDown, kWM_RButtonUp, kWM_RButtonDblClk}
        : inInput.button == Plt_RawInput::eButton_Middle
            ? ButtonCodes{kMK_MButton, kWM_MButtonDown, kWM_MButtonUp, kWM_MButtonDblClk}
            : ButtonCodes{kMK_LButton, kWM_LButtonDown, kWM_LButtonUp, kWM_LButtonDblClk};
    mCursor = {inInput.x, inInput.y};
    if (inDown)
    {
        mButtons |= codes.flag;
    }
    else
    {
        mButtons &= ~codes.flag;
    }
    // Every second press in a row is the double click, as with a double-click window class.
    const uint32_t message = !inDown             ? codes.up
                             : inClicks % 2 == 0 ? codes.doubleClick
                                                 : codes.down;
    outMessages.push_back({message, MouseKeys(), Plt_MakePointParam(inInput.x, inInput.y)});
}

void Plt_InputTranslator::Translate(const Plt_RawInput& inInput,
                                    std::deque<Plt_WindowMessage>& outMessages)
{
    switch (inInput.kind)
    {
    case Plt_RawInput::eKind_KeyDown:
    case Plt_RawInput::eKind_KeyUp:
        TranslateKey(inInput, outMessages);
        break;
    case Plt_RawInput::eKind_Text:
        TranslateText(inInput, outMessages);
        break;
    case Plt_RawInput::eKind_ButtonDown:
    case Plt_RawInput::eKind_ButtonUp:
        TranslateButton(inInput, inInput.kind == Plt_RawInput::eKind_ButtonDown, inInput.clicks,
                        outMessages);
        break;
    case Plt_RawInput::eKind_Motion:
        MoveTo(inInput.x, inInput.y, outMessages);
        break;
    case Plt_RawInput::eKind_Wheel:
    {
        // The wheel messages carry the cursor position, which is also the screen position: the
        // window fills the screen at its origin.
        const int32_t where = Plt_MakePointParam(mCursor.x, mCursor.y);
        if (inInput.wheelY != 0)
        {
            const auto delta = static_cast<uint32_t>(inInput.wheelY * kWheelDelta);
            outMessages.push_back({kWM_MouseWheel, (delta << 16) | MouseKeys(), where});
        }
        if (inInput.wheelX != 0)
        {
            const auto delta = static_cast<uint32_t>(inInput.wheelX * kWheelDelta);
            outMessages.push_back({kWM_MouseHWheel, (delta << 16) | MouseKeys(), where});
        }
        break;
    }
    case Plt_RawInput::eKind_TouchDown:
        if (!mTouching)
        {
            mTouching = true;
            mFinger = inInput.finger;
            MoveTo(inInput.x, inInput.y, outMessages);
            TranslateButton(inInput, true, 1, outMessages);
        }
        break;
    case Plt_RawInput::eKind_TouchMove:
        if (mTouching && inInput.finger == mFinger)
        {
            MoveTo(inInput.x, inInput.y, outMessages);
        }
        break;
    case Plt_RawInput::eKind_TouchUp:
        if (mTouching && inInput.finger == mFinger)
        {
            mTouching = false;
            TranslateButton(inInput, false, 1, outMessages);
        }
        break;
    case Plt_RawInput::eKind_FocusGained:
        outMessages.push_back({kWM_ActivateApp, 1, 0});
        break;
    case Plt_RawInput::eKind_FocusLost:
        // Keys and buttons released elsewhere are never reported: forget them.
        mKeys.reset();
        mButtons = 0;
        mTouching = false;
        outMessages.push_back({kWM_ActivateApp, 0, 0});
        break;
    case Plt_RawInput::eKind_Leave:
        outMessages.push_back({kWM_MouseLeave, 0, 0});
        break;
    case Plt_RawInput::eKind_Close:
        outMessages.push_back({kWM_Close, 0, 0});
        break;
    case Plt_RawInput::eKind_Moved:
        outMessages.push_back({kWM_Move, 0, Plt_MakePointParam(inInput.x, inInput.y)});
        break;
    }
}
