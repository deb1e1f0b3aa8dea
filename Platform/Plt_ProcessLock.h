// A named lock that belongs to a process, not to a thread: any thread of the holding process may
// release it, and it is released when the holding process ends, however it ends. Lock requests of
// one object do not exclude each other; two objects, in one process or in two, do. The name lasts
// while an object has it open: the last one to close it removes it.
#pragma once

#include "Corekit/Corekit_API.h"

#include <string>
#include <string_view>

class COREKIT_API Plt_ProcessLock
{
public:
    Plt_ProcessLock() = default;
    ~Plt_ProcessLock() { Close(); }
    Plt_ProcessLock(const Plt_ProcessLock&) = delete;
    Plt_ProcessLock& operator=(const Plt_ProcessLock&) = delete;

    // Opens the lock of the name in the runtime namespace, making it when missing; false with errno
    // set when it cannot.
    bool Open(std::string_view inName);
    // Waits without limit for the lock.
    bool Lock();
    // Takes the lock only when it is free now.
    bool TryLock();
    bool Unlock();
    // Releases the lock when held.
    void Close();
    bool IsOpen() const { return mFd >= 0; }

private:
    bool Set(short inType, bool inWait);

    int mFd = -1;
    std::string mFile; // in the runtime folder
};
