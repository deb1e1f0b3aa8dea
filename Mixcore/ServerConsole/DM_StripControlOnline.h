// The server console's step, relative and absolute strip-control operations with an online flag,
// for callers (scripts) that edit the live values while a snapshot preview is on: with the flag
// set during preview mode 2 the call runs in mode 1, so the change goes to the online copies, and
// the mode goes back to 2 afterwards unless the call changed it.
#pragma once

#include "Mixcore/ServerConsole/Interfaces/DM_IF_StripControls.h"

bool DM_StepStripControlOnline(DM_IF_StripControls& inConsole, bool inApplyToSelection,
                               bool inLinkSuspend, DM_StripType inStripType,
                               DM_PropertyBase* inControl, int32_t inControlType, int32_t inSteps,
                               bool inOnline);
bool DM_SetStripControlRelativeOnline(DM_IF_StripControls& inConsole, bool inApplyToSelection,
                                      bool inLinkSuspend, DM_StripType inStripType,
                                      DM_PropertyBase* inControl, int32_t inControlType,
                                      int32_t inValue, bool inOnline);
bool DM_SetStripControlAbsoluteOnline(DM_IF_StripControls& inConsole, bool inApplyToSelection,
                                      bool inLinkSuspend, DM_StripType inStripType,
                                      DM_PropertyBase* inControl, int32_t inControlType,
                                      int32_t inValue, bool inOnline);
