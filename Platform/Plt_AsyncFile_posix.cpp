// Transfers that the page cache cannot serve at once go to one I/O thread of the process, in the
// order they were started; the starting thread never blocks on the disk.
#include "Platform/Plt_AsyncFile.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

const uint32_t Plt_AsyncFile::cErrorIoPending = EINPROGRESS;

namespace
{
enum class EAsyncKind
{
    Read,
    Write,
    Flush,
};

struct AsyncRequest
{
    Plt_AsyncFile::Overlapped* mOverlapped;
    int mFd;
    char* mBuffer;
    uint32_t mCount;
    EAsyncKind mKind;
};

// Moves what is left of a read or write, blocking; the record's count grows as it goes.
void RunTransfer(const AsyncRequest& inRequest)
{
    Plt_AsyncFile::Overlapped& overlapped = *inRequest.mOverlapped;
    if (inRequest.mKind == EAsyncKind::Flush)
    {
        overlapped.mError = fdatasync(inRequest.mFd) == 0 ? 0 : static_cast<uint32_t>(errno);
        return;
    }
    while (overlapped.mDone < inRequest.mCount)
    {
        char* at = inRequest.mBuffer + overlapped.mDone;
        const size_t left = inRequest.mCount - overlapped.mDone;
        const off_t offset = static_cast<off_t>(overlapped.mOffset + overlapped.mDone);
        const ssize_t count = inRequest.mKind == EAsyncKind::Read
                                  ? pread(inRequest.mFd, at, left, offset)
                                  : pwrite(inRequest.mFd, at, left, offset);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
        {
            overlapped.mError = static_cast<uint32_t>(errno);
            return;
        }
        if (count == 0)
        {
            // The end of the file for a read; a write that moves nothing will not move more.
            if (inRequest.mKind == EAsyncKind::Write)
                overlapped.mError = ENOSPC;
            return;
        }
        overlapped.mDone += static_cast<uint32_t>(count);
    }
}

class AsyncWorker
{
public:
    static AsyncWorker& Get()
    {
        // Never destroyed: transfers may still end while the program's statics go.
        static AsyncWorker* sWorker = new AsyncWorker;
        return *sWorker;
    }

    void Queue(const AsyncRequest& inRequest)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mQueue.push_back(inRequest);
        mWake.notify_one();
    }

    void Cancel(Plt_AsyncFile::Overlapped& ioOverlapped)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        for (auto it = mQueue.begin(); it != mQueue.end(); ++it)
            if (it->mOverlapped == &ioOverlapped)
            {
                mQueue.erase(it);
                ioOverlapped.mError = ECANCELED;
                ioOverlapped.mState.store(Plt_AsyncFile::Overlapped::cIdle,
                                          std::memory_order_release);
                return;
            }
        mEnded.wait(lock, [&] { return mRunning != &ioOverlapped; });
    }

private:
    AsyncWorker() : mThread([this] { Loop(); }) { mThread.detach(); }

    void Loop()
    {
        for (;;)
        {
            AsyncRequest request;
            {
                std::unique_lock<std::mutex> lock(mMutex);
                mWake.wait(lock, [this] { return !mQueue.empty(); });
                request = mQueue.front();
                mQueue.pop_front();
                mRunning = request.mOverlapped;
            }
            RunTransfer(request);
            {
                std::lock_guard<std::mutex> lock(mMutex);
                request.mOverlapped->mState.store(Plt_AsyncFile::Overlapped::cIdle,
                                                  std::memory_order_release);
                request.mOverlapped->mEvent.Set();
                mRunning = nullptr;
            }
            mEnded.notify_all();
        }
    }

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mEnded;
    std::deque<AsyncRequest> mQueue;
    Plt_AsyncFile::Overlapped* mRunning = nullptr;
    std::thread mThread;
};

// Tries the transfer without blocking on the disk; what the cache could not serve is queued.
bool Start(int inFd, char* inBuffer, uint32_t inCount, EAsyncKind inKind,
           Plt_AsyncFile::Overlapped& ioOverlapped, uint32_t& outBytes)
{
    outBytes = 0;
    ioOverlapped.mDone = 0;
    ioOverlapped.mError = 0;
    bool mustWait = inKind == EAsyncKind::Flush;
    while (!mustWait && ioOverlapped.mDone < inCount)
    {
        iovec piece{inBuffer + ioOverlapped.mDone, inCount - ioOverlapped.mDone};
        const off_t offset = static_cast<off_t>(ioOverlapped.mOffset + ioOverlapped.mDone);
        const ssize_t count = inKind == EAsyncKind::Read
                                  ? preadv2(inFd, &piece, 1, offset, RWF_NOWAIT)
                                  : pwritev2(inFd, &piece, 1, offset, RWF_NOWAIT);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && errno != EAGAIN && errno != EOPNOTSUPP)
            return false;
        if (count == 0 && inKind == EAsyncKind::Read)
            break; // the end of the file
        // The disk must be waited for (or the file system cannot tell without waiting).
        mustWait = count <= 0;
        if (!mustWait)
            ioOverlapped.mDone += static_cast<uint32_t>(count);
    }
    if (!mustWait)
    {
        outBytes = ioOverlapped.mDone;
        return true;
    }
    ioOverlapped.mEvent.Reset();
    ioOverlapped.mState.store(Plt_AsyncFile::Overlapped::cQueued, std::memory_order_release);
    AsyncWorker::Get().Queue({&ioOverlapped, inFd, inBuffer, inCount, inKind});
    errno = static_cast<int>(Plt_AsyncFile::cErrorIoPending);
    return false;
}
} // namespace

Plt_AsyncFile::Overlapped::~Overlapped()
{
    Cancel(*this);
}

bool Plt_AsyncFile::Overlapped::Init()
{
    return mEvent.CreateUnnamed(true, false);
}

bool Plt_AsyncFile::Read(Plt_File::Handle inHandle, void* outBuffer, uint32_t inCount,
                         Overlapped& ioOverlapped, uint32_t& outBytes)
{
    return Start(inHandle, static_cast<char*>(outBuffer), inCount, EAsyncKind::Read, ioOverlapped,
                 outBytes);
}

bool Plt_AsyncFile::Write(Plt_File::Handle inHandle, const void* inData, uint32_t inCount,
                          Overlapped& ioOverlapped, uint32_t& outBytes)
{
    return Start(inHandle, const_cast<char*>(static_cast<const char*>(inData)), inCount,
                 EAsyncKind::Write, ioOverlapped, outBytes);
}

bool Plt_AsyncFile::Flush(Plt_File::Handle inHandle, Overlapped& ioOverlapped)
{
    uint32_t bytes = 0;
    return Start(inHandle, nullptr, 0, EAsyncKind::Flush, ioOverlapped, bytes);
}

bool Plt_AsyncFile::GetResult(Overlapped& ioOverlapped, uint32_t& outBytes, bool inWait)
{
    outBytes = 0;
    while (ioOverlapped.IsOutstanding())
    {
        if (!inWait)
        {
            errno = static_cast<int>(cErrorIoPending);
            return false;
        }
        ioOverlapped.mEvent.Wait(kPlt_Infinite);
    }
    if (ioOverlapped.mError)
    {
        errno = static_cast<int>(ioOverlapped.mError);
        return false;
    }
    outBytes = ioOverlapped.mDone;
    return true;
}

void Plt_AsyncFile::Cancel(Overlapped& ioOverlapped)
{
    if (ioOverlapped.IsOutstanding())
        AsyncWorker::Get().Cancel(ioOverlapped);
}
