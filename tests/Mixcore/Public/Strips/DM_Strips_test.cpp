// The layout of every strip kind: each member in declaration order with its property number,
// previewable and flag marks, initial value and (for controls) range, checked over a whole console
// of strips built as the console builds them.
#include "Mixcore/Public/Strips/DM_ConsoleStrips.h"

#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_StripFakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Flag marks beyond the previewable ones.
constexpr uint32_t kPublishAlways = 0xC0000000;
// This is also the lower of the two bits in kPublishAlways, so a member marked kPublishAlways is
// expected to carry this bit as well.
constexpr uint32_t kNotCounted = 0x40000000;
// This is an instruction to Layout::Add rather than a property flag, and Add masks it out before
// merging the marks into the expected flags. A real flag that used bit 0x1 could therefore not be
// expected through inMarks.
constexpr uint32_t kNoCallback = 0x1; // clears the callback flag of a previewable member
constexpr bool P = true;              // previewable
constexpr bool N = false;             // not previewable

// The Number overloads reduce every property value type to an int64_t, so that members of
// different types fit in one table and are compared the same way. A property with a new value type
// needs an overload here before Layout::Add can take it.
int64_t Number(bool inValue)
{
    return inValue ? 1 : 0;
}
int64_t Number(int32_t inValue)
{
    return inValue;
}
// An enum argument matches this template exactly, so it wins over the int32_t overload, which
// would need a promotion. The return relies on implicit conversion, so it works for unscoped
// enums, and a scoped enum would fail to compile here.
template <class E>
requires std::is_enum_v<E> int64_t Number(E inValue)
{
    return inValue;
}
// A name is represented by its length alone, so an expected 0 means an empty name and the
// characters themselves are not compared.
int64_t Number(const DM_Name<16>& inValue)
{
    return static_cast<int64_t>(inValue.GetLength());
}
int64_t Number(DM_SelectionRequest inValue)
{
    return inValue.mValue;
}
int64_t Number(DM_SoloRequest inValue)
{
    return inValue.mValue;
}
int64_t Number(DM_31BandEQsAssigned inValue)
{
    return inValue.mValue;
}
int64_t Number(Cmn_SimpleBitMask<8, unsigned char> inValue)
{
    return inValue.mBits;
}
// Patch points and external sources are compared in their raw form, so expected values such as
// 0x10000000 are raw encodings.
int64_t Number(DM_PatchBayIO inValue)
{
    return inValue.GetRaw();
}
int64_t Number(DM_ExternalSource inValue)
{
    return inValue.GetRaw();
}

// One expected member. The value is captured as mActual when the row is added, because its type is
// known only there, while the property number and flags are read through mProperty when the test
// walks the rows. The strips must therefore outlive the layout.
struct Row
{
    std::string mName;
    const DM_PropertyBase* mProperty;
    uint32_t mExpectedFlags;
    int64_t mExpected;
    int64_t mActual;
};

// Ranges are kept apart from the rows because they have no property number. A range entry can be
// added or moved without shifting the expected numbering, which a Row cannot.
struct RangeRow
{
    std::string mName;
    const DM_Control* mControl;
    int32_t mMinimum, mMaximum, mDefault;
};

// The expected members of the strips, added in declaration order.
class Layout
{
public:
    // Appends one row, and the position of that row is the expected property number minus one.
    // Calls must therefore follow the declaration order of the members exactly, including those of
    // nested sections and arrays. T is deduced from the property, also when a control derived from
    // DM_Property is passed.
    template <class T>
    void Add(const std::string& inName, const DM_Property<T>& inProperty, bool inPreviewable,
             int64_t inExpected, uint32_t inMarks = 0)
    {
        // A previewable member starts from 0x18000000, which includes the callback flag, and any
        // other member starts from 0. With kPublishAlways the results are 0xD8000000 for a
        // previewable member such as mResetRequest and 0xC0000000 for mSoloRequest, which is not
        // previewable.
        uint32_t flags = inPreviewable ? 0x18000000 : 0;
        if (inMarks & kNoCallback)
            flags &= ~DM_PropertyBase::cFlagCallback;
        flags |= inMarks & ~kNoCallback;
        mRows.push_back(
            {mPrefix + inName, &inProperty, flags, inExpected, Number(inProperty.GetValue())});
    }
    // Records a range without a row. It is called directly when a control does not start at its
    // default, since Control uses one number for both.
    void Range(const std::string& inName, const DM_Control& inControl, int32_t inMinimum,
               int32_t inMaximum, int32_t inDefault)
    {
        mRanges.push_back({mPrefix + inName, &inControl, inMinimum, inMaximum, inDefault});
    }
    // A control at its default, with its range.
    void Control(const std::string& inName, const DM_Control& inControl, int32_t inMinimum,
                 int32_t inMaximum, int32_t inDefault, bool inPreviewable = P, uint32_t inMarks = 0)
    {
        // The default serves as the expected initial value too, so this fits only controls that
        // start at their default.
        Add(inName, inControl, inPreviewable, inDefault, inMarks);
        Range(inName, inControl, inMinimum, inMaximum, inDefault);
    }

    // The strip's short name and a dot, put in front of each member name. ConsoleLayout replaces
    // it before adding a strip, so a failure message tells which strip it concerns.
    std::string mPrefix;
    std::vector<Row> mRows;
    std::vector<RangeRow> mRanges;
};

// Builds names such as "mInput[1]" for the failure messages.
std::string At(const char* inName, int inIndex)
{
    return std::string(inName) + "[" + std::to_string(inIndex) + "]";
}

// The members shared by all strip kinds, which come first in each strip. It adds 13 rows, and the
// matching Add functions for the more specific kinds must follow it, from base to derived.
void AddStrip(Layout& ioLayout, const DM_Strip& inStrip, bool inStereo)
{
    ioLayout.Add("mName", inStrip.mName, P, 0);
    // inStereo converts to 1 or 0, the same form that Number gives a bool property. ConsoleLayout
    // passes true for the effects return and ZK strips and false for the others.
    ioLayout.Add("mIsStereo", inStrip.mIsStereo, N, inStereo);
    ioLayout.Add("mIsSelected", inStrip.mIsSelected, N, false);
    ioLayout.Add("mIsSoloed", inStrip.mIsSoloed, N, false);
    ioLayout.Add("mIsSoloSafe", inStrip.mIsSoloSafe, N, false);
    ioLayout.Add("mIsAutoIsolated", inStrip.mIsAutoIsolated, N, false);
    // This one starts true although mIsMuted, the next member, starts false.
    ioLayout.Add("mExplicitMute", inStrip.mExplicitMute, N, true);
    ioLayout.Add("mIsMuted", inStrip.mIsMuted, P, false);
    ioLayout.Control("mFader", inStrip.mFader, -1440, 120, 0);
    ioLayout.Add("mResetRequest", inStrip.mResetRequest, P, false, kPublishAlways);
    ioLayout.Add("mSelectionRequest", inStrip.mSelectionRequest, P, 0, kPublishAlways);
    ioLayout.Add("mSoloRequest", inStrip.mSoloRequest, N, 0, kPublishAlways);
    ioLayout.Add("mSkipMultiEdit", inStrip.mSkipMultiEdit, P, false);
    // A plain value rather than a property, so it is checked on the spot and adds no row. A row
    // for it would put every later number off by one.
    EXPECT_EQ(inStrip.mSavedSelection, 0) << ioLayout.mPrefix;
}

// Meter readings are not numbered properties either. They are checked immediately, and the layout
// is passed only for the prefix in the failure message.
void AddMeter(const Layout& inLayout, const DM_MeterReading& inMeter)
{
    EXPECT_TRUE(inMeter.mLevel == 0 && inMeter.mPeak == 0 && inMeter.mHeldPeak == 0 &&
                inMeter.mHoldCountdown == 0 && inMeter.mIsOver == 0)
        << inLayout.mPrefix;
}

// The members of strips that carry audio, 47 rows in all. Only the delay's upper limit differs
// between kinds, which is why the caller supplies it: 12000, 24000, or 0 where the time can only
// be 0.
void AddAudio(Layout& ioLayout, const DM_AudioStrip& inStrip, int32_t inDelayMaximum)
{
    ioLayout.Control("mMainPan", inStrip.mMainPan, -100, 100, 0);
    ioLayout.Control("mMainPanWidth", inStrip.mMainPanWidth, -100, 100, 100);
    ioLayout.Add("mLRBusIsAssigned", inStrip.mLRBusIsAssigned, P, false);
    ioLayout.Add("mCMonoBusIsAssigned", inStrip.mCMonoBusIsAssigned, P, false);
    ioLayout.Add("mPhaseIsInverted", inStrip.mPhaseIsInverted, P, false);
    ioLayout.Add("mDelay.mIsIn", inStrip.mDelay.mIsIn, P, false);
    ioLayout.Control("mDelay.mTime", inStrip.mDelay.mTime, 0, inDelayMaximum, 0);
    ioLayout.Add("mDirectOutIsOn", inStrip.mDirectOutIsOn, P, false);
    ioLayout.Control("mDirectOutPickOffPoint", inStrip.mDirectOutPickOffPoint, 0, 5, 0);
    // P repeats the default argument, which is needed to reach the marks parameter after it.
    ioLayout.Control("mDirectOutLevel", inStrip.mDirectOutLevel, -1440, 120, 0, P, kNoCallback);
    ioLayout.Add("mVCAMembership", inStrip.mVCAMembership, P, 0);
    ioLayout.Add("mSWInsertLastAccessed", inStrip.mSWInsertLastAccessed, P, 1);
    ioLayout.Add("mHWInsertIsOn", inStrip.mHWInsertIsOn, P, false);
    ioLayout.Control("mHWInsertPosition", inStrip.mHWInsertPosition, 0, 4, 0);
    ioLayout.Add("mMapCompOverGatePlugIn", inStrip.mMapCompOverGatePlugIn, P, true);
    ioLayout.Add("mInsertDelay", inStrip.mInsertDelay, P, 0, kNoCallback);
    AddMeter(ioLayout, inStrip.mSignalMeters[0]);
    AddMeter(ioLayout, inStrip.mSignalMeters[1]);
    ioLayout.Add("mIsSoloedByVCA", inStrip.mIsSoloedByVCA, N, false);
    ioLayout.Add("mMuteGroups", inStrip.mMuteGroups, N, 0);
    // The three rack positions are controls that are not previewable, so their expected flags are
    // 0.
    ioLayout.Control("mCompLimPlugInRackPos", inStrip.mCompLimPlugInRackPos, 0, 100, 0, N);
    ioLayout.Control("mExpGatePlugInRackPos", inStrip.mExpGatePlugInRackPos, 0, 100, 0, N);
    ioLayout.Control("mEQPlugInRackPos", inStrip.mEQPlugInRackPos, 0, 100, 0, N);
    // The expected types come in runs of four, and the second eight repeat the first eight.
    const int64_t controlTypes[16] = {1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 1, 1, 2, 2, 2, 2};
    for (int i = 0; i < 16; ++i)
        ioLayout.Add(At("mEQControlTypes", i), inStrip.mEQControlTypes[i], P, controlTypes[i]);
    for (int i = 0; i < 2; ++i)
        ioLayout.Add(At("mHWInsertPatch", i), inStrip.mHWInsertPatch[i], P, 0);
    for (int i = 0; i < 4; ++i)
        ioLayout.Add(At("mSWInsertSet", i), inStrip.mSWInsertSet[i], P, 0);
    for (int i = 0; i < 4; ++i)
        ioLayout.Add(At("mSWInsert", i), inStrip.mSWInsert[i], P, 0);
}

// Expected limits for one EQ band. mGain is both the upper limit and, negated, the lower one, so
// 180 stands for -180 to 180 with a default of 0.
struct EQBandExpectation
{
    int32_t mGain, mFrequencyMinimum, mFrequencyMaximum, mFrequencyDefault, mQMinimum, mQMaximum,
        mQDefault;
};
// Digital EQ Hi, HiMid, LoMid, Lo, then the analog EQ.
const EQBandExpectation kEQBands[8] = {
    {180, 20, 20000, 10000, 10, 1000, 100}, {180, 20, 20000, 5000, 10, 1000, 100},
    {180, 20, 20000, 1000, 10, 1000, 100},  {180, 20, 20000, 200, 50, 1000, 100},
    {150, 2000, 20000, 6000, 10, 200, 20},  {150, 400, 8000, 2000, 10, 200, 20},
    {150, 100, 2000, 450, 10, 200, 20},     {150, 30, 200, 80, 10, 200, 20},
};

// The filter and key members of a dynamics section, seven rows in declaration order.
void AddSidechain(Layout& ioLayout, const std::string& inName, const DM_SidechainFilters& inFilters)
{
    ioLayout.Add(inName + ".mHPFIsIn", inFilters.mHPFIsIn, P, false);
    // The limits and default are read from the control itself, because they differ between the
    // sections that share this function. What this row pins down is the control's place, its flags
    // and that it starts at its own default.
    ioLayout.Control(inName + ".mHPFFrequency", inFilters.mHPFFrequency,
                     inFilters.mHPFFrequency.mMinimum, inFilters.mHPFFrequency.mMaximum,
                     inFilters.mHPFFrequency.mDefault);
    ioLayout.Add(inName + ".mLPFIsIn", inFilters.mLPFIsIn, P, false);
    ioLayout.Control(inName + ".mLPFFrequency", inFilters.mLPFFrequency, 10, 20000, 20000);
    ioLayout.Add(inName + ".mKeyIsIn", inFilters.mKeyIsIn, P, false);
    ioLayout.Add(inName + ".mListen", inFilters.mListen, N, false);
    ioLayout.Add(inName + ".mKeySource", inFilters.mKeySource, P, 0x10000000);
}

// The members that mic line and effects return strips share, 157 rows. inFXReturn changes only the
// expected initial state of the mid bands.
void AddInput(Layout& ioLayout, const DM_InputStrip& inStrip, bool inFXReturn)
{
    ioLayout.Add("mInputDirect", inStrip.mInputDirect, N, false);
    for (int i = 0; i < 8; ++i)
        ioLayout.Add(At("mBusAssigns.mIsAssigned", i), inStrip.mBusAssigns.mIsAssigned[i], P,
                     false);
    for (int i = 0; i < 8; ++i)
        ioLayout.Add(At("mBusAssigns.mIsStereo", i), inStrip.mBusAssigns.mIsStereo[i], P, true);
    for (int i = 0; i < 4; ++i)
        ioLayout.Add(At("mBusAssigns.mIsLinked", i), inStrip.mBusAssigns.mIsLinked[i], P, false);
    ioLayout.Add("mEQIsIn", inStrip.mEQIsIn, P, false);
    ioLayout.Add("mEQIsAnalog", inStrip.mEQIsAnalog, P, false);
    ioLayout.Add("mMapEQPlugIn", inStrip.mMapEQPlugIn, P, false);
    ioLayout.Add("mMapCompLimPlugIn", inStrip.mMapCompLimPlugIn, P, false);
    ioLayout.Add("mMapExpGatePlugIn", inStrip.mMapExpGatePlugIn, P, false);
    for (int i = 0; i < 8; ++i)
    {
        const DM_EQBand& band = inStrip.mEQBands[i];
        const EQBandExpectation& expected = kEQBands[i];
        const std::string name = At("mEQBands", i);
        // An effects return's mid bands start out.
        const bool midBand = i % 4 == 1 || i % 4 == 2;
        // Bands 1 and 2 are the digital mids and 5 and 6 the analog ones. For i = 6, 6 % 4 is 2,
        // so an effects return expects false there, while a mic line strip expects true for all
        // eight bands.
        ioLayout.Add(name + ".mIsIn", band.mIsIn, P, !(inFXReturn && midBand));
        ioLayout.Add(name + ".mIsBell", band.mIsBell, P, true);
        ioLayout.Control(name + ".mGain", band.mGain, -expected.mGain, expected.mGain, 0);
        ioLayout.Control(name + ".mFrequency", band.mFrequency, expected.mFrequencyMinimum,
                         expected.mFrequencyMaximum, expected.mFrequencyDefault);
        ioLayout.Control(name + ".mQ", band.mQ, expected.mQMinimum, expected.mQMaximum,
                         expected.mQDefault);
    }
    for (int i = 0; i < 2; ++i)
        ioLayout.Control(At("mInputGain", i), inStrip.mInputGain[i], -200, 180, 0);
    for (int i = 0; i < 2; ++i)
        ioLayout.Add(At("mInput", i), inStrip.mInput[i], P, 0);
    // mGainGuessStart, mPathDelay and mIsBankSafe are plain values that sit between the
    // properties. They are checked in place and leave the numbering alone.
    EXPECT_EQ(inStrip.mGainGuessStart, 0u);
    // Not previewable and marked kNotCounted, so the expected flags are exactly 0x40000000.
    ioLayout.Add("mIsGuessingGain", inStrip.mIsGuessingGain, N, false, kNotCounted);
    EXPECT_EQ(inStrip.mPathDelay, 0);
    ioLayout.Add("mCompensationDelay", inStrip.mCompensationDelay, P, 0, kNoCallback);
    ioLayout.Control("mFXInputSourceRackPos", inStrip.mFXInputSourceRackPos, 0, 100, 0);
    EXPECT_EQ(inStrip.mIsBankSafe, 0);
    // Each pair adds seven rows, the pan and then three members for each of two sides, which makes
    // 84 rows for the 12 pairs. The pan must come before the sends, because it is numbered first.
    for (int i = 0; i < 12; ++i)
    {
        const DM_AuxSendPair& pair = inStrip.mAuxSends[i];
        const std::string name = At("mAuxSends", i);
        ioLayout.Control(name + ".mPan", pair.mPan, -100, 100, 0);
        for (int side = 0; side < 2; ++side)
        {
            const DM_AuxSend& send = pair.mSends[side];
            const std::string sendName = name + At(".mSends", side);
            ioLayout.Add(sendName + ".mIsOn", send.mIsOn, P, false);
            ioLayout.Add(sendName + ".mIsPre", send.mIsPre, P, false);
            // A send level starts at the bottom of its range, -1440, whereas the fader with the
            // same range starts at 0.
            ioLayout.Control(sendName + ".mLevel", send.mLevel, -1440, 120, -1440);
        }
    }
}

// Works for any section that has mIsIn and mSidechain, with the section's own controls numbered
// between the two. The caller lists those controls in declaration order, since the function cannot
// know their names.
template <class TSection>
void AddDynamics(Layout& ioLayout, const std::string& inName, const TSection& inSection,
                 const std::vector<const DM_Control*>& inControls)
{
    ioLayout.Add(inName + ".mIsIn", inSection.mIsIn, P, false);
    // The failure name gives the position in the caller's list, so "mCompLim.control[2]" is
    // mAttackTime. Limits come from the control itself, so the check covers its place, its flags
    // and its starting at its default.
    for (size_t i = 0; i < inControls.size(); ++i)
        ioLayout.Control(At((inName + ".control").c_str(), int(i)), *inControls[i],
                         inControls[i]->mMinimum, inControls[i]->mMaximum, inControls[i]->mDefault);
    AddSidechain(ioLayout, inName + ".mSidechain", inSection.mSidechain);
}

// The members only mic line strips have, 32 rows: two for the high-pass filter, 14 for each
// dynamics section and two switches. The meters add none.
void AddMicLine(Layout& ioLayout, const DM_MicLineInputStrip& inStrip)
{
    ioLayout.Add("mHPF.mIsIn", inStrip.mHPF.mIsIn, P, false);
    ioLayout.Control("mHPF.mFrequency", inStrip.mHPF.mFrequency, inStrip.mHPF.mFrequency.mMinimum,
                     inStrip.mHPF.mFrequency.mMaximum, inStrip.mHPF.mFrequency.mDefault);
    const DM_CompLimSection& comp = inStrip.mCompLim;
    // The order of this list is the expected numbering, so it must change together with the order
    // of the section's controls. The two sections share their first four names and differ in the
    // last two.
    AddDynamics(ioLayout, "mCompLim", comp,
                {&comp.mThreshold, &comp.mRatio, &comp.mAttackTime, &comp.mReleaseTime,
                 &comp.mKneeWidth, &comp.mMakeupGain});
    const DM_ExpGateSection& gate = inStrip.mExpGate;
    AddDynamics(ioLayout, "mExpGate", gate,
                {&gate.mThreshold, &gate.mRatio, &gate.mAttackTime, &gate.mReleaseTime,
                 &gate.mHoldTime, &gate.mRange});
    ioLayout.Add("mDynamicsPreEQ", inStrip.mDynamicsPreEQ, N, true);
    ioLayout.Add("mIsActive", inStrip.mIsActive, P, true);
    AddMeter(ioLayout, inStrip.mDynamicsMeters[0]);
    AddMeter(ioLayout, inStrip.mDynamicsMeters[1]);
    AddMeter(ioLayout, inStrip.mInputMeters[0]);
    AddMeter(ioLayout, inStrip.mInputMeters[1]);
}

// Ten rows shared by the aux, group, matrix, ZK and LCR masters, added after AddAudio and before
// the members of the particular kind.
void AddMaster(Layout& ioLayout, const DM_AudioMasterStrip& inStrip)
{
    ioLayout.Add("mInjectOscillator", inStrip.mInjectOscillator, P, false);
    ioLayout.Add("mInject2Track", inStrip.mInject2Track, P, false);
    ioLayout.Add("mInjectTalkback", inStrip.mInjectTalkback, P, false);
    ioLayout.Add("m31BandEQsAssigned", inStrip.m31BandEQsAssigned, P, 0);
    for (int i = 0; i < 2; ++i)
        ioLayout.Add(At("mMasterValues", i), inStrip.mMasterValues[i], P, 0);
    ioLayout.Add("mSelectModeInject", inStrip.mSelectModeInject, P, false);
    for (int i = 0; i < 3; ++i)
        ioLayout.Add(At("mMasterSwitches", i), inStrip.mMasterSwitches[i], P, false);
}

// The array length is deduced from the strip's own member, so strip kinds with delay arrays of
// different lengths share this function. A change of length still shows up in the total row count
// and in the later numbers.
template <int tCount>
void AddBusDelays(Layout& ioLayout, const DM_Property<int32_t> (&inDelays)[tCount])
{
    for (int i = 0; i < tCount; ++i)
        ioLayout.Add(At("mBusDelays", i), inDelays[i], P, 0, kNoCallback);
}

// Adds 68 rows for matrix and ZK masters: two single members, five for each of 12 sends and six
// flags. inIndex is the strip's index within its kind.
void AddMatrix(Layout& ioLayout, const DM_MatrixMasterStrip& inStrip, int inIndex)
{
    ioLayout.Add("mUserSource", inStrip.mUserSource, P, 0x10000000);
    ioLayout.Add("mAlignment", inStrip.mAlignment, P, 0);
    // Only the last send depends on the strip: 28 for index 0, 30 for index 2. The range checked
    // below ends at 35, so index 7 is the highest whose source still fits.
    const int32_t sources[12] = {4, 5, 6, 7, 8, 9, 10, 11, 1, 2, 3, 28 + inIndex};
    for (int i = 0; i < 12; ++i)
    {
        const DM_MatrixSend& send = inStrip.mSends[i];
        const std::string name = At("mSends", i);
        ioLayout.Add(name + ".mIsOn", send.mIsOn, P, false);
        ioLayout.Control(name + ".mLevel", send.mLevel, -1440, 0, -1440);
        ioLayout.Control(name + ".mPan", send.mPan, -100, 100, 0);
        // Value and range are added separately because a send's source starts at its own entry in
        // the table while the control's default is 0. Control would expect it to start at 0.
        ioLayout.Add(name + ".mSource", send.mSource, P, sources[i]);
        ioLayout.Range(name + ".mSource", send.mSource, 0, 35, 0);
        ioLayout.Add(name + ".mIsSoloed", send.mIsSoloed, P, false);
        AddMeter(ioLayout, send.mMeter);
    }
    // The comparison is the expected value, so only the fifth flag starts true.
    for (int i = 0; i < 6; ++i)
        ioLayout.Add(At("mSourceFlags", i), inStrip.mSourceFlags[i], P, i == 4);
}

// Every strip of the console, in the console's order.
Layout ConsoleLayout(DM_ConsoleStrips& inStrips)
{
    // The order of the loops below is part of what is tested, because the property numbers run on
    // from one strip kind to the next. Swapping two loops would misplace every row from there on.
    Layout layout;
    auto prefix = [&](const DM_Strip& inStrip)
    {
        // The short name is copied into the string, so the prefix does not depend on the temporary
        // name object.
        layout.mPrefix = std::string(inStrip.mStripType.GetShortName().c_str()) + ".";
    };
    // A mic line strip takes 13 + 47 + 157 + 32 = 249 rows, so the first strip's mName is number 1
    // and the second strip's is number 250. A member added to the strip therefore shifts the
    // numbers of everything after it.
    for (const DM_MicLineInputStrip& strip : inStrips.mMicLineStrips)
    {
        prefix(strip);
        AddStrip(layout, strip, false);
        AddAudio(layout, strip, 12000);
        AddInput(layout, strip, false);
        AddMicLine(layout, strip);
    }
    for (const DM_FXReturnInputStrip& strip : inStrips.mFXReturnStrips)
    {
        prefix(strip);
        AddStrip(layout, strip, true);
        AddAudio(layout, strip, 12000);
        AddInput(layout, strip, true);
    }
    for (const DM_AuxMasterStrip& strip : inStrips.mAuxStrips)
    {
        prefix(strip);
        AddStrip(layout, strip, false);
        AddAudio(layout, strip, 12000);
        AddMaster(layout, strip);
        AddBusDelays(layout, strip.mBusDelays);
    }
    for (const DM_GroupMasterStrip& strip : inStrips.mGroupStrips)
    {
        prefix(strip);
        AddStrip(layout, strip, false);
        // The maximum of 0 pins the delay range to 0 through 0, as for the ZK strips.
        AddAudio(layout, strip, 0);
        AddMaster(layout, strip);
        AddBusDelays(layout, strip.mBusDelays);
        // A new group has no members, and neither has a new VCA below. This is checked directly
        // and adds no row.
        EXPECT_TRUE(strip.GetMembers().empty());
    }
    for (const DM_MatrixMasterStrip& strip : inStrips.mMatrixStrips)
    {
        prefix(strip);
        AddStrip(layout, strip, false);
        AddAudio(layout, strip, 24000);
        AddMaster(layout, strip);
        AddMatrix(layout, strip, strip.mStripType.GetIndex());
    }
    for (const DM_ZKMasterStrip& strip : inStrips.mZKStrips)
    {
        prefix(strip);
        AddStrip(layout, strip, true);
        AddAudio(layout, strip, 0);
        AddMaster(layout, strip);
        AddMatrix(layout, strip, strip.mStripType.GetIndex());
        // The ZK strip repeats the matrix layout and then adds these four members, which must stay
        // last.
        layout.Add("mLimiter.mIsIn", strip.mLimiter.mIsIn, P, false);
        layout.Control("mLimiter.mLevel", strip.mLimiter.mLevel, -400, 200, 0);
        layout.Add("mConsoleLockout", strip.mConsoleLockout, N, false);
        layout.Add("mControllerLockout", strip.mControllerLockout, N, false);
    }
    for (const DM_VCAStrip& strip : inStrips.mVCAStrips)
    {
        prefix(strip);
        // A VCA carries no audio, so the 13 common members are all it has.
        AddStrip(layout, strip, false);
        EXPECT_TRUE(strip.GetMembers().empty());
    }
    for (const DM_LCRMasterStrip& strip : inStrips.mLCRStrips)
    {
        prefix(strip);
        AddStrip(layout, strip, false);
        AddAudio(layout, strip, 24000);
        AddMaster(layout, strip);
        AddBusDelays(layout, strip.mBusDelays);
    }
    return layout;
}

// Each test gets a freshly built fixture, so one test cannot disturb the initial values seen by
// another. mWorld is declared before mConsole, so it is constructed first and destroyed last; keep
// that order.
class DM_StripsTest : public testing::Test
{
protected:
    Kt::Kt_PropertyWorld mWorld;
    Kt::Kt_FakeStripConsole mConsole;
};

TEST_F(DM_StripsTest, EveryMemberOfEveryStripInOrderWithItsMarksAndInitialValue)
{
    // The values are captured here, before anything touches the strips, so they are the initial
    // ones.
    Layout layout = ConsoleLayout(*mConsole.mStrips);
    // The console numbers the strips' properties from 1, in declaration order, with nothing left
    // out: the numbering is the shared layout.
    ASSERT_EQ(layout.mRows.size(), 31672u);
    for (size_t i = 0; i < layout.mRows.size(); ++i)
    {
        const Row& row = layout.mRows[i];
        // A wrong number ends the test at once, since one misplaced member would make nearly every
        // later row fail too, and the first name reported is the useful one. Flags and values are
        // independent between rows, so those failures are collected instead.
        ASSERT_EQ(row.mProperty->GetPropertyID(), i + 1) << row.mName;
        EXPECT_EQ(row.mProperty->GetFlags(), row.mExpectedFlags) << row.mName;
        EXPECT_EQ(row.mActual, row.mExpected) << row.mName;
    }
    for (const RangeRow& row : layout.mRanges)
    {
        EXPECT_EQ(row.mControl->mMinimum, row.mMinimum) << row.mName;
        EXPECT_EQ(row.mControl->mMaximum, row.mMaximum) << row.mName;
        EXPECT_EQ(row.mControl->mDefault, row.mDefault) << row.mName;
    }
}

TEST_F(DM_StripsTest, EachStripIsNumberedWithinItsKind)
{
    DM_ConsoleStrips& strips = *mConsole.mStrips;
    // Walks one array and expects both the given type and an index that restarts at 0 for that
    // array. The parameter is auto because the arrays hold different strip classes, which are read
    // through their DM_Strip base.
    auto expectIndexes = [](auto& inArray, EStripType inType)
    {
        int32_t index = 0;
        for (const DM_Strip& strip : inArray)
            EXPECT_EQ(strip.mStripType, DM_StripType(inType, index++));
    };
    expectIndexes(strips.mMicLineStrips, eStripType_Input_MicLine);
    expectIndexes(strips.mFXReturnStrips, eStripType_Input_FXReturn);
    expectIndexes(strips.mAuxStrips, eStripType_Output_Aux);
    expectIndexes(strips.mGroupStrips, eStripType_Output_Group);
    expectIndexes(strips.mMatrixStrips, eStripType_Output_Matrix);
    expectIndexes(strips.mZKStrips, eStripType_Output_ZK);
    expectIndexes(strips.mVCAStrips, eStripType_VCA);
    expectIndexes(strips.mLCRStrips, eStripType_Output_LCR);
}

TEST_F(DM_StripsTest, MasterDelaysMapInOneSegmentAndInputDelaysInTwo)
{
    DM_ConsoleStrips& strips = *mConsole.mStrips;
    // 480 samples sit at the knee of the two-segment law, elsewhere on the linear one.
    const int32_t knee = -920350135;
    // Both input kinds must give the same external value at 480, while the aux master must give
    // another, although its delay range of 0 to 12000 is the same. The difference thus comes from
    // the mapping and not from the limits.
    EXPECT_EQ(strips.mMicLineStrips[0].mDelay.mTime.ValueToExtInt(480), knee);
    EXPECT_EQ(strips.mFXReturnStrips[0].mDelay.mTime.ValueToExtInt(480), knee);
    EXPECT_NE(strips.mAuxStrips[0].mDelay.mTime.ValueToExtInt(480), knee);
    // 12000 is half of the LCR strip's range of 0 to 24000, and a single linear segment puts that
    // midpoint at external value 0.
    EXPECT_EQ(strips.mLCRStrips[0].mDelay.mTime.ValueToExtInt(12000), 0);
}
} // namespace
