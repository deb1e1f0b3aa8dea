// The strips overview: the column looks, the strip buttons (safe, solo, master fader), the group
// labels, the bank tabs, the buttons beside the banks, and the small markers.
#include "Utilities/PngConvertor/Art_Catalogue.h"
#include "Utilities/PngConvertor/Art_Style.h"

#include <cstdint>
#include <string>

namespace
{
// A column's look over the strip: a frame with a tinted body, for blending with per-pixel alpha.
Art_Image Column(int32_t inID, const char* inName, Art_Colour inTint, float inOpacity)
{
    // The painter runs after this function has returned, so it captures the tint and the opacity
    // by value; a reference capture would dangle.
    return {inID,
            inName,
            15,
            200,
            1,
            32,
            [inTint, inOpacity](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
            {
                // Half a pixel in, the one-pixel outline follows the centres of the border pixels:
                // from 0.5 to 14.5 across the 15-pixel cell.
                const Art_RectF body = Art_RectF::Of(cell).Inset(0.5f);
                canvas.FillRoundRect(body, 2, inTint.WithAlpha(inOpacity));
                // The frame keeps an alpha of 0.9 whatever the body's opacity, so even the palest
                // look (0.18) has a clear edge. It is drawn after the body so that the fill does
                // not cover it.
                canvas.StrokeRoundRect(body, 2, 1, inTint.WithAlpha(0.9f));
            }};
}

// A bank tab of three pictures: plain, marked (a strip of it is selected) and current.
Art_Image BankTab(int32_t inID, const char* inName, int32_t inHeight, std::string inLabel)
{
    return {
        inID,
        inName,
        47,
        inHeight,
        3,
        32,
        [inLabel](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
        {
            // The three pictures are states in a single row, so the row is fixed to normal.
            // Pictures 0 and 1 share the plain face, and only picture 2 takes the accent.
            const Art_Colour text = Art_ButtonFace(canvas, Art_RectF::Of(cell).Inset(0.5f), 3,
                                                   eArt_Row_Normal, picture == 2, Art_Look::Info());
            // With its rim the lamp spans 35.5 to 43.5 of the tab's 47 pixels, which keeps it in
            // the upper right corner.
            if (picture == 1)
                Art_Lamp(canvas, cell.left + 39.5f, cell.top + 7.5f, 3, Art_Look::Selected(), 1);
            Art_Label(canvas, inLabel, cell, text, 11);
        }};
}

// A group label under a group of strips; lit while the group's indicator is on.
Art_Image GroupLabel(int32_t inID, std::string inLabel, int32_t inWidth)
{
    // The default of two states per row applies, which makes six pictures: off and on for each of
    // the disabled, normal and hovered rows.
    return Art_Button(inID, "strip group label", inWidth, 14, inLabel, Art_Look::Selected(), 10);
}
} // namespace

// Appends to the list and leaves the entries already there alone. Nothing is drawn here, as each
// entry only carries the painter for its pictures.
void Art_AddStripsOverview(std::vector<Art_Image>& outImages)
{
    // The looks come in pairs of one tint, the hovered one more opaque: 0.18 and 0.32 for the
    // plain column, 0.45 and 0.6 for the others.
    outImages.push_back(Column(-457, "strip column", Art_Look::PanelLight(), 0.18f));
    outImages.push_back(Column(-458, "strip column, hovered", Art_Look::PanelLight(), 0.32f));
    outImages.push_back(Column(-507, "strip column, selected", Art_Look::Info(), 0.45f));
    outImages.push_back(Column(-506, "strip column, selected and hovered", Art_Look::Info(), 0.6f));
    outImages.push_back(Column(-459, "strip column, in scope", Art_Look::On(), 0.45f));
    outImages.push_back(Column(-460, "strip column, in scope and hovered", Art_Look::On(), 0.6f));
    outImages.push_back(
        Column(-1062, "strip column, selected and in scope", Art_Look::Selected(), 0.45f));
    outImages.push_back(
        Column(-1061, "strip column, selected and in scope, hovered", Art_Look::Selected(), 0.6f));

    outImages.push_back(
        Art_Button(-1079, "automation safe button", 15, 15, "A", Art_Look::Info(), 9));
    // This button and the strip solo button below share size, letter and accent, so their pictures
    // are alike and only the ID tells them apart.
    outImages.push_back(
        Art_Button(-1081, "solo safe button", 15, 15, "S", Art_Look::Selected(), 9));
    outImages.push_back(Art_Button(-1080, "bank safe button", 15, 15, "B", Art_Look::On(), 9));
    outImages.push_back(
        Art_Button(-461, "strip solo button", 15, 15, "S", Art_Look::Selected(), 9));
    outImages.push_back(
        Art_Button(-1072, "master fader control button", 15, 15, "M", Art_Look::On(), 9));

    outImages.push_back(Art_Button(-861, "clear solos", 40, 36, "CLR", Art_Look::Selected(), 10));
    outImages.push_back(Art_Button(-482, "scope all", 50, 36, "ALL", Art_Look::On(), 10));
    outImages.push_back(Art_Button(-481, "de-scope all", 50, 36, "NONE", Art_Look::On(), 10));

    outImages.push_back(BankTab(-560, "bank tab, channels 1-48", 69, "1-48"));
    outImages.push_back(BankTab(-562, "bank tab, channels 49-96", 69, "49-96"));
    outImages.push_back(BankTab(-883, "bank tab, FX returns 9-16", 69, "FX 9-16"));
    outImages.push_back(BankTab(-561, "bank tab, outputs", 96, "OUT"));
    // The scope tabs repeat the labels above but not always the heights (61 against 69, 95 against
    // 96), so one set cannot simply stand in for the other.
    outImages.push_back(BankTab(-887, "scope bank tab, channels 1-48", 61, "1-48"));
    outImages.push_back(BankTab(-889, "scope bank tab, channels 49-96", 69, "49-96"));
    outImages.push_back(BankTab(-890, "scope bank tab, FX returns 9-16", 69, "FX 9-16"));
    outImages.push_back(BankTab(-886, "scope bank tab, outputs", 95, "OUT"));

    for (int32_t group = 0; group < 12; ++group)
    {
        // Group 0 gives "1-8" and group 11 gives "89-96", so the twelve labels cover channels 1 to
        // 96.
        const std::string label =
            std::to_string(group * 8 + 1) + "-" + std::to_string(group * 8 + 8);
        // The IDs run down without a gap: groups 0 to 5 take -581 to -586, groups 6 to 11 take
        // -587 to -592. A further group would run into -593, which an AUX label uses.
        outImages.push_back(GroupLabel(group < 6 ? -581 - group : -587 - (group - 6), label, 110));
    }
    outImages.push_back(GroupLabel(-595, "FX 1-8", 110));
    outImages.push_back(GroupLabel(-596, "FX 9-16", 110));
    outImages.push_back(GroupLabel(-593, "AUX 1-8", 110));
    outImages.push_back(GroupLabel(-594, "AUX 9-16", 110));
    outImages.push_back(GroupLabel(-580, "ZK 1-8", 110));
    outImages.push_back(GroupLabel(-600, "MTX 1-8", 110));
    outImages.push_back(GroupLabel(-597, "GRP 1-8", 110));
    outImages.push_back(GroupLabel(-651, "VCA 1-8", 110));
    // These two labels are 45 pixels wide, as much as three of the 15-pixel columns.
    outImages.push_back(GroupLabel(-598, "L C R", 45));
    outImages.push_back(GroupLabel(-599, "L M R", 45));

    outImages.push_back({-1134, "Flex Channel marker", 13, 5, 1, 32,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             canvas.FillRoundRect(Art_RectF::Of(cell), 1.5f, Art_Look::Info());
                         }});
    outImages.push_back({-1173, "strip insertion marker", 13, 12, 1, 32,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             // A triangle pointing down, its tip at 6.5, midway between the top
                             // corners at 0.5 and 12.5.
                             canvas.PolygonF({{cell.left + 0.5f, cell.top + 0.5f},
                                              {cell.left + 12.5f, cell.top + 0.5f},
                                              {cell.left + 6.5f, cell.top + 11.5f}},
                                             Art_Look::Selected());
                         }});
}
