// The console's artwork: every image the GUI's panes, pages, header, footer and alerts name, with
// its number in the image resource pack, the size of one picture and how many pictures lie side by
// side in its strip, and how to draw each picture. Positive numbers are opaque BITMAP resources,
// negative ones ALPHABITMAP resources (24-bit opaque, or 32-bit with premultiplied alpha).
//
// One look throughout: dark console panels, light labels, and state colours that read at a
// glance (green on, amber selected and warning, red alarm, blue information).
#pragma once

#include "Utilities/PngConvertor/Art_Canvas.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Art_Image
{
    // Draws picture number inPicture into its cell of the strip.
    using Drawer =
        std::function<void(Art_Canvas& inCanvas, int32_t inPicture, const Plt_Rect& inCell)>;

    int32_t id = 0;
    std::string name;
    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;
    int32_t pictures = 1;
    int32_t bitsPerPixel = 32; // 24 or 32 for ALPHABITMAP images; BITMAP images are 24
    Drawer draw;

    int32_t Width() const { return pictureWidth * pictures; }
};

// The palette of the look.
namespace Art_Look
{
Art_Colour Panel();
Art_Colour PanelLight();
Art_Colour PanelDark();
Art_Colour Bevel();
Art_Colour Label();
Art_Colour LabelDim();
Art_Colour On();       // green
Art_Colour Selected(); // amber
Art_Colour Alarm();    // red
Art_Colour Info();     // blue
} // namespace Art_Look

// Every image, in the order of the contact sheet.
std::vector<Art_Image> Art_Catalogue();

// The parts of the catalogue, by the screens they belong to.
void Art_AddHeaderAndFooter(std::vector<Art_Image>& outImages);
void Art_AddControls(std::vector<Art_Image>& outImages);
void Art_AddScrollBarsAndLists(std::vector<Art_Image>& outImages);
void Art_AddAlerts(std::vector<Art_Image>& outImages);
void Art_AddPages(std::vector<Art_Image>& outImages);
void Art_AddStrips(std::vector<Art_Image>& outImages);
void Art_AddStripsOverview(std::vector<Art_Image>& outImages);
void Art_AddStripEditor(std::vector<Art_Image>& outImages);
void Art_AddInputsPage(std::vector<Art_Image>& outImages);
void Art_AddOptionsPage(std::vector<Art_Image>& outImages);
void Art_AddEventsPane(std::vector<Art_Image>& outImages);
void Art_AddOptionsSettings(std::vector<Art_Image>& outImages);
void Art_AddDevicesPane(std::vector<Art_Image>& outImages);
void Art_AddScriptsPane(std::vector<Art_Image>& outImages);
void Art_AddOutputsPage(std::vector<Art_Image>& outImages);
void Art_AddSnapshotsPage(std::vector<Art_Image>& outImages);
void Art_AddRecallSafe(std::vector<Art_Image>& outImages);
void Art_AddRoutingPage(std::vector<Art_Image>& outImages);
void Art_AddFilingPage(std::vector<Art_Image>& outImages);
void Art_AddPlugInsPage(std::vector<Art_Image>& outImages);
void Art_AddEthernetControl(std::vector<Art_Image>& outImages);
