// Message pipes between the programs of one user: AF_UNIX SOCK_SEQPACKET sockets with abstract
// names in the user's runtime namespace. One end listens (the server), the other connects (the
// client); one server carries one client at a time and closes any other client at once, since a
// listening socket would otherwise queue it and lose what it sent.
//
// Every send is one message and every receive takes one whole message; a message of 0 bytes is a
// message too (a probe), never mistaken for the end of the connection. Each message carries one
// framing byte of our own before the caller's bytes, which also lets the server greet a new client
// with the size of its receive buffer.
//
// The kernel charges several hundred bytes for every small message, so a burst of small messages
// would fill its buffer long before the caller's declared buffer size. Each end therefore keeps a
// send queue of its own, charged in the caller's bytes against the declared size (the server: its
// write size; the client: the server's read size), and a thread of the end pushes it into the
// socket as the peer reads. A send waits only while that queue is full.
//
// The peer's user is checked on every connection; a peer of another user is closed and reported.
#pragma once

#include "Corekit/Corekit_API.h"
#include "Platform/Plt_Wait.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

enum EPlt_PipeResult : int32_t
{
    ePlt_Pipe_Ok,
    ePlt_Pipe_Pending,   // nothing to take yet: no client waiting, no message, no server (errno)
    ePlt_Pipe_Timeout,   // the time ran out
    ePlt_Pipe_Cancelled, // the pipe's cancel was set while waiting
    ePlt_Pipe_TooLong,   // the message was longer than the buffer and is dropped; the rest stays
    ePlt_Pipe_Refused,   // the peer belongs to another user and was closed (errno EACCES)
    ePlt_Pipe_Closed,    // not connected, or the peer has gone (errno)
    ePlt_Pipe_Error,     // a system error (errno)
};

// Who was at the other end of a refused connection.
struct Plt_PipePeer
{
    int32_t mPid = 0;
    uint32_t mUid = 0;
};

class COREKIT_API Plt_Pipe
{
public:
    Plt_Pipe();
    ~Plt_Pipe();
    Plt_Pipe(const Plt_Pipe&) = delete;
    Plt_Pipe& operator=(const Plt_Pipe&) = delete;

    // The socket address of a pipe name in this user's namespace; empty (errno ENAMETOOLONG) when
    // the name is too long. An address made before a change of user still names the same pipe.
    static std::string Address(std::string_view inName);

    // False (errno set) when the descriptors of the end could not be made.
    bool IsValid() const { return mEpoll >= 0; }

    // Server: claims the address; false with errno (EADDRINUSE while another server holds it).
    // inReadSize is what a client may have queued toward us, inWriteSize what we may queue.
    bool Listen(const std::string& inAddress, int32_t inReadSize, int32_t inWriteSize);
    // Server: takes the next client, waiting up to the time (0: only one that is there already;
    // kPlt_Infinite: no limit). A client of another user is closed, described in outRefused and
    // reported as ePlt_Pipe_Refused; the next call takes the next client.
    EPlt_PipeResult Accept(uint32_t inMilliseconds, Plt_PipePeer* outRefused = nullptr);

    // Client: connects to the server at the address and waits up to the time for it to take us.
    // ePlt_Pipe_Pending when there is no server (ECONNREFUSED), it serves another client (EBUSY)
    // or it did not take us in time (ETIMEDOUT); ePlt_Pipe_Refused when it is another user's.
    EPlt_PipeResult Connect(const std::string& inAddress, uint32_t inMilliseconds);

    // Ends the connection (a server goes on listening); a thread waiting in this end wakes.
    void Disconnect();
    bool IsConnected() const { return mConn.load() >= 0; }

    // Sends one message. Waits up to the time while the send queue has no room for it (an empty
    // queue always takes one message, however long); ePlt_Pipe_Timeout when it stayed full.
    EPlt_PipeResult Send(const void* inData, size_t inSize, uint32_t inMilliseconds);
    // Receives one message into the buffer, waiting up to the time. ePlt_Pipe_TooLong when it did
    // not fit: outSize is then its length, and it is gone.
    EPlt_PipeResult Receive(void* outBuffer, size_t inCapacity, size_t& outSize,
                            uint32_t inMilliseconds);
    // Waits up to the time until the peer has received everything sent.
    EPlt_PipeResult Flush(uint32_t inMilliseconds);

    // Cancel: while set, every wait of this end gives up with ePlt_Pipe_Cancelled.
    void SetCancel(bool inCancel);
    bool IsCancelled() const { return mCancelled.load(); }
    // Sleeps up to the time; false when the cancel was set meanwhile.
    bool Pause(uint32_t inMilliseconds);

    // The end's own event, which its owner sets to have the end reported ready again.
    void SetEvent();
    void ResetEvent();
    // Readable while the event is set, a client waits to be taken (a server without a client),
    // or a message or the end of the connection waits (a connected end). It stays the same for
    // the life of the object.
    Plt_Waitable Waitable() const { return {mEpoll, ePlt_Consume_None}; }

private:
    bool Install(int inFd, size_t inCapacity);
    bool TakeClient(Plt_PipePeer* outRefused, EPlt_PipeResult& outResult);
    EPlt_PipeResult WaitFor(int inFd, short inEvents, int64_t inDeadline);
    bool SendNow(const void* inData, size_t inSize, int& outError);
    void PushQueue();
    void MarkBroken(int inError);
    void DrainLoop();
    void RefuseWaitingClients();

    int mEpoll = -1;
    int mEvent = -1;     // eventfd: the end's event, in mEpoll
    int mCancelFd = -1;  // eventfd: readable while the cancel is set
    int mDrainWake = -1; // eventfd: the queue has work, or the drain thread must end
    int mListen = -1;
    std::atomic<int> mConn{-1};
    std::atomic<bool> mCancelled{false};
    int32_t mReadSize = 0;
    int32_t mWriteSize = 0;

    // Connecting and disconnecting are serialised; sends and receives hold mUse shared, so the
    // connection's descriptor is never closed under them.
    std::mutex mStateLock;
    std::shared_mutex mUse;

    // The send queue, in messages of {uint32_t length, bytes}; mQueueLock is the write lock.
    std::mutex mQueueLock;
    std::condition_variable mRoom;
    std::vector<char> mQueue;
    size_t mQueueHead = 0;
    size_t mQueuedBytes = 0; // the callers' bytes waiting, charged against mCapacity
    size_t mCapacity = 0;
    int mBrokenError = 0; // the peer has gone (its errno); 0 while the connection holds
    std::atomic<bool> mStopDrain{false};
    std::thread mDrainer;
};
