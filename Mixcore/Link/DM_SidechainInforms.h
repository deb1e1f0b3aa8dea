// The dynamics' side chains on the channel DSPs: the high-pass and low-pass filters of the
// compressor's and the gate's detector in each block of the strip, the key-in switch (an
// external key feeds the detector, through the filters), and the gate's key source, which takes
// one of the 31 key-input slots while it names a source; and the main source of a matrix or
// personal-monitor bus, routed in through a tap of its own.
#pragma once

#include "Mixcore/Link/DM_RoutingInforms.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"

#include <cstdint>

struct DM_SidechainFilters;

// Which dynamics section a side chain belongs to, and which of its filters a behaviour rewrites.
enum EDM_Sidechain : int32_t
{
    eDM_Sidechain_CompLim,
    eDM_Sidechain_ExpGate,
};
enum EDM_SidechainFilter : int32_t
{
    eDM_SidechainFilter_HighPass,
    eDM_SidechainFilter_LowPass,
};

// On a side-chain filter's frequency or switch: that filter's two sections in each block of the
// strip (inBase: its master block), on while the key is in and the filter is switched in.
template <class T, EDM_Sidechain tSection, EDM_SidechainFilter tFilter>
class SidechainFilterInformMixEngine final : public DM_ValueChangedBehavior<T>
{
public:
    SidechainFilterInformMixEngine(uint32_t inBase, const DM_SidechainFilters* inSidechain)
        : mBase(inBase), mSidechain(inSidechain)
    {
    }
    void OnValueChanged(DM_Property<T>*, const T*) override;

private:
    uint32_t mBase;
    const DM_SidechainFilters* mSidechain;
};
using CompLimSidechainHPFBoolInformMixEngine =
    SidechainFilterInformMixEngine<bool, eDM_Sidechain_CompLim, eDM_SidechainFilter_HighPass>;
using CompLimSidechainHPFValueInformMixEngine =
    SidechainFilterInformMixEngine<int32_t, eDM_Sidechain_CompLim, eDM_SidechainFilter_HighPass>;
using CompLimSidechainLPFBoolInformMixEngine =
    SidechainFilterInformMixEngine<bool, eDM_Sidechain_CompLim, eDM_SidechainFilter_LowPass>;
using CompLimSidechainLPFValueInformMixEngine =
    SidechainFilterInformMixEngine<int32_t, eDM_Sidechain_CompLim, eDM_SidechainFilter_LowPass>;
using ExpGateSidechainHPFBoolInformMixEngine =
    SidechainFilterInformMixEngine<bool, eDM_Sidechain_ExpGate, eDM_SidechainFilter_HighPass>;
using ExpGateSidechainHPFValueInformMixEngine =
    SidechainFilterInformMixEngine<int32_t, eDM_Sidechain_ExpGate, eDM_SidechainFilter_HighPass>;
using ExpGateSidechainLPFBoolInformMixEngine =
    SidechainFilterInformMixEngine<bool, eDM_Sidechain_ExpGate, eDM_SidechainFilter_LowPass>;
using ExpGateSidechainLPFValueInformMixEngine =
    SidechainFilterInformMixEngine<int32_t, eDM_Sidechain_ExpGate, eDM_SidechainFilter_LowPass>;

// On the key-in switch: its bit at inKeyBit, then both filters of the side chain again.
template <EDM_Sidechain tSection>
class KeyIsInInformMixEngine final : public DM_ValueChangedBehavior<bool>
{
public:
    KeyIsInInformMixEngine(uint32_t inBase, const DM_SidechainFilters* inSidechain,
                           uint32_t inKeyBit)
        : mBase(inBase), mSidechain(inSidechain), mKeyBit(inKeyBit)
    {
    }
    void OnValueChanged(DM_Property<bool>*, const bool* inValue) override;

private:
    uint32_t mBase;
    const DM_SidechainFilters* mSidechain;
    uint32_t mKeyBit;
};
using CompLimKeyIsInInformMixEngine = KeyIsInInformMixEngine<eDM_Sidechain_CompLim>;
using ExpGateKeyIsInInformMixEngine = KeyIsInInformMixEngine<eDM_Sidechain_ExpGate>;

// The four filter behaviours of a side chain (inBase: the strip's master block address).
void InstallCompLimSidechainInforms(DM_SidechainFilters& ioSidechain, uint32_t inBase);
void InstallExpGateSidechainInforms(DM_SidechainFilters& ioSidechain, uint32_t inBase);
// The key-in switch at inKeyBit, the switch after it (listen) at inKeyBit + 1, then the filters.
void InstallCompLimKeyInforms(DM_SidechainFilters& ioSidechain, uint32_t inBase, uint32_t inKeyBit);
void InstallExpGateKeyInforms(DM_SidechainFilters& ioSidechain, uint32_t inBase, uint32_t inKeyBit);

// A source routed in through an input tap: while it names a TDM source the tap is claimed, fed
// from the source and its own source number written into the source field; with no TDM source
// the pick-off value goes into the field and a tap held is freed.
class ExternalSourceInformMixEngineViaInputTap : public ExternalSourceInformMixEngine
{
public:
    using ExternalSourceInformMixEngine::ExternalSourceInformMixEngine;

protected:
    void RouteSource(int32_t inValue, int32_t inTDMSource) override;

    // The 12-bit field the source is written into.
    virtual uint32_t GetSourceFieldAddress() = 0;
    virtual void ClaimTap() = 0;
    virtual void ReleaseTap() = 0;
    // The tap's source number (0 while none is held) and its TDM destination (-1 then).
    virtual int32_t GetTapSource() = 0;
    virtual int32_t GetTapDestination() = 0;
};

// A channel's gate key: the key-input slot k of the channel is its tap, fed at destination k + 315
// and read by the channel as source k + 317 in its block's key field.
class KeySignalInformMixEngine final : public ExternalSourceInformMixEngineViaInputTap
{
public:
    KeySignalInformMixEngine(DM_Property<DM_ExternalSource>& inKeySource, int32_t inChannel);

protected:
    uint32_t GetSourceFieldAddress() override;
    void ClaimTap() override;
    void ReleaseTap() override;
    int32_t GetTapSource() override;
    int32_t GetTapDestination() override;

private:
    int32_t mChannel;
};

// A matrix's or personal-monitor bus's main source: the bus's own tap on the output-helper DSP
// (destination 346 + i, read as source 348 + i for matrix i; 354 + i and 356 + i for bus i),
// always there, so claiming and releasing it does nothing.
class MatrixZKSourceInformMixEngine final : public ExternalSourceInformMixEngineViaInputTap
{
public:
    MatrixZKSourceInformMixEngine(DM_Property<DM_ExternalSource>& inSource, DM_Strip& inStrip)
        : ExternalSourceInformMixEngineViaInputTap(inSource), mStrip(inStrip)
    {
    }

protected:
    uint32_t GetSourceFieldAddress() override;
    void ClaimTap() override {}
    void ReleaseTap() override {}
    int32_t GetTapSource() override { return mTapSource; }
    int32_t GetTapDestination() override { return mTapDestination; }

private:
    int32_t mTapDestination = 0;
    int32_t mTapSource = 0;
    DM_Strip& mStrip;
};
