#include "LSCmn/Cmn_ExecutionTimes.h"
#include "LSCmn/Cmn_Thread.h"
#include "LSCmn/Cmn_Time.h"
#include "LSCmn/Cmn_WorkThread.h"

#include "tests/LSCmn/Kt_LogSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Threads that add to a plain counter under the lock lose no addition.
template <typename Lock, typename Locker>
int64_t CountUnderContention(Lock& inLock, int inThreads = 4)
{
    constexpr int cRounds = 20000;
    int64_t counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < inThreads; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < cRounds; ++i)
                {
                    Locker locker(&inLock);
                    counter = counter + 1;
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    return counter;
}
} // namespace

TEST(Cmn_Thread, BenaphoreExcludesUnderContention)
{
    Cmn_Benaphore lock;
    EXPECT_EQ((CountUnderContention<Cmn_Benaphore, Cmn_BenaphoreLocker>(lock, 8)), 8 * 20000);
}

// The shape of a program's end: several threads that trace once each, all at the same moment,
// queue behind the lock's holder. Every one of them must get the lock and go; one that sleeps
// through its hand-over leaves the rest of the program waiting for it to end.
TEST(Cmn_Thread, BenaphoreHandsOverToEveryThreadOfABurst)
{
    constexpr int cThreads = 6;
    constexpr int cBursts = 2000;
    for (int burst = 0; burst < cBursts; ++burst)
    {
        Cmn_Benaphore lock;
        std::mutex doneLock;
        std::condition_variable allDone;
        int done = 0;
        lock.Enter();
        std::vector<std::thread> threads;
        for (int t = 0; t < cThreads; ++t)
            threads.emplace_back(
                [&]
                {
                    {
                        Cmn_BenaphoreLocker locker(&lock);
                    }
                    std::lock_guard guard(doneLock);
                    ++done;
                    allDone.notify_one();
                });
        lock.Leave();
        std::unique_lock wait(doneLock);
        const bool ended =
            allDone.wait_for(wait, std::chrono::seconds(30), [&] { return done == cThreads; });
        wait.unlock();
        // A thread left asleep would hang the join: the run ends here with the report.
        if (!ended)
        {
            ADD_FAILURE() << "burst " << burst << ": " << done << " of " << cThreads
                          << " threads got the lock";
            std::fflush(nullptr);
            std::_Exit(1);
        }
        for (std::thread& thread : threads)
            thread.join();
    }
}

TEST(Cmn_Thread, CriticalSectionExcludesUnderContention)
{
    Cmn_CriticalSection section;
    EXPECT_EQ((CountUnderContention<Cmn_CriticalSection, Cmn_CriticalSectionLocker>(section)),
              4 * 20000);
}

TEST(Cmn_Thread, CriticalSectionIsRecursiveForItsOwnerOnly)
{
    Cmn_CriticalSection section;
    Cmn_CriticalSectionLocker outer(&section);
    ASSERT_TRUE(section.TryToEnter());
    section.Leave();

    bool otherEntered = true;
    std::thread([&] { otherEntered = section.TryToEnter(); }).join();
    EXPECT_FALSE(otherEntered);
}

namespace
{
using Cmn_ThreadTest = KtLog::ReportTest<>;

// The system's name of a thread of this process.
std::string SystemThreadName(uint32_t inID)
{
    std::ifstream comm("/proc/self/task/" + std::to_string(inID) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// A thread body that records what it saw and then waits until the test lets it end.
struct Cmn_Gate
{
    std::binary_semaphore mGo{0};
    std::atomic<uint32_t> mID{0};
    std::atomic<int> mPriority{0};
    std::atomic<bool> mFinished{false};

    static int32_t Body(void* inGate)
    {
        Cmn_Gate* gate = static_cast<Cmn_Gate*>(inGate);
        gate->mPriority = Cmn_Thread::GetThreadPriority(kPlt_CurrentThread);
        gate->mID = Plt_GetCurrentThreadID();
        gate->mGo.acquire();
        gate->mFinished = true;
        return 42;
    }
};

class Cmn_Owner
{
public:
    int32_t Work(void* inArgument)
    {
        mSeen = static_cast<int*>(inArgument);
        return 7;
    }
    int* mSeen = nullptr;
};
} // namespace

TEST(Cmn_Thread, PriorityLevels)
{
    const int cNative[] = {2, 4, 6, 8, 10, 15, 24, 31};
    for (int level = 0; level < 8; ++level)
        EXPECT_EQ(int(Cmn_ThreadPriority(static_cast<Cmn_ThreadPriority::EPriority>(level))),
                  cNative[level]);
    EXPECT_EQ(int(Cmn_ThreadPriority()), 8);
    EXPECT_EQ(int(Cmn_ThreadPriority(13)), 13);
}

TEST_F(Cmn_ThreadTest, PriorityLevelOutOfRangeIsAFailedVerification)
{
    EXPECT_EQ(int(Cmn_ThreadPriority(static_cast<Cmn_ThreadPriority::EPriority>(8))), 8);
    EXPECT_THAT(mMark.Since(), testing::HasSubstr("false"));
    EXPECT_THAT(mMark.Since(), testing::HasSubstr("Cmn_Thread"));
}

TEST(Cmn_Thread, LaunchRunsTheFunctionOnANamedThreadAndEndsWithItsResult)
{
    Cmn_Gate gate;
    Cmn_Thread thread("Kestro Worker Thread 1");
    EXPECT_TRUE(thread.WaitForEnd(0)); // never launched
    EXPECT_EQ(thread.Launch(Cmn_Gate::Body, &gate), 0);
    EXPECT_TRUE(thread.IsLaunched());
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_EQ(thread.Launch(Cmn_Gate::Body, &gate), -1); // launched already: still running
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_FALSE(thread.WaitForEnd(10));

    EXPECT_NE(thread.GetID(), Plt_GetCurrentThreadID());
    EXPECT_EQ(SystemThreadName(thread.GetID()), "Kestro Worker T"); // the system keeps 15 bytes

    gate.mGo.release();
    EXPECT_TRUE(thread.WaitForEnd(Cmn_Thread::kInfinite));
    EXPECT_EQ(thread.ThreadEnd(), 42);
    EXPECT_EQ(gate.mID.load(), thread.GetID());
    EXPECT_FALSE(thread.IsLaunched());
    EXPECT_TRUE(thread.IsGone());
    EXPECT_EQ(thread.GetHandle(), nullptr);

    // Ended threads launch again.
    Cmn_Gate second;
    second.mGo.release();
    EXPECT_EQ(thread.Launch(Cmn_Gate::Body, &second), 0);
    EXPECT_EQ(thread.ThreadEnd(), 42);
    EXPECT_TRUE(second.mFinished);
}

TEST(Cmn_Thread, DestroyingARunningThreadWaitsForItsFunction)
{
    Cmn_Gate gate;
    std::thread releaser;
    {
        Cmn_Thread thread("Waiter");
        ASSERT_EQ(thread.Launch(Cmn_Gate::Body, &gate), 0);
        EXPECT_FALSE(thread.WaitForEnd(0));
        releaser = std::thread([&] { gate.mGo.release(); });
    }
    EXPECT_TRUE(gate.mFinished);
    releaser.join();
}

TEST(Cmn_Thread, MemberFunctionThreadCallsItsOwner)
{
    Cmn_Owner owner;
    int argument = 0;
    Cmn_TThread<Cmn_Owner> thread("Owner");
    EXPECT_EQ(thread.Launch(&owner, &Cmn_Owner::Work, &argument), 0);
    EXPECT_EQ(thread.ThreadEnd(), 7);
    EXPECT_EQ(owner.mSeen, &argument);

    // A copy takes the settings but not the thread.
    Cmn_TThread<Cmn_Owner> copy(thread);
    EXPECT_FALSE(copy.IsLaunched());
    EXPECT_EQ(copy.GetName(), "Owner");
}

namespace
{
// Counts its passes until it sees the stop flag; the first pass is announced.
class Cmn_Counter final : public Cmn_WorkThread
{
public:
    Cmn_Counter() : Cmn_WorkThread("Counter") {}
    ~Cmn_Counter() { ThreadEnd(); }

    std::binary_semaphore mRunning{0};
    std::atomic<int> mPasses{0};
    void* mArgument = nullptr;

private:
    int32_t Body(void* inArgument) override
    {
        mArgument = inArgument;
        mRunning.release();
        while (!mStop)
        {
            ++mPasses;
            std::this_thread::yield();
        }
        return 5;
    }
};
} // namespace

TEST(Cmn_Thread, WorkThreadRunsItsBodyUntilStopped)
{
    Cmn_Counter counter;
    EXPECT_TRUE(counter.IsStopping()); // never started
    EXPECT_TRUE(counter.Stop(0));
    int argument = 0;
    ASSERT_EQ(counter.Start(&argument), 0);
    counter.mRunning.acquire();
    EXPECT_FALSE(counter.IsStopping());
    EXPECT_EQ(counter.Start(), -1); // running already
    EXPECT_TRUE(counter.Stop(Cmn_Thread::kInfinite));
    EXPECT_TRUE(counter.IsGone());
    EXPECT_EQ(counter.Result(), 5);
    EXPECT_EQ(counter.mArgument, &argument);

    // Ended, it starts again with the flag cleared.
    EXPECT_EQ(counter.ThreadEnd(), 5);
    ASSERT_EQ(counter.Start(), 0);
    counter.mRunning.acquire();
    EXPECT_EQ(counter.mArgument, nullptr);
    EXPECT_TRUE(counter.Stop(Cmn_Thread::kInfinite));
}

TEST(Cmn_Thread, PriorityIsInPlaceBeforeTheFunctionRuns)
{
    // The ordinary levels that lower a thread need no right: they always apply. Each maps onto the
    // native scale as the relative priority it stands for.
    struct Case
    {
        Cmn_ThreadPriority::EPriority mLevel;
        int mSeen;
    };
    for (Case c : {Case{Cmn_ThreadPriority::ePriority_Idle, 1},
                   Case{Cmn_ThreadPriority::ePriority_Lowest, 6},
                   Case{Cmn_ThreadPriority::ePriority_BelowNormal, 6},
                   Case{Cmn_ThreadPriority::ePriority_Normal, 8}})
    {
        Cmn_Gate gate;
        gate.mGo.release();
        Cmn_Thread thread("Priority");
        EXPECT_TRUE(thread.SetPriority(c.mLevel)); // not launched: stored only
        ASSERT_EQ(thread.Launch(Cmn_Gate::Body, &gate), 0);
        thread.ThreadEnd();
        EXPECT_EQ(gate.mPriority.load(), c.mSeen) << c.mLevel;
    }
}

TEST_F(Cmn_ThreadTest, RaisedAndRealTimePrioritiesApplyOrTakeTheFailurePath)
{
    // Whether a thread may be raised depends on the machine's rights: either way is right.
    struct Case
    {
        Cmn_ThreadPriority::EPriority mLevel;
        int mSeen;
        const char* mFailureTrace;
    };
    for (Case c :
         {Case{Cmn_ThreadPriority::ePriority_AboveNormal, 10, nullptr},
          Case{Cmn_ThreadPriority::ePriority_RealTime, 24, "NtSetInformationThread failed: "},
          Case{Cmn_ThreadPriority::ePriority_RealTimeHighest, 31,
               "NtSetInformationThread failed: "}})
    {
        KtLog::Mark mark;
        Cmn_Gate gate;
        Cmn_Thread thread("Raised");
        ASSERT_EQ(thread.Launch(Cmn_Gate::Body, &gate), 0);
        bool applied = thread.SetPriority(c.mLevel);
        int seen = Cmn_Thread::GetThreadPriority(thread.GetHandle());
        gate.mGo.release();
        thread.ThreadEnd();
        if (applied)
        {
            EXPECT_EQ(seen, c.mSeen) << c.mLevel;
        }
        else
        {
            EXPECT_EQ(seen, 8) << c.mLevel; // the thread keeps its priority
            EXPECT_THAT(mark.Since(), testing::HasSubstr("Set thread priority failed!"));
            if (c.mFailureTrace)
            {
                EXPECT_THAT(mark.Since(), testing::HasSubstr(c.mFailureTrace));
            }
        }
    }
}

TEST_F(Cmn_ThreadTest, PriorityOfAnEndedThreadCannotBeRead)
{
    Cmn_Gate gate;
    gate.mGo.release();
    Cmn_Thread thread("Ended");
    ASSERT_EQ(thread.Launch(Cmn_Gate::Body, &gate), 0);
    ASSERT_TRUE(thread.WaitForEnd(Cmn_Thread::kInfinite));
    Plt_ThreadHandle handle = thread.GetHandle();
    // Once the thread is gone for the system, the query fails and is traced.
    uint64_t giveUp = Cmn_Time::GetInMilliseconds() + 10000;
    while (!SystemThreadName(thread.GetID()).empty() && Cmn_Time::GetInMilliseconds() < giveUp)
        std::this_thread::yield();
    EXPECT_EQ(Cmn_Thread::GetThreadPriority(handle), -1);
    EXPECT_THAT(mMark.Since(), testing::HasSubstr("Cmn_Thread::GetThreadPriority failed: "));
    thread.ThreadEnd();
}

TEST_F(Cmn_ThreadTest, SingleThreadingCheckerReportsEachNewThreadOnce)
{
    Cmn_SingleThreadingChecker checker;
    auto checkOn = [&]
    {
        uint32_t id = 0;
        std::thread([&] { id = Plt_GetCurrentThreadID(), checker.Check("Mixer"); }).join();
        return id;
    };
    uint32_t first = checkOn();
    uint32_t second = 0;
    std::thread(
        [&]
        {
            second = Plt_GetCurrentThreadID();
            checker.Check("Mixer");
            checker.Check("Mixer"); // the same thread again: no report
        })
        .join();
    uint32_t third = checkOn();

    std::vector<uint32_t> ids{first, second, third};
    std::sort(ids.begin(), ids.begin() + 2);
    auto hex = [](uint32_t inID)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%08X ", inID);
        return std::string(text);
    };
    std::string log = mMark.Since();
    EXPECT_EQ(KtLog::Count(log, "Multithreading alert: "), 2u);
    EXPECT_THAT(log, testing::HasSubstr("Multithreading alert: Mixer is used by " + hex(ids[0]) +
                                        hex(ids[1])));
    std::sort(ids.begin(), ids.end());
    EXPECT_THAT(log, testing::HasSubstr("Multithreading alert: Mixer is used by " + hex(ids[0]) +
                                        hex(ids[1]) + hex(ids[2])));

    // After a reset the next thread is the first again.
    checker.Reset();
    checkOn();
    EXPECT_EQ(KtLog::Count(mMark.Since(), "Multithreading alert: "), 2u);
}

namespace
{
// Seconds and active seconds of the last "<label> completed" trace in the text, in milliseconds.
bool ReadCompleted(const std::string& inLog, const std::string& inLabel, int& outElapsed,
                   int& outActive)
{
    size_t at = inLog.find(inLabel + " completed ");
    int seconds = 0, milliseconds = 0, activeSeconds = 0, activeMilliseconds = 0;
    if (at == std::string::npos ||
        std::sscanf(inLog.c_str() + at + inLabel.size(),
                    " completed %d.%3d seconds (%d.%3d active).", &seconds, &milliseconds,
                    &activeSeconds, &activeMilliseconds) != 4)
        return false;
    outElapsed = seconds * 1000 + milliseconds;
    outActive = activeSeconds * 1000 + activeMilliseconds;
    return true;
}

// Busy for at least inMilliseconds of this thread's CPU time.
void Spin(uint64_t inMilliseconds)
{
    uint64_t kernel = 0, user = 0;
    Plt_GetCurrentThreadTimes(kernel, user);
    uint64_t until = kernel + user + inMilliseconds * 10000;
    volatile uint64_t sink = 0;
    while (kernel + user < until)
    {
        for (int i = 0; i < 10000; ++i)
            sink = sink + static_cast<uint64_t>(i);
        Plt_GetCurrentThreadTimes(kernel, user);
    }
}
} // namespace

TEST_F(Cmn_ThreadTest, ExecutionTimesTellWallClockFromThreadTime)
{
    int elapsed = 0, active = 0;
    {
        Cmn_AutoExecutionTimes timer("Sleeping");
        Cmn_Thread::Snooze(150);
    }
    ASSERT_TRUE(ReadCompleted(mMark.Since(), "Sleeping", elapsed, active)) << mMark.Since();
    EXPECT_GE(elapsed, 150);
    EXPECT_LT(active, elapsed);

    KtLog::Mark mark;
    Cmn_ExecutionTimes times;
    times.Start();
    Spin(60);
    times.End("Spinning", true);
    ASSERT_TRUE(ReadCompleted(mark.Since(), "Spinning", elapsed, active)) << mark.Since();
    EXPECT_GE(active, 60);
    // The thread's CPU time and the wall clock are kept by different clocks; on a virtual
    // machine they drift apart by a few per cent, so "no more active than elapsed" holds
    // only within that.
    EXPECT_GE(elapsed + 1 + active / 20, active);

    // Restarted: the next span starts at the end of the last one.
    KtLog::Mark restarted;
    times.End("Again", false);
    ASSERT_TRUE(ReadCompleted(restarted.Since(), "Again", elapsed, active));
    EXPECT_LT(active, 60);
}
