#pragma once

#include "Mixcore/Public/Model/DM_StripType.h"

#include <cstdint>

class DM_PropertyBase;

// The server console's strip-control operations behind request kinds 9 to 12: each changes the
// control on the target strip and, unless told otherwise, the same control on the selected strips
// of its side and on its link partners. inLinkSuspend: the change does not follow links.
class DM_IF_StripControls
{
public:
    virtual bool StepStripControl(bool inApplyToSelection, bool inLinkSuspend,
                                  DM_StripType inStripType, DM_PropertyBase* inControl,
                                  int32_t inControlType, int32_t inSteps) = 0;
    // The others move by the target's difference.
    virtual bool SetStripControlRelative(bool inApplyToSelection, bool inLinkSuspend,
                                         DM_StripType inStripType, DM_PropertyBase* inControl,
                                         int32_t inControlType, int32_t inValue) = 0;
    virtual bool SetStripControlAbsolute(bool inApplyToSelection, bool inLinkSuspend,
                                         DM_StripType inStripType, DM_PropertyBase* inControl,
                                         int32_t inControlType, int32_t inValue) = 0;
    virtual bool SetStripBoolControl(bool inApplyToSelection, bool inLinkSuspend,
                                     DM_StripType inStripType, DM_PropertyBase* inControl,
                                     int32_t inControlType, bool inValue) = 0;

protected:
    ~DM_IF_StripControls() = default;
};
