// The set-value behaviours of the graphic EQs and of the input strips' EQ type. An output strip's
// assignment and the EQs' owners agree both ways (each EQ serves one strip side); a mono strip of a
// linked pair gives its partner the EQ next to its own; the EQs of a stereo strip or linked pair
// keep alike; an input strip carries its EQ settings across when it changes EQ type.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

class DM_31BandEQ;
class DM_AudioMasterStrip;
class DM_InputStrip;
class DM_ServerConsole;

// The EQs assigned to an output strip (left in the high half, right in the low half): taking an
// EQ takes it from its previous owner, releasing one frees it. The result is whether any EQ's
// owner changed.
class DM_Set31BandEQsAssignedValueBehavior : public DM_SetValueBehavior<DM_31BandEQsAssigned>
{
public:
    DM_Set31BandEQsAssignedValueBehavior(DM_ServerConsole& inConsole, DM_AudioMasterStrip& inStrip)
        : mConsole(inConsole), mStrip(inStrip)
    {
    }
    bool SetRequestedValue(DM_Property<DM_31BandEQsAssigned>* inProperty,
                           const DM_31BandEQsAssigned* inValue) override;

private:
    // The EQ for the partner of a mono strip in a linked pair that takes inLeftEQ: the other of
    // the EQ pair n, n + 1 (n odd); 0 past the console's EQs.
    static int32_t ChoosePartnerEQ(int32_t inLeftEQ, bool inIsFirstSide);
    // One side: the EQ it held goes, the one asked for comes. ioChanged: an owner changed.
    void ChangeSide(bool inLeftSide, int32_t inOldEQ, int32_t inNewEQ, bool& ioChanged);
    // The EQ serves the side of this strip from now on.
    void Take(int32_t inEQNum, DM_StripTypeAndSide inSide, bool& ioChanged);
    // The EQ's owner, and the owner of the EQ that keeps alike with it, give up every EQ they
    // hold.
    void Release(int32_t inEQNum);
    DM_StripTypeAndSide SideOfStrip(bool inLeftSide) const;

    DM_ServerConsole& mConsole;
    DM_AudioMasterStrip& mStrip;
};

// A setting of graphic EQ n (1-24) that the EQ keeping alike with it takes too.
template <class T> class DM_Set31BandEQSettingValueBehavior : public DM_SetValueBehavior<T>
{
public:
    DM_Set31BandEQSettingValueBehavior(DM_ServerConsole& inConsole, int32_t inEQNum)
        : mConsole(inConsole), mEQNum(inEQNum)
    {
    }
    bool SetRequestedValue(DM_Property<T>* inProperty, const T* inValue) override;

protected:
    // The same setting of another EQ.
    virtual DM_Property<T>& SettingOf(DM_31BandEQ& inEQ) const = 0;

private:
    DM_ServerConsole& mConsole;
    int32_t mEQNum;
};

class DM_Set31BandEQInCircuitChangeValueBehavior : public DM_Set31BandEQSettingValueBehavior<bool>
{
public:
    using DM_Set31BandEQSettingValueBehavior::DM_Set31BandEQSettingValueBehavior;

private:
    DM_Property<bool>& SettingOf(DM_31BandEQ& inEQ) const override;
};

class DM_Set31BandEQOutputTrimChangeValueBehavior
    : public DM_Set31BandEQSettingValueBehavior<int32_t>
{
public:
    using DM_Set31BandEQSettingValueBehavior::DM_Set31BandEQSettingValueBehavior;

private:
    DM_Property<int32_t>& SettingOf(DM_31BandEQ& inEQ) const override;
};

// The gain of band b (1-31).
class DM_Set31BandEQGainChangeValueBehavior : public DM_Set31BandEQSettingValueBehavior<int32_t>
{
public:
    DM_Set31BandEQGainChangeValueBehavior(DM_ServerConsole& inConsole, int32_t inEQNum,
                                          int32_t inBand)
        : DM_Set31BandEQSettingValueBehavior(inConsole, inEQNum), mBand(inBand)
    {
    }

private:
    DM_Property<int32_t>& SettingOf(DM_31BandEQ& inEQ) const override;

    int32_t mBand;
};

// The graphic-EQ bank the control surface shows (0 none): only while an output strip is targeted.
class DM_SetCS31BandEQBankUnderControl : public DM_SetValueBehavior<int32_t>
{
public:
    explicit DM_SetCS31BandEQBankUnderControl(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// An input strip's EQ type, standard or analog-modelled: the new type's bands are requested the
// old type's settings first, so the bands' own behaviours decide what they take.
class DM_SetEQIsAnalogType : public DM_SetValueBehavior<bool>
{
public:
    explicit DM_SetEQIsAnalogType(DM_InputStrip& inStrip) : mStrip(inStrip) {}
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_InputStrip& mStrip;
};
