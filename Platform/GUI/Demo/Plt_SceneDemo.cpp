// Draws a console-page-sized scene with the software device context (frames, text in several
// sizes and faces, blended and keyed images, pattern lines, a clipped region) on the headless
// display, presents it and writes the screen as a PNG file.
//
//     plt_scene_demo [output.png]     (default: scene.png)
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Font.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::unique_ptr<Plt_Font> MakeFont(int32_t inHeight, const char* inFace)
{
    Plt_LogFont request;
    request.height = inHeight;
    request.quality = 5;
    std::strncpy(request.faceName, inFace, sizeof request.faceName - 1);
    return Plt_Font::Create(request);
}

// A round, soft-edged knob in premultiplied colour: opaque in the middle, fading at the rim.
Plt_Bitmap MakeKnob(int32_t inSize, Plt_Colour inColour)
{
    Plt_Bitmap knob(inSize, inSize);
    const double radius = inSize / 2.0;
    for (int32_t y = 0; y < inSize; ++y)
    {
        for (int32_t x = 0; x < inSize; ++x)
        {
            const double dx = x + 0.5 - radius;
            const double dy = y + 0.5 - radius;
            const double edge = radius - std::sqrt(dx * dx + dy * dy);
            const auto alpha = static_cast<uint32_t>(std::clamp(edge * 128.0, 0.0, 255.0));
            const double light = 0.6 + 0.4 * (1.0 - (x + y) / (2.0 * inSize));
            auto channel = [&](uint8_t inValue)
            {
                return static_cast<uint32_t>(inValue * light * alpha / 255.0);
            };
            knob.SetPixel(x, y,
                          (alpha << 24) | (channel(Plt_GetRValue(inColour)) << 16) |
                              (channel(Plt_GetGValue(inColour)) << 8) |
                              channel(Plt_GetBValue(inColour)));
        }
    }
    return knob;
}

// A meter bar: green to red from bottom to top, in premultiplied colour.
Plt_Bitmap MakeMeter(int32_t inWidth, int32_t inHeight)
{
    Plt_Bitmap meter(inWidth, inHeight);
    for (int32_t y = 0; y < inHeight; ++y)
    {
        const uint32_t red = 255u * (inHeight - y) / inHeight;
        const uint32_t green = 255u - red / 2;
        for (int32_t x = 0; x < inWidth; ++x)
        {
            meter.SetPixel(x, y, 0xFF000000u | (red << 16) | (green << 8) | 40u);
        }
    }
    return meter;
}
} // namespace

int main(int argc, char** argv)
{
    const std::string path = argc > 1 ? argv[1] : "scene.png";
    const auto title = MakeFont(-24, "Arial Bold");
    const auto label = MakeFont(-13, "Arial");
    const auto small = MakeFont(-10, "Arial");
    const auto value = MakeFont(-16, "Arial Bold");
    const auto note = MakeFont(-17, "Arial Italic");
    if (!title || !label || !small || !value || !note)
    {
        std::fprintf(stderr, "plt_scene_demo: Liberation Sans is not installed\n");
        return 1;
    }

    Plt_HeadlessDisplay display;
    Plt_DC dc(&display.FrameBuffer());
    dc.SetBkMode(ePlt_BkMode_Transparent);

    // Background and header.
    for (int32_t y = 0; y < Plt_Display::kHeight; ++y)
    {
        const auto shade = static_cast<uint8_t>(38 + y * 24 / Plt_Display::kHeight);
        dc.FillRect({0, y, Plt_Display::kWidth, y + 1},
                    Plt_Brush::Solid(Plt_RGB(shade, shade + 2, shade + 6)));
    }
    dc.FillSolidRect({0, 0, 1024, 48}, Plt_RGB(24, 26, 32));
    dc.SelectFont(title.get());
    dc.SetTextColor(Plt_RGB(235, 235, 240));
    Plt_Rect titleRect{16, 0, 600, 48};
    dc.DrawText("Input Channels 1-16", titleRect, 0x824);
    dc.SelectFont(label.get());
    dc.SetTextColor(Plt_RGB(150, 200, 255));
    Plt_Rect clockRect{600, 0, 960, 48};
    dc.DrawText("Scene 12: Opening Act", clockRect, 0x826);

    // Sixteen strips: frame, name, knob, meter, fader value.
    const Plt_Bitmap knob = MakeKnob(36, Plt_RGB(210, 170, 60));
    const Plt_Bitmap meter = MakeMeter(10, 300);
    Plt_Bitmap knobCopy = knob;
    Plt_Bitmap meterCopy = meter;
    Plt_DC knobDC(&knobCopy);
    Plt_DC meterDC(&meterCopy);
    const Plt_Brush halftone = Plt_Brush::Pattern({0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55});
    const char* names[] = {"Kick",
                           "Snare",
                           "Hi-Hat",
                           "Tom 1",
                           "Tom 2",
                           "Overhead L",
                           "Overhead R",
                           "Bass DI",
                           "Guitar",
                           "Keys L",
                           "Keys R",
                           "Lead Vocal",
                           "Backing Vocal Left",
                           "Backing Vocal Right",
                           "Playback",
                           "Talkback"};
    for (int32_t i = 0; i < 16; ++i)
    {
        const int32_t x = 8 + i * 63;
        const Plt_Rect strip{x, 60, x + 59, 700};
        dc.FillSolidRect(strip, Plt_RGB(52, 55, 62));
        dc.FrameRect(strip, Plt_Brush::Solid(Plt_RGB(90, 95, 105)));
        dc.SelectPen(Plt_Pen::Solid(Plt_RGB(110, 115, 125)));
        dc.MoveTo(x + 1, 88);
        dc.LineTo(x + 58, 88);

        dc.SelectFont(label.get());
        dc.SetTextColor(Plt_RGB(230, 230, 230));
        Plt_Rect nameRect{x + 3, 62, x + 56, 88};
        dc.DrawText(names[i], nameRect, 0x8825); // centred, ellipsis

        knobDC.SetViewportOrg(0, 0);
        dc.AlphaBlend(x + 12, 100, 36, 36, knobDC, 0, 0, 36, 36, {255, true});
        dc.SelectFont(small.get());
        dc.SetTextColor(Plt_RGB(170, 170, 180));
        Plt_Rect gainRect{x, 138, x + 59, 152};
        dc.DrawText("GAIN", gainRect, 0x825);

        // The meter: a faded background bar, then the lit part at full strength.
        const int32_t level = 300 - (i * 37) % 280;
        dc.AlphaBlend(x + 8, 170, 10, 300, meterDC, 0, 0, 10, 300, {60, true});
        dc.AlphaBlend(x + 8, 170 + 300 - level, 10, level, meterDC, 0, 300 - level, 10, level,
                      {255, true});
        // Dotted scale lines beside it.
        dc.SetTextColor(Plt_RGB(130, 130, 140));
        dc.SetBkColor(Plt_RGB(52, 55, 62));
        for (int32_t mark = 0; mark <= 300; mark += 50)
        {
            dc.FillRect({x + 22, 170 + mark, x + 50, 171 + mark}, halftone);
        }

        dc.SelectFont(value.get());
        dc.SetTextColor(i % 4 == 0 ? Plt_RGB(255, 120, 100) : Plt_RGB(240, 240, 240));
        Plt_Rect valueRect{x + 2, 480, x + 57, 510};
        char text[16];
        std::snprintf(text, sizeof text, "%+.1f", -40.0 + i * 3.3);
        dc.DrawText(text, valueRect, 0x826);
    }

    // A help panel clipped by a region with a hole, with word-broken text.
    Plt_Region panel({40, 520, 980, 690});
    const Plt_Region hole({860, 540, 960, 670});
    panel.Combine(panel, hole, ePlt_RegionCombine_Diff);
    dc.SelectClipRgn(&panel);
    dc.FillSolidRect({0, 0, 1024, 768}, Plt_RGB(250, 246, 230));
    dc.SelectClipRgn(nullptr);
    dc.FrameRect({40, 520, 980, 690}, Plt_Brush::Solid(Plt_RGB(20, 20, 20)));
    dc.SelectFont(note.get());
    dc.SetTextColor(Plt_RGB(40, 40, 60));
    Plt_Rect help{56, 530, 850, 680};
    dc.DrawText("The strips above are drawn in software: frames and lines, text through "
                "FreeType in the Liberation Sans faces, knobs and meters alpha-blended from "
                "premultiplied bitmaps, and dotted scale lines from an 8 x 8 pattern brush. "
                "This panel is clipped by a region whose hole shows the page behind it.",
                help, cPlt_DT_WordBreak);
    dc.SelectPen(Plt_Pen::Solid(Plt_RGB(0, 140, 0), 2));
    dc.MoveTo(884, 600);
    dc.LineTo(896, 612);
    dc.LineTo(930, 570);

    // A keyed image: a cross on a magenta key colour, copied without its background.
    Plt_Bitmap icon(24, 24);
    Plt_DC iconDC(&icon);
    iconDC.FillRect({0, 0, 24, 24}, Plt_Brush::Solid(Plt_RGB(255, 0, 255)));
    iconDC.FillRect({10, 2, 14, 22}, Plt_Brush::Solid(Plt_RGB(200, 30, 30)));
    iconDC.FillRect({2, 10, 22, 14}, Plt_Brush::Solid(Plt_RGB(200, 30, 30)));
    dc.TransparentBlt(980, 12, 24, 24, iconDC, 0, 0, 24, 24, Plt_RGB(255, 0, 255));

    display.Present({0, 0, Plt_Display::kWidth, Plt_Display::kHeight});
    if (!display.SaveScreenshot(path))
    {
        std::fprintf(stderr, "plt_scene_demo: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("%s\n", path.c_str());
    return 0;
}
