#include "Mixcore/Public/DM_PropertySystem/DM_SnapshotStripRecords.h"

#include "LSCmn/Cmn_Assert.h"

// The expression texts below are the reports' own and keep their spacing.

DM_SnapshotAuxSend& DM_SnapshotAuxPair::GetSide(int32_t inSideIndex)
{
    if (inSideIndex == 0 || inSideIndex == 1)
        return mSides[inSideIndex];
    Cmn_Assert::FailedVerify("inSideIndex==0 || inSideIndex==1", __FILE__, __LINE__);
    static DM_SnapshotAuxSend sSpare;
    return sSpare;
}

DM_SnapshotPreAmp::DM_SnapshotPreAmp(bool inPhase, int32_t inLeftGain, int32_t inRightGain,
                                     bool inPad, bool inPhantomPower, bool inGainNotStored,
                                     bool inPadAndPhantomNotStored)
    : mValue((static_cast<uint32_t>(inLeftGain) & kGainMask) |
             ((static_cast<uint32_t>(inRightGain) & kGainMask) << kRightGainShift) |
             (inPadAndPhantomNotStored ? kPadAndPhantomNotStored : 0) |
             (inGainNotStored ? kGainNotStored : 0) | (inPhase ? kPhase : 0) | (inPad ? kPad : 0) |
             (inPhantomPower ? kPhantomPower : 0))
{
}

DM_SnapshotAuxPair* DM_SnapshotAuxSet::GetPair(int32_t inAuxPairIndex)
{
    if (!Cmn_VERIFY(inAuxPairIndex >= 0 && inAuxPairIndex < cMaxNumberAuxSendBusPairs))
        return DM_SnapshotSharedZero<DM_SnapshotAuxPair>();
    return &mPairs[inAuxPairIndex];
}

const DM_SnapshotAuxPair* DM_SnapshotAuxSet::GetPair(int32_t inAuxPairIndex) const
{
    return const_cast<DM_SnapshotAuxSet*>(this)->GetPair(inAuxPairIndex);
}

namespace
{
// A source of a mix, or a report (naming the caller's line) and false.
bool IsSource(int32_t inSrcIndex, int inLine)
{
    if (inSrcIndex >= 0 && inSrcIndex < eMatrixSendType_TotalNumber)
        return true;
    return Cmn_Assert::FailedVerify("inSrcIndex >=0 && inSrcIndex < eMatrixSendType_TotalNumber",
                                    __FILE__, inLine);
}
} // namespace

// A setter given a bad index writes to the shared zero element, so the record stays as it was.

int8_t* DM_SnapshotMatrixMix::GetSourcePan(int32_t inSrcIndex)
{
    return IsSource(inSrcIndex, __LINE__) ? &mPan[inSrcIndex] : DM_SnapshotSharedZero<int8_t>();
}

uint16_t* DM_SnapshotMatrixMix::GetSourceLevel(int32_t inSrcIndex)
{
    return IsSource(inSrcIndex, __LINE__) ? &mLevel[inSrcIndex] : DM_SnapshotSharedZero<uint16_t>();
}

void DM_SnapshotMatrixMix::SetSourceLevel(int32_t inSrcIndex, bool inOn, int32_t inLevel)
{
    *GetSourceLevel(inSrcIndex) = static_cast<uint16_t>(
        (static_cast<uint32_t>(inLevel) & kLevelMask) | (inOn ? kSourceOn : 0));
}

void DM_SnapshotMatrixMix::SetSourcePan(int32_t inSrcIndex, int32_t inPan)
{
    *GetSourcePan(inSrcIndex) = static_cast<int8_t>(static_cast<uint8_t>(inPan));
}

void DM_SnapshotMatrixMix::ClearSources(int32_t inCount)
{
    for (int32_t source = 0; source < inCount && source < eMatrixSendType_TotalNumber; ++source)
    {
        mPan[source] = 0;
        mLevel[source] = 0;
    }
}

int32_t* DM_SnapshotMixSourceIndexes::GetSourceIndexPtr(int32_t inSrcIndex)
{
    return IsSource(inSrcIndex, __LINE__) ? &mIndexes[inSrcIndex]
                                          : DM_SnapshotSharedZero<int32_t>();
}

void DM_SnapshotMixSourceIndexes::SetSourceIndex(int32_t inSrcIndex, int32_t inIndex)
{
    *GetSourceIndexPtr(inSrcIndex) = inIndex;
}

int32_t DM_SnapshotMixSourceIndexes::GetSourceIndex(int32_t inSrcIndex) const
{
    return IsSource(inSrcIndex, __LINE__) ? mIndexes[inSrcIndex] : 0;
}

uint8_t* DM_SnapshotMixSourceLinks::GetPairLinkPtr(int32_t inSrcPairIndex)
{
    if (inSrcPairIndex >= 0 && inSrcPairIndex < eMatrixSendPairType_TotalNumber)
        return &mLinks[inSrcPairIndex];
    Cmn_Assert::FailedVerify(
        "inSrcPairIndex >=0 && inSrcPairIndex < eMatrixSendPairType_TotalNumber", __FILE__,
        __LINE__);
    return DM_SnapshotSharedZero<uint8_t>();
}

void DM_SnapshotMixSourceLinks::SetPairLink(int32_t inSrcPairIndex, int32_t inLink)
{
    *GetPairLinkPtr(inSrcPairIndex) = static_cast<uint8_t>(inLink);
}
