// The Options page: its background, its ten tabs, the section markers, the system configuration's
// Edit, Apply and Cancel buttons and the faces of its count and mode choosers, and the busses
// pane's diagrams, link boxes, pick-off buttons and choosers.
#include "Utilities/PngConvertor/Art_Catalogue.h"
#include "Utilities/PngConvertor/Art_Style.h"

#include <cstdint>
#include <tuple>
#include <vector>

namespace
{
struct OptionsTab
{
    int32_t mID;
    const char* mLabel;
};
constexpr OptionsTab cOptionsTabs[] = {
    {-803, "System"},  {-809, "Busses"},      {-804, "Pick-Offs"}, {-808, "Snapshots"},
    {-806, "Misc"},    {-811, "Interaction"}, {-810, "Devices"},   {-807, "Plug-Ins"},
    {-1060, "Events"}, {-805, "Scripts"}};

// A chooser's face: a sunken field that a popup's text is written on, with a small arrow at its
// right; dimmed when disabled, lighter when hovered.
Art_Image ChooserFace(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight)
{
    return {
        inID,
        inName,
        inWidth,
        inHeight,
        3,
        32,
        [inWidth, inHeight](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
        {
            const EArt_Row row = Art_RowOf(picture, 1);
            const Art_RectF face = Art_RectF::Of(cell).Inset(1);
            canvas.FillRoundRect(
                face, 3, row == eArt_Row_Hovered ? Art_Look::PanelLight() : Art_Look::PanelDark());
            canvas.StrokeRoundRect(
                face, 3, 1, row == eArt_Row_Disabled ? Art_Look::Panel() : Art_Look::Bevel());
            const float x = static_cast<float>(cell.left + inWidth - 10);
            const float y = inHeight / 2.0f;
            canvas.PolygonF({{x - 4, y - 2}, {x + 4, y - 2}, {x, y + 3}},
                            row == eArt_Row_Disabled ? Art_Look::LabelDim() : Art_Look::Label());
        }};
}
// A diagram well with faint rules across it at the rows its controls stand on.
Art_Image Diagram(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight,
                  std::vector<float> inRows)
{
    return {inID,
            inName,
            inWidth,
            inHeight,
            1,
            24,
            [inWidth, inRows](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
            {
                canvas.GradientRoundRect(Art_RectF::Of(cell).Inset(1), 4, Art_Look::PanelDark(),
                                         Art_Look::Panel());
                for (const float y : inRows)
                    canvas.Line(150.0f, y, static_cast<float>(inWidth - 12), y, 1.0f,
                                Art_Look::Bevel());
            }};
}
} // namespace

void Art_AddOptionsPage(std::vector<Art_Image>& outImages)
{
    outImages.push_back({-765, "options page background", 1024, 675, 1, 24,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             canvas.GradientRoundRect(Art_RectF::Of(cell), 0, Art_Look::Panel(),
                                                      Art_Look::PanelDark());
                         }});
    for (const OptionsTab& tab : cOptionsTabs)
        outImages.push_back(
            Art_Button(tab.mID, "options tab", 102, 36, tab.mLabel, Art_Look::Selected(), 12));
    outImages.push_back({-985, "section marker on", 16, 16, 1, 32,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             Art_Lamp(canvas, cell.left + 8.0f, 8.0f, 5.0f, Art_Look::On(), 1.0f);
                         }});
    outImages.push_back({-1109, "section marker off", 16, 16, 1, 32,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             Art_Lamp(canvas, cell.left + 8.0f, 8.0f, 5.0f, Art_Look::On(), 0.0f);
                         }});
    outImages.push_back(
        Art_Button(-783, "configuration edit", 80, 28, "Edit", Art_Look::Info(), 13));
    outImages.push_back(
        Art_Button(-784, "configuration apply", 80, 28, "Apply", Art_Look::Selected(), 13));
    outImages.push_back(
        Art_Button(-785, "configuration cancel", 80, 28, "Cancel", Art_Look::Info(), 13));
    // The plug-ins pane: its ground with the wells of its two lists, the install button and the
    // face of the installer source chooser.
    outImages.push_back({-814, "plug-ins pane background", 1024, 624, 1, 24,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             canvas.GradientRoundRect(Art_RectF::Of(cell), 0, Art_Look::Panel(),
                                                      Art_Look::PanelDark());
                             for (const Art_RectF well :
                                  {Art_RectF{14, 77, 405, 565}, Art_RectF{622, 37, 1013, 565}})
                                 canvas.FillRoundRect(well, 4, Art_Look::PanelDark());
                         }});
    outImages.push_back(
        Art_Button(-815, "plug-in install button", 118, 44, "Install", Art_Look::Selected(), 14));
    outImages.push_back(ChooserFace(-817, "installer source chooser", 314, 32));
    outImages.push_back(ChooserFace(-789, "count chooser", 64, 24));
    outImages.push_back(ChooserFace(-780, "time zone chooser", 380, 24));
    // The system tasks, the locked screen's Unlock button and its picture without pictures.
    for (const auto& [id, name, label] : {std::tuple{-842, "shut down button", "Shut Down"},
                                          {-856, "quit button", "Quit"},
                                          {-1078, "export button", "Export Info"},
                                          {-948, "software update button", "Update"},
                                          {-1092, "lock button", "Lock"},
                                          {-839, "clear console button", "Clear Console"},
                                          {-838, "hardware test button", "HalvTest"},
                                          {-1093, "unlock button", "Unlock"}})
        outImages.push_back(Art_Button(id, name, 120, 40, label, Art_Look::Info(), 13));
    outImages.push_back(Art_Caption(-1091, "locked screen picture", 480, 80, "Console Locked", 40));
    // The miscellaneous pane: the units choosers and the section-view switch.
    outImages.push_back(ChooserFace(-1112, "units chooser", 150, 24));
    outImages.push_back(
        Art_Button(-1113, "section view button", 130, 24, "Route to Selected", Art_Look::On(), 11));
    outImages.push_back(ChooserFace(-1164, "mode chooser", 150, 24));

    // The busses pane: the rows of the link boxes, the three pick-off points and the pan switch.
    outImages.push_back(
        Diagram(-777, "aux pick-off diagram", 994, 255, {36.5f, 101.5f, 141.5f, 181.5f, 221.5f}));
    outImages.push_back(Diagram(-1146, "matrix link diagram", 484, 82, {31.5f}));
    outImages.push_back(Diagram(-791, "aux link editor", 983, 59, {}));
    outImages.push_back(Diagram(-1147, "matrix link editor", 474, 59, {}));
    outImages.push_back(Art_LampButton(-925, "bus pair link box", 21, 21, Art_Look::On()));
    outImages.push_back(Art_LampButton(-926, "aux pick-off point", 21, 21, Art_Look::Selected()));
    outImages.push_back(ChooserFace(-1110, "solo type chooser", 150, 24));
    outImages.push_back(ChooserFace(-1148, "stereo group mode chooser", 280, 24));
}
