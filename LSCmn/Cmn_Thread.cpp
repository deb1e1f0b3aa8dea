#include "LSCmn/Cmn_Thread.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"

#include <algorithm>

void Cmn_Benaphore::Enter()
{
    if (mCount.fetch_add(1, std::memory_order_acquire) + 1 == 1)
        return;
    std::unique_lock lock(mHandOverLock);
    mHandedOver.wait(lock, [this] { return mHandOvers > 0; });
    --mHandOvers;
}

void Cmn_Benaphore::Leave()
{
    if (mCount.fetch_sub(1, std::memory_order_release) - 1 == 0)
        return;
    {
        std::lock_guard lock(mHandOverLock);
        ++mHandOvers;
    }
    mHandedOver.notify_one();
}

Cmn_ThreadPriority::Cmn_ThreadPriority(EPriority inLevel)
{
    static constexpr int32_t cNative[] = {2, 4, 6, 8, 10, 15, 24, 31};
    if (inLevel >= ePriority_Idle && inLevel <= ePriority_RealTimeHighest)
        mPriority = cNative[inLevel];
    else
        Cmn_VERIFY(false);
}

Cmn_Thread::Cmn_Thread(const Cmn_String& inName, Cmn_ThreadPriority inPriority, int inStackSize)
    : mPriority(inPriority), mStackSize(inStackSize), mName(inName)
{
}

Cmn_Thread::Cmn_Thread(const Cmn_Thread& inThread)
{
    CopySettings(inThread);
}

Cmn_Thread& Cmn_Thread::operator=(const Cmn_Thread& inThread)
{
    if (this != &inThread)
    {
        ThreadEnd();
        CopySettings(inThread);
    }
    return *this;
}

void Cmn_Thread::CopySettings(const Cmn_Thread& inThread)
{
    mGone.store(inThread.IsGone(), std::memory_order_relaxed);
    mArgument = inThread.mArgument;
    mResult = inThread.mResult;
    mFunction = inThread.mFunction;
    mPriority = inThread.mPriority;
    mStackSize = inThread.mStackSize;
    mThreadID = inThread.mThreadID;
    mName = inThread.mName;
}

int Cmn_Thread::Launch(Function inFunction, void* inArgument)
{
    if (mLaunched)
        return -1;
    mFunction = inFunction;
    mArgument = inArgument;
    return Run();
}

int Cmn_Thread::Run()
{
    if (mLaunched)
        return -1;
    mGone.store(false, std::memory_order_relaxed);
    mLaunched = true;
    uint32_t error = 0;
    mThreadHandle = Plt_CreateHeldThread(ThreadActivity, this, mStackSize, mName.ToUTF8().c_str(),
                                         mThreadID, error);
    if (!Cmn_VERIFY(mThreadHandle != 0))
    {
        mLaunched = false;
        return static_cast<int>(error);
    }
    // The priority is in place before the thread runs any of its code.
    SetThreadPriority(mPriority, mThreadHandle);
    Plt_ReleaseThread(mThreadHandle);
    return 0;
}

int32_t Cmn_Thread::ThreadActivity(void* inThread)
{
    return static_cast<Cmn_Thread*>(inThread)->Go();
}

int32_t Cmn_Thread::Go()
{
    int32_t result = mFunction(mArgument);
    mResult = result;
    // The owner may destroy this object as soon as it is gone: nothing of it is read afterwards.
    SetGone();
    return result;
}

int32_t Cmn_Thread::ThreadEnd()
{
    if (mLaunched)
    {
        if (!IsGone())
            Plt_WaitForThread(mThreadHandle, kInfinite);
        Plt_CloseThread(mThreadHandle);
        mThreadHandle = nullptr;
        mLaunched = false;
    }
    return mResult;
}

bool Cmn_Thread::WaitForEnd(uint32_t inMilliseconds)
{
    if (!mLaunched || IsGone())
        return true;
    if (!mThreadHandle)
        return false;
    return Plt_WaitForThread(mThreadHandle, inMilliseconds) != ePlt_ThreadWait_TimedOut;
}

void Cmn_Thread::SetName(const Cmn_String& inName)
{
    if (mName != inName)
        mName = inName;
}

void Cmn_Thread::SetName(uint32_t inThreadID, const char* inName)
{
    if (inThreadID == Plt_GetCurrentThreadID())
        Plt_SetCurrentThreadName(Cmn_String(inName).ToUTF8().c_str());
}

bool Cmn_Thread::SetPriority(Cmn_ThreadPriority inPriority)
{
    mPriority = inPriority;
    if (IsRunning())
        return SetThreadPriority(mPriority, mThreadHandle);
    return true;
}

void Cmn_Thread::Snooze(uint32_t inMilliseconds)
{
    Plt_Sleep(inMilliseconds);
}

bool Cmn_Thread::SetThreadPriority(Cmn_ThreadPriority inPriority, Plt_ThreadHandle inThread)
{
    int priority = inPriority;
    if (priority <= 15)
    {
        int relative = priority > 12  ? kPlt_PriorityTimeCritical
                       : priority < 4 ? kPlt_PriorityIdle
                                      : std::clamp(priority - 8, -2, 2);
        if (Plt_SetRelativePriority(inThread, relative) == 0)
            return true;
        Cmn_Trace("Set thread priority failed!\n");
        return false;
    }

    // The real-time levels. Until the right has once been obtained, every call asks for it.
    static std::atomic<bool> sRightObtained{false};
    if (!sRightObtained.load(std::memory_order_relaxed))
    {
        if (Plt_ObtainRealTimeRight(priority))
            sRightObtained.store(true, std::memory_order_relaxed);
        else
            Cmn_Trace("The adjust thread priority privilege couldn't be obtained...\n");
    }
    uint32_t error = Plt_SetRealTimePriority(inThread, priority);
    if (error == 0)
        return true;
    Cmn_Trace("NtSetInformationThread failed: %s\n", Cmn_FS::GetErrorDescription(error).c_str());
    Cmn_Trace("Set thread priority failed!\n");
    return false;
}

int Cmn_Thread::GetThreadPriority(Plt_ThreadHandle inThread)
{
    uint32_t error = 0;
    int priority = Plt_GetThreadPriority(inThread, error);
    if (priority < 0)
        Cmn_Trace("Cmn_Thread::GetThreadPriority failed: %s\n",
                  Cmn_FS::GetErrorDescription(error).c_str());
    return priority;
}

void Cmn_SingleThreadingChecker::Check(const char* inLabel)
{
    Cmn_BenaphoreLocker locker(&mLock);
    if (!mThreadIDs)
        mThreadIDs = new std::set<uint32_t>;
    if (!mThreadIDs->insert(Plt_GetCurrentThreadID()).second || mThreadIDs->size() < 2)
        return;
    Cmn_String message("Multithreading alert: ");
    message += inLabel;
    message += " is used by ";
    for (uint32_t id : *mThreadIDs)
        message.AppendPrintf("%08X ", id);
    Cmn_FAILURE(message.c_str());
}

void Cmn_SingleThreadingChecker::Reset()
{
    Cmn_BenaphoreLocker locker(&mLock);
    if (mThreadIDs)
        mThreadIDs->clear();
}
