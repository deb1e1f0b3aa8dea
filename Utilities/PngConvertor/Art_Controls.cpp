// Check boxes, radio buttons, latching and indicator pictures, knobs and their LED ring, the
// text-edit highlight, the editor panels' texture and the time-code frame-rate button.
#include "Utilities/PngConvertor/Art_Catalogue.h"
#include "Utilities/PngConvertor/Art_Style.h"

#include <cmath>
#include <cstdint>

namespace
{
constexpr float cPi = 3.14159265f;

// The box of a check box or radio button in its row and column.
void Box(Art_Canvas& inCanvas, const Plt_Rect& inCell, int32_t inPicture, bool inRound)
{
    const bool on = inPicture % 2 == 1;
    const EArt_Row row = Art_RowOf(inPicture, 2);
    const Art_RectF box = Art_RectF::Of(inCell).Inset(1);
    const float radius = inRound ? box.Width() / 2 : 3;
    Art_Colour fill = row == eArt_Row_Hovered ? Art_Look::PanelLight() : Art_Look::PanelDark();
    Art_Colour rim = row == eArt_Row_Disabled ? Art_Look::Panel() : Art_Look::Bevel();
    if (row == eArt_Row_Hovered)
    {
        rim = Art_Look::Label();
    }
    inCanvas.FillRoundRect(box, radius, fill);
    inCanvas.StrokeRoundRect(box, radius, 1.5f, rim);
    if (!on)
    {
        return;
    }
    const Art_Colour mark = row == eArt_Row_Disabled ? Art_Look::LabelDim() : Art_Look::On();
    const float x = inCell.left;
    if (inRound)
    {
        inCanvas.FillCircle(x + inCell.Width() / 2.0f, inCell.Height() / 2.0f, box.Width() / 4.5f,
                            mark);
    }
    else
    {
        inCanvas.Line(x + 4, 8.5f, x + 7, 11.5f, 2.2f, mark);
        inCanvas.Line(x + 7, 11.5f, x + 12, 4.5f, 2.2f, mark);
    }
}

// One knob frame: a cap with seven grip notches. The value is shown by the LED ring; the cap
// turns by a seventh of its notch spacing per frame, so that frame 7 would look as frame 0 and
// the seven frames repeat seamlessly while the knob is turned.
void Knob(Art_Canvas& inCanvas, const Plt_Rect& inCell, int32_t inPicture, bool inAlternate)
{
    const int32_t frame = inPicture % 7;
    const int32_t group = inPicture / 7; // normal, hovered, active
    const float cx = inCell.left + inCell.Width() / 2.0f;
    const float cy = inCell.Height() / 2.0f;
    const float radius = inCell.Width() * 0.28f;
    Art_Colour top = inAlternate ? Art_Colour::Hex(0x6B5A3A) : Art_Colour::Hex(0x5A626C);
    Art_Colour bottom = inAlternate ? Art_Colour::Hex(0x3A2F1C) : Art_Colour::Hex(0x262A2F);
    if (group == 1)
    {
        top = top.Mix(Art_Colour::Hex(0xFFFFFF), 0.25f);
        bottom = bottom.Mix(Art_Colour::Hex(0xFFFFFF), 0.12f);
    }
    inCanvas.FillCircle(cx, cy, radius + 1, Art_Look::PanelDark());
    inCanvas.GradientRoundRect({cx - radius, cy - radius, cx + radius, cy + radius}, radius, top,
                               bottom);
    for (int32_t notch = 0; notch < 7; ++notch)
    {
        const float angle = (notch * 360.0f / 7 + frame * 360.0f / 49) * cPi / 180.0f;
        const float inner = radius * 0.62f;
        const float outer = radius * 0.92f;
        inCanvas.Line(cx + std::sin(angle) * inner, cy - std::cos(angle) * inner,
                      cx + std::sin(angle) * outer, cy - std::cos(angle) * outer, 1.6f,
                      Art_Colour::Hex(0x000000, 0.45f));
    }
    inCanvas.FillCircle(cx - radius * 0.2f, cy - radius * 0.25f, radius * 0.35f,
                        Art_Colour::Hex(0xFFFFFF, 0.12f));
    if (group == 2)
    {
        inCanvas.StrokeCircle(cx, cy, radius + 0.5f, 1.5f, Art_Look::Selected());
    }
}

// Texture of editor panels: fine horizontal grain over a dark panel.
Art_Colour Grain(float inX, float inY)
{
    // A small integer hash keeps the grain the same on every build.
    uint32_t h =
        static_cast<uint32_t>(inY) * 2654435761u ^ (static_cast<uint32_t>(inX) / 7) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    const float noise = (h & 0xFF) / 255.0f;
    return Art_Look::Panel().Mix(Art_Look::PanelLight(), 0.15f + 0.25f * noise);
}
} // namespace

void Art_AddControls(std::vector<Art_Image>& outImages)
{
    outImages.push_back({-767, "check box", 16, 16, 6, 32,
                         [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
                         {
                             Box(canvas, cell, picture, false);
                         }});

    outImages.push_back({-766, "radio button", 16, 16, 6, 32,
                         [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
                         {
                             Box(canvas, cell, picture, true);
                         }});

    outImages.push_back({-444, "setting latching button", 36, 29, 6, 32,
                         [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
                         {
                             // Off shows a panel that can be expanded (down), on one that can be
                             // collapsed (up).
                             const bool on = picture % 2 == 1;
                             const Art_Colour ink =
                                 Art_ButtonFace(canvas, Art_RectF::Of(cell).Inset(1), 5,
                                                Art_RowOf(picture, 2), on, Art_Look::Selected());
                             const float x = cell.left + 18, y = 14.5f;
                             if (on)
                             {
                                 canvas.PolygonF({{x - 6, y + 3}, {x + 6, y + 3}, {x, y - 4}}, ink);
                             }
                             else
                             {
                                 canvas.PolygonF({{x - 6, y - 3}, {x + 6, y - 3}, {x, y + 4}}, ink);
                             }
                         }});

    outImages.push_back(
        {-797, "nine-level indicator", 16, 16, 9, 32,
         [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
         {
             // Level 0 is dark; the lamp warms from green to red as it rises.
             const float level = picture / 8.0f;
             const Art_Colour colour =
                 level < 0.5f ? Art_Look::On().Mix(Art_Look::Selected(), level * 2)
                              : Art_Look::Selected().Mix(Art_Look::Alarm(), level * 2 - 1);
             Art_Lamp(canvas, cell.left + 8, 8, 6, colour, picture == 0 ? 0 : 0.4f + 0.6f * level);
         }});

    outImages.push_back({-898, "knob", 40, 40, 21, 32,
                         [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
                         {
                             Knob(canvas, cell, picture, false);
                         }});
    outImages.push_back({-915, "alternate knob", 40, 40, 21, 32,
                         [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
                         {
                             Knob(canvas, cell, picture, true);
                         }});
    outImages.push_back(
        {-899, "knob shadow", 40, 40, 7, 32,
         [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
         {
             // The shadow falls down and to the right whatever the knob's turn.
             const float cx = cell.left + 21.5f, cy = 22.0f;
             canvas.Fill(
                 cell, [cx, cy](float x, float y) { return std::hypot(x - cx, y - cy) - 14.0f; },
                 [cx, cy](float x, float y)
                 {
                     const float t = std::hypot(x - cx, y - cy) / 14.0f;
                     return Art_Colour::Hex(0x000000, 0.55f * (1 - t * t));
                 });
         }});

    outImages.push_back({-849, "text-edit highlight", 512, 64, 1, 32,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             canvas.FillRect(cell, Art_Look::Info().WithAlpha(0.8f));
                         }});

    outImages.push_back({-863, "editor panel texture", 1024, 768, 1, 24,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             canvas.Fill(
                                 cell, [](float, float) { return -1.0f; }, Grain);
                         }});

    outImages.push_back({-1111, "frame-rate button", 190, 34, 3, 32,
                         [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
                         {
                             // The frame-rate choice lies 2 pixels inside it; the arrow marks the
                             // menu.
                             const Art_Colour ink =
                                 Art_ButtonFace(canvas, Art_RectF::Of(cell), 6,
                                                Art_RowOf(picture, 1), false, Art_Look::Info());
                             const float x = cell.right - 16.0f, y = 17.0f;
                             canvas.PolygonF({{x - 5, y - 3}, {x + 5, y - 3}, {x, y + 3}}, ink);
                         }});
}
