// The Snapshots page: its background, its view tabs, the command and mode buttons, the data-type
// scope buttons, the cross-fade step buttons and the pivot marker, and the snapshot list's row
// highlights, stripes, dividers and state cells.
#include "Utilities/PngConvertor/Art_Catalogue.h"
#include "Utilities/PngConvertor/Art_Style.h"

#include <cstdint>
#include <vector>

namespace
{
// The page's ground: the panel colour with a well behind the list and one behind the scopes.
void SnapshotsGround(Art_Canvas& inCanvas, int32_t, const Plt_Rect& inCell)
{
    // The ground covers the whole page first; the wells are then painted over it, so this order
    // must stay.
    inCanvas.FillRect(inCell, Art_Look::Panel());
    // The list, the scopes, the top row, and the small MIDI and note panels.
    for (const Plt_Rect& r :
         {Plt_Rect{4, 104, 396, 434}, Plt_Rect{547, 102, 787, 441}, Plt_Rect{547, 60, 1020, 102},
          Plt_Rect{788, 109, 1020, 269}, Plt_Rect{788, 275, 1020, 441}})
    {
        // The rectangles are in page pixels. Insetting by half a pixel puts the outline on pixel
        // centres: the list's left edge moves from 4 to 4.5, and a stroke 1 pixel wide centred
        // there fills the column from 4 to 5 instead of smearing over two columns.
        inCanvas.FillRoundRect(Art_RectF::Of(r).Inset(0.5f), 6, Art_Look::PanelDark());
        // Uses the same inset and radius as the fill above, so that the outline follows the well's
        // edge; change both together.
        inCanvas.StrokeRoundRect(Art_RectF::Of(r).Inset(0.5f), 6, 1,
                                 Art_Look::Bevel().WithAlpha(0.5f));
    }
}

// A row highlight across the whole row: a tinted band with a brighter top line.
Art_Image RowHighlight(int32_t inID, const char* inName, Art_Colour inTint, float inStrength)
{
    // The tint and strength are captured by value, as the paint function stays in the returned
    // image after this call has ended.
    return {inID,
            inName,
            360,
            20,
            1,
            24,
            [inTint, inStrength](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
            {
                // The tint is mixed into the list's dark ground here, because a 24-bit picture has
                // no alpha with which to let the ground show through. A higher strength moves the
                // band further from the ground towards the tint.
                canvas.FillRect(cell, Art_Look::PanelDark().Mix(inTint, inStrength));
                // Painted after the band, since it blends the tint over the band's own first pixel
                // row.
                canvas.FillRect({cell.left, cell.top, cell.right, cell.top + 1},
                                inTint.WithAlpha(0.8f));
            }};
}

// The list's ground behind the rows: alternate rows a shade lighter.
Art_Image ListStripes(int32_t inID, const char* inName, float inShade)
{
    // The picture holds two list rows of 20 pixels, the same height as a RowHighlight, so
    // repeating it down the list gives the alternation. A change of row height has to be made in
    // both functions and in the split at 20 below.
    return {inID,
            inName,
            360,
            40,
            1,
            24,
            [inShade](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
            {
                canvas.FillRect(cell, Art_Look::PanelDark());
                // The lower half is PanelDark moved towards Panel by the shade; a shade of 0 would
                // make both rows alike.
                canvas.FillRect({cell.left, cell.top + 20, cell.right, cell.bottom},
                                Art_Look::PanelDark().Mix(Art_Look::Panel(), inShade));
            }};
}

// A small state cell of 20 x 20: picture 0 is empty, the others a mark in their colours.
Art_Image StateCell(int32_t inID, const char* inName, std::vector<Art_Colour> inMarks,
                    bool inSquare)
{
    // The picture count follows from the marks: two colours give three pictures, numbered 0 to 2,
    // with the empty one first.
    return {inID,
            inName,
            20,
            20,
            static_cast<int32_t>(inMarks.size()) + 1,
            32,
            [inMarks, inSquare](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
            {
                // The centre of the 20 x 20 cell. It is taken from the cell's corner because the
                // image holds several pictures, which do not share one origin.
                const float x = static_cast<float>(cell.left) + 10.0f;
                const float y = static_cast<float>(cell.top) + 10.0f;
                // Returning here also guards the lookup below, where picture 0 would give the
                // index -1.
                if (picture == 0)
                {
                    canvas.StrokeCircle(x, y, 3.0f, 1.0f, Art_Look::LabelDim().WithAlpha(0.4f));
                    return;
                }
                // Marks are shifted by one against pictures: in the events cell, picture 1 takes
                // LabelDim and picture 2 takes On. A picture number above the count of marks would
                // read past the end of the vector.
                const Art_Colour mark = inMarks[static_cast<size_t>(picture - 1)];
                // The square's side and the circle's diameter are both 10 pixels, so the two kinds
                // of mark have the same extent in the cell.
                if (inSquare)
                    canvas.FillRoundRect({x - 5.0f, y - 5.0f, x + 5.0f, y + 5.0f}, 2, mark);
                else
                    canvas.FillCircle(x, y, 5.0f, mark);
            }};
}

// The opaque backdrop that an enlarged MIDI or note panel stands on, with its title.
Art_Image PanelBackdrop(int32_t inID, const char* inName, const char* inTitle)
{
    // The paint function keeps the title as a bare pointer, so the text must live as long as the
    // image does. String literals, as passed by the callers below, meet this.
    return {inID,
            inName,
            477,
            339,
            1,
            32,
            [inTitle](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
            {
                // The half-pixel inset serves the outline, as in SnapshotsGround; fill and stroke
                // share this one rectangle so that they cannot drift apart.
                const Art_RectF well = Art_RectF::Of(cell).Inset(0.5f);
                canvas.FillRoundRect(well, 6, Art_Look::PanelDark());
                canvas.StrokeRoundRect(well, 6, 1, Art_Look::Bevel());
                // The title's box starts 14 pixels in from the left and top and is 106 wide and 16
                // high, so a longer title needs a wider box.
                canvas.Text(Art_Font(11, true), inTitle,
                            {cell.left + 14, cell.top + 14, cell.left + 120, cell.top + 30},
                            Art_Look::LabelDim(), eArt_Align_Left);
            }};
}

// The MIDI / plug-ins switch: the shown list's half lit (picture 0 MIDI, 1 plug-ins).
void ListSwitch(Art_Canvas& inCanvas, int32_t inPicture, const Plt_Rect& inCell)
{
    // The split is uneven: in the 130-pixel picture the first part gets 46 pixels and the second
    // 84, where the longer label goes.
    const int32_t middle = inCell.left + 46;
    const Plt_Rect halves[] = {{inCell.left, inCell.top, middle, inCell.bottom},
                               {middle, inCell.top, inCell.right, inCell.bottom}};
    const char* labels[] = {"MIDI", "PLUG-INS"};
    for (int32_t half = 0; half < 2; ++half)
    {
        // The face is drawn before its label, and the colour it returns is the one the label must
        // use to suit the lit or unlit state. With picture 1, the second half compares equal and
        // is lit.
        const Art_Colour label =
            Art_ButtonFace(inCanvas, Art_RectF::Of(halves[half]).Inset(1.0f), 4, eArt_Row_Normal,
                           half == inPicture, Art_Look::Info());
        // The label gets the full half, not the inset face; both share the same centre, so the
        // text stays in the middle of the button.
        Art_Label(inCanvas, labels[half], halves[half], label, 10);
    }
}

// One row of the button tables below, filled by position, so the field order must not change
// without the tables. The colour and the text size are not stored here but chosen in the loops
// that read the rows.
struct SnapshotButton
{
    int32_t id;
    const char* name;
    int32_t width;
    int32_t height;
    const char* label;
    int32_t statesPerRow;
};
} // namespace

void Art_AddSnapshotsPage(std::vector<Art_Image>& outImages)
{
    // The background is a single picture, and SnapshotsGround's fixed rectangles fit this size of
    // 1024 x 675; they do not follow a change of it.
    outImages.push_back({-114, "Snapshots page background", 1024, 675, 1, 24, SnapshotsGround});

    // The command and mode buttons; two columns (off, pressed) or three (off and two blink
    // phases).
    const SnapshotButton buttons[] = {
        {-996, "snapshots main view tab", 150, 40, "SNAPSHOTS", 2},
        {-995, "global snapshot safe tab", 150, 40, "GLOBAL SAFE", 3},
        {-986, "snapshot preview button", 130, 40, "PREVIEW", 3},
        {-426, "snapshot recall button", 130, 40, "RECALL", 2},
        {-427, "snapshot store button", 130, 40, "STORE", 2},
        {-425, "snapshot update button", 130, 35, "UPDATE", 3},
        {-983, "snapshot edit button", 130, 40, "EDIT", 2},
        {-987, "snapshot absolute edit button", 65, 40, "ABSOLUTE", 3},
        {-988, "snapshot relative edit button", 65, 40, "RELATIVE", 3},
        {-428, "snapshot undo button", 130, 40, "UNDO", 2},
        {-424, "snapshot new button", 63, 40, "NEW", 2},
        {-423, "snapshot duplicate button", 63, 40, "DUPLICATE", 2},
        {-430, "snapshot clear button", 63, 36, "CLEAR", 2},
        {-429, "snapshot delete button", 63, 36, "DELETE", 2},
        {-432, "data scope all button", 114, 40, "ALL", 2},
        {-433, "data scope none button", 114, 40, "NONE", 2},
        {-435, "previous snapshot button", 48, 36, "PREV", 2},
        {-436, "next snapshot button", 48, 36, "NEXT", 2},
        {-434, "chase MTC button", 130, 34, "CHASE MTC", 2},
        {-451, "cross-fade increase button", 27, 20, "+", 2},
        {-452, "cross-fade decrease button", 27, 20, "-", 2},
        {-449, "snapshot MIDI hex button", 31, 28, "HEX", 2},
        {-448, "snapshot MIDI add button", 31, 28, "ADD", 2},
    };
    for (const SnapshotButton& b : buttons)
    {
        // Narrow buttons get smaller text: DUPLICATE on 63 pixels is set at 9, RECALL on 130 at
        // 12. The table has no widths between 66 and 113, so the exact limit of 70 is not critical
        // today.
        const int32_t text = b.width < 70 ? 9 : 12;
        outImages.push_back(Art_Button(b.id, b.name, b.width, b.height, b.label,
                                       Art_Look::Selected(), text, b.statesPerRow));
    }

    // The data-type scope buttons: latching, two columns (off, on).
    const SnapshotButton scopes[] = {
        {-913, "scope preamp button", 58, 40, "PREAMP", 2},
        {-414, "scope EQ button", 58, 40, "EQ", 2},
        {-413, "scope dynamics button", 58, 40, "DYN", 2},
        {-412, "scope monitor aux button", 116, 40, "MON AUX", 2},
        {-411, "scope FX aux button", 116, 40, "FX AUX", 2},
        {-650, "scope plug-ins button", 116, 40, "PLUG-INS", 2},
        {-420, "scope pan button", 58, 40, "PAN", 2},
        {-415, "scope fader button", 116, 40, "FADER", 2},
        {-419, "scope mute button", 116, 40, "MUTE", 2},
        {-418, "scope MIDI button", 58, 40, "MIDI", 2},
        {-410, "scope VCA button", 58, 40, "VCA", 2},
        {-1151, "scope wide VCA button", 116, 40, "VCA", 2},
        {-896, "scope name button", 58, 40, "NAME", 2},
        {-907, "scope bus button", 58, 40, "BUS", 2},
        {-909, "scope input button", 58, 40, "IN", 2},
        {-911, "scope output button", 58, 40, "OUT", 2},
        {-908, "scope hardware insert button", 58, 40, "H/W", 2},
        {-910, "scope matrix button", 58, 40, "MATRIX", 2},
        {-1114, "scope wide matrix button", 116, 40, "MATRIX", 2},
        {-912, "scope personal mix button", 58, 40, "ZK", 2},
        {-982, "scope delay button", 58, 40, "DELAY", 2},
    };
    // The same split by width with a slightly larger small size: the scope buttons are 58 or 116
    // pixels wide, which gives 10 and 12. These are lit in the On colour, where the command
    // buttons use Selected.
    for (const SnapshotButton& b : scopes)
        outImages.push_back(Art_Button(b.id, b.name, b.width, b.height, b.label, Art_Look::On(),
                                       b.width < 70 ? 10 : 12, b.statesPerRow));

    outImages.push_back(
        Art_LampButton(-447, "snapshot MIDI record button", 31, 28, Art_Look::Alarm()));
    // Two pictures, matching the two halves that ListSwitch compares with its picture number.
    outImages.push_back({-652, "snapshot MIDI and plug-ins switch", 130, 24, 2, 32, ListSwitch});
    outImages.push_back(PanelBackdrop(-445, "snapshot MIDI panel backdrop", ""));
    outImages.push_back(PanelBackdrop(-446, "snapshot note panel backdrop", "NOTE"));
    // The MIDI message editor's kind and channel buttons, opaque: their menus' text lies on them.
    for (Art_Image button :
         {Art_Button(793, "MIDI kind button", 124, 27, "", Art_Look::Info(), 10, 1),
          Art_Button(794, "MIDI channel button", 40, 27, "", Art_Look::Info(), 10, 1)})
    {
        // The loop variable is a copy because the elements of a braced list are const; the depth
        // is changed on the copy, which is then stored. It has to be set before the push.
        button.bitsPerPixel = 24;
        outImages.push_back(button);
    }

    outImages.push_back({-984, "propagate overlay", 974, 569, 1, 32,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             // A stroke 3 pixels wide centred 2 pixels in spans 0.5 to 3.5, so it
                             // is not clipped at the picture's edge. The inside is left unpainted,
                             // as this image lies over other content.
                             canvas.StrokeRoundRect(Art_RectF::Of(cell).Inset(2), 8, 3,
                                                    Art_Look::Selected().WithAlpha(0.8f));
                         }});
    outImages.push_back({-1035, "pivot marker", 9, 20, 1, 32,
                         [](Art_Canvas& canvas, int32_t, const Plt_Rect& cell)
                         {
                             const int32_t x = cell.left;
                             const int32_t y = cell.top;
                             // A triangle that points right, its tip at (8, 10) in the 9 x 20
                             // cell, so the tip marks the middle of the height.
                             canvas.Polygon({{x + 1, y + 4}, {x + 8, y + 10}, {x + 1, y + 16}},
                                            Art_Look::Selected());
                         }});

    // The list: target, current, both and selected highlights in two sets (without and with
    // the time column), and the stripes behind the rows.
    outImages.push_back(RowHighlight(663, "snapshot row target", Art_Look::Info(), 0.55f));
    outImages.push_back(RowHighlight(664, "snapshot row current", Art_Look::On(), 0.45f));
    outImages.push_back(RowHighlight(665, "snapshot row target and current",
                                     Art_Look::Info().Mix(Art_Look::On(), 0.5f), 0.6f));
    outImages.push_back(RowHighlight(666, "snapshot row selected", Art_Look::Info(), 0.25f));
    // The timed set repeats the four states with each strength lowered by 0.05. Its ids do not run
    // in step with 663 to 666: target and current is 441 and selected is 439, so an id cannot be
    // found by adding a fixed offset.
    outImages.push_back(RowHighlight(437, "snapshot timed row target", Art_Look::Info(), 0.5f));
    outImages.push_back(RowHighlight(438, "snapshot timed row current", Art_Look::On(), 0.4f));
    outImages.push_back(RowHighlight(441, "snapshot timed row target and current",
                                     Art_Look::Info().Mix(Art_Look::On(), 0.5f), 0.55f));
    outImages.push_back(RowHighlight(439, "snapshot timed row selected", Art_Look::Info(), 0.2f));
    outImages.push_back(ListStripes(-662, "snapshot list stripes", 0.25f));
    outImages.push_back(ListStripes(-440, "snapshot timed list stripes", 0.3f));

    // The row's cells.
    outImages.push_back(
        StateCell(-1032, "snapshot events cell", {Art_Look::LabelDim(), Art_Look::On()}, false));
    // A single colour makes two pictures, empty and marked; the events cell above is the one with
    // three.
    outImages.push_back(StateCell(-442, "snapshot MIDI cell", {Art_Look::Info()}, true));
    outImages.push_back(
        StateCell(-443, "snapshot time-code trigger cell", {Art_Look::On()}, false));
    outImages.push_back(StateCell(-1150, "snapshot tempo scope cell", {Art_Look::On()}, false));
    outImages.push_back(StateCell(-1168, "snapshot marker cell", {Art_Look::Selected()}, true));
    outImages.push_back(StateCell(-1033, "snapshot lock cell", {Art_Look::Alarm()}, true));
    // Dividers: plain, current, target, target and current, selected.
    outImages.push_back(
        {-1169, "snapshot row divider", 3, 20, 5, 32,
         [](Art_Canvas& canvas, int32_t picture, const Plt_Rect& cell)
         {
             // Indexed directly by picture, so the number of colours must equal the picture count
             // of 5 given above. Pictures 2 and 4, target and selected, come out in the same
             // colour.
             const Art_Colour colours[] = {Art_Look::Bevel(), Art_Look::On(), Art_Look::Info(),
                                           Art_Look::Info().Mix(Art_Look::On(), 0.5f),
                                           Art_Look::Info()};
             // Fills the middle one of the 3 columns from row 2 to row 17, which leaves a gap
             // between the dividers of neighbouring rows.
             canvas.FillRect({cell.left + 1, cell.top + 2, cell.left + 2, cell.bottom - 2},
                             colours[picture].WithAlpha(0.7f));
         }});
}
