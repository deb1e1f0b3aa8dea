// The devices pane of the Options page: the units of the control surface and the stage, the main
// racks, their cards and option cards, and the pane's small icons.
#include "Utilities/PngConvertor/Art_Catalogue.h"
#include "Utilities/PngConvertor/Art_Style.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Builds the devices pane's pictures by drawing them in code, with no image files read here. Four
// helpers, for units, plates, racks and stage cards, return an image record: an ID, a name, the
// size, the count of pictures and a lambda that paints one picture into the cell it is given.
// Art_AddDevicesPane calls them with fixed sizes and labels and appends the results to the
// caller's list. The lambdas capture label pointers, not the text, so a label must outlive its
// painter; the string literals used here do.
const Art_Colour cChassis = Art_Colour::Hex(0x3A3D44);
const Art_Colour cChassisEdge = Art_Colour::Hex(0x1E2024);
const Art_Colour cFader = Art_Colour::Hex(0x8A8F99);

// A unit: a dark chassis with a row of fader slots and a label. inMargin pixels on its right are
// left blank (the third surface's sections are drawn moved right by that much in their boxes).
Art_Image Unit(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight,
               const char* inLabel, int32_t inFaders, int32_t inMargin = 0)
{
    // The margin widens only the image; the lambda captures the unit's own width and draws the
    // unit at that size. For ID 1117 the image is 150 + 105 = 255 pixels wide, with the unit in
    // the left 150.
    return {
        inID,
        inName,
        inWidth + inMargin,
        inHeight,
        1,
        24,
        [inWidth, inHeight, inLabel, inFaders](Art_Canvas& canvas, int32_t, const Plt_Rect& full)
        {
            // This covers the margin too, and it is also what shows outside the rounded corners of
            // the body, so it has to come first.
            canvas.FillRect(full, Art_Look::PanelLight());
            // The right edge comes from inWidth and not from full.right, which keeps the chassis
            // and the label out of the margin.
            const Plt_Rect cell{full.left, full.top, full.left + inWidth, full.bottom};
            const Art_RectF body = Art_RectF::Of(cell).Inset(1);
            canvas.FillRoundRect(body, 3, cChassis);
            canvas.StrokeRoundRect(body, 3, 1, cChassisEdge);
            for (int32_t fader = 0; fader < inFaders; ++fader)
            {
                // The width less 6 pixels at either side is split into equal shares, with a slot
                // in the middle of its share. With a width of 110 and 8 faders a share is 98 / 8 =
                // 12.25, so the first slot is at 12.125 and the last at 97.875. With no faders the
                // loop body never runs, so nothing is divided by zero.
                const float x = 6.0f + (inWidth - 12.0f) * (fader + 0.5f) / inFaders;
                // In a unit 40 pixels high the slot runs from y 18 to y 34, which starts it just
                // below the label's band, whose bottom is at 16.
                canvas.Line(x, inHeight * 0.45f, x, inHeight - 6.0f, 1.5f, cFader);
            }
            Art_Label(canvas, inLabel, {cell.left, cell.top + 2, cell.right, cell.top + 16},
                      Art_Look::Label(), 10, false);
        }};
}

// A flat plate of one colour with a short label (cards, racks, icons).
Art_Image Plate(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight,
                Art_Colour inColour, const char* inLabel, int32_t inTextHeight = 10)
{
    return {inID,
            inName,
            inWidth,
            inHeight,
            1,
            24,
            [inColour, inLabel, inTextHeight](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
            {
                // The edge colour fills the whole cell and the face is laid over it one pixel
                // smaller on all sides; what stays uncovered is the border.
                canvas.FillRect(cell, cChassisEdge);
                canvas.FillRect({cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1},
                                inColour);
                // An empty label means a plate without text, as the two empty slots 1104 and 1124
                // have. The test reads the first character, so the pointer must not be null.
                if (inLabel[0] != 0)
                    Art_Label(canvas, inLabel, cell, Art_Look::Label(), inTextHeight, false);
            }};
}

// A rack: a chassis with its name at the bottom; the DSP list lies on its dark face.
Art_Image Rack(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight,
               const char* inLabel)
{
    return {inID,
            inName,
            inWidth,
            inHeight,
            1,
            24,
            [inLabel, inHeight](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
            {
                // Paints the ground that stays visible outside the body's rounded corners.
                canvas.FillRect(cell, Art_Look::PanelLight());
                const Art_RectF body = Art_RectF::Of(cell).Inset(1);
                canvas.GradientRoundRect(body, 6, Art_Look::Panel(), Art_Look::PanelDark());
                canvas.StrokeRoundRect(body, 6, 2, cChassisEdge);
                // The name's band is 18 pixels high and measured from the bottom, so it keeps its
                // place whatever the rack's height: in the rack 379 pixels high it runs from 355
                // to 373.
                Art_Label(canvas, inLabel,
                          {cell.left, cell.bottom - 24, cell.right, cell.bottom - 6},
                          Art_Look::Label(), 12, true);
                (void)inHeight;
            }};
}

// A card of a stage rack's slot: 9 pixels wide, its kind by colour.
Art_Image StageCard(int32_t inID, const char* inName, Art_Colour inColour)
{
    return {inID,
            inName,
            9,
            60,
            1,
            24,
            [inColour](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
            {
                canvas.FillRect(cell, cChassisEdge);
                // One pixel of edge is left at the sides and two at the top and bottom, so the
                // coloured face is 7 by 56 pixels.
                canvas.FillRect({cell.left + 1, cell.top + 2, cell.right - 1, cell.bottom - 2},
                                inColour);
            }};
}
} // namespace

// Appends to outImages and leaves what is already there. The IDs are written out here, so a new
// picture needs one that is not yet taken.
void Art_AddDevicesPane(std::vector<Art_Image>& outImages)
{
    outImages.push_back(Unit(853, "inputs section", 110, 40, "INPUTS", 8));
    outImages.push_back(Unit(772, "ACS section", 70, 40, "ACS", 2));
    outImages.push_back(Unit(773, "master section", 90, 40, "MASTER", 8));
    outImages.push_back(Unit(1031, "second surface left section", 140, 40, "LEFT", 12));
    outImages.push_back(Unit(1030, "second surface right section", 140, 40, "RIGHT", 12));
    // The last argument is the blank margin: these two images are 255 and 184 pixels wide, while
    // 1106 and 1107 below draw the same units with no margin.
    outImages.push_back(Unit(1117, "third surface left section", 150, 40, "LEFT", 16, 105));
    outImages.push_back(Unit(1118, "third surface right section", 110, 40, "RIGHT", 8, 74));
    outImages.push_back(Unit(1106, "third surface left section, switchable", 150, 40, "LEFT", 16));
    outImages.push_back(Unit(1107, "third surface right section, switchable", 110, 40, "RIGHT", 8));
    outImages.push_back(Unit(768, "sidecar", 90, 40, "SIDECAR", 8));
    // An empty label and no faders leave a bare chassis, for this rack and the next.
    outImages.push_back(Unit(774, "stage rack", 124, 100, "", 0));
    outImages.push_back(Unit(771, "personal-mixer rack", 124, 22, "", 0));
    outImages.push_back(Unit(770, "personal-mixer controller", 70, 45, "", 4));
    outImages.push_back(StageCard(843, "empty stage card slot", Art_Colour::Hex(0x202226)));
    outImages.push_back(StageCard(844, "analog input card", Art_Look::On()));
    outImages.push_back(StageCard(845, "analog output card", Art_Look::Info()));
    outImages.push_back(StageCard(993, "digital input card", Art_Colour::Hex(0x7FC97F)));
    outImages.push_back(StageCard(994, "digital output card", Art_Colour::Hex(0x80A8E0)));
    outImages.push_back(StageCard(1074, "A-Net output card 1-8", Art_Look::Selected()));
    outImages.push_back(StageCard(1075, "A-Net output card 9-16", Art_Colour::Hex(0xE0B060)));
    outImages.push_back(Plate(778, "missing unit icon", 24, 24, Art_Look::Alarm(), "?", 14));
    outImages.push_back(Plate(854, "power-supply icon", 24, 24, Art_Look::Selected(), "!", 14));
    outImages.push_back(Rack(846, "front-of-house rack", 300, 379, "FOH RACK"));
    outImages.push_back(Rack(1094, "mix rack", 660, 390, "MIX RACK"));
    outImages.push_back(Rack(1116, "third rack", 800, 440, "TN48"));
    // The name goes into the image record, while the label is the text painted on the card. The
    // first six rows are 150 by 28 pixels, the last six 200 by 24.
    const struct
    {
        int32_t id;
        const char* name;
        const char* label;
        int32_t width;
        int32_t height;
    } hubCards[] = {{1099, "hub analog input card", "ANALOG IN", 150, 28},
                    {1101, "hub analog output card", "ANALOG OUT", 150, 28},
                    {1102, "hub analog/digital output card", "A/D OUT", 150, 28},
                    {1103, "hub A-Net output card", "A-NET OUT", 150, 28},
                    {1104, "hub empty slot", "", 150, 28},
                    {1170, "hub Velmar option", "VELMAR", 150, 28},
                    {1119, "third rack analog input card", "ANALOG IN", 200, 24},
                    {1121, "third rack analog output card", "ANALOG OUT", 200, 24},
                    {1122, "third rack analog/digital output card", "A/D OUT", 200, 24},
                    {1123, "third rack A-Net output card", "A-NET OUT", 200, 24},
                    {1124, "third rack empty slot", "", 200, 24},
                    {1171, "third rack KV16 option", "KV16", 200, 24}};
    // The table is local, but the painters hold only the label pointers copied from it, and those
    // point to literals, so they stay valid after the table is gone.
    for (const auto& card : hubCards)
        outImages.push_back(
            Plate(card.id, card.name, card.width, card.height, Art_Look::PanelDark(), card.label));
    outImages.push_back(Plate(1097, "Jessek option card", 120, 20, Art_Look::Info(), "JESSEK"));
    outImages.push_back(Plate(1098, "Yarrik option card", 120, 20, Art_Look::On(), "YARRIK"));
    outImages.push_back(Plate(1161, "MADI option card", 120, 20, Art_Look::Selected(), "MADI"));
    // Two pictures: 0 is a triangle pointing right, 1 a triangle pointing down.
    outImages.push_back(
        {848, "card list expander", 16, 16, 2, 24,
         [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
         {
             canvas.FillRect(cell, Art_Look::PanelDark());
             // The middle of the 16-pixel cell. The x values are taken from cell.left, so that
             // either picture lands in its own cell; the y values are plain offsets from the top.
             const float x = cell.left + 8.0f;
             if (picture == 0)
                 canvas.PolygonF({{x - 3, 4}, {x + 4, 8}, {x - 3, 12}}, Art_Look::Label());
             else
                 canvas.PolygonF({{x - 4, 5}, {x + 4, 5}, {x, 12}}, Art_Look::Label());
         }});
    outImages.push_back(Plate(819, "word clock", 40, 30, Art_Look::PanelDark(), "WC"));
    outImages.push_back(Plate(938, "Jessek studio link", 60, 40, Art_Look::Info(), "LINK"));
    outImages.push_back(Plate(833, "Yarrik studio link", 60, 40, Art_Look::On(), "LINK"));
}
