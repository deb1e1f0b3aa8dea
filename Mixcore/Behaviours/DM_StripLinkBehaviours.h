// The set-value behaviours of a strip's own switches and of the settings that the two halves of a
// linked output pair share: the direct out's pick-off point and bool controls 3 and 4 go to the
// partner too, the delay goes in only with a delay to add, a strip named with its default name
// keeps no name of its own, a reset request resets the strip, and auto-isolation keeps the
// console's all-strips-safe flags.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Name.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/Model/DM_StripType.h"

class DM_AudioStrip;
class DM_ServerConsole;
class DM_Strip;

// The direct out's pick-off point of an aux, group, matrix or mains strip; a linked partner takes
// it without a request of its own.
class DM_SetLinkedStripDirectOutPickOffPointValueBehavior : public DM_SetValueBehavior<int32_t>
{
public:
    DM_SetLinkedStripDirectOutPickOffPointValueBehavior(DM_ServerConsole& inConsole,
                                                        DM_StripType inStrip)
        : mConsole(inConsole), mStrip(inStrip)
    {
    }
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    DM_ServerConsole& mConsole;
    DM_StripType mStrip;
};

// The delay goes in only while the strip has a delay to add (its value, not a preview's live
// copy); otherwise it stays out.
class DM_SetLinkedStripDelayInCircuitValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    explicit DM_SetLinkedStripDelayInCircuitValueBehavior(DM_AudioStrip& inStrip) : mStrip(inStrip)
    {
    }
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_AudioStrip& mStrip;
};

// Bool control inControl (3, the mute, or 4) of an aux, group or matrix strip: the linked partner's
// same control is requested too, once (its own behaviour does not mirror back).
class DM_SetLinkedStripBoolValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    DM_SetLinkedStripBoolValueBehavior(DM_ServerConsole& inConsole, DM_StripType inStrip,
                                       int32_t inControl)
        : mConsole(inConsole), mStrip(inStrip), mControl(inControl)
    {
    }
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_ServerConsole& mConsole;
    DM_StripType mStrip;
    int32_t mControl;
};

// A strip named with its default name stores the empty name, which shows the default name.
class DM_SetStripNameValueChange : public DM_SetValueBehavior<DM_Name<16>>
{
public:
    explicit DM_SetStripNameValueChange(const DM_Strip& inStrip);
    bool SetRequestedValue(DM_Property<DM_Name<16>>* inProperty,
                           const DM_Name<16>* inValue) override;

private:
    const DM_Strip& mStrip;
    // Kept: only the third mains strip's default name follows the configuration (centre or
    // mono), and is made at each request.
    const bool mDefaultNameVaries;
    const DM_Name<16> mDefaultName;
};

// Any request resets every control of the strip, the fader included; the request is not stored.
class DM_SetStripResetRequestValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    explicit DM_SetStripResetRequestValueBehavior(DM_Strip& inStrip) : mStrip(inStrip) {}
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_Strip& mStrip;
};

// A strip's auto-isolation keeps the console's all-strips-safe flag of its kind.
class DM_SetStripIsAutoIsolatedValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    DM_SetStripIsAutoIsolatedValueBehavior(DM_ServerConsole& inConsole, DM_StripType inStrip)
        : mConsole(inConsole), mStrip(inStrip)
    {
    }
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_ServerConsole& mConsole;
    DM_StripType mStrip;
};
