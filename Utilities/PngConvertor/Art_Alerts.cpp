// The alert window: its body, its frame in the colour of the alert's type (nine frames each, the
// blink phases of a minimised alert, the seventh the open look), its buttons and its minimise box.
#include "Utilities/PngConvertor/Art_Catalogue.h"
#include "Utilities/PngConvertor/Art_Style.h"

#include <string>

namespace
{
constexpr int32_t cFrames = 9;
constexpr int32_t cBorder = 9;       // corners and side edges
constexpr int32_t cTitleHeight = 40; // the top edge, which carries the title
constexpr int32_t cAlertHeight = 258;
constexpr int32_t cTopEdgeFrame = 220; // half the alert's width, and a little more

// The frame's colour at a blink phase: dim at 0, full at 8.
Art_Colour FrameColour(const Art_Colour& inType, int32_t inFrame)
{
    return Art_Look::PanelDark().Mix(inType, 0.35f + 0.65f * inFrame / (cFrames - 1));
}

struct AlertType
{
    const char* name;
    Art_Colour colour;
    int32_t left, right, topLeft, topRight, top, button;
};

void AddType(std::vector<Art_Image>& outImages, const AlertType& inType)
{
    const std::string prefix = std::string("alert ") + inType.name + " ";
    const Art_Colour colour = inType.colour;
    const auto corner = [colour](bool inLeft)
    {
        return [colour, inLeft](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
        {
            canvas.FillRect(cell, Art_Look::PanelDark());
            // Rounded outward: the corner of a rounded rectangle 2 x 9 wide.
            const float x = inLeft ? cell.left : cell.right - 2.0f * cBorder;
            canvas.FillRoundRect({x, 0, x + 2.0f * cBorder, 2.0f * cBorder}, 6,
                                 FrameColour(colour, picture));
        };
    };
    outImages.push_back(
        {inType.topLeft, prefix + "top-left corner", cBorder, cBorder, cFrames, 24, corner(true)});
    outImages.push_back({inType.topRight, prefix + "top-right corner", cBorder, cBorder, cFrames,
                         24, corner(false)});
    outImages.push_back({inType.top, prefix + "top edge", cTopEdgeFrame, cTitleHeight, cFrames, 24,
                         [colour](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
                         {
                             const Art_Colour frame = FrameColour(colour, picture);
                             canvas.GradientRoundRect(Art_RectF::Of(cell), 0,
                                                      frame.Mix(Art_Colour::Hex(0xFFFFFF), 0.15f),
                                                      frame);
                             canvas.Line(cell.left, cTitleHeight - 1.5f, cell.right,
                                         cTitleHeight - 1.5f, 1, Art_Colour::Hex(0x000000, 0.35f));
                         }});
    const auto side = [colour](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
    {
        canvas.FillRect(cell, FrameColour(colour, picture));
    };
    outImages.push_back(
        {inType.left, prefix + "left edge", cBorder, cAlertHeight, cFrames, 24, side});
    outImages.push_back(
        {inType.right, prefix + "right edge", cBorder, cAlertHeight, cFrames, 24, side});
    outImages.push_back({inType.button, prefix + "button", 110, 34, 6, 32,
                         [colour](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
                         {
                             // Column 1 is the pressed look; the label is drawn by the button.
                             Art_ButtonFace(canvas, Art_RectF::Of(cell).Inset(1), 7,
                                            Art_RowOf(picture, 2), picture % 2 == 1, colour);
                             canvas.StrokeRoundRect(Art_RectF::Of(cell).Inset(1), 7, 1.5f,
                                                    colour.WithAlpha(picture < 2 ? 0.3f : 0.9f));
                         }});
}
} // namespace

void Art_AddAlerts(std::vector<Art_Image>& outImages)
{
    outImages.push_back({-679, "alert body", 432, 249, 1, 24,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             // Light, so that the black title and message read well.
                             canvas.GradientRoundRect(Art_RectF::Of(cell), 0,
                                                      Art_Colour::Hex(0xE4E7EB),
                                                      Art_Colour::Hex(0xC9CED4));
                         }});
    AddType(outImages, {"type 1", Art_Look::Alarm(), -745, -744, 742, 741, -743, -739});
    AddType(outImages, {"type 2", Art_Look::Selected(), -750, -749, 747, 746, -748, -738});
    AddType(outImages, {"type 3", Art_Look::Info(), -735, -736, 733, 734, -732, -740});
    outImages.push_back({-737, "alert minimise button", 28, 24, 6, 32,
                         [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
                         {
                             const Art_Colour ink = Art_ButtonFace(
                                 canvas, Art_RectF::Of(cell).Inset(1), 5, Art_RowOf(picture, 2),
                                 picture % 2 == 1, Art_Look::Selected());
                             canvas.Line(cell.left + 8, 16, cell.left + 20, 16, 2.5f, ink);
                         }});
}
