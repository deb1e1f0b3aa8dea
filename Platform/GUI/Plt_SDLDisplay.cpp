#include "Platform/GUI/Plt_SDLDisplay.h"

#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Png.h"
#include "Platform/Plt_SDLVideo.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/epoll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace
{
std::atomic<Plt_SDLDisplay::ConnectionLostCallback> sConnectionLost{nullptr};

// Xlib's handler of a lost connection, which must not return (Xlib would end the process through
// exit() then).
int OnConnectionLost(Display* inDisplay)
{
    const char* name = inDisplay != nullptr ? DisplayString(inDisplay) : "";
    if (const Plt_SDLDisplay::ConnectionLostCallback callback = sConnectionLost.load())
        callback(name);
    else
        std::fprintf(stderr, "The connection to the display '%s' was lost.\n", name);
    _exit(1);
}

// SDL's system libraries (the session bus among them) keep allocations for the life of the
// process; a leak check of ours must not report them.
struct SystemAllocations
{
#if defined(__SANITIZE_ADDRESS__)
    SystemAllocations()
    {
        __lsan_disable();
    }
    ~SystemAllocations()
    {
        __lsan_enable();
    }
#endif
};

uint8_t VirtualKey(const SDL_Keysym& inKey)
{
    const SDL_Keycode code = inKey.sym;
    if (code >= SDLK_a && code <= SDLK_z)
    {
        return static_cast<uint8_t>('A' + (code - SDLK_a));
    }
    if (code >= SDLK_0 && code <= SDLK_9)
    {
        return static_cast<uint8_t>(code);
    }
    if (code >= SDLK_F1 && code <= SDLK_F12)
    {
        return static_cast<uint8_t>(kVK_F1 + (code - SDLK_F1));
    }
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9)
    {
        return static_cast<uint8_t>(kVK_Numpad0 + 1 + (code - SDLK_KP_1));
    }
    switch (code)
    {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return kVK_Return;
    case SDLK_ESCAPE:
        return kVK_Escape;
    case SDLK_BACKSPACE:
        return kVK_Back;
    case SDLK_TAB:
        return kVK_Tab;
    case SDLK_SPACE:
        return kVK_Space;
    case SDLK_DELETE:
        return kVK_Delete;
    case SDLK_INSERT:
        return kVK_Insert;
    case SDLK_HOME:
        return kVK_Home;
    case SDLK_END:
        return kVK_End;
    case SDLK_PAGEUP:
        return kVK_Prior;
    case SDLK_PAGEDOWN:
        return kVK_Next;
    case SDLK_LEFT:
        return kVK_Left;
    case SDLK_UP:
        return kVK_Up;
    case SDLK_RIGHT:
        return kVK_Right;
    case SDLK_DOWN:
        return kVK_Down;
    case SDLK_LSHIFT:
        return kVK_LShift;
    case SDLK_RSHIFT:
        return kVK_RShift;
    case SDLK_LCTRL:
        return kVK_LControl;
    case SDLK_RCTRL:
        return kVK_RControl;
    case SDLK_LALT:
        return kVK_LMenu;
    case SDLK_RALT:
        return kVK_RMenu;
    case SDLK_LGUI:
        return kVK_LWin;
    case SDLK_RGUI:
        return kVK_RWin;
    case SDLK_APPLICATION:
        return kVK_Apps;
    case SDLK_CAPSLOCK:
        return kVK_Capital;
    case SDLK_NUMLOCKCLEAR:
        return kVK_NumLock;
    case SDLK_SCROLLLOCK:
        return kVK_Scroll;
    case SDLK_PAUSE:
        return kVK_Pause;
    case SDLK_PRINTSCREEN:
        return kVK_Snapshot;
    case SDLK_KP_0:
        return kVK_Numpad0;
    case SDLK_KP_MULTIPLY:
        return kVK_Multiply;
    case SDLK_KP_PLUS:
        return kVK_Add;
    case SDLK_KP_MINUS:
        return kVK_Subtract;
    case SDLK_KP_PERIOD:
        return kVK_Decimal;
    case SDLK_KP_DIVIDE:
        return kVK_Divide;
    case SDLK_SEMICOLON:
        return kVK_Oem1;
    case SDLK_EQUALS:
        return kVK_OemPlus;
    case SDLK_COMMA:
        return kVK_OemComma;
    case SDLK_MINUS:
        return kVK_OemMinus;
    case SDLK_PERIOD:
        return kVK_OemPeriod;
    case SDLK_SLASH:
        return kVK_Oem2;
    case SDLK_BACKQUOTE:
        return kVK_Oem3;
    case SDLK_LEFTBRACKET:
        return kVK_Oem4;
    case SDLK_BACKSLASH:
        return kVK_Oem5;
    case SDLK_RIGHTBRACKET:
        return kVK_Oem6;
    case SDLK_QUOTE:
        return kVK_Oem7;
    default:
        return 0;
    }
}

int32_t Scaled(float inFraction, int32_t inSize)
{
    return static_cast<int32_t>(std::lround(inFraction * static_cast<float>(inSize - 1)));
}

// The window's place and size: the frame's size where the screen's usable area holds it, else the
// largest size of the frame's proportions that it holds; centred in that area.
SDL_Rect WindowPlace(int32_t inWidth, int32_t inHeight)
{
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
    {
        return {static_cast<int>(SDL_WINDOWPOS_UNDEFINED),
                static_cast<int>(SDL_WINDOWPOS_UNDEFINED), inWidth, inHeight};
    }
    int width = inWidth;
    int height = inHeight;
    if (width > usable.w || height > usable.h)
    {
        // The smaller of the two ratios, in integers: width / inWidth = height / inHeight.
        if (static_cast<int64_t>(usable.w) * inHeight <= static_cast<int64_t>(usable.h) * inWidth)
        {
            width = usable.w;
            height = static_cast<int>(static_cast<int64_t>(usable.w) * inHeight / inWidth);
        }
        else
        {
            height = usable.h;
            width = static_cast<int>(static_cast<int64_t>(usable.h) * inWidth / inHeight);
        }
    }
    return {usable.x + (usable.w - width) / 2, usable.y + (usable.h - height) / 2, width, height};
}

// One bilinear sample of a 0x00RRGGBB frame at the centre of destination pixel inD of inCount,
// along one axis of inSize source pixels: the two source pixels and the weight (0..256) of the
// second.
struct Tap
{
    int32_t first;
    int32_t second;
    uint32_t weight;
};

Tap TapOf(int32_t inD, int32_t inCount, int32_t inSize)
{
    const double at = std::clamp((inD + 0.5) * inSize / inCount - 0.5, 0.0, inSize - 1.0);
    const auto first = static_cast<int32_t>(at);
    return {first, std::min(first + 1, inSize - 1),
            static_cast<uint32_t>(std::lround((at - first) * 256))};
}

uint32_t Mix(uint32_t inA, uint32_t inB, uint32_t inWeight)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const uint32_t a = (inA >> shift) & 0xFF;
        const uint32_t b = (inB >> shift) & 0xFF;
        out |= ((a * (256 - inWeight) + b * inWeight + 128) >> 8) << shift;
    }
    return out;
}
} // namespace

Plt_SDLDisplay::Plt_SDLDisplay(int32_t inWidth, int32_t inHeight) : Plt_Display(inWidth, inHeight)
{
}

std::unique_ptr<Plt_SDLDisplay> Plt_SDLDisplay::Open(const std::string& inTitle,
                                                     std::string& outError, int32_t inWidth,
                                                     int32_t inHeight)
{
    // Touch becomes mouse input in the translator, once; SDL must not make its own copies. The
    // program keeps its own signal handling.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The frame is drawn in software and goes to the window's own X11 framebuffer. Through an
    // OpenGL texture instead, SDL would load a GL driver (and start its threads) for the window
    // and unload it at the end, leaving the leak check of the process a stale thread-local block
    // of the driver, which made that check itself fail at exit.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    [[maybe_unused]] const SystemAllocations systemAllocations;
    if (!Plt_StartSDLVideo(outError))
        return nullptr;
    std::unique_ptr<Plt_SDLDisplay> display(new Plt_SDLDisplay(inWidth, inHeight));
    const SDL_Rect place = WindowPlace(inWidth, inHeight);
    display->mWindow =
        SDL_CreateWindow(inTitle.c_str(), place.x, place.y, place.w, place.h, SDL_WINDOW_SHOWN);
    display->Plt_Display::MoveWindow({place.x, place.y});
    Plt_Bitmap& frame = display->FrameBuffer();
    display->mFrameSurface =
        SDL_CreateRGBSurfaceWithFormatFrom(frame.Pixels(), frame.Width(), frame.Height(), 32,
                                           frame.Width() * 4, SDL_PIXELFORMAT_RGB888);
    display->mWaitFd = epoll_create1(EPOLL_CLOEXEC);
    if (!display->mWindow || !display->mFrameSurface || display->mWaitFd < 0)
    {
        outError = display->mWindow ? "cannot set up the frame buffer" : SDL_GetError();
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(display->mFrameSurface, SDL_BLENDMODE_NONE);
    display->TakeWindowSize();
    SDL_StartTextInput();

    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    int sourceFd = -1;
    if (SDL_GetWindowWMInfo(display->mWindow, &info) && info.subsystem == SDL_SYSWM_X11)
    {
        sourceFd = XConnectionNumber(info.info.x11.display);
        XSetIOErrorHandler(&OnConnectionLost);
    }
    else
    {
        display->mTickFd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
        const itimerspec tick{{0, 10'000'000}, {0, 10'000'000}};
        timerfd_settime(display->mTickFd, 0, &tick, nullptr);
        sourceFd = display->mTickFd;
    }
    for (int fd : {sourceFd, display->QueueFd()})
    {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        if (epoll_ctl(display->mWaitFd, EPOLL_CTL_ADD, fd, &event) != 0)
        {
            outError = "cannot watch the window's input";
            return nullptr;
        }
    }
    display->Present(frame.Bounds());
    return display;
}

void Plt_SDLDisplay::SetConnectionLostCallback(ConnectionLostCallback inCallback)
{
    sConnectionLost.store(inCallback);
}

Plt_Screens Plt_SDLDisplay::GetScreens() const
{
    Plt_Screens screens;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i)
    {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0)
            continue;
        const Plt_Rect rect{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
        if (screens.mDisplays.empty())
            screens.mPrimary = rect;
        screens.mDisplays.push_back(rect);
    }
    return screens;
}

void Plt_SDLDisplay::SetFramed(bool inFramed, const std::string& inTitle)
{
    SDL_SetWindowBordered(mWindow, inFramed ? SDL_TRUE : SDL_FALSE);
    if (inFramed)
        SDL_SetWindowTitle(mWindow, inTitle.c_str());
}

void Plt_SDLDisplay::MoveWindow(Plt_Point inClientTopLeft)
{
    Plt_Display::MoveWindow(inClientTopLeft);
    SDL_SetWindowPosition(mWindow, inClientTopLeft.x, inClientTopLeft.y);
}

Plt_SDLDisplay::~Plt_SDLDisplay()
{
    if (mWaitFd >= 0)
    {
        close(mWaitFd);
    }
    if (mTickFd >= 0)
    {
        close(mTickFd);
    }
    if (mFrameSurface)
    {
        SDL_FreeSurface(mFrameSurface);
    }
    if (mScaledSurface)
    {
        SDL_FreeSurface(mScaledSurface);
    }
    for (SDL_Cursor* cursor : mCursors)
    {
        if (cursor)
        {
            SDL_FreeCursor(cursor);
        }
    }
    if (mWindow)
    {
        SDL_DestroyWindow(mWindow);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Plt_SDLDisplay::IsScaled()
{
    return mWindowWidth != FrameBuffer().Width() || mWindowHeight != FrameBuffer().Height();
}

bool Plt_SDLDisplay::TakeWindowSize()
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(mWindow, &width, &height);
    if (width <= 0 || height <= 0 || (width == mWindowWidth && height == mWindowHeight))
    {
        return false;
    }
    mWindowWidth = width;
    mWindowHeight = height;
    if (mScaledSurface)
    {
        SDL_FreeSurface(mScaledSurface);
        mScaledSurface = nullptr;
    }
    if (IsScaled())
    {
        mScaledSurface =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
        if (mScaledSurface)
        {
            SDL_SetSurfaceBlendMode(mScaledSurface, SDL_BLENDMODE_NONE);
        }
    }
    return true;
}

Plt_Rect Plt_SDLDisplay::ScaleIntoWindow(const Plt_Rect& inFrameRect)
{
    const Plt_Bitmap& frame = FrameBuffer();
    const int32_t w = frame.Width();
    const int32_t h = frame.Height();
    // Every window pixel whose two taps may read the rectangle, one more on each side.
    const auto low = [](int32_t inAt, int32_t inTo, int32_t inFrom)
    {
        return std::max<int32_t>(0, static_cast<int32_t>(int64_t(inAt) * inTo / inFrom) - 1);
    };
    const auto high = [](int32_t inAt, int32_t inTo, int32_t inFrom)
    {
        return std::min<int32_t>(
            inTo, static_cast<int32_t>((int64_t(inAt) * inTo + inFrom - 1) / inFrom) + 1);
    };
    const int32_t left = low(inFrameRect.left, mWindowWidth, w);
    const int32_t right = high(inFrameRect.right, mWindowWidth, w);
    const int32_t top = low(inFrameRect.top, mWindowHeight, h);
    const int32_t bottom = high(inFrameRect.bottom, mWindowHeight, h);
    auto* pixels = static_cast<uint8_t*>(mScaledSurface->pixels);
    for (int32_t y = top; y < bottom; ++y)
    {
        const Tap row = TapOf(y, mWindowHeight, h);
        const Plt_Pixel* upper = frame.Row(row.first);
        const Plt_Pixel* lower = frame.Row(row.second);
        auto* out =
            reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * mScaledSurface->pitch);
        for (int32_t x = left; x < right; ++x)
        {
            const Tap column = TapOf(x, mWindowWidth, w);
            out[x] = Mix(Mix(upper[column.first], upper[column.second], column.weight),
                         Mix(lower[column.first], lower[column.second], column.weight), row.weight);
        }
    }
    return {left, top, right, bottom};
}

Plt_Point Plt_SDLDisplay::ToFrame(int32_t inX, int32_t inY)
{
    if (!IsScaled())
    {
        return {inX, inY};
    }
    const Plt_Bitmap& frame = FrameBuffer();
    return {static_cast<int32_t>(int64_t(inX) * frame.Width() / mWindowWidth),
            static_cast<int32_t>(int64_t(inY) * frame.Height() / mWindowHeight)};
}

void Plt_SDLDisplay::Present(const Plt_Rect& inRect)
{
    Show(inRect);
    // Showing may have read window events off the connection; queue them now, or the waitable
    // would not tell of them.
    Pump();
}

void Plt_SDLDisplay::Show(const Plt_Rect& inRect)
{
    SDL_Surface* surface = SDL_GetWindowSurface(mWindow);
    const Plt_Rect r = inRect.Intersect(FrameBuffer().Bounds());
    if (surface && !r.IsEmpty() && !IsScaled())
    {
        SDL_Rect area{r.left, r.top, r.Width(), r.Height()};
        SDL_BlitSurface(mFrameSurface, &area, surface, &area);
        SDL_UpdateWindowSurfaceRects(mWindow, &area, 1);
    }
    else if (surface && !r.IsEmpty() && mScaledSurface)
    {
        const Plt_Rect scaled = ScaleIntoWindow(r);
        SDL_Rect area{scaled.left, scaled.top, scaled.Width(), scaled.Height()};
        SDL_BlitSurface(mScaledSurface, &area, surface, &area);
        SDL_UpdateWindowSurfaceRects(mWindow, &area, 1);
    }
}

bool Plt_SDLDisplay::SaveScreenshot(const std::string& inPath, std::string* outWhy) const
{
    return Plt_Png::Write(const_cast<Plt_SDLDisplay*>(this)->FrameBuffer(), inPath,
                          Plt_Png::eAlpha_None, outWhy);
}

Plt_Colour Plt_SDLDisplay::ReadBackPixel(int32_t inX, int32_t inY) const
{
    // SDL may replace the X window behind its window (when it sets up the surface), so ask for
    // the current one.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(mWindow, &info) || info.subsystem != SDL_SYSWM_X11)
    {
        return cPlt_InvalidColour;
    }
    Display* display = info.info.x11.display;
    XSync(display, False);
    XImage* image = XGetImage(display, info.info.x11.window, inX, inY, 1, 1, AllPlanes, ZPixmap);
    if (!image)
    {
        return cPlt_InvalidColour;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return Plt_PixelToColour(static_cast<Plt_Pixel>(pixel & 0xFFFFFF));
}

void Plt_SDLDisplay::ShowCursor(EPlt_Cursor inCursor)
{
    static const SDL_SystemCursor cSystem[] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_WAIT,
                                               SDL_SYSTEM_CURSOR_WAITARROW, SDL_SYSTEM_CURSOR_HAND};
    SDL_Cursor*& cursor = mCursors[inCursor];
    if (!cursor)
    {
        cursor = SDL_CreateSystemCursor(cSystem[inCursor]);
    }
    if (cursor)
    {
        SDL_SetCursor(cursor);
    }
}

void Plt_SDLDisplay::ShowCursorImage(bool inVisible)
{
    SDL_ShowCursor(inVisible ? SDL_ENABLE : SDL_DISABLE);
}

// The window may show the frame scaled: the pointer goes to the window point that shows it.
void Plt_SDLDisplay::MoveDevicePointer(Plt_Point inFramePoint)
{
    const Plt_Bitmap& frame = FrameBuffer();
    if (!IsScaled() || frame.Width() <= 0 || frame.Height() <= 0)
    {
        SDL_WarpMouseInWindow(mWindow, inFramePoint.x, inFramePoint.y);
        return;
    }
    SDL_WarpMouseInWindow(
        mWindow, static_cast<int>(int64_t(inFramePoint.x) * mWindowWidth / frame.Width()),
        static_cast<int>(int64_t(inFramePoint.y) * mWindowHeight / frame.Height()));
}

void Plt_SDLDisplay::Beep()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(mWindow, &info) && info.subsystem == SDL_SYSWM_X11)
    {
        XBell(info.info.x11.display, 0);
        XFlush(info.info.x11.display);
    }
}

void Plt_SDLDisplay::Pump()
{
    if (mTickFd >= 0)
    {
        uint64_t ticks;
        [[maybe_unused]] const ssize_t ignored = read(mTickFd, &ticks, sizeof ticks);
    }
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        Translate(event);
    }
}

void Plt_SDLDisplay::Translate(const SDL_Event& inEvent)
{
    const Plt_Bitmap& frame = FrameBuffer();
    switch (inEvent.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        const uint8_t key = VirtualKey(inEvent.key.keysym);
        if (key != 0)
        {
            Plt_RawInput input =
                Plt_RawInput::Key(inEvent.type == SDL_KEYDOWN ? Plt_RawInput::eKind_KeyDown
                                                              : Plt_RawInput::eKind_KeyUp,
                                  key, inEvent.key.keysym.sym == SDLK_KP_ENTER);
            input.repeat = inEvent.key.repeat != 0;
            Feed(input);
        }
        break;
    }
    case SDL_TEXTINPUT:
        Feed(Plt_RawInput::Text(inEvent.text.text));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        const uint8_t button = inEvent.button.button;
        if (button == SDL_BUTTON_LEFT || button == SDL_BUTTON_MIDDLE || button == SDL_BUTTON_RIGHT)
        {
            const Plt_Point at = ToFrame(inEvent.button.x, inEvent.button.y);
            Feed(Plt_RawInput::Pointer(
                inEvent.type == SDL_MOUSEBUTTONDOWN ? Plt_RawInput::eKind_ButtonDown
                                                    : Plt_RawInput::eKind_ButtonUp,
                at.x, at.y, static_cast<Plt_RawInput::EButton>(button), inEvent.button.clicks));
        }
        break;
    }
    case SDL_MOUSEMOTION:
    {
        const Plt_Point at = ToFrame(inEvent.motion.x, inEvent.motion.y);
        Feed(Plt_RawInput::Pointer(Plt_RawInput::eKind_Motion, at.x, at.y));
        break;
    }
    case SDL_MOUSEWHEEL:
    {
        Plt_RawInput input;
        input.kind = Plt_RawInput::eKind_Wheel;
        const int32_t sign = inEvent.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        input.wheelX = sign * inEvent.wheel.x;
        input.wheelY = sign * inEvent.wheel.y;
        Feed(input);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    {
        Plt_RawInput input = Plt_RawInput::Pointer(
            inEvent.type == SDL_FINGERDOWN     ? Plt_RawInput::eKind_TouchDown
            : inEvent.type == SDL_FINGERMOTION ? Plt_RawInput::eKind_TouchMove
                                               : Plt_RawInput::eKind_TouchUp,
            Scaled(inEvent.tfinger.x, frame.Width()), Scaled(inEvent.tfinger.y, frame.Height()));
        input.finger = inEvent.tfinger.fingerId;
        Feed(input);
        break;
    }
    case SDL_WINDOWEVENT:
        switch (inEvent.window.event)
        {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Feed(Plt_RawInput::Of(Plt_RawInput::eKind_FocusGained));
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Feed(Plt_RawInput::Of(Plt_RawInput::eKind_FocusLost));
            break;
        case SDL_WINDOWEVENT_LEAVE:
            Feed(Plt_RawInput::Of(Plt_RawInput::eKind_Leave));
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The frame buffer always holds what the window shows: show it again, at the size
            // the window has now.
            TakeWindowSize();
            Show(frame.Bounds());
            break;
        case SDL_WINDOWEVENT_CLOSE:
            Feed(Plt_RawInput::Of(Plt_RawInput::eKind_Close));
            break;
        case SDL_WINDOWEVENT_MOVED:
        {
            Plt_RawInput moved = Plt_RawInput::Of(Plt_RawInput::eKind_Moved);
            moved.x = inEvent.window.data1;
            moved.y = inEvent.window.data2;
            Feed(moved);
            break;
        }
        }
        break;
    case SDL_QUIT:
        Feed(Plt_RawInput::Of(Plt_RawInput::eKind_Close));
        break;
    }
}
