// The set-value behaviours of the effect pages through which the control surface edits a plug-in:
// each hands its request on to the effect side's page observer and keeps its own value. A target
// request asks the observer for a slot and page, a control's set and offset requests change the
// control, its default request resets it.
#pragma once

#include "Mixcore/FXMgr/FX_IF_EffectManager.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"

#include <cstdint>

class FX_IF_EffectPageObserver;

// The pages the data model watches, in the order of the rack's observers: the main controls, the
// EQ, the compressor and the gate the console's pages show, and the page of a plug-in's first
// control.
constexpr uint32_t DM_FourCharacterCode(const char (&inCode)[5])
{
    return uint32_t(uint8_t(inCode[0])) << 24 | uint32_t(uint8_t(inCode[1])) << 16 |
           uint32_t(uint8_t(inCode[2])) << 8 | uint32_t(uint8_t(inCode[3]));
}
static_assert(DM_FourCharacterCode("PcTL") == 0x5063544C);
inline constexpr FX_EffectPageSpec cDM_EffectPageSpecs[] = {
    {DM_FourCharacterCode("PcTL"), {16, 6, 31, 0}},
    {DM_FourCharacterCode("HvEQ"), {36, 31, 31, 2}},
    {DM_FourCharacterCode("HvCP"), {19, 31, 31, 1}},
    {DM_FourCharacterCode("HvGT"), {20, 31, 31, 3}},
    cFX_SingleControlPageSpec};
static_assert(cFX_SingleControlPageSpec.mTypeID == DM_FourCharacterCode("PgTL"));

// Bits 16-23 the rack slot, bits 8-15 the page; bit 15 set asks for the page last shown there.
class DM_SetObservedTargetPageValueBehavior : public DM_SetValueBehavior<DM_TargetEffectPage>
{
public:
    explicit DM_SetObservedTargetPageValueBehavior(FX_IF_EffectPageObserver& inObserver)
        : mObserver(inObserver)
    {
    }
    bool SetRequestedValue(DM_Property<DM_TargetEffectPage>* inProperty,
                           const DM_TargetEffectPage* inValue) override;

private:
    FX_IF_EffectPageObserver& mObserver;
};

// Control n (from 1) set to the requested value (absolute) or moved by it (offset).
class DM_SetObservedCtlValueBehavior : public DM_SetValueBehavior<int32_t>
{
public:
    DM_SetObservedCtlValueBehavior(FX_IF_EffectPageObserver& inObserver, int32_t inControl,
                                   bool inAbsolute)
        : mObserver(inObserver), mControl(inControl), mAbsolute(inAbsolute)
    {
    }
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    FX_IF_EffectPageObserver& mObserver;
    int32_t mControl;
    bool mAbsolute;
};

// Control n reset to its default, whatever was requested.
class DM_DefaultObservedCtlValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    DM_DefaultObservedCtlValueBehavior(FX_IF_EffectPageObserver& inObserver, int32_t inControl)
        : mObserver(inObserver), mControl(inControl)
    {
    }
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    FX_IF_EffectPageObserver& mObserver;
    int32_t mControl;
};
