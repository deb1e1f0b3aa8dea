/*
 * Stores requests and raises global flags that leave the recalculation of strip latency and delay
 * compensation to a later tick, so several changes in between cost one refresh. The preview guard
 * raises no flag.
 */
#include "Mixcore/Behaviours/DM_GenericSetBehaviors.h"

#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/ServerConsole/DM_TickFlags.h"

bool DM_DisallowChangesInPreviewSetBehavior::SetRequestedValue(DM_Property<bool>* inProperty,
                                                               const bool* inValue)
{
    // Only this one mode refuses; in any other preview mode the request is stored.
    if (DM_PropertyBase::GetPreviewMode() == ePreviewMode_Preview)
    {
        mRefusalNotice.NotifyClients();
        return false;
    }
    return inProperty->SetValue(*inValue);
}

bool DM_SetMasterInsertDelayValueBehavior::SetRequestedValue(DM_Property<int32_t>* inProperty,
                                                             const int32_t* inValue)
{
    // A false result means there is nothing new to work out, so the flag stays as it is.
    if (!inProperty->SetValue(*inValue))
        return false;
    gDelayCompDirty = true;
    return true;
}

bool DM_DelayCompensationModeValueBehavior::SetRequestedValue(DM_Property<int32_t>* inProperty,
                                                              const int32_t* inValue)
{
    // The result is kept for the caller and does not decide whether the flags are raised.
    const bool changed = inProperty->SetValue(*inValue);
    gStripLatencyDirty = true;
    gDelayCompDirty = true;
    return changed;
}

bool DM_SetStripHWInsertIsInCircuitValueBehavior::SetRequestedValue(DM_Property<bool>* inProperty,
                                                                    const bool* inValue)
{
    if (!inProperty->SetValue(*inValue))
        return false;
    gStripLatencyDirty = true;
    gDelayCompDirty = true;
    return true;
}
