// The set-value behaviours of the VCAs: a strip's membership keeps the VCAs' member lists, a VCA's
// mute mutes its members, and a VCA's solo reaches its members, which the console counts.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

class DM_AudioStrip;
class DM_ServerConsole;
class DM_VCAStrip;

// The strip joins the VCAs of its new membership and leaves the others.
class DM_SetStripVCAMembershipValueBehavior
    : public DM_SetValueBehavior<Cmn_SimpleBitMask<8, unsigned char>>
{
public:
    DM_SetStripVCAMembershipValueBehavior(DM_ServerConsole& inConsole, DM_AudioStrip& inStrip)
        : mConsole(inConsole), mStrip(inStrip)
    {
    }
    bool SetRequestedValue(DM_Property<Cmn_SimpleBitMask<8, unsigned char>>* inProperty,
                           const Cmn_SimpleBitMask<8, unsigned char>* inValue) override;

private:
    DM_ServerConsole& mConsole;
    DM_AudioStrip& mStrip;
};

// Muting VCA v (0-7) mutes each member explicitly; not while a show loads or a preview is shown.
class DM_SetVCAMuteBehavior : public DM_SetValueBehavior<bool>
{
public:
    DM_SetVCAMuteBehavior(DM_ServerConsole& inConsole, int32_t inVCA)
        : mConsole(inConsole), mVCA(inVCA)
    {
    }
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_ServerConsole& mConsole;
    int32_t mVCA;
};

// The VCA's solo: its members work out whether a VCA solos them.
class DM_SetVCAStripSoloValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    explicit DM_SetVCAStripSoloValueBehavior(DM_VCAStrip& inVCA) : mVCA(inVCA) {}
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_VCAStrip& mVCA;
};

// An input strip soloed by a VCA counts on the console's count of such strips.
class DM_SetInputStripSoloDueToVCAValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    explicit DM_SetInputStripSoloDueToVCAValueBehavior(DM_ServerConsole& inConsole)
        : mConsole(inConsole)
    {
    }
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_ServerConsole& mConsole;
};
