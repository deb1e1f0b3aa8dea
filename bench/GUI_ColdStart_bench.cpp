// The cold start of the whole console: from the exec of the launcher (as tools/run execs it) until
// the GUI is in sync with the data model and has presented its first frame, beside exec'ing the
// GUI and the data model bare, without the launcher, to the same point: in the launcher's order
// (the GUI first, the data model once the GUI says it has started or the launcher's 5 s have
// passed), and both at once. Each pair runs one start of each in turn, under the same load
// (Kt_Interleaved.h). The GUI runs headless; the point is its answer to a screen request
// (kestro-screenshot's events), which it takes only once its run loop runs, after presenting the
// frame drawn so far. No file is written (no KESTRO_GUI_SCREENSHOT): the answer is the event that
// says no file was named. Each start quits every program before the next, a failed one too, so
// that no console outlives the benchmark; the console home and namespace are the benchmark's own.
#include "GUI/App/GUI_ScreenshotRequest.h"
#include "IPC/IPC_Event.h"
#include "Kt_Interleaved.h"
#include "Kt_Namespace.h"
#include "Kt_Pinning.h"
#include "Platform/Plt_Process.h"
#include "bench/Kt_Runs.h"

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
// Set by the GUI when it has started; the launcher starts the data model then.
constexpr const char* kStartedEventName = "Kestro Process Started";
constexpr uint32_t kGUIStartWait = 5000;

std::string gBin;

double Seconds(std::chrono::steady_clock::time_point inStart)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inStart).count();
}

// Asks for the GUI's screen and waits for the answer: with no file named, the GUI presents its
// frame and answers that none was named, which costs no encoding of the screen.
class FirstFrame
{
public:
    FirstFrame() : mAnswer(cGUI_ScreenshotUnnamedName), mRequest(cGUI_ScreenshotRequestName) {}
    bool Wait()
    {
        mAnswer.ResetEvent();
        return mRequest.SetEvent() && mAnswer.WaitForEvent(kBound);
    }

private:
    IPC_Event mAnswer;
    IPC_Event mRequest;
};

// Starts of the console to its first frame, each quitting every program before it returns; false
// when a start failed. The console's events stay open across the starts, so each start first
// clears what the one before left set (a quit would end the next start's programs at once).
class ConsoleStarts
{
public:
    ConsoleStarts()
        : mQuitAll(kQuitAllEventName, true, false),
          mQuitMixcore(kMixcoreQuitEventName, true, false),
          mStarted(kStartedEventName, false, false)
    {
    }

    bool Launcher(double& outSeconds)
    {
        Clear();
        const auto start = std::chrono::steady_clock::now();
        Plt_Process launcher;
        if (!launcher.Spawn({gBin + "Startel"}))
            return false;
        const bool framed = mFrame.Wait();
        outSeconds = Seconds(start);
        mQuitAll.SetEvent();
        if (launcher.WaitGone(kBound) == 0)
            return framed;
        launcher.Kill();
        return false;
    }

    // The GUI and the data model exec'd bare, in the launcher's order or at once.
    bool Bare(bool inOrdered, double& outSeconds)
    {
        Clear();
        const auto start = std::chrono::steady_clock::now();
        Plt_Process gui, mixcore;
        if (!gui.Spawn({gBin + "GUI"}))
            return false;
        // As the launcher: a GUI that does not say it started within the wait is let be.
        if (inOrdered)
            mStarted.WaitForEvent(kGUIStartWait);
        if (!mixcore.Spawn({gBin + "Mixcore", "reset"}) || !mFrame.Wait())
        {
            gui.Kill();
            mixcore.Kill();
            return false;
        }
        outSeconds = Seconds(start);
        kill(gui.Pid(), SIGTERM);
        mQuitMixcore.SetEvent();
        if (gui.WaitGone(kBound) == 0 && mixcore.WaitGone(kBound) == 0)
            return true;
        gui.Kill();
        mixcore.Kill();
        return false;
    }

private:
    void Clear()
    {
        mQuitAll.ResetEvent();
        mQuitMixcore.ResetEvent();
        mStarted.ResetEvent();
    }

    FirstFrame mFrame;
    IPC_Event mQuitAll;
    IPC_Event mQuitMixcore;
    IPC_Event mStarted;
};

// The launcher's start beside a bare one, one of each in turn.
void LauncherBesideBare(benchmark::State& ioState, bool inOrdered)
{
    ConsoleStarts starts;
    KtBench::InterleaveTimed(
        ioState,
        [&]
        {
            double seconds = 0;
            const bool started = starts.Launcher(seconds);
            return started ? seconds * 1e9 : -1;
        },
        [&]
        {
            double seconds = 0;
            const bool started = starts.Bare(inOrdered, seconds);
            return started ? seconds * 1e9 : -1;
        });
}

void BM_LauncherBesideBareInTheLaunchersOrder(benchmark::State& ioState)
{
    LauncherBesideBare(ioState, true);
}
BENCHMARK(BM_LauncherBesideBareInTheLaunchersOrder)->UseRealTime()->Iterations(KtBench::Runs(10));

void BM_LauncherBesideBareAllAtOnce(benchmark::State& ioState)
{
    LauncherBesideBare(ioState, false);
}
BENCHMARK(BM_LauncherBesideBareAllAtOnce)->UseRealTime()->Iterations(KtBench::Runs(10));
} // namespace

int main(int argc, char** argv)
{
    // The programs measured run on the peers' CPUs.
    KtBench::Pin(true);
    char home[] = "/tmp/kestro-bench-XXXXXX";
    if (!mkdtemp(home))
        return 2;
    setenv("KESTRO_HOME", home, 1);
    KtBench::OwnNamespace ownNamespace;
    setenv("KESTRO_GUI_HEADLESS", "1", 1);
    unsetenv("KESTRO_GUI_SCREENSHOT");
    gBin = fs::canonical("/proc/self/exe").parent_path().string() + "/";

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(home);
    return 0;
}
