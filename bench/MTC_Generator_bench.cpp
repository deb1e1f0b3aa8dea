// The MIDI time code's timing, and the road from a program change to its recall.
//   QuarterFrameJitter: the generator running at 30 fps (non-drop) in a console of its own, each
//     quarter frame stamped on the monotonic clock as it is sent, for 60 s (2 s when the tests
//     run it once). Figures in ms: the spacing's deviation from the ideal 1000 / 120 ms
//     (spacing_*), and each send's deviation from the ideal grid laid from the first
//     (grid_*): median, third quartile and the largest.
//   ProgramChangeToRecall: a real Mixcore on a JACK server of its own, the interface played by
//     the benchmark; each iteration sends a program change and waits for a client's first
//     notification of the recall (ms, median and quartiles over the iterations).
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/MIDI/MTC_Generator.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Platform/Plt_ProcessLock.h"
#include "bench/Kt_Namespace.h"
#include "bench/Kt_Pinning.h"
#include "bench/Kt_Runs.h"
#include "tests/Mixcore/Kt_DMClientPeer.h"
#include "tests/Mixcore/Kt_MixcoreRun.h"
#include "tests/Mixcore/MIDI/Kt_JackMIDI.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double Quantile(std::vector<double> inValues, double inWhere)
{
    if (inValues.empty())
        return 0;
    std::sort(inValues.begin(), inValues.end());
    return inValues[static_cast<size_t>(inWhere * static_cast<double>(inValues.size() - 1))];
}

void QuarterFrameJitter(benchmark::State& ioState)
{
    IPC_SharedMemory block{cDataModelDataName};
    DM_ServerConsole* console = DM_ServerConsole::CreateInBlock(block);
    if (console == nullptr)
        return ioState.SkipWithError("no console");
    // Runs(2) is only a test here: it gives 1 in a brief run and 2 otherwise, which selects 2 s or
    // 60 s.
    const double seconds = KtBench::Runs(2) == 1 ? 2 : 60;
    std::vector<double> spacing, grid;
    for (auto _ : ioState)
    {
        // The lock and the stamps are declared before the generator, whose callback refers to
        // them, so they outlive it.
        std::mutex lock;
        std::vector<Clock::time_point> sent;
        MTC_Generator::Sources sources;
        sources.mSendShort = [&](uint32_t)
        {
            // Stamped before taking the lock, so that waiting for the lock does not count as
            // jitter.
            const Clock::time_point now = Clock::now();
            std::lock_guard hold(lock);
            sent.push_back(now);
        };
        sources.mSendLong = [](const uint8_t*, uint32_t) {
        };
        sources.mSignal = [] {
        };
        sources.mAddReceiver = [](MIDI_Data_Receiver*)
        {
            return true;
        };
        MTC_Generator generator(sources);
        // Rate, state and mode are set before Start, so that no part of the timed run comes before
        // them.
        console->mMTCFrameRate.SetValue(3);
        console->mMTCGenerateState.SetValue(static_cast<EMTCGenerateState>(2));
        console->mMTCMode.SetValue(2);
        generator.Start(console->GetTimeCodeOperations());
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        generator.Stop();
        std::lock_guard hold(lock);
        // 30 frames a second with four quarter frames each make 120 messages a second, one every
        // 8.333 ms.
        constexpr double kIdeal = 1000.0 / 120.0;
        // Starts at the second stamp, as the first has no predecessor and is the grid's origin;
        // fewer than two stamps add nothing.
        for (size_t i = 1; i < sent.size(); ++i)
        {
            const double gap =
                std::chrono::duration<double, std::milli>(sent[i] - sent[i - 1]).count();
            // Early and late count alike. With stamps at 0, 9 and 16.667 ms, the spacing is off by
            // 0.667 twice, but the grid by 0.667 and then 0: one late send disturbs two gaps,
            // while lasting drift grows only in the grid figures.
            spacing.push_back(std::fabs(gap - kIdeal));
            const double at = std::chrono::duration<double, std::milli>(sent[i] - sent[0]).count();
            grid.push_back(std::fabs(at - kIdeal * static_cast<double>(i)));
        }
    }
    // The console lives inside the shared block, so its destructor is called by hand, and before
    // the block is deleted. The next benchmark opens a block of the same name.
    console->~DM_ServerConsole();
    block.Delete();
    ioState.counters["spacing_median_ms"] = Quantile(spacing, 0.5);
    ioState.counters["spacing_q3_ms"] = Quantile(spacing, 0.75);
    ioState.counters["spacing_max_ms"] = Quantile(spacing, 1.0);
    ioState.counters["grid_median_ms"] = Quantile(grid, 0.5);
    ioState.counters["grid_q3_ms"] = Quantile(grid, 0.75);
    ioState.counters["grid_max_ms"] = Quantile(grid, 1.0);
}
// One iteration, since the body sets its own length; real time, since it mostly sleeps.
BENCHMARK(QuarterFrameJitter)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void ProgramChangeToRecall(benchmark::State& ioState)
{
    Kt::JackServer jack;
    if (!jack.IsUp())
        return ioState.SkipWithError("jackd -d dummy did not start");
    Kt::JackInterface midi;
    Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
    // Written before Mixcore is started, because the wait below needs it to have chosen its MIDI
    // input.
    Cmn_Preferences::Registry.Write("MIDI System", Cmn_String("JACK"));
    KtMixcore::Process mixcore;
    if (!mixcore.Start() || !mixcore.WaitForTrace("Using 'MIDISPORT Uno In' as MIDI input device."))
        return ioState.SkipWithError("Mixcore did not start with MIDI");
    IPC_SharedMemory block{cDataModelDataName};
    const void* image = DM_OpenConsoleImage(block);
    if (image == nullptr)
        return ioState.SkipWithError("no console");
    DM_SharedConsole console(image);
    {
        IPC_SharedMemory snapshots("Kestro Shared Memory - Snapshots");
        Plt_ProcessLock snapshotsLock;
        if (!snapshots.Open(false) ||
            !snapshotsLock.Open("Kestro Shared Memory - Snapshots - Mutex"))
            return ioState.SkipWithError("no snapshots");
        snapshotsLock.Lock();
        // Three entries cover the programs 1 and 2 sent below. The list is shared with the running
        // Mixcore, hence the lock around the resize.
        static_cast<DM_SnapshotList*>(snapshots.GetUserDataPtr())->Resize(3);
        snapshotsLock.Unlock();
    }
    Kt::DMClientPeer gui("GUI");
    gui.ReadUntil("text " + std::to_string(console.mClientSync.GetPropertyID()) + " ''");
    gui.Send(DM_ClientRequest::Set(console.mMIDIControlSwitch.GetPropertyID(), true));
    // Must agree with the low four bits of the status byte 0xC3 sent below, which carry the
    // channel counted from zero.
    gui.Send(DM_ClientRequest::Set(console.mMIDIControlChannel.GetPropertyID(), int32_t{3}));
    const std::string id = std::to_string(console.mLastRecalledSnapshotNumber.GetPropertyID());
    std::vector<double> times;
    unsigned char program = 0;
    for (auto _ : ioState)
    {
        // Goes 1, 2, 1, 2, so that no iteration asks for the number just recalled.
        program = static_cast<unsigned char>(program == 1 ? 2 : 1);
        const Clock::time_point start = Clock::now();
        midi.Send({0xC3, program});
        // Either form of notification ends the wait. The space after the id keeps property 12 from
        // matching a line about 123.
        gui.ReadUntilMatch(
            [&](const std::string& inLine)
            { return inLine == "plain " + id || inLine.rfind("value " + id + " ", 0) == 0; },
            "no recall");
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    ioState.counters["recall_median_ms"] = Quantile(times, 0.5);
    ioState.counters["recall_q1_ms"] = Quantile(times, 0.25);
    ioState.counters["recall_q3_ms"] = Quantile(times, 0.75);
    mixcore.Quit();
}
BENCHMARK(ProgramChangeToRecall)
    ->Iterations(KtBench::Runs(40))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    // Made first and so destroyed last, after the namespace's objects are removed. Both set
    // environment variables that the processes started later inherit.
    const KtBench::OwnHome home;
    if (!home.IsMade())
        return 2;
    KtBench::OwnNamespace ownNamespace;
    KtBench::Pin(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
