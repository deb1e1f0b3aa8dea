// The Filing page: the grounds of its tabs (wells behind the two lists, the description and the
// comment, the button groups on the Save tab), its tab strip, and the show buttons.
#include "Utilities/PngConvertor/Art_Catalogue.h"
#include "Utilities/PngConvertor/Art_Style.h"

#include <initializer_list>

namespace
{
// Draws the Filing page's backgrounds, diagrams and buttons and appends them to the caller's image
// list. The tab grounds are painted in two steps: Wells fills the cell and lays sunken fields on
// it, then the captions go on top, so that order must be kept. The transfer diagrams share one
// table of boxes and differ in which box is lit. Art_AddFilingPage is the entry point; it adds the
// grounds, tabs and buttons itself and leaves the Transfer tab and the floating window to two
// helpers.
void Wells(Art_Canvas& inCanvas, const Plt_Rect& inCell, std::initializer_list<Plt_Rect> inWells)
{
    inCanvas.FillRect(inCell, Art_Look::Panel());
    // The rectangles are used as they stand, with no shift by inCell, so callers give them in
    // canvas coordinates. Where two overlap, the later one covers the earlier.
    for (const Plt_Rect& r : inWells)
    {
        inCanvas.FillRoundRect(Art_RectF::Of(r), 6, Art_Look::PanelDark());
        // The inset of half a pixel keeps a line one pixel wide inside the filled shape; centred
        // on the edge itself, it would be spread over two pixels.
        inCanvas.StrokeRoundRect(Art_RectF::Of(r).Inset(0.5f), 6, 1,
                                 Art_Look::Bevel().WithAlpha(0.5f));
    }
}

// Must run after Wells, whose fill of the whole cell would wipe out the text. Three captions are
// fixed; the comment's moves, because its well stands at a different height on the Save tab.
void Captions(Art_Canvas& inCanvas, int32_t inCommentTop)
{
    Art_Label(inCanvas, "SHOW FOLDERS", {11, 68, 273, 90}, Art_Look::LabelDim(), 12);
    Art_Label(inCanvas, "SHOW FILES", {326, 68, 588, 90}, Art_Look::LabelDim(), 12);
    Art_Label(inCanvas, "DESCRIPTION", {650, 72, 1005, 94}, Art_Look::LabelDim(), 12);
    // The band is 22 pixels high: an inCommentTop of 381 puts it from 357 to 379, and 361 puts it
    // from 337 to 359.
    Art_Label(inCanvas, "COMMENT", {650, inCommentTop - 24, 1005, inCommentTop - 2},
              Art_Look::LabelDim(), 12);
}

// The Load and History tabs: lists of 519 rows' height, the Load button under the files.
void LoadGround(Art_Canvas& inCanvas, int32_t, const Plt_Rect& inCell)
{
    // The two list wells are 527 pixels high, 8 more than the rows take. They end at 617, which
    // leaves 58 pixels of the ground below them.
    Wells(inCanvas, inCell,
          {Plt_Rect{6, 90, 298, 617}, Plt_Rect{321, 90, 613, 617}, Plt_Rect{644, 94, 1011, 326},
           Plt_Rect{644, 377, 1011, 609}, Plt_Rect{640, 620, 1020, 670}});
    Captions(inCanvas, 381);
}

// The Save tab: shorter lists above the two button groups.
void SaveGround(Art_Canvas& inCanvas, int32_t, const Plt_Rect& inCell)
{
    // The lists end 40 pixels higher than on the Load tab. The description and comment wells lose
    // 20 pixels each, 212 in place of 232, so the comment well starts 20 higher; that is why
    // Captions gets 361 here and 381 there. The last well is the same on both tabs.
    Wells(inCanvas, inCell,
          {Plt_Rect{6, 90, 298, 577}, Plt_Rect{321, 90, 613, 577}, Plt_Rect{644, 94, 1011, 306},
           Plt_Rect{644, 357, 1011, 569}, Plt_Rect{640, 620, 1020, 670}});
    Captions(inCanvas, 361);
}

// The Transfer tab: the console's own disk on the left, the diagram in the middle, the external
// volume on the right.
void TransferGround(Art_Canvas& inCanvas, int32_t, const Plt_Rect& inCell)
{
    Wells(inCanvas, inCell,
          {Plt_Rect{6, 60, 300, 669}, Plt_Rect{312, 70, 712, 669}, Plt_Rect{724, 50, 1018, 669}});
    // This caption lies inside the left well, which spans 60 to 669, so it would be hidden if
    // drawn before the wells. The one for the external volume stands above its well, which starts
    // at 50.
    Art_Label(inCanvas, "CONSOLE", {6, 150, 300, 180}, Art_Look::LabelDim(), 12);
    Art_Label(inCanvas, "EXTERNAL VOLUME", {724, 18, 1018, 48}, Art_Look::LabelDim(), 12);
}

// The eight boxes of the transfer kinds, in the diagram's coordinates, with their labels.
struct TransferBox
{
    // Measured from the top left corner of the diagram; TransferDiagram adds the cell's position.
    Plt_Rect mRect;
    const char* mLabel;
};
// A box's place in this table is its kind number, and the list of IDs in AddTransferTab follows
// the same order. The boxes reach to 384 and 410, which is the size given to the diagram's image,
// so a box beyond that needs a larger image.
constexpr TransferBox cTransferBoxes[] = {{{0, 0, 384, 50}, "CONSOLE"},
                                          {{0, 70, 120, 130}, "SETTINGS"},
                                          {{132, 70, 252, 150}, "SHOW FOLDER"},
                                          {{264, 70, 384, 150}, "PRESET FOLDER"},
                                          {{145, 170, 252, 220}, "SHOW"},
                                          {{277, 170, 384, 220}, "BUILT-IN PRESET"},
                                          {{277, 265, 384, 315}, "PLUG-IN PRESET"},
                                          {{277, 360, 384, 410}, "SCOPE SET"}};

// The diagram with one kind's box lit.
Art_Image TransferDiagram(int32_t inID, int32_t inKind)
{
    // inKind indexes the table without a check and must be from 0 to 7. The lit box's label
    // completes the image's name, for example "transfer diagram SHOW" for kind 4.
    return {inID,
            std::string("transfer diagram ") + cTransferBoxes[inKind].mLabel,
            384,
            410,
            1,
            32,
            [inKind](Art_Canvas& inCanvas, int32_t, const Plt_Rect& inCell)
            {
                int32_t kind = 0;
                for (const TransferBox& box : cTransferBoxes)
                {
                    // Compares first and counts up afterwards, so kind is the index of the current
                    // box, and one box is lit in each diagram.
                    const bool lit = kind++ == inKind;
                    const Plt_Rect r{inCell.left + box.mRect.left, inCell.top + box.mRect.top,
                                     inCell.left + box.mRect.right, inCell.top + box.mRect.bottom};
                    inCanvas.FillRoundRect(Art_RectF::Of(r), 6,
                                           lit ? Art_Look::Selected() : Art_Look::PanelLight());
                    inCanvas.StrokeRoundRect(Art_RectF::Of(r).Inset(0.5f), 6, 1, Art_Look::Bevel());
                    // The lit box has a bright ground, so its text changes to the dark panel
                    // colour to stay readable.
                    Art_Label(inCanvas, box.mLabel, r,
                              lit ? Art_Look::PanelDark() : Art_Look::Label(), 11);
                }
            }};
}

// The floating filing window's pieces: a frame of corners and edges long enough for the largest
// window, the list's ground and track, the folder label, the headers and the buttons.
Art_Image Plain(int32_t inID, const char* inName, int32_t inWidth, int32_t inHeight,
                Art_Colour inColour)
{
    return {inID,
            inName,
            inWidth,
            inHeight,
            1,
            24,
            [inColour](Art_Canvas& inCanvas, int32_t, const Plt_Rect& inCell)
            {
                // One flat fill with no border, so that pieces of the same colour can be set side
                // by side without a line between them.
                inCanvas.FillRect(inCell, inColour);
            }};
}

void AddFilingWindow(std::vector<Art_Image>& outImages)
{
    // Four corners of 12 by 12 pixels and four edges 12 pixels thick. The IDs do not follow the
    // order of the pieces, so take them from the names and not by counting on.
    const struct
    {
        int32_t id;
        const char* name;
        int32_t width;
        int32_t height;
    } frame[] = {
        {686, "filing window top left", 12, 12},    {685, "filing window top right", 12, 12},
        {680, "filing window bottom left", 12, 12}, {681, "filing window bottom right", 12, 12},
        {682, "filing window top edge", 360, 12},   {687, "filing window bottom edge", 360, 12},
        {684, "filing window left edge", 12, 676},  {683, "filing window right edge", 12, 676}};
    // The eight pieces share one colour, which makes the frame look like a single piece.
    for (const auto& piece : frame)
        outImages.push_back(
            Plain(piece.id, piece.name, piece.width, piece.height, Art_Look::PanelLight()));
    outImages.push_back({-869, "filing window list ground", 302, 502, 1, 24,
                         [](Art_Canvas& inCanvas, int32_t, const Plt_Rect& inCell)
                         {
                             inCanvas.FillRect(inCell, Art_Look::PanelDark());
                         }});
    outImages.push_back(Plain(688, "filing window scroll track", 22, 510, Art_Look::Panel()));
    // The alignment is given here to set the text to the left; the Transfer tab's captions leave
    // it to the default.
    outImages.push_back(
        Art_Caption(-691, "filing window folder label", 56, 22, "FOLDER", 10, eArt_Align_Left));
    outImages.push_back(Plain(-692, "filing window header end", 8, 26, Art_Look::Bevel()));
    outImages.push_back(
        Art_Panel(-693, "filing window presets header", 320, 26, "PRESETS", Art_Look::Info()));
    outImages.push_back(Art_Panel(-699, "filing window route maps header", 320, 26, "ROUTE MAPS",
                                  Art_Look::Info()));
    outImages.push_back(
        Art_Button(-695, "filing window save button", 80, 32, "SAVE", Art_Look::On(), 12, 2));
    outImages.push_back(
        Art_Button(-698, "filing window load button", 80, 32, "LOAD", Art_Look::On(), 12, 2));
    outImages.push_back(Art_Button(-694, "filing window cancel button", 80, 32, "CANCEL",
                                   Art_Look::Alarm(), 12, 2));
    outImages.push_back(
        Art_Button(-696, "filing window close button", 28, 22, "X", Art_Look::Alarm(), 12, 2));
    outImages.push_back(
        Art_LampButton(-700, "filing window grip", 22, 22, Art_Look::LabelDim(), 2));
    // The empty label leaves the face clear, as with the choosers of the Transfer tab.
    outImages.push_back(
        Art_Button(-697, "filing window folder drop-down", 200, 24, "", Art_Look::Info(), 12, 1));
}

void AddTransferTab(std::vector<Art_Image>& outImages)
{
    // In the order of cTransferBoxes: the fifth ID, -314, belongs to kind 4 and lights the SHOW
    // box. Swapping two entries would light the wrong box for both IDs.
    const int32_t diagrams[] = {-315, -895, -318, -316, -314, -319, -323, -981};
    // The 8 is the length of both the ID list and the box table; a new kind needs an entry in each
    // and a higher limit here.
    for (int32_t kind = 0; kind < 8; ++kind)
        outImages.push_back(TransferDiagram(diagrams[kind], kind));
    // The choosers: a face that the chosen entry's name is written on.
    outImages.push_back(
        Art_Button(-917, "transfer volume chooser", 230, 38, "", Art_Look::Info(), 12, 1));
    outImages.push_back(
        Art_Button(-918, "transfer console chooser", 212, 38, "", Art_Look::Info(), 12, 1));
    outImages.push_back(
        Art_Button(-916, "transfer folder chooser", 187, 38, "", Art_Look::Info(), 12, 1));
    outImages.push_back(Art_Caption(-393, "transfer console icon", 72, 39, "CONSOLE", 10));
    // The two folder icons look the same but have separate IDs, one for the volume and one for the
    // console.
    outImages.push_back(Art_Caption(-392, "transfer volume folder icon", 72, 39, "FOLDER", 10));
    outImages.push_back(Art_Caption(-394, "transfer console folder icon", 72, 39, "FOLDER", 10));
    outImages.push_back({-867, "transfer list background", 286, 384, 1, 24,
                         [](Art_Canvas& inCanvas, int32_t, const Plt_Rect& inCell)
                         {
                             // The cell itself is the only well, so the panel colour underneath
                             // remains visible just at the rounded corners.
                             Wells(inCanvas, inCell, {inCell});
                         }});
    outImages.push_back(
        Art_Button(-386, "transfer export button", 125, 80, "EXPORT", Art_Look::On(), 14, 2));
    outImages.push_back(
        Art_Button(-388, "transfer sync button", 125, 80, "SYNC", Art_Look::Selected(), 14, 2));
    outImages.push_back(
        Art_Button(-389, "transfer import button", 125, 80, "IMPORT", Art_Look::On(), 14, 2));
}
} // namespace

// Appends the whole page to outImages: what the tabs share and the Load button first, then the
// Transfer tab's pieces, then the floating window's.
void Art_AddFilingPage(std::vector<Art_Image>& outImages)
{
    // The three ground functions are passed as painters directly, so their parameters must keep
    // matching the canvas, picture number and cell that the lambdas elsewhere take. They ignore
    // the picture number, as there is one picture.
    outImages.push_back({-865, "filing load tab background", 1024, 675, 1, 24, LoadGround});
    outImages.push_back({-866, "filing save tab background", 1024, 675, 1, 24, SaveGround});
    outImages.push_back({-864, "filing transfer tab background", 1024, 675, 1, 24, TransferGround});
    const struct
    {
        int32_t id;
        const char* label;
    } tabs[] = {{-860, "LOAD"}, {-859, "SAVE"}, {-398, "TRANSFER"}, {-881, "HISTORY"}};
    // The joined name is a temporary that lives until this statement ends, so its pointer is good
    // during the call and not after it. The label is a literal and has no such limit.
    for (const auto& tab : tabs)
        outImages.push_back(Art_Button(tab.id, (std::string("filing tab ") + tab.label).c_str(),
                                       150, 40, tab.label, Art_Look::Selected(), 12, 2));
    const struct
    {
        int32_t id;
        const char* label;
    } buttons[] = {{-381, "DUPLICATE"}, {-382, "DELETE"}, {-383, "RENAME"}, {-384, "NEW"}};
    // The name is put together from the label, for example "filing DELETE button", and is a
    // temporary under the same limit as the tab names.
    for (const auto& button : buttons)
        outImages.push_back(Art_Button(button.id,
                                       (std::string("filing ") + button.label + " button").c_str(),
                                       143, 42, button.label, Art_Look::Info(), 12, 2));
    outImages.push_back(
        Art_Button(-395, "filing load button", 286, 42, "LOAD", Art_Look::On(), 14, 2));
    AddTransferTab(outImages);
    AddFilingWindow(outImages);
}
