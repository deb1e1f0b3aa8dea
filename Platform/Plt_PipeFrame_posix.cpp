/*
 * Moves single frames between memory and a socket without joining kind byte and payload in a
 * buffer first, and turns wait times into deadlines on the monotonic clock, which changes of the
 * wall clock do not move.
 */
#include "Platform/Plt_PipeFrame.h"

#include "Platform/Plt_Wait.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>

namespace Plt_PipeFrame
{
int64_t NowMs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int64_t DeadlineOf(uint32_t inMilliseconds)
{
    return inMilliseconds == kPlt_Infinite ? -1 : NowMs() + inMilliseconds;
}

// With a deadline of 5200, 50 is left at 5150 and 0 from 5200 on, which makes poll look once
// without waiting; -1 makes it wait without limit.
int TimeLeft(int64_t inDeadline)
{
    if (inDeadline < 0)
        return -1;
    int64_t left = inDeadline - NowMs();
    return left > 0 ? static_cast<int>(left > INT32_MAX ? INT32_MAX : left) : 0;
}

ssize_t Send(int inFd, char inKind, const void* inData, size_t inSize)
{
    iovec parts[2] = {{&inKind, 1}, {const_cast<void*>(inData), inSize}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = inSize > 0 ? 2 : 1;
    ssize_t sent;
    // A full socket gives EAGAIN, and a peer that has gone gives EPIPE rather than a SIGPIPE.
    do
        sent = sendmsg(inFd, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent;
}

ssize_t Receive(int inFd, char& outKind, void* outBuffer, size_t inCapacity, void* outSpill,
                size_t inSpill, bool inBlock)
{
    iovec parts[3] = {{&outKind, 1}, {outBuffer, inCapacity}, {outSpill, inSpill}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = 3;
    ssize_t received;
    // MSG_TRUNC makes the result the frame's real length. An empty message still counts 1 for its
    // kind, which keeps it apart from the 0 of an ended connection.
    do
        received =
            recvmsg(inFd, &message, (inBlock ? 0 : MSG_DONTWAIT) | MSG_TRUNC | MSG_CMSG_CLOEXEC);
    while (received < 0 && errno == EINTR);
    return received;
}

ssize_t Scatter(const char* inFrame, size_t inLength, void* outBuffer, size_t inCapacity,
                void* outSpill, size_t inSpill)
{
    const size_t first = std::min(inLength, inCapacity);
    if (first > 0)
        std::memcpy(outBuffer, inFrame, first);
    const size_t second = std::min(inLength - first, inSpill);
    if (second > 0)
        std::memcpy(outSpill, inFrame + first, second);
    // As from the socket, the kind byte counts and so do bytes that fitted nowhere: 10 bytes into
    // room for 4 and 3 copy 7 and return 11.
    return static_cast<ssize_t>(inLength + 1);
}

void SetCounter(int inFd)
{
    uint64_t one = 1;
    ssize_t ignored = write(inFd, &one, sizeof one);
    (void)ignored;
}

// One read takes the whole count, however many sets came before.
void ClearCounter(int inFd)
{
    uint64_t count;
    ssize_t ignored = read(inFd, &count, sizeof count);
    (void)ignored;
}

void CloseFd(int& inOutFd)
{
    if (inOutFd >= 0)
        close(inOutFd);
    // A second call then does nothing, rather than closing a reused number.
    inOutFd = -1;
}
} // namespace Plt_PipeFrame
