// A request through a set-value behaviour beside the same property's SetValue, which is what the
// request does when the property has no behaviour: the bus, send and VCA behaviours, the
// graphic-EQ and EQ-type behaviours, the master section's, the signal path's, the rack's and the
// modes', snapshots', time code's and system settings', on a console with every behaviour
// installed as the start-up leaves it. The families whose behaviours
// follow a change (the stage's and the console state's) run beside a property of the same kind that
// has no behaviour, since SetValue runs them too. Subject and peer run in alternating blocks in one
// run; each operation changes the value (two values in turn), published to a notifier that only
// counts. The first case of each family changes one property; the others show what a behaviour that
// follows up costs.
#include "LSCmn/Cmn_DeferredTaskList.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_TraceSink.h"
#include "Mixcore/Behaviours/DM_BehaviourInstaller.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include "bench/Kt_Interleaved.h"
#include "bench/Kt_Namespace.h"
#include "bench/Kt_NullSender.h"
#include "bench/Kt_Pinning.h"
#include "bench/Kt_Runs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace
{
constexpr int kBlock = 2000;

struct Kt_BenchConsole
{
    Kt_BenchConsole()
    {
        // The hardware configuration the stage behaviours store goes to the data model's settings.
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        gMixcoreSettings.Create(Cmn_Preferences::Registry, PREFERENCE_DM_SETTINGS);
        mConsole = DM_ServerConsole::CreateInBlock(mBlock);
        if (mConsole == nullptr)
            return;
        CME_ConfigDescriptor configuration{};
        configuration.mNumChannels = 48;
        configuration.mNumFXReturns = 8;
        mConsole->mConfiguration.SetValue(configuration);
        mConsole->mNumberChannels.SetValue(48);
        DM_InstallBehaviours(mConsole);
        DM_PropertyBase::SetMsgSender(&mSender);
    }
    ~Kt_BenchConsole()
    {
        DM_PropertyBase::SetMsgSender(nullptr);
        resetTraceHandleStrategy();
        if (mConsole != nullptr)
            mConsole->~DM_ServerConsole();
        mBlock.Delete();
    }

    // The banking-update delay the installer starts waits on the delayed tasks.
    Cmn_DelayedTaskList mDelayedTasks;
    IPC_SharedMemory mBlock{cDataModelDataName};
    DM_ServerConsole* mConsole = nullptr;
    KtBench::NullSender mSender;
};

// The console of every case, built on first use and gone before the benchmark's home.
std::unique_ptr<Kt_BenchConsole> sBenchConsole;

Kt_BenchConsole& Console()
{
    if (!sBenchConsole)
        sBenchConsole = std::make_unique<Kt_BenchConsole>();
    return *sBenchConsole;
}

// Requests inFirst and inSecond in turn on the property, beside setting them.
template <class T>
void RequestBesideSet(benchmark::State& ioState, DM_Property<T>& ioProperty, T inFirst, T inSecond)
{
    if (Console().mConsole == nullptr)
    {
        ioState.SkipWithError("no console block");
        return;
    }
    KtBench::Pin(false);
    bool turn = false;
    const auto run = [&](int inCount, auto inChange)
    {
        for (int i = 0; i < inCount; ++i)
        {
            turn = !turn;
            benchmark::DoNotOptimize(inChange(turn ? inFirst : inSecond));
        }
        return true;
    };
    KtBench::Interleave(
        ioState, kBlock,
        [&](int inCount) {
            return run(inCount,
                       [&](const T& inValue) { return ioProperty.RequestSetValue(inValue); });
        },
        [&](int inCount)
        { return run(inCount, [&](const T& inValue) { return ioProperty.SetValue(inValue); }); });
}

// Requests inFirst and inSecond in turn on the subject, beside the same on a peer property of its
// kind that has no behaviour.
template <class T, class U>
void RequestBesidePeer(benchmark::State& ioState, DM_Property<T>& ioSubject, T inFirst, T inSecond,
                       DM_Property<U>& ioPeer, U inPeerFirst, U inPeerSecond)
{
    if (Console().mConsole == nullptr)
    {
        ioState.SkipWithError("no console block");
        return;
    }
    KtBench::Pin(false);
    bool turn = false;
    const auto run = [&](int inCount, auto& ioProperty, auto inA, auto inB)
    {
        for (int i = 0; i < inCount; ++i)
        {
            turn = !turn;
            benchmark::DoNotOptimize(ioProperty.RequestSetValue(turn ? inA : inB));
        }
        return true;
    };
    KtBench::Interleave(
        ioState, kBlock, [&](int inCount) { return run(inCount, ioSubject, inFirst, inSecond); },
        [&](int inCount) { return run(inCount, ioPeer, inPeerFirst, inPeerSecond); });
}

DM_ServerConsole& C()
{
    return *Console().mConsole;
}

// ---- Buses, sends and VCAs ----

void BM_AuxPickOffPoint_UnlinkedPair(benchmark::State& ioState)
{
    C().mAuxBusPairLinks[0][2].SetValue(false);
    RequestBesideSet<int32_t>(ioState, C().mAuxBusPrePickOffPoints[4], 1, 2);
}
void BM_MatrixSendLevel_LinkedPair(benchmark::State& ioState)
{
    DM_MatrixMasterStrip& matrix = C().mStrips.mMatrixStrips[0];
    matrix.mSourceFlags[0].SetValue(true);
    RequestBesideSet<int32_t>(ioState, matrix.mSends[0].mLevel, -100, -200);
}
void BM_VCAMembership(benchmark::State& ioState)
{
    Cmn_SimpleBitMask<8, unsigned char> first, second;
    first.mBits = 0x05;
    second.mBits = 0x03;
    RequestBesideSet(ioState, C().mStrips.mMicLineStrips[3].mVCAMembership, first, second);
}

// ---- Graphic EQs and the EQ type ----

void BM_GEQBandGain_NoOwner(benchmark::State& ioState)
{
    RequestBesideSet<int32_t>(ioState, C().m31BandEQs[20].mBandGains[6], 30, -30);
}
void BM_GEQBandGain_StereoStrip(benchmark::State& ioState)
{
    C().mStrips.mGroupStrips[0].m31BandEQsAssigned.RequestSetValue(DM_31BandEQsAssigned(3, 4));
    RequestBesideSet<int32_t>(ioState, C().m31BandEQs[2].mBandGains[6], 30, -30);
}
void BM_EQTypeSwitch(benchmark::State& ioState)
{
    RequestBesideSet(ioState, C().mStrips.mMicLineStrips[5].mEQIsAnalog, true, false);
}

// ---- The master section and the encoders ----

void BM_MasterMeterMode(benchmark::State& ioState)
{
    RequestBesideSet<int32_t>(ioState, C().mMasterMeterMode, 1, 3);
}
void BM_ChannelControlAction(benchmark::State& ioState)
{
    RequestBesideSet(ioState, C().mExtIntControlTypes[2], static_cast<EExtIntControlType>(20),
                     static_cast<EExtIntControlType>(21));
}
// ---- The signal path ----

void BM_StripName_OwnName(benchmark::State& ioState)
{
    RequestBesideSet(ioState, C().mStrips.mMicLineStrips[9].mName, DM_Name<16>("Kick"),
                     DM_Name<16>("Snare"));
}
void BM_DelayInCircuit(benchmark::State& ioState)
{
    C().mStrips.mMicLineStrips[9].mDelay.mTime.SetValue(96);
    RequestBesideSet(ioState, C().mStrips.mMicLineStrips[9].mDelay.mIsIn, true, false);
}
void BM_AuxMute_UnlinkedPair(benchmark::State& ioState)
{
    C().mAuxBusPairLinks[0][3].SetValue(false);
    RequestBesideSet(ioState, C().mStrips.mAuxStrips[6].mIsMuted, true, false);
}
void BM_AuxMute_LinkedPair(benchmark::State& ioState)
{
    C().mAuxBusPairLinks[0][3].SetValue(true);
    RequestBesideSet(ioState, C().mStrips.mAuxStrips[6].mIsMuted, true, false);
}
void BM_SWInsert_NotShownStrip(benchmark::State& ioState)
{
    RequestBesideSet<int32_t>(ioState, C().mStrips.mMicLineStrips[20].mSWInsert[1], 5, 6);
}

// ---- Rack slots ----

void BM_RackColumnName(benchmark::State& ioState)
{
    RequestBesideSet(ioState, C().mRackColumnNames[1], DM_Name<31>("Reverbs"),
                     DM_Name<31>("Delays"));
}
// A slot patched as an insert of one channel and then of another: each request releases one
// insert and fills the other.
void BM_RackPatch_Insert(benchmark::State& ioState)
{
    DM_EffectPatch first, second;
    first.InitAsInsert(C().mStrips.mMicLineStrips[30].GetStripType(), 2);
    second.InitAsInsert(C().mStrips.mMicLineStrips[31].GetStripType(), 2);
    RequestBesideSet(ioState, C().mRackSlots[40].mEffectPatch, first, second);
}

// ---- The stage (value-changed) ----

// An output card's A-Net test mode, beside the stage's plain switch.
void BM_ANetTestMode(benchmark::State& ioState)
{
    RequestBesidePeer(ioState, C().mStageCardSwitches[3], true, false, C().mStageSwitch, true,
                      false);
}
// A stage rack's card list: traced, applied to the positions it feeds; beside a card list without
// behaviour (the second hub's).
void BM_StageRackCards(benchmark::State& ioState)
{
    SStageCards<PStageRackCards> first, second;
    for (int32_t card = 0; card < 6; ++card)
        first.mCards[card] = 1;
    second = first;
    second.mCards[2] = 3;
    RequestBesidePeer(ioState, C().mStageCards[0], first, second, C().mMixRackStageCards[1],
                      SStageCards<PBrel48Cards>{{1, 2}}, SStageCards<PBrel48Cards>{{3, 4}});
}

// ---- The console's state (value-changed) ----

// A core control mode change that concerns no plug-in section, beside a long without behaviour.
void BM_CoreControlMode_NoSection(benchmark::State& ioState)
{
    RequestBesidePeer(ioState, C().mCoreControlMode, static_cast<ECoreControlMode>(1),
                      static_cast<ECoreControlMode>(2), C().mModuleValue, 1, 2);
}
// The cue on mains with its alert, beside a monitor switch without behaviour.
void BM_CueOnMains(benchmark::State& ioState)
{
    RequestBesidePeer(ioState, C().mMonitorMoreSwitches[0], true, false,
                      C().mMonitorMoreSwitches[1], true, false);
}

// ---- Modes, snapshots, time code and system settings ----

// The frame rate outside the read mode, which only stores.
void BM_MTCFrameRate(benchmark::State& ioState)
{
    C().mMTCMode.SetValue(0);
    RequestBesideSet<int32_t>(ioState, C().mMTCFrameRate, 1, 2);
}
// The oscillator to the masters while the 2-track is off.
void BM_OscillatorToMasters(benchmark::State& ioState)
{
    DM_TalkbackOscSwitch(C(), eDM_TalkbackOscSwitch_2TrackToMasters).SetValue(false);
    RequestBesideSet(ioState, DM_TalkbackOscSwitch(C(), eDM_TalkbackOscSwitch_OscillatorsToMasters),
                     true, false);
}
// The mute groups while the lockout is off.
void BM_MuteGroupState_NoLockout(benchmark::State& ioState)
{
    DM_MuteGroupsDisabled(C()).SetValue(false);
    Cmn_SimpleBitMask<8, unsigned char> first, second;
    first.mBits = 0x01;
    second.mBits = 0x03;
    RequestBesideSet(ioState, C().mMuteGroupSet, first, second);
}
// The last recalled snapshot outside a preview.
void BM_LastRecalledSnapshot(benchmark::State& ioState)
{
    RequestBesideSet<int32_t>(ioState, C().mLastRecalledSnapshotNumber, 3, 4);
}
// A GPI name, which tells the events of their names.
void BM_GPIName(benchmark::State& ioState)
{
    RequestBesideSet(ioState, C().mGPIInputNames[1], DM_Name<8>("Door"), DM_Name<8>("Lamp"));
}
// The MIDI-recording switch, which also sets the recorder's switch.
void BM_RecordingMIDI(benchmark::State& ioState)
{
    RequestBesideSet(ioState, DM_IsRecordingMIDI(C()), true, false);
}
} // namespace

BENCHMARK(BM_AuxPickOffPoint_UnlinkedPair)->Iterations(KtBench::Runs(200));
BENCHMARK(BM_MatrixSendLevel_LinkedPair)->Iterations(KtBench::Runs(200));
BENCHMARK(BM_VCAMembership)->Iterations(KtBench::Runs(200));
BENCHMARK(BM_GEQBandGain_NoOwner)->Iterations(KtBench::Runs(200));
BENCHMARK(BM_GEQBandGain_StereoStrip)->Iterations(KtBench::Runs(200));
BENCHMARK(BM_EQTypeSwitch)->Iterations(KtBench::Runs(100));
BENCHMARK(BM_MasterMeterMode)->Iterations(KtBench::Runs(200));
BENCHMARK(BM_ChannelControlAction)->Iterations(KtBench::Runs(200));
BENCHMARK(BM_StripName_OwnName)->Iterations(KtBench::Runs(200));
BENCHMARK(BM_DelayInCircuit)->Iterations(KtBench::Runs(200));
BENCHMARK(BM_AuxMute_UnlinkedPair)->Iterations(KtBench::Runs(200));
BENCHMARK(BM_AuxMute_LinkedPair)->Iterations(KtBench::Runs(200));
BENCHMARK(BM_SWInsert_NotShownStrip)->Iterations(KtBench::Runs(200));
BENCHMARK(BM_RackColumnName)->Iterations(KtBench::Runs(200));
BENCHMARK(BM_RackPatch_Insert)->Iterations(KtBench::Runs(200));
BENCHMARK(BM_ANetTestMode)->Iterations(KtBench::Runs(200));
BENCHMARK(BM_StageRackCards)->Iterations(KtBench::Runs(50));
BENCHMARK(BM_CoreControlMode_NoSection)->Iterations(KtBench::Runs(200));
BENCHMARK(BM_CueOnMains)->Iterations(KtBench::Runs(200));
BENCHMARK(BM_MTCFrameRate)->Iterations(KtBench::Runs(200));
BENCHMARK(BM_OscillatorToMasters)->Iterations(KtBench::Runs(200));
BENCHMARK(BM_MuteGroupState_NoLockout)->Iterations(KtBench::Runs(200));
BENCHMARK(BM_LastRecalledSnapshot)->Iterations(KtBench::Runs(200));
BENCHMARK(BM_GPIName)->Iterations(KtBench::Runs(200));
BENCHMARK(BM_RecordingMIDI)->Iterations(KtBench::Runs(200));
int main(int argc, char** argv)
{
    // A console home and a namespace of its own: the behaviours store hardware settings and trace
    // in the home's registry and run log, never the user's.
    std::string home = std::filesystem::temp_directory_path().string() + "/kestro-bench-XXXXXX";
    if (!mkdtemp(home.data()))
        return 2;
    setenv("KESTRO_HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/xdg-data").c_str(), 1);
    {
        KtBench::OwnNamespace ownNamespace;
        Cmn_Log::TraceInTerminal = false;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        sBenchConsole.reset();
    }
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}
