/*
 * Implements windows as datagram sockets bound to files whose names carry all that searches need.
 * Create binds the socket and starts a thread that moves datagrams into a queue, from which
 * Receive takes them on the owner's side; mLock guards that queue, and two eventfds signal the
 * owner and the thread. Listing, finding and opening a poster read the folder under the runtime
 * guard, as do creating, renaming and removing a window's file. A poster connects once and then
 * sends straight to the socket, without looking at the folder again.
 */
#include "Platform/Plt_WindowEndpoint.h"

#include "Platform/Plt_Runtime.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace
{
// A window's file: "w.<handle, 8 hex>.<v|h>.<class key>.<title key>", the keys 16 hex digits.
constexpr size_t kNameLength = 2 + 8 + 1 + 1 + 1 + 16 + 1 + 16;
// The low 10 bits of a handle hold the serial and the upper 22 the process id: process 1234 with
// serial 5 gives (1234 << 10) | 5 = 0x00134805, and shifting right by 10 gives 1234 back.
constexpr int kSerialBits = 10;
// Serial numbers stop below the top values, so no handle is all bits set or one below.
constexpr uint32_t kSerialCount = (1u << kSerialBits) - 2;
// How long a post waits while the window's queue is full.
constexpr int kPostWaitMs = 250;

std::atomic<uint32_t> sNextSerial{0};

// FNV-1a: names are compared by key, never read back.
std::string KeyOf(std::string_view inText)
{
    uint64_t hash = 14695981039346656037ull;
    for (char c : inText)
    {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char key[17];
    // Padding with zeros keeps each key at 16 digits, which the fixed offsets in ParseName depend
    // on.
    std::snprintf(key, sizeof key, "%016" PRIx64, hash);
    return key;
}

std::string FileNameOf(Plt_WindowHandle inHandle, bool inVisible, const std::string& inClassKey,
                       const std::string& inTitleKey)
{
    // The head takes 13 characters and a terminator, for example "w.00134805.v.".
    char head[16];
    std::snprintf(head, sizeof head, "w.%08" PRIx32 ".%c.", inHandle, inVisible ? 'v' : 'h');
    return head + inClassKey + "." + inTitleKey;
}

struct Entry
{
    Plt_WindowInfo mInfo;
    std::string mFile;
    std::string mClassKey;
    std::string mTitleKey;
};

bool IsHex(const char* inText, size_t inCount)
{
    for (size_t i = 0; i < inCount; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(inText[i])))
            return false;
    return true;
}

// Accepts just the layout FileNameOf writes: handle at 2, visibility at 11, class key at 13, title
// key at 30, 46 characters in all. The length is tested first so that the fixed indexes stay
// inside the string. Other files of the folder fail here, and ListEntries then leaves them alone.
bool ParseName(const char* inName, Entry& outEntry)
{
    if (std::strlen(inName) != kNameLength || std::strncmp(inName, "w.", 2) != 0 ||
        !IsHex(inName + 2, 8) || inName[10] != '.' || (inName[11] != 'v' && inName[11] != 'h') ||
        inName[12] != '.' || !IsHex(inName + 13, 16) || inName[29] != '.' ||
        !IsHex(inName + 30, 16))
        return false;
    outEntry.mFile = inName;
    outEntry.mInfo.mHandle = static_cast<Plt_WindowHandle>(std::strtoul(inName + 2, nullptr, 16));
    outEntry.mInfo.mProcessId = static_cast<int32_t>(outEntry.mInfo.mHandle >> kSerialBits);
    outEntry.mInfo.mVisible = inName[11] == 'v';
    outEntry.mClassKey.assign(inName + 13, 16);
    outEntry.mTitleKey.assign(inName + 30, 16);
    return true;
}

// The socket address of a file in the runtime folder, reached through the folder's descriptor so
// that the path stays short whatever the folder's own path.
bool AddressOf(int inFolderFd, const std::string& inFile, sockaddr_un& outAddress,
               socklen_t& outLength)
{
    std::memset(&outAddress, 0, sizeof outAddress);
    outAddress.sun_family = AF_UNIX;
    int n = std::snprintf(outAddress.sun_path, sizeof outAddress.sun_path, "/proc/self/fd/%d/%s",
                          inFolderFd, inFile.c_str());
    if (n < 0 || static_cast<size_t>(n) >= sizeof outAddress.sun_path)
    {
        errno = ENAMETOOLONG;
        return false;
    }
    // Counts the family, the path and its terminating zero: with folder descriptor 5 the path has
    // 16 + 46 = 62 characters, so the length is 65.
    outLength = static_cast<socklen_t>(sizeof(sa_family_t) + static_cast<size_t>(n) + 1);
    return true;
}

// Whether a window's socket has an owner that takes messages (a crashed owner leaves its file).
bool IsLive(int inFolderFd, const std::string& inFile)
{
    sockaddr_un address;
    socklen_t length;
    if (!AddressOf(inFolderFd, inFile, address, length))
        return false;
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true; // cannot tell: keep it
    // Connecting a datagram socket sends nothing, so the owner does not notice the probe. A file
    // no socket is bound to any more refuses with ECONNREFUSED; other failures count as live, so
    // that a doubtful file is not deleted.
    int rc = connect(fd, reinterpret_cast<sockaddr*>(&address), length);
    int failure = errno;
    close(fd);
    return rc == 0 || failure != ECONNREFUSED;
}

// Every live window; stale files are removed. The caller holds the runtime guard.
bool ListEntries(int inFolderFd, std::vector<Entry>& outEntries)
{
    // Opening "." anew gives the listing its own read position and a descriptor that closedir may
    // close; the guard's descriptor stays open and unmoved.
    int fd = openat(inFolderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* folder = fdopendir(fd);
    if (!folder)
    {
        close(fd);
        return false;
    }
    std::vector<Entry> entries;
    while (dirent* item = readdir(folder))
    {
        Entry entry;
        if (!ParseName(item->d_name, entry))
            continue;
        if (IsLive(inFolderFd, entry.mFile))
            entries.push_back(std::move(entry));
        else
            unlinkat(inFolderFd, entry.mFile.c_str(), 0);
    }
    closedir(folder);
    // Plt_FindWindow relies on this order to return the lowest matching handle.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& inA, const Entry& inB)
              { return inA.mInfo.mHandle < inB.mInfo.mHandle; });
    outEntries = std::move(entries);
    return true;
}
} // namespace

// The window's queue: its thread takes every datagram from the socket as it comes, checks its
// sender and keeps it for the owner, so that the kernel's short queue never fills while the
// owner is busy; only a full window queue leaves datagrams to the kernel (and posts then wait).
struct Plt_WindowEndpoint::Queue
{
    struct Item
    {
        EPlt_WindowReceive mKind = ePlt_WindowReceive_Message;
        Plt_PostedMessage mMessage;
        Plt_WindowSender mSender;
        int mError = 0;
    };

    explicit Queue(int inSocket) : mSocket(inSocket) {}
    ~Queue()
    {
        // The flag is set before the wake-up: a thread woken first could clear mWake, find the
        // flag unset and sleep again, and join would hang. The eventfds close only after the join,
        // because the thread polls them until it ends.
        if (mThread.joinable())
        {
            mStopping = true;
            Wake();
            mThread.join();
        }
        if (mReady >= 0)
            close(mReady);
        if (mWake >= 0)
            close(mWake);
    }

    // False (errno) when the descriptors or the thread could not be made.
    bool Start()
    {
        // Non-blocking, so that clearing an eventfd already at zero in Counter returns at once.
        mReady = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        mWake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        // A descriptor that was made is closed by the destructor, which also copes with a thread
        // that never started.
        if (mReady < 0 || mWake < 0)
            return false;
        try
        {
            mThread = std::thread(&Queue::Run, this);
        }
        catch (const std::system_error& inError)
        {
            errno = inError.code().value();
            return false;
        }
        return true;
    }

    // The owner's side.
    bool Take(Item& outItem)
    {
        std::lock_guard lock(mLock);
        if (mItems.empty())
            return false;
        // While the queue is full, Run does not watch the socket, so the Take that goes from 10000
        // to 9999 has to wake it. Takes from a shorter queue need no wake-up.
        const bool wasFull = mItems.size() >= kPlt_WindowQueueLength;
        outItem = mItems.front();
        mItems.pop_front();
        // Cleared under the lock, so that Keep cannot add an item between the test and the
        // clearing and leave the owner unsignalled.
        if (mItems.empty())
            Counter(mReady, false);
        if (wasFull)
            Wake();
        return true;
    }

    void Run()
    {
        for (;;)
        {
            bool full;
            {
                std::lock_guard lock(mLock);
                full = mItems.size() >= kPlt_WindowQueueLength;
            }
            // poll ignores a negative descriptor, so with a full queue only mWake can end the
            // wait, and unread datagrams stay in the kernel without making this loop spin.
            pollfd fds[2] = {{mWake, POLLIN, 0}, {full ? -1 : mSocket, POLLIN, 0}};
            if (poll(fds, 2, -1) < 0)
            {
                if (errno == EINTR)
                    continue;
                Keep({ePlt_WindowReceive_Error, {}, {}, errno});
                return;
            }
            if (fds[0].revents)
            {
                // Cleared before mStopping and the queue length are read again; a wake-up that
                // comes later leaves mWake readable and ends the next poll at once.
                Counter(mWake, false);
                if (mStopping.load())
                    return;
            }
            if (fds[1].revents && !TakeFromSocket())
                return;
        }
    }

    // Moves what the socket holds into the queue, as far as there is room; false after an error
    // of the socket (kept for the owner), which ends the thread.
    bool TakeFromSocket()
    {
        for (;;)
        {
            {
                // Room is checked before a datagram is received, since one taken from the kernel
                // could not be put back. Only this thread adds items, so the room found here is
                // still there when Keep runs.
                std::lock_guard lock(mLock);
                if (mItems.size() >= kPlt_WindowQueueLength)
                    return true;
            }
            Item item;
            item.mKind = ReceiveDatagram(item);
            if (item.mKind == ePlt_WindowReceive_Empty)
                return true;
            Keep(item);
            if (item.mKind == ePlt_WindowReceive_Error)
                return false;
        }
    }

    // Yields one item per call: a message, a refusal, an error, or Empty when the socket has
    // nothing. The sender is checked before the size, so another user's datagram is reported
    // whatever its length, while a malformed one from the same user is skipped silently.
    EPlt_WindowReceive ReceiveDatagram(Item& outItem)
    {
        for (;;)
        {
            Plt_PostedMessage message;
            alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
            iovec part = {&message, sizeof message};
            msghdr header{};
            header.msg_iov = &part;
            header.msg_iovlen = 1;
            header.msg_control = control;
            header.msg_controllen = sizeof control;
            // MSG_TRUNC makes recvmsg return the datagram's real length: one of 20 bytes gives 20,
            // not the 12 that fit, and fails the size check below.
            ssize_t got = recvmsg(mSocket, &header, MSG_DONTWAIT | MSG_TRUNC | MSG_CMSG_CLOEXEC);
            if (got < 0)
            {
                if (errno == EINTR)
                    continue;
                outItem.mError = errno;
                return errno == EAGAIN ? ePlt_WindowReceive_Empty : ePlt_WindowReceive_Error;
            }
            const ucred* credentials = nullptr;
            for (cmsghdr* item = CMSG_FIRSTHDR(&header); item; item = CMSG_NXTHDR(&header, item))
                if (item->cmsg_level == SOL_SOCKET && item->cmsg_type == SCM_CREDENTIALS)
                    credentials = reinterpret_cast<const ucred*>(CMSG_DATA(item));
            if (!credentials || credentials->uid != geteuid())
            {
                // A user id of all bits set marks a datagram that came without credentials.
                outItem.mSender = credentials ? Plt_WindowSender{credentials->pid, credentials->uid}
                                              : Plt_WindowSender{0, 0xFFFFFFFFu};
                return ePlt_WindowReceive_Refused;
            }
            // Anything but a whole message is not ours to read.
            if (got != static_cast<ssize_t>(sizeof message) || (header.msg_flags & MSG_TRUNC))
                continue;
            outItem.mMessage = message;
            return ePlt_WindowReceive_Message;
        }
    }

    void Keep(const Item& inItem)
    {
        std::lock_guard lock(mLock);
        mItems.push_back(inItem);
        // Only the step from empty to one item sets mReady, and the Take that empties the queue
        // clears it, so its counter stays at 0 or 1.
        if (mItems.size() == 1)
            Counter(mReady, true);
    }

    void Wake() { Counter(mWake, true); }

    // A write adds 1 and a read resets the counter to zero, so one read clears several wake-ups.
    // The result is dropped because a read that finds zero already has the state it wants.
    static void Counter(int inFd, bool inSet)
    {
        uint64_t value = 1;
        ssize_t ignored =
            inSet ? write(inFd, &value, sizeof value) : read(inFd, &value, sizeof value);
        (void)ignored;
    }

    // Borrowed: the endpoint closes the socket, after the queue and its thread are gone.
    const int mSocket;
    int mReady = -1; // eventfd: readable while the queue holds something
    int mWake = -1;  // eventfd: room was made, or the thread must end
    // Atomic because the destructor sets it and the thread reads it without taking mLock.
    std::atomic<bool> mStopping{false};
    std::mutex mLock;
    std::deque<Item> mItems;
    std::thread mThread;
};

Plt_WindowEndpoint::Plt_WindowEndpoint() = default;

Plt_WindowEndpoint::~Plt_WindowEndpoint()
{
    Close();
}

Plt_Waitable Plt_WindowEndpoint::Waitable() const
{
    // Consume_None leaves the signal in place when a wait reports it; it goes only when Receive
    // has emptied the queue. A closed window gives -1.
    return {mQueue ? mQueue->mReady : -1, ePlt_Consume_None};
}

bool Plt_WindowEndpoint::Create(std::string_view inClass, std::string_view inTitle, bool inVisible)
{
    // Close takes the runtime guard itself, so it runs before this function takes its own.
    Close();
    Plt_RuntimeGuard guard;
    if (!guard.Ok())
        return false;
    // Listing also deletes files of dead windows, so a name left over from a crash does not block
    // bind.
    std::vector<Entry> entries;
    if (!ListEntries(guard.Fd(), entries))
        return false;
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // The kernel then adds the sender's true credentials to every message.
    int on = 1;
    // Set before bind, so no datagram can reach the socket without credentials being asked for.
    if (setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0)
        return Plt_FailClosing(fd, errno);

    const uint32_t pid = static_cast<uint32_t>(getpid());
    const std::string classKey = KeyOf(inClass);
    const std::string titleKey = KeyOf(inTitle);
    // The serial counter is shared by all windows of the process and wraps at 1022, so a
    // long-lived window may still hold the next handle; such handles are skipped. After 1022 tries
    // the call fails with EMFILE.
    for (uint32_t tries = 0; tries < kSerialCount; ++tries)
    {
        const Plt_WindowHandle handle =
            (pid << kSerialBits) | (sNextSerial.fetch_add(1) % kSerialCount);
        if (std::any_of(entries.begin(), entries.end(),
                        [&](const Entry& inEntry) { return inEntry.mInfo.mHandle == handle; }))
            continue;
        const std::string file = FileNameOf(handle, inVisible, classKey, titleKey);
        sockaddr_un address;
        socklen_t length;
        if (!AddressOf(guard.Fd(), file, address, length))
            return Plt_FailClosing(fd, errno);
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0)
            return Plt_FailClosing(fd, errno);
        auto queue = std::make_unique<Queue>(fd);
        if (!queue->Start())
        {
            // Saved first, as the cleanup calls may overwrite errno. The queue goes before the
            // descriptor its thread could be reading.
            const int failure = errno;
            queue.reset();
            unlinkat(guard.Fd(), file.c_str(), 0);
            return Plt_FailClosing(fd, failure);
        }
        // Members are set only once every step has worked, so a failed Create leaves the window
        // closed.
        mQueue = std::move(queue);
        mFd = fd;
        mHandle = handle;
        mClassKey = classKey;
        mTitleKey = titleKey;
        mVisible = inVisible;
        return true;
    }
    return Plt_FailClosing(fd, EMFILE);
}

void Plt_WindowEndpoint::Close()
{
    if (mFd < 0)
        return;
    mQueue.reset(); // its thread ends before the socket goes
    Plt_RuntimeGuard guard;
    // Without the guard the file stays behind; once the socket is closed, the next listing finds
    // it refused and deletes it.
    if (guard.Ok())
        unlinkat(guard.Fd(), FileNameOf(mHandle, mVisible, mClassKey, mTitleKey).c_str(), 0);
    close(mFd);
    // Marks the window closed, so that the destructor or a second Close does nothing.
    mFd = -1;
    mHandle = kPlt_NoWindow;
}

bool Plt_WindowEndpoint::SetVisible(bool inVisible)
{
    if (mFd < 0)
    {
        errno = EBADF;
        return false;
    }
    if (inVisible == mVisible)
        return true;
    Plt_RuntimeGuard guard;
    if (!guard.Ok())
        return false;
    // The socket stays bound: a rename only changes the name that searches see.
    if (renameat(guard.Fd(), FileNameOf(mHandle, mVisible, mClassKey, mTitleKey).c_str(),
                 guard.Fd(), FileNameOf(mHandle, inVisible, mClassKey, mTitleKey).c_str()) != 0)
        return false;
    // Changed only after the rename, since later renames and the removal in Close rebuild the
    // file's current name from it.
    mVisible = inVisible;
    return true;
}

EPlt_WindowReceive Plt_WindowEndpoint::Receive(Plt_PostedMessage& outMessage,
                                               Plt_WindowSender& outSender)
{
    if (!mQueue)
    {
        errno = EBADF;
        return ePlt_WindowReceive_Error;
    }
    Queue::Item item;
    if (!mQueue->Take(item))
        return ePlt_WindowReceive_Empty;
    outMessage = item.mMessage;
    outSender = item.mSender;
    // errno belongs to a thread, so the queue thread's error travels in the item and is set here
    // for the owner. Messages and refusals set it to 0.
    errno = item.mError;
    return item.mKind;
}

bool Plt_ListWindows(std::vector<Plt_WindowInfo>& outWindows)
{
    Plt_RuntimeGuard guard;
    std::vector<Entry> entries;
    if (!guard.Ok() || !ListEntries(guard.Fd(), entries))
        return false;
    // The caller's list is replaced only after a successful listing; on failure it keeps its
    // contents.
    outWindows.clear();
    for (const Entry& entry : entries)
        outWindows.push_back(entry.mInfo);
    return true;
}

Plt_WindowHandle Plt_FindWindow(std::string_view inClass, const std::string_view* inTitle)
{
    Plt_RuntimeGuard guard;
    std::vector<Entry> entries;
    if (!guard.Ok() || !ListEntries(guard.Fd(), entries))
        return kPlt_NoWindow;
    const std::string classKey = KeyOf(inClass);
    const std::string titleKey = inTitle ? KeyOf(*inTitle) : std::string();
    // Keys are hashes of the exact bytes, so upper and lower case differ.
    for (const Entry& entry : entries)
        if (entry.mClassKey == classKey && (!inTitle || entry.mTitleKey == titleKey))
            return entry.mInfo.mHandle;
    return kPlt_NoWindow;
}

int32_t Plt_WindowProcessId(Plt_WindowHandle inWindow)
{
    // Goes through the live windows instead of just shifting the handle, so that a handle whose
    // window is gone gives 0 and not an old process id.
    std::vector<Plt_WindowInfo> windows;
    if (!Plt_ListWindows(windows))
        return 0;
    for (const Plt_WindowInfo& window : windows)
        if (window.mHandle == inWindow)
            return window.mProcessId;
    return 0;
}

bool Plt_WindowPoster::Open(Plt_WindowHandle inWindow)
{
    Close();
    // Left blocking, unlike the owner's socket, so that send can wait for room up to the timeout
    // set below.
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Found and connected under the guard, so the window's file cannot change in between.
    Plt_RuntimeGuard guard;
    std::vector<Entry> entries;
    if (!guard.Ok() || !ListEntries(guard.Fd(), entries))
        return Plt_FailClosing(fd, errno);
    auto found =
        std::find_if(entries.begin(), entries.end(),
                     [&](const Entry& inEntry) { return inEntry.mInfo.mHandle == inWindow; });
    if (found == entries.end())
        return Plt_FailClosing(fd, ENOENT);
    sockaddr_un address;
    socklen_t length;
    if (!AddressOf(guard.Fd(), found->mFile, address, length) ||
        connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0)
        return Plt_FailClosing(fd, errno);
    // 250 ms become 250000 microseconds; the microseconds field must stay below one second.
    timeval wait = {0, kPostWaitMs * 1000};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    mFd = fd;
    return true;
}

void Plt_WindowPoster::Close()
{
    if (mFd >= 0)
        close(mFd);
    mFd = -1;
}

bool Plt_WindowPoster::Post(const Plt_PostedMessage& inMessage)
{
    if (mFd < 0)
    {
        errno = EBADF;
        return false;
    }
    ssize_t sent;
    // A datagram goes whole or not at all, so only interruption calls for a retry, and each retry
    // starts a new wait of up to 250 ms. MSG_NOSIGNAL turns a SIGPIPE into an ordinary error.
    do
        sent = send(mFd, &inMessage, sizeof inMessage, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent == static_cast<ssize_t>(sizeof inMessage);
}

bool Plt_PostWindowMessage(Plt_WindowHandle inWindow, const Plt_PostedMessage& inMessage)
{
    // Each call lists the folder and connects anew; for many messages to one window, an open
    // Plt_WindowPoster avoids that.
    Plt_WindowPoster poster;
    return poster.Open(inWindow) && poster.Post(inMessage);
}
