// The Filing page: the grounds of its tabs (wells behind the two lists, the description and the
// comment, the button groups on the Save tab), its tab strip, and the show buttons.
#include "Utilities/PngConvertor/Art_Catalogue.h"
#include "Utilities/PngConvertor/Art_Style.h"

#include <initializer_list>

namespace
{
void Wells(Art_Canvas& inCanvas, const Plt_Rect& inCell, std::initializer_list<Plt_Rect> inWells)
{
    inCanvas.FillRect(inCell, Art_Look::Panel());
    for (const Plt_Rect& r : inWells)
    {
        inCanvas.FillRoundRect(Art_RectF::Of(r), 6, Art_Look::PanelDark());
        inCanvas.StrokeRoundRect(Art_RectF::Of(r).Inset(0.5f), 6, 1,
                                 Art_Look::Bevel().WithAlpha(0.5f));
    }
}

void Captions(Art_Canvas& inCanvas, int32_t inCommentTop)
{
    Art_Label(inCanvas, "SHOW FOLDERS", {11, 68, 273, 90}, Art_Look::LabelDim(), 12);
    Art_Label(inCanvas, "SHOW FILES", {326, 68, 588, 90}, Art_Look::LabelDim(), 12);
    Art_Label(inCanvas, "DESCRIPTION", {650, 72, 1005, 94}, Art_Look::LabelDim(), 12);
    Art_Label(inCanvas, "COMMENT", {650, inCommentTop - 24, 1005, inCommentTop - 2},
              Art_Look::LabelDim(), 12);
}

// The Load and History tabs: lists of 519 rows' height, the Load button under the files.
void LoadGround(Art_Canvas& inCanvas, int32_t, const Plt_Rect& inCell)
{
    Wells(inCanvas, inCell,
          {Plt_Rect{6, 90, 298, 617}, Plt_Rect{321, 90, 613, 617}, Plt_Rect{644, 94, 1011, 326},
           Plt_Rect{644, 377, 1011, 609}, Plt_Rect{640, 620, 1020, 670}});
    Captions(inCanvas, 381);
}

// The Save tab: shorter lists above the two button groups.
void SaveGround(Art_Canvas& inCanvas, int32_t, const Plt_Rect& inCell)
{
    Wells(inCanvas, inCell,
          {Plt_Rect{6, 90, 298, 577}, Plt_Rect{321, 90, 613, 577}, Plt_Rect{644, 94, 1011, 306},
           Plt_Rect{644, 357, 1011, 569}, Plt_Rect{640, 620, 1020, 670}});
    Captions(inCanvas, 361);
}

void TransferGround(Art_Canvas& inCanvas, int32_t, const Plt_Rect& inCell)
{
    Wells(inCanvas, inCell, {Plt_Rect{6, 60, 1018, 669}});
    Art_Label(inCanvas, "TRANSFER", {6, 300, 1018, 330}, Art_Look::LabelDim(), 16);
}
} // namespace

void Art_AddFilingPage(std::vector<Art_Image>& outImages)
{
    outImages.push_back({-865, "filing load tab background", 1024, 675, 1, 24, LoadGround});
    outImages.push_back({-866, "filing save tab background", 1024, 675, 1, 24, SaveGround});
    outImages.push_back({-864, "filing transfer tab background", 1024, 675, 1, 24, TransferGround});
    const struct
    {
        int32_t id;
        const char* label;
    } tabs[] = {{-860, "LOAD"}, {-859, "SAVE"}, {-398, "TRANSFER"}, {-881, "HISTORY"}};
    for (const auto& tab : tabs)
        outImages.push_back(Art_Button(tab.id, (std::string("filing tab ") + tab.label).c_str(),
                                       150, 40, tab.label, Art_Look::Selected(), 12, 2));
    const struct
    {
        int32_t id;
        const char* label;
    } buttons[] = {{-381, "DUPLICATE"}, {-382, "DELETE"}, {-383, "RENAME"}, {-384, "NEW"}};
    for (const auto& button : buttons)
        outImages.push_back(Art_Button(button.id,
                                       (std::string("filing ") + button.label + " button").c_str(),
                                       143, 42, button.label, Art_Look::Info(), 12, 2));
    outImages.push_back(
        Art_Button(-395, "filing load button", 286, 42, "LOAD", Art_Look::On(), 14, 2));
}
