#include "Mixcore/Public/DM_PropertySystem/DM_Snapshot.h"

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

namespace
{
bool IsSource(int32_t inSrcIndex)
{
    return inSrcIndex >= 0 && inSrcIndex < eMatrixSendType_TotalNumber;
}
constexpr const char* cBadSource = "inSrcIndex >=0 && inSrcIndex < eMatrixSendType_TotalNumber";
} // namespace

void DM_SnapshotMatrixMix::SetSourceLevel(int32_t inSrcIndex, bool inOn, int32_t inLevel)
{
    if (!IsSource(inSrcIndex))
    {
        Cmn_Assert::FailedVerify(cBadSource, __FILE__, __LINE__);
        return;
    }
    mLevel[inSrcIndex] = static_cast<uint16_t>((static_cast<uint32_t>(inLevel) & kLevelMask) |
                                               (inOn ? kSourceOn : 0));
}

void DM_SnapshotMatrixMix::SetSourcePan(int32_t inSrcIndex, int32_t inPan)
{
    if (!IsSource(inSrcIndex))
    {
        Cmn_Assert::FailedVerify(cBadSource, __FILE__, __LINE__);
        return;
    }
    mPan[inSrcIndex] = static_cast<int8_t>(static_cast<uint8_t>(inPan));
}

void DM_SnapshotMixSourceIndexes::SetSourceIndex(int32_t inSrcIndex, int32_t inIndex)
{
    if (!IsSource(inSrcIndex))
    {
        Cmn_Assert::FailedVerify(cBadSource, __FILE__, __LINE__);
        return;
    }
    mIndexes[inSrcIndex] = inIndex;
}

int32_t DM_SnapshotMixSourceIndexes::GetSourceIndex(int32_t inSrcIndex) const
{
    if (!IsSource(inSrcIndex))
    {
        Cmn_Assert::FailedVerify(cBadSource, __FILE__, __LINE__);
        return 0;
    }
    return mIndexes[inSrcIndex];
}

void DM_SnapshotMixSourceLinks::SetPairLink(int32_t inSrcPairIndex, int32_t inLink)
{
    if (inSrcPairIndex < 0 || inSrcPairIndex >= eMatrixSendPairType_TotalNumber)
    {
        Cmn_Assert::FailedVerify(
            "inSrcPairIndex >=0 && inSrcPairIndex < eMatrixSendPairType_TotalNumber", __FILE__,
            __LINE__);
        return;
    }
    mLinks[inSrcPairIndex] = static_cast<uint8_t>(inLink);
}
