#include "Hookvane/ThreadMonitoring.h"

#include "IPC/IPC_Event.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Thread.h"
#include "LSCmn/Cmn_Time.h"

#include <algorithm>
#include <optional>

namespace
{
// Memory that runs short: a load above 94 %, or at most 4 MiB of page file or 10 MiB of memory.
constexpr uint32_t cHighMemoryLoad = 94;
constexpr uint64_t cLowPageFile = 4194304;
constexpr uint64_t cLowPhysical = 10485760;
constexpr uint64_t cMegabyte = 1048576;
constexpr int cMonitorPriority = 31;

// The monitor thread (empty when it does not run) and its stop event.
std::optional<Cmn_Thread> sMonitor;
IPC_Event sStopEvent(nullptr, true, false);

// A load in hundredths of a percent, as whole percent and hundredths.
int Whole(int64_t inLoad)
{
    return static_cast<int>(inLoad / 100);
}
int Hundredths(int64_t inLoad)
{
    return static_cast<int>(inLoad % 100);
}

int32_t MonitorRoutine(void*)
{
    Cmn_Trace("Start of Monitoring Thread!\n");
    ThreadLoadSource machine;
    ThreadLoadMonitor monitor(machine);
    while (!sStopEvent.WaitForEvent(monitor.Pass()))
    {
    }
    monitor.TraceSummary();
    return 1;
}
} // namespace

void StartThreadMonitoring()
{
    if (sMonitor)
        return;
    sStopEvent.ResetEvent();
    sMonitor.emplace("CPU Load Monitor", Cmn_ThreadPriority(cMonitorPriority));
    sMonitor->Launch(MonitorRoutine, nullptr);
}

void StopThreadMonitoring()
{
    if (!sMonitor)
        return;
    sStopEvent.SetEvent();
    sMonitor.reset();
}

ThreadLoadSource::~ThreadLoadSource() = default;

uint64_t ThreadLoadSource::NowMicroseconds()
{
    return Cmn_Time::GetInMicroseconds();
}

bool ThreadLoadSource::ListThreads(std::vector<Plt_ThreadId>& outThreads)
{
    return Plt_ListSystemThreads(outThreads);
}

bool ThreadLoadSource::SampleThread(const Plt_ThreadId& inThread, Plt_ThreadSample& outSample)
{
    return Plt_SampleThread(inThread, outSample);
}

bool ThreadLoadSource::ListProcesses(std::vector<Plt_ProcessEntry>& outProcesses)
{
    return Plt_ListProcesses(outProcesses);
}

bool ThreadLoadSource::GetMemoryStatus(Plt_MemoryStatus& outStatus)
{
    return Plt_GetMemoryStatus(outStatus);
}

ThreadLoadMonitor::ThreadLoadMonitor(ThreadLoadSource& inSource) : mSource(inSource) {}

bool ThreadLoadMonitor::ComputeLoad(ThreadRecord& inOutRecord, uint64_t inNow)
{
    Plt_ThreadSample sample;
    if (!inOutRecord.mReadable || !mSource.SampleThread(inOutRecord.mThread, sample) ||
        sample.mCreationTime != inOutRecord.mSample.mCreationTime)
        return false;
    if (inNow == inOutRecord.mSampleTime)
        return true;
    // 100 ns units x 1000 / microseconds: hundredths of a percent.
    const int64_t elapsed = static_cast<int64_t>(inNow - inOutRecord.mSampleTime);
    const int64_t kernel =
        static_cast<int64_t>(sample.mKernelTime - inOutRecord.mSample.mKernelTime);
    const int64_t user = static_cast<int64_t>(sample.mUserTime - inOutRecord.mSample.mUserTime);
    inOutRecord.mLoad = {kernel * 1000 / elapsed, user * 1000 / elapsed,
                         (kernel + user) * 1000 / elapsed};
    inOutRecord.mSampleTime = inNow;
    inOutRecord.mSample = sample;
    return true;
}

const Cmn_String& ThreadLoadMonitor::ProcessName(int32_t inProcessId, bool& inOutListed)
{
    auto known = mProcessNames.find(inProcessId);
    if (known == mProcessNames.end() && !inOutListed)
    {
        inOutListed = true;
        std::vector<Plt_ProcessEntry> processes;
        if (!mSource.ListProcesses(processes))
            Cmn_Assert::FailedVerify("processes != INVALID_HANDLE_VALUE", __FILE__, __LINE__);
        for (const Plt_ProcessEntry& process : processes)
            mProcessNames.emplace(process.mPid, process.mProgram.c_str());
        known = mProcessNames.find(inProcessId);
    }
    if (known != mProcessNames.end())
        mCurrentName = known->second;
    return mCurrentName;
}

// The thread that hogged in the last pass, sampled first: while it still hogs, the pass ends
// with its line.
bool ThreadLoadMonitor::HoggingThreadStillHogs(uint64_t inNow)
{
    auto hog = mRecords.find(mLastHogThread);
    if (hog == mRecords.end() || !ComputeLoad(hog->second, inNow))
    {
        // It is gone: nothing hogs any more.
        mHogCount = 0;
        return false;
    }
    auto known = mProcessNames.find(hog->second.mThread.mProcessId);
    if (known != mProcessNames.end())
        mCurrentName = known->second;
    const Load& load = hog->second.mLoad;
    if (load.mTotal > kHogLoad)
    {
        ++mHogCount;
        mWait = kHoggingWaitMs;
        Cmn_Trace("Hogging: %d Kernel: %3d.%02d%% User: %3d.%02d%% Total: %3d.%02d%%\t%s\n",
                  mHogCount, Whole(load.mKernel), Hundredths(load.mKernel), Whole(load.mUser),
                  Hundredths(load.mUser), Whole(load.mTotal), Hundredths(load.mTotal),
                  mCurrentName.c_str());
        return true;
    }
    mHogCount = 0;
    Cmn_Trace("Cooling... Kernel: %3d.%02d%% User: %3d.%02d%% Total: %3d.%02d%%\t%s\n",
              Whole(load.mKernel), Hundredths(load.mKernel), Whole(load.mUser),
              Hundredths(load.mUser), Whole(load.mTotal), Hundredths(load.mTotal),
              mCurrentName.c_str());
    return false;
}

void ThreadLoadMonitor::CheckMemory()
{
    Plt_MemoryStatus memory{};
    if (!mSource.GetMemoryStatus(memory))
    {
        Cmn_Assert::FailedVerify("::GlobalMemoryStatusEx(&memInfo)", __FILE__, __LINE__);
        return;
    }
    mMaxMemoryLoad = std::max(mMaxMemoryLoad, memory.mLoad);
    mMinAvailablePhysical = std::min(mMinAvailablePhysical, memory.mAvailablePhysical);
    mMinAvailablePageFile = std::min(mMinAvailablePageFile, memory.mAvailablePageFile);
    if (memory.mLoad > cHighMemoryLoad || memory.mAvailablePageFile <= cLowPageFile ||
        memory.mAvailablePhysical <= cLowPhysical)
        Cmn_Trace("Memory Load: %u%%, Physical Memory Available: %llu MB, Page File Available: "
                  "%llu MB.\n",
                  memory.mLoad,
                  static_cast<unsigned long long>(memory.mAvailablePhysical / cMegabyte),
                  static_cast<unsigned long long>(memory.mAvailablePageFile / cMegabyte));
}

// Records of threads that were not seen in this pass belong to threads that are gone.
void ThreadLoadMonitor::ForgetGoneThreads(size_t inSeen, uint64_t inNow)
{
    for (auto record = mRecords.begin(); record != mRecords.end() && mRecords.size() > inSeen;)
    {
        if (record->second.mSampleTime != inNow)
            record = mRecords.erase(record);
        else
            ++record;
    }
}

uint32_t ThreadLoadMonitor::Pass()
{
    mWait = kNormalWaitMs;
    const uint64_t now = mSource.NowMicroseconds();
    if (mHogCount > 0 && HoggingThreadStillHogs(now))
        return mWait;
    CheckMemory();

    std::vector<Plt_ThreadId> threads;
    if (!mSource.ListThreads(threads))
    {
        Cmn_Assert::FailedVerify("shot != INVALID_HANDLE_VALUE", __FILE__, __LINE__);
        return mWait;
    }
    bool listed = false;
    int64_t sum = 0;
    for (const Plt_ThreadId& thread : threads)
    {
        auto [record, created] = mRecords.try_emplace(thread.mThreadId);
        ThreadRecord& entry = record->second;
        if (created)
        {
            entry.mThread = thread;
            entry.mReadable = mSource.SampleThread(thread, entry.mSample);
            if (!entry.mReadable)
                entry.mSample = {};
            entry.mSampleTime = now;
            continue;
        }
        if (!ComputeLoad(entry, now))
            continue;
        sum += entry.mLoad.mTotal;
        if (entry.mLoad.mTotal <= kHogLoad)
            continue;
        const Cmn_String& name = ProcessName(entry.mThread.mProcessId, listed);
        mWait = kHoggingWaitMs;
        if (thread.mThreadId == mLastHogThread)
            ++mHogCount;
        else
        {
            mHogCount = 1;
            mLastHogThread = thread.mThreadId;
        }
        const Load& load = entry.mLoad;
        Cmn_Trace("Thread: %X Priority: %2d Kernel: %3d.%02d%% User: %3d.%02d%% Total: "
                  "%3d.%02d%%\t%s\n",
                  thread.mThreadId, entry.mSample.mPriority, Whole(load.mKernel),
                  Hundredths(load.mKernel), Whole(load.mUser), Hundredths(load.mUser),
                  Whole(load.mTotal), Hundredths(load.mTotal), name.c_str());
    }
    if (sum > kBusyLoad && mWait == kNormalWaitMs)
        mWait = kBusyWaitMs;
    if (threads.size() < mRecords.size() && mHogCount == 0)
        ForgetGoneThreads(threads.size(), now);
    return mWait;
}

void ThreadLoadMonitor::TraceSummary()
{
    mRecords.clear();
    Cmn_Trace("Max Memory Load: %u%%, Min Physical Memory Available: %llu MB, Min Page File "
              "Available: %llu MB.\n",
              mMaxMemoryLoad, static_cast<unsigned long long>(mMinAvailablePhysical / cMegabyte),
              static_cast<unsigned long long>(mMinAvailablePageFile / cMegabyte));
    Cmn_Trace("End of Monitoring Thread!\n");
}
