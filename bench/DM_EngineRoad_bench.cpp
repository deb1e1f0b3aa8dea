// The road of one change to the mix engine, between real processes: the data model on simulated
// cards (a reset start of foh-two-card), and the tests' GUI client program, to which this process
// hands fader requests of channel 1 for the GUI's request pipe. Each request is timed from the
// hand-over until the master DSP's image word holds the new value (the inform behaviour's packet
// has reached the DSP). Its peer, in the same iteration, is the same hand-over of a text request
// on a messenger that the data model echoes to the client: the road through the pipes and the
// event thread without the engine, until the client has read the echo. Reported: the medians
// (ns) and the first and third quartiles of each.
#include "IPC/IPC_Event.h"
#include "IPC/IPC_SharedMemory.h"
#include "Kt_Namespace.h"
#include "Kt_Pinning.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "Mixcore/Public/Client/DM_Clients.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Platform/DSPSim/Plt_DSPSimBlock.h"
#include "tests/Mixcore/Kt_MixcoreRun.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"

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

using Clock = std::chrono::steady_clock;

double Quantile(std::vector<double> inValues, size_t inQuarters)
{
    const auto at = inValues.begin() + (inValues.size() - 1) * inQuarters / 4;
    std::nth_element(inValues.begin(), at, inValues.end());
    return *at;
}

// The data model on the cards, its output drained so that its traces never block it.
class EngineOnCards
{
public:
    bool Start(std::string& outError)
    {
        namespace fs = std::filesystem;
        Kt::Child init("kestro-dspsim", {"init", "foh-two-card"});
        if (init.Wait() != 0)
            return outError = "kestro-dspsim init failed", false;
        const fs::path folder = fs::path(std::getenv("KESTRO_HOME")) / "console";
        fs::create_directories(folder);
        std::error_code error;
        fs::copy_file(Kt::BinFolder() + "/Mixcore", folder / "Mixcore", error);
        fs::create_symlink(fs::canonical(Kt::BinFolder() + "/../lib/libQEL.so"),
                           folder / "libQEL.so", error);
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        if (!Cmn_Preferences::Registry.Write("Standalone Mode", int32_t(0)))
            return outError = "no preference", false;
        KtBench::Pin(true);
        mMixcore = std::make_unique<Kt::Child>((folder / "Mixcore").string(),
                                               std::vector<std::string>{"reset"});
        KtBench::Pin(false);
        std::string line;
        while (mMixcore->ReadLine(line, kLineBound))
            if (line.find(KtMixcore::kFirstTickDone) != std::string::npos)
            {
                mDrain = std::thread([this] { Drain(); });
                return true;
            }
        return outError = "Mixcore did not reach its first tick", false;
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

std::string Hex(const DM_ClientRequest& inRequest)
{
    std::string hex;
    char pair[3];
    for (int32_t i = 0; i < inRequest.Size(); ++i)
    {
        std::snprintf(pair, sizeof(pair), "%02x", static_cast<unsigned char>(inRequest.Data()[i]));
        hex += pair;
    }
    return hex;
}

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

    const DM_PropertyBase& messenger = console.mMessengers[0];
    const std::string marker =
        "send " + Hex(DM_ClientRequest::Text(messenger.GetPropertyID(), kClientMask_GUI, "m")) +
        "\n";
    std::vector<double> toEcho, toDSP;
    int32_t value = -100;
    for (auto _ : ioState)
    {
        value = value == -100 ? -200 : -100;
        const std::string command =
            "send " + Hex(DM_ClientRequest::Set(fader.GetPropertyID(), value)) + "\n";
        auto start = Clock::now();
        if (!gui.Write(command))
            return Fail(ioState, gui, drainGUI, "the request was not written");
        while (dspWord != (uint32_t(value) & 0xFFFFFF))
            if (Clock::now() > start + std::chrono::seconds(5))
                return Fail(ioState, gui, drainGUI, "the DSP never got the value");
        toDSP.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count());

        const int64_t echoed = texts;
        start = Clock::now();
        if (!gui.Write(marker))
            return Fail(ioState, gui, drainGUI, "the marker was not written");
        while (texts == echoed)
            if (Clock::now() > start + std::chrono::seconds(5))
                return Fail(ioState, gui, drainGUI, "the marker never came back");
        toEcho.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count());
    }
    gui.CloseInput();
    gui.Wait();
    drainGUI.join();
    ioState.counters["to_dsp_ns"] = Quantile(toDSP, 2);
    ioState.counters["to_dsp_q1"] = Quantile(toDSP, 1);
    ioState.counters["to_dsp_q3"] = Quantile(toDSP, 3);
    ioState.counters["peer_echo_ns"] = Quantile(toEcho, 2);
    ioState.counters["peer_q1"] = Quantile(toEcho, 1);
    ioState.counters["peer_q3"] = Quantile(toEcho, 3);
}
} // namespace

BENCHMARK(BM_FaderRequestToMasterDSP)->Iterations(400)->Unit(benchmark::kMicrosecond);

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
