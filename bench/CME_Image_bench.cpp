// Parameter-image writes through the host-port protocol on the simulated cards, beside the same
// words sent with bare library calls. A snapshot recall writes thousands of fields one packet
// each, and a reset start writes every image whole; the protocol (flow control by the DSP's
// position reports, the receive thread, the image's copy) should cost at most half as much again
// as the bare calls. The bare peers run on another DSP of the card, with a thread that polls its
// port once a millisecond as the receive thread polls the protocol's.
#include "Mixcore/MixEngine/HostPortProtocol/HostPortManager.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "bench/Kt_BareHostPort.h"
#include "bench/Kt_Namespace.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
constexpr uint32_t kMasterBits = 369144;
constexpr uint32_t kMasterWords = kMasterBits / 24;
constexpr uint32_t kPacketWords = 62;

QelDSP* sBare = nullptr;

// A thread that polls the bare DSP's port as the receive thread polls a device's.
class Poller
{
public:
    Poller()
        : mThread(
              [this]
              {
                  uint8_t waiting = 0;
                  while (!mStop.load())
                  {
                      QelGetHostBit(sBare, 0, &waiting);
                      usleep(1000);
                  }
              })
    {
    }
    ~Poller()
    {
        mStop = true;
        mThread.join();
    }

private:
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

void SetRates(benchmark::State& ioState, double inWordsPerIteration)
{
    ioState.SetItemsProcessed(ioState.iterations());
    ioState.counters["words/s"] = benchmark::Counter(
        double(ioState.iterations()) * inWordsPerIteration, benchmark::Counter::kIsRate);
}

void BareFieldWrites(benchmark::State& ioState)
{
    Poller poller;
    KtBench::BareSender sender(sBare);
    uint32_t word = 0;
    for (auto _ : ioState)
    {
        sender.PutWord(word, word);
        word = (word + 1) % kMasterWords;
    }
    SetRates(ioState, 1);
}
BENCHMARK(BareFieldWrites)->UseRealTime();

void ProtocolFieldWrites(benchmark::State& ioState)
{
    uint32_t word = 0;
    for (auto _ : ioState)
    {
        CME_ImageTypes::WriteImageField(CME_ImageAddress(eCME_Image_MasterMain, 24 * word), 24,
                                        false, word);
        word = (word + 1) % kMasterWords;
    }
    SetRates(ioState, 1);
}
BENCHMARK(ProtocolFieldWrites)->UseRealTime();

void BareFullImage(benchmark::State& ioState)
{
    Poller poller;
    KtBench::BareSender sender(sBare);
    std::vector<uint32_t> image(kMasterWords, 0x123456);
    uint32_t packet[kPacketWords + 1];
    for (auto _ : ioState)
        for (uint32_t start = 0; start < kMasterWords; start += kPacketWords)
        {
            const uint32_t count = std::min(kMasterWords - start, kPacketWords);
            packet[0] = KtBench::ImageWrite(start, count);
            std::copy_n(&image[start], count, packet + 1);
            sender.Put(packet, count + 1);
        }
    SetRates(ioState, kMasterWords);
}
BENCHMARK(BareFullImage)->UseRealTime()->Unit(benchmark::kMillisecond);

void ProtocolFullImage(benchmark::State& ioState)
{
    for (auto _ : ioState)
        CME_ImageTypes::WriteImageBlock(CME_ImageAddress(eCME_Image_MasterMain, 0), kMasterBits);
    SetRates(ioState, kMasterWords);
}
BENCHMARK(ProtocolFullImage)->UseRealTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    KtBench::OwnNamespace ownNamespace;
    benchmark::Initialize(&argc, argv);
    QelDSP* engine = nullptr;
    if (!KtBench::MakeCards() || !(sBare = KtBench::Hooked(1)) || !(engine = KtBench::Hooked(2)))
        return 1;
    HostPortManager& manager = *HostPortManager::GetInstance();
    CME_ImageTypes::RegisterImage(CME_ImageAddress(eCME_Image_MasterMain, 0), kMasterBits,
                                  *manager.AddDSP(*engine), 0);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CME_ImageTypes::UnregisterImage(CME_ImageAddress(eCME_Image_MasterMain, 0));
    manager.RemoveDSP(*engine);
    HostPortManager::DeleteInstance();
    Plt_DSPSimBlock::Remove();
    return 0;
}
