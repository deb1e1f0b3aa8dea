// The start-up link of the console to the mix engine, in the real data model on simulated cards
// (foh-two-card): a reset start and a reconnect start (the data model killed with its engine
// running, then started with "reconnect"). The program times its own link and writes it to its
// run log; the peer, from the same start, is the whole start on the wall clock, from the
// program's launch to the end of its first 20 ms tick. Reported: the medians of both (ms) and
// the first and third quartiles of each.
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

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr int kLineBound = 60000;

// The seconds of a "<what> done in S seconds." line, or -1.
double DoneIn(const std::string& inLine, const std::string& inWhat)
{
    const std::string marker = inWhat + " done in ";
    const size_t at = inLine.find(marker);
    return at == std::string::npos ? -1 : std::atof(inLine.c_str() + at + marker.size());
}

std::string gProgram;

// One start to its first tick: the link's seconds and the whole start's; the program is then
// killed (its engine left running) or asked to quit.
bool StartOnce(const char* inHow, bool inKill, double& outLink, double& outStart)
{
    const auto launched = std::chrono::steady_clock::now();
    KtBench::Pin(true);
    Kt::Child mixcore(gProgram, {inHow});
    KtBench::Pin(false);
    outLink = outStart = -1;
    std::string line;
    while (mixcore.ReadLine(line, kLineBound))
    {
        outLink = std::max(outLink, DoneIn(line, "LinkPropertiesToMixEngine"));
        if (line.find(KtMixcore::kFirstTickDone) != std::string::npos)
        {
            outStart =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count();
            break;
        }
    }
    if (inKill)
        mixcore.Kill(SIGKILL);
    else
        IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true);
    mixcore.ReadAll();
    mixcore.Wait();
    return outLink >= 0 && outStart >= 0;
}

void Report(benchmark::State& ioState, const std::vector<double>& inLink,
            const std::vector<double>& inEngine)
{
    ioState.counters["link_ms"] = KtBench::Quartile(inLink, 2);
    ioState.counters["link_q1"] = KtBench::Quartile(inLink, 1);
    ioState.counters["link_q3"] = KtBench::Quartile(inLink, 3);
    ioState.counters["peer_start_ms"] = KtBench::Quartile(inEngine, 2);
    ioState.counters["peer_q1"] = KtBench::Quartile(inEngine, 1);
    ioState.counters["peer_q3"] = KtBench::Quartile(inEngine, 3);
}

void BM_LinkAtResetStart(benchmark::State& ioState)
{
    std::vector<double> link, engine;
    for (auto _ : ioState)
    {
        double linkSeconds = 0, engineSeconds = 0;
        if (!StartOnce("reset", false, linkSeconds, engineSeconds))
            return ioState.SkipWithError("no link time in the run log");
        link.push_back(linkSeconds * 1e3);
        engine.push_back(engineSeconds * 1e3);
    }
    Report(ioState, link, engine);
}

void BM_LinkAtReconnectStart(benchmark::State& ioState)
{
    std::vector<double> link, engine;
    double ignored = 0, ignoredToo = 0;
    if (!StartOnce("reset", true, ignored, ignoredToo))
        return ioState.SkipWithError("the first start failed");
    for (auto _ : ioState)
    {
        double linkSeconds = 0, engineSeconds = 0;
        // Killed again, so that the next one reconnects too.
        if (!StartOnce("reconnect", true, linkSeconds, engineSeconds))
            return ioState.SkipWithError("no link time in the run log");
        link.push_back(linkSeconds * 1e3);
        engine.push_back(engineSeconds * 1e3);
    }
    Report(ioState, link, engine);
}
} // namespace

BENCHMARK(BM_LinkAtResetStart)->Iterations(KtBench::Runs(10))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkAtReconnectStart)->Iterations(KtBench::Runs(10))->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    std::string home = std::filesystem::temp_directory_path().string() + "/kestro-bench-XXXXXX";
    if (!mkdtemp(home.data()))
        return 2;
    setenv("KESTRO_HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/xdg-data").c_str(), 1);
    int result = 0;
    {
        KtBench::OwnNamespace ownNamespace;
        KtBench::Pin(false);
        gProgram = KtBench::PrepareEngineCards();
        if (gProgram.empty())
            result = 2;
        else
        {
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
        Plt_DSPSimBlock::Remove();
    }
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
