#include "Platform/GUI/Plt_Display.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <utility>

Plt_Display::Plt_Display(int32_t inWidth, int32_t inHeight)
    : mFrame(inWidth, inHeight), mQueueFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (mQueueFd < 0)
    {
        throw std::runtime_error("eventfd for the display's input queue");
    }
}

Plt_Display::~Plt_Display()
{
    close(mQueueFd);
}

void Plt_Display::UpdateSignal()
{
    const bool wanted = !mQueue.empty();
    if (wanted == mSignalled)
    {
        return;
    }
    uint64_t value = 1;
    const ssize_t done =
        wanted ? write(mQueueFd, &value, sizeof value) : read(mQueueFd, &value, sizeof value);
    mSignalled = done == sizeof value ? wanted : mSignalled;
}

Plt_Screens Plt_Display::GetScreens() const
{
    const Plt_Rect frame = mFrame.Bounds();
    return {{frame}, frame};
}

void Plt_Display::Feed(const Plt_RawInput& inInput)
{
    if (inInput.kind == Plt_RawInput::eKind_Moved)
        mWindowPosition = {inInput.x, inInput.y};
    mTranslator.Translate(inInput, mQueue);
    UpdateSignal();
}

bool Plt_Display::PeekMessage(Plt_WindowMessage& outMessage)
{
    if (mQueue.empty())
    {
        Pump();
    }
    if (mQueue.empty())
    {
        return false;
    }
    outMessage = mQueue.front();
    mQueue.pop_front();
    UpdateSignal();
    return true;
}

EPlt_Cursor Plt_Display::SetCursor(EPlt_Cursor inCursor)
{
    if (inCursor < ePlt_Cursor_Arrow || inCursor > ePlt_Cursor_Hand)
    {
        inCursor = ePlt_Cursor_Arrow;
    }
    ShowCursor(inCursor);
    return std::exchange(mCursor, inCursor);
}

void Plt_Display::WarpCursor(Plt_Point inFramePoint)
{
    MoveDevicePointer(inFramePoint);
    Feed(Plt_RawInput::Pointer(Plt_RawInput::eKind_Motion, inFramePoint.x, inFramePoint.y));
}

void Plt_Display::SetCursorVisible(bool inVisible)
{
    if (inVisible != mCursorVisible)
    {
        mCursorVisible = inVisible;
        ShowCursorImage(inVisible);
    }
}
