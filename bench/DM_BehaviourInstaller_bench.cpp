// The installation of behaviours inside the data model's start-up: each round builds the console
// in its block as the start-up does (the peer: the start-up's console step without the installer)
// and then installs the behaviours on it, so the two figures come from the same rounds. Reported:
// the medians of both in milliseconds and the median share of the installer, with its quartiles.
#include "LSCmn/Cmn_Time.h"
#include "LSCmn/Cmn_TraceSink.h"
#include "Mixcore/Behaviours/DM_BehaviourInstaller.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "bench/Kt_Runs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{
double Quantile(std::vector<double> inValues, double inQuantile)
{
    std::sort(inValues.begin(), inValues.end());
    return inValues[static_cast<size_t>(inQuantile * double(inValues.size() - 1))];
}

void BM_InstallerBesideTheConsoleBuild(benchmark::State& ioState)
{
    std::vector<double> build, install, ratio;
    for (auto _ : ioState)
    {
        IPC_SharedMemory block(cDataModelDataName);
        const uint64_t start = Cmn_Time::GetInMicroseconds();
        DM_ServerConsole* console = DM_ServerConsole::CreateInBlock(block);
        const uint64_t built = Cmn_Time::GetInMicroseconds();
        if (console == nullptr)
        {
            ioState.SkipWithError("the console block could not be made");
            return;
        }
        DM_InstallBehaviours(console);
        const uint64_t installed = Cmn_Time::GetInMicroseconds();
        resetTraceHandleStrategy();
        console->~DM_ServerConsole();
        block.Delete();
        build.push_back((built - start) / 1000.0);
        install.push_back((installed - built) / 1000.0);
        ratio.push_back(install.back() / build.back());
        ioState.SetIterationTime((installed - built) / 1e6);
    }
    ioState.counters["subject_ns"] = Quantile(install, 0.5) * 1e6;
    ioState.counters["peer_ns"] = Quantile(build, 0.5) * 1e6;
    ioState.counters["ratio"] = Quantile(ratio, 0.5);
    ioState.counters["ratio_q1"] = Quantile(ratio, 0.25);
    ioState.counters["ratio_q3"] = Quantile(ratio, 0.75);
}
} // namespace

BENCHMARK(BM_InstallerBesideTheConsoleBuild)
    ->Iterations(KtBench::Runs(30))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
