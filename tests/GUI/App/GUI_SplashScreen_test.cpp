// The splash screen of the GUI program, headless: while the GUI waits for a data model its screen
// (asked for with kestro-screenshot --starting) shows the splash picture in the middle; once the
// data model has put it in sync the splash is gone from the screen.
#include "GUI/App/GUI_SplashWindow.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "tests/GUI/App/Kt_GUIPrograms.h"

#include <gtest/gtest.h>

namespace
{
class GUISplashScreen : public Kt::GUIProgramsTest
{
protected:
    GUISplashScreen() : Kt::GUIProgramsTest(false) { gBitmapMap.SetPackPath(KT_IMAGE_PACK); }

    // The splash picture lies in the middle of the screen: its corners, its edges' middles and its
    // centre.
    static bool ShowsSplash(const Plt_Bitmap& inScreen)
    {
        GUI_Bitmap* splash = gBitmapMap.GetBitmap(GUI_SplashWindow::cBitmap);
        const Plt_Bitmap& picture = splash->GetBitmap();
        const int32_t left = (inScreen.Width() - picture.Width()) / 2;
        const int32_t top = (inScreen.Height() - picture.Height()) / 2;
        for (int32_t x : {4, picture.Width() / 2, picture.Width() - 5})
            for (int32_t y : {4, picture.Height() / 2, picture.Height() - 5})
                if (inScreen.GetPixel(left + x, top + y) != picture.GetPixel(x, y))
                    return false;
        return true;
    }
};
} // namespace

TEST_F(GUISplashScreen, TheSplashShowsWhileTheGUIStartsAndIsGoneOnceItIsInSync)
{
    StartGUI();
    const Plt_Bitmap starting = StartScreen();
    ASSERT_EQ(starting.Width(), 1024);
    EXPECT_TRUE(ShowsSplash(starting));

    StartDataModel();
    EXPECT_TRUE(WaitForScreen([](const Plt_Bitmap& inScreen) { return !ShowsSplash(inScreen); }));
}
