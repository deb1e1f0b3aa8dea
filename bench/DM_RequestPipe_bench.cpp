// Decode-and-apply rate of client set requests arriving through a real request pipe: a client end
// writes batches of requests over a thousand properties, and the reader, serviced by the event
// manager's thread, applies them. Both ends live in this process; the messages cross the kernel.
// Beside it the same work over a bare SOCK_SEQPACKET pair read by a plain thread: the floor that
// the pipe's layers stand on. The client either holds its writes for the batch, so that they go
// packed into frames of up to 16 KiB (as the GUI holds its requests), or writes each one alone;
// the fair peer of each does the same: it packs the batch into the same frames and its reader
// walks them, copying each request into its buffer and applying it, or it sends and receives one
// request per call. Each pair also runs in alternating blocks, whose ratio holds under a moving
// load. Rates are wall-clock.
#include "IPC/IPC_NamedPipe.h"
#include "Kt_Interleaved.h"
#include "Kt_Namespace.h"
#include "Kt_NullSender.h"
#include "Mixcore/Clients/DM_RequestChangeValueReader.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/DM_PropertySystem/DM_PropertyTestSupport.h"
#include "bench/Kt_Runs.h"
#include "tests/Support/Kt_Waker.h"

#include <benchmark/benchmark.h>

// The bare baseline talks to the kernel directly, as nothing in the system does.
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <thread>

namespace
{
constexpr const char* kName = "Kestro Pipe Bench->DM";
constexpr int32_t kBufferSize = 144000;
constexpr uint32_t kBound = 10000;
constexpr int kBatch = 1000;

// A thousand properties that the requests set, for the life of one benchmark.
class Kt_RequestTargets
{
public:
    Kt_RequestTargets()
    {
        DM_PropertyTestSupport::ResetProcessState();
        DM_PropertyBase::SetMsgSender(&mSender);
        mProperties.emplace(1000);
    }
    ~Kt_RequestTargets()
    {
        mProperties.reset();
        DM_PropertyTestSupport::ResetProcessState();
    }

private:
    KtBench::NullSender mSender;
    std::optional<std::deque<DM_Property<int32_t>>> mProperties;
};

// Batch i's requests: a set of property i % 1000 + 1 to the next value.
class Kt_Requests
{
public:
    const char* Next()
    {
        const uint32_t header =
            static_cast<uint32_t>(mIndex++ % kBatch % 1000 + 1) | (eClientRequestKind_Set << 24);
        ++mValue;
        std::memcpy(mMessage, &header, 4);
        std::memcpy(mMessage + 4, &mValue, 4);
        return mMessage;
    }
    static constexpr int32_t kSize = 8;

private:
    char mMessage[kSize];
    int64_t mIndex = 0;
    int32_t mValue = 0;
};

// Waits until the reader has applied everything sent.
void WaitApplied(const std::atomic<int64_t>& inApplied, int64_t inSent)
{
    while (inApplied.load(std::memory_order_acquire) < inSent)
        std::this_thread::yield();
}

// Counts the applied messages so that the writer knows when a batch is through.
class Kt_CountingReader : public DM_RequestSetValueReader
{
public:
    Kt_CountingReader() : DM_RequestSetValueReader(nullptr, nullptr) {}
    void ProcessARead(IPC_Buffer* inBuffer) override
    {
        DM_RequestSetValueReader::ProcessARead(inBuffer);
        mApplied.fetch_add(1, std::memory_order_release);
    }
    std::atomic<int64_t> mApplied{0};
};

// The request pipe: its reader served by an event manager's thread, and a client end.
class Kt_PipeRig
{
public:
    Kt_PipeRig() : mClient(eReconnectMode_None)
    {
        mReader.InitServer(kName, kBufferSize);
        mManager.RegisterHandler(&mWaker);
        mManager.RegisterHandler(&mReader);
        mManager.StartEventThread(Cmn_ThreadPriority());
        mClient.InitClient(kName, 64);
        mConnected = mClient.Connect(kBound);
    }
    ~Kt_PipeRig()
    {
        mManager.StopEventThread();
        mWaker.Wake();
        mManager.WaitForEventThread(kBound);
        mManager.UnregisterHandler(&mReader);
        mManager.UnregisterHandler(&mWaker);
    }
    bool IsConnected() const { return mConnected; }
    // One batch, held (packed) or written one request at a time, until it has been applied.
    bool Batch(bool inHeld)
    {
        if (inHeld)
            mClient.HoldWrites();
        bool written = true;
        for (int i = 0; i < kBatch; ++i)
        {
            int32_t size = 0;
            written = mClient.Write(mRequests.Next(), Kt_Requests::kSize, size, kBound) && written;
        }
        if (inHeld)
            mClient.ReleaseWrites();
        mSent += kBatch;
        WaitApplied(mReader.mApplied, mSent);
        return written;
    }

private:
    Kt_CountingReader mReader;
    Cmn_EventManager mManager;
    Kt::Kt_Waker mWaker;
    IPC_NamedPipe mClient;
    bool mConnected = false;
    Kt_Requests mRequests;
    int64_t mSent = 0;
};

// The pipe's packed frame: its kind byte, then whole messages ({uint32_t length, bytes}).
constexpr size_t kPackedFrame = 16384;

// The same requests over a bare pair: a plain thread receives each frame and applies every
// request in it.
class Kt_BareRig
{
public:
    Kt_BareRig()
    {
        mOk = socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, mPair) == 0;
        if (mOk)
            mReader = std::thread([this] { Read(); });
    }
    ~Kt_BareRig()
    {
        if (!mOk)
            return;
        shutdown(mPair[0], SHUT_RDWR);
        mReader.join();
        close(mPair[0]);
        close(mPair[1]);
    }
    bool IsOpen() const { return mOk; }
    // One batch, packed into frames or sent one request per call, until it has been applied.
    bool Batch(bool inPacked)
    {
        bool sent = true;
        size_t used = 1;
        mFrame[0] = 'P';
        for (int i = 0; i < kBatch; ++i)
        {
            const char* request = mRequests.Next();
            if (!inPacked)
            {
                // A frame of its own, its kind byte first, as the pipe frames a message.
                char single[1 + Kt_Requests::kSize] = {'M'};
                std::memcpy(single + 1, request, Kt_Requests::kSize);
                sent =
                    send(mPair[0], single, sizeof single, MSG_NOSIGNAL) == ssize_t(sizeof single) &&
                    sent;
                continue;
            }
            if (used + 4 + Kt_Requests::kSize > 1 + kPackedFrame)
            {
                sent = SendFrame(used) && sent;
                used = 1;
            }
            const uint32_t length = Kt_Requests::kSize;
            std::memcpy(mFrame + used, &length, 4);
            std::memcpy(mFrame + used + 4, request, Kt_Requests::kSize);
            used += 4 + Kt_Requests::kSize;
        }
        if (inPacked && used > 1)
            sent = SendFrame(used) && sent;
        mSent += kBatch;
        WaitApplied(mApplied, mSent);
        return sent;
    }

private:
    bool SendFrame(size_t inUsed)
    {
        return send(mPair[0], mFrame, inUsed, MSG_NOSIGNAL) == ssize_t(inUsed);
    }
    void Apply(const char* inRequest, size_t inSize)
    {
        std::memcpy(mBuffer.Data(), inRequest, inSize);
        mBuffer.SetUsedSize(static_cast<int32_t>(inSize));
        DM_ApplyClientRequest(&mBuffer, nullptr);
        mBuffer.Recycle();
        mApplied.fetch_add(1, std::memory_order_release);
    }
    // A frame of kind 'P' holds packed requests, one of kind 'M' a single one.
    void Read()
    {
        std::vector<char> frame(1 + kPackedFrame);
        ssize_t n;
        while ((n = recv(mPair[1], frame.data(), frame.size(), 0)) > 0)
        {
            if (frame[0] != 'P')
            {
                Apply(frame.data() + 1, size_t(n) - 1);
                continue;
            }
            for (size_t at = 1; at + 4 <= size_t(n);)
            {
                uint32_t length;
                std::memcpy(&length, frame.data() + at, 4);
                Apply(frame.data() + at + 4, length);
                at += 4 + length;
            }
        }
    }

    int mPair[2] = {-1, -1};
    bool mOk = false;
    std::thread mReader;
    std::atomic<int64_t> mApplied{0};
    IPC_Buffer mBuffer{kBufferSize};
    char mFrame[1 + kPackedFrame];
    Kt_Requests mRequests;
    int64_t mSent = 0;
};

// Arg 1: the batch is held (packed); 0: one request per write.
void BM_ApplySetRequestsThroughAPipe(benchmark::State& ioState)
{
    Kt_RequestTargets targets;
    Kt_PipeRig pipe;
    if (!pipe.IsConnected())
        return ioState.SkipWithError("the client could not connect");
    for (auto _ : ioState)
        if (!pipe.Batch(ioState.range(0) != 0))
            return ioState.SkipWithError("a write failed");
    ioState.SetItemsProcessed(ioState.iterations() * kBatch);
}

// Arg 1: the batch is packed into frames; 0: one request per call.
void BM_ApplySetRequestsThroughABareSocket(benchmark::State& ioState)
{
    Kt_RequestTargets targets;
    Kt_BareRig bare;
    if (!bare.IsOpen())
        return ioState.SkipWithError("no socket pair");
    for (auto _ : ioState)
        if (!bare.Batch(ioState.range(0) != 0))
            return ioState.SkipWithError("a send failed");
    ioState.SetItemsProcessed(ioState.iterations() * kBatch);
}

// The pipe beside its bare peer in alternating blocks of 20 batches; arg as above, for both.
void BM_ApplySetRequests_Interleaved(benchmark::State& ioState)
{
    Kt_RequestTargets targets;
    Kt_PipeRig pipe;
    Kt_BareRig bare;
    if (!pipe.IsConnected() || !bare.IsOpen())
        return ioState.SkipWithError("the ends could not connect");
    const bool packed = ioState.range(0) != 0;
    auto blockOf = [packed](auto& ioRig)
    {
        return [&ioRig, packed](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
                if (!ioRig.Batch(packed))
                    return false;
            return true;
        };
    };
    KtBench::Interleave(ioState, 20, blockOf(pipe), blockOf(bare));
}
} // namespace

BENCHMARK(BM_ApplySetRequestsThroughAPipe)->ArgName("held")->Arg(1)->Arg(0)->UseRealTime();
BENCHMARK(BM_ApplySetRequestsThroughABareSocket)->ArgName("packed")->Arg(1)->Arg(0)->UseRealTime();
BENCHMARK(BM_ApplySetRequests_Interleaved)
    ->ArgName("packed")
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Iterations(KtBench::Runs(30));

int main(int argc, char** argv)
{
    // A namespace of its own, so the pipe never meets a running console.
    KtBench::OwnNamespace ownNamespace;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
