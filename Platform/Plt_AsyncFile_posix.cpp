// Transfers that the page cache cannot serve at once go to one I/O thread of the process, in the
// order they were started; the starting thread never blocks on the disk.
#include "Platform/Plt_AsyncFile.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

const uint32_t Plt_AsyncFile::cErrorIoPending = EINPROGRESS;

namespace
{
enum class EAsyncKind
{
    Read,
    Write,
    FlushFiles,
};

struct AsyncRequest
{
    Plt_AsyncFile::Overlapped* mOverlapped;
    int mFd;
    char* mBuffer;
    uint32_t mCount;
    EAsyncKind mKind;
    std::vector<std::string> mPaths; // of a flush
};

// Moves what is left of a read or write, blocking; the record's count grows as it goes.
void RunTransfer(const AsyncRequest& inRequest)
{
    Plt_AsyncFile::Overlapped& overlapped = *inRequest.mOverlapped;
    if (inRequest.mKind == EAsyncKind::FlushFiles)
    {
        // Every file's write-back is started first, so that the disk takes them together and
        // one journal commit covers the batch; each file is then waited for in turn, and is on
        // the disk when its wait ends.
        std::vector<std::pair<int, int>> files; // descriptor, or -1 and why
        files.reserve(inRequest.mPaths.size());
        for (const std::string& path : inRequest.mPaths)
        {
            const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            const int failure = file < 0 ? errno : 0;
            if (file >= 0)
                sync_file_range(file, 0, 0, SYNC_FILE_RANGE_WRITE);
            files.emplace_back(file, failure);
        }
        for (const auto& [file, failure] : files)
        {
            const int error = file < 0 ? failure : fdatasync(file) == 0 ? 0 : errno;
            if (error && !overlapped.mError)
                overlapped.mError = static_cast<uint32_t>(error);
            if (file >= 0)
                close(file);
        }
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
    // The thread of reads and writes, and the one of flushes: a flush that waits for the disk
    // holds up no transfer.
    static AsyncWorker& Get(EAsyncKind inKind)
    {
        // Never destroyed: transfers may still end while the program's statics go.
        static AsyncWorker* sTransfers = new AsyncWorker;
        static AsyncWorker* sFlushes = new AsyncWorker;
        return inKind == EAsyncKind::FlushFiles ? *sFlushes : *sTransfers;
    }

    void Queue(AsyncRequest inRequest)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mQueue.push_back(std::move(inRequest));
        mWake.notify_one();
    }

    // True when the record's transfer was found (queued or under way) and has ended.
    bool Cancel(Plt_AsyncFile::Overlapped& ioOverlapped)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        for (auto it = mQueue.begin(); it != mQueue.end(); ++it)
            if (it->mOverlapped == &ioOverlapped)
            {
                mQueue.erase(it);
                ioOverlapped.mError = ECANCELED;
                ioOverlapped.mState.store(Plt_AsyncFile::Overlapped::cIdle,
                                          std::memory_order_release);
                // A dropped transfer has ended too: whoever waits for its event wakes.
                ioOverlapped.mEvent.Set();
                return true;
            }
        if (mRunning != &ioOverlapped)
            return false;
        mEnded.wait(lock, [&] { return mRunning != &ioOverlapped; });
        return true;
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
                request = std::move(mQueue.front());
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

void QueueRequest(AsyncRequest inRequest)
{
    Plt_AsyncFile::Overlapped& overlapped = *inRequest.mOverlapped;
    overlapped.mEvent.Reset();
    overlapped.mState.store(Plt_AsyncFile::Overlapped::cQueued, std::memory_order_release);
    AsyncWorker::Get(inRequest.mKind).Queue(std::move(inRequest));
}

// Tries the transfer without blocking on the disk; what the cache could not serve is queued.
bool Start(int inFd, char* inBuffer, uint32_t inCount, EAsyncKind inKind,
           Plt_AsyncFile::Overlapped& ioOverlapped, uint32_t& outBytes)
{
    outBytes = 0;
    ioOverlapped.mDone = 0;
    ioOverlapped.mError = 0;
    bool mustWait = false;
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
    QueueRequest({&ioOverlapped, inFd, inBuffer, inCount, inKind, {}});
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

void Plt_AsyncFile::FlushFiles(std::vector<std::string> inPaths, Overlapped& ioOverlapped)
{
    ioOverlapped.mDone = 0;
    ioOverlapped.mError = 0;
    QueueRequest({&ioOverlapped, -1, nullptr, 0, EAsyncKind::FlushFiles, std::move(inPaths)});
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
        if (!AsyncWorker::Get(EAsyncKind::Read).Cancel(ioOverlapped))
            AsyncWorker::Get(EAsyncKind::FlushFiles).Cancel(ioOverlapped);
}
