#include "Platform/Plt_Thread.h"

#include "Platform/Plt_Crash.h"
#include "Platform/Plt_SignalFreeThread.h"
#include "Platform/Plt_ThreadSample.h"
#include "Platform/Plt_Wait.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

// What a handle points to. The thread and the handle each hold one reference; the last to let go
// frees it, so a handle may be closed before or after its thread ends.
struct Plt_ThreadRecord
{
    pthread_t mThread{};
    pid_t mID = 0;
    Plt_ThreadEntry mEntry = nullptr;
    void* mArgument = nullptr;
    char mName[16] = {};
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mStarted = false;  // mID is known
    bool mReleased = false; // the thread may call its entry
    bool mEnded = false;    // the entry has returned
    std::atomic<int> mReferences{2};

    void Drop()
    {
        if (mReferences.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
};

namespace
{
constexpr int cCapSysNice = 23;

// Copies a UTF-8 name cut to at most 15 bytes without splitting a character.
void CutName(const char* inName, char (&outName)[16])
{
    size_t length = inName ? std::strlen(inName) : 0;
    if (length > 15)
    {
        length = 15;
        while (length > 0 && (static_cast<unsigned char>(inName[length]) & 0xC0) == 0x80)
            --length;
    }
    if (length)
        std::memcpy(outName, inName, length);
    outName[length] = 0;
}

void* ThreadStart(void* inRecord)
{
    Plt_ThreadRecord* record = static_cast<Plt_ThreadRecord*>(inRecord);
    if (record->mName[0])
        pthread_setname_np(pthread_self(), record->mName);
    {
        std::unique_lock<std::mutex> lock(record->mMutex);
        record->mID = gettid();
        record->mStarted = true;
        record->mChanged.notify_all();
        record->mChanged.wait(lock, [record] { return record->mReleased; });
    }
    Plt_PrepareCrashStack();
    record->mEntry(record->mArgument);
    Plt_ReleaseCrashStack();
    {
        std::lock_guard<std::mutex> lock(record->mMutex);
        record->mEnded = true;
        record->mChanged.notify_all();
    }
    record->Drop();
    return nullptr;
}

pid_t ThreadID(Plt_ThreadHandle inThread)
{
    return inThread == kPlt_CurrentThread ? gettid() : inThread->mID;
}

// Nice values of the relative priorities: idle is the weakest, time critical the strongest, and
// each step of -2..+2 is five nice values.
int NiceOf(int inRelative)
{
    if (inRelative <= kPlt_PriorityIdle)
        return 19;
    if (inRelative >= kPlt_PriorityTimeCritical)
        return -20;
    return -5 * inRelative;
}

int PriorityOfNice(int inNice)
{
    if (inNice >= 19)
        return 1;
    if (inNice <= -20)
        return 15;
    int steps = (inNice >= 0 ? inNice + 2 : inNice - 2) / 5;
    return 8 - steps;
}

bool HasCapability(int inCapability)
{
    FILE* status = std::fopen("/proc/self/status", "re");
    if (!status)
        return false;
    char line[256];
    unsigned long long effective = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "CapEff: %llx", &effective) == 1)
            break;
    std::fclose(status);
    return (effective >> inCapability) & 1;
}
} // namespace

Plt_ThreadHandle Plt_CreateHeldThread(Plt_ThreadEntry inEntry, void* inArgument, int inStackSize,
                                      const char* inName, uint32_t& outID, uint32_t& outError)
{
    Plt_ThreadRecord* record = new Plt_ThreadRecord;
    record->mEntry = inEntry;
    record->mArgument = inArgument;
    CutName(inName, record->mName);

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (inStackSize > 0)
        pthread_attr_setstacksize(
            &attributes, std::max<size_t>(static_cast<size_t>(inStackSize), PTHREAD_STACK_MIN));
    int error = pthread_create(&record->mThread, &attributes, ThreadStart, record);
    pthread_attr_destroy(&attributes);
    if (error != 0)
    {
        delete record;
        outError = static_cast<uint32_t>(error);
        return nullptr;
    }
    std::unique_lock<std::mutex> lock(record->mMutex);
    record->mChanged.wait(lock, [record] { return record->mStarted; });
    outID = static_cast<uint32_t>(record->mID);
    outError = 0;
    return record;
}

void Plt_ReleaseThread(Plt_ThreadHandle inThread)
{
    std::lock_guard<std::mutex> lock(inThread->mMutex);
    inThread->mReleased = true;
    inThread->mChanged.notify_all();
}

EPlt_ThreadWait Plt_WaitForThread(Plt_ThreadHandle inThread, uint32_t inMilliseconds)
{
    if (!inThread || inThread == kPlt_CurrentThread)
        return ePlt_ThreadWait_Failed;
    std::unique_lock<std::mutex> lock(inThread->mMutex);
    auto ended = [inThread]
    {
        return inThread->mEnded;
    };
    if (inMilliseconds == UINT32_MAX)
    {
        inThread->mChanged.wait(lock, ended);
        return ePlt_ThreadWait_Ended;
    }
    return inThread->mChanged.wait_for(lock, std::chrono::milliseconds(inMilliseconds), ended)
               ? ePlt_ThreadWait_Ended
               : ePlt_ThreadWait_TimedOut;
}

void Plt_CloseThread(Plt_ThreadHandle inThread)
{
    if (!inThread || inThread == kPlt_CurrentThread)
        return;
    bool ended;
    {
        std::lock_guard<std::mutex> lock(inThread->mMutex);
        ended = inThread->mEnded;
    }
    // An ended thread is only returning: join it so that nothing of it outlives the handle.
    if (ended && !pthread_equal(inThread->mThread, pthread_self()))
        pthread_join(inThread->mThread, nullptr);
    else
        pthread_detach(inThread->mThread);
    inThread->Drop();
}

uint32_t Plt_GetCurrentThreadID()
{
    return static_cast<uint32_t>(gettid());
}

bool Plt_StartSignalFreeThread(void* (*inEntry)(void*), const char* inName,
                               std::span<const int> inTakenSignals)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    // The new thread inherits the mask in force while it is created.
    sigset_t blocked, previous;
    sigfillset(&blocked);
    for (int taken : inTakenSignals)
        sigdelset(&blocked, taken);
    pthread_sigmask(SIG_SETMASK, &blocked, &previous);
    pthread_t thread;
    int error = pthread_create(&thread, &attributes, inEntry, nullptr);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    pthread_attr_destroy(&attributes);
    if (error != 0)
        return false;
    char name[16];
    CutName(inName, name);
    pthread_setname_np(thread, name);
    return true;
}

void Plt_Sleep(uint32_t inMilliseconds)
{
    if (inMilliseconds != 0)
        Plt_FlushBeforeWait();
    timespec rest{static_cast<time_t>(inMilliseconds / 1000),
                  static_cast<long>(inMilliseconds % 1000) * 1000000L};
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR)
    {
    }
}

void Plt_SetCurrentThreadName(const char* inName)
{
    char name[16];
    CutName(inName, name);
    pthread_setname_np(pthread_self(), name);
}

uint32_t Plt_SetRelativePriority(Plt_ThreadHandle inThread, int inRelative)
{
    pid_t id = ThreadID(inThread);
    int policy = sched_getscheduler(id);
    if (policy < 0)
        return static_cast<uint32_t>(errno);
    if (policy != SCHED_OTHER)
    {
        sched_param ordinary{};
        if (sched_setscheduler(id, SCHED_OTHER, &ordinary) != 0)
            return static_cast<uint32_t>(errno);
    }
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(id), NiceOf(inRelative)) != 0)
        return static_cast<uint32_t>(errno);
    return 0;
}

bool Plt_ObtainRealTimeRight(int inPriority)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur < limit.rlim_max)
    {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_RTPRIO, &limit);
        getrlimit(RLIMIT_RTPRIO, &limit);
    }
    return limit.rlim_cur >= static_cast<rlim_t>(inPriority) || HasCapability(cCapSysNice);
}

uint32_t Plt_SetRealTimePriority(Plt_ThreadHandle inThread, int inPriority)
{
    sched_param parameter{};
    parameter.sched_priority = inPriority;
    if (sched_setscheduler(ThreadID(inThread), SCHED_FIFO, &parameter) != 0)
        return static_cast<uint32_t>(errno);
    return 0;
}

int Plt_GetThreadPriority(Plt_ThreadHandle inThread, uint32_t& outError)
{
    pid_t id = ThreadID(inThread);
    int policy = sched_getscheduler(id);
    if (policy < 0)
    {
        outError = static_cast<uint32_t>(errno);
        return -1;
    }
    if (policy == SCHED_FIFO || policy == SCHED_RR)
    {
        sched_param parameter{};
        if (sched_getparam(id, &parameter) != 0)
        {
            outError = static_cast<uint32_t>(errno);
            return -1;
        }
        return parameter.sched_priority;
    }
    errno = 0;
    int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(id));
    if (nice == -1 && errno != 0)
    {
        outError = static_cast<uint32_t>(errno);
        return -1;
    }
    outError = 0;
    return PriorityOfNice(nice);
}

bool Plt_GetCurrentThreadTimes(uint64_t& outKernel, uint64_t& outUser)
{
    rusage usage{};
    if (getrusage(RUSAGE_THREAD, &usage) != 0)
        return false;
    auto hundredNanoseconds = [](const timeval& inTime)
    {
        return static_cast<uint64_t>(inTime.tv_sec) * 10000000u +
               static_cast<uint64_t>(inTime.tv_usec) * 10u;
    };
    outKernel = hundredNanoseconds(usage.ru_stime);
    outUser = hundredNanoseconds(usage.ru_utime);
    return true;
}

namespace
{
// The numbers in a folder of /proc (process or thread ids), ascending; false when the folder
// cannot be read (a process that has just ended).
bool NumberedEntries(const char* inFolder, std::vector<long>& outNumbers)
{
    outNumbers.clear();
    DIR* folder = opendir(inFolder);
    if (!folder)
        return false;
    while (dirent* entry = readdir(folder))
    {
        char* end = nullptr;
        const long number = std::strtol(entry->d_name, &end, 10);
        if (number > 0 && *end == 0)
            outNumbers.push_back(number);
    }
    closedir(folder);
    std::sort(outNumbers.begin(), outNumbers.end());
    return true;
}

// 100 ns units of a count of clock ticks.
uint64_t FromTicks(unsigned long long inTicks)
{
    static const long sTicksPerSecond = sysconf(_SC_CLK_TCK);
    return static_cast<uint64_t>(inTicks) * 10000000u / static_cast<uint64_t>(sTicksPerSecond);
}
} // namespace

bool Plt_ListSystemThreads(std::vector<Plt_ThreadId>& outThreads)
{
    outThreads.clear();
    std::vector<long> processes, threads;
    if (!NumberedEntries("/proc", processes))
        return false;
    char folder[64];
    for (long pid : processes)
    {
        std::snprintf(folder, sizeof folder, "/proc/%ld/task", pid);
        NumberedEntries(folder, threads);
        for (long tid : threads)
            outThreads.push_back({static_cast<int32_t>(pid), static_cast<uint32_t>(tid)});
    }
    return true;
}

bool Plt_SampleThread(const Plt_ThreadId& inThread, Plt_ThreadSample& outSample)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/task/%u/stat", inThread.mProcessId,
                  inThread.mThreadId);
    FILE* file = std::fopen(path, "re");
    if (!file)
        return false;
    char line[1024];
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    // The name in parentheses may hold blanks and parentheses: the fields follow the last ')'.
    const char* fields = read ? std::strrchr(line, ')') : nullptr;
    unsigned long long user = 0, system = 0, start = 0;
    long priority = 0, nice = 0;
    // Fields 3 to 22: state, ids, faults, then utime (14), stime (15), priority (18), nice (19)
    // and starttime (22).
    if (!fields || std::sscanf(fields + 1,
                               " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu %*d %*d"
                               " %ld %ld %*d %*d %llu",
                               &user, &system, &priority, &nice, &start) != 5)
        return false;
    outSample.mKernelTime = FromTicks(system);
    outSample.mUserTime = FromTicks(user);
    outSample.mCreationTime = FromTicks(start);
    // A real-time thread shows -1 minus its real-time priority.
    outSample.mPriority =
        priority < 0 ? static_cast<int32_t>(-1 - priority) : PriorityOfNice(static_cast<int>(nice));
    return true;
}
