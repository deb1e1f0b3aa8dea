// The stand-alone start and stop of the data-model program, as the launcher sees them: from the
// start of the process to "Kestro Process Started", to the end of the first 20 ms tick (the
// event thread serves), and from the quit event to the end of the process. The console build
// (the console object and its blocks, the snapshot block the largest) is read from the program's
// own trace times, and so is the installer of behaviours: from the trace line before its summary of
// what it does not install yet (the defaults' banking update, the step before it) to that summary;
// the start without it is the time to serving less the installer's. Every figure is in
// milliseconds, averaged over the iterations. The peer starts
// a small program of the same libraries (kestro-reg, which prints its usage and ends): what any
// program of the console costs to start on this machine at this moment.
#include "IPC/IPC_Event.h"
#include "Kt_Namespace.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "bench/Kt_Runs.h"
#include "tests/Support/Kt_Child.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
constexpr int kLineBound = 30000;
// The last trace before the console block is made (the stand-alone rack's), the first after it
// is built (its defaults' fader banks).
constexpr const char* kBeforeConsole = "No DSP cards: the effect rack";
constexpr const char* kAfterConsole = "Updating fader banking info!";
// The installer's last line.
constexpr const char* kInstallerDone = "Behaviours installed.";
constexpr const char* kFirstTickDone = "Writing the output mutes of stage 2: no stage hardware.";

double Milliseconds(uint64_t inFrom, uint64_t inTo)
{
    return (inTo - inFrom) / 1000.0;
}

// The trace time at the start of a line, in milliseconds.
double TraceTime(const std::string& inLine)
{
    return std::atof(inLine.c_str()) * 1000.0;
}

void BM_MixcoreStartAndStop(benchmark::State& ioState)
{
    double started = 0, serving = 0, console = 0, installer = 0, stopped = 0;
    for (auto _ : ioState)
    {
        IPC_Event startedEvent(DM_Mixcore::kStartedEventName, true, false);
        const uint64_t start = Cmn_Time::GetInMicroseconds();
        Kt::Child mixcore("Mixcore", {"reset"});
        if (!startedEvent.WaitForEvent(kLineBound))
        {
            ioState.SkipWithError("Mixcore did not say it started");
            return;
        }
        const uint64_t startedAt = Cmn_Time::GetInMicroseconds();
        std::string line;
        double consoleStart = 0, consoleEnd = 0, previous = 0, installerTime = 0;
        while (mixcore.ReadLine(line, kLineBound) && line.find(kFirstTickDone) == std::string::npos)
        {
            if (line.find(kBeforeConsole) != std::string::npos)
                consoleStart = TraceTime(line);
            else if (line.find(kAfterConsole) != std::string::npos)
                consoleEnd = TraceTime(line);
            else if (line.find(kInstallerDone) != std::string::npos)
                installerTime = TraceTime(line) - previous;
            // The continuation lines of a trace carry no time.
            if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
                previous = TraceTime(line);
        }
        const uint64_t servingAt = Cmn_Time::GetInMicroseconds();
        IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true);
        mixcore.ReadAll();
        const int exitCode = mixcore.Wait();
        const uint64_t stoppedAt = Cmn_Time::GetInMicroseconds();
        if (exitCode != 0)
        {
            ioState.SkipWithError("Mixcore did not end with 0");
            return;
        }
        started += Milliseconds(start, startedAt);
        serving += Milliseconds(start, servingAt);
        console += consoleEnd - consoleStart;
        installer += installerTime;
        stopped += Milliseconds(servingAt, stoppedAt);
        ioState.SetIterationTime((servingAt - start) / 1e6);
    }
    const double n = double(ioState.iterations());
    ioState.counters["to_started_ms"] = started / n;
    ioState.counters["to_serving_ms"] = serving / n;
    ioState.counters["console_build_ms"] = console / n;
    ioState.counters["installer_ms"] = installer / n;
    ioState.counters["to_serving_without_installer_ms"] = (serving - installer) / n;
    ioState.counters["shutdown_ms"] = stopped / n;
}
void BM_ProgramStartPeer(benchmark::State& ioState)
{
    for (auto _ : ioState)
    {
        const uint64_t start = Cmn_Time::GetInMicroseconds();
        Kt::Child program("kestro-reg", {});
        program.ReadAll();
        program.Wait();
        ioState.SetIterationTime((Cmn_Time::GetInMicroseconds() - start) / 1e6);
    }
}
} // namespace

BENCHMARK(BM_ProgramStartPeer)
    ->Iterations(KtBench::Runs(10))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixcoreStartAndStop)
    ->Iterations(KtBench::Runs(10))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // A console home and a namespace of its own: never the user's console, nor another bench's.
    std::string home = std::filesystem::temp_directory_path().string() + "/kestro-bench-XXXXXX";
    if (!mkdtemp(home.data()))
        return 2;
    setenv("KESTRO_HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/xdg-data").c_str(), 1);
    KtBench::OwnNamespace ownNamespace;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}
