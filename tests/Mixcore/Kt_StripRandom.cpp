#include "tests/Mixcore/Kt_StripRandom.h"

namespace Kt
{
void Kt_StripRandomizer::Randomize(DM_Strip& outStrip)
{
    DM_Name<16> name;
    const int32_t length = Between(0, 16);
    for (int32_t i = 0; i < length; ++i)
        name.mText[i] = static_cast<char>(Between('A', 'z'));
    outStrip.mName.SetValue(name);
    for (DM_Property<bool>* flag : std::initializer_list<DM_Property<bool>*>{
             &outStrip.mIsSelected, &outStrip.mIsMuted, &outStrip.mIsSoloed, &outStrip.mIsSoloSafe,
             &outStrip.mIsAutoIsolated, &outStrip.mExplicitMute})
        Set(*flag);
    Set(outStrip.mFader);
    switch (outStrip.mStripType.GetType())
    {
    case eStripType_Input_MicLine:
        RandomizeMicLine(static_cast<DM_MicLineInputStrip&>(outStrip));
        break;
    case eStripType_Input_FXReturn:
        RandomizeInput(static_cast<DM_InputStrip&>(outStrip));
        break;
    case eStripType_Output_Matrix:
    case eStripType_Output_ZK:
        RandomizeMatrix(static_cast<DM_MatrixMasterStrip&>(outStrip));
        break;
    case eStripType_Output_Aux:
    case eStripType_Output_Group:
    case eStripType_Output_LCR:
        RandomizeMaster(static_cast<DM_AudioMasterStrip&>(outStrip));
        break;
    default:
        break;
    }
}

void Kt_StripRandomizer::RandomizeAudio(DM_AudioStrip& outStrip)
{
    const bool stereo = outStrip.mIsStereo.GetValue();
    Set(outStrip.mMainPan);
    if (stereo)
        Set(outStrip.mMainPanWidth);
    for (DM_Property<bool>* flag :
         {&outStrip.mLRBusIsAssigned, &outStrip.mCMonoBusIsAssigned, &outStrip.mPhaseIsInverted,
          &outStrip.mDelay.mIsIn, &outStrip.mDirectOutIsOn, &outStrip.mHWInsertIsOn,
          &outStrip.mMapCompOverGatePlugIn})
        Set(*flag);
    Set(outStrip.mDelay.mTime);
    Set(outStrip.mDirectOutPickOffPoint);
    Set(outStrip.mDirectOutLevel);
    outStrip.mMuteGroups.SetValue({static_cast<unsigned char>(Between(0, 255))});
    outStrip.mVCAMembership.SetValue({static_cast<unsigned char>(Between(0, 255))});
    outStrip.mSWInsertLastAccessed.SetValue(static_cast<EInsertSlot>(Between(0, 5)));
    Set(outStrip.mHWInsertPosition);
    for (int32_t side = 0; side < (stereo ? 2 : 1); ++side)
    {
        DM_PatchBayIO point;
        point.SetFromNthOutput(Between(1, 160));
        outStrip.mHWInsertPatch[side].SetValue(point);
    }
}

void Kt_StripRandomizer::RandomizeInput(DM_InputStrip& outStrip)
{
    RandomizeAudio(outStrip);
    const bool stereo = outStrip.mIsStereo.GetValue();
    Set(outStrip.mInputDirect);
    DM_BusAssigns& buses = outStrip.mBusAssigns;
    for (DM_Property<bool>& flag : buses.mIsAssigned)
        Set(flag);
    for (DM_Property<bool>& flag : buses.mIsStereo)
        Set(flag);
    for (DM_Property<bool>& flag : buses.mIsLinked)
        Set(flag);
    Set(outStrip.mEQIsIn);
    Set(outStrip.mEQIsAnalog);
    Set(outStrip.mMapEQPlugIn);
    Set(outStrip.mMapCompLimPlugIn);
    Set(outStrip.mMapExpGatePlugIn);
    for (DM_EQBand& band : outStrip.mEQBands)
    {
        Set(band.mIsIn);
        Set(band.mIsBell);
        Set(band.mGain);
        Set(band.mFrequency);
        Set(band.mQ);
    }
    for (int32_t side = 0; side < (stereo ? 2 : 1); ++side)
    {
        Set(outStrip.mInputGain[side]);
        DM_PatchBayIO point;
        point.SetFromNthInput(Between(1, 161));
        outStrip.mInput[side].SetValue(point);
    }
    for (DM_AuxSendPair& pair : outStrip.mAuxSends)
    {
        Set(pair.mPan);
        for (DM_AuxSend& send : pair.mSends)
        {
            Set(send.mIsOn);
            Set(send.mIsPre);
            Set(send.mLevel);
        }
    }
    outStrip.mIsBankSafe = static_cast<uint8_t>(Between(0, 1));
}

void Kt_StripRandomizer::RandomizeMicLine(DM_MicLineInputStrip& outStrip)
{
    RandomizeInput(outStrip);
    Set(outStrip.mHPF.mIsIn);
    Set(outStrip.mHPF.mFrequency);
    Set(outStrip.mDynamicsPreEQ);
    DM_CompLimSection& comp = outStrip.mCompLim;
    Set(comp.mIsIn);
    Set(comp.mThreshold);
    Set(comp.mRatio);
    Set(comp.mAttackTime);
    Set(comp.mReleaseTime);
    Set(comp.mKneeWidth);
    Set(comp.mMakeupGain);
    DM_ExpGateSection& gate = outStrip.mExpGate;
    Set(gate.mIsIn);
    Set(gate.mThreshold);
    Set(gate.mRatio);
    Set(gate.mAttackTime);
    Set(gate.mReleaseTime);
    Set(gate.mHoldTime);
    Set(gate.mRange);
    for (DM_SidechainFilters* sidechain : {&comp.mSidechain, &gate.mSidechain})
    {
        Set(sidechain->mHPFIsIn);
        Set(sidechain->mHPFFrequency);
        Set(sidechain->mLPFIsIn);
        Set(sidechain->mLPFFrequency);
        Set(sidechain->mKeyIsIn);
        Set(sidechain->mListen);
    }
    // The gate's key: a raw input (the compressor's is not restored).
    DM_PatchBayIO input;
    input.SetFromNthInput(Between(1, 161));
    DM_ExternalSource key;
    key.InitFromRawInput(input.Get12Bits());
    gate.mSidechain.mKeySource.SetValue(key);
}

void Kt_StripRandomizer::RandomizeMaster(DM_AudioMasterStrip& outStrip)
{
    RandomizeAudio(outStrip);
    Set(outStrip.mInjectOscillator);
    Set(outStrip.mInject2Track);
    Set(outStrip.mInjectTalkback);
    const int32_t left = Between(0, 24);
    int32_t right = outStrip.mIsStereo.GetValue() ? Between(0, 24) : 0;
    if (right == left)
        right = 0;
    outStrip.m31BandEQsAssigned.SetValue(DM_31BandEQsAssigned(left, right));
}

void Kt_StripRandomizer::RandomizeMatrix(DM_MatrixMasterStrip& outStrip)
{
    RandomizeMaster(outStrip);
    for (DM_MatrixSend& send : outStrip.mSends)
    {
        Set(send.mIsOn);
        Set(send.mLevel);
        Set(send.mPan);
        send.mSource.SetValue(Between(1, 35));
    }
    for (DM_Property<bool>& flag : outStrip.mSourceFlags)
        Set(flag);
    if (outStrip.mStripType.GetType() != eStripType_Output_ZK)
        return;
    DM_ZKMasterStrip& zk = static_cast<DM_ZKMasterStrip&>(outStrip);
    Set(zk.mLimiter.mIsIn);
    Set(zk.mLimiter.mLevel);
    Set(zk.mConsoleLockout);
    Set(zk.mControllerLockout);
}
} // namespace Kt
