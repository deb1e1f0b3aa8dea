#include "Hookvane/ShellShared.h"

#include "LSCmn/Cmn_FolderFinder.h"
#include "LSCmn/Cmn_Registry.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_Startel.h"
#include "Shared/LS_TestSupport.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Startel/Kt_Installation.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using testing::HasSubstr;

namespace fs = std::filesystem;

namespace
{
bool IsEventSet(IPC_Event& inEvent)
{
    return inEvent.WaitForEvent(0);
}

class ShellSharedTest : public testing::Test
{
protected:
    void SetUp() override { Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro"); }
    void TearDown() override
    {
        Cmn_FolderFinder::sFolderFinder = mInstalled;
        LS_TestSupport::SetInstallation(false, true);
    }
    // Makes inBin the programs' folder from now on.
    void UseBin(const std::string& inBin)
    {
        fs::create_directories(inBin);
        mFinder = std::make_unique<Kt::BinFinder>(inBin);
    }

    Cmn_FolderFinder* mInstalled = Cmn_FolderFinder::sFolderFinder;
    std::unique_ptr<Kt::BinFinder> mFinder;
};
} // namespace

TEST_F(ShellSharedTest, EventsStartAsTheLauncherNeedsThem)
{
    ShellShared shared;
    EXPECT_FALSE(IsEventSet(shared.QuitAllEvent()));
    EXPECT_FALSE(IsEventSet(shared.ShutdownEvent()));
    EXPECT_FALSE(IsEventSet(shared.RestartEvent()));
    EXPECT_TRUE(IsEventSet(shared.PauseEvent()));
    // Other programs reach them by name.
    EXPECT_TRUE(IPC_Event::GrabAndSet("Kestro Shutdown requested", true));
    EXPECT_TRUE(IsEventSet(shared.ShutdownEvent()));
}

TEST_F(ShellSharedTest, ASaveCountsAsCompletedOnceAnEndFollowedABeginning)
{
    struct Case
    {
        std::vector<bool> mReports;
        bool mSaving;
        bool mCompleted;
    };
    const Case cases[] = {
        {{}, false, false},
        {{false}, false, false},
        {{true}, true, false},
        {{true, false}, false, true},
        {{true, false, true}, true, true},
        {{false, true}, true, false},
    };
    for (const Case& test : cases)
    {
        ShellShared shared;
        for (bool report : test.mReports)
            shared.MixcoreIsSaving(report);
        EXPECT_EQ(shared.IsMixcoreSaving(), test.mSaving) << test.mReports.size();
        EXPECT_EQ(shared.MixcoreSaveCompleted(), test.mCompleted) << test.mReports.size();
    }
}

TEST_F(ShellSharedTest, AClearConsoleRequestQuitsEverything)
{
    ShellShared shared;
    shared.PauseEvent().ResetEvent();
    bool byScript = false;
    EXPECT_FALSE(shared.ShouldClearConsoleAndRestart(byScript));
    shared.ClearConsoleAndRestart(true);
    EXPECT_TRUE(shared.ShouldClearConsoleAndRestart(byScript));
    EXPECT_TRUE(byScript);
    EXPECT_TRUE(IsEventSet(shared.QuitAllEvent()));
    EXPECT_TRUE(IsEventSet(shared.PauseEvent()));
}

TEST_F(ShellSharedTest, StoppingTheExternalProcessEndsItTheWayItCanBeEnded)
{
    Kt::Installation installation("external", {"GUI"}, false);
    {
        ShellShared shared;
        shared.SetExplorerIsRunning(true);
        shared.StopExternalProcess();
        EXPECT_FALSE(shared.ExplorerIsRunning());
    }
    for (bool explorer : {false, true})
    {
        ShellShared shared;
        ASSERT_TRUE(shared.ExternalProcess().Start((installation.Bin() + "GUI").c_str(), ""));
        IPC_Event running("Kt Running GUI");
        ASSERT_TRUE(running.WaitForEvent(30000));
        shared.SetExplorerIsRunning(explorer);
        shared.StopExternalProcess();
        EXPECT_FALSE(shared.ExternalProcess().IsValid());
        EXPECT_FALSE(shared.ExplorerIsRunning());
    }
    // The ordinary program was asked through its window; the file browser shell never is.
    EXPECT_EQ(Kt::Installation::Journal("GUI", "start").size(), 2u);
    EXPECT_EQ(Kt::Installation::Journal("GUI", "quit").size(), 1u);
}

TEST_F(ShellSharedTest, TheSystemSetUpFollowsWhatIsInstalled)
{
    struct Case
    {
        const char* mBin;
        bool mEmbedded;
        bool mDriverLibrary;
        bool mPlugInHost;
        bool mNoDSPLibrary;
        bool mPaliskPresent;
    };
    const Case cases[] = {
        {"/pc/Bin/", false, false, true, true, false},
        {"/console/Bin/", false, true, true, false, true},
        {"/console-without-host/Bin/", false, true, false, false, false},
        {"/src/Lorrum/Release/Bin/", false, true, true, false, false},
        {"/appliance/Bin/", true, false, false, false, false},
    };
    for (const Case& test : cases)
    {
        const std::string bin = Kt::HomeFolder() + test.mBin;
        UseBin(bin);
        if (test.mDriverLibrary)
            std::ofstream(bin + LS_Startel::kDriverLibraryFile) << "simulated";
        if (test.mPlugInHost)
            std::ofstream(bin + ShellShared::kPluginHostProgram) << "program";
        LS_TestSupport::SetInstallation(test.mEmbedded, !test.mEmbedded);
        ShellShared shared;
        bool noDSPLibrary = true, paliskPresent = true;
        shared.GetSystemSetup(noDSPLibrary, paliskPresent);
        EXPECT_EQ(noDSPLibrary, test.mNoDSPLibrary) << test.mBin;
        EXPECT_EQ(paliskPresent, test.mPaliskPresent) << test.mBin;
    }
}

TEST_F(ShellSharedTest, TheShellIsSetOnlyOnTheConsolesOwnMachine)
{
    const std::string bin = Kt::HomeFolder() + "/appliance/Bin/";
    UseBin(bin);
    Cmn_Registry winlogon(HKEY_LOCAL_MACHINE,
                          "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon");
    Cmn_String shell;
    KtLog::Mark mark;
    ShellShared::SetWinlogonShell(true);
    EXPECT_THAT(mark.Since(), HasSubstr("LS_Startel::IsXPEmbedded()"));
    EXPECT_FALSE(winlogon.Read("Shell", shell));

    LS_TestSupport::SetInstallation(true, false);
    ShellShared::SetWinlogonShell(true);
    ASSERT_TRUE(winlogon.Read("Shell", shell));
    EXPECT_EQ(std::string(shell.c_str()), bin + "Startel");
    ShellShared::SetWinlogonShell(false);
    ASSERT_TRUE(winlogon.Read("Shell", shell));
    EXPECT_STREQ(shell.c_str(), "Explorer.exe");
}
