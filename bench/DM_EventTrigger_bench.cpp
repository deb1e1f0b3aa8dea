// What a change of a watched console property pays for the events' trigger detection: a channel
// fader moved between -10 and -5 dB while one event waits for it to pass +10 dB, with 0, 100 or
// 999 events in the list (the others watch other channels' faders and mutes), beside the same
// move with no event manager. The goal is a cost flat in the events that do not watch the fader.
#include "Mixcore/Events/DM_EventHandlerManager.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include "Kt_Interleaved.h"
#include "Kt_Pinning.h"
#include "bench/Kt_Runs.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace
{
constexpr int kChangesPerBlock = 2000;

class EventConsole
{
public:
    EventConsole() : mConsole(DM_ServerConsole::CreateInBlock(mBlock)) {}
    ~EventConsole()
    {
        RemoveEvents();
        if (mConsole != nullptr)
            mConsole->~DM_ServerConsole();
    }
    bool IsValid() const { return mConsole != nullptr; }

    // The manager with inCount events: the first watches channel 1's fader, the others the
    // faders and mutes of channels 2 to 48.
    void AddEvents(int32_t inCount)
    {
        mManager = std::make_unique<DM_EventHandlerManager>(*mConsole);
        DM_EventList& list = *mConsole->GetEventList();
        list.Resize(0);
        list.Resize(static_cast<uint32_t>(inCount));
        DM_Event::RebuildIDMap();
        for (int32_t i = 0; i < inCount; ++i)
        {
            DM_EventTriggerInfo trigger;
            const DM_StripType channel(eStripType_Input_MicLine, i == 0 ? 0 : 1 + i % 47);
            if (i % 2 == 0)
                trigger.InitAsFader(eEventTriggerType_FaderAbove, channel, 100 + i % 50);
            else
                trigger.InitAsMuteChannel(eEventTriggerType_MuteChannel, channel, 1);
            list[static_cast<uint32_t>(i)].SetTrigger(0, trigger);
        }
    }
    void RemoveEvents()
    {
        mConsole->GetEventList()->Resize(0);
        DM_Event::RebuildIDMap();
        mManager.reset();
    }
    // Nanoseconds per move of channel 1's fader.
    double MoveFader()
    {
        DM_MainGainControl& fader = mConsole->mStrips.mMicLineStrips[0].mFader;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kChangesPerBlock; ++i)
            fader.SetValue(i % 2 == 0 ? -100 : -50);
        const std::chrono::duration<double, std::nano> took =
            std::chrono::steady_clock::now() - start;
        return took.count() / kChangesPerBlock;
    }

private:
    IPC_SharedMemory mBlock{cDataModelDataName};
    DM_ServerConsole* mConsole;
    std::unique_ptr<DM_EventHandlerManager> mManager;
};

void BM_WatchedFaderMove(benchmark::State& ioState)
{
    KtBench::Pin(false);
    EventConsole console;
    if (!console.IsValid())
        return ioState.SkipWithError("no console");
    const auto events = static_cast<int32_t>(ioState.range(0));
    KtBench::InterleaveTimed(
        ioState,
        [&]
        {
            console.AddEvents(events);
            const double ns = console.MoveFader();
            console.RemoveEvents();
            return ns;
        },
        [&] { return console.MoveFader(); });
}
BENCHMARK(BM_WatchedFaderMove)
    ->Arg(0)
    ->Arg(100)
    ->Arg(999)
    ->Iterations(KtBench::Runs(30))
    ->UseRealTime();
} // namespace

BENCHMARK_MAIN();
