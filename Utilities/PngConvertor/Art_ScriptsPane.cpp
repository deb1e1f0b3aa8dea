// The scripts pane of the Options page: the script chooser, the engine's transport buttons (the
// pause button shows STEP while the script is paused), its file buttons and the two CAN test
// buttons, which stay lit while their test runs.
#include "Utilities/PngConvertor/Art_Catalogue.h"
#include "Utilities/PngConvertor/Art_Style.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// A button of two columns, each with its own label.
Art_Image TwoLabelButton(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight,
                         std::string inOff, std::string inOn, Art_Colour inAccent)
{
    // The six pictures are two columns, one for each label, by three rows. The drawer keeps its
    // own copies of both texts and of the accent, because it is called after this function has
    // returned.
    return {inID,
            inName,
            inWidth,
            inHeight,
            6,
            32,
            [inOff, inOn, inAccent](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
            {
                // The column chooses only the text, and the face gets false in both columns, so
                // the two labels appear on the same face. Picture 3, for example, is the second
                // label in the second row.
                const bool second = picture % 2 == 1;
                const Art_Colour text = Art_ButtonFace(canvas, Art_RectF::Of(cell).Inset(0.5f), 2,
                                                       Art_RowOf(picture, 2), false, inAccent);
                Art_Label(canvas, second ? inOn : inOff, cell, text, 11);
            }};
}
} // namespace

void Art_AddScriptsPane(std::vector<Art_Image>& outImages)
{
    outImages.push_back({-822, "script chooser", 300, 34, 3, 32,
                         [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
                         {
                             // With one column, each of the three pictures is a row of its own.
                             // The face returns the ink for its state, and the arrow is filled
                             // with that same colour.
                             const Art_Colour ink =
                                 Art_ButtonFace(canvas, Art_RectF::Of(cell), 6,
                                                Art_RowOf(picture, 1), false, Art_Look::Info());
                             const float x = cell.right - 16.0f, y = 17.0f;
                             canvas.PolygonF({{x - 5, y - 3}, {x + 5, y - 3}, {x, y + 3}}, ink);
                         }});
    // One entry has to name std::tuple so that the element type can be deduced: number, name,
    // width and label. The other entries are plain braces converted to that type, so they must
    // keep the same order of fields. The height of 44 is shared by the whole row, including the
    // pause button below.
    for (const auto& [id, name, width, label] : {std::tuple{-825, "script stop button", 40, "STOP"},
                                                 {-826, "script run button", 39, "RUN"},
                                                 {-1115, "script help button", 60, "HELP"},
                                                 {-830, "script edit button", 52, "EDIT"},
                                                 {-827, "script auto-run button", 90, "AUTO-RUN"},
                                                 {-823, "script log button", 60, "LOG"}})
        outImages.push_back(Art_Button(id, name, width, 44, label, Art_Look::Info(), 11, 1));
    outImages.push_back(
        TwoLabelButton(-831, "script pause button", 41, 44, "PAUSE", "STEP", Art_Look::Info()));
    outImages.push_back(
        Art_Button(-832, "CAN test 1 button", 120, 36, "CAN TEST 1", Art_Look::Selected(), 12));
    outImages.push_back(
        Art_Button(-829, "CAN test 2 button", 120, 36, "CAN TEST 2", Art_Look::Selected(), 12));
}
