#include "Hookvane/ThreadMonitoring.h"

#include "tests/LSCmn/Kt_LogSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

using testing::HasSubstr;
using testing::Not;

namespace
{
constexpr uint64_t cSecond = 1000000;     // microseconds
constexpr uint64_t cCPUSecond = 10000000; // 100 ns units

// A machine whose threads, times and memory the test sets.
class Kt_Machine : public ThreadLoadSource
{
public:
    struct Thread
    {
        int32_t mProcessId = 100;
        Plt_ThreadSample mSample;
        bool mReadable = true;
    };

    uint64_t NowMicroseconds() override { return mNow; }
    bool ListThreads(std::vector<Plt_ThreadId>& outThreads) override
    {
        outThreads.clear();
        for (const auto& [id, thread] : mThreads)
            outThreads.push_back({thread.mProcessId, id});
        return true;
    }
    bool SampleThread(const Plt_ThreadId& inThread, Plt_ThreadSample& outSample) override
    {
        auto thread = mThreads.find(inThread.mThreadId);
        if (thread == mThreads.end() || !thread->second.mReadable)
            return false;
        outSample = thread->second.mSample;
        return true;
    }
    bool ListProcesses(std::vector<Plt_ProcessEntry>& outProcesses) override
    {
        ++mProcessLists;
        outProcesses = {{100, "Mixcore"}, {200, "GUI"}};
        return true;
    }
    bool GetMemoryStatus(Plt_MemoryStatus& outStatus) override
    {
        outStatus = mMemory;
        return true;
    }

    // One second passes in which the thread uses inLoad hundredths of a percent of a CPU.
    void Run(uint32_t inThread, uint64_t inLoad)
    {
        mNow += cSecond;
        mThreads[inThread].mSample.mUserTime += inLoad * cCPUSecond / 10000;
    }

    uint64_t mNow = 5 * cSecond;
    std::map<uint32_t, Thread> mThreads;
    Plt_MemoryStatus mMemory{8ull << 30, 4ull << 30, 8ull << 30, 50};
    int mProcessLists = 0;
};

class ThreadMonitoringTest : public KtLog::ReportTest<>
{
protected:
    Kt_Machine mMachine;
    ThreadLoadMonitor mMonitor{mMachine};
};
} // namespace

TEST_F(ThreadMonitoringTest, AThreadIsReportedOnlyAbove97Percent)
{
    mMachine.mThreads[0x10].mProcessId = 200;
    mMachine.mThreads[0x20];
    EXPECT_EQ(mMonitor.Pass(), ThreadLoadMonitor::kNormalWaitMs);
    mMachine.Run(0x10, 9700);
    mMachine.Run(0x20, 0);
    mMachine.mNow -= cSecond;
    EXPECT_EQ(mMonitor.Pass(), ThreadLoadMonitor::kBusyWaitMs);
    EXPECT_THAT(mMark.Since(), Not(HasSubstr("Thread: ")));

    mMachine.Run(0x10, 9701);
    EXPECT_EQ(mMonitor.Pass(), ThreadLoadMonitor::kHoggingWaitMs);
    EXPECT_THAT(
        mMark.Since(),
        HasSubstr("Thread: 10 Priority:  0 Kernel:   0.00% User:  97.01% Total:  97.01%\tGUI"));
    EXPECT_EQ(mMachine.mProcessLists, 1);
}

TEST_F(ThreadMonitoringTest, AHoggingThreadIsFollowedUntilItCools)
{
    mMachine.mThreads[0x10];
    mMonitor.Pass();
    mMachine.Run(0x10, 9900);
    mMonitor.Pass();
    for (int pass = 0; pass < 2; ++pass)
    {
        mMachine.Run(0x10, 9950);
        EXPECT_EQ(mMonitor.Pass(), ThreadLoadMonitor::kHoggingWaitMs);
    }
    mMachine.Run(0x10, 9700);
    // Still above half a CPU in all.
    EXPECT_EQ(mMonitor.Pass(), ThreadLoadMonitor::kBusyWaitMs);
    mMachine.Run(0x10, 0);
    EXPECT_EQ(mMonitor.Pass(), ThreadLoadMonitor::kNormalWaitMs);

    const std::string log = mMark.Since();
    EXPECT_THAT(log, HasSubstr("Hogging: 2 Kernel:   0.00% User:  99.50% Total:  99.50%\tMixcore"));
    EXPECT_THAT(log, HasSubstr("Hogging: 3 Kernel:   0.00% User:  99.50% Total:  99.50%\tMixcore"));
    EXPECT_EQ(KtLog::Count(log, "Cooling... Kernel:   0.00% User:  97.00% Total:  97.00%\tMixcore"),
              1u);
    EXPECT_EQ(KtLog::Count(log, "Cooling"), 1u);
}

TEST_F(ThreadMonitoringTest, AReusedThreadIdGivesNoLoadUntilItsRecordIsForgotten)
{
    mMachine.mThreads[0x10];
    mMachine.mThreads[0x20];
    mMonitor.Pass();
    // Thread 0x10 ends and a new thread takes its id; thread 0x20 ends.
    mMachine.mThreads[0x10].mSample.mCreationTime = 77;
    mMachine.mThreads.erase(0x20);
    mMachine.Run(0x10, 9900);
    EXPECT_EQ(mMonitor.Pass(), ThreadLoadMonitor::kNormalWaitMs);
    EXPECT_THAT(mMark.Since(), Not(HasSubstr("Thread: ")));
    EXPECT_EQ(mMonitor.RecordCount(), 1u);

    // The new thread gets a record of its own, then its load.
    mMachine.Run(0x10, 9900);
    mMonitor.Pass();
    EXPECT_THAT(mMark.Since(), Not(HasSubstr("Thread: ")));
    mMachine.Run(0x10, 9900);
    mMonitor.Pass();
    EXPECT_THAT(mMark.Since(), HasSubstr("Thread: 10 "));
}

TEST_F(ThreadMonitoringTest, MemoryRunningShortIsTracedEveryPass)
{
    mMachine.mMemory.mLoad = 95;
    mMonitor.Pass();
    mMonitor.Pass();
    mMachine.mMemory = {8ull << 30, 10485760, 8ull << 30, 50};
    mMonitor.Pass();
    mMonitor.TraceSummary();
    const std::string log = mMark.Since();
    EXPECT_EQ(KtLog::Count(log, "Memory Load: 95%, Physical Memory Available: 4096 MB, Page File "
                                "Available: 8192 MB."),
              2u);
    EXPECT_THAT(log, HasSubstr("Memory Load: 50%, Physical Memory Available: 10 MB"));
    EXPECT_THAT(log, HasSubstr("Max Memory Load: 95%, Min Physical Memory Available: 10 MB, Min "
                               "Page File Available: 8192 MB."));
}

TEST_F(ThreadMonitoringTest, TheMonitorThreadStartsOnceAndStopsOnRequest)
{
    StopThreadMonitoring();
    StartThreadMonitoring();
    StartThreadMonitoring();
    StopThreadMonitoring();
    StopThreadMonitoring();
    const std::string log = mMark.Since();
    EXPECT_EQ(KtLog::Count(log, "Start of Monitoring Thread!"), 1u);
    EXPECT_EQ(KtLog::Count(log, "End of Monitoring Thread!"), 1u);
}
