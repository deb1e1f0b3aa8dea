/*
 * Finds the control or switch of a strip that a numbered kind stands for. Two constant tables, one
 * for continuous controls and one for on/off properties, pair a range of kinds with a mask of
 * strip types and a small getter. A request picks the row by its kind, tests the strip type
 * against the row's mask, and lets the getter turn the kind's offset in the row into the address
 * of a member. The result points into the strip, so it must not outlive it; null means there is no
 * such control. Enum order, row ranges and getter arithmetic must change together.
 */
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Model/DM_StripTypeMask.h"

namespace
{
using namespace DM_StripTypeMask;

// The row's mask guarantees the class behind each cast.
DM_AudioStrip& Audio(DM_Strip& inStrip)
{
    // The cast is unchecked, so a row that uses it may list only strip types whose objects are
    // built as DM_AudioStrip or a class derived from it. A mask that is too wide gives a pointer
    // into foreign memory, not a null.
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
    // The kMatrixZK rows use this cast for both strip kinds, which holds only while
    // DM_ZKMasterStrip derives from DM_MatrixMasterStrip.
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
    // The bands of all sets lie in one array, set after set: set 1, band 2 is element
    // eEQBand_TotalNumber + 2. Callers split their offsets by 4, so that constant has to agree
    // with them. Neither index is checked here.
    return &Input(inStrip).mEQBands[inSet * eEQBand_TotalNumber + inBand];
}

// Sends are stored in pairs and inAux counts from 0, so aux 5 is send 1 of pair 2. The index is
// not checked; the row's range of kinds keeps it within the array.
DM_AuxSend& AuxSend(DM_Strip& inStrip, int32_t inAux)
{
    return Input(inStrip).mAuxSends[inAux / 2].mSends[inAux % 2];
}

// Kinds mFirst..mLast on the strip kinds of mStrips; mGet receives the kind's offset in the row.
template <class TResult> struct Row
{
    // Both ends belong to the range, and the offset passed to the getter is the kind minus mFirst,
    // so the first kind has offset 0. Ranges in one table must not overlap, because the first row
    // that holds a kind decides alone.
    int32_t mFirst;
    int32_t mLast;
    // Bit n is set when the strip type with the value n has these kinds. The mask also protects
    // the unchecked casts in the getter, so widening it means checking the class that the getter
    // casts to.
    uint32_t mStrips;
    // A plain function pointer, so the getters in the tables can't capture anything and work from
    // their two arguments alone. A getter may still return null for a strip that the mask admits.
    TResult* (*mGet)(DM_Strip& inStrip, int32_t inOffset);
};
using IntRow = Row<DM_Control>;
using BoolRow = Row<DM_Property<bool>>;

// Continuous kinds. The dynamics kinds name threshold, attack, release, ratio, then the section's
// own fifth and sixth controls, then the side-chain filter frequencies.
const IntRow kIntRows[] = {
    {eExtIntControlType_Fader, eExtIntControlType_Fader, kEvery,
     [](DM_Strip& s, int32_t) -> DM_Control*
     {
         return &s.mFader;
     }},
    {eExtIntControlType_MainPanBalance, eExtIntControlType_MainPanBalance, kInputs | kGroup | kZK,
     [](DM_Strip& s, int32_t) -> DM_Control*
     {
         return &Audio(s).mMainPan;
     }},
    {eExtIntControlType_MainPanWidth, eExtIntControlType_MainPanWidth, kInputs | kGroup,
     [](DM_Strip& s, int32_t) -> DM_Control*
     {
         // The one continuous row that depends on a current setting: a mono strip yields null
         // although its type is listed, and the same request succeeds once the strip is stereo.
         return s.mIsStereo.GetValue() ? &Audio(s).mMainPanWidth : nullptr;
     }},
    {eExtIntControlType_HWInsertPosition, eExtIntControlType_HWInsertPosition, kAudio,
     [](DM_Strip& s, int32_t) -> DM_Control*
     {
         return &Audio(s).mHWInsertPosition;
     }},
    {eExtIntControlType_EQDHiGain, eExtIntControlType_EQALoQ, kInputs,
     [](DM_Strip& s, int32_t o) -> DM_Control*
     {
         // Each set takes twelve kinds: four gains, four frequencies, then four Qs, each in band
         // order. Offset 17 gives set 17 / 12 = 1, band 17 % 4 = 1 and parameter (17 % 12) / 4 =
         // 1, the frequency. The band may be taken from the whole offset because 12 is a multiple
         // of 4.
         DM_EQBand* band = EQBand(s, o / 12, o % 4);
         // This has to come before the array below, which takes the addresses of the band's
         // members.
         if (band == nullptr)
             return nullptr;
         DM_Control* parameters[] = {&band->mGain, &band->mFrequency, &band->mQ};
         return parameters[(o % 12) / 4];
     }},
    {eExtIntControlType_DelayTime, eExtIntControlType_DelayTime, kAudio,
     [](DM_Strip& s, int32_t) -> DM_Control*
     {
         return &Audio(s).mDelay.mTime;
     }},
    {eExtIntControlType_HPFFrequency, eExtIntControlType_HPFFrequency, kChannel,
     [](DM_Strip& s, int32_t) -> DM_Control*
     {
         return &Channel(s).mHPF.mFrequency;
     }},
    {eExtIntControlType_CompLimThreshold, eExtIntControlType_CompLimSidechainLPFFrequency, kChannel,
     [](DM_Strip& s, int32_t o) -> DM_Control*
     {
         DM_CompLimSection& c = Channel(s).mCompLim;
         // The array order is the order of the kinds in the enum; offset 4 is the knee width. A
         // kind added within the range needs its entry at the same place, or the later kinds
         // return the wrong control or read past the end. Only the array is temporary; the
         // pointers in it refer to the strip's own members.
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
    {eExtIntControlType_ExpGateThreshold, eExtIntControlType_ExpGateSidechainLPFFrequency, kChannel,
     [](DM_Strip& s, int32_t o) -> DM_Control*
     {
         DM_ExpGateSection& g = Channel(s).mExpGate;
         // Same layout as the compressor row, except that offsets 4 and 5 are the hold time and
         // the range instead of the knee width and the makeup gain.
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
    {eExtIntControlType_FirstAuxLevel, eExtIntControlType_LastAuxLevel, kInputs,
     [](DM_Strip& s, int32_t o) -> DM_Control*
     {
         return &AuxSend(s, o).mLevel;
     }},
    {eExtIntControlType_FirstAuxPairPan, eExtIntControlType_LastAuxPairPan, kInputs,
     [](DM_Strip& s, int32_t o) -> DM_Control*
     {
         // There is one pan for each pair of sends, so the offset is already the pair's index and
         // is not halved as it is for the levels.
         return &Input(s).mAuxSends[o].mPan;
     }},
    {eExtIntControlType_FirstMatrixLevel, eExtIntControlType_LastMatrixLevel, kMatrixZK,
     [](DM_Strip& s, int32_t o) -> DM_Control*
     {
         // The offset indexes the sends directly, as in the source and pan rows below, so the
         // range of kinds may not be longer than mSends.
         return &Matrix(s).mSends[o].mLevel;
     }},
    {eExtIntControlType_FirstMatrixSourceIndex, eExtIntControlType_LastMatrixSourceIndex, kMatrixZK,
     [](DM_Strip& s, int32_t o) -> DM_Control*
     {
         return &Matrix(s).mSends[o].mSource;
     }},
    {eExtIntControlType_FirstMatrixPan, eExtIntControlType_LastMatrixPan, kMatrixZK,
     [](DM_Strip& s, int32_t o) -> DM_Control*
     {
         return &Matrix(s).mSends[o].mPan;
     }},
    {eExtIntControlType_ZKLimiterLevel, eExtIntControlType_ZKLimiterLevel, kZK,
     [](DM_Strip& s, int32_t) -> DM_Control*
     {
         return &ZK(s).mLimiter.mLevel;
     }},
    {eExtIntControlType_DirectOutLevel, eExtIntControlType_DirectOutLevel, kAudio,
     [](DM_Strip& s, int32_t) -> DM_Control*
     {
         return &Audio(s).mDirectOutLevel;
     }},
    {eExtIntControlType_FXInputSourceRackPosition, eExtIntControlType_FXInputSourceRackPosition,
     kInputs,
     [](DM_Strip& s, int32_t) -> DM_Control*
     {
         return &Input(s).mFXInputSourceRackPos;
     }},
    {eExtIntControlType_FirstInputGain, eExtIntControlType_LastInputGain, kInputs,
     [](DM_Strip& s, int32_t o) -> DM_Control*
     {
         return &Input(s).mInputGain[o];
     }},
    {eExtIntControlType_CompLimPlugInRackPosition, eExtIntControlType_EQPlugInRackPosition, kAudio,
     [](DM_Strip& s, int32_t o) -> DM_Control*
     {
         DM_AudioStrip& a = Audio(s);
         // Listed in enum order: compressor/limiter, expander/gate, EQ. The members have a wrapper
         // type that converts to its DM_Control base here.
         DM_Control* positions[] = {&a.mCompLimPlugInRackPos, &a.mExpGatePlugInRackPos,
                                    &a.mEQPlugInRackPos};
         return positions[o];
     }},
};

// Maps offsets 0..3 to the four switches that both dynamics sections share in their side chain.
// The offset is not checked, and the order has to match the enum order of both sections.
DM_Property<bool>* SidechainSwitch(DM_SidechainFilters& inFilters, int32_t inOffset)
{
    DM_Property<bool>* switches[] = {&inFilters.mHPFIsIn, &inFilters.mLPFIsIn, &inFilters.mKeyIsIn,
                                     &inFilters.mListen};
    return switches[inOffset];
}

// On/off kinds; kind 153 names nothing.
const BoolRow kBoolRows[] = {
    {eBoolControlType_Stereo, eBoolControlType_Stereo, kEvery,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         // The member is a DM_NotPreviewable wrapper; the pointer returned is to its
         // DM_Property<bool> base, so callers handle wrapped and plain properties alike.
         return &s.mIsStereo;
     }},
    {eBoolControlType_Active, eBoolControlType_Active, kChannel,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Channel(s).mIsActive;
     }},
    {eBoolControlType_Touched, eBoolControlType_Touched, kEvery,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         // The kind and the member differ in name: Touched is answered by mSkipMultiEdit.
         return &s.mSkipMultiEdit;
     }},
    {eBoolControlType_Mute, eBoolControlType_Mute, kEvery,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &s.mIsMuted;
     }},
    {eBoolControlType_ExplicitMute, eBoolControlType_ExplicitMute, kEvery,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &s.mExplicitMute;
     }},
    {eBoolControlType_Solo, eBoolControlType_Solo, kEvery,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &s.mIsSoloed;
     }},
    {eBoolControlType_Selected, eBoolControlType_Selected, kEvery,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &s.mIsSelected;
     }},
    {eBoolControlType_Safe, eBoolControlType_Safe, kEvery,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         // Safe is answered by mIsAutoIsolated. The mIsSoloSafe member has a kind of its own, so
         // the two must not be swapped.
         return &s.mIsAutoIsolated;
     }},
    {eBoolControlType_SoloSafe, eBoolControlType_SoloSafe, kInputs,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         // Every strip has this member, but the mask offers it for inputs only; for other strip
         // types the lookup returns null.
         return &s.mIsSoloSafe;
     }},
    {eBoolControlType_PhaseInvert, eBoolControlType_PhaseInvert, kAudio,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Audio(s).mPhaseIsInverted;
     }},
    {eBoolControlType_DelayIn, eBoolControlType_DelayIn, kAudio,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Audio(s).mDelay.mIsIn;
     }},
    {eBoolControlType_InputDirect, eBoolControlType_InputDirect, kInputs,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Input(s).mInputDirect;
     }},
    {eBoolControlType_GuessGain, eBoolControlType_GuessGain, kInputs,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Input(s).mIsGuessingGain;
     }},
    {eBoolControlType_HPFIn, eBoolControlType_HPFIn, kChannel,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Channel(s).mHPF.mIsIn;
     }},
    {eBoolControlType_CompLimIn, eBoolControlType_CompLimSidechainListen, kChannel,
     [](DM_Strip& s, int32_t o) -> DM_Property<bool>*
     {
         DM_CompLimSection& c = Channel(s).mCompLim;
         // Offset 0 is the section's own in switch; 1..4 are the side-chain switches, moved down
         // by one. Offset 3 thus becomes index 2, the key switch.
         return o == 0 ? &c.mIsIn : SidechainSwitch(c.mSidechain, o - 1);
     }},
    {eBoolControlType_ExpGateIn, eBoolControlType_ExpGateSidechainListen, kChannel,
     [](DM_Strip& s, int32_t o) -> DM_Property<bool>*
     {
         DM_ExpGateSection& g = Channel(s).mExpGate;
         return o == 0 ? &g.mIsIn : SidechainSwitch(g.mSidechain, o - 1);
     }},
    {eBoolControlType_EQIn, eBoolControlType_EQIn, kInputs,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Input(s).mEQIsIn;
     }},
    {eBoolControlType_HWInsertIn, eBoolControlType_HWInsertIn, kAudio,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Audio(s).mHWInsertIsOn;
     }},
    {eBoolControlType_DynamicsPreEQ, eBoolControlType_DynamicsPreEQ, kChannel,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Channel(s).mDynamicsPreEQ;
     }},
    {eBoolControlType_EQDHiIn, eBoolControlType_EQALoIn, kInputs,
     [](DM_Strip& s, int32_t o) -> DM_Property<bool>*
     {
         // Unlike the continuous EQ kinds there is only one parameter in a row, so a set takes
         // four kinds: offset 6 is set 1, band 2.
         DM_EQBand* band = EQBand(s, o / 4, o % 4);
         // A missing band must stay a null result; the address of a member must not be formed from
         // a null band.
         return band != nullptr ? &band->mIsIn : nullptr;
     }},
    {eBoolControlType_EQDHiBell, eBoolControlType_EQALoBell, kInputs,
     [](DM_Strip& s, int32_t o) -> DM_Property<bool>*
     {
         DM_EQBand* band = EQBand(s, o / 4, o % 4);
         return band != nullptr ? &band->mIsBell : nullptr;
     }},
    {eBoolControlType_FirstAuxPre, eBoolControlType_LastAuxPre, kInputs,
     [](DM_Strip& s, int32_t o) -> DM_Property<bool>*
     {
         return &AuxSend(s, o).mIsPre;
     }},
    {eBoolControlType_FirstAuxOn, eBoolControlType_LastAuxOn, kInputs,
     [](DM_Strip& s, int32_t o) -> DM_Property<bool>*
     {
         return &AuxSend(s, o).mIsOn;
     }},
    {eBoolControlType_LRBus, eBoolControlType_LRBus, kInputs | kGroup,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Audio(s).mLRBusIsAssigned;
     }},
    {eBoolControlType_CMonoBus, eBoolControlType_CMonoBus, kInputs | kGroup,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Audio(s).mCMonoBusIsAssigned;
     }},
    {eBoolControlType_FirstGroupBus, eBoolControlType_LastGroupBus, kInputs,
     [](DM_Strip& s, int32_t o) -> DM_Property<bool>*
     {
         // The three group bus rows index parallel arrays with the same offset, so equal offsets
         // in them concern the same bus.
         return &Input(s).mBusAssigns.mIsAssigned[o];
     }},
    {eBoolControlType_FirstGroupBusStereo, eBoolControlType_LastGroupBusStereo, kInputs,
     [](DM_Strip& s, int32_t o) -> DM_Property<bool>*
     {
         return &Input(s).mBusAssigns.mIsStereo[o];
     }},
    {eBoolControlType_FirstGroupBusLinked, eBoolControlType_LastGroupBusLinked, kInputs,
     [](DM_Strip& s, int32_t o) -> DM_Property<bool>*
     {
         return &Input(s).mBusAssigns.mIsLinked[o];
     }},
    {eBoolControlType_FirstMatrixOn, eBoolControlType_LastMatrixOn, kMatrixZK,
     [](DM_Strip& s, int32_t o) -> DM_Property<bool>*
     {
         return &Matrix(s).mSends[o].mIsOn;
     }},
    {eBoolControlType_FirstMatrixSolo, eBoolControlType_LastMatrixSolo, kMatrixZK,
     [](DM_Strip& s, int32_t o) -> DM_Property<bool>*
     {
         return &Matrix(s).mSends[o].mIsSoloed;
     }},
    {eBoolControlType_FirstMatrixSourcePairStereoLink,
     eBoolControlType_LastMatrixSourcePairStereoLink, kMatrixZK,
     [](DM_Strip& s, int32_t o) -> DM_Property<bool>*
     {
         return &Matrix(s).mSourceFlags[o];
     }},
    {eBoolControlType_DirectOutIn, eBoolControlType_DirectOutIn, kAudio,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Audio(s).mDirectOutIsOn;
     }},
    {eBoolControlType_EQAnalog, eBoolControlType_EQAnalog, kInputs,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Input(s).mEQIsAnalog;
     }},
    {eBoolControlType_ZKLimiterIn, eBoolControlType_ZKLimiterIn, kZK,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &ZK(s).mLimiter.mIsIn;
     }},
    {eBoolControlType_ZKControllerLockout, eBoolControlType_ZKControllerLockout, kZK,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &ZK(s).mControllerLockout;
     }},
    {eBoolControlType_ZKConsoleLockout, eBoolControlType_ZKConsoleLockout, kZK,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &ZK(s).mConsoleLockout;
     }},
    {eBoolControlType_InjectTalkback, eBoolControlType_InjectTalkback, kMasters,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Master(s).mInjectTalkback;
     }},
    {eBoolControlType_Inject2Track, eBoolControlType_Inject2Track, kMasters,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Master(s).mInject2Track;
     }},
    {eBoolControlType_InjectOscillator, eBoolControlType_InjectOscillator, kMasters,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Master(s).mInjectOscillator;
     }},
    {eBoolControlType_MapCompOverGatePlugIn, eBoolControlType_MapCompOverGatePlugIn, kAudio,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Audio(s).mMapCompOverGatePlugIn;
     }},
    {eBoolControlType_MapEQPlugIn, eBoolControlType_MapEQPlugIn, kInputs,
     [](DM_Strip& s, int32_t) -> DM_Property<bool>*
     {
         return &Input(s).mMapEQPlugIn;
     }},
    {eBoolControlType_MapCompLimPlugIn, eBoolControlType_MapExpGatePlugIn, kChannel,
     [](DM_Strip& s, int32_t o) -> DM_Property<bool>*
     {
         // The cast goes to the input class because the members are reached through it, while the
         // mask is the narrower kChannel. Other inputs therefore get null for these kinds.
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
    // Valid kinds run from 0 to inNumberKinds - 1, so a kind equal to the count is already
    // reported.
    if (inKind < 0 || inKind >= inNumberKinds)
    {
        Cmn_VERIFY(false);
        return nullptr;
    }
    for (const Row<TResult>& row : inRows)
    {
        // The first row whose range holds the kind settles the answer, even when its mask leaves
        // the strip type out; later rows are not tried. One kind therefore can't be split over two
        // rows with different masks. A strip type with the value 5 is tested against the mask bit
        // 0x20.
        if (inKind >= row.mFirst && inKind <= row.mLast)
            return (row.mStrips & (1u << inType)) != 0 ? &row : nullptr;
    }
    // A number below the count that no row covers, such as on/off kind 153, ends here without a
    // report.
    return nullptr;
}

// For a caller that already holds the strip; the type tested against the mask is the strip's own,
// so the mask and the getter's cast concern the same object.
template <class TResult, size_t N>
TResult* LookUp(const Row<TResult> (&inRows)[N], int32_t inNumberKinds, DM_Strip& inStrip,
                int32_t inKind)
{
    const Row<TResult>* row =
        FindRow(inRows, inKind, inNumberKinds, inStrip.GetStripType().GetType());
    return row != nullptr ? row->mGet(inStrip, inKind - row->mFirst) : nullptr;
}

// For a caller that knows only the strip type. The row is checked against that type before the
// strip is fetched, so GetStrip has to return a strip of the type asked for, or the getter's cast
// is wrong.
template <class TResult, size_t N>
TResult* LookUp(const Row<TResult> (&inRows)[N], int32_t inNumberKinds, DM_ConsoleStrips& inStrips,
                DM_StripType inStrip, int32_t inKind)
{
    // Checked before FindRow, which would use the type as a shift count. The null is returned
    // without a report, even if the kind is out of range.
    if (inStrip.IsNone())
        return nullptr;
    // The row is asked first, so that a strip type without strips is never looked for.
    const Row<TResult>* row = FindRow(inRows, inKind, inNumberKinds, inStrip.GetType());
    if (row == nullptr)
        return nullptr;
    DM_Strip* strip = inStrips.GetStrip(inStrip);
    // The mask speaks for the strip's type only, so the individual strip may still be absent, and
    // that gives null too.
    return strip != nullptr ? row->mGet(*strip, inKind - row->mFirst) : nullptr;
}
} // namespace

// The result is null, without a report, when the strip lacks the control; only a kind outside the
// numbering is reported. Callers have to test it before use.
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

// Null can mean no strip, a strip type without this switch, a missing EQ band or a kind without a
// row; the result doesn't tell them apart.
DM_Property<bool>* DM_GetStripBoolControl(DM_ConsoleStrips& inStrips, DM_StripType inStrip,
                                          int32_t inKind)
{
    return LookUp(kBoolRows, cNumberStripBoolControlTypes, inStrips, inStrip, inKind);
}

// For callers that expect the switch to exist. Unlike the pointer lookups, it reports each missing
// switch, including that of a none strip, so use those where absence is normal.
bool DM_GetStripBoolControlValue(DM_ConsoleStrips& inStrips, DM_StripType inStrip, int32_t inKind)
{
    DM_Property<bool>* prop = DM_GetStripBoolControl(inStrips, inStrip, inKind);
    // The false returned here looks the same as a switch that is off; only the report tells the
    // difference.
    if (!Cmn_VERIFY(prop))
        return false;
    return prop->GetValue();
}
