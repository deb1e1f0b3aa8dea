// Pasting the record onto a strip: what each strip kind takes, and what only a strip of the same
// form (stereo, bus mode, aux pair links) takes.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ScopedBoolRequest.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Mixcore/ServerConsole/DM_StripSettings.h"

#include <algorithm>

namespace
{
// The same value as in the copy, so that source and target are judged by one test.
constexpr uint32_t kPasteMicPreCapabilities = 541;
constexpr int32_t kMaxPastedNameLength = 16;

void PasteBand(const DM_StripSettingsEQBand& inBand, DM_EQBand& outBand)
{
    outBand.mIsIn.RequestSetValue(inBand.mIsIn);
    outBand.mIsBell.RequestSetValue(inBand.mIsBell);
    outBand.mGain.RequestSetValue(inBand.mGain);
    outBand.mFrequency.RequestSetValue(inBand.mFrequency);
    outBand.mQ.RequestSetValue(inBand.mQ);
}

void PasteSend(const DM_StripSettingsAuxSend& inSend, DM_AuxSend& outSend)
{
    outSend.mIsOn.RequestSetValue(inSend.mIsOn);
    outSend.mIsPre.RequestSetValue(inSend.mIsPre);
    outSend.mLevel.RequestSetValue(inSend.mLevel);
}

// Serves both dynamics sections, as the copy's counterpart does.
void PasteSideChain(const DM_StripSettingsDynamics& inDynamics, DM_SidechainFilters& outFilters)
{
    outFilters.mHPFIsIn.RequestSetValue(inDynamics.mSideChainHPFIsIn);
    outFilters.mHPFFrequency.RequestSetValue(inDynamics.mSideChainHPF);
    outFilters.mLPFIsIn.RequestSetValue(inDynamics.mSideChainLPFIsIn);
    outFilters.mLPFFrequency.RequestSetValue(inDynamics.mSideChainLPF);
    outFilters.mKeyIsIn.RequestSetValue(inDynamics.mKeyIsIn);
    outFilters.mListen.RequestSetValue(inDynamics.mKeyListen);
    outFilters.mKeySource.RequestSetValue(inDynamics.mKeySource);
}

// Reads the two shared slots as knee width and make-up gain, so it must be given a record filled
// by CopyCompLim.
void PasteCompLim(const DM_StripSettingsDynamics& inDynamics, DM_CompLimSection& outSection)
{
    outSection.mIsIn.RequestSetValue(inDynamics.mIsIn);
    outSection.mThreshold.RequestSetValue(inDynamics.mThreshold);
    outSection.mRatio.RequestSetValue(inDynamics.mRatio);
    outSection.mAttackTime.RequestSetValue(inDynamics.mAttack);
    outSection.mReleaseTime.RequestSetValue(inDynamics.mRelease);
    outSection.mKneeWidth.RequestSetValue(inDynamics.mKneeOrHold);
    outSection.mMakeupGain.RequestSetValue(inDynamics.mGainOrRange);
    PasteSideChain(inDynamics, outSection.mSidechain);
}

// Reads the same two slots as hold time and range, the counterpart of CopyExpGate.
void PasteExpGate(const DM_StripSettingsDynamics& inDynamics, DM_ExpGateSection& outSection)
{
    outSection.mIsIn.RequestSetValue(inDynamics.mIsIn);
    outSection.mThreshold.RequestSetValue(inDynamics.mThreshold);
    outSection.mRatio.RequestSetValue(inDynamics.mRatio);
    outSection.mAttackTime.RequestSetValue(inDynamics.mAttack);
    outSection.mReleaseTime.RequestSetValue(inDynamics.mRelease);
    outSection.mHoldTime.RequestSetValue(inDynamics.mKneeOrHold);
    outSection.mRange.RequestSetValue(inDynamics.mGainOrRange);
    PasteSideChain(inDynamics, outSection.mSidechain);
}

// The bits keep their places: 5 sets bits 0 and 2.
Cmn_SimpleBitMask<8, unsigned char> Mask(uint8_t inBits)
{
    Cmn_SimpleBitMask<8, unsigned char> mask;
    mask.mBits = inBits;
    return mask;
}

// The paste of the input strip's own settings: pre-amp, gains, EQ, group buses and aux sends.
void PasteInput(const DM_StripSettings& inRecord, DM_ServerConsole& ioConsole,
                DM_InputStrip& ioStrip)
{
    // From here on the target's own form is compared with the record's; a field is requested only
    // where both sides have it.
    const DM_StripType target = ioStrip.GetStripType();
    const bool stereo = ioStrip.mIsStereo.GetValue();
    const bool micPre =
        ioStrip.mInput[0].GetValue().IsStageInput(kPasteMicPreCapabilities) ||
        (stereo && ioStrip.mInput[1].GetValue().IsStageInput(kPasteMicPreCapabilities));
    // The record's flag says that phantom power and pad were really read; the target must have a
    // matching pre-amp as well.
    if (inRecord.mHasMicPre && micPre)
    {
        ioConsole.SetInputStripPhantomPower(ioStrip, inRecord.mPhantomPower);
        ioConsole.SetInputStripPad(ioStrip, inRecord.mPad);
    }
    DM_PatchBayIO patch;
    DM_Control* left = ioConsole.GetInputStripGainControl(target, true, patch);
    if (left != nullptr && inRecord.mHasLeftGain)
        left->RequestSetValue(inRecord.mLeftGain);
    // A mono target has no right side to set, so the lookup is skipped and the pointer stays null.
    DM_Control* right = stereo ? ioConsole.GetInputStripGainControl(target, false, patch) : nullptr;
    if (right != nullptr)
    {
        // A stereo record gives its own right gain. A mono record, or a stereo one without a right
        // gain control, gives the left gain to both sides: a mono gain of 30 sets left and right
        // to 30.
        if (inRecord.mIsStereo && inRecord.mHasRightGain)
            right->RequestSetValue(inRecord.mRightGain);
        else if (inRecord.mHasLeftGain)
            right->RequestSetValue(inRecord.mLeftGain);
    }

    ioStrip.mInputDirect.RequestSetValue(inRecord.mInputDirect);
    ioStrip.mEQIsIn.RequestSetValue(inRecord.mEQIn);
    ioStrip.mEQIsAnalog.RequestSetValue(inRecord.mEQAnalog);
    // An FX return on either side limits the paste to the high and low bands: as a source it left
    // the record's mid bands unfilled, and as a target it has none.
    const bool twoBands = inRecord.mStripType.GetType() == eStripType_Input_FXReturn ||
                          target.GetType() == eStripType_Input_FXReturn;
    // The section is chosen by the record's flag, which was also requested on the target just
    // above. The bands of the target's other section keep their values.
    const int32_t firstBand = inRecord.mEQAnalog ? eEQBand_TotalNumber : 0;
    for (int32_t band = 0; band < cStripSettingsEQBands; ++band)
        if (!twoBands || band == eEQBand_Hi || band == eEQBand_Lo)
            PasteBand(inRecord.mEQBands[band], ioStrip.mEQBands[firstBand + band]);

    const int32_t busMode = ioConsole.GetBusConfigMode();
    DM_BusAssigns& buses = ioStrip.mBusAssigns;
    for (int32_t bus = 0; bus < cNumberGroupBuses; ++bus)
    {
        // Assigns pass only between equal bus modes; otherwise the target keeps its own. The
        // stereo flags also need the stereo group mode, since the copy reads them in no other.
        if (busMode == inRecord.mBusMode)
            buses.mIsAssigned[bus].RequestSetValue(inRecord.mGroupAssigns[bus]);
        if (busMode == eBusConfigMode_8AuxSends_StereoGroups && busMode == inRecord.mBusMode)
            buses.mIsStereo[bus].RequestSetValue(inRecord.mStereoGroupAssigns[bus]);
    }
    // The pair links were copied only in the mono group mode, so both sides must be in it.
    if (busMode == eBusConfigMode_16AuxSends_MonoGroups && busMode == inRecord.mBusMode)
        for (int32_t pair = 0; pair < cNumberGroupBusPairs; ++pair)
            buses.mIsLinked[pair].RequestSetValue(inRecord.mGroupPairLinks[pair]);

    // The smaller count wins, so that only pairs in use on both sides are touched: with 24 sends
    // in the record and 16 on the console, 8 pairs are pasted.
    const int32_t pairs = std::min(CME_ConfigDescriptor::GetNumberAuxSendsInUse(inRecord.mBusMode),
                                   CME_ConfigDescriptor::GetNumberAuxSendsInUse(busMode)) /
                          2;
    for (int32_t pair = 0; pair < pairs; ++pair)
    {
        // These are the console's options now; the record carries those at copy time.
        const bool linked = ioConsole.mAuxBusPairLinks[0][pair].GetValue();
        const bool panFollows = ioConsole.mAuxBusPairLinks[1][pair].GetValue();
        const bool recordLinked = inRecord.mAuxPairLinked[pair];
        const DM_StripSettingsAuxPair& settings = inRecord.mAuxPairs[pair];
        DM_AuxSendPair& sends = ioStrip.mAuxSends[pair];
        // A linked record has no fresh even send and an unlinked one no fresh pan. When the link
        // states differ the whole pair is skipped, its odd send included, rather than pasted in
        // part.
        if (linked != recordLinked)
            continue;
        PasteSend(settings.mOdd, sends.mSends[0]);
        // The pan is set only if it follows the channel neither now nor at copy time: the copy did
        // not read a following pan, and on the target the channel's pan decides it.
        if (!linked)
            PasteSend(settings.mEven, sends.mSends[1]);
        else if (!panFollows && !inRecord.mAuxPairPanFollows[pair] && !settings.mPanFollows)
            sends.mPan.RequestSetValue(settings.mPan);
    }
}
} // namespace

// Mirrors the copy's order from general to special, with the same type checks guarding the casts.
// Fields whose meaning depends on stereo, bus mode or aux links are requested only where record
// and target agree.
void DM_StripSettings::PasteToStrip(DM_StripType inPasteStripType, bool inPasteName) const
{
    // A channel and an FX return may exchange settings in either direction, but a group record is
    // refused by a ZK mix because only input types may differ.
    if (!(inPasteStripType.IsValid() && mStripType.IsValid() &&
          ((inPasteStripType.IsAnInput() && mStripType.IsAnInput()) ||
           inPasteStripType.GetType() == mStripType.GetType())))
    {
        Cmn_Assert::FailedVerify(
            "inPasteStripType.IsValid() && mStripType.IsValid() && (inPasteStripType.IsAnInput() "
            "&& mStripType.IsAnInput() || inPasteStripType.GetType() == mStripType.GetType())",
            __FILE__, __LINE__);
        return;
    }
    DM_ServerConsole* console = DM_ServerConsole::Get();
    DM_Strip* strip = console != nullptr ? console->GetStrip(inPasteStripType) : nullptr;
    if (!Cmn_VERIFY(strip != nullptr))
        return;
    // Created after the checks, so a refused paste never raises the flag. It must be a named
    // object to cover every request below, including those before the early return for strips that
    // are not audio.
    DM_ScopedBoolRequest bulkChange(console->mSyncFlags[0], true);
    const EStripType type = inPasteStripType.GetType();

    strip->mIsMuted.RequestSetValue(mIsMuted);
    if (DM_Property<bool>* explicitMute =
            DM_GetStripBoolControl(*strip, eBoolControlType_ExplicitMute))
        explicitMute->RequestSetValue(true);
    strip->mFader.RequestSetValue(mFader);
    DM_StripType partner;
    bool firstSide = false;
    // A mono master may be linked to a partner strip. The partner's fader gets the same value, so
    // the two do not drift apart; no other setting is requested on it here.
    if (inPasteStripType.IsAnAudioMaster() && !strip->mIsStereo.GetValue() &&
        console->GetLinkedPartnerStrip(inPasteStripType, partner, firstSide))
        if (DM_Strip* partnerStrip = console->GetStrip(partner))
            partnerStrip->mFader.RequestSetValue(mFader);
    // An empty name in the record leaves the target's name alone.
    if (inPasteName && !mName.IsEmpty())
    {
        // A name holds at most 16 characters: a longer one is cut.
        strip->mName.RequestSetValue(DM_Name<kMaxPastedNameLength>(mName.c_str()));
    }
    if (!inPasteStripType.IsAnAudio())
        return;

    auto& audio = static_cast<DM_AudioStrip&>(*strip);
    const bool groupOrZK = type == eStripType_Output_Group || type == eStripType_Output_ZK;
    const bool stereo = audio.mIsStereo.GetValue();
    audio.mPhaseIsInverted.RequestSetValue(mPhaseInvert);
    // The same exception as in the copy: for these types the record's delay fields were not
    // filled.
    if (!groupOrZK)
    {
        audio.mDelay.mIsIn.RequestSetValue(mDelayIn);
        audio.mDelay.mTime.RequestSetValue(mDelayTime);
    }
    audio.mDirectOutIsOn.RequestSetValue(mDirectOutOn);
    audio.mDirectOutPickOffPoint.RequestSetValue(mDirectOutPickOffPoint);
    audio.mDirectOutLevel.RequestSetValue(mDirectOutLevel);
    audio.mMuteGroups.RequestSetValue(Mask(mMuteGroups));
    audio.mVCAMembership.RequestSetValue(Mask(mVCAMembership));
    const bool inputOrGroup = inPasteStripType.IsAnInput() || type == eStripType_Output_Group;
    // Pan passes only between strips of the same form: a mono record leaves a stereo target's
    // value as it is, and the reverse.
    if ((inputOrGroup || groupOrZK) && stereo == mIsStereo)
        audio.mMainPan.RequestSetValue(mPanBalance);
    if (inputOrGroup)
    {
        // The copy fills the width for stereo strips only, so both sides must be stereo.
        if (stereo && mIsStereo)
            audio.mMainPanWidth.RequestSetValue(mPanWidth);
        audio.mLRBusIsAssigned.RequestSetValue(mLRBusAssign);
        audio.mCMonoBusIsAssigned.RequestSetValue(mCMonoBusAssign);
    }

    if (inPasteStripType.IsAnInput())
        PasteInput(*this, *console, static_cast<DM_InputStrip&>(audio));
    // Both sides must be channels. An FX return record pasted onto a channel passes the check at
    // the top, but its filter and dynamics fields were never read, so the channel keeps its own.
    if (type == eStripType_Input_MicLine && mStripType.GetType() == eStripType_Input_MicLine)
    {
        auto& channel = static_cast<DM_MicLineInputStrip&>(audio);
        channel.mHPF.mIsIn.RequestSetValue(mHPFIn);
        channel.mHPF.mFrequency.RequestSetValue(mHPFFrequency);
        channel.mDynamicsPreEQ.RequestSetValue(mDynamicsPreEQ);
        PasteCompLim(mCompLim, channel.mCompLim);
        PasteExpGate(mExpGate, channel.mExpGate);
    }
    else if (type == eStripType_Output_ZK)
    {
        // The check at the top lets only a ZK record reach a ZK target, so the limiter fields were
        // filled by the copy.
        auto& zk = static_cast<DM_ZKMasterStrip&>(audio);
        zk.mLimiter.mIsIn.RequestSetValue(mLimiterIn);
        zk.mLimiter.mLevel.RequestSetValue(mLimiter);
    }
}
