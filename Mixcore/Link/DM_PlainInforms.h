// The inform behaviours that write their property's value, already in the DSP's units, into one
// field of an image: bools as one bit, longs as 24 or 12 bits (two's complement, cut to the
// width), group masks zero-extended to 24 bits, and the pick-off points through their DSP codes.
#pragma once

#include "LSCmn/Cmn_SimpleBitMask.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"

#include <cstdint>

using DM_GroupMask = Cmn_SimpleBitMask<8, unsigned char>;

class BoolInformMixEngine : public DM_ValueChangedBehavior<bool>
{
public:
    explicit BoolInformMixEngine(uint32_t inAddress) : mAddress(inAddress) {}
    void OnValueChanged(DM_Property<bool>* inProperty, const bool* inValue) override;

protected:
    uint32_t mAddress;
};

class SInt32InformMixEngine : public DM_ValueChangedBehavior<int32_t>
{
public:
    explicit SInt32InformMixEngine(uint32_t inAddress) : mAddress(inAddress) {}
    void OnValueChanged(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

protected:
    uint32_t mAddress;
};

class SInt12InformMixEngine : public DM_ValueChangedBehavior<int32_t>
{
public:
    explicit SInt12InformMixEngine(uint32_t inAddress) : mAddress(inAddress) {}
    void OnValueChanged(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    uint32_t mAddress;
};

// A bus assignment or pick-off switch: besides its bit, it changes the buses' delay compensation.
class DelayCompBoolInformMixEngine : public BoolInformMixEngine
{
public:
    using BoolInformMixEngine::BoolInformMixEngine;
    void OnValueChanged(DM_Property<bool>* inProperty, const bool* inValue) override;
};

class MainLRBusIsAssignedInformMixEngine final : public DelayCompBoolInformMixEngine
{
public:
    using DelayCompBoolInformMixEngine::DelayCompBoolInformMixEngine;
};
class MainCMBusIsAssignedInformMixEngine final : public DelayCompBoolInformMixEngine
{
public:
    using DelayCompBoolInformMixEngine::DelayCompBoolInformMixEngine;
};
class MasterInsertsArePreFaderInformMixEngine final : public DelayCompBoolInformMixEngine
{
public:
    using DelayCompBoolInformMixEngine::DelayCompBoolInformMixEngine;
};
class AuxSideIsPreFaderInformMixEngine final : public DelayCompBoolInformMixEngine
{
public:
    using DelayCompBoolInformMixEngine::DelayCompBoolInformMixEngine;
};
class AuxSideIsOnInformMixEngine final : public DelayCompBoolInformMixEngine
{
public:
    using DelayCompBoolInformMixEngine::DelayCompBoolInformMixEngine;
};

// The flag is the linker's own; the write is the plain one.
class MtxZKAlignmentInformMixEngine final : public SInt32InformMixEngine
{
public:
    MtxZKAlignmentInformMixEngine(uint32_t inAddress, uint32_t inFlag)
        : SInt32InformMixEngine(inAddress), mFlag(inFlag)
    {
    }
    uint32_t GetFlag() const { return mFlag; }

private:
    uint32_t mFlag;
};

class AuxBusPrePickoffPointInformMixEngine final : public SInt32InformMixEngine
{
public:
    using SInt32InformMixEngine::SInt32InformMixEngine;
    void OnValueChanged(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;
};

class MuteGroupMembershipInformMixEngine final : public DM_ValueChangedBehavior<DM_GroupMask>
{
public:
    explicit MuteGroupMembershipInformMixEngine(uint32_t inAddress) : mAddress(inAddress) {}
    void OnValueChanged(DM_Property<DM_GroupMask>* inProperty,
                        const DM_GroupMask* inValue) override;

private:
    uint32_t mAddress;
};

// The states of the eight mute groups; on a resync the DSP's states become the property's.
class MuteGroupStateInformMixEngineResync final : public DM_ValueChangedBehavior<DM_GroupMask>
{
public:
    explicit MuteGroupStateInformMixEngineResync(uint32_t inAddress) : mAddress(inAddress) {}
    void OnValueChanged(DM_Property<DM_GroupMask>* inProperty,
                        const DM_GroupMask* inValue) override;

private:
    uint32_t mAddress;
};

// A strip's direct-out pick-off 0, 1 or 2, written as is.
class DirectOutPickOffInformMixEngine final : public SInt32InformMixEngine
{
public:
    using SInt32InformMixEngine::SInt32InformMixEngine;
    void OnValueChanged(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;
};

// A master's direct-out pick-off 0, 3, 4 or 5, written as the DSP's codes 0 to 3.
class MasterDirectOutPickOffInformMixEngine final : public SInt32InformMixEngine
{
public:
    using SInt32InformMixEngine::SInt32InformMixEngine;
    void OnValueChanged(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;
};
