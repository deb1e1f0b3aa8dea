// The set-value behaviours of the surface's units (the main unit and its sidecars): each unit's
// fader bank and the modes and flips of its rows of input-strip rotaries, the links that make the
// units follow each other, the FX-return banks and the banking itself.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

class DM_ServerConsole;

// Linking the fader banks puts every unit on the main unit's bank, without FX-return or
// graphic-EQ banks; the GUI is told of each change.
class DM_SetFaderBanksAreLinked : public DM_SetValueBehavior<bool>
{
public:
    explicit DM_SetFaderBanksAreLinked(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// Linking the encoders gives every unit the main unit's rotary flips and modes.
class DM_SetEncodersAreLinked : public DM_SetValueBehavior<bool>
{
public:
    explicit DM_SetEncodersAreLinked(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// A unit's bank, 0 to the banks there are less one; linked banks move together.
class DM_SetFaderBankIndex : public DM_SetValueBehavior<int32_t>
{
public:
    DM_SetFaderBankIndex(DM_ServerConsole& inConsole, int32_t inUnit)
        : mConsole(inConsole), mUnit(inUnit)
    {
    }
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    DM_ServerConsole& mConsole;
    int32_t mUnit;
};

// The FX-return bank shown (0 none, 1 or 2), refused while the banking has no such bank.
class DM_SetFXReturnsInBank : public DM_SetValueBehavior<int32_t>
{
public:
    explicit DM_SetFXReturnsInBank(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// A new banking first brings every unit's bank and the FX-return banks within it.
class DM_SetBankingInfo : public DM_SetValueBehavior<DM_FaderBankingInfo>
{
public:
    explicit DM_SetBankingInfo(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    bool SetRequestedValue(DM_Property<DM_FaderBankingInfo>* inProperty,
                           const DM_FaderBankingInfo* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// A unit's top (or bottom) row of rotaries flipped to its faders: never both rows of a unit, all
// units together while the encoders are linked; the flip alert shows while any row is flipped.
class DM_SetCSInputStripRotaryIsFlipped : public DM_SetValueBehavior<bool>
{
public:
    DM_SetCSInputStripRotaryIsFlipped(DM_ServerConsole& inConsole, bool inTop, int32_t inUnit)
        : mConsole(inConsole), mTop(inTop), mUnit(inUnit)
    {
    }
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_ServerConsole& mConsole;
    bool mTop;
    int32_t mUnit;
};
class DM_SetCSInputStripTopRotaryIsFlipped : public DM_SetCSInputStripRotaryIsFlipped
{
public:
    DM_SetCSInputStripTopRotaryIsFlipped(DM_ServerConsole& inConsole, int32_t inUnit)
        : DM_SetCSInputStripRotaryIsFlipped(inConsole, true, inUnit)
    {
    }
};
class DM_SetCSInputStripBottomRotaryIsFlipped : public DM_SetCSInputStripRotaryIsFlipped
{
public:
    DM_SetCSInputStripBottomRotaryIsFlipped(DM_ServerConsole& inConsole, int32_t inUnit)
        : DM_SetCSInputStripRotaryIsFlipped(inConsole, false, inUnit)
    {
    }
};

// A unit's rotary mode goes through the console's rotary operations (aux modes for the top row),
// on every other unit first while the encoders are linked; the result is the unit's own.
class DM_SetCSInputStripTopRotaryMode : public DM_SetValueBehavior<int32_t>
{
public:
    DM_SetCSInputStripTopRotaryMode(DM_ServerConsole& inConsole, int32_t inUnit)
        : mConsole(inConsole), mUnit(inUnit)
    {
    }
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    DM_ServerConsole& mConsole;
    int32_t mUnit;
};
class DM_SetCSInputStripBottomRotaryMode : public DM_SetValueBehavior<int32_t>
{
public:
    DM_SetCSInputStripBottomRotaryMode(DM_ServerConsole& inConsole, int32_t inUnit)
        : mConsole(inConsole), mUnit(inUnit)
    {
    }
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    DM_ServerConsole& mConsole;
    int32_t mUnit;
};
