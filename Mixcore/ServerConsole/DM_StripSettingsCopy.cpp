// Copying a strip's settings into the record: the current value of every field the strip has.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Mixcore/ServerConsole/DM_StripSettings.h"

namespace
{
// The capabilities of a stage input with a microphone preamplifier whose pad and phantom power a
// strip's settings carry.
constexpr uint32_t kMicPreCapabilities = 541;

void CopyBand(const DM_EQBand& inBand, DM_StripSettingsEQBand& outBand)
{
    outBand.mIsIn = inBand.mIsIn.GetValue();
    outBand.mIsBell = inBand.mIsBell.GetValue();
    outBand.mGain = inBand.mGain.GetValue();
    outBand.mFrequency = inBand.mFrequency.GetValue();
    outBand.mQ = inBand.mQ.GetValue();
}

void CopySendToSettings(const DM_AuxSend& inSend, DM_StripSettingsAuxSend& outSend)
{
    outSend.mIsOn = inSend.mIsOn.GetValue();
    outSend.mIsPre = inSend.mIsPre.GetValue();
    outSend.mLevel = inSend.mLevel.GetValue();
}

// Both dynamics sections hold the same side-chain block, so one routine fills the tail of either
// record.
void CopySideChain(const DM_SidechainFilters& inFilters, DM_StripSettingsDynamics& outDynamics)
{
    outDynamics.mSideChainHPFIsIn = inFilters.mHPFIsIn.GetValue();
    outDynamics.mSideChainHPF = inFilters.mHPFFrequency.GetValue();
    outDynamics.mSideChainLPFIsIn = inFilters.mLPFIsIn.GetValue();
    outDynamics.mSideChainLPF = inFilters.mLPFFrequency.GetValue();
    outDynamics.mKeyIsIn = inFilters.mKeyIsIn.GetValue();
    outDynamics.mKeyListen = inFilters.mListen.GetValue();
    outDynamics.mKeySource = inFilters.mKeySource.GetValue();
}

// The knee width and make-up gain go into the two slots that CopyExpGate uses for hold time and
// range. Nothing in the record says which meaning applies, so each record must be pasted by the
// routine of its own kind.
void CopyCompLim(const DM_CompLimSection& inSection, DM_StripSettingsDynamics& outDynamics)
{
    outDynamics.mIsIn = inSection.mIsIn.GetValue();
    outDynamics.mThreshold = inSection.mThreshold.GetValue();
    outDynamics.mRatio = inSection.mRatio.GetValue();
    outDynamics.mAttack = inSection.mAttackTime.GetValue();
    outDynamics.mRelease = inSection.mReleaseTime.GetValue();
    outDynamics.mKneeOrHold = inSection.mKneeWidth.GetValue();
    outDynamics.mGainOrRange = inSection.mMakeupGain.GetValue();
    CopySideChain(inSection.mSidechain, outDynamics);
}

void CopyExpGate(const DM_ExpGateSection& inSection, DM_StripSettingsDynamics& outDynamics)
{
    outDynamics.mIsIn = inSection.mIsIn.GetValue();
    outDynamics.mThreshold = inSection.mThreshold.GetValue();
    outDynamics.mRatio = inSection.mRatio.GetValue();
    outDynamics.mAttack = inSection.mAttackTime.GetValue();
    outDynamics.mRelease = inSection.mReleaseTime.GetValue();
    outDynamics.mKneeOrHold = inSection.mHoldTime.GetValue();
    outDynamics.mGainOrRange = inSection.mRange.GetValue();
    CopySideChain(inSection.mSidechain, outDynamics);
}
} // namespace

// Works from the general to the special: fields of every strip, then audio, input, and finally
// channel or ZK fields. Each stage sits behind a strip type check, and the static casts depend on
// those checks.
void DM_StripSettings::CopyFromStrip(DM_StripType inCopyStripType)
{
    DM_ServerConsole* console = DM_ServerConsole::Get();
    // All checks come before the first write, so a refused copy leaves the record as it was.
    if (!Cmn_VERIFY(inCopyStripType.IsValid()) || !Cmn_VERIFY(console != nullptr))
        return;
    DM_Strip* strip = console->GetStrip(inCopyStripType);
    if (!Cmn_VERIFY(strip != nullptr))
        return;
    const EStripType type = inCopyStripType.GetType();
    // The paste compares this type and bus mode with the target's to decide which fields may be
    // taken over.
    mStripType = inCopyStripType;
    mBusMode = console->GetBusConfigMode();

    mIsMuted = strip->mIsMuted.GetValue();
    mIsStereo = strip->mIsStereo.GetValue();
    mFader = strip->mFader.GetValue();
    mName = strip->GetDisplayName();
    // Strips that are not audio end here; the cast below would be invalid for them.
    if (!inCopyStripType.IsAnAudio())
        return;

    const auto& audio = static_cast<const DM_AudioStrip&>(*strip);
    // Groups and ZK mixes skip the delay fields. A group counts in this flag and in inputOrGroup
    // below: it has pan, width and bus assigns, while a ZK mix takes only the pan of these.
    const bool groupOrZK = type == eStripType_Output_Group || type == eStripType_Output_ZK;
    mPhaseInvert = audio.mPhaseIsInverted.GetValue();
    if (!groupOrZK)
    {
        mDelayIn = audio.mDelay.mIsIn.GetValue();
        mDelayTime = audio.mDelay.mTime.GetValue();
    }
    mDirectOutOn = audio.mDirectOutIsOn.GetValue();
    mDirectOutPickOffPoint = audio.mDirectOutPickOffPoint.GetValue();
    mDirectOutLevel = audio.mDirectOutLevel.GetValue();
    // Group and VCA masks are kept as plain bytes; the paste wraps them into the mask type again.
    mMuteGroups = audio.mMuteGroups.GetValue().mBits;
    mVCAMembership = audio.mVCAMembership.GetValue().mBits;
    const bool inputOrGroup = inCopyStripType.IsAnInput() || type == eStripType_Output_Group;
    if (inputOrGroup || groupOrZK)
        mPanBalance = audio.mMainPan.GetValue();
    if (inputOrGroup)
    {
        // Uses the stereo flag read above. A mono strip leaves the old width in the record, which
        // does no harm because the paste takes the width only from a stereo record.
        if (mIsStereo)
            mPanWidth = audio.mMainPanWidth.GetValue();
        mLRBusAssign = audio.mLRBusIsAssigned.GetValue();
        mCMonoBusAssign = audio.mCMonoBusIsAssigned.GetValue();
    }

    if (inCopyStripType.IsAnInput())
    {
        const auto& input = static_cast<const DM_InputStrip&>(*strip);
        // One matching input is enough, and the second counts only on a stereo strip.
        mHasMicPre = input.mInput[0].GetValue().IsStageInput(kMicPreCapabilities) ||
                     (mIsStereo && input.mInput[1].GetValue().IsStageInput(kMicPreCapabilities));
        // Without a pre-amp, phantom power and pad keep their earlier values; the flag keeps the
        // paste from using them.
        if (mHasMicPre)
        {
            mPhantomPower = console->GetInputStripPhantomPower(inCopyStripType);
            mPad = console->GetInputStripPad(inCopyStripType);
        }
        DM_PatchBayIO patch;
        const DM_Control* left = console->GetInputStripGainControl(inCopyStripType, true, patch);
        // The flag is written for a null control too, so a reused record does not offer an old
        // gain to the paste.
        mHasLeftGain = left != nullptr;
        if (left != nullptr)
            mLeftGain = left->GetValue();
        // On a mono strip the right gain and its flag are not refreshed, so readers must ask
        // mIsStereo first, as the paste does.
        if (mIsStereo)
        {
            const DM_Control* right =
                console->GetInputStripGainControl(inCopyStripType, false, patch);
            mHasRightGain = right != nullptr;
            if (right != nullptr)
                mRightGain = right->GetValue();
        }
        mInputDirect = input.mInputDirect.GetValue();
        mEQIn = input.mEQIsIn.GetValue();
        mEQAnalog = input.mEQIsAnalog.GetValue();
        // The strip's band array holds the digital bands first and the analog ones from
        // eEQBand_TotalNumber on. The record has one set only: analog band 2 is read at
        // eEQBand_TotalNumber + 2 and stored at index 2.
        const int32_t firstBand = mEQAnalog ? eEQBand_TotalNumber : 0;
        for (int32_t band = 0; band < cStripSettingsEQBands; ++band)
        {
            // An FX return has no mid bands: the record keeps what it held there.
            const bool mid = band == eEQBand_HiMid || band == eEQBand_LoMid;
            if (type == eStripType_Input_FXReturn && mid)
                continue;
            CopyBand(input.mEQBands[firstBand + band], mEQBands[band]);
        }
        for (int32_t bus = 0; bus < cNumberGroupBuses; ++bus)
        {
            // Plain assigns are copied in every bus mode. The stereo flags and the pair links
            // below are read only in the one mode that uses them, so after a copy in another mode
            // they still hold earlier values.
            mGroupAssigns[bus] = input.mBusAssigns.mIsAssigned[bus].GetValue();
            if (mBusMode == eBusConfigMode_8AuxSends_StereoGroups)
                mStereoGroupAssigns[bus] = input.mBusAssigns.mIsStereo[bus].GetValue();
        }
        if (mBusMode == eBusConfigMode_16AuxSends_MonoGroups)
            for (int32_t pair = 0; pair < cNumberGroupBusPairs; ++pair)
                mGroupPairLinks[pair] = input.mBusAssigns.mIsLinked[pair].GetValue();
        // Two sends make a pair, so 16 sends in use give 8 pairs; record entries past that count
        // are left alone.
        const int32_t pairs = CME_ConfigDescriptor::GetNumberAuxSendsInUse(mBusMode) / 2;
        for (int32_t pair = 0; pair < pairs; ++pair)
        {
            // Linking and pan following are options of the console, shared by all input strips.
            // They are stored with the record because they may have changed by the time of the
            // paste.
            const bool linked = console->mAuxBusPairLinks[0][pair].GetValue();
            const bool panFollows = console->mAuxBusPairLinks[1][pair].GetValue();
            DM_StripSettingsAuxPair& settings = mAuxPairs[pair];
            mAuxPairLinked[pair] = linked;
            mAuxPairPanFollows[pair] = panFollows;
            settings.mPanFollows = panFollows;
            const DM_AuxSendPair& sends = input.mAuxSends[pair];
            CopySendToSettings(sends.mSends[0], settings.mOdd);
            // An unlinked pair stores both sends and no pan. A linked pair stores the odd send for
            // both, plus the pan unless that follows the channel. The fields left out keep what
            // the record held, so they must be read together with the link flags.
            if (!linked)
                CopySendToSettings(sends.mSends[1], settings.mEven);
            else if (!panFollows)
                settings.mPan = sends.mPan.GetValue();
        }
    }

    // Only channels have the high-pass filter and dynamics fields; an FX return is an input too
    // but ends with the stage above.
    if (type == eStripType_Input_MicLine)
    {
        const auto& channel = static_cast<const DM_MicLineInputStrip&>(*strip);
        mHPFIn = channel.mHPF.mIsIn.GetValue();
        mHPFFrequency = channel.mHPF.mFrequency.GetValue();
        mDynamicsPreEQ = channel.mDynamicsPreEQ.GetValue();
        CopyCompLim(channel.mCompLim, mCompLim);
        CopyExpGate(channel.mExpGate, mExpGate);
    }
    else if (type == eStripType_Output_ZK)
    {
        const auto& zk = static_cast<const DM_ZKMasterStrip&>(*strip);
        mLimiterIn = zk.mLimiter.mIsIn.GetValue();
        mLimiter = zk.mLimiter.mLevel.GetValue();
    }
}
