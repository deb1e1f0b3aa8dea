#include "Mixcore/Link/DM_InformLink.h"

bool gResyncWithMixEngine = false;
bool gStripLatencyDirty = false;
bool gDelayCompDirty = false;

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
