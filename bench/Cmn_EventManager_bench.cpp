// The cost of one dispatch of the event manager with its table full (63 handlers): the worst
// case, the last handler signalled, and the best, the first.
#include "LSCmn/Cmn_EventManager.h"
#include "Platform/Plt_Event.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
class Bench_Handler : public IF_EventHandler
{
public:
    Bench_Handler() { mEvent.CreateUnnamed(false, false); }
    Plt_Waitable GetEventToWaitOn() override { return mEvent.Waitable(); }
    void RespondToEvent() override { ++mCalls; }

    Plt_Event mEvent;
    int64_t mCalls = 0;
};

void Dispatch(benchmark::State& inState, int inSignalled)
{
    Cmn_EventManager manager;
    std::vector<std::unique_ptr<Bench_Handler>> handlers;
    for (int i = 0; i < 63; ++i)
    {
        handlers.push_back(std::make_unique<Bench_Handler>());
        manager.RegisterHandler(handlers.back().get());
    }
    for (auto _ : inState)
    {
        handlers[inSignalled]->mEvent.Set();
        if (manager.ProcessOneEvent(0) != eIF_Event_Handled)
        {
            inState.SkipWithError("no dispatch");
            break;
        }
    }
}

void BM_DispatchLastOf63(benchmark::State& inState)
{
    Dispatch(inState, 62);
}
BENCHMARK(BM_DispatchLastOf63);

void BM_DispatchFirstOf63(benchmark::State& inState)
{
    Dispatch(inState, 0);
}
BENCHMARK(BM_DispatchFirstOf63);
} // namespace

BENCHMARK_MAIN();
