// Decode-and-apply rate of client set requests arriving through a real request pipe: a client end
// writes batches of requests over a thousand properties, and the reader, serviced by the event
// manager's thread, applies them. Both ends live in this process; the messages cross the kernel.
// Beside it the same work over a bare SOCK_SEQPACKET pair read by a plain thread: the floor that
// the pipe's layers stand on. Rates are wall-clock.
#include "IPC/IPC_NamedPipe.h"
#include "Mixcore/Clients/DM_RequestChangeValueReader.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/DM_PropertySystem/DM_PropertyTestSupport.h"
#include "Platform/Plt_Runtime.h"
#include "tests/Support/Kt_Waker.h"

#include <benchmark/benchmark.h>

// The bare baseline talks to the kernel directly, as nothing in the system does.
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace
{
constexpr const char* kName = "Kestro Pipe Bench->DM";
constexpr int32_t kBufferSize = 144000;
constexpr uint32_t kBound = 10000;
constexpr int kBatch = 1000;

class Kt_NullSender : public DM_MsgSender
{
public:
    void SendNotification(const void*, uint32_t, uint32_t) override {}
    bool SendWithHeader(uint32_t, const void*, uint32_t, uint32_t) override { return true; }
    void SendForced(const void*, uint32_t) override {}
    bool SendToClients(const void*, uint32_t, uint32_t) override { return true; }
};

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
    Kt_NullSender mSender;
    std::optional<std::deque<DM_Property<int32_t>>> mProperties;
};

// Writes batches of set requests through inWrite and waits until inApplied has caught up.
template <class Write>
void RunBatches(benchmark::State& ioState, const std::atomic<int64_t>& inApplied, Write&& inWrite)
{
    char message[8];
    int64_t sent = 0;
    int32_t value = 0;
    for (auto _ : ioState)
    {
        for (int i = 0; i < kBatch; ++i)
        {
            uint32_t header = static_cast<uint32_t>(i % 1000 + 1) | (eClientRequestKind_Set << 24);
            ++value;
            std::memcpy(message, &header, 4);
            std::memcpy(message + 4, &value, 4);
            if (!inWrite(message, int32_t(sizeof message)))
            {
                ioState.SkipWithError("a write failed");
                return;
            }
        }
        sent += kBatch;
        while (inApplied.load(std::memory_order_acquire) < sent)
            std::this_thread::yield();
    }
    ioState.SetItemsProcessed(sent);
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

void BM_ApplySetRequestsThroughAPipe(benchmark::State& ioState)
{
    Kt_RequestTargets targets;
    Kt_CountingReader reader;
    reader.InitServer(kName, kBufferSize);
    Cmn_EventManager manager;
    Kt::Kt_Waker waker;
    manager.RegisterHandler(&waker);
    manager.RegisterHandler(&reader);
    manager.StartEventThread(Cmn_ThreadPriority());
    IPC_NamedPipe client(eReconnectMode_None);
    client.InitClient(kName, 64);
    if (!client.Connect(kBound))
        ioState.SkipWithError("the client could not connect");
    else
        RunBatches(ioState, reader.mApplied,
                   [&](const char* inData, int32_t inSize)
                   {
                       int32_t written = 0;
                       return client.Write(inData, inSize, written, kBound);
                   });
    manager.StopEventThread();
    waker.Wake();
    manager.WaitForEventThread(kBound);
    manager.UnregisterHandler(&reader);
    manager.UnregisterHandler(&waker);
}

// The same requests over a bare pair: a plain thread receives each one and applies it.
void BM_ApplySetRequestsThroughABareSocket(benchmark::State& ioState)
{
    Kt_RequestTargets targets;
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0)
    {
        ioState.SkipWithError("no socket pair");
        return;
    }
    std::atomic<int64_t> applied{0};
    std::thread reader(
        [&]
        {
            IPC_Buffer buffer(kBufferSize);
            ssize_t n;
            while ((n = recv(pair[1], buffer.Data(), kBufferSize, 0)) > 0)
            {
                buffer.SetUsedSize(static_cast<int32_t>(n));
                DM_ApplyClientRequest(&buffer, nullptr);
                buffer.Recycle();
                applied.fetch_add(1, std::memory_order_release);
            }
        });
    RunBatches(ioState, applied,
               [&](const char* inData, int32_t inSize)
               { return send(pair[0], inData, size_t(inSize), MSG_NOSIGNAL) == inSize; });
    shutdown(pair[0], SHUT_RDWR);
    reader.join();
    close(pair[0]);
    close(pair[1]);
}
} // namespace

BENCHMARK(BM_ApplySetRequestsThroughAPipe)->UseRealTime();
BENCHMARK(BM_ApplySetRequestsThroughABareSocket)->UseRealTime();

int main(int argc, char** argv)
{
    // A namespace of its own, so the pipe never meets a running console.
    setenv("KESTRO_NAMESPACE", ("bench" + std::to_string(getpid())).c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Plt_RuntimeFolder folder;
    if (folder.Open())
        std::filesystem::remove_all(folder.Path());
    return 0;
}
