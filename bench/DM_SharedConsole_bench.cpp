// Start-up costs of the console object: the data model building it in its block (with the three
// further blocks), a client building its copy and checking it against the image, and one value
// read through the image.
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
void BM_DataModelBuildsTheConsole(benchmark::State& ioState)
{
    for (auto _ : ioState)
    {
        IPC_SharedMemory block(cDataModelDataName);
        DM_ServerConsole* console = DM_ServerConsole::CreateInBlock(block);
        benchmark::DoNotOptimize(console);
        if (console == nullptr)
            continue;
        ioState.counters["properties"] = console->GetPropertyCount();
        ioState.counters["bytes"] = sizeof(DM_SharedConsole);
        console->~DM_ServerConsole();
    }
}
BENCHMARK(BM_DataModelBuildsTheConsole)->Unit(benchmark::kMillisecond);

// The data model's console, held for the client benchmarks.
struct DataModel
{
    DataModel() : mConsole(DM_ServerConsole::CreateInBlock(mBlock)) {}
    ~DataModel()
    {
        if (mConsole != nullptr)
            mConsole->~DM_ServerConsole();
    }
    IPC_SharedMemory mBlock{cDataModelDataName};
    DM_ServerConsole* mConsole;
};

void BM_ClientBuildsItsCopyAndChecksIt(benchmark::State& ioState)
{
    DataModel dataModel;
    IPC_SharedMemory block(cDataModelDataName);
    const void* image = DM_OpenConsoleImage(block);
    for (auto _ : ioState)
    {
        auto console = std::make_unique<DM_SharedConsole>(image);
        benchmark::DoNotOptimize(console->CheckCompatibility(block.GetUserDataSize()));
    }
}
BENCHMARK(BM_ClientBuildsItsCopyAndChecksIt)->Unit(benchmark::kMillisecond);

void BM_ClientReadsAFaderThroughTheImage(benchmark::State& ioState)
{
    DataModel dataModel;
    IPC_SharedMemory block(cDataModelDataName);
    auto console = std::make_unique<DM_SharedConsole>(DM_OpenConsoleImage(block));
    if (console->CheckCompatibility(block.GetUserDataSize()) != nullptr)
    {
        ioState.SkipWithError("incompatible image");
        return;
    }
    int32_t channel = 0;
    for (auto _ : ioState)
    {
        benchmark::DoNotOptimize(
            console->GetImageValue<int32_t>(console->mStrips.mMicLineStrips[channel].mFader));
        channel = (channel + 1) % 96;
    }
}
BENCHMARK(BM_ClientReadsAFaderThroughTheImage);
} // namespace

BENCHMARK_MAIN();
