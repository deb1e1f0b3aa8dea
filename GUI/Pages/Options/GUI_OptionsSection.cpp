/*
 * Keeps the labels, lines and markers of a framed section and paints them in OnDraw. The Add
 * methods and SetMarker only store, so their items appear at the next draw. Labels and markers are
 * stored in content coordinates and converted while drawing, but lines are stored as finished pane
 * rectangles, clipped to the size the pane had when they were added. The Get...Rect methods do the
 * conversion for both the stored items and the Draw methods, so the two ways of drawing agree on
 * positions.
 */
#include "GUI/Pages/Options/GUI_OptionsSection.h"

#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Drawing/GUI_FontStrip.h"
#include "LSCmn/Cmn_Assert.h"
#include "Platform/GUI/Plt_DC.h"

#include <algorithm>

namespace
{
// Single line, vertically centred, no prefix processing; left, centred or right.
constexpr uint32_t cSectionLeftFormat = 0x4 | 0x20 | 0x800;
constexpr uint32_t cSectionCentreFormat = cSectionLeftFormat | 0x1;
constexpr uint32_t cSectionRightFormat = cSectionLeftFormat | 0x2;

// Measuring and drawing both choose their font here, so a centred box is computed from the same
// font its text is drawn in.
GUI_FontStrip& SectionFont(uint32_t inFlags)
{
    const bool bold =
        (inFlags & (GUI_OptionsSection::cLabel_Title | GUI_OptionsSection::cLabel_Bold));
    return bold ? gGUI_FontStrip1126 : gGUI_FontStrip1125;
}
} // namespace

GUI_OptionsSection::GUI_OptionsSection(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                       Plt_Size inSize, const Cmn_String& inTitle,
                                       int32_t inBorderWidth, int32_t inTitleBarHeight)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mBorderWidth(inBorderWidth),
      mTitleBarHeight(inTitleBarHeight), mTitle(inTitle)
{
}

void GUI_OptionsSection::SetTitle(const Cmn_String& inTitle)
{
    mTitle = inTitle;
    Invalidate(false, true);
}

void GUI_OptionsSection::AddLabel(const Cmn_String& inText, Plt_Point inPoint, uint32_t inFlags)
{
    // The point is the key, so two labels cannot share one; a second text at the same point
    // replaces the first, flags included.
    mLabels[inPoint] = Label{inText, inFlags};
}

void GUI_OptionsSection::AddHorizontalLine(int32_t inY, int32_t inX1, int32_t inX2)
{
    // A set of rectangles: adding a line that comes out identical after clipping changes nothing.
    mSeparators.insert(GetHorizontalLineRect(inY, inX1, inX2));
}

void GUI_OptionsSection::AddVerticalLine(int32_t inX, int32_t inY1, int32_t inY2)
{
    mSeparators.insert(GetVerticalLineRect(inX, inY1, inY2));
}

void GUI_OptionsSection::SetMarker(Plt_Point inPoint, bool inValue)
{
    mMarkers[inPoint] = inValue;
}

// The box is 14 pixels high, from 13 above the given y to 1 below it. With a border of 2 and a
// title bar of 20, a left-aligned label at {10, 30} gets top 37 and bottom 51, starts at 12 and
// may run to the inner edge of the right frame.
Plt_Rect GUI_OptionsSection::GetLabelRect(const Cmn_String& inText, Plt_Point inPoint,
                                          uint32_t inFlags) const
{
    const int32_t b = mBorderWidth;
    const int32_t top = mTitleBarHeight + inPoint.y - 13;
    const int32_t bottom = mTitleBarHeight + inPoint.y + 1;
    if ((inFlags & cLabel_RightAligned) != 0)
        return {b, top, inPoint.x, bottom};
    if ((inFlags & cLabel_Centred) != 0)
    {
        // Half the text's width goes to each side of x: a text 40 wide at x 100 with a border of 2
        // spans 82 to 122.
        const int32_t half = SectionFont(inFlags).Measure(inText.c_str()).cx / 2;
        return {b + inPoint.x - half, top, b + inPoint.x + half, bottom};
    }
    return {b + inPoint.x, top, GetWidth() - b, bottom};
}

Plt_Rect GUI_OptionsSection::GetHorizontalLineRect(int32_t inY, int32_t inX1, int32_t inX2) const
{
    const int32_t b = mBorderWidth;
    const int32_t y = mTitleBarHeight + inY;
    // Both ends are held inside the frame: in a pane 200 wide with a border of 2, a line from -5
    // to 500 becomes 2 to 198. Only the ends are clipped; y is taken as given.
    return {b + std::max(inX1, 0), y, std::min(b + inX2, GetWidth() - b), y + 1};
}

Plt_Rect GUI_OptionsSection::GetVerticalLineRect(int32_t inX, int32_t inY1, int32_t inY2) const
{
    const int32_t x = mBorderWidth + inX;
    const int32_t h = mTitleBarHeight;
    // Clipped like the horizontal line, but between the title bar and the bottom frame: with a
    // height of 100, a bar of 20 and a border of 2, a line from 0 to 200 runs from 20 to 98.
    return {x, h + std::max(inY1, 0), x + 1, std::min(h + inY2, GetHeight() - mBorderWidth)};
}

void GUI_OptionsSection::DrawLabel(const Cmn_String& inText, Plt_Point inPoint, uint32_t inFlags)
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr)
        return;
    dc->SetTextColor((inFlags & cLabel_Title) != 0 ? cTitleColour : cLabelColour);
    dc->SetBkMode(ePlt_BkMode_Transparent);
    // Right alignment wins over centring when both bits are set. GetLabelRect tests them in the
    // same order, and the two must stay in step or the text would be aligned within the wrong box.
    const uint32_t format = (inFlags & cLabel_RightAligned) != 0 ? cSectionRightFormat
                            : (inFlags & cLabel_Centred) != 0    ? cSectionCentreFormat
                                                                 : cSectionLeftFormat;
    SectionFont(inFlags).Draw(dc, inText.c_str(), GetLabelRect(inText, inPoint, inFlags), format);
}

void GUI_OptionsSection::DrawHorizontalLine(int32_t inY, int32_t inX1, int32_t inX2)
{
    if (Plt_DC* dc = GetDC())
        dc->FillSolidRect(GetHorizontalLineRect(inY, inX1, inX2), mColour);
}

void GUI_OptionsSection::DrawVerticalLine(int32_t inX, int32_t inY1, int32_t inY2)
{
    if (Plt_DC* dc = GetDC())
        dc->FillSolidRect(GetVerticalLineRect(inX, inY1, inY2), mColour);
}

void GUI_OptionsSection::DrawMarker(Plt_Point inPoint, bool inValue)
{
    // A reference to the member itself, so the bitmap looked up below is remembered for later
    // draws. A failed lookup leaves it null and is tried again next time.
    GUI_Bitmap*& bitmap = inValue ? mTrueMarker : mFalseMarker;
    if (bitmap == nullptr)
        bitmap = gBitmapMap.GetBitmap(inValue ? cTrueMarkerBitmap : cFalseMarkerBitmap);
    Plt_DC* dc = GetDC();
    if (!Cmn_VERIFY(bitmap != 0) || dc == nullptr)
        return;
    bitmap->DrawBlended(dc, mBorderWidth + inPoint.x, mTitleBarHeight + inPoint.y,
                        bitmap->GetWidth(), bitmap->GetHeight(), 0, 0, 255);
}

void GUI_OptionsSection::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr)
        return;
    const int32_t b = mBorderWidth;
    const int32_t h = mTitleBarHeight;
    const int32_t w = GetWidth();
    const int32_t ht = GetHeight();
    if (h > 0)
    {
        if (!((mTitleBarHeight > 6) && (mTitleBarHeight < 30)))
            Cmn_Assert::FailedVerify("(mTitleBarHeight > 6) && (mTitleBarHeight < 30)", __FILE__,
                                     __LINE__);
        dc->FillSolidRect({0, 0, w, h}, mColour);
    }
    if (b > 0)
    {
        if (!(mBorderWidth < 10))
            Cmn_Assert::FailedVerify("mBorderWidth<10", __FILE__, __LINE__);
        // An inside frame: the pen's width lies within the rectangle.
        dc->FillSolidRect({0, 0, w, b}, mColour);
        // The side strips overlap these at the corners, which does not show because all four use
        // one solid colour.
        dc->FillSolidRect({0, ht - b, w, ht}, mColour);
        dc->FillSolidRect({0, 0, b, ht}, mColour);
        dc->FillSolidRect({w - b, 0, w, ht}, mColour);
    }
    // Drawn after the bar and frame, whose fills would cover it. The bar's height cancels out in
    // the label's position, so the title keeps its place near the top: with a border of 2 its box
    // runs from 1 to 15 for any bar height.
    if (mTitle.GetLength() > 0)
        DrawLabel(mTitle, {1, b - h + 12}, cLabel_Title);
    for (const auto& [point, label] : mLabels)
        DrawLabel(label.mText, point, label.mFlags);
    // These are already pane coordinates and must not be offset again. The colour is read now, so
    // a later SetColour also recolours lines added earlier.
    for (const Plt_Rect& line : mSeparators)
        dc->FillSolidRect(line, mColour);
    // Last, so that markers lie over any label or line they touch.
    for (const auto& [point, value] : mMarkers)
        DrawMarker(point, value);
}
