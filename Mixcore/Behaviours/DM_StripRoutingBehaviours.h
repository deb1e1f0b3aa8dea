// The set-value behaviours of what routes audio into, through and out of a strip: its physical
// inputs, the rack slot that feeds an input strip, its four plug-in inserts and its hardware
// insert, and the console's output assignment command. They keep a physical output with one owner,
// a rack slot's patch and the strip settings that mirror it alike, and the surface's view of the
// targeted strip's inserts up to date; and the start-up's default patching of the stage inputs.
#pragma once

#include "Mixcore/Public/Strips/DM_Strip.h"

class DM_InputStrip;
class DM_ServerConsole;

// A behaviour on one of a strip's four plug-in inserts (inIndex 0-3).
class DM_StripSWInsertBehavior : public DM_SetValueBehavior<int32_t>
{
public:
    DM_StripSWInsertBehavior(DM_ServerConsole& inConsole, DM_AudioStrip& inStrip, int32_t inIndex)
        : mConsole(inConsole), mStrip(inStrip), mIndex(inIndex)
    {
    }

protected:
    DM_ServerConsole& mConsole;
    DM_AudioStrip& mStrip;
    int32_t mIndex;
};

// Insert k's set property: a write-only request to put the plug-in of rack slot n into the insert.
// The slot that was there is unpatched and slot n patched as the insert; the patches' own
// behaviours bring the insert's slot property into line. Never stored; true.
class DM_SetStripSWInsertSetValueBehavior : public DM_StripSWInsertBehavior
{
public:
    using DM_StripSWInsertBehavior::DM_StripSWInsertBehavior;
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;
};

// Insert k's slot property: the rack slot now in the insert. A plug-in leaving the insert stops
// serving as the strip's mapped processor; while the strip is the one the surface shows, a new
// plug-in becomes its last accessed insert and the surface's mapping is worked out again.
class DM_SetStripSWInsertValueBehavior : public DM_StripSWInsertBehavior
{
public:
    using DM_StripSWInsertBehavior::DM_StripSWInsertBehavior;
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;
};

// The strip's last accessed insert: while the strip is the one the surface shows, the insert
// section's mapping is worked out again and the rack shows the insert's plug-in.
class DM_SetStripSWInsertLastAccessedValueBehavior : public DM_SetValueBehavior<EInsertSlot>
{
public:
    DM_SetStripSWInsertLastAccessedValueBehavior(DM_ServerConsole& inConsole, DM_StripType inStrip)
        : mConsole(inConsole), mStrip(inStrip)
    {
    }
    bool SetRequestedValue(DM_Property<EInsertSlot>* inProperty,
                           const EInsertSlot* inValue) override;

private:
    DM_ServerConsole& mConsole;
    DM_StripType mStrip;
};

// The hardware insert of one side: the output it sent to is released, the new one assigned to the
// insert; the strip delays and the delay compensation are worked out again on the next tick.
class DM_SetStripHWInsertSetValueBehavior : public DM_SetValueBehavior<DM_PatchBayIO>
{
public:
    DM_SetStripHWInsertSetValueBehavior(DM_ServerConsole& inConsole, DM_AudioStrip& inStrip,
                                        bool inIsLeftSide)
        : mConsole(inConsole), mStrip(inStrip), mIsLeftSide(inIsLeftSide)
    {
    }
    bool SetRequestedValue(DM_Property<DM_PatchBayIO>* inProperty,
                           const DM_PatchBayIO* inValue) override;

private:
    DM_ServerConsole& mConsole;
    DM_AudioStrip& mStrip;
    bool mIsLeftSide;
};

// Input A (inFirst) or B of an input strip: only inputs, B only on a stereo strip; a physical
// input replaces the plug-in that fed the strip.
class DM_SetStripInputValueBehavior : public DM_SetValueBehavior<DM_PatchBayIO>
{
public:
    DM_SetStripInputValueBehavior(DM_ServerConsole& inConsole, DM_InputStrip& inStrip, bool inFirst)
        : mConsole(inConsole), mStrip(inStrip), mFirst(inFirst)
    {
    }
    bool SetRequestedValue(DM_Property<DM_PatchBayIO>* inProperty,
                           const DM_PatchBayIO* inValue) override;

private:
    DM_ServerConsole& mConsole;
    DM_InputStrip& mStrip;
    bool mFirst;
};

// The rack slot that feeds an input strip: a plug-in replaces both physical inputs.
class DM_SetStripFXInputSourceRackPosValueBehavior : public DM_SetValueBehavior<int32_t>
{
public:
    DM_SetStripFXInputSourceRackPosValueBehavior(DM_ServerConsole& inConsole,
                                                 DM_InputStrip& inStrip)
        : mConsole(inConsole), mStrip(inStrip)
    {
    }
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    DM_ServerConsole& mConsole;
    DM_InputStrip& mStrip;
};

// The console's output assignment command: the output goes to a side of a strip's main or direct
// out, or to the monitor bus of a side; the command is kept so that clients see the last one.
// False whatever it did: the assignments property tells the clients.
class DM_SetStripOutputAssignValueBehavior : public DM_SetValueBehavior<DM_StripOutputAssignCommand>
{
public:
    explicit DM_SetStripOutputAssignValueBehavior(DM_ServerConsole& inConsole) : mConsole(inConsole)
    {
    }
    bool SetRequestedValue(DM_Property<DM_StripOutputAssignCommand>* inProperty,
                           const DM_StripOutputAssignCommand* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// A console started with its defaults: the stage inputs of groups 1 and 2 in order onto the
// channels (a stereo channel takes two), each channel so patched with its fader at -1440 and on
// the main left/right bus, and every FX return on that bus. Without stage inputs nothing changes.
void DM_ApplyDefaultInputPatching(DM_ServerConsole& inConsole);
