// The inform behaviours of gains that the processing DSPs read straight from their own image (a
// strip's fader, an output DSP's gain): each writes its master-image field and copies the whole
// word to the same offset of the DSP that uses it, for low latency. On a resync they read the
// master field back into the property instead.
#pragma once

#include "Mixcore/MixEngine/Source/CME_WordCopies.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"

#include <cstdint>

class SInt32InformChannelResyncLowLatency final : public DM_ValueChangedBehavior<int32_t>
{
public:
    // inStripBase: the strip's 960-bit block in the master image, whose physical index holds the
    // DSP input channel the strip is mapped to (-1 when none).
    SInt32InformChannelResyncLowLatency(uint32_t inAddress, uint32_t inStripBase,
                                        bool inIsEffectReturn)
        : mAddress(inAddress), mStripBase(inStripBase), mIsEffectReturn(inIsEffectReturn)
    {
    }
    void OnValueChanged(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    void Write(int32_t inValue) const;

    uint32_t mAddress;
    uint32_t mStripBase;
    bool mIsEffectReturn;
};

class SInt32InformOutputDSPResyncLowLatency final : public DM_ValueChangedBehavior<int32_t>
{
public:
    explicit SInt32InformOutputDSPResyncLowLatency(uint32_t inAddress) : mAddress(inAddress) {}
    void OnValueChanged(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    uint32_t mAddress;
};

// A VCA's gain, which every processing DSP applies to the strips it carries.
class SInt32InformVCAGain final : public DM_ValueChangedBehavior<int32_t>
{
public:
    explicit SInt32InformVCAGain(uint32_t inAddress) : mAddress(inAddress) {}
    void OnValueChanged(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    uint32_t mAddress;
};

// Suspends the DSPs' parameter smoothing (bit 108,977 of the master image). When it turns on, the
// word is fetched back from the master DSP first, so that the copies carry what it holds.
class SuspendSmoothingInformMixEngine final : public DM_ValueChangedBehavior<bool>
{
public:
    void OnValueChanged(DM_Property<bool>* inProperty, const bool* inValue) override;
};

// On the pan centre percentage: the pan laws built again for it and loaded into every channel DSP
// of the configuration that is built, then into the first output DSP's image. The effect-return
// DSPs keep the laws they started with.
class PanCenterPercentInformMixEngine final : public DM_ValueChangedBehavior<int32_t>
{
public:
    void OnValueChanged(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;
};
