// Every channel strip of the console: one array per strip class, in the console's order (channels,
// FX returns, auxes, groups, matrices, ZK mixes, VCAs, mains). Each array sets the strip numbering
// counter to 0 before its strips are built, so a strip's index is its place in its array. Every
// strip always exists; the configuration only decides how many of a kind are in use.
#pragma once

#include "Mixcore/Public/Strips/DM_MasterStrips.h"

// An array of strips of one class, numbered from 0.
template <class T, int32_t N> class DM_StripArray
{
    struct CounterReset
    {
        CounterReset() { DM_Strip::ResetStripCounter(); }
    };

public:
    static constexpr int32_t cSize = N;

    T& operator[](int32_t inIndex) { return mStrips[inIndex]; }
    const T& operator[](int32_t inIndex) const { return mStrips[inIndex]; }
    T* begin() { return mStrips; }
    T* end() { return mStrips + N; }

private:
    // Built before the strips; takes no room.
    [[no_unique_address]] CounterReset mCounterReset;
    T mStrips[N];
};

class DM_ConsoleStrips
{
public:
    // Out of line: they build and destroy every strip of the console.
    DM_ConsoleStrips();
    ~DM_ConsoleStrips();
    DM_ConsoleStrips(const DM_ConsoleStrips&) = delete;
    DM_ConsoleStrips& operator=(const DM_ConsoleStrips&) = delete;

    // The strip of a strip type by its type code 1..8 and index. Any other type is reported and
    // gives the channel of the same index.
    DM_Strip* GetStrip(DM_StripType inStrip);
    // Input strips for types 1 and 2, otherwise GetAudioMasterStrip.
    DM_AudioStrip* GetAudioStrip(DM_StripType inStrip);
    // Types 3..7; any other type is reported and taken as an aux.
    DM_AudioMasterStrip* GetAudioMasterStrip(DM_StripType inStrip);
    // 1-based over the channels in use, then the FX returns; null past the end.
    DM_InputStrip* GetNthInputStrip(int32_t inNth);
    // 1-based over the output strips in use: mains, groups, auxes, matrices, ZK mixes; null past
    // the end.
    DM_AudioMasterStrip* GetNthAudioMasterStrip(int32_t inNth);

    DM_StripArray<DM_MicLineInputStrip, cMaxNumberMicLineInputStrips> mMicLineStrips;
    DM_StripArray<DM_FXReturnInputStrip, cMaxNumberFXReturnInputStrips> mFXReturnStrips;
    DM_StripArray<DM_AuxMasterStrip, cMaxNumberAuxOutputStrips> mAuxStrips;
    DM_StripArray<DM_GroupMasterStrip, cMaxNumberGroupOutputStrips> mGroupStrips;
    DM_StripArray<DM_MatrixMasterStrip, cMaxNumberMatrixOutputStrips> mMatrixStrips;
    DM_StripArray<DM_ZKMasterStrip, cMaxNumberZKOutputStrips> mZKStrips;
    DM_StripArray<DM_VCAStrip, cMaxNumberVCAStrips> mVCAStrips;
    DM_StripArray<DM_LCRMasterStrip, cMaxNumberLCROutputStrips> mLCRStrips;
};
