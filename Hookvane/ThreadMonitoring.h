// In test mode the launcher watches the CPU use of the whole machine: a thread of this library
// ("CPU Load Monitor", at the highest priority) samples every thread of every process every
// 2,000 ms and writes to the launcher's log which thread of which program uses more than 97 % of
// a CPU, and when the machine runs short of memory. It changes nothing; it only traces.
//
// A pass samples faster while something hogs: 300 ms while a thread is above 97 %, 900 ms while
// all threads together use more than half a CPU. Loads are in hundredths of a percent of one CPU.
#pragma once

#include "Hookvane/Hookvane_API.h"
#include "LSCmn/Cmn_String.h"
#include "Platform/Plt_Diagnostics.h"
#include "Platform/Plt_Process.h"
#include "Platform/Plt_ThreadSample.h"

#include <cstdint>
#include <map>
#include <vector>

// Starts the monitor thread unless it runs.
HOOKVANE_API void StartThreadMonitoring();
// Stops the monitor thread and waits until it has ended; nothing when it does not run.
HOOKVANE_API void StopThreadMonitoring();

// What the monitor reads of the machine: the system's own by default.
class HOOKVANE_API ThreadLoadSource
{
public:
    virtual ~ThreadLoadSource();
    virtual uint64_t NowMicroseconds();
    virtual bool ListThreads(std::vector<Plt_ThreadId>& outThreads);
    virtual bool SampleThread(const Plt_ThreadId& inThread, Plt_ThreadSample& outSample);
    virtual bool ListProcesses(std::vector<Plt_ProcessEntry>& outProcesses);
    virtual bool GetMemoryStatus(Plt_MemoryStatus& outStatus);
};

// The monitor's passes over the machine, with what it remembers between them.
class HOOKVANE_API ThreadLoadMonitor
{
public:
    static constexpr uint32_t kNormalWaitMs = 2000;
    static constexpr uint32_t kHoggingWaitMs = 300;
    static constexpr uint32_t kBusyWaitMs = 900;
    // A thread above this load hogs a CPU; the machine is busy above kBusyLoad in all.
    static constexpr int64_t kHogLoad = 9700;
    static constexpr int64_t kBusyLoad = 5000;

    explicit ThreadLoadMonitor(ThreadLoadSource& inSource);
    ThreadLoadMonitor(const ThreadLoadMonitor&) = delete;
    ThreadLoadMonitor& operator=(const ThreadLoadMonitor&) = delete;

    // One pass: samples and traces; returns the wait before the next pass, in milliseconds.
    uint32_t Pass();
    // The lines that end the monitoring: the extremes of memory seen.
    void TraceSummary();
    // The threads remembered (gone ones are forgotten once nothing hogs).
    size_t RecordCount() const { return mRecords.size(); }

private:
    struct Load
    {
        int64_t mKernel = 0;
        int64_t mUser = 0;
        int64_t mTotal = 0;
    };
    struct ThreadRecord
    {
        Plt_ThreadId mThread;
        // Whether the thread could be read when it was first seen: without it there is no load.
        bool mReadable = false;
        uint64_t mSampleTime = 0;
        Plt_ThreadSample mSample;
        Load mLoad;
    };

    // The load since the record's last sample, which then moves to now; false when the thread
    // is gone or its id now names another thread.
    bool ComputeLoad(ThreadRecord& inOutRecord, uint64_t inNow);
    // The program's name, from a process list taken at most once a pass.
    const Cmn_String& ProcessName(int32_t inProcessId, bool& inOutListed);
    bool HoggingThreadStillHogs(uint64_t inNow);
    void CheckMemory();
    void ForgetGoneThreads(size_t inSeen, uint64_t inNow);

    ThreadLoadSource& mSource;
    std::map<uint32_t, ThreadRecord> mRecords;
    std::map<int32_t, Cmn_String> mProcessNames;
    Cmn_String mCurrentName = "???";
    uint32_t mLastHogThread = 0;
    int32_t mHogCount = 0;
    uint32_t mMaxMemoryLoad = 0;
    uint64_t mMinAvailablePhysical = UINT64_MAX;
    uint64_t mMinAvailablePageFile = UINT64_MAX;
    uint32_t mWait = kNormalWaitMs;
};
