// The Plug-ins page: its four grounds (the whole rack or one column beside the plug-in window,
// normal or collapsed), the page's buttons, the rack slot's buttons and target ground, and the
// effect icon's default picture, inactive mark and name bands.
#include "Utilities/PngConvertor/Art_Catalogue.h"
#include "Utilities/PngConvertor/Art_Style.h"

#include <algorithm>

namespace
{
constexpr int32_t cRackLeft = 43;
constexpr int32_t cRackTop = 57;
constexpr int32_t cColumnWidth = 233;

// The ground: the panel, a well per rack column under the names, and in the plug-in view the
// room of the plug-in window right of the one column.
Art_Image::Drawer RackGround(bool inCollapsed, bool inPlugInView)
{
    return [inCollapsed, inPlugInView](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
    {
        canvas.FillRect(cell, Art_Look::Panel());
        const int32_t bottom = cRackTop + (inCollapsed ? 605 : 610);
        const int32_t columns = inPlugInView ? 1 : 4;
        for (int32_t column = 0; column < columns; ++column)
        {
            const float left = float(cRackLeft + column * cColumnWidth) + 1.5f;
            const Art_RectF well{left, 8.5f, left + cColumnWidth - 4.0f, float(bottom) + 0.5f};
            canvas.FillRoundRect(well, 6, Art_Look::PanelDark());
            canvas.StrokeRoundRect(well.Inset(0.5f), 6, 1, Art_Look::Bevel().WithAlpha(0.5f));
            canvas.Line(well.left + 6, float(cRackTop) - 3.5f, well.right - 6,
                        float(cRackTop) - 3.5f, 1, Art_Look::Bevel().WithAlpha(0.6f));
        }
        if (inPlugInView)
            canvas.FillRoundRect({290.5f, 8.5f, 1019.5f, 668.5f}, 6,
                                 Art_Look::PanelDark().Mix(Art_Look::Info(), 0.08f));
    };
}

// The power switch: off, on but unable to run (amber), running (green).
Art_Image PowerButton()
{
    return {-638,
            "rack slot power button",
            28,
            20,
            9,
            32,
            [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
            {
                const int32_t column = picture % 3;
                const EArt_Row row = Art_RowOf(picture, 3);
                Art_ButtonFace(canvas, Art_RectF::Of(cell).Inset(0.5f), 3, row, false,
                               Art_Look::On());
                const Art_Colour lamp = column == 1 ? Art_Look::Selected() : Art_Look::On();
                Art_Lamp(canvas, cell.left + cell.Width() / 2.0f, cell.top + cell.Height() / 2.0f,
                         5, lamp,
                         column == 0                ? 0.0f
                         : row == eArt_Row_Disabled ? 0.35f
                                                    : 1.0f);
            }};
}

// The plug-in's picture when the host has written no thumbnail: a rack unit with a plug.
void DefaultPlugIn(Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
{
    canvas.FillRect(cell, Art_Look::PanelDark());
    const Art_RectF face = Art_RectF::Of(cell).Inset(6.5f);
    canvas.GradientRoundRect(face, 4, Art_Look::PanelLight(), Art_Look::Panel());
    canvas.StrokeRoundRect(face, 4, 1, Art_Look::Bevel());
    for (int32_t knob = 0; knob < 4; ++knob)
        canvas.FillCircle(cell.left + 26.0f + knob * 26.0f, cell.top + 52.0f, 7,
                          Art_Look::PanelDark());
    canvas.Text(Art_Font(12, true), "PLUG-IN",
                {cell.left, cell.top + 14, cell.right, cell.top + 34}, Art_Look::LabelDim());
}

// The mark over an inactive plug-in: a red ring with a bar.
void InactiveMark(Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
{
    const float x = cell.left + cell.Width() / 2.0f;
    const float y = cell.top + cell.Height() / 2.0f;
    canvas.StrokeCircle(x, y, 15, 4, Art_Look::Alarm());
    canvas.Line(x - 10, y + 10, x + 10, y - 10, 4, Art_Look::Alarm());
}

// A translucent band behind the name over the icon.
Art_Image NameBand(int32_t inID, const char* inName, int32_t inHeight)
{
    return {inID,
            inName,
            126,
            inHeight,
            1,
            32,
            [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
            {
                canvas.FillRoundRect(Art_RectF::Of(cell).Inset(0.5f), 3,
                                     Art_Colour::Hex(0x000000, 0.6f));
            }};
}

// The target slot's ground.
Art_Image TargetGround(int32_t inID, const char* inName, int32_t inHeight)
{
    return {inID,
            inName,
            cColumnWidth,
            inHeight,
            1,
            32,
            [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
            {
                const Art_RectF r = Art_RectF::Of(cell).Inset(1.0f);
                canvas.FillRoundRect(r, 5, Art_Look::Selected().WithAlpha(0.22f));
                canvas.StrokeRoundRect(r, 5, 1.5f, Art_Look::Selected().WithAlpha(0.8f));
            }};
}
} // namespace

void Art_AddPlugInsPage(std::vector<Art_Image>& outImages)
{
    // The knob of each control row of the rack's test view.
    outImages.push_back(Art_Ring(-289, "rack test view knob", 16));
    outImages.push_back(
        {-634, "Plug-ins page background", 1024, 675, 1, 24, RackGround(false, false)});
    outImages.push_back(
        {-640, "Plug-ins page background collapsed", 1024, 675, 1, 24, RackGround(true, false)});
    outImages.push_back(
        {-642, "Plug-ins page background plug-in view", 1024, 675, 1, 24, RackGround(false, true)});
    outImages.push_back({-643, "Plug-ins page background collapsed plug-in view", 1024, 675, 1, 24,
                         RackGround(true, true)});

    outImages.push_back(
        Art_Button(-635, "rack collapse button", 26, 40, "=", Art_Look::Info(), 14));
    outImages.push_back(
        Art_Button(-639, "plug-in window button", 44, 40, "VIEW", Art_Look::Selected(), 10));
    outImages.push_back(
        Art_Button(-646, "rack column left button", 24, 40, "<", Art_Look::Info(), 14));
    outImages.push_back(
        Art_Button(-647, "rack column right button", 24, 40, ">", Art_Look::Info(), 14));
    outImages.push_back(
        Art_Button(-1001, "plug-in window link button", 44, 40, "LINK", Art_Look::On(), 10));

    outImages.push_back(PowerButton());
    outImages.push_back(
        Art_Button(-644, "plug-in view popup button", 170, 30, "", Art_Look::Info(), 9, 1));
    outImages.push_back(
        Art_Button(-645, "plug-in view snapshots button", 60, 30, "", Art_Look::Selected(), 9, 2));
    outImages.push_back(
        Art_Panel(-690, "plug-in view side-chain area", 752, 62, "SIDE CHAIN", Art_Look::Info()));
    outImages.push_back(
        Art_Button(-649, "rack slot input patch button", 190, 24, "", Art_Look::Info(), 9, 1));
    outImages.push_back(
        Art_Button(-893, "rack slot type button", 50, 24, "TYPE", Art_Look::Info(), 9, 1));
    outImages.push_back(
        Art_Button(-648, "rack slot small popup button", 40, 22, "", Art_Look::Info(), 9, 1));
    outImages.push_back(
        Art_Button(-1034, "rack slot snapshots button", 40, 22, "", Art_Look::Selected(), 9, 2));
    outImages.push_back(TargetGround(-654, "rack slot target ground", 122));
    outImages.push_back(TargetGround(-653, "rack slot target ground collapsed", 55));
    outImages.push_back({483, "default plug-in picture", 130, 82, 1, 24, DefaultPlugIn});
    outImages.push_back({-812, "inactive plug-in mark", 40, 40, 1, 32, InactiveMark});
    outImages.push_back(NameBand(-894, "plug-in name band", 18));
    outImages.push_back(NameBand(-1022, "plug-in name band two lines", 32));
}
