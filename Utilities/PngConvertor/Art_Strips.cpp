// The strip panes: fader caps and their ghosts, the meters' backgrounds and LED bars, and the
// mute-group button.
#include "Utilities/PngConvertor/Art_Catalogue.h"
#include "Utilities/PngConvertor/Art_Style.h"

#include <cstdint>

namespace
{
// The overview meters' bars: 57 LEDs of one pixel, two pixels below the top of their backgrounds
// (61 high) and as far above the bottom.
constexpr int32_t cMeterBarTop = 2;
constexpr int32_t cMeterBarHeight = 57;

// A fader cap: a grey body with a white index line across its middle; touched caps glow amber.
// Ghosts are the same cap, paler, for blending over the travel.
void Cap(Art_Canvas& inCanvas, const Plt_Rect& inCell, bool inTouched, float inOpacity)
{
    const Art_RectF body = Art_RectF::Of(inCell).Inset(0.5f);
    const Art_Colour top = (inTouched ? Art_Colour::Hex(0x9A7A3A) : Art_Colour::Hex(0x8A9096));
    const Art_Colour bottom = (inTouched ? Art_Colour::Hex(0x5C4418) : Art_Colour::Hex(0x40454B));
    inCanvas.GradientRoundRect(body, 2, top.WithAlpha(inOpacity), bottom.WithAlpha(inOpacity));
    inCanvas.StrokeRoundRect(body, 2, 1, Art_Look::PanelDark().WithAlpha(inOpacity));
    const float middle = inCell.top + inCell.Height() / 2.0f;
    inCanvas.Line(inCell.left + 1.5f, middle, inCell.right - 1.5f, middle, 1.4f,
                  Art_Colour::Hex(0xFFFFFF, inOpacity));
}

// The colour of an LED at a height from the bottom of the bar: green, amber near 0 dB, red on top.
Art_Colour LEDColour(float inFraction, bool inClip)
{
    if (inClip)
        return Art_Look::Alarm();
    if (inFraction > 0.9f)
        return Art_Look::Alarm();
    if (inFraction > 0.7f)
        return Art_Look::Selected();
    return Art_Look::On();
}

// A bar of one-pixel LEDs, every other one a shade darker so that the rows read as LEDs while a
// peak LED on any row still shows; lit bars in their colours, the background bar as unlit LEDs.
void Bar(Art_Canvas& inCanvas, const Plt_Rect& inCell, int32_t inLeft, int32_t inWidth,
         int32_t inMode) // 0 unlit, 1 lit, 2 clip
{
    const int32_t height = inCell.Height();
    for (int32_t y = 0; y < height; ++y)
    {
        const float fraction = float(height - y) / height;
        Art_Colour colour = LEDColour(fraction, inMode == 2);
        colour = inMode == 0 ? colour.Scaled(0.22f) : colour;
        if (y % 2 == 0)
            colour = colour.Scaled(0.7f);
        inCanvas.FillRect({inCell.left + inLeft, inCell.top + y, inCell.left + inLeft + inWidth,
                           inCell.top + y + 1},
                          colour);
    }
}

// The unlit LEDs in a dark well, where the LED pictures stand: inLEDLeft from the left and the
// bar's top from the top of the background.
void Background(Art_Canvas& inCanvas, const Plt_Rect& inCell, int32_t inLEDLeft, int32_t inLEDWidth)
{
    inCanvas.FillRect(inCell, Art_Colour::Hex(0x101214));
    Bar(inCanvas,
        {inCell.left, inCell.top + cMeterBarTop, inCell.right,
         inCell.top + cMeterBarTop + cMeterBarHeight},
        inLEDLeft, inLEDWidth, 0);
}
} // namespace

void Art_AddStrips(std::vector<Art_Image>& outImages)
{
    const auto cap = [](bool inTouched, float inOpacity)
    {
        return [inTouched, inOpacity](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
        {
            Cap(canvas, cell, inTouched, inOpacity);
        };
    };
    outImages.push_back({-462, "strip fader cap", 15, 29, 1, 32, cap(false, 1)});
    outImages.push_back({-463, "strip fader cap, touched", 15, 29, 1, 32, cap(true, 1)});
    outImages.push_back({-464, "strip fader snapshot level", 15, 29, 1, 32, cap(false, 0.5f)});
    outImages.push_back({-1089, "strip fader VCA ghost", 15, 29, 1, 32, cap(true, 0.6f)});
    outImages.push_back({-555, "target fader cap", 29, 42, 1, 32, cap(false, 1)});
    outImages.push_back({-1105, "target fader VCA ghost", 29, 42, 1, 32, cap(true, 0.6f)});

    // Meters of the strips overview: a mono strip's one wide bar in the middle of its column, a
    // stereo strip's two narrow ones either side of it. The bars sit 4 pixels in from the left
    // of the mono and the left stereo background, 2 pixels in from the left of the right one.
    outImages.push_back({-469, "mono meter background", 15, 61, 1, 24,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             Background(canvas, cell, 4, 7);
                         }});
    outImages.push_back({-467, "stereo meter background", 7, 61, 1, 24,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             Background(canvas, cell, 4, 3);
                         }});
    outImages.push_back({-468, "stereo meter background, right", 7, 61, 1, 24,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             Background(canvas, cell, 2, 3);
                         }});
    const auto leds = [](int32_t inMode)
    {
        return [inMode](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
        {
            Bar(canvas, cell, 0, cell.Width(), inMode);
        };
    };
    outImages.push_back({466, "mono meter LEDs", 7, cMeterBarHeight, 1, 24, leds(1)});
    outImages.push_back({465, "stereo meter LEDs", 3, cMeterBarHeight, 1, 24, leds(1)});
    outImages.push_back({798, "mono meter clip LEDs", 7, cMeterBarHeight, 1, 24, leds(2)});
    outImages.push_back({799, "stereo meter clip LEDs", 3, cMeterBarHeight, 1, 24, leds(2)});

    outImages.push_back({-456, "mute-group button", 15, 15, 6, 32,
                         [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
                         {
                             const bool on = picture % 2 == 1;
                             Art_ButtonFace(canvas, Art_RectF::Of(cell).Inset(0.5f), 2,
                                            Art_RowOf(picture, 2), on, Art_Look::Alarm());
                             Art_Lamp(canvas, cell.left + 7.5f, 7.5f, 3, Art_Look::Alarm(),
                                      on ? 1.0f : 0.0f);
                         }});
    outImages.push_back({-795, "personal-monitor status LED", 12, 12, 2, 32,
                         [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
                         {
                             Art_Lamp(canvas, cell.left + 6, 6, 4.5f, Art_Look::On(),
                                      picture == 1 ? 1.0f : 0.0f);
                         }});
}
