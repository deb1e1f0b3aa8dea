// The paste of one channel's settings onto 95 selected channels, beside setting the same
// properties of the same 95 channels to the same values directly (SetValue: no behaviours, no
// messages), interleaved in one run. Two records of one channel dressed two ways are pasted in
// turn, so that every paste changes what it sets; the peer sets the records' values in turn.
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include "bench/Kt_Interleaved.h"
#include "bench/Kt_Pinning.h"
#include "bench/Kt_Runs.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32_t kChannels = 96;
// Channel indices 1 to 95, that is, all but the source at index 0. It has to stay one less than
// the channel count, or the check after the pastes fails.
constexpr int32_t kTargets = 95;

void SetSends(const DM_StripSettingsAuxSend& inSend, DM_AuxSend& outSend)
{
    outSend.mIsOn.SetValue(inSend.mIsOn);
    outSend.mIsPre.SetValue(inSend.mIsPre);
    outSend.mLevel.SetValue(inSend.mLevel);
}

// Serves the compressor and the gate alike, since both records share one type and both sections
// hold the same kind of filters.
void SetSideChain(const DM_StripSettingsDynamics& inRecord, DM_SidechainFilters& outFilters)
{
    outFilters.mHPFIsIn.SetValue(inRecord.mSideChainHPFIsIn);
    outFilters.mHPFFrequency.SetValue(inRecord.mSideChainHPF);
    outFilters.mLPFIsIn.SetValue(inRecord.mSideChainLPFIsIn);
    outFilters.mLPFFrequency.SetValue(inRecord.mSideChainLPF);
    outFilters.mKeyIsIn.SetValue(inRecord.mKeyIsIn);
    outFilters.mListen.SetValue(inRecord.mKeyListen);
    outFilters.mKeySource.SetValue(inRecord.mKeySource);
}

// What a paste of a mono channel's record onto another mono channel sets (bus mode 0, unlinked
// aux pairs, no stage input patched), each property set directly to the record's value.
void SetDirectly(const DM_StripSettings& inRecord, DM_MicLineInputStrip& outTarget)
{
    // The record keeps its groups as a raw byte while the property takes a bit mask, so the byte
    // becomes the mask's bits unchanged: 5 sets bits 0 and 2.
    const auto mask = [](uint8_t inBits)
    {
        Cmn_SimpleBitMask<8, unsigned char> bits;
        bits.mBits = inBits;
        return bits;
    };
    outTarget.mIsMuted.SetValue(inRecord.mIsMuted);
    // The one value here that does not come from the record: it is true whichever record is being
    // set.
    outTarget.mExplicitMute.SetValue(true);
    outTarget.mFader.SetValue(inRecord.mFader);
    outTarget.mPhaseIsInverted.SetValue(inRecord.mPhaseInvert);
    outTarget.mDelay.mIsIn.SetValue(inRecord.mDelayIn);
    outTarget.mDelay.mTime.SetValue(inRecord.mDelayTime);
    outTarget.mDirectOutIsOn.SetValue(inRecord.mDirectOutOn);
    outTarget.mDirectOutPickOffPoint.SetValue(inRecord.mDirectOutPickOffPoint);
    outTarget.mDirectOutLevel.SetValue(inRecord.mDirectOutLevel);
    outTarget.mMuteGroups.SetValue(mask(inRecord.mMuteGroups));
    outTarget.mVCAMembership.SetValue(mask(inRecord.mVCAMembership));
    outTarget.mMainPan.SetValue(inRecord.mPanBalance);
    outTarget.mLRBusIsAssigned.SetValue(inRecord.mLRBusAssign);
    outTarget.mCMonoBusIsAssigned.SetValue(inRecord.mCMonoBusAssign);
    outTarget.mInputDirect.SetValue(inRecord.mInputDirect);
    outTarget.mEQIsIn.SetValue(inRecord.mEQIn);
    outTarget.mEQIsAnalog.SetValue(inRecord.mEQAnalog);
    for (int32_t band = 0; band < eEQBand_TotalNumber; ++band)
    {
        const DM_StripSettingsEQBand& from = inRecord.mEQBands[band];
        DM_EQBand& to = outTarget.mEQBands[band];
        to.mIsIn.SetValue(from.mIsIn);
        to.mIsBell.SetValue(from.mIsBell);
        to.mGain.SetValue(from.mGain);
        to.mFrequency.SetValue(from.mFrequency);
        to.mQ.SetValue(from.mQ);
    }
    for (int32_t bus = 0; bus < cNumberGroupBuses; ++bus)
    {
        outTarget.mBusAssigns.mIsAssigned[bus].SetValue(inRecord.mGroupAssigns[bus]);
        outTarget.mBusAssigns.mIsStereo[bus].SetValue(inRecord.mStereoGroupAssigns[bus]);
    }
    for (int32_t pair = 0; pair < 4; ++pair)
    {
        // The odd send of a pair is at index 0 and the even one at index 1; swapping them would
        // give each aux its neighbour's settings.
        SetSends(inRecord.mAuxPairs[pair].mOdd, outTarget.mAuxSends[pair].mSends[0]);
        SetSends(inRecord.mAuxPairs[pair].mEven, outTarget.mAuxSends[pair].mSends[1]);
    }
    outTarget.mHPF.mIsIn.SetValue(inRecord.mHPFIn);
    outTarget.mHPF.mFrequency.SetValue(inRecord.mHPFFrequency);
    outTarget.mDynamicsPreEQ.SetValue(inRecord.mDynamicsPreEQ);
    // One record type describes both dynamics sections, so two of its fields change meaning: for
    // the compressor they are knee width and makeup gain, for the gate further down they are hold
    // time and range.
    const DM_StripSettingsDynamics& comp = inRecord.mCompLim;
    DM_CompLimSection& compLim = outTarget.mCompLim;
    compLim.mIsIn.SetValue(comp.mIsIn);
    compLim.mThreshold.SetValue(comp.mThreshold);
    compLim.mRatio.SetValue(comp.mRatio);
    compLim.mAttackTime.SetValue(comp.mAttack);
    compLim.mReleaseTime.SetValue(comp.mRelease);
    compLim.mKneeWidth.SetValue(comp.mKneeOrHold);
    compLim.mMakeupGain.SetValue(comp.mGainOrRange);
    SetSideChain(comp, compLim.mSidechain);
    const DM_StripSettingsDynamics& gate = inRecord.mExpGate;
    DM_ExpGateSection& expGate = outTarget.mExpGate;
    expGate.mIsIn.SetValue(gate.mIsIn);
    expGate.mThreshold.SetValue(gate.mThreshold);
    expGate.mRatio.SetValue(gate.mRatio);
    expGate.mAttackTime.SetValue(gate.mAttack);
    expGate.mReleaseTime.SetValue(gate.mRelease);
    expGate.mHoldTime.SetValue(gate.mKneeOrHold);
    expGate.mRange.SetValue(gate.mGainOrRange);
    SetSideChain(gate, expGate.mSidechain);
}

// A source channel whose settings differ from the defaults in every section.
void Dress(DM_MicLineInputStrip& ioChannel, int32_t inShift)
{
    // The shift is 0 or 1, and each property set here differs between the two: the fader is -100
    // or -101, the delay 100 or 101, the band gain 10 or 11, and the switches flip. A property
    // added with the same value for both would give the paste nothing to change. What is not set
    // here stays the same in both records.
    ioChannel.mIsMuted.SetValue(inShift != 0);
    ioChannel.mFader.SetValue(-100 - inShift);
    ioChannel.mPhaseIsInverted.SetValue(inShift != 0);
    ioChannel.mDelay.mTime.SetValue(100 + inShift);
    ioChannel.mDirectOutLevel.SetValue(-50 - inShift);
    ioChannel.mMainPan.SetValue(-20 - inShift);
    ioChannel.mEQIsIn.SetValue(inShift != 0);
    for (DM_EQBand& band : ioChannel.mEQBands)
    {
        band.mIsIn.SetValue(inShift == 0);
        band.mGain.SetValue(10 + inShift);
    }
    ioChannel.mBusAssigns.mIsAssigned[1].SetValue(inShift != 0);
    for (DM_AuxSendPair& pair : ioChannel.mAuxSends)
        for (DM_AuxSend& send : pair.mSends)
        {
            send.mIsOn.SetValue(inShift == 0);
            send.mLevel.SetValue(-30 - inShift);
        }
    ioChannel.mHPF.mIsIn.SetValue(inShift != 0);
    ioChannel.mCompLim.mThreshold.SetValue(-100 - inShift);
    ioChannel.mExpGate.mRange.SetValue(-200 - inShift);
}

void BM_PasteOntoNinetyFiveChannels(benchmark::State& ioState)
{
    KtBench::Pin(false);
    IPC_SharedMemory block(cDataModelDataName);
    // The console is built inside the shared memory block, so its lifetime is handled by hand: no
    // delete, but a destructor call at the end.
    DM_ServerConsole* console = DM_ServerConsole::CreateInBlock(block);
    if (console == nullptr)
    {
        ioState.SkipWithError("no console block");
        return;
    }
    {
        // This inner scope closes before the console is destroyed, so the channel reference and
        // the lambdas that use the console are gone by then.
        CME_ConfigDescriptor configuration{};
        configuration.mNumChannels = kChannels;
        console->mConfiguration.SetValue(configuration);
        // As the start-up does: every channel of the configuration is in use.
        console->mNumberChannels.SetValue(configuration.mNumChannels);
        auto& channels = console->mStrips.mMicLineStrips;
        // Channel 1 is the source; the 95 others are selected and pasted onto.
        for (int32_t channel = 1; channel < kChannels; ++channel)
            channels[channel].mIsSelected.SetValue(true);
        DM_StripSettings records[2];
        for (int32_t turn = 0; turn < 2; ++turn)
        {
            // Both dresses go onto the same source channel, so each record must be taken before
            // the next dress overwrites it. The record is addressed by strip type and index, and
            // index 0 is the channel just dressed.
            Dress(channels[0], turn);
            records[turn].CopyFromStrip(DM_StripType(eStripType_Input_MicLine, 0));
        }
        // The clipboard is filled by plain assignment below, which leaves this property alone, so
        // the kind of strip it came from is set here once for all pastes.
        console->mCopiedStripType.SetValue(DM_StripType(eStripType_Input_MicLine, 0));
        // Each side keeps its own turn, but both write the same 95 channels, so an even count per
        // call matters. Four pastes use records 1, 0, 1, 0 and leave record 0 in place, so the
        // direct side's first record, 1, changes something. After three pastes the channels would
        // already hold record 1 and that first round would change nothing.
        int32_t pasteTurn = 0;
        int32_t directTurn = 0;
        const auto paste = [&](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
            {
                // The flip comes before the use, so the first paste takes record 1. Copying the
                // record to the clipboard is part of each round.
                console->mStripSettingsClipboard = records[pasteTurn ^= 1];
                console->PasteStripSettings(true);
            }
            // Confirms that the selection still yields 95 targets; with fewer, the paste would be
            // doing less work than the direct side beside it.
            return console->GetNumberStripsToPasteTo(true) == kTargets;
        };
        const auto direct = [&](int inCount)
        {
            for (int i = 0; i < inCount; ++i)
            {
                const DM_StripSettings& record = records[directTurn ^= 1];
                // Starts at 1 to leave the source channel out, matching the selection that the
                // paste works on.
                for (int32_t channel = 1; channel < kChannels; ++channel)
                    SetDirectly(record, channels[channel]);
            }
            return true;
        };
        KtBench::Interleave(ioState, 4, paste, direct);
    }
    // The destructor has to run while the block that holds the console still exists, so the block
    // is deleted after it.
    console->~DM_ServerConsole();
    block.Delete();
}
} // namespace

// The iteration count is set here instead of being searched for by the library, and the reported
// time is wall-clock time rather than CPU time.
BENCHMARK(BM_PasteOntoNinetyFiveChannels)->Iterations(KtBench::Runs(50))->UseRealTime();
BENCHMARK_MAIN();
