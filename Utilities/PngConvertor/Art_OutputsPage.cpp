// The Outputs page: its background and areas, the panels of the mix area, the members list and
// the graphic EQ, the captions of its sections, its tabs and buttons, and the overlays that mark
// what the control surface works on.
#include "Utilities/PngConvertor/Art_Catalogue.h"
#include "Utilities/PngConvertor/Art_Style.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// A dark rounded area with a faint frame, filling the picture.
void OutputsArea(Art_Canvas& inCanvas, const Plt_Rect& inCell, float inShade)
{
    // PanelDark is the base and Panel the colour mixed in, with inShade as the weight; the calls
    // here pass values from 0.4 to 0.6, so neighbouring areas differ a little in tone.
    const Art_Colour ground = Art_Look::PanelDark().Mix(Art_Look::Panel(), inShade);
    // Fill and frame take the same inset rectangle and the same radius, so their corners coincide;
    // change one and the other has to follow.
    inCanvas.FillRoundRect(Art_RectF::Of(inCell).Inset(0.5f), 6, ground);
    inCanvas.StrokeRoundRect(Art_RectF::Of(inCell).Inset(0.5f), 6, 1,
                             Art_Look::Bevel().WithAlpha(0.5f));
}

Art_Image OutputsAreaImage(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight,
                           float inShade)
{
    // One picture, so the drawing ignores its picture number. The shade is captured by value
    // because the drawing is kept in the returned image and outlives this call's parameters.
    return {inID,
            inName,
            inWidth,
            inHeight,
            1,
            32,
            [inShade](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
            {
                OutputsArea(canvas, cell, inShade);
            }};
}

// The page's ground: the panel colour with the wells of the strip editor's columns.
void OutputsGround(Art_Canvas& inCanvas, int32_t, const Plt_Rect& inCell)
{
    // The flat fill covers the whole cell first, since the wells leave a margin and have rounded
    // corners through which this colour shows.
    inCanvas.FillRect(inCell, Art_Look::Panel());
    // The wells are given in page coordinates and take no account of inCell's corner, so they fit
    // a cell that starts at the origin. They meet at y = 92; the half-pixel inset in OutputsArea
    // keeps the two frames apart, one ending at 91.5 and the other starting at 92.5.
    for (const Plt_Rect& r : {Plt_Rect{2, 2, 290, 92}, Plt_Rect{2, 92, 290, 437}})
        OutputsArea(inCanvas, r, 0.45f);
}

// A translucent frame over a part the control surface works on.
Art_Image OutputsFocus(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight)
{
    return {inID,
            inName,
            inWidth,
            inHeight,
            1,
            32,
            [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
            {
                const Art_RectF frame = Art_RectF::Of(cell).Inset(1);
                // The fill is kept almost clear so that the controls beneath stay readable, while
                // the frame over it is nearly opaque and carries the mark.
                canvas.FillRoundRect(frame, 5, Art_Look::Selected().WithAlpha(0.08f));
                canvas.StrokeRoundRect(frame, 5, 2, Art_Look::Selected().WithAlpha(0.85f));
            }};
}

// A page tab: three rows (disabled, normal, hovered) of two columns (off, selected).
Art_Image OutputsTab(int32_t inID, const char* inName, const char* inLabel)
{
    return {inID,
            inName,
            120,
            21,
            6,
            32,
            [inLabel](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
            {
                // Pictures run along a row before going down, so the remainder gives the column
                // and Art_RowOf, told there are two columns, gives the row. Picture 3 is column 1
                // of row 1: normal and selected.
                const bool on = picture % 2 == 1;
                const Art_Colour ink = Art_ButtonFace(canvas, Art_RectF::Of(cell).Inset(0.5f), 4,
                                                      Art_RowOf(picture, 2), on, Art_Look::Info());
                // The label is captured as a bare pointer, so its text has to outlive the image;
                // the callers pass string literals. It is drawn after the face, in the ink that
                // the face returned for this state.
                Art_Label(canvas, inLabel, cell, ink, 11);
            }};
}

// A button naming a choice: a light well for the text, an arrow at the right; one column in the
// three rows.
Art_Image OutputsChoiceButton(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight)
{
    return {inID,
            inName,
            inWidth,
            inHeight,
            3,
            32,
            [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
            {
                // The face has to come first: the well is painted over it, and the ink it returns
                // makes the arrow follow the row's state.
                const Art_Colour ink =
                    Art_ButtonFace(canvas, Art_RectF::Of(cell).Inset(0.5f), 3,
                                   Art_RowOf(picture, 1), false, Art_Look::Info());
                // The well stops 12 short of the right edge to leave room for the arrow. In a cell
                // 170 wide it runs from 2 to 158, and the arrow, centred at 164, spans 161 to 167.
                // The narrowest button here, 52 x 22, keeps a well of 38 x 18.
                const Art_RectF well{float(cell.left + 2), float(cell.top + 2),
                                     float(cell.right - 12), float(cell.bottom - 2)};
                canvas.FillRoundRect(well, 2, Art_Colour::Hex(0x2A3036));
                const float x = cell.right - 6.0f, y = cell.top + cell.Height() / 2.0f;
                canvas.PolygonF({{x - 3, y - 2}, {x + 3, y - 2}, {x, y + 2}}, ink);
            }};
}

// The lamp of the bank of graphic-EQ bands that the control surface controls: off and lit.
Art_Image OutputsBankLamp(int32_t inID, const char* inLabel)
{
    return {inID,
            "graphic EQ bank indicator",
            117,
            18,
            2,
            32,
            [inLabel](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
            {
                const bool lit = picture == 1;
                const Art_Colour bar =
                    lit ? Art_Look::Selected() : Art_Look::PanelDark().Mix(Art_Look::Panel(), 0.5f);
                // The 18 rows of a cell fall into three bands of 6: the label at the top, the bar
                // in the middle and the bottom left unpainted.
                canvas.FillRoundRect({float(cell.left + 1), float(cell.top + 6),
                                      float(cell.right - 1), float(cell.top + 12)},
                                     2, bar);
                // The label's rectangle ends where the bar begins, so a larger text size than 7
                // needs the bar moved down as well.
                Art_Label(canvas, inLabel, {cell.left, cell.top, cell.right, cell.top + 6},
                          lit ? Art_Look::Label() : Art_Look::LabelDim(), 7, false);
            }};
}
} // namespace

// Appends to whatever the list already holds. The helpers only describe pictures: each entry
// carries its size, its picture count and a function that paints one cell when given a canvas, so
// nothing is painted during this call.
void Art_AddOutputsPage(std::vector<Art_Image>& outImages)
{
    // OutputsGround has the same parameters as the lambdas elsewhere and needs no captured values,
    // so it is stored directly as the drawing.
    outImages.push_back({-705, "Outputs page background", 1024, 675, 1, 24, OutputsGround});
    outImages.push_back(OutputsAreaImage(-722, "mix area", 726, 410, 0.4f));
    outImages.push_back(OutputsAreaImage(-709, "graphic EQ area", 518, 410, 0.4f));
    // As wide as the graphic EQ area and as high as an OutputsTab, 21, so a change to the tabs'
    // height has to be made here too.
    outImages.push_back(OutputsAreaImage(-710, "tab row ground", 518, 21, 0.6f));
    outImages.push_back(Art_Panel(-711, "members panel", 204, 441, "MEMBERS", Art_Look::Info()));
    outImages.push_back(Art_Panel(-1026, "matrix mix panel", 234, 401, "", Art_Look::Info()));
    outImages.push_back(
        Art_Panel(-724, "personal-monitor lockout panel", 312, 30, "", Art_Look::Selected()));

    // Captions.
    outImages.push_back(Art_Caption(-706, "output section caption", 41, 11, "OUTPUT", 9));
    outImages.push_back(Art_Caption(-720, "output delay caption", 34, 11, "DELAY", 9));
    outImages.push_back(Art_Caption(-719, "limiter caption", 43, 10, "LIMITER", 8));
    outImages.push_back(Art_Caption(-851, "solo caption", 37, 6, "SOLO", 7));
    outImages.push_back(Art_Caption(-852, "mute caption", 37, 6, "MUTE", 7));
    outImages.push_back(Art_Caption(-712, "fader mix caption", 75, 12, "MIX ON FADERS", 8));
    outImages.push_back(Art_Caption(-728, "graphic EQ caption", 113, 11, "GRAPHIC EQ", 9));
    // Three headings share one picture, and the runs of spaces in the string set the gaps between
    // them; editing the spaces or the text size shifts the words against the columns they head.
    outImages.push_back(Art_Caption(-871, "matrix send captions", 312, 30, "ON   SOLO   LINK", 8));
    outImages.push_back(Art_Caption(-1071, "user inputs caption", 234, 40, "USER INPUTS", 10));

    // Tabs and buttons.
    outImages.push_back(OutputsTab(-704, "matrix mix tab", "MATRIX"));
    outImages.push_back(OutputsTab(-855, "personal mix tab", "MIX"));
    outImages.push_back(OutputsTab(-703, "graphic EQ tab", "GRAPHIC EQ"));
    outImages.push_back(OutputsChoiceButton(-563, "patchbay output button", 170, 32));
    outImages.push_back(OutputsChoiceButton(-727, "output insert button", 98, 27));
    outImages.push_back(OutputsChoiceButton(-1023, "matrix source button", 52, 22));
    outImages.push_back(OutputsChoiceButton(-1069, "user source button", 130, 24));
    outImages.push_back(OutputsChoiceButton(-1027, "user pick-off button", 66, 24));
    outImages.push_back(OutputsChoiceButton(-715, "graphic EQ select button", 110, 26));
    outImages.push_back(
        Art_Button(-721, "graphic EQ filing button", 33, 31, "F", Art_Look::Info(), 12));
    outImages.push_back(Art_Button(-489, "matrix send button", 30, 20, "ON", Art_Look::On(), 8));
    outImages.push_back(Art_LampButton(-1070, "matrix pair link switch", 26, 16, Art_Look::Info()));
    const char* const banks[] = {"1-8", "9-16", "17-24", "25-31"};
    // Matched to the banks by position, and the ids do not run in bank order: the third bank,
    // 17-24, takes -751. Sorting this list would put the labels on the wrong lamps.
    const int32_t lamps[] = {-753, -754, -751, -752};
    // The bound is the length of both lists, so a further bank needs an entry in each and a higher
    // bound.
    for (int32_t bank = 0; bank < 4; ++bank)
        outImages.push_back(OutputsBankLamp(lamps[bank], banks[bank]));

    // The arrow of the plug-in side chains' popups.
    outImages.push_back(
        {-637, "plug-in side-chain popup arrow", 12, 12, 1, 32,
         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
         {
             // In a cell at the origin the triangle runs from (2, 4) to (10, 4) and down to its
             // tip at (6, 9), which leaves a clear margin on all sides of the 12 x 12 picture.
             const float x = cell.left + 6.0f, y = cell.top + 6.0f;
             canvas.PolygonF({{x - 4, y - 2}, {x + 4, y - 2}, {x, y + 3}}, Art_Look::Label());
         }});

    // What the control surface works on.
    outImages.push_back(OutputsFocus(-1139, "direct out focus", 96, 62));
    outImages.push_back(OutputsFocus(-1141, "output delay focus", 88, 72));
    outImages.push_back(OutputsFocus(-1140, "group pan focus", 96, 88));
}
