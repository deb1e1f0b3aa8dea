// The global snapshot-safe view: its ground, tabs and switches, and the recall-safe panels' cells,
// crosshair, slanted scope headers with their hit mask, strip-group tabs and summary images.
#include "Utilities/PngConvertor/Art_Catalogue.h"
#include "Utilities/PngConvertor/Art_Style.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// The headers slant up to the right: a label starts over its own column at the bottom and ends
// two columns further right at the top.
constexpr int32_t cSafeHeaderWidth = 60;
constexpr int32_t cSafeHeaderHeight = 66;
// The shift of two 20-pixel columns is spread over the 64 rows between the shape's bottom and top
// edges. The letter steps in SafeSlantedLabel (34 across for 54 up) follow nearly the same slope,
// so changing the slant or the height means adjusting them too.
constexpr float cSafeHeaderSlant = 40.0f;

// The parallelogram of a header, one column wide, inside a picture cell.
std::vector<std::pair<float, float>> SafeHeaderShape(const Plt_Rect& inCell, float inInset)
{
    // With no inset the base runs from left + 2 to left + 21. That is 19 pixels of a 20-pixel
    // column, which leaves a one-pixel gap between neighbouring headers.
    const float x = static_cast<float>(inCell.left) + 2.0f;
    const float bottom = static_cast<float>(inCell.bottom) - 1.0f;
    const float top = static_cast<float>(inCell.top) + 1.0f;
    // The corners go round the outline: bottom left, bottom right, top right, top left. The inset
    // only narrows the shape sideways, while the top and bottom edges stay where they are.
    return {{x + inInset, bottom},
            {x + 19.0f - inInset, bottom},
            {x + 19.0f + cSafeHeaderSlant - inInset, top},
            {x + cSafeHeaderSlant + inInset, top}};
}

// The label written letter by letter along the slant.
void SafeSlantedLabel(Art_Canvas& inCanvas, const std::string& inText, const Plt_Rect& inCell,
                      const Art_Colour& inColour)
{
    const Plt_Font& font = Art_Font(9, true);
    const int32_t steps = static_cast<int32_t>(inText.size());
    for (int32_t i = 0; i < steps; ++i)
    {
        // The letters share a fixed run, so longer labels are packed more tightly. The integer
        // division rounds each step down: the three letters of "PRE" stand 8, 19 and 30 pixels
        // from the left edge, with baselines 6, 24 and 42 above the bottom. Dividing by the letter
        // count, not by one less, makes the last letter stop short of the full run and leaves room
        // for its own width.
        const int32_t x = inCell.left + 8 + i * 34 / std::max(steps, 1);
        const int32_t baseline = inCell.bottom - 6 - i * 54 / std::max(steps, 1);
        inCanvas.Glyphs(font, inText.substr(static_cast<size_t>(i), 1), x, baseline, inColour,
                        inCell);
    }
}

Art_Image SafeHeader(int32_t inID, const char* inLabel)
{
    // The drawer runs after this function has returned, so it captures its own copy of the text
    // instead of the caller's pointer.
    const std::string label = inLabel;
    return {inID,
            std::string("recall safe header ") + inLabel,
            cSafeHeaderWidth,
            cSafeHeaderHeight,
            2,
            32,
            [label](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
            {
                const Art_Colour face = picture == 1
                                            ? Art_Look::Info().Mix(Art_Look::PanelLight(), 0.3f)
                                            : Art_Look::PanelLight();
                // The half-pixel inset keeps the face inside the header mask, which uses the same
                // shape with no inset. The face has to come first because the letters are painted
                // over it.
                canvas.PolygonF(SafeHeaderShape(cell, 0.5f), face);
                SafeSlantedLabel(canvas, label, cell,
                                 picture == 1 ? Art_Colour::Hex(0xFFFFFF) : Art_Look::Label());
            }};
}

// A summary cell: pictures 3-5 some, all and none; 6-8 the same highlighted.
Art_Image SafeSummaryCells(int32_t inID, const char* inName)
{
    return {
        inID,
        inName,
        20,
        20,
        9,
        32,
        [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
        {
            // Pictures 0 to 2 exist only to keep the numbering, and nothing is drawn in them.
            if (picture < 3)
                return;
            // The state repeats every three pictures: picture 7 gives (7 - 3) % 3 = 1, the full
            // square for all, and is highlighted because it is 6 or above.
            const int32_t state = (picture - 3) % 3;
            const bool highlighted = picture >= 6;
            const float x = static_cast<float>(cell.left) + 9.5f;
            const float y = static_cast<float>(cell.top) + 9.5f;
            // The highlight goes down before the mark, so the mark keeps its full colour on top of
            // the translucent fill.
            if (highlighted)
                canvas.FillRect({cell.left + 1, cell.top + 1, cell.right - 2, cell.bottom - 2},
                                Art_Look::Info().WithAlpha(0.35f));
            const Art_Colour mark = Art_Look::Selected();
            // All is a filled square, some is a flat dash 3 pixels high, and none is a dim outline
            // of the same size as the square, so the three differ in shape as well as in colour.
            if (state == 1)
                canvas.FillRoundRect({x - 5, y - 5, x + 5, y + 5}, 2, mark);
            else if (state == 0)
                canvas.FillRoundRect({x - 5, y - 1.5f, x + 5, y + 1.5f}, 1, mark);
            else
                canvas.StrokeRoundRect({x - 5, y - 5, x + 5, y + 5}, 2, 1, Art_Look::LabelDim());
        }};
}

Art_Image SafeGround()
{
    return {-950,
            "global snapshot safe ground",
            1024,
            619,
            1,
            24,
            [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
            {
                // The panel covers the whole cell first, because the half-transparent bevels below
                // blend with what is already painted.
                canvas.FillRect(cell, Art_Look::Panel());
                // The wells and the captions are given in the picture's own coordinates, not
                // relative to the cell. That holds as long as this image has a single picture
                // starting at the origin.
                for (const Plt_Rect& r : {Plt_Rect{4, 48, 396, 562}, Plt_Rect{398, 96, 1022, 613}})
                {
                    canvas.FillRoundRect(Art_RectF::Of(r).Inset(0.5f), 6, Art_Look::PanelDark());
                    canvas.StrokeRoundRect(Art_RectF::Of(r).Inset(0.5f), 6, 1,
                                           Art_Look::Bevel().WithAlpha(0.5f));
                }
                Art_Label(canvas, "MIDI SAFE", {660, 38, 760, 50}, Art_Look::Label(), 10);
                Art_Label(canvas, "PLUG-IN SAFE", {760, 38, 860, 50}, Art_Look::Label(), 10);
            }};
}

Art_Image SafeUndoRedo()
{
    return {-990,
            "recall safe undo redo",
            120,
            40,
            12,
            32,
            [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
            {
                // Four columns by three rows make the 12 pictures. Columns 0 and 1 are undo, 2 and
                // 3 are redo, and the odd column of each pair passes true to the button face.
                // Picture 7, for example, is column 3 of the second row: redo with the flag set.
                const int32_t column = picture % 4;
                const Art_Colour text =
                    Art_ButtonFace(canvas, Art_RectF::Of(cell).Inset(0.5f), 2,
                                   Art_RowOf(picture, 4), column % 2 == 1, Art_Look::Info());
                // The face returns the text colour that suits its state, so it has to be drawn
                // before the label.
                Art_Label(canvas, column < 2 ? "UNDO SAFE" : "REDO SAFE", cell, text, 11);
            }};
}
} // namespace

void Art_AddRecallSafe(std::vector<Art_Image>& outImages)
{
    outImages.push_back(SafeGround());
    outImages.push_back(Art_Button(-1017, "global safe inputs tab", 150, 40, "INPUT STRIPS",
                                   Art_Look::Selected(), 12, 2));
    outImages.push_back(Art_Button(-1016, "global safe outputs tab", 150, 40, "OUTPUT STRIPS",
                                   Art_Look::Selected(), 12, 2));
    outImages.push_back(
        Art_Button(-1013, "recall safe switch", 120, 40, "RECALL SAFE", Art_Look::On(), 11, 2));
    outImages.push_back(SafeUndoRedo());
    outImages.push_back(
        Art_Button(-628, "routemaps filing button", 40, 40, "F", Art_Look::Info(), 12, 1));

    // The strip-group tabs: input side, then output side in bit order.
    const struct
    {
        // The numbers follow no regular step, so each tab carries its own next to its label.
        int32_t id;
        const char* label;
    } tabs[] = {{-1005, "CH"},  {-1006, "FX"},  {-1008, "MAIN"}, {-1010, "ZK"},
                {-1009, "MTX"}, {-1004, "AUX"}, {-1007, "GRP"},  {-1003, "VCA"}};
    // The joined name is a temporary that lives only until the end of this statement, so a pointer
    // to it must not be kept beyond the call.
    for (const auto& tab : tabs)
        outImages.push_back(Art_Button(tab.id,
                                       (std::string("recall safe tab ") + tab.label).c_str(), 40,
                                       60, tab.label, Art_Look::Selected(), 10, 2));

    // The grid: safe mark, and the crosshair that every grid shares (the patchbays' too): bars as
    // large as the visible grid, hover cell.
    outImages.push_back({-971, "recall safe mark", 20, 20, 1, 32,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             canvas.FillRoundRect(Art_RectF::Of(cell).Inset(4.5f), 2,
                                                  Art_Look::Selected());
                         }});
    // At 20 pixels a cell, the row bar spans 20 columns and the column bar below spans 21 rows. A
    // grid with a different visible size needs both lengths changed.
    outImages.push_back({-617, "recall safe hover row bar", 400, 20, 1, 32,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             canvas.FillRect(cell, Art_Look::Info().WithAlpha(0.22f));
                         }});
    outImages.push_back({-619, "recall safe hover column bar", 20, 420, 1, 32,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             canvas.FillRect(cell, Art_Look::Info().WithAlpha(0.22f));
                         }});
    outImages.push_back({-618, "recall safe hover cell", 20, 20, 1, 32,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             // Only an outline is drawn, so a safe mark in the hovered cell stays
                             // visible inside it.
                             canvas.StrokeRoundRect(Art_RectF::Of(cell).Inset(1.5f), 2, 2,
                                                    Art_Colour::Hex(0xFFFFFF, 0.9f));
                         }});

    // The strip names: hover highlight and the stereo mark (normal, hovered, target).
    outImages.push_back({-1018, "recall safe row highlight", 96, 20, 1, 32,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             canvas.FillRect({cell.left, cell.top + 1, cell.right, cell.bottom - 2},
                                             Art_Look::Info().WithAlpha(0.3f));
                         }});
    outImages.push_back({-969, "recall safe stereo mark", 10, 18, 3, 32,
                         [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
                         {
                             // The picture number indexes this array directly, so it needs one
                             // colour for each of the image's three pictures. Raising the picture
                             // count without adding a colour would read past the end.
                             const Art_Colour colours[] = {Art_Look::LabelDim(),
                                                           Art_Colour::Hex(0xFFFFFF),
                                                           Art_Look::PanelDark()};
                             const float x = static_cast<float>(cell.left) + 5.0f;
                             const float y = static_cast<float>(cell.top) + 9.0f;
                             // Two rings of radius 2.5, moved 1.5 to either side of the centre,
                             // overlap and reach from 1 to 9 across the 10-pixel cell.
                             canvas.StrokeCircle(x - 1.5f, y, 2.5f, 1, colours[picture]);
                             canvas.StrokeCircle(x + 1.5f, y, 2.5f, 1, colours[picture]);
                         }});

    // Summaries; the Safe switches use the strips overview's automation-safe button.
    outImages.push_back(SafeSummaryCells(-970, "recall safe all strips cells"));
    outImages.push_back(SafeSummaryCells(-1019, "recall safe all types cells"));
    outImages.push_back(Art_Button(-1021, "recall safe all switches button", 22, 20, "S",
                                   Art_Look::Alarm(), 10, 3));
    outImages.push_back(Art_Button(-1020, "recall safe all types button", 20, 20, "A",
                                   Art_Look::Selected(), 10, 3));

    // The headers: one per scope, the closing edge, and the mask of one label's slant.
    const struct
    {
        int32_t id;
        const char* label;
    } headers[] = {{-1028, "SRC"},   {-951, "PRE"},   {-977, "EQ IN"}, {-957, "EQ"},
                   {-954, "MON"},    {-953, "FX"},    {-964, "PAN"},   {-967, "FADER"},
                   {-961, "MUTE"},   {-966, "MEMB"},  {-962, "NAME"},  {-955, "BUS"},
                   {-959, "IN"},     {-963, "OUT"},   {-958, "H/W"},   {-960, "MIX"},
                   {-980, "HPF"},    {-976, "DELAY"}, {-979, "GT IN"}, {-978, "GATE"},
                   {-975, "CMP IN"}, {-974, "COMP"},  {-973, "SENDS"}, {-1029, "USER"}};
    // Every scope gets the same two pictures and differs only in number and text, so a new scope
    // needs just a row in the table.
    for (const auto& header : headers)
        outImages.push_back(SafeHeader(header.id, header.label));
    outImages.push_back(
        {-1014, "recall safe header end", cSafeHeaderWidth, cSafeHeaderHeight, 2, 32,
         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
         {
             // This line runs along the left side of SafeHeaderShape without inset, as if one more
             // header followed, and so closes the row on the right. It has to change together with
             // that shape. Both pictures come out the same, since the picture number is not used.
             const float x = static_cast<float>(cell.left) + 2.0f;
             canvas.Line(x, static_cast<float>(cell.bottom) - 1.0f, x + cSafeHeaderSlant,
                         static_cast<float>(cell.top) + 1.0f, 1, Art_Look::Bevel());
         }});
    outImages.push_back(
        {-952, "recall safe header mask", cSafeHeaderWidth, cSafeHeaderHeight, 1, 32,
         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
         {
             // A header cell is 60 pixels wide but stands over a 20-pixel column, so neighbouring
             // cells overlap and a plain rectangle cannot tell which label is meant. Using the
             // shape the headers are drawn with keeps the mask in step with them.
             canvas.PolygonF(SafeHeaderShape(cell, 0.0f), Art_Colour::Hex(0xFFFFFF));
         }});
}
