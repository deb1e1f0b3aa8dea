// Parameter-image writes through the simulated driver library, as the mix engine sends them: a
// field write is one 2-word packet, a 130-word block goes as packets of 62, 62 and 6 words, and a
// request word goes out whenever the FIFO write position enters another 32-word block, its
// position report read back as the host's receive thread does. A snapshot recall writes thousands
// of fields, so the library must keep far ahead of that. The peers: the same field writes while a
// second thread polls the port about once a millisecond like the receive thread, and the block's
// cost per word beside a field's.
#include "Platform/DSPSim/Plt_DSPSimBlock.h"
#include "Platform/DSPSim/Plt_DSPSimConfig.h"
#include "Platform/Plt_DSPCode.h"
#include "Platform/Plt_QEL.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr uint32_t kFIFOWords = 1024;
constexpr uint32_t kRequestWord = 0xF00000;

QelDSP* sDSP = nullptr;

// The host's side of the FIFO: write position and the block of the last request word.
class Sender
{
public:
    void Put(const uint32_t* inPacket, uint32_t inCount)
    {
        if (mWritePos / 32 != mRequestBlock)
        {
            QelSendLo24of32NoCheck(sDSP, &kRequestWord, 1);
            mRequestBlock = mWritePos / 32;
            mWritePos = (mWritePos + 1) % kFIFOWords;
            TakeReports();
        }
        QelSendLo24of32NoCheck(sDSP, inPacket, inCount);
        mWritePos = (mWritePos + inCount) % kFIFOWords;
    }

private:
    void TakeReports()
    {
        uint8_t waiting = 0;
        uint32_t word = 0;
        while (QelGetHostBit(sDSP, 0, &waiting) == eQelNoErr && waiting)
            QelGetLo24ofU32NoCheck(sDSP, &word, 1);
    }

    uint32_t mWritePos = 0;
    uint32_t mRequestBlock = 0;
};

uint32_t ImageWrite(uint32_t inWord, uint32_t inCount)
{
    return 0x800000 | ((inWord & 0x3FFF) << 6) | inCount;
}

void FieldWrites(benchmark::State& ioState)
{
    Sender sender;
    uint32_t packet[2] = {0, 0};
    uint32_t word = 0;
    for (auto _ : ioState)
    {
        packet[0] = ImageWrite(word, 1);
        packet[1] = word;
        sender.Put(packet, 2);
        word = (word + 1) % 15381;
    }
    ioState.SetItemsProcessed(ioState.iterations());
}
BENCHMARK(FieldWrites);

void FieldWritesWhileTheReceiveThreadPolls(benchmark::State& ioState)
{
    std::atomic<bool> stop{false};
    std::thread poller(
        [&]
        {
            uint8_t waiting = 0;
            while (!stop.load())
            {
                QelGetHostBit(sDSP, 0, &waiting);
                usleep(1000);
            }
        });
    FieldWrites(ioState);
    stop = true;
    poller.join();
}
BENCHMARK(FieldWritesWhileTheReceiveThreadPolls)->UseRealTime();

void Block130(benchmark::State& ioState)
{
    Sender sender;
    std::vector<uint32_t> packet(63);
    uint32_t start = 0;
    for (auto _ : ioState)
    {
        for (uint32_t done = 0; done < 130;)
        {
            const uint32_t count = std::min<uint32_t>(130 - done, 62);
            packet[0] = ImageWrite(start + done, count);
            for (uint32_t i = 1; i <= count; ++i)
                packet[i] = done + i;
            sender.Put(packet.data(), count + 1);
            done += count;
        }
        start = (start + 130) % 15000;
    }
    ioState.SetItemsProcessed(ioState.iterations());
    ioState.counters["words/s"] =
        benchmark::Counter(double(ioState.iterations()) * 130, benchmark::Counter::kIsRate);
}
BENCHMARK(Block130);

bool MakeCards()
{
    Plt_DSPSimConfig config;
    std::string error;
    if (!config.Parse("name bench\ncard mixengine\n", error) ||
        !Plt_DSPSimBlock::Create(config, error) || InitSADriver() != eQelNoErr ||
        ResetSADriver() != eQelNoErr || GetDSPList(&sDSP) != eQelNoErr)
    {
        std::fprintf(stderr, "cannot make the cards: %s\n", error.c_str());
        return false;
    }
    QelShellRecord* shell = new QelShellRecord{};
    shell->mDSPCode = Plt_FindDSPCode(5);
    uint32_t answer = 0;
    return PellinLoadShell(sDSP, shell, nullptr, 0x20420C) == eQelNoErr &&
           QelDoHostCommand(sDSP, 59, 0x7FFFFFFF) == eQelNoErr &&
           QelGetLo24ofU32(sDSP, &answer, 1000) == eQelNoErr && answer == 1;
}
} // namespace

int main(int argc, char** argv)
{
    // Cards of its own, never those of a running console.
    setenv("KESTRO_NAMESPACE", ("bench" + std::to_string(getpid())).c_str(), 1);
    benchmark::Initialize(&argc, argv);
    if (!MakeCards())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Plt_DSPSimBlock::Remove();
    return 0;
}
