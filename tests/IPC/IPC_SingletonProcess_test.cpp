#include "IPC/IPC_SingletonProcess.h"
#include "tests/Platform/Plt_TestPeer.h"

#include <gtest/gtest.h>

TEST(IPC_SingletonProcess, ASecondInstanceSeesTheFirstUntilItEnds)
{
    uint32_t pid = 0;
    EXPECT_FALSE(IPC_SingletonProcess::ProbeExistance("Kestro Process Test", pid));
    Kt::ReadyEvent ready;
    Kt::Peer first("ipc_peer");
    ASSERT_TRUE(first.Start({"singleton", "Kestro Process Test", ready.Name()}));
    ASSERT_TRUE(ready.Wait());

    {
        IPC_SingletonProcess second("Kestro Process Test");
        EXPECT_TRUE(second.IsAlreadyRunning());
    }
    ASSERT_TRUE(IPC_SingletonProcess::ProbeExistance("Kestro Process Test", pid));
    EXPECT_EQ(static_cast<uint32_t>(first.mProcess.Pid()), pid);
    Kt::Peer third("ipc_peer");
    ASSERT_TRUE(third.Start({"singleton", "Kestro Process Test", ready.Name()}));
    EXPECT_EQ(1, third.ExitCode());

    ASSERT_TRUE(first.KillAndWait());
    IPC_SingletonProcess after("Kestro Process Test");
    EXPECT_FALSE(after.IsAlreadyRunning());
    ASSERT_TRUE(IPC_SingletonProcess::ProbeExistance("Kestro Process Test", pid));
    EXPECT_EQ(static_cast<uint32_t>(Plt_CurrentProcessId()), pid);
}
