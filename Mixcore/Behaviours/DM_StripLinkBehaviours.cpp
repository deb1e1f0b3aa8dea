/*
 * Decides what is stored when a strip's setting is requested: the value is adjusted, copied to a
 * linked partner or turned into an action on the strip. Pick-off points reach the partner by a
 * direct SetValue, while bool controls go through the partner's own request, so a flag shared by
 * the whole file stops that request from mirroring back.
 */
#include "Mixcore/Behaviours/DM_StripLinkBehaviours.h"

#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <cstring>

namespace
{
// Set while a linked bool control is being mirrored onto the partner.
bool sMirroringLinkedBool = false;
} // namespace

bool DM_SetLinkedStripDirectOutPickOffPointValueBehavior::SetRequestedValue(
    DM_Property<int32_t>* inProperty, const int32_t* inValue)
{
    const bool result = inProperty->SetValue(*inValue);
    DM_StripType partner;
    bool isFirstSide = true;
    if (mConsole.GetLinkedPartnerStrip(mStrip, partner, isFirstSide))
        if (DM_AudioMasterStrip* strip = mConsole.mStrips.GetAudioMasterStrip(partner))
            strip->mDirectOutPickOffPoint.SetValue(*inValue);
    return result;
}

bool DM_SetLinkedStripDelayInCircuitValueBehavior::SetRequestedValue(DM_Property<bool>* inProperty,
                                                                     const bool* inValue)
{
    // A stored time of 0 turns a request for true into false; with a stored time of 5, true stays
    // true. A request for false passes at any time.
    return inProperty->SetValue(*inValue && mStrip.mDelay.mTime.GetStoredValue() != 0);
}

bool DM_SetLinkedStripBoolValueBehavior::SetRequestedValue(DM_Property<bool>* inProperty,
                                                           const bool* inValue)
{
    const bool result = inProperty->SetValue(*inValue);
    DM_StripType partner;
    bool isFirstSide = true;
    // The partner's nested request has stored its own value by now and ends here, because every
    // instance shares the flag. Without it, two linked strips could keep requesting each other.
    if (sMirroringLinkedBool || !mConsole.GetLinkedPartnerStrip(mStrip, partner, isFirstSide))
        return result;
    DM_Property<bool>* boolControl = DM_GetStripBoolControl(mConsole.mStrips, partner, mControl);
    if (!Cmn_VERIFY(boolControl))
        return result;
    sMirroringLinkedBool = true;
    boolControl->RequestSetValue(*inValue);
    sMirroringLinkedBool = false;
    return result;
}

DM_SetStripNameValueChange::DM_SetStripNameValueChange(const DM_Strip& inStrip)
    : mStrip(inStrip), mDefaultNameVaries(inStrip.GetStripType() ==
                                          DM_StripType(eStripType_Output_LCR, eSide_Center)),
      mDefaultName(inStrip.GetDefaultName().c_str())
{
}

bool DM_SetStripNameValueChange::SetRequestedValue(DM_Property<DM_Name<16>>* inProperty,
                                                   const DM_Name<16>* inValue)
{
    const DM_Name<16> defaultName =
        mDefaultNameVaries ? DM_Name<16>(mStrip.GetDefaultName().c_str()) : mDefaultName;
    // The comparison is case-sensitive and bounded by the array's size, so text that fills the
    // array without a terminator is not read past its end.
    if (std::strncmp(inValue->mText, defaultName.mText, sizeof defaultName.mText) == 0)
        return inProperty->SetValue(DM_Name<16>());
    return inProperty->SetValue(*inValue);
}

bool DM_SetStripResetRequestValueBehavior::SetRequestedValue(DM_Property<bool>*, const bool*)
{
    // The requested value is not looked at, so a request for false resets the strip as well.
    mStrip.Reset(false);
    return true;
}

bool DM_SetStripIsAutoIsolatedValueBehavior::SetRequestedValue(DM_Property<bool>* inProperty,
                                                               const bool* inValue)
{
    if (!inProperty->SetValue(*inValue))
        return false;
    mConsole.UpdateAllSafeFlags(mStrip);
    return true;
}
