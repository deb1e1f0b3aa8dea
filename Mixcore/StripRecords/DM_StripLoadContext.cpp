/*
 * Decides whether stored sources may be applied to a strip being loaded, and whether the file's
 * panning mode equals the console's. Both Accept methods leave the decision to mChecks when it is
 * set and otherwise use the static standard checks. The source index is passed by reference down
 * to the conversion, so the caller sees the converted number.
 */
#include "Mixcore/StripRecords/DM_StripLoadContext.h"

#include "Mixcore/Public/Snapshots/DM_SnapshotReadParams.h"
#include "Mixcore/Public/Vocabulary/DM_ExternalSource.h"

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
    // Without a stored configuration the current one stands on both sides, so the conversion sees
    // no change of mode.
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
    return DM_ConvertSourceIndex(inStored.mBusConfigMode, inStored.mLCRNotLRM,
                                 inCurrent.mBusConfigMode, inCurrent.mLCRNotLRM, ioIndex);
}
