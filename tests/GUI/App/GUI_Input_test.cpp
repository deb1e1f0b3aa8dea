// The GUI program's keyboard and shell, as real processes: the GUI, headless (keys forwarded to its
// host window as other programs forward them) or in its window on a private X server (keys and
// clicks as the user gives them), and a data model that prints every request it receives
// (kt_dm_recorder). What the GUI sends is checked to the byte.
#include "IPC/IPC_Event.h"
#include "IPC/IPC_SingletonProcess.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_ModifierKeys.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Platform/Plt_WindowEndpoint.h"
#include "Shared/LS_FolderFinder.h"
#include "tests/GUI/App/Kt_GUIPrograms.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{
constexpr const char* cHostClass = "KAZ Host Window Class";
constexpr uint32_t cForwardedKey = kWM_App + 1;
constexpr uint32_t kGUIRequest = kWM_App + 4;
// How long a line of the data model may take; only a failing test waits that long.
constexpr int cLineMs = 10000;

// A request that sets the property to the value: the header (the property's number, kind 1), then
// the value's bytes.
template <class T> std::string SetRequest(const DM_Property<T>& inProperty, const T& inValue)
{
    const uint32_t header = inProperty.GetPropertyID() | (1u << 24);
    return Kt::Hex(&header, sizeof(header)) + Kt::Hex(&inValue, sizeof(inValue));
}

class GUIInput : public Kt::GUIProgramsTest
{
protected:
    explicit GUIInput(bool inOnScreen = false) : Kt::GUIProgramsTest(inOnScreen) {}

    // The recorder ends when its input does.
    void StopDataModel() override
    {
        mDataModel->CloseInput();
        mDataModel->Wait();
    }

    // The data model, then the GUI; returns once the GUI runs its loop in step with it.
    void StartConsole()
    {
        mDataModel = std::make_unique<Kt::Child>("kt_dm_recorder", std::vector<std::string>{});
        std::string line;
        ASSERT_TRUE(mDataModel->ReadLine(line, cLineMs));
        ASSERT_EQ(line, "ready");
        ASSERT_NO_FATAL_FAILURE(OpenConsole());
        StartGUI();
        WaitForTheGUI();
        // The requests of the start-up itself (every stage card's test mode off) are passed
        // over: the pipe keeps the GUI's order, so they are all in once a request that the GUI
        // sends after them is (an edit request always sends its record).
        PostRequest(13);
        const std::string marker = "request " + CommandRequest(9, 1);
        while (line != marker)
            ASSERT_TRUE(mDataModel->ReadLine(line, cLineMs)) << "the marker did not come";
    }

    // Returns when the GUI has served what was forwarded to it before: its screen is written on
    // its loop after the forwarded keys that wait before the request.
    void WaitForTheGUI() { Screen(); }

    // The next request that reached the data model; empty when none came.
    std::string NextReceived()
    {
        if (!mReceived.empty())
            return Take(mReceived);
        std::string line;
        while (mDataModel->ReadLine(line, cLineMs))
            if (IsRequest(line))
                return line.substr(8);
        return {};
    }
    static bool IsRequest(const std::string& inLine) { return inLine.rfind("request ", 0) == 0; }
    static std::string Take(std::deque<std::string>& inOutLines)
    {
        std::string first = inOutLines.front().substr(8);
        inOutLines.pop_front();
        return first;
    }

    void LockTheConsole(bool inLocked) { Tell(inLocked ? "lock 1" : "lock 0"); }
    // Has the data model carry out the line.
    void Tell(const std::string& inCommand)
    {
        const std::string command = inCommand;
        ASSERT_TRUE(mDataModel->Write(command + "\n"));
        // The requests that came before the answer are kept for NextReceived.
        std::string line;
        while (line != command)
        {
            ASSERT_TRUE(mDataModel->ReadLine(line, cLineMs));
            if (IsRequest(line))
                mReceived.push_back(line);
        }
    }

    // A key from another program, as the keyboard filter forwards it.
    static void ForwardKey(uint32_t inKey, bool inRelease = false)
    {
        const Plt_WindowHandle host = Plt_FindWindow(cHostClass, nullptr);
        ASSERT_TRUE(Plt_PostWindowMessage(
            host, {cForwardedKey, inKey, int32_t(inRelease ? 0xC0000001u : 1u)}));
    }
    static void PressKey(uint32_t inKey)
    {
        ForwardKey(inKey);
        ForwardKey(inKey, true);
    }

    // A GUI request, as the launcher posts it.
    static void PostRequest(uint32_t inRequest, int32_t inParameter = 0)
    {
        const Plt_WindowHandle host = Plt_FindWindow(cHostClass, nullptr);
        ASSERT_TRUE(Plt_PostWindowMessage(host, {kGUIRequest, inRequest, inParameter}));
    }

    std::string PageRequest(int32_t inPage) const
    {
        return SetRequest(mConsole->mGUIActivePage, inPage);
    }
    std::string CommandRequest(int32_t inDomain, int32_t inCommand) const
    {
        return SetRequest(mConsole->mCommanders[0], DM_Command{inDomain, inCommand, {0, 0, 0}});
    }
    std::string GUIKeyRequest(EDM_ModifierKey inKey, bool inDown) const
    {
        return SetRequest(*DM_GetModifierKeyProperty(*mConsole, eDM_Client_GUI, inKey), inDown);
    }

    std::deque<std::string> mReceived;
};
} // namespace

TEST_F(GUIInput, EscapeWithoutAnAlertSendsTheEscapeCommandRecord)
{
    StartConsole();
    PressKey(kVK_Escape);
    EXPECT_EQ(NextReceived(), CommandRequest(15, 0));
}

// While the console is locked no key is taken; once it is unlocked the next key is.
TEST_F(GUIInput, ALockedConsoleTakesNoKeys)
{
    StartConsole();
    LockTheConsole(true);
    PressKey(kVK_F1 + 2);
    PressKey(kVK_Escape);
    WaitForTheGUI();
    LockTheConsole(false);
    PressKey(kVK_F1 + 1);
    EXPECT_EQ(NextReceived(), PageRequest(1));
}

// A key that goes down is told at once; the keyboard's own state, which the GUI reads every
// 250 ms, then puts it back: a forwarded key is not held on this machine's keyboard.
TEST_F(GUIInput, TheWindowsKeyIsToldToTheDataModelAndFollowsTheKeyboard)
{
    StartConsole();
    ForwardKey(kVK_LWin);
    EXPECT_EQ(NextReceived(), GUIKeyRequest(eDM_ModifierKey_Windows, true));
    EXPECT_EQ(NextReceived(), GUIKeyRequest(eDM_ModifierKey_Windows, false));
}

// The GUI's run logs in the test's home, in one text.
std::string GUILogs()
{
    return Kt::RunLogs("GUI");
}

// The script requests by the script engine's state (0 none, 1 loaded, 2 paused, 3 running, 4
// with errors): each sends its command record of the script domain, or nothing. An edit request,
// which always sends its record, follows each, so that what the data model sees next tells.
TEST_F(GUIInput, ScriptRequestsFollowTheScriptEnginesState)
{
    IPC_Event continueScript("Kestro Continue Script", false, false);
    StartConsole();
    struct Case
    {
        int32_t mState;
        uint32_t mRequest;
        int32_t mCommand; // 0: nothing sent
    };
    const Case cases[] = {
        {1, 10, 6}, {3, 10, 0}, {0, 10, 0}, {4, 10, 0}, {2, 10, 0}, {0, 11, 7},
        {3, 11, 7}, {1, 11, 0}, {2, 12, 8}, {1, 12, 0}, {3, 14, 3},
    };
    for (const Case& test : cases)
    {
        const std::string name =
            "state " + std::to_string(test.mState) + ", request " + std::to_string(test.mRequest);
        Tell("script " + std::to_string(test.mState));
        PostRequest(test.mRequest);
        PostRequest(13);
        if (test.mCommand != 0)
        {
            EXPECT_EQ(NextReceived(), CommandRequest(9, test.mCommand)) << name;
        }
        EXPECT_EQ(NextReceived(), CommandRequest(9, 1)) << name;
    }
    // Only the paused script went on, through its event.
    EXPECT_TRUE(continueScript.WaitForEvent(0));
}

TEST_F(GUIInput, AnEnabledShortcutSetPutsTheConsoleInSupportMode)
{
    StartConsole();
    PostRequest(18, 1);
    EXPECT_EQ(NextReceived(), SetRequest(mConsole->mSupportMode, true));
}

// The log marker asks the data model to mark its log; the console-window requests fire the
// program's trigger: the data model's always, another program's only while it runs (the plug-in
// host's marker is this process's own here; no control-surface or link program runs).
TEST_F(GUIInput, TheLogMarkerAndTheConsoleWindowRequestsReachTheDataModel)
{
    IPC_SingletonProcess plugInHost("Kestro Process Palisk");
    StartConsole();
    for (uint32_t request : {7u, 19u, 20u, 22u, 23u, 13u})
        PostRequest(request);
    const uint32_t textHeader = DM_ManualAssert(*mConsole).GetPropertyID() | (13u << 24);
    const uint8_t toDataModel = kClientMask_DataModel;
    const char marker[] = "making a manual assert";
    EXPECT_EQ(NextReceived(), Kt::Hex(&textHeader, sizeof(textHeader)) + Kt::Hex(&toDataModel, 1) +
                                  Kt::Hex(marker, sizeof(marker)));
    EXPECT_EQ(NextReceived(), SetRequest(DM_ResetDataModelConsoleTrigger(*mConsole), false));
    EXPECT_EQ(NextReceived(), SetRequest(DM_ResetPlugInHostConsoleTrigger(*mConsole), false));
    EXPECT_EQ(NextReceived(), CommandRequest(9, 1));
}

// Codes outside the protocol are dropped by the host window; code 1 has no request behind it.
TEST_F(GUIInput, RequestsWithoutACodeAreFailedVerifications)
{
    StartConsole();
    PostRequest(0);
    PostRequest(24);
    PostRequest(1);
    WaitForTheGUI();
    const std::string logs = GUILogs();
    const std::string range =
        "'wParam >= eIPCGUIRequest_First && wParam < eIPCGUIRequest_Limit' failed";
    const size_t first = logs.find(range);
    ASSERT_NE(first, std::string::npos) << logs;
    EXPECT_NE(logs.find(range, first + 1), std::string::npos) << logs;
    EXPECT_NE(logs.find("'false' failed"), std::string::npos) << logs;
}

namespace
{
// The GUI in its window on a private X server; the test types and clicks as the user does, through
// the server.
class GUIInputOnScreen : public GUIInput
{
protected:
    GUIInputOnScreen() : GUIInput(true) {}

    // The GUI's window: the top-level window that the GUI maps.
    void FindTheWindow() { ASSERT_TRUE(mX.FindWindow("Kestro")); }
    void Key(unsigned long inKey, bool inDown) { mX.Key(inKey, inDown); }
    void Type(unsigned long inKey) { mX.Type(inKey); }
    void Click(int inX, int inY, unsigned int inButton = 1) { mX.Click(inX, inY, inButton); }
};
} // namespace

// A click gives the page the focus, and the page that had it goes when another is shown: the keys
// still reach the page on screen, as does the first key after start, before anything was clicked.
TEST_F(GUIInputOnScreen, KeysReachThePageOnScreenWhateverWasClicked)
{
    StartConsole();
    FindTheWindow();
    const Plt_Pixel lit = TabPixel(Screen(), 0);
    Type(XK_F2);
    EXPECT_EQ(NextReceived(), PageRequest(1));
    ASSERT_TRUE(WaitForTab(1, lit));

    Click(500, 300);
    Type(XK_F3);
    EXPECT_EQ(NextReceived(), PageRequest(2));
    ASSERT_TRUE(WaitForTab(2, lit));
    Type(XK_F4);
    EXPECT_EQ(NextReceived(), PageRequest(3));
}

// A popup menu opened in the GUI answers the pane that opened it: the Filing page's menu of a
// show file overwrites the show it was opened on. The menu takes the keys while it is open (Up
// from none is its last item).
TEST_F(GUIInputOnScreen, APopupMenuOfThePageAnswersItsPane)
{
    Cmn_String shows;
    gLSFolderFinder.Init();
    ASSERT_TRUE(gLSFolderFinder.FindFolder(shows, eLS_Folder_Shows, true));
    const std::string show = std::string(shows.c_str()) + "Tour/Encore.kro";
    std::filesystem::create_directories(std::string(shows.c_str()) + "Tour");
    std::ofstream(show) << "show";
    StartConsole();
    FindTheWindow();
    const Plt_Pixel lit = TabPixel(Screen(), 0);
    Type(XK_F3);
    EXPECT_EQ(NextReceived(), PageRequest(2));
    ASSERT_TRUE(WaitForTab(2, lit));
    // The first show file's row: the file list at (326, 94) of the page.
    Click(326 + 100, 48 + 94 + 10, 3);
    Type(XK_Up); // Overwrite
    Type(XK_Return);
    DM_StoreCommand overwrite;
    overwrite.mCommand = 1;
    DM_Name<DM_StoreCommand::kTextSize>::CopyText(overwrite.mText, show.c_str(),
                                                  DM_StoreCommand::kTextSize);
    EXPECT_EQ(NextReceived(), SetRequest(mConsole->mStoreCommand, overwrite));
}

// In test mode, Control with the numeric keypad's keys and Enter sends the test commands and asks
// for the preview.
TEST_F(GUIInputOnScreen, TheTestKeysSendTheirCommandsInTestMode)
{
    ASSERT_EQ(Kt::RunProgram("kestro-reg",
                             {"set", "HKCU\\Software\\Halvorn\\Kestro", "Test Mode", "dword", "5"}),
              0);
    StartConsole();
    FindTheWindow();
    Key(XK_Control_L, true);
    EXPECT_EQ(NextReceived(), GUIKeyRequest(eDM_ModifierKey_Control, true));
    Type(XK_KP_Add);
    EXPECT_EQ(NextReceived(), CommandRequest(5, 10));
    Type(XK_KP_Subtract);
    EXPECT_EQ(NextReceived(), CommandRequest(5, 11));
    Type(XK_Return);
    EXPECT_EQ(NextReceived(), CommandRequest(5, 3));
    Type(XK_KP_Decimal);
    EXPECT_EQ(NextReceived(), SetRequest(mConsole->mPreviewMode, ePreviewMode_Preview));
    Key(XK_Control_L, false);
    EXPECT_EQ(NextReceived(), GUIKeyRequest(eDM_ModifierKey_Control, false));
}
