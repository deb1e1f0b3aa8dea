// The cost of one trace line written to the run log (formatting, time stamp, CR/LF conversion and
// the writes), and of a failure that the repeat filter thins out. Logs into a console home of its
// own in a temporary folder.
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_String.h"
#include "LSCmn/Cmn_Time.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
void UseOwnHome()
{
    static bool sDone = []
    {
        std::string folder = std::filesystem::temp_directory_path() / "kestro-bench-XXXXXX";
        if (!mkdtemp(folder.data()))
            std::abort();
        setenv("KESTRO_HOME", folder.c_str(), 1);
        Cmn_Log::TraceInTerminal = false;
        Cmn_Log::GetLogFilePath();
        return true;
    }();
    benchmark::DoNotOptimize(sDone);
}

void TraceShortLine(benchmark::State& ioState)
{
    UseOwnHome();
    for (auto _ : ioState)
        Cmn_Trace("Channel %d gain %.1f dB\n", 12, -3.5);
    ioState.SetItemsProcessed(ioState.iterations());
}
BENCHMARK(TraceShortLine);

void TraceLongMultiLine(benchmark::State& ioState)
{
    UseOwnHome();
    const std::string line(100, 'x');
    for (auto _ : ioState)
        Cmn_Trace("%s\n%s\n%s\n%s\n", line.c_str(), line.c_str(), line.c_str(), line.c_str());
    ioState.SetBytesProcessed(ioState.iterations() * 404);
}
BENCHMARK(TraceLongMultiLine);

// After its first 50 reports a place is reported about once a second: the rest is the filter.
void ThinnedCheck(benchmark::State& ioState)
{
    UseOwnHome();
    int value = 1;
    benchmark::DoNotOptimize(value);
    for (auto _ : ioState)
        benchmark::DoNotOptimize(Cmn_CHECK(value == 2));
}
BENCHMARK(ThinnedCheck);

void ReportDate(benchmark::State& ioState)
{
    for (auto _ : ioState)
        benchmark::DoNotOptimize(Cmn_Time::GetAsString("MMM d yyyy", "H:mm:ss", " @ "));
}
BENCHMARK(ReportDate);
} // namespace

BENCHMARK_MAIN();
