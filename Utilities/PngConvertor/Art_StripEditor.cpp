// The panes of the assignable channel strip: the switches without a label of their own (their
// captions are separate images), the knobs' LED rings, the response graphs' grids, the graphic
// EQ's caps and travel, the meters of the input section and of the gain reduction, the insert,
// direct-out and routing buttons and the filing button.
#include "Utilities/PngConvertor/Art_Catalogue.h"
#include "Utilities/PngConvertor/Art_Style.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace
{
// Paints the controls, graph grids and meters of the channel strip and appends their images to the
// caller's vector. Art_AddStripEditor lists the images with their ids and sizes; plain switches,
// buttons and rings come from shared helpers, while the grids, equaliser pieces, meters and patch
// buttons are painted by functions in this namespace. Sizes in the list and pixel positions in the
// paint functions depend on each other, so they have to be changed together. These translucent
// colours are shared by the grids and by the 0 dB line of the fader travel.
const Art_Colour cGridLine = Art_Colour::Hex(0xC8D2DC, 0.22f);
const Art_Colour cGridAxis = Art_Colour::Hex(0xC8D2DC, 0.45f);
const Art_Colour cGridText = Art_Colour::Hex(0xAEB6BF, 0.9f);

void VerticalLine(Art_Canvas& inCanvas, int32_t inX, int32_t inTop, int32_t inBottom,
                  const Art_Colour& inColour)
{
    // The bottom is exclusive, as the right edge of x + 1 shows, so callers add 1 to include the
    // last pixel row of a plot.
    inCanvas.FillRect({inX, inTop, inX + 1, inBottom}, inColour);
}

void HorizontalLine(Art_Canvas& inCanvas, int32_t inY, int32_t inLeft, int32_t inRight,
                    const Art_Colour& inColour)
{
    inCanvas.FillRect({inLeft, inY, inRight, inY + 1}, inColour);
}

// The EQ graph's grid, drawn 2 pixels below the pane's top: columns 28 to 190 span 20 Hz to
// 20 kHz on a log scale, the zero line lies 83 pixels down and 80 pixels make 18 dB.
void EQGrid(Art_Canvas& inCanvas, int32_t, const Plt_Rect& inCell)
{
    // The zero line at 83 and a scale of 80 put the plot's top at row 3 and its bottom at row 163.
    constexpr int32_t left = 28, columns = 163, zero = 83, scale = 80;
    const double decades = std::log10(1000.0);
    // Steps start at 2 because step 1 would repeat step 10 of the decade before: 100 Hz is both 10
    // x 10 and 100 x 1. Drawing a translucent line twice would make it stand out.
    for (double decade : {10.0, 100.0, 1000.0, 10000.0})
        for (int32_t step = 2; step <= 10; ++step)
        {
            const double frequency = decade * step;
            // In the last decade this drops the steps from 30 kHz to 100 kHz and leaves 20 kHz.
            if (frequency < 20 || frequency > 20000)
                continue;
            // The position is the share of the three decades above 20 Hz. For 1 kHz, log10(50) is
            // about 1.699, times 163 / 3 gives 92.3, cut to 92, so the line stands at x = 120.
            const int32_t x =
                left + static_cast<int32_t>(std::log10(frequency / 20.0) * columns / decades);
            // Step 10 marks 100 Hz, 1 kHz and 10 kHz; the second test adds the left edge at 20 Hz,
            // which is no step 10.
            const bool major = step == 10 || (decade == 10.0 && step == 2);
            VerticalLine(inCanvas, x, zero - scale, zero + scale + 1,
                         major ? cGridAxis : cGridLine);
        }
    for (int32_t dB = -18; dB <= 18; dB += 6)
    {
        // Multiplying before the integer division keeps the precision; dB / 18 alone would be 0
        // for most lines. Division cuts towards zero, so the lines stay symmetric: +6 dB gives 480
        // / 18 = 26 and row 57, -6 dB gives row 109.
        const int32_t y = zero - dB * scale / 18;
        HorizontalLine(inCanvas, y, left, left + columns, dB == 0 ? cGridAxis : cGridLine);
        // The minus sign comes from to_string, so a plus is added for positive values and 0 stays
        // bare.
        std::string text = (dB > 0 ? "+" : "") + std::to_string(dB);
        inCanvas.Text(Art_Font(9, false), text, {0, y - 6, left - 3, y + 6}, cGridText,
                      eArt_Align_Right);
    }
    const int32_t bottom = inCell.bottom - 18;
    // The first members are written with a decimal point so that the pairs have one common type,
    // which the braced list needs.
    for (const auto& [frequency, label] :
         {std::pair{20.0, "20"}, std::pair{100.0, "100"}, std::pair{1000.0, "1k"},
          std::pair{10000.0, "10k"}, std::pair{20000.0, "20k"}})
    {
        // This must remain the same formula as for the vertical lines, or the captions would slide
        // away from the lines they name.
        const int32_t x =
            left + static_cast<int32_t>(std::log10(frequency / 20.0) * columns / decades);
        inCanvas.Text(Art_Font(9, false), label, {x - 14, bottom, x + 14, bottom + 12}, cGridText);
    }
}

// The dynamics graph's grid: the plot from (31, 3) to (191, 163), 2 pixels a dB, a line every
// 10 dB and the unity diagonal.
void DynamicsGrid(Art_Canvas& inCanvas, int32_t, const Plt_Rect&)
{
    constexpr int32_t left = 31, top = 3, right = 191, bottom = 163;
    for (int32_t dB = -60; dB <= 20; dB += 10)
    {
        // Both axes run from -60 to 20 dB, x to the right and y upwards. 0 dB gives x = 31 + 120 =
        // 151 and y = 3 + 40 = 43; the ends give exactly the plot's edges.
        const int32_t x = left + (dB + 60) * 2;
        const int32_t y = top + (20 - dB) * 2;
        const Art_Colour& colour = dB == 0 ? cGridAxis : cGridLine;
        VerticalLine(inCanvas, x, top, bottom + 1, colour);
        HorizontalLine(inCanvas, y, left, right + 1, colour);
        // Captions go on every second line: -60, -40, -20, 0 and 20. The remainder of a negative
        // number may be negative, but it is still 0 for a multiple of 20.
        if (dB % 20 == 0)
        {
            const std::string text = std::to_string(dB);
            inCanvas.Text(Art_Font(9, false), text, {0, y - 6, left - 3, y + 6}, cGridText,
                          eArt_Align_Right);
            inCanvas.Text(Art_Font(9, false), text, {x - 12, bottom + 3, x + 12, bottom + 15},
                          cGridText);
        }
    }
    // With equal scales on both axes the corner-to-corner line is where output equals input; it
    // passes through the crossing of the two 0 dB lines at (151, 43).
    inCanvas.Line(left, bottom, right, top, 1, cGridLine);
}

// A graphic-EQ band's cap: lit in the accent while the EQ is in circuit.
void GEQCap(Art_Canvas& inCanvas, const Plt_Rect& inCell, bool inInCircuit)
{
    const Art_RectF body = Art_RectF::Of(inCell).Inset(1.5f);
    const Art_Colour top = inInCircuit ? Art_Colour::Hex(0x9AB05A) : Art_Colour::Hex(0x70767C);
    const Art_Colour bottom = inInCircuit ? Art_Colour::Hex(0x4A5A22) : Art_Colour::Hex(0x3A3E43);
    inCanvas.GradientRoundRect(body, 2, top, bottom);
    inCanvas.StrokeRoundRect(body, 2, 1, Art_Look::PanelDark());
    // The division by 2.0f keeps the half pixel: a cap of 43 rows has its middle at 21.5, so the
    // white mark is centred on the middle row.
    const float middle = inCell.top + inCell.Height() / 2.0f;
    inCanvas.Line(inCell.left + 2.5f, middle, inCell.right - 2.5f, middle, 1.4f,
                  Art_Colour::Hex(0xFFFFFF));
}

// The graphic EQ's travel behind its 31 faders: a slot per band and the 0 dB line.
void GEQTravel(Art_Canvas& inCanvas, int32_t, const Plt_Rect& inCell)
{
    for (int32_t band = 0; band < 31; ++band)
    {
        // The slots are 16 pixels apart, the width of a cap, and the 8 moves from the left edge of
        // a band to its centre. Band 0 lies at 11 and band 30 at 491, inside the width of 504.
        const float x = 3 + band * 16 + 8.0f;
        inCanvas.FillRoundRect({x - 1.5f, 20, x + 1.5f, float(inCell.bottom - 20)}, 1.5f,
                               Art_Colour::Hex(0x0C0E10));
    }
    HorizontalLine(inCanvas, inCell.Height() / 2, 2, inCell.right - 2, cGridAxis);
}

// A vertical meter's pieces, LEDs of 3 pixels (2 lit, 1 dark), 81 of them.
void MeterLEDs(Art_Canvas& inCanvas, const Plt_Rect& inCell, int32_t inMode, bool inVertical)
{
    // The meter is painted one pixel line at a time along its length, so that colour and gaps can
    // be decided per line.
    const int32_t length = inVertical ? inCell.Height() : inCell.Width();
    for (int32_t at = 0; at < length; ++at)
    {
        // A vertical meter is loudest at the top, so the fraction starts at 1 there and falls; a
        // horizontal one grows from the left.
        const float fraction = inVertical ? float(length - at) / length : float(at) / length;
        // The order of the tests matters. Mode 2 is Alarm throughout, whatever the direction; a
        // horizontal meter then has one colour, and the level thresholds apply to vertical ones
        // alone. With 243 rows, the fraction exceeds 0.88 in rows 0 to 29.
        Art_Colour colour = inMode == 2        ? Art_Look::Alarm()
                            : !inVertical      ? Art_Look::Selected()
                            : fraction > 0.88f ? Art_Look::Alarm()
                            : fraction > 0.7f  ? Art_Look::Selected()
                                               : Art_Look::On();
        // Mode 0 shows the LEDs unlit, as a dimmed version of the colours that mode 1 shows at
        // full strength.
        if (inMode == 0)
            colour = colour.Scaled(0.22f);
        // Set after the dimming so that the gaps have the same dark colour in each mode. Counting
        // starts at the strip's own edge, so 243 rows make 81 groups of two LED lines and a gap,
        // and 99 columns make 33.
        if (at % 3 == 2)
            colour = Art_Colour::Hex(0x101214);
        if (inVertical)
            inCanvas.FillRect({inCell.left, inCell.top + at, inCell.right, inCell.top + at + 1},
                              colour);
        else
            inCanvas.FillRect({inCell.left + at, inCell.top, inCell.left + at + 1, inCell.bottom},
                              colour);
    }
}

Art_Image Meter(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight, int32_t inMode,
                bool inVertical, Plt_Rect inLEDs)
{
    return {inID,
            inName,
            inWidth,
            inHeight,
            1,
            24,
            [inMode, inVertical, inLEDs](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
            {
                // An empty rectangle means an image made of LEDs alone, painted over the whole
                // cell in the given mode. With a rectangle the image is a background, and the LEDs
                // in it are drawn unlit whatever the mode argument says.
                if (inLEDs.IsEmpty())
                {
                    MeterLEDs(canvas, cell, inMode, inVertical);
                    return;
                }
                canvas.FillRect(cell, Art_Colour::Hex(0x101214));
                // The rectangle is given relative to the picture and is moved to the cell's place
                // here.
                MeterLEDs(canvas, inLEDs.Offset(cell.left, cell.top), 0, inVertical);
            }};
}

// A button that names where something is patched: a well for the text, an arrow at the right.
Art_Image PatchButton(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight,
                      bool inArrow)
{
    return {inID,
            inName,
            inWidth,
            inHeight,
            3,
            32,
            [inArrow](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
            {
                // There is one column, so the three pictures are three rows of button looks, and
                // the face is not shown as lit in any of them.
                const Art_Colour ink =
                    Art_ButtonFace(canvas, Art_RectF::Of(cell).Inset(0.5f), 3,
                                   Art_RowOf(picture, 1), false, Art_Look::Info());
                // The 16 pixels at the right are kept free for the arrow, and stay free when there
                // is none, so the wells of both kinds line up.
                const Art_RectF well{float(cell.left + 3), float(cell.top + 3),
                                     float(cell.right - 16), float(cell.bottom - 3)};
                canvas.FillRoundRect(well, 2, Art_Colour::Hex(0xD9DEE3));
                if (!inArrow)
                    return;
                // The arrow spans from 12 to 6 pixels before the right edge, clear of the well,
                // and is centred on the height even when that is odd, as with 31.
                const float x = cell.right - 9.0f, y = cell.top + cell.Height() / 2.0f;
                canvas.PolygonF({{x - 3, y - 4}, {x + 3, y}, {x - 3, y + 4}}, ink);
            }};
}
} // namespace

void Art_AddStripEditor(std::vector<Art_Image>& outImages)
{
    // Switches whose captions are images of their own.
    outImages.push_back(Art_LampButton(-488, "switch", 30, 20, Art_Look::On()));
    outImages.push_back(Art_LampButton(-496, "assign switch", 36, 22, Art_Look::On()));
    outImages.push_back(Art_LampButton(-900, "amber switch", 30, 20, Art_Look::Selected()));
    outImages.push_back(
        Art_LampButton(-901, "dynamics before EQ switch", 30, 20, Art_Look::Selected()));
    outImages.push_back(Art_LampButton(-902, "in switch", 30, 20, Art_Look::On()));
    outImages.push_back(Art_LampButton(-904, "insert in switch", 30, 20, Art_Look::On()));
    outImages.push_back(Art_LampButton(-914, "red switch", 30, 20, Art_Look::Alarm()));
    outImages.push_back(Art_LampButton(-518, "band in switch", 26, 16, Art_Look::On()));
    outImages.push_back(Art_Button(-526, "aux on switch", 26, 16, "ON", Art_Look::On(), 8));
    outImages.push_back(Art_LampButton(-527, "bell switch", 26, 16, Art_Look::Selected()));
    outImages.push_back(Art_LampButton(-906, "bus switch", 36, 20, Art_Look::Info(), 3));
    outImages.push_back(Art_Button(-486, "solo button", 40, 28, "SOLO", Art_Look::Selected(), 11));
    outImages.push_back(Art_Button(-487, "mute button", 40, 28, "MUTE", Art_Look::Alarm(), 11));
    outImages.push_back(Art_Button(-718, "phase button", 40, 22, "INV", Art_Look::Selected(), 10));
    outImages.push_back(
        Art_Button(-504, "previous strip button", 30, 28, "<", Art_Look::Info(), 14));
    outImages.push_back(Art_Button(-505, "next strip button", 30, 28, ">", Art_Look::Info(), 14));
    outImages.push_back(
        Art_Button(-571, "assign menu button", 20, 31, "v", Art_Look::Info(), 11, 1));
    outImages.push_back(Art_Button(-575, "key source button", 82, 31, "", Art_Look::Info(), 11, 1));
    outImages.push_back(Art_Button(-510, "filing button", 33, 31, "F", Art_Look::Info(), 12));
    outImages.push_back({-997, "digital lock indicator", 16, 16, 2, 32,
                         [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
                         {
                             // The x follows the cell while the y is fixed, which suits pictures
                             // laid side by side; pictures set below each other would need the
                             // cell's top as well.
                             Art_Lamp(canvas, cell.left + 8, 8, 5, Art_Look::On(),
                                      picture == 1 ? 1.0f : 0.0f);
                         }});
    outImages.push_back({-567, "insert position radio button", 12, 12, 6, 32,
                         [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
                         {
                             // Pictures come in pairs of off and on. The dot depends on this
                             // alone, so pictures 0, 2 and 4 look the same, as do 1, 3 and 5.
                             const bool on = picture % 2 == 1;
                             canvas.FillCircle(cell.left + 6, 6, 5, Art_Look::PanelDark());
                             canvas.StrokeCircle(cell.left + 6, 6, 5, 1, Art_Look::Bevel());
                             if (on)
                                 canvas.FillCircle(cell.left + 6, 6, 2.5f, Art_Look::On());
                         }});
    for (const auto& [id, name] :
         {std::pair{-514, "compressor side-chain tab"}, std::pair{-515, "expander side-chain tab"}})
        outImages.push_back({id, name, 26, 109, 6, 32,
                             [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
                             {
                                 const bool on = picture % 2 == 1;
                                 // Unlike the radio button, the tab also takes its row from the
                                 // picture: picture 3 is the lit one of row 1. The six pictures
                                 // are three rows of two columns.
                                 Art_ButtonFace(canvas, Art_RectF::Of(cell).Inset(0.5f), 3,
                                                Art_RowOf(picture, 2), on, Art_Look::Info());
                                 Art_Lamp(canvas, cell.left + 13, cell.Height() / 2.0f, 4,
                                          Art_Look::Info(), on ? 1.0f : 0.0f);
                             }});

    // Knob rings.
    outImages.push_back(Art_Ring(-573, "LED ring, 15 positions", 15));
    outImages.push_back(Art_Ring(-576, "gain LED ring, 15 positions", 15));
    outImages.push_back(Art_Ring(-579, "width LED ring, 15 positions", 15));
    outImages.push_back(Art_Ring(-517, "LED ring, 16 positions", 16));
    outImages.push_back(Art_Ring(-577, "filter LED ring, 16 positions", 16));
    outImages.push_back(Art_Ring(-578, "Q LED ring, 8 positions", 8));

    // Graphs and the graphic EQ.
    outImages.push_back({-569, "EQ graph grid", 201, 186, 1, 32, EQGrid});
    outImages.push_back({-568, "dynamics graph grid", 197, 186, 1, 32, DynamicsGrid});
    // Both caps have the same size, so the one out of circuit can replace this one without a
    // shift.
    outImages.push_back({-717, "graphic EQ cap", 16, 43, 1, 32,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             GEQCap(canvas, cell, true);
                         }});
    outImages.push_back({-730, "graphic EQ cap, out of circuit", 16, 43, 1, 32,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             GEQCap(canvas, cell, false);
                         }});
    outImages.push_back({-729, "graphic EQ travel", 504, 250, 1, 32, GEQTravel});

    // Meters: the input section's (81 LEDs, 2 pixels below the background's top, 1 in from its
    // left) and the horizontal gain-reduction meters (33 LEDs).
    outImages.push_back(Meter(557, "input meter background", 15, 247, 0, true, {0, 2, 13, 245}));
    outImages.push_back(Meter(556, "input meter LEDs", 13, 243, 1, true, {}));
    outImages.push_back(Meter(800, "input meter clip LEDs", 13, 243, 2, true, {}));
    // The same scheme with a shorter strip: 1 to 14 and 2 to 148 give the 13 x 146 of the two
    // images that follow.
    outImages.push_back(Meter(725, "matrix meter background", 15, 150, 0, true, {1, 2, 14, 148}));
    outImages.push_back(Meter(726, "matrix meter LEDs", 13, 146, 1, true, {}));
    outImages.push_back(Meter(802, "matrix meter clip LEDs", 13, 146, 2, true, {}));
    outImages.push_back(
        Meter(558, "gain-reduction meter background", 103, 10, 0, false, {2, 2, 101, 8}));
    // Drawn along x with the rectangle's size of 99 x 6; being horizontal it has a single colour
    // and no level zones.
    outImages.push_back(Meter(559, "gain-reduction meter LEDs", 99, 6, 1, false, {}));
    outImages.push_back(Meter(801, "gain-reduction meter clip LEDs", 99, 6, 2, false, {}));

    // Buttons that name patches.
    outImages.push_back(PatchButton(-1037, "patchbay input button", 170, 32, true));
    outImages.push_back(PatchButton(-570, "insert button", 76, 31, true));
    outImages.push_back(PatchButton(-502, "direct out button", 57, 31, false));
    outImages.push_back(PatchButton(-629, "routing direct out button", 57, 31, false));
}
