// The registry's cost per call: reads of one value, single writes (one transaction each) and
// writes grouped in a batch. Runs on a database of its own in a temporary folder.
#include "Platform/Plt_Registry.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Reg = Plt_Registry;

namespace
{
Reg::HKey BenchKey()
{
    static Reg::HKey sKey = []
    {
        std::string folder = std::filesystem::temp_directory_path() / "kestro-bench-XXXXXX";
        if (!mkdtemp(folder.data()))
            std::abort();
        Reg::UseDatabase(folder + "/registry.db");
        Reg::HKey key;
        if (Reg::CreateKey(Reg::kCurrentUser, "Software\\Bench", true, key) != Reg::eStatus_Ok)
            std::abort();
        uint32_t value = 5;
        Reg::SetValue(key, "Test Mode", Reg::eType_DWord, &value, 4);
        return key;
    }();
    return sKey;
}

void ReadDWord(benchmark::State& ioState)
{
    Reg::HKey key = BenchKey();
    for (auto _ : ioState)
    {
        uint32_t type, value, size = 4;
        benchmark::DoNotOptimize(Reg::QueryValue(key, "TEST MODE", &type, &value, &size));
    }
}
BENCHMARK(ReadDWord);

void WriteDWord(benchmark::State& ioState)
{
    Reg::HKey key = BenchKey();
    uint32_t value = 0;
    for (auto _ : ioState)
    {
        ++value;
        Reg::SetValue(key, "Counter", Reg::eType_DWord, &value, 4);
    }
}
BENCHMARK(WriteDWord);

// 50 values in one batch; the time is per batch.
void WriteBatchOf50(benchmark::State& ioState)
{
    Reg::HKey key = BenchKey();
    uint32_t value = 0;
    for (auto _ : ioState)
    {
        Reg::Batch batch;
        for (int i = 0; i < 50; ++i)
            Reg::SetValue(key, "Value " + std::to_string(i), Reg::eType_DWord, &++value, 4);
        batch.Commit();
    }
}
BENCHMARK(WriteBatchOf50);
} // namespace

BENCHMARK_MAIN();
