#include "Platform/Plt_Pipe.h"

#include "Platform/Plt_Runtime.h"

#include <linux/sockios.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <system_error>

namespace
{
// The framing byte before the caller's bytes.
constexpr char kKindMessage = 'M';
constexpr char kKindHello = 'H'; // server to a new client: {int32_t the server's read size}
constexpr int kBacklog = 4;
constexpr int kFlushPollMs = 1;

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

// The poll time-out left until the deadline (-1: none).
int TimeLeft(int64_t inDeadline)
{
    if (inDeadline < 0)
        return -1;
    int64_t left = inDeadline - NowMs();
    return left > 0 ? static_cast<int>(left > INT32_MAX ? INT32_MAX : left) : 0;
}

bool MakeSockAddr(const std::string& inAddress, sockaddr_un& outAddr, socklen_t& outLength)
{
    std::memset(&outAddr, 0, sizeof outAddr);
    outAddr.sun_family = AF_UNIX;
    // An abstract name: a leading 0 byte, then the bytes of the address.
    if (inAddress.empty() || inAddress.size() + 1 > sizeof outAddr.sun_path)
    {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(outAddr.sun_path + 1, inAddress.data(), inAddress.size());
    outLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + inAddress.size());
    return true;
}

// False (errno EACCES) when the peer runs as another user.
bool CheckPeer(int inFd, Plt_PipePeer* outPeer)
{
    ucred cred{};
    socklen_t length = sizeof cred;
    if (getsockopt(inFd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
        return false;
    if (outPeer)
    {
        outPeer->mPid = cred.pid;
        outPeer->mUid = cred.uid;
    }
    if (cred.uid != geteuid())
    {
        errno = EACCES;
        return false;
    }
    return true;
}

ssize_t SendFrame(int inFd, char inKind, const void* inData, size_t inSize)
{
    iovec parts[2] = {{&inKind, 1}, {const_cast<void*>(inData), inSize}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = inSize > 0 ? 2 : 1;
    ssize_t sent;
    do
        sent = sendmsg(inFd, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent;
}

// One frame: its length with the framing byte (the whole length, even when cut), or 0 at the end
// of the connection, or -1 (errno).
ssize_t ReceiveFrame(int inFd, char& outKind, void* outBuffer, size_t inCapacity, bool& outCut)
{
    iovec parts[2] = {{&outKind, 1}, {outBuffer, inCapacity}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = inCapacity > 0 ? 2 : 1;
    ssize_t received;
    do
        received = recvmsg(inFd, &message, MSG_DONTWAIT | MSG_TRUNC | MSG_CMSG_CLOEXEC);
    while (received < 0 && errno == EINTR);
    outCut = (message.msg_flags & MSG_TRUNC) != 0;
    return received;
}

void SetCounter(int inFd)
{
    uint64_t one = 1;
    ssize_t ignored = write(inFd, &one, sizeof one);
    (void)ignored;
}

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
    inOutFd = -1;
}

void EpollAdd(int inEpoll, int inFd)
{
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = inFd;
    epoll_ctl(inEpoll, EPOLL_CTL_ADD, inFd, &event);
}

void EpollRemove(int inEpoll, int inFd)
{
    epoll_ctl(inEpoll, EPOLL_CTL_DEL, inFd, nullptr);
}
} // namespace

std::string Plt_Pipe::Address(std::string_view inName)
{
    std::string address = Plt_RuntimeFolder::ShmName(ePlt_ObjectKind_Pipe, inName);
    if (address.size() + 1 > sizeof(sockaddr_un::sun_path))
    {
        errno = ENAMETOOLONG;
        return {};
    }
    return address;
}

Plt_Pipe::Plt_Pipe()
{
    mEpoll = epoll_create1(EPOLL_CLOEXEC);
    mEvent = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    mCancelFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    mDrainWake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (mEpoll < 0 || mEvent < 0 || mCancelFd < 0 || mDrainWake < 0)
    {
        int failure = errno;
        CloseFd(mEpoll);
        CloseFd(mEvent);
        CloseFd(mCancelFd);
        CloseFd(mDrainWake);
        errno = failure;
        return;
    }
    EpollAdd(mEpoll, mEvent);
}

Plt_Pipe::~Plt_Pipe()
{
    Disconnect();
    CloseFd(mListen);
    CloseFd(mEpoll);
    CloseFd(mEvent);
    CloseFd(mCancelFd);
    CloseFd(mDrainWake);
}

bool Plt_Pipe::Listen(const std::string& inAddress, int32_t inReadSize, int32_t inWriteSize)
{
    std::lock_guard state(mStateLock);
    sockaddr_un addr;
    socklen_t length;
    if (!IsValid() || mListen >= 0 || mConn.load() >= 0)
    {
        errno = IsValid() ? EISCONN : EBADF;
        return false;
    }
    if (!MakeSockAddr(inAddress, addr, length))
        return false;
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), length) != 0 || listen(fd, kBacklog) != 0)
    {
        int failure = errno;
        close(fd);
        errno = failure;
        return false;
    }
    mListen = fd;
    mReadSize = inReadSize;
    mWriteSize = inWriteSize;
    EpollAdd(mEpoll, mListen);
    return true;
}

EPlt_PipeResult Plt_Pipe::Accept(uint32_t inMilliseconds, Plt_PipePeer* outRefused)
{
    const int64_t deadline = DeadlineOf(inMilliseconds);
    for (;;)
    {
        EPlt_PipeResult result;
        if (TakeClient(outRefused, result))
            return result;
        // Wait without holding the state lock, so that the end can be disconnected meanwhile.
        result = WaitFor(mListen, POLLIN, deadline);
        if (result != ePlt_Pipe_Ok)
            return result == ePlt_Pipe_Timeout && inMilliseconds == 0 ? ePlt_Pipe_Pending : result;
    }
}

// True when the attempt decided the result; false when no client waits.
bool Plt_Pipe::TakeClient(Plt_PipePeer* outRefused, EPlt_PipeResult& outResult)
{
    std::lock_guard state(mStateLock);
    outResult = ePlt_Pipe_Error;
    if (mListen < 0 || mConn.load() >= 0)
    {
        errno = mListen < 0 ? EBADF : EISCONN;
        return true;
    }
    for (;;)
    {
        int fd = accept4(mListen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
        {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return errno != EAGAIN;
        }
        if (!CheckPeer(fd, outRefused))
        {
            int failure = errno;
            close(fd);
            errno = failure;
            outResult = failure == EACCES ? ePlt_Pipe_Refused : ePlt_Pipe_Error;
            return true;
        }
        // A client that gave up before we took it is gone already: the greeting fails.
        int32_t readSize = mReadSize;
        if (SendFrame(fd, kKindHello, &readSize, sizeof readSize) < 0)
        {
            close(fd);
            continue;
        }
        if (!Install(fd, static_cast<size_t>(mWriteSize > 0 ? mWriteSize : 0)))
            return true;
        EpollRemove(mEpoll, mListen);
        outResult = ePlt_Pipe_Ok;
        return true;
    }
}

EPlt_PipeResult Plt_Pipe::Connect(const std::string& inAddress, uint32_t inMilliseconds)
{
    std::lock_guard state(mStateLock);
    sockaddr_un addr;
    socklen_t length;
    if (!IsValid() || mConn.load() >= 0 || mListen >= 0)
    {
        errno = IsValid() ? EISCONN : EBADF;
        return ePlt_Pipe_Error;
    }
    if (!MakeSockAddr(inAddress, addr, length))
        return ePlt_Pipe_Error;
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return ePlt_Pipe_Error;
    auto fail = [fd](EPlt_PipeResult inResult, int inError)
    {
        close(fd);
        errno = inError;
        return inResult;
    };
    int rc;
    do
        rc = connect(fd, reinterpret_cast<sockaddr*>(&addr), length);
    while (rc != 0 && errno == EINTR);
    if (rc != 0)
    {
        if (errno == ECONNREFUSED || errno == ENOENT)
            return fail(ePlt_Pipe_Pending, ECONNREFUSED);
        if (errno == EAGAIN)
            return fail(ePlt_Pipe_Pending, EBUSY);
        return fail(ePlt_Pipe_Error, errno);
    }
    if (!CheckPeer(fd, nullptr))
        return fail(errno == EACCES ? ePlt_Pipe_Refused : ePlt_Pipe_Error, errno);

    // Connected once the server has taken us and told us the size of its read buffer.
    const int64_t deadline = DeadlineOf(inMilliseconds);
    for (;;)
    {
        char kind = 0;
        int32_t readSize = 0;
        bool cut = false;
        ssize_t n = ReceiveFrame(fd, kind, &readSize, sizeof readSize, cut);
        if (n == 1 + ssize_t(sizeof readSize) && kind == kKindHello)
        {
            if (!Install(fd, static_cast<size_t>(readSize > 0 ? readSize : 0)))
                return fail(ePlt_Pipe_Error, errno);
            return ePlt_Pipe_Ok;
        }
        if (n == 0 || (n < 0 && errno != EAGAIN))
            return fail(ePlt_Pipe_Pending, EBUSY); // the server closed us: it has a client
        if (n > 0)
            return fail(ePlt_Pipe_Error, EPROTO);
        pollfd fds[2] = {{fd, POLLIN, 0}, {mCancelFd, POLLIN, 0}};
        int ready = poll(fds, 2, TimeLeft(deadline));
        if (ready < 0 && errno != EINTR)
            return fail(ePlt_Pipe_Error, errno);
        if (fds[1].revents)
            return fail(ePlt_Pipe_Cancelled, ECANCELED);
        if (ready == 0)
            return fail(ePlt_Pipe_Pending, ETIMEDOUT);
    }
}

// Makes inFd the connection (called under the state lock); false (errno) when its thread failed.
bool Plt_Pipe::Install(int inFd, size_t inCapacity)
{
    {
        std::lock_guard queue(mQueueLock);
        mQueue.clear();
        mQueueHead = 0;
        mQueuedBytes = 0;
        mCapacity = inCapacity;
        mBrokenError = 0;
    }
    ClearCounter(mDrainWake);
    mStopDrain = false;
    {
        std::unique_lock use(mUse);
        mConn = inFd;
    }
    try
    {
        mDrainer = std::thread(&Plt_Pipe::DrainLoop, this);
    }
    catch (const std::system_error& inError)
    {
        std::unique_lock use(mUse);
        mConn = -1;
        close(inFd);
        errno = inError.code().value();
        return false;
    }
    EpollAdd(mEpoll, inFd);
    return true;
}

void Plt_Pipe::Disconnect()
{
    std::lock_guard state(mStateLock);
    int fd = mConn.load();
    if (fd < 0)
        return;
    // Wake everything that waits in this end: senders on the queue, receivers and flushers on
    // the socket, then the drain thread.
    MarkBroken(EPIPE);
    shutdown(fd, SHUT_RDWR);
    mStopDrain = true;
    SetCounter(mDrainWake);
    if (mDrainer.joinable())
        mDrainer.join();
    EpollRemove(mEpoll, fd);
    {
        std::unique_lock use(mUse);
        mConn = -1;
        close(fd);
    }
    {
        std::lock_guard queue(mQueueLock);
        mQueue.clear();
        mQueueHead = 0;
        mQueuedBytes = 0;
    }
    if (mListen >= 0)
        EpollAdd(mEpoll, mListen);
}

EPlt_PipeResult Plt_Pipe::Send(const void* inData, size_t inSize, uint32_t inMilliseconds)
{
    std::shared_lock use(mUse);
    if (mConn.load() < 0)
    {
        errno = ENOTCONN;
        return ePlt_Pipe_Closed;
    }
    std::unique_lock queue(mQueueLock);
    if (mBrokenError != 0)
    {
        errno = mBrokenError;
        return ePlt_Pipe_Closed;
    }
    if (mQueueHead == mQueue.size())
    {
        int failure = 0;
        if (SendNow(inData, inSize, failure))
            return ePlt_Pipe_Ok;
        if (failure != EAGAIN)
        {
            if (failure == EMSGSIZE)
            {
                errno = failure;
                return ePlt_Pipe_Error;
            }
            MarkBroken(failure);
            errno = failure;
            return ePlt_Pipe_Closed;
        }
    }
    else
    {
        const auto until =
            inMilliseconds == kPlt_Infinite
                ? std::chrono::steady_clock::time_point::max()
                : std::chrono::steady_clock::now() + std::chrono::milliseconds(inMilliseconds);
        auto full = [&]
        {
            return mQueueHead != mQueue.size() && mQueuedBytes + inSize > mCapacity;
        };
        while (full() && mBrokenError == 0 && !mCancelled.load())
        {
            if (mRoom.wait_until(queue, until) == std::cv_status::timeout && full() &&
                mBrokenError == 0 && !mCancelled.load())
            {
                errno = ETIMEDOUT;
                return ePlt_Pipe_Timeout;
            }
        }
        if (mBrokenError != 0)
        {
            errno = mBrokenError;
            return ePlt_Pipe_Closed;
        }
        if (full())
        {
            errno = ECANCELED;
            return ePlt_Pipe_Cancelled;
        }
    }
    // Compact when the sent part has grown to half the storage.
    if (mQueueHead > 0 && mQueueHead * 2 >= mQueue.size())
    {
        mQueue.erase(mQueue.begin(), mQueue.begin() + static_cast<ptrdiff_t>(mQueueHead));
        mQueueHead = 0;
    }
    const bool wasEmpty = mQueueHead == mQueue.size();
    uint32_t length = static_cast<uint32_t>(inSize);
    const char* lengthBytes = reinterpret_cast<const char*>(&length);
    mQueue.insert(mQueue.end(), lengthBytes, lengthBytes + sizeof length);
    mQueue.insert(mQueue.end(), static_cast<const char*>(inData),
                  static_cast<const char*>(inData) + inSize);
    mQueuedBytes += inSize;
    if (wasEmpty)
        SetCounter(mDrainWake);
    return ePlt_Pipe_Ok;
}

// Under the queue lock.
bool Plt_Pipe::SendNow(const void* inData, size_t inSize, int& outError)
{
    if (SendFrame(mConn.load(), kKindMessage, inData, inSize) >= 0)
        return true;
    outError = errno;
    return false;
}

// Under the queue lock: sends from the head of the queue until the socket is full.
void Plt_Pipe::PushQueue()
{
    bool sentAny = false;
    while (mQueueHead < mQueue.size() && mBrokenError == 0)
    {
        uint32_t length;
        std::memcpy(&length, mQueue.data() + mQueueHead, sizeof length);
        int failure = 0;
        if (!SendNow(mQueue.data() + mQueueHead + sizeof length, length, failure))
        {
            if (failure != EAGAIN)
                MarkBroken(failure);
            break;
        }
        mQueueHead += sizeof length + length;
        mQueuedBytes -= length;
        sentAny = true;
    }
    if (mQueueHead == mQueue.size())
    {
        mQueue.clear();
        mQueueHead = 0;
    }
    if (sentAny)
        mRoom.notify_all();
}

// Under the queue lock (or before the drain thread runs).
void Plt_Pipe::MarkBroken(int inError)
{
    if (mBrokenError == 0)
        mBrokenError = inError != 0 ? inError : EPIPE;
    mRoom.notify_all();
}

void Plt_Pipe::DrainLoop()
{
    const int fd = mConn.load();
    for (;;)
    {
        bool pending;
        {
            std::lock_guard queue(mQueueLock);
            pending = mQueueHead < mQueue.size() && mBrokenError == 0;
        }
        pollfd fds[3] = {
            {mDrainWake, POLLIN, 0}, {pending ? fd : -1, POLLOUT, 0}, {mListen, POLLIN, 0}};
        if (poll(fds, 3, -1) < 0 && errno != EINTR)
            return;
        if (fds[0].revents)
        {
            ClearCounter(mDrainWake);
            if (mStopDrain.load())
                return;
        }
        if (fds[1].revents)
        {
            std::lock_guard queue(mQueueLock);
            PushQueue();
        }
        if (fds[2].revents)
            RefuseWaitingClients();
    }
}

// While a client is connected, any other is closed at once: it learns that the pipe is busy.
void Plt_Pipe::RefuseWaitingClients()
{
    int fd;
    while ((fd = accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC)) >= 0 || errno == EINTR ||
           errno == ECONNABORTED)
    {
        if (fd >= 0)
            close(fd);
    }
}

EPlt_PipeResult Plt_Pipe::Receive(void* outBuffer, size_t inCapacity, size_t& outSize,
                                  uint32_t inMilliseconds)
{
    std::shared_lock use(mUse);
    const int fd = mConn.load();
    outSize = 0;
    if (fd < 0)
    {
        errno = ENOTCONN;
        return ePlt_Pipe_Closed;
    }
    const int64_t deadline = DeadlineOf(inMilliseconds);
    for (;;)
    {
        char kind = 0;
        bool cut = false;
        ssize_t n = ReceiveFrame(fd, kind, outBuffer, inCapacity, cut);
        if (n > 0 && kind == kKindMessage)
        {
            outSize = static_cast<size_t>(n - 1);
            if (cut)
            {
                errno = EMSGSIZE;
                return ePlt_Pipe_TooLong;
            }
            return ePlt_Pipe_Ok;
        }
        if (n > 0)
            continue; // a frame of a kind we do not read here
        if (n == 0 || errno != EAGAIN)
        {
            int failure = n == 0 ? EPIPE : errno;
            {
                std::lock_guard queue(mQueueLock);
                MarkBroken(failure);
            }
            errno = failure;
            return ePlt_Pipe_Closed;
        }
        if (inMilliseconds == 0)
        {
            errno = EAGAIN;
            return ePlt_Pipe_Pending;
        }
        EPlt_PipeResult waited = WaitFor(fd, POLLIN, deadline);
        if (waited != ePlt_Pipe_Ok)
            return waited;
    }
}

// Waits until the descriptor is ready, the cancel is set or the deadline passes.
EPlt_PipeResult Plt_Pipe::WaitFor(int inFd, short inEvents, int64_t inDeadline)
{
    if (inFd < 0)
    {
        errno = EBADF;
        return ePlt_Pipe_Error;
    }
    for (;;)
    {
        pollfd fds[2] = {{inFd, inEvents, 0}, {mCancelFd, POLLIN, 0}};
        int ready = poll(fds, 2, TimeLeft(inDeadline));
        if (ready < 0)
        {
            if (errno == EINTR)
                continue;
            return ePlt_Pipe_Error;
        }
        if (fds[1].revents)
        {
            errno = ECANCELED;
            return ePlt_Pipe_Cancelled;
        }
        if (fds[0].revents)
            return ePlt_Pipe_Ok;
        if (ready == 0)
        {
            errno = ETIMEDOUT;
            return ePlt_Pipe_Timeout;
        }
    }
}

EPlt_PipeResult Plt_Pipe::Flush(uint32_t inMilliseconds)
{
    std::shared_lock use(mUse);
    const int fd = mConn.load();
    if (fd < 0)
    {
        errno = ENOTCONN;
        return ePlt_Pipe_Closed;
    }
    const int64_t deadline = DeadlineOf(inMilliseconds);
    for (;;)
    {
        {
            std::lock_guard queue(mQueueLock);
            if (mBrokenError != 0)
            {
                errno = mBrokenError;
                return ePlt_Pipe_Closed;
            }
            // The kernel counts what it holds for the peer until the peer has taken it.
            int unread = 0;
            if (mQueueHead == mQueue.size() && ioctl(fd, SIOCOUTQ, &unread) == 0 && unread == 0)
                return ePlt_Pipe_Ok;
        }
        if (mCancelled.load())
        {
            errno = ECANCELED;
            return ePlt_Pipe_Cancelled;
        }
        int left = TimeLeft(deadline);
        if (left == 0)
        {
            errno = ETIMEDOUT;
            return ePlt_Pipe_Timeout;
        }
        // Nothing signals the peer's reading: look again shortly, or when the peer goes.
        pollfd fds[2] = {{fd, POLLRDHUP, 0}, {mCancelFd, POLLIN, 0}};
        int ready = poll(fds, 2, left < 0 || left > kFlushPollMs ? kFlushPollMs : left);
        if (ready > 0 && (fds[0].revents & (POLLHUP | POLLRDHUP | POLLERR)))
        {
            std::lock_guard queue(mQueueLock);
            MarkBroken(EPIPE);
        }
    }
}

void Plt_Pipe::SetCancel(bool inCancel)
{
    mCancelled = inCancel;
    if (inCancel)
        SetCounter(mCancelFd);
    else
        ClearCounter(mCancelFd);
    // A sender waiting for room looks at the flag again.
    std::lock_guard queue(mQueueLock);
    mRoom.notify_all();
}

bool Plt_Pipe::Pause(uint32_t inMilliseconds)
{
    pollfd cancel{mCancelFd, POLLIN, 0};
    int64_t deadline = DeadlineOf(inMilliseconds);
    int ready;
    while ((ready = poll(&cancel, 1, TimeLeft(deadline))) < 0 && errno == EINTR)
    {
    }
    return ready <= 0;
}

void Plt_Pipe::SetEvent()
{
    SetCounter(mEvent);
}

void Plt_Pipe::ResetEvent()
{
    ClearCounter(mEvent);
}
