#include "IPC/IPC_Mutex.h"
#include "tests/IPC/Kt_IPCLog.h"
#include "tests/Platform/Plt_TestPeer.h"

#include <gtest/gtest.h>

#include <future>

namespace
{
// Whether another thread gets the mutex within the time (it releases it again).
bool OtherThreadLocks(const char* inName, uint32_t inMilliseconds)
{
    return std::async(std::launch::async,
                      [=]
                      {
                          IPC_Mutex other(inName);
                          if (!other.Open() || !other.Lock(inMilliseconds))
                              return false;
                          other.Lock(false);
                          return true;
                      })
        .get();
}
} // namespace

TEST(IPC_Mutex, CreateHoldsItAndLockersNest)
{
    IPC_Mutex mutex("Kestro Mutex - Lockers");
    ASSERT_TRUE(mutex.Create());
    EXPECT_FALSE(OtherThreadLocks("Kestro Mutex - Lockers", 0));
    {
        IPC_MutexLocker outer(mutex);
        IPC_MutexLocker inner(mutex);
    }
    EXPECT_FALSE(OtherThreadLocks("Kestro Mutex - Lockers", 0));
    EXPECT_TRUE(mutex.Lock(false));
    EXPECT_TRUE(OtherThreadLocks("Kestro Mutex - Lockers", 0));
    EXPECT_TRUE(mutex.Lock(100));
    EXPECT_TRUE(mutex.Lock(false));
}

TEST(IPC_Mutex, ASecondCreatorWaitsForTheMutexAndTracesTheReuse)
{
    IPC_Mutex first("Kestro Mutex - Second");
    ASSERT_TRUE(first.Create());
    auto second = std::async(std::launch::async,
                             []
                             {
                                 IPC_Mutex mutex("Kestro Mutex - Second");
                                 bool created = mutex.Create();
                                 mutex.Lock(false);
                                 return created;
                             });
    EXPECT_EQ(std::future_status::timeout, second.wait_for(std::chrono::milliseconds(100)));
    EXPECT_TRUE(first.Lock(false));
    EXPECT_TRUE(second.get());
    EXPECT_TRUE(KtIPC::LogHas("'Kestro Mutex - Second' found, will re-use existing copy!"));
}

TEST(IPC_Mutex, WithoutAHandleLockingIsReportedAndRefused)
{
    IPC_Mutex mutex("Kestro Mutex - None");
    EXPECT_FALSE(mutex.Open());
    const size_t before = KtIPC::FailureCount();
    EXPECT_FALSE(mutex.Lock(true));
    EXPECT_FALSE(mutex.Lock(10));
    const size_t reported = KtIPC::FailureCount();
    EXPECT_GT(reported, before);
    // A release without a handle is only refused; its callers report it.
    EXPECT_FALSE(mutex.Lock(false));
    EXPECT_EQ(reported, KtIPC::FailureCount());
}

TEST(IPC_Mutex, AMutexHeldByAKilledProcessIsTakenWithATrace)
{
    IPC_Mutex mutex("Kestro Mutex - Abandoned");
    ASSERT_TRUE(mutex.Create());
    ASSERT_TRUE(mutex.Lock(false));
    Kt::ReadyEvent ready;
    Kt::Peer owner("ipc_peer");
    ASSERT_TRUE(owner.Start({"lock", "Kestro Mutex - Abandoned", ready.Name()}));
    ASSERT_TRUE(ready.Wait());
    EXPECT_FALSE(mutex.Lock(0));

    ASSERT_TRUE(owner.KillAndWait());
    EXPECT_TRUE(mutex.Lock(true));
    EXPECT_TRUE(KtIPC::LogHas("'Kestro Mutex - Abandoned' was abandonned!"));
    EXPECT_TRUE(mutex.Lock(false));
}
