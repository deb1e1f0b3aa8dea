// The Ethernet control section over a data model's console, on the console's own machine, with
// recording stand-ins of the network tool (nmcli) and the VNC server (x11vnc) on the test's PATH:
// the network popup's addresses become the tool's arguments and the stored preferences, and the
// footer follows the updater's run (success, the tool's error, a tool that hangs); a malformed
// address never reaches the tool; the server's states, its password file and the run log; the
// studio link's lines; the section's look.
#include "GUI/Pages/Options/GUI_EthernetControlSection.h"
#include "GUI/Pages/Options/GUI_NetworkSettingsPopup.h"
#include "GUI/Pages/Options/GUI_RemoteControlSettingsPopup.h"
#include "GUI/Pages/Options/GUI_VNCServerController.h"

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_Button.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "GUI/Toolkit/Panes/GUI_DrawLedger.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "LSCmn/Cmn_Registry.h"
#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/GUI/Plt_WindowSystem.h"
#include "Platform/Plt_Process.h"
#include "Platform/Plt_RemoteControl.h"
#include "Shared/LS_TestSupport.h"
#include "tests/GUI/Kt_TextLayout.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Platform/GUI/Kt_Pictures.h"
#include "tests/Support/Kt_ToolStandIns.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace
{
constexpr Plt_Rect cEthernetDesk{0, 0, 700, 260};
constexpr Plt_Point cSectionAt{20, 20};
constexpr uint32_t cShortToolWaitMs = 300;
constexpr uint32_t cHangingToolWaitMs = 1500;

std::string ReadText(const std::string& inPath)
{
    std::ifstream file(inPath);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A listener on a free local port and one connection to it, held while the object lives: the
// port then shows an established connection, as a connected viewer makes.
class Viewer
{
public:
    Viewer()
    {
        mListener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(mListener, 1) != 0 ||
            getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        mPort = ntohs(address.sin_port);
    }
    ~Viewer()
    {
        for (int socket : {mAccepted, mClient, mListener})
            if (socket >= 0)
                close(socket);
    }
    bool Connect()
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(mPort);
        mClient = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (connect(mClient, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            return false;
        mAccepted = accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
        return mAccepted >= 0;
    }
    uint16_t Port() const { return mPort; }

private:
    int mListener = -1;
    int mClient = -1;
    int mAccepted = -1;
    uint16_t mPort = 0;
};

class GUI_EthernetControlSectionTest : public KtStrip::PaneTest
{
protected:
    GUI_EthernetControlSectionTest() : KtStrip::PaneTest(cEthernetDesk) {}

    void SetUp() override
    {
        KtStrip::PaneTest::SetUp();
        ASSERT_TRUE(Cmn_Preferences::SetRoot(cKey));
        mTools.emplace("ethernet");
        LS_TestSupport::SetInstallation(true, false);
        // The firewall of the console's machine takes the server's port; the server stays up
        // until it is ended.
        StandIn("ufw", "exit 0");
        StandIn("x11vnc", "exec sleep 60");
        StandIn("nmcli", "exit 0");
    }
    void TearDown() override
    {
        delete mSection;
        mSection = nullptr;
        mTools.reset();
        LS_TestSupport::SetInstallation(false, true);
        KtStrip::PaneTest::TearDown();
    }

    // A stand-in of a tool that notes its runs and then does what inThen says.
    void StandIn(const char* inTool, const std::string& inThen) { mTools->Add(inTool, inThen); }
    std::vector<std::string> Runs(const char* inTool) { return mTools->Runs(inTool); }
    // Waits until a started stand-in has noted its process (false after 20 s): it has recorded
    // its run by then.
    bool WaitForStandIn(const char* inTool, size_t inRuns)
    {
        return mTools->WaitForRuns(inTool, inRuns, 20000);
    }
    // The section on the desk's page; inServer's port: the test's viewer.
    void Open(bool inStandAlone = false, uint16_t inPort = Plt_RemoteControlServer::cDefaultPort)
    {
        // The Options page's background, which the section draws on.
        if (mBackground == nullptr)
            mBackground = new GUI_ImagePane(&Page(), Root(), {0, 0},
                                            {cEthernetDesk.right, cEthernetDesk.bottom}, -765);
        mSection = new GUI_EthernetControlSection(
            &Page(), mBackground, cSectionAt, GUI_EthernetControlSection::cSize, inStandAlone,
            std::make_unique<Plt_RemoteControlServer>(PasswordFile(), inPort));
        mSection->GetNetworkPopup()->GetUpdater().SetToolWait(cShortToolWaitMs);
        // As the interaction pane does when it is first shown.
        mSection->ReportMachine();
        mDesk->Pump();
    }
    std::string PasswordFile() const { return mTools->Folder() + "/password"; }
    // The footer's network and error lines since the last call.
    std::vector<std::string> TakeFooter()
    {
        std::vector<std::string> footer;
        for (const std::string& line : mShell.Take())
            if (line.rfind("footer 8 ", 0) == 0 || line.rfind("footer 0 ", 0) == 0)
                footer.push_back(line);
        mFooter.insert(mFooter.end(), footer.begin(), footer.end());
        return footer;
    }
    // Pumps the page's queue until the footer shows the line (false after 20 s).
    bool WaitForFooter(const std::string& inLine)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end)
        {
            mDesk->Pump();
            TakeFooter();
            for (const std::string& line : mFooter)
                if (line == inLine)
                    return true;
            Plt_WindowSystem::Get()->Queue().Wait(100);
        }
        return false;
    }
    // Types the three addresses into the popup's rows, Tab between them, and presses OK.
    void ApplyStatic(const std::string& inAddress, const std::string& inMask,
                     const std::string& inGateway)
    {
        GUI_NetworkSettingsPopup& popup = *mSection->GetNetworkPopup();
        popup.Show();
        popup.SetDHCP(false);
        mDesk->Pump();
        Click(popup.GetRow(0), 2);
        for (const std::string* text : {&inAddress, &inMask, &inGateway})
        {
            mDesk->Desk().Type(*text);
            mDesk->Desk().Key(kVK_Tab);
            mDesk->Pump();
        }
        Click(popup.GetOKButton(), 10);
    }
    // A press and release inX pixels into the pane, halfway down.
    void Click(GUI_Pane* inPane, int32_t inX)
    {
        const Plt_Rect rect = inPane->GetWindowRect();
        const int32_t x = rect.left + inX;
        const int32_t y = (rect.top + rect.bottom) / 2;
        mDesk->Desk().Move(x, y);
        mDesk->Desk().Click(x, y);
        mDesk->Pump();
    }
    uint32_t Preference(const char* inName)
    {
        uint32_t value = 0;
        return Cmn_Preferences::Registry.Read(inName, value) ? value : 0xDEADBEEF;
    }
    std::string RemoteStatus() { return mSection->GetRemoteStatusText()->GetText().c_str(); }
    // A second of the desk's clock, with the timers it fires and what they post.
    void Tick()
    {
        mDesk->Desk().Advance(1001);
        mDesk->Pump();
        mDesk->Pump();
    }

    std::optional<Kt::ToolStandIns> mTools;
    std::vector<std::string> mFooter;
    GUI_Pane* mBackground = nullptr;
    GUI_EthernetControlSection* mSection = nullptr;
};
} // namespace

// A static address gives the tool the address with the mask's prefix length and the gateway,
// then brings the connection up; the values are stored, and the footer goes from configuring to
// success. Automatic asks for DHCP and stores nothing.
TEST_F(GUI_EthernetControlSectionTest, AStaticAddressReachesTheToolAndTheFooterFollowsTheRun)
{
    Open();
    ApplyStatic("192.168.1.20", "255.255.255.0", "192.168.1.1");
    ASSERT_TRUE(WaitForFooter("footer 8 Network settings configured successfully. -1"));
    EXPECT_THAT(mFooter, ElementsAre("footer 8 Configuring network settings... 0",
                                     "footer 8 Network settings configured successfully. -1"));
    EXPECT_THAT(Runs("nmcli"),
                ElementsAre("connection|modify|id|Local Area Connection|ipv4.method|manual|"
                            "ipv4.addresses|192.168.1.20/24|ipv4.gateway|192.168.1.1|",
                            "connection|up|id|Local Area Connection|"));
    EXPECT_EQ(Preference("Static IP Address Entered"), 0xC0A80114u);
    EXPECT_EQ(Preference("Static Subnet Mask Entered"), 0xFFFFFF00u);
    EXPECT_EQ(Preference("Static Gateway Entered"), 0xC0A80101u);
    // Opened again, the popup offers the stored values.
    mSection->GetNetworkPopup()->Show();
    EXPECT_EQ(mSection->GetNetworkPopup()->GetAddress(0), 0xC0A80114u);

    mTools->Forget("nmcli");
    mFooter.clear();
    GUI_NetworkSettingsPopup& popup = *mSection->GetNetworkPopup();
    popup.SetAddress(0, 0x0A000002);
    popup.SetDHCP(true);
    popup.Apply();
    ASSERT_TRUE(WaitForFooter("footer 8 Network settings configured successfully. -1"));
    EXPECT_THAT(Runs("nmcli"), ElementsAre("connection|modify|id|Local Area Connection|ipv4."
                                           "method|auto|ipv4.addresses||ipv4.gateway||",
                                           "connection|up|id|Local Area Connection|"));
    EXPECT_EQ(Preference("Static IP Address Entered"), 0xC0A80114u);
}

// The tool's failure gives the error text in the footer and the section; a tool that never ends
// is ended after each wait, tried once more, and gives the time-out text. While it runs the
// button that opens the popup is disabled and a second OK starts nothing.
TEST_F(GUI_EthernetControlSectionTest, AFailingOrHangingToolGivesItsTextInTheFooter)
{
    StandIn("nmcli", "exit 1");
    Open();
    ApplyStatic("10.0.0.5", "255.255.255.0", "10.0.0.1");
    ASSERT_TRUE(
        WaitForFooter("footer 0 Network settings configuration error. Try configuring again. -1"));
    EXPECT_THAT(mFooter,
                ElementsAre("footer 8 Configuring network settings... 0", "footer 8  0",
                            "footer 0 Network settings configuration error. Try configuring "
                            "again. -1"));
    mSection->UpdateStatus(0);
    EXPECT_STREQ(mSection->GetAddressText()->GetText().c_str(),
                 "Network settings configuration error. Try configuring again.");
    EXPECT_EQ(Runs("nmcli").size(), 1u);
    EXPECT_THAT(TakeReports(), HasSubstr("nmcli refused the connection 'Local Area Connection'"));

    StandIn("nmcli", "exec sleep 60");
    mTools->Forget("nmcli");
    mFooter.clear();
    GUI_NetworkSettingsPopup& popup = *mSection->GetNetworkPopup();
    // Long enough for a busy machine's shell to record each run before it is ended.
    popup.GetUpdater().SetToolWait(cHangingToolWaitMs);
    popup.Apply();
    ASSERT_TRUE(WaitForFooter("footer 8 Configuring network settings... 0"));
    EXPECT_TRUE(mSection->GetNetworkButton()->IsDisabled());
    popup.Apply();
    ASSERT_TRUE(WaitForFooter(
        "footer 0 Network settings configuration timed out. Try configuring again. -1"));
    EXPECT_FALSE(mSection->GetNetworkButton()->IsDisabled());
    EXPECT_THAT(TakeReports(), HasSubstr("nmcli did not end within 1500 ms, twice"));
    // Two runs of the first step, both ended: the second OK added none.
    const std::vector<std::string> runs = Runs("nmcli");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], runs[1]);
    for (const std::string& pid : mTools->Pids("nmcli"))
    {
        Plt_Process process;
        EXPECT_FALSE(process.Adopt(std::atoi(pid.c_str()))) << pid;
    }
}

// A mask that is not a run of leading ones, or an address that is no host, never reaches the
// tool: the run log says why and the section shows the error.
TEST_F(GUI_EthernetControlSectionTest, AMalformedAddressNeverReachesTheTool)
{
    Open();
    for (const auto& [address, mask, fault] :
         {std::tuple{"10.0.0.5", "255.0.255.0",
                     "the subnet mask 255.0.255.0 is not a run of "
                     "leading ones"},
          {"0.0.0.0", "255.255.255.0", "the IP address 0.0.0.0 is no host address"}})
    {
        ApplyStatic(address, mask, "0.0.0.0");
        EXPECT_THAT(TakeReports(), HasSubstr(fault));
    }
    EXPECT_THAT(Runs("nmcli"), IsEmpty());
    EXPECT_EQ(Preference("Static IP Address Entered"), 0xDEADBEEF);
    EXPECT_THAT(TakeFooter(), Not(testing::Contains("footer 8 Configuring network settings... 0")));
    mSection->UpdateStatus(0);
    EXPECT_STREQ(mSection->GetAddressText()->GetText().c_str(),
                 "Network settings configuration error. Try configuring again.");
}

// Off the console's machine the network is the desktop's, and without nmcli it cannot be set:
// the button stays disabled and says why, and the run log says so.
TEST_F(GUI_EthernetControlSectionTest, WithoutTheToolOrOffTheConsoleTheNetworkButtonSaysWhy)
{
    mTools->Remove("nmcli");
    Open();
    EXPECT_TRUE(mSection->GetNetworkButton()->IsDisabled());
    EXPECT_STREQ(mSection->GetNetworkButton()->GetHelpTextObject()->GetText().c_str(),
                 GUI_EthernetControlSection::cNoNetworkToolHelp);
    EXPECT_THAT(TakeReports(), HasSubstr("NetworkManager's nmcli is not installed"));
    delete mSection;
    mSection = nullptr;

    StandIn("nmcli", "exit 0");
    LS_TestSupport::SetInstallation(false, false);
    Open();
    EXPECT_TRUE(mSection->GetNetworkButton()->IsDisabled());
    EXPECT_STREQ(mSection->GetNetworkButton()->GetHelpTextObject()->GetText().c_str(),
                 GUI_EthernetControlSection::cDesktopNetworkHelp);
    EXPECT_THAT(TakeReports(), HasSubstr("The network settings are the desktop's"));
}

// The server's status message sets the state the section shows; stopped reads "Disabled" while
// remote control is off, and then the password cannot be typed.
TEST_F(GUI_EthernetControlSectionTest, TheServersStatusMessageSetsTheRemoteControlState)
{
    Open();
    const struct
    {
        uint32_t mStatus;
        bool mEnabled;
        const char* mText;
    } cases[] = {
        {1, true, "Waiting for Connection..."},
        {2, true, "Waiting for Password..."},
        {3, true, "Connected"},
        {4, true, "Stopped"},
        {4, false, "Disabled"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mText);
        mSection->GetController().SetEnabled(c.mEnabled);
        GUI_EthernetControlSection::OnRemoteControlStatus(c.mStatus, 0);
        EXPECT_EQ(RemoteStatus(), c.mText);
        const GUI_PasswordEntry* password = mSection->GetRemotePopup()->GetPasswordEntry();
        EXPECT_EQ(password->IsDisabled(), c.mStatus == 4);
        EXPECT_STREQ(password->GetHelpTextObject()->GetText().c_str(),
                     c.mStatus == 4 ? GUI_EthernetControlSection::cPasswordDisabledHelp : "");
    }
}

// The server starts once it has a password, which only its file holds (mode 0600): not its
// arguments, not the run log. A viewer's connection shows "Connected"; switching remote control
// off ends the server, and on starts it again.
TEST_F(GUI_EthernetControlSectionTest, ThePasswordStartsTheServerAndAViewerShowsConnected)
{
    const std::string password = "s3cr1t!z";
    KtLog::Mark mark;
    Viewer viewer;
    ASSERT_NE(viewer.Port(), 0);
    Open(false, viewer.Port());
    if (mSection->GetTimerID() == 0)
        mSection->OnPageShown();
    Tick();
    EXPECT_EQ(RemoteStatus(), "Waiting for Password...");
    EXPECT_THAT(Runs("x11vnc"), IsEmpty());

    GUI_RemoteControlSettingsPopup& popup = *mSection->GetRemotePopup();
    popup.Show();
    // What the edit host hands the entry when the edit ends.
    popup.GetPasswordEntry()->SetText((password + "tail").c_str());
    EXPECT_STREQ(popup.GetPasswordEntry()->GetText().c_str(), GUI_PasswordEntry::cMask);
    Click(popup.GetOKButton(), 10);
    ASSERT_TRUE(WaitForStandIn("x11vnc", 1));
    struct stat st = {};
    ASSERT_EQ(stat(PasswordFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadText(PasswordFile()), password + "\n");
    const std::vector<std::string> runs = Runs("x11vnc");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_THAT(runs[0], HasSubstr("-rfbport|" + std::to_string(viewer.Port()) +
                                   "|-passwdfile|read:" + PasswordFile() + "|"));
    EXPECT_THAT(runs[0], Not(HasSubstr(password)));

    Tick();
    EXPECT_EQ(RemoteStatus(), "Waiting for Connection...");
    ASSERT_TRUE(viewer.Connect());
    Tick();
    EXPECT_EQ(RemoteStatus(), "Connected");

    Click(mSection->GetRemoteBox(), 8);
    EXPECT_FALSE(gGUIMixcore->mRemoteControlEnabled.Get());
    Plt_Process server;
    EXPECT_FALSE(server.Adopt(std::atoi(mTools->Pids("x11vnc").at(0).c_str())));
    Tick();
    Tick();
    EXPECT_EQ(RemoteStatus(), "Disabled");
    // Switched on again, the server starts with the stored password.
    Click(mSection->GetRemoteBox(), 8);
    ASSERT_TRUE(WaitForStandIn("x11vnc", 2));
    Tick();
    EXPECT_EQ(RemoteStatus(), "Connected");
    EXPECT_THAT(mark.Since(), Not(HasSubstr(password)));
    EXPECT_THAT(TakeReports(), Not(HasSubstr(password)));
}

// An empty password is refused with the footer message; a password not typed since the popup
// opened is not written; the name and the port go to the data model.
TEST_F(GUI_EthernetControlSectionTest, ABlankOrUntouchedPasswordIsNotWritten)
{
    Open();
    GUI_RemoteControlSettingsPopup& popup = *mSection->GetRemotePopup();
    popup.Show();
    popup.GetPasswordEntry()->SetText("");
    mShell.Take();
    popup.Apply();
    EXPECT_THAT(mShell.Take(),
                testing::Contains(std::string("footer 0 ") +
                                  GUI_RemoteControlSettingsPopup::cBlankPasswordMessage + " -1"));
    EXPECT_FALSE(std::filesystem::exists(PasswordFile()));

    popup.Show();
    EXPECT_FALSE(popup.GetPasswordEntry()->IsChanged());
    popup.Apply();
    EXPECT_FALSE(std::filesystem::exists(PasswordFile()));
}

// The password is typed into the page's masked edit control, which takes eight characters; the
// entry shows the mask before, during nothing of the old, and after; Escape keeps what it held.
// One press edits the system name, which takes 32.
TEST_F(GUI_EthernetControlSectionTest, TypedPasswordsAndNamesKeepTheirLimits)
{
    Open();
    // The server answers that it waits for a password: the entry takes one.
    if (mSection->GetTimerID() == 0)
        mSection->OnPageShown();
    Tick();
    ASSERT_EQ(RemoteStatus(), "Waiting for Password...");
    GUI_RemoteControlSettingsPopup& popup = *mSection->GetRemotePopup();
    popup.Show();
    mDesk->Pump();
    GUI_PasswordEntry& password = *popup.GetPasswordEntry();
    const Plt_Rect at = password.GetWindowRect();
    auto edit = [&]
    {
        mDesk->Desk().Click(at.left + 5, at.top + 5);
        mDesk->Desk().Click(at.left + 5, at.top + 5, 2);
        mDesk->Pump();
    };
    edit();
    ASSERT_TRUE(password.IsEditing());
    EXPECT_STREQ(password.GetText().c_str(), "");
    mDesk->Desk().Type("abcdefghij");
    mDesk->Desk().Key(kVK_Return);
    mDesk->Pump();
    EXPECT_STREQ(password.GetPassword().c_str(), "abcdefgh");
    EXPECT_TRUE(password.IsChanged());
    EXPECT_STREQ(password.GetText().c_str(), GUI_PasswordEntry::cMask);
    edit();
    mDesk->Desk().Type("xyz");
    mDesk->Desk().Key(kVK_Escape);
    mDesk->Pump();
    EXPECT_STREQ(password.GetPassword().c_str(), "abcdefgh");
    EXPECT_STREQ(password.GetText().c_str(), GUI_PasswordEntry::cMask);

    const Plt_Rect name = popup.GetNameEntry()->GetWindowRect();
    mDesk->Desk().Click(name.left + 5, name.top + 5);
    mDesk->Pump();
    ASSERT_TRUE(popup.GetNameEntry()->IsEditing());
    mDesk->Desk().Type(std::string(40, 'N'));
    mDesk->Desk().Key(kVK_Return);
    mDesk->Pump();
    EXPECT_EQ(std::string(popup.GetNameEntry()->GetText().c_str()), std::string(32, 'N'));
}

// Without the server the section says it is not installed and keeps remote control off; the
// stand-alone software supports neither remote control nor the link.
TEST_F(GUI_EthernetControlSectionTest, WithoutTheServerOrStandAloneRemoteControlStaysOff)
{
    mTools->Remove("x11vnc");
    Open();
    EXPECT_EQ(RemoteStatus(), "Not Installed");
    EXPECT_TRUE(mSection->GetRemoteBox()->IsDisabled());
    EXPECT_STREQ(mSection->GetRemoteBox()->GetHelpTextObject()->GetText().c_str(),
                 GUI_EthernetControlSection::cNotInstalledHelp);
    EXPECT_FALSE(gGUIMixcore->mRemoteControlEnabled.Get());
    EXPECT_STREQ(
        mSection->GetRemotePopup()->GetPasswordEntry()->GetHelpTextObject()->GetText().c_str(),
        GUI_EthernetControlSection::cPasswordNotInstalledHelp);
    EXPECT_THAT(TakeReports(), HasSubstr("the VNC server x11vnc is not installed"));
    delete mSection;
    mSection = nullptr;

    gGUIMixcore->mRemoteControlEnabled.Set(true);
    Open(true);
    EXPECT_EQ(RemoteStatus(), "Not Supported");
    EXPECT_TRUE(mSection->GetRemoteBox()->IsDisabled());
    EXPECT_TRUE(mSection->GetLinkBox()->IsDisabled());
    EXPECT_FALSE(gGUIMixcore->mRemoteControlEnabled.Get());
    EXPECT_STREQ(mSection->GetLinkStatusText(0)->GetText().c_str(), "Not Supported");
    // Remote control is not the stand-alone software's to offer, installed or not.
    StandIn("x11vnc", "exec sleep 60");
    delete mSection;
    Open(true);
    EXPECT_EQ(RemoteStatus(), "Not Supported");
    EXPECT_EQ(TakeReports(), "");
}

// A short name is followed by the connection's address, a long one is cut; the first line says
// when nothing connects, the second stays empty; a link switched off reads "Disabled".
TEST_F(GUI_EthernetControlSectionTest, TheLinkLinesNameEachConnection)
{
    const struct
    {
        const char* mName;
        int32_t mState;
        const char* mLine;
    } lines[] = {
        {"Studio", 2, "Connected to Studio (10.0.0.5)"},
        {"Studio", 1, "Connecting to Studio (10.0.0.5)"},
        {"Mix Room A1", 2, "Connected to Mix Room A1"},
        {"Studio Recording System 12", 2, "Connected to Studio Recording System 12"},
        {"Studio Recording System 1234", 2, "Connected to Studio Recording System 12..."},
        {"Studio", 0, ""},
    };
    for (const auto& c : lines)
        EXPECT_STREQ(GUI_EthernetControlSection::LinkLine(c.mName, 0x0A000005, c.mState).c_str(),
                     c.mLine);

    DM_LinkProgramSettings& link = mConsole->mLinkProgram;
    Open();
    EXPECT_STREQ(mSection->GetLinkStatusText(0)->GetText().c_str(), "Disabled");
    link.mIsEnabled.SetValue(true);
    link.mEntries[0].mName.SetValue(DM_Name<64>("Studio"));
    link.mEntries[0].mValues[0].SetValue(0x0A000005);
    link.mEntries[0].mValues[1].SetValue(2);
    link.mEntries[1].mName.SetValue(DM_Name<64>("Edit Suite"));
    mSection->UpdateLinkStatus();
    EXPECT_STREQ(mSection->GetLinkStatusText(0)->GetText().c_str(),
                 "Connected to Studio (10.0.0.5)");
    EXPECT_STREQ(mSection->GetLinkStatusText(1)->GetText().c_str(), "");
    link.mEntries[0].mValues[1].SetValue(0);
    mSection->UpdateLinkStatus();
    EXPECT_STREQ(mSection->GetLinkStatusText(0)->GetText().c_str(), "Not Connected");

    // The check box asks the data model to switch the link.
    Take();
    Click(mSection->GetLinkBox(), 8);
    KtStrip::Bytes off = KtStrip::Header(link.mIsEnabled);
    off.push_back(0);
    EXPECT_THAT(Take(), ElementsAre(off));
}

// OK sends the system name in its 64-byte field and the port, held to the link's range, to the
// data model.
TEST_F(GUI_EthernetControlSectionTest, TheLinksNameAndPortGoToTheDataModel)
{
    DM_LinkProgramSettings& link = mConsole->mLinkProgram;
    link.mSystemName.SetValue(DM_Name<64>("FOH"));
    Open();
    GUI_RemoteControlSettingsPopup& popup = *mSection->GetRemotePopup();
    popup.Show();
    EXPECT_STREQ(popup.GetNameEntry()->GetText().c_str(), "FOH");
    EXPECT_EQ(popup.GetPort(), DM_LinkProgramSettings::cDefaultTCPPort);
    popup.GetNameEntry()->SetTextFromEdit("Main Hall");
    Click(popup.GetPortEntry(), 40);
    mDesk->Desk().Type("80");
    mDesk->Desk().Key(kVK_Return);
    mDesk->Pump();
    EXPECT_EQ(popup.GetPort(), DM_LinkProgramSettings::cMinimumTCPPort);
    Take();
    Click(popup.GetOKButton(), 10);

    KtStrip::Bytes name = KtStrip::Header(link.mSystemName);
    const std::string text = "Main Hall";
    name.insert(name.end(), text.begin(), text.end());
    name.resize(4 + 64, 0);
    KtStrip::Bytes port = KtStrip::Header(link.mTCPPort);
    port.insert(port.end(), {0x00, 0x04});
    EXPECT_THAT(Take(), ElementsAre(name, port));
    EXPECT_FALSE(popup.IsVisible(false));
}

// The section and its two popups as the console shows them, no text of the section cut.
TEST_F(GUI_EthernetControlSectionTest, TheSectionAndItsPopupsLookAsTheirGoldenPictures)
{
    DM_LinkProgramSettings& link = mConsole->mLinkProgram;
    link.mIsEnabled.SetValue(true);
    link.mEntries[0].mName.SetValue(DM_Name<64>("Studio"));
    link.mEntries[0].mValues[0].SetValue(0x0A000005);
    link.mEntries[0].mValues[1].SetValue(2);
    Open();
    // The adapter's address is the machine's: the picture shows a fixed one.
    mSection->GetAddressText()->SetText("192.168.1.20 (Manually Configured)");
    {
        GUI_DrawLedger ledger;
        EXPECT_TRUE(Kt::MatchesGolden(Draw(), "options_ethernet"));
        EXPECT_THAT(KtGUI::TextLayoutFaults(ledger), IsEmpty());
    }
    GUI_NetworkSettingsPopup& network = *mSection->GetNetworkPopup();
    network.Show();
    network.SetDHCP(false);
    // A popup covers the section's content.
    EXPECT_TRUE(Kt::MatchesGolden(Draw(), "options_ethernet_network"));
    network.Hide();
    mSection->GetRemotePopup()->Show();
    EXPECT_TRUE(Kt::MatchesGolden(Draw(), "options_ethernet_remote"));
}
