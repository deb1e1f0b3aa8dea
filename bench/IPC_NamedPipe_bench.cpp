// Named pipes between two processes: the round trip of a 16-byte request and its answer, and a
// burst of 4-byte notifications, each through IPC_NamedPipe and beside the same traffic over a
// bare SOCK_SEQPACKET socket pair (the floor the system's layers stand on). The pipe packs a burst
// into frames of up to 16 KiB, so the burst's fair peer packs the same messages into the same
// frames ({uint32_t length, bytes} each behind a kind byte) and its sink walks them; the peer
// that sends one message per call stays as a second line. The serving process is this program
// started again with --serve; the bare pairs' peers are forked children. Every figure is
// wall-clock time, what a user sees.
#include "IPC/IPC_NamedPipe.h"
#include "Kt_Interleaved.h"
#include "Kt_Namespace.h"
#include "Kt_Pinning.h"
#include "LSCmn/Cmn_Log.h"
#include "Platform/Plt_Event.h"
#include "Platform/Plt_Process.h"
#include "bench/Kt_Runs.h"

#include <benchmark/benchmark.h>

// The bare baseline talks to the kernel directly, as nothing in the system does.
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
constexpr const char* kEchoName = "Kestro Pipe Bench Echo";
constexpr const char* kSinkName = "Kestro Pipe Bench Sink";
constexpr const char* kReadyName = "Kestro Bench Ready";
constexpr int32_t kBufferSize = 144000;
constexpr uint32_t kBound = 10000;
constexpr uint32_t kEndMark = 0xFFFFFFFFu;
constexpr int kBurst = 36000;

// Writes every message back (echo) or answers only the end mark (sink). It takes a packed
// frame's messages in one run, as the console's notification readers do.
class ServingPipe : public IPC_NamedPipe
{
public:
    explicit ServingPipe(bool inEcho) : mEcho(inEcho) {}
    void ProcessARead(IPC_Buffer* inBuffer) final
    {
        Take(inBuffer->Data(), inBuffer->GetUsedSize());
        inBuffer->Recycle();
    }
    void ProcessReads(ReadRun& ioRun) final
    {
        ioRun.Each(
            [this](const char* inMessage, int32_t inSize)
            {
                Take(inMessage, inSize);
                return true;
            });
    }

private:
    void Take(const char* inMessage, int32_t inSize)
    {
        int32_t written = 0;
        uint32_t word = 0;
        if (!mEcho && inSize == 4)
            std::memcpy(&word, inMessage, 4);
        if (mEcho || word == kEndMark)
            Write(inMessage, inSize, written, kBound);
    }

    bool mEcho;
};

int Serve()
{
    KtBench::Pin(true);
    ServingPipe echo(true), sink(false);
    echo.InitServer(kEchoName, kBufferSize);
    sink.InitServer(kSinkName, kBufferSize);
    Cmn_EventManager manager;
    manager.RegisterHandler(&echo);
    manager.RegisterHandler(&sink);
    Plt_Event ready;
    if (!ready.OpenNamed(kReadyName) || !ready.Set())
        return 2;
    manager.StartEventThread(Cmn_ThreadPriority());
    Plt_Event never;
    never.CreateUnnamed(true, false);
    never.Wait(kPlt_Infinite); // until the benchmark kills it
    return 0;
}

IPC_NamedPipe* gEcho = nullptr;
IPC_NamedPipe* gSink = nullptr;
int gBare = -1;
int gBareSink = -1;
int gPackedSink = -1;
// The pipe's packed frame: its kind byte, then whole messages up to this many bytes.
constexpr size_t kPackedFrame = 16384;

void BM_RoundTrip16_NamedPipe(benchmark::State& ioState)
{
    char request[16] = "request........";
    char answer[64];
    for (auto _ : ioState)
    {
        int32_t read = 0;
        if (!gEcho->WriteAndRead(request, 16, answer, sizeof answer, read, kBound) || read != 16)
            ioState.SkipWithError("round trip failed");
    }
}
BENCHMARK(BM_RoundTrip16_NamedPipe)->UseRealTime();

void BM_RoundTrip16_BareSeqpacket(benchmark::State& ioState)
{
    char request[16] = "request........";
    char answer[64];
    for (auto _ : ioState)
    {
        if (send(gBare, request, 16, MSG_NOSIGNAL) != 16 ||
            recv(gBare, answer, sizeof answer, 0) != 16)
            ioState.SkipWithError("round trip failed");
    }
}
BENCHMARK(BM_RoundTrip16_BareSeqpacket)->UseRealTime();

// The two round trips in alternating blocks of 200, under the same load: the ratio to report.
void BM_RoundTrip16_Interleaved(benchmark::State& ioState)
{
    char request[16] = "request........";
    char answer[64];
    KtBench::Interleave(
        ioState, 200,
        [&](int inCount)
        {
            int32_t read = 0;
            for (int i = 0; i < inCount; ++i)
                if (!gEcho->WriteAndRead(request, 16, answer, sizeof answer, read, kBound) ||
                    read != 16)
                    return false;
            return true;
        },
        [&](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
                if (send(gBare, request, 16, MSG_NOSIGNAL) != 16 ||
                    recv(gBare, answer, sizeof answer, 0) != 16)
                    return false;
            return true;
        });
}
BENCHMARK(BM_RoundTrip16_Interleaved)->UseRealTime()->Iterations(KtBench::Runs(60));

// A burst of notifications, until the server has read the last. Each goes into the socket as it
// comes while the reader keeps up.
bool PipeBurst()
{
    int32_t written = 0, read = 0;
    bool ok = true;
    for (uint32_t i = 0; ok && i < uint32_t(kBurst); ++i)
        ok = gSink->Write(&i, 4, written, kBound);
    uint32_t answer = 0;
    return ok && gSink->WriteAndRead(&kEndMark, 4, &answer, 4, read, kBound) && answer == kEndMark;
}

// The burst as the data model sends it: its notifier holds the pipe through a step's batch, so
// the messages go packed, as the packed peer sends them.
bool HeldPipeBurst()
{
    gSink->HoldWrites();
    const bool ok = PipeBurst();
    gSink->ReleaseWrites();
    return ok;
}

// The same burst over the bare pair, one message a call, whose sink answers the end mark.
bool BareBurst()
{
    bool ok = true;
    for (uint32_t i = 0; ok && i < uint32_t(kBurst); ++i)
        ok = send(gBareSink, &i, 4, MSG_NOSIGNAL) == 4;
    uint32_t answer = 0;
    return ok && send(gBareSink, &kEndMark, 4, MSG_NOSIGNAL) == 4 &&
           recv(gBareSink, &answer, 4, 0) == 4 && answer == kEndMark;
}

// The same burst packed as the pipe packs it: each message copied into the frame behind its
// length, a frame sent when the next message would not fit, the last with the end mark.
bool PackedBurst()
{
    static char frame[1 + kPackedFrame] = {'P'};
    bool ok = true;
    size_t used = 0;
    auto put = [&](uint32_t inWord)
    {
        if (used + 8 > kPackedFrame)
        {
            ok = ok && send(gPackedSink, frame, 1 + used, MSG_NOSIGNAL) == ssize_t(1 + used);
            used = 0;
        }
        const uint32_t length = 4;
        std::memcpy(frame + 1 + used, &length, 4);
        std::memcpy(frame + 5 + used, &inWord, 4);
        used += 8;
    };
    for (uint32_t i = 0; i < uint32_t(kBurst); ++i)
        put(i);
    put(kEndMark);
    ok = ok && send(gPackedSink, frame, 1 + used, MSG_NOSIGNAL) == ssize_t(1 + used);
    uint32_t answer = 0;
    return ok && recv(gPackedSink, &answer, 4, 0) == 4 && answer == kEndMark;
}

template <bool (*Burst)()> void BM_Throughput4(benchmark::State& ioState)
{
    for (auto _ : ioState)
        if (!Burst())
            ioState.SkipWithError("burst failed");
    ioState.SetItemsProcessed(ioState.iterations() * kBurst);
}
void BM_Throughput4_NamedPipe(benchmark::State& ioState)
{
    BM_Throughput4<PipeBurst>(ioState);
}
void BM_Throughput4_NamedPipeHeld(benchmark::State& ioState)
{
    BM_Throughput4<HeldPipeBurst>(ioState);
}
void BM_Throughput4_PackedSeqpacket(benchmark::State& ioState)
{
    BM_Throughput4<PackedBurst>(ioState);
}
void BM_Throughput4_BareSeqpacket(benchmark::State& ioState)
{
    BM_Throughput4<BareBurst>(ioState);
}
BENCHMARK(BM_Throughput4_NamedPipe)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Throughput4_NamedPipeHeld)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Throughput4_PackedSeqpacket)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Throughput4_BareSeqpacket)->Unit(benchmark::kMillisecond)->UseRealTime();

// The pipe's held burst and its packed peer in alternating bursts, under the same load: the
// ratio to report (per burst of kBurst messages).
void BM_Throughput4_Interleaved(benchmark::State& ioState)
{
    auto blockOf = [](bool (*inBurst)())
    {
        return [inBurst](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
                if (!inBurst())
                    return false;
            return true;
        };
    };
    KtBench::Interleave(ioState, 1, blockOf(HeldPipeBurst), blockOf(PackedBurst));
}
BENCHMARK(BM_Throughput4_Interleaved)->UseRealTime()->Iterations(KtBench::Runs(30));

// The bare pair's echo: every message goes back as it came, until the pair is closed.
void BareEcho(int inFd)
{
    char buffer[256];
    ssize_t n;
    while ((n = recv(inFd, buffer, sizeof buffer, 0)) > 0)
        if (send(inFd, buffer, static_cast<size_t>(n), MSG_NOSIGNAL) != n)
            break;
    _exit(0);
}

// The bare pair's sink: reads every message and answers only the end mark.
void BareSink(int inFd)
{
    uint32_t word = 0;
    ssize_t n;
    while ((n = recv(inFd, &word, sizeof word, 0)) > 0)
        if (n == 4 && word == kEndMark && send(inFd, &word, 4, MSG_NOSIGNAL) != 4)
            break;
    _exit(0);
}

// The packed pair's sink: walks every message of each frame and answers only the end mark.
void PackedSink(int inFd)
{
    static char frame[1 + kPackedFrame];
    ssize_t n;
    while ((n = recv(inFd, frame, sizeof frame, 0)) > 0)
    {
        for (size_t at = 1; at + 4 <= size_t(n);)
        {
            uint32_t length = 0, word = 0;
            std::memcpy(&length, frame + at, 4);
            if (length == 4)
                std::memcpy(&word, frame + at + 4, 4);
            at += 4 + length;
            if (length == 4 && word == kEndMark && send(inFd, &word, 4, MSG_NOSIGNAL) != 4)
                _exit(0);
        }
    }
    _exit(0);
}

// A bare pair with its peer in a forked child; the parent's end.
int ForkBarePeer(void (*inPeer)(int), pid_t& outChild)
{
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0)
        return -1;
    outChild = fork();
    if (outChild == 0)
    {
        KtBench::Pin(true);
        close(pair[0]);
        inPeer(pair[1]);
    }
    close(pair[1]);
    return pair[0];
}
} // namespace

int main(int argc, char** argv)
{
    Cmn_Log::TraceInTerminal = false;
    if (argc > 1 && std::strcmp(argv[1], "--serve") == 0)
        return Serve();
    KtBench::Pin(false);

    // Each run in a namespace of its own, so it never meets a running console; it goes with the
    // run, after the peers.
    KtBench::OwnNamespace ownNamespace;
    pid_t echoChild = -1, sinkChild = -1, packedChild = -1;
    gBare = ForkBarePeer(BareEcho, echoChild);
    gBareSink = ForkBarePeer(BareSink, sinkChild);
    gPackedSink = ForkBarePeer(PackedSink, packedChild);
    if (gBare < 0 || gBareSink < 0 || gPackedSink < 0)
        return 2;

    Plt_Event ready;
    bool existed = false;
    Plt_Process server;
    if (!ready.CreateNamed(kReadyName, false, false, existed) ||
        !server.Spawn({"/proc/self/exe", "--serve"}) || ready.Wait(kBound) != 0)
        return 2;
    IPC_NamedPipe echo(eReconnectMode_None), sink(eReconnectMode_None);
    echo.InitClient(kEchoName, kBufferSize);
    sink.InitClient(kSinkName, kBufferSize);
    if (!echo.Connect(kBound) || !sink.Connect(kBound))
        return 2;
    gEcho = &echo;
    gSink = &sink;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    server.Kill();
    server.WaitGone(kBound);
    close(gBare);
    close(gBareSink);
    close(gPackedSink);
    waitpid(echoChild, nullptr, 0);
    waitpid(sinkChild, nullptr, 0);
    waitpid(packedChild, nullptr, 0);
    return 0;
}
