// Holds a bool property at a value for a scope: requests the value at its start and the value the
// property had before at its end, each through the property's set-value behaviour when it has one.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

class DM_ScopedBoolRequest
{
public:
    DM_ScopedBoolRequest(DM_Property<bool>& inProperty, bool inValue)
        : mProperty(inProperty), mPrevious(inProperty.GetValue())
    {
        mProperty.RequestSetValue(inValue);
    }
    ~DM_ScopedBoolRequest() { mProperty.RequestSetValue(mPrevious); }
    DM_ScopedBoolRequest(const DM_ScopedBoolRequest&) = delete;
    DM_ScopedBoolRequest& operator=(const DM_ScopedBoolRequest&) = delete;

private:
    DM_Property<bool>& mProperty;
    const bool mPrevious;
};
