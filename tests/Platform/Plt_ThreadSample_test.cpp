#include "Platform/Plt_Process.h"
#include "Platform/Plt_Thread.h"
#include "Platform/Plt_ThreadSample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace
{
// One clock tick of the process table's times, in 100 ns units (the kernel's 100 Hz).
constexpr uint64_t cTick = 100000;

Plt_ThreadId Self()
{
    return {Plt_CurrentProcessId(), Plt_GetCurrentThreadID()};
}

// Spends CPU time on the calling thread until its user time has grown by inAmount.
void Burn(uint64_t inAmount)
{
    uint64_t kernel = 0, start = 0, now = 0;
    Plt_GetCurrentThreadTimes(kernel, start);
    volatile uint64_t sink = 0;
    do
    {
        for (int i = 0; i < 100000; ++i)
            sink = sink + i;
        Plt_GetCurrentThreadTimes(kernel, now);
    } while (now - start < inAmount);
}
} // namespace

TEST(Plt_ThreadSample, AThreadsTimesGrowWithItsWorkAndItsStartStays)
{
    std::vector<Plt_ThreadId> threads;
    ASSERT_TRUE(Plt_ListSystemThreads(threads));
    EXPECT_TRUE(std::any_of(threads.begin(), threads.end(),
                            [](const Plt_ThreadId& inThread) {
                                return inThread.mThreadId == Self().mThreadId &&
                                       inThread.mProcessId == Self().mProcessId;
                            }));

    Plt_ThreadSample before, after;
    ASSERT_TRUE(Plt_SampleThread(Self(), before));
    Burn(5 * cTick);
    ASSERT_TRUE(Plt_SampleThread(Self(), after));
    EXPECT_GE(after.mUserTime + after.mKernelTime - before.mUserTime - before.mKernelTime,
              4 * cTick);
    EXPECT_EQ(after.mCreationTime, before.mCreationTime);
    uint32_t error = 0;
    EXPECT_EQ(after.mPriority, Plt_GetThreadPriority(kPlt_CurrentThread, error));
}

TEST(Plt_ThreadSample, AThreadThatEndedCannotBeSampled)
{
    Plt_ThreadId ended;
    std::thread([&ended] { ended = Self(); }).join();
    Plt_ThreadSample sample;
    EXPECT_FALSE(Plt_SampleThread(ended, sample));
}
