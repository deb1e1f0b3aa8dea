// The meter readback, in two settings.
//
// MeterPass: one pass in this process, on a simulated master DSP: the heartbeat, the meter area
// fetched in one block read and decoded into the records of a 96-channel console, the two events
// set. Its peer, AreaRead, is the block read alone: what the pass adds is the decoding. Both are
// timed on the calling thread's CPU clock (a pass mostly waits for the DSP's reply); at 70 passes
// a second its share of one core is 70 x its CPU time (core_pct).
//
// MeterThreadOnCards: the real data model on simulated cards (foh-two-card), after its start:
// each iteration watches 350 passes (about 5 s; 35 when the tests run it briefly) through the
// meter event, and reports the period between two events (median and quartiles, ms) and the Meter
// thread's share of one core over the window, from the kernel's count of the thread's CPU time
// (10 ms ticks, so a share is known to about 0.2 % over the 5 s window).
//
// MeterLatencyOnCards (below) times a meter pair from the DSP to its record in the console block.
#include "IPC/IPC_Event.h"
#include "IPC/IPC_SharedMemory.h"
#include "Kt_EngineCards.h"
#include "Kt_Namespace.h"
#include "Kt_Pinning.h"
#include "Mixcore/Link/DM_MeterReadback.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortManager.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/MixEngine/Source/CME_Manager.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "Mixcore/Public/Console/DM_MeterEvents.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/DSPSim/Plt_DSPSimBlock.h"
#include "Platform/DSPSim/Plt_DSPSimControl.h"
#include "Platform/DSPSim/Plt_DSPSimPrograms.h"
#include "bench/Kt_BareHostPort.h"
#include "bench/Kt_Runs.h"
#include "tests/Mixcore/Kt_MixcoreRun.h"
#include "tests/Support/Kt_Child.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr uint32_t kMasterBits = 369144;
constexpr int kLineBound = 60000;
const int gPassesPerWindow = KtBench::Brief() ? 35 : 350;
constexpr int kPasses = 500;

// 70 x the CPU time of one iteration, in per cent of one core.
void ReportCoreShare(benchmark::State& ioState)
{
    ioState.counters["core_pct"] =
        benchmark::Counter(double(ioState.iterations()) / (70.0 * 100.0),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A 96-channel console over a master DSP of cards of the benchmark's own, for the in-process
// passes; gone before the program's cards are made.
class InProcessEngine
{
public:
    InProcessEngine()
    {
        QelDSP* master = nullptr;
        if (!KtBench::MakeCards() || !(master = KtBench::Hooked(1)))
            return;
        mMaster = master;
        HostPortManager& ports = *HostPortManager::GetInstance();
        CME_ImageTypes::RegisterImage(CME_ImageAddress(eCME_Image_MasterMain, 0), kMasterBits,
                                      *ports.AddDSP(*master), 0);
        CME_Manager::GetInstance();
        mConsole = std::make_unique<DM_SharedConsole>(nullptr);
        CME_ConfigDescriptor config = mConsole->mConfiguration.GetValue();
        config.mNumChannels = 96;
        config.mNumFXReturns = 16;
        mConsole->mConfiguration.SetStoredValue(config);
        for (int32_t i = 0; i < 96; ++i)
            CME_ImageTypes::WriteImageField(
                CME_ImageAddress(eCME_Image_MasterMain, 480 + 960 * uint32_t(i) + 888), 24, true,
                uint32_t(i));
    }
    ~InProcessEngine()
    {
        mConsole.reset();
        if (mMaster != nullptr)
        {
            CME_ImageTypes::UnregisterImage(CME_ImageAddress(eCME_Image_MasterMain, 0));
            HostPortManager::GetInstance()->RemoveDSP(*mMaster);
            HostPortManager::DeleteInstance();
        }
        CME_Manager::TearDown();
        Plt_DSPSimBlock::Remove();
    }
    bool IsReady() const { return mConsole != nullptr; }

private:
    QelDSP* mMaster = nullptr;
    std::unique_ptr<DM_SharedConsole> mConsole;
};

std::unique_ptr<InProcessEngine> gInProcess;

bool InProcessReady()
{
    if (!gInProcess)
        gInProcess = std::make_unique<InProcessEngine>();
    return gInProcess->IsReady();
}

void MeterPass(benchmark::State& ioState)
{
    if (!InProcessReady())
        return ioState.SkipWithError("cannot make the cards");
    DM_MeterReadback meters;
    for (auto _ : ioState)
        meters.UpdateMeters();
    ReportCoreShare(ioState);
}
BENCHMARK(MeterPass)->Iterations(KtBench::Runs(kPasses))->Unit(benchmark::kMicrosecond);

void AreaRead(benchmark::State& ioState)
{
    if (!InProcessReady())
        return ioState.SkipWithError("cannot make the cards");
    std::vector<uint32_t> area(DM_MeterReadback::kMeterAreaWords);
    for (auto _ : ioState)
        CME_ImageTypes::ReadImageBlock24(
            CME_ImageAddress(eCME_Image_MasterMain, DM_MeterReadback::kMeterAreaBits),
            DM_MeterReadback::kMeterAreaLength, false, area.data());
    ReportCoreShare(ioState);
}
BENCHMARK(AreaRead)->Iterations(KtBench::Runs(kPasses))->Unit(benchmark::kMicrosecond);

// The CPU time (s) the kernel counts for the program's thread of that name; -1 when none.
double ThreadCPUSeconds(int inPid, const std::string& inName)
{
    namespace fs = std::filesystem;
    std::error_code error;
    for (const auto& task :
         fs::directory_iterator("/proc/" + std::to_string(inPid) + "/task", error))
    {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name != inName)
            continue;
        std::ifstream stat(task.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // Fields after the name in parentheses: state is field 3, utime 14, stime 15.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        double ticks = 0;
        for (int n = 3; n <= 15 && fields >> field; ++n)
            if (n >= 14)
                ticks += std::atof(field.c_str());
        return ticks / double(sysconf(_SC_CLK_TCK));
    }
    return -1;
}

void MeterThreadOnCards(benchmark::State& ioState)
{
    gInProcess.reset();
    const std::string program = KtBench::PrepareEngineCards();
    if (program.empty())
        return ioState.SkipWithError("cannot make the cards of the program");
    KtBench::Pin(true);
    Kt::Child mixcore(program, {"reset"});
    KtBench::Pin(false);
    std::string line;
    bool opened = false;
    while (!opened && mixcore.ReadLine(line, kLineBound))
        opened = line.find(KtMixcore::kStageOpened) != std::string::npos;
    IPC_Event meters(cMeterDataForGUIEventName, false, false);
    if (!opened || !meters.WaitForEvent(kLineBound))
        return ioState.SkipWithError("the data model did not come to its meters");
    std::vector<double> periods, shares;
    for (auto _ : ioState)
    {
        const double cpuBefore = ThreadCPUSeconds(mixcore.Pid(), "Meter");
        auto last = std::chrono::steady_clock::now();
        const auto first = last;
        for (int pass = 0; pass < gPassesPerWindow; ++pass)
        {
            if (!meters.WaitForEvent(1000))
                return ioState.SkipWithError("a meter pass did not come");
            const auto now = std::chrono::steady_clock::now();
            periods.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        }
        const double window = std::chrono::duration<double>(last - first).count();
        shares.push_back(100.0 * (ThreadCPUSeconds(mixcore.Pid(), "Meter") - cpuBefore) / window);
    }
    IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true);
    mixcore.ReadAll();
    mixcore.Wait();
    ioState.counters["period_ms"] = KtBench::Quartile(periods, 2);
    ioState.counters["period_q1"] = KtBench::Quartile(periods, 1);
    ioState.counters["period_q3"] = KtBench::Quartile(periods, 3);
    ioState.counters["core_pct"] = KtBench::Quartile(shares, 2);
    ioState.counters["core_pct_q1"] = KtBench::Quartile(shares, 1);
    ioState.counters["core_pct_q3"] = KtBench::Quartile(shares, 3);
}
BENCHMARK(MeterThreadOnCards)
    ->Iterations(KtBench::Runs(5))
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// MeterLatencyOnCards: the same program; each iteration injects a new meter pair (at a point of
// the Meter thread's period that moves on each time) into the master DSP's meter area (its first
// 128 pairs, so channel 1's input is among them) and watches channel 1's meter record in the
// console block until the pair shows there. Reports the delay from the injection to the record
// (median, quartiles and the largest, ms).
void MeterLatencyOnCards(benchmark::State& ioState)
{
    gInProcess.reset();
    const std::string program = KtBench::PrepareEngineCards();
    if (program.empty())
        return ioState.SkipWithError("cannot make the cards of the program");
    KtBench::Pin(true);
    Kt::Child mixcore(program, {"reset"});
    KtBench::Pin(false);
    std::string line;
    bool opened = false;
    while (!opened && mixcore.ReadLine(line, kLineBound))
        opened = line.find(KtMixcore::kStageOpened) != std::string::npos;
    IPC_SharedMemory block(cDataModelDataName);
    const void* image = opened ? DM_OpenConsoleImage(block) : nullptr;
    Plt_DSPSimBlock cards;
    if (image == nullptr || cards.Open() != Plt_DSPSimBlock::eOpen_Ok)
        return ioState.SkipWithError("the data model did not come to its meters");
    const DM_SharedConsole console(image);
    const DM_MeterReading& record =
        console.InImage(console.mStrips.mMicLineStrips[0].mSignalMeters[0]);
    std::vector<double> delays;
    int32_t level = -12;
    for (auto _ : ioState)
    {
        // Each injection at another point of the Meter thread's period: right after the pass
        // that showed the last one, every delay would be one whole period.
        std::this_thread::sleep_for(std::chrono::microseconds(7919 * delays.size() % 14000));
        level = level == -12 ? -24 : -12;
        const std::vector<uint32_t> pairs(
            128, Plt_DSPSimPrograms::MeterPair(16 * level, 16 * level, false));
        const auto injected = std::chrono::steady_clock::now();
        Plt_DSPSimControl::Meter(cards, 0, 0, Plt_DSPSimPrograms::kMeterAreaWord, pairs);
        const auto limit = injected + std::chrono::seconds(5);
        while (std::atomic_ref<const int32_t>(record.mLevel).load() != level * 65536)
        {
            if (std::chrono::steady_clock::now() > limit)
                return ioState.SkipWithError("the meter pair did not reach its record");
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        delays.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - injected)
                .count());
    }
    IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true);
    mixcore.ReadAll();
    mixcore.Wait();
    ioState.counters["delay_ms"] = KtBench::Quartile(delays, 2);
    ioState.counters["delay_q1"] = KtBench::Quartile(delays, 1);
    ioState.counters["delay_q3"] = KtBench::Quartile(delays, 3);
    ioState.counters["delay_max"] = KtBench::Quartile(delays, 4);
}
BENCHMARK(MeterLatencyOnCards)
    ->Iterations(KtBench::Runs(200))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const KtBench::OwnHome home;
    if (!home.IsMade())
        return 2;
    KtBench::OwnNamespace ownNamespace;
    KtBench::Pin(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gInProcess.reset();
    Plt_DSPSimBlock::Remove();
    return 0;
}
