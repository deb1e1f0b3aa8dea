/*
 * Carries out one requested change on one strip at a time. Apply finds the control, either the one
 * named by the request or the same control type looked up on another strip, and then makes the
 * change; the continuous modifiers leave the value rule to ChangeControl. False tells the caller
 * that this strip had no such control or refused the value. The link questions are answered from
 * the control type and, for some controls, the strip type.
 */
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
// assigns, the matrix source switches, the matrix source pairs' stereo links and the direct out's
// switch.
bool BoolFollowsLinksEverywhere(int32_t inControlType)
{
    switch (inControlType)
    {
    case eBoolControlType_DelayIn:
    case eBoolControlType_HWInsertIn:
    case eBoolControlType_LRBus:
    case eBoolControlType_CMonoBus:
        return true;
    default:
        // Both ranges go by enum value and include their ends, so a control type inserted between
        // the ends follows links too.
        return InRange(inControlType, eBoolControlType_FirstMatrixOn,
                       eBoolControlType_LastMatrixOn) ||
               InRange(inControlType, eBoolControlType_FirstMatrixSourcePairStereoLink,
                       eBoolControlType_DirectOutIn);
    }
}
} // namespace

int32_t DM_SaturatingAdd(int64_t inA, int64_t inB)
{
    // The limits are 64-bit so that std::clamp compares like types before the result is narrowed.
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
    return mControlType == eExtIntControlType_Fader;
}

bool ContinuousStripModifier::FollowsLinksOn(DM_StripType inStrip) const
{
    switch (mControlType)
    {
    case eExtIntControlType_Fader:
    case eExtIntControlType_HWInsertPosition:
    case eExtIntControlType_DelayTime:
    case eExtIntControlType_DirectOutLevel:
        return true;
    default:
        // Matrix levels and pans follow links only on matrix strips; elsewhere the same control
        // types stay unlinked.
        return inStrip.GetType() == eStripType_Output_Matrix &&
               InRange(mControlType, eExtIntControlType_FirstMatrixLevel,
                       eExtIntControlType_LastMatrixPan);
    }
}

// The sum is unsigned because signed overflow would be undefined. The offset keeps its low 32
// bits: -5 becomes 4294967291, and 10 plus that wraps to 5.
bool RelativeFromAbsIntStripModifier::ChangeControl(DM_Control& inControl)
{
    // A plain 32-bit sum; the control clamps it to its limits.
    const uint32_t sum =
        static_cast<uint32_t>(inControl.GetValue()) + static_cast<uint32_t>(mOffset);
    return inControl.RequestSetValue(static_cast<int32_t>(sum));
}

bool RelativeFromExtIntStripModifier::ChangeControl(DM_Control& inControl)
{
    // Saturates instead of wrapping: 2147483000 plus 1000 gives 2147483647, not a negative
    // position.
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
    // These two follow links on every strip type but LCR, so the strip type must be asked before
    // the general list.
    if (mControlType == eBoolControlType_Safe || mControlType == eBoolControlType_PhaseInvert)
        return inStrip.GetType() != eStripType_Output_LCR;
    return BoolFollowsLinksEverywhere(mControlType);
}

bool MatrixSendIsOnStripModifier::Apply(DM_ServerConsole& inConsole, DM_StripType inStrip, bool)
{
    const EStripType type = inStrip.GetType();
    if (type != eStripType_Output_Matrix && type != eStripType_Output_ZK)
        return false;
    // The send switches have consecutive control types: index 3 asks for the first one plus 3.
    DM_Property<bool>* on = DM_GetStripBoolControl(inConsole.mStrips, inStrip,
                                                   eBoolControlType_FirstMatrixOn + mSendIndex);
    return on != nullptr && on->RequestSetValue(mValue);
}
