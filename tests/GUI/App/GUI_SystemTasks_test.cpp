// The system tasks of the real console: another program asks the GUI for the system report and is
// told through its named event when the file is complete; the launcher's log scan, which asks for
// it first, is answered at once; a console locked by another client shows the locked screen with
// no alert, and its Unlock button unlocks it.
#include "IPC/IPC_Event.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Platform/Plt_WindowEndpoint.h"
#include "Platform/Plt_Zip.h"
#include "Shared/LS_Startel.h"
#include "Shared/LS_StartelCommands.h"
#include "tests/GUI/App/Kt_GUIPrograms.h"
#include "tests/GUI/Pages/Options/Kt_HTMLCheck.h"
#include "tests/Support/Kt_TestEnv.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using testing::HasSubstr;
using testing::Not;

namespace
{
namespace fs = std::filesystem;

constexpr const char* cHostWindowClass = "KAZ Host Window Class";
// The GUI's requests arrive at its host window as this message.
constexpr uint32_t cGUIRequestMessage = kWM_App + 4;
// Where an open alert shows on the 1024 x 768 screen, and the locked screen's Unlock button.
constexpr Plt_Point cInOpenAlert = {40 + 200, 510 + 60};
constexpr Plt_Point cOnUnlock = {1024 - 140 + 20, 768 - 80 + 15};

std::string ReadAll(const fs::path& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The programs' folders in the test's home.
std::string TempFolder()
{
    return Kt::HomeFolder() + "/Kestro/Temp/";
}

DM_PatchBayIO FOHExtraInput(int32_t inIndex)
{
    DM_PatchBayIO point;
    point.SetFrom12Bits(static_cast<uint16_t>(ePatchBayType_FOHMisc << 8 | inIndex), true);
    return point;
}

class GUISystemTasks : public Kt::GUIProgramsTest
{
protected:
    GUISystemTasks() : Kt::GUIProgramsTest(true) {}

    void StartDataModelAndGUI()
    {
        ASSERT_NO_FATAL_FAILURE(StartDataModel());
        ASSERT_NO_FATAL_FAILURE(StartClient());
        StartGUI();
        mStart = Screen();
        ASSERT_TRUE(mX.FindWindow("Kestro"));
    }
    void Send(const DM_ClientRequest& inRequest) { ASSERT_TRUE(mClient->Send(inRequest)); }
    template <class T> void SetAndWait(const DM_Property<T>& inProperty, const T& inValue)
    {
        Send(DM_ClientRequest::Set(inProperty.GetPropertyID(), inValue));
        ASSERT_TRUE(Kt::WaitUntil([&] { return mConsole->GetImageValue(inProperty) == inValue; },
                                  kScreenBoundMs));
    }
    bool WaitForPixel(Plt_Point inAt, const std::function<bool(Plt_Pixel)>& inTest)
    {
        return WaitForScreen([&](const Plt_Bitmap& inScreen)
                             { return inTest(inScreen.GetPixel(inAt.x, inAt.y)); });
    }

    Plt_Bitmap mStart;
};
} // namespace

// Request 17 writes "System Information.html" in the temporary folder and then sets the event of
// that name; the file is whole HTML, and a stereo channel names its two inputs by side.
TEST_F(GUISystemTasks, RequestSeventeenWritesTheReportAndThenSetsItsEvent)
{
    ASSERT_NO_FATAL_FAILURE(StartDataModelAndGUI());
    DM_InputStrip& channel = mConsole->mStrips.mMicLineStrips[0];
    ASSERT_NO_FATAL_FAILURE(SetAndWait(channel.mName, DM_Name<16>("Keys")));
    ASSERT_NO_FATAL_FAILURE(SetAndWait<bool>(channel.mIsStereo, true));
    ASSERT_NO_FATAL_FAILURE(SetAndWait(channel.mInput[eSide_Left], FOHExtraInput(4)));
    ASSERT_NO_FATAL_FAILURE(SetAndWait(channel.mInput[eSide_Right], FOHExtraInput(5)));

    const fs::path report = fs::path(TempFolder()) / "System Information.html";
    fs::remove(report);
    IPC_Event written(kLS_SystemInformationEventName, true, false);
    written.ResetEvent();
    const Plt_WindowHandle host = Plt_FindWindow(cHostWindowClass, nullptr);
    ASSERT_TRUE(Plt_PostWindowMessage(
        host, {cGUIRequestMessage, static_cast<uint32_t>(eIPCGUIRequest_WriteSystemReport), 0}));
    ASSERT_TRUE(written.WaitForEvent(kScreenBoundMs));

    const std::string html = ReadAll(report);
    EXPECT_EQ(KtHTML::Unbalanced(html), "");
    EXPECT_THAT(html, HasSubstr("System Information"));
    EXPECT_THAT(html, HasSubstr("Patch List"));
    EXPECT_THAT(html, HasSubstr("Keys-L"));
    EXPECT_THAT(html, HasSubstr("Keys-R"));
}

// A console locked by another client (the surface) shows the locked screen over everything, its
// alerts too; the screen's Unlock asks the data model to unlock, and the screen goes.
TEST_F(GUISystemTasks, ALockFromAnotherClientShowsTheLockedScreenUntilUnlock)
{
    ASSERT_NO_FATAL_FAILURE(StartDataModelAndGUI());
    const DM_AlertControlProperty& alert = mConsole->mEventAlerts[0];
    Send(DM_ClientRequest::Text(alert.GetPropertyID(), kClientMask_DataModel,
                                "The event \"Kick Gate\" was disabled.X"));
    Send(DM_ClientRequest::Set(alert.GetPropertyID(), eAlertControl_Open));
    const Plt_Pixel ground = mStart.GetPixel(cInOpenAlert.x, cInOpenAlert.y);
    ASSERT_TRUE(WaitForPixel(cInOpenAlert, [&](Plt_Pixel inPixel) { return inPixel != ground; }));

    ASSERT_NO_FATAL_FAILURE(SetAndWait<bool>(mConsole->mSystemLocked, true));
    // Black where the alert was, the Unlock button in its corner.
    ASSERT_TRUE(WaitForScreen(
        [&](const Plt_Bitmap& inScreen)
        {
            return inScreen.GetPixel(cInOpenAlert.x, cInOpenAlert.y) == Plt_Pixel(0) &&
                   inScreen.GetPixel(cOnUnlock.x, cOnUnlock.y) != Plt_Pixel(0);
        }));

    // As a user's pointer comes: the button hides 4 s after the pointer last moved, which a
    // loaded machine can take to bring the screen, and a move first shows it again; a button that
    // appears under a still pointer is not under it for the press until the pointer moves on it.
    mX.Move(cOnUnlock.x - 4, cOnUnlock.y);
    mX.Click(cOnUnlock.x, cOnUnlock.y);
    ASSERT_TRUE(Kt::WaitUntil([&] { return !mConsole->GetImageValue(mConsole->mSystemLocked); },
                              kScreenBoundMs));
    EXPECT_TRUE(
        WaitForPixel(cInOpenAlert, [&](Plt_Pixel inPixel) { return inPixel != Plt_Pixel(0); }))
        << "the alert is back";
}

// The launcher's log scan asks the GUI for the report first and waits for its event at most 10 s:
// the GUI answers, so the wait never runs out; the scan's question is answered by default without
// a display ("Backup Logs"), and the backup on the desktop holds the report and the launcher's log.
class GUILogScan : public Kt::GUIProgramsTest
{
protected:
    GUILogScan() : Kt::GUIProgramsTest(false) {}
    void SetUp() override
    {
        Kt::GUIProgramsTest::SetUp();
        if (const char* display = std::getenv("DISPLAY"))
            mDisplay = display;
        unsetenv("DISPLAY");
        // The tests of one process share the home: the backup is to hold this test's launcher
        // log alone, and to be the only one on the desktop.
        std::error_code ignored;
        fs::remove_all(Kt::HomeFolder() + "/Desktop", ignored);
        std::vector<fs::path> launcherLogs;
        for (const fs::directory_entry& log :
             fs::directory_iterator(Kt::HomeFolder() + "/Kestro/Logs", ignored))
            if (log.path().filename().string().find(" Startel - ") != std::string::npos)
                launcherLogs.push_back(log.path());
        for (const fs::path& log : launcherLogs)
            fs::remove(log, ignored);
    }
    void TearDown() override
    {
        Kt::GUIProgramsTest::TearDown();
        if (!mDisplay.empty())
            setenv("DISPLAY", mDisplay.c_str(), 1);
    }
    // The files of the backup archive on the desktop, once one is there whole.
    static bool ReadBackup(std::map<std::string, std::string>& outFiles)
    {
        std::error_code error;
        for (const fs::directory_entry& entry :
             fs::directory_iterator(Kt::HomeFolder() + "/Desktop", error))
        {
            std::vector<Plt_ZipEntry> entries;
            if (entry.path().extension() != ".zip" || !Plt_ReadZip(entry.path().string(), entries))
                continue;
            for (const Plt_ZipEntry& file : entries)
                outFiles[file.mName] = file.mData;
            return true;
        }
        return false;
    }

    std::string mDisplay;
};

TEST_F(GUILogScan, TheScanTakesTheReportWithoutWaitingItOut)
{
    StartLauncher();
    ASSERT_TRUE(Kt::WaitUntil(
        [] { return Plt_FindWindow(cHostWindowClass, nullptr) != Plt_WindowHandle(); },
        kScreenBoundMs))
        << "the GUI did not start";
    ASSERT_TRUE(Kt::WaitUntil([] { return LS_Startel::Request(eStartelCommand_ScanLogs, 0); },
                              kScreenBoundMs));
    std::map<std::string, std::string> backup;
    ASSERT_TRUE(Kt::WaitUntil([&] { return ReadBackup(backup); }, kScreenBoundMs));
    ASSERT_EQ(backup.count("System Information.html"), 1u);
    EXPECT_EQ(KtHTML::Unbalanced(backup["System Information.html"]), "");
    const auto launcherLog = std::find_if(
        backup.begin(), backup.end(),
        [](const auto& inFile) { return inFile.first.find(" Startel - ") != std::string::npos; });
    ASSERT_NE(launcherLog, backup.end());
    EXPECT_THAT(launcherLog->second, HasSubstr("TITLE=Log Files Checked..."));
    EXPECT_THAT(launcherLog->second, Not(HasSubstr("systemInfoGenerated.WaitForEvent")));
}
