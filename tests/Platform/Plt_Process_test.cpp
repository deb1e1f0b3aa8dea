#include "Platform/Plt_Process.h"
#include "Platform/Plt_SingletonMarker.h"
#include "tests/Platform/Plt_TestPeer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>

TEST(Plt_Process, TheExitCodeOfAChildIsReadBack)
{
    Kt::Peer child;
    ASSERT_TRUE(child.Start({"exit", "7"}));
    EXPECT_EQ(7, child.ExitCode());
    EXPECT_FALSE(child.mProcess.IsRunning());

    // A killed child reports the signal as a shell would.
    Kt::ReadyEvent ready;
    Kt::Peer killed;
    ASSERT_TRUE(killed.Start({"marker", "Kestro Process Killed", ready.Name()}));
    ASSERT_TRUE(ready.Wait());
    EXPECT_TRUE(killed.mProcess.Kill());
    EXPECT_EQ(128 + 9, killed.ExitCode());
}

TEST(Plt_Process, ArgumentsArriveAsGivenAndNoOtherDescriptorIsInherited)
{
    // A descriptor opened without close-on-exec, as a careless library might.
    int leaked = fcntl(0, F_DUPFD, 200);
    ASSERT_GE(leaked, 200);
    const std::string report = Kt::HomeFolder() + "/report.txt";
    Kt::Peer child;
    ASSERT_TRUE(child.Start({"report", report, "two words", "\"quoted\"", "", "a\\b>c"}));
    EXPECT_EQ(0, child.ExitCode());
    close(leaked);

    std::ifstream file(report);
    std::stringstream text;
    text << file.rdbuf();
    const std::string expected = "two words\n\"quoted\"\n\na\\b>c\n--\n";
    ASSERT_EQ(expected, text.str().substr(0, expected.size()));
    std::istringstream fds(text.str().substr(expected.size()));
    std::string fd;
    while (std::getline(fds, fd))
        EXPECT_LT(std::stoi(fd), 200) << "inherited descriptor " << fd;
}

TEST(Plt_Process, SpawnAndAdoptFailCleanly)
{
    Plt_Process process;
    EXPECT_FALSE(process.Spawn({Kt::BinFolder() + "/no such program"}));
    EXPECT_FALSE(process.IsValid());
    EXPECT_FALSE(process.Adopt(-1));
    EXPECT_EQ(0, process.WaitGone(0));

    // Another process can be held but its exit code is not ours to read.
    ASSERT_TRUE(process.Adopt(getppid()));
    EXPECT_TRUE(process.IsRunning());
    uint32_t code = 0;
    EXPECT_FALSE(process.GetExitCode(code));
}

TEST(Plt_Process, ARunningProgramIsListedByName)
{
    Kt::ReadyEvent ready;
    Kt::Peer peer;
    ASSERT_TRUE(peer.Start({"marker", "Kestro Process Listed", ready.Name()}));
    ASSERT_TRUE(ready.Wait());
    std::vector<Plt_ProcessEntry> entries;
    ASSERT_TRUE(Plt_ListProcesses(entries));
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                               [](const auto& inA, const auto& inB)
                               { return inA.mPid < inB.mPid; }));
    auto found =
        std::find_if(entries.begin(), entries.end(),
                     [&](const auto& inEntry) { return inEntry.mPid == peer.mProcess.Pid(); });
    ASSERT_NE(entries.end(), found);
    EXPECT_EQ("plt_peer", found->mProgram);
}

TEST(Plt_SingletonMarker, TellsItsOwnersIdAndVanishesWhenTheOwnerIsKilled)
{
    uint32_t pid = 0;
    EXPECT_FALSE(Plt_SingletonMarker::Probe("Kestro Process Test", pid));
    Kt::ReadyEvent ready;
    Kt::Peer owner;
    ASSERT_TRUE(owner.Start({"marker", "Kestro Process Test", ready.Name()}));
    ASSERT_TRUE(ready.Wait());

    ASSERT_TRUE(Plt_SingletonMarker::Probe("Kestro Process Test", pid));
    EXPECT_EQ(static_cast<uint32_t>(owner.mProcess.Pid()), pid);
    Plt_SingletonMarker second;
    EXPECT_FALSE(second.Create("Kestro Process Test"));
    EXPECT_EQ(EEXIST, errno);

    ASSERT_TRUE(owner.KillAndWait());
    EXPECT_FALSE(Plt_SingletonMarker::Probe("Kestro Process Test", pid));
    ASSERT_TRUE(second.Create("Kestro Process Test"));
    ASSERT_TRUE(Plt_SingletonMarker::Probe("Kestro Process Test", pid));
    EXPECT_EQ(static_cast<uint32_t>(Plt_CurrentProcessId()), pid);
    second.Close();
    EXPECT_FALSE(Plt_SingletonMarker::Probe("Kestro Process Test", pid));
}
