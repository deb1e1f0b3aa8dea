#include "IPC/IPC_NamedPipe.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"
#include "Platform/Plt_PipeFrame.h"

#include <algorithm>
#include <cstring>

namespace
{
// How long one connection attempt waits for the server to take the client: the server's default
// time-out of the first platform.
constexpr uint32_t kServerTimeout = 100;
constexpr uint32_t kConnectRetry = 50;

uint64_t Now()
{
    return Cmn_Time::GetInMilliseconds();
}

Cmn_String ErrorText()
{
    return Cmn_FS::GetLastErrorDescription();
}

void TraceUndelivered(const std::string& inName, size_t inCount)
{
    Cmn_Trace("IPC_NamedPipe '%s' could not deliver %u written messages before the connection "
              "ended\n",
              inName.c_str(), static_cast<unsigned>(inCount));
}
} // namespace

IPC_NamedPipe::IPC_NamedPipe(EReconnectMode inReconnectMode, uint32_t inReconnectRate)
    : mThread(Cmn_String("Pipe"), Cmn_ThreadPriority(Cmn_ThreadPriority::ePriority_Normal)),
      mReconnectMode(inReconnectMode), mReconnectRate(inReconnectRate)
{
    if (!mPipe.IsValid())
        Cmn_Assert::FailedAssert("mOverlapped.hEvent != NULL", __FILE__, __LINE__);
    // Initially signalled: the first wait of the event manager calls the pipe at once.
    mPipe.SetEvent();
    // What a normal exit of the program cannot deliver is traced.
    Plt_Pipe::SetUndeliveredReport(TraceUndelivered);
}

IPC_NamedPipe::~IPC_NamedPipe()
{
    CancelPendingIO();
    mStop = true;
    mPipe.SetCancel(true);
    mReconnectMode = eReconnectMode_None;
    mThread.ThreadEnd();
    // What was written still reaches the peer (the cancel does not stop that).
    Disconnect();
}

Plt_Waitable IPC_NamedPipe::GetEventToWaitOn()
{
    if (mPipeState == ePipeState_Undefined)
        Cmn_Assert::FailedVerify("mPipeState != ePipeState_Undefined", __FILE__, __LINE__);
    else if (mPipeState == ePipeState_Initialized)
        mPipeState = ePipeState_Disconnected;
    return mPipe.Waitable();
}

void IPC_NamedPipe::ProcessARead(IPC_Buffer* inBuffer)
{
    Cmn_Trace("IPC_NamedPipe::ProcessARead received %d bytes for '%s'\n", inBuffer->GetUsedSize(),
              mName.c_str());
    inBuffer->Recycle();
}

void IPC_NamedPipe::ConnectionEstablished(bool) {}

void IPC_NamedPipe::ConnectionLost() {}

void IPC_NamedPipe::SetReadBufferSize(int32_t inSize)
{
    mReadBuffer.SetMaxSize(inSize);
}

IPC_Buffer* IPC_NamedPipe::GetReadBuffer()
{
    return &mReadBuffer;
}

void IPC_NamedPipe::ProcessReads(ReadRun&) {}

bool IPC_NamedPipe::InitServer(const char* inName, int32_t inReadSize, int32_t inWriteSize)
{
    mType = ePipeType_Server;
    mConnected = false;
    mName = Cmn_String(kNamePrefix) + inName;
    mPipe.SetName(mName.c_str());
    if (inWriteSize < 0)
        inWriteSize = inReadSize;
    SetReadBufferSize(inReadSize);
    mAddress = Plt_Pipe::Address(inName);
    if (mAddress.empty() || !mPipe.Listen(mAddress, inReadSize, inWriteSize))
    {
        Cmn_Trace("IPC_NamedPipe::InitServer '%s' failed: %s\n", mName.c_str(),
                  ErrorText().c_str());
        return true;
    }
    mPipeState = ePipeState_Initialized;
    if (mReconnectMode == eReconnectMode_Background)
        BackgroundConnect(mThreadPriority);
    return true;
}

bool IPC_NamedPipe::InitClient(const char* inName, int32_t inReadSize)
{
    mType = ePipeType_Client;
    mConnected = false;
    mName = Cmn_String(kNamePrefix) + inName;
    mPipe.SetName(mName.c_str());
    SetReadBufferSize(inReadSize);
    // Resolved now: the address stays that of this user's namespace.
    mAddress = Plt_Pipe::Address(inName);
    mPipeState = ePipeState_Initialized;
    if (mReconnectMode == eReconnectMode_Background)
        BackgroundConnect(mThreadPriority);
    return true;
}

bool IPC_NamedPipe::Connect(uint32_t inMilliseconds)
{
    std::lock_guard attempt(mConnectLock);
    if (mType == ePipeType_Client)
    {
        const uint64_t start = Now();
        const uint64_t deadline = inMilliseconds == Cmn_Thread::kInfinite ? Cmn_Time::kInfiniteTime
                                                                          : start + inMilliseconds;
        bool givenUp = false;
        for (bool first = true;; first = false)
        {
            if (!first)
            {
                const uint64_t now = Now();
                mPipe.Pause(now >= deadline ? 0
                                            : static_cast<uint32_t>(std::min<uint64_t>(
                                                  deadline - now, kConnectRetry)));
            }
            // The service word goes with the request: the server reads it as soon as it has
            // taken us, rather than after a round trip.
            EPlt_PipeResult result = mPipe.Connect(mAddress, kServerTimeout, &kClientServiceWord,
                                                   sizeof kClientServiceWord);
            if (result == ePlt_Pipe_Ok)
                break;
            if (result == ePlt_Pipe_Refused || result == ePlt_Pipe_Error)
            {
                Cmn_Trace("CreateFile error '%s': %s\n", mName.c_str(), ErrorText().c_str());
                givenUp = true;
            }
            const uint64_t now = Now();
            if (givenUp || result == ePlt_Pipe_Cancelled || (mThreadRunning && mStop) ||
                now >= deadline)
                break;
        }
        mConnected = mPipe.IsConnected();
    }
    else if (mType == ePipeType_Server)
    {
        Plt_PipePeer peer;
        EPlt_PipeResult result = mPipe.Accept(inMilliseconds, &peer);
        if (result == ePlt_Pipe_Cancelled)
            return false;
        if (result == ePlt_Pipe_Refused)
            TraceRefused(peer);
        mConnected = result == ePlt_Pipe_Ok;
    }
    return Established();
}

// The common end of a connection attempt.
bool IPC_NamedPipe::Established()
{
    if (!mConnected)
    {
        mLastFailedConnect = Now();
        return false;
    }
    if (mType == ePipeType_Client)
        mClientConnected = true; // its service word went with the connection
    Cmn_Trace("Connection '%s' established\n", mName.c_str());
    ConnectionEstablished(false);
    return mConnected;
}

void IPC_NamedPipe::TraceRefused(const Plt_PipePeer& inPeer)
{
    Cmn_Trace("IPC_NamedPipe '%s' refused a client of another user (user %u, process %d)\n",
              mName.c_str(), inPeer.mUid, inPeer.mPid);
}

bool IPC_NamedPipe::ConnectOnDemand()
{
    if (mReconnectMode == eReconnectMode_OnDemand)
    {
        std::lock_guard attempt(mConnectLock);
        // Another thread may have connected while this one waited for the attempt.
        if (!mConnected && mLastFailedConnect + mReconnectRate <= Now())
            Connect(0);
    }
    return mConnected;
}

bool IPC_NamedPipe::WriteQueued(const void* inData, int32_t inSize, int32_t& outWritten,
                                uint32_t inMilliseconds)
{
    outWritten = 0;
    if (!ReconnectOnDemand())
        return false;
    if (inSize < 0)
        return Cmn_Assert::FailedVerify("inSize >= 0", __FILE__, __LINE__);
    switch (mPipe.Send(inData, static_cast<size_t>(inSize), inMilliseconds))
    {
    case ePlt_Pipe_Ok:
        outWritten = inSize;
        return true;
    case ePlt_Pipe_Cancelled:
        return false;
    case ePlt_Pipe_Timeout:
        Cmn_Trace("Write Timeout on pipe '%s'\n", mName.c_str());
        break;
    default:
        Cmn_Trace("IPC_NamedPipe::Write '%s' failed: %s\n", mName.c_str(), ErrorText().c_str());
        break;
    }
    Disconnect();
    return false;
}

void IPC_NamedPipe::ReportTooSmall(const char* inFormat)
{
    Cmn_String message;
    message.Printf(inFormat, mName.c_str());
    Cmn_FAILURE(message.c_str());
}

bool IPC_NamedPipe::Read(void* outBuffer, int32_t inCapacity, int32_t& outRead,
                         uint32_t inMilliseconds)
{
    outRead = 0;
    if (!ReconnectOnDemand())
        return false;
    const size_t capacity = static_cast<size_t>(std::max(inCapacity, 0));
    for (;;)
    {
        // A message that is there already is taken at once, and a probe or the service word
        // then does not count as one; a message that must be waited for counts even when it is
        // dropped, so that a stream of probes never holds the caller beyond its time.
        size_t size = 0;
        bool waited = false;
        EPlt_PipeResult result = mPipe.Receive(outBuffer, capacity, size, inMilliseconds, &waited);
        switch (result)
        {
        case ePlt_Pipe_Ok:
        {
            int32_t length = static_cast<int32_t>(size);
            bool filtered = FilterServiceMessages(static_cast<const char*>(outBuffer), length);
            if (!mConnected)
                return false; // the client broke the protocol and was let go
            outRead = length;
            if (filtered && !waited)
                continue;
            return true;
        }
        case ePlt_Pipe_TooLong:
            // The system has dropped the rest of the message; the connection stays.
            ReportTooSmall("IPC_NamedPipe::Read '%s' failed: buffer too small!!!\n");
            return false;
        case ePlt_Pipe_Cancelled:
            return false;
        case ePlt_Pipe_Timeout:
        case ePlt_Pipe_Pending:
            Cmn_Trace("Read Timeout on pipe '%s'\n", mName.c_str());
            break;
        default:
            Cmn_Trace("IPC_NamedPipe::Read '%s' failed: %s\n", mName.c_str(), ErrorText().c_str());
            break;
        }
        Disconnect();
        return false;
    }
}

void IPC_NamedPipe::SetDeliveryWait(uint32_t inMilliseconds)
{
    mPipe.SetDeliveryWait(inMilliseconds);
}

void IPC_NamedPipe::SetMessagesPerStep(uint32_t inMessages)
{
    mMessagesPerStep = std::max<uint32_t>(inMessages, 1);
    if (mMessagesPerStep > 1)
        SetLookAhead(true);
}

void IPC_NamedPipe::HoldWrites()
{
    mPipe.HoldSends();
}

void IPC_NamedPipe::ReleaseWrites()
{
    mPipe.ReleaseSends();
}

bool IPC_NamedPipe::WriteAndRead(const void* inData, int32_t inSize, void* outBuffer,
                                 int32_t inCapacity, int32_t& outRead, uint32_t inMilliseconds)
{
    outRead = 0;
    if (!ReconnectOnDemand())
        return false;
    if (inSize < 0)
        return Cmn_Assert::FailedVerify("inSize >= 0", __FILE__, __LINE__);
    const uint64_t start = Now();
    EPlt_PipeResult result = mPipe.Send(inData, static_cast<size_t>(inSize), inMilliseconds);
    size_t size = 0;
    if (result == ePlt_Pipe_Ok)
    {
        uint32_t left = inMilliseconds;
        if (inMilliseconds != Cmn_Thread::kInfinite)
            left -= static_cast<uint32_t>(std::min<uint64_t>(Now() - start, inMilliseconds));
        result = mPipe.ReceiveAnswer(outBuffer, static_cast<size_t>(std::max(inCapacity, 0)), size,
                                     left);
    }
    switch (result)
    {
    case ePlt_Pipe_Ok:
    {
        int32_t length = static_cast<int32_t>(size);
        FilterServiceMessages(static_cast<const char*>(outBuffer), length);
        outRead = length;
        return mConnected;
    }
    case ePlt_Pipe_TooLong:
        ReportTooSmall("IPC_NamedPipe::WriteAndRead '%s' failed: buffer too small!!!");
        return false;
    case ePlt_Pipe_Cancelled:
        return false;
    default:
        Cmn_Trace("IPC_NamedPipe::WriteAndRead '%s' failed: %s\n", mName.c_str(),
                  ErrorText().c_str());
        Disconnect();
        return false;
    }
}

bool IPC_NamedPipe::Verify()
{
    if (!mConnected)
        return false;
    // The peer's close shows on the socket: nothing is sent (nor the peer woken) to find it.
    if (mPipe.HasPeerGone())
        Disconnect();
    return mConnected;
}

bool IPC_NamedPipe::VerifyLeaving(uint32_t inMilliseconds)
{
    if (!Verify())
        return false;
    if (mPipe.WaitForHangUp(inMilliseconds))
        Disconnect();
    return mConnected;
}

bool IPC_NamedPipe::FlushBuffers()
{
    if (mPipe.Flush(kPlt_Infinite) == ePlt_Pipe_Ok)
        return true;
    Cmn_Trace("IPC_NamedPipe::FlushBuffers '%s' failed: %s\n", mName.c_str(), ErrorText().c_str());
    return false;
}

bool IPC_NamedPipe::FilterServiceMessages(const char* inData, int32_t& inOutLength)
{
    if (inOutLength == 0)
        return true;
    if (mType == ePipeType_Client || mClientConnected)
        return false;
    uint32_t word = 0;
    if (inOutLength == sizeof word)
        std::memcpy(&word, inData, sizeof word);
    if (inOutLength == sizeof word && word == kClientServiceWord)
    {
        mClientConnected = true;
        inOutLength = 0;
        ConnectionEstablished(true);
        return true;
    }
    // A client that does not announce itself breaks the protocol: nothing it sends is acted on.
    Cmn_Assert::FailedVerify("mClientConnected", __FILE__, __LINE__);
    Disconnect();
    return true;
}

void IPC_NamedPipe::ForgetReadBuffer()
{
    if (mCurrentReadBuffer)
        mCurrentReadBuffer->Recycle();
    mCurrentReadBuffer = nullptr;
}

void IPC_NamedPipe::CancelPendingIO()
{
    if (mPipeState != ePipeState_ConnectPending && mPipeState != ePipeState_ReadPending)
        return;
    mPipeState =
        mPipeState == ePipeState_ConnectPending ? ePipeState_Disconnected : ePipeState_Connected;
    ForgetReadBuffer();
}

void IPC_NamedPipe::Disconnect()
{
    Cmn_Trace("Disconnecting '%s'\n", mName.c_str());
    if (mConnected.exchange(false))
    {
        mDisconnects.fetch_add(1, std::memory_order_release);
        if (mPipeState == ePipeState_ConnectPending || mPipeState == ePipeState_ReadPending)
        {
            CancelPendingIO();
            mPipeState = ePipeState_Disconnected;
            mPipe.SetEvent();
        }
        // A server goes on listening for the next client; a client lets its socket go. What
        // was written is delivered first, as long as its writes were willing to wait.
        if (const size_t undelivered = mPipe.Disconnect())
            TraceUndelivered(mName.c_str(), undelivered);
        ConnectionLost();
        if (mReconnectMode == eReconnectMode_Background && !mThreadRunning &&
            mPipeState == ePipeState_Initialized)
            BackgroundConnect(mThreadPriority);
    }
    mClientConnected = false;
}

void IPC_NamedPipe::Signaled()
{
    // The ready report is taken here; the steps below raise it again to be called once more.
    mPipe.ResetEvent();
    if (mPipeState == ePipeState_ConnectPending)
        ServiceConnect();
    else if (mPipeState == ePipeState_ReadPending)
    {
        // The read completes; the next one is issued when the next message makes the pipe
        // ready, rather than tried now in vain.
        ServiceRead();
        if (mPipeState == ePipeState_Connected)
            return;
    }
    if (mPipeState == ePipeState_ConnectPending || mPipeState == ePipeState_ReadPending)
        return;

    if (mPipeState != ePipeState_Disconnected && mPipeState != ePipeState_Connected)
    {
        Cmn_Assert::FailedVerify(
            "mPipeState == ePipeState_Disconnected || mPipeState == ePipeState_Connected", __FILE__,
            __LINE__);
        return;
    }
    if (mPipeState == ePipeState_Connected)
    {
        mPipeState = ePipeState_ReadPending;
        ServiceRead();
        if (mPipeState != ePipeState_Disconnected)
            return;
    }
    // Disconnected, also by a loss that the read has just found: the pipe is offered at once,
    // and a client that is waiting already is taken in the same step, with the service word that
    // it sent with its connection.
    mPipeState = ePipeState_ConnectPending;
    ServiceConnect();
    if (mPipeState != ePipeState_Connected)
        return;
    mPipeState = ePipeState_ReadPending;
    ServiceRead();
    if (mPipeState == ePipeState_Disconnected)
        mPipe.SetEvent(); // offered again at the next step
}

// Takes a waiting client, if any; without one the pipe stays offered.
void IPC_NamedPipe::ServiceConnect()
{
    Plt_PipePeer peer;
    switch (mPipe.Accept(0, &peer))
    {
    case ePlt_Pipe_Ok:
        mConnected = true;
        mPipeState = ePipeState_Connected;
        Cmn_Trace("Connection '%s' established\n", mName.c_str());
        ConnectionEstablished(false);
        break;
    case ePlt_Pipe_Pending:
    case ePlt_Pipe_Timeout:
        break;
    case ePlt_Pipe_Refused:
        TraceRefused(peer);
        break;
    default:
        Cmn_Trace("ConnectNamedPipe '%s' failed : %s\n", mName.c_str(), ErrorText().c_str());
        mPipeState = ePipeState_Disconnected;
        mPipe.SetEvent();
        break;
    }
}

// Reads the next message, if one is there; without one the read stays outstanding. Messages
// that came packed with it are read too, since nothing would make the pipe ready for them, for
// kStepMicroseconds at most: one busy peer does not hold the serving thread from its other work,
// and the pipe is reported ready again for the rest. A packed frame's messages are taken from
// the pipe a run at a time, not one call (and lock) each. The frames queued behind go too, up to
// kMessagesAfterPacked after a packed frame and up to mMessagesPerStep with bounded draining;
// those left make the pipe ready by themselves.
void IPC_NamedPipe::ServiceRead()
{
    ServingStep step{mStepClock};
    // What the last step left of a run goes before anything newer.
    if (!ServiceBatch(step))
        return;
    if (step.mServed > 0)
    {
        if (mPipeState != ePipeState_Connected)
            return;
        mPipeState = ePipeState_ReadPending;
    }
    ServiceOneRead();
    ++step.mServed;
    // A packed frame is likely one of a held run, whose frames came one after the other: the
    // next is read in the same step, while the step has handed over less than a run's worth.
    bool afterPacked = false;
    auto hasMore = [&]
    {
        const uint32_t bound =
            afterPacked ? std::max(kMessagesAfterPacked, mMessagesPerStep) : mMessagesPerStep;
        return mPipe.HasStaged() || (step.mServed < bound && mPipe.MayHaveMore());
    };
    while (mPipeState == ePipeState_Connected && hasMore())
    {
        if (step.IsOver())
        {
            // Frames still in the socket make it ready by themselves.
            if (mPipe.HasStaged())
                mPipe.SetEvent();
            return;
        }
        if (mPipe.HasStaged())
        {
            mBatchHead = 0;
            mBatchConnection = mDisconnects.load(std::memory_order_acquire);
            mBatchEnd = mPipe.TakeStagedRecords(mBatch, mBatchHead);
            if (mBatchEnd > 0)
            {
                if (!ServiceBatch(step))
                    return;
                afterPacked = true;
                continue;
            }
        }
        // The next message is received alone: a frame received ahead, or one queued behind.
        mPipeState = ePipeState_ReadPending;
        ServiceOneRead();
        ++step.mServed;
        afterPacked = false;
    }
}

bool IPC_NamedPipe::ServiceBatch(ServingStep& ioStep)
{
    if (mBatchHead >= mBatchEnd)
        return true;
    mPipeState = ePipeState_Connected;
    ReadRun run(*this, ioStep);
    ProcessReads(run);
    mBatchHead = run.mHead;
    ioStep = run.mStep;
    return run.mMore && ServiceRest(ioStep);
}

IPC_NamedPipe::ReadRun::ReadRun(IPC_NamedPipe& inPipe, const ServingStep& inStep)
    : mPipe(inPipe), mStep(inStep), mRecords(inPipe.mBatch.data()), mHead(inPipe.mBatchHead),
      mEnd(inPipe.mType == ePipeType_Client || inPipe.mClientConnected ? inPipe.mBatchEnd
                                                                       : inPipe.mBatchHead),
      mConnection(inPipe.mBatchConnection),
      mMaxSize(static_cast<uint32_t>(std::max(inPipe.ReadBuffer()->GetMaxSize(), 0)))
{
}

bool IPC_NamedPipe::NextOfRun(ReadRun& ioRun, const char*& outData, int32_t& outSize)
{
    // A disconnect (by the user, by any thread, or of a client that broke the protocol) drops
    // the rest, as it drops what the pipe had staged.
    if (mDisconnects.load(std::memory_order_acquire) != ioRun.mConnection)
    {
        ioRun.mHead = ioRun.mEnd = mBatchEnd = 0;
        return false;
    }
    if (ioRun.mStep.mServed > 0 && ioRun.mStep.IsOver())
    {
        mPipe.SetEvent();
        ioRun.mMore = false;
        ioRun.mEnd = ioRun.mHead; // the rest waits for the next step
        return false;
    }
    const size_t left = ioRun.mEnd - ioRun.mHead;
    const uint32_t length =
        left >= sizeof(uint32_t) ? Plt_PipeFrame::LengthAt(ioRun.mRecords, ioRun.mHead) : 0;
    if (length == 0 || length > left - sizeof length || length > ioRun.mMaxSize)
    {
        // Any other message, and those behind it, go one at a time (ServiceRest).
        ioRun.mEnd = ioRun.mHead;
        return false;
    }
    outData = ioRun.mRecords + ioRun.mHead + sizeof length;
    outSize = static_cast<int32_t>(length);
    ioRun.mHead += sizeof length + length;
    mBatchHead = ioRun.mHead;
    ++ioRun.mStep.mServed;
    return true;
}

bool IPC_NamedPipe::ServiceRest(ServingStep& ioStep)
{
    // Only this thread changes the run, so it is read once; the user's code in ProcessARead may
    // change anything else. The step's counts are kept here meanwhile.
    const char* const records = mBatch.data();
    const size_t end = mBatchEnd;
    const uint32_t connection = mBatchConnection;
    size_t head = mBatchHead;
    ServingStep step = ioStep;
    bool more = true;
    // Only the first message of a connection, and a probe, can be a service message.
    bool announced = mType == ePipeType_Client || mClientConnected;
    while (head < end)
    {
        if (mDisconnects.load(std::memory_order_acquire) != connection)
        {
            head = mBatchEnd = 0;
            break;
        }
        if (step.mServed > 0 && step.IsOver())
        {
            mPipe.SetEvent();
            more = false;
            break;
        }
        // The records are the peer's, as it packed them: one that runs past the frame's end
        // breaks the framing.
        const size_t left = end - head;
        uint32_t length = 0;
        if (left >= sizeof length)
            length = Plt_PipeFrame::LengthAt(records, head);
        if (left < sizeof length || length > left - sizeof length)
        {
            mBatchHead = mBatchEnd = 0;
            ReadFailed("a packed message runs past its frame");
            ioStep = step;
            return false;
        }
        const char* body = records + head + sizeof length;
        head += sizeof length + length;
        mBatchHead = head; // MayHaveMore, asked by the user's code, sees what is left
        ++step.mServed;
        IPC_Buffer* buffer = ReadBuffer();
        if (static_cast<int64_t>(length) > buffer->GetMaxSize())
        {
            ForgetReadBuffer();
            ReportTooSmall("IPC_NamedPipe::Read '%s' failed: buffer too small!!!\n");
            continue;
        }
        Plt_PipeFrame::CopyMessage(buffer->Data(), body, length);
        if (length == 0 || !announced)
        {
            TakeRead(length);
            announced = mType == ePipeType_Client || mClientConnected;
            continue;
        }
        buffer->SetUsedSize(static_cast<int32_t>(length));
        ProcessARead(buffer);
    }
    mBatchHead = head;
    ioStep = step;
    return more;
}

void IPC_NamedPipe::ServiceOneRead()
{
    IPC_Buffer* buffer = ReadBuffer();
    size_t size = 0;
    const size_t capacity = static_cast<size_t>(std::max(buffer->GetMaxSize(), 0));
    switch (mPipe.Receive(buffer->Data(), capacity, size, 0))
    {
    case ePlt_Pipe_Ok:
        mPipeState = ePipeState_Connected;
        TakeRead(size);
        break;
    case ePlt_Pipe_Pending:
        break;
    case ePlt_Pipe_TooLong:
        // The system has dropped the rest of the message; the connection stays.
        mPipeState = ePipeState_Connected;
        ForgetReadBuffer();
        ReportTooSmall("IPC_NamedPipe::Read '%s' failed: buffer too small!!!\n");
        break;
    default:
        ReadFailed(ErrorText().c_str());
        break;
    }
}

// The connection has failed under a read of the serviced end: it ends, and the step that read
// offers the pipe again.
void IPC_NamedPipe::ReadFailed(const char* inWhy)
{
    Cmn_Trace("IPC_NamedPipe::Read '%s' failed: %s\n", mName.c_str(), inWhy);
    mPipeState = ePipeState_Connected;
    Disconnect();
    mPipeState = ePipeState_Disconnected;
    ForgetReadBuffer();
}

// Hands a message in the current read buffer to the user, unless it is a service message.
inline void IPC_NamedPipe::TakeRead(size_t inSize)
{
    IPC_Buffer* buffer = mCurrentReadBuffer;
    int32_t length = static_cast<int32_t>(inSize);
    // Only a probe, or a message before the service word, can be one.
    const bool mayBeService = length == 0 || (mType != ePipeType_Client && !mClientConnected);
    if (mayBeService && FilterServiceMessages(buffer->Data(), length))
    {
        ForgetReadBuffer();
        if (!mConnected)
            mPipeState = ePipeState_Disconnected; // offered again by the step that read
        return;
    }
    buffer->SetUsedSize(length);
    ProcessARead(buffer);
}

int32_t IPC_NamedPipe::BackgroundLoop(void*)
{
    const bool connector = mThreadIsConnector;
    Cmn_Trace(connector ? "Background connection started for '%s'\n"
                        : "Reader thread started for '%s'\n",
              mName.c_str());
    while (!mStop)
    {
        if (mConnected)
        {
            IPC_Buffer* buffer = GetReadBuffer();
            int32_t length = 0;
            if (Read(buffer->Data(), buffer->GetMaxSize(), length, Cmn_Thread::kInfinite) &&
                length > 0)
            {
                buffer->SetUsedSize(length);
                ProcessARead(buffer);
            }
            else
                buffer->Recycle();
        }
        else if (connector || mReconnectMode != eReconnectMode_None)
            Connect(Cmn_Thread::kInfinite);
        else
            mStop = true;
        if (connector && mConnected)
            mStop = true;
    }
    mThreadRunning = false;
    Cmn_Trace(connector ? "Background connection completed for '%s'\n"
                        : "Reader thread gone for '%s'\n",
              mName.c_str());
    return 0;
}

void IPC_NamedPipe::StartThread(bool inConnector, const char* inSuffix,
                                Cmn_ThreadPriority inPriority)
{
    mStop = false;
    mThreadRunning = true;
    mThreadIsConnector = inConnector;
    mThread.ThreadEnd();
    mThread.SetPriority(inPriority);
    mThread.SetName(mName.SubString(kNamePrefixLength, mName.GetLength()) + inSuffix);
    if (mThread.Launch(this, &IPC_NamedPipe::BackgroundLoop) != 0)
    {
        mThreadRunning = false;
        Cmn_Assert::FailedVerify("mThread.Launch(this, &IPC_NamedPipe::BackgroundLoop) != -1",
                                 __FILE__, __LINE__);
    }
}

void IPC_NamedPipe::StartReadThread()
{
    StartReadThread(mThreadPriority);
}

void IPC_NamedPipe::StartReadThread(Cmn_ThreadPriority inPriority)
{
    mThreadPriority = inPriority;
    if (!mThreadRunning)
        StartThread(false, " Reader", mThreadPriority);
}

void IPC_NamedPipe::BackgroundConnect()
{
    BackgroundConnect(mThreadPriority);
}

void IPC_NamedPipe::BackgroundConnect(Cmn_ThreadPriority inPriority)
{
    if (!mThreadRunning && !mConnected)
        StartThread(true, " Connect", inPriority);
}

bool IPC_NamedPipe::Stop(uint32_t inMilliseconds)
{
    mStop = true;
    if (mThreadRunning && inMilliseconds > 0)
    {
        mPipe.SetCancel(true);
        mThread.WaitForEnd(inMilliseconds);
        mPipe.SetCancel(false);
    }
    if (mThreadRunning)
        return false;
    mThread.ThreadEnd();
    return true;
}

void IPC_NamedPipe::SetReconnectMode(EReconnectMode inMode)
{
    mReconnectMode = inMode;
    if (inMode == eReconnectMode_Background && mPipeState != ePipeState_Undefined && !mConnected &&
        !mThreadRunning)
        BackgroundConnect(mThreadPriority);
}

bool IPC_NamedPipe::SetThreadPriority(Cmn_ThreadPriority inPriority)
{
    mThreadPriority = inPriority;
    return Cmn_Thread::SetThreadPriority(inPriority, kPlt_CurrentThread);
}
