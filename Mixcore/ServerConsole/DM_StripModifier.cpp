#include "Mixcore/ServerConsole/DM_StripModifier.h"

#include "Mixcore/Public/Model/DM_Control.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"

#include <algorithm>
#include <limits>

namespace
{
bool InRange(int32_t inValue, int32_t inFirst, int32_t inLast)
{
    return inValue >= inFirst && inValue <= inLast;
}

// The on/off controls that follow links on every strip: delay in, hardware insert in, the bus
// assigns, the matrix source switches and the output switches up to the direct out's.
bool BoolFollowsLinksEverywhere(int32_t inControlType)
{
    constexpr int32_t kFirstOutputSwitch = 137;
    switch (inControlType)
    {
    case eStripBoolControlType_DelayIn:
    case eStripBoolControlType_HWInsertIn:
    case eStripBoolControlType_LRBusAssign:
    case eStripBoolControlType_CMonoBusAssign:
        return true;
    default:
        return InRange(inControlType, eStripBoolControlType_FirstMatrixSourceOn,
                       eStripBoolControlType_LastMatrixSourceOn) ||
               InRange(inControlType, kFirstOutputSwitch, eStripBoolControlType_DirectOutIn);
    }
}
} // namespace

int32_t DM_SaturatingAdd(int64_t inA, int64_t inB)
{
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    // Both operands of the console's sums are positions or their differences: no 64-bit overflow.
    return static_cast<int32_t>(std::clamp(inA + inB, kMin, kMax));
}

bool ContinuousStripModifier::Apply(DM_ServerConsole& inConsole, DM_StripType inStrip, bool inOwn)
{
    DM_Control* control =
        inOwn ? mControl : DM_GetStripIntControl(inConsole.mStrips, inStrip, mControlType);
    return control != nullptr && ChangeControl(*control);
}

bool ContinuousStripModifier::SkipsHeldFaders() const
{
    return mControlType == eStripIntControlType_Fader;
}

bool ContinuousStripModifier::FollowsLinksOn(DM_StripType inStrip) const
{
    switch (mControlType)
    {
    case eStripIntControlType_Fader:
    case eStripIntControlType_HWInsertPosition:
    case eStripIntControlType_DelayTime:
    case eStripIntControlType_DirectOutLevel:
        return true;
    default:
        return inStrip.GetType() == eStripType_Output_Matrix &&
               InRange(mControlType, eStripIntControlType_FirstMatrixLevel,
                       eStripIntControlType_LastMatrixPan);
    }
}

bool RelativeFromAbsIntStripModifier::ChangeControl(DM_Control& inControl)
{
    // A plain 32-bit sum; the control clamps it to its limits.
    const uint32_t sum =
        static_cast<uint32_t>(inControl.GetValue()) + static_cast<uint32_t>(mOffset);
    return inControl.RequestSetValue(static_cast<int32_t>(sum));
}

bool RelativeFromExtIntStripModifier::ChangeControl(DM_Control& inControl)
{
    return inControl.SetNormalizedValue(DM_SaturatingAdd(inControl.GetNormalizedValue(), mOffset));
}

bool AbsoluteFromAbsIntStripModifier::ChangeControl(DM_Control& inControl)
{
    return inControl.RequestSetValue(mValue);
}

bool BoolStripModifier::Apply(DM_ServerConsole& inConsole, DM_StripType inStrip, bool inOwn)
{
    DM_Property<bool>* control =
        inOwn ? mControl : DM_GetStripBoolControl(inConsole.mStrips, inStrip, mControlType);
    return control != nullptr && control->RequestSetValue(mValue);
}

bool BoolStripModifier::FollowsLinksOn(DM_StripType inStrip) const
{
    if (mControlType == eStripBoolControlType_Isolate ||
        mControlType == eStripBoolControlType_PhaseInvert)
        return inStrip.GetType() != eStripType_Output_LCR;
    return BoolFollowsLinksEverywhere(mControlType);
}

bool MatrixSendIsOnStripModifier::Apply(DM_ServerConsole& inConsole, DM_StripType inStrip, bool)
{
    const EStripType type = inStrip.GetType();
    if (type != eStripType_Output_Matrix && type != eStripType_Output_ZK)
        return false;
    DM_Property<bool>* on = DM_GetStripBoolControl(
        inConsole.mStrips, inStrip, eStripBoolControlType_FirstMatrixSourceOn + mSendIndex);
    return on != nullptr && on->RequestSetValue(mValue);
}
