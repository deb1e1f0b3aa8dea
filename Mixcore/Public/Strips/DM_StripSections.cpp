/*
 * Gives the sections of a channel strip their starting values and their resets. Constructors write
 * the switch values straight into storage, while resets send requests and read each control's
 * default from the control itself. Larger sections pass part of the work down: a send pair resets
 * its two sends, and a dynamics section resets its side chain.
 */
#include "Mixcore/Public/Strips/DM_StripSections.h"

// The switch base has only static data and so takes no room; a data member or virtual function
// added there would fail here.
static_assert(sizeof(DM_NotPreviewable<DM_Property<bool>>) == sizeof(DM_Property<bool>),
              "the switch adds nothing to a member's layout");

DM_BusAssigns::DM_BusAssigns()
{
    for (int32_t bus = 0; bus < cNumberGroupBuses; ++bus)
    {
        mIsAssigned[bus].SetStoredValue(false);
        mIsStereo[bus].SetStoredValue(true);
    }
    // Links are kept per pair, four for the eight buses, so they need a loop of their own.
    for (DM_Property<bool>& link : mIsLinked)
        link.SetStoredValue(false);
}

DM_EQBand::DM_EQBand()
{
    mIsIn.SetStoredValue(true);
    mIsBell.SetStoredValue(true);
}

void DM_EQBand::SetModeAndBand(int32_t inMode, int32_t inBand)
{
    // Gain depends on the set alone; frequency and Q depend on the band as well.
    mGain.SetGainRangeMode(inMode);
    mFrequency.SetModeAndBand(inMode, inBand);
    mQ.SetModeAndBand(inMode, inBand);
}

// Call SetModeAndBand first, since it sets the defaults requested here. The bell switch is not
// requested and keeps its shape.
void DM_EQBand::RequestDefaults()
{
    mIsIn.RequestSetValue(true);
    DM_RequestDefault(mGain);
    DM_RequestDefault(mFrequency);
    DM_RequestDefault(mQ);
}

DM_AuxSend::DM_AuxSend()
{
    mIsOn.SetStoredValue(false);
    mIsPre.SetStoredValue(false);
}

void DM_AuxSend::RequestReset()
{
    mIsOn.RequestSetValue(false);
    mIsPre.RequestSetValue(false);
    DM_RequestDefault(mLevel);
}

void DM_AuxSendPair::RequestReset()
{
    DM_RequestDefault(mPan);
    for (DM_AuxSend& send : mSends)
        send.RequestReset();
}

DM_SidechainFilters::DM_SidechainFilters()
{
    mHPFIsIn.SetStoredValue(false);
    mLPFIsIn.SetStoredValue(false);
    mKeyIsIn.SetStoredValue(false);
    mListen.SetStoredValue(false);
}

void DM_SidechainFilters::RequestReset()
{
    mHPFIsIn.RequestSetValue(false);
    DM_RequestDefault(mHPFFrequency);
    mLPFIsIn.RequestSetValue(false);
    DM_RequestDefault(mLPFFrequency);
    mKeyIsIn.RequestSetValue(false);
    mListen.RequestSetValue(false);
    mKeySource.RequestSetValue(DM_ExternalSource());
}

void DM_CompLimSection::RequestReset()
{
    mIsIn.RequestSetValue(false);
    DM_RequestDefault(mThreshold);
    DM_RequestDefault(mRatio);
    DM_RequestDefault(mAttackTime);
    DM_RequestDefault(mReleaseTime);
    DM_RequestDefault(mKneeWidth);
    DM_RequestDefault(mMakeupGain);
    mSidechain.RequestReset();
}

void DM_ExpGateSection::RequestReset()
{
    mIsIn.RequestSetValue(false);
    DM_RequestDefault(mThreshold);
    DM_RequestDefault(mRatio);
    DM_RequestDefault(mAttackTime);
    DM_RequestDefault(mReleaseTime);
    DM_RequestDefault(mHoldTime);
    DM_RequestDefault(mRange);
    mSidechain.RequestReset();
}

DM_MatrixSend::DM_MatrixSend()
{
    mIsOn.SetStoredValue(false);
    mIsSoloed.SetStoredValue(false);
}

void DM_MatrixSend::RequestReset()
{
    mIsSoloed.RequestSetValue(false);
    mIsOn.RequestSetValue(false);
    DM_RequestDefault(mLevel);
    DM_RequestDefault(mPan);
}

void DM_ZKLimiter::RequestReset()
{
    mIsIn.RequestSetValue(false);
    DM_RequestDefault(mLevel);
}
