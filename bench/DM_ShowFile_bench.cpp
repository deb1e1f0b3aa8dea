// A full show (96 channels, 999 snapshots, 999 events) saved to its file and loaded from it,
// beside zlib compressing (level 1, one stream each, as the save does) and inflating the same
// snapshot bytes that the save compresses and the load expands, interleaved in one run. A save
// here compresses every snapshot anew, as the first save of a show does; the third figure is the
// save of the same show when nothing changed since the last one (the auto-saver's usual save).
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Storage/St_Array.h"

#include "bench/Kt_Interleaved.h"
#include "bench/Kt_Namespace.h"
#include "bench/Kt_Pinning.h"
#include "bench/Kt_Runs.h"
#include "tests/Mixcore/ServerConsole/Kt_ShowConsole.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kChannels = 96;
constexpr int32_t kSnapshots = 999;
constexpr int32_t kEvents = 999;

// A show as a tour builds it: each snapshot stores the whole console after a few channels moved.
void MakeSnapshots(DM_ServerConsole& ioConsole)
{
    {
        DM_SnapshotsLock lock;
        ioConsole.GetSnapshotList()->Resize(kSnapshots);
    }
    for (int32_t n = 1; n <= kSnapshots; ++n)
    {
        for (int32_t i = 0; i < 6; ++i)
        {
            DM_MicLineInputStrip& channel =
                ioConsole.mStrips.mMicLineStrips[(n * 7 + i * 13) % kChannels];
            channel.mFader.SetValue(-100 - (n * 31 + i * 17) % 900);
            channel.mIsMuted.SetValue((n + i) % 3 == 0);
            channel.mMainPan.SetValue((n * 11 + i) % 201 - 100);
        }
        DM_Snapshot& snapshot = *ioConsole.GetSnapshotRecordForEdit(n);
        snapshot.SetName(Cmn_String("Scene ") + Cmn_String(n));
        snapshot.SetDataTypeScopeAll(true);
        snapshot.SetStripScopeAll(true);
        ioConsole.StoreToSnapshot(snapshot, ioConsole.mFullDataTypeScope,
                                  ioConsole.mFullStripScope);
    }
    ioConsole.RefreshSnapshotMaps();
}

// The console in its block, dressed, and its show saved once; the snapshot streams of that file
// plain and compressed, for zlib.
class ShowBench
{
public:
    ShowBench()
    {
        mMade = DM_ServerConsole::CreateInBlock(mBlock);
        if (mMade == nullptr)
            return;
        mConsole = mMade;
        Kt::ConfigureShowConsole(*mConsole, kChannels);
        Kt::ShowSize size;
        size.mStereoChannels = 0;
        size.mSnapshots = 0;
        size.mEvents = kEvents;
        Kt::DressShow(*mConsole, 96, size);
        MakeSnapshots(*mConsole);
        if (Save(false) != eSaveResult_Saved)
            mConsole = nullptr;
        else
            TakeStreams();
    }
    ~ShowBench()
    {
        std::filesystem::remove(mPath);
        if (mMade != nullptr)
            mMade->~DM_ServerConsole();
        mBlock.Delete();
    }

    DM_ServerConsole* Console() { return mConsole; }
    // With inEverySnapshot, the save document forgets which snapshots it holds already.
    ESaveResult Save(bool inEverySnapshot)
    {
        if (inEverySnapshot)
            mConsole->mSaveDocument.GetPrivateStorage().RemoveElement<St_Array<St_UInt32>>(
                kP_STORAGE_SNAPSHOT_DIRTY_COUNTS);
        DM_ShowFileSaveRequest request;
        request.mPath = mPath.c_str();
        request.mReplace = true;
        return mConsole->SaveToShowFile(request);
    }
    bool Load()
    {
        int32_t status = 0;
        return mConsole->LoadFromShowFile(eLoadOperation_Manual, mPath.c_str(),
                                          cLoadFlags_WholeShow, false, false,
                                          status) == eLoadResult_Loaded &&
               mConsole->GetNumberSnapshots() == kSnapshots;
    }
    bool Compress()
    {
        for (const std::vector<uint8_t>& plain : mPlain)
        {
            uLongf size = static_cast<uLongf>(mOut.size());
            if (compress2(mOut.data(), &size, plain.data(), plain.size(), 1) != Z_OK)
                return false;
            benchmark::DoNotOptimize(size);
        }
        return true;
    }
    bool Inflate()
    {
        for (size_t i = 0; i < mCompressed.size(); ++i)
        {
            uLongf size = static_cast<uLongf>(mOut.size());
            if (uncompress(mOut.data(), &size, mCompressed[i].data(), mCompressed[i].size()) !=
                    Z_OK ||
                size != mPlain[i].size())
                return false;
            benchmark::DoNotOptimize(size);
        }
        return true;
    }
    uint64_t PlainBytes() const { return mPlainBytes; }
    uint64_t FileBytes() const { return std::filesystem::file_size(mPath); }

private:
    // zlib's own stream of each snapshot: the storage keeps a stream's bytes behind a header.
    void TakeStreams()
    {
        LS_ShowFile show;
        show.SetPath(mPath.c_str());
        if (show.Load(false) != eSTResult_Success)
            return;
        auto* list = show.GetDocument().FindElement<St_Array<St_Serial>>(
            kP_STORAGE_SNAPSHOT_LIST_COMPRESSED);
        size_t largest = 0;
        for (uint32_t i = 0; list != nullptr && i < list->GetSize(); ++i)
        {
            St_Serial expanded;
            (*list)[i].ResetReadPositions();
            if (!expanded.UnzipFrom((*list)[i], 128 * 1024))
                return;
            std::vector<uint8_t> plain(expanded.GetUsed());
            expanded.ResetReadPositions();
            expanded.Read(plain.data(), expanded.GetUsed());
            uLongf size = compressBound(plain.size());
            std::vector<uint8_t> compressed(size);
            compress2(compressed.data(), &size, plain.data(), plain.size(), 1);
            compressed.resize(size);
            largest = std::max(largest, plain.size());
            mPlainBytes += plain.size();
            mPlain.push_back(std::move(plain));
            mCompressed.push_back(std::move(compressed));
        }
        mOut.resize(compressBound(largest));
    }

    KtBench::OwnNamespace mNamespace;
    IPC_SharedMemory mBlock{cDataModelDataName};
    DM_ServerConsole* mMade = nullptr;
    // The console the figures use: none when the set-up failed.
    DM_ServerConsole* mConsole = nullptr;
    std::string mPath = (std::filesystem::temp_directory_path() /
                         ("kestro-show-bench-" + std::to_string(getpid()) + ".kro"))
                            .string();
    std::vector<std::vector<uint8_t>> mPlain;
    std::vector<std::vector<uint8_t>> mCompressed;
    std::vector<uint8_t> mOut;
    uint64_t mPlainBytes = 0;
};

ShowBench& Bench()
{
    static ShowBench sBench;
    return sBench;
}

bool Ready(benchmark::State& ioState)
{
    KtBench::Pin(false);
    if (Bench().Console() != nullptr)
        return true;
    ioState.SkipWithError("no console block or the show did not save");
    return false;
}

void Describe(benchmark::State& ioState)
{
    ioState.counters["snapshot_MB"] = static_cast<double>(Bench().PlainBytes()) / 1e6;
    ioState.counters["file_MB"] = static_cast<double>(Bench().FileBytes()) / 1e6;
}

// The subject beside its peer, each an operation of the bench returning whether it succeeded.
template <class Subject, class Peer>
void Beside(benchmark::State& ioState, Subject inSubject, Peer inPeer)
{
    if (!Ready(ioState))
        return;
    const auto times = [](auto inOperation)
    {
        return [inOperation](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
                if (!inOperation())
                    return false;
            return true;
        };
    };
    KtBench::Interleave(ioState, 1, times(inSubject), times(inPeer));
    Describe(ioState);
}

void BM_SaveShowBesideZlibCompress(benchmark::State& ioState)
{
    Beside(
        ioState, [] { return Bench().Save(true) == eSaveResult_Saved; },
        [] { return Bench().Compress(); });
}

void BM_LoadShowBesideZlibInflate(benchmark::State& ioState)
{
    Beside(
        ioState, [] { return Bench().Load(); }, [] { return Bench().Inflate(); });
}

void BM_SaveUnchangedShow(benchmark::State& ioState)
{
    if (!Ready(ioState) || Bench().Save(false) != eSaveResult_Saved)
        return;
    for (auto _ : ioState)
        if (Bench().Save(false) != eSaveResult_Saved)
            ioState.SkipWithError("the save failed");
}
} // namespace

BENCHMARK(BM_SaveShowBesideZlibCompress)
    ->Iterations(KtBench::Runs(15))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadShowBesideZlibInflate)
    ->Iterations(KtBench::Runs(15))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveUnchangedShow)
    ->Iterations(KtBench::Runs(15))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
