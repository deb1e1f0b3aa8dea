// Strip modifiers: one requested control change (which control, and the rule that turns the request
// into a new value), built on the stack for one strip-control request so that the console's apply
// pass can make the same change on several strips: the target, the other selected strips of its
// side and its link partners. The pass asks the modifier how far the change spreads, then applies
// it to each strip it reaches and last to the target. Every change is a requested property change,
// so behaviours, the mix-engine link and the clients follow it.
#pragma once

#include "Mixcore/Public/Strips/DM_StripControlTypes.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <cstdint>

class DM_Control;

// The 64-bit sum clamped to the signed 32-bit range.
int32_t DM_SaturatingAdd(int64_t inA, int64_t inB);

constexpr int32_t cNumberMatrixSourceSends = 12;

class DM_ServerConsole::StripModifier
{
public:
    virtual ~StripModifier() = default;
    // Makes the change on one strip; inOwn: the target strip, whose own control the request named.
    // False when the strip lacks the control or the change was refused.
    virtual bool Apply(DM_ServerConsole& inConsole, DM_StripType inStrip, bool inOwn) = 0;
    // The pass leaves out the strips whose fader a user holds.
    virtual bool SkipsHeldFaders() const = 0;
    // The change may reach strips other than the target.
    virtual bool ReachesOtherStrips() const = 0;
    // On this strip the change follows links.
    virtual bool FollowsLinksOn(DM_StripType inStrip) const = 0;
};

// A change of an integer control.
class ContinuousStripModifier : public DM_ServerConsole::StripModifier
{
public:
    ContinuousStripModifier(DM_Control* inControl, int32_t inControlType)
        : mControl(inControl), mControlType(inControlType)
    {
    }
    bool Apply(DM_ServerConsole& inConsole, DM_StripType inStrip, bool inOwn) override;
    bool SkipsHeldFaders() const override;
    bool ReachesOtherStrips() const override { return true; }
    bool FollowsLinksOn(DM_StripType inStrip) const override;
    // The value rule on one control found.
    virtual bool ChangeControl(DM_Control& inControl) = 0;

private:
    DM_Control* mControl;
    int32_t mControlType;
};

// Moves each control by the same number of value units.
class RelativeFromAbsIntStripModifier : public ContinuousStripModifier
{
public:
    RelativeFromAbsIntStripModifier(DM_Control* inControl, int32_t inControlType, int64_t inOffset)
        : ContinuousStripModifier(inControl, inControlType), mOffset(inOffset)
    {
    }
    bool ChangeControl(DM_Control& inControl) override;

private:
    int64_t mOffset;
};

// Moves each control by the same distance of travel, whatever its unit.
class RelativeFromExtIntStripModifier : public ContinuousStripModifier
{
public:
    RelativeFromExtIntStripModifier(DM_Control* inControl, int32_t inControlType, int64_t inOffset)
        : ContinuousStripModifier(inControl, inControlType), mOffset(inOffset)
    {
    }
    bool ChangeControl(DM_Control& inControl) override;

private:
    int64_t mOffset;
};

// Sets each control to one value.
class AbsoluteFromAbsIntStripModifier : public ContinuousStripModifier
{
public:
    AbsoluteFromAbsIntStripModifier(DM_Control* inControl, int32_t inControlType, int32_t inValue)
        : ContinuousStripModifier(inControl, inControlType), mValue(inValue)
    {
    }
    bool ChangeControl(DM_Control& inControl) override;

private:
    int32_t mValue;
};

// Switches an on/off control.
class BoolStripModifier : public DM_ServerConsole::StripModifier
{
public:
    BoolStripModifier(DM_Property<bool>* inControl, int32_t inControlType, bool inValue)
        : mControl(inControl), mControlType(inControlType), mValue(inValue)
    {
    }
    bool Apply(DM_ServerConsole& inConsole, DM_StripType inStrip, bool inOwn) override;
    bool SkipsHeldFaders() const override { return false; }
    // The gain guess stays on its strip.
    bool ReachesOtherStrips() const override { return mControlType != eBoolControlType_GuessGain; }
    bool FollowsLinksOn(DM_StripType inStrip) const override;

private:
    DM_Property<bool>* mControl;
    int32_t mControlType;
    bool mValue;
};

// Switches one source send (0 to 11) of matrix and ZK mix strips; other strips are left alone.
class MatrixSendIsOnStripModifier : public DM_ServerConsole::StripModifier
{
public:
    MatrixSendIsOnStripModifier(int32_t inSendIndex, bool inValue)
        : mSendIndex(inSendIndex), mValue(inValue)
    {
    }
    bool Apply(DM_ServerConsole& inConsole, DM_StripType inStrip, bool inOwn) override;
    bool SkipsHeldFaders() const override { return false; }
    bool ReachesOtherStrips() const override { return true; }
    bool FollowsLinksOn(DM_StripType) const override { return true; }

private:
    int32_t mSendIndex;
    bool mValue;
};
