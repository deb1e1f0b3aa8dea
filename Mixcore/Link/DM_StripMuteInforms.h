// A strip's group memberships and explicit mute on the DSPs: the plain fields of its mute and solo
// state that need no effective-mute rule of their own.
#pragma once

#include "LSCmn/Cmn_SimpleBitMask.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"

#include <cstdint>

class DM_Strip;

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
