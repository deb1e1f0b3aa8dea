// The mix engine's in-process locks: a critical section (recursive for the thread that holds it)
// and a scoped lock that either waits for it or only tries it once.
#pragma once

class Cmn_CriticalSection;

class LST_CriticalSection
{
public:
    LST_CriticalSection();
    ~LST_CriticalSection();
    LST_CriticalSection(const LST_CriticalSection&) = delete;
    LST_CriticalSection& operator=(const LST_CriticalSection&) = delete;

    void Enter();
    // True when it entered without waiting.
    bool TryToEnter();
    void Leave();

private:
    Cmn_CriticalSection* mCriticalSection;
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
