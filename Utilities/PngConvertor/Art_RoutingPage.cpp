// The Routing page: its ground, the page and panel tabs, the patchbay labels' highlights and
// header backgrounds, the export and target buttons, and the backdrops that mark what the control
// surface works on.
#include "Utilities/PngConvertor/Art_Catalogue.h"
#include "Utilities/PngConvertor/Art_Style.h"

#include <string>

namespace
{
// The ground: the panel, with wells behind the target's name, its input section and direct out.
void RoutingBackground(Art_Canvas& inCanvas, int32_t, const Plt_Rect& inCell)
{
    inCanvas.FillRect(inCell, Art_Look::Panel());
    const Art_Colour well = Art_Look::PanelDark();
    for (const Plt_Rect& r : {Plt_Rect{4, 112, 188, 196}, Plt_Rect{2, 197, 190, 542},
                              Plt_Rect{2, 543, 190, 609}, Plt_Rect{196, 100, 1020, 675}})
    {
        inCanvas.FillRoundRect(Art_RectF::Of(r), 6, well);
        inCanvas.StrokeRoundRect(Art_RectF::Of(r).Inset(0.5f), 6, 1,
                                 Art_Look::Bevel().WithAlpha(0.5f));
    }
}

// A highlight of the labels: a translucent band.
Art_Image Band(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight,
               int32_t inPictures, float inAlpha)
{
    return {inID,
            inName,
            inWidth,
            inHeight,
            inPictures,
            32,
            [inAlpha](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
            {
                canvas.FillRect(cell, Art_Look::Info().WithAlpha(inAlpha));
            }};
}

// The backdrop behind a section the control surface works on.
Art_Image Backdrop(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight)
{
    return {inID,
            inName,
            inWidth,
            inHeight,
            1,
            32,
            [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
            {
                canvas.FillRoundRect(Art_RectF::Of(cell).Inset(0.5f), 5,
                                     Art_Look::Selected().WithAlpha(0.18f));
                canvas.StrokeRoundRect(Art_RectF::Of(cell).Inset(1.0f), 5, 1.5f,
                                       Art_Look::Selected().WithAlpha(0.8f));
            }};
}
} // namespace

void Art_AddRoutingPage(std::vector<Art_Image>& outImages)
{
    outImages.push_back({-601, "Routing page background", 1024, 675, 1, 24, RoutingBackground});

    // The page's panel tabs, and each panel's row-kind and I/O-group tabs.
    const struct
    {
        int32_t id;
        const char* label;
        int32_t width;
        int32_t height;
    } tabs[] = {{-604, "INPUTS", 150, 40},
                {-602, "OUTPUTS", 150, 40},
                {-603, "DIRECT OUTS", 150, 40},
                {-605, "INSERTS", 150, 40},
                {-621, "CH", 37, 60},
                {-622, "FX", 37, 60},
                {-837, "OUT", 37, 60},
                {-624, "MAIN", 37, 60},
                {-626, "MIX", 37, 60},
                {-625, "MTX", 37, 60},
                {-620, "AUX", 37, 60},
                {-623, "GRP", 37, 60},
                {-610, "STAGE 1", 120, 37},
                {-606, "STAGE 2", 120, 37},
                {-1090, "STAGE", 120, 37},
                {-608, "FOH", 120, 37},
                {-607, "OPTION", 120, 37},
                {-936, "STUDIO 1-48", 120, 37},
                {-937, "STUDIO 49-96", 120, 37},
                {-1159, "MADI 1-48", 120, 37},
                {-1160, "MADI 49-96", 120, 37},
                {-1162, "MADI 1 & 2", 120, 37},
                {-1163, "MADI", 120, 37}};
    for (const auto& tab : tabs)
        outImages.push_back(Art_Button(tab.id, (std::string("routing tab ") + tab.label).c_str(),
                                       tab.width, tab.height, tab.label, Art_Look::Selected(),
                                       tab.height > 40 ? 10 : 12, 2));

    // The row labels' current row: a mono row, the left and the right row of a pair.
    outImages.push_back(Band(-614, "routing current row", 96, 20, 1, 0.3f));
    outImages.push_back(Band(-613, "routing current left row", 96, 20, 1, 0.3f));
    outImages.push_back(Band(-615, "routing current right row", 96, 20, 1, 0.3f));
    // The column labels: the current column (special, plain, first and second of a pair), the
    // backgrounds of a linked pair, a step and a special column, and a caption's menu mark.
    outImages.push_back(Band(-612, "routing current column", 20, 50, 4, 0.3f));
    outImages.push_back({-1076, "routing column backgrounds", 100, 26, 1, 32,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             for (int32_t left = cell.left; left < cell.right; left += 20)
                                 canvas.FillRoundRect({float(left) + 1.5f, float(cell.top) + 1.5f,
                                                       float(left) + 18.5f,
                                                       float(cell.bottom) - 1.5f},
                                                      2, Art_Look::PanelLight().WithAlpha(0.35f));
                         }});
    outImages.push_back(
        {-1077, "routing caption menu mark", 14, 14, 1, 32,
         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
         {
             const float x = cell.left + 7.0f, y = cell.top + 7.0f;
             canvas.PolygonF({{x - 4, y - 2}, {x + 4, y - 2}, {x, y + 3}}, Art_Look::Label());
         }});

    outImages.push_back(
        Art_Button(-836, "patch list export button", 48, 40, "EXPORT", Art_Look::Info(), 9, 2));
    outImages.push_back(Art_Button(-627, "current target side button", 177, 34, "TARGET",
                                   Art_Look::Selected(), 11, 2));

    outImages.push_back(Backdrop(-1142, "routing direct out backdrop", 186, 66));
    outImages.push_back(Backdrop(-1144, "routing delay backdrop", 86, 67));
    outImages.push_back(Backdrop(-1143, "routing high-pass backdrop", 86, 63));
    outImages.push_back(Backdrop(-1145, "routing gain backdrop", 88, 142));
}
