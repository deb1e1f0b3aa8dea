// A window system for tests: over a display (headless, or the SDL window on a private X server),
// with a clock the test moves, input fed through the display's own input path, and windows that
// write the messages they get into a log.
#pragma once

#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/GUI/Plt_WindowDC.h"
#include "Platform/GUI/Plt_WindowSystem.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace Kt
{
using Raw = Plt_RawInput;

class Desk
{
public:
    using Injector = std::function<void(const Raw&)>;

    Desk(Plt_Display& inDisplay, Injector inInject)
        : mInject(std::move(inInject)), mSystem(inDisplay, [this] { return mNow; })
    {
        for (const char* name : {"Host", "Plain"})
        {
            mSystem.RegisterClass({name, kCS_OwnDC, false, ePlt_Cursor_Arrow});
        }
        mSystem.RegisterClass({"Page", kCS_OwnDC | kCS_DblClks, true, ePlt_Cursor_Hand});
    }

    Plt_WindowSystem& System() { return mSystem; }
    void Advance(uint64_t inMilliseconds) { mNow += inMilliseconds; }

    // Hands out and dispatches every message until the queue is empty.
    void Pump()
    {
        Plt_Msg message;
        while (Plt_PeekMessage(message, kPM_Remove))
        {
            Plt_DispatchMessage(message);
        }
    }
    void Inject(const Raw& inInput) { mInject(inInput); }
    void Move(int32_t inX, int32_t inY) { Inject(Raw::Pointer(Raw::eKind_Motion, inX, inY)); }
    void Press(int32_t inX, int32_t inY, Raw::EButton inButton = Raw::eButton_Left,
               int32_t inClicks = 1)
    {
        Inject(Raw::Pointer(Raw::eKind_ButtonDown, inX, inY, inButton, inClicks));
    }
    void Release(int32_t inX, int32_t inY, Raw::EButton inButton = Raw::eButton_Left)
    {
        Inject(Raw::Pointer(Raw::eKind_ButtonUp, inX, inY, inButton));
    }
    void Click(int32_t inX, int32_t inY, int32_t inClicks = 1)
    {
        Press(inX, inY, Raw::eButton_Left, inClicks);
        Release(inX, inY);
    }
    void KeyDown(uint8_t inKey) { Inject(Raw::Key(Raw::eKind_KeyDown, inKey)); }
    void KeyUp(uint8_t inKey) { Inject(Raw::Key(Raw::eKind_KeyUp, inKey)); }
    void Key(uint8_t inKey)
    {
        KeyDown(inKey);
        KeyUp(inKey);
    }
    // Letters, digits, blanks and . + - as typed on a US keyboard (upper case with Shift).
    void Type(const std::string& inText)
    {
        for (char c : inText)
        {
            const bool upper = c >= 'A' && c <= 'Z';
            const uint8_t key = c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A')
                                : c == ' '           ? kVK_Space
                                : c == '-'           ? kVK_OemMinus
                                : c == '.'           ? kVK_OemPeriod // not Delete's code
                                : c == '+'           ? kVK_OemPlus
                                                     : static_cast<uint8_t>(c);
            if (upper)
                KeyDown(kVK_LShift);
            KeyDown(key);
            Inject(Raw::Text(std::string(1, c)));
            KeyUp(key);
            if (upper)
                KeyUp(kVK_LShift);
        }
    }
    // A key pressed with Control held.
    void Control(uint8_t inKey)
    {
        KeyDown(kVK_LControl);
        Key(inKey);
        KeyUp(kVK_LControl);
    }

private:
    uint64_t mNow = 100000;
    Injector mInject;
    Plt_WindowSystem mSystem;
};

// A window that logs the messages a script looks at, paints itself in one colour and lets the
// test add handling.
class LogWindow : public Plt_Window
{
public:
    using Handler = std::function<bool(uint32_t, uintptr_t, intptr_t)>;

    LogWindow(std::string inName, std::vector<std::string>& inLog, Plt_Colour inColour)
        : mName(std::move(inName)), mLog(inLog), mColour(inColour)
    {
    }
    ~LogWindow() override { Destroy(); }

    Handler onMessage; // answers true when it handled the message itself
    int paints = 0;
    Plt_Region lastPaint; // client coordinates

protected:
    intptr_t WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam) override
    {
        Log(inMessage, inWParam, inLParam);
        if (onMessage && onMessage(inMessage, inWParam, inLParam))
        {
            return 0;
        }
        if (inMessage == kWM_Paint)
        {
            Plt_PaintDC paint(*this);
            paint->FillSolidRect(GetClientRect(), mColour);
            lastPaint = paint.PaintRegion();
            ++paints;
            return 0;
        }
        return Plt_Window::WindowProc(inMessage, inWParam, inLParam);
    }

private:
    void Log(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam)
    {
        const auto x = Plt_LowWord(static_cast<uintptr_t>(inLParam));
        const auto y = Plt_HighWord(static_cast<uintptr_t>(inLParam));
        char line[96];
        switch (inMessage)
        {
        case kWM_LButtonDown:
        case kWM_LButtonUp:
        case kWM_LButtonDblClk:
        case kWM_RButtonDown:
        case kWM_RButtonUp:
        case kWM_MouseMove:
        {
            static const char* const cNames[] = {"move", "down", "up", "double"};
            const char* name = inMessage == kWM_RButtonDown ? "right down"
                               : inMessage == kWM_RButtonUp ? "right up"
                                                            : cNames[inMessage - kWM_MouseMove];
            std::snprintf(line, sizeof line, "%s %s %d,%d", mName.c_str(), name, x, y);
            break;
        }
        case kWM_KeyDown:
        case kWM_KeyUp:
            std::snprintf(line, sizeof line, "%s key %s %u", mName.c_str(),
                          inMessage == kWM_KeyDown ? "down" : "up",
                          static_cast<unsigned>(inWParam));
            break;
        case kWM_Char:
            std::snprintf(line, sizeof line, "%s char %c", mName.c_str(),
                          static_cast<char>(inWParam));
            break;
        case kWM_Timer:
            std::snprintf(line, sizeof line, "%s timer %u", mName.c_str(),
                          static_cast<unsigned>(inWParam));
            break;
        case kWM_CaptureChanged:
            std::snprintf(line, sizeof line, "%s capture lost", mName.c_str());
            break;
        case kWM_SetFocus:
        case kWM_KillFocus:
            std::snprintf(line, sizeof line, "%s focus %s", mName.c_str(),
                          inMessage == kWM_SetFocus ? "gained" : "lost");
            break;
        case kWM_ActivateApp:
            std::snprintf(line, sizeof line, "%s activate app %u", mName.c_str(),
                          static_cast<unsigned>(inWParam));
            break;
        case kWM_Command:
            std::snprintf(line, sizeof line, "%s command %u/%u", mName.c_str(),
                          static_cast<unsigned>(inWParam & 0xFFFF),
                          static_cast<unsigned>(inWParam >> 16));
            break;
        default:
            return;
        }
        mLog.emplace_back(line);
    }

    std::string mName;
    std::vector<std::string>& mLog;
    Plt_Colour mColour;
};
} // namespace Kt
