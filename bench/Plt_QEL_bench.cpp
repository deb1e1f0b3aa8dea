// Parameter-image writes through the simulated driver library, as the mix engine sends them: a
// field write is one 2-word packet, a 130-word block goes as packets of 62, 62 and 6 words, and a
// request word goes out whenever the FIFO write position enters another 32-word block, its
// position report read back as the host's receive thread does. A snapshot recall writes thousands
// of fields, so the library must keep far ahead of that. The peers: the same field writes while a
// second thread polls the port about once a millisecond like the receive thread, and the block's
// cost per word beside a field's.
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
QelDSP* sDSP = nullptr;

void FieldWrites(benchmark::State& ioState)
{
    KtBench::BareSender sender(sDSP);
    uint32_t word = 0;
    for (auto _ : ioState)
    {
        sender.PutWord(word, word);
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
    KtBench::BareSender sender(sDSP);
    std::vector<uint32_t> packet(63);
    uint32_t start = 0;
    for (auto _ : ioState)
    {
        for (uint32_t done = 0; done < 130;)
        {
            const uint32_t count = std::min<uint32_t>(130 - done, 62);
            packet[0] = KtBench::ImageWrite(start + done, count);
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
} // namespace

int main(int argc, char** argv)
{
    KtBench::OwnNamespace ownNamespace;
    benchmark::Initialize(&argc, argv);
    if (!KtBench::MakeCards() || !(sDSP = KtBench::Hooked(0)))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Plt_DSPSimBlock::Remove();
    return 0;
}
