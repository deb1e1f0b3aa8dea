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

// Waits for the write-back of a batch of files from several threads at once: the file system then
// commits its journal (and flushes the disk's cache) once for all the files that wait together,
// where waiting for one file after the other pays a commit for each.
class FlushWaiters
{
public:
    static FlushWaiters& Get()
    {
        // Never destroyed, like the workers that call it.
        static FlushWaiters* sWaiters = new FlushWaiters;
        return *sWaiters;
    }

    // Waits for each open file (a negative descriptor is passed over) until inStop is set, with
    // the calling thread as one of the waiters; ioErrors[i] is file i's error, 0 once it is on the
    // disk, ECANCELED when inStop came first.
    void WaitAll(const std::vector<int>& inFiles, std::vector<int>& ioErrors,
                 const std::atomic<bool>& inStop)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mFiles = &inFiles;
            mErrors = &ioErrors;
            mStop = &inStop;
            mNext = 0;
            mBusy = 0;
            ++mBatch;
        }
        mWake.notify_all();
        std::unique_lock<std::mutex> lock(mMutex);
        WaitWhileAny(lock);
        mEnded.wait(lock, [this] { return mBusy == 0; });
        mFiles = nullptr;
    }

private:
    static constexpr int cHelpers = 7;

    FlushWaiters()
    {
        for (int i = 0; i < cHelpers; ++i)
            std::thread([this] { Loop(); }).detach();
    }

    void Loop()
    {
        uint64_t served = 0;
        std::unique_lock<std::mutex> lock(mMutex);
        for (;;)
        {
            mWake.wait(lock, [&] { return mFiles && mBatch != served; });
            served = mBatch;
            WaitWhileAny(lock);
        }
    }

    // Takes the batch's next file and waits for it, unlocked, until none is left.
    void WaitWhileAny(std::unique_lock<std::mutex>& ioLock)
    {
        while (mFiles && mNext < mFiles->size())
        {
            const size_t at = mNext++;
            const int file = (*mFiles)[at];
            if (file < 0)
                continue;
            std::vector<int>& errors = *mErrors;
            const std::atomic<bool>& stop = *mStop;
            ++mBusy;
            ioLock.unlock();
            const int error = stop.load(std::memory_order_relaxed) ? ECANCELED
                              : fdatasync(file) == 0               ? 0
                                                                   : errno;
            ioLock.lock();
            errors[at] = error;
            if (--mBusy == 0)
                mEnded.notify_all();
        }
    }

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mEnded;
    const std::vector<int>* mFiles = nullptr;
    std::vector<int>* mErrors = nullptr;
    const std::atomic<bool>* mStop = nullptr;
    size_t mNext = 0;
    int mBusy = 0;
    uint64_t mBatch = 0;
};

// Writes a batch of files through to the disk: every file's write-back is started first, so that
// the disk takes them together, then they are waited for together. The error is the first file's
// (in the batch's order) that failed.
void FlushBatch(const std::vector<std::string>& inPaths, Plt_AsyncFile::Overlapped& ioOverlapped,
                const std::atomic<bool>& inStop)
{
    std::vector<int> files;
    std::vector<int> errors;
    files.reserve(inPaths.size());
    errors.reserve(inPaths.size());
    for (const std::string& path : inPaths)
    {
        const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        errors.push_back(file < 0 ? errno : 0);
        if (file >= 0)
            sync_file_range(file, 0, 0, SYNC_FILE_RANGE_WRITE);
        files.push_back(file);
    }
    FlushWaiters::Get().WaitAll(files, errors, inStop);
    for (size_t i = 0; i < files.size(); ++i)
    {
        if (errors[i] && !ioOverlapped.mError)
        {
            ioOverlapped.mError = static_cast<uint32_t>(errors[i]);
            ioOverlapped.mDone = static_cast<uint32_t>(i);
        }
        if (files[i] >= 0)
            close(files[i]);
    }
    if (!ioOverlapped.mError)
        ioOverlapped.mDone = static_cast<uint32_t>(files.size());
}

// Moves what is left of a read or write, blocking; the record's count grows as it goes.
void RunTransfer(const AsyncRequest& inRequest, const std::atomic<bool>& inStop)
{
    Plt_AsyncFile::Overlapped& overlapped = *inRequest.mOverlapped;
    if (inRequest.mKind == EAsyncKind::FlushFiles)
        return FlushBatch(inRequest.mPaths, overlapped, inStop);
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
        // A flush leaves the files it has not begun to wait for.
        mStopRunning.store(true, std::memory_order_relaxed);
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
                mStopRunning.store(false, std::memory_order_relaxed);
            }
            RunTransfer(request, mStopRunning);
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
    std::atomic<bool> mStopRunning{false};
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
    outBytes = ioOverlapped.mDone;
    if (ioOverlapped.mError)
    {
        errno = static_cast<int>(ioOverlapped.mError);
        return false;
    }
    return true;
}

void Plt_AsyncFile::Cancel(Overlapped& ioOverlapped)
{
    if (ioOverlapped.IsOutstanding())
        if (!AsyncWorker::Get(EAsyncKind::Read).Cancel(ioOverlapped))
            AsyncWorker::Get(EAsyncKind::FlushFiles).Cancel(ioOverlapped);
}
