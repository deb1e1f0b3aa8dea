// Named mutexes shared by the programs of the console, and the scope lock that holds one.
// Ownership is per thread and recursive; a mutex whose owner ended while holding it is
// "abandoned": the next locker gets it, with a trace, and the data it guards may be half written.
#pragma once

#include "Corekit/Corekit_API.h"
#include "LSCmn/Cmn_String.h"
#include "Platform/Plt_Mutex.h"

#include <cstdint>

class COREKIT_API IPC_Mutex
{
public:
    explicit IPC_Mutex(const char* inName);
    // Closes the mutex; one still held stays owned by its thread (release it first).
    ~IPC_Mutex();
    IPC_Mutex(const IPC_Mutex&) = delete;
    IPC_Mutex& operator=(const IPC_Mutex&) = delete;

    // Creates the mutex, or opens the existing one and waits for it: true with it held.
    bool Create();
    // Opens the existing mutex without locking it; false when there is none.
    bool Open();
    void Close();

    // Locks (true, waiting without limit) or releases (false).
    bool Lock(bool inLock);
    // Locks within the time; false when it timed out.
    bool Lock(uint32_t inMilliseconds);
    // Plain integer times are times, not lock requests.
    bool Lock(int inMilliseconds) { return Lock(static_cast<uint32_t>(inMilliseconds)); }

    const Cmn_String& GetName() const { return mName; }
    bool IsOpen() const { return mMutex.IsOpen(); }

private:
    // True for an acquired or abandoned (traced) mutex.
    bool Acquired(EPlt_Lock inResult);

    Cmn_String mName;
    Plt_Mutex mMutex;
};

class COREKIT_API IPC_MutexLocker
{
public:
    explicit IPC_MutexLocker(IPC_Mutex& inMutex);
    ~IPC_MutexLocker();
    IPC_MutexLocker(const IPC_MutexLocker&) = delete;
    IPC_MutexLocker& operator=(const IPC_MutexLocker&) = delete;

private:
    IPC_Mutex& mMutex;
};
