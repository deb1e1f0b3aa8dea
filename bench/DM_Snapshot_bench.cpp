// Writing and reading the 999 snapshots of a 96-channel console as the show file keeps them (one
// stream each, compressed at level 1), against zlib alone compressing and expanding the same
// stream bytes at the same level.
#include "Mixcore/Public/Snapshots/DM_Snapshot.h"
#include "Mixcore/Public/Snapshots/DM_SnapshotReadParams.h"
#include "Storage/St_Serial.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

namespace
{
// Snapshots as a show builds them: names, faders, mutes, pans and sends that differ from scene to
// scene over strip data that mostly keeps its defaults.
std::vector<std::unique_ptr<DM_Snapshot>> MakeSnapshots()
{
    // The seed is fixed and the C++ standard defines this generator's output, so each run builds
    // the same snapshots and figures from separate runs stand on the same data. Adding, dropping
    // or reordering a draw below shifts all later values and so changes the streams.
    std::mt19937 random(999);
    std::vector<std::unique_ptr<DM_Snapshot>> snapshots;
    for (uint32_t i = 0; i < cMaxNumberSnapshots; ++i)
    {
        auto snapshot = std::make_unique<DM_Snapshot>();
        snapshot->SetName(Cmn_String("Scene ") + Cmn_String(static_cast<int32_t>(i)));
        DM_SnapshotStripData& data = snapshot->GetStripData();
        // Volumes fall in 0 to 1099, and about one strip in four is muted.
        for (int32_t strip = 0; strip < cMaxNumberStrips; ++strip)
        {
            *data.GetStripVolume(strip) = static_cast<uint16_t>(random() % 1100);
            *data.GetStripMute(strip) = random() % 4 == 0;
        }
        // The generator's result is unsigned, so a remainder below 100 wraps round when 100 is
        // taken off, and the cast to the signed type brings the negative value back. A remainder
        // of 0 gives -100, 100 gives 0 and 200 gives 100, which still fits the eight bits.
        for (int32_t strip = 0; strip < cMaxNumberAudioStrips; ++strip)
            data.GetAudioStripPan(strip)->mPan = static_cast<int8_t>(random() % 201 - 100);
        for (int32_t strip = 0; strip < cMaxNumberInputStrips; ++strip)
            for (int32_t pair = 0; pair < 4; ++pair)
                data.GetInputStripAuxSet(strip)->GetPair(pair)->mPan =
                    static_cast<int16_t>(random() % 201 - 100);
        snapshots.push_back(std::move(snapshot));
    }
    return snapshots;
}

struct Streams
{
    // Both lists go by snapshot index: entry i of each comes from the same write of snapshot i,
    // which is what makes the zlib figures comparable with the stream layer's.
    std::vector<St_Serial> mCompressed{cMaxNumberSnapshots};
    std::vector<std::vector<uint8_t>> mPlain{cMaxNumberSnapshots};
};

const std::vector<std::unique_ptr<DM_Snapshot>>& Snapshots()
{
    // Built at the first call and shared from then on. The benchmarks reach it before their timed
    // loops, so the cost of building stays out of the figures.
    static const auto sSnapshots = MakeSnapshots();
    return sSnapshots;
}

// The show's streams, written once for the readers and for zlib.
Streams& SavedStreams()
{
    // The lambda runs once, at the first call. The reference handed out is not const because
    // expanding a stream needs its read positions reset, and these streams are shared by several
    // benchmarks.
    static Streams sStreams = []
    {
        Streams streams;
        for (uint32_t i = 0; i < cMaxNumberSnapshots; ++i)
        {
            St_Serial stream;
            Snapshots()[i]->Write(stream);
            streams.mPlain[i].resize(stream.GetUsed());
            // The plain bytes are read out of the very stream that is compressed next, so zlib
            // alone gets exactly the bytes the stream layer packed.
            stream.ResetReadPositions();
            stream.Read(streams.mPlain[i].data(), stream.GetUsed());
            stream.ZipTo(streams.mCompressed[i], 1, 0);
        }
        return streams;
    }();
    return sStreams;
}

void BM_WriteSnapshots(benchmark::State& ioState)
{
    const auto& snapshots = Snapshots();
    St_Serial stream;
    St_Serial compressed;
    for (auto _ : ioState)
        for (const auto& snapshot : snapshots)
        {
            snapshot->Write(stream);
            stream.ZipTo(compressed, 1, 0);
            benchmark::DoNotOptimize(compressed.GetUsed());
        }
}
BENCHMARK(BM_WriteSnapshots)->Unit(benchmark::kMillisecond);

void BM_ZlibCompressSameBytes(benchmark::State& ioState)
{
    const Streams& streams = SavedStreams();
    // Room for the worst case of a 200000-byte source, so one buffer serves each stream that is no
    // longer than that.
    std::vector<uint8_t> out(compressBound(200000));
    for (auto _ : ioState)
        for (const auto& plain : streams.mPlain)
        {
            // The size goes both ways: capacity going in, packed length coming out. Without
            // setting it anew, the next call would be told that the buffer is only as large as the
            // last result.
            uLongf size = out.size();
            compress2(out.data(), &size, plain.data(), plain.size(), 1);
            benchmark::DoNotOptimize(size);
        }
}
BENCHMARK(BM_ZlibCompressSameBytes)->Unit(benchmark::kMillisecond);

void BM_ReadSnapshots(benchmark::State& ioState)
{
    Streams& streams = SavedStreams();
    // One snapshot and one expanded stream take each read in turn, so making them is not part of
    // the time.
    auto snapshot = std::make_unique<DM_Snapshot>();
    St_Serial expanded;
    for (auto _ : ioState)
        for (St_Serial& compressed : streams.mCompressed)
        {
            // An earlier pass, or another benchmark, may have read this shared stream already, so
            // it is put back to its start before each expansion.
            compressed.ResetReadPositions();
            expanded.UnzipFrom(compressed, 131072);
            DM_SnapshotReadParams params;
            benchmark::DoNotOptimize(snapshot->Read(expanded, params));
        }
}
BENCHMARK(BM_ReadSnapshots)->Unit(benchmark::kMillisecond);

// The two halves of a read apart: the stream layer's expansion, and the snapshot's read of an
// expanded stream.
void BM_UnzipSnapshots(benchmark::State& ioState)
{
    Streams& streams = SavedStreams();
    St_Serial expanded;
    for (auto _ : ioState)
        for (St_Serial& compressed : streams.mCompressed)
        {
            compressed.ResetReadPositions();
            benchmark::DoNotOptimize(expanded.UnzipFrom(compressed, 131072));
        }
}
BENCHMARK(BM_UnzipSnapshots)->Unit(benchmark::kMillisecond);

void BM_ReadExpandedSnapshots(benchmark::State& ioState)
{
    Streams& streams = SavedStreams();
    std::vector<St_Serial> expanded(streams.mCompressed.size());
    // All expansion happens here, before timing starts, leaving only the snapshot's own read in
    // the loop. This holds every expanded stream in memory at once.
    for (size_t i = 0; i < expanded.size(); ++i)
    {
        streams.mCompressed[i].ResetReadPositions();
        expanded[i].UnzipFrom(streams.mCompressed[i], 131072);
    }
    auto snapshot = std::make_unique<DM_Snapshot>();
    for (auto _ : ioState)
        for (St_Serial& stream : expanded)
        {
            DM_SnapshotReadParams params;
            benchmark::DoNotOptimize(snapshot->Read(stream, params));
        }
}
BENCHMARK(BM_ReadExpandedSnapshots)->Unit(benchmark::kMillisecond);

// The plain streams compressed by zlib alone at level 1.
std::vector<std::vector<uint8_t>> ZlibPacked(const Streams& inStreams)
{
    std::vector<std::vector<uint8_t>> packed;
    for (const auto& plain : inStreams.mPlain)
    {
        std::vector<uint8_t> out(compressBound(plain.size()));
        uLongf size = out.size();
        compress2(out.data(), &size, plain.data(), plain.size(), 1);
        // Cut from the worst-case size to the packed length, because the readers pass the vector's
        // size to zlib as the length of the source.
        out.resize(size);
        packed.push_back(std::move(out));
    }
    return packed;
}

void BM_ZlibUncompressSameBytes(benchmark::State& ioState)
{
    const Streams& streams = SavedStreams();
    const auto packed = ZlibPacked(streams);
    std::vector<uint8_t> out(200000);
    for (auto _ : ioState)
        for (const auto& bytes : packed)
        {
            uLongf size = out.size();
            uncompress(out.data(), &size, bytes.data(), bytes.size());
            benchmark::DoNotOptimize(size);
        }
}
BENCHMARK(BM_ZlibUncompressSameBytes)->Unit(benchmark::kMillisecond);

// Reading and zlib alone taken in turns, a few snapshots each, so that a loaded machine slows both
// alike: the ratio of their times is the figure to watch.
void BM_ReadBesideZlib(benchmark::State& ioState)
{
    using Clock = std::chrono::steady_clock;
    Streams& streams = SavedStreams();
    const auto packed = ZlibPacked(streams);
    std::vector<uint8_t> out(200000);
    auto snapshot = std::make_unique<DM_Snapshot>();
    St_Serial expanded;
    // 999 snapshots make 37 full turns of 27, the last starting at 972; the bound on the end
    // matters only for a count that 27 does not divide.
    constexpr size_t cTurn = 27;
    Clock::duration read{};
    Clock::duration zlib{};
    for (auto _ : ioState)
        for (size_t first = 0; first < packed.size(); first += cTurn)
        {
            const size_t end = std::min(first + cTurn, packed.size());
            const auto start = Clock::now();
            for (size_t i = first; i < end; ++i)
            {
                uLongf size = out.size();
                uncompress(out.data(), &size, packed[i].data(), packed[i].size());
                benchmark::DoNotOptimize(size);
            }
            // One clock reading ends zlib's turn and starts the read's, so no work falls between
            // the two. The read's turn covers both expansion and the snapshot's read.
            const auto middle = Clock::now();
            for (size_t i = first; i < end; ++i)
            {
                streams.mCompressed[i].ResetReadPositions();
                expanded.UnzipFrom(streams.mCompressed[i], 131072);
                DM_SnapshotReadParams params;
                benchmark::DoNotOptimize(snapshot->Read(expanded, params));
            }
            zlib += middle - start;
            read += Clock::now() - middle;
        }
    const auto milliseconds = [&](Clock::duration inTime)
    {
        // The sums run over all iterations, so the division gives milliseconds for one pass over
        // all snapshots.
        return std::chrono::duration<double, std::milli>(inTime).count() / ioState.iterations();
    };
    ioState.counters["read_ms"] = milliseconds(read);
    ioState.counters["zlib_ms"] = milliseconds(zlib);
    // Both sums cover the same passes, so the iteration count cancels out: 30 ms of reading beside
    // 20 ms of zlib gives 1.5. The cast keeps the division from dropping the fraction.
    ioState.counters["read/zlib"] = static_cast<double>(read.count()) / zlib.count();
}
// The time the library itself reports here is both halves together; only the counters tell them
// apart.
BENCHMARK(BM_ReadBesideZlib)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
