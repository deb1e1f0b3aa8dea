#include "Platform/Plt_ProcessLock.h"

#include "Platform/Plt_Runtime.h"
#include "tests/Platform/Plt_TestPeer.h"

#include <gtest/gtest.h>

#include <filesystem>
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

// Mended: every lock's file stayed in the runtime folder after its programs had closed it.
TEST(Plt_ProcessLock, TheLastObjectToCloseTheNameRemovesIt)
{
    Plt_RuntimeFolder folder;
    ASSERT_TRUE(folder.Open());
    const std::filesystem::path file =
        folder.Path() + "/" + Plt_RuntimeFolder::FileName(ePlt_ObjectKind_ProcessLock, kLockName);
    Plt_ProcessLock first;
    Plt_ProcessLock second;
    ASSERT_TRUE(first.Open(kLockName));
    ASSERT_TRUE(second.Open(kLockName));
    first.Close();
    // Neither this one nor another process's, which opens and closes it, was the last.
    EXPECT_EQ(OtherProcessTries(), 0);
    EXPECT_TRUE(std::filesystem::exists(file));

    second.Close();
    EXPECT_FALSE(std::filesystem::exists(file));
    // The name is made again by the next one to open it.
    ASSERT_TRUE(first.Open(kLockName));
    EXPECT_TRUE(first.TryLock());
    EXPECT_EQ(OtherProcessTries(), 1);
}
