// The stand-alone frame's place: the rules that put it back where it was saved (or centre it, or
// snap it to a display of the console's width or height), and a GUI on a private X server larger
// than the console's screen that keeps the place the frame was moved to for its next run.
#include "GUI/App/GUI_StandAloneFrame.h"
#include "tests/GUI/App/Kt_GUIPrograms.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace
{
// A primary display of 1280 x 1024 and a second one of 1920 x 1080 to its right.
const Plt_Screens cTwoDisplays{{{0, 0, 1280, 1024}, {1280, 0, 3200, 1080}}, {0, 0, 1280, 1024}};

TEST(GUI_StandAloneFramePlace, TheSavedPointOnADisplayHoldsElseTheFrameIsCentredOrSnapped)
{
    const struct
    {
        const char* mCase;
        Plt_Screens mScreens;
        std::optional<Plt_Point> mSaved;
        Plt_Point mExpected;
    } cases[] = {
        {"on the second display", cTwoDisplays, Plt_Point{1500, 100}, {1500, 100}},
        {"off every display", cTwoDisplays, Plt_Point{5000, 50}, {128, 128}},
        {"no saved values", cTwoDisplays, std::nullopt, {128, 128}},
        // Within 5 pixels of the primary's right edge, and left of the second display.
        {"at a display's right margin", cTwoDisplays, Plt_Point{1276, 100}, {128, 128}},
        {"left of the primary",
         {{{-1920, 0, 0, 1080}, {0, 0, 1280, 1024}}, {0, 0, 1280, 1024}},
         Plt_Point{-1000, 200},
         {-1000, 200}},
        {"a display of the console's size",
         {{{0, 0, 1280, 1024}, {1280, 0, 2304, 768}}, {0, 0, 1280, 1024}},
         Plt_Point{1300, 50},
         {1280, 0}},
        {"a primary of the console's width",
         {{{0, 0, 1024, 900}}, {0, 0, 1024, 900}},
         std::nullopt,
         {0, 66}},
    };
    for (const auto& c : cases)
    {
        const Plt_Point place = GUI_StandAloneFramePlace(c.mSaved, c.mScreens);
        EXPECT_EQ(place, c.mExpected) << c.mCase << ": " << place.x << "," << place.y;
    }
}

class GUIStandAloneFrame : public Kt::GUIProgramsTest
{
protected:
    GUIStandAloneFrame() : Kt::GUIProgramsTest(true) { mScreenSize = "1280x1024x24"; }

    // The GUI on screen, once its frame shows under its title where it was placed.
    void StartGUIAt(std::pair<int, int> inOrigin)
    {
        StartGUI();
        Screen();
        ASSERT_TRUE(Kt::WaitUntil([&] { return mX.FindWindow("Tolva"); }, kScreenBoundMs));
        ASSERT_TRUE(Kt::WaitUntil([&] { return mX.WindowOrigin() == inOrigin; }, kScreenBoundMs))
            << mX.WindowOrigin().first << "," << mX.WindowOrigin().second;
    }
    static std::string Saved(const char* inName)
    {
        std::string value;
        Kt::RunProgram("kestro-reg",
                       {"get", "HKCU\\Software\\Halvorn\\Kestro\\GUI Settings", inName}, &value);
        return value;
    }
};

TEST_F(GUIStandAloneFrame, TheFrameStartsWhereItWasMovedTo)
{
    ASSERT_NO_FATAL_FAILURE(StartDataModel());
    // Nothing saved yet: centred on the screen.
    ASSERT_NO_FATAL_FAILURE(StartGUIAt({128, 128}));
    mX.MoveWindowTo(200, 150);
    ASSERT_TRUE(Kt::WaitUntil(
        [] { return Saved("StandAlone X-Pos") == "200\n" && Saved("StandAlone Y-Pos") == "150\n"; },
        kScreenBoundMs))
        << Saved("StandAlone X-Pos") << Saved("StandAlone Y-Pos");
    mGUI->Kill(SIGTERM);
    EXPECT_EQ(mGUI->Wait(), 0);
    ASSERT_NO_FATAL_FAILURE(StartGUIAt({200, 150}));
}
} // namespace
