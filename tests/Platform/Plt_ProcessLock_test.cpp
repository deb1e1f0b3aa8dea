#include "Platform/Plt_ProcessLock.h"

#include "tests/Platform/Plt_TestPeer.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
constexpr const char* kLockName = "Kestro Lock - Test";

// 0: another process can take the lock now; 1: it is held.
int OtherProcessTries()
{
    Kt::Peer peer;
    EXPECT_TRUE(peer.Start({"trylock", kLockName}));
    return peer.ExitCode();
}
} // namespace

TEST(Plt_ProcessLock, AnyThreadOfTheHolderReleasesItForOtherProcesses)
{
    Plt_ProcessLock lock;
    ASSERT_TRUE(lock.Open(kLockName));
    ASSERT_TRUE(lock.Lock());
    // Taking it again through the same object does not wait.
    EXPECT_TRUE(lock.Lock());
    EXPECT_EQ(OtherProcessTries(), 1);
    // A second object excludes the first even in one process.
    Plt_ProcessLock second;
    ASSERT_TRUE(second.Open(kLockName));
    EXPECT_FALSE(second.TryLock());

    std::thread releaser([&lock] { EXPECT_TRUE(lock.Unlock()); });
    releaser.join();
    EXPECT_EQ(OtherProcessTries(), 0);
    EXPECT_TRUE(second.TryLock());
}

TEST(Plt_ProcessLock, AKilledHolderReleasesIt)
{
    Kt::ReadyEvent ready;
    Kt::Peer holder;
    ASSERT_TRUE(holder.Start({"processlock", kLockName, ready.Name()}));
    ASSERT_TRUE(ready.Wait());
    Plt_ProcessLock lock;
    ASSERT_TRUE(lock.Open(kLockName));
    EXPECT_FALSE(lock.TryLock());

    ASSERT_TRUE(holder.KillAndWait());
    EXPECT_TRUE(lock.TryLock());
    EXPECT_TRUE(lock.Unlock());
}
