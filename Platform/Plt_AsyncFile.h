// Overlapped file transfers: a read, write or flush is started on a file handle and either
// completes at once (the data is in the page cache) or goes on in the platform's I/O thread while
// the caller's thread stays free; its manual-reset event is set when it ends, so that an event
// manager can wait on it beside everything else.
#pragma once

#include "Corekit/Corekit_API.h"
#include "Platform/Plt_Event.h"
#include "Platform/Plt_File.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace Plt_AsyncFile
{
// The last error of a start that left its transfer outstanding.
COREKIT_API extern const uint32_t cErrorIoPending;

// One transfer's record: its event (created by Init), its file offset and, once it has ended,
// its outcome. A record serves one transfer at a time and must outlive it.
class COREKIT_API Overlapped
{
public:
    Overlapped() = default;
    ~Overlapped();
    Overlapped(const Overlapped&) = delete;
    Overlapped& operator=(const Overlapped&) = delete;

    // Creates the event, unsignalled; false with the last error on failure.
    bool Init();
    Plt_Waitable Waitable() const { return mEvent.Waitable(); }
    bool IsOutstanding() const { return mState.load(std::memory_order_acquire) == cQueued; }

    uint64_t mOffset = 0;

    // Filled for the I/O thread; not for callers.
    enum : int32_t
    {
        cIdle,
        cQueued,
    };
    Plt_Event mEvent;
    std::atomic<int32_t> mState{cIdle};
    uint32_t mDone = 0;  // bytes transferred so far
    uint32_t mError = 0; // the system error that ended it, 0 for success
};

// Start a transfer of inCount bytes at the record's offset. True: it completed at once, with
// outBytes transferred (fewer than asked only at the end of the file). False with the last error
// cErrorIoPending: it goes on; GetResult tells its outcome once the event is set. False with any
// other error: it failed. The buffer must stay valid until the transfer has ended.
COREKIT_API bool Read(Plt_File::Handle inHandle, void* outBuffer, uint32_t inCount,
                      Overlapped& ioOverlapped, uint32_t& outBytes);
COREKIT_API bool Write(Plt_File::Handle inHandle, const void* inData, uint32_t inCount,
                       Overlapped& ioOverlapped, uint32_t& outBytes);
// Writes the data and size of each file through to the disk (their times may follow later), in
// threads of their own, so that reads and writes go on meanwhile: every file's write-back is
// started first, then the files are waited for several at once, so that the file system commits
// them together; always outstanding. Its error is that of the first file in the list that failed,
// and its count the number of files before that one (all of them when none failed).
COREKIT_API void FlushFiles(std::vector<std::string> inPaths, Overlapped& ioOverlapped);

// The outcome of the record's last transfer, waiting for its end when inWait (else false with
// cErrorIoPending while it goes on); false with the transfer's error when it failed, outBytes
// then telling what it had done before it failed.
COREKIT_API bool GetResult(Overlapped& ioOverlapped, uint32_t& outBytes, bool inWait);
// Ends the record's transfer: one not begun is dropped, one under way is waited for (a single
// read or write of at most a buffer, or the flushes of the files under way, the rest of the batch
// being left). Either way its event is set. Afterwards the record and its buffer are free again.
COREKIT_API void Cancel(Overlapped& ioOverlapped);
} // namespace Plt_AsyncFile
