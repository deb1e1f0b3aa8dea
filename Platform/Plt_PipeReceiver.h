// The receive side of a pipe end (Plt_Pipe.h): takes one whole message per receive from the
// socket's frames. The messages of a packed frame after the first are staged for the receives
// that follow; with look-ahead, a receive that does not wait takes the frame behind the one it
// returns too and keeps it; a message in pieces whose rest has not come within the caller's time
// stays pending, what came of it kept, until it is whole or the connection ends. A frame that
// breaks the framing ends the connection for the sender too (Plt_PipeSendQueue::MarkBroken).
//
// One receiver at a time: the calls take the receiver's lock (Lock()) as their proof.
#pragma once

#include "Platform/Plt_PipeResult.h"

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class Plt_PipeCancel;
class Plt_PipeSendQueue;

class Plt_PipeReceiver
{
public:
    using Lock = std::unique_lock<std::mutex>;

    Plt_PipeReceiver(const Plt_PipeCancel& inCancel, Plt_PipeSendQueue& ioSend);
    Plt_PipeReceiver(const Plt_PipeReceiver&) = delete;
    Plt_PipeReceiver& operator=(const Plt_PipeReceiver&) = delete;

    Lock Take() { return Lock(mMutex); }

    // One message of the connection inFd into the buffer, waiting up to the time; with
    // inWaitFirst (an answer) it waits before it looks, in the receive itself, a slice at a
    // time. As Plt_Pipe::Receive.
    EPlt_PipeResult Receive(int inFd, void* outBuffer, size_t inCapacity, size_t& outSize,
                            uint32_t inMilliseconds, bool inWaitFirst, bool* outWaited,
                            Lock& inLock);
    // A new connection, or none: everything staged, ahead or pending is dropped.
    void Forget(Lock& inLock);
    // Whether messages of a packed frame or a frame received ahead wait, as the last receive or
    // forget left it: read without the lock, since a reader asks after every message.
    bool HasStaged() const { return mStaged.load(std::memory_order_acquire); }
    // Hands the packed frame's staged messages over, as the {uint32_t length, bytes} records they
    // came in and without looking at them: the frame's storage goes to ioRecords, whose own
    // storage (made the stage's size) stages the next frame, so that nothing is copied. They are
    // ioRecords[outHead, end); the result is the end, 0 when none are staged. A reader that walks
    // the records checks them as it goes.
    size_t TakeStagedRecords(std::vector<char>& ioRecords, size_t& outHead, Lock&);
    // Whether the next receive takes a message of a packed frame, from memory.
    bool HasPacked(Lock&) const { return mStageHead < mStageEnd; }
    void SetLookAhead(bool inLookAhead, Lock&) { mLookAhead = inLookAhead; }
    bool MayHaveMore(Lock&) const { return !mSeenEmpty; }

private:
    EPlt_PipeResult ReceiveFrom(int inFd, void* outBuffer, size_t inCapacity, size_t& outSize,
                                uint32_t inMilliseconds, bool inWaitFirst, bool* outWaited);
    void NoteStaged();
    bool TakeStaged(void* outBuffer, size_t inCapacity, size_t& outSize,
                    EPlt_PipeResult& outResult);
    void Unstage(void* outBuffer, size_t inCapacity, size_t inLength);
    EPlt_PipeResult TakePacked(void* outBuffer, size_t inCapacity, size_t inLength, bool inStaged,
                               size_t& outSize);
    EPlt_PipeResult TakePieces(int inFd, void* outBuffer, size_t inCapacity, size_t inTotal,
                               size_t inHeld, int64_t inDeadline, bool inMayWait, size_t& outSize);
    EPlt_PipeResult ResumePieces(int inFd, void* outBuffer, size_t inCapacity, int64_t inDeadline,
                                 bool inMayWait, size_t& outSize);
    EPlt_PipeResult KeepPieces(const void* inBuffer, size_t inHeld, size_t inTotal,
                               EPlt_PipeResult inResult, int inError);
    EPlt_PipeResult Broken(int inError);
    ssize_t NextFrame(int inFd, char& outKind, void* outBuffer, size_t inCapacity, void* outSpill,
                      size_t inSpill, bool inBlock);
    void AllowBlockingReceives(int inFd);

    const Plt_PipeCancel& mCancel;
    Plt_PipeSendQueue& mSend;
    std::mutex mMutex;
    // The messages of a packed frame that are still to be taken (mStage[mStageHead, mStageEnd)).
    std::vector<char> mStage;
    size_t mStageHead = 0;
    size_t mStageEnd = 0;
    bool mExpectPacked = false;     // the last frame was packed: the next goes into the stage
    bool mBlockingReceives = false; // the connection's socket blocks a receive that asks to
    // A frame received with the one before it (mAheadLength bytes with the kind; 0: none), and
    // whether the last receive saw the socket empty behind what it took.
    std::unique_ptr<char[]> mAhead;
    char mAheadKind = 0;
    size_t mAheadLength = 0;
    bool mSeenEmpty = false;
    bool mLookAhead = false;
    std::atomic<bool> mStaged{false}; // HasStaged, noted when a receive or a forget ends
    // A message in pieces whose rest has not come yet: what of it is held (all of it while it
    // fits the caller's buffer), and its length so far.
    std::vector<char> mPieces;
    size_t mPiecesLength = 0;
    bool mPiecesOpen = false;
};
