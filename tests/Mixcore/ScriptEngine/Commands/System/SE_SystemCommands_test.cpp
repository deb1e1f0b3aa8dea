// The system commands against a console on a front-of-house rack with two cards of nine DSPs:
// golden scripts (each folder of Golden/ holds a script that must trace what its Expected.log
// holds, byte for byte; KT_SCRIPT_GOLDEN_UPDATE=1 rewrites them), the stored form of script
// values, the console's clear, and outside programs that end, fail to start or outlive their
// time-out.
#include "LSCmn/Cmn_Registry.h"
#include "tests/Mixcore/ScriptEngine/Commands/Kt_ConsoleScripts.h"
#include "tests/Support/Kt_TestEnv.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
std::string ReadFile(const std::filesystem::path& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class SE_SystemCommands : public KtSE::ConsoleScripts
{
protected:
    void SetUp() override
    {
        KtSE::ConsoleScripts::SetUp();
        // The data model's preferences key, as its start-up opens it.
        ASSERT_TRUE(Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro"));
        CME_HWEnvironment environment;
        environment.SetDetected(2, false, false, false, false, false, false, false, 18, 18);
        mConsole->mCurrentHWEnvironment.SetValue(environment);
        gSE_ScriptEngine.SetTraceProgress(true);
        gSE_ScriptEngine.ResetVariables();
    }
    // Runs the script until it ends, as the engine's slices would, however long its commands
    // wait (at most a minute): a command that waits is called again at once.
    void RunToEnd(const std::string& inScript)
    {
        WriteScript("wait.txt", inScript);
        ASSERT_TRUE(gSE_ScriptEngine.Load("wait.txt"));
        gSE_ScriptEngine.Reset(false);
        gSE_ScriptEngine.SetState(eSE_State_Running);
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (gSE_ScriptEngine.GetCurrentCommand() < gSE_ScriptEngine.GetCommandCount() &&
               std::chrono::steady_clock::now() < end)
            gSE_ScriptEngine.ExecuteCurrentLine();
        EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), gSE_ScriptEngine.GetCommandCount());
        gSE_ScriptEngine.SetState(eSE_State_Loaded);
    }
};

class SE_SystemGolden : public SE_SystemCommands, public testing::WithParamInterface<std::string>
{
};

TEST_P(SE_SystemGolden, ScriptTracesItsExpectedLog)
{
    const std::filesystem::path folder =
        std::filesystem::path(Kt::SourcePath("tests/Mixcore/ScriptEngine/Commands/System/Golden")) /
        GetParam();
    const std::string trace = Run(ReadFile(folder / "main.txt"));
    if (getenv("KT_SCRIPT_GOLDEN_UPDATE"))
        std::ofstream(folder / "Expected.log", std::ios::binary) << trace;
    EXPECT_EQ(trace, ReadFile(folder / "Expected.log"));
}

std::vector<std::string> GoldenScripts()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(
             Kt::SourcePath("tests/Mixcore/ScriptEngine/Commands/System/Golden")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Scripts, SE_SystemGolden, testing::ValuesIn(GoldenScripts()));

TEST_F(SE_SystemCommands, ScriptValuesAreStoredWithTheirKindAndNumbersAsTheirBitPattern)
{
    Run("RegistryWrite \"x\" 3 2 /\nRegistryWrite \"s\" \"Hello \" \"World!\" +s\n");
    Cmn_Registry key;
    ASSERT_TRUE(key.Open(Cmn_Preferences::Registry, "Kestro Scripts", eRegistryAccess_ReadOnly));
    Cmn_String text;
    ASSERT_TRUE(key.Read("x", text));
    EXPECT_STREQ(text.c_str(), "4609434218613702656\r0");
    ASSERT_TRUE(key.Read("s", text));
    EXPECT_STREQ(text.c_str(), "Hello World!\r1");
}

TEST_F(SE_SystemCommands, OnlyTheLastCarriageReturnOfAStoredTextIsItsKind)
{
    Cmn_Registry key;
    ASSERT_TRUE(key.Create(Cmn_Preferences::Registry, "Kestro Scripts"));
    ASSERT_TRUE(key.Write("lines", "one\rtwo\r1"));
    ASSERT_TRUE(key.Write("negative", "-4611686018427387904\r0"));
    Run("RegistryRead \"lines\" l\nRegistryRead \"negative\" n\n");
    EXPECT_STREQ(Variable("l").GetText().c_str(), "one\rtwo");
    ASSERT_TRUE(Variable("n").IsNumber());
    EXPECT_EQ(Variable("n").GetNumber(), -2.0);
}

// The clear reaches the data model's command handler as its record; a clear that resumes ends
// the run at once, its state saved for the next start.
TEST_F(SE_SystemCommands, ClearConsoleRequestsTheClearRecordAndStopsTheRunWhenItResumes)
{
    RecordCommands();
    Run("ClearConsole 0\nTrace \"goes on\" \\n\nClearConsole\nTrace \"not reached\" \\n\n");
    ASSERT_EQ(mCommands.size(), 2u);
    EXPECT_EQ(mCommands[0].mDomain, 1);
    EXPECT_EQ(mCommands[0].mCommand, 5);
    EXPECT_EQ(mCommands[0].mArguments[0], 0);
    EXPECT_EQ(mCommands[1].mArguments[0], 1);
    EXPECT_EQ(TraceText(), "goes on\n");
}

// The zombie children of this process: an outside program that was ended must have been reaped.
int ZombieChildren()
{
    int zombies = 0;
    const std::string parent = std::to_string(getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc"))
    {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // pid (name) state ppid ...
        const size_t close = line.rfind(')');
        if (close == std::string::npos || close + 4 > line.size())
            continue;
        const char state = line[close + 2];
        const std::string rest = line.substr(close + 4);
        if (state == 'Z' && rest.substr(0, rest.find(' ')) == parent)
            ++zombies;
    }
    return zombies;
}

TEST_F(SE_SystemCommands, AnOutsideProgramGivesItsExitCodeOrMinusOne)
{
    struct Case
    {
        const char* mLine;
        const char* mMinutes;
        double mResult;
    };
    const Case cases[] = {
        {"/bin/sh -c \\\"exit 3\\\"", "1", 3},
        {"sh -c \\\"exit 250\\\"", "1", 250},
        {"/no/such/program", "1", -1},
        // A program that outlives a time-out of 0 is ended at the first look after the start.
        {"/bin/sleep 30", "0", -1},
    };
    const int zombiesBefore = ZombieChildren();
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mLine);
        RunToEnd(std::string("RunExternalProgram \"") + test.mLine + "\" " + test.mMinutes +
                 " v\n");
        ASSERT_TRUE(Variable("v").IsNumber());
        EXPECT_EQ(Variable("v").GetNumber(), test.mResult);
    }
    EXPECT_EQ(ZombieChildren(), zombiesBefore);
}

TEST_F(SE_SystemCommands, AFileVersionIsItsFourNumbers)
{
    const std::string library = Kt::BinFolder() + "/../lib/libCorekit.so";
    Run("GetFileVersion \"" + library + "\" v\n");
    EXPECT_STREQ(Variable("v").GetText().c_str(), KT_VERSION_TEXT);
}
} // namespace

namespace
{
// Inputs that come to an option card in virtual soundcheck keep their stage gains first, while
// the arguments are read and whether or not the configuration is supported; TestConfig does so
// for the second half only with a TDM card there.
TEST_F(SE_SystemCommands, EnteringVirtualSoundcheckKeepsTheStageGainsAsTheArgumentsAreRead)
{
    mConsole->mInputGains[0].SetValue(170);
    mConsole->mInputGains[48].SetValue(230);
    const int32_t kept1 = mConsole->mMicPreGainsKept[0].GetValue();
    const int32_t kept49 = mConsole->mMicPreGainsKept[48].GetValue();
    Run("TestConfig \"-\" \"-\" \"-\" \"-\" \"-\" \"-\" \"-\" 2 1 \"-\" s\n");
    EXPECT_EQ(mConsole->mMicPreGainsKept[0].GetValue(), kept1);
    EXPECT_EQ(mConsole->mMicPreGainsKept[48].GetValue(), kept49);
    Run("TestConfig \"-\" \"-\" \"-\" \"-\" \"-\" \"-\" \"-\" 1 2 \"-\" s\n");
    EXPECT_EQ(mConsole->mMicPreGainsKept[0].GetValue(), 170);
    EXPECT_EQ(mConsole->mMicPreGainsKept[48].GetValue(), kept49);
    // Unsupported (no option card here), and still the gains of inputs 49-96 are kept.
    Run("SetConfig \"-\" \"-\" \"-\" \"-\" \"-\" \"-\" \"-\" \"-\" 1 \"-\" ok\n");
    EXPECT_EQ(Variable("ok").GetNumber(), 0);
    EXPECT_EQ(mConsole->mMicPreGainsKept[48].GetValue(), 230);
}
} // namespace

namespace
{
// Every command is known by its keyword, in its category (none for some).
TEST(SE_SystemCommandsRegistry, EveryCommandIsRegisteredInItsCategory)
{
    KtSE::RegisterCommands();
    const std::pair<const char*, const char*> commands[] = {
        {"RegistryRead", nullptr},
        {"RegistryWrite", nullptr},
        {"SetPreference", "Configuration"},
        {"GetPreference", "Configuration"},
        {"SetPreferenceString", "Configuration"},
        {"GetPreferenceString", "Configuration"},
        {"DisableDizezereviUnderreporting", "Configuration"},
        {"RestartConsole", "Flow Control"},
        {"RestartSoftware", "Flow Control"},
        {"Shutdown", "Flow Control"},
        {"ClearConsole", "Configuration"},
        {"Kill", nullptr},
        {"Crash", nullptr},
        {"RunExternalProgram", "Flow Control"},
        {"GetFileVersion", "Flow Control"},
        {"TestConnection", "Flow Control"},
        {"GetMinConfig", "Configuration"},
        {"GetMaxConfig", "Configuration"},
        {"GetConfig", "Configuration"},
        {"SetConfig", "Configuration"},
        {"TestConfig", "Configuration"},
        {"IsChannelCountSupported", "Configuration"},
    };
    for (const auto& [keyword, category] : commands)
    {
        SCOPED_TRACE(keyword);
        const SE_CommandRegistration* registration = SE_FindCommand(keyword);
        ASSERT_NE(registration, nullptr);
        if (category)
            EXPECT_STREQ(registration->mCategory, category);
        else
            EXPECT_TRUE(registration->mCategory == nullptr || *registration->mCategory == '\0');
    }
}
} // namespace
