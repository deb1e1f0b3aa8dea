// The events pane of the Options page: its backdrop, its command buttons, the active switch of the
// event rows, the GPI and footswitch cells with their state lamps, and the faces of the trigger
// and action editors' buttons.
#include "Utilities/PngConvertor/Art_Catalogue.h"
#include "Utilities/PngConvertor/Art_Style.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

namespace
{
// Four pictures: off and on while not provided (dimmed), off and on while provided; on lights
// the lamp in inColour.
Art_Image StateLamp(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight,
                    Art_Colour inColour)
{
    // The picture number holds two flags: pictures 0 and 1 are not provided, 2 and 3 are provided,
    // and the odd ones are on. Picture 3 is thus provided and on.
    return {inID,
            inName,
            inWidth,
            inHeight,
            4,
            32,
            [inWidth, inHeight, inColour](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
            {
                const bool provided = picture >= 2;
                const bool on = picture % 2 == 1;
                const Art_RectF face = Art_RectF::Of(cell).Inset(1);
                // A provided cell gets the darker face, so the two states differ even while the
                // lamp is off.
                canvas.FillRoundRect(face, 4, provided ? Art_Look::PanelDark() : Art_Look::Panel());
                canvas.StrokeRoundRect(face, 4, 1, Art_Look::Bevel());
                // A quarter of the shorter side, so the lamp is half as wide as that side: 84 by
                // 42 pixels gives a radius of 10.5.
                const float radius = static_cast<float>(std::min(inWidth, inHeight)) / 4.0f;
                // While not provided the lamp takes the dim label colour in place of inColour, but
                // it still follows the on flag, so pictures 0 and 1 differ.
                Art_Lamp(canvas, static_cast<float>(cell.left) + inWidth / 2.0f, inHeight / 2.0f,
                         radius, provided ? inColour : Art_Look::LabelDim(), on ? 1.0f : 0.0f);
            }};
}

// The active switch of an event row: off, on, and both again while the event is performed.
Art_Image ActiveSwitch(int32_t inID, const char* inName)
{
    // The same numbering as StateLamp: odd pictures are on, and 2 and 3 repeat off and on for the
    // time the event is performed.
    return {inID,
            inName,
            20,
            20,
            4,
            32,
            [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
            {
                // The middle of the 20-pixel cell, counted from cell.left; the y of 10 below is
                // the middle of its height.
                const float x = static_cast<float>(cell.left) + 10.0f;
                const bool on = picture % 2 == 1;
                const bool performing = picture >= 2;
                // The ring is drawn in all four pictures, so a switch that is off still shows
                // where it is.
                canvas.StrokeCircle(x, 10.0f, 6.0f, 1.0f,
                                    performing ? Art_Look::Selected() : Art_Look::LabelDim());
                // The dot's radius of 4 leaves a gap inside the ring's radius of 6. While
                // performing, both take the selected colour.
                if (on)
                    canvas.FillCircle(x, 10.0f, 4.0f,
                                      performing ? Art_Look::Selected() : Art_Look::On());
            }};
}
} // namespace

// Appends the pane's pictures, IDs -1300 down to -1318, to the caller's list. The painters that
// have several pictures are the two helpers above; the two drawn in place here have one.
void Art_AddEventsPane(std::vector<Art_Image>& outImages)
{
    outImages.push_back({-1300, "events pane background", 1024, 416, 1, 24,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             // A corner radius of 0 lets the gradient fill the whole rectangle up
                             // to its corners.
                             canvas.GradientRoundRect(Art_RectF::Of(cell), 0, Art_Look::Panel(),
                                                      Art_Look::PanelDark());
                         }});
    // The first entry names std::tuple and so sets the element type for the list; the other braced
    // entries convert to it. The button that disables all events alone takes the alarm colour,
    // picked by its ID, so a change of that ID must be made in both places.
    for (const auto& [id, name, label] :
         {std::tuple{-1301, "disable all events button", "DISABLE ALL"},
          {-1302, "reset all events button", "RESET ALL"},
          {-1303, "test events button", "TEST"},
          {-1304, "reset events button", "RESET"},
          {-1305, "new event button", "NEW"},
          {-1306, "duplicate events button", "DUPLICATE"},
          {-1307, "clear events button", "CLEAR"},
          {-1308, "delete events button", "DELETE"}})
        outImages.push_back(Art_Button(id, name, 120, 40, label,
                                       id == -1301 ? Art_Look::Alarm() : Art_Look::Info(), 12));
    outImages.push_back(ActiveSwitch(-1309, "event active switch"));
    // The three lamps share size and drawing and differ in the colour shown when provided and on.
    outImages.push_back(StateLamp(-1310, "footswitch state", 84, 42, Art_Look::Selected()));
    outImages.push_back(StateLamp(-1311, "GPI input state", 84, 42, Art_Look::On()));
    outImages.push_back(StateLamp(-1312, "GPI output state", 84, 42, Art_Look::Info()));
    // At 92 by 72 pixels it is 8 wider and 30 higher than the lamps above.
    outImages.push_back({-1313, "GPI cell background", 92, 72, 1, 32,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             const Art_RectF face = Art_RectF::Of(cell).Inset(1);
                             canvas.FillRoundRect(face, 5, Art_Look::Panel());
                             canvas.StrokeRoundRect(face, 5, 1, Art_Look::Bevel());
                         }});
    // The editors' buttons: their popups write the text on them.
    outImages.push_back(
        Art_Button(-1314, "event item add button", 40, 28, "ADD", Art_Look::Info(), 11, 1));
    // From here on the labels are empty, so the faces carry no text of their own.
    outImages.push_back(
        Art_Button(-1315, "trigger combination button", 74, 28, "", Art_Look::Info(), 10, 1));
    outImages.push_back(
        Art_Button(-1316, "event item type button", 206, 27, "", Art_Look::Info(), 10, 1));
    outImages.push_back(
        Art_Button(-1317, "event item mode button", 72, 27, "", Art_Look::Info(), 10, 1));
    outImages.push_back(
        Art_Button(-1318, "action reset mode button", 28, 33, "", Art_Look::Info(), 10, 1));
}
