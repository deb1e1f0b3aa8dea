// The message channel between the programs of the console. Each direction of a program pair is a
// pipe of its own with one server end and one client end. A server end is registered with the
// event manager and driven by a state machine that connects, reads whole messages and hands each
// to ProcessARead (a packed frame's plain messages to ProcessReads, for a receiver that takes
// runs); a client end is written with Write and kept connected by its reconnect mode.
// A pipe can also run a thread of its own that reads (" Reader") or connects (" Connect").
//
// Wire protocol: each Write is one message; the client's first message on every connection is
// the 4-byte client service word; an empty message is a probe that receivers drop; until a
// server has received the service word it accepts no other message.
//
// A serviced server end never waits on its client: a message whose rest has not come stays
// pending until a later step, and one step serves messages for kStepMicroseconds at most.
#pragma once

#include "Corekit/Corekit_API.h"
#include "IPC/IPC_Buffer.h"
#include "LSCmn/Cmn_EventManager.h"
#include "LSCmn/Cmn_String.h"
#include "LSCmn/Cmn_Thread.h"
#include "LSCmn/Cmn_Time.h"
#include "Platform/Plt_Pipe.h"
#include "Platform/Plt_PipeFrame.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

enum EPipeType : int32_t
{
    ePipeType_Undefined = 0,
    ePipeType_Server = 1,
    ePipeType_Client = 2,
};

enum EReconnectMode : int32_t
{
    eReconnectMode_None = 0,
    // An operation on a disconnected pipe first tries one connection, at most once per rate.
    eReconnectMode_OnDemand = 1,
    // A connect thread keeps trying until connected.
    eReconnectMode_Background = 2,
};

// Moves only at server ends serviced by the event manager; other ends stay Initialized.
enum EPipeState : int32_t
{
    ePipeState_Undefined = 0,
    ePipeState_Initialized = 1,
    ePipeState_Disconnected = 2,   // no client; the next event offers the pipe
    ePipeState_ConnectPending = 3, // waiting for a client
    ePipeState_Connected = 4,      // the next event reads
    ePipeState_ReadPending = 5,    // waiting for a message
};

class COREKIT_API IPC_NamedPipe : public IF_EventHandler
{
public:
    // Announces a client to the server on every new connection; the same in every program.
    static constexpr uint32_t kClientServiceWord = 0x4B50534Bu;
    // The prefix of every pipe's system name, and its length.
    static constexpr const char* kNamePrefix = "\\\\.\\PIPE\\";
    static constexpr int32_t kNamePrefixLength = 9;
    // How long one step of a serviced server end goes on handing messages to ProcessARead (the
    // first one always goes).
    static constexpr uint64_t kStepMicroseconds = 2000;
    // After a packed frame, a step goes on to the next frame while it has handed over fewer
    // messages than this: a held run's worth (four packed frames of 4-byte notifications), for
    // which the writer woke it once. The step's time bound holds as well.
    static constexpr uint32_t kMessagesAfterPacked = 8192;

    explicit IPC_NamedPipe(EReconnectMode inReconnectMode = eReconnectMode_OnDemand,
                           uint32_t inReconnectRate = 50);
    // Stops the pipe thread, disconnects (without calling a derived ConnectionLost) and closes.
    virtual ~IPC_NamedPipe();
    IPC_NamedPipe(const IPC_NamedPipe&) = delete;
    IPC_NamedPipe& operator=(const IPC_NamedPipe&) = delete;

    // The pipe's descriptor; registering an initialised pipe moves it to Disconnected. The pipe
    // is reported ready at once after registration, so the first wait offers it.
    Plt_Waitable GetEventToWaitOn() override;
    void RespondToEvent() override { Signaled(); }
    // One message has arrived (its length is the buffer's used size). Overrides consume it and
    // are done with the bytes when they return. The default traces it and recycles the buffer.
    virtual void ProcessARead(IPC_Buffer* inBuffer);
    // A connection was opened (false), and at a server the client's service word arrived (true).
    virtual void ConnectionEstablished(bool inAnnounced);
    // A connected pipe was disconnected.
    virtual void ConnectionLost();
    virtual void SetReadBufferSize(int32_t inSize);
    // The buffer that the next message is read into; by default the pipe's own.
    virtual IPC_Buffer* GetReadBuffer();
    class ReadRun;
    // The messages of a packed frame, handed over in one call: the receiver takes each from the
    // run (ReadRun::Each), as a view of the frame's bytes, and consumes it as ProcessARead would
    // (nothing is copied into a buffer, nor recycled). What it leaves, and what is not a plain
    // message (a probe, the service word, one too long for the read buffer), goes to ProcessARead
    // one at a time, in order. The default takes none. A receiver that takes runs makes its
    // ProcessARead final, so that no derived class expects every message there. A view is valid
    // until the next take; a receiver never serves this pipe again (Signaled) inside its run,
    // which would refill the frame under it.
    virtual void ProcessReads(ReadRun& ioRun);

    // Makes this end the server of the name; a negative write size is the read size. True even
    // when the pipe could not be made (traced): the pipe then never connects.
    bool InitServer(const char* inName, int32_t inReadSize, int32_t inWriteSize = -1);
    // Makes this end a client of the name; connects nothing unless in background mode.
    bool InitClient(const char* inName, int32_t inReadSize);

    // Connects now, waiting up to the time (kInfinite: without limit). For a disconnected pipe.
    bool Connect(uint32_t inMilliseconds);
    // One message; waits up to the time while the pipe is full, then disconnects. A held burst's
    // message goes in the caller's code.
    bool Write(const void* inData, int32_t inSize, int32_t& outWritten, uint32_t inMilliseconds)
    {
        if (inSize >= 0 && mConnected.load() &&
            mPipe.SendInLane(inData, static_cast<size_t>(inSize), inMilliseconds))
        {
            outWritten = inSize;
            return true;
        }
        return WriteQueued(inData, inSize, outWritten, inMilliseconds);
    }
    // A held burst's run of 4-byte messages, one per word, in order, as far as they go in the
    // caller's code: how many of the first were written (0 when none could); Write takes the
    // next.
    int32_t WriteWordsHeld(const uint32_t* inWords, int32_t inCount, uint32_t inMilliseconds)
    {
        if (inCount <= 0 || !mConnected.load())
            return 0;
        return static_cast<int32_t>(
            mPipe.SendWordsInLane(inWords, static_cast<size_t>(inCount), inMilliseconds));
    }
    // While held, what is written waits in the pipe and goes at the release, packed with the
    // messages written after it: a burst costs the reader one wake, not one per message.
    void HoldWrites();
    void ReleaseWrites();
    // One message of up to inCapacity bytes; waits up to the time for it, then disconnects.
    bool Read(void* outBuffer, int32_t inCapacity, int32_t& outRead, uint32_t inMilliseconds);
    // One request and its answer.
    bool WriteAndRead(const void* inData, int32_t inSize, void* outBuffer, int32_t inCapacity,
                      int32_t& outRead, uint32_t inMilliseconds);
    // Probes a connected pipe, disconnecting it when its peer has gone; whether it is still
    // connected. The peer receives nothing.
    bool Verify();
    // Probes a pipe whose peer is known to be leaving (its other pipe has just gone): a peer that
    // is ending closes its ends one after the other, so a probe can still find this one open.
    // Then waits up to the time for the peer to close it, and disconnects when it does.
    // Whether it is still connected.
    bool VerifyLeaving(uint32_t inMilliseconds);
    // Waits until the peer has read everything written.
    bool FlushBuffers();
    // Forgets an outstanding connect or read of the serviced server end.
    void CancelPendingIO();
    // One step of the serviced server end.
    void Signaled();
    // With look-ahead (Plt_Pipe::SetLookAhead) a read also takes the message behind the one it
    // returns, and MayHaveMore is false when none waited: a further step now would find nothing
    // (a message that comes later makes the pipe ready again). Without, it is always true.
    void SetLookAhead(bool inLookAhead) { mPipe.SetLookAhead(inLookAhead); }
    bool MayHaveMore() { return mBatchHead < mBatchEnd || mPipe.MayHaveMore(); }
    // Bounded draining: one step of the serviced server end goes on to the frames queued behind
    // the first while it has handed over fewer than inMessages messages (and takes the one it
    // received ahead of the last), rather than ending after one frame; it turns look-ahead on for
    // that. Messages written one by one then cost the serving thread a wake per inMessages, and
    // the event manager still serves its other handlers between two steps. A packed frame is
    // served whole as before, and the step's time bound holds as well.
    void SetMessagesPerStep(uint32_t inMessages);
    // The clock that a step's time bound reads, in microseconds; the monotonic clock by default.
    // A step on a busy machine may end by its time while it has handed over few messages: a test
    // that checks how far a step goes by its counts alone gives a clock that stands still.
    using StepClock = uint64_t (*)();
    void SetStepClock(StepClock inClock) { mStepClock = inClock; }
    // Ends the connection; a server end goes on offering itself.
    void Disconnect();
    // The least a disconnect waits for the peer to take what was written (a second by default):
    // an end written on a thread that must never wait for its peer sets 0, and a disconnect then
    // drops (and traces) what the peer has not made room for.
    void SetDeliveryWait(uint32_t inMilliseconds);

    void StartReadThread();
    void StartReadThread(Cmn_ThreadPriority inPriority);
    void BackgroundConnect();
    void BackgroundConnect(Cmn_ThreadPriority inPriority);
    // Ends the pipe thread, waking it when it waits for this pipe; false while it still runs.
    bool Stop(uint32_t inMilliseconds);

    void SetReconnectMode(EReconnectMode inMode);
    EReconnectMode GetReconnectMode() const { return mReconnectMode.load(); }
    void SetReconnectRate(uint32_t inMilliseconds) { mReconnectRate = inMilliseconds; }
    uint32_t GetReconnectRate() const { return mReconnectRate; }
    void SetReconnectTimeout(uint32_t inMilliseconds) { mReconnectTimeout = inMilliseconds; }
    uint32_t GetReconnectTimeout() const { return mReconnectTimeout; }
    // For the pipe's threads started later; applied at once to the calling thread.
    bool SetThreadPriority(Cmn_ThreadPriority inPriority);

    EPipeType GetType() const { return mType; }
    EPipeState GetState() const { return mPipeState; }
    bool IsConnected() const { return mConnected.load(); }
    bool IsClientConnected() const { return mClientConnected.load(); }
    bool IsReadThreadRunning() const { return mThreadRunning.load() && !mThreadIsConnector; }
    // The full system name, prefix included.
    Cmn_String GetName() const { return mName; }

private:
    bool Established();
    bool WriteQueued(const void* inData, int32_t inSize, int32_t& outWritten,
                     uint32_t inMilliseconds);
    // On-demand reconnection before an operation; whether the pipe is connected.
    bool ReconnectOnDemand() { return mConnected.load() || ConnectOnDemand(); }
    bool ConnectOnDemand();
    // Drops probes and the service word; true when the message is not for the user.
    bool FilterServiceMessages(const char* inData, int32_t& inOutLength);
    void ReportTooSmall(const char* inFormat);
    void TraceRefused(const Plt_PipePeer& inPeer);
    void StartThread(bool inConnector, const char* inSuffix, Cmn_ThreadPriority inPriority);
    int32_t BackgroundLoop(void* inArgument);
    void ForgetReadBuffer();
    void ServiceConnect();
    void ServiceRead();
    void ServiceOneRead();
    // The buffer the next message is read into (GetReadBuffer's, kept until it is handed over).
    IPC_Buffer* ReadBuffer()
    {
        if (!mCurrentReadBuffer)
            mCurrentReadBuffer = GetReadBuffer();
        return mCurrentReadBuffer;
    }
    // One step of a serviced server end: the messages it has handed over, and whether its time
    // is up. The clock is read every few messages, more seldom while they are cheap: a look costs
    // more than a small message. It is read every 8 messages, and every twice as many (64 at
    // most) after a look that found the messages since the last one took under a 32nd of the
    // step; a run of costly messages therefore overruns the step by 8 of them at most, as long as
    // they stay costly. Inline, so that a step's counts stay in registers.
    struct ServingStep
    {
        static constexpr uint32_t kFirstLook = 8;
        static constexpr uint32_t kMostBetweenLooks = 64;
        static constexpr uint64_t kCheapStretch = kStepMicroseconds / 32;

        IPC_NamedPipe::StepClock mClock;
        uint64_t mStart = mClock();
        uint64_t mLastLook = mStart;
        uint32_t mServed = 0;
        uint32_t mNextLook = kFirstLook;
        uint32_t mBetweenLooks = kFirstLook;

        bool IsOver()
        {
            if (mServed < mNextLook)
                return false;
            const uint64_t now = mClock();
            if (now - mStart >= kStepMicroseconds)
                return true;
            mBetweenLooks = now - mLastLook < kCheapStretch
                                ? std::min(mBetweenLooks * 2, kMostBetweenLooks)
                                : kFirstLook;
            mLastLook = now;
            mNextLook = mServed + mBetweenLooks;
            return false;
        }
    };
    // Hands the messages of a packed frame to the receiver (ProcessReads), then what it left to
    // ProcessARead, until the step's time is up (false: the pipe is ready again for the rest) or
    // a message runs past the frame's end (false: the connection has ended).
    bool ServiceBatch(ServingStep& ioStep);
    // ReadRun::Each when the step's clock is due or the message is not plain: whether a plain
    // message is taken, else the run ends there.
    bool NextOfRun(ReadRun& ioRun, const char*& outData, int32_t& outSize);
    // Hands the rest of the run to ProcessARead one message at a time, with the same checks as
    // ServiceBatch.
    bool ServiceRest(ServingStep& ioStep);
    void TakeRead(size_t inSize);
    void ReadFailed(const char* inWhy);

    IPC_Buffer mReadBuffer;
    EPipeType mType = ePipeType_Undefined;
    std::atomic<bool> mConnected{false};
    std::atomic<bool> mClientConnected{false};
    Cmn_String mName;
    std::string mAddress;
    Plt_Pipe mPipe; // the system end, its event and its cancel
    Cmn_TThread<IPC_NamedPipe> mThread;
    std::atomic<bool> mStop{false};
    std::atomic<bool> mThreadRunning{false};
    bool mThreadIsConnector = false;
    std::atomic<EReconnectMode> mReconnectMode;
    uint32_t mReconnectRate;
    uint32_t mReconnectTimeout = 0;
    Cmn_ThreadPriority mThreadPriority;
    std::atomic<uint64_t> mLastFailedConnect{0};
    EPipeState mPipeState = ePipeState_Undefined;
    IPC_Buffer* mCurrentReadBuffer = nullptr;
    uint32_t mMessagesPerStep = 1;
    StepClock mStepClock = &Cmn_Time::GetInMicroseconds;
    // Messages of a packed frame taken from the pipe in one call, {uint32_t length, bytes} each,
    // not yet handed over ([mBatchHead, mBatchEnd)), by the serving thread alone; dropped when
    // the connection they came on (counted by its disconnects) has ended.
    std::vector<char> mBatch;
    size_t mBatchHead = 0;
    size_t mBatchEnd = 0;
    uint32_t mBatchConnection = 0;
    std::atomic<uint32_t> mDisconnects{0};
    std::recursive_mutex mConnectLock; // one connection attempt at a time
};

// The rest of a packed frame's messages, in their order, with the checks of one message at a time
// between them: the connection has not ended, the step's time is not up. Each plain message (not
// empty, within the frame, no longer than the read buffer was when the run began, from an
// announced client) is handed out inline, as a view of the frame; the run ends before any other,
// which goes to ProcessARead with the rest of the frame.
class IPC_NamedPipe::ReadRun
{
public:
    // Hands the run's messages to inTake (const char* data, int32_t size) in turn, each a view
    // valid until it returns, while it returns true; it stops when the run is over: its end, the
    // step's end (the pipe is ready again for the rest), the connection's, or a message that is
    // not plain. Inline, so that the walk keeps its place in registers while the receiver works.
    template <class Take> void Each(Take inTake);

private:
    friend class IPC_NamedPipe;
    ReadRun(IPC_NamedPipe& inPipe, const ServingStep& inStep);

    IPC_NamedPipe& mPipe;
    ServingStep mStep;
    const char* mRecords;
    size_t mHead;
    size_t mEnd; // only an announced client's messages can be plain: its own head otherwise
    uint32_t mConnection;
    uint32_t mMaxSize;
    bool mMore = true; // false: the step has ended, or the connection has failed
};

template <class Take> void IPC_NamedPipe::ReadRun::Each(Take inTake)
{
    IPC_NamedPipe& pipe = mPipe;
    const char* const records = mRecords;
    const uint32_t connection = mConnection;
    const uint32_t maxSize = mMaxSize;
    size_t head = mHead;
    size_t end = mEnd;
    uint32_t served = mStep.mServed;
    uint32_t nextLook = mStep.mNextLook;
    for (;;)
    {
        const char* data = nullptr;
        int32_t size = 0;
        const size_t left = end - head;
        const uint32_t length =
            left >= sizeof(uint32_t) ? Plt_PipeFrame::LengthAt(records, head) : 0;
        if (served < nextLook && length != 0 && length <= left - sizeof length &&
            length <= maxSize && pipe.mDisconnects.load(std::memory_order_acquire) == connection)
        {
            data = records + head + sizeof length;
            size = static_cast<int32_t>(length);
            head += sizeof length + length;
            ++served;
            pipe.mBatchHead = head; // MayHaveMore, asked by the receiver, sees what is left
        }
        else
        {
            // The clock is due, or the message is not plain, or the run is over.
            mHead = head;
            mStep.mServed = served;
            if (head >= end || !pipe.NextOfRun(*this, data, size))
                return;
            head = mHead;
            end = mEnd;
            served = mStep.mServed;
            nextLook = mStep.mNextLook;
        }
        if (!inTake(data, size))
        {
            mHead = head;
            mStep.mServed = served;
            return;
        }
    }
}
