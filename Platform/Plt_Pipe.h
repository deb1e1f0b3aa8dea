// Message pipes between the programs of one user: AF_UNIX SOCK_SEQPACKET sockets whose names are
// socket files in the user's private runtime folder (Plt_Runtime.h), where no other user can
// create a name first. One end listens (the server), the other connects (the client); one server
// carries one client at a time and closes any other client at once, since a listening socket
// would otherwise queue it and lose what it sent. A client that comes after the connected one has
// hung up is queued instead and taken next. A server holds a lock beside its socket file while it
// listens, so that a file left by a server that ended is told from a live one and replaced.
//
// Every send is one message and every receive takes one whole message; a message of 0 bytes is a
// message too (a probe), never mistaken for the end of the connection. On the socket each frame
// starts with one byte of our own that says what it carries: one message; several whole messages
// packed together ({uint32_t length, bytes} each), so that a burst costs one system call per
// frame rather than per message; a piece of a message too long for one frame of the socket; or
// the server's greeting of a new client (the size of its receive buffer). A frame that breaks
// these rules (an empty packed frame, a piece that continues no message) ends the connection.
//
// The kernel charges several hundred bytes for every small frame, so a burst of small messages
// would fill its buffer long before the caller's declared buffer size. Each end therefore keeps a
// send queue of its own (Plt_PipeSendQueue.h; its receive side is Plt_PipeReceiver.h), charged in
// the caller's bytes against the declared size (the server: its write size; the client: the
// server's read size, at most kMaxBuffer), and a thread of the end pushes it into the socket as the
// peer reads. A send waits only while that queue is full. What a send accepted is delivered: a
// disconnect, the destructor and a normal exit of the process first push the queue into the socket
// (waiting as long as the sends were willing to wait for room, a second at least unless
// SetDeliveryWait says otherwise), whose peer then reads it even after this end is gone. Only a
// killed process loses its queue.
//
// The peer's user is checked on every connection; a peer of another user is closed and reported.
#pragma once

#include "Corekit/Corekit_API.h"
#include "Platform/Plt_PipeCancel.h"
#include "Platform/Plt_PipeReceiver.h"
#include "Platform/Plt_PipeResult.h"
#include "Platform/Plt_PipeSendQueue.h"
#include "Platform/Plt_Wait.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class COREKIT_API Plt_Pipe
{
public:
    Plt_Pipe();
    // Disconnects, delivering the send queue first.
    ~Plt_Pipe();
    Plt_Pipe(const Plt_Pipe&) = delete;
    Plt_Pipe& operator=(const Plt_Pipe&) = delete;

    // The largest buffer a pipe of the console declares (its GUI's pipes). A peer that declares
    // more is given this much: no peer decides how much of the kernel's memory an end fills.
    static constexpr size_t kMaxBuffer = 144000;

    // The socket file of a pipe name in this user's runtime folder; empty (errno set) when the
    // name is too long or the folder cannot be made safe. An address made before a change of user
    // still names the same pipe.
    static std::string Address(std::string_view inName);

    // Reports messages that a normal exit of the process could not deliver, with the name given
    // to their pipe (SetName); the owner of the pipes installs it once.
    using UndeliveredReport = void (*)(const std::string& inName, size_t inCount);
    static void SetUndeliveredReport(UndeliveredReport inReport);
    void SetName(const std::string& inName);

    // The most of a socket's send buffer an end asks the kernel for (0: what the system allows,
    // the default). Messages longer than a frame of the socket go in pieces; a test plays a
    // system that allows less with it.
    static void LimitSocketBuffer(size_t inBytes);

    // False (errno set) when the descriptors of the end could not be made.
    bool IsValid() const { return mEpoll >= 0; }

    // Server: claims the address; false with errno (EADDRINUSE while another server holds it; a
    // socket file that a server which has ended left behind is replaced). inReadSize is what a
    // client may have queued toward us, inWriteSize what we may queue.
    bool Listen(const std::string& inAddress, int32_t inReadSize, int32_t inWriteSize);
    // Server: takes the next client, waiting up to the time (0: only one that is there already;
    // kPlt_Infinite: no limit). A client of another user is closed, described in outRefused and
    // reported as ePlt_Pipe_Refused; the next call takes the next client.
    EPlt_PipeResult Accept(uint32_t inMilliseconds, Plt_PipePeer* outRefused = nullptr);

    // Client: connects to the server at the address and waits up to the time for it to take us.
    // ePlt_Pipe_Pending when there is no server (ECONNREFUSED), it serves another client (EBUSY)
    // or it did not take us in time (ETIMEDOUT); ePlt_Pipe_Refused when it is another user's or
    // its folder is closed to us (EACCES).
    // A first message (inFirst, inFirstSize bytes) goes with the request, so that the server
    // finds it as soon as it has taken us; it is lost with an attempt that fails. An attempt
    // that the server has not taken in time (or that a cancel ended) stays queued: the next
    // Connect to the address goes on with it, and Disconnect or the destructor closes it, so that
    // a server that takes it late never serves a client that has gone meanwhile.
    EPlt_PipeResult Connect(const std::string& inAddress, uint32_t inMilliseconds,
                            const void* inFirst = nullptr, size_t inFirstSize = 0);

    // Ends the connection (a server goes on listening); a thread waiting in this end wakes. The
    // send queue is pushed into the socket first, as long as its sends were willing to wait for
    // room and a second at least (each stretch without progress); the result is the number of
    // messages that could not be delivered (the peer has gone, or did not read in time).
    size_t Disconnect();
    bool IsConnected() const { return mConn.load() >= 0; }
    // The least a disconnect waits for the peer to make room for the queue (a second by
    // default). An end served on a thread that must never wait for its peer sets 0: its
    // disconnect then pushes what the socket takes at once and drops the rest.
    void SetDeliveryWait(uint32_t inMilliseconds);

    // Sends one message. Waits up to the time while the send queue has no room for it (an empty
    // queue always takes one message, however long); ePlt_Pipe_Timeout when it stayed full. A
    // held burst's sends go by the holding thread's lane, in the caller's code.
    EPlt_PipeResult Send(const void* inData, size_t inSize, uint32_t inMilliseconds)
    {
        if (SendInLane(inData, inSize, inMilliseconds))
            return ePlt_Pipe_Ok;
        return SendQueued(inData, inSize, inMilliseconds);
    }
    // The part of Send that a held burst's message takes: true when it went by the lane.
    bool SendInLane(const void* inData, size_t inSize, uint32_t inMilliseconds)
    {
        return mSend.SendInLane(inData, inSize, inMilliseconds);
    }
    // The same for a run of 4-byte messages: how many of the first went by the lane.
    size_t SendWordsInLane(const uint32_t* inWords, size_t inCount, uint32_t inMilliseconds)
    {
        return mSend.SendWordsInLane(inWords, inCount, inMilliseconds);
    }
    // Hold: while set, a send that finds nothing waiting before it queues its message instead of
    // writing it, so that the messages of a burst go packed, in few frames, at the release. Held
    // messages go at ReleaseSends, when a few packed frames' worth are held (one after the other:
    // the reader wakes once for them; the first runs of a hold are shorter, so that the reader
    // starts early on a long burst), with a message that needs a frame of its own, and with a
    // flush or a disconnect. Senders on every thread are held.
    void HoldSends();
    void ReleaseSends();
    // Receives one message into the buffer, waiting up to the time. ePlt_Pipe_TooLong when it did
    // not fit: outSize is then its length, and it is gone. *outWaited (when given) tells whether
    // no message was there at the call, so that it had to be waited for. A message in pieces
    // whose rest has not come within the time stays pending (what came of it is kept): a later
    // receive goes on with it, until it is whole or the connection ends.
    EPlt_PipeResult Receive(void* outBuffer, size_t inCapacity, size_t& outSize,
                            uint32_t inMilliseconds, bool* outWaited = nullptr);
    // The same for the answer to a message just sent: it waits before it looks, since the answer
    // is rarely there yet, and it waits in the receive itself, so that a cancel ends its wait
    // within 20 ms rather than at once.
    EPlt_PipeResult ReceiveAnswer(void* outBuffer, size_t inCapacity, size_t& outSize,
                                  uint32_t inMilliseconds);
    // Messages that arrived packed with one already received, or a frame received ahead: they
    // are taken without the Waitable being ready, so a caller takes them before it waits again.
    bool HasStaged();
    // Takes the staged messages of a packed frame in one call, as the {uint32_t length, bytes}
    // records they came in, unchecked (Plt_PipeReceiver::TakeStagedRecords): they are
    // ioRecords[outHead, end), and the result is the end, 0 when the next message is to be
    // received alone. The caller checks each record: one that runs past the end breaks the
    // framing.
    size_t TakeStagedRecords(std::vector<char>& ioRecords, size_t& outHead);
    // Look-ahead: a receive that does not wait also takes the frame behind the one it returns,
    // if one is there, and keeps it for the next receive (HasStaged tells). MayHaveMore is then
    // false when the last receive from the socket found nothing behind what it took (a later
    // message makes the Waitable ready); otherwise it is true. Off by default: a reader that
    // drains faster keeps a writer's burst from backing up into packed frames, and a reader that
    // does not ask gains nothing from it.
    void SetLookAhead(bool inLookAhead);
    bool MayHaveMore();
    // Waits up to the time until the peer has received everything sent.
    EPlt_PipeResult Flush(uint32_t inMilliseconds);
    // Waits up to the time for the peer to close its end of the connection; true when it has
    // (or there is no connection). Nothing is read: messages still waiting stay for Receive.
    bool WaitForHangUp(uint32_t inMilliseconds);
    // Whether the peer has closed its end (or there is no connection), without waiting.
    bool HasPeerGone();

    // Cancel: while set, every wait of this end for the caller gives up with ePlt_Pipe_Cancelled
    // (pushing the send queue at a disconnect is not such a wait).
    void SetCancel(bool inCancel);
    bool IsCancelled() const { return mCancel.IsSet(); }
    // Sleeps up to the time; false when the cancel was set meanwhile.
    bool Pause(uint32_t inMilliseconds);

    // The end's own event, which its owner sets to have the end reported ready again.
    void SetEvent();
    void ResetEvent();
    // Readable while the event is set, a client waits to be taken (a server without a client),
    // or a frame or the end of the connection waits (a connected end). It stays the same for
    // the life of the object.
    Plt_Waitable Waitable() const { return {mEpoll, ePlt_Consume_None}; }

private:
    EPlt_PipeResult SendQueued(const void* inData, size_t inSize, uint32_t inMilliseconds);
    bool Install(int inFd, size_t inCapacity);
    EPlt_PipeResult Dial(const std::string& inAddress, const void* inFirst, size_t inFirstSize,
                         int& outFd);
    bool TakeClient(Plt_PipePeer* outRefused, EPlt_PipeResult& outResult);
    EPlt_PipeResult ReceiveOne(void* outBuffer, size_t inCapacity, size_t& outSize,
                               uint32_t inMilliseconds, bool inWaitFirst, bool* outWaited);
    void ForgetReceived();
    size_t Deliver();
    void DrainLoop();
    void ParkDrainer();
    void RefuseWaitingClients();
    void ArmRefusal(Plt_PipeSendQueue::Lock& inLock);
    friend struct Plt_PipeExit;

    int mEpoll = -1;
    int mEvent = -1;     // eventfd: the end's event, in mEpoll
    int mDrainWake = -1; // eventfd: the queue has work, or the drain thread must end
    Plt_PipeCancel mCancel;
    int mListen = -1;
    int mListenLock = -1;    // the server's lock beside its socket file, held while it listens
    std::string mListenPath; // the socket file, removed when the server stops listening
    std::atomic<int> mConn{-1};
    // A client's connection that its server had not taken when the attempt ended, and its address.
    int mPendingFd = -1;
    std::string mPendingAddress;
    int32_t mReadSize = 0;
    int32_t mWriteSize = 0;
    std::string mName;

    // Whether mEvent holds a count, so that taking the ready report costs nothing when unset.
    std::mutex mEventLock;
    std::atomic<bool> mEventSet{false};

    // Connecting and disconnecting are serialised; sends and receives hold mUse shared, so the
    // connection's descriptor is never closed under them.
    std::mutex mStateLock;
    std::shared_mutex mUse;

    Plt_PipeSendQueue mSend;
    Plt_PipeReceiver mReceiver;

    // The drain thread, started at the first connection and kept for the life of the end; its
    // state changes under the send queue's lock. mDrainFd is the connection it is to serve (-1:
    // none, it parks).
    int mListenWatch = -1; // epoll: the listening socket, for the drain thread (ArmRefusal)
    int mDrainFd = -1;
    bool mDrainPeerGone = false; // its client has hung up: clients that come now wait their turn
    bool mDrainWatching = false; // it waits on the connection's room
    bool mStopDrain = false;
    std::thread mDrainer;
};
