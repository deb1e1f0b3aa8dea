// What the value types ask of the console about strips. The console installs itself; without one
// every valid strip counts as available and mono.
#pragma once

#include "Mixcore/Public/DM_StripType.h"

class DM_IF_StripQueries
{
public:
    virtual bool StripIsAvailable(DM_StripType inStrip) const = 0;
    virtual bool IsStereo(DM_StripType inStrip) const = 0;

    static DM_IF_StripQueries* sQueries;
    static bool IsAvailable(DM_StripType inStrip)
    {
        return sQueries ? sQueries->StripIsAvailable(inStrip) : inStrip.IsValid();
    }
    static bool IsStereoStrip(DM_StripType inStrip)
    {
        return sQueries && sQueries->IsStereo(inStrip);
    }

protected:
    ~DM_IF_StripQueries() = default;
};
