// The status polling on the largest system (foh-five-card): the real data model on simulated
// cards, after its start. Each iteration watches a 5 s window of the "Status Polling" thread and
// reports its CPU time per pass (us; a pass every 100 ms, each a few host-port reads of the master
// DSP's status words, one DSP node's error words and the sample counter) and its share of one
// core, from the kernel's count of the thread's time on a CPU in nanoseconds (schedstat).
#include "IPC/IPC_Event.h"
#include "Kt_EngineCards.h"
#include "Kt_Namespace.h"
#include "Kt_Pinning.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "Platform/DSPSim/Plt_DSPSimBlock.h"
#include "bench/Kt_Runs.h"
#include "tests/Mixcore/Kt_MixcoreRun.h"
#include "tests/Support/Kt_Child.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int kLineBound = 60000;
// A window of 5 s (1 s when the tests run it once).
double WindowSeconds()
{
    return KtBench::Runs(5) == 1 ? 1 : 5;
}
constexpr double kPassPeriodSeconds = 0.1;

// The time on a CPU (ns) of the program's thread of that name; -1 when none.
double ThreadRunNanoseconds(int inPid, const std::string& inName)
{
    namespace fs = std::filesystem;
    std::error_code error;
    for (const auto& task :
         fs::directory_iterator("/proc/" + std::to_string(inPid) + "/task", error))
    {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name != inName)
            continue;
        std::ifstream schedstat(task.path() / "schedstat");
        double nanoseconds = -1;
        schedstat >> nanoseconds;
        return nanoseconds;
    }
    return -1;
}

void StatusPollingOnCards(benchmark::State& ioState)
{
    const std::string program = KtBench::PrepareEngineCards("foh-five-card");
    if (program.empty())
        return ioState.SkipWithError("cannot make the cards of the program");
    KtBench::Pin(true);
    Kt::Child mixcore(program, {"reset"});
    KtBench::Pin(false);
    std::string line;
    bool opened = false;
    while (!opened && mixcore.ReadLine(line, kLineBound))
        opened = line.find(KtMixcore::kStageOpened) != std::string::npos;
    if (!opened || ThreadRunNanoseconds(mixcore.Pid(), "Status Polling") < 0)
        return ioState.SkipWithError("the data model did not come to its status polling");
    std::vector<double> passes, shares;
    for (auto _ : ioState)
    {
        const double before = ThreadRunNanoseconds(mixcore.Pid(), "Status Polling");
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(WindowSeconds()));
        const double window =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double spent = ThreadRunNanoseconds(mixcore.Pid(), "Status Polling") - before;
        passes.push_back(spent / 1000.0 / (window / kPassPeriodSeconds));
        shares.push_back(100.0 * spent / 1e9 / window);
    }
    IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true);
    mixcore.ReadAll();
    mixcore.Wait();
    ioState.counters["pass_us"] = KtBench::Quartile(passes, 2);
    ioState.counters["pass_us_q1"] = KtBench::Quartile(passes, 1);
    ioState.counters["pass_us_q3"] = KtBench::Quartile(passes, 3);
    ioState.counters["core_pct"] = KtBench::Quartile(shares, 2);
    ioState.counters["core_pct_q1"] = KtBench::Quartile(shares, 1);
    ioState.counters["core_pct_q3"] = KtBench::Quartile(shares, 3);
}
BENCHMARK(StatusPollingOnCards)
    ->Iterations(KtBench::Runs(5))
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
} // namespace

int main(int argc, char** argv)
{
    const KtBench::OwnHome home;
    if (!home.IsMade())
        return 2;
    KtBench::OwnNamespace ownNamespace;
    KtBench::Pin(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Plt_DSPSimBlock::Remove();
    return 0;
}
