#include "Platform/Plt_Event.h"
#include "Platform/Plt_Mutex.h"
#include "Platform/Plt_Runtime.h"
#include "tests/Platform/Plt_TestPeer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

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

// Reads a process's memory map over and over on a few threads, as system monitors do, until
// stopped. Each read holds the process's memory for a moment, past its end when it ends meanwhile.
class ProcessWatcher
{
public:
    explicit ProcessWatcher(int32_t inPid)
    {
        const std::string path = "/proc/" + std::to_string(inPid) + "/maps";
        for (int i = 0; i < 4; ++i)
            mThreads.emplace_back(
                [this, path]
                {
                    char text[4096];
                    while (!mStop)
                    {
                        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
                        if (fd < 0)
                            continue;
                        while (read(fd, text, sizeof text) > 0)
                        {
                        }
                        close(fd);
                    }
                });
    }
    ~ProcessWatcher()
    {
        mStop = true;
        for (std::thread& thread : mThreads)
            thread.join();
    }

private:
    std::atomic<bool> mStop{false};
    std::vector<std::thread> mThreads;
};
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

// A mutex still held when its program closes it goes with its last holder all the same: once the
// programs that held it have ended normally, nothing of it stays in the namespace, whether the
// thread that held it ended before (the mutex was abandoned) or still ran, and whichever of two
// holders let it go last.
TEST(Plt_Mutex, AMutexClosedWhileHeldGoesWithItsLastHolder)
{
    const char* const name = "Kestro Mutex - Held";
    const std::filesystem::path object = Plt_NamedObjectPath(ePlt_ObjectKind_Mutex, name);
    Plt_Event go;
    bool existed = true;
    ASSERT_TRUE(go.CreateNamed("Test Go", false, false, existed));
    enum EOrder
    {
        eOrder_PeerAlone,
        eOrder_PeerEndsFirst,
        eOrder_ThisClosesFirst,
    };
    for (const char* holder : {"thread", "main"})
    {
        for (EOrder order : {eOrder_PeerAlone, eOrder_PeerEndsFirst, eOrder_ThisClosesFirst})
        {
            const std::string which = std::string(holder) + " " + std::to_string(order);
            Plt_Mutex mutex;
            if (order != eOrder_PeerAlone)
            {
                ASSERT_TRUE(mutex.Create(name, false, existed)) << which;
            }
            Kt::ReadyEvent ready;
            Kt::Peer peer;
            ASSERT_TRUE(peer.Start({"closeheld", name, holder, ready.Name(), "Test Go"}));
            ASSERT_TRUE(ready.Wait()) << which;
            if (order == eOrder_ThisClosesFirst)
                mutex.Close();
            ASSERT_TRUE(go.Set());
            EXPECT_EQ(0, peer.ExitCode()) << which;
            if (order == eOrder_PeerEndsFirst)
            {
                EXPECT_EQ(ePlt_Lock_Abandoned, mutex.Lock(0)) << which;
                EXPECT_TRUE(mutex.Unlock());
                mutex.Close();
            }
            EXPECT_FALSE(std::filesystem::exists(object)) << which;
        }
    }

    // In this process too: once the thread that held it has ended, closing it lets it go.
    Plt_Mutex mutex;
    ASSERT_TRUE(mutex.Create(name, false, existed));
    std::thread([&] { EXPECT_EQ(ePlt_Lock_Acquired, mutex.Lock(0)); }).join();
    mutex.Close();
    EXPECT_FALSE(std::filesystem::exists(object));
}

// A holder's hold ends with it even while another process watches it end (a system monitor, the
// console's own thread sampler): the last holder left then removes the name.
TEST(Plt_Mutex, AHolderWatchedAsItEndsLeavesTheNameToTheLastHolder)
{
    const char* const name = "Kestro Mutex - Watched";
    Plt_Event go;
    bool existed = true;
    ASSERT_TRUE(go.CreateNamed("Test Go", false, false, existed));
    for (int round = 0; round < 20; ++round)
    {
        Plt_Mutex mutex;
        ASSERT_TRUE(mutex.Create(name, false, existed));
        Kt::ReadyEvent ready;
        Kt::Peer peer;
        ASSERT_TRUE(peer.Start({"closeheld", name, "main", ready.Name(), "Test Go"}));
        ASSERT_TRUE(ready.Wait());
        // Watched until the name is checked: a watcher that has finished its reads holds nothing.
        ProcessWatcher watcher(peer.mProcess.Pid());
        ASSERT_TRUE(go.Set());
        EXPECT_EQ(0, peer.ExitCode());
        EXPECT_EQ(ePlt_Lock_Abandoned, mutex.Lock(0)) << round;
        EXPECT_TRUE(mutex.Unlock());
        mutex.Close();
        ASSERT_FALSE(std::filesystem::exists(Plt_NamedObjectPath(ePlt_ObjectKind_Mutex, name)))
            << round;
    }
}
