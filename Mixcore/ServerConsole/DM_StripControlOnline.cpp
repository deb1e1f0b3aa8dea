/*
 * Forwards three strip-control requests to the console, each under a scope object built from the
 * online flag. The scope is created before the request and destroyed only after the result is
 * computed, so it covers the whole call and the console's answer comes back unchanged. Targets,
 * steps and values pass through untouched.
 */
#include "Mixcore/ServerConsole/DM_StripControlOnline.h"

#include "Mixcore/Public/DM_PropertySystem/DM_PropertyBase.h"

bool DM_StepStripControlOnline(DM_IF_StripControls& inConsole, bool inApplyToSelection,
                               bool inLinkSuspend, DM_StripType inStripType,
                               DM_PropertyBase* inControl, int32_t inControlType, int32_t inSteps,
                               bool inOnline)
{
    // It has to be a named object: a temporary would be destroyed at the end of this statement,
    // and the request below would run outside the scope.
    DM_ForceOnlineScope online(inOnline);
    return inConsole.StepStripControl(inApplyToSelection, inLinkSuspend, inStripType, inControl,
                                      inControlType, inSteps);
}

bool DM_SetStripControlRelativeOnline(DM_IF_StripControls& inConsole, bool inApplyToSelection,
                                      bool inLinkSuspend, DM_StripType inStripType,
                                      DM_PropertyBase* inControl, int32_t inControlType,
                                      int32_t inValue, bool inOnline)
{
    DM_ForceOnlineScope online(inOnline);
    return inConsole.SetStripControlRelative(inApplyToSelection, inLinkSuspend, inStripType,
                                             inControl, inControlType, inValue);
}

bool DM_SetStripControlAbsoluteOnline(DM_IF_StripControls& inConsole, bool inApplyToSelection,
                                      bool inLinkSuspend, DM_StripType inStripType,
                                      DM_PropertyBase* inControl, int32_t inControlType,
                                      int32_t inValue, bool inOnline)
{
    DM_ForceOnlineScope online(inOnline);
    return inConsole.SetStripControlAbsolute(inApplyToSelection, inLinkSuspend, inStripType,
                                             inControl, inControlType, inValue);
}
