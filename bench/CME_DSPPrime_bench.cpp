// The mix-engine manager's start of the front-of-house system (foh-two-card: the master, six
// channel, two effect-return, the output-helper, the output and two graphic EQ DSPs) on the
// simulated cards. By reset: each DSP allocated, loaded with its program, hooked up to the host
// port, signed, primed (its image words, constant and dither tables), entered into the routing and
// started. By reconnect: the DSPs that a killed run (a forked child that ends without its teardown)
// left running are taken over, each signature checked and the output kinds' dither reloaded.
// Beside each, the same number of host-port words that one such start sends, sent to a DSP outside
// the layout as bare two-word field writes. The ratio is what a start costs on top of its bare
// traffic.
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_Manager.h"
#include "Mixcore/MixEngine/Source/CME_RoutingImage.h"
#include "bench/Kt_BareHostPort.h"
#include "bench/Kt_Interleaved.h"
#include "bench/Kt_Namespace.h"
#include "bench/Kt_Pinning.h"
#include "bench/Kt_Runs.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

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

Plt_DSPSimBlock sBlock;
uint64_t sStartWords = 0;     // host-port words of one reset start
uint64_t sReconnectWords = 0; // of one reconnect start
uint64_t sLastStartWords = 0; // of the last start, its teardown left out
QelDSP* sBare = nullptr;

uint64_t WordsIn()
{
    Plt_DSPSimBlock::Lock lock(sBlock);
    uint64_t words = 0;
    for (uint32_t node = 0; node < sBlock.DSPCount(); ++node)
        words += sBlock.DSP(node).mWordsIn;
    return words;
}

// The manager's start, by reset or by reconnect, then its teardown; the time of the start alone,
// or -1 when it failed.
double Start(bool inReconnect)
{
    double ns = -1;
    const uint64_t before = WordsIn();
    try
    {
        const auto start = std::chrono::steady_clock::now();
        if (CME_Manager::GetInstance().Init(inReconnect) == eCME_ManagerError_None)
            ns = NsSince(start);
        sLastStartWords = WordsIn() - before;
    }
    catch (...)
    {
        ns = -1;
    }
    CME_Manager::TearDown();
    CME_RoutingImageWriter::DeleteInstance();
    return ns;
}

// A run that starts the engine and dies without its teardown, its DSPs left running: a child
// forked while this process runs no engine thread.
bool LeaveRunningDSPs()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(CME_Manager::GetInstance().Init(false) == eCME_ManagerError_None ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

double Reconnect()
{
    return LeaveRunningDSPs() ? Start(true) : -1;
}

double SendBare(uint64_t inWords)
{
    KtBench::BareSender sender(sBare);
    const auto start = std::chrono::steady_clock::now();
    for (uint64_t i = 0; i < inWords / 2; ++i)
        sender.PutWord(static_cast<uint32_t>(i % 4096), static_cast<uint32_t>(i));
    return NsSince(start);
}

void ResetStart(benchmark::State& ioState)
{
    KtBench::InterleaveTimed(
        ioState, [] { return Start(false); }, [] { return SendBare(sStartWords); });
}
BENCHMARK(ResetStart)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(KtBench::Runs(15));

void ReconnectStart(benchmark::State& ioState)
{
    KtBench::InterleaveTimed(
        ioState, [] { return Reconnect(); }, [] { return SendBare(sReconnectWords); });
}
BENCHMARK(ReconnectStart)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(KtBench::Runs(15));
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
    if (Start(false) < 0)
        return 1;
    sStartWords = sLastStartWords;
    if (!LeaveRunningDSPs() || Start(true) < 0)
        return 1;
    sReconnectWords = sLastStartWords;
    std::printf("a reset start sends %llu host-port words, a reconnect %llu\n",
                static_cast<unsigned long long>(sStartWords),
                static_cast<unsigned long long>(sReconnectWords));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Plt_DSPSimBlock::Remove();
    return 0;
}
