// Decode-and-apply rate of client set requests arriving through a real request pipe: a client end
// writes batches of requests over a thousand properties, and the reader, serviced by the event
// manager's thread, applies them. Both ends live in this process; the messages cross the kernel.
#include "IPC/IPC_NamedPipe.h"
#include "Mixcore/DM_RequestChangeValueReader.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/DM_PropertySystem/DM_PropertyTestSupport.h"
#include "tests/Support/Kt_Waker.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <deque>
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
    DM_PropertyTestSupport::ResetProcessState();
    Kt_NullSender sender;
    DM_PropertyBase::SetMsgSender(&sender);
    {
        std::deque<DM_Property<int32_t>> properties(1000);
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
        {
            ioState.SkipWithError("the client could not connect");
            return;
        }
        char message[8];
        int64_t sent = 0;
        int32_t value = 0;
        for (auto _ : ioState)
        {
            for (int i = 0; i < kBatch; ++i)
            {
                uint32_t header =
                    static_cast<uint32_t>(i % 1000 + 1) | (eClientRequestKind_Set << 24);
                ++value;
                std::memcpy(message, &header, 4);
                std::memcpy(message + 4, &value, 4);
                int32_t written = 0;
                client.Write(message, sizeof message, written, kBound);
            }
            sent += kBatch;
            while (reader.mApplied.load(std::memory_order_acquire) < sent)
                std::this_thread::yield();
        }
        ioState.SetItemsProcessed(sent);
        manager.StopEventThread();
        waker.Wake();
        manager.WaitForEventThread(kBound);
        manager.UnregisterHandler(&reader);
        manager.UnregisterHandler(&waker);
    }
    DM_PropertyTestSupport::ResetProcessState();
}
} // namespace

BENCHMARK(BM_ApplySetRequestsThroughAPipe)->UseRealTime();
BENCHMARK_MAIN();
