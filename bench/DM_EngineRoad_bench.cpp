// The road of one change to the mix engine, between real processes: the data model on simulated
// cards (a reset start of foh-two-card), and the tests' GUI client program, to which this process
// hands fader requests of channel 1 for the GUI's request pipe. Each request is timed from the
// hand-over until the master DSP's image word holds the new value (the inform behaviour's packet
// has reached the DSP). Its peer, in the same iteration, is a bare client of the driver library in
// a process of its own, handed the same value the same way, which sends the engine's two words of
// that field write straight to a DSP the engine leaves free (hooked up with the master program),
// timed until that DSP's word holds it: what the data model adds to the packet. A third figure is
// the hand-over of a text request on a messenger that the data model echoes to the client: the
// road through the pipes and the event thread without the engine. All are timed once the stage has
// opened after the start and the client is synchronised. Reported: the medians of the road
// (subject_ns) and of the bare client (peer_ns), the median of the iterations' ratios (ratio) with
// its quartiles, and the echo's median.
#include "IPC/IPC_Event.h"
#include "IPC/IPC_SharedMemory.h"
#include "Kt_BareHostPort.h"
#include "Kt_EngineCards.h"
#include "Kt_Namespace.h"
#include "Kt_Pinning.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "Mixcore/Public/Client/DM_Clients.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Platform/DSPSim/Plt_DSPSimBlock.h"
#include "bench/Kt_Runs.h"
#include "tests/Mixcore/Kt_MixcoreRun.h"
#include "tests/Mixcore/Kt_RequestHex.h"
#include "tests/Support/Kt_Child.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int kLineBound = 60000;
constexpr uint32_t kFaderWord = (480 + 72) / 24; // channel 1's fader in the master image
constexpr uint32_t kFreeNode = 17;               // foh-two-card's last DSP, outside the engine

using Clock = std::chrono::steady_clock;

// The data model on the cards, its output drained so that its traces never block it.
class EngineOnCards
{
public:
    bool Start(std::string& outError)
    {
        const std::string program = KtBench::PrepareEngineCards();
        if (program.empty())
            return outError = "the cards or the program could not be prepared", false;
        KtBench::Pin(true);
        mMixcore = std::make_unique<Kt::Child>(program, std::vector<std::string>{"reset"});
        KtBench::Pin(false);
        // The stage, muted while the console starts, opens a second after the link: the
        // requests are timed after that burst of changes, not against it.
        for (const char* awaited : {KtMixcore::kFirstTickDone, KtMixcore::kStageOpened})
            if (!ReadUntil(awaited))
                return outError = std::string("Mixcore never traced '") + awaited + "'", false;
        mDrain = std::thread([this] { Drain(); });
        return true;
    }
    ~EngineOnCards()
    {
        if (!mMixcore)
            return;
        IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true);
        if (mDrain.joinable())
            mDrain.join(); // at the end of the program's output
        mMixcore->Wait();
        Plt_DSPSimBlock::Remove();
    }

private:
    bool ReadUntil(const std::string& inText)
    {
        std::string line;
        while (mMixcore->ReadLine(line, kLineBound))
            if (line.find(inText) != std::string::npos)
                return true;
        return false;
    }
    void Drain()
    {
        std::string line;
        while (mMixcore->ReadLine(line, kLineBound) || mMixcore->Running())
        {
        }
    }
    std::unique_ptr<Kt::Child> mMixcore;
    std::thread mDrain;
};

void Fail(benchmark::State& ioState, Kt::Child& ioClient, std::thread& ioDrain, const char* inWhy)
{
    ioClient.CloseInput();
    ioClient.Wait();
    ioDrain.join();
    ioState.SkipWithError(inWhy);
}

void BM_FaderRequestToMasterDSP(benchmark::State& ioState)
{
    EngineOnCards engine;
    std::string error;
    if (!engine.Start(error))
        return ioState.SkipWithError(error.c_str());
    IPC_SharedMemory block(cDataModelDataName);
    const void* image = DM_OpenConsoleImage(block);
    Plt_DSPSimBlock cards;
    if (image == nullptr || cards.Open() != Plt_DSPSimBlock::eOpen_Ok)
        return ioState.SkipWithError("no console block or no cards");
    DM_SharedConsole console(image); // for the property numbers
    const DM_Control& fader = console.mStrips.mMicLineStrips[0].mFader;
    // A GUI client as the tests' peer program: it serves its reply pipe and writes each request
    // line it is given into the request pipe.
    Kt::Child gui("kt_dm_client", {"GUI"});
    std::string ready;
    if (!gui.ReadLine(ready, kLineBound) || ready != "ready")
        return ioState.SkipWithError("the client did not connect");
    // A request sent before the data model has synchronised the client gets no echo: the timing
    // starts after the sync that ends its connection.
    const std::string synced =
        "text " + std::to_string(console.mClientSync.GetPropertyID()) + " ''";
    std::string line;
    while (line != synced)
        if (!gui.ReadLine(line, kLineBound))
            return ioState.SkipWithError("the client was never synchronised");
    std::atomic<int64_t> texts{0};
    std::thread drainGUI(
        [&gui, &texts]
        {
            std::string line;
            while (gui.ReadLine(line, kLineBound))
                if (line.rfind("text ", 0) == 0)
                    ++texts;
        });
    const volatile uint32_t& dspWord = cards.DSP(0).mImage[0][kFaderWord];
    // The bare client, on the peers' CPUs as the data model.
    KtBench::Pin(true);
    Kt::Child bare("kt_bare_host_client", {std::to_string(kFreeNode)});
    KtBench::Pin(false);
    if (!bare.ReadLine(ready, kLineBound) || ready != "ready")
        return Fail(ioState, gui, drainGUI, "the bare client did not hook up its DSP");
    const volatile uint32_t& bareWord = cards.DSP(kFreeNode).mImage[0][kFaderWord];

    const DM_PropertyBase& messenger = console.mMessengers[0];
    const std::string marker =
        "send " + Kt::Hex(DM_ClientRequest::Text(messenger.GetPropertyID(), kClientMask_GUI, "m")) +
        "\n";
    std::vector<double> road, peer, ratio, echo;
    const auto since = [](Clock::time_point inStart)
    {
        return std::chrono::duration<double, std::nano>(Clock::now() - inStart).count();
    };
    int32_t value = -100;
    for (auto _ : ioState)
    {
        value = value == -100 ? -200 : -100;
        const uint32_t word = uint32_t(value) & 0xFFFFFF;
        const std::string command =
            "send " + Kt::Hex(DM_ClientRequest::Set(fader.GetPropertyID(), value)) + "\n";
        auto start = Clock::now();
        if (!gui.Write(command))
            return Fail(ioState, gui, drainGUI, "the request was not written");
        while (dspWord != word)
            if (Clock::now() > start + std::chrono::seconds(5))
                return Fail(ioState, gui, drainGUI, "the DSP never got the value");
        road.push_back(since(start));

        start = Clock::now();
        if (!bare.Write("put " + std::to_string(kFaderWord) + " " + std::to_string(word) + "\n"))
            return Fail(ioState, gui, drainGUI, "the bare client was not handed the value");
        while (bareWord != word)
            if (Clock::now() > start + std::chrono::seconds(5))
                return Fail(ioState, gui, drainGUI, "the bare client's DSP never got the value");
        peer.push_back(since(start));
        ratio.push_back(road.back() / peer.back());

        const int64_t echoed = texts;
        start = Clock::now();
        if (!gui.Write(marker))
            return Fail(ioState, gui, drainGUI, "the marker was not written");
        while (texts == echoed)
            if (Clock::now() > start + std::chrono::seconds(5))
                return Fail(ioState, gui, drainGUI, "the marker never came back");
        echo.push_back(since(start));
    }
    bare.CloseInput();
    bare.Wait();
    gui.CloseInput();
    gui.Wait();
    drainGUI.join();
    ioState.counters["subject_ns"] = KtBench::Quartile(road, 2);
    ioState.counters["subject_q1"] = KtBench::Quartile(road, 1);
    ioState.counters["subject_q3"] = KtBench::Quartile(road, 3);
    ioState.counters["peer_ns"] = KtBench::Quartile(peer, 2);
    ioState.counters["ratio"] = KtBench::Quartile(ratio, 2);
    ioState.counters["ratio_q1"] = KtBench::Quartile(ratio, 1);
    ioState.counters["ratio_q3"] = KtBench::Quartile(ratio, 3);
    ioState.counters["echo_ns"] = KtBench::Quartile(echo, 2);
}
} // namespace

BENCHMARK(BM_FaderRequestToMasterDSP)
    ->Iterations(KtBench::Runs(400))
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    std::string home = std::filesystem::temp_directory_path().string() + "/kestro-bench-XXXXXX";
    if (!mkdtemp(home.data()))
        return 2;
    setenv("KESTRO_HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/xdg-data").c_str(), 1);
    KtBench::OwnNamespace ownNamespace;
    KtBench::Pin(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}
