// What the value types ask of the console about strips and the effect rack. The console installs
// itself; without one every valid strip counts as available, mono, unlinked and named by its short
// name, no strip drives an output, and every rack slot is empty. The strip questions beyond
// availability and stereo have those answers unless the installed console gives its own.
#pragma once

#include "Mixcore/Public/Model/DM_StripType.h"

class DM_IF_StripQueries
{
public:
    virtual bool StripIsAvailable(DM_StripType inStrip) const = 0;
    virtual bool IsStereo(DM_StripType inStrip) const = 0;
    // One side of a linked pair of mono strips.
    virtual bool HasLinkedPartner(DM_StripType) const { return false; }
    // The user's name when it has one, else the default name.
    virtual Cmn_String GetDisplayName(DM_StripType inStrip) const
    {
        return GetDefaultName(inStrip);
    }
    virtual Cmn_String GetDefaultName(DM_StripType inStrip) const { return inStrip.GetShortName(); }
    // How many outputs the strip's main output side drives.
    virtual int32_t GetNumberAssignedOutputs(DM_StripType, ESide) const { return 0; }

    static DM_IF_StripQueries* sQueries;
    static bool IsAvailable(DM_StripType inStrip)
    {
        return sQueries ? sQueries->StripIsAvailable(inStrip) : inStrip.IsValid();
    }
    static bool IsStereoStrip(DM_StripType inStrip)
    {
        return sQueries && sQueries->IsStereo(inStrip);
    }
    static bool IsLinkedToPartner(DM_StripType inStrip)
    {
        return sQueries && sQueries->HasLinkedPartner(inStrip);
    }

protected:
    ~DM_IF_StripQueries() = default;
};

// The plug-in that a rack slot holds.
struct DM_RackPlugIn
{
    int32_t mInputChannels = 0;
    int32_t mOutputChannels = 0;
    Cmn_String mName;
};

class DM_IF_RackQueries
{
public:
    // False for an empty slot (1-100).
    virtual bool GetPlugIn(int32_t inRackPos, DM_RackPlugIn& outPlugIn) const = 0;
    virtual Cmn_String GetRackSlotName(int32_t inRackPos) const = 0;

    static DM_IF_RackQueries* sRack;
    static bool GetPlugInOf(int32_t inRackPos, DM_RackPlugIn& outPlugIn)
    {
        return sRack && sRack->GetPlugIn(inRackPos, outPlugIn);
    }

protected:
    ~DM_IF_RackQueries() = default;
};
