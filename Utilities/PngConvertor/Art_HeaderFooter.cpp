// The header's page tabs, the footer's background and status pictures, and the page's preview
// overlay.
#include "Utilities/PngConvertor/Art_Catalogue.h"
#include "Utilities/PngConvertor/Art_Style.h"

#include <cmath>

namespace
{
// Seven tabs side by side fill the 1024-pixel header.
constexpr int32_t cTabWidth = 146;
// The bottom edge matters to the tab drawing: a tab's face is drawn past this height on purpose,
// so changing it shifts where the rounded corners get cut off.
constexpr int32_t cHeaderHeight = 48;

// Builds one tab's catalogue entry; the drawing runs later, when the artwork is rendered. The
// lambda keeps only the label's pointer, so the text must outlive the image, as the string
// literals passed here do.
Art_Image Tab(int32_t inID, const char* inLabel)
{
    // The last two numbers are the picture count, two columns by three rows, and 32 bits per
    // pixel, which keeps the area around the face transparent.
    Art_Image image{inID, std::string("header tab ") + inLabel, cTabWidth, cHeaderHeight, 6, 32,
                    {}};
    image.draw = [inLabel](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
    {
        // Two columns (unselected, selected) in three rows (disabled, normal, hovered). The tab's
        // bottom corners run off the picture, so the tab joins the page below it.
        const bool selected = picture % 2 == 1;
        // With two columns, the picture number divides into row and column: picture 3 is the
        // selected tab (3 % 2 = 1) in the second row, normal.
        const EArt_Row row = Art_RowOf(picture, 2);
        // The face ends at 48 + 12 = 60 while the picture ends at 48. With a radius of 9 the
        // bottom curves start at 51, entirely outside, so the sides leave the picture straight.
        // The 2 pixels left free at each side put a 4-pixel gap between neighbouring tabs.
        const Art_RectF face{cell.left + 2.0f, cell.top + 6.0f, cell.right - 2.0f,
                             cell.bottom + 12.0f};
        // Drawing the face also yields the ink that suits its state, so the face must come before
        // the label.
        const Art_Colour label =
            Art_ButtonFace(canvas, face, 9, row, selected, Art_Look::Selected());
        // The label's box stops at the picture's bottom, not the face's, so the text is placed
        // within the part of the tab that shows.
        Art_Label(canvas, inLabel, {cell.left, cell.top + 6, cell.right, cell.bottom}, label, 15);
    };
    return image;
}

// A sunken well of the footer.
void Well(Art_Canvas& inCanvas, const Art_RectF& inRect)
{
    inCanvas.FillRoundRect(inRect, 5, Art_Look::PanelDark());
    inCanvas.StrokeRoundRect(inRect, 5, 1, Art_Colour::Hex(0x000000, 0.6f));
    inCanvas.Line(inRect.left + 4, inRect.bottom - 0.5f, inRect.right - 4, inRect.bottom - 0.5f, 1,
                  Art_Look::Bevel().WithAlpha(0.6f));
}
} // namespace

// Appends to the list and leaves earlier entries alone. A number's sign is part of its meaning:
// negative ones are packed as ALPHABITMAP, positive ones as BITMAP, which are flattened to opaque
// 24-bit pictures.
void Art_AddHeaderAndFooter(std::vector<Art_Image>& outImages)
{
    // The seven tabs, numbered by the page each shows.
    outImages.push_back(Tab(-330, "Inputs"));
    outImages.push_back(Tab(-331, "Outputs"));
    outImages.push_back(Tab(-334, "Filing"));
    outImages.push_back(Tab(-332, "Snapshots"));
    outImages.push_back(Tab(-333, "Routing"));
    outImages.push_back(Tab(-336, "Plug-ins"));
    outImages.push_back(Tab(-335, "Options"));

    // At 24 bits this picture is flattened to opaque even though its number is negative. With a
    // single picture the cell starts at 0, so the fixed coordinates below are also the footer's
    // own pixels.
    outImages.push_back({-111, "footer background", 1024, 45, 1, 24,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             // A radius of 0 gives square corners, so the gradient reaches every
                             // edge of the footer.
                             canvas.GradientRoundRect(Art_RectF::Of(cell), 0,
                                                      Art_Look::PanelLight(),
                                                      Art_Look::PanelDark());
                             canvas.Line(0, 0.5f, 1024, 0.5f, 1, Art_Look::Bevel());
                             // Wells under the message, the snapshots, the time code, the mode and
                             // the clock.
                             Well(canvas, {3, 3, 505, 42});
                             Well(canvas, {510, 3, 751, 42});
                             // This well is 2 pixels taller at the top and at the bottom than its
                             // neighbours, 1 to 44 against 3 to 42, and still stays inside the
                             // 45-pixel footer.
                             Well(canvas, {753, 1, 860, 44});
                             Well(canvas, {864, 3, 944, 42});
                             Well(canvas, {946, 3, 1022, 42});
                         }});

    outImages.push_back({661, "time-code image", 38, 39, 1, 24,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             canvas.FillRect(cell, Art_Look::PanelDark());
                             // A clock face: the circle reaches down to 14 + 10 = 24 before its
                             // stroke, which leaves the space from 26 for the letters below.
                             const float cx = 19, cy = 14, r = 10;
                             canvas.StrokeCircle(cx, cy, r, 2, Art_Look::On());
                             canvas.Line(cx, cy, cx, cy - 7, 2, Art_Look::Label());
                             canvas.Line(cx, cy, cx + 5, cy + 3, 2, Art_Look::Label());
                             Art_Label(canvas, "TC", {0, 26, 38, 39}, Art_Look::LabelDim(), 10);
                         }});

    // Static, so the lambda can use it without a capture and it is still there when the drawing
    // runs after this function has returned. The order must match the colours below.
    static const char* const cSources[] = {"OFF", "EXT", "INT"};
    outImages.push_back(
        {631, "time-code source indicator", 30, 14, 3, 24,
         [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
         {
             // Off, reading external time code, generating it.
             const Art_Colour colours[] = {Art_Look::LabelDim(), Art_Look::Info(), Art_Look::On()};
             // The ground fills the whole cell first, so the pill's rounded corners show the
             // footer's dark panel colour.
             canvas.FillRect(cell, Art_Look::PanelDark());
             const Art_RectF pill = Art_RectF::Of(cell).Inset(1);
             // The picture number indexes both the colours and the texts directly, so the entry's
             // picture count of 3 must match the length of both arrays.
             canvas.FillRoundRect(pill, 6, colours[picture].Mix(Art_Look::PanelDark(), 0.35f));
             // The two active states carry dark text on a coloured pill; OFF has a dim pill and
             // takes the light label colour instead.
             Art_Label(canvas, cSources[picture], cell,
                       picture == 0 ? Art_Look::Label() : Art_Colour::Hex(0x0B0D10), 10);
         }});

    outImages.push_back({-633, "time-code return-to-start button", 15, 15, 3, 32,
                         [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
                         {
                             // One column only, so the picture number is the row itself: disabled,
                             // normal, hovered.
                             const Art_Colour ink =
                                 Art_ButtonFace(canvas, Art_RectF::Of(cell), 3,
                                                Art_RowOf(picture, 1), false, Art_Look::On());
                             // A float, because an integer variable inside the braced polygon
                             // points would be a narrowing conversion.
                             const float x = cell.left;
                             // The bar ends at x 6, just where the tip of the left-pointing
                             // triangle touches it. Both run from 4 to 11, centred on 7.5 in the
                             // 15-pixel height. Only x follows the cell, as the pictures lie side
                             // by side in one row.
                             canvas.FillRect({cell.left + 4, 4, cell.left + 6, 11}, ink);
                             canvas.PolygonF({{x + 11, 4}, {x + 11, 11}, {x + 6, 7.5f}}, ink);
                         }});

    outImages.push_back({-632, "time-code run button", 13, 15, 6, 32,
                         [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
                         {
                             // Column 0 starts the generator, column 1 (running) stops it.
                             const bool running = picture % 2 == 1;
                             // The running state also selects the button's face, so face and
                             // symbol change together.
                             const Art_Colour ink =
                                 Art_ButtonFace(canvas, Art_RectF::Of(cell), 3,
                                                Art_RowOf(picture, 2), running, Art_Look::On());
                             const float x = cell.left;
                             if (running)
                             {
                                 // The stop block, 5 by 7 pixels, keeps the same rows as the start
                                 // triangle, so the symbol does not jump when the state changes.
                                 canvas.FillRect({cell.left + 4, 4, cell.left + 9, 11}, ink);
                             }
                             else
                             {
                                 canvas.PolygonF({{x + 4, 4}, {x + 4, 11}, {x + 10, 7.5f}}, ink);
                             }
                         }});

    outImages.push_back({-919, "footer indicator", 26, 13, 4, 32,
                         [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
                         {
                             // Good, warning, fault, and off.
                             const Art_Colour colours[] = {Art_Look::On(), Art_Look::Selected(),
                                                           Art_Look::Alarm(), Art_Look::LabelDim()};
                             // The lamp sits in a dark rim: 1 pixel clear and 2 of rim on each
                             // side leave 20 by 7 pixels of colour in the 26 by 13 cell.
                             const Art_RectF pill = Art_RectF::Of(cell).Inset(1);
                             canvas.FillRoundRect(pill, 5, Art_Look::PanelDark());
                             // Only the last picture, off, is mixed with the ground; the three lit
                             // states keep their full colour.
                             canvas.FillRoundRect(pill.Inset(2), 3,
                                                  colours[picture].Mix(Art_Look::PanelDark(),
                                                                       picture == 3 ? 0.5f : 0.0f));
                         }});

    outImages.push_back({-1036, "clock frame", 77, 39, 1, 32,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             const Art_RectF frame = Art_RectF::Of(cell).Inset(1);
                             // Slightly translucent, so a little of what lies behind the clock
                             // shows through; outside the rounded corners the picture stays clear.
                             canvas.FillRoundRect(frame, 6, Art_Colour::Hex(0x0B0D10, 0.85f));
                             canvas.StrokeRoundRect(frame, 6, 1.5f, Art_Look::Bevel());
                         }});

    outImages.push_back({-897, "rack status alarm glow", 80, 45, 1, 32,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             // The glow pulses over the rack status text: red, strongest in the
                             // middle.
                             canvas.Fill(
                                 cell, [](float, float) { return -1.0f; },
                                 [](float x, float y)
                                 {
                                     // Distance from the point (35, 30), scaled so that 1 lies on
                                     // an ellipse 40 pixels wide and 18 high from its centre.
                                     const float dx = (x - 35) / 40, dy = (y - 30) / 18;
                                     // Clamped at 0, as the corners lie beyond the ellipse: at (0,
                                     // 0) the distance is about 1.88, and t would be -0.88 and the
                                     // opacity negative.
                                     const float t =
                                         std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy));
                                     // Opacity runs from 0.75 at the centre through 0.45 halfway
                                     // out, at (55, 30), to a floor of 0.15 from the ellipse
                                     // outwards, so the whole cell keeps a faint tint.
                                     return Art_Look::Alarm().WithAlpha(0.15f + 0.6f * t);
                                 });
                         }});

    outImages.push_back({-882, "cancel button", 60, 18, 3, 32,
                         [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
                         {
                             const Art_Colour ink =
                                 Art_ButtonFace(canvas, Art_RectF::Of(cell), 4,
                                                Art_RowOf(picture, 1), false, Art_Look::Alarm());
                             Art_Label(canvas, "Cancel", cell, ink, 11);
                         }});

    outImages.push_back({-1002, "preview overlay", 360, 40, 1, 32,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             const Art_RectF band = Art_RectF::Of(cell).Inset(1);
                             // The band is translucent so that the page stays visible under it,
                             // while the text is drawn in an opaque colour.
                             canvas.FillRoundRect(band, 10, Art_Look::Selected().WithAlpha(0.75f));
                             canvas.StrokeRoundRect(band, 10, 2, Art_Colour::Hex(0xFFFFFF, 0.6f));
                             Art_Label(canvas, "PREVIEW", cell, Art_Colour::Hex(0x111316), 22);
                         }});
}
