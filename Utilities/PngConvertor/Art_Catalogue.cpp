/*
 * Builds the whole list by passing one vector through the screens' functions in turn.
 */
#include "Utilities/PngConvertor/Art_Catalogue.h"

std::vector<Art_Image> Art_Catalogue()
{
    std::vector<Art_Image> images;
    // The order of the calls decides where each group lands in the list: the alerts come after the
    // scroll bars and lists, and before the pages.
    Art_AddHeaderAndFooter(images);
    Art_AddControls(images);
    Art_AddScrollBarsAndLists(images);
    Art_AddAlerts(images);
    Art_AddPages(images);
    Art_AddStrips(images);
    Art_AddStripsOverview(images);
    Art_AddStripEditor(images);
    Art_AddInputsPage(images);
    Art_AddOptionsPage(images);
    Art_AddEventsPane(images);
    Art_AddOptionsSettings(images);
    Art_AddDevicesPane(images);
    Art_AddScriptsPane(images);
    Art_AddOutputsPage(images);
    Art_AddSnapshotsPage(images);
    Art_AddRecallSafe(images);
    Art_AddRoutingPage(images);
    Art_AddFilingPage(images);
    Art_AddPlugInsPage(images);
    Art_AddEthernetControl(images);
    return images;
}
