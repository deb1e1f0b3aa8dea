// The settings panes of the Options page: the snapshots pane's aux-pair headers and the caption
// over its 24 aux columns, and the interaction pane's viewing-angle chooser.
#include "Utilities/PngConvertor/Art_Catalogue.h"
#include "Utilities/PngConvertor/Art_Style.h"

#include <cstdint>
#include <vector>

namespace
{
// Each pair's colour, repeating after eight pairs as the pictures do.
constexpr uint32_t cPairHues[8] = {0xE06C5A, 0xE0A95A, 0xD6D65A, 0x7CCB5F,
                                   0x5FC9C0, 0x5F95D6, 0x9A7CD6, 0xD67CB8};

// Two pictures, 42 x 20: the pair apart (two ticks over the two columns) and linked (the ticks
// joined by a bar with a lamp in its middle).
Art_Image PairHeader(int32_t inID, uint32_t inHue)
{
    return {inID,
            "aux pair header",
            42,
            20,
            2,
            32,
            [inHue](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
            {
                const Art_Colour hue = Art_Colour::Hex(inHue);
                const bool linked = picture == 1;
                const Art_Colour ink = linked ? hue : hue.Scaled(0.55f);
                const float left = cell.left + 3.5f;
                const float right = cell.left + 38.5f;
                canvas.Line(left, 6.0f, left, 19.0f, 2.0f, ink);
                canvas.Line(right, 6.0f, right, 19.0f, 2.0f, ink);
                if (linked)
                {
                    canvas.Line(left, 6.0f, right, 6.0f, 2.0f, ink);
                    Art_Lamp(canvas, cell.left + 21.0f, 6.0f, 4.0f, hue, 1.0f);
                }
            }};
}

// A chooser's face with its arrow at the right: disabled, normal and hovered.
Art_Image ChooserButton(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight)
{
    return {inID,
            inName,
            inWidth,
            inHeight,
            3,
            32,
            [inHeight](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
            {
                const Art_Colour ink = Art_ButtonFace(
                    canvas, Art_RectF::Of(cell), 4, Art_RowOf(picture, 1), false, Art_Look::Info());
                const float x = cell.right - 12.0f;
                const float y = inHeight / 2.0f;
                canvas.PolygonF({{x - 4, y - 2}, {x + 4, y - 2}, {x, y + 3}}, ink);
            }};
}
} // namespace

void Art_AddOptionsSettings(std::vector<Art_Image>& outImages)
{
    for (int32_t pair = 0; pair < 8; ++pair)
        outImages.push_back(PairHeader(-671 - pair, cPairHues[pair]));
    outImages.push_back(
        Art_Caption(-935, "wide aux caption", 830, 14, "Auxes & Variable Groups", 11));
    outImages.push_back(ChooserButton(-781, "viewing angle chooser", 120, 26));
}
