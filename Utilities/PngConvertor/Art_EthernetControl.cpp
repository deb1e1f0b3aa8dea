// The Ethernet control section of the interaction pane: the buttons that open its two popups, the
// network popup's address box with its row labels, and the wells of the remote-control popup's
// entries.
#include "Utilities/PngConvertor/Art_Catalogue.h"
#include "Utilities/PngConvertor/Art_Style.h"

#include <cstdint>
#include <vector>

namespace
{
// A sunken field that an entry's text stands on.
Art_Image EntryWell(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight)
{
    return {inID,
            inName,
            inWidth,
            inHeight,
            1,
            32,
            [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
            {
                const Art_RectF well = Art_RectF::Of(cell).Inset(0.5f);
                canvas.FillRoundRect(well, 3, Art_Look::PanelDark());
                canvas.StrokeRoundRect(well, 3, 1, Art_Look::Bevel());
            }};
}
} // namespace

void Art_AddEthernetControl(std::vector<Art_Image>& outImages)
{
    outImages.push_back(Art_Button(-1167, "network settings button", 160, 28, "Network Settings",
                                   Art_Look::Info(), 13, 1));
    outImages.push_back(Art_Button(-1166, "remote control settings button", 160, 28,
                                   "Remote Settings", Art_Look::Info(), 13, 1));
    // Three rows 40 pixels apart, their entries' wells at the right, their labels at the left.
    outImages.push_back(
        {-939, "network address box", 250, 104, 1, 32,
         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
         {
             const char* labels[] = {"IP Address:", "Subnet Mask:", "Gateway:"};
             for (int32_t row = 0; row < 3; ++row)
             {
                 const int32_t top = cell.top + row * 40;
                 canvas.Text(Art_Font(14, false), labels[row],
                             {cell.left, top, cell.left + 118, top + 24}, Art_Look::Label(),
                             eArt_Align_Right);
                 const Art_RectF well =
                     Art_RectF::Of({cell.left + 125, top, cell.left + 250, top + 24}).Inset(0.5f);
                 canvas.FillRoundRect(well, 3, Art_Look::PanelDark());
                 canvas.StrokeRoundRect(well, 3, 1, Art_Look::Bevel());
             }
         }});
    outImages.push_back(EntryWell(-1165, "system name well", 160, 24));
    outImages.push_back(EntryWell(-1188, "small entry well", 83, 24));
}
