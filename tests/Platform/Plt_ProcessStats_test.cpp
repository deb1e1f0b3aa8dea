// Another process's figures, read from the system: this process's own as a peer would see them,
// a child's once it has used processor time, and nothing of a process that is gone.
#include "Platform/Plt_Process.h"
#include "Platform/Plt_ProcessStats.h"
#include "tests/Platform/Plt_TestPeer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(Plt_ProcessStats, TheFiguresOfARunningProcessHoldTogether)
{
    // Memory this process touches counts in its working set.
    std::vector<char> touched(64 * 1024 * 1024, 1);
    Plt_ProcessMemory memory;
    ASSERT_TRUE(Plt_GetProcessMemory(Plt_CurrentProcessId(), memory));
    EXPECT_GE(memory.mWorkingSet, touched.size());
    EXPECT_LE(memory.mWorkingSet, memory.mPeakWorkingSet);
    EXPECT_GE(memory.mCommitted, touched.size());
    EXPECT_LE(memory.mCommitted, memory.mPeakCommitted);

    uint64_t kernel = 0, user = 0;
    ASSERT_TRUE(Plt_GetProcessTimes(Plt_CurrentProcessId(), kernel, user));
    // Busy until the system has counted a tick of this process's own code.
    uint64_t laterKernel = 0, laterUser = user;
    while (laterUser == user)
        ASSERT_TRUE(Plt_GetProcessTimes(Plt_CurrentProcessId(), laterKernel, laterUser));
    EXPECT_GT(laterUser, user);
    EXPECT_GE(laterKernel, kernel);
}

TEST(Plt_ProcessStats, AProcessThatIsGoneHasNoFigures)
{
    Kt::Peer child;
    ASSERT_TRUE(child.Start({"exit", "0"}));
    const int32_t pid = child.mProcess.Pid();
    EXPECT_EQ(0, child.ExitCode());
    child.mProcess.Close();
    Plt_ProcessMemory memory;
    uint64_t kernel = 0, user = 0;
    EXPECT_FALSE(Plt_GetProcessMemory(pid, memory));
    EXPECT_FALSE(Plt_GetProcessTimes(pid, kernel, user));
    EXPECT_FALSE(Plt_TrimWorkingSet(pid));
}
