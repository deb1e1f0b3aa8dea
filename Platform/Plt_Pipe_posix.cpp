#include "Platform/Plt_Pipe.h"

#include "Platform/Plt_Runtime.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

namespace
{
// The frame's first byte.
constexpr char kKindMessage = 'M';   // one whole message
constexpr char kKindPacked = 'P';    // whole messages, each {uint32_t length, bytes}
constexpr char kKindPiece = 'F';     // a piece of a message longer than a frame; more follow
constexpr char kKindLastPiece = 'L'; // the last piece of such a message
constexpr char kKindHello = 'H';     // server to a new client: {int32_t the server's read size}
constexpr int kBacklog = 4;
constexpr int kFlushPollMs = 1;
// The longest packed frame (the receiver's staging buffer), and the longest frame of any kind:
// beyond it a message goes in pieces, so that the kernel never needs one huge block for it.
constexpr size_t kPackedMax = 16384;
constexpr size_t kFrameCap = 256 * 1024;
// The kernel refuses a frame longer than its send buffer less this.
constexpr size_t kKernelReserve = 32;
// An answer's receive blocks in the kernel at most this long before it looks at the cancel.
constexpr uint32_t kAnswerSliceMs = 20;
// The most pieces of a message that a receive which does not wait takes: a peer that keeps
// sending pieces does not keep it.
constexpr int kPiecesPerReceive = 16;

std::atomic<size_t> sSocketBufferLimit{0};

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

// The address of a socket file for bind and connect. A path too long for a socket address is
// reached through a descriptor of its folder, which the object holds until it goes.
class SocketFile
{
public:
    SocketFile() = default;
    ~SocketFile()
    {
        if (mFolder >= 0)
            close(mFolder);
    }
    SocketFile(const SocketFile&) = delete;
    SocketFile& operator=(const SocketFile&) = delete;

    // False (errno) when the path is not a file in a folder or its folder cannot be reached.
    bool Make(const std::string& inPath)
    {
        std::memset(&mAddr, 0, sizeof mAddr);
        mAddr.sun_family = AF_UNIX;
        const size_t slash = inPath.rfind('/');
        if (inPath.empty() || slash == std::string::npos || slash + 1 == inPath.size())
        {
            errno = EINVAL;
            return false;
        }
        std::string path = inPath;
        if (path.size() + 1 > sizeof mAddr.sun_path)
        {
            mFolder = open(inPath.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (mFolder < 0)
                return false;
            path = "/proc/self/fd/" + std::to_string(mFolder) + inPath.substr(slash);
            if (path.size() + 1 > sizeof mAddr.sun_path)
            {
                errno = ENAMETOOLONG;
                return false;
            }
        }
        std::memcpy(mAddr.sun_path, path.c_str(), path.size() + 1);
        mLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
        return true;
    }
    const sockaddr* Addr() const { return reinterpret_cast<const sockaddr*>(&mAddr); }
    socklen_t Length() const { return mLength; }

private:
    sockaddr_un mAddr{};
    socklen_t mLength = 0;
    int mFolder = -1;
};

// The lock that a server holds beside its socket file while it listens.
std::string LockPathOf(const std::string& inSocketPath)
{
    return inSocketPath + ".lock";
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

// One frame into the buffer, and what does not fit there into the spill: its length with the
// kind byte (the whole length, even when cut), or 0 at the end of the connection, or -1 (errno).
// A blocking receive gives up after the socket's receive time-out (EAGAIN).
ssize_t ReceiveFrame(int inFd, char& outKind, void* outBuffer, size_t inCapacity, void* outSpill,
                     size_t inSpill, bool inBlock = false)
{
    iovec parts[3] = {{&outKind, 1}, {outBuffer, inCapacity}, {outSpill, inSpill}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = 3;
    ssize_t received;
    do
        received =
            recvmsg(inFd, &message, (inBlock ? 0 : MSG_DONTWAIT) | MSG_TRUNC | MSG_CMSG_CLOEXEC);
    while (received < 0 && errno == EINTR);
    return received;
}

// A frame held in memory, handed out as ReceiveFrame hands out one from the socket: into the
// buffer, the rest into the spill, and its whole length with the kind byte as the result.
ssize_t ScatterFrame(const char* inFrame, size_t inLength, void* outBuffer, size_t inCapacity,
                     void* outSpill, size_t inSpill)
{
    const size_t first = std::min(inLength, inCapacity);
    if (first > 0)
        std::memcpy(outBuffer, inFrame, first);
    const size_t second = std::min(inLength - first, inSpill);
    if (second > 0)
        std::memcpy(outSpill, inFrame + first, second);
    return static_cast<ssize_t>(inLength + 1);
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

uint32_t LengthAt(const std::vector<char>& inQueue, size_t inAt)
{
    uint32_t length;
    std::memcpy(&length, inQueue.data() + inAt, sizeof length);
    return length;
}

int SendBufferOf(int inFd)
{
    int size = 0;
    socklen_t length = sizeof size;
    return getsockopt(inFd, SOL_SOCKET, SO_SNDBUF, &size, &length) == 0 ? size : 0;
}

// Sizes the socket's send buffer so that a message of the declared size goes in one frame,
// where the system allows it (the kernel doubles what it is asked for); never makes it smaller.
// The longest frame the socket then takes.
size_t SizeSendBuffer(int inFd, size_t inDeclared)
{
    const size_t limit = sSocketBufferLimit.load();
    size_t wanted = inDeclared + 1 + kKernelReserve + 1024;
    if (limit > 0 && wanted > limit)
        wanted = limit;
    size_t buffer = static_cast<size_t>(SendBufferOf(inFd));
    if (buffer < wanted && wanted / 2 < size_t(INT32_MAX))
    {
        const int ask = static_cast<int>(wanted / 2 + 1);
        setsockopt(inFd, SOL_SOCKET, SO_SNDBUF, &ask, sizeof ask);
        // Beyond the system's maximum only a privileged process may go.
        if (static_cast<size_t>(SendBufferOf(inFd)) < wanted)
            setsockopt(inFd, SOL_SOCKET, SO_SNDBUFFORCE, &ask, sizeof ask);
        buffer = static_cast<size_t>(SendBufferOf(inFd));
    }
    if (limit > 0 && buffer > limit)
        buffer = limit;
    const size_t frame = buffer > kKernelReserve + 64 ? buffer - kKernelReserve : 64;
    return frame < kFrameCap ? frame : kFrameCap;
}

// Every pipe of the process, so that a normal exit delivers their queues.
struct LivePipes
{
    std::mutex mLock;
    std::vector<Plt_Pipe*> mPipes;
    std::atomic<Plt_Pipe::UndeliveredReport> mReport{nullptr};
    pid_t mPid = getpid();
};

LivePipes& Live()
{
    // Never destroyed: pipes may end after any static destructor.
    static LivePipes* sLive = new LivePipes;
    return *sLive;
}
} // namespace

// Runs at a normal exit, before the static objects are destroyed: every queue is delivered,
// while the pipes' threads still run.
struct Plt_PipeExit
{
    static void DeliverAll()
    {
        LivePipes& live = Live();
        if (live.mPid != getpid())
            return; // a forked child: the queues and their threads are the parent's
        std::lock_guard lock(live.mLock);
        for (Plt_Pipe* pipe : live.mPipes)
        {
            const size_t lost = pipe->Deliver();
            Plt_Pipe::UndeliveredReport report = live.mReport.load();
            if (lost > 0 && report)
                report(pipe->mName, lost);
        }
    }
};

void Plt_Pipe::SetUndeliveredReport(UndeliveredReport inReport)
{
    Live().mReport = inReport;
}

void Plt_Pipe::SetName(const std::string& inName)
{
    std::lock_guard lock(Live().mLock);
    mName = inName;
}

void Plt_Pipe::LimitSocketBuffer(size_t inBytes)
{
    sSocketBufferLimit = inBytes;
}

std::string Plt_Pipe::Address(std::string_view inName)
{
    const std::string file = Plt_RuntimeFolder::FileName(ePlt_ObjectKind_Pipe, inName);
    if (file.empty())
        return {};
    Plt_RuntimeFolder folder;
    if (!folder.Open())
        return {};
    return folder.Path() + "/" + file;
}

void Plt_Pipe::SetDeliveryWait(uint32_t inMilliseconds)
{
    QueueLock queue(mQueueLock);
    mLeastDeliverWait = inMilliseconds;
}

Plt_Pipe::Plt_Pipe() : mStage(kPackedMax)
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
    static std::once_flag sAtExit;
    std::call_once(sAtExit, [] { std::atexit(Plt_PipeExit::DeliverAll); });
    LivePipes& live = Live();
    std::lock_guard lock(live.mLock);
    live.mPipes.push_back(this);
}

Plt_Pipe::~Plt_Pipe()
{
    if (IsValid())
    {
        LivePipes& live = Live();
        std::lock_guard lock(live.mLock);
        live.mPipes.erase(std::find(live.mPipes.begin(), live.mPipes.end(), this));
    }
    Disconnect();
    if (mDrainer.joinable())
    {
        {
            QueueLock queue(mQueueLock);
            mStopDrain = true;
        }
        SetCounter(mDrainWake);
        mDrainer.join();
    }
    if (mListen >= 0)
        unlink(mListenPath.c_str()); // while the lock is held: no new server has taken the name
    CloseFd(mListen);
    CloseFd(mListenLock);
    CloseFd(mListenWatch);
    CloseFd(mEpoll);
    CloseFd(mEvent);
    CloseFd(mCancelFd);
    CloseFd(mDrainWake);
}

bool Plt_Pipe::Listen(const std::string& inAddress, int32_t inReadSize, int32_t inWriteSize)
{
    std::lock_guard state(mStateLock);
    if (!IsValid() || mListen >= 0 || mConn.load() >= 0)
    {
        errno = IsValid() ? EISCONN : EBADF;
        return false;
    }
    SocketFile file;
    if (!file.Make(inAddress))
        return false;
    // The lock tells a live server from a file that one which has ended left behind.
    const std::string lockPath = LockPathOf(inAddress);
    const int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0)
        return false;
    if (const int failure = Plt_CheckOwner(lock))
        return Plt_FailClosing(lock, failure);
    if (flock(lock, LOCK_EX | LOCK_NB) != 0)
        return Plt_FailClosing(lock, errno == EWOULDBLOCK ? EADDRINUSE : errno);
    if (unlink(inAddress.c_str()) != 0 && errno != ENOENT)
        return Plt_FailClosing(lock, errno);
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Plt_FailClosing(lock, errno);
    if (bind(fd, file.Addr(), file.Length()) != 0 || listen(fd, kBacklog) != 0)
    {
        const int failure = errno;
        close(fd);
        unlink(inAddress.c_str());
        return Plt_FailClosing(lock, failure);
    }
    // The drain thread's watch of the listening socket: armed while a client is connected, so
    // that a second one is turned away, and never woken otherwise.
    const int watch = epoll_create1(EPOLL_CLOEXEC);
    epoll_event disarmed{};
    disarmed.data.fd = fd;
    if (watch < 0 || epoll_ctl(watch, EPOLL_CTL_ADD, fd, &disarmed) != 0)
    {
        const int failure = errno;
        close(fd);
        if (watch >= 0)
            close(watch);
        unlink(inAddress.c_str());
        return Plt_FailClosing(lock, failure);
    }
    mListen = fd;
    mListenLock = lock;
    mListenPath = inAddress;
    {
        QueueLock queue(mQueueLock);
        mListenWatch = watch;
    }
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

EPlt_PipeResult Plt_Pipe::Connect(const std::string& inAddress, uint32_t inMilliseconds,
                                  const void* inFirst, size_t inFirstSize)
{
    std::lock_guard state(mStateLock);
    if (!IsValid() || mConn.load() >= 0 || mListen >= 0)
    {
        errno = IsValid() ? EISCONN : EBADF;
        return ePlt_Pipe_Error;
    }
    SocketFile file;
    if (!file.Make(inAddress))
        return errno == EACCES ? ePlt_Pipe_Refused : ePlt_Pipe_Error;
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
        rc = connect(fd, file.Addr(), file.Length());
    while (rc != 0 && errno == EINTR);
    if (rc != 0)
    {
        // No socket file, or one whose server has ended: no server.
        if (errno == ECONNREFUSED || errno == ENOENT)
            return fail(ePlt_Pipe_Pending, ECONNREFUSED);
        if (errno == EAGAIN)
            return fail(ePlt_Pipe_Pending, EBUSY);
        // Another user's folder or socket file.
        if (errno == EACCES || errno == EPERM)
            return fail(ePlt_Pipe_Refused, EACCES);
        return fail(ePlt_Pipe_Error, errno);
    }
    if (!CheckPeer(fd, nullptr))
        return fail(errno == EACCES ? ePlt_Pipe_Refused : ePlt_Pipe_Error, errno);
    // Queued for the server until it takes us; a server that closed us already has a client.
    if (inFirst != nullptr && SendFrame(fd, kKindMessage, inFirst, inFirstSize) < 0)
        return fail(ePlt_Pipe_Pending, EBUSY);

    // Connected once the server has taken us and told us the size of its read buffer. The
    // greeting is rarely there yet: it is waited for before it is looked for.
    const int64_t deadline = DeadlineOf(inMilliseconds);
    for (;;)
    {
        pollfd fds[2] = {{fd, POLLIN, 0}, {mCancelFd, POLLIN, 0}};
        const int ready = poll(fds, 2, TimeLeft(deadline));
        if (ready < 0 && errno != EINTR)
            return fail(ePlt_Pipe_Error, errno);
        if (ready <= 0 || fds[0].revents == 0)
        {
            if (fds[1].revents)
                return fail(ePlt_Pipe_Cancelled, ECANCELED);
            if (ready == 0)
                return fail(ePlt_Pipe_Pending, ETIMEDOUT);
            continue;
        }
        char kind = 0;
        int32_t readSize = 0;
        const ssize_t n = ReceiveFrame(fd, kind, &readSize, sizeof readSize, nullptr, 0);
        if (n == 1 + ssize_t(sizeof readSize) && kind == kKindHello)
        {
            const size_t capacity = readSize > 0 ? static_cast<size_t>(readSize) : 0;
            if (!Install(fd, std::min(capacity, kMaxBuffer)))
                return fail(ePlt_Pipe_Error, errno);
            return ePlt_Pipe_Ok;
        }
        if (n == 0 || (n < 0 && errno != EAGAIN))
            return fail(ePlt_Pipe_Pending, EBUSY); // the server closed us: it has a client
        if (n > 0)
            return fail(ePlt_Pipe_Error, EPROTO);
    }
}

// Makes inFd the connection (called under the state lock); false (errno) when its thread failed.
bool Plt_Pipe::Install(int inFd, size_t inCapacity)
{
    const size_t maxFrame = SizeSendBuffer(inFd, inCapacity);
    {
        QueueLock queue(mQueueLock);
        mQueue.clear();
        mQueueHead = 0;
        mPieceOffset = 0;
        mQueuedBytes = 0;
        mHeld = false;
        mCapacity = inCapacity;
        mMaxFrame = maxFrame;
        mDeliverWait = 0;
        mBrokenError = 0;
    }
    ForgetStaged();
    // The drain thread lives as long as the end: starting one per connection cost more than
    // the rest of a reconnection.
    if (!mDrainer.joinable())
    {
        try
        {
            mDrainer = std::thread(&Plt_Pipe::DrainLoop, this);
        }
        catch (const std::system_error& inError)
        {
            close(inFd);
            errno = inError.code().value();
            return false;
        }
    }
    {
        std::unique_lock use(mUse);
        mConn = inFd;
    }
    {
        QueueLock queue(mQueueLock);
        mDrainFd = inFd;
        mDrainPeerGone = false;
        // The queue is empty: the drain thread learns of the connection when the queue first
        // needs it, and a server's is woken by a second client (one waiting already included).
        ArmRefusal(queue);
    }
    EpollAdd(mEpoll, inFd);
    return true;
}

size_t Plt_Pipe::Disconnect()
{
    std::lock_guard state(mStateLock);
    const int fd = mConn.load();
    if (fd < 0)
        return 0;
    // What was accepted goes into the socket, whose peer reads it even after we are gone.
    const size_t undelivered = Deliver();
    // Wake everything that waits in this end: senders on the queue, receivers and flushers on
    // the socket, then the drain thread.
    {
        QueueLock queue(mQueueLock);
        MarkBroken(EPIPE, queue);
    }
    shutdown(fd, SHUT_RDWR);
    ParkDrainer();
    EpollRemove(mEpoll, fd);
    {
        std::unique_lock use(mUse);
        mConn = -1;
        close(fd);
    }
    {
        QueueLock queue(mQueueLock);
        mQueue.clear();
        mQueueHead = 0;
        mPieceOffset = 0;
        mQueuedBytes = 0;
        mHeld = false;
    }
    ForgetStaged();
    if (mListen >= 0)
        EpollAdd(mEpoll, mListen);
    return undelivered;
}

// Waits while the drain thread pushes the queue into the socket, as long as the queued sends
// were willing to wait for room (a second at least), counted afresh whenever a frame goes. The
// messages left.
size_t Plt_Pipe::Deliver()
{
    std::shared_lock use(mUse);
    if (mConn.load() < 0)
        return 0;
    QueueLock queue(mQueueLock);
    PushHeld(queue);
    while (mQueueHead < mQueue.size() && mBrokenError == 0)
    {
        const uint64_t progress = mFramesSent;
        const uint32_t wait = std::max(mDeliverWait, mLeastDeliverWait);
        auto moved = [&]
        {
            return mFramesSent != progress || mBrokenError != 0;
        };
        if (wait == kPlt_Infinite)
            mRoom.wait(queue, moved);
        else if (!mRoom.wait_for(queue, std::chrono::milliseconds(wait), moved))
            break;
    }
    return QueuedMessages(queue);
}

size_t Plt_Pipe::QueuedMessages(QueueLock&) const
{
    size_t count = 0;
    for (size_t at = mQueueHead; at < mQueue.size(); at += sizeof(uint32_t) + LengthAt(mQueue, at))
        ++count;
    return count;
}

EPlt_PipeResult Plt_Pipe::Send(const void* inData, size_t inSize, uint32_t inMilliseconds)
{
    std::shared_lock use(mUse);
    const int fd = mConn.load();
    if (fd < 0)
    {
        errno = ENOTCONN;
        return ePlt_Pipe_Closed;
    }
    QueueLock queue(mQueueLock);
    if (mBrokenError != 0)
    {
        errno = mBrokenError;
        return ePlt_Pipe_Closed;
    }
    // A held queue goes before it would have to wait for room, which nothing would make.
    if (mHeld && (mQueuedBytes + inSize > HoldLimit() || inSize + 1 > mMaxFrame))
        PushHeld(queue);
    if (mQueueHead == mQueue.size())
    {
        // Nothing waits before it: straight into the socket when it fits one frame and there
        // is room, unless sends are held.
        if (inSize + 1 <= mMaxFrame && !mHold)
        {
            if (SendFrame(fd, kKindMessage, inData, inSize) >= 0)
            {
                ++mFramesSent;
                return ePlt_Pipe_Ok;
            }
            if (errno != EAGAIN)
            {
                const int failure = errno;
                MarkBroken(failure, queue);
                errno = failure;
                return ePlt_Pipe_Closed;
            }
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
    Enqueue(inData, inSize, inMilliseconds, queue);
    return ePlt_Pipe_Ok;
}

// Appends a message to the queue; a queue that was empty is pushed at once as far as the socket
// takes it, and the drain thread pushes the rest as the peer reads.
void Plt_Pipe::Enqueue(const void* inData, size_t inSize, uint32_t inMilliseconds,
                       QueueLock& inLock)
{
    // Compact when the sent part has grown to half the storage.
    if (mQueueHead > 0 && mQueueHead * 2 >= mQueue.size())
    {
        mQueue.erase(mQueue.begin(), mQueue.begin() + static_cast<ptrdiff_t>(mQueueHead));
        mQueueHead = 0;
    }
    // Nothing pushes the queue when it was empty, or held.
    const bool wasIdle = mQueueHead == mQueue.size() || mHeld;
    const uint32_t length = static_cast<uint32_t>(inSize);
    const char* lengthBytes = reinterpret_cast<const char*>(&length);
    mQueue.insert(mQueue.end(), lengthBytes, lengthBytes + sizeof length);
    mQueue.insert(mQueue.end(), static_cast<const char*>(inData),
                  static_cast<const char*>(inData) + inSize);
    mQueuedBytes += inSize;
    if (inMilliseconds > mDeliverWait)
        mDeliverWait = inMilliseconds;
    if (!wasIdle)
        return;
    if (mHold && mQueuedBytes <= HoldLimit() && inSize + 1 <= mMaxFrame)
    {
        mHeld = true;
        return;
    }
    if (inSize + 1 > mMaxFrame || mHeld)
        PushHeld(inLock); // the first pieces of a long message go now, and what was held
    else if (mQueueHead < mQueue.size())
        SetCounter(mDrainWake);
}

// Pushes what the queue holds as far as the socket takes it now; the drain thread pushes the
// rest as the peer reads.
void Plt_Pipe::PushHeld(QueueLock& inLock)
{
    mHeld = false;
    PushQueue(inLock);
    if (mQueueHead < mQueue.size())
        SetCounter(mDrainWake);
}

// What a held queue may take: a packed frame's worth, and no more than the queue's room.
size_t Plt_Pipe::HoldLimit() const
{
    return std::min({mMaxFrame - 1, kPackedMax, mCapacity});
}

void Plt_Pipe::HoldSends()
{
    QueueLock queue(mQueueLock);
    mHold = true;
}

void Plt_Pipe::ReleaseSends()
{
    QueueLock queue(mQueueLock);
    mHold = false;
    if (mHeld)
        PushHeld(queue);
}

// Sends from the head of the queue until the socket is full: runs of whole messages packed
// into one frame, a message that needs a frame of its own alone, and a message longer than a
// frame in pieces.
void Plt_Pipe::PushQueue(QueueLock& inLock)
{
    const int fd = mConn.load();
    const size_t packLimit = mMaxFrame < kPackedMax + 1 ? mMaxFrame - 1 : kPackedMax;
    bool sentAny = false;
    while (mQueueHead < mQueue.size() && mBrokenError == 0)
    {
        const uint32_t length = LengthAt(mQueue, mQueueHead);
        const char* body = mQueue.data() + mQueueHead + sizeof length;
        ssize_t sent;
        size_t next = mQueueHead, bytes = 0;
        if (mPieceOffset > 0 || length + 1 > mMaxFrame)
        {
            const size_t piece = std::min<size_t>(length - mPieceOffset, mMaxFrame - 1);
            const bool last = mPieceOffset + piece == length;
            sent = SendFrame(fd, last ? kKindLastPiece : kKindPiece, body + mPieceOffset, piece);
            if (sent >= 0 && !last)
            {
                mPieceOffset += piece;
                ++mFramesSent;
                sentAny = true;
                continue;
            }
            next += sizeof length + length;
            bytes = length;
        }
        else
        {
            // The run of whole messages that fits one packed frame.
            size_t count = 0;
            while (next < mQueue.size())
            {
                const uint32_t each = LengthAt(mQueue, next);
                const size_t after = next + sizeof each + each;
                if (after - mQueueHead > packLimit)
                    break;
                next = after;
                bytes += each;
                ++count;
            }
            if (count >= 2)
                sent = SendFrame(fd, kKindPacked, mQueue.data() + mQueueHead, next - mQueueHead);
            else
            {
                next = mQueueHead + sizeof length + length;
                bytes = length;
                sent = SendFrame(fd, kKindMessage, body, length);
            }
        }
        if (sent < 0)
        {
            if (errno != EAGAIN)
                MarkBroken(errno, inLock);
            break;
        }
        mQueueHead = next;
        mPieceOffset = 0;
        mQueuedBytes -= bytes;
        ++mFramesSent;
        sentAny = true;
    }
    if (mQueueHead == mQueue.size())
    {
        mQueue.clear();
        mQueueHead = 0;
        mDeliverWait = 0;
    }
    if (sentAny)
        mRoom.notify_all();
}

// The flag changes under the queue lock (the caller's), so that a sender about to wait for room
// cannot miss the wake-up.
void Plt_Pipe::MarkBroken(int inError, QueueLock& inLock)
{
    (void)inLock;
    if (mBrokenError == 0)
        mBrokenError = inError != 0 ? inError : EPIPE;
    mRoom.notify_all();
}

// Takes the drain thread off the connection without waiting for it: whatever it does next it
// does under the queue lock with the state it finds there, and the queue is marked broken
// already, so a socket closed (or its number reused) under its wait costs it one more round.
void Plt_Pipe::ParkDrainer()
{
    bool watching;
    {
        QueueLock queue(mQueueLock);
        mDrainFd = -1;
        watching = mDrainWatching;
    }
    // A drain thread that watches nothing of the connection reads the state afresh anyway when
    // it is next woken. A watch of the listening socket still armed costs it at most one wake,
    // which finds no connection and does not arm it again.
    if (watching)
        SetCounter(mDrainWake);
}

// Serves the connection named by mDrainFd and parks while there is none; it reads that state
// afresh each round.
void Plt_Pipe::DrainLoop()
{
    for (;;)
    {
        int fd;
        int watch;
        bool pending;
        {
            QueueLock queue(mQueueLock);
            if (mStopDrain)
                return;
            fd = mDrainFd;
            watch = mListenWatch;
            // A held queue is pushed by its sender, at the release.
            pending = fd >= 0 && mQueueHead < mQueue.size() && mBrokenError == 0 && !mHeld;
            mDrainWatching = pending;
        }
        pollfd fds[3] = {
            {mDrainWake, POLLIN, 0}, {pending ? fd : -1, POLLOUT, 0}, {watch, POLLIN, 0}};
        if (poll(fds, 3, -1) < 0 && errno != EINTR)
            return;
        if (fds[0].revents)
            ClearCounter(mDrainWake);
        if (fds[1].revents)
        {
            QueueLock queue(mQueueLock);
            if (!mHeld)
                PushQueue(queue);
        }
        if (fds[2].revents)
        {
            epoll_event taken;
            epoll_wait(watch, &taken, 1, 0); // the watch is disarmed by its report
            RefuseWaitingClients();
            QueueLock queue(mQueueLock);
            ArmRefusal(queue);
        }
    }
}

// Arms the drain thread's watch of the listening socket for one report, while a client is
// connected and has not hung up (under the queue lock). A client waiting already is reported at
// once.
void Plt_Pipe::ArmRefusal(QueueLock& inLock)
{
    (void)inLock;
    if (mListenWatch < 0 || mDrainFd < 0 || mDrainPeerGone)
        return;
    epoll_event armed{};
    armed.events = EPOLLIN | EPOLLONESHOT;
    armed.data.fd = mListen;
    epoll_ctl(mListenWatch, EPOLL_CTL_MOD, mListen, &armed);
}

// While a client is connected, any other is closed at once: it learns that the pipe is busy.
// Once the connected client has hung up, the next one waits to be taken instead, as the server
// will as soon as it has seen the hang-up: a client that reconnects at once (or a program started
// again) is not sent off to retry later.
void Plt_Pipe::RefuseWaitingClients()
{
    // Only while still connected: once parked, the next client is the server's to take.
    QueueLock queue(mQueueLock);
    if (mDrainFd < 0)
        return;
    pollfd peer{mDrainFd, POLLRDHUP, 0};
    if (poll(&peer, 1, 0) > 0 && (peer.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0)
    {
        mDrainPeerGone = true; // the listening socket is not watched again on this connection
        return;
    }
    int fd;
    while ((fd = accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC)) >= 0 || errno == EINTR ||
           errno == ECONNABORTED)
    {
        if (fd >= 0)
            close(fd);
    }
}

EPlt_PipeResult Plt_Pipe::Receive(void* outBuffer, size_t inCapacity, size_t& outSize,
                                  uint32_t inMilliseconds, bool* outWaited)
{
    return ReceiveOne(outBuffer, inCapacity, outSize, inMilliseconds, false, outWaited);
}

EPlt_PipeResult Plt_Pipe::ReceiveAnswer(void* outBuffer, size_t inCapacity, size_t& outSize,
                                        uint32_t inMilliseconds)
{
    {
        // The question goes before its answer is waited for, held or not.
        QueueLock queue(mQueueLock);
        if (mHeld)
            PushHeld(queue);
    }
    return ReceiveOne(outBuffer, inCapacity, outSize, inMilliseconds, inMilliseconds != 0, nullptr);
}

bool Plt_Pipe::HasStaged()
{
    std::lock_guard receive(mReceiveLock);
    return mStageHead < mStageEnd || mAheadLength > 0;
}

void Plt_Pipe::SetLookAhead(bool inLookAhead)
{
    std::lock_guard receive(mReceiveLock);
    mLookAhead = inLookAhead;
}

bool Plt_Pipe::MayHaveMore()
{
    std::lock_guard receive(mReceiveLock);
    return !mSeenEmpty;
}

// The next frame (under the receive lock): the one received ahead, if any, else one from the
// socket. With look-ahead, a receive that does not wait takes a second frame with the first when
// one is there, and keeps it ahead: a reader that got one message then knows, without asking the
// socket again, whether another waited behind it.
ssize_t Plt_Pipe::NextFrame(int inFd, char& outKind, void* outBuffer, size_t inCapacity,
                            void* outSpill, size_t inSpill, bool inBlock)
{
    if (mAheadLength > 0)
    {
        const size_t length = mAheadLength - 1;
        mAheadLength = 0;
        outKind = mAheadKind;
        return ScatterFrame(mAhead.get(), length, outBuffer, inCapacity, outSpill, inSpill);
    }
    mSeenEmpty = false;
    if (inBlock || !mLookAhead)
        return ReceiveFrame(inFd, outKind, outBuffer, inCapacity, outSpill, inSpill, inBlock);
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

void Plt_Pipe::ForgetStaged()
{
    std::lock_guard receive(mReceiveLock);
    mStageHead = mStageEnd = 0;
    mAheadLength = 0;
    mSeenEmpty = false;
    mBlockingReceives = false;
    mPiecesOpen = false;
    mPieces.clear();
    mPieces.shrink_to_fit();
}

// Every call but the receive of an answer says MSG_DONTWAIT; that one blocks, a slice at a time.
// The socket is made so at the first such receive of a connection (under the receive lock):
// most connections never ask for an answer.
void Plt_Pipe::AllowBlockingReceives(int inFd)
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
EPlt_PipeResult Plt_Pipe::Broken(int inError)
{
    {
        QueueLock queue(mQueueLock);
        MarkBroken(inError, queue);
    }
    mStageHead = mStageEnd = 0;
    mAheadLength = 0;
    mPiecesOpen = false;
    errno = inError;
    return ePlt_Pipe_Closed;
}

EPlt_PipeResult Plt_Pipe::ReceiveOne(void* outBuffer, size_t inCapacity, size_t& outSize,
                                     uint32_t inMilliseconds, bool inWaitFirst, bool* outWaited)
{
    std::lock_guard receive(mReceiveLock);
    std::shared_lock use(mUse);
    const int fd = mConn.load();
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
                if (mCancelled.load())
                {
                    errno = ECANCELED;
                    return ePlt_Pipe_Cancelled;
                }
                block = true;
                AllowBlockingReceives(fd);
            }
            else if (EPlt_PipeResult waited = WaitFor(fd, POLLIN, deadline); waited != ePlt_Pipe_Ok)
                return waited;
        }
        char kind = 0;
        const ssize_t n =
            NextFrame(fd, kind, outBuffer, inCapacity, mStage.data(), mStage.size(), block);
        if (n > 0)
        {
            const size_t length = static_cast<size_t>(n - 1);
            switch (kind)
            {
            case kKindMessage:
                outSize = length;
                if (length <= inCapacity)
                    return ePlt_Pipe_Ok;
                errno = EMSGSIZE;
                return ePlt_Pipe_TooLong;
            case kKindPacked:
                return TakePacked(outBuffer, inCapacity, length, outSize);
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
bool Plt_Pipe::TakeStaged(void* outBuffer, size_t inCapacity, size_t& outSize,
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

// A packed frame of inLength bytes has arrived, its start in the caller's buffer and the rest in
// the staging buffer: gathers it in the staging buffer and takes its first message.
EPlt_PipeResult Plt_Pipe::TakePacked(void* outBuffer, size_t inCapacity, size_t inLength,
                                     size_t& outSize)
{
    // A packed frame holds one message at least, and fits the staging buffer.
    if (inLength < sizeof(uint32_t) || inLength > mStage.size())
        return Broken(EPROTO);
    const size_t inBuffer = std::min(inLength, inCapacity);
    if (inLength > inBuffer)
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
EPlt_PipeResult Plt_Pipe::TakePieces(int inFd, void* outBuffer, size_t inCapacity, size_t inTotal,
                                     size_t inHeld, int64_t inDeadline, bool inMayWait,
                                     size_t& outSize)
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
            inMayWait ? WaitFor(inFd, POLLIN, inDeadline) : ePlt_Pipe_Pending;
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
EPlt_PipeResult Plt_Pipe::KeepPieces(const void* inBuffer, size_t inHeld, size_t inTotal,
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
EPlt_PipeResult Plt_Pipe::ResumePieces(int inFd, void* outBuffer, size_t inCapacity,
                                       int64_t inDeadline, bool inMayWait, size_t& outSize)
{
    const size_t held = std::min(mPieces.size(), inCapacity);
    if (held > 0)
        std::memcpy(outBuffer, mPieces.data(), held);
    return TakePieces(inFd, outBuffer, inCapacity, mPiecesLength, held, inDeadline, inMayWait,
                      outSize);
}

bool Plt_Pipe::WaitForHangUp(uint32_t inMilliseconds)
{
    const int fd = mConn.load();
    if (fd < 0)
        return true;
    // Poll reports a hang-up whatever is asked; the read side's shutdown is the peer's close.
    return WaitFor(fd, POLLRDHUP, DeadlineOf(inMilliseconds)) == ePlt_Pipe_Ok;
}

bool Plt_Pipe::HasPeerGone()
{
    std::shared_lock use(mUse);
    const int fd = mConn.load();
    if (fd < 0)
        return true;
    pollfd peer{fd, POLLRDHUP, 0};
    return poll(&peer, 1, 0) > 0 && (peer.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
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
    {
        QueueLock queue(mQueueLock);
        if (mHeld)
            PushHeld(queue);
    }
    const int64_t deadline = DeadlineOf(inMilliseconds);
    for (;;)
    {
        {
            QueueLock queue(mQueueLock);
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
            QueueLock queue(mQueueLock);
            MarkBroken(EPIPE, queue);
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
    QueueLock queue(mQueueLock);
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
    std::lock_guard lock(mEventLock);
    if (!mEventSet.exchange(true))
        SetCounter(mEvent);
}

void Plt_Pipe::ResetEvent()
{
    // Taking the report costs a system call only when the event was set.
    if (!mEventSet.load())
        return;
    std::lock_guard lock(mEventLock);
    if (mEventSet.exchange(false))
        ClearCounter(mEvent);
}
