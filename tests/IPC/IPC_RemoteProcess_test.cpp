#include "IPC/IPC_RemoteProcess.h"
#include "Platform/Plt_SystemActions.h"
#include "tests/IPC/Kt_IPCLog.h"
#include "tests/IPC/Kt_WindowSupport.h"
#include "tests/Platform/Plt_TestPeer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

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

// The list of processes is read one process after another, not at one instant: a match that ends
// and is reaped before it is adopted is passed over for the next one. The matches are a small
// program of the system's, which ends at once when killed.
TEST(IPC_RemoteProcess, FindingByNamePassesOverAMatchThatEndsMeanwhile)
{
    const std::string program = Kt::HomeFolder() + "/kt_ending";
    if (!std::filesystem::exists(program))
        std::filesystem::copy_file("/bin/sleep", program);
    std::vector<std::unique_ptr<Plt_Process>> ending;
    for (int i = 0; i < 200; ++i)
    {
        ending.push_back(std::make_unique<Plt_Process>());
        ASSERT_TRUE(ending.back()->Spawn({program, "1000"}));
    }
    Plt_Process staying;
    ASSERT_TRUE(staying.Spawn({program, "1000"}));

    // Lookups follow one another while the older matches, each first in process order in its
    // turn, end one after another: each lookup finds a running match, the last at the latest.
    std::atomic<bool> done{false};
    std::atomic<int> lookups{0};
    std::atomic<int> missed{0};
    std::thread looking(
        [&]
        {
            while (!done)
            {
                IPC_RemoteProcess byName;
                if (!byName.FindRunningProcess("KT_ENDING") ||
                    byName.GetProcessID() > static_cast<uint32_t>(staying.Pid()))
                    ++missed;
                ++lookups;
            }
        });
    for (std::unique_ptr<Plt_Process>& match : ending)
    {
        EXPECT_TRUE(match->Kill());
        EXPECT_EQ(0, match->WaitGone(Kt::kPeerBound));
        match->Close(); // reaped here, or by a lookup that took it for ended
    }
    done = true;
    looking.join();
    EXPECT_EQ(0, missed.load()) << "of " << lookups.load();
    EXPECT_TRUE(staying.Kill());
    EXPECT_EQ(0, staying.WaitGone(Kt::kPeerBound));
}

TEST(IPC_RemoteProcess, WindowOperationsReachEveryWindowOfTheProcess)
{
    Kt::Child peer("ipc_window_peer",
                   {"window", "0", "Kt Shown", "Main", "1", "Kt Hidden", "Host", "0"});
    KtIPC::PeerWindows windows = KtIPC::ReadyLine(peer);
    ASSERT_EQ(2u, windows.mHandles.size());
    const std::string first = std::to_string(windows.mHandles[0]);
    const std::string second = std::to_string(windows.mHandles[1]);

    IPC_RemoteProcess process;
    for (Plt_WindowHandle none : {kPlt_NoWindow, 0xFFFFFFFFu, windows.mHandles[1] + 1})
        EXPECT_FALSE(process.UseWindow(none)) << none;
    ASSERT_TRUE(process.UseWindow(windows.mHandles[1]));
    EXPECT_EQ(static_cast<uint32_t>(windows.mPid), process.GetProcessID());

    // Each window of the process hears a broadcast, in window order.
    ASSERT_TRUE(process.BroadCastMessage(0x8004, 8, -5));
    EXPECT_EQ("message 32772 8 -5", KtIPC::NextLine(peer));
    EXPECT_EQ("message 32772 8 -5", KtIPC::NextLine(peer));

    // Z-order: each window of the process goes after the given one, or the given one after each.
    ASSERT_TRUE(process.BringToFront(kPlt_InsertTop, false));
    EXPECT_EQ("message 49154 0 0", KtIPC::NextLine(peer));
    EXPECT_EQ("message 49154 0 0", KtIPC::NextLine(peer));
    KtIPC::RecordingWindow own;
    ASSERT_TRUE(own.Create("Kt Own", "Own"));
    ASSERT_TRUE(process.BringToFront(own.GetHandle(), true));
    ASSERT_TRUE(own.WaitFor(2));
    EXPECT_EQ((Plt_PostedMessage{kPlt_WM_SetZOrder, windows.mHandles[0], 0}), own.mMessages[0]);
    EXPECT_EQ((Plt_PostedMessage{kPlt_WM_SetZOrder, windows.mHandles[1], 0}), own.mMessages[1]);
    EXPECT_FALSE(process.BringToFront(kPlt_InsertBottom, true));

    // Only the visible window is asked to come to the foreground.
    ASSERT_TRUE(process.SetForeground(0));
    EXPECT_EQ("message 49153 0 0", KtIPC::NextLine(peer));

    // The close message ends the peer, and Close sees the end.
    EXPECT_TRUE(process.Close(Kt::kPeerBound));
    EXPECT_EQ("message 16 0 0", KtIPC::NextLine(peer));
    EXPECT_EQ(0, peer.Wait());
    EXPECT_FALSE(process.BroadCastMessage(0x8004, 8, -5));
}

TEST(IPC_RemoteProcess, SetForegroundWaitsForAWindowThatComesLater)
{
    Kt::Child peer("ipc_window_peer", {"window", "50", "Kt Late", "Late", "1"});
    IPC_RemoteProcess process;
    ASSERT_TRUE(process.UseProcessID(peer.Pid()));
    EXPECT_TRUE(process.SetForeground(Kt::kPeerBound));
    KtIPC::ReadyLine(peer);
    EXPECT_EQ("message 49153 0 0", KtIPC::NextLine(peer));
    EXPECT_TRUE(process.Quit(Kt::kPeerBound));
    EXPECT_EQ("message 18 0 0", KtIPC::NextLine(peer));
}

TEST(IPC_RemoteProcess, AProcessWithoutWindowsIsWaitedForAndLeavesThroughItsExitWhenAsked)
{
    IPC_RemoteProcess empty;
    EXPECT_FALSE(empty.BroadCastMessage(0x8004, 1, 1));
    EXPECT_FALSE(empty.BringToFront(kPlt_InsertTop, false));
    EXPECT_FALSE(empty.SetForeground(0));
    EXPECT_TRUE(empty.Close(0));
    EXPECT_TRUE(empty.Quit(0));
    EXPECT_TRUE(empty.CallExitProcess(0, 1));

    Kt::Child peer("ipc_window_peer", {"exitable"});
    KtIPC::ReadyLine(peer);
    IPC_RemoteProcess process;
    ASSERT_TRUE(process.UseProcessID(peer.Pid()));
    EXPECT_FALSE(process.SetForeground(40));
    EXPECT_FALSE(process.Quit(40));
    EXPECT_FALSE(process.Close(0));
    EXPECT_TRUE(process.IsRunning());

    EXPECT_TRUE(process.CallExitProcess(Kt::kPeerBound, 42));
    EXPECT_EQ("orderly exit", KtIPC::NextLine(peer));
    EXPECT_EQ(42, peer.Wait());
    EXPECT_TRUE(process.CallExitProcess(0, 1));
}

TEST(IPC_RemoteProcess, AProcessIsAdoptedByItsHandle)
{
    Kt::Child peer("ipc_window_peer", {"exitable"});
    KtIPC::ReadyLine(peer);
    IPC_RemoteProcess process;
    ASSERT_TRUE(process.UseProcessHandle(static_cast<int>(syscall(SYS_pidfd_open, peer.Pid(), 0))));
    EXPECT_EQ(static_cast<uint32_t>(peer.Pid()), process.GetProcessID());
    EXPECT_TRUE(process.IsRunning());

    // A descriptor that names no process empties the object.
    EXPECT_FALSE(process.UseProcessHandle(-1));
    EXPECT_FALSE(process.IsValid());
    const int notAProcess = open("/dev/null", O_RDONLY | O_CLOEXEC);
    EXPECT_FALSE(process.UseProcessHandle(notAProcess));
    close(notAProcess);
}

TEST(IPC_RemoteProcess, AShellCommandStartsThroughTheDesktopAndHoldsWhatItStarted)
{
    Plt_RecordingSystemActions desktop;
    const std::string report = Kt::HomeFolder() + "/shell.txt";
    desktop.SetStandIn({PeerPath(), "report", report});
    IPC_RemoteProcess process;
    ASSERT_TRUE(process.ShellCommand("open", "/docs/show notes.txt", R"(-a "b c")",
                                     Kt::HomeFolder().c_str()));
    EXPECT_TRUE(process.WaitGone(Kt::kPeerBound));
    EXPECT_EQ("/docs/show notes.txt\n", ReadFile(report));
    std::vector<Plt_RecordingSystemActions::Request> requests = desktop.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("open", requests[0].mVerb);
    EXPECT_EQ((std::vector<std::string>{"-a", "b c"}), requests[0].mParameters);
    EXPECT_EQ(Kt::HomeFolder(), requests[0].mFolder);

    // A refused start keeps the process held; a start that gives no process forgets it.
    const uint32_t held = process.GetProcessID();
    desktop.SetResult(false);
    EXPECT_FALSE(process.ShellCommand("open", "x", nullptr, nullptr));
    EXPECT_EQ(held, process.GetProcessID());
    desktop.SetResult(true);
    desktop.SetStandIn({});
    EXPECT_FALSE(process.ShellCommand("edit", "x", nullptr, nullptr));
    EXPECT_FALSE(process.IsValid());
}

TEST(IPC_RemoteProcess, TheDesktopRunsAProgramFileItselfAndKnowsNoOtherVerbs)
{
    const std::string report = Kt::HomeFolder() + "/direct.txt";
    IPC_RemoteProcess process;
    ASSERT_TRUE(process.ShellCommand("open", PeerPath().c_str(),
                                     ("report \"" + report + "\" \"two words\"").c_str(), nullptr));
    EXPECT_TRUE(process.WaitGone(Kt::kPeerBound));
    EXPECT_EQ("two words\n", ReadFile(report));
    EXPECT_FALSE(process.ShellCommand("print", PeerPath().c_str(), nullptr, nullptr));
}
