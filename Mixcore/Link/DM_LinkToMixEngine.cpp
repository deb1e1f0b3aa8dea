#include "Mixcore/Link/DM_LinkToMixEngine.h"

#include "Mixcore/Link/DM_LinkHelpers.h"

bool gResyncWithMixEngine = false;
std::atomic<bool> gStripLatencyDirty{true};
std::atomic<bool> gDelayCompDirty{true};
std::atomic<bool> gMonoStereoDirty{false};
std::atomic<bool> gTargetMetersDirty{false};

namespace
{
bool sInsideInform = false;
} // namespace

DM_InformScope::DM_InformScope() : mWasInside(sInsideInform)
{
    sInsideInform = true;
}

DM_InformScope::~DM_InformScope()
{
    sInsideInform = mWasInside;
}

bool DM_InformScope::ShouldReadBack() const
{
    return gResyncWithMixEngine && !mWasInside;
}

void ResendOnlineBehaviors(DM_PropertyBase& inProperty)
{
    // The property applies the rule of which chains run, and with which copy, in each preview
    // mode.
    inProperty.NotifyBehaviors();
}
