// The remote-control server's state on the screen of the console's own machine: the GUI in its
// window on a private X server in appliance mode, against the recording data model (the data
// model itself ends there on a machine without MIDI, as the console's must), with stand-ins of the
// outside tools on their PATH (the VNC server x11vnc notes its runs and then serves until it is
// ended). The GUI starts the server with the stored password at its start; the Ethernet control
// section of the Options page's interaction tab shows the state the server reports, and "Stopped"
// once the server has ended by itself.
#include "GUI/Pages/Options/GUI_EthernetControlSection.h"
#include "GUI/Pages/Options/GUI_PageOptions.h"
#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "LSCmn/Cmn_Registry.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/Plt_RemoteControl.h"
#include "Shared/LS_Startel.h"
#include "tests/GUI/App/Kt_GUIPrograms.h"
#include "tests/Support/Kt_ToolStandIns.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <X11/keysym.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using testing::HasSubstr;

namespace
{
// The section's status text on the screen: the section at its place in the interaction pane
// (at (0, 47) of the page, below the 48-pixel header), the text at (115, 72) in it.
constexpr Plt_Rect cStatusText = {
    GUI_EthernetControlSection::cPosition.x + 115,
    48 + GUI_PageOptions::cPanePosition.y + GUI_EthernetControlSection::cPosition.y + 72,
    GUI_EthernetControlSection::cPosition.x + 115 + 165,
    48 + GUI_PageOptions::cPanePosition.y + GUI_EthernetControlSection::cPosition.y + 72 + 24};
constexpr int32_t cInteractionTab = 5;

class GUIRemoteControl : public Kt::GUIProgramsTest
{
protected:
    GUIRemoteControl() : Kt::GUIProgramsTest(true) {}
    void SetUp() override
    {
        Kt::GUIProgramsTest::SetUp();
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        ASSERT_TRUE(Cmn_Registry(HKEY_LOCAL_MACHINE, LS_Startel::kMachineKey)
                        .Write(LS_Startel::kApplianceModeValue, true));
        mTools.emplace("tools");
        // What the console's machine would change is left alone here.
        for (const char* tool : {"ufw", "nmcli", "timedatectl", "xset", "xmodmap", "hostnamectl"})
            mTools->Add(tool, "exit 0");
        mTools->Add("x11vnc", "exec sleep 120");
        // The password given on an earlier run, and the interaction tab in front on the Options
        // page.
        std::filesystem::create_directories(
            std::filesystem::path(Plt_RemoteControlServer::DefaultPasswordFile()).parent_path());
        ASSERT_TRUE(Plt_RemoteControlServer(Plt_RemoteControlServer::DefaultPasswordFile())
                        .SetPassword("s3cr1t!z"));
        Cmn_Registry settings(Cmn_Preferences::Registry, "GUI Settings");
        ASSERT_TRUE(settings.Write("Options Tab", cInteractionTab));
    }
    void TearDown() override
    {
        Kt::GUIProgramsTest::TearDown();
        mTools.reset();
        // The tests after this one in the process run on an ordinary machine again, where the
        // data model goes on without MIDI and the driver library, and no password is stored.
        Cmn_Registry(HKEY_LOCAL_MACHINE, LS_Startel::kMachineKey)
            .Delete(LS_Startel::kApplianceModeValue);
        std::error_code ignored;
        std::filesystem::remove(Plt_RemoteControlServer::DefaultPasswordFile(), ignored);
    }

    // The recorder ends when its input does.
    void StopDataModel() override
    {
        mDataModel->CloseInput();
        mDataModel->Wait();
    }
    void StartRecorder()
    {
        mDataModel = std::make_unique<Kt::Child>("kt_dm_recorder", std::vector<std::string>{});
        std::string line;
        ASSERT_TRUE(mDataModel->ReadLine(line, kScreenBoundMs));
        ASSERT_EQ(line, "ready");
    }
    // Reads what the recorder said so far, so that it never waits on a full pipe.
    void DrainRecorder()
    {
        std::string line;
        while (mDataModel->ReadLine(line, 0))
        {
        }
    }
    // Whether the screen shows the status text: the text drawn as the section draws it, over the
    // ground its pane has on the screen (a shade a row, as the pane's last column has it, which
    // no status text reaches).
    static bool ShowsStatus(const Plt_Bitmap& inScreen, const char* inText)
    {
        Plt_Bitmap expected(cStatusText.Width(), cStatusText.Height());
        for (int32_t y = 0; y < expected.Height(); ++y)
        {
            const Plt_Pixel ground = inScreen.GetPixel(cStatusText.right - 1, cStatusText.top + y);
            for (int32_t x = 0; x < expected.Width(); ++x)
                expected.SetPixel(x, y, ground);
        }
        Plt_DC dc(&expected);
        GUI_Font font;
        font.Create(-14, "Arial", false, 0);
        dc.SelectFont(font.Get());
        dc.SetBkMode(ePlt_BkMode_Transparent);
        dc.SetTextColor(GUI_EthernetControlSection::cTextColour);
        Plt_Rect area{0, 0, cStatusText.Width(), cStatusText.Height()};
        dc.DrawText(inText, area, cPlt_DT_SingleLine | cPlt_DT_VCenter | cPlt_DT_NoPrefix);
        return Holds(inScreen, expected, {cStatusText.left, cStatusText.top});
    }
    bool WaitForStatus(const char* inText)
    {
        return WaitForScreen(
            [&](const Plt_Bitmap& inScreen)
            {
                DrainRecorder();
                return ShowsStatus(inScreen, inText);
            });
    }

    std::optional<Kt::ToolStandIns> mTools;
};

TEST_F(GUIRemoteControl, TheServersStateReachesTheEthernetSection)
{
    ASSERT_NO_FATAL_FAILURE(StartRecorder());
    StartGUI();
    const Plt_Pixel lit = TabPixel(Screen(), 0);
    ASSERT_TRUE(mX.FindWindow("Kestro"));
    // The server runs on the GUI's display, with the stored password's file.
    ASSERT_TRUE(Kt::WaitUntil(
        [&]
        {
            DrainRecorder();
            return !mTools->Pids("x11vnc").empty();
        },
        kScreenBoundMs))
        << "the GUI did not start the server";
    ASSERT_EQ(mTools->Runs("x11vnc").size(), 1u);
    EXPECT_THAT(mTools->Runs("x11vnc")[0],
                HasSubstr("-display|" + mServer.Display() + "|-rfbport|5900|-passwdfile|read:" +
                          Plt_RemoteControlServer::DefaultPasswordFile() + "|"));
    mX.Type(XK_F7);
    ASSERT_TRUE(WaitForTab(6, lit));
    ASSERT_TRUE(WaitForStatus("Waiting for Connection..."));
    EXPECT_FALSE(ShowsStatus(Screen(), "Stopped"));

    // The server ends by itself: the section finds it stopped.
    const int server = std::atoi(mTools->Pids("x11vnc")[0].c_str());
    ASSERT_GT(server, 0);
    ASSERT_EQ(kill(server, SIGKILL), 0);
    EXPECT_TRUE(WaitForStatus("Stopped"));
}
} // namespace
