// Cost of one SetValue that changes a value: stored, chains run, published to a notifier that only
// counts, counted. With an empty chain and with a chain of three behaviours; and the cost of an
// unchanged value, which must be one comparison. Beside them, the data model's read of a value
// (its own field, where a client's copy of the console would read the data model's image).
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/DM_PropertySystem/DM_PropertyTestSupport.h"

#include "bench/Kt_NullSender.h"

#include <benchmark/benchmark.h>

namespace
{
using KtBench::NullSender;

class Kt_NullCounter : public DM_DirtyCounter
{
public:
    void CountChange() override { ++mCount; }
    uint64_t mCount = 0;
};

class Kt_SumBehavior : public DM_ValueChangedBehavior<int32_t>
{
public:
    void OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue) override
    {
        mSum += *inValue;
    }
    int64_t mSum = 0;
};

void SetValue(benchmark::State& ioState, int inChainLength, bool inChange)
{
    DM_PropertyTestSupport::ResetProcessState();
    NullSender sender;
    Kt_NullCounter counter;
    DM_PropertyBase::SetMsgSender(&sender);
    DM_PropertyBase::SetSaveDirtyCounter(&counter);
    {
        DM_Property<int32_t> level;
        for (int i = 0; i < inChainLength; ++i)
            level.AddValueChangedBehavior(new Kt_SumBehavior);
        int32_t value = 0;
        for (auto _ : ioState)
        {
            if (inChange)
                ++value;
            benchmark::DoNotOptimize(level.SetValue(value));
        }
        benchmark::DoNotOptimize(sender.mCalls);
    }
    DM_PropertyTestSupport::ResetProcessState();
}

void BM_SetValue_EmptyChain(benchmark::State& ioState)
{
    SetValue(ioState, 0, true);
}
void BM_SetValue_ThreeStepChain(benchmark::State& ioState)
{
    SetValue(ioState, 3, true);
}
void BM_SetValue_Unchanged(benchmark::State& ioState)
{
    SetValue(ioState, 3, false);
}

void BM_GetValue(benchmark::State& ioState)
{
    DM_PropertyTestSupport::ResetProcessState();
    {
        DM_Property<int32_t> levels[96];
        int32_t index = 0;
        int64_t sum = 0;
        for (auto _ : ioState)
        {
            sum += levels[index].GetValue();
            index = (index + 1) % 96;
        }
        benchmark::DoNotOptimize(sum);
    }
    DM_PropertyTestSupport::ResetProcessState();
}
} // namespace

BENCHMARK(BM_SetValue_EmptyChain);
BENCHMARK(BM_SetValue_ThreeStepChain);
BENCHMARK(BM_SetValue_Unchanged);
BENCHMARK(BM_GetValue);
BENCHMARK_MAIN();
