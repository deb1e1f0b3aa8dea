// The pages' own buttons that are built so far (the Snapshots page's snapshot-system switch), and
// the splash pictures shown while the GUI starts.
#include "Utilities/PngConvertor/Art_Catalogue.h"
#include "Utilities/PngConvertor/Art_Style.h"

namespace
{
// The splash: the console's name on a lit panel, with a line of level bars under it; the
// console's own machine shows it with its own subtitle.
Art_Image Splash(int32_t inID, const char* inName, const char* inSubtitle)
{
    return {inID,
            inName,
            640,
            400,
            1,
            24,
            [inSubtitle](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
            {
                canvas.GradientRoundRect(Art_RectF::Of(cell), 0, Art_Look::PanelLight(),
                                         Art_Look::PanelDark());
                canvas.StrokeRoundRect(Art_RectF::Of(cell).Inset(2), 6, 2, Art_Look::Bevel());
                Art_Label(canvas, "KESTRO", {0, 110, 640, 200}, Art_Look::Label(), 64);
                Art_Label(canvas, inSubtitle, {0, 200, 640, 236}, Art_Look::LabelDim(), 18);
                for (int32_t bar = 0; bar < 24; ++bar)
                {
                    const float x = 140.0f + static_cast<float>(bar) * 15.0f;
                    const float height = 8.0f + static_cast<float>((bar * 7) % 24);
                    const Art_Colour colour = bar < 16   ? Art_Look::On()
                                              : bar < 21 ? Art_Look::Selected()
                                                         : Art_Look::Alarm();
                    canvas.FillRoundRect({x, 300.0f - height, x + 10.0f, 300.0f}, 2, colour);
                }
                Art_Label(canvas, "Starting...", {0, 330, 640, 360}, Art_Look::LabelDim(), 14);
            }};
}
} // namespace

void Art_AddPages(std::vector<Art_Image>& outImages)
{
    outImages.push_back(Splash(-1157, "splash", "Digital live-sound console"));
    outImages.push_back(Splash(-847, "console splash", "Live-sound console"));
    outImages.push_back({-422, "snapshot system button", 130, 34, 6, 32,
                         [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
                         {
                             // Column 1: the snapshot system is disabled, in the alarm colour.
                             const bool disabled = picture % 2 == 1;
                             const Art_Colour ink =
                                 Art_ButtonFace(canvas, Art_RectF::Of(cell).Inset(1), 7,
                                                Art_RowOf(picture, 2), disabled, Art_Look::Alarm());
                             Art_Label(canvas, disabled ? "Snapshots Off" : "Snapshots On", cell,
                                       ink, 13);
                         }});

    // The patchbay grid's cells: a connection, the current cell and the bands leading to it.
    outImages.push_back({-616, "patchbay connection", 20, 20, 1, 32,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             canvas.FillCircle(static_cast<float>(cell.left) + 9.5f,
                                               static_cast<float>(cell.top) + 9.5f, 5.5f,
                                               Art_Look::On());
                         }});
    const struct
    {
        int32_t id;
        const char* name;
        float alpha;
    } bands[] = {{-617, "patchbay row band", 0.22f},
                 {-618, "patchbay current cell", 0.5f},
                 {-619, "patchbay column band", 0.22f}};
    for (const auto& band : bands)
        outImages.push_back({band.id, band.name, 20, 20, 1, 32,
                             [alpha = band.alpha](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                             {
                                 canvas.FillRect(cell, Art_Look::Selected().WithAlpha(alpha));
                             }});
}
