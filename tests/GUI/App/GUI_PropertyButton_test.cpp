// A button bound to a console property, pressed in the real GUI: the data model (Mixcore) and the
// GUI run as their programs, the GUI in its window on a private X server; the click goes through
// the server to the GUI's window system, the data model changes the console, a second client of
// the data model is told, and the GUI shows the new state.
#include "GUI/Pages/GUIPage_Snapshots.h"
#include "IPC/IPC_SharedMemory.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_Png.h"
#include "tests/GUI/App/Kt_XScreen.h"
#include "tests/Mixcore/Kt_ConsoleCopy.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"
#include "tests/Support/Kt_Xvfb.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
// How long a line of a peer may take; only a failing test waits that long.
constexpr int cButtonPeerLineMs = 30000;
// How many screens the test takes at most while it waits for the GUI to show a change.
constexpr int cButtonScreenAttempts = 100;
// The page's top on the screen: below the header.
constexpr int32_t cButtonPageTop = 48;

class GUIPropertyButton : public testing::Test
{
protected:
    void SetUp() override
    {
        mScreenPath = Kt::HomeFolder() + "/screen.png";
        setenv("KESTRO_GUI_SCREENSHOT", mScreenPath.c_str(), 1);
        ASSERT_EQ(mServer.Start(), "");
        setenv("DISPLAY", mServer.Display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        unsetenv("KESTRO_GUI_HEADLESS");
        ASSERT_TRUE(mX.Open(mServer.Display()));
    }
    // The GUI, the client and the data model end in that order, whatever the test reached.
    void TearDown() override
    {
        if (mGUI)
        {
            mGUI->Kill(SIGTERM);
            mGUI->Wait();
        }
        mClient.reset();
        mConsole.reset();
        if (mDataModel)
        {
            mDataModel->Kill(SIGTERM);
            EXPECT_EQ(mDataModel->Wait(), 0);
        }
        unsetenv("DISPLAY");
    }

    // The GUI's screen once it has served what reached it before the request.
    Plt_Bitmap Screen()
    {
        std::string errors;
        EXPECT_EQ(Kt::RunProgram("kestro-screenshot", {}, nullptr, &errors), 0) << errors;
        Plt_Bitmap screen;
        EXPECT_TRUE(Plt_Png::Read(mScreenPath, screen, Plt_Png::eAlpha_None));
        return screen;
    }
    // Takes screens until the pixel passes the test; false when it never did.
    template <class Test> bool WaitForPixel(Plt_Point inAt, Test inTest)
    {
        for (int attempt = 0; attempt < cButtonScreenAttempts; ++attempt)
        {
            const Plt_Bitmap screen = Screen();
            if (screen.Width() > inAt.x && inTest(screen.GetPixel(inAt.x, inAt.y)))
                return true;
        }
        return false;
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
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(cButtonPeerLineMs);
        std::string line;
        while (std::chrono::steady_clock::now() < deadline && mClient->ReadLine(line, cButtonPeerLineMs))
            if (line == "plain " + id || line.rfind("value " + id + " ", 0) == 0)
                return true;
        return false;
    }

    Kt::XvfbServer mServer;
    Kt::XScreen mX;
    std::string mScreenPath;
    std::unique_ptr<Kt::Child> mDataModel;
    IPC_SharedMemory mBlock{cDataModelDataName};
    std::unique_ptr<DM_SharedConsole> mConsole;
    std::unique_ptr<Kt::Child> mClient;
    std::unique_ptr<Kt::Child> mGUI;
};
} // namespace

TEST_F(GUIPropertyButton, APressInTheGUIChangesTheConsoleAndASecondClientSeesIt)
{
    mDataModel = std::make_unique<Kt::Child>("Mixcore", std::vector<std::string>{"reset"});
    mConsole = Kt::OpenConsoleCopy(mBlock);
    ASSERT_NE(mConsole, nullptr);
    ASSERT_EQ(mConsole->CheckCompatibility(mBlock.GetUserDataSize()), nullptr);
    mClient = std::make_unique<Kt::Child>("kt_dm_client", std::vector<std::string>{"QAT"});
    std::string line;
    while (line != "ready")
        ASSERT_TRUE(mClient->ReadLine(line, cButtonPeerLineMs));
    mGUI = std::make_unique<Kt::Child>("GUI", std::vector<std::string>{});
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
