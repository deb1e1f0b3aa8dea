// The system configuration pane's tasks over a data model's console: which tasks an installation
// has and when they wait for configuration mode, their confirmations and requests, the locked
// screen that follows the console's lock, and saving an exported file to a USB key disk.
#include "GUI/Pages/Options/GUI_ConsoleLock.h"
#include "GUI/Pages/Options/GUI_PageOptions.h"
#include "GUI/Pages/Options/GUI_SystemConfigOptionsPane.h"
#include "GUI/Pages/Options/GUI_USBKeySaveAlert.h"

#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Platform/Plt_SystemActions.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_TestSupport.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Shared/Kt_DriveTable.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using ETask = GUI_SystemConfigOptionsPane::ETask;

namespace
{
constexpr Plt_Rect cSystemFrame{0, 0, 1024, 768};

class GUI_SystemConfigOptionsPaneTest : public KtStrip::PaneTest
{
protected:
    GUI_SystemConfigOptionsPaneTest() : KtStrip::PaneTest(cSystemFrame) {}
    void TearDown() override
    {
        mDesk.reset();
        GUI_Alert::DestroyAll();
        LS_TestSupport::SetInstallation(false, true);
        KtStrip::PaneTest::TearDown();
    }

    // The Options page on its system tab, on the console's machine, a PC or as the editor.
    void Open(bool inEmbedded, bool inStandAlone, bool inConfigMode)
    {
        LS_TestSupport::SetInstallation(inEmbedded, inStandAlone);
        DM_ConfigModeSwitch(*mConsole).SetValue(inConfigMode);
        gGUIMixcore->mOptionsTab.Set(0);
        mDesk.reset();
        mDesk = std::make_unique<KtGUI::PageDesk>(
            cSystemFrame,
            std::make_unique<GUI_PageOptions>(&gGUIMixcore->mOptionsTab, inStandAlone, false));
        auto& page = static_cast<GUI_PageOptions&>(mDesk->Page());
        page.OnConfigModeChanged(inConfigMode);
        mPane = static_cast<GUI_SystemConfigOptionsPane*>(
            page.GetPane(eOptionsPane_SystemConfiguration));
        TakeReports();
        Take();
    }
    GUI_ActionButton* Button(ETask inTask) { return mPane->GetTaskButton(inTask); }
    std::string Help(ETask inTask)
    {
        return Button(inTask)->GetHelpTextObject()->GetText().c_str();
    }

    GUI_SystemConfigOptionsPane* mPane = nullptr;
};
} // namespace

// The editor has no update, lock or hardware test; off the console the update never runs; out of
// configuration mode the tasks that change the system wait and say so.
TEST_F(GUI_SystemConfigOptionsPaneTest, TheInstallationAndConfigModeDecideTheTasks)
{
    Open(false, true, true);
    EXPECT_EQ(Button(ETask::eTask_Update), nullptr);
    EXPECT_EQ(Button(ETask::eTask_Lock), nullptr);
    EXPECT_EQ(Button(ETask::eTask_HardwareTest), nullptr);
    EXPECT_FALSE(Button(ETask::eTask_Export)->IsDisabled());
    EXPECT_EQ(Help(ETask::eTask_Export), "Export system information.");
    EXPECT_EQ(Help(ETask::eTask_ShutDown), "Quit Tolva software.");

    Open(false, false, true);
    EXPECT_TRUE(Button(ETask::eTask_Update)->IsDisabled()) << "only the console updates itself";
    EXPECT_FALSE(Button(ETask::eTask_Lock)->IsDisabled());

    Open(true, false, false);
    for (ETask task : {ETask::eTask_ShutDown, ETask::eTask_Clear, ETask::eTask_HardwareTest,
                       ETask::eTask_Update})
    {
        EXPECT_TRUE(Button(task)->IsDisabled()) << task;
        EXPECT_EQ(Help(task), "Enable Config  mode in order to access this feature.") << task;
    }
    static_cast<GUI_PageOptions&>(mDesk->Page()).OnConfigModeChanged(true);
    DM_ConfigModeSwitch(*mConsole).SetValue(true);
    EXPECT_FALSE(Button(ETask::eTask_Update)->IsDisabled());
    EXPECT_EQ(Help(ETask::eTask_ShutDown), "Quit Tolva software and shut down the system.");
    EXPECT_EQ(Help(ETask::eTask_Update),
              "Install Tolva software update from CD-ROM or USB key disk.");

    // A running plug-in rack leaves nothing to export on the console.
    mConsole->mRackState.SetValue(EFX_RackState(1));
    EXPECT_TRUE(Button(ETask::eTask_Export)->IsDisabled());
    EXPECT_EQ(Help(ETask::eTask_Export), "Export of system information is not available.");
}

// The modifier keys choose the kind of shut-down, Ctrl only on the console.
TEST_F(GUI_SystemConfigOptionsPaneTest, TheModifierKeysChooseTheShutDown)
{
    const struct
    {
        bool mEmbedded, mControl, mAlt, mShift;
        int32_t mKind;
    } cases[] = {{true, true, false, false, 4}, {false, true, false, false, 1},
                 {true, false, true, true, 3},  {false, false, true, true, 3},
                 {true, false, true, false, 2}, {false, false, true, false, 1},
                 {true, false, false, false, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(
            GUI_SystemConfigOptionsPane::ShutDownKind(c.mEmbedded, c.mControl, c.mAlt, c.mShift),
            c.mKind)
            << c.mEmbedded << c.mControl << c.mAlt << c.mShift;
}

// Clearing and locking ask first; their right buttons send the command record and the lock.
// Leaving the page closes the questions.
TEST_F(GUI_SystemConfigOptionsPaneTest, TheConfirmationsSendTheirRequests)
{
    Open(true, false, true);
    Button(ETask::eTask_Clear)->GetAction()->OnRelease();
    GUI_Alert* clear = mPane->GetConfirmation(ETask::eTask_Clear);
    ASSERT_NE(clear, nullptr);
    EXPECT_STREQ(clear->GetTitle().c_str(), "Confirm Clear Console");
    EXPECT_TRUE(clear->IsOpen());
    EXPECT_THAT(Take(), IsEmpty()) << "nothing before the answer";
    clear->OnRightButton();
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Command(Commander(), 1, 5, 0, 0, 0)));

    Button(ETask::eTask_Lock)->GetAction()->OnRelease();
    GUI_Alert* lock = mPane->GetConfirmation(ETask::eTask_Lock);
    EXPECT_STREQ(lock->GetTitle().c_str(), "Confirm System Lock");
    lock->OnRightButton();
    EXPECT_THAT(Take(), ElementsAre(KtStrip::RawBool(mConsole->mSystemLocked, true)));

    Button(ETask::eTask_HardwareTest)->GetAction()->OnRelease();
    ASSERT_TRUE(mPane->GetConfirmation(ETask::eTask_HardwareTest)->IsOpen());
    mPane->OnPageHidden();
    EXPECT_FALSE(mPane->GetConfirmation(ETask::eTask_HardwareTest)->IsOpen());
    EXPECT_THAT(mShell.Take(), testing::Contains("shut down 0"));
}

// The locked screen follows the console's lock: a shuffled slideshow of the readable pictures of
// "Images" (a damaged file left out), stepped by the keys with wrap-around and every 20 s, the
// pointer and Unlock hidden 4 s after the mouse last moved; Unlock sends the unlock, and the
// console's unlock takes the screen away.
TEST_F(GUI_SystemConfigOptionsPaneTest, TheLockedScreenFollowsTheLock)
{
    namespace fs = std::filesystem;
    Cmn_String images;
    ASSERT_TRUE(gLSFolderFinder.FindFolder(images, eLS_Folder_Images, true));
    // These pictures alone, whatever an earlier run of the process left there.
    fs::remove_all(images.c_str());
    fs::create_directories(images.c_str());
    const fs::path golden = KT_GOLDEN_DIR;
    fs::copy_file(golden / "options_busses.png", fs::path(images.c_str()) / "a.png");
    fs::copy_file(golden / "options_misc.png", fs::path(images.c_str()) / "b.png");
    std::ofstream(fs::path(images.c_str()) / "c.png") << "not a picture";
    Open(true, false, true);
    GUI_ConsoleLockWatcher* watcher = GUI_ConsoleLockWatcher::Get();
    ASSERT_NE(watcher, nullptr);

    mConsole->mSystemLocked.SetValue(true);
    ASSERT_NE(watcher->GetWindow(), nullptr);
    GUI_LockScreenPane& screen = *watcher->GetWindow()->GetLockScreen();
    const std::string first = screen.GetShownFile()->c_str();
    screen.OnKeyDown(kVK_Right, 1, 0);
    const std::string second = screen.GetShownFile()->c_str();
    EXPECT_NE(first, second);
    EXPECT_EQ(screen.GetNumberFiles(), 2u) << "the damaged file is left out";
    screen.OnKeyDown(kVK_Space, 1, 0);
    EXPECT_EQ(screen.GetShownFile()->c_str(), first) << "wraps after the last";
    screen.OnKeyDown(kVK_Left, 1, 0);
    EXPECT_EQ(screen.GetShownFile()->c_str(), second);
    screen.Step(screen.GetNextPictureTime());
    EXPECT_EQ(screen.GetShownFile()->c_str(), first) << "the next one after 20 s";

    screen.OnMouseMove(0, 10, 10, false);
    EXPECT_TRUE(screen.IsPointerShown());
    mDesk->Desk().Advance(GUI_LockScreenPane::cPointerTime + 1);
    screen.Step(mDesk->Desk().System().Now());
    EXPECT_FALSE(screen.IsPointerShown());
    EXPECT_FALSE(screen.GetUnlockButton()->IsVisible(false));
    screen.OnMouseMove(0, 10, 10, false);
    EXPECT_TRUE(screen.IsPointerShown());

    Take();
    screen.GetUnlockButton()->GetAction()->OnRelease();
    EXPECT_THAT(Take(), ElementsAre(KtStrip::RawBool(mConsole->mSystemLocked, false)));
    mConsole->mSystemLocked.SetValue(false);
    EXPECT_EQ(watcher->GetWindow(), nullptr);
    mDesk->Pump();
    EXPECT_THAT(TakeReports(), HasSubstr("Console Unlocked at "));
}

// Mended: a GUI that ended while the console was locked destroyed the locked window with the host
// window that owns it, and the lock's watcher then destroyed the freed window again.
TEST_F(GUI_SystemConfigOptionsPaneTest, ALockedWindowGoneWithItsOwnerIsNotTouchedAgain)
{
    Cmn_String images;
    ASSERT_TRUE(gLSFolderFinder.FindFolder(images, eLS_Folder_Images, true));
    Open(true, false, true);
    GUI_ConsoleLockWatcher* watcher = GUI_ConsoleLockWatcher::Get();
    ASSERT_NE(watcher, nullptr);
    mConsole->mSystemLocked.SetValue(true);
    ASSERT_NE(watcher->GetWindow(), nullptr);

    watcher->GetWindow()->Destroy();
    EXPECT_EQ(watcher->GetWindow(), nullptr);
    mConsole->mSystemLocked.SetValue(false);
    mConsole->mSystemLocked.SetValue(true);
    EXPECT_NE(watcher->GetWindow(), nullptr) << "the next lock has its window";
    mConsole->mSystemLocked.SetValue(false);
    mDesk->Pump();
    EXPECT_THAT(TakeReports(), testing::MatchesRegex("(.*Console Locked at .*Console Unlocked at "
                                                     ".*){2}"));
}

// A picture larger than the screen is scaled to fit and centred; a smaller one keeps its size.
TEST_F(GUI_SystemConfigOptionsPaneTest, PicturesFitTheScreen)
{
    const struct
    {
        Plt_Size mPicture;
        Plt_Rect mAt;
    } cases[] = {{{2048, 768}, {0, 192, 1024, 576}},
                 {{512, 1536}, {384, 0, 640, 768}},
                 {{400, 300}, {312, 234, 712, 534}}};
    for (const auto& c : cases)
        EXPECT_EQ(GUI_LockScreenPane::FitPicture(c.mPicture, {1024, 768}), c.mAt);
}

// Saving to a disk that holds the file's name and its first free name writes the second; the
// question steps through the disks in letter order and names the file; without a disk it asks
// for room for the file; on a PC the file opens instead.
TEST_F(GUI_SystemConfigOptionsPaneTest, TheFileGoesToAUSBKeyUnderAFreeName)
{
    EXPECT_STREQ(GUI_USBKeySaveAlert::SpaceNeeded(1000000).c_str(), "1007 KB");
    EXPECT_STREQ(GUI_USBKeySaveAlert::SpaceNeeded(2000000).c_str(), "2013 KB");
    EXPECT_STREQ(GUI_USBKeySaveAlert::SpaceNeeded(3000000).c_str(), "3 MB");

    Open(true, false, true);
    const std::string folder = Kt::HomeFolder() + "/export/";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "Report.html") << "<html></html>";
    {
        Kt_DriveTable drives;
        SaveFileToUSBKeyDisk(folder.c_str(), "Report.html", "patch list");
        GUI_USBKeySaveAlert* alert = GetUSBKeySaveAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_STREQ(alert->GetTitle().c_str(), "No USB Key Disk Available");
        EXPECT_THAT(alert->GetText().c_str(), HasSubstr("at least 1 KB of free space"));

        const std::string stick = drives.Add('F', "STICK", ePlt_DriveType_Removable);
        drives.Add('D', "DATA");
        drives.Add('G', "", ePlt_DriveType_CDROM);
        drives.Add('H', "");
        std::ofstream(stick + "Report.html") << "old";
        std::ofstream(stick + "Report - 1.html") << "older";
        SaveFileToUSBKeyDisk(folder.c_str(), "Report.html", "patch list");
        EXPECT_STREQ(alert->GetText().c_str(), "Save patch list to STICK (F:\\)?");
        EXPECT_STREQ(alert->GetLeftButton().c_str(), "Next Disk");
        alert->OnLeftButton();
        EXPECT_STREQ(alert->GetText().c_str(), "Save patch list to H:\\?");
        alert->OnLeftButton();
        EXPECT_STREQ(alert->GetText().c_str(), "Save patch list to STICK (F:\\)?") << "wraps";
        alert->OnRightButton();
        EXPECT_STREQ(alert->GetTitle().c_str(), "File Saved to USB Key Disk");
        EXPECT_STREQ(alert->GetText().c_str(),
                     "The patch list has been saved as\nReport - 2.html.");
        std::ifstream saved(stick + "Report - 2.html");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "<html></html>");
    }

    Plt_RecordingSystemActions recorder;
    LS_TestSupport::SetInstallation(false, false);
    SaveFileToUSBKeyDisk(folder.c_str(), "Report.html", "system information");
    const auto requests = recorder.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].mAction, "open");
    EXPECT_THAT(requests[0].mFile, HasSubstr("export/Report.html"));
}

// The export writes the whole report under its dated name and, on a PC, opens it.
TEST_F(GUI_SystemConfigOptionsPaneTest, TheExportWritesTheReportAndOpensIt)
{
    Open(false, true, true);
    Plt_RecordingSystemActions recorder;
    Button(ETask::eTask_Export)->GetAction()->OnRelease();
    const auto requests = recorder.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].mAction, "open");
    EXPECT_THAT(requests[0].mFile, HasSubstr("/Corvane Tolva "));
    std::ifstream report(requests[0].mFile);
    const std::string html(std::istreambuf_iterator<char>(report), {});
    EXPECT_THAT(html, HasSubstr("System Information"));
    EXPECT_THAT(html, HasSubstr("Patch List"));
}
