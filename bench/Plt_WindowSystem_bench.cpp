// A full-window repaint through the window system: invalidate a page that fills the screen, let
// the queue hand out WM_PAINT, copy the page's off-screen image into its paint context (as the
// GUI's pages do), compose and present to the headless display; beside it the bare copy of the
// same frame and its present, without windows. A variant repaints under a top-most alert, so
// that the page's clip has several rectangles.
#include "Platform/GUI/Plt_HeadlessDisplay.h"
#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/GUI/Plt_WindowDC.h"
#include "Platform/GUI/Plt_WindowSystem.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

Plt_Bitmap PageImage()
{
    Plt_Bitmap image(kWidth, kHeight);
    Plt_DC dc(&image);
    for (int32_t y = 0; y < kHeight; y += 16)
    {
        dc.FillSolidRect({0, y, kWidth, y + 16}, Plt_RGB(static_cast<uint8_t>(y / 3), 60, 120));
    }
    return image;
}

// A window that copies its off-screen image to the screen for whatever it must paint.
class PageWindow : public Plt_Window
{
public:
    explicit PageWindow(const Plt_Bitmap& inImage) : mImage(&const_cast<Plt_Bitmap&>(inImage)) {}
    ~PageWindow() override { Destroy(); }

protected:
    intptr_t WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam) override
    {
        if (inMessage != kWM_Paint)
        {
            return Plt_Window::WindowProc(inMessage, inWParam, inLParam);
        }
        Plt_PaintDC paint(*this);
        const Plt_Rect& area = paint.PaintRect();
        paint->BitBlt(area.left, area.top, area.Width(), area.Height(), mImage, area.left,
                      area.top);
        return 0;
    }

private:
    Plt_DC mImage;
};

class AlertWindow : public Plt_Window
{
public:
    ~AlertWindow() override { Destroy(); }

protected:
    intptr_t WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam) override
    {
        if (inMessage == kWM_Paint)
        {
            Plt_PaintDC paint(*this);
            paint->FillSolidRect(GetClientRect(), Plt_RGB(240, 200, 60));
            return 0;
        }
        return Plt_Window::WindowProc(inMessage, inWParam, inLParam);
    }
};

void Pump()
{
    Plt_Msg message;
    while (Plt_PeekMessage(message, kPM_Remove))
    {
        Plt_DispatchMessage(message);
    }
}

void Repaint(benchmark::State& inState, bool inWithAlert)
{
    Plt_HeadlessDisplay display;
    Plt_WindowSystem system(display);
    system.RegisterClass({"Page", kCS_OwnDC, false, ePlt_Cursor_Arrow});
    const Plt_Bitmap image = PageImage();
    PageWindow page(image);
    page.Create("Page", "Page", kWS_Popup | kWS_Visible, 0, {0, 0, kWidth, kHeight}, nullptr);
    AlertWindow alert;
    if (inWithAlert)
    {
        alert.Create("Page", "Alert", kWS_Popup | kWS_Visible, kWS_EX_TopMost | kWS_EX_NoActivate,
                     {40, 510, 490, 768}, &page);
    }
    Pump();
    for (auto _ : inState)
    {
        page.Invalidate();
        Pump();
        benchmark::ClobberMemory();
    }
    inState.counters["presents"] =
        benchmark::Counter(display.PresentCount(), benchmark::Counter::kIsRate);
}

void BM_WindowSystemRepaint(benchmark::State& inState)
{
    Repaint(inState, false);
}
BENCHMARK(BM_WindowSystemRepaint);

void BM_WindowSystemRepaintUnderAlert(benchmark::State& inState)
{
    Repaint(inState, true);
}
BENCHMARK(BM_WindowSystemRepaintUnderAlert);

void BM_BareFrameCopyAndPresent(benchmark::State& inState)
{
    Plt_HeadlessDisplay display;
    const Plt_Bitmap image = PageImage();
    Plt_DC source(&const_cast<Plt_Bitmap&>(image));
    Plt_DC frame(&display.FrameBuffer());
    for (auto _ : inState)
    {
        frame.BitBlt(0, 0, kWidth, kHeight, source, 0, 0);
        display.Present({0, 0, kWidth, kHeight});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareFrameCopyAndPresent);
} // namespace

BENCHMARK_MAIN();
