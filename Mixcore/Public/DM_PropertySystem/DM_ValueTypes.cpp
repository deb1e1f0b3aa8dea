#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"

DM_31BandEQsAssigned::DM_31BandEQsAssigned(int32_t inLeftSideEQNum, int32_t inRightSideEQNum)
{
    if (!Cmn_VERIFY(inLeftSideEQNum >= 0 && inLeftSideEQNum <= CME_HWEnvironment::cMaxNumberGEQs))
        inLeftSideEQNum = 0;
    if (!Cmn_VERIFY(inRightSideEQNum >= 0 && inRightSideEQNum <= CME_HWEnvironment::cMaxNumberGEQs))
        inRightSideEQNum = 0;
    // One EQ cannot serve both sides.
    if (inLeftSideEQNum != 0 && !Cmn_VERIFY(inRightSideEQNum != inLeftSideEQNum))
        inRightSideEQNum = 0;
    mValue = static_cast<uint32_t>(inLeftSideEQNum) << 16 | static_cast<uint32_t>(inRightSideEQNum);
}
