#include "Mixcore/Link/DM_FaderInforms.h"
#include "Mixcore/Link/DM_InformLink.h"
#include "Mixcore/Link/DM_NameInform.h"
#include "Mixcore/Link/DM_PlainInforms.h"
#include "Mixcore/Link/DM_RoutingInforms.h"
#include "Mixcore/Link/DM_SectionInforms.h"
#include "Mixcore/Link/DM_StripLinkers.h"
#include "Mixcore/Link/DM_StripMuteInforms.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"

#include <algorithm>

namespace
{
uint32_t InMaster(uint32_t inBit)
{
    return CME_ImageAddress(eCME_Image_MasterMain, inBit);
}

template <class T, class B> void Link(DM_Property<T>& ioProperty, B* inBehavior)
{
    AttachInformBehavior(ioProperty, inBehavior);
}

void LinkBit(DM_Property<bool>& ioProperty, uint32_t inBit)
{
    Link(ioProperty, new BoolInformMixEngine(InMaster(inBit)));
}

// Rows 1 to 12 of an input strip: name, stereo flag, patches and trims, mute and solo, fader,
// phase and delay. The fader's low-latency copy goes to the DSP the strip is mapped to.
void LinkInputHead(DM_InputStrip& ioStrip, uint32_t inBase, bool inIsEffectReturn)
{
    Link(ioStrip.mName, new NameInformMixEngine(InMaster(inBase + 912), &ioStrip));
    CME_ImageTypes::WriteImageField(InMaster(inBase), 1, false,
                                    ioStrip.mIsStereo.GetOnlineValue() ? 1 : 0);
    for (auto& patch : ioStrip.mInput)
        Link(patch, new StripInputInformMixEngine(ioStrip));
    Link(ioStrip.mInputGain[0], new SInt12InformMixEngine(InMaster(inBase + 48)));
    Link(ioStrip.mInputGain[1], new SInt12InformMixEngine(InMaster(inBase + 60)));
    Link(ioStrip.mIsMuted, new MuteBoolInformMixEngine(&ioStrip, InMaster(inBase + 5)));
    Link(ioStrip.mExplicitMute,
         new ExplicitMuteBoolInformMixEngine(&ioStrip, InMaster(inBase + 6)));
    for (DM_Property<bool>* solo : {static_cast<DM_Property<bool>*>(&ioStrip.mIsSoloed),
                                    static_cast<DM_Property<bool>*>(&ioStrip.mIsSoloedByVCA)})
        Link(*solo,
             new SoloBoolInformMixEngine(&ioStrip, InMaster(inBase + 5), InMaster(inBase + 4)));
    Link(ioStrip.mIsSoloSafe,
         new SoloSafeBoolInformMixEngine(&ioStrip, InMaster(inBase + 5), InMaster(inBase + 4)));
    Link(ioStrip.mFader, new SInt32InformChannelResyncLowLatency(
                             InMaster(inBase + 72), InMaster(inBase), inIsEffectReturn));
    LinkBit(ioStrip.mPhaseIsInverted, inBase + 3);
    Link(ioStrip.mDelay.mTime, new SInt32InformMixEngine(InMaster(inBase + 696)));
    LinkBit(ioStrip.mDelay.mIsIn, inBase + 10);
}

// Rows 16 to 21: pan and width, main and bus assignments, then the first inSends sends (the pan
// of a pair with its first send).
void LinkInputRouting(DM_InputStrip& ioStrip, uint32_t inBase, int32_t inSends)
{
    Link(ioStrip.mMainPan, new SInt32InformMixEngine(InMaster(inBase + 96)));
    Link(ioStrip.mMainPanWidth, new SInt32InformMixEngine(InMaster(inBase + 120)));
    Link(ioStrip.mLRBusIsAssigned, new MainLRBusIsAssignedInformMixEngine(InMaster(inBase + 7)));
    Link(ioStrip.mCMonoBusIsAssigned, new MainCMBusIsAssignedInformMixEngine(InMaster(inBase + 8)));
    // Sets of 8, 4 and 8 flags: group buses, pair links, group stereo.
    for (uint32_t i = 0; i < 8; ++i)
        LinkBit(ioStrip.mBusAssigns.mIsAssigned[i], inBase + 144 + i);
    for (uint32_t i = 0; i < 4; ++i)
        LinkBit(ioStrip.mBusAssigns.mIsLinked[i], inBase + 168 + i);
    for (uint32_t i = 0; i < 8; ++i)
        LinkBit(ioStrip.mBusAssigns.mIsStereo[i], inBase + 192 + i);
    for (uint32_t k = 0; k < uint32_t(std::clamp(inSends, 0, 24)); ++k)
    {
        DM_AuxSendPair& pair = ioStrip.mAuxSends[k / 2];
        DM_AuxSend& send = pair.mSends[k % 2];
        Link(send.mIsOn, new AuxSideIsOnInformMixEngine(InMaster(inBase + 216 + k)));
        Link(send.mLevel, new SInt12InformMixEngine(InMaster(inBase + 408 + 12 * k)));
        Link(send.mIsPre, new AuxSideIsPreFaderInformMixEngine(InMaster(inBase + 240 + k)));
        if (k % 2 == 0)
            Link(pair.mPan, new SInt12InformMixEngine(InMaster(inBase + 264 + 12 * (k / 2))));
    }
}

// Rows 22 to 30 of a channel: the EQ switches and bands (the standard set, then the analog one),
// the compressor and the gate; their side chains are not linked yet.
void LinkChannelSections(DM_MicLineInputStrip& ioStrip, uint32_t inBase)
{
    const uint32_t base = InMaster(inBase);
    Link(ioStrip.mEQIsIn, new EQAll4BandsInformMixEngine(base, &ioStrip));
    Link(ioStrip.mEQIsAnalog, new EQAll4BandsInformMixEngine(base, &ioStrip));
    for (int32_t set = 0; set < cNumberEQSets; ++set)
        for (int32_t b = 0; b < eEQBand_TotalNumber; ++b)
        {
            DM_EQBand& band = ioStrip.mEQBands[set * eEQBand_TotalNumber + b];
            for (DM_Property<int32_t>* value :
                 {static_cast<DM_Property<int32_t>*>(&band.mFrequency),
                  static_cast<DM_Property<int32_t>*>(&band.mGain),
                  static_cast<DM_Property<int32_t>*>(&band.mQ)})
                Link(*value, new EQ4BandValueInformMixEngine(base, set != 0, b, &ioStrip));
            for (DM_Property<bool>* flag : {&band.mIsIn, &band.mIsBell})
                Link(*flag, new EQ4BandBoolValueInformMixEngine(base, set != 0, b, &ioStrip));
        }
    DM_CompLimSection& compLim = ioStrip.mCompLim;
    Link(compLim.mIsIn, new CompLimBoolInformMixEngine(base, &compLim));
    for (DM_Property<int32_t>* value : {static_cast<DM_Property<int32_t>*>(&compLim.mThreshold),
                                        static_cast<DM_Property<int32_t>*>(&compLim.mRatio),
                                        static_cast<DM_Property<int32_t>*>(&compLim.mKneeWidth),
                                        static_cast<DM_Property<int32_t>*>(&compLim.mMakeupGain),
                                        static_cast<DM_Property<int32_t>*>(&compLim.mAttackTime),
                                        static_cast<DM_Property<int32_t>*>(&compLim.mReleaseTime)})
        Link(*value, new CompLimValueInformMixEngine(base, &compLim));
    DM_ExpGateSection& gate = ioStrip.mExpGate;
    Link(gate.mIsIn, new ExpGateIsInCircuitInformMixEngine(base, &gate));
    Link(gate.mThreshold, new ExpGateValueInformMixEngine(base, &gate));
    Link(gate.mRatio, new ExpGateRatioInformMixEngine(base, &gate));
    for (DM_Property<int32_t>* value : {static_cast<DM_Property<int32_t>*>(&gate.mHoldTime),
                                        static_cast<DM_Property<int32_t>*>(&gate.mRange),
                                        static_cast<DM_Property<int32_t>*>(&gate.mAttackTime),
                                        static_cast<DM_Property<int32_t>*>(&gate.mReleaseTime)})
        Link(*value, new ExpGateValueInformMixEngine(base, &gate));
}

// Rows 33 to 38: memberships, the direct out and the delay towards the mains.
void LinkInputTail(DM_InputStrip& ioStrip, uint32_t inBase)
{
    Link(ioStrip.mVCAMembership,
         new VCAGroupMembershipInformMixEngine(&ioStrip, InMaster(inBase + 720)));
    Link(ioStrip.mMuteGroups, new MuteGroupMembershipInformMixEngine(InMaster(inBase + 744)));
    Link(ioStrip.mDirectOutIsOn,
         new DirectOutIsOnInformMixEngine(&ioStrip, InMaster(inBase + 840)));
    Link(ioStrip.mDirectOutLevel,
         new DirectOutLevelInformMixEngine(&ioStrip, InMaster(inBase + 840)));
    Link(ioStrip.mDirectOutPickOffPoint,
         new DirectOutPickOffInformMixEngine(InMaster(inBase + 864)));
    Link(ioStrip.mCompensationDelay, new SInt32InformMixEngine(InMaster(inBase + 768)));
}
} // namespace

void LinkMicLineInputStrip(DM_MicLineInputStrip& ioStrip, uint32_t inBase)
{
    LinkInputHead(ioStrip, inBase, false);
    InstallHPFInforms(ioStrip.mHPF, InMaster(inBase));
    LinkBit(ioStrip.mIsActive, inBase + 9); // the mic/line flag
    LinkInputRouting(ioStrip, inBase, 24);
    LinkChannelSections(ioStrip, inBase);
    LinkInputTail(ioStrip, inBase);
}

void LinkFXReturnInputStrip(DM_FXReturnInputStrip& ioStrip, uint32_t inBase, int32_t inBusCount)
{
    CME_ImageTypes::WriteImageField(InMaster(inBase + 1), 1, false, 1);
    LinkInputHead(ioStrip, inBase, true);
    LinkBit(ioStrip.mInputDirect, inBase + 2);
    LinkInputRouting(ioStrip, inBase, inBusCount);
    LinkInputTail(ioStrip, inBase);
}
