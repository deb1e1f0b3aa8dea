#include "Platform/Plt_Mutex.h"
#include "tests/Platform/Plt_TestPeer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <future>

namespace
{
// The result of a lock attempt by another thread, with the lock released again.
EPlt_Lock LockFromAnotherThread(const char* inName, uint32_t inMilliseconds)
{
    return std::async(std::launch::async,
                      [=]
                      {
                          Plt_Mutex other;
                          if (!other.Open(inName))
                              return ePlt_Lock_Error;
                          EPlt_Lock result = other.Lock(inMilliseconds);
                          if (result != ePlt_Lock_Timeout && result != ePlt_Lock_Error)
                              other.Unlock();
                          return result;
                      })
        .get();
}
} // namespace

TEST(Plt_Mutex, IsCreatedHeldRecursiveAndOwnedByAThread)
{
    Plt_Mutex mutex;
    bool existed = true;
    ASSERT_TRUE(mutex.Create("Kestro Mutex - Test", true, existed));
    EXPECT_FALSE(existed);
    EXPECT_EQ(ePlt_Lock_Acquired, mutex.Lock(0));
    EXPECT_EQ(ePlt_Lock_Timeout, LockFromAnotherThread("Kestro Mutex - Test", 50));

    // Released as often as it was taken, it is free for others.
    EXPECT_TRUE(mutex.Unlock());
    EXPECT_EQ(ePlt_Lock_Timeout, LockFromAnotherThread("Kestro Mutex - Test", 0));
    EXPECT_TRUE(mutex.Unlock());
    EXPECT_EQ(ePlt_Lock_Acquired, LockFromAnotherThread("Kestro Mutex - Test", 0));
    EXPECT_FALSE(mutex.Unlock());
    EXPECT_EQ(EPERM, errno);

    // A second creator opens the live mutex without taking it.
    Plt_Mutex second;
    ASSERT_TRUE(second.Create("Kestro Mutex - Test", true, existed));
    EXPECT_TRUE(existed);
    EXPECT_EQ(ePlt_Lock_Acquired, LockFromAnotherThread("Kestro Mutex - Test", 0));
}

TEST(Plt_Mutex, OpenAndLockFailWithoutALiveMutex)
{
    Plt_Mutex mutex;
    EXPECT_FALSE(mutex.Open("Kestro Mutex - Missing"));
    EXPECT_EQ(ENOENT, errno);
    EXPECT_EQ(ePlt_Lock_Error, mutex.Lock(0));
}

TEST(Plt_Mutex, AMutexHeldByAKilledProcessIsAcquiredAsAbandoned)
{
    Plt_Mutex mutex;
    bool existed = true;
    ASSERT_TRUE(mutex.Create("Kestro Mutex - Abandoned", false, existed));
    Kt::ReadyEvent ready;
    Kt::Peer owner;
    ASSERT_TRUE(owner.Start({"lock", "Kestro Mutex - Abandoned", ready.Name()}));
    ASSERT_TRUE(ready.Wait());
    EXPECT_EQ(ePlt_Lock_Timeout, mutex.Lock(0));

    ASSERT_TRUE(owner.KillAndWait());
    EXPECT_EQ(ePlt_Lock_Abandoned, mutex.Lock(Kt::kPeerBound));
    // Made consistent, it works as before.
    EXPECT_TRUE(mutex.Unlock());
    EXPECT_EQ(ePlt_Lock_Acquired, mutex.Lock(0));
    EXPECT_TRUE(mutex.Unlock());
}
