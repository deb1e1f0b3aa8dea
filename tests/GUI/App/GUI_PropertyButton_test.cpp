// A button bound to a console property, pressed in the real GUI: the data model (Mixcore) and the
// GUI run as their programs, the GUI in its window on a private X server; the click goes through
// the server to the GUI's window system, the data model changes the console, a second client of
// the data model is told, and the GUI shows the new state.
#include "GUI/Pages/Snapshots/GUIPage_Snapshots.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "tests/GUI/App/Kt_GUIPrograms.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <string>

namespace
{
// The page's top on the screen: below the header.
constexpr int32_t cButtonPageTop = 48;

class GUIPropertyButton : public Kt::GUIProgramsTest
{
protected:
    GUIPropertyButton() : Kt::GUIProgramsTest(true) {}

    // Takes screens until the pixel passes the test; false when it still did not by the deadline.
    template <class Test> bool WaitForPixel(Plt_Point inAt, Test inTest)
    {
        return WaitForScreen([&](const Plt_Bitmap& inScreen)
                             { return inTest(inScreen.GetPixel(inAt.x, inAt.y)); });
    }
    // The button's face in its "on" column takes the alarm colour.
    static bool IsRed(Plt_Pixel inPixel)
    {
        const Plt_Colour colour = Plt_PixelToColour(inPixel);
        return Plt_GetRValue(colour) > Plt_GetGValue(colour) + 40;
    }
    // Lines of the second client until one names the property; false when none did in time.
    bool ClientIsToldOf(const DM_PropertyBase& inProperty)
    {
        const std::string id = std::to_string(inProperty.GetPropertyID());
        mClient->ReadUntilMatch(
            [&](const std::string& inLine)
            { return inLine == "plain " + id || inLine.rfind("value " + id + " ", 0) == 0; },
            "the client was not told of property " + id);
        return mClient->Found();
    }
};
} // namespace

TEST_F(GUIPropertyButton, APressInTheGUIChangesTheConsoleAndASecondClientSeesIt)
{
    ASSERT_NO_FATAL_FAILURE(StartDataModel());
    ASSERT_NO_FATAL_FAILURE(StartClient());
    StartGUI();
    const Plt_Bitmap start = Screen();
    ASSERT_TRUE(mX.FindWindow("Kestro"));

    // F4 shows the Snapshots page once the data model has made it the active page.
    const Plt_Point button{GUIPage_Snapshots::cContentPosition.x +
                               GUIPage_Snapshots::cSnapshotSystemPosition.x + 20,
                           cButtonPageTop + GUIPage_Snapshots::cContentPosition.y +
                               GUIPage_Snapshots::cSnapshotSystemPosition.y + 17};
    mX.Type(XK_F4);
    const Plt_Pixel empty = start.GetPixel(button.x, button.y);
    ASSERT_TRUE(WaitForPixel(button, [empty](Plt_Pixel inPixel) { return inPixel != empty; }));
    DM_Property<bool>& disabled = mConsole->mSnapshotSystemIsDisabled;
    ASSERT_FALSE(mConsole->GetImageValue(disabled));
    ASSERT_FALSE(IsRed(Screen().GetPixel(button.x, button.y)));

    mX.Click(button.x, button.y);
    EXPECT_TRUE(ClientIsToldOf(disabled));
    EXPECT_TRUE(mConsole->GetImageValue(disabled));
    EXPECT_TRUE(WaitForPixel(button, IsRed));
}
