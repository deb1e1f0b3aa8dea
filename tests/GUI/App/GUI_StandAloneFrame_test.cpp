// The host window the GUI starts in by the primary display's size (the borderless window, the
// stand-alone frame, or the refusal of a screen too small, with the launcher asked to quit all);
// the stand-alone frame's place: the rules that put it back where it was saved (or centre it, or
// snap it to a display of the console's width or height), and a GUI on a private X server larger
// than the console's screen that keeps the place the frame was moved to for its next run.
#include "GUI/App/GUIApp.h"
#include "GUI/App/GUI_StandAloneFrame.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "LSCmn/Cmn_OrderedInit.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_TestSupport.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"
#include "Shared/LS_Startel.h"
#include "tests/GUI/App/Kt_GUIPrograms.h"
#include "tests/IPC/Kt_WindowSupport.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{
using testing::HasSubstr;
using testing::Not;

constexpr const char* cSmallScreenQuestion =
    "MessageBox: TITLE=Can't Run Tolva\n MSG=The Tolva graphical user interface requires a "
    "resolution of at least 1024 by 768 pixels. You may be able to change the screen resolution "
    "using Windows' Display control panel, in the Settings tab.  \n\nPlease start Tolva again "
    "once you have an appropriate resolution.  \n ACTIONS= [ OK ] [ empty ] [ empty ]";
// The run log's text with its line ends as the program wrote them.
std::string WithoutCarriageReturns(std::string inText)
{
    std::erase(inText, '\r');
    return inText;
}
// The launcher's request 6 (quit all) with parameter 0, as its window receives it.
constexpr const char* cQuitAllLine = "message 32768 6 0";

TEST(GUI_ChooseHost, TheConsolesSizeIsBorderlessALargerScreenFramedASmallerOneRefused)
{
    const struct
    {
        bool mStandAlone;
        Plt_Rect mPrimary;
        EGUI_HostChoice mExpected;
    } cases[] = {
        {true, {0, 0, 1024, 768}, eGUI_HostChoice_Background},
        {true, {-1024, 0, 0, 768}, eGUI_HostChoice_Background},
        {true, {0, 0, 1280, 1024}, eGUI_HostChoice_StandAloneFrame},
        {true, {0, 0, 1024, 900}, eGUI_HostChoice_StandAloneFrame},
        {true, {0, 0, 1024, 600}, eGUI_HostChoice_ScreenTooSmall},
        {true, {0, 0, 1920, 767}, eGUI_HostChoice_ScreenTooSmall},
        {true, {0, 0, 0, 0}, eGUI_HostChoice_ScreenTooSmall},
        // The console's own screen is used whatever it is.
        {false, {0, 0, 1024, 600}, eGUI_HostChoice_Background},
        {false, {0, 0, 1280, 1024}, eGUI_HostChoice_Background},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GUI_ChooseHost(c.mStandAlone, c.mPrimary), c.mExpected)
            << c.mStandAlone << " " << c.mPrimary.Width() << " x " << c.mPrimary.Height();
}

// A screen in memory whose windowing system reports one primary display of the given place.
class PrimaryDisplay : public Plt_HeadlessDisplay
{
public:
    explicit PrimaryDisplay(const Plt_Rect& inPrimary) : mPrimary(inPrimary) {}
    Plt_Screens GetScreens() const override { return {{mPrimary}, mPrimary}; }

private:
    Plt_Rect mPrimary;
};

// The application object of the test process, started against a running data model on each
// display in turn, with the launcher's request window in a peer that says what it is sent.
class GUIStartScreens : public testing::Test
{
protected:
    void SetUp() override
    {
        gBitmapMap.SetPackPath(KT_IMAGE_PACK);
        Cmn_OrderedInit(nullptr, EOrderedInitPriority_Run);
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        mDataModel = std::make_unique<Kt::Child>("Mixcore", std::vector<std::string>{"reset"});
        mLauncher = std::make_unique<Kt::Child>(
            "ipc_window_peer",
            std::vector<std::string>{"window", "0", LS_Startel::kLauncherWindowClass,
                                     LS_Startel::kLauncherWindowTitle, "0"});
        KtIPC::ReadyLine(*mLauncher);
    }
    void TearDown() override
    {
        theApp.Teardown();
        Cmn_TestSupport::SetTestModeLevel(0);
        mDataModel->Kill(SIGTERM);
        EXPECT_EQ(mDataModel->Wait(), 0);
        mLauncher->Kill(SIGTERM);
        mLauncher->Wait();
    }

    std::unique_ptr<Kt::Child> mDataModel;
    std::unique_ptr<Kt::Child> mLauncher;
};

TEST_F(GUIStartScreens, OnlyAScreenSmallerThanTheConsolesIsRefusedWithTheQuestionAndAQuitAll)
{
    ASSERT_TRUE(LS_Startel::IsStandAlone());
    const struct
    {
        Plt_Rect mPrimary;
        EGUI_StartResult mResult;
        bool mFramed;
    } cases[] = {
        // First: the process's event manager lives on, and a later start reports a second one
        // as a failed verification, which automation test mode would trace as its question.
        {{0, 0, 1024, 600}, eGUI_StartResult_Refused, false},
        {{0, 0, 1024, 768}, eGUI_StartResult_Running, false},
        {{0, 0, 1280, 1024}, eGUI_StartResult_Running, true},
    };
    for (const auto& c : cases)
    {
        const std::string size =
            std::to_string(c.mPrimary.Width()) + " x " + std::to_string(c.mPrimary.Height());
        // The question answers itself (with its one button) in automation test mode.
        Cmn_TestSupport::SetTestModeLevel(c.mResult == eGUI_StartResult_Refused ? 5 : 0);
        const KtLog::Mark mark;
        theApp.UseDisplay(std::make_unique<PrimaryDisplay>(c.mPrimary));
        ASSERT_EQ(theApp.InitInstance(false), c.mResult) << size;
        if (c.mResult == eGUI_StartResult_Running)
        {
            ASSERT_NE(theApp.GetHostWindow(), nullptr) << size;
            EXPECT_EQ(dynamic_cast<GUI_StandAloneFrame*>(theApp.GetHostWindow()) != nullptr,
                      c.mFramed)
                << size;
            EXPECT_THAT(mark.Since(), Not(HasSubstr("Can't Run Tolva"))) << size;
        }
        else
        {
            EXPECT_EQ(theApp.GetHostWindow(), nullptr);
            EXPECT_THAT(WithoutCarriageReturns(mark.Since()), HasSubstr(cSmallScreenQuestion));
            // The first request the launcher was sent.
            EXPECT_EQ(KtIPC::NextLine(*mLauncher), cQuitAllLine);
        }
        theApp.Teardown();
    }
}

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

// The GUI program on an X server of 1024 x 600 pixels asks its question (answered in automation
// test mode), asks the launcher to quit every program and ends without running.
class GUISmallScreen : public Kt::GUIProgramsTest
{
protected:
    GUISmallScreen() : Kt::GUIProgramsTest(true) { mScreenSize = "1024x600x24"; }
};

TEST_F(GUISmallScreen, TheGUIRefusesToRunAndAsksTheLauncherToQuitAll)
{
    ASSERT_EQ(Kt::RunProgram("kestro-reg",
                             {"set", "HKCU\\Software\\Halvorn\\Kestro", "Test Mode", "dword", "5"}),
              0);
    ASSERT_NO_FATAL_FAILURE(StartDataModel());
    Kt::Child launcher("ipc_window_peer", {"window", "0", LS_Startel::kLauncherWindowClass,
                                           LS_Startel::kLauncherWindowTitle, "0"});
    KtIPC::ReadyLine(launcher);
    StartGUI();
    std::string line;
    ASSERT_TRUE(launcher.ReadLine(line, kScreenBoundMs)) << "no request reached the launcher";
    EXPECT_EQ(line, cQuitAllLine);
    EXPECT_EQ(mGUI->Wait(), 1);
    mGUI.reset();
    EXPECT_THAT(WithoutCarriageReturns(Kt::RunLogs("GUI")), HasSubstr(cSmallScreenQuestion));
    launcher.Kill(SIGTERM);
    launcher.Wait();
}
} // namespace
