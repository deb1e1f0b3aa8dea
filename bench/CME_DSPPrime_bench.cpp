// The start of every DSP of the front-of-house system (foh-two-card: the master, six channel, two
// effect-return, the output-helper, the output and two graphic EQ DSPs) on the simulated cards:
// each allocated, loaded with its program, hooked up to the host port, signed, primed (its image
// words, constant and dither tables) and entered into the routing. Beside it, the same number of
// host-port words that one start sends, sent to a DSP outside the layout as bare two-word field
// writes (most of a start is single-word writes of the dither tables). The ratio is what the
// start costs on top of its bare traffic.
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/MixEngine/DSP/CME_ChannelDSP.h"
#include "Mixcore/MixEngine/DSP/CME_OutputDSPs.h"
#include "Mixcore/MixEngine/DSP/CME_QELShell.h"
#include "Mixcore/MixEngine/DSP/CME_ReturnAndIdleDSPs.h"
#include "Mixcore/MixEngine/DSP/CME_SupervisorDSPs.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortManager.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_RoutingImage.h"
#include "Mixcore/MixEngine/Source/CME_SignalManager.h"
#include "Mixcore/MixEngine/Source/CME_TDM2.h"
#include "bench/Kt_BareHostPort.h"
#include "bench/Kt_Interleaved.h"
#include "bench/Kt_Namespace.h"
#include "bench/Kt_Pinning.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
constexpr const char* kFOHTwoCard = "name foh-two-card\ncard mixengine serial ME-FOH-01\n"
                                    "card mixengine serial ME-FOH-02\n"
                                    "peripheral 2 tn48 revision 5\n";

double NsSince(std::chrono::steady_clock::time_point inStart)
{
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - inStart)
        .count();
}

// Every DSP of the layout built in attach order; the time of the builds alone, or -1.
double PrimeAll(const CME_ConfigInfo& inLayout)
{
    std::vector<std::unique_ptr<CME_DSP>> dsps;
    double ns = -1;
    try
    {
        CME_TDM2::Bracket bracket;
        CME_SignalManager::GetInstance();
        const auto start = std::chrono::steady_clock::now();
        dsps.emplace_back(new CME_MasterDSP(inLayout.mFirstNode, false));
        const int32_t channels = inLayout.mFirstFXReturnNode - inLayout.mFirstChannelNode;
        for (int32_t n = 0; n < channels; ++n)
            dsps.emplace_back(
                new CME_ChannelDSP(n, channels, inLayout.mFirstChannelNode + n, false));
        const int32_t returns = inLayout.mOutputHelperNode - inLayout.mFirstFXReturnNode;
        for (int32_t n = 0; n < returns; ++n)
            dsps.emplace_back(
                new CME_FXReturnDSP(n, returns, inLayout.mFirstFXReturnNode + n, false));
        dsps.emplace_back(new CME_OutputHelperDSP(0, 1, inLayout.mOutputHelperNode, false));
        dsps.emplace_back(new CME_OutputDSP(0, 1, inLayout.mOutputHelperNode + 1, false));
        const int32_t filters = inLayout.mLastNode + 1 - inLayout.mFirstOutFilterNode;
        for (int32_t n = 0; n < filters; ++n)
            dsps.emplace_back(
                new CME_OutFilterDSP(n, filters, inLayout.mFirstOutFilterNode + n, false));
        ns = NsSince(start);
    }
    catch (...)
    {
        ns = -1;
    }
    dsps.clear();
    CME_SignalManager::DeleteInstance();
    CME_RoutingImageWriter::DeleteInstance();
    return ns;
}

Plt_DSPSimBlock sBlock;
uint64_t sStartWords = 0; // host-port words of one start
QelDSP* sBare = nullptr;

uint64_t WordsIn()
{
    Plt_DSPSimBlock::Lock lock(sBlock);
    uint64_t words = 0;
    for (uint32_t node = 0; node < sBlock.DSPCount(); ++node)
        words += sBlock.DSP(node).mWordsIn;
    return words;
}

double SendBare()
{
    KtBench::BareSender sender(sBare);
    const auto start = std::chrono::steady_clock::now();
    for (uint64_t i = 0; i < sStartWords / 2; ++i)
        sender.PutWord(static_cast<uint32_t>(i % 4096), static_cast<uint32_t>(i));
    return NsSince(start);
}

void PrimeEveryDSP(benchmark::State& ioState)
{
    const CME_ConfigInfo& layout = CME_ConfigInfo::GetInstance();
    KtBench::InterleaveTimed(
        ioState, [&] { return PrimeAll(layout); }, [] { return SendBare(); });
}
BENCHMARK(PrimeEveryDSP)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(15);
} // namespace

int main(int argc, char** argv)
{
    KtBench::OwnNamespace ownNamespace;
    KtBench::Pin(false);
    benchmark::Initialize(&argc, argv);
    Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
    if (!KtBench::MakeCards(kFOHTwoCard) || sBlock.Open() != Plt_DSPSimBlock::eOpen_Ok ||
        !(sBare = KtBench::Hooked(13)))
        return 1;
    CME_ConfigInfo::IdentifyHardware();
    CME_ConfigDescriptor& desired = CME_ConfigInfo::sDesiredConfiguration;
    desired.MakeDefaultConfig(CME_ConfigInfo::GetIdentifiedEnvironment());
    desired.MakeBestConfig(CME_ConfigInfo::GetIdentifiedEnvironment());
    const uint64_t before = WordsIn();
    if (PrimeAll(CME_ConfigInfo::GetInstance()) < 0)
        return 1;
    sStartWords = WordsIn() - before;
    std::printf("one start sends %llu host-port words\n",
                static_cast<unsigned long long>(sStartWords));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    HostPortManager::DeleteInstance();
    CME_QELClient::DeleteInstance();
    Plt_DSPSimBlock::Remove();
    return 0;
}
