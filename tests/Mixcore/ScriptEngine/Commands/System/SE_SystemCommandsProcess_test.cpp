// The restart, shutdown and configuration commands across processes: a real Mixcore, started
// stand-alone with a start-up script, beside a stand-in for the launcher's request window (which
// prints each request it gets) and, as its "Startel", a stand-in that prints its name and
// arguments among Mixcore's lines. The script resumes at its next line when Mixcore starts again,
// unless the command was told not to.
#include "IPC/IPC_Event.h"
#include "LSCmn/Cmn_Registry.h"
#include "tests/Mixcore/Kt_MixcoreRun.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{
constexpr const char* cResumingRestart =
    "Software restart requested (Will resume execution of the script at the next line).";
constexpr const char* cPlainRestart = "Software restart requested.";

class SE_SystemCommandsProcess : public testing::Test
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        const fs::path folder = Kt::HomeFolder() + "/program";
        fs::create_directories(folder);
        fs::copy_file(Kt::BinFolder() + "/kt_startel_peer", folder / "Startel",
                      fs::copy_options::overwrite_existing);
        mProgram = KtMixcore::ProgramInHome();
        mLauncher = std::make_unique<Kt::Child>("kt_launcher_stub", std::vector<std::string>{});
        std::string ready;
        ASSERT_TRUE(mLauncher->ReadLine(ready, KtMixcore::kLineBound));
        ASSERT_EQ(ready, "ready");
    }
    void TearDown() override
    {
        if (mMixcore)
            Stop();
    }
    // Starts Mixcore (the start-up script runs once the console is complete).
    void Start()
    {
        mMixcore = std::make_unique<KtMixcore::Process>();
        ASSERT_TRUE(mMixcore->Start(mProgram));
    }
    void Stop()
    {
        const bool failed = HasFailure();
        EXPECT_EQ(mMixcore->Quit(), 0);
        if (failed)
            mMixcore->PrintLines();
        mMixcore.reset();
    }
    // Waits for the launcher request, passing over the reports of saves (requests 1 and 2) that
    // every quit of Mixcore makes.
    bool Requested(const std::string& inRequest)
    {
        std::string line;
        while (mLauncher->ReadLine(line, KtMixcore::kLineBound))
        {
            if (line == inRequest)
                return true;
            if (line != "request 1 0" && line != "request 2 0")
                ADD_FAILURE() << "unexpected " << line;
        }
        return false;
    }
    // A script value that the script kept in the registry, as its stored text.
    static std::string ScriptValue(const char* inName)
    {
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        Cmn_Registry key;
        Cmn_String text;
        if (!key.Open(Cmn_Preferences::Registry, "Kestro Scripts", eRegistryAccess_ReadOnly) ||
            !key.Read(inName, text))
            return "(none)";
        return text.c_str();
    }
    // The stored text of a number.
    static std::string NumberText(double inNumber)
    {
        int64_t pattern = 0;
        std::memcpy(&pattern, &inNumber, sizeof pattern);
        return std::to_string(pattern) + "\r0";
    }

    std::string mProgram;
    std::unique_ptr<Kt::Child> mLauncher;
    std::unique_ptr<KtMixcore::Process> mMixcore;
};

TEST_F(SE_SystemCommandsProcess, ARestartResumesTheScriptAtItsNextLineUnlessToldNot)
{
    KtMixcore::WriteScript("AutoRun.txt", "Set g_kept 7\nRestartSoftware\n"
                                          "RegistryWrite \"kept\" g_kept\nRestartSoftware 0\n");
    Start();
    EXPECT_TRUE(mMixcore->WaitForTrace(cResumingRestart));
    EXPECT_TRUE(Requested("request 6 0"));
    EXPECT_TRUE(mMixcore->WaitForLineSince(0, "Startel wait"));
    Stop();
    EXPECT_EQ(ScriptValue("kept"), "(none)");

    // The variables come back with the script, which goes on after the restart.
    Start();
    EXPECT_TRUE(mMixcore->WaitForTrace(cPlainRestart));
    EXPECT_TRUE(Requested("request 6 0"));
    EXPECT_EQ(ScriptValue("kept"), NumberText(7));
    Stop();

    // Nothing was saved for a third start: the start-up script runs from its top.
    Start();
    EXPECT_TRUE(mMixcore->WaitForTrace(cResumingRestart));
    EXPECT_TRUE(Requested("request 6 0"));
}

TEST_F(SE_SystemCommandsProcess, AShutdownAsksTheLauncherAndTheScriptResumesAtTheNextStart)
{
    KtMixcore::WriteScript("AutoRun.txt", "Shutdown\nRegistryWrite \"after\" \"powered up\"\n"
                                          "RestartSoftware 0\n");
    Start();
    EXPECT_TRUE(Requested("request 9 0"));
    Stop();
    EXPECT_EQ(ScriptValue("after"), "(none)");
    Start();
    EXPECT_TRUE(mMixcore->WaitForTrace(cPlainRestart));
    EXPECT_EQ(ScriptValue("after"), "powered up\r1");
}

TEST_F(SE_SystemCommandsProcess, AConfigurationSetByAScriptRestartsMixcoreIntoIt)
{
    KtMixcore::WriteScript("AutoRun.txt", "GetConfig before\nRegistryWrite \"before\" before\n"
                                          "SetConfig 32\nGetConfig after\n"
                                          "RegistryWrite \"after\" after\nRestartSoftware 0\n");
    Start();
    EXPECT_TRUE(Requested("request 6 0"));
    EXPECT_TRUE(mMixcore->WaitForLineSince(0, "Startel wait"));
    Stop();
    EXPECT_NE(ScriptValue("before"), NumberText(32));
    EXPECT_EQ(ScriptValue("after"), "(none)");

    Start();
    EXPECT_TRUE(mMixcore->WaitForTrace(cPlainRestart));
    EXPECT_EQ(ScriptValue("after"), NumberText(32));
}

// The data model's crash takes the whole system down: the script is saved and a new launcher
// started first; the program then ends through a fault, and its next start resumes the script.
TEST_F(SE_SystemCommandsProcess, ACrashOfTheDataModelSavesTheScriptAndStartsANewLauncherFirst)
{
    KtMixcore::WriteScript("AutoRun.txt", "Crash \"dm\"\nRegistryWrite \"after\" \"crash\"\n"
                                          "RestartSoftware 0\n");
    mMixcore = std::make_unique<KtMixcore::Process>();
    mMixcore->Launch(mProgram);
    EXPECT_TRUE(mMixcore->WaitForTrace("Will now crash the process dm..."));
    EXPECT_TRUE(mMixcore->WaitForLineSince(0, "Startel wait"));
    EXPECT_NE(mMixcore->Wait(), 0);
    mMixcore.reset();
    EXPECT_EQ(ScriptValue("after"), "(none)");

    Start();
    EXPECT_TRUE(mMixcore->WaitForTrace(cPlainRestart));
    EXPECT_EQ(ScriptValue("after"), "crash\r1");
}

// The start lines of a stand-in program in the journal that the stand-ins keep: their pids.
std::vector<int32_t> StartedPids(const std::string& inName)
{
    std::vector<int32_t> pids;
    std::ifstream journal(Kt::HomeFolder() + "/journal.txt");
    for (std::string line; std::getline(journal, line);)
    {
        std::istringstream fields(line);
        uint64_t time = 0;
        int32_t pid = 0;
        std::string name, event;
        fields >> time >> pid >> name >> event;
        if (name == inName && event == "start")
            pids.push_back(pid);
    }
    return pids;
}

// The real launcher supervises the real Mixcore and a stand-in GUI (which announces its one
// instance as the GUI does): the start-up script's kill ends the GUI, which the launcher starts
// again.
TEST(SE_SystemCommandsLauncher, AScriptsKillOfTheGUIEndsItAndTheLauncherStartsItAgain)
{
    namespace fs = std::filesystem;
    const std::string console = Kt::HomeFolder() + "/console";
    fs::create_directories(console + "/Bin");
    fs::create_directories(console + "/Scripts");
    fs::copy_file(Kt::BinFolder() + "/Startel", console + "/Bin/Startel");
    fs::copy_file(Kt::BinFolder() + "/kt_supervised_program", console + "/Bin/GUI");
    std::error_code error;
    fs::create_hard_link(Kt::BinFolder() + "/Mixcore", console + "/Bin/Mixcore", error);
    if (error)
        fs::copy_file(Kt::BinFolder() + "/Mixcore", console + "/Bin/Mixcore");
    std::ofstream(console + "/Scripts/AutoRun.txt") << "Kill \"gui\"\n";

    IPC_Event guiRunning("Kt Running GUI");
    Kt::Child launcher(console + "/Bin/Startel", {});
    ASSERT_TRUE(guiRunning.WaitForEvent(KtMixcore::kLineBound));
    ASSERT_TRUE(guiRunning.WaitForEvent(KtMixcore::kLineBound));
    ASSERT_TRUE(IPC_Event::GrabAndSet("Kestro Quit all Kestro Processes", true));
    launcher.ReadAll();
    EXPECT_EQ(launcher.Wait(), 0);

    const std::vector<int32_t> pids = StartedPids("GUI");
    ASSERT_EQ(pids.size(), 2u);
    EXPECT_NE(pids[0], pids[1]);
}
} // namespace
