// The wire of the message pipes (Plt_Pipe.h): the frames on an AF_UNIX SOCK_SEQPACKET socket and
// the small clock and counter helpers that the pipe's parts share. Each frame starts with one
// byte that says what it carries.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Plt_PipeFrame
{
constexpr char kKindMessage = 'M';   // one whole message
constexpr char kKindPacked = 'P';    // whole messages, each {uint32_t length, bytes}
constexpr char kKindPiece = 'F';     // a piece of a message longer than a frame; more follow
constexpr char kKindLastPiece = 'L'; // the last piece of such a message
constexpr char kKindHello = 'H';     // server to a new client: {int32_t the server's read size}

// The longest packed frame (the receiver's staging buffer), and the longest frame of any kind:
// beyond it a message goes in pieces, so that the kernel never needs one huge block for it.
constexpr size_t kPackedMax = 16384;
constexpr size_t kFrameCap = 256 * 1024;

int64_t NowMs();
// The deadline of a wait of the time (-1: none), and the poll time-out left until it.
int64_t DeadlineOf(uint32_t inMilliseconds);
int TimeLeft(int64_t inDeadline);

// One frame, without waiting: the bytes sent with the kind byte, or -1 (errno).
ssize_t Send(int inFd, char inKind, const void* inData, size_t inSize);
// One frame into the buffer, and what does not fit there into the spill: its length with the
// kind byte (the whole length, even when cut), or 0 at the end of the connection, or -1 (errno).
// A blocking receive gives up after the socket's receive time-out (EAGAIN).
ssize_t Receive(int inFd, char& outKind, void* outBuffer, size_t inCapacity, void* outSpill,
                size_t inSpill, bool inBlock = false);
// A frame held in memory, handed out as Receive hands out one from the socket.
ssize_t Scatter(const char* inFrame, size_t inLength, void* outBuffer, size_t inCapacity,
                void* outSpill, size_t inSpill);

// The length word of a packed message at the offset.
inline uint32_t LengthAt(const char* inBytes, size_t inAt)
{
    uint32_t length;
    std::memcpy(&length, inBytes + inAt, sizeof length);
    return length;
}

// Copies one message's bytes. The commonest messages, a plain change notification (4 bytes) and
// a value of 4 bytes with its header, are copied without a call: a burst copies each of them.
inline void CopyMessage(void* outTo, const void* inFrom, size_t inSize)
{
    if (inSize == 4)
        std::memcpy(outTo, inFrom, 4);
    else if (inSize == 8)
        std::memcpy(outTo, inFrom, 8);
    else if (inSize > 0)
        std::memcpy(outTo, inFrom, inSize);
}

// An eventfd's count.
void SetCounter(int inFd);
void ClearCounter(int inFd);
void CloseFd(int& inOutFd);
} // namespace Plt_PipeFrame
