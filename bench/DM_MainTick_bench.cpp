// The period of the data model's 20 ms tick on its event thread: idle, and while a client floods
// its request pipe as fast as it can write (the pipe registered before the timer, as the data
// model registers its request pipes before it creates the timer). Counters: the mean, 99th
// percentile and largest interval between two ticks, in milliseconds, over 100 ticks (ten when
// the tests run it briefly).
#include "IPC/IPC_NamedPipe.h"
#include "IPC/IPC_Timer.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Program/DM_EventManager.h"
#include "Platform/Plt_Event.h"
#include "bench/Kt_Runs.h"
#include "tests/Support/Kt_Waker.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
constexpr const char* kName = "Kestro Pipe TickBench->DM";
const size_t gTicks = KtBench::Brief() ? 10 : 100;
constexpr uint32_t kBound = 10000;

struct Kt_Ticks
{
    std::vector<uint64_t> mTimes;
    Plt_Event mDone;
};

void Tick(void* inTicks)
{
    Kt_Ticks& ticks = *static_cast<Kt_Ticks*>(inTicks);
    ticks.mTimes.push_back(Cmn_Time::GetInMicroseconds());
    if (ticks.mTimes.size() == gTicks + 1)
        ticks.mDone.Set();
}

class Kt_Reader : public IPC_NamedPipe
{
public:
    void ProcessARead(IPC_Buffer* inBuffer) override
    {
        inBuffer->Recycle();
        mRead.fetch_add(1, std::memory_order_relaxed);
    }
    std::atomic<int64_t> mRead{0};
};

void BM_TickPeriod(benchmark::State& ioState)
{
    const bool flood = ioState.range(0) != 0;
    for (auto _ : ioState)
    {
        DM_EventManager manager;
        Kt::Kt_Waker waker;
        manager.RegisterHandler(&waker);
        Kt_Reader reader;
        reader.InitServer(kName, 144000);
        manager.RegisterHandler(&reader);
        Kt_Ticks ticks;
        ticks.mDone.CreateUnnamed(true, false);
        ticks.mTimes.reserve(gTicks + 1);
        IPC_Timer timer(20, Tick, &ticks);
        manager.StartEventThread(Cmn_ThreadPriority());

        std::atomic<bool> stop{false};
        std::thread client(
            [&]
            {
                if (!flood)
                    return;
                IPC_NamedPipe end(eReconnectMode_None);
                end.InitClient(kName, 64);
                if (!end.Connect(kBound))
                    return;
                char message[8] = {};
                int32_t written = 0;
                while (!stop.load(std::memory_order_relaxed))
                    end.Write(message, sizeof message, written, kBound);
            });
        const bool done = ticks.mDone.Wait(30000) == 0;
        stop = true;
        client.join();
        manager.StopEventThread();
        waker.Wake();
        manager.WaitForEventThread(kBound);
        manager.UnregisterHandler(&reader);
        if (!done)
        {
            ioState.SkipWithError("the ticks did not all come within 30 s");
            return;
        }
        std::vector<double> periods;
        for (size_t i = 1; i < ticks.mTimes.size(); ++i)
            periods.push_back((ticks.mTimes[i] - ticks.mTimes[i - 1]) / 1000.0);
        double sum = 0;
        for (double period : periods)
            sum += period;
        std::sort(periods.begin(), periods.end());
        ioState.counters["mean_ms"] = sum / periods.size();
        ioState.counters["p99_ms"] = periods[periods.size() * 99 / 100];
        ioState.counters["max_ms"] = periods.back();
        ioState.counters["client_messages"] = double(reader.mRead.load());
        ioState.SetIterationTime(sum / 1000.0);
    }
}
} // namespace

BENCHMARK(BM_TickPeriod)
    ->ArgName("flood")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(KtBench::Runs(1))
    ->UseManualTime();
BENCHMARK_MAIN();
