// A strip's mute and solo on the DSPs: its effective mute (resync: the DSP's bit becomes the mute
// flag), its solo bit, its explicit mute, and its VCA memberships, which its solo follows.
#pragma once

#include "LSCmn/Cmn_SimpleBitMask.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"

#include <cstdint>

class DM_Strip;
class DM_VCAStrip;

// The strip's VCA mask as a 24-bit field; the strip's solo then follows its VCAs, so the
// behaviours of its solo property run again with its current value.
class VCAGroupMembershipInformMixEngine final
    : public DM_ValueChangedBehavior<Cmn_SimpleBitMask<8, unsigned char>>
{
public:
    VCAGroupMembershipInformMixEngine(DM_Strip* inStrip, uint32_t inAddress)
        : mStrip(inStrip), mAddress(inAddress)
    {
    }
    void OnValueChanged(DM_Property<Cmn_SimpleBitMask<8, unsigned char>>* inProperty,
                        const Cmn_SimpleBitMask<8, unsigned char>* inValue) override;

private:
    DM_Strip* mStrip;
    uint32_t mAddress;
};

// On a strip's mute flag: the strip's effective mute into its mute bit and the copy the DSP that
// processes the strip reads. On a resync the DSP's bit becomes the mute flag.
class MuteBoolInformMixEngine : public DM_ValueChangedBehavior<bool>
{
public:
    MuteBoolInformMixEngine(DM_Strip* inStrip, uint32_t inMuteBit)
        : mStrip(inStrip), mMuteBit(inMuteBit)
    {
    }
    void OnValueChanged(DM_Property<bool>* inProperty, const bool* inValue) override;

protected:
    virtual void Write() const;

    DM_Strip* mStrip;
    uint32_t mMuteBit;
};

// A VCA's mute also changes, in solo in place, the effective mute of every input strip.
class VCAMuteBoolInformMixEngine final : public MuteBoolInformMixEngine
{
public:
    using MuteBoolInformMixEngine::MuteBoolInformMixEngine;

private:
    void Write() const override;
};

// On a strip's solo: its effective mute (the solo of one strip can mute others in solo in place),
// then its solo bit.
class SoloBoolInformMixEngine : public DM_ValueChangedBehavior<bool>
{
public:
    SoloBoolInformMixEngine(DM_Strip* inStrip, uint32_t inMuteBit, uint32_t inSoloBit)
        : mStrip(inStrip), mMuteBit(inMuteBit), mSoloBit(inSoloBit)
    {
    }
    void OnValueChanged(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_Strip* mStrip;
    uint32_t mMuteBit;
    uint32_t mSoloBit;
};

// On a strip's solo-safe switch: the same writes.
class SoloSafeBoolInformMixEngine final : public SoloBoolInformMixEngine
{
public:
    using SoloBoolInformMixEngine::SoloBoolInformMixEngine;
};

// Writes the online value of the strip's explicit mute as one bit; on a resync the bit the DSP
// holds becomes the explicit mute.
class ExplicitMuteBoolInformMixEngine final : public DM_ValueChangedBehavior<bool>
{
public:
    ExplicitMuteBoolInformMixEngine(DM_Strip* inStrip, uint32_t inBit)
        : mStrip(inStrip), mBit(inBit)
    {
    }
    void OnValueChanged(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_Strip* mStrip;
    uint32_t mBit;
};

// A VCA's gain at inAddress (copied to every processing DSP) and its mute at inAddress + 27, both
// attached and primed.
void InstallVCAInforms(DM_VCAStrip* inVCA, uint32_t inAddress);
