// The launcher's start-up choices and its work after supervision, run in the test process.
#include "Hookvane/ShellShared.h"
#include "LSCmn/Cmn_FolderFinder.h"
#include "LSCmn/Cmn_Registry.h"
#include "Platform/Plt_MessageBox.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_Startel.h"
#include "Shared/LS_TestSupport.h"
#include "Startel/Startel_ClearConsole.h"
#include "Startel/Startel_RunMode.h"
#include "Startel/Startel_StartUp.h"
#include "tests/Startel/Kt_Installation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>

using testing::ElementsAre;
using testing::Pair;

namespace
{
constexpr const char* cProductKey = "Software\\Halvorn\\Kestro";

// Every value of a key as "type:value".
std::map<std::string, std::string> Values(const char* inKey)
{
    std::map<std::string, std::string> values;
    Cmn_Registry key;
    // A missing key gives an empty map, just like a key without values; KeyExists tells the two
    // apart.
    if (!key.Open(HKEY_CURRENT_USER, inKey, eRegistryAccess_ReadOnly))
        return values;
    std::string name;
    uint32_t type = 0;
    std::vector<uint8_t> data;
    for (uint32_t i = 0;
         Plt_Registry::EnumValue(key, i, name, type, data) == Plt_Registry::eStatus_Ok; ++i)
    {
        // Zeroed first because a DWORD fills only four of the eight bytes. On a little-endian
        // machine these are the low ones, so 01 00 00 00 reads as 1. The copy is capped at eight
        // bytes, as a string's data may be longer.
        uint64_t number = 0;
        std::memcpy(&number, data.data(), std::min<size_t>(data.size(), sizeof number));
        // The string is read up to its terminating zero, so the data must contain one. Types other
        // than string and QWORD are labelled "dword".
        values[name] = type == Plt_Registry::eType_String
                           ? "sz:" + std::string(reinterpret_cast<const char*>(data.data()))
                           : (type == Plt_Registry::eType_QWord ? "qword:" : "dword:") +
                                 std::to_string(number);
    }
    return values;
}

bool KeyExists(const char* inKey)
{
    Cmn_Registry key;
    return key.Open(HKEY_CURRENT_USER, inKey, eRegistryAccess_ReadOnly);
}

class LauncherTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Cmn_Preferences::SetRoot(cProductKey);
        Plt_SetMessageBoxBackend(&mBox);
    }
    void TearDown() override
    {
        Plt_SetMessageBoxBackend(nullptr);
        // The test's finder goes first and the pointer is set afterwards, so the finder noted when
        // the fixture was built is the one in place at the end, whatever the destructor did to the
        // pointer.
        mFinder.reset();
        Cmn_FolderFinder::sFolderFinder = mInstalled;
        LS_TestSupport::SetInstallation(false, true);
    }
    void UseBin(const std::string& inBin) { mFinder = std::make_unique<Kt::BinFinder>(inBin); }

    Plt_ScriptedMessageBox mBox;
    Cmn_FolderFinder* mInstalled = Cmn_FolderFinder::sFolderFinder;
    std::unique_ptr<Kt::BinFinder> mFinder;
};
} // namespace

TEST_F(LauncherTest, TheRunModeComesFromTheOneTimeModeTheRunModeAndTheCommandLine)
{
    struct Case
    {
        int32_t mOneTime; // -1: none
        int32_t mRunMode; // -1: none
        const char* mCommandLine;
        ERunMode mExpected;
        bool mResync;
    };
    // A one-time value wins even when it names no mode: 7 gives the console mode although "Run
    // Mode" is 2. The command-line word beats a stored run mode and ignores case. It is matched as
    // a whole: "manu noresync" is neither word, so the mode stays console and the resync stays on.
    const Case cases[] = {
        {-1, -1, "", eRunMode_Console, true},
        {7, 2, "", eRunMode_Console, true},
        {3, 2, "", eRunMode_Diagnostics, true},
        {-1, 2, "", eRunMode_Manufacturing, true},
        {-1, 4, "", eRunMode_Console, true},
        {-1, -1, "MaNu", eRunMode_Manufacturing, true},
        {-1, 3, "manu", eRunMode_Manufacturing, true},
        {-1, -1, "halvtest", eRunMode_Diagnostics, true},
        {-1, 2, "noresync", eRunMode_Manufacturing, false},
        {-1, -1, "manu noresync", eRunMode_Console, true},
    };
    Cmn_Registry& preferences = Cmn_Preferences::Registry;
    for (const Case& test : cases)
    {
        // Both values are removed first, so that a case with -1 finds none left by the case
        // before.
        preferences.Delete("One Time Run Mode");
        preferences.Delete("Run Mode");
        if (test.mOneTime >= 0)
            preferences.Write("One Time Run Mode", test.mOneTime);
        if (test.mRunMode >= 0)
            preferences.Write("Run Mode", test.mRunMode);
        // Starts as the opposite of the expected answer, so a call that leaves it untouched fails
        // the check.
        bool resync = !test.mResync;
        EXPECT_EQ(ChooseRunMode(test.mCommandLine, resync), test.mExpected)
            << test.mOneTime << " " << test.mRunMode << " '" << test.mCommandLine << "'";
        EXPECT_EQ(resync, test.mResync) << test.mCommandLine;
        // A one-time mode lasts one run.
        int32_t value = 0;
        EXPECT_FALSE(preferences.Read("One Time Run Mode", value));
    }
    // The manufacturing word sets the machine up for the surface test.
    EXPECT_THAT(Values(cProductKey),
                testing::IsSupersetOf({Pair("Standalone Mode", "dword:0"),
                                       Pair("Disable Palisk AutoStart", "dword:1")}));
}

TEST_F(LauncherTest, AClearConsoleKeepsExactlyThePreservedValues)
{
    struct Case
    {
        const char* mName;
        bool mByScript;
        int32_t mTestMode;
        bool mConsoleMachine; // driver library and plug-in host installed
        std::map<std::string, std::string> mSetUp;
    };
    // mSetUp lists what must be there besides the preserved values. A test mode of 3 disappears
    // when the user clears the console and becomes 1 when a script does, while 5 is kept either
    // way.
    const Case cases[] = {
        {"user", false, 3, false, {{"Standalone Mode", "dword:1"}}},
        {"script", true, 3, false, {{"Standalone Mode", "dword:1"}, {"Test Mode", "dword:1"}}},
        {"automation", false, 5, false, {{"Standalone Mode", "dword:1"}, {"Test Mode", "dword:5"}}},
        {"automation-script",
         true,
         5,
         false,
         {{"Standalone Mode", "dword:1"}, {"Test Mode", "dword:5"}}},
        // Stand-alone stays as it was, and the plug-in host's machine is set up for it.
        {"console",
         false,
         0,
         true,
         {{"Standalone Mode", "dword:1"},
          {"Disable Palisk AutoStart", "dword:1"},
          {"Disable CS", "dword:1"},
          {"Status Update Thread Disable", "dword:1"}}},
    };
    // DWORDs are listed as unsigned numbers: 0xC0A80101, written below as a negative int32_t,
    // reads back as 3232235777. The entries with 0 show that a value of zero must be kept as a
    // value and not dropped like an absent one.
    const std::map<std::string, std::string> preserved = {
        {"Static IP Address Entered", "dword:3232235777"},
        {"Static Subnet Mask Entered", "dword:4294967040"},
        {"Static Gateway Entered", "dword:3232235521"},
        {"Last System Date Check Time", "qword:1311768467463790320"},
        {"Display Time in 24hr Format", "dword:1"},
        {"Display Time in Status Bar", "dword:0"},
        {"Always Send Plug-In Settings", "dword:1"},
        {"Snapshot Minimum X-Fade Time", "dword:250"},
        {"Snapshot Disable Ordering", "dword:1"},
        {"Snapshot Recall Apply Delay", "dword:40"},
        {"Redundant FOH PSU detected", "dword:0"},
        {"TolvaLink Enabled", "dword:1"},
        {"TolvaLink System Name", "sz:Stage Left"},
        {"TolvaLink TCP Port", "dword:65535"},
    };
    for (const Case& test : cases)
    {
        Kt::Installation installation(test.mName, {"Startel"}, false);
        UseBin(installation.Bin());
        if (test.mConsoleMachine)
        {
            installation.PutDriverLibrary();
            std::ofstream(installation.Bin() + ShellShared::kPluginHostProgram) << "program";
        }
        Cmn_Registry& preferences = Cmn_Preferences::Registry;
        preferences.Write("Static IP Address Entered", int32_t(0xC0A80101));
        preferences.Write("Static Subnet Mask Entered", int32_t(0xFFFFFF00));
        preferences.Write("Static Gateway Entered", int32_t(0xC0A80001));
        preferences.Write("Last System Date Check Time", uint64_t(0x123456789ABCDEF0));
        preferences.Write("Display Time in 24hr Format", true);
        preferences.Write("Display Time in Status Bar", false);
        preferences.Write("Always Send Plug-In Settings", true);
        preferences.Write("Snapshot Minimum X-Fade Time", int32_t(250));
        preferences.Write("Snapshot Disable Ordering", true);
        preferences.Write("Snapshot Recall Apply Delay", int32_t(40));
        preferences.Write("Redundant FOH PSU detected", false);
        preferences.Write("TolvaLink Enabled", true);
        preferences.Write("TolvaLink System Name", "Stage Left");
        preferences.Write("TolvaLink TCP Port", uint16_t(65535));
        // What goes: the console's name is absent, so it stays absent.
        preferences.Write("Standalone Mode", true);
        preferences.Write("Test Mode", test.mTestMode);
        // This value and "Disable GUI" appear in neither expected list, so the comparison of the
        // whole map fails if one of them survives.
        preferences.Write("Run Mode", int32_t(2));
        preferences.Write("Disable GUI", true);
        // Values lists only the product key's own values, so this subkey and the key beside the
        // product's are checked with KeyExists afterwards. The temporary key objects are gone
        // before the clearing starts.
        Cmn_Registry(HKEY_CURRENT_USER, "Software\\Halvorn\\Kestro\\GUI Settings")
            .Write("StandAlone X-Pos", int32_t(20));
        Cmn_Registry(HKEY_CURRENT_USER, "Software\\Halvorn\\QEL").Write("Cards", int32_t(2));

        ShellShared shared;
        IPC_Event launcherStarted("Kt Running Startel");
        ClearConsole(shared, test.mByScript);
        // The launcher is a process of its own and has to be waited for. It writes its journal
        // line before it sets the event, so after this wait the line can be counted below.
        EXPECT_TRUE(launcherStarted.WaitForEvent(30000)) << test.mName;

        std::map<std::string, std::string> expected = preserved;
        // insert would keep an existing entry, but no name occurs in both maps, so the result is
        // their union.
        expected.insert(test.mSetUp.begin(), test.mSetUp.end());
        EXPECT_EQ(Values(cProductKey), expected) << test.mName;
        EXPECT_FALSE(KeyExists("Software\\Halvorn\\Kestro\\GUI Settings")) << test.mName;
        EXPECT_FALSE(KeyExists("Software\\Halvorn\\QEL")) << test.mName;
    }
    // Off the console's own machine each clear starts a launcher that waits for this one.
    const std::vector<Kt::JournalLine> starts = Kt::Installation::Journal("Startel", "start");
    // The installations share one journal, so it holds one start per case.
    ASSERT_EQ(starts.size(), std::size(cases));
    // The details begin with the arguments in brackets, so these six characters prove that "wait"
    // was the only argument.
    for (const Kt::JournalLine& start : starts)
        EXPECT_EQ(start.mDetails.substr(0, 6), "[wait]");
}

TEST_F(LauncherTest, TheExitProgramRunsInItsFolderAndMayAskForARestart)
{
    Kt::Installation installation("tools", {"Notepad"}, false);
    installation.Plan("Notepad", "die=0");
    // Work is left for the next start of the machine.
    Cmn_Registry(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce")
        .Write("Installer", "setup");
    // The first answer restarts, the second cancels.
    for (int answer : {0, 1})
    {
        ShellShared shared;
        shared.ExitProcess() = (installation.Bin() + "Notepad").c_str();
        shared.CheckIfRestartNecessary() = true;
        // Queued before the call, because the question is asked while RunExitProgram runs.
        mBox.QueueAnswer(answer);
        RunExitProgram(shared);
        // A wait of 0 only looks at the event. Answer 0 must set both the shutdown and the restart
        // event; answer 1 must leave both unset, so cancelling does not shut down either.
        EXPECT_EQ(shared.ShutdownEvent().WaitForEvent(0), answer == 0) << answer;
        EXPECT_EQ(shared.RestartEvent().WaitForEvent(0), answer == 0) << answer;
    }
    const std::vector<Kt::JournalLine> runs = Kt::Installation::Journal("Notepad", "start");
    ASSERT_EQ(runs.size(), 2u);
    // The details read "[] <folder> <process group>". Cutting at the last blank removes the group,
    // which differs from run to run. Bin() ends in a slash that the reported working folder lacks,
    // so its last character is dropped too.
    EXPECT_EQ(runs[0].mDetails.substr(0, runs[0].mDetails.rfind(' ')),
              "[] " + installation.Bin().substr(0, installation.Bin().size() - 1));
    // The box collects over both passes: the question came up once per run, for the cancelled one
    // as well.
    ASSERT_EQ(mBox.GetShown().size(), 2u);
    EXPECT_EQ(mBox.GetShown()[0].mCaption, "A restart is necessary...");
}
