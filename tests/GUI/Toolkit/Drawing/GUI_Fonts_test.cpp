// Fonts from the program-wide cache, and the bitmap fonts the program carries: measuring, the
// characters that show as '?', tinting, placement in the rectangle and at the current position,
// and the opaque box.
#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Drawing/GUI_FontStrip.h"

#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Font.h"
#include "tests/LSCmn/Kt_LogSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using testing::HasSubstr;

// Equal GetObject results are the sign that two GUI_Font objects share one cached font; changing
// only the italic argument is enough to get another.
TEST(GUI_Font, EqualRequestsShareOneFontAndLongFacesCountTo31Characters)
{
    GUI_Font first, second, italic;
    ASSERT_TRUE(first.Create(-13, "Arial", false, 0));
    ASSERT_TRUE(second.Create(-13, "Arial", false, 0));
    ASSERT_TRUE(italic.Create(-13, "Arial", true, 0));
    EXPECT_EQ(first.GetObject(), second.GetObject());
    EXPECT_NE(first.GetObject(), italic.GetObject());
    ASSERT_NE(first.Get(), nullptr);
    // Create takes neither of these two values, yet the request carries them. They are the 8 and
    // the 5 in the fourteen-value constructor below, which must match for the two ways of asking
    // to meet in one font.
    EXPECT_EQ(first.Get()->Request().quality, 5);
    EXPECT_EQ(first.Get()->Request().clipPrecision, 8);
    // The whole record is the key: the same font through its fourteen values.
    const GUI_Font whole(-13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 5, 0, "Arial");
    EXPECT_EQ(whole.GetObject(), first.GetObject());

    // The two faces agree in their first 31 characters and differ only from the 32nd on, in
    // letters and in length, so they are one key once cut to 31.
    const std::string common(31, 'F');
    const GUI_Font longA(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 5, 0, (common + "A").c_str());
    const GUI_Font longB(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 5, 0, (common + "BBBB").c_str());
    EXPECT_EQ(longA.GetObject(), longB.GetObject());
}

namespace
{
constexpr uint32_t cCentred = cPlt_DT_Center | cPlt_DT_VCenter;

class GUI_FontStripTest : public KtLog::ReportTest<>
{
protected:
    // mDC draws into mCanvas, so mCanvas has to stay declared before mDC: members are built in
    // that order, whatever this list says.
    GUI_FontStripTest() : mCanvas(64, 32), mDC(&mCanvas)
    {
        mDC.SetBkMode(ePlt_BkMode_Transparent);
        mDC.SetTextColor(0xFFFFFF);
    }

    // What the font draws into a fresh black canvas.
    Plt_Bitmap Drawn(std::string_view inText, const Plt_Rect& inRect, uint32_t inFormat,
                     Plt_Colour inColour = 0xFFFFFF)
    {
        // A canvas and DC of its own keep the reference picture free of the alignment, position
        // and background mode a test has set on mDC.
        Plt_Bitmap canvas(64, 32);
        Plt_DC dc(&canvas);
        dc.SetBkMode(ePlt_BkMode_Transparent);
        dc.SetTextColor(inColour);
        mSmall.Draw(&dc, inText, inRect, inFormat);
        return canvas;
    }

    GUI_FontStrip mSmall{862};
    Plt_Bitmap mCanvas;
    Plt_DC mDC;
};
} // namespace

TEST_F(GUI_FontStripTest, MeasuresAdvanceWidthsAndTheCellHeight)
{
    // A and B advance 5 pixels each, 5 + 5 = 10; the height is the strip's cell height of 14
    // whatever the text, even when it is empty.
    EXPECT_EQ(mSmall.Measure("AB"), (Plt_Size{10, 14}));
    EXPECT_EQ(mSmall.Measure(""), (Plt_Size{0, 14}));
    EXPECT_EQ(mSmall.Measure("ABC", 2), mSmall.Measure("AB"));
    EXPECT_EQ(mSmall.Measure("ABC", 3), mSmall.Measure("ABC"));
    // Codes from 128 up measure and draw as '?'.
    EXPECT_EQ(mSmall.Measure("\xC8\xE9"), mSmall.Measure("??"));
    EXPECT_EQ(Drawn("\xE9", {0, 0, 64, 32}, 0).GetDIBits(false),
              Drawn("?", {0, 0, 64, 32}, 0).GetDIBits(false));
    GUI_FontStrip labels(1125);
    EXPECT_EQ(labels.Measure("x").cy, 16);
}

TEST_F(GUI_FontStripTest, AFontWithoutAnIDMeasuresNothingAndSaysSo)
{
    GUI_FontStrip none;
    // Without a font the height is 0 too, unlike the empty string above, which still measures 14
    // high.
    EXPECT_EQ(none.Measure("AB"), (Plt_Size{0, 0}));
    none.Draw(&mDC, "AB", {0, 0, 64, 32}, 0);
    EXPECT_THAT(mMark.Since(), HasSubstr("mFontID != -1"));
    EXPECT_THAT(mMark.Since(), HasSubstr("mFontData"));
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 64; ++x)
            ASSERT_EQ(mCanvas.GetPixel(x, y) & 0xFFFFFF, 0u);
}

TEST_F(GUI_FontStripTest, TheTextColourTintsTheGlyphsAndEachColourLoadsOnce)
{
    const Plt_Bitmap white = Drawn("M", {0, 0, 64, 32}, 0);
    // A Plt_Colour holds red in its low byte, while a Plt_Pixel holds it in bits 16 to 23, so
    // 0x0000FF here shows up under the mask 0xFF0000 below.
    const Plt_Bitmap red = Drawn("M", {0, 0, 64, 32}, 0, 0x0000FF);
    int32_t inked = 0;
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 64; ++x)
        {
            const Plt_Pixel w = white.GetPixel(x, y) & 0xFFFFFF, r = red.GetPixel(x, y) & 0xFFFFFF;
            // White keeps grey levels; red keeps only the red byte, at white's level.
            ASSERT_EQ(w & 0xFF, (w >> 16) & 0xFF);
            // A white-tinted edge pixel of 0x808080, for example, has to come out as 0x800000 in
            // red.
            ASSERT_EQ(r, w & 0xFF0000) << x << "," << y;
            inked += w != 0;
        }
    // Two blank pictures would pass every comparison in the loop, so some ink is required.
    EXPECT_GT(inked, 10);
    // Counted once white and red are both loaded: red again adds nothing, and green adds one
    // provided this font has not been drawn in green before.
    const size_t loaded = GUI_FontStrip::CountLoadedFonts();
    Drawn("M", {0, 0, 64, 32}, 0, 0x0000FF);
    EXPECT_EQ(GUI_FontStrip::CountLoadedFonts(), loaded);
    Drawn("M", {0, 0, 64, 32}, 0, 0x00FF00);
    EXPECT_EQ(GUI_FontStrip::CountLoadedFonts(), loaded + 1);
}

TEST_F(GUI_FontStripTest, TheFormatPlacesTheTextInTheRectangle)
{
    // "AB" is 10 wide and 14 high: centred in 21 x 30 it starts at (5, 8).
    EXPECT_EQ(Drawn("AB", {0, 0, 21, 30}, cCentred).GetDIBits(false),
              Drawn("AB", {5, 8, 64, 32}, 0).GetDIBits(false));
    // Right and bottom alignment put the start at 40 - 10 = 30 across and 30 - 14 = 16 down.
    EXPECT_EQ(Drawn("AB", {0, 0, 40, 30}, cPlt_DT_Right | cPlt_DT_Bottom).GetDIBits(false),
              Drawn("AB", {30, 16, 64, 32}, 0).GetDIBits(false));
}

TEST_F(GUI_FontStripTest, WithTheCurrentPositionTwoDrawsFollowEachOther)
{
    // With this alignment the current position replaces both the rectangle and the centring passed
    // to Draw. Each draw moves it on by the text's advance: x goes from 3 to 8 to 13, and y stays
    // 4.
    mDC.SetTextAlign(cPlt_TA_UpdateCP);
    mDC.MoveTo(3, 4);
    mSmall.Draw(&mDC, "A", {40, 20, 64, 32}, cCentred);
    mSmall.Draw(&mDC, "B", {40, 20, 64, 32}, cCentred);
    EXPECT_EQ(mDC.GetCurrentPosition(), (Plt_Point{13, 4}));
    EXPECT_EQ(mCanvas.GetDIBits(false), Drawn("AB", {3, 4, 64, 32}, 0).GetDIBits(false));
}

TEST_F(GUI_FontStripTest, AnOpaqueBackgroundFillsTheTextsBoxOnly)
{
    mDC.SetBkMode(ePlt_BkMode_Opaque);
    mDC.SetBkColor(Plt_RGB(0, 0, 200));
    // Blanks leave the corner pixels showing the background colour, where a glyph could cover
    // them.
    mSmall.Draw(&mDC, "  ", {0, 0, 64, 32}, cCentred);
    const Plt_Size box = mSmall.Measure("  ");
    const int32_t left = (64 - box.cx) / 2, top = (32 - box.cy) / 2;
    EXPECT_EQ(Plt_PixelToColour(mCanvas.GetPixel(left, top)), Plt_RGB(0, 0, 200));
    // The box's far edges are exclusive, so its last pixel lies at left + cx - 1, top + cy - 1;
    // the two checks after this one look just outside it.
    EXPECT_EQ(Plt_PixelToColour(mCanvas.GetPixel(left + box.cx - 1, top + box.cy - 1)),
              Plt_RGB(0, 0, 200));
    EXPECT_EQ(mCanvas.GetPixel(left - 1, top) & 0xFFFFFF, 0u);
    EXPECT_EQ(mCanvas.GetPixel(left + box.cx, top + box.cy) & 0xFFFFFF, 0u);
}
