// The set-value behaviours of the mix buses and the sends into them: a linked aux pair keeps one
// pick-off point and one monitor/effects kind, a matrix or personal-monitor send of a linked pair
// moves its partner, a channel's group assignments keep the group's member list, an aux send
// switched on has its level redrawn, and the group panning modes exclude each other.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

class DM_GroupMasterStrip;
class DM_InputStrip;
class DM_MatrixMasterStrip;
class DM_ServerConsole;
struct DM_MatrixSend;

// Aux pair p's pan following the channels' pan: the rows of input rotaries take their modes
// again, so that a mode that no longer fits the pair is corrected.
class DM_SetAuxBusPairPanFollowsMainPanValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    DM_SetAuxBusPairPanFollowsMainPanValueBehavior(DM_ServerConsole& inConsole, int32_t inPair)
        : mConsole(inConsole), mPair(inPair)
    {
    }
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_ServerConsole& mConsole;
    int32_t mPair;
};

// A setting of aux bus a (0-23) that the other bus of its pair takes while the pair is linked.
template <class T> class DM_SetLinkedAuxBusValueBehavior : public DM_SetValueBehavior<T>
{
public:
    DM_SetLinkedAuxBusValueBehavior(DM_ServerConsole& inConsole, int32_t inAux)
        : mConsole(inConsole), mAux(inAux)
    {
    }
    bool SetRequestedValue(DM_Property<T>* inProperty, const T* inValue) override;

protected:
    // The same setting of another aux bus.
    virtual DM_Property<T>& SettingOf(int32_t inAux) = 0;

    DM_ServerConsole& mConsole;

private:
    int32_t mAux;
};

class DM_SetAuxBusPrePickOffPointValueBehavior : public DM_SetLinkedAuxBusValueBehavior<int32_t>
{
public:
    using DM_SetLinkedAuxBusValueBehavior::DM_SetLinkedAuxBusValueBehavior;

private:
    DM_Property<int32_t>& SettingOf(int32_t inAux) override;
};

class DM_SetAuxBusIsMonitorNotFXValueBehavior : public DM_SetLinkedAuxBusValueBehavior<bool>
{
public:
    using DM_SetLinkedAuxBusValueBehavior::DM_SetLinkedAuxBusValueBehavior;

private:
    DM_Property<bool>& SettingOf(int32_t inAux) override;
};

// An input strip's send switched on: its level is published again (unchanged), so that clients
// redraw it.
class DM_SetAuxIsOnValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    explicit DM_SetAuxIsOnValueBehavior(const DM_PropertyBase& inLevel) : mLevel(inLevel) {}
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    const DM_PropertyBase& mLevel;
};

// An input strip assigned to group g joins the group's members (or leaves them); the delay
// compensation is worked out again on the next tick.
class DM_SetGroupBusIsAssignedValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    DM_SetGroupBusIsAssignedValueBehavior(DM_InputStrip* inInputStrip, DM_GroupMasterStrip& inGroup)
        : mInputStrip(inInputStrip), mGroup(inGroup)
    {
    }
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_InputStrip* mInputStrip;
    DM_GroupMasterStrip& mGroup;
};

// Send s (0-11) of a matrix or personal-monitor strip: the other send of its pair follows while
// the pair is linked, unless the console suspends the mirroring.
class DM_MatrixSendPartner
{
public:
    DM_MatrixSendPartner(DM_ServerConsole& inConsole, DM_MatrixMasterStrip& inStrip, int32_t inSend)
        : mConsole(inConsole), mStrip(inStrip), mSend(inSend)
    {
    }
    // The send that follows now; null when none does.
    DM_MatrixSend* Following() const;

private:
    const DM_ServerConsole& mConsole;
    DM_MatrixMasterStrip& mStrip;
    int32_t mSend;
};

// The partner keeps its offset: it moves by the same difference.
class DM_SetMatrixMasterSendLevelValueBehavior : public DM_SetValueBehavior<int32_t>
{
public:
    DM_SetMatrixMasterSendLevelValueBehavior(DM_ServerConsole& inConsole,
                                             DM_MatrixMasterStrip& inStrip, int32_t inSend)
        : mPartner(inConsole, inStrip, inSend)
    {
    }
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    DM_MatrixSendPartner mPartner;
};

// The partner takes the same switch: the send's on switch, or (inSolo) its solo.
class DM_SetMatrixMasterSendSwitchValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    DM_SetMatrixMasterSendSwitchValueBehavior(DM_ServerConsole& inConsole,
                                              DM_MatrixMasterStrip& inStrip, int32_t inSend,
                                              bool inSolo)
        : mPartner(inConsole, inStrip, inSend), mSolo(inSolo)
    {
    }
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_MatrixSendPartner mPartner;
    bool mSolo;
};
class DM_SetMatrixMasterSendIsOnValueBehavior : public DM_SetMatrixMasterSendSwitchValueBehavior
{
public:
    DM_SetMatrixMasterSendIsOnValueBehavior(DM_ServerConsole& inConsole,
                                            DM_MatrixMasterStrip& inStrip, int32_t inSend)
        : DM_SetMatrixMasterSendSwitchValueBehavior(inConsole, inStrip, inSend, false)
    {
    }
};
class DM_SetMatrixMasterSendIsSoloValueBehavior : public DM_SetMatrixMasterSendSwitchValueBehavior
{
public:
    DM_SetMatrixMasterSendIsSoloValueBehavior(DM_ServerConsole& inConsole,
                                              DM_MatrixMasterStrip& inStrip, int32_t inSend)
        : DM_SetMatrixMasterSendSwitchValueBehavior(inConsole, inStrip, inSend, true)
    {
    }
};

// The console's simple group panning mode, through its operation; true whatever it changed.
class DM_SetIsSimpleGroupPanningModeValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    explicit DM_SetIsSimpleGroupPanningModeValueBehavior(DM_ServerConsole& inConsole)
        : mConsole(inConsole)
    {
    }
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// The group bus-link mode stays off while simple group panning is on.
class DM_SetComplexGroupPanningBusLinkModeOnValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    explicit DM_SetComplexGroupPanningBusLinkModeOnValueBehavior(DM_ServerConsole& inConsole)
        : mConsole(inConsole)
    {
    }
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_ServerConsole& mConsole;
};
