// The mix engine's in-process locks: a critical section, recursive for the thread that holds it,
// that costs one atomic operation to enter and one to leave while nobody else wants it (the host
// port takes one for every packet), and a scoped lock that either waits for it or only tries once.
#pragma once

#include <atomic>
#include <cstdint>

class LST_CriticalSection
{
public:
    LST_CriticalSection() = default;
    LST_CriticalSection(const LST_CriticalSection&) = delete;
    LST_CriticalSection& operator=(const LST_CriticalSection&) = delete;

    void Enter();
    // True when it entered without waiting.
    bool TryToEnter();
    void Leave();

private:
    // 0 free, 1 held, 2 held with a thread waiting for it.
    std::atomic<uint32_t> mState{0};
    // The holder (a number of the thread, 0 for none) and how often it entered.
    std::atomic<uint32_t> mOwner{0};
    uint32_t mDepth = 0;
};

class LST_Lock
{
public:
    // Blocking: enters, waiting as long as it takes; otherwise tries once.
    LST_Lock(LST_CriticalSection& inSection, bool inBlocking)
        : mSection(inSection),
          mLocked(inBlocking ? (inSection.Enter(), true) : inSection.TryToEnter())
    {
    }
    ~LST_Lock()
    {
        if (mLocked)
            mSection.Leave();
    }
    LST_Lock(const LST_Lock&) = delete;
    LST_Lock& operator=(const LST_Lock&) = delete;

    bool IsLocked() const { return mLocked; }

private:
    LST_CriticalSection& mSection;
    const bool mLocked;
};
