// The small utilities: grid cells, fitting into the screen, the clip test, the halftone brush and
// the modifier override of forwarded keystrokes.
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"

#include "Platform/GUI/Plt_DC.h"

#include <gtest/gtest.h>

TEST(GUI_Utilities, GridCellsAre32Or24PixelsWhicheverLeavesLessOver)
{
    struct Case
    {
        int32_t length, count, size;
    };
    // Cells round up to cover the length, and the size with the smaller overhang wins. 100 takes
    // five of 24 (120, 20 over) rather than four of 32 (128, 28 over). 88 ends at 96 either way,
    // and a tie goes to 32, as does length 0.
    const Case cases[] = {{0, 0, 32},   {48, 2, 24}, {64, 2, 32},
                          {100, 5, 24}, {88, 3, 32}, {5, 1, 24}};
    for (const Case& c : cases)
    {
        int32_t count = -1, size = -1;
        GUI_Utilities::ComputeGridCells(c.length, count, size);
        EXPECT_EQ(count, c.count) << c.length;
        EXPECT_EQ(size, c.size) << c.length;
    }
}

TEST(GUI_Utilities, RectanglesMoveIntoTheScreenKeepingTheirSize)
{
    struct Case
    {
        Plt_Rect in, out;
    };
    // The screen is 1024 x 768: the first rectangle is 76 too far right and 32 too low, so it
    // moves by just that.
    const Case cases[] = {
        {{1000, 700, 1100, 800}, {924, 668, 1024, 768}},
        {{-50, -20, 50, 80}, {0, 0, 100, 100}},
        {{10, 10, 60, 60}, {10, 10, 60, 60}},
        {{-10, 5, 2000, 25}, {0, 5, 2010, 25}}, // wider than the screen: at its left
    };
    for (const Case& c : cases)
    {
        Plt_Rect r = c.in;
        GUI_Utilities::FitRectToWorkArea(r);
        EXPECT_EQ(r, c.out);
    }
}

TEST(GUI_Utilities, TheClipTestSeesWhetherAnyPartWasClippedAway)
{
    Plt_Bitmap bitmap(100, 100);
    Plt_DC dc(&bitmap);
    Plt_Region clip({10, 10, 60, 60});
    dc.SelectClipRgn(&clip);
    EXPECT_TRUE(GUI_Utilities::IsRectInsideClip({20, 20, 40, 40}, dc));
    EXPECT_FALSE(GUI_Utilities::IsRectInsideClip({50, 50, 70, 70}, dc));
    Plt_Region two({0, 0, 30, 100});
    two.Combine(two, Plt_Region({30, 0, 100, 50}), ePlt_RegionCombine_Or);
    dc.SelectClipRgn(&two);
    // This rectangle crosses x = 30 and lies in neither part alone, just in their union. The next
    // one reaches y = 55, past the right part's bottom at 50, though still within the region's
    // bounding box.
    EXPECT_TRUE(GUI_Utilities::IsRectInsideClip({20, 30, 40, 45}, dc));
    EXPECT_FALSE(GUI_Utilities::IsRectInsideClip({20, 30, 40, 55}, dc));
}

TEST(GUI_Utilities, TheHalftoneBrushIsAOnePixelCheckerboard)
{
    const Plt_Brush& brush = GUI_Utilities::GetHalftoneBrush();
    for (int32_t y = 0; y < 8; ++y)
    {
        for (int32_t x = 0; x < 8; ++x)
        {
            EXPECT_EQ(brush.PatternBit(x, y), (x + y) % 2 == 0) << x << "," << y;
        }
    }
}

TEST(GUI_Utilities, TheOverrideStandsForTheMessagesModifiersWhileActive)
{
    // The arguments are Shift, Control and Alt. The override lasts until it is cleared, so a test
    // that sets it has to clear it.
    GUI_Utilities::SetModifierOverride(true, false, true);
    EXPECT_TRUE(GUI_Utilities::IsShiftKeyDown());
    EXPECT_FALSE(GUI_Utilities::IsControlKeyDown());
    EXPECT_TRUE(GUI_Utilities::IsAltKeyDown());
    GUI_Utilities::ClearModifierOverride();
    // No window system: nothing is down.
    EXPECT_FALSE(GUI_Utilities::IsShiftKeyDown());
    EXPECT_FALSE(GUI_Utilities::IsAltKeyDown());
}
