// The cost of one trace line written to the run log (formatting, time stamp, CR/LF conversion and
// the writes), and of a failure that the repeat filter thins out. Logs into a console home of its
// own in a temporary folder.
#include "Kt_Namespace.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_String.h"
#include "LSCmn/Cmn_Time.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
void TraceShortLine(benchmark::State& ioState)
{
    for (auto _ : ioState)
        Cmn_Trace("Channel %d gain %.1f dB\n", 12, -3.5);
    ioState.SetItemsProcessed(ioState.iterations());
}
BENCHMARK(TraceShortLine);

void TraceLongMultiLine(benchmark::State& ioState)
{
    const std::string line(100, 'x');
    for (auto _ : ioState)
        Cmn_Trace("%s\n%s\n%s\n%s\n", line.c_str(), line.c_str(), line.c_str(), line.c_str());
    ioState.SetBytesProcessed(ioState.iterations() * 404);
}
BENCHMARK(TraceLongMultiLine);

// After its first 50 reports a place is reported about once a second: the rest is the filter.
void ThinnedCheck(benchmark::State& ioState)
{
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

int main(int argc, char** argv)
{
    const KtBench::OwnHome home;
    if (!home.IsMade())
        return 2;
    Cmn_Log::TraceInTerminal = false;
    Cmn_Log::GetLogFilePath();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
