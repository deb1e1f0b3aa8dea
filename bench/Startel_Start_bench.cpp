// The start of the console: from starting the launcher until every program it supervises runs
// (the stand-ins of the GUI and the data model say so), beside starting the same programs bare
// with posix_spawn in the same order, each once the one before runs. The launcher's figure holds
// its own start, its request thread, the crash counts in the registry and the start gate; the
// programs' own start is in both. Each run is in a console home and namespace of its own.
#include "IPC/IPC_Event.h"
#include "Kt_Namespace.h"
#include "Platform/Plt_Process.h"
#include "bench/Kt_Runs.h"

#include <benchmark/benchmark.h>

// The bare baseline talks to the kernel directly, as nothing in the system does.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

extern char** environ;

namespace
{
namespace fs = std::filesystem;

constexpr uint32_t kBound = 30000;
constexpr const char* kPrograms[] = {"GUI", "Mixcore"};

std::string gBin;

bool WaitUntilRuns(const char* inProgram)
{
    return IPC_Event::GrabAndTest((std::string("Kt Running ") + inProgram).c_str(), kBound) ==
           IPC_Event::kSignalled;
}

// Waits until each supervised program says that it runs.
bool WaitUntilAllRun()
{
    for (const char* program : kPrograms)
        if (!WaitUntilRuns(program))
            return false;
    return true;
}

double Seconds(std::chrono::steady_clock::time_point inStart)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inStart).count();
}

void BM_LauncherStartsTheConsole(benchmark::State& state)
{
    IPC_Event gui("Kt Running GUI"), mixcore("Kt Running Mixcore");
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        Plt_Process launcher;
        if (!launcher.Spawn({gBin + "Startel"}) || !WaitUntilAllRun())
        {
            state.SkipWithError("the console did not start");
            break;
        }
        state.SetIterationTime(Seconds(start));
        IPC_Event::GrabAndSet("Kestro Quit all Kestro Processes", true);
        launcher.WaitGone(kBound);
    }
}

void BM_BareSpawnOfTheSamePrograms(benchmark::State& state)
{
    IPC_Event gui("Kt Running GUI"), mixcore("Kt Running Mixcore");
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        pid_t children[std::size(kPrograms)];
        bool started = true;
        // In the launcher's order, each once the one before runs.
        for (size_t i = 0; i < std::size(kPrograms) && started; ++i)
        {
            std::string path = gBin + kPrograms[i];
            char* argv[] = {path.data(), nullptr};
            started = posix_spawn(&children[i], argv[0], nullptr, nullptr, argv, environ) == 0 &&
                      WaitUntilRuns(kPrograms[i]);
        }
        if (!started)
        {
            state.SkipWithError("the programs did not start");
            break;
        }
        state.SetIterationTime(Seconds(start));
        for (pid_t child : children)
        {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
}

BENCHMARK(BM_LauncherStartsTheConsole)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(KtBench::Runs(20));
BENCHMARK(BM_BareSpawnOfTheSamePrograms)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(KtBench::Runs(20));
} // namespace

int main(int argc, char** argv)
{
    // An installation of the launcher and the stand-ins, in a console home of its own.
    char home[] = "/tmp/kestro-bench-XXXXXX";
    if (!mkdtemp(home))
        return 2;
    setenv("KESTRO_HOME", home, 1);
    KtBench::OwnNamespace ownNamespace;
    const fs::path programs = fs::canonical("/proc/self/exe").parent_path();
    gBin = std::string(home) + "/Bin/";
    fs::create_directories(gBin);
    fs::copy_file(programs / "Startel", gBin + "Startel");
    for (const char* program : kPrograms)
        fs::copy_file(programs / "kt_supervised_program", gBin + program);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(home);
    return 0;
}
