#include "Platform/Plt_Mutex.h"

#include "Platform/Plt_SharedMemory.h"
#include "Platform/Plt_Thread.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace
{
// The layout of the shared object; the size is fixed so that every build agrees on it.
struct Plt_MutexBlock
{
    pthread_mutex_t mMutex;
};
static_assert(sizeof(Plt_MutexBlock) == 40, "pthread_mutex_t of x86-64 and arm64 glibc");

struct Plt_MutexInit
{
    bool mOwned;
};

// The blocks of mutexes closed while a running thread held them. Their views stay until the
// process ends, as that thread's robust-mutex list points into them; their names go with their
// last holder all the same: at the close, or at the normal end when another process held them at
// the close and let them go since.
struct Plt_KeptBlocks
{
    std::mutex mLock;
    std::vector<Plt_SharedMemory*> mBlocks;
};

Plt_KeptBlocks& KeptBlocks()
{
    // Never destroyed: mutexes may be closed by static destructors that run after the end's turn.
    static auto* sKept = new Plt_KeptBlocks;
    return *sKept;
}

void RemoveKeptNames()
{
    Plt_KeptBlocks& kept = KeptBlocks();
    std::lock_guard<std::mutex> lock(kept.mLock);
    for (Plt_SharedMemory* block : kept.mBlocks)
        block->RemoveNameIfLast();
}

void Keep(std::unique_ptr<Plt_SharedMemory> inBlock)
{
    Plt_KeptBlocks& kept = KeptBlocks();
    std::lock_guard<std::mutex> lock(kept.mLock);
    [[maybe_unused]] static const bool sAtEnd = std::atexit(RemoveKeptNames) == 0;
    inBlock->RemoveNameIfLast();
    kept.mBlocks.push_back(inBlock.release());
}

bool IsRunning(uint32_t inThread)
{
    return inThread != 0 &&
           (tgkill(getpid(), static_cast<pid_t>(inThread), 0) == 0 || errno == EPERM);
}

bool InitMutex(uint8_t* inUserData, void* inContext)
{
    auto* block = reinterpret_cast<Plt_MutexBlock*>(inUserData);
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    int rc = pthread_mutex_init(&block->mMutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
    if (rc == 0 && static_cast<Plt_MutexInit*>(inContext)->mOwned)
        rc = pthread_mutex_lock(&block->mMutex);
    errno = rc;
    return rc == 0;
}
} // namespace

Plt_Mutex::Plt_Mutex() : mBlock(std::make_unique<Plt_SharedMemory>()) {}

Plt_Mutex::~Plt_Mutex()
{
    Close();
}

bool Plt_Mutex::Create(std::string_view inName, bool inInitiallyOwned, bool& outExisted)
{
    Close();
    Plt_MutexInit init{inInitiallyOwned};
    if (!mBlock->CreateObject(ePlt_ObjectKind_Mutex, inName, sizeof(Plt_MutexBlock), outExisted,
                              InitMutex, &init))
        return false;
    mLockDepth = !outExisted && inInitiallyOwned ? 1 : 0;
    mOwner = mLockDepth > 0 ? Plt_GetCurrentThreadID() : 0;
    return true;
}

bool Plt_Mutex::Open(std::string_view inName)
{
    Close();
    if (!mBlock->OpenObject(ePlt_ObjectKind_Mutex, inName, false))
        return false;
    if (mBlock->UserSize() < sizeof(Plt_MutexBlock))
    {
        mBlock->Close();
        errno = EPROTO;
        return false;
    }
    return true;
}

void Plt_Mutex::Close()
{
    // Unmapping a robust mutex that a running thread holds would leave that thread's robust
    // list pointing into nothing; like a kernel mutex it stays owned, and is abandoned when the
    // thread ends. A thread that has ended holds nothing any more.
    if (mLockDepth > 0 && IsRunning(mOwner))
    {
        Keep(std::exchange(mBlock, std::make_unique<Plt_SharedMemory>()));
        mLockDepth = 0;
        return;
    }
    mLockDepth = 0;
    mBlock->Close();
}

bool Plt_Mutex::IsOpen() const
{
    return mBlock->IsOpen();
}

void* Plt_Mutex::Handle() const
{
    return mBlock->IsOpen() ? &reinterpret_cast<Plt_MutexBlock*>(mBlock->UserData())->mMutex
                            : nullptr;
}

EPlt_Lock Plt_Mutex::Lock(uint32_t inMilliseconds)
{
    auto* mutex = static_cast<pthread_mutex_t*>(Handle());
    if (!mutex)
    {
        errno = EBADF;
        return ePlt_Lock_Error;
    }
    int rc;
    if (inMilliseconds == kPlt_Infinite)
        rc = pthread_mutex_lock(mutex);
    else
    {
        timespec until;
        clock_gettime(CLOCK_MONOTONIC, &until);
        until.tv_sec += inMilliseconds / 1000;
        until.tv_nsec += long(inMilliseconds % 1000) * 1000000;
        if (until.tv_nsec >= 1000000000)
        {
            until.tv_sec += 1;
            until.tv_nsec -= 1000000000;
        }
        rc = pthread_mutex_clocklock(mutex, CLOCK_MONOTONIC, &until);
    }
    switch (rc)
    {
    case 0:
        if (mLockDepth++ == 0)
            mOwner = Plt_GetCurrentThreadID();
        return ePlt_Lock_Acquired;
    case EOWNERDEAD:
        // Its owner ended while holding it: it is ours now, and usable again; the locks that
        // owner took through this object went with it.
        pthread_mutex_consistent(mutex);
        mLockDepth = 1;
        mOwner = Plt_GetCurrentThreadID();
        return ePlt_Lock_Abandoned;
    case ETIMEDOUT:
        return ePlt_Lock_Timeout;
    default:
        errno = rc;
        return ePlt_Lock_Error;
    }
}

bool Plt_Mutex::Unlock()
{
    auto* mutex = static_cast<pthread_mutex_t*>(Handle());
    int rc = mutex ? pthread_mutex_unlock(mutex) : EBADF;
    if (rc != 0)
    {
        errno = rc;
        return false;
    }
    if (mLockDepth > 0)
        --mLockDepth;
    return true;
}
