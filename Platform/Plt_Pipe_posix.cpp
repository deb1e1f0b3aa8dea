#include "Platform/Plt_Pipe.h"

#include "Platform/Plt_PipeFrame.h"
#include "Platform/Plt_Runtime.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <system_error>

using namespace Plt_PipeFrame;

namespace
{
constexpr int kBacklog = 4;
constexpr int kFlushPollMs = 1;
// The kernel refuses a frame longer than its send buffer less this.
constexpr size_t kKernelReserve = 32;

std::atomic<size_t> sSocketBufferLimit{0};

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

// The lock that a server holds beside its socket file while it listens; the server that stops
// listening removes it.
std::string LockPathOf(const std::string& inSocketPath)
{
    return inSocketPath + ".lock";
}

// Takes the lock of a server's name, making its file when missing: the descriptor, or -1 with
// errno (EADDRINUSE: a live server holds it). A file that its server removed while this one
// opened it is no longer the name's: the lock is taken on the name's file as it is now.
int TakeListenLock(const std::string& inPath)
{
    for (;;)
    {
        const int lock = open(inPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (lock < 0)
            return -1;
        if (const int failure = Plt_CheckOwner(lock))
            return Plt_FailClosing(lock, failure), -1;
        if (flock(lock, LOCK_EX | LOCK_NB) != 0)
            return Plt_FailClosing(lock, errno == EWOULDBLOCK ? EADDRINUSE : errno), -1;
        struct stat held, named;
        if (fstat(lock, &held) != 0)
            return Plt_FailClosing(lock, errno), -1;
        const int failure = lstat(inPath.c_str(), &named) == 0 ? 0 : errno;
        if (failure == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            return lock;
        close(lock);
        if (failure != 0 && failure != ENOENT)
        {
            errno = failure;
            return -1;
        }
    }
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
    Plt_PipeSendQueue::Lock queue = mSend.Take();
    mSend.SetLeastDeliverWait(inMilliseconds, queue);
}

Plt_Pipe::Plt_Pipe()
    : mEpoll(epoll_create1(EPOLL_CLOEXEC)), mEvent(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      mDrainWake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), mSend(mCancel, mDrainWake),
      mReceiver(mCancel, mSend)
{
    if (mEpoll < 0 || mEvent < 0 || !mCancel.IsValid() || mDrainWake < 0)
    {
        int failure = errno;
        CloseFd(mEpoll);
        CloseFd(mEvent);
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
            Plt_PipeSendQueue::Lock queue = mSend.Take();
            mStopDrain = true;
        }
        SetCounter(mDrainWake);
        mDrainer.join();
    }
    if (mListen >= 0)
    {
        // While the lock is held: no new server has taken the name.
        unlink(mListenPath.c_str());
        unlink(LockPathOf(mListenPath).c_str());
    }
    CloseFd(mListen);
    CloseFd(mListenLock);
    CloseFd(mListenWatch);
    CloseFd(mEpoll);
    CloseFd(mEvent);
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
    const int lock = TakeListenLock(LockPathOf(inAddress));
    if (lock < 0)
        return false;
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
        Plt_PipeSendQueue::Lock queue = mSend.Take();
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
        result = mCancel.WaitFor(mListen, POLLIN, deadline);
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
        if (Plt_PipeFrame::Send(fd, kKindHello, &readSize, sizeof readSize) < 0)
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
    int fd = -1;
    if (mPendingFd >= 0 && mPendingAddress == inAddress)
        std::swap(fd, mPendingFd); // its first message went with it
    else
    {
        CloseFd(mPendingFd);
        const EPlt_PipeResult dialled = Dial(inAddress, inFirst, inFirstSize, fd);
        if (dialled != ePlt_Pipe_Ok)
            return dialled;
    }
    auto fail = [fd](EPlt_PipeResult inResult, int inError)
    {
        close(fd);
        errno = inError;
        return inResult;
    };
    // The server may take the connection at any moment until it is closed, and would then
    // serve a client that has gone: an attempt whose time runs out is kept for the next one.
    auto keep = [&](EPlt_PipeResult inResult, int inError)
    {
        mPendingFd = fd;
        mPendingAddress = inAddress;
        errno = inError;
        return inResult;
    };

    // Connected once the server has taken us and told us the size of its read buffer. The
    // greeting is rarely there yet: it is waited for before it is looked for.
    const int64_t deadline = DeadlineOf(inMilliseconds);
    for (;;)
    {
        pollfd fds[2] = {{fd, POLLIN, 0}, {mCancel.Fd(), POLLIN, 0}};
        const int ready = poll(fds, 2, TimeLeft(deadline));
        if (ready < 0 && errno != EINTR)
            return fail(ePlt_Pipe_Error, errno);
        if (ready <= 0 || fds[0].revents == 0)
        {
            if (fds[1].revents)
                return keep(ePlt_Pipe_Cancelled, ECANCELED);
            if (ready == 0)
                return keep(ePlt_Pipe_Pending, ETIMEDOUT);
            continue;
        }
        char kind = 0;
        int32_t readSize = 0;
        const ssize_t n = Plt_PipeFrame::Receive(fd, kind, &readSize, sizeof readSize, nullptr, 0);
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

// A new connection to the server at the address, with the first message queued on it: outFd,
// or the result of the attempt (called under the state lock).
EPlt_PipeResult Plt_Pipe::Dial(const std::string& inAddress, const void* inFirst,
                               size_t inFirstSize, int& outFd)
{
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
    if (inFirst != nullptr && Plt_PipeFrame::Send(fd, kKindMessage, inFirst, inFirstSize) < 0)
        return fail(ePlt_Pipe_Pending, EBUSY);
    outFd = fd;
    return ePlt_Pipe_Ok;
}

// Makes inFd the connection (called under the state lock); false (errno) when its thread failed.
bool Plt_Pipe::Install(int inFd, size_t inCapacity)
{
    const size_t maxFrame = SizeSendBuffer(inFd, inCapacity);
    {
        Plt_PipeSendQueue::Lock queue = mSend.Take();
        mSend.Reset(inCapacity, maxFrame, queue);
    }
    ForgetReceived();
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
        Plt_PipeSendQueue::Lock queue = mSend.Take();
        mSend.Attach(inFd, queue);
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
    CloseFd(mPendingFd);
    const int fd = mConn.load();
    if (fd < 0)
        return 0;
    // What was accepted goes into the socket, whose peer reads it even after we are gone.
    const size_t undelivered = Deliver();
    // Wake everything that waits in this end: senders on the queue, receivers and flushers on
    // the socket, then the drain thread.
    mSend.MarkBroken(EPIPE);
    shutdown(fd, SHUT_RDWR);
    ParkDrainer();
    EpollRemove(mEpoll, fd);
    {
        std::unique_lock use(mUse);
        mConn = -1;
        close(fd);
    }
    {
        Plt_PipeSendQueue::Lock queue = mSend.Take();
        mSend.Clear(queue);
    }
    ForgetReceived();
    if (mListen >= 0)
        EpollAdd(mEpoll, mListen);
    return undelivered;
}

// The messages that the drain thread could not push into the socket in the time the queued
// sends were willing to wait.
size_t Plt_Pipe::Deliver()
{
    std::shared_lock use(mUse);
    if (mConn.load() < 0)
        return 0;
    Plt_PipeSendQueue::Lock queue = mSend.Take();
    return mSend.Deliver(queue);
}

// The queue's lock alone keeps the socket open under a send (Plt_PipeSendQueue::Attach): a
// burst's sends take one lock each, and a held burst's none while they go by the lane.
EPlt_PipeResult Plt_Pipe::SendQueued(const void* inData, size_t inSize, uint32_t inMilliseconds)
{
    Plt_PipeSendQueue::Lock queue = mSend.Take();
    return mSend.Send(inData, inSize, inMilliseconds, queue);
}

void Plt_Pipe::HoldSends()
{
    Plt_PipeSendQueue::Lock queue = mSend.Take();
    mSend.Hold(queue);
}

void Plt_Pipe::ReleaseSends()
{
    Plt_PipeSendQueue::Lock queue = mSend.Take();
    mSend.Release(queue);
}

// Takes the drain thread off the connection without waiting for it: whatever it does next it
// does under the queue lock with the state it finds there, and the queue is marked broken
// already, so a socket closed (or its number reused) under its wait costs it one more round.
void Plt_Pipe::ParkDrainer()
{
    bool watching;
    {
        Plt_PipeSendQueue::Lock queue = mSend.Take();
        mSend.Attach(-1, queue);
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
            Plt_PipeSendQueue::Lock queue = mSend.Take();
            if (mStopDrain)
                return;
            fd = mDrainFd;
            watch = mListenWatch;
            pending = fd >= 0 && mSend.HasWork(queue);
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
            Plt_PipeSendQueue::Lock queue = mSend.Take();
            mSend.PushForDrain(queue);
        }
        if (fds[2].revents)
        {
            epoll_event taken;
            epoll_wait(watch, &taken, 1, 0); // the watch is disarmed by its report
            RefuseWaitingClients();
            Plt_PipeSendQueue::Lock queue = mSend.Take();
            ArmRefusal(queue);
        }
    }
}

// Arms the drain thread's watch of the listening socket for one report, while a client is
// connected and has not hung up (under the queue lock). A client waiting already is reported at
// once.
void Plt_Pipe::ArmRefusal(Plt_PipeSendQueue::Lock& inLock)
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
    Plt_PipeSendQueue::Lock queue = mSend.Take();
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
        Plt_PipeSendQueue::Lock queue = mSend.Take();
        mSend.PushIfHeld(queue);
    }
    return ReceiveOne(outBuffer, inCapacity, outSize, inMilliseconds, inMilliseconds != 0, nullptr);
}

EPlt_PipeResult Plt_Pipe::ReceiveOne(void* outBuffer, size_t inCapacity, size_t& outSize,
                                     uint32_t inMilliseconds, bool inWaitFirst, bool* outWaited)
{
    Plt_PipeReceiver::Lock receive = mReceiver.Take();
    // A message of a packed frame is taken from memory: the socket is not used, nor kept open.
    const int fd = mConn.load();
    if (fd >= 0 && mReceiver.HasPacked(receive))
        return mReceiver.Receive(fd, outBuffer, inCapacity, outSize, inMilliseconds, inWaitFirst,
                                 outWaited, receive);
    std::shared_lock use(mUse);
    return mReceiver.Receive(mConn.load(), outBuffer, inCapacity, outSize, inMilliseconds,
                             inWaitFirst, outWaited, receive);
}

void Plt_Pipe::ForgetReceived()
{
    Plt_PipeReceiver::Lock receive = mReceiver.Take();
    mReceiver.Forget(receive);
}

// From memory: the socket is not used, nor kept open.
size_t Plt_Pipe::TakeStagedRecords(std::vector<char>& ioRecords, size_t& outHead)
{
    Plt_PipeReceiver::Lock receive = mReceiver.Take();
    if (mConn.load() < 0)
        return 0;
    return mReceiver.TakeStagedRecords(ioRecords, outHead, receive);
}

bool Plt_Pipe::HasStaged()
{
    return mReceiver.HasStaged();
}

void Plt_Pipe::SetLookAhead(bool inLookAhead)
{
    Plt_PipeReceiver::Lock receive = mReceiver.Take();
    mReceiver.SetLookAhead(inLookAhead, receive);
}

bool Plt_Pipe::MayHaveMore()
{
    Plt_PipeReceiver::Lock receive = mReceiver.Take();
    return mReceiver.MayHaveMore(receive);
}

bool Plt_Pipe::WaitForHangUp(uint32_t inMilliseconds)
{
    const int fd = mConn.load();
    if (fd < 0)
        return true;
    // Poll reports a hang-up whatever is asked; the read side's shutdown is the peer's close.
    return mCancel.WaitFor(fd, POLLRDHUP, DeadlineOf(inMilliseconds)) == ePlt_Pipe_Ok;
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
        Plt_PipeSendQueue::Lock queue = mSend.Take();
        mSend.PushIfHeld(queue);
    }
    const int64_t deadline = DeadlineOf(inMilliseconds);
    for (;;)
    {
        {
            Plt_PipeSendQueue::Lock queue = mSend.Take();
            if (const int broken = mSend.BrokenError(queue))
            {
                errno = broken;
                return ePlt_Pipe_Closed;
            }
            // The kernel counts what it holds for the peer until the peer has taken it.
            int unread = 0;
            if (mSend.IsEmpty(queue) && ioctl(fd, SIOCOUTQ, &unread) == 0 && unread == 0)
                return ePlt_Pipe_Ok;
        }
        if (mCancel.IsSet())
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
        pollfd fds[2] = {{fd, POLLRDHUP, 0}, {mCancel.Fd(), POLLIN, 0}};
        int ready = poll(fds, 2, left < 0 || left > kFlushPollMs ? kFlushPollMs : left);
        if (ready > 0 && (fds[0].revents & (POLLHUP | POLLRDHUP | POLLERR)))
            mSend.MarkBroken(EPIPE);
    }
}

void Plt_Pipe::SetCancel(bool inCancel)
{
    mCancel.Set(inCancel);
    // A sender waiting for room looks at the flag again.
    Plt_PipeSendQueue::Lock queue = mSend.Take();
    mSend.WakeSenders(queue);
}

bool Plt_Pipe::Pause(uint32_t inMilliseconds)
{
    return mCancel.Pause(inMilliseconds);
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
