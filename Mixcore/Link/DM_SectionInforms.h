// The inform behaviours of the processing sections: a channel's four-band EQ, high-pass filter,
// compressor/limiter and expander/gate, whose changes rewrite a whole section of coefficients in
// the channel DSP blocks of the strip (the left one, and the right one of a stereo strip; the
// dynamics only in the left one); a strip's direct out, whose on flag and level make one gain
// word; and a graphic EQ's bands and output trim. A strip not mapped to a channel DSP has no
// blocks, and its changes write nothing there. Each holds the strip's block in the master image
// (base) and the strip or section.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"

#include <cstdint>

class DM_InputStrip;
class DM_31BandEQ;
class DM_AudioStrip;
struct DM_CompLimSection;
struct DM_ExpGateSection;
struct DM_HPFSection;

// ---- EQ ----

// Where an EQ's sections lie: the blocks of a channel's channel DSP (four bands after the
// high-pass filter), or those of an effect return's effect-return DSP (four bands from the start).
enum EDM_EQBlocks : int32_t
{
    eDM_EQBlocks_Channel,
    eDM_EQBlocks_EffectReturn,
};

// One band of one EQ set (mode: the analog set), written only while the strip's EQ mode is that
// set: a band of the set not in use is heard nowhere.
template <class T, EDM_EQBlocks tBlocks>
class EQBandInformMixEngine final : public DM_ValueChangedBehavior<T>
{
public:
    EQBandInformMixEngine(uint32_t inBase, bool inMode, int32_t inBand,
                          const DM_InputStrip* inStrip)
        : mBase(inBase), mMode(inMode), mBand(inBand), mStrip(inStrip)
    {
    }
    void OnValueChanged(DM_Property<T>* inProperty, const T* inValue) override;

private:
    uint32_t mBase;
    bool mMode;
    int32_t mBand;
    const DM_InputStrip* mStrip;
};
// A band's frequency, gain or Q; its in or bell flag.
using EQ4BandValueInformMixEngine = EQBandInformMixEngine<int32_t, eDM_EQBlocks_Channel>;
using EQ4BandBoolValueInformMixEngine = EQBandInformMixEngine<bool, eDM_EQBlocks_Channel>;
using EQ2BandValueInformMixEngine = EQBandInformMixEngine<int32_t, eDM_EQBlocks_EffectReturn>;
using EQ2BandBoolValueInformMixEngine = EQBandInformMixEngine<bool, eDM_EQBlocks_EffectReturn>;

// The strip's EQ in or EQ mode: all four bands of the set now in use, each band left then right.
template <EDM_EQBlocks tBlocks>
class EQAllBandsInformMixEngine final : public DM_ValueChangedBehavior<bool>
{
public:
    EQAllBandsInformMixEngine(uint32_t inBase, const DM_InputStrip* inStrip)
        : mBase(inBase), mStrip(inStrip)
    {
    }
    void OnValueChanged(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    uint32_t mBase;
    const DM_InputStrip* mStrip;
};
using EQAll4BandsInformMixEngine = EQAllBandsInformMixEngine<eDM_EQBlocks_Channel>;
using EQAll2BandsInformMixEngine = EQAllBandsInformMixEngine<eDM_EQBlocks_EffectReturn>;

// ---- High-pass filter ----

// The filter's frequency or in-circuit switch: its two cascaded sections at each block.
template <class T> class HPFInformMixEngine : public DM_ValueChangedBehavior<T>
{
public:
    HPFInformMixEngine(uint32_t inBase, const DM_HPFSection* inSection)
        : mBase(inBase), mSection(inSection)
    {
    }
    void OnValueChanged(DM_Property<T>* inProperty, const T* inValue) override;

private:
    uint32_t mBase;
    const DM_HPFSection* mSection;
};
class HPFValueInformMixEngine final : public HPFInformMixEngine<int32_t>
{
public:
    using HPFInformMixEngine::HPFInformMixEngine;
};
class HPFBoolInformMixEngine final : public HPFInformMixEngine<bool>
{
public:
    using HPFInformMixEngine::HPFInformMixEngine;
};

// Attaches and primes the frequency's behaviour, then the in-circuit switch's.
void InstallHPFInforms(DM_HPFSection& ioSection, uint32_t inBase);

// ---- Dynamics ----

// Any compressor/limiter setting: its coefficients at the left block.
template <class T> class CompLimInformMixEngine : public DM_ValueChangedBehavior<T>
{
public:
    CompLimInformMixEngine(uint32_t inBase, const DM_CompLimSection* inSection)
        : mBase(inBase), mSection(inSection)
    {
    }
    void OnValueChanged(DM_Property<T>* inProperty, const T* inValue) override;

private:
    uint32_t mBase;
    const DM_CompLimSection* mSection;
};
class CompLimBoolInformMixEngine final : public CompLimInformMixEngine<bool>
{
public:
    using CompLimInformMixEngine::CompLimInformMixEngine;
};
class CompLimValueInformMixEngine final : public CompLimInformMixEngine<int32_t>
{
public:
    using CompLimInformMixEngine::CompLimInformMixEngine;
};

// The gate's threshold, hold, range and times: its coefficients at the left block. With
// inModeBit, first the gate-mode bit of the master block (in circuit and ratio).
template <class T> class ExpGateInformMixEngine : public DM_ValueChangedBehavior<T>
{
public:
    ExpGateInformMixEngine(uint32_t inBase, const DM_ExpGateSection* inSection)
        : mBase(inBase), mSection(inSection)
    {
    }
    void OnValueChanged(DM_Property<T>* inProperty, const T* inValue) override;

protected:
    virtual bool WritesModeBit() const { return false; }

private:
    uint32_t mBase;
    const DM_ExpGateSection* mSection;
};
class ExpGateValueInformMixEngine final : public ExpGateInformMixEngine<int32_t>
{
public:
    using ExpGateInformMixEngine::ExpGateInformMixEngine;
};
// In circuit and ratio also decide whether the gate works as a gate: the mode bit first.
class ExpGateIsInCircuitInformMixEngine final : public ExpGateInformMixEngine<bool>
{
public:
    using ExpGateInformMixEngine::ExpGateInformMixEngine;

private:
    bool WritesModeBit() const override { return true; }
};
class ExpGateRatioInformMixEngine final : public ExpGateInformMixEngine<int32_t>
{
public:
    using ExpGateInformMixEngine::ExpGateInformMixEngine;

private:
    bool WritesModeBit() const override { return true; }
};

// ---- Direct out ----

// The direct out's on flag or level: one gain word, 0 while the direct out is off.
template <class T> class DirectOutInformMixEngine : public DM_ValueChangedBehavior<T>
{
public:
    DirectOutInformMixEngine(const DM_AudioStrip* inStrip, uint32_t inAddress)
        : mStrip(inStrip), mAddress(inAddress)
    {
    }
    void OnValueChanged(DM_Property<T>* inProperty, const T* inValue) override;

private:
    const DM_AudioStrip* mStrip;
    uint32_t mAddress;
};
class DirectOutIsOnInformMixEngine final : public DirectOutInformMixEngine<bool>
{
public:
    using DirectOutInformMixEngine::DirectOutInformMixEngine;
};
class DirectOutLevelInformMixEngine final : public DirectOutInformMixEngine<int32_t>
{
public:
    using DirectOutInformMixEngine::DirectOutInformMixEngine;
};

// ---- Graphic EQ (addresses: the graphic EQ's record in its DSP image) ----

// One band's gain: the band's record.
class EQ31BandValueInformMixEngine final : public DM_ValueChangedBehavior<int32_t>
{
public:
    EQ31BandValueInformMixEngine(uint32_t inAddress, const DM_31BandEQ* inEQ, int32_t inBand)
        : mAddress(inAddress), mEQ(inEQ), mBand(inBand)
    {
    }
    void OnValueChanged(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    uint32_t mAddress;
    const DM_31BandEQ* mEQ;
    int32_t mBand;
};

// In circuit: every band's record and the output trim, flat while out; the strips' latencies
// are worked out again.
class EQ31BandInCircuitInformMixEngine final : public DM_ValueChangedBehavior<bool>
{
public:
    EQ31BandInCircuitInformMixEngine(uint32_t inAddress, const DM_31BandEQ* inEQ)
        : mAddress(inAddress), mEQ(inEQ)
    {
    }
    void OnValueChanged(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    uint32_t mAddress;
    const DM_31BandEQ* mEQ;
};

// The output trim's gain word.
class EQ31BandGainTrimInformMixEngine final : public DM_ValueChangedBehavior<int32_t>
{
public:
    EQ31BandGainTrimInformMixEngine(uint32_t inAddress, const DM_31BandEQ* inEQ)
        : mAddress(inAddress), mEQ(inEQ)
    {
    }
    void OnValueChanged(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    uint32_t mAddress;
    const DM_31BandEQ* mEQ;
};
