// The strip-control lookup, checked in full: every continuous and on/off kind on every strip kind.
// The expectations are generated from the kinds that each strip class gives its members, so the
// table of the lookup is checked against a second, member-wise account of the same mapping.
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>

using testing::HasSubstr;

namespace
{
// What the lookup should give on one strip: kind to property, for both tables.
struct Kt_ExpectedControls
{
    // A kind without an entry is one the lookup must answer with null, so leaving a member out is
    // an expectation too.
    std::map<int32_t, DM_PropertyBase*> mInt;
    std::map<int32_t, DM_PropertyBase*> mBool;

    void Int(int32_t inKind, DM_PropertyBase& inProperty) { Add(mInt, inKind, inProperty); }
    void Bool(int32_t inKind, DM_PropertyBase& inProperty) { Add(mBool, inKind, inProperty); }

private:
    static void Add(std::map<int32_t, DM_PropertyBase*>& inMap, int32_t inKind,
                    DM_PropertyBase& inProperty)
    {
        // emplace keeps the first entry and returns false for a kind that is already there, so a
        // number used twice in this account fails the test instead of silently replacing an
        // expectation.
        EXPECT_TRUE(inMap.emplace(inKind, &inProperty).second) << "kind " << inKind << " twice";
    }
};

bool Is(EStripType inType, std::initializer_list<EStripType> inTypes)
{
    return std::find(inTypes.begin(), inTypes.end(), inType) != inTypes.end();
}

// The members of the base and audio strips with the kinds they answer to, and where the lookup
// offers them.
void AddStripMembers(DM_Strip& inStrip, Kt_ExpectedControls& outExpected)
{
    const EStripType type = inStrip.GetStripType().GetType();
    // Effects returns share most input controls with the channels; the differences are sorted out
    // in AddInputMembers and AddChannelMembers.
    const bool input = Is(type, {eStripType_Input_MicLine, eStripType_Input_FXReturn});
    outExpected.Bool(0, inStrip.mIsStereo);
    outExpected.Bool(6, inStrip.mIsSelected);
    outExpected.Bool(5, inStrip.mIsSoloed);
    if (input)
        outExpected.Bool(8, inStrip.mIsSoloSafe);
    outExpected.Bool(7, inStrip.mIsAutoIsolated);
    outExpected.Bool(4, inStrip.mExplicitMute);
    outExpected.Bool(3, inStrip.mIsMuted);
    outExpected.Int(0, inStrip.mFader);
    outExpected.Bool(2, inStrip.mSkipMultiEdit);
    // The VCAs end here: none of the audio members below is expected for them, and the downcast
    // that follows must not be applied to a VCA strip.
    if (type == eStripType_VCA)
        return;

    auto& audio = static_cast<DM_AudioStrip&>(inStrip);
    const bool inputOrGroup = input || type == eStripType_Output_Group;
    // The pan is also expected on the ZK strips, while its width and the LR and mono bus switches
    // stay with inputs and groups.
    if (inputOrGroup || type == eStripType_Output_ZK)
        outExpected.Int(1, audio.mMainPan);
    // The stereo flag is read when the account is built, so an account made before the flag
    // changes is out of date and has to be built again.
    if (inputOrGroup && inStrip.mIsStereo.GetValue())
        outExpected.Int(2, audio.mMainPanWidth);
    if (inputOrGroup)
    {
        outExpected.Bool(91, audio.mLRBusIsAssigned);
        outExpected.Bool(92, audio.mCMonoBusIsAssigned);
    }
    outExpected.Bool(9, audio.mPhaseIsInverted);
    outExpected.Bool(10, audio.mDelay.mIsIn);
    outExpected.Int(28, audio.mDelay.mTime);
    outExpected.Bool(143, audio.mDirectOutIsOn);
    outExpected.Int(119, audio.mDirectOutLevel);
    outExpected.Bool(25, audio.mHWInsertIsOn);
    outExpected.Int(3, audio.mHWInsertPosition);
    outExpected.Bool(151, audio.mMapCompOverGatePlugIn);
    outExpected.Int(123, audio.mCompLimPlugInRackPos);
    outExpected.Int(124, audio.mExpGatePlugInRackPos);
    outExpected.Int(125, audio.mEQPlugInRackPos);
}

// The four switches take consecutive kinds from inFirstKind on: 15 to 18 for the compressor, 20 to
// 23 for the gate. Kind 19 between them is the gate's own in switch.
void AddSidechainSwitches(DM_SidechainFilters& inFilters, int32_t inFirstKind,
                          Kt_ExpectedControls& outExpected)
{
    outExpected.Bool(inFirstKind, inFilters.mHPFIsIn);
    outExpected.Bool(inFirstKind + 1, inFilters.mLPFIsIn);
    outExpected.Bool(inFirstKind + 2, inFilters.mKeyIsIn);
    outExpected.Bool(inFirstKind + 3, inFilters.mListen);
}

void AddInputMembers(DM_InputStrip& inStrip, Kt_ExpectedControls& outExpected)
{
    const bool channel = inStrip.GetStripType().GetType() == eStripType_Input_MicLine;
    outExpected.Bool(11, inStrip.mInputDirect);
    // Three adjoining ranges: 93 to 100 for the assignments, 101 to 108 for the stereo switches,
    // then 109 to 112 for the links of the four bus pairs.
    for (int32_t bus = 0; bus < 8; ++bus)
    {
        outExpected.Bool(93 + bus, inStrip.mBusAssigns.mIsAssigned[bus]);
        outExpected.Bool(101 + bus, inStrip.mBusAssigns.mIsStereo[bus]);
    }
    for (int32_t pair = 0; pair < 4; ++pair)
        outExpected.Bool(109 + pair, inStrip.mBusAssigns.mIsLinked[pair]);
    outExpected.Bool(24, inStrip.mEQIsIn);
    outExpected.Bool(144, inStrip.mEQIsAnalog);
    outExpected.Bool(152, inStrip.mMapEQPlugIn);
    if (channel)
    {
        outExpected.Bool(154, inStrip.mMapCompLimPlugIn);
        outExpected.Bool(155, inStrip.mMapExpGatePlugIn);
    }
    // Bands in the order digital Hi, HiMid, LoMid, Lo, then analog; effects returns have no mid
    // bands.
    for (int32_t band = 0; band < 8; ++band)
    {
        // Bands 1, 2, 5 and 6 are the mid bands. For an effects return they get no entry, so
        // CheckAllKinds expects null for their kinds; the numbers of the other bands do not close
        // up.
        const bool mid = band % 4 == 1 || band % 4 == 2;
        if (!channel && mid)
            continue;
        DM_EQBand& eq = inStrip.mEQBands[band];
        outExpected.Bool(27 + band, eq.mIsIn);
        outExpected.Bool(35 + band, eq.mIsBell);
        // Each group of four bands takes twelve kinds: four gains, four frequencies, four Qs.
        // Digital bands start at 4 and analog ones at 16. Band 5, the analog HiMid, has its gain
        // at 4 + 12 * 1 + 1 = 17, its frequency at 21 and its Q at 25.
        const int32_t first = 4 + 12 * (band / 4) + band % 4;
        outExpected.Int(first, eq.mGain);
        outExpected.Int(first + 4, eq.mFrequency);
        outExpected.Int(first + 8, eq.mQ);
    }
    outExpected.Int(121, inStrip.mInputGain[0]);
    outExpected.Int(122, inStrip.mInputGain[1]);
    outExpected.Bool(12, inStrip.mIsGuessingGain);
    outExpected.Int(120, inStrip.mFXInputSourceRackPos);
    for (int32_t pair = 0; pair < 12; ++pair)
    {
        DM_AuxSendPair& sends = inStrip.mAuxSends[pair];
        outExpected.Int(70 + pair, sends.mPan);
        for (int32_t side = 0; side < 2; ++side)
        {
            // The aux number counts from 1 to 24, two per pair. Pair 3, side 1 is aux 8: its on
            // switch is kind 74, its pre switch 50 and its level 53, while the pan that both sides
            // share is kind 73.
            const int32_t aux = 2 * pair + side + 1;
            outExpected.Bool(66 + aux, sends.mSends[side].mIsOn);
            outExpected.Bool(42 + aux, sends.mSends[side].mIsPre);
            outExpected.Int(45 + aux, sends.mSends[side].mLevel);
        }
    }
}

// Covers what only a channel strip has. The caller must have checked the type, since it gets here
// through an unchecked static_cast.
void AddChannelMembers(DM_MicLineInputStrip& inStrip, Kt_ExpectedControls& outExpected)
{
    outExpected.Bool(13, inStrip.mHPF.mIsIn);
    outExpected.Int(29, inStrip.mHPF.mFrequency);

    DM_CompLimSection& comp = inStrip.mCompLim;
    outExpected.Bool(14, comp.mIsIn);
    outExpected.Int(30, comp.mThreshold);
    outExpected.Int(31, comp.mAttackTime);
    outExpected.Int(32, comp.mReleaseTime);
    outExpected.Int(33, comp.mRatio);
    outExpected.Int(34, comp.mKneeWidth);
    outExpected.Int(35, comp.mMakeupGain);
    outExpected.Int(36, comp.mSidechain.mHPFFrequency);
    outExpected.Int(37, comp.mSidechain.mLPFFrequency);
    // Takes kinds 15 to 18, directly after the compressor's in switch at 14.
    AddSidechainSwitches(comp.mSidechain, 15, outExpected);

    DM_ExpGateSection& gate = inStrip.mExpGate;
    outExpected.Bool(19, gate.mIsIn);
    outExpected.Int(38, gate.mThreshold);
    outExpected.Int(39, gate.mAttackTime);
    outExpected.Int(40, gate.mReleaseTime);
    outExpected.Int(41, gate.mRatio);
    outExpected.Int(42, gate.mHoldTime);
    outExpected.Int(43, gate.mRange);
    outExpected.Int(44, gate.mSidechain.mHPFFrequency);
    outExpected.Int(45, gate.mSidechain.mLPFFrequency);
    // Takes kinds 20 to 23, directly after the gate's in switch at 19.
    AddSidechainSwitches(gate.mSidechain, 20, outExpected);

    outExpected.Bool(26, inStrip.mDynamicsPreEQ);
    outExpected.Bool(1, inStrip.mIsActive);
}

void AddMasterMembers(DM_AudioMasterStrip& inStrip, Kt_ExpectedControls& outExpected)
{
    outExpected.Bool(150, inStrip.mInjectOscillator);
    outExpected.Bool(149, inStrip.mInject2Track);
    outExpected.Bool(148, inStrip.mInjectTalkback);
}

void AddMatrixMembers(DM_MatrixMasterStrip& inStrip, Kt_ExpectedControls& outExpected)
{
    // Each member has a block of twelve kinds, one per source. Source 2, for example, has its on
    // switch at 115, level at 84, pan at 108, source at 96 and solo at 127. The six source flags
    // follow the solo block, from 137 to 142.
    for (int32_t source = 0; source < 12; ++source)
    {
        DM_MatrixSend& send = inStrip.mSends[source];
        outExpected.Bool(113 + source, send.mIsOn);
        outExpected.Int(82 + source, send.mLevel);
        outExpected.Int(106 + source, send.mPan);
        outExpected.Int(94 + source, send.mSource);
        outExpected.Bool(125 + source, send.mIsSoloed);
    }
    for (int32_t flag = 0; flag < 6; ++flag)
        outExpected.Bool(137 + flag, inStrip.mSourceFlags[flag]);
}

void AddZKMembers(DM_ZKMasterStrip& inStrip, Kt_ExpectedControls& outExpected)
{
    outExpected.Bool(145, inStrip.mLimiter.mIsIn);
    outExpected.Int(118, inStrip.mLimiter.mLevel);
    outExpected.Bool(147, inStrip.mConsoleLockout);
    outExpected.Bool(146, inStrip.mControllerLockout);
}

// Builds the account in layers, from the members common to all strips to those of one class, and
// the layers add up: a ZK strip gets the matrix members and its own. Each static_cast relies on
// the type test before it, so the tests must match the class GetStrip returns for a type. Because
// all layers fill the same two maps, a kind claimed by two of them is caught in Add.
Kt_ExpectedControls ExpectedControls(DM_Strip& inStrip)
{
    Kt_ExpectedControls expected;
    AddStripMembers(inStrip, expected);
    const EStripType type = inStrip.GetStripType().GetType();
    if (Is(type, {eStripType_Input_MicLine, eStripType_Input_FXReturn}))
        AddInputMembers(static_cast<DM_InputStrip&>(inStrip), expected);
    if (type == eStripType_Input_MicLine)
        AddChannelMembers(static_cast<DM_MicLineInputStrip&>(inStrip), expected);
    if (inStrip.GetStripType().IsAnAudioMaster())
        AddMasterMembers(static_cast<DM_AudioMasterStrip&>(inStrip), expected);
    if (Is(type, {eStripType_Output_Matrix, eStripType_Output_ZK}))
        AddMatrixMembers(static_cast<DM_MatrixMasterStrip&>(inStrip), expected);
    if (type == eStripType_Output_ZK)
        AddZKMembers(static_cast<DM_ZKMasterStrip&>(inStrip), expected);
    return expected;
}

// Null stands for a kind that the strip does not offer, which is also what the lookup returns for
// it, so the two results can be compared directly.
DM_PropertyBase* Find(const std::map<int32_t, DM_PropertyBase*>& inMap, int32_t inKind)
{
    auto it = inMap.find(inKind);
    return it != inMap.end() ? it->second : nullptr;
}

class DM_StripControlLookupTest : public testing::Test
{
protected:
    DM_StripControlLookupTest() : mStrips(std::make_unique<DM_ConsoleStrips>()) {}

    // The first and the last strip of every kind.
    std::vector<DM_StripType> Strips() const
    {
        // The counts are the maximum numbers of strips, and indexes start at 0, so count - 1 is
        // the last strip. Taking both ends shows that the lookup reaches the strip asked for and
        // not just the first of its type.
        const std::pair<EStripType, int32_t> kinds[] = {
            {eStripType_Input_MicLine, cMaxNumberMicLineInputStrips},
            {eStripType_Input_FXReturn, cMaxNumberFXReturnInputStrips},
            {eStripType_Output_Aux, cMaxNumberAuxOutputStrips},
            {eStripType_Output_Group, cMaxNumberGroupOutputStrips},
            {eStripType_Output_Matrix, cMaxNumberMatrixOutputStrips},
            {eStripType_Output_ZK, cMaxNumberZKOutputStrips},
            {eStripType_Output_LCR, cMaxNumberLCROutputStrips},
            {eStripType_VCA, cMaxNumberVCAStrips}};
        std::vector<DM_StripType> strips;
        for (const auto& [type, count] : kinds)
        {
            strips.emplace_back(type, 0);
            strips.emplace_back(type, count - 1);
        }
        return strips;
    }

    // Every kind of both tables on every strip, against the member-wise account.
    void CheckAllKinds()
    {
        for (DM_StripType type : Strips())
        {
            DM_Strip* strip = mStrips->GetStrip(type);
            // A failed ASSERT leaves CheckAllKinds but not the test that called it, which goes on
            // with its next statement.
            ASSERT_NE(strip, nullptr);
            ASSERT_EQ(strip->GetStripType(), type);
            // Built anew for each strip and on each call, because the stereo flag decides whether
            // the width is expected.
            const Kt_ExpectedControls expected = ExpectedControls(*strip);
            // Runs over the whole table, not just the expected kinds, so a control offered on a
            // strip that should not have it fails as well.
            for (int32_t kind = 0; kind < cNumberStripIntControlTypes; ++kind)
            {
                DM_Control* control = DM_GetStripIntControl(*mStrips, type, kind);
                EXPECT_EQ(control, Find(expected.mInt, kind))
                    << type.GetShortName().c_str() << ", continuous kind " << kind;
                // The overload that takes the strip itself must find the same object as the one
                // that goes through the console and the strip type.
                EXPECT_EQ(DM_GetStripIntControl(*strip, kind), control);
            }
            for (int32_t kind = 0; kind < cNumberStripBoolControlTypes; ++kind)
            {
                DM_Property<bool>* property = DM_GetStripBoolControl(*mStrips, type, kind);
                EXPECT_EQ(property, Find(expected.mBool, kind))
                    << type.GetShortName().c_str() << ", on/off kind " << kind;
                EXPECT_EQ(DM_GetStripBoolControl(*strip, kind), property);
            }
        }
    }

    Kt::Kt_PropertyWorld mWorld;
    std::unique_ptr<DM_ConsoleStrips> mStrips;
};

TEST_F(DM_StripControlLookupTest, EveryKindOnEveryStripKind)
{
    // Taken before both passes, so the count at the end covers every lookup of the test.
    KtLog::Mark mark;
    CheckAllKinds();
    // Stereo strips have a width control where the row offers one.
    for (DM_StripType type : Strips())
        mStrips->GetStrip(type)->mIsStereo.SetValue(true);
    // The second pass differs in kind 2: inputs and groups must now give the width, while the
    // other strips must still give null.
    CheckAllKinds();
    // Asking for a kind that a strip does not offer is a normal question: it gives null without a
    // report, unlike a kind outside the table.
    EXPECT_EQ(KtLog::Count(mark.Since(), "failed"), 0u);
}

TEST_F(DM_StripControlLookupTest, TheWidthFollowsTheStereoFlag)
{
    const DM_StripType channel(eStripType_Input_MicLine, 4);
    auto& strip = static_cast<DM_MicLineInputStrip&>(*mStrips->GetStrip(channel));
    // The strip is still mono, so the row for the width exists but gives nothing.
    EXPECT_EQ(DM_GetStripIntControl(*mStrips, channel, 2), nullptr);
    strip.mIsStereo.SetValue(true);
    EXPECT_EQ(DM_GetStripIntControl(*mStrips, channel, 2), &strip.mMainPanWidth);

    const DM_StripType fxReturn(eStripType_Input_FXReturn, 0);
    // Kind 5 is the gain of the digital HiMid band (4 + 0 + 1), which a channel has and an effects
    // return lacks.
    EXPECT_EQ(DM_GetStripIntControl(*mStrips, fxReturn, 5), nullptr);
    EXPECT_EQ(DM_GetStripIntControl(*mStrips, channel, 5), &strip.mEQBands[1].mGain);
}

TEST_F(DM_StripControlLookupTest, KindsOutsideTheTablesAreReportedAndNoneGivesNothing)
{
    const DM_StripType channel(eStripType_Input_MicLine, 0);
    // The values just below and just above the valid range, to catch a bound that is off by one.
    for (int32_t kind : {-1, cNumberStripIntControlTypes})
    {
        KtLog::Mark mark;
        EXPECT_EQ(DM_GetStripIntControl(*mStrips, channel, kind), nullptr);
        EXPECT_EQ(DM_GetStripIntControl(*mStrips->GetStrip(channel), kind), nullptr);
        // Two lookups, one through each overload, and each must report the bad kind once.
        EXPECT_EQ(KtLog::Count(mark.Since(), "'false' failed"), 2u) << kind;
    }
    for (int32_t kind : {-1, cNumberStripBoolControlTypes})
    {
        KtLog::Mark mark;
        EXPECT_EQ(DM_GetStripBoolControl(*mStrips, channel, kind), nullptr);
        // Only the console overload is called here, so one report is expected.
        EXPECT_EQ(KtLog::Count(mark.Since(), "'false' failed"), 1u) << kind;
    }

    KtLog::Mark mark;
    // Kind 153 lies inside the table, but no strip in the account above has it. It must give null
    // without a report, and so must the empty strip type in the next two lines.
    EXPECT_EQ(DM_GetStripBoolControl(*mStrips, channel, 153), nullptr);
    EXPECT_EQ(DM_GetStripIntControl(*mStrips, DM_StripType(), 0), nullptr);
    EXPECT_EQ(DM_GetStripBoolControl(*mStrips, DM_StripType(), 3), nullptr);
    // A strip type above the VCAs names no strip kind of any row.
    EXPECT_EQ(DM_GetStripBoolControl(*mStrips, DM_StripType::Make(9, 0), 3), nullptr);
    EXPECT_EQ(KtLog::Count(mark.Since(), "failed"), 0u);
}

// The value function returns a plain bool, which cannot express that a control is absent, so it
// reports that case, whereas the pointer lookup silently returns null.
TEST_F(DM_StripControlLookupTest, TheBoolValueIsTheCurrentValueAndFalseWithAReportForNone)
{
    const DM_StripType group(eStripType_Output_Group, 2);
    auto& strip = static_cast<DM_GroupMasterStrip&>(*mStrips->GetStrip(group));
    // Kind 91 is the LR bus assignment. Reading it before and after the change shows that the
    // value comes from the property at the time of the call.
    EXPECT_FALSE(DM_GetStripBoolControlValue(*mStrips, group, 91));
    strip.mLRBusIsAssigned.SetValue(true);
    EXPECT_TRUE(DM_GetStripBoolControlValue(*mStrips, group, 91));

    const DM_StripType matrix(eStripType_Output_Matrix, 0);
    KtLog::Mark mark;
    // A matrix strip has no LR bus assignment, so false here means no control, and the report is
    // what tells it apart from a switch that is off.
    EXPECT_FALSE(DM_GetStripBoolControlValue(*mStrips, matrix, 91));
    EXPECT_THAT(mark.Since(), HasSubstr("'prop' failed"));
}
} // namespace
