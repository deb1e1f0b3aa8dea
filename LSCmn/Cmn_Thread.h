// Threads and in-process locks. Cmn_Thread is a named thread that runs a function, or as
// Cmn_TThread<T> a member function of its owner, at one of eight priorities. Cmn_Benaphore is the
// cheap lock of process-wide statics: one atomic operation when nobody else holds it, a kernel wait
// only under contention; it is not recursive. Cmn_CriticalSection is the general lock, recursive
// for the thread that holds it.
#pragma once

#include "Corekit/Corekit_API.h"
#include "LSCmn/Cmn_String.h"
#include "Platform/Plt_Thread.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>

// A native priority on the scale 1 to 31; the levels of EPriority map onto it.
class COREKIT_API Cmn_ThreadPriority
{
public:
    enum EPriority : int32_t
    {
        ePriority_Idle = 0,            // 2: relative idle
        ePriority_Lowest = 1,          // 4: relative -2
        ePriority_BelowNormal = 2,     // 6: relative -2
        ePriority_Normal = 3,          // 8: relative 0
        ePriority_AboveNormal = 4,     // 10: relative +2
        ePriority_TimeCritical = 5,    // 15: relative time critical
        ePriority_RealTime = 6,        // 24: real-time
        ePriority_RealTimeHighest = 7, // 31: real-time
    };

    Cmn_ThreadPriority() = default;
    // A level outside 0 to 7 is a failed verification and gives 8.
    Cmn_ThreadPriority(EPriority inLevel);
    // A native value, taken unchanged.
    Cmn_ThreadPriority(int inNative) : mPriority(inNative) {}
    operator int() const { return mPriority; }

private:
    int32_t mPriority = 8;
};

// A named thread. Launch it with a function (or, through Cmn_TThread, a member function); it is
// created held, given its priority and then released. Destroying a launched thread object waits
// until its function has returned.
class COREKIT_API Cmn_Thread
{
public:
    using Function = int32_t (*)(void* inArgument);
    // The wait of WaitForEnd without time-out.
    static constexpr uint32_t kInfinite = UINT32_MAX;

    explicit Cmn_Thread(const Cmn_String& inName = Cmn_String(),
                        Cmn_ThreadPriority inPriority = Cmn_ThreadPriority(), int inStackSize = 0);
    // A copy takes every setting, the result and the name, but never the running thread: it is
    // not launched, so that only one object owns a thread's handle.
    Cmn_Thread(const Cmn_Thread& inThread);
    // Ends this object's own thread first (waiting for its function), then copies as above.
    Cmn_Thread& operator=(const Cmn_Thread& inThread);
    ~Cmn_Thread() { ThreadEnd(); }

    // 0 when started; -1 when launched already (nothing changes); else the system's error.
    int Launch(Function inFunction, void* inArgument);
    // Waits for the function unless it has returned, then gives the thread up; the object can be
    // launched again. Returns the function's result.
    int32_t ThreadEnd();
    // True when not launched, ended, or ended within inMilliseconds.
    bool WaitForEnd(uint32_t inMilliseconds);

    bool IsLaunched() const { return mLaunched; }
    bool IsRunning() const { return mLaunched && !IsGone(); }
    bool IsGone() const { return mGone.load(std::memory_order_acquire); }
    int32_t Result() const { return mResult; }
    Plt_ThreadHandle GetHandle() const { return mThreadHandle; }
    uint32_t GetID() const { return mThreadID; }
    const Cmn_String& GetName() const { return mName; }

    // The name given to the system's thread at the next launch.
    void SetName(const Cmn_String& inName);
    // Names the calling thread when inThreadID is its ID; other threads are not renamed.
    static void SetName(uint32_t inThreadID, const char* inName);
    void SetStackSize(int inStackSize) { mStackSize = inStackSize; }
    // Stores the priority and applies it to a running thread (false when that failed).
    bool SetPriority(Cmn_ThreadPriority inPriority);

    static void Snooze(uint32_t inMilliseconds);
    // Applies a priority to a thread (kPlt_CurrentThread: the calling one); false when refused.
    static bool SetThreadPriority(Cmn_ThreadPriority inPriority, Plt_ThreadHandle inThread);
    // The thread's current priority on the native scale, -1 on failure.
    static int GetThreadPriority(Plt_ThreadHandle inThread);

protected:
    // Starts the thread: 0, -1 when launched already, or the system's error.
    int Run();
    // Runs on the new thread: the function's result, then the gone flag.
    virtual int32_t Go();

private:
    static int32_t ThreadActivity(void* inThread);
    void CopySettings(const Cmn_Thread& inThread);

    std::atomic<bool> mGone{false};
    void* mArgument = nullptr;
    int32_t mResult = 0;
    Function mFunction = nullptr;
    Cmn_ThreadPriority mPriority;
    int mStackSize = 0;
    bool mLaunched = false;
    Plt_ThreadHandle mThreadHandle = nullptr;
    uint32_t mThreadID = 0;
    Cmn_String mName;

protected:
    void SetGone() { mGone.store(true, std::memory_order_release); }
    void SetResult(int32_t inResult) { mResult = inResult; }
    void* GetArgument() const { return mArgument; }
    void SetArgument(void* inArgument) { mArgument = inArgument; }
};

// A thread that runs a member function of its owner.
template <class T> class Cmn_TThread : public Cmn_Thread
{
public:
    using MemberFunction = int32_t (T::*)(void* inArgument);

    using Cmn_Thread::Cmn_Thread;
    // Waits here, while the object is still a Cmn_TThread, so that the thread never sees it half
    // destroyed.
    ~Cmn_TThread() { ThreadEnd(); }
    Cmn_TThread(const Cmn_TThread&) = default;
    Cmn_TThread& operator=(const Cmn_TThread&) = default;

    // 0 when started, -1 when launched already, else the system's error.
    int Launch(T* inOwner, MemberFunction inMember, void* inArgument = nullptr)
    {
        if (IsLaunched())
            return -1;
        mOwner = inOwner;
        mMember = inMember;
        SetArgument(inArgument);
        return Run();
    }

protected:
    int32_t Go() override
    {
        int32_t result = (mOwner->*mMember)(GetArgument());
        SetResult(result);
        SetGone();
        return result;
    }

private:
    T* mOwner = nullptr;
    MemberFunction mMember = nullptr;
};

class COREKIT_API Cmn_Benaphore
{
public:
    Cmn_Benaphore() = default;
    Cmn_Benaphore(const Cmn_Benaphore&) = delete;
    Cmn_Benaphore& operator=(const Cmn_Benaphore&) = delete;

    void Enter();
    void Leave();

private:
    std::atomic<int32_t> mCount{0};
    // The hand-overs to waiters, under a mutex and a condition rather than the standard library's
    // semaphore: this toolchain's semaphore compares the count it read before its spin when it
    // goes to sleep, so a waiter that lost one hand-over to a rival, and sees the next one come
    // during its last yield, sleeps on a count that is there. The lock's last holders at a
    // program's end then wait for each other for ever.
    std::mutex mHandOverLock;
    std::condition_variable mHandedOver;
    int32_t mHandOvers = 0;
};

class Cmn_BenaphoreLocker
{
public:
    explicit Cmn_BenaphoreLocker(Cmn_Benaphore* inLock) : mLock(inLock) { mLock->Enter(); }
    ~Cmn_BenaphoreLocker() { mLock->Leave(); }
    Cmn_BenaphoreLocker(const Cmn_BenaphoreLocker&) = delete;
    Cmn_BenaphoreLocker& operator=(const Cmn_BenaphoreLocker&) = delete;

private:
    Cmn_Benaphore* mLock;
};

class COREKIT_API Cmn_CriticalSection
{
public:
    Cmn_CriticalSection() = default;
    Cmn_CriticalSection(const Cmn_CriticalSection&) = delete;
    Cmn_CriticalSection& operator=(const Cmn_CriticalSection&) = delete;

    void Enter() { mMutex.lock(); }
    void Leave() { mMutex.unlock(); }
    // True when it entered without waiting.
    bool TryToEnter() { return mMutex.try_lock(); }

private:
    std::recursive_mutex mMutex;
};

class Cmn_CriticalSectionLocker
{
public:
    explicit Cmn_CriticalSectionLocker(Cmn_CriticalSection* inSection) : mSection(inSection)
    {
        mSection->Enter();
    }
    ~Cmn_CriticalSectionLocker() { mSection->Leave(); }
    Cmn_CriticalSectionLocker(const Cmn_CriticalSectionLocker&) = delete;
    Cmn_CriticalSectionLocker& operator=(const Cmn_CriticalSectionLocker&) = delete;

private:
    Cmn_CriticalSection* mSection;
};

// Reports an object that is used from more than one thread: each thread after the first is
// reported once, when it first calls Check, with the IDs of every thread seen so far.
class COREKIT_API Cmn_SingleThreadingChecker
{
public:
    Cmn_SingleThreadingChecker() = default;
    ~Cmn_SingleThreadingChecker() { delete mThreadIDs; }
    Cmn_SingleThreadingChecker(const Cmn_SingleThreadingChecker&) = delete;
    Cmn_SingleThreadingChecker& operator=(const Cmn_SingleThreadingChecker&) = delete;

    void Check(const char* inLabel);
    // Forgets the threads seen so far.
    void Reset();

private:
    Cmn_Benaphore mLock;
    std::set<uint32_t>* mThreadIDs = nullptr;
};
