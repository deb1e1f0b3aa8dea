/*
 * Attaches the behaviours that carry an input strip's settings to their places in the master
 * image. LinkMicLineInputStrip and LinkFXReturnInputStrip run the same head, routing, tail and
 * insert helpers with the strip's bit offset; a channel adds its high-pass filter, active flag,
 * compressor and gate, an effect return a fixed bit and its own number of sends. Fields sit at
 * fixed distances from that offset, so moving one means checking its neighbours. Two flags are
 * written directly while linking; the other values are left to the attached behaviours.
 */
#include "Mixcore/Link/DM_FaderInforms.h"
#include "Mixcore/Link/DM_LinkHelpers.h"
#include "Mixcore/Link/DM_LinkToMixEngine.h"
#include "Mixcore/Link/DM_NameInform.h"
#include "Mixcore/Link/DM_PlainInforms.h"
#include "Mixcore/Link/DM_RoutingInforms.h"
#include "Mixcore/Link/DM_SectionInforms.h"
#include "Mixcore/Link/DM_SidechainInforms.h"
#include "Mixcore/Link/DM_StripLinkers.h"
#include "Mixcore/Link/DM_StripMuteInforms.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"

#include <algorithm>

namespace
{
// inBit is an offset in the master image, not an address; MasterAddress is applied here.
void LinkBit(DM_Property<bool>& ioProperty, uint32_t inBit)
{
    AttachInformBehavior(ioProperty, new BoolInformMixEngine(MasterAddress(inBit)));
}

// Rows 1 to 12 of an input strip: name, stereo flag, patches and trims, mute and solo, fader,
// phase and delay. The fader's low-latency copy goes to the DSP the strip is mapped to.
void LinkInputHead(DM_InputStrip& ioStrip, uint32_t inBase, bool inIsEffectReturn)
{
    AttachInformBehavior(ioStrip.mName,
                         new NameInformMixEngine(MasterAddress(inBase + 912), &ioStrip));
    // Written once from the current value; no behaviour attached here follows mIsStereo
    // afterwards.
    CME_ImageTypes::WriteImageField(MasterAddress(inBase), 1, false,
                                    ioStrip.mIsStereo.GetOnlineValue() ? 1 : 0);
    for (auto& patch : ioStrip.mInput)
        AttachInformBehavior(patch, new StripInputInformMixEngine(ioStrip));
    // The two trims are packed as 12-bit fields, 48 to 59 and 60 to 71, right up to the fader at
    // 72.
    AttachInformBehavior(ioStrip.mInputGain[0],
                         new SInt12InformMixEngine(MasterAddress(inBase + 48)));
    AttachInformBehavior(ioStrip.mInputGain[1],
                         new SInt12InformMixEngine(MasterAddress(inBase + 60)));
    AttachInformBehavior(ioStrip.mIsMuted,
                         new MuteBoolInformMixEngine(&ioStrip, MasterAddress(inBase + 5)));
    AttachInformBehavior(ioStrip.mExplicitMute,
                         new ExplicitMuteBoolInformMixEngine(&ioStrip, MasterAddress(inBase + 6)));
    LinkSolo(ioStrip, inBase + 5, inBase + 4);
    // Bit 5 is given to the mute, solo and solo-safe behaviours alike, and bit 4 to the last two,
    // so a change in how one of them treats these bits affects the others.
    AttachInformBehavior(ioStrip.mIsSoloSafe,
                         new SoloSafeBoolInformMixEngine(&ioStrip, MasterAddress(inBase + 5),
                                                         MasterAddress(inBase + 4)));
    AttachInformBehavior(ioStrip.mFader,
                         new SInt32InformChannelResyncLowLatency(
                             MasterAddress(inBase + 72), MasterAddress(inBase), inIsEffectReturn));
    LinkBit(ioStrip.mPhaseIsInverted, inBase + 3);
    AttachInformBehavior(ioStrip.mDelay.mTime,
                         new SInt32InformMixEngine(MasterAddress(inBase + 696)));
    LinkBit(ioStrip.mDelay.mIsIn, inBase + 10);
}

// Rows 16 to 21: pan and width, main and bus assignments, then the first inSends sends (the pan
// of a pair with its first send).
void LinkInputRouting(DM_InputStrip& ioStrip, uint32_t inBase, int32_t inSends)
{
    AttachInformBehavior(ioStrip.mMainPan, new SInt32InformMixEngine(MasterAddress(inBase + 96)));
    AttachInformBehavior(ioStrip.mMainPanWidth,
                         new SInt32InformMixEngine(MasterAddress(inBase + 120)));
    AttachInformBehavior(ioStrip.mLRBusIsAssigned,
                         new MainLRBusIsAssignedInformMixEngine(MasterAddress(inBase + 7)));
    AttachInformBehavior(ioStrip.mCMonoBusIsAssigned,
                         new MainCMBusIsAssignedInformMixEngine(MasterAddress(inBase + 8)));
    // Sets of 8, 4 and 8 flags: group buses, pair links, group stereo.
    for (uint32_t i = 0; i < 8; ++i)
        LinkBit(ioStrip.mBusAssigns.mIsAssigned[i], inBase + 144 + i);
    // Each set starts a new 24-bit word (144, 168, 192), however few flags it has.
    for (uint32_t i = 0; i < 4; ++i)
        LinkBit(ioStrip.mBusAssigns.mIsLinked[i], inBase + 168 + i);
    for (uint32_t i = 0; i < 8; ++i)
        LinkBit(ioStrip.mBusAssigns.mIsStereo[i], inBase + 192 + i);
    // The clamp keeps the sends inside their fields: a 25th would put its on flag at 240, the
    // first pre-fader flag, and its level at 696, the delay time. It also stops a negative count
    // from becoming a huge unsigned one.
    for (uint32_t k = 0; k < uint32_t(std::clamp(inSends, 0, 24)); ++k)
    {
        DM_AuxSendPair& pair = ioStrip.mAuxSends[k / 2];
        DM_AuxSend& send = pair.mSends[k % 2];
        // For k = 5, the second send of pair 2, the on flag is at 216 + 5 = 221, the level at 408
        // + 60 = 468 and the pre-fader flag at 245.
        AttachInformBehavior(send.mIsOn,
                             new AuxSideIsOnInformMixEngine(MasterAddress(inBase + 216 + k)));
        AttachInformBehavior(send.mLevel,
                             new SInt12InformMixEngine(MasterAddress(inBase + 408 + 12 * k)));
        AttachInformBehavior(send.mIsPre,
                             new AuxSideIsPreFaderInformMixEngine(MasterAddress(inBase + 240 + k)));
        // The even send brings the pair's pan, so with an odd count the last pair still gets one;
        // twelve pans of 12 bits fill 264 to 407.
        if (k % 2 == 0)
            AttachInformBehavior(
                pair.mPan, new SInt12InformMixEngine(MasterAddress(inBase + 264 + 12 * (k / 2))));
    }
}

// Rows 22 and 23: the EQ switches and bands (the standard set, then the analog one), in the
// strip's blocks of its kind.
template <EDM_EQBlocks tBlocks> void LinkEQ(DM_InputStrip& ioStrip, uint32_t inBase)
{
    using All = EQAllBandsInformMixEngine<tBlocks>;
    // inBase is already a master address here, unlike in the head, routing and tail helpers, so it
    // must not pass through MasterAddress again.
    AttachInformBehavior(ioStrip.mEQIsIn, new All(inBase, &ioStrip));
    AttachInformBehavior(ioStrip.mEQIsAnalog, new All(inBase, &ioStrip));
    for (int32_t set = 0; set < cNumberEQSets; ++set)
        for (int32_t b = 0; b < eEQBand_TotalNumber; ++b)
        {
            // Both sets lie in one array, the standard one first: band 2 of the analog set is at
            // eEQBand_TotalNumber + 2. ComputeBand indexes it the same way.
            DM_EQBand& band = ioStrip.mEQBands[set * eEQBand_TotalNumber + b];
            // The casts give the braced list one element type, the property base the controls
            // share.
            for (DM_Property<int32_t>* value :
                 {static_cast<DM_Property<int32_t>*>(&band.mFrequency),
                  static_cast<DM_Property<int32_t>*>(&band.mGain),
                  static_cast<DM_Property<int32_t>*>(&band.mQ)})
                AttachInformBehavior(*value, new EQBandInformMixEngine<int32_t, tBlocks>(
                                                 inBase, set != 0, b, &ioStrip));
            // The flags change coefficients too: ComputeBand drops the gain of a band that is out
            // and lets mIsBell pick the filter kind of the standard set's outer bands.
            for (DM_Property<bool>* flag : {&band.mIsIn, &band.mIsBell})
                AttachInformBehavior(
                    *flag, new EQBandInformMixEngine<bool, tBlocks>(inBase, set != 0, b, &ioStrip));
        }
}

// Rows 22 to 32 of a channel: the EQ switches and bands (the standard set, then the analog one),
// the compressor and the gate with their side chains and the gate's key source.
void LinkChannelSections(DM_MicLineInputStrip& ioStrip, uint32_t inBase)
{
    const uint32_t base = MasterAddress(inBase);
    LinkEQ<eDM_EQBlocks_Channel>(ioStrip, base);
    DM_CompLimSection& compLim = ioStrip.mCompLim;
    AttachInformBehavior(compLim.mIsIn, new CompLimBoolInformMixEngine(base, &compLim));
    // Each behaviour gets the whole section as well, because settings combine in the coefficients:
    // the start of the knee, for one, comes from threshold and knee width together.
    for (DM_Property<int32_t>* value : {static_cast<DM_Property<int32_t>*>(&compLim.mThreshold),
                                        static_cast<DM_Property<int32_t>*>(&compLim.mRatio),
                                        static_cast<DM_Property<int32_t>*>(&compLim.mKneeWidth),
                                        static_cast<DM_Property<int32_t>*>(&compLim.mMakeupGain),
                                        static_cast<DM_Property<int32_t>*>(&compLim.mAttackTime),
                                        static_cast<DM_Property<int32_t>*>(&compLim.mReleaseTime)})
        AttachInformBehavior(*value, new CompLimValueInformMixEngine(base, &compLim));
    InstallCompLimKeyInforms(compLim.mSidechain, base, base + 11);
    DM_ExpGateSection& gate = ioStrip.mExpGate;
    AttachInformBehavior(gate.mIsIn, new ExpGateIsInCircuitInformMixEngine(base, &gate));
    AttachInformBehavior(gate.mThreshold, new ExpGateValueInformMixEngine(base, &gate));
    // The in switch and the ratio have behaviours of their own kinds; WriteExpGateModeBit derives
    // its bit from just these two.
    AttachInformBehavior(gate.mRatio, new ExpGateRatioInformMixEngine(base, &gate));
    for (DM_Property<int32_t>* value : {static_cast<DM_Property<int32_t>*>(&gate.mHoldTime),
                                        static_cast<DM_Property<int32_t>*>(&gate.mRange),
                                        static_cast<DM_Property<int32_t>*>(&gate.mAttackTime),
                                        static_cast<DM_Property<int32_t>*>(&gate.mReleaseTime)})
        AttachInformBehavior(*value, new ExpGateValueInformMixEngine(base, &gate));
    AttachInformBehavior(gate.mSidechain.mKeySource,
                         new KeySignalInformMixEngine(gate.mSidechain.mKeySource,
                                                      ioStrip.GetStripType().GetIndex()));
    InstallExpGateKeyInforms(gate.mSidechain, base, base + 13);
}

// Rows 33 to 38: memberships, the direct out and the delay towards the mains.
void LinkInputTail(DM_InputStrip& ioStrip, uint32_t inBase)
{
    AttachInformBehavior(ioStrip.mVCAMembership, new VCAGroupMembershipInformMixEngine(
                                                     &ioStrip, MasterAddress(inBase + 720)));
    AttachInformBehavior(ioStrip.mMuteGroups,
                         new MuteGroupMembershipInformMixEngine(MasterAddress(inBase + 744)));
    AttachInformBehavior(ioStrip.mDirectOutIsOn,
                         new DirectOutIsOnInformMixEngine(&ioStrip, MasterAddress(inBase + 840)));
    // On switch and level are given the same address, 840, so the two behaviours have to agree on
    // what is there.
    AttachInformBehavior(ioStrip.mDirectOutLevel,
                         new DirectOutLevelInformMixEngine(&ioStrip, MasterAddress(inBase + 840)));
    AttachInformBehavior(ioStrip.mDirectOutPickOffPoint,
                         new DirectOutPickOffInformMixEngine(MasterAddress(inBase + 864)));
    AttachInformBehavior(ioStrip.mCompensationDelay,
                         new SInt32InformMixEngine(MasterAddress(inBase + 768)));
}
} // namespace

void LinkStripInserts(DM_AudioStrip& ioStrip)
{
    // A slot for which the strip returns null is skipped without a report.
    for (int32_t slot = eInsertSlot_FirstSWInsert; slot <= eInsertSlot_LastSWInsert; ++slot)
        if (DM_Property<int32_t>* insert = ioStrip.GetSWInsert(slot))
            AttachInformBehavior(*insert, new InsertInformMixEngine(ioStrip));
    for (auto& patch : ioStrip.mHWInsertPatch)
        AttachInformBehavior(patch, new HWInsertInformMixEngine(ioStrip));
    AttachInformBehavior(ioStrip.mHWInsertIsOn, new HWInsertIsInCircuitInformMixEngine(ioStrip));
    AttachInformBehavior<int32_t>(ioStrip.mHWInsertPosition, new InsertInformMixEngine(ioStrip));
}

void LinkMicLineInputStrip(DM_MicLineInputStrip& ioStrip, uint32_t inBase)
{
    LinkInputHead(ioStrip, inBase, false);
    InstallHPFInforms(ioStrip.mHPF, MasterAddress(inBase));
    LinkBit(ioStrip.mIsActive, inBase + 9); // the mic/line flag
    // A channel gets a strip-aware behaviour for bit 2, where an effect return attaches a plain
    // flag.
    AttachInformBehavior(ioStrip.mInputDirect,
                         new InputDirectInformMixEngine(ioStrip, MasterAddress(inBase + 2)));
    LinkInputRouting(ioStrip, inBase, 24);
    LinkChannelSections(ioStrip, inBase);
    LinkInputTail(ioStrip, inBase);
    LinkStripInserts(ioStrip);
}

void LinkFXReturnInputStrip(DM_FXReturnInputStrip& ioStrip, uint32_t inBase, int32_t inBusCount)
{
    // Bit 1 is set at once and has no property behind it; LinkMicLineInputStrip does not write it.
    CME_ImageTypes::WriteImageField(MasterAddress(inBase + 1), 1, false, 1);
    LinkInputHead(ioStrip, inBase, true);
    LinkBit(ioStrip.mInputDirect, inBase + 2);
    LinkInputRouting(ioStrip, inBase, inBusCount);
    LinkEQ<eDM_EQBlocks_EffectReturn>(ioStrip, MasterAddress(inBase)); // rows 22 and 23
    LinkInputTail(ioStrip, inBase);
    LinkStripInserts(ioStrip);
}
