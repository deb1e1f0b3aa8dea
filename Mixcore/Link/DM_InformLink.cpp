/*
 * Holds the link's shared flags and a nesting mark, so that during a resync only the outermost
 * inform scope asks to read back.
 */
#include "Mixcore/Link/DM_InformLink.h"

bool gResyncWithMixEngine = false;
std::atomic<bool> gStripLatencyDirty{true};
std::atomic<bool> gDelayCompDirty{true};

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
