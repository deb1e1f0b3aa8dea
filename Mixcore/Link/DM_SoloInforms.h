// The solo bus and the monitors' sources on the master DSP: every strip's solo (and, in solo in
// place, mute) bit, the solo-mode word of the monitor block, the selection the monitors follow and
// the solo-type flag, rewritten whenever what decides them changes; and the control-surface
// targets, which the monitors' first selection follows.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"
#include "Mixcore/Public/Model/DM_StripType.h"

#include <cstdint>

// On the solo operation type (PFL, AFL, solo in place).
class SoloOperationTypeInformMixEngine final : public DM_ValueChangedBehavior<ESoloOperationType>
{
public:
    void OnValueChanged(DM_Property<ESoloOperationType>*, const ESoloOperationType*) override;
};

// On the input-priority switch: the same rewrite as the operation type's.
class InputPriorityInformMixEngine final : public DM_ValueChangedBehavior<bool>
{
public:
    void OnValueChanged(DM_Property<bool>*, const bool*) override;
};

// On a solo count. With inOnEdgesOnly only a count that becomes 0 or 1 rewrites the solo bits and
// the solo-mode word at inSelectorAddress; the monitors' sources and the solo type always follow.
class SoloCountInformMixEngine final : public DM_ValueChangedBehavior<int32_t>
{
public:
    SoloCountInformMixEngine(uint32_t inSelectorAddress, bool inOnEdgesOnly)
        : mSelectorAddress(inSelectorAddress), mOnEdgesOnly(inOnEdgesOnly)
    {
    }
    void OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue) override;

private:
    uint32_t mSelectorAddress;
    bool mOnEdgesOnly;
};

// On key-listen solo: the solo bits, the solo-mode word and the monitors' sources.
class KeyListenIsSolodInformMixEngine final : public DM_ValueChangedBehavior<bool>
{
public:
    explicit KeyListenIsSolodInformMixEngine(uint32_t inSelectorAddress)
        : mSelectorAddress(inSelectorAddress)
    {
    }
    void OnValueChanged(DM_Property<bool>*, const bool*) override;

private:
    uint32_t mSelectorAddress;
};

// On the mix-to-headphones and 2-track-to-headphones switches: the solo-mode word and the
// monitors' sources.
class MixToMonitorHPInformMixEngine final : public DM_ValueChangedBehavior<bool>
{
public:
    explicit MixToMonitorHPInformMixEngine(uint32_t inSelectorAddress)
        : mSelectorAddress(inSelectorAddress)
    {
    }
    void OnValueChanged(DM_Property<bool>*, const bool*) override;

private:
    uint32_t mSelectorAddress;
};

// On the input target (inSelector true) or the output target: while the target switch picks this
// target, the monitors' sources follow the new strip.
class CSTargetInformMixEngine final : public DM_ValueChangedBehavior<DM_StripType>
{
public:
    explicit CSTargetInformMixEngine(bool inSelector) : mSelector(inSelector) {}
    void OnValueChanged(DM_Property<DM_StripType>*, const DM_StripType* inValue) override;

private:
    bool mSelector;
};

// On the target switch: the monitors' sources follow the targeted strip.
class CSTargetInformMixEngine2 final : public DM_ValueChangedBehavior<bool>
{
public:
    void OnValueChanged(DM_Property<bool>*, const bool*) override;
};
