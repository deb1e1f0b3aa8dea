// The pages' own buttons that are built so far: the Snapshots page's snapshot-system switch.
#include "Utilities/PngConvertor/Art_Catalogue.h"
#include "Utilities/PngConvertor/Art_Style.h"

void Art_AddPages(std::vector<Art_Image>& outImages)
{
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
}
