/*
 * Decides what becomes of requests for surface settings. A request reaches a behaviour's
 * SetRequestedValue, which may refuse it by the bus configuration or the hardware, stores it
 * through the property's own SetValue, and in some cases then has the console bring dependent
 * state into line. The encoders' control types are shared state, so storing one may release
 * another. Power-supply status has a second way in, a text that changes a single bit.
 */
#include "Mixcore/Behaviours/DM_SurfaceSettingBehaviours.h"

#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Strips/DM_StripControlTypes.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

namespace
{

// What is tested is an aux past the eighth: a count of 8 fails, 9 passes.
bool HasAuxes9To16(const DM_ServerConsole& inConsole)
{
    return inConsole.mConfiguration.GetValue().GetNumberAuxes() >= 9;
}

// The control types 70-81 of the encoders' second set stand for every other type from 47 on.
int32_t TranslateControlType(int32_t inType)
{
    // 70 gives 140 - 93 = 47, 71 gives 49 and 81 gives 69; types outside the range pass unchanged.
    return inType >= 70 && inType <= 81 ? 2 * inType - 93 : inType;
}
} // namespace

bool DM_SetCSMasterStripTopModeValueBehavior::SetRequestedValue(DM_Property<int32_t>* inProperty,
                                                                const int32_t* inValue)
{
    // Only values 1 and 4 depend on the bus mode; other values go straight to the property.
    const bool busMode0 = mConsole.GetBusConfigMode() == eBusConfigMode_8AuxSends_StereoGroups;
    if ((*inValue == 1 && busMode0) || (*inValue == 4 && !busMode0))
        return false;
    if (!inProperty->SetValue(*inValue))
        return false;
    mConsole.RequestAvailabilityUpdatePart1();
    return true;
}

bool DM_SetCSMasterStripBottomModeValueBehavior::SetRequestedValue(DM_Property<int32_t>* inProperty,
                                                                   const int32_t* inValue)
{
    if (*inValue == 1 && !HasAuxes9To16(mConsole))
    {
        mConsole.SendTextToGUI("Aux 9-16 not supported in this Bus Configuration.");
        return false;
    }
    const bool result = inProperty->SetValue(*inValue);
    // Runs even when SetValue returned false; only the refusal above leaves the flags alone.
    mConsole.UpdateMasterStripBottomModeFlags();
    return result;
}

bool DM_SetCSMasterMeterModeValueBehavior::SetRequestedValue(DM_Property<int32_t>* inProperty,
                                                             const int32_t* inValue)
{
    if (*inValue == 2 && !HasAuxes9To16(mConsole))
        return false;
    return inProperty->SetValue(*inValue);
}

bool DM_SetCSACSDynamicsAccess::SetRequestedValue(DM_Property<int32_t>* inProperty,
                                                  const int32_t* inValue)
{
    if (!inProperty->SetValue(*inValue))
        return false;
    mConsole.RequestAvailabilityUpdatePart3(0);
    return true;
}

bool DM_SetChannelControlActionBehavior::SetRequestedValue(
    DM_Property<EExtIntControlType>* inProperty, const EExtIntControlType* inValue)
{
    // The translated type is what is stored and compared: a request for 71 stores 49 and releases
    // an encoder already holding 49.
    const int32_t type = TranslateControlType(*inValue);
    const bool result = inProperty->SetValue(static_cast<EExtIntControlType>(type));
    // Several encoders may hold none at once, so there is no other holder to look for.
    if (type == eExtIntControlType_None)
        return result;
    for (DM_Property<EExtIntControlType>& action : mConsole.mExtIntControlTypes)
        if (&action != inProperty && action.GetValue() == type)
            action.RequestSetValue(eExtIntControlType_None);
    // The index of the encoder being bound follows the actions and is released alike (its range
    // makes the release its default).
    if (mConsole.mChannelControlTarget.GetValue() == type)
        mConsole.mChannelControlTarget.RequestSetValue(eExtIntControlType_None);
    return result;
}

bool DM_ClearAllChannelControlBehavior::SetRequestedValue(DM_Property<int32_t>*,
                                                          const int32_t* inValue)
{
    if (*inValue != 1)
        return false;
    // The result is that of opening the alert, not of any clearing.
    return DM_ClearChannelControlAlert(mConsole).RequestSetValue(eAlertControl_Open);
}

DM_FOHPSUStatusSetBehavior::DM_FOHPSUStatusSetBehavior(DM_Property<DM_FOHPSUStatus>& inProperty)
    : mProperty(inProperty)
{
    // The property keeps calling this object, so it must stay valid for as long as the property
    // uses it.
    mProperty.SetSetValueBehavior(this);
}

bool DM_FOHPSUStatusSetBehavior::SetRequestedValue(DM_Property<DM_FOHPSUStatus>* inProperty,
                                                   const DM_FOHPSUStatus* inValue)
{
    return inProperty->SetValue(*inValue);
}

bool DM_FOHPSUStatusSetBehavior::OnText(const Cmn_String& inText)
{
    Cmn_String values = inText;
    bool ok = false;
    int32_t supply = 0;
    // The last value pushed is popped first, hence the flag before the number. A text lacking
    // either leaves the status untouched.
    if (!values.Pop(ok) || !values.Pop(supply))
        return false;
    const uint32_t bit = 1u << (static_cast<uint32_t>(supply) % 32);
    DM_FOHPSUStatus status = mProperty.GetValue();
    // A set bit marks a supply that is not fine: with mask 0, a bad report for supply 2 gives 4,
    // and a good one brings it back to 0.
    status.mValue = ok ? status.mValue & ~bit : status.mValue | bit;
    mProperty.SetValue(status);
    return true;
}

bool DM_SetFOHAEValueBehavior::SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue)
{
    // Switching off is accepted on any hardware.
    if (*inValue && !mConsole.mCurrentHWEnvironment.GetValue().FeatureIsSupported(eFeature_FOHAE))
        return false;
    return inProperty->SetValue(*inValue);
}
