// Named mutexes with the semantics of the system's kernel mutexes: recursive, owned by a thread,
// shared by every process of the namespace, and "abandoned" when their owner ends while holding
// them (the next locker gets them, told so). Each one is a robust, recursive, process-shared
// pthread mutex in a shared-memory object of its own.
#pragma once

#include "Corekit/Corekit_API.h"
#include "Platform/Plt_Wait.h"

#include <cstdint>
#include <memory>
#include <string_view>

class Plt_SharedMemory;

enum EPlt_Lock
{
    ePlt_Lock_Acquired,
    ePlt_Lock_Abandoned, // acquired, but its previous owner ended while holding it
    ePlt_Lock_Timeout,
    ePlt_Lock_Error, // errno tells why
};

class COREKIT_API Plt_Mutex
{
public:
    Plt_Mutex();
    ~Plt_Mutex();
    Plt_Mutex(const Plt_Mutex&) = delete;
    Plt_Mutex& operator=(const Plt_Mutex&) = delete;

    // Creates the mutex, held by the calling thread when inInitiallyOwned, before any other
    // process can open it; or opens the live one of that name (outExisted), without locking it.
    bool Create(std::string_view inName, bool inInitiallyOwned, bool& outExisted);
    // Opens the live mutex of that name; false (errno ENOENT) when no process holds one.
    bool Open(std::string_view inName);
    // A mutex that a running thread holds through this object stays mapped (and owned) until the
    // process ends, as the robust-mutex bookkeeping of that thread points into it; its name goes
    // with its last holder all the same, at the latest when the process ends normally.
    void Close();
    bool IsOpen() const;

    EPlt_Lock Lock(uint32_t inMilliseconds = kPlt_Infinite);
    // False (errno EPERM) when the calling thread does not own it.
    bool Unlock();

private:
    void* Handle() const;

    std::unique_ptr<Plt_SharedMemory> mBlock;
    int32_t mLockDepth = 0; // locks taken through this object and not yet released
    uint32_t mOwner = 0;    // the thread that took them
};
