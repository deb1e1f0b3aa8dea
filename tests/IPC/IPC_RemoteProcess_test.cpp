#include "IPC/IPC_RemoteProcess.h"
#include "tests/IPC/Kt_IPCLog.h"
#include "tests/Platform/Plt_TestPeer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
std::string ReadFile(const std::string& inPath)
{
    std::ifstream file(inPath);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string PeerPath()
{
    return Kt::BinFolder() + "/ipc_peer";
}
} // namespace

TEST(IPC_RemoteProcess, CommandLinesSplitByTheFirstPlatformsRules)
{
    using Args = std::vector<std::string>;
    struct
    {
        const char* mLine;
        Args mArguments;
    } cases[] = {
        {"", Args{}},
        {"  prog  a\tb  ", Args{"prog", "a", "b"}},
        {R"("C:\Program Files\x.exe" "two words" three)",
         Args{R"(C:\Program Files\x.exe)", "two words", "three"}},
        {R"(p a\\b c\)", Args{"p", R"(a\\b)", R"(c\)"}},
        {R"(p a\\\"b)", Args{"p", R"(a\"b)"}},
        {R"(p "a\\" b)", Args{"p", R"(a\)", "b"}},
        {R"(p "a""b" x"y z"w)", Args{"p", R"(a"b)", "xy zw"}},
        {R"(p "" "")", Args{"p", "", ""}},
        {R"("a\"b c)", Args{R"(a\b)", "c"}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(test.mArguments, IPC_RemoteProcess::SplitCommandLine(test.mLine)) << test.mLine;
}

TEST(IPC_RemoteProcess, AStartedProgramGetsItsCommandLineAsTheFirstPlatformGaveIt)
{
    // A program folder with a blank in its name.
    const std::string folder = Kt::HomeFolder() + "/with blank";
    std::filesystem::create_directories(folder);
    const std::string program = folder + "/ipc_peer";
    std::filesystem::copy_file(PeerPath(), program);
    const std::string report = Kt::HomeFolder() + "/report.txt";

    IPC_RemoteProcess process;
    const std::string arguments = "report \"" + report + "\" \"two words\" a\\\"b c\\d";
    ASSERT_TRUE(process.Start(program.c_str(), arguments.c_str()));
    EXPECT_TRUE(KtIPC::LogHasLineEndingWith("Starting: \"" + program + "\" " + arguments));
    EXPECT_EQ(IPC_RemoteProcess::kWaitEnded, process.WaitGoneAndGetErrorCode(Kt::kPeerBound));
    EXPECT_EQ("two words\na\"b\nc\\d\n", ReadFile(report));

    // A quoted executable is taken as it stands, and no arguments add no blank.
    ASSERT_TRUE(process.Start(("\"" + PeerPath() + "\"").c_str(), ""));
    EXPECT_TRUE(KtIPC::LogHasLineEndingWith("Starting: \"" + PeerPath() + "\""));
    EXPECT_TRUE(process.WaitGone(Kt::kPeerBound));

    EXPECT_FALSE(process.Start((folder + "/missing").c_str(), "x"));
    EXPECT_FALSE(process.IsValid());
}

TEST(IPC_RemoteProcess, TheExitCodeOfAStartedChildIsReadBack)
{
    IPC_RemoteProcess process;
    uint32_t code = 0;
    EXPECT_FALSE(process.GetExitCode(code));
    EXPECT_TRUE(process.WaitGone(0));
    EXPECT_EQ(IPC_RemoteProcess::kInvalidHandle, process.WaitGoneAndGetErrorCode(0));
    EXPECT_FALSE(process.Kill());
    EXPECT_FALSE(process.IsRunning());
    EXPECT_EQ(IPC_RemoteProcess::kNoProcessID, process.GetProcessID());

    ASSERT_TRUE(process.Start(PeerPath().c_str(), "exit 7"));
    EXPECT_TRUE(process.WaitGone(Kt::kPeerBound));
    EXPECT_FALSE(process.IsRunning());
    ASSERT_TRUE(process.GetExitCode(code));
    EXPECT_EQ(7u, code);

    // While it runs, a child reports the first platform's still-active code.
    Kt::ReadyEvent ready;
    ASSERT_TRUE(
        process.Start(PeerPath().c_str(),
                      ("singleton \"Kestro Process Exit\" \"" + ready.Name() + "\"").c_str()));
    ASSERT_TRUE(ready.Wait());
    EXPECT_TRUE(process.IsRunning());
    ASSERT_TRUE(process.GetExitCode(code));
    EXPECT_EQ(IPC_RemoteProcess::kStillActive, code);
    EXPECT_EQ(IPC_RemoteProcess::kWaitTimeout, process.WaitGoneAndGetErrorCode(0));
    EXPECT_TRUE(process.Kill());
    EXPECT_TRUE(process.WaitGone(Kt::kPeerBound));
}

TEST(IPC_RemoteProcess, FindsAProgramByMarkerAndByName)
{
    Kt::ReadyEvent ready;
    Kt::Peer peer("ipc_peer");
    ASSERT_TRUE(peer.Start({"singleton", "Kestro Process Found", ready.Name()}));
    ASSERT_TRUE(ready.Wait());
    const auto pid = static_cast<uint32_t>(peer.mProcess.Pid());

    IPC_RemoteProcess process;
    EXPECT_FALSE(process.FindSingleInstance("Kestro Process Lost"));
    ASSERT_TRUE(process.FindSingleInstance("Kestro Process Found"));
    EXPECT_EQ(pid, process.GetProcessID());

    // Other tests may run peers too: the first in process order is ours or an older one.
    IPC_RemoteProcess byName;
    ASSERT_TRUE(byName.FindRunningProcess("IPC_Peer"));
    EXPECT_LE(byName.GetProcessID(), pid);
    EXPECT_FALSE(byName.FindRunningProcess("ipc_pee"));

    // A process that cannot be adopted leaves the one held.
    EXPECT_FALSE(process.UseProcessID(-5));
    EXPECT_TRUE(KtIPC::LogHas("IPC_RemoteProcess::FindProcess couldn't find the process: "));
    EXPECT_EQ(pid, process.GetProcessID());

    EXPECT_TRUE(process.Kill());
    EXPECT_TRUE(process.WaitGone(Kt::kPeerBound));
    EXPECT_FALSE(process.IsRunning());
}
