// Input from the display routed to the windows: mouse messages to the capture window or the
// window under the pointer (in its client coordinates), keys and the wheel to the focus window,
// activation on a press, double clicks only for classes that ask for them.
#include "Platform/GUI/Plt_Menu.h"
#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/GUI/Plt_WindowSystem.h"

#include <cstring>

namespace
{
// The range runs from 0x0200 to 0x020E, so the wheel counts as a mouse message, while
// kWM_MouseLeave (0x02A3) falls outside it and ends in RouteInput's default case.
bool IsMouseMessage(uint32_t inMessage)
{
    return inMessage >= kWM_MouseMove && inMessage <= kWM_MouseHWheel;
}

// Typed characters count as well as key presses and releases, since kWM_Char and kWM_SysChar lie
// inside the range.
bool IsKeyMessage(uint32_t inMessage)
{
    return inMessage >= kWM_KeyDown && inMessage <= kWM_SysChar;
}

// The press that a double-click message stands for.
uint32_t PressOf(uint32_t inDoubleClick)
{
    // Each button's messages are numbered down, up, double click, so kWM_RButtonDblClk (0x0206)
    // less 2 gives kWM_RButtonDown (0x0204). This holds only for a double-click message.
    return inDoubleClick - 2;
}

bool IsDoubleClick(uint32_t inMessage)
{
    return inMessage == kWM_LButtonDblClk || inMessage == kWM_RButtonDblClk ||
           inMessage == kWM_MButtonDblClk;
}

bool IsPress(uint32_t inMessage)
{
    return inMessage == kWM_LButtonDown || inMessage == kWM_RButtonDown ||
           inMessage == kWM_MButtonDown || IsDoubleClick(inMessage);
}

// Expects only what IsPress accepts: the default case stands for both middle-button presses.
uint32_t ReleaseOf(uint32_t inPress)
{
    switch (inPress)
    {
    case kWM_LButtonDown:
    case kWM_LButtonDblClk:
        return kWM_LButtonUp;
    case kWM_RButtonDown:
    case kWM_RButtonDblClk:
        return kWM_RButtonUp;
    default:
        return kWM_MButtonUp;
    }
}

Plt_Point PointOf(intptr_t inParam)
{
    return {Plt_LowWord(static_cast<uintptr_t>(inParam)),
            Plt_HighWord(static_cast<uintptr_t>(inParam))};
}
} // namespace

// Every window on the parent chain must be enabled, so a disabled parent shuts out its children
// too. A null window is refused, which lets the routing methods pass on a lookup that found
// nothing.
bool Plt_WindowSystem::AcceptsInput(Plt_Window* inWindow) const
{
    if (!inWindow)
    {
        return false;
    }
    for (Plt_Window* window = inWindow; window; window = window->mParent)
    {
        if (!window->IsEnabled())
        {
            return false;
        }
    }
    if (mModal.empty())
    {
        return true;
    }
    // While a modal window is up, only it (and what it owns) takes input.
    Plt_Window* modal = Plt_Window::FromHandle(mModal.back());
    // Only the modal window pushed last counts. The walk goes up the owners, so a popup owned by
    // the modal window reaches it and is accepted, while the modal window's own owner is refused.
    for (Plt_Window* top = inWindow->GetTopLevel(); top; top = top->mOwner)
    {
        if (top == modal)
        {
            return true;
        }
    }
    return false;
}

// Answers true for input that still belongs to the press or key that closed a menu, as noted by
// RouteInput. When Return closed it, the character is dropped, then the key-up is dropped too and
// ends the wait.
bool Plt_WindowSystem::SwallowRestOfGesture(const Plt_WindowMessage& inInput)
{
    if (mSwallowRelease != 0 && inInput.message == mSwallowRelease)
    {
        mSwallowRelease = 0;
        return true;
    }
    if (mSwallowKey != 0)
    {
        if (inInput.message == kWM_Char || inInput.message == kWM_SysChar)
        {
            return true;
        }
        if ((inInput.message == kWM_KeyUp || inInput.message == kWM_SysKeyUp) &&
            inInput.wParam == mSwallowKey)
        {
            mSwallowKey = 0;
            return true;
        }
        // Any other key message or a press starts something new: the wait ends, but this message
        // itself is let through.
        if (IsKeyMessage(inInput.message) || IsPress(inInput.message))
        {
            mSwallowKey = 0;
        }
    }
    return false;
}

bool Plt_WindowSystem::RouteInput(const Plt_WindowMessage& inInput, Plt_Msg& outMessage)
{
    // Comes before the tracker, so that a leftover release or character is not taken as input by a
    // menu that is open by now.
    if (SwallowRestOfGesture(inInput))
    {
        return false;
    }
    if ((IsMouseMessage(inInput.message) || IsKeyMessage(inInput.message)) && mTracker &&
        mTracker->TakeInput(inInput))
    {
        if (!mTracker)
        {
            // The menu closed on this press: its release (and its typed character) were part
            // of closing it, not input for the window below.
            mSwallowKey = IsKeyMessage(inInput.message) ? static_cast<uint8_t>(inInput.wParam) : 0;
            // Only a press leaves a release to wait for: kWM_LButtonDown notes kWM_LButtonUp,
            // while a menu that closed on a move or a release notes 0.
            mSwallowRelease = IsPress(inInput.message) ? ReleaseOf(inInput.message) : 0;
        }
        return false;
    }
    if (IsMouseMessage(inInput.message))
    {
        return RouteMouse(inInput, outMessage);
    }
    if (IsKeyMessage(inInput.message))
    {
        return RouteKey(inInput, outMessage);
    }
    switch (inInput.message)
    {
    case kWM_ActivateApp:
    {
        // When the focus is lost, the menu, the capture and the key state are dropped before the
        // windows hear of it, so their handlers already find them cleared.
        if (inInput.wParam == 0)
        {
            Deactivate();
        }
        const std::vector<Plt_Window*> windows = mTopLevel;
        for (Plt_Window* window : windows)
        {
            Plt_SendMessage(window->Handle(), kWM_ActivateApp, inInput.wParam, 0);
        }
        return false;
    }
    case kWM_Close:
        if (Plt_Window* main = Plt_Window::FromHandle(mMainWindow))
        {
            outMessage = {main->Handle(),
                          kWM_Close,
                          0,
                          0,
                          static_cast<uint32_t>(Now()),
                          mDisplay.Input().CursorPosition()};
            return true;
        }
        // With no main window to ask, closing the display ends the program's loop directly.
        mQueue->PostQuit(0);
        return false;
    case kWM_Move:
        // The top-level window moved on the screen: its main window keeps the place.
        if (Plt_Window* main = Plt_Window::FromHandle(mMainWindow))
        {
            outMessage = {main->Handle(),
                          kWM_Move,
                          0,
                          inInput.lParam,
                          static_cast<uint32_t>(Now()),
                          mDisplay.Input().CursorPosition()};
            return true;
        }
        return false;
    default:
        return false; // the pointer leaving the window is not told
    }
}

bool Plt_WindowSystem::RouteMouse(const Plt_WindowMessage& inInput, Plt_Msg& outMessage)
{
    const Plt_Point screen = PointOf(inInput.lParam);
    const uint32_t time = static_cast<uint32_t>(Now());
    if (inInput.message == kWM_MouseWheel || inInput.message == kWM_MouseHWheel)
    {
        // The wheel ignores what lies under the pointer, and its lParam is passed on unchanged, so
        // it stays in screen coordinates, unlike that of the other mouse messages.
        Plt_Window* target = GetFocus() ? GetFocus() : GetForeground();
        if (!AcceptsInput(target))
        {
            return false;
        }
        outMessage = {
            target->Handle(), inInput.message, inInput.wParam, inInput.lParam, time, screen};
        return true;
    }
    // The capture comes first, so a drag goes on reaching its window after the pointer has left
    // it.
    Plt_Window* target = GetCapture() ? GetCapture() : WindowFromPoint(screen);
    if (!AcceptsInput(target))
    {
        // Only a press on a window that refuses input beeps. Moves, releases and presses where
        // there is no window are dropped silently.
        if (target && IsPress(inInput.message))
        {
            MessageBeep();
        }
        return false;
    }
    uint32_t message = inInput.message;
    if (IsPress(message))
    {
        // A double click needs a class that asks for it and the press before on the same window.
        if (IsDoubleClick(message) &&
            (!(target->GetClassStyle() & kCS_DblClks) || mLastPressWindow != target->Handle() ||
             mLastPressMessage != PressOf(message)))
        {
            message = PressOf(message);
        }
        mLastPressWindow = target->Handle();
        // A double click that is passed on leaves 0 here, so a third quick click finds no press to
        // pair with: 0x0201, 0x0203, 0x0203 reach the window as down, double click, down.
        mLastPressMessage = IsDoubleClick(message) ? 0 : message;
        Plt_Window* top = target->GetTopLevel();
        if (!(top->mExStyle & kWS_EX_NoActivate) && mForeground != top->Handle())
        {
            SetForeground(top);
        }
    }
    if (message == kWM_MouseMove && target->mClass && target->mClass->hasCursor)
    {
        SetCursor(target->mClass->cursor);
    }
    // With the capture held, the pointer may be left of or above the target, which makes these
    // coordinates negative.
    const Plt_Point client = target->ScreenToClient(screen);
    outMessage = {target->Handle(),
                  message,
                  inInput.wParam,
                  Plt_MakeLParam(client.x, client.y),
                  time,
                  screen};
    return true;
}

bool Plt_WindowSystem::RouteKey(const Plt_WindowMessage& inInput, Plt_Msg& outMessage)
{
    Plt_Window* target = GetFocus() ? GetFocus() : GetForeground();
    if (!AcceptsInput(target))
    {
        return false;
    }
    outMessage = {target->Handle(),
                  inInput.message,
                  inInput.wParam,
                  inInput.lParam,
                  static_cast<uint32_t>(Now()),
                  mDisplay.Input().CursorPosition()};
    return true;
}

// Forgets input that is only half done. A key released while another program has the focus sends
// no key-up here, so it would otherwise stay down in mKeyState; clearing the last press keeps a
// click from before from pairing with one after the return.
void Plt_WindowSystem::Deactivate()
{
    if (mTracker)
    {
        mTracker->Cancel();
    }
    SetCapture(nullptr);
    std::memset(mKeyState, 0, sizeof mKeyState);
    mLastPressWindow = kPlt_NoHWND;
}

// Brings mKeyState in line with one message: 1 for down, 0 for up. Modifiers get an entry for
// their side besides the generic one.
void Plt_WindowSystem::NoteInputTaken(const Plt_Msg& inMessage)
{
    const auto setKey = [this](uint8_t inKey, bool inDown)
    {
        mKeyState[inKey] = inDown ? 1 : 0;
    };
    switch (inMessage.message)
    {
    case kWM_KeyDown:
    case kWM_SysKeyDown:
    case kWM_KeyUp:
    case kWM_SysKeyUp:
    {
        const bool down = inMessage.message == kWM_KeyDown || inMessage.message == kWM_SysKeyDown;
        const auto key = static_cast<uint8_t>(inMessage.wParam);
        const auto flags = static_cast<uint32_t>(inMessage.lParam);
        const bool extended = (flags & kKeyFlag_Extended) != 0;
        setKey(key, down);
        // The messages name the generic modifiers; the side comes from the scan code.
        if (key == kVK_Shift)
        {
            setKey(((flags >> 16) & 0xFF) == 0x36 ? kVK_RShift : kVK_LShift, down);
            // The generic key stays down while either side is held. With both Shift keys down,
            // releasing the right one clears kVK_Shift above, and the left one sets it again here.
            setKey(kVK_Shift, mKeyState[kVK_LShift] || mKeyState[kVK_RShift]);
        }
        else if (key == kVK_Control)
        {
            setKey(extended ? kVK_RControl : kVK_LControl, down);
            setKey(kVK_Control, mKeyState[kVK_LControl] || mKeyState[kVK_RControl]);
        }
        else if (key == kVK_Menu)
        {
            setKey(extended ? kVK_RMenu : kVK_LMenu, down);
            setKey(kVK_Menu, mKeyState[kVK_LMenu] || mKeyState[kVK_RMenu]);
        }
        break;
    }
    default:
        // Stops before the wheel messages. Each message in the range carries the state of all
        // three buttons, so a release that was missed is made good by the next move. The indices
        // 1, 2 and 4 are the Windows key codes of the left, right and middle button.
        if (inMessage.message >= kWM_MouseMove && inMessage.message <= kWM_MButtonDblClk)
        {
            const auto buttons = static_cast<uint32_t>(inMessage.wParam);
            setKey(1, (buttons & kMK_LButton) != 0);
            setKey(2, (buttons & kMK_RButton) != 0);
            setKey(4, (buttons & kMK_MButton) != 0);
        }
        break;
    }
}
