// The mix engine's updater of the stage I/O hub's programmable logic, as the firmware update run
// of the data model drives it, and the callback through which it reports its progress.
#pragma once

#include "LSCmn/Cmn_String.h"

class CME_ProgressCallback
{
public:
    virtual ~CME_ProgressCallback() = default;
    // A text for the user about the step the update is at.
    virtual void Progress(const Cmn_String& inMessage) = 0;
};

class CME_IF_HubUpdater
{
public:
    virtual ~CME_IF_HubUpdater() = default;
    // Whether the hub answers with a programmable device.
    virtual bool FindsProgrammableDevice() = 0;
    // Programs the device; an empty text on success, else what failed.
    virtual Cmn_String Update(CME_ProgressCallback& inProgress) = 0;
};

// The updater of a machine without stage hubs: no hub answers.
CME_IF_HubUpdater& CME_GetStandAloneHubUpdater();
