// The Outputs page in the real GUI: the data model (Mixcore) and the GUI run as their programs, the
// GUI in its window on a private X server that the test clicks and drags as the user does. A click
// on the Outputs tab, a drag of an aux's fader and of a matrix send's knob change the console in
// the data model; a second client of the data model is told, and the GUI's screen shows it.
#include "Mixcore/Public/Strips/DM_MasterStrips.h"
#include "tests/GUI/App/Kt_GUIPrograms.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The page's top on the screen: below the header.
constexpr int32_t cOutputsPageTop = 48;
// The target fader on the screen (the fader section at (4, 94), the fader at (62, 26) in it) and
// the column of its cap's index line.
constexpr Plt_Rect cOutputFader{66, cOutputsPageTop + 120, 95, cOutputsPageTop + 373};
constexpr int32_t cCapLineX = 66 + 14;
// The knob of matrix send 2's level: the mix area at (295, 25), the knob at (13 + 58, 262) in it,
// 40 pixels square.
constexpr Plt_Rect cSendKnob{295 + 71, cOutputsPageTop + 25 + 262, 295 + 71 + 40,
                             cOutputsPageTop + 25 + 262 + 40};

class GUIOutputsPage : public Kt::GUIProgramsTest
{
protected:
    GUIOutputsPage() : Kt::GUIProgramsTest(true) {}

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
    // The row of the fader cap's white index line on the screen; -1 when none shows.
    static int32_t CapLine(const Plt_Bitmap& inScreen)
    {
        for (int32_t y = cOutputFader.top; y < cOutputFader.bottom; ++y)
        {
            const Plt_Colour colour = Plt_PixelToColour(inScreen.GetPixel(cCapLineX, y));
            if (Plt_GetRValue(colour) + Plt_GetGValue(colour) + Plt_GetBValue(colour) > 3 * 200)
                return y;
        }
        return -1;
    }
    static std::vector<Plt_Pixel> Pixels(const Plt_Bitmap& inScreen, const Plt_Rect& inRect)
    {
        std::vector<Plt_Pixel> pixels;
        for (int32_t y = inRect.top; y < inRect.bottom; ++y)
            for (int32_t x = inRect.left; x < inRect.right; ++x)
                pixels.push_back(inScreen.GetPixel(x, y));
        return pixels;
    }
    void Target(DM_Strip& inStrip)
    {
        mClient->Send(DM_ClientRequest::Set(mConsole->mLastOutputTarget.GetPropertyID(),
                                            inStrip.GetStripType()));
        ASSERT_TRUE(ClientIsToldOf(mConsole->mLastOutputTarget));
    }
};
} // namespace

TEST_F(GUIOutputsPage, TheTabAFaderDragAndAKnobDragChangeTheConsoleAndTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(StartDataModel());
    ASSERT_NO_FATAL_FAILURE(StartClient());
    StartGUI();
    const Plt_Bitmap start = Screen();
    ASSERT_TRUE(mX.FindWindow("Kestro"));
    DM_AuxMasterStrip& aux = mConsole->mStrips.mAuxStrips[1];
    ASSERT_NO_FATAL_FAILURE(Target(aux));

    // The Outputs tab: the data model makes it the active page, the GUI shows it.
    const Plt_Pixel lit = TabPixel(start, 0);
    mX.Click(146 + 73, 24);
    EXPECT_TRUE(ClientIsToldOf(mConsole->mGUIActivePage));
    EXPECT_EQ(mConsole->GetImageValue(mConsole->mGUIActivePage), 1);
    // A click on the page's empty header takes the pointer off the tab, which it lights.
    mX.Click(150, cOutputsPageTop + 80);
    ASSERT_TRUE(WaitForTab(1, lit));
    ASSERT_TRUE(WaitForScreen([](const Plt_Bitmap& inScreen) { return CapLine(inScreen) >= 0; }))
        << "the aux's fader shows";

    // The aux's fader dragged to the top.
    const int32_t line = CapLine(Screen());
    const int32_t before = mConsole->GetImageValue(aux.mFader);
    mX.Drag(cCapLineX, line, cCapLineX, line - 300, 30);
    EXPECT_TRUE(ClientIsToldOf(aux.mFader));
    EXPECT_TRUE(
        Kt::WaitUntil([&] { return mConsole->GetImageValue(aux.mFader) > before; }, kScreenBoundMs))
        << "Mixcore holds " << mConsole->GetImageValue(aux.mFader);
    EXPECT_TRUE(WaitForScreen([&](const Plt_Bitmap& inScreen)
                              { return CapLine(inScreen) >= 0 && CapLine(inScreen) < line; }))
        << "the cap moved up";

    // A matrix: its second send's level knob dragged up, once the page shows the matrix's mix
    // area where the aux's graphic EQ was.
    const std::vector<Plt_Pixel> auxArea = Pixels(Screen(), cSendKnob);
    DM_MatrixMasterStrip& matrix = mConsole->mStrips.mMatrixStrips[0];
    ASSERT_NO_FATAL_FAILURE(Target(matrix));
    ASSERT_TRUE(WaitForScreen([&](const Plt_Bitmap& inScreen)
                              { return Pixels(inScreen, cSendKnob) != auxArea; }));
    const std::vector<Plt_Pixel> knob = Pixels(Screen(), cSendKnob);
    const DM_Control& level = matrix.mSends[1].mLevel;
    const int32_t levelBefore = mConsole->GetImageValue(level);
    const int32_t centreX = (cSendKnob.left + cSendKnob.right) / 2;
    const int32_t centreY = (cSendKnob.top + cSendKnob.bottom) / 2;
    mX.Drag(centreX, centreY, centreX, centreY - 60, 30);
    EXPECT_TRUE(ClientIsToldOf(level));
    EXPECT_TRUE(
        Kt::WaitUntil([&] { return mConsole->GetImageValue(level) > levelBefore; }, kScreenBoundMs))
        << "Mixcore holds " << mConsole->GetImageValue(level);
    EXPECT_TRUE(WaitForScreen([&](const Plt_Bitmap& inScreen)
                              { return Pixels(inScreen, cSendKnob) != knob; }))
        << "the knob shows the new level";
}
