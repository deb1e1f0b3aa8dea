// The window system inside the display: a scripted session of clicks, keys and timers gives the
// message log a Windows program expects, headless and in the SDL window on a private X server;
// windows stack, clip and repaint as their z-order says; messages cross threads.
#include "Kt_Desk.h"
#include "Kt_Pictures.h"

#include "Kt_XvfbWindow.h"
#include "LSCmn/Cmn_EventManager.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace
{
using Kt::Desk;
using Kt::LogWindow;
using Kt::Raw;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

constexpr Plt_Colour kPageColour = Plt_RGB(30, 60, 120);
constexpr Plt_Colour kHeaderColour = Plt_RGB(90, 90, 90);

// The window the scripts run in: a host filling the screen, a header (no double clicks) and a
// page (double clicks) that takes the capture and the focus on a press, as the GUI's pages do.
struct Console
{
    std::vector<std::string> log;
    LogWindow host{"host", log, 0};
    LogWindow header{"header", log, kHeaderColour};
    LogWindow page{"page", log, kPageColour};

    Console()
    {
        EXPECT_TRUE(
            host.Create("Host", "Host", kWS_Popup | kWS_Visible, 0, {0, 0, 1024, 768}, nullptr));
        EXPECT_TRUE(
            header.Create("Plain", "Header", kWS_Child | kWS_Visible, 0, {0, 0, 1024, 48}, &host));
        EXPECT_TRUE(
            page.Create("Page", "Page", kWS_Child | kWS_Visible, 0, {0, 48, 1024, 723}, &host));
        page.onMessage = [this](uint32_t inMessage, uintptr_t, intptr_t)
        {
            if (inMessage == kWM_LButtonDown)
            {
                page.SetCapture();
                page.SetFocus();
            }
            else if (inMessage == kWM_LButtonUp)
            {
                Plt_Window::ReleaseCapture();
            }
            return false;
        };
    }
    // The log since the last call, without the activations the window system reports on its
    // own (a real display tells of focus when it likes).
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        for (std::string& line : log)
        {
            if (line != "host activate app 1")
            {
                taken.push_back(std::move(line));
            }
        }
        log.clear();
        return taken;
    }
};

// The script of the issue: double clicks by class, a release outside going to the capture
// window, keys to the focus, timers that coalesce, deactivation dropping the capture.
void RunInputScript(Desk& desk)
{
    Console console;
    console.page.SetFocus();
    EXPECT_EQ(console.page.SetTimer(7, 10), 7u);
    desk.Pump();
    console.Take();

    desk.Click(10, 10);
    desk.Click(10, 10, 2);
    desk.Pump();
    EXPECT_THAT(console.Take(), ElementsAre("header down 10,10", "header up 10,10",
                                            "header down 10,10", "header up 10,10"));

    desk.Click(100, 100);
    desk.Click(100, 100, 2);
    desk.Pump();
    EXPECT_THAT(console.Take(),
                ElementsAre("page down 100,52", "page up 100,52", "page capture lost",
                            "page double 100,52", "page up 100,52"));

    desk.Press(200, 300);
    desk.Move(30, 20);
    desk.Release(30, 20);
    desk.Move(31, 20);
    desk.Pump();
    EXPECT_THAT(console.Take(),
                ElementsAre("page down 200,252", "page move 30,-28", "page up 30,-28",
                            "page capture lost", "header move 31,20"));

    desk.Type("a");
    desk.Pump();
    EXPECT_THAT(console.Take(), ElementsAre("page key down 65", "page char a", "page key up 65"));

    // Three periods pass while the queue is busy elsewhere: one WM_TIMER stands for them.
    desk.Advance(35);
    desk.Pump();
    EXPECT_THAT(console.Take(), ElementsAre("page timer 7"));
    desk.Advance(5);
    desk.Pump();
    EXPECT_THAT(console.Take(), IsEmpty());
    desk.Advance(10);
    desk.Pump();
    EXPECT_THAT(console.Take(), ElementsAre("page timer 7"));

    desk.Press(200, 300);
    desk.Inject(Raw::Of(Raw::eKind_FocusLost));
    desk.Release(200, 300);
    desk.Pump();
    EXPECT_THAT(console.Take(), ElementsAre("page down 200,252", "page capture lost",
                                            "host activate app 0", "page up 200,252"));
    EXPECT_EQ(Plt_Window::GetCapture(), nullptr);
}

TEST(Plt_WindowScript, Headless)
{
    Plt_HeadlessDisplay display;
    Desk desk(display, [&](const Raw& inInput) { display.Inject(inInput); });
    RunInputScript(desk);
}

// The same input as SDL events of the window, so that it takes the SDL display's own path.
SDL_Keycode SDLKey(uint8_t inKey)
{
    if (inKey >= 'A' && inKey <= 'Z')
        return SDLK_a + (inKey - 'A');
    switch (inKey)
    {
    case kVK_LShift:
        return SDLK_LSHIFT;
    case kVK_LControl:
        return SDLK_LCTRL;
    case kVK_Space:
        return SDLK_SPACE;
    case kVK_Return:
        return SDLK_RETURN;
    default:
        return inKey;
    }
}

void PushSDLEvent(const Raw& inInput)
{
    SDL_Event event{};
    switch (inInput.kind)
    {
    case Raw::eKind_ButtonDown:
    case Raw::eKind_ButtonUp:
        event.type =
            inInput.kind == Raw::eKind_ButtonDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = static_cast<uint8_t>(inInput.button);
        event.button.clicks = static_cast<uint8_t>(inInput.clicks);
        event.button.x = inInput.x;
        event.button.y = inInput.y;
        break;
    case Raw::eKind_Motion:
        event.type = SDL_MOUSEMOTION;
        event.motion.x = inInput.x;
        event.motion.y = inInput.y;
        break;
    case Raw::eKind_KeyDown:
    case Raw::eKind_KeyUp:
        event.type = inInput.kind == Raw::eKind_KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = SDLKey(inInput.virtualKey);
        break;
    case Raw::eKind_Text:
        event.type = SDL_TEXTINPUT;
        std::snprintf(event.text.text, sizeof event.text.text, "%s", inInput.text.c_str());
        break;
    case Raw::eKind_FocusLost:
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        break;
    default:
        FAIL() << "no SDL form for input kind " << inInput.kind;
    }
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST(Plt_WindowScript, SDLWindowOnXvfb)
{
    Kt::XvfbWindow x;
    ASSERT_EQ(x.StartServer(), "") << "no X server for the window test";
    std::string error;
    ASSERT_TRUE(x.Open(error)) << error;
    Plt_SDLDisplay* display = x.window.get();
    Desk desk(*display, PushSDLEvent);
    RunInputScript(desk);
}

// A top-most alert owned by the host, drawn with a frame and a title.
class AlertWindow : public Plt_Window
{
protected:
    intptr_t WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam) override
    {
        if (inMessage != kWM_Paint)
        {
            return Plt_Window::WindowProc(inMessage, inWParam, inLParam);
        }
        Plt_PaintDC paint(*this);
        const Plt_Rect client = GetClientRect();
        paint->FillSolidRect(client, Plt_RGB(240, 200, 60));
        paint->FrameRect(client, Plt_Brush::Solid(0));
        paint->FillSolidRect({0, 0, client.right, 24}, Plt_RGB(150, 20, 20));
        paint->SetBkMode(ePlt_BkMode_Transparent);
        paint->SetTextColor(Plt_RGB(255, 255, 255));
        Plt_Rect title{8, 0, client.right - 8, 24};
        paint->DrawText("Plug-In Racks Need Reset", title,
                        cPlt_DT_SingleLine | cPlt_DT_VCenter | cPlt_DT_NoPrefix);
        return 0;
    }
};

TEST(Plt_WindowSystem, TopMostAlertStaysIntactOverARepaintedPage)
{
    Plt_HeadlessDisplay display;
    Desk desk(display, [&](const Raw& inInput) { display.Inject(inInput); });
    Console console;
    AlertWindow alert;
    ASSERT_TRUE(alert.Create("Plain", "Alert", kWS_Popup | kWS_Visible,
                             kWS_EX_TopMost | kWS_EX_ToolWindow | kWS_EX_NoActivate,
                             {40, 510, 490, 768}, &console.header));
    desk.Pump();

    // The page paints all of its client area; the system keeps it off the alert.
    console.page.Invalidate();
    const int presentsBefore = display.PresentCount();
    desk.Pump();
    EXPECT_EQ(display.PresentCount(), presentsBefore + 1) << "one present per pass";
    EXPECT_FALSE(console.page.lastPaint.IntersectsRect({40, 462, 490, 720}));
    EXPECT_TRUE(Kt::MatchesGolden(display.Screen(), "alert_over_page"));

    // Hiding the alert uncovers the page, which paints just what it had not shown.
    alert.ShowWindow(kSW_Hide);
    desk.Pump();
    EXPECT_TRUE(console.page.lastPaint.SamePixels(Plt_Region({40, 462, 490, 675})));
    EXPECT_EQ(Plt_PixelToColour(display.Screen().GetPixel(100, 600)), kPageColour);
    EXPECT_EQ(Plt_PixelToColour(display.Screen().GetPixel(100, 740)), 0u) << "the host's part";
}

TEST(Plt_WindowSystem, ZOrderKeepsBandsAndOwnedWindowsAboveTheirOwners)
{
    Plt_HeadlessDisplay display;
    Desk desk(display, [&](const Raw& inInput) { display.Inject(inInput); });
    std::vector<std::string> log;
    LogWindow a("a", log, 1), b("b", log, 2), top("top", log, 3), owned("owned", log, 4);
    const auto create = [](LogWindow& inWindow, uint32_t inExStyle, Plt_Window* inOwner)
    {
        return inWindow.Create("Plain", "", kWS_Popup | kWS_Visible, inExStyle, {0, 0, 100, 100},
                               inOwner);
    };
    ASSERT_TRUE(create(top, kWS_EX_TopMost, nullptr));
    ASSERT_TRUE(create(a, 0, nullptr));
    ASSERT_TRUE(create(owned, kWS_EX_NoActivate, &a));
    ASSERT_TRUE(create(b, 0, nullptr));
    const auto order = [&]
    {
        return desk.System().TopLevelWindows();
    };
    EXPECT_THAT(order(), ElementsAre(&top, &b, &owned, &a));
    EXPECT_EQ(desk.System().WindowFromPoint({5, 5}), &top);

    // Raising the owner raises what it owns above it; top-most windows stay above both.
    a.SetWindowPos(kPlt_HWND_Top, 0, 0, 0, 0, kSWP_NoMove | kSWP_NoSize);
    EXPECT_THAT(order(), ElementsAre(&top, &owned, &a, &b));
    b.SetWindowPos(kPlt_HWND_TopMost, 0, 0, 0, 0, kSWP_NoMove | kSWP_NoSize);
    EXPECT_THAT(order(), ElementsAre(&b, &top, &owned, &a));
    b.SetWindowPos(kPlt_HWND_NoTopMost, 0, 0, 0, 0, kSWP_NoMove | kSWP_NoSize);
    EXPECT_THAT(order(), ElementsAre(&top, &b, &owned, &a));
    b.SetWindowPos(a.Handle(), 0, 0, 0, 0, kSWP_NoMove | kSWP_NoSize);
    EXPECT_THAT(order(), ElementsAre(&top, &owned, &a, &b));

    // Position flags: no z-order, no move, no size, hide and show.
    b.SetWindowPos(kPlt_HWND_Top, 300, 200, 50, 40, kSWP_NoZOrder | kSWP_NoSize);
    EXPECT_EQ(b.GetWindowRect(), (Plt_Rect{300, 200, 400, 300}));
    EXPECT_THAT(order(), ElementsAre(&top, &owned, &a, &b));
    b.SetWindowPos(kPlt_HWND_Top, 0, 0, 50, 40, kSWP_NoMove | kSWP_HideWindow);
    EXPECT_EQ(b.GetWindowRect(), (Plt_Rect{300, 200, 350, 240}));
    EXPECT_FALSE(b.IsVisible());
    EXPECT_THAT(order(), ElementsAre(&top, &b, &owned, &a)) << "raised within its band";

    // A window that refuses to change its place in WM_WINDOWPOSCHANGING keeps it.
    a.onMessage = [](uint32_t inMessage, uintptr_t, intptr_t inLParam)
    {
        if (inMessage == kWM_WindowPosChanging)
        {
            reinterpret_cast<Plt_WindowPos*>(inLParam)->flags |= kSWP_NoZOrder;
        }
        return false;
    };
    a.SetWindowPos(kPlt_HWND_Top, 0, 0, 0, 0, kSWP_NoMove | kSWP_NoSize);
    EXPECT_THAT(order(), ElementsAre(&top, &b, &owned, &a));

    // Destroying the owner destroys what it owns.
    a.Destroy();
    EXPECT_FALSE(owned.Exists());
    EXPECT_THAT(order(), ElementsAre(&top, &b));
}

TEST(Plt_WindowSystem, PaintComesWhenTheQueueIsIdleAndRedrawCanForceIt)
{
    Plt_HeadlessDisplay display;
    Desk desk(display, [&](const Raw& inInput) { display.Inject(inInput); });
    Console console;
    desk.Pump();
    const int paints = console.page.paints;

    const Plt_Rect corner{0, 0, 10, 10};
    console.page.InvalidateRect(&corner);
    Plt_Msg message;
    ASSERT_TRUE(console.page.PostMessage(kWM_User + 1, 5, 6));
    ASSERT_TRUE(Plt_PeekMessage(message, kPM_Remove));
    EXPECT_EQ(message.message, kWM_User + 1) << "posted messages come before the paint";
    ASSERT_TRUE(Plt_PeekMessage(message, kPM_Remove));
    EXPECT_EQ(message.message, kWM_Paint);
    EXPECT_EQ(message.hwnd, console.page.Handle());
    Plt_DispatchMessage(message);
    EXPECT_EQ(console.page.paints, paints + 1);
    EXPECT_FALSE(Plt_PeekMessage(message, kPM_Remove));

    // A synchronous redraw paints inside the call.
    const Plt_Rect area{5, 5, 20, 20};
    console.page.RedrawWindow(&area, nullptr, kRDW_Invalidate | kRDW_UpdateNow);
    EXPECT_EQ(console.page.paints, paints + 2);
    EXPECT_TRUE(console.page.lastPaint.SamePixels(Plt_Region(area)));

    // A hidden window is not painted; showing it paints what shows.
    console.page.ShowWindow(kSW_Hide);
    console.page.Invalidate();
    EXPECT_TRUE(console.page.GetUpdateRgn().IsEmpty());
    console.page.ShowWindow(kSW_Show);
    desk.Pump();
    EXPECT_EQ(console.page.paints, paints + 3);
    EXPECT_TRUE(console.page.lastPaint.SamePixels(Plt_Region(console.page.GetClientRect())));
}

TEST(Plt_WindowSystem, KeyStateIsTheStateAtTheMessage)
{
    Plt_HeadlessDisplay display;
    Desk desk(display, [&](const Raw& inInput) { display.Inject(inInput); });
    Console console;
    console.page.SetFocus();
    std::vector<bool> shiftAtKey;
    console.page.onMessage = [&](uint32_t inMessage, uintptr_t, intptr_t)
    {
        if (inMessage == kWM_KeyDown)
        {
            shiftAtKey.push_back(desk.System().GetKeyState(kVK_Shift) < 0);
        }
        return false;
    };
    desk.KeyDown(kVK_LShift);
    desk.Key('A');
    desk.KeyUp(kVK_LShift);
    desk.Key('B');
    Plt_Msg message;
    // Shift's release is in the queue, not yet taken: the message state still has it down.
    for (int i = 0; i < 3 && Plt_PeekMessage(message, kPM_Remove); ++i)
    {
        Plt_DispatchMessage(message);
    }
    EXPECT_FALSE(desk.System().IsKeyDownNow(kVK_Shift));
    EXPECT_LT(desk.System().GetKeyState(kVK_Shift), 0);
    desk.Pump();
    EXPECT_THAT(shiftAtKey, ElementsAre(true, true, false));
    EXPECT_EQ(desk.System().GetKeyState(kVK_LShift), 0);

    // The cursor: shown while the count is not negative; the class cursor follows the mouse.
    EXPECT_EQ(desk.System().ShowCursor(false), -1);
    EXPECT_FALSE(display.IsCursorVisible());
    EXPECT_EQ(desk.System().ShowCursor(true), 0);
    EXPECT_TRUE(display.IsCursorVisible());
    desk.Move(10, 100);
    desk.Pump();
    EXPECT_EQ(display.GetCursor(), ePlt_Cursor_Hand);
}

TEST(Plt_MessageQueue, SendFromAnotherThreadWaitsForTheWindowThread)
{
    Plt_HeadlessDisplay display;
    Desk desk(display, [&](const Raw& inInput) { display.Inject(inInput); });
    Console console;
    desk.Pump();
    Cmn_EventManager manager;
    const std::thread::id windowThread = std::this_thread::get_id();
    std::thread::id handledOn;
    console.page.onMessage = [&](uint32_t inMessage, uintptr_t, intptr_t)
    {
        if (inMessage == kWM_GetTextLength)
        {
            handledOn = std::this_thread::get_id();
        }
        return false;
    };
    std::atomic<intptr_t> answer{-1};
    std::thread sender(
        [&]
        {
            Plt_PostMessage(console.page.Handle(), kWM_User + 2, 0, 0);
            answer = Plt_SendMessage(console.page.Handle(), kWM_GetTextLength, 0, 0);
        });
    // The run loop's wait wakes for the queue, beside the event manager's handles.
    EXPECT_EQ(manager.WaitForMessageOrEvent(10000, 0x04FF), eIF_Event_Message);
    while (handledOn == std::thread::id{})
    {
        desk.System().Queue().Wait(kPlt_Infinite);
        desk.Pump();
    }
    sender.join();
    EXPECT_EQ(answer, 4) << "the length of the title \"Page\"";
    EXPECT_EQ(handledOn, windowThread);

    // A message for a window that is gone is not posted, or dropped when it already was.
    EXPECT_TRUE(console.header.PostMessage(kWM_User + 3));
    const Plt_HWND header = console.header.Handle();
    console.header.Destroy();
    EXPECT_FALSE(Plt_PostMessage(header, kWM_User + 3, 0, 0));
    Plt_Msg message;
    while (Plt_PeekMessage(message, kPM_Remove))
    {
        EXPECT_NE(message.hwnd, header);
        Plt_DispatchMessage(message);
    }
    EXPECT_EQ(Plt_SendMessage(header, kWM_User, 0, 0), 0);
}
} // namespace

// Scrolling moves the pixels that stay in view by the offset, whatever the direction, also when
// another window covers part of the area; what was covered or newly uncovered is repainted.
TEST(Plt_WindowSystem, ScrollWindowMovesTheVisiblePixelsInEveryDirection)
{
    struct Move
    {
        int32_t dx, dy;
    };
    for (bool covered : {false, true})
    {
        for (Move move : {Move{0, -7}, Move{0, 9}, Move{5, 0}, Move{-6, 0}, Move{4, -3},
                          Move{-5, 8}, Move{7, 6}, Move{-3, -4}})
        {
            SCOPED_TRACE(testing::Message()
                         << "covered " << covered << ", move " << move.dx << "," << move.dy);
            Plt_HeadlessDisplay display;
            Desk desk(display, [&](const Raw& inInput) { display.Inject(inInput); });
            std::vector<std::string> log;
            LogWindow page{"page", log, kPageColour};
            LogWindow cover{"cover", log, kHeaderColour};
            ASSERT_TRUE(page.Create("Plain", "Page", kWS_Popup | kWS_Visible, 0,
                                    {100, 100, 300, 260}, nullptr));
            if (covered)
            {
                ASSERT_TRUE(cover.Create("Plain", "Cover", kWS_Popup | kWS_Visible, kWS_EX_TopMost,
                                         {180, 140, 220, 180}, nullptr));
            }
            desk.Pump();

            // Every pixel of the screen tells where it was.
            Plt_Bitmap& frame = display.FrameBuffer();
            const auto where = [](int32_t inX, int32_t inY)
            {
                return static_cast<Plt_Pixel>(inX << 12 | inY);
            };
            for (int32_t y = 0; y < frame.Height(); ++y)
                for (int32_t x = 0; x < frame.Width(); ++x)
                    frame.SetPixel(x, y, where(x, y));

            const Plt_Rect area{10, 10, 190, 150}; // client coordinates
            page.ScrollWindow(move.dx, move.dy, area);

            const auto seen = [&](int32_t inX, int32_t inY)
            {
                const bool inArea = inX >= 110 && inX < 290 && inY >= 110 && inY < 250;
                const bool underCover =
                    covered && inX >= 180 && inX < 220 && inY >= 140 && inY < 180;
                return inArea && !underCover;
            };
            int32_t wrong = 0;
            for (int32_t y = 0; y < frame.Height(); ++y)
                for (int32_t x = 0; x < frame.Width(); ++x)
                {
                    const bool moved = seen(x, y) && seen(x - move.dx, y - move.dy);
                    const Plt_Pixel expected =
                        moved ? where(x - move.dx, y - move.dy) : where(x, y);
                    wrong += frame.GetPixel(x, y) != expected;
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}
