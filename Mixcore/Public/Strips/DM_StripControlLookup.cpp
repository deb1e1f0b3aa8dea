#include "Mixcore/Public/Strips/DM_StripControlLookup.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Model/DM_StripTypeMask.h"

namespace
{
using namespace DM_StripTypeMask;

// The row's mask guarantees the class behind each cast.
DM_AudioStrip& Audio(DM_Strip& inStrip)
{
    return static_cast<DM_AudioStrip&>(inStrip);
}
DM_InputStrip& Input(DM_Strip& inStrip)
{
    return static_cast<DM_InputStrip&>(inStrip);
}
DM_MicLineInputStrip& Channel(DM_Strip& inStrip)
{
    return static_cast<DM_MicLineInputStrip&>(inStrip);
}
DM_AudioMasterStrip& Master(DM_Strip& inStrip)
{
    return static_cast<DM_AudioMasterStrip&>(inStrip);
}
DM_MatrixMasterStrip& Matrix(DM_Strip& inStrip)
{
    return static_cast<DM_MatrixMasterStrip&>(inStrip);
}
DM_ZKMasterStrip& ZK(DM_Strip& inStrip)
{
    return static_cast<DM_ZKMasterStrip&>(inStrip);
}

bool IsFXReturn(const DM_Strip& inStrip)
{
    return inStrip.GetStripType().GetType() == eStripType_Input_FXReturn;
}

// An effects return has no mid bands of either EQ set.
DM_EQBand* EQBand(DM_Strip& inStrip, int32_t inSet, int32_t inBand)
{
    if (IsFXReturn(inStrip) && (inBand == eEQBand_HiMid || inBand == eEQBand_LoMid))
        return nullptr;
    return &Input(inStrip).mEQBands[inSet * eEQBand_TotalNumber + inBand];
}

DM_AuxSend& AuxSend(DM_Strip& inStrip, int32_t inAux)
{
    return Input(inStrip).mAuxSends[inAux / 2].mSends[inAux % 2];
}

// Kinds mFirst..mLast on the strip kinds of mStrips; mGet receives the kind's offset in the row.
template <class TResult> struct Row
{
    int32_t mFirst;
    int32_t mLast;
    uint32_t mStrips;
    TResult* (*mGet)(DM_Strip& inStrip, int32_t inOffset);
};
using IntRow = Row<DM_Control>;
using BoolRow = Row<DM_Property<bool>>;

// Continuous kinds. The dynamics kinds name threshold, attack, release, ratio, then the section's
// own fifth and sixth controls, then the side-chain filter frequencies.
const IntRow kIntRows[] = {
    {0, 0, kEvery,
     [](DM_Strip& s, int32_t) -> DM_Control*
     {
         return &s.mFader;
     }},
    {1, 1, kInputs | kGroup | kZK,
     [](DM_Strip& s, int32_t) -> DM_Control*
     {
         return &Audio(s).mMainPan;
     }},
    {2, 2, kInputs | kGroup,
     [](DM_Strip& s, int32_t) -> DM_Control*
     {
         return s.mIsStereo.GetValue() ? &Audio(s).mMainPanWidth : nullptr;
     }},
    {3, 3, kAudio,
     [](DM_Strip& s, int32_t) -> DM_Control*
     {
         return &Audio(s).mHWInsertPosition;
     }},
    {4, 27, kInputs,
     [](DM_Strip& s, int32_t o) -> DM_Control*
     {
         DM_EQBand* band = EQBand(s, o / 12, o % 4);
         if (band == nullptr)
             return nullptr;
         DM_Control* parameters[] = {&band->mGain, &band->mFrequency, &band->mQ};
         return parameters[(o % 12) / 4];
     }},
    {28, 28, kAudio,
     [](DM_Strip& s, int32_t) -> DM_Control*
     {
         return &Audio(s).mDelay.mTime;
     }},
    {29, 29, kChannel,
     [](DM_Strip& s, int32_t) -> DM_Control*
     {
         return &Channel(s).mHPF.mFrequency;
     }},
    {30, 37, kChannel,
     [](DM_Strip& s, int32_t o) -> DM_Control*
     {
         DM_CompLimSection& c = Channel(s).mCompLim;
         DM_Control* controls[] = {&c.mThreshold,
                                   &c.mAttackTime,
                                   &c.mReleaseTime,
                                   &c.mRatio,
                                   &c.mKneeWidth,
                                   &c.mMakeupGain,
                                   &c.mSidechain.mHPFFrequency,
                                   &c.mSidechain.mLPFFrequency};
         return controls[o];
     }},
    {38, 45, kChannel,
     [](DM_Strip& s, int32_t o) -> DM_Control*
     {
         DM_ExpGateSection& g = Channel(s).mExpGate;
         DM_Control* controls[] = {&g.mThreshold,
                                   &g.mAttackTime,
                                   &g.mReleaseTime,
                                   &g.mRatio,
                                   &g.mHoldTime,
                                   &g.mRange,
                                   &g.mSidechain.mHPFFrequency,
                                   &g.mSidechain.mLPFFrequency};
         return controls[o];
     }},
    {46, 69, kInputs,
     [](DM_Strip& s, int32_t o) -> DM_Control*
     {
         return &AuxSend(s, o).mLevel;
     }},
    {70, 81, kInputs,
     [](DM_Strip& s, int32_t o) -> DM_Control*
     {
         return &Input(s).mAuxSends[o].mPan;
     }},
    {82, 93, kMatrixZK,
     [](DM_Strip& s, int32_t o) -> DM_Control*
     {
         return &Matrix(s).mSends[o].mLevel;
     }},
    {94, 105, kMatrixZK,
     [](DM_Strip& s, int32_t o) -> DM_Control*
     {
         return &Matrix(s).mSends[o].mSource;
     }},
    {106, 117, kMatrixZK,
     [](DM_Strip& s, int32_t o) -> DM_Control*
     {
         return &Matrix(s).mSends[o].mPan;
     }},
    {118, 118, kZK,
     [](DM_Strip& s, int32_t) -> DM_Control*
     {
         return &ZK(s).mLimiter.mLevel;
     }},
    {119, 119, kAudio,
     [](DM_Strip& s, int32_t) -> DM_Control*
     {
         return &Audio(s).mDirectOutLevel;
     }},
    {120, 120, kInputs,
     [](DM_Strip& s, int32_t) -> DM_Control*
     {
         return &Input(s).mFXInputSourceRackPos;
     }},
    {121, 122, kInputs,
     [](DM_Strip& s, int32_t o) -> DM_Control*
     {
         return &Input(s).mInputGain[o];
     }},
    {123, 125, kAudio,
     [](DM_Strip& s, int32_t o) -> DM_Control*
     {
         DM_AudioStrip& a = Audio(s);
         DM_Control* positions[] = {&a.mCompLimPlugInRackPos, &a.mExpGatePlugInRackPos,
                                    &a.mEQPlugInRackPos};
         return positions[o];
     }},
};

DM_Property<bool>* SidechainSwitch(DM_SidechainFilters& inFilters, int32_t inOffset)
{
    DM_Property<bool>* switches[] = {&inFilters.mHPFIsIn, &inFilters.mLPFIsIn, &inFilters.mKeyIsIn,
                                     &inFilters.mListen};
    return switches[inOffset];
}

// On/off kinds; kind 153 names nothing.
const BoolRow kBoolRows[] = {
    {0, 0, kEvery,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &s.mIsStereo;
     }},
    {1, 1, kChannel,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Channel(s).mIsActive;
     }},
    {2, 2, kEvery,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &s.mSkipMultiEdit;
     }},
    {3, 3, kEvery,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &s.mIsMuted;
     }},
    {4, 4, kEvery,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &s.mExplicitMute;
     }},
    {5, 5, kEvery,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &s.mIsSoloed;
     }},
    {6, 6, kEvery,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &s.mIsSelected;
     }},
    {7, 7, kEvery,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &s.mIsAutoIsolated;
     }},
    {8, 8, kInputs,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &s.mIsSoloSafe;
     }},
    {9, 9, kAudio,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Audio(s).mPhaseIsInverted;
     }},
    {10, 10, kAudio,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Audio(s).mDelay.mIsIn;
     }},
    {11, 11, kInputs,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Input(s).mInputDirect;
     }},
    {12, 12, kInputs,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Input(s).mIsGuessingGain;
     }},
    {13, 13, kChannel,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Channel(s).mHPF.mIsIn;
     }},
    {14, 18, kChannel,
     [](DM_Strip& s, int32_t o) -> DM_Property<bool>*
     {
         DM_CompLimSection& c = Channel(s).mCompLim;
         return o == 0 ? &c.mIsIn : SidechainSwitch(c.mSidechain, o - 1);
     }},
    {19, 23, kChannel,
     [](DM_Strip& s, int32_t o) -> DM_Property<bool>*
     {
         DM_ExpGateSection& g = Channel(s).mExpGate;
         return o == 0 ? &g.mIsIn : SidechainSwitch(g.mSidechain, o - 1);
     }},
    {24, 24, kInputs,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Input(s).mEQIsIn;
     }},
    {25, 25, kAudio,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Audio(s).mHWInsertIsOn;
     }},
    {26, 26, kChannel,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Channel(s).mDynamicsPreEQ;
     }},
    {27, 34, kInputs,
     [](DM_Strip& s, int32_t o) -> DM_Property<bool>*
     {
         DM_EQBand* band = EQBand(s, o / 4, o % 4);
         return band != nullptr ? &band->mIsIn : nullptr;
     }},
    {35, 42, kInputs,
     [](DM_Strip& s, int32_t o) -> DM_Property<bool>*
     {
         DM_EQBand* band = EQBand(s, o / 4, o % 4);
         return band != nullptr ? &band->mIsBell : nullptr;
     }},
    {43, 66, kInputs,
     [](DM_Strip& s, int32_t o) -> DM_Property<bool>*
     {
         return &AuxSend(s, o).mIsPre;
     }},
    {67, 90, kInputs,
     [](DM_Strip& s, int32_t o) -> DM_Property<bool>*
     {
         return &AuxSend(s, o).mIsOn;
     }},
    {91, 91, kInputs | kGroup,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Audio(s).mLRBusIsAssigned;
     }},
    {92, 92, kInputs | kGroup,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Audio(s).mCMonoBusIsAssigned;
     }},
    {93, 100, kInputs,
     [](DM_Strip& s, int32_t o) -> DM_Property<bool>*
     {
         return &Input(s).mBusAssigns.mIsAssigned[o];
     }},
    {101, 108, kInputs,
     [](DM_Strip& s, int32_t o) -> DM_Property<bool>*
     {
         return &Input(s).mBusAssigns.mIsStereo[o];
     }},
    {109, 112, kInputs,
     [](DM_Strip& s, int32_t o) -> DM_Property<bool>*
     {
         return &Input(s).mBusAssigns.mIsLinked[o];
     }},
    {113, 124, kMatrixZK,
     [](DM_Strip& s, int32_t o) -> DM_Property<bool>*
     {
         return &Matrix(s).mSends[o].mIsOn;
     }},
    {125, 136, kMatrixZK,
     [](DM_Strip& s, int32_t o) -> DM_Property<bool>*
     {
         return &Matrix(s).mSends[o].mIsSoloed;
     }},
    {137, 142, kMatrixZK,
     [](DM_Strip& s, int32_t o) -> DM_Property<bool>*
     {
         return &Matrix(s).mSourceFlags[o];
     }},
    {143, 143, kAudio,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Audio(s).mDirectOutIsOn;
     }},
    {144, 144, kInputs,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Input(s).mEQIsAnalog;
     }},
    {145, 145, kZK,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &ZK(s).mLimiter.mIsIn;
     }},
    {146, 146, kZK,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &ZK(s).mControllerLockout;
     }},
    {147, 147, kZK,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &ZK(s).mConsoleLockout;
     }},
    {148, 148, kMasters,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Master(s).mInjectTalkback;
     }},
    {149, 149, kMasters,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Master(s).mInject2Track;
     }},
    {150, 150, kMasters,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Master(s).mInjectOscillator;
     }},
    {151, 151, kAudio,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Audio(s).mMapCompOverGatePlugIn;
     }},
    {152, 152, kInputs,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Input(s).mMapEQPlugIn;
     }},
    {154, 155, kChannel,
     [](DM_Strip& s, int32_t o) -> DM_Property<bool>*
     {
         DM_InputStrip& i = Input(s);
         return o == 0 ? &i.mMapCompLimPlugIn : &i.mMapExpGatePlugIn;
     }},
};

// The row of a kind that lists the strip type; null for a kind without a row or a strip type the
// row leaves out, reported when the kind lies outside the table.
template <class TResult, size_t N>
const Row<TResult>* FindRow(const Row<TResult> (&inRows)[N], int32_t inKind, int32_t inNumberKinds,
                            EStripType inType)
{
    if (inKind < 0 || inKind >= inNumberKinds)
    {
        Cmn_VERIFY(false);
        return nullptr;
    }
    for (const Row<TResult>& row : inRows)
    {
        if (inKind >= row.mFirst && inKind <= row.mLast)
            return (row.mStrips & (1u << inType)) != 0 ? &row : nullptr;
    }
    return nullptr;
}

template <class TResult, size_t N>
TResult* LookUp(const Row<TResult> (&inRows)[N], int32_t inNumberKinds, DM_Strip& inStrip,
                int32_t inKind)
{
    const Row<TResult>* row =
        FindRow(inRows, inKind, inNumberKinds, inStrip.GetStripType().GetType());
    return row != nullptr ? row->mGet(inStrip, inKind - row->mFirst) : nullptr;
}

template <class TResult, size_t N>
TResult* LookUp(const Row<TResult> (&inRows)[N], int32_t inNumberKinds, DM_ConsoleStrips& inStrips,
                DM_StripType inStrip, int32_t inKind)
{
    if (inStrip.IsNone())
        return nullptr;
    // The row is asked first, so that a strip type without strips is never looked for.
    const Row<TResult>* row = FindRow(inRows, inKind, inNumberKinds, inStrip.GetType());
    if (row == nullptr)
        return nullptr;
    DM_Strip* strip = inStrips.GetStrip(inStrip);
    return strip != nullptr ? row->mGet(*strip, inKind - row->mFirst) : nullptr;
}
} // namespace

DM_Control* DM_GetStripIntControl(DM_Strip& inStrip, int32_t inKind)
{
    return LookUp(kIntRows, cNumberStripIntControlTypes, inStrip, inKind);
}

DM_Property<bool>* DM_GetStripBoolControl(DM_Strip& inStrip, int32_t inKind)
{
    return LookUp(kBoolRows, cNumberStripBoolControlTypes, inStrip, inKind);
}

DM_Control* DM_GetStripIntControl(DM_ConsoleStrips& inStrips, DM_StripType inStrip, int32_t inKind)
{
    return LookUp(kIntRows, cNumberStripIntControlTypes, inStrips, inStrip, inKind);
}

DM_Property<bool>* DM_GetStripBoolControl(DM_ConsoleStrips& inStrips, DM_StripType inStrip,
                                          int32_t inKind)
{
    return LookUp(kBoolRows, cNumberStripBoolControlTypes, inStrips, inStrip, inKind);
}

bool DM_GetStripBoolControlValue(DM_ConsoleStrips& inStrips, DM_StripType inStrip, int32_t inKind)
{
    DM_Property<bool>* prop = DM_GetStripBoolControl(inStrips, inStrip, inKind);
    if (!Cmn_VERIFY(prop))
        return false;
    return prop->GetValue();
}
