// Snapshot recall on a 96-channel console. The first figure recalls, in turn, two snapshots that
// hold every data type of every strip and differ on each channel's fader, mute, pan, name, delay,
// EQ and aux sends, beside setting those changed properties of the 96 channels directly (SetValue:
// no scopes, no behaviours, no messages), interleaved in one run. The second recalls one snapshot
// out of lists of 1, 100 and 999 snapshots, the console put back directly between recalls (not
// timed). The pause between the quiet-first pass and the rest is set to 0 ms through its
// preference, so that the figures are the work and not the pause.
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include "bench/Kt_Interleaved.h"
#include "bench/Kt_Pinning.h"
#include "bench/Kt_Runs.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace
{
constexpr int32_t kChannels = 96;

// What the two snapshots hold for a channel, by turn.
void DressChannel(DM_MicLineInputStrip& ioChannel, int32_t inTurn, int32_t inIndex)
{
    ioChannel.mFader.SetValue(-100 - 50 * inTurn - inIndex);
    ioChannel.mIsMuted.SetValue(inTurn != 0);
    ioChannel.mMainPan.SetValue(inTurn == 0 ? -20 : 30);
    ioChannel.mName.SetValue(DM_Name<16>(inTurn == 0 ? "Verse" : "Chorus"));
    ioChannel.mDelay.mTime.SetValue(100 + 10 * inTurn);
    for (int32_t band = 0; band < DM_Snapshot4BandEQ::cNumberBands; ++band)
        ioChannel.mEQBands[band].mGain.SetValue(10 + 20 * inTurn + band);
    for (DM_AuxSendPair& pair : ioChannel.mAuxSends)
        for (DM_AuxSend& send : pair.mSends)
        {
            send.mIsOn.SetValue(inTurn == 0);
            send.mLevel.SetValue(-30 - 40 * inTurn);
        }
}

void DressConsole(DM_ServerConsole& ioConsole, int32_t inTurn)
{
    for (int32_t channel = 0; channel < kChannels; ++channel)
        DressChannel(ioConsole.mStrips.mMicLineStrips[channel], inTurn, channel);
}

// A 96-channel console in its block, with the snapshot list sized and snapshots 1 and 2 (when
// there are two) storing the two dresses.
class RecallBench
{
public:
    explicit RecallBench(int32_t inSnapshots)
    {
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        Cmn_Preferences::Registry.Write("Snapshot Recall Apply Delay", uint32_t{0});
        mConsole = DM_ServerConsole::CreateInBlock(mBlock);
        if (mConsole == nullptr)
            return;
        CME_ConfigDescriptor configuration{};
        configuration.mNumChannels = kChannels;
        mConsole->mConfiguration.SetValue(configuration);
        mConsole->mNumberChannels.SetValue(kChannels);
        DM_SnapshotsLock lock;
        DM_SnapshotList& list = *mConsole->GetSnapshotList();
        list.Resize(static_cast<uint32_t>(inSnapshots));
        for (int32_t turn = 0; turn < std::min(inSnapshots, 2); ++turn)
        {
            DressConsole(*mConsole, turn);
            DM_Snapshot& snapshot = list[static_cast<uint32_t>(turn)];
            snapshot.SetDataTypeScopeAll(true);
            snapshot.SetStripScopeAll(true);
            mConsole->StoreToSnapshot(snapshot, mConsole->mFullDataTypeScope,
                                      mConsole->mFullStripScope);
        }
        for (int32_t n = 2; n < inSnapshots; ++n)
            list[static_cast<uint32_t>(n)] = list[0];
    }
    ~RecallBench()
    {
        if (mConsole != nullptr)
            mConsole->~DM_ServerConsole();
        mBlock.Delete();
        Cmn_Preferences::Delete("Snapshot Recall Apply Delay");
    }
    DM_ServerConsole* Console() { return mConsole; }

private:
    IPC_SharedMemory mBlock{cDataModelDataName};
    DM_ServerConsole* mConsole = nullptr;
};

void BM_RecallEveryScopeBesideDirectSets(benchmark::State& ioState)
{
    KtBench::Pin(false);
    RecallBench bench(2);
    DM_ServerConsole* console = bench.Console();
    if (console == nullptr)
    {
        ioState.SkipWithError("no console block");
        return;
    }
    int32_t recallTurn = 0;
    int32_t directTurn = 0;
    const auto recall = [&](int inCount)
    {
        for (int i = 0; i < inCount; ++i)
            console->RecallSnapshot((recallTurn ^= 1) + 1, false);
        return console->mLastRecalledSnapshotNumber.GetValue() == recallTurn + 1;
    };
    const auto direct = [&](int inCount)
    {
        for (int i = 0; i < inCount; ++i)
            DressConsole(*console, directTurn ^= 1);
        return true;
    };
    KtBench::Interleave(ioState, 4, recall, direct);
}

void BM_RecallAsTheListGrows(benchmark::State& ioState)
{
    KtBench::Pin(false);
    const auto count = static_cast<int32_t>(ioState.range(0));
    RecallBench bench(count);
    DM_ServerConsole* console = bench.Console();
    if (console == nullptr)
    {
        ioState.SkipWithError("no console block");
        return;
    }
    // The last snapshot of the list holds the first dress.
    for (auto _ : ioState)
    {
        ioState.PauseTiming();
        DressConsole(*console, 1);
        ioState.ResumeTiming();
        console->RecallSnapshot(count, false);
    }
}
} // namespace

BENCHMARK(BM_RecallEveryScopeBesideDirectSets)->Iterations(KtBench::Runs(40))->UseRealTime();
BENCHMARK(BM_RecallAsTheListGrows)
    ->Arg(1)
    ->Arg(100)
    ->Arg(999)
    ->Iterations(KtBench::Runs(200))
    ->UseRealTime();
BENCHMARK_MAIN();
