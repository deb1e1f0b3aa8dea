// Drawing of the software device context, checked pixel for pixel against small drawings.
#include "Kt_Pictures.h"

#include "Platform/GUI/Plt_DC.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
using testing::ElementsAre;

constexpr Plt_Colour cRed = Plt_RGB(255, 0, 0);
constexpr Plt_Colour cGreen = Plt_RGB(0, 255, 0);
constexpr Plt_Colour cBlue = Plt_RGB(0, 0, 255);
constexpr Plt_Colour cBlack = 0;
constexpr Plt_Colour cWhite = Plt_RGB(255, 255, 255);
const std::map<char, Plt_Colour> cLegend = {
    {'r', cRed}, {'g', cGreen}, {'b', cBlue}, {'#', cBlack}, {'.', cWhite}};

struct Canvas
{
    Plt_Bitmap bitmap;
    Plt_DC dc;
    Canvas(int32_t inWidth, int32_t inHeight, Plt_Colour inColour)
        : bitmap(inWidth, inHeight), dc(&bitmap)
    {
        dc.FillRect(bitmap.Bounds(), Plt_Brush::Solid(inColour));
    }
    std::vector<std::string> Picture() const { return Kt::Picture(bitmap, cLegend); }
};

TEST(Plt_DC, AlphaBlendFollowsThePremultipliedFormula)
{
    struct Case
    {
        Plt_Pixel source;
        Plt_BlendFunction blend;
        Plt_Pixel expected;
    };
    const Case cases[] = {
        // 50 % red, premultiplied, over blue: red 128, blue 255 * 127 / 255, alpha 128.
        {0x80800000, {255, true}, 0x8080007F},
        // Opaque red faded to half by the constant alpha comes out the same.
        {0xFFFF0000, {128, true}, 0x8080007F},
        // Without per-pixel alpha the constant alpha mixes both.
        {0x00FF0000, {128, false}, 0x0080007F},
        // A fully transparent pixel leaves the destination alone.
        {0x00000000, {255, true}, 0x000000FF},
    };
    for (const Case& c : cases)
    {
        Canvas canvas(1, 1, cBlue);
        Plt_Bitmap source(1, 1);
        source.SetPixel(0, 0, c.source);
        Plt_DC sourceDC(&source);
        EXPECT_TRUE(canvas.dc.AlphaBlend(0, 0, 1, 1, sourceDC, 0, 0, 1, 1, c.blend));
        EXPECT_EQ(canvas.bitmap.GetPixel(0, 0), c.expected) << std::hex << c.source;
    }
}

TEST(Plt_DC, AlphaBlendRefusesASourceOutsideItsBitmap)
{
    Canvas canvas(2, 1, cBlue);
    Plt_Bitmap source(2, 1);
    source.Fill(0xFFFF0000);
    Plt_DC sourceDC(&source);
    EXPECT_FALSE(canvas.dc.AlphaBlend(0, 0, 2, 1, sourceDC, 1, 0, 2, 1, {255, true}));
    EXPECT_FALSE(canvas.dc.AlphaBlend(0, 0, -1, 1, sourceDC, 0, 0, 1, 1, {255, true}));
    EXPECT_THAT(canvas.Picture(), ElementsAre("bb"));
    // Stretched: one source pixel over two.
    EXPECT_TRUE(canvas.dc.AlphaBlend(0, 0, 2, 1, sourceDC, 1, 0, 1, 1, {255, true}));
    EXPECT_THAT(canvas.Picture(), ElementsAre("rr"));
}

TEST(Plt_DC, LinesLeaveOutTheirEndPoint)
{
    Canvas canvas(8, 5, cWhite);
    canvas.dc.SelectPen(Plt_Pen::Solid(cBlack));
    canvas.dc.MoveTo(1, 1);
    canvas.dc.LineTo(6, 1);
    canvas.dc.LineTo(6, 1); // a line of no length draws nothing
    canvas.dc.MoveTo(0, 4);
    canvas.dc.LineTo(6, 2);
    EXPECT_EQ(canvas.dc.GetCurrentPosition(), (Plt_Point{6, 2}));
    EXPECT_THAT(canvas.Picture(), ElementsAre("........", //
                                              ".#####..", //
                                              ".....#..", //
                                              "..###...", //
                                              "##......"));
}

TEST(Plt_DC, TwoPixelPenCoversBothEnds)
{
    Canvas canvas(6, 4, cWhite);
    canvas.dc.SelectPen(Plt_Pen::Solid(cBlack, 2));
    canvas.dc.MoveTo(1, 1);
    canvas.dc.LineTo(4, 1);
    EXPECT_THAT(canvas.Picture(), ElementsAre("#####.", //
                                              "#####.", //
                                              "......", //
                                              "......"));
}

TEST(Plt_DC, FillClippedByARegionLeavesTheHoleUntouched)
{
    Canvas canvas(8, 6, cGreen);
    Plt_Region outer({1, 1, 7, 5});
    const Plt_Region hole({3, 2, 5, 4});
    EXPECT_EQ(outer.Combine(outer, hole, ePlt_RegionCombine_Diff), ePlt_RegionKind_Complex);
    canvas.dc.SelectClipRgn(&outer);
    // The viewport origin moves the drawing, not the clip region.
    canvas.dc.SetViewportOrg(5, 5);
    canvas.dc.FillRect({-5, -5, 3, 1}, Plt_Brush::Solid(cRed));
    EXPECT_THAT(canvas.Picture(), ElementsAre("gggggggg", //
                                              "grrrrrrg", //
                                              "grrggrrg", //
                                              "grrggrrg", //
                                              "grrrrrrg", //
                                              "gggggggg"));

    EXPECT_FALSE(canvas.dc.RectVisible({-2, -3, 0, -1})); // the hole, in logical coordinates
    EXPECT_TRUE(canvas.dc.RectVisible({-3, -3, 0, -1}));
    Plt_Region copy;
    EXPECT_EQ(canvas.dc.GetClipRgn(copy), 1);
    EXPECT_TRUE(copy.SamePixels(outer));
    Plt_Rect box;
    EXPECT_EQ(canvas.dc.GetClipBox(box), ePlt_RegionKind_Complex);
    EXPECT_EQ(box, (Plt_Rect{-4, -4, 2, 0}));

    canvas.dc.SelectClipRgn(nullptr);
    EXPECT_EQ(canvas.dc.GetClipRgn(copy), 0);
    EXPECT_TRUE(canvas.dc.RectVisible({-2, -3, 0, -1}));
}

TEST(Plt_DC, ClipRectanglesNarrowAndWiden)
{
    Canvas canvas(6, 3, cGreen);
    canvas.dc.SetViewportOrg(1, 0);
    EXPECT_EQ(canvas.dc.IntersectClipRect({0, 0, 4, 3}), ePlt_RegionKind_Simple);
    EXPECT_EQ(canvas.dc.ExcludeClipRect({1, 1, 2, 2}), ePlt_RegionKind_Complex);
    canvas.dc.FillRect({-1, 0, 5, 3}, Plt_Brush::Solid(cRed));
    EXPECT_THAT(canvas.Picture(), ElementsAre("grrrrg", //
                                              "grgrrg", //
                                              "grrrrg"));
}

TEST(Plt_Region, CombinesAndAnswersItsKind)
{
    const Plt_Region left({0, 0, 4, 2});
    const Plt_Region right({4, 0, 8, 2});
    Plt_Region both;
    // Neighbours that make one rectangle are kept as one.
    EXPECT_EQ(both.Combine(left, right, ePlt_RegionCombine_Or), ePlt_RegionKind_Simple);
    EXPECT_EQ(both.Box(), (Plt_Rect{0, 0, 8, 2}));
    Plt_Region none;
    EXPECT_EQ(none.Combine(left, both, ePlt_RegionCombine_Diff), ePlt_RegionKind_Null);
    EXPECT_TRUE(none.IsEmpty());
    Plt_Region middle;
    EXPECT_EQ(middle.Combine(both, Plt_Region({2, 1, 6, 5}), ePlt_RegionCombine_And),
              ePlt_RegionKind_Simple);
    EXPECT_EQ(middle.Box(), (Plt_Rect{2, 1, 6, 2}));
    Plt_Region copy;
    EXPECT_EQ(copy.Combine(middle, none, ePlt_RegionCombine_Copy), ePlt_RegionKind_Simple);
    EXPECT_TRUE(copy.SamePixels(middle));
    Plt_Region ring;
    ring.Combine(both, middle, ePlt_RegionCombine_Xor);
    EXPECT_FALSE(ring.ContainsPoint(3, 1));
    EXPECT_TRUE(ring.ContainsPoint(1, 1));
    EXPECT_TRUE(ring.IntersectsRect({0, 0, 3, 2}));
    EXPECT_FALSE(ring.IntersectsRect({2, 1, 6, 2}));
}

TEST(Plt_DC, PatternBrushPaintsBothColoursEvenWhenTransparent)
{
    Canvas canvas(12, 3, cGreen);
    const Plt_Brush halftone = Plt_Brush::Pattern({0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55});
    canvas.dc.SetBkMode(ePlt_BkMode_Transparent);
    canvas.dc.SetTextColor(cBlack);
    canvas.dc.SetBkColor(cWhite);
    canvas.dc.FillRect({0, 1, 12, 2}, halftone);
    canvas.dc.FillRect({3, 0, 4, 3}, halftone);
    EXPECT_THAT(canvas.Picture(), ElementsAre("ggg#gggggggg", //
                                              "#.#.#.#.#.#.", //
                                              "ggg#gggggggg"));
}

TEST(Plt_DC, FramesAndRectangles)
{
    Canvas canvas(7, 5, cWhite);
    canvas.dc.FrameRect({0, 0, 4, 4}, Plt_Brush::Solid(cBlack));
    canvas.dc.SelectPen(Plt_Pen::Solid(cRed));
    canvas.dc.SelectBrush(Plt_Brush::Solid(cBlue));
    canvas.dc.Rectangle({4, 0, 7, 3});
    canvas.dc.FillSolidRect({1, 4, 3, 5}, cGreen);
    EXPECT_EQ(canvas.dc.GetBkColor(), cGreen);
    EXPECT_THAT(canvas.Picture(), ElementsAre("####rrr", //
                                              "#..#rbr", //
                                              "#..#rrr", //
                                              "####...", //
                                              ".gg...."));
}

TEST(Plt_DC, StretchAndTransparentBlits)
{
    Plt_Bitmap source(2, 2);
    Plt_DC sourceDC(&source);
    sourceDC.SetPixel(0, 0, cRed);
    sourceDC.SetPixel(1, 0, cGreen);
    sourceDC.SetPixel(0, 1, cBlue);
    sourceDC.SetPixel(1, 1, cBlack);

    Canvas stretched(4, 4, cWhite);
    EXPECT_TRUE(stretched.dc.StretchBlt(0, 0, 4, 4, sourceDC, 0, 0, 2, 2));
    EXPECT_THAT(stretched.Picture(), ElementsAre("rrgg", "rrgg", "bb##", "bb##"));

    Canvas keyed(4, 2, cWhite);
    EXPECT_TRUE(keyed.dc.TransparentBlt(0, 0, 4, 2, sourceDC, 0, 0, 2, 2, cGreen));
    EXPECT_THAT(keyed.Picture(), ElementsAre("rr..", "bb##"));

    // The part of the source outside its bitmap leaves the destination alone.
    Canvas shifted(3, 2, cWhite);
    EXPECT_TRUE(shifted.dc.BitBlt(0, 0, 3, 2, sourceDC, 1, 0));
    EXPECT_THAT(shifted.Picture(), ElementsAre("g..", "#.."));
}

TEST(Plt_DC, BlitWithinOneBitmapCopiesOverlappingAreasWhole)
{
    Canvas canvas(5, 1, cWhite);
    canvas.dc.SetPixel(0, 0, cRed);
    canvas.dc.SetPixel(1, 0, cGreen);
    canvas.dc.SetPixel(2, 0, cBlue);
    EXPECT_TRUE(canvas.dc.BitBlt(1, 0, 4, 1, canvas.dc, 0, 0));
    EXPECT_THAT(canvas.Picture(), ElementsAre("rrgb."));
    EXPECT_EQ(canvas.dc.GetPixel(2, 0), cGreen);
    EXPECT_EQ(canvas.dc.GetPixel(5, 0), cPlt_InvalidColour);
}

TEST(Plt_DC, NothingIsDrawnWithoutABitmap)
{
    Plt_DC memory;
    memory.FillRect({0, 0, 10, 10}, Plt_Brush::Solid(cRed));
    memory.LineTo(5, 5);
    Plt_Rect box;
    EXPECT_EQ(memory.GetClipBox(box), ePlt_RegionKind_Null);
    Plt_Bitmap bitmap = Plt_DC::CreateCompatibleBitmap(3, 2);
    EXPECT_EQ(memory.SelectBitmap(&bitmap), nullptr);
    EXPECT_EQ(memory.GetPixel(2, 1), cBlack);
    EXPECT_EQ(memory.GetClipBox(box), ePlt_RegionKind_Simple);
    EXPECT_EQ(box, (Plt_Rect{0, 0, 3, 2}));
}
} // namespace
