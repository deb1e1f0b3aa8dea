#include "Mixcore/DM_StripLoadContext.h"

#include "Mixcore/Public/DM_ExternalSource.h"

#include <cstddef>

// Stored configurations are compared by these two bytes.
static_assert(offsetof(CME_ConfigDescriptor, mLCRNotLRM) == 12);
static_assert(offsetof(CME_ConfigDescriptor, mBusConfigMode) == 16);

bool DM_StripLoadContext::MainBusModesMatch() const
{
    return mStoredConfig == nullptr || mStoredConfig->mLCRNotLRM == mCurrentConfig.mLCRNotLRM;
}

bool DM_StripLoadContext::AcceptExternalSource(DM_ExternalSource& ioSource) const
{
    return mChecks ? mChecks->AcceptExternalSource(*this, ioSource) : IsAcceptableSource(ioSource);
}

bool DM_StripLoadContext::AcceptMatrixSourceIndex(int32_t& ioIndex) const
{
    if (mChecks)
        return mChecks->AcceptMatrixSourceIndex(*this, ioIndex);
    return ConvertMatrixSourceIndex(mStoredConfig ? *mStoredConfig : mCurrentConfig, mCurrentConfig,
                                    ioIndex);
}

bool DM_StripLoadContext::IsAcceptableSource(const DM_ExternalSource& inSource)
{
    return inSource.IsValid();
}

bool DM_StripLoadContext::ConvertMatrixSourceIndex(const CME_ConfigDescriptor& inStored,
                                                   const CME_ConfigDescriptor& inCurrent,
                                                   int32_t& ioIndex)
{
    const bool inRange = ioIndex >= 0 && ioIndex <= 35;
    if (inStored.mBusConfigMode != inCurrent.mBusConfigMode)
    {
        if (ioIndex > 3 && ioIndex <= 27)
        {
            if (inStored.mBusConfigMode == 0)
                ioIndex = ioIndex < 12 || ioIndex > 19 ? 0 : ioIndex + 8;
            else if (inCurrent.mBusConfigMode == 0)
                ioIndex = ioIndex > 19 ? ioIndex - 8 : 0;
        }
    }
    else if (inStored.mLCRNotLRM != inCurrent.mLCRNotLRM && ioIndex == 3)
        ioIndex = 0;
    return inRange;
}
