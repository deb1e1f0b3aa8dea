// Wake-up latency of a named event between two processes: this program starts itself again as
// an echo peer, which waits on "ping" and sets "pong"; one iteration is one round trip (two
// wake-ups). Also the cost of one wait over 63 descriptors when only the last one is ready.
#include "Kt_Namespace.h"
#include "Platform/Plt_Event.h"
#include "Platform/Plt_Process.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr const char* kPing = "Kestro Bench Ping";
constexpr const char* kPong = "Kestro Bench Pong";
constexpr uint32_t kBound = 10000;

Plt_Event sPing, sPong;

int Echo()
{
    Plt_Event ping, pong;
    if (!ping.OpenNamed(kPing) || !pong.OpenNamed(kPong))
        return 2;
    pong.Set(); // ready
    // The parent ends the echo by closing its events: the wait then times out.
    while (ping.Wait(kBound) == 0)
        pong.Set();
    return 0;
}

void BM_NamedEventRoundTrip(benchmark::State& inState)
{
    for (auto _ : inState)
    {
        sPing.Set();
        if (sPong.Wait(kBound) != 0)
        {
            inState.SkipWithError("the echo peer did not answer");
            break;
        }
    }
    inState.counters["one-way wake-up"] =
        benchmark::Counter(static_cast<double>(inState.iterations()) * 2,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NamedEventRoundTrip)->UseRealTime();

void BM_WaitAnyOf63LastReady(benchmark::State& inState)
{
    std::vector<Plt_Event> events(63);
    std::vector<Plt_Waitable> items;
    for (Plt_Event& event : events)
    {
        event.CreateUnnamed(false, false);
        items.push_back(event.Waitable());
    }
    for (auto _ : inState)
    {
        events.back().Set();
        benchmark::DoNotOptimize(Plt_WaitAny(items.data(), 63, kBound));
    }
}
BENCHMARK(BM_WaitAnyOf63LastReady);
} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--echo") == 0)
        return Echo();
    // A namespace of its own, so that a running console is never touched.
    KtBench::OwnNamespace ownNamespace;
    bool existed = false;
    if (!sPing.CreateNamed(kPing, false, false, existed) ||
        !sPong.CreateNamed(kPong, false, false, existed))
        return 2;
    Plt_Process echo;
    if (!echo.Spawn({"/proc/self/exe", "--echo"}) || sPong.Wait(kBound) != 0)
        return 2;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    echo.Kill();
    echo.WaitGone(kBound);
    // Before the namespace goes: closing a named event later would make its folder again.
    sPing.Close();
    sPong.Close();
    return 0;
}
