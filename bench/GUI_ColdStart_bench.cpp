// The cold start of the whole console: from the exec of the launcher (as tools/run execs it) until
// the GUI is in sync with the data model and has presented its first frame, beside exec'ing the
// data model and the GUI bare, without the launcher, to the same point. The GUI runs headless; the
// point is its answer to a screen request (kestro-screenshot's events), which it takes only once
// its run loop runs, after presenting the frame drawn so far. No file is written (no
// KESTRO_GUI_SCREENSHOT). Each run quits every program before the next; the console home and
// namespace are the benchmark's own.
#include "GUI/App/GUI_ScreenshotRequest.h"
#include "IPC/IPC_Event.h"
#include "Platform/Plt_Process.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
namespace fs = std::filesystem;

constexpr uint32_t kBound = 30000;
constexpr const char* kQuitAllEventName = "Kestro Quit all Kestro Processes";
constexpr const char* kMixcoreQuitEventName = "Kestro Quit Mixcore Process";

std::string gBin;

double Seconds(std::chrono::steady_clock::time_point inStart)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inStart).count();
}

// Asks for the GUI's screen and waits for the answer.
class FirstFrame
{
public:
    FirstFrame() : mWritten(cGUI_ScreenshotWrittenName), mRequest(cGUI_ScreenshotRequestName) {}
    bool Wait()
    {
        mWritten.ResetEvent();
        return mRequest.SetEvent() && mWritten.WaitForEvent(kBound);
    }

private:
    IPC_Event mWritten;
    IPC_Event mRequest;
};

void BM_LauncherToGUISyncedAndPresented(benchmark::State& state)
{
    FirstFrame frame;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        Plt_Process launcher;
        if (!launcher.Spawn({gBin + "Startel"}) || !frame.Wait())
        {
            state.SkipWithError("the console did not start");
            break;
        }
        state.SetIterationTime(Seconds(start));
        IPC_Event::GrabAndSet(kQuitAllEventName, true);
        if (launcher.WaitGone(kBound) != 0)
        {
            state.SkipWithError("the console did not end");
            break;
        }
    }
}

void BM_BareDataModelAndGUIToSyncedAndPresented(benchmark::State& state)
{
    FirstFrame frame;
    IPC_Event quitAll(kQuitAllEventName, true, false);
    IPC_Event quitMixcore(kMixcoreQuitEventName, true, false);
    for (auto _ : state)
    {
        quitAll.ResetEvent();
        quitMixcore.ResetEvent();
        const auto start = std::chrono::steady_clock::now();
        Plt_Process gui, mixcore;
        if (!gui.Spawn({gBin + "GUI"}) || !mixcore.Spawn({gBin + "Mixcore", "reset"}) ||
            !frame.Wait())
        {
            state.SkipWithError("the programs did not start");
            break;
        }
        state.SetIterationTime(Seconds(start));
        kill(gui.Pid(), SIGTERM);
        quitMixcore.SetEvent();
        if (gui.WaitGone(kBound) != 0 || mixcore.WaitGone(kBound) != 0)
        {
            state.SkipWithError("the programs did not end");
            break;
        }
    }
}

BENCHMARK(BM_LauncherToGUISyncedAndPresented)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_BareDataModelAndGUIToSyncedAndPresented)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
} // namespace

int main(int argc, char** argv)
{
    char home[] = "/tmp/kestro-bench-XXXXXX";
    if (!mkdtemp(home))
        return 2;
    setenv("KESTRO_HOME", home, 1);
    setenv("KESTRO_NAMESPACE", ("bench" + std::to_string(getpid())).c_str(), 1);
    setenv("KESTRO_GUI_HEADLESS", "1", 1);
    unsetenv("KESTRO_GUI_SCREENSHOT");
    gBin = fs::canonical("/proc/self/exe").parent_path().string() + "/";

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(home);
    return 0;
}
