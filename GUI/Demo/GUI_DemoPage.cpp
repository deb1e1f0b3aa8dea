/*
 * Builds a fixed scene of panes from image-pack strips, text and filled rectangles. CreatePage
 * registers the window class and creates the window; OnCreate then attaches the offscreen DC, sets
 * the root pane and runs the Build methods, which create child panes at fixed positions.
 * PicturePane, PanelPane and TextPane hold their picture, text and colours until OnDraw puts them
 * out, so creation order among siblings settles what covers what. Child coordinates count from the
 * parent's top left corner. Text and panel titles share one font cache.
 */
#include "GUI/Demo/GUI_DemoPage.h"

#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Font.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace
{
// Hands out a font that the static cache owns, so callers must not delete it and can ask again on
// every draw. The key is height and weight together: bold 13 and bold 14 are two entries, each
// created on first use.
const Plt_Font* DemoFont(int32_t inHeight, bool inBold)
{
    static std::map<std::pair<int32_t, bool>, std::unique_ptr<Plt_Font>> sFonts;
    // operator[] adds an empty entry for a new key, and filling the reference stores the font in
    // the map. If Create gives null, the entry stays empty and the next call tries again.
    std::unique_ptr<Plt_Font>& font = sFonts[{inHeight, inBold}];
    if (!font)
    {
        Plt_LogFont request;
        request.height = -inHeight;
        request.weight = inBold ? 700 : 400;
        std::strcpy(request.faceName, inBold ? "Arial Bold" : "Arial");
        font = Plt_Font::Create(request);
    }
    return font.get();
}

// One picture of a strip of the image pack, drawn at the pane's size (stretched when the pane is
// larger than the picture).
class PicturePane : public GUI_Pane
{
public:
    // Without inSize the pane takes the size of one picture: a strip 140 wide holding 7 pictures
    // gives a pane 20 wide and as high as the strip. Only cx is tested, so a height given with a
    // zero width is replaced too. inPicture counts from 0, and inPictures must be at least 1
    // because it is a divisor.
    PicturePane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, int32_t inBitmapID,
                int32_t inPicture, int32_t inPictures, Plt_Size inSize = {})
        : GUI_Pane(inOwner, inParent, inPosition, inSize),
          mBitmap(gBitmapMap.GetBitmap(inBitmapID)), mPicture(inPicture), mPictures(inPictures)
    {
        if (inSize.cx == 0)
        {
            SetSize(mBitmap->GetWidth() / mPictures, mBitmap->GetHeight());
        }
    }

    void OnDraw() override
    {
        const int32_t width = mBitmap->GetWidth() / mPictures;
        const int32_t height = mBitmap->GetHeight();
        // A difference in either dimension, smaller or larger, takes the stretching branch. Both
        // branches read from the same place: with 20-pixel pictures, picture 3 starts at x 60.
        if (width == GetWidth() && height == GetHeight())
        {
            mBitmap->Draw(GetDC(), 0, 0, width, height, mPicture * width, 0);
        }
        else
        {
            mBitmap->DrawStretched(GetDC(), 0, 0, GetWidth(), GetHeight(), mPicture * width, 0,
                                   width, height);
        }
    }

private:
    GUI_Bitmap* mBitmap;
    int32_t mPicture;
    int32_t mPictures;
};

// A panel: a dark rounded box with a title bar.
class PanelPane : public GUI_Pane
{
public:
    PanelPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Rect inFrame, const char* inTitle,
              Plt_Colour inAccent)
        : GUI_Pane(inOwner, inParent, {inFrame.left, inFrame.top},
                   {inFrame.Width(), inFrame.Height()}),
          mTitle(inTitle), mAccent(inAccent)
    {
    }

    void OnDraw() override
    {
        Plt_DC* dc = GetDC();
        const Plt_Rect all{0, 0, GetWidth(), GetHeight()};
        // The fill comes first because the rest lies on it. The title bar and the accent stripe
        // stay one pixel in from the sides to leave the frame visible; the stripe takes rows 26
        // and 27, so children have the space from y 28 down.
        dc->FillSolidRect(all, Plt_RGB(0x22, 0x26, 0x2B));
        dc->FrameRect(all, Plt_Brush::Solid(Plt_RGB(0x59, 0x62, 0x6C)));
        dc->FillSolidRect({1, 1, GetWidth() - 1, 26}, Plt_RGB(0x3C, 0x43, 0x4B));
        dc->FillSolidRect({1, 26, GetWidth() - 1, 28}, mAccent);
        dc->SelectFont(DemoFont(14, true));
        dc->SetBkMode(ePlt_BkMode_Transparent);
        dc->SetTextColor(Plt_RGB(0xEC, 0xEF, 0xF2));
        Plt_Rect title{10, 1, GetWidth() - 10, 26};
        dc->DrawText(mTitle, title, cPlt_DT_SingleLine | cPlt_DT_VCenter | cPlt_DT_NoPrefix);
    }

private:
    std::string mTitle;
    Plt_Colour mAccent;
};

class TextPane : public GUI_Pane
{
public:
    TextPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Rect inFrame, const char* inText,
             Plt_Colour inColour, int32_t inHeight,
             uint32_t inFormat = cPlt_DT_SingleLine | cPlt_DT_VCenter | cPlt_DT_NoPrefix)
        : GUI_Pane(inOwner, inParent, {inFrame.left, inFrame.top},
                   {inFrame.Width(), inFrame.Height()}),
          mText(inText), mColour(inColour), mHeight(inHeight), mFormat(inFormat)
    {
    }

    void OnDraw() override
    {
        Plt_DC* dc = GetDC();
        dc->SelectFont(DemoFont(mHeight, true));
        // Transparent mode keeps the picture or panel underneath visible between the glyphs, which
        // lets labels lie on buttons and rows.
        dc->SetBkMode(ePlt_BkMode_Transparent);
        dc->SetTextColor(mColour);
        Plt_Rect area{0, 0, GetWidth(), GetHeight()};
        dc->DrawText(mText, area, mFormat);
    }

private:
    std::string mText;
    Plt_Colour mColour;
    int32_t mHeight;
    uint32_t mFormat;
};

constexpr Plt_Colour cLabel = Plt_RGB(0xEC, 0xEF, 0xF2);
constexpr Plt_Colour cGreen = Plt_RGB(151, 254, 18);
} // namespace

GUI_DemoPage::GUI_DemoPage()
{
    // The panels lie on the editor panels' texture.
    SetBackgroundBitmapID(-863);
}

GUI_DemoPage::~GUI_DemoPage() = default;

bool GUI_DemoPage::CreatePage()
{
    RegisterWindowClass();
    return Create(cWindowClass, "Demo Page", kWS_Popup | kWS_Visible, 0, cFrame, nullptr);
}

// The order of the Build calls is the stacking order: the alert overlaps the list panel from x 560
// to 760 and y 240 to 378, and lies on top because it is built later.
int32_t GUI_DemoPage::OnCreate(const Plt_CreateStruct*)
{
    AttachOffscreenDC();
    auto* root = new GUI_Pane(this, nullptr, {0, 0}, {cFrame.Width(), cFrame.Height()});
    SetRootPane(root);
    BuildHeader(root);
    BuildChannelPanel(root);
    BuildListPanel(root);
    BuildAlert(root);
    BuildFooter(root);
    return 0;
}

void GUI_DemoPage::BuildHeader(GUI_Pane* inRoot)
{
    // The page tabs in the header's order; the first is selected, the fourth hovered.
    static const int32_t cTabs[] = {-330, -331, -334, -332, -333, -336, -335};
    int32_t x = 0;
    for (int32_t i = 0; i < 7; ++i)
    {
        const int32_t picture = i == 0 ? 3 : i == 3 ? 4 : 2;
        auto* tab = new PicturePane(this, inRoot, {x, 0}, cTabs[i], picture, 6);
        // The pane has already sized itself from its strip, so tabs of unequal width still stand
        // edge to edge.
        x += tab->GetWidth();
    }
}

void GUI_DemoPage::BuildChannelPanel(GUI_Pane* inRoot)
{
    auto* panel =
        new PanelPane(this, inRoot, {40, 80, 460, 380}, "Channel 1", Plt_RGB(0x4C, 0xD9, 0x64));
    static const char* const cKnobs[] = {"Gain", "Pan", "Width"};
    for (int32_t i = 0; i < 3; ++i)
    {
        const Plt_Point at{30 + 90 * i, 50};
        // Shadow, then the cap of the same frame; the third knob is being turned.
        new PicturePane(this, panel, at, -899, 2 + 2 * i, 7);
        // The cap strip holds three runs of the shadow's 7 frames, so adding 14 keeps the knob's
        // position and picks the third run. The knobs use frames 2, 4 and 6; the last becomes 6 +
        // 14 = 20, the highest index in a strip of 21.
        new PicturePane(this, panel, at, -898, (2 + 2 * i) + (i == 2 ? 14 : 0), 21);
        new TextPane(this, panel, {at.x - 10, 92, at.x + 50, 110}, cKnobs[i], cLabel, 12,
                     cPlt_DT_Center | cPlt_DT_SingleLine | cPlt_DT_NoPrefix);
    }
    static const char* const cSwitches[] = {"Phase", "Insert", "Direct Out"};
    for (int32_t i = 0; i < 3; ++i)
    {
        const int32_t y = 130 + 26 * i;
        new PicturePane(this, panel, {30, y}, -767, i == 1 ? 3 : 2, 6);
        new TextPane(this, panel, {54, y - 2, 200, y + 18}, cSwitches[i], cLabel, 13);
        new PicturePane(this, panel, {220, y + 2}, -919, i, 4);
    }
    for (int32_t level = 0; level < 9; ++level)
    {
        new PicturePane(this, panel, {30 + 20 * level, 220}, -797, level, 9);
    }
    new PicturePane(this, panel, {30, 250}, -444, 3, 6);
    new PicturePane(this, panel, {76, 250}, -444, 2, 6);
}

void GUI_DemoPage::BuildListPanel(GUI_Pane* inRoot)
{
    // Laid over the channel panel's lower right: drawn after it, so it covers it.
    auto* panel =
        new PanelPane(this, inRoot, {320, 240, 760, 560}, "Snapshots", Plt_RGB(0xF5, 0xA6, 0x23));
    static const char* const cRows[] = {"1  Sound check", "2  Walk-in", "3  Act one", "4  Interval",
                                        "5  Act two",     "6  Encore",  "7  Walk-out"};
    for (int32_t i = 0; i < 7; ++i)
    {
        const Plt_Rect row{10, 40 + 20 * i, 390, 60 + 20 * i};
        // Row 2's picture goes with the dark text colour chosen below, so the two conditions must
        // change together.
        const int32_t image = i == 2 ? 391 : i == 4 ? -1052 : i == 5 ? -1065 : -813;
        new PicturePane(this, panel, {row.left, row.top}, image, 0, 1, {row.Width(), row.Height()});
        new TextPane(this, panel, {row.left + 8, row.top, row.right, row.bottom}, cRows[i],
                     i == 2 ? Plt_RGB(0x11, 0x13, 0x16) : cLabel, 13);
    }
    // A vertical scroll bar from its parts: arrow, track, thumb, page buttons.
    const int32_t x = 408;
    new PicturePane(this, panel, {x, 40}, 167, 0, 1);
    // The track, stretched to span y 58 to 178, has to come before the thumb at y 80 or it would
    // cover it.
    new PicturePane(this, panel, {x - 2, 58}, 170, 0, 1, {20, 120});
    new PicturePane(this, panel, {x - 1, 80}, -656, 0, 1);
    new PicturePane(this, panel, {x, 180}, 166, 0, 1);
    new PicturePane(this, panel, {x, 198}, 169, 0, 1);
    new PicturePane(this, panel, {x, 216}, 365, 0, 1);
    new PicturePane(this, panel, {30, 200}, -766, 3, 6);
    new TextPane(this, panel, {54, 198, 200, 218}, "Recall safe", cLabel, 13);
    new PicturePane(this, panel, {30, 230}, -766, 4, 6);
    new TextPane(this, panel, {54, 228, 200, 248}, "Scope all", cLabel, 13);
    new PicturePane(this, panel, {220, 260}, -1111, 1, 3);
}

void GUI_DemoPage::BuildAlert(GUI_Pane* inRoot)
{
    // A type-1 alert in its open look (frame 6 of each strip), built from its pieces.
    auto* alert = new GUI_Pane(this, inRoot, {560, 120}, {450, 258});
    // The interior goes first because the top edge lies over it. With 9-pixel sides in a 450 by
    // 258 pane, the interior and top edge are 450 - 18 = 432 wide, the sides are 258 - 9 = 249
    // high and the right column starts at 441. Another alert size means recomputing all of these.
    new PicturePane(this, alert, {9, 9}, -679, 0, 1, {432, 249});
    new PicturePane(this, alert, {0, 0}, 742, 6, 9);
    new PicturePane(this, alert, {441, 0}, 741, 6, 9);
    new PicturePane(this, alert, {9, 0}, -743, 6, 9, {432, 40});
    new PicturePane(this, alert, {0, 9}, -745, 6, 9, {9, 249});
    new PicturePane(this, alert, {441, 9}, -744, 6, 9, {9, 249});
    new TextPane(this, alert, {17, 6, 416, 36}, "Plug-In Racks Not Responding", Plt_RGB(0, 0, 0),
                 13, cPlt_DT_Center | cPlt_DT_SingleLine | cPlt_DT_VCenter);
    new TextPane(this, alert, {24, 50, 426, 180},
                 "The plug-in racks did not answer in time. Check the rack connection, then try "
                 "again.",
                 Plt_RGB(0x20, 0x20, 0x20), 16, cPlt_DT_WordBreak | cPlt_DT_NoPrefix);
    new PicturePane(this, alert, {413, 9}, -737, 2, 6);
    new PicturePane(this, alert, {200, 198}, -739, 2, 6);
    new TextPane(this, alert, {200, 198, 310, 232}, "Retry", cLabel, 14,
                 cPlt_DT_Center | cPlt_DT_SingleLine | cPlt_DT_VCenter);
    new PicturePane(this, alert, {320, 198}, -739, 3, 6);
    new TextPane(this, alert, {320, 198, 430, 232}, "OK", cLabel, 14,
                 cPlt_DT_Center | cPlt_DT_SingleLine | cPlt_DT_VCenter);
}

void GUI_DemoPage::BuildFooter(GUI_Pane* inRoot)
{
    auto* footer = new PicturePane(this, inRoot, {0, 723}, -111, 0, 1);
    new TextPane(this, footer, {8, 4, 500, 40}, "Recalled: 3  Act one", cGreen, 15);
    // This group and the items right of it use the offsets of GUIFooter's own panes (753, 867,
    // 914, 947), so a layout change there has to be repeated here. The text at 5 in the group
    // lands at 758 in the footer.
    auto* timeCode = new GUI_Pane(this, footer, {753, 0}, {106, 43});
    new PicturePane(this, timeCode, {0, 4}, 661, 0, 1);
    new PicturePane(this, timeCode, {42, 2}, 631, 2, 3);
    new PicturePane(this, timeCode, {77, 4}, -633, 1, 3);
    new PicturePane(this, timeCode, {93, 4}, -632, 3, 6);
    new TextPane(this, timeCode, {5, 20, 106, 43}, "01:02:03:04", cGreen, 14);
    new TextPane(this, footer, {867, 20, 947, 43}, "Show", cGreen, 16);
    new PicturePane(this, footer, {914, 4}, -919, 0, 4);
    new PicturePane(this, footer, {947, 4}, -1036, 0, 1);
    new TextPane(this, footer, {947, 20, 1021, 40}, "21:45", cGreen, 16,
                 cPlt_DT_Center | cPlt_DT_SingleLine | cPlt_DT_VCenter);
}
