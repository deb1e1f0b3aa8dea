// The pending update of the surface's channel plug-in mapping: requests gather their sections and
// reasons until the 20 ms tick serves them, and the clients see that one is due.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

// Reasons are OR-ed in, so they build up over several requests until the update is cleared. The
// cast keeps just the low eight bits of the mask: a reason in bit 8 or above would be lost.
void DM_ServerConsole::RequestAvailabilityUpdateAll(int32_t inReasonMask)
{
    mAvailabilityRequest.mReasonMask |= static_cast<uint8_t>(inReasonMask);
    for (bool& part : mAvailabilityRequest.mParts)
        part = true;
    mAvailabilityRequest.mPending = true;
    DM_AvailabilityUpdatePending(*this).RequestSetValue(true);
}

// Takes no reason, so whatever reasons earlier requests left stay as they are; the section is
// marked all the same.
void DM_ServerConsole::RequestAvailabilityUpdatePart1()
{
    mAvailabilityRequest.mParts[0] = true;
    mAvailabilityRequest.mPending = true;
    DM_AvailabilityUpdatePending(*this).RequestSetValue(true);
}

void DM_ServerConsole::RequestAvailabilityUpdatePart2(int32_t inReasonMask)
{
    mAvailabilityRequest.mReasonMask |= static_cast<uint8_t>(inReasonMask);
    mAvailabilityRequest.mParts[1] = true;
    mAvailabilityRequest.mPending = true;
    DM_AvailabilityUpdatePending(*this).RequestSetValue(true);
}

void DM_ServerConsole::RequestAvailabilityUpdatePart3(int32_t inReasonMask)
{
    mAvailabilityRequest.mReasonMask |= static_cast<uint8_t>(inReasonMask);
    mAvailabilityRequest.mParts[2] = true;
    mAvailabilityRequest.mPending = true;
    DM_AvailabilityUpdatePending(*this).RequestSetValue(true);
}

void DM_ServerConsole::ClearAvailabilityUpdate()
{
    // Replacing the whole request drops sections, reasons and pending mark together, so none of
    // them leaks into the next update.
    mAvailabilityRequest = AvailabilityRequest();
    DM_AvailabilityUpdatePending(*this).RequestSetValue(false);
}

void DM_ServerConsole::ServeAvailabilityUpdate()
{
    if (!mAvailabilityRequest.mPending)
        return;
    // The mapping reads its sections and reasons from the request, so the clearing has to come
    // after it.
    UpdateChannelPlugInMapping(mAvailabilityRequest);
    ClearAvailabilityUpdate();
}
