// Decode-and-apply rate of client value requests, from a received message buffer to a stored,
// published and counted change (the pipe itself not included).
#include "Mixcore/Clients/DM_RequestChangeValueReader.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/DM_PropertySystem/DM_PropertyTestSupport.h"

#include "bench/Kt_NullSender.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <deque>

namespace
{
using KtBench::NullSender;

void BM_ApplySetRequest(benchmark::State& ioState)
{
    DM_PropertyTestSupport::ResetProcessState();
    NullSender sender;
    DM_PropertyBase::SetMsgSender(&sender);
    {
        // A console-sized list, requests spread over a thousand of its properties.
        std::deque<DM_Property<int32_t>> properties(1000);
        IPC_Buffer buffer(8);
        buffer.SetUsedSize(8);
        uint32_t id = 0;
        int32_t value = 0;
        for (auto _ : ioState)
        {
            id = id % 1000 + 1;
            uint32_t header = id | (eClientRequestKind_Set << 24);
            ++value;
            std::memcpy(buffer.Data(), &header, 4);
            std::memcpy(buffer.Data() + 4, &value, 4);
            DM_ApplyClientRequest(&buffer, nullptr);
        }
        ioState.SetItemsProcessed(ioState.iterations());
        benchmark::DoNotOptimize(sender.mCalls);
    }
    DM_PropertyTestSupport::ResetProcessState();
}
} // namespace

BENCHMARK(BM_ApplySetRequest);
BENCHMARK_MAIN();
