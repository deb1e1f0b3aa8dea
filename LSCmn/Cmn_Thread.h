// In-process locks. Cmn_Benaphore is the cheap lock of process-wide statics: one atomic operation
// when nobody else holds it, a kernel wait only under contention; it is not recursive.
// Cmn_CriticalSection is the general lock, recursive for the thread that holds it.
#pragma once

#include "Corekit/Corekit_API.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <semaphore>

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
    std::counting_semaphore<INT32_MAX> mSemaphore{0};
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
