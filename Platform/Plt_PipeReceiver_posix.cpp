#include "Platform/Plt_PipeReceiver.h"

#include "Platform/Plt_PipeCancel.h"
#include "Platform/Plt_PipeFrame.h"
#include "Platform/Plt_PipeSendQueue.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

using namespace Plt_PipeFrame;

namespace
{
// An answer's receive blocks in the kernel at most this long before it looks at the cancel.
constexpr uint32_t kAnswerSliceMs = 20;
// The most pieces of a message that a receive which does not wait takes: a peer that keeps
// sending pieces does not keep it.
constexpr int kPiecesPerReceive = 16;
} // namespace

Plt_PipeReceiver::Plt_PipeReceiver(const Plt_PipeCancel& inCancel, Plt_PipeSendQueue& ioSend)
    : mCancel(inCancel), mSend(ioSend), mStage(kPackedMax)
{
}

EPlt_PipeResult Plt_PipeReceiver::Receive(int inFd, void* outBuffer, size_t inCapacity,
                                          size_t& outSize, uint32_t inMilliseconds,
                                          bool inWaitFirst, bool* outWaited, Lock&)
{
    const EPlt_PipeResult result =
        ReceiveFrom(inFd, outBuffer, inCapacity, outSize, inMilliseconds, inWaitFirst, outWaited);
    NoteStaged();
    return result;
}

void Plt_PipeReceiver::NoteStaged()
{
    mStaged.store(mStageHead < mStageEnd || mAheadLength > 0, std::memory_order_release);
}

EPlt_PipeResult Plt_PipeReceiver::ReceiveFrom(int inFd, void* outBuffer, size_t inCapacity,
                                              size_t& outSize, uint32_t inMilliseconds,
                                              bool inWaitFirst, bool* outWaited)
{
    const int fd = inFd;
    outSize = 0;
    if (outWaited)
        *outWaited = false;
    if (fd < 0)
    {
        errno = ENOTCONN;
        return ePlt_Pipe_Closed;
    }
    EPlt_PipeResult result;
    if (TakeStaged(outBuffer, inCapacity, outSize, result))
        return result;
    const int64_t deadline = DeadlineOf(inMilliseconds);
    if (mPiecesOpen)
        return ResumePieces(fd, outBuffer, inCapacity, deadline, inMilliseconds != 0, outSize);
    bool wait = inWaitFirst;
    for (;;)
    {
        bool block = false;
        if (wait)
        {
            if (outWaited)
                *outWaited = true;
            // An answer is waited for in the receive itself, which saves a system call per
            // answer: one slice at a time, so that a cancel is seen within a slice, and the last
            // stretch before the deadline by poll.
            if (inWaitFirst && (deadline < 0 || TimeLeft(deadline) >= int(kAnswerSliceMs)))
            {
                if (mCancel.IsSet())
                {
                    errno = ECANCELED;
                    return ePlt_Pipe_Cancelled;
                }
                block = true;
                AllowBlockingReceives(fd);
            }
            else if (EPlt_PipeResult waited = mCancel.WaitFor(fd, POLLIN, deadline);
                     waited != ePlt_Pipe_Ok)
                return waited;
        }
        // Behind a packed frame the next is likely packed too: it is received into the stage
        // first, where its messages are taken from, rather than into the caller's buffer and
        // copied there; a frame of another kind is then moved into the caller's buffer.
        const bool stageFirst = mExpectPacked && !block && !mLookAhead;
        char kind = 0;
        const ssize_t n =
            stageFirst
                ? NextFrame(fd, kind, mStage.data(), mStage.size(), outBuffer, inCapacity, false)
                : NextFrame(fd, kind, outBuffer, inCapacity, mStage.data(), mStage.size(), block);
        if (n > 0)
        {
            const size_t length = static_cast<size_t>(n - 1);
            mExpectPacked = kind == kKindPacked;
            if (stageFirst && kind != kKindPacked)
                Unstage(outBuffer, inCapacity, length);
            switch (kind)
            {
            case kKindMessage:
                outSize = length;
                if (length <= inCapacity)
                    return ePlt_Pipe_Ok;
                errno = EMSGSIZE;
                return ePlt_Pipe_TooLong;
            case kKindPacked:
                return TakePacked(outBuffer, inCapacity, length, stageFirst, outSize);
            case kKindPiece:
                return TakePieces(fd, outBuffer, inCapacity, length, std::min(length, inCapacity),
                                  deadline, inMilliseconds != 0, outSize);
            case kKindLastPiece:
                return Broken(EPROTO); // the end of a message that never began
            default:
                continue; // a frame of a kind we do not read here
            }
        }
        if (n == 0)
            return Broken(EPIPE);
        if (errno == ECONNRESET)
            continue; // the peer left with unread data of its own; what it sent is still here
        if (errno != EAGAIN)
            return Broken(errno);
        if (inMilliseconds == 0)
        {
            errno = EAGAIN;
            return ePlt_Pipe_Pending;
        }
        wait = true;
    }
}

// The next message of a packed frame (under the receive lock); false when none is staged.
bool Plt_PipeReceiver::TakeStaged(void* outBuffer, size_t inCapacity, size_t& outSize,
                                  EPlt_PipeResult& outResult)
{
    if (mStageHead >= mStageEnd)
        return false;
    uint32_t length = 0;
    if (mStageEnd - mStageHead >= sizeof length)
        std::memcpy(&length, mStage.data() + mStageHead, sizeof length);
    if (mStageEnd - mStageHead < sizeof length + size_t{length})
    {
        outResult = Broken(EPROTO);
        return true;
    }
    const char* body = mStage.data() + mStageHead + sizeof length;
    mStageHead += sizeof length + length;
    outSize = length;
    if (length > inCapacity)
    {
        errno = EMSGSIZE;
        outResult = ePlt_Pipe_TooLong;
        return true;
    }
    if (length > 0)
        std::memcpy(outBuffer, body, length);
    outResult = ePlt_Pipe_Ok;
    return true;
}

size_t Plt_PipeReceiver::TakeStagedRecords(std::vector<char>& ioRecords, size_t& outHead, Lock&)
{
    if (mStageHead >= mStageEnd)
        return 0;
    ioRecords.resize(mStage.size());
    ioRecords.swap(mStage);
    outHead = mStageHead;
    const size_t end = mStageEnd;
    mStageHead = mStageEnd = 0;
    NoteStaged();
    return end;
}

// A frame of inLength bytes received into the stage first (its start) and the caller's buffer
// (the rest), but not packed: moves what the caller's buffer holds of it there, in its order.
void Plt_PipeReceiver::Unstage(void* outBuffer, size_t inCapacity, size_t inLength)
{
    char* buffer = static_cast<char*>(outBuffer);
    const size_t held = std::min(inLength, inCapacity);
    const size_t staged = std::min(held, mStage.size());
    if (held > staged)
        std::memmove(buffer + staged, buffer, held - staged);
    if (staged > 0)
        std::memcpy(buffer, mStage.data(), staged);
}

// A packed frame of inLength bytes has arrived, in the stage (inStaged) or with its start in the
// caller's buffer and the rest in the stage: gathers it in the stage and takes its first message.
EPlt_PipeResult Plt_PipeReceiver::TakePacked(void* outBuffer, size_t inCapacity, size_t inLength,
                                             bool inStaged, size_t& outSize)
{
    // A packed frame holds one message at least, and fits the staging buffer.
    if (inLength < sizeof(uint32_t) || inLength > mStage.size())
        return Broken(EPROTO);
    const size_t inBuffer = inStaged ? 0 : std::min(inLength, inCapacity);
    if (inLength > inBuffer && inBuffer > 0)
        std::memmove(mStage.data() + inBuffer, mStage.data(), inLength - inBuffer);
    if (inBuffer > 0)
        std::memcpy(mStage.data(), outBuffer, inBuffer);
    mStageHead = 0;
    mStageEnd = inLength;
    EPlt_PipeResult result = ePlt_Pipe_Closed;
    TakeStaged(outBuffer, inCapacity, outSize, result);
    return result;
}

// A message in pieces has begun: inTotal bytes of it have come, of which the first inHeld are in
// the caller's buffer (all while they fit). Takes the next pieces as they come, each after the
// last in the buffer, until the last piece; a message that outgrows the buffer is read to its end
// and dropped. The rest is waited for only as long as the caller waits for a message (inMayWait,
// up to the deadline): otherwise what came is kept and the message stays pending, for a later
// receive (also after kPiecesPerReceive pieces).
EPlt_PipeResult Plt_PipeReceiver::TakePieces(int inFd, void* outBuffer, size_t inCapacity,
                                             size_t inTotal, size_t inHeld, int64_t inDeadline,
                                             bool inMayWait, size_t& outSize)
{
    size_t total = inTotal;
    size_t held = inHeld;
    bool last = false;
    for (int pieces = 0; !last; ++pieces)
    {
        if (!inMayWait && pieces == kPiecesPerReceive)
            return KeepPieces(outBuffer, held, total, ePlt_Pipe_Pending, EAGAIN);
        const bool fits = held == total && total <= inCapacity;
        const size_t room = fits ? inCapacity - total : 0;
        char kind = 0;
        const ssize_t n =
            NextFrame(inFd, kind, fits ? static_cast<char*>(outBuffer) + total : nullptr, room,
                      mStage.data(), mStage.size(), false);
        if (n > 0 && (kind == kKindPiece || kind == kKindLastPiece))
        {
            const size_t piece = static_cast<size_t>(n - 1);
            held += fits ? std::min(piece, room) : 0;
            total += piece;
            last = kind == kKindLastPiece;
            continue;
        }
        if (n >= 0)
            return Broken(n == 0 ? EPIPE : EPROTO); // the end, or a frame inside the message
        if (errno == ECONNRESET)
            continue;
        if (errno != EAGAIN)
            return Broken(errno);
        const EPlt_PipeResult waited =
            inMayWait ? mCancel.WaitFor(inFd, POLLIN, inDeadline) : ePlt_Pipe_Pending;
        if (waited != ePlt_Pipe_Ok)
            return KeepPieces(outBuffer, held, total, waited,
                              waited == ePlt_Pipe_Pending ? EAGAIN : errno);
    }
    mPiecesOpen = false;
    mPieces.clear();
    outSize = total;
    if (held == total && total <= inCapacity)
        return ePlt_Pipe_Ok;
    errno = EMSGSIZE;
    return ePlt_Pipe_TooLong;
}

// Keeps what came of a message whose rest has not come yet (inHeld bytes of its inTotal).
EPlt_PipeResult Plt_PipeReceiver::KeepPieces(const void* inBuffer, size_t inHeld, size_t inTotal,
                                             EPlt_PipeResult inResult, int inError)
{
    const char* bytes = static_cast<const char*>(inBuffer);
    mPieces.assign(bytes, bytes + inHeld);
    mPiecesLength = inTotal;
    mPiecesOpen = true;
    errno = inError;
    return inResult;
}

// Goes on with a pending message in pieces: what came of it goes into the caller's buffer.
EPlt_PipeResult Plt_PipeReceiver::ResumePieces(int inFd, void* outBuffer, size_t inCapacity,
                                               int64_t inDeadline, bool inMayWait, size_t& outSize)
{
    const size_t held = std::min(mPieces.size(), inCapacity);
    if (held > 0)
        std::memcpy(outBuffer, mPieces.data(), held);
    return TakePieces(inFd, outBuffer, inCapacity, mPiecesLength, held, inDeadline, inMayWait,
                      outSize);
}

// The next frame (under the receive lock): the one received ahead, if any, else one from the
// socket. With look-ahead, a receive that does not wait takes a second frame with the first when
// one is there, and keeps it ahead: a reader that got one message then knows, without asking the
// socket again, whether another waited behind it.
ssize_t Plt_PipeReceiver::NextFrame(int inFd, char& outKind, void* outBuffer, size_t inCapacity,
                                    void* outSpill, size_t inSpill, bool inBlock)
{
    if (mAheadLength > 0)
    {
        const size_t length = mAheadLength - 1;
        mAheadLength = 0;
        outKind = mAheadKind;
        return Scatter(mAhead.get(), length, outBuffer, inCapacity, outSpill, inSpill);
    }
    mSeenEmpty = false;
    if (inBlock || !mLookAhead)
        return Plt_PipeFrame::Receive(inFd, outKind, outBuffer, inCapacity, outSpill, inSpill,
                                      inBlock);
    if (!mAhead)
        mAhead.reset(new char[kFrameCap]); // any frame fits; pages are touched only as used
    iovec first[3] = {{&outKind, 1}, {outBuffer, inCapacity}, {outSpill, inSpill}};
    iovec second[2] = {{&mAheadKind, 1}, {mAhead.get(), kFrameCap}};
    mmsghdr frames[2]{};
    frames[0].msg_hdr.msg_iov = first;
    frames[0].msg_hdr.msg_iovlen = 3;
    frames[1].msg_hdr.msg_iov = second;
    frames[1].msg_hdr.msg_iovlen = 2;
    int count;
    do
        count = recvmmsg(inFd, frames, 2, MSG_DONTWAIT | MSG_TRUNC | MSG_CMSG_CLOEXEC, nullptr);
    while (count < 0 && errno == EINTR);
    if (count <= 0)
        return count;
    // A second frame of no bytes is the end of the connection, which the socket tells again.
    if (count == 2 && frames[1].msg_len > 0)
        mAheadLength = frames[1].msg_len;
    mSeenEmpty = count == 1 && frames[0].msg_len > 0;
    return static_cast<ssize_t>(frames[0].msg_len);
}

// Every call but the receive of an answer says MSG_DONTWAIT; that one blocks, a slice at a time.
// The socket is made so at the first such receive of a connection (under the receive lock):
// most connections never ask for an answer.
void Plt_PipeReceiver::AllowBlockingReceives(int inFd)
{
    if (mBlockingReceives)
        return;
    const timeval slice = {0, kAnswerSliceMs * 1000};
    setsockopt(inFd, SOL_SOCKET, SO_RCVTIMEO, &slice, sizeof slice);
    // The socket was made non-blocking and with no other status flag.
    fcntl(inFd, F_SETFL, 0);
    mBlockingReceives = true;
}

// The peer has gone, or broke the framing: the connection is over for senders too.
EPlt_PipeResult Plt_PipeReceiver::Broken(int inError)
{
    mSend.MarkBroken(inError);
    mStageHead = mStageEnd = 0;
    mExpectPacked = false;
    mAheadLength = 0;
    mPiecesOpen = false;
    errno = inError;
    return ePlt_Pipe_Closed;
}

void Plt_PipeReceiver::Forget(Lock&)
{
    mStageHead = mStageEnd = 0;
    mExpectPacked = false;
    mAheadLength = 0;
    mSeenEmpty = false;
    mBlockingReceives = false;
    mPiecesOpen = false;
    mPieces.clear();
    mPieces.shrink_to_fit();
    NoteStaged();
}
