// The rack's test view in the real GUI, in test mode: the data model (Mixcore) and the GUI run as
// their programs, the GUI in its window on a private X server. Control+Shift+T on the Plug-ins
// page puts the test view in place of the rack, and a change that a second client makes in the
// data model (another slot targeted) is drawn there from what the data model holds.
#include "tests/GUI/App/Kt_GUIPrograms.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace
{
constexpr int32_t cTestViewPage = 5;
constexpr int32_t cTestViewTop = 48;
// The view's mode bar, and a point of the fourth slot's effect cell (the list starts 34 below the
// view's top, 16 pixels a row).
constexpr Plt_Point cModeBar{150, cTestViewTop + 3};
constexpr Plt_Point cFourthSlot{150, cTestViewTop + 34 + 3 * 16 + 8};
constexpr Plt_Point cTestViewQuiet{250, 750};
constexpr Plt_Point cPageEdge{1000, cTestViewTop + 500};
constexpr Plt_Colour cSelectedGround = Plt_RGB(32, 32, 255);

class GUIRackTestView : public Kt::GUIProgramsTest
{
protected:
    GUIRackTestView() : Kt::GUIProgramsTest(true) {}
};
} // namespace

TEST_F(GUIRackTestView, AChangeInTheDataModelShowsInTheTestView)
{
    ASSERT_EQ(Kt::RunProgram("kestro-reg",
                             {"set", "HKCU\\Software\\Halvorn\\Kestro", "Test Mode", "dword", "1"}),
              0);
    ASSERT_NO_FATAL_FAILURE(StartDataModel());
    ASSERT_NO_FATAL_FAILURE(StartClient());
    StartGUI();
    const Plt_Bitmap start = Screen();
    ASSERT_TRUE(mX.FindWindow("Kestro"));
    const Plt_Pixel lit = TabPixel(start, mConsole->mGUIActivePage.GetValue());
    mX.Click(cTestViewPage * 146 + 73, 24);
    mX.Click(cTestViewQuiet.x, cTestViewQuiet.y);
    ASSERT_TRUE(WaitForTab(cTestViewPage, lit));

    // Control+Shift+T on the page (a click on its empty right edge gives it the keys): the view's
    // green mode bar where the rack's own view was.
    mX.Click(cPageEdge.x, cPageEdge.y);
    const Plt_Bitmap rack = Screen();
    mX.Key(XK_Control_L, true);
    mX.Key(XK_Shift_L, true);
    mX.Type(XK_T);
    mX.Key(XK_Shift_L, false);
    mX.Key(XK_Control_L, false);
    ASSERT_TRUE(WaitForScreen(
        [&](const Plt_Bitmap& inScreen)
        {
            return inScreen.GetPixel(cModeBar.x, cModeBar.y) !=
                       rack.GetPixel(cModeBar.x, cModeBar.y) &&
                   Plt_PixelToColour(inScreen.GetPixel(cModeBar.x, cModeBar.y)) ==
                       Plt_RGB(0, 64, 0);
        }))
        << "the test view did not show";

    // A second client targets slot 4: its row is drawn on the selection's ground.
    ASSERT_NE(mConsole->GetImageValue(mConsole->mSelectedRackSlot), 4);
    const Plt_Bitmap before = Screen();
    mClient->Send(DM_ClientRequest::Set(mConsole->mSelectedRackSlot.GetPropertyID(), int32_t(4)));
    ASSERT_TRUE(Kt::WaitUntil(
        [&] { return mConsole->GetImageValue(mConsole->mSelectedRackSlot) == 4; }, kScreenBoundMs));
    EXPECT_TRUE(WaitForScreen(
        [&](const Plt_Bitmap& inScreen) {
            return Plt_PixelToColour(inScreen.GetPixel(cFourthSlot.x, cFourthSlot.y)) ==
                   cSelectedGround;
        }))
        << "slot 4's row is not drawn as the target";
    EXPECT_NE(Plt_PixelToColour(before.GetPixel(cFourthSlot.x, cFourthSlot.y)), cSelectedGround);
}
