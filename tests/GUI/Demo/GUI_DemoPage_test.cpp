// The demonstration page: panes that overlap, drawn from the image pack through the shared
// off-screen image, give the golden picture, whether painted whole or in parts.
#include "GUI/Demo/GUI_DemoPage.h"

#include "tests/GUI/Kt_GUISupport.h"
#include "tests/GUI/Kt_TextLayout.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
class GUI_DemoPageTest : public testing::Test
{
protected:
    GUI_DemoPageTest()
        : mDesk(mDisplay, [this](const Kt::Raw& inInput) { mDisplay.Inject(inInput); })
    {
    }

    Plt_HeadlessDisplay mDisplay;
    Kt::Desk mDesk;
    GUI_DemoPage mPage;
};
} // namespace

TEST_F(GUI_DemoPageTest, TheDemoPageMatchesItsGoldenImage)
{
    ASSERT_TRUE(mPage.CreatePage());
    mDesk.Pump();
    EXPECT_TRUE(Kt::MatchesGolden(mDisplay.Screen(), "demo_page"));
}

TEST_F(GUI_DemoPageTest, NoTextIsCutOrCovered)
{
    GUI_DrawLedger ledger;
    ASSERT_TRUE(mPage.CreatePage());
    mDesk.Pump();
    ledger.Clear();
    mPage.Invalidate();
    mDesk.Pump();
    EXPECT_THAT(KtGUI::TextLayoutFaults(ledger), testing::IsEmpty());
}

TEST_F(GUI_DemoPageTest, RepaintingPartsAcrossTheOverlapGivesTheSamePicture)
{
    ASSERT_TRUE(mPage.CreatePage());
    mDesk.Pump();
    const Plt_Bitmap whole = mDisplay.Screen();
    // Spoil the off-screen image under the overlap, then repaint two rectangles across it.
    mPage.GetDrawingDC()->FillSolidRect({300, 200, 800, 600}, Plt_RGB(255, 0, 255));
    const Plt_Rect first{300, 200, 520, 600};
    const Plt_Rect second{520, 200, 800, 600};
    mPage.InvalidateRect(&first);
    mDesk.Pump();
    mPage.RedrawWindow(&second, nullptr, kRDW_Invalidate | kRDW_UpdateNow);
    mDesk.Pump();
    EXPECT_EQ(mDisplay.Screen().GetDIBits(false), whole.GetDIBits(false));
}

TEST_F(GUI_DemoPageTest, APaneDrawnAtOnceReachesTheScreenOutsideAPaint)
{
    ASSERT_TRUE(mPage.CreatePage());
    mDesk.Pump();
    const Plt_Bitmap whole = mDisplay.Screen();
    // The first panel (after the seven tabs) with its knobs and boxes, drawn over a spoiled image:
    // where the second panel does not cover it, the screen shows it as the paint did.
    const Plt_Rect uncovered{40, 80, 320, 380};
    mPage.GetDrawingDC()->FillSolidRect(uncovered, Plt_RGB(255, 0, 255));
    GUI_Pane* panel = mPage.GetRootPane()->GetSubPanes().at(7);
    ASSERT_EQ(panel->GetWindowRect(), (Plt_Rect{40, 80, 460, 380}));
    panel->DrawAll();
    mDesk.Pump();
    for (int32_t y = uncovered.top; y < uncovered.bottom; ++y)
    {
        for (int32_t x = uncovered.left; x < uncovered.right; ++x)
        {
            ASSERT_EQ(mDisplay.Screen().GetPixel(x, y) & 0xFFFFFF, whole.GetPixel(x, y) & 0xFFFFFF)
                << x << "," << y;
        }
    }
}
