// The console's questions about strips, buses, racks and graphic EQs, asked of a data model's
// console in its real block.
#include "LSCmn/Cmn_Registry.h"
#include "Shared/LS_Startel.h"

#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>

namespace
{
using testing::HasSubstr;
using DM_ConsoleStripQueries = Kt::ConsoleInBlock;

// Every row sets up the console afresh through Configure and then asks for one kind's count. After
// the table, a surface environment is put in place, and the same counts are checked through the
// numbered lookups, which depend on them to decide where one kind ends and the next begins.
TEST_F(DM_ConsoleStripQueries, StripCountsFollowTheConfigurationAndTheSurface)
{
    // The aux rows differ only in bus mode: 8 strips in mode 0 and 16 in modes 1 and 2. The ZK
    // rows differ only in surface kind: none on kind 2 and 8 on kind 0. The row for no type asks
    // for 0, so a caller may loop over that count without a check.
    const struct
    {
        EStripType mType;
        int32_t mBusMode;
        int32_t mSurfaceKind;
        int32_t mCount;
    } cases[] = {
        {eStripType_Output_Aux, 0, -1, 8},     {eStripType_Output_Aux, 1, -1, 16},
        {eStripType_Output_Aux, 2, -1, 16},    {eStripType_Output_ZK, 0, 2, 0},
        {eStripType_Output_ZK, 0, 0, 8},       {eStripType_Input_MicLine, 0, -1, 48},
        {eStripType_Input_FXReturn, 0, -1, 8}, {eStripType_Output_LCR, 0, -1, 3},
        {eStripType_None, 0, -1, 0},
    };
    for (const auto& test : cases)
    {
        // The last row leaves bus mode 0 in force, and the master strip sums further down rely on
        // its 8 auxes.
        Configure([&](CME_ConfigDescriptor& inOut) { inOut.mBusConfigMode = test.mBusMode; });
        EXPECT_EQ(mConsole->GetNumberStrips(test.mType, test.mSurfaceKind), test.mCount)
            << test.mType << " mode " << test.mBusMode;
    }
    EXPECT_EQ(TakeReports(), "");

    // On the small surface there are no ZK mixes, but they still exist as strips.
    CME_HWEnvironment environment;
    environment.SetEnvironment(2, 2, false, false, false, false, false, false, true);
    // The ZK call below names no surface kind, so its answer comes from this environment: 0 in
    // use, while the maximum still counts the 8 that exist.
    mConsole->mCurrentHWEnvironment.SetValue(environment);
    EXPECT_EQ(mConsole->GetNumberStrips(eStripType_Output_ZK), 0);
    EXPECT_EQ(mConsole->GetMaxNumberStrips(eStripType_Output_ZK), 8);
    EXPECT_EQ(mConsole->GetNumberPhysicalFaders(), 16);

    // Bank order: mains, groups, auxes (8 in bus mode 0), matrices, no ZK mixes, the VCAs.
    EXPECT_EQ(mConsole->GetNumberMasterStrips(), 3 + 8 + 8 + 8 + 8);
    // Master strips are numbered from 1. With the counts above, 1-3 are the mains, 4-11 the
    // groups, 12-19 the auxes, 20-27 the matrices and 28-35 the VCAs. Number 36 is one past the
    // end and gives null rather than a report or a wrapped strip.
    EXPECT_EQ(mConsole->GetNthMasterStrip(1), &mConsole->mStrips.mLCRStrips[0]);
    EXPECT_EQ(mConsole->GetNthMasterStrip(12), &mConsole->mStrips.mAuxStrips[0]);
    EXPECT_EQ(mConsole->GetNthMasterStrip(28), &mConsole->mStrips.mVCAStrips[0]);
    EXPECT_EQ(mConsole->GetNthMasterStrip(36), nullptr);
    // The whole console puts the inputs before the 35 masters: 48 channels are 1-48 and 8 FX
    // returns are 49-56, so the first main is number 57 of 91.
    EXPECT_EQ(mConsole->GetTotalNumberStrips(), 48 + 8 + 35);
    EXPECT_EQ(mConsole->GetNthStrip(56), &mConsole->mStrips.mFXReturnStrips[7]);
    EXPECT_EQ(mConsole->GetNthStrip(57), &mConsole->mStrips.mLCRStrips[0]);
}

// The channels in use are the console's count of them, which a show with stereo channels puts
// below the configuration's channel count.
TEST_F(DM_ConsoleStripQueries, ChannelsInUseAreTheConsolesCountNotTheConfigurations)
{
    // With 40 channels in use, index 39 is the last available one, and the strip numbering closes
    // up behind it: number 41 is already the first FX return. The maximum stays at the configured
    // 48.
    mConsole->mNumberChannels.SetValue(40);
    EXPECT_EQ(mConsole->GetNumberStrips(eStripType_Input_MicLine), 40);
    EXPECT_EQ(mConsole->GetMaxNumberStrips(eStripType_Input_MicLine), 48);
    EXPECT_TRUE(mConsole->StripIsAvailable(DM_StripType(eStripType_Input_MicLine, 39)));
    EXPECT_FALSE(mConsole->StripIsAvailable(DM_StripType(eStripType_Input_MicLine, 40)));
    EXPECT_EQ(mConsole->GetNthStrip(41), &mConsole->mStrips.mFXReturnStrips[0]);
}

// A count past the strips the console holds (or below none) stops at the strips that exist, so
// no loop over a kind's strips reaches one beyond them.
TEST_F(DM_ConsoleStripQueries, StripCountsStopAtTheStripsTheConsoleHolds)
{
    // The first row asks for one more channel and one more FX return than exist, the second for
    // negative counts, and the third for exactly the limits of 96 and 16, which must pass
    // unchanged.
    const struct
    {
        int32_t mChannels;
        int32_t mFXReturns;
        int32_t mExpectedChannels;
        int32_t mExpectedFXReturns;
    } cases[] = {
        {97, 17, 96, 16},
        {-1, -8, 0, 0},
        {96, 16, 96, 16},
    };
    for (const auto& test : cases)
    {
        Configure(
            [&](CME_ConfigDescriptor& inOut)
            {
                inOut.mNumChannels = test.mChannels;
                inOut.mNumFXReturns = test.mFXReturns;
            });
        // The channel count in use and the configured one are separate values, so both are driven
        // out of range: GetNumberStrips reads this one for channels, and GetMaxNumberStrips reads
        // the descriptor's.
        mConsole->mNumberChannels.SetValue(test.mChannels);
        EXPECT_EQ(mConsole->GetNumberStrips(eStripType_Input_MicLine), test.mExpectedChannels);
        EXPECT_EQ(mConsole->GetMaxNumberStrips(eStripType_Input_MicLine), test.mExpectedChannels);
        EXPECT_EQ(mConsole->GetNumberStrips(eStripType_Input_FXReturn), test.mExpectedFXReturns);
    }
    // The last row leaves 96 channels and 16 FX returns, so number 112 is the very last input, FX
    // return index 15.
    EXPECT_EQ(mConsole->GetNthStrip(96 + 16), &mConsole->mStrips.mFXReturnStrips[15]);
}

// Range bounds are strip numbers from 1, both inclusive, and 0 leaves that end open. With only
// group 4 selected, 0 to 0 covers all groups and finds it, 5 to 0 starts behind it, and 0 to 3
// stops before it. Bounds beyond the kind, such as -3 to 20, are accepted without a report.
TEST_F(DM_ConsoleStripQueries, SelectedStripsAreFoundInARangeOfAKind)
{
    mConsole->mStrips.mGroupStrips[3].mIsSelected.SetValue(true); // group 4
    const struct
    {
        int32_t mFirst;
        int32_t mLast;
        bool mFound;
    } cases[] = {{0, 0, true}, {4, 4, true}, {5, 0, false}, {0, 3, false}, {-3, 20, true}};
    for (const auto& test : cases)
        EXPECT_EQ(
            mConsole->AnyStripFlaggedInRange(eStripType_Output_Group, test.mFirst, test.mLast),
            test.mFound)
            << test.mFirst << ".." << test.mLast;
    EXPECT_EQ(TakeReports(), "");
    // Here both ends are given and the first lies behind the last, which is a caller's error: it
    // is reported and answered with false. The 5 to 0 row above is not such a case, because its 0
    // means an open end.
    EXPECT_FALSE(mConsole->AnyStripFlaggedInRange(eStripType_Output_Group, 5, 3));
    EXPECT_THAT(TakeReports(), HasSubstr("'first <= last' failed"));
    EXPECT_FALSE(mConsole->AnyStripFlaggedInRange(eStripType_Output_ZK, 0, 0));
}

TEST_F(DM_ConsoleStripQueries, TargetsAndLinkedPairsNameTheirStrips)
{
    const DM_StripType channel(eStripType_Input_MicLine, 2);
    const DM_StripType aux(eStripType_Output_Aux, 5);
    mConsole->mLastInputTarget.SetValue(channel);
    mConsole->mLastOutputTarget.SetValue(aux);
    // Interaction switch 5 decides which remembered target counts as the targeted strip: off gives
    // the output target, on gives the input target. GetLastTarget(0) names the input target
    // whichever way the switch stands.
    mConsole->mInteractionSwitches[5].SetValue(false);
    EXPECT_EQ(mConsole->GetLastTarget(0), channel);
    EXPECT_EQ(mConsole->GetTargetedStrip(), aux);
    mConsole->mInteractionSwitches[5].SetValue(true);
    EXPECT_EQ(mConsole->GetTargetedStrip(), channel);
    // An index that stands for no target is reported and gives a default strip type, so the caller
    // still gets a value it can compare.
    EXPECT_EQ(mConsole->GetLastTarget(3), DM_StripType());
    EXPECT_THAT(TakeReports(), HasSubstr("'false' failed"));

    // Aux 6 is the second side of pair 3 once it is linked.
    EXPECT_EQ(mConsole->GetPairOwnerStrip(aux), &Aux(5));
    // The link index is the strip index halved: aux index 5 belongs to link 2, together with index
    // 4. Once linked, both sides name index 4 as their owner; before that, a strip owns itself.
    mConsole->mAuxBusPairLinks[0][2].SetValue(true);
    EXPECT_EQ(mConsole->GetPairOwnerStrip(aux), &Aux(4));
    EXPECT_EQ(mConsole->GetPairOwnerStrip(DM_StripType(eStripType_Output_Aux, 4)), &Aux(4));
    DM_StripType partner;
    bool isFirstSide = true;
    EXPECT_FALSE(mConsole->GetLinkedPartnerStrip(DM_StripType(eStripType_Output_LCR, 2), partner,
                                                 isFirstSide));
}

TEST_F(DM_ConsoleStripQueries, BankSafetyComparesTheFadersBankWithTheStripsOwn)
{
    // FX return 10 (index 9) with the FX returns from fader 48: index 9 taken modulo 8 is 1, so
    // fader position 48, bank 6.
    DM_FaderBankingInfo banking(0, 48, 0, 24, 4, 0, 48);
    // The banking decides which fader a strip falls on, so it has to be set before any bank safe
    // index is asked for.
    mConsole->mNumberFadersInBank.SetValue(banking);
    const DM_StripType fxReturn(eStripType_Input_FXReturn, 9);
    int32_t layout = 0;
    EXPECT_EQ(mConsole->GetBankSafeIndex(fxReturn, layout), 48);
    // The layout variable started at 0, so -1 shows that the call wrote it. An FX return takes its
    // fader from the banking alone and has no position in the input layout.
    EXPECT_EQ(layout, -1);
    // The state compares the bank stored for the fader with the strip's own, here 6. Nothing
    // stored gives 0, the same bank gives 1, and another bank, such as 2, gives 2. Only state 1
    // holds the strip.
    const struct
    {
        int32_t mBank;
        int32_t mState;
        bool mSafe;
    } cases[] = {{0, 0, false}, {6, 1, true}, {2, 2, false}};
    for (const auto& test : cases)
    {
        mConsole->mBankSafeTypes[48].SetValue(static_cast<EBankSafeType>(test.mBank));
        EXPECT_EQ(mConsole->GetBankSafeState(fxReturn), test.mState) << test.mBank;
        EXPECT_EQ(mConsole->IsStripBankSafe(fxReturn), test.mSafe) << test.mBank;
    }

    // A channel sits on the fader of its layout position: position 30 is fader 6 of bank 2.
    DM_InputStripLayout layout30;
    // The layout maps positions to strips, so finding the fader of a channel means searching for
    // it: channel index 4 is found at position 30. One bank of 24 faders lies before it, which
    // leaves 30 - 24 = 6 as the fader, and banks count from 1, hence bank 2.
    layout30.mStrips[30] = DM_StripType(eStripType_Input_MicLine, 4);
    layout30.mCount = 48;
    mConsole->mInputStripLayout.SetValue(layout30);
    const DM_StripType channel(eStripType_Input_MicLine, 4);
    EXPECT_EQ(mConsole->FindInputStripLayoutIndex(channel), 30);
    EXPECT_EQ(mConsole->GetBankSafeIndex(channel, layout), 6);
    EXPECT_EQ(layout, 30);
    mConsole->mBankSafeTypes[6].SetValue(static_cast<EBankSafeType>(2));
    EXPECT_EQ(mConsole->GetBankSafeState(channel), 1);
    EXPECT_TRUE(mConsole->IsStripBankSafe(channel));
    EXPECT_EQ(TakeReports(), "");

    // A channel outside the layout has no fader; a master strip is no input.
    EXPECT_EQ(mConsole->GetBankSafeState(DM_StripType(eStripType_Input_MicLine, 5)), 0);
    EXPECT_THAT(TakeReports(), HasSubstr("'bankSafeIndex >= 0 && bankSafeIndex < "
                                         "cMaxNumberPhysicalFaders' failed"));
    // Whether it is held is asked of every channel at each save and layout change: not held.
    EXPECT_FALSE(mConsole->IsStripBankSafe(DM_StripType(eStripType_Input_MicLine, 5)));
    EXPECT_EQ(TakeReports(), "");
    // A strip that is no input is refused with -1 and a report, so the result must be checked
    // before it is used as an index.
    EXPECT_EQ(mConsole->GetBankSafeIndex(DM_StripType(eStripType_Output_Aux, 0), layout), -1);
    EXPECT_THAT(TakeReports(), HasSubstr("'inStrip.IsAnInput()' failed"));
}

// The same calls are repeated in the three bus modes, because the mode decides which set of
// switches they touch: stereo switches in mode 0, assign switches and pair links in mode 1, and
// neither in mode 2 while variable groups are enabled. Each Configure call below therefore starts
// a new section.
TEST_F(DM_ConsoleStripQueries, GroupBusPairingAndAssignmentFollowTheBusMode)
{
    DM_MicLineInputStrip& channel = Channel(0);
    const DM_StripType strip = channel.GetStripType();
    // Eight stereo groups: asking for mono still makes the eight groups stereo.
    mConsole->SetGroupBusPairing(strip, false);
    for (const DM_Property<bool>& stereo : channel.mBusAssigns.mIsStereo)
        EXPECT_TRUE(stereo.GetValue());
    EXPECT_TRUE(mConsole->IsGroupBusPairingOn(strip, false, false));
    // Sixteen auxes: the four links follow the value; none gives the console's own switches.
    Configure([](CME_ConfigDescriptor& inOut) { inOut.mBusConfigMode = 1; });
    mConsole->SetGroupBusPairing(DM_StripType(), true);
    for (const DM_Property<bool>& linked : mConsole->mGroupBusAssigns.mIsLinked)
        EXPECT_TRUE(linked.GetValue());
    // Only the console's own links were switched on. The channel keeps a separate set, still off,
    // so the two questions get different answers.
    EXPECT_FALSE(mConsole->IsGroupBusPairingOn(strip, false, false));
    EXPECT_TRUE(mConsole->IsGroupBusPairingOn(DM_StripType(), false, false));

    // With pair 2 (groups 3 and 4) linked, assigning group 3 assigns group 4 too.
    channel.mBusAssigns.mIsLinked[1].SetValue(true);
    mConsole->SetGroupBusAssign(strip, 2, true);
    EXPECT_TRUE(channel.mBusAssigns.mIsAssigned[3].GetValue());
    EXPECT_EQ(mConsole->GetGroupBusAssignState(strip, 3, false, false), 2);
    EXPECT_EQ(mConsole->GetGroupBusAssignState(strip, 0, false, false), 0);
    channel.mBusAssigns.mIsAssigned[0].SetValue(true);
    EXPECT_EQ(mConsole->GetGroupBusAssignState(strip, 0, false, false), 1);

    // In stereo mode the stereo switches are edited and blink.
    Configure([](CME_ConfigDescriptor&) {});
    mConsole->mConsoleSwitches[1].SetValue(false);
    mConsole->mRuntimeSwitches[0].SetValue(true);
    // Both phases are switched off first, so finding them on after the assignment can only be the
    // result of the restart.
    mConsole->mBlinkPhases[0].SetValue(false);
    mConsole->mBlinkPhases[1].SetValue(false);
    mConsole->SetGroupBusAssign(strip, 5, true);
    // In this mode the edit goes to the stereo switch of group index 5, and the assign switch with
    // the same index has to stay untouched.
    EXPECT_TRUE(channel.mBusAssigns.mIsStereo[5].GetValue());
    EXPECT_FALSE(channel.mBusAssigns.mIsAssigned[5].GetValue());
    // The blink restarted with both phases on.
    EXPECT_TRUE(mConsole->mBlinkPhases[0].GetValue() && mConsole->mBlinkPhases[1].GetValue());
    EXPECT_EQ(mConsole->GetGroupBusAssignState(strip, 5, true, true), 2);
    // With the phase off, the same question that gave 2 gives 0, although no switch of the strip
    // has changed. That is how the blink reaches whoever reads the state.
    mConsole->mBlinkPhases[0].SetValue(false);
    EXPECT_EQ(mConsole->GetGroupBusAssignState(strip, 5, true, true), 0);
    EXPECT_TRUE(mConsole->IsGroupBusPairingOn(strip, true, false));
    EXPECT_FALSE(mConsole->IsGroupBusPairingOn(strip, true, true));
    mConsole->SetGroupBusPairing(strip, true); // the format is not edited in stereo mode
    EXPECT_EQ(TakeReports(), "");

    // Variable groups blink while enabled; they are neither paired nor assigned here.
    Configure([](CME_ConfigDescriptor& inOut) { inOut.mBusConfigMode = 2; });
    mConsole->mVariableGroupsEnabled.SetValue(true);
    mConsole->mBlinkPhases[0].SetValue(true);
    EXPECT_TRUE(mConsole->IsVariableGroupsModeActive());
    EXPECT_TRUE(mConsole->IsGroupBusPairingOn(strip, false, false));
    EXPECT_EQ(mConsole->GetGroupBusAssignState(strip, 0, false, false), 0);
    // Pairing has no meaning in this mode, so the call is refused with a report. In stereo mode
    // the same call was ignored silently.
    mConsole->SetGroupBusPairing(strip, true);
    EXPECT_THAT(TakeReports(),
                HasSubstr("'busConfigMode != eBusConfigMode_24AuxSends_VariableGroups' failed"));
}

// Each row sends one number through all four translations, so a number valid for buses but not for
// pairs shows up as a mix of values and refusals.
TEST_F(DM_ConsoleStripQueries, BusNumbersTranslateBetweenAuxSendsAndVariableGroups)
{
    struct Case
    {
        int32_t mBus;
        int32_t mPairForward;
        int32_t mForward;
        int32_t mPairReverse;
        int32_t mReverse; // -1: refused
    };
    // Without variable groups, numbers pass unchanged as long as they are in range: 0-3 for pairs
    // and 0-7 for buses. So 4 is refused as a pair but valid as a bus, and 8 is refused
    // everywhere.
    const Case eightAuxes[] = {
        {0, 0, 0, 0, 0}, {3, 3, 3, 3, 3}, {4, -1, 4, -1, 4}, {8, -1, -1, -1, -1}};
    // With variable groups, going forward adds 8 to a pair and 16 to a bus: pair 3 becomes 11 and
    // bus 4 becomes 20. The reverse calls do not undo this. They pass buses 8 and 15 and pair 4
    // through unchanged, and refuse bus 16 as well as the low numbers.
    const Case variableGroups[] = {{0, 8, 16, -1, -1}, {3, 11, 19, -1, -1},  {4, -1, 20, 4, -1},
                                   {8, -1, -1, -1, 8}, {15, -1, -1, -1, 15}, {16, -1, -1, -1, -1}};
    const auto check = [this](const Case& inCase)
    {
        int32_t out = -1;
        // The translation runs as the argument, before this body, and out is captured by
        // reference, so the body reads the value just written. A refusal is turned into -1 here,
        // so a number left over from the previous call cannot pass for a result.
        const auto translated = [&](bool inOk)
        {
            return inOk ? out : -1;
        };
        EXPECT_EQ(translated(mConsole->TranslateBusPairForward(inCase.mBus, out)),
                  inCase.mPairForward)
            << inCase.mBus;
        EXPECT_EQ(translated(mConsole->TranslateBusForward(inCase.mBus, out)), inCase.mForward)
            << inCase.mBus;
        EXPECT_EQ(translated(mConsole->TranslateBusPairReverse(inCase.mBus, out)),
                  inCase.mPairReverse)
            << inCase.mBus;
        EXPECT_EQ(translated(mConsole->TranslateBusReverse(inCase.mBus, out)), inCase.mReverse)
            << inCase.mBus;
    };
    // These rows need the fixture's starting configuration, so they must run before the switch to
    // bus mode 2 below.
    for (const Case& test : eightAuxes)
        check(test);
    Configure([](CME_ConfigDescriptor& inOut) { inOut.mBusConfigMode = 2; });
    mConsole->mVariableGroupsEnabled.SetValue(true);
    for (const Case& test : variableGroups)
        check(test);
}

// Two linked mono strips can share a graphic EQ pair only if the left one holds an odd-numbered EQ
// and the right one holds the next number or none. In any other combination the right strip loses
// its EQ, and the call returns true to say so.
TEST_F(DM_ConsoleStripQueries, LinkedOutputStripsPairTheirGraphicEQs)
{
    // The EQ number sits in the upper half of the value, so 0x00030000 is EQ 3. 3 and 4 fit; 3 and
    // none is completed with 4; 4 and 5 fail because 4 is itself a second half; 3 and 7 fail
    // because 7 does not follow 3. With no EQ at all, nothing happens.
    const struct
    {
        const char* mName;
        uint32_t mLeft;
        uint32_t mRight;
        bool mRemoved;
        uint32_t mRightAfter;
        bool mCopied;
    } cases[] = {
        {"none", 0, 0, false, 0, false},
        {"3 and 4", 0x00030000, 0x00040000, false, 0x00040000, true},
        {"3 and none", 0x00030000, 0, false, 0x00040000, true},
        {"4 and 5", 0x00040000, 0x00050000, true, 0, false},
        {"3 and 7", 0x00030000, 0x00070000, true, 0, false},
    };
    for (const auto& test : cases)
    {
        // The check-only pass must give the same answer as the real one and change nothing, so a
        // caller can ask first and warn about a removal.
        for (bool checkOnly : {true, false})
        {
            Aux(0).m31BandEQsAssigned.SetValue(DM_31BandEQsAssigned(test.mLeft));
            Aux(1).m31BandEQsAssigned.SetValue(DM_31BandEQsAssigned(test.mRight));
            // EQ numbers count from 1 and the array from 0, so EQ 3 is element 2 and EQ 4 is
            // element 3. Both gains are set again on each pass; otherwise a copy made by an
            // earlier row would look like one made by this row.
            mConsole->m31BandEQs[2].mBandGains[10].SetValue(55);
            mConsole->m31BandEQs[3].mBandGains[10].SetValue(0);
            EXPECT_EQ(mConsole->PairStripGEQs(Aux(0), Aux(1), checkOnly), test.mRemoved)
                << test.mName;
            const bool changed = !checkOnly;
            EXPECT_EQ(Aux(1).m31BandEQsAssigned.GetValue().mValue,
                      changed ? test.mRightAfter : test.mRight)
                << test.mName;
            EXPECT_EQ(mConsole->m31BandEQs[3].mBandGains[10].GetValue() == 55,
                      changed && test.mCopied)
                << test.mName;
        }
    }
    // An EQ on the right side cannot pair.
    Aux(0).m31BandEQsAssigned.SetValue(DM_31BandEQsAssigned(3, 9));
    // The left strip must be mono, with nothing on its right side. Otherwise the call reports it
    // and answers true, even when only checking.
    EXPECT_TRUE(mConsole->PairStripGEQs(Aux(0), Aux(1), true));
    EXPECT_THAT(TakeReports(), HasSubstr("'leftGEQs.GetRightSideEQNum() == 0' failed"));
}

TEST_F(DM_ConsoleStripQueries, GraphicEQsAreAssignedResetAndCounted)
{
    Configure([](CME_ConfigDescriptor& inOut) { inOut.mNumGEQs = 12; });
    EXPECT_EQ(mConsole->GetNumberGEQsInUse(), 12);

    // A stereo master holds both sides; a mono one of a linked pair shows its partner's.
    Aux(0).m31BandEQsAssigned.SetValue(DM_31BandEQsAssigned(5, 6));
    Aux(0).mIsStereo.SetValue(true);
    EXPECT_EQ(mConsole->GetAssignedGEQ(Aux(0).GetStripType(), false), 5);
    EXPECT_EQ(mConsole->GetAssignedGEQ(Aux(0).GetStripType(), true), 6);
    Aux(2).m31BandEQsAssigned.SetValue(DM_31BandEQsAssigned(7, 0));
    // Aux index 3 holds no EQ of its own and gives 0 until link 1 joins it to index 2. From then
    // on it answers with its partner's left EQ, 7.
    EXPECT_EQ(mConsole->GetAssignedGEQ(Aux(3).GetStripType(), false), 0);
    mConsole->mAuxBusPairLinks[0][1].SetValue(true);
    EXPECT_EQ(mConsole->GetAssignedGEQ(Aux(3).GetStripType(), false), 7);
    EXPECT_EQ(mConsole->GetAssignedGEQ(Channel(0).GetStripType(), false), 0);

    // This EQ is number 24, well past the 12 in use, so the reset is shown to cover EQs outside
    // the configured count too.
    DM_31BandEQ& eq = mConsole->m31BandEQs[23];
    eq.mInCircuit.SetValue(true);
    eq.mBandGains[30].SetValue(60);
    eq.mOutputTrim.SetValue(20);
    // The argument decides whether the in-circuit switch is reset as well. With false, the gains
    // and trim return to their defaults, but the EQ stays switched in.
    mConsole->ResetAll31BandEQs(false);
    EXPECT_EQ(eq.mBandGains[30].GetValue(), eq.mBandGains[30].mDefault);
    EXPECT_EQ(eq.mOutputTrim.GetValue(), eq.mOutputTrim.mDefault);
    EXPECT_TRUE(eq.mInCircuit.GetValue());
    mConsole->ResetAll31BandEQs(true);
    EXPECT_FALSE(eq.mInCircuit.GetValue());

    EXPECT_STREQ(DM_SharedConsole::GetDefaultRackColumnName(2).c_str(), "Rack 2");
    // Rack columns are numbered from 1, so column 4 reads element 3. Column 5 is out of range and
    // gives an empty name along with a report.
    mConsole->mRackColumnNames[3].SetValue(DM_Name<31>("Reverbs"));
    EXPECT_STREQ(mConsole->GetRackColumnName(4).c_str(), "Reverbs");
    EXPECT_EQ(TakeReports(), "");
    EXPECT_STREQ(mConsole->GetRackColumnName(5).c_str(), "");
    EXPECT_THAT(TakeReports(), HasSubstr("'inNthRackColumn >= 1 && inNthRackColumn <= "
                                         "cMaxNumberRackColumns' failed"));
}

TEST_F(DM_ConsoleStripQueries, TheTargetedInsertIsReadyWhenItsPlugInRuns)
{
    mConsole->mInteractionSwitches[5].SetValue(false); // the output side is targeted
    mConsole->mLastOutputTarget.SetValue(Aux(1).GetStripType());
    // Both numbers count from 1: last-accessed slot 3 is insert element 2, and the rack position
    // 17 stored there is rack slot element 16. The answer follows this chain from the strip to the
    // slot, so each link in it has to be set.
    Aux(0).mSWInsert[2].SetValue(17);
    Aux(0).mSWInsertLastAccessed.SetValue(static_cast<EInsertSlot>(3));
    mConsole->mRackSlots[16].mEffectType.SetValue(4);
    // Aux 2 runs aux 1's inserts only while the pair is linked.
    EXPECT_FALSE(mConsole->IsTargetedInsertPlugInReady());
    mConsole->mAuxBusPairLinks[0][0].SetValue(true);
    EXPECT_TRUE(mConsole->IsTargetedInsertPlugInReady());
    // An effect type alone is not enough: the same slot stops being ready when its active state
    // changes to 2.
    mConsole->mRackSlots[16].mActiveState.SetValue(static_cast<EFX_EffectState>(2));
    EXPECT_FALSE(mConsole->IsTargetedInsertPlugInReady());
    mConsole->mLastOutputTarget.SetValue(DM_StripType(eStripType_VCA, 0));
    EXPECT_FALSE(mConsole->IsTargetedInsertPlugInReady());
}

// Selecting a rack slot always selects it; only while the master strips' top row shows the
// inserts does the targeted strip's insert holding the slot become its last-accessed one.
TEST_F(DM_ConsoleStripQueries, SelectingARackSlotPointsTheTargetedStripAtItsInsert)
{
    mConsole->mInteractionSwitches[5].SetValue(true); // the input side is targeted
    mConsole->mLastInputTarget.SetValue(Channel(2).GetStripType());
    Channel(2).mSWInsert[1].SetValue(40);
    Channel(2).mFXInputSourceRackPos.SetValue(41);
    // Slot 4 matches none of the positions used below, so any change to it is visible. The first
    // selection must leave it alone, because the top row does not show the inserts yet.
    Channel(2).mSWInsertLastAccessed.SetValue(static_cast<EInsertSlot>(4));

    mConsole->SelectRackSlot(40);
    EXPECT_EQ(mConsole->mSelectedRackSlot.GetValue(), 40);
    EXPECT_EQ(Channel(2).mSWInsertLastAccessed.GetValue(), 4);

    mConsole->mMasterStripTopMode.SetValue(5);
    struct Case
    {
        int32_t mRackPos;
        int32_t mLastAccessed;
    };
    // The slot that feeds the strip, an insert slot, a slot the strip does not use, and 0, which
    // selects nothing.
    for (const Case& c : {Case{41, 0}, Case{40, 2}, Case{42, 2}, Case{0, 2}})
    {
        SCOPED_TRACE(c.mRackPos);
        mConsole->SelectRackSlot(c.mRackPos);
        EXPECT_EQ(mConsole->mSelectedRackSlot.GetValue(), c.mRackPos == 0 ? 42 : c.mRackPos);
        EXPECT_EQ(Channel(2).mSWInsertLastAccessed.GetValue(), c.mLastAccessed);
    }
    // A VCA has no inserts.
    mConsole->mLastInputTarget.SetValue(DM_StripType(eStripType_VCA, 0));
    mConsole->SelectRackSlot(40);
    EXPECT_EQ(TakeReports(), "");
}

// Linking a source pair copies the first send's switch and level to the second; only a ZK mix
// pans the pair apart, and unlinking centres both sends.
TEST_F(DM_ConsoleStripQueries, MatrixAndZKSourcePairsLinkTheirSends)
{
    // Both kinds are called through their common base, so the ZK panning has to take effect there
    // too and not only when the caller knows the exact type.
    for (DM_MatrixMasterStrip* strip :
         {static_cast<DM_MatrixMasterStrip*>(&mConsole->mStrips.mMatrixStrips[1]),
          static_cast<DM_MatrixMasterStrip*>(&mConsole->mStrips.mZKStrips[1])})
    {
        const bool isZK = strip->GetStripType().GetType() == eStripType_Output_ZK;
        SCOPED_TRACE(isZK ? "ZK" : "matrix");
        strip->mSends[2].mIsOn.SetValue(true);
        strip->mSends[2].mLevel.SetValue(-1200);
        // Source pair 1 is sends 2 and 3. The odd pan on the second send separates the two kinds:
        // linking leaves it at 30 on a matrix and overwrites it on a ZK mix, while unlinking sets
        // it to 0 on both.
        strip->mSends[3].mPan.SetValue(30);

        strip->SetSourcePairLinked(1, true);
        EXPECT_TRUE(strip->mSourceFlags[1].GetValue());
        EXPECT_TRUE(strip->mSends[3].mIsOn.GetValue());
        EXPECT_EQ(strip->mSends[3].mLevel.GetValue(), strip->mSends[2].mLevel.GetValue());
        // Equal levels alone would also hold if neither had been set, so this makes sure that a
        // level other than the default was copied.
        EXPECT_NE(strip->mSends[3].mLevel.GetValue(), strip->mSends[3].mLevel.mDefault);
        EXPECT_EQ(strip->mSends[2].mPan.GetValue(), isZK ? -100 : 0);
        EXPECT_EQ(strip->mSends[3].mPan.GetValue(), isZK ? 100 : 30);

        strip->SetSourcePairLinked(1, false);
        EXPECT_FALSE(strip->mSourceFlags[1].GetValue());
        EXPECT_EQ(strip->mSends[2].mPan.GetValue(), 0);
        EXPECT_EQ(strip->mSends[3].mPan.GetValue(), 0);
        EXPECT_TRUE(strip->mSends[3].mIsOn.GetValue());

        // Pair 3 is refused for both kinds, even though a ZK mix has source flags up to pair 5.
        // The flag must stay off after the report.
        strip->SetSourcePairLinked(3, true);
        EXPECT_THAT(TakeReports(), HasSubstr("'inSourcePairIndex >= 0 && inSourcePairIndex < "
                                             "eMatrixSendPairType_TotalNumber / 2' failed"));
        EXPECT_FALSE(strip->mSourceFlags[3].GetValue());
    }

    // A ZK mix pans every linked pair apart again; unlinked pairs keep their pans.
    DM_ZKMasterStrip& zk = mConsole->mStrips.mZKStrips[0];
    // Pairs 0 and 5 are sends 0, 1 and 10, 11, so the first and last pair are both covered while
    // the four between them must keep their pan of 20.
    for (int32_t pair = 0; pair < 6; ++pair)
        zk.mSourceFlags[pair].SetValue(pair == 0 || pair == 5);
    for (DM_MatrixSend& send : zk.mSends)
        send.mPan.SetValue(20);
    zk.ApplyLinkedPairPans();
    const int32_t expected[12] = {-100, 100, 20, 20, 20, 20, 20, 20, 20, 20, -100, 100};
    for (int32_t send = 0; send < 12; ++send)
        EXPECT_EQ(zk.mSends[send].mPan.GetValue(), expected[send]) << send;
}

TEST_F(DM_ConsoleStripQueries, AllStripsFlagsFollowTheAutoIsolatedStrips)
{
    const auto isolateAll = [this](EStripType inType, int32_t inCount)
    {
        for (int32_t index = 0; index < inCount; ++index)
            mConsole->mStrips.GetStrip(DM_StripType(inType, index))->mIsAutoIsolated.SetValue(true);
    };
    isolateAll(eStripType_Output_Group, 8);
    // The strip passed in only names the kind to recount. The flag of the groups turns on, but the
    // flag of the whole console, element 0, needs every kind and stays off.
    mConsole->UpdateAllSafeFlags(DM_StripType(eStripType_Output_Group, 7));
    EXPECT_TRUE(mConsole->mAllStripsSafe[8].GetValue());
    EXPECT_FALSE(mConsole->mAllStripsSafe[0].GetValue());

    // Auxes 9-16 have a flag of their own; the mains count left and right only.
    isolateAll(eStripType_Output_Aux, 8);
    mConsole->UpdateAllSafeFlags(DM_StripType(eStripType_Output_Aux, 3));
    EXPECT_TRUE(mConsole->mAllStripsSafe[4].GetValue());
    EXPECT_FALSE(mConsole->mAllStripsSafe[5].GetValue());
    isolateAll(eStripType_Output_LCR, 2);

    for (EStripType type : {eStripType_Input_MicLine, eStripType_Input_FXReturn})
        isolateAll(type, type == eStripType_Input_MicLine ? 96 : 16);
    for (EStripType type : {eStripType_Output_Matrix, eStripType_Output_ZK, eStripType_VCA})
        isolateAll(type, 8);
    for (int32_t index = 8; index < 16; ++index)
        Aux(index).mIsAutoIsolated.SetValue(true);
    // A default strip type recounts all kinds at once. This is the first time the mains are
    // counted, and two isolated strips are enough for their flag because the centre is left out.
    mConsole->UpdateAllSafeFlags(DM_StripType());
    EXPECT_TRUE(mConsole->mAllStripsSafe[3].GetValue());
    EXPECT_TRUE(mConsole->mAllStripsSafe[0].GetValue());

    // One strip leaves: its kind and the whole console are no longer all safe.
    Channel(40).mIsAutoIsolated.SetValue(false);
    // Naming a channel recounts the channels and the whole console only, so the flag of the FX
    // returns, element 2, stays on.
    mConsole->UpdateAllSafeFlags(Channel(40).GetStripType());
    EXPECT_FALSE(mConsole->mAllStripsSafe[1].GetValue());
    EXPECT_FALSE(mConsole->mAllStripsSafe[0].GetValue());
    EXPECT_TRUE(mConsole->mAllStripsSafe[2].GetValue());
    EXPECT_EQ(TakeReports(), "");
}

TEST_F(DM_ConsoleStripQueries, SoloStateAndGainGuessingAreConsoleWide)
{
    RecordCommands();
    EXPECT_FALSE(mConsole->IsAnySoloActive());
    mConsole->SendSoloStateCommand();
    EXPECT_TRUE(mCommands.empty());
    // The counters are never cleared between rows, so the rows also show which kind wins. Counters
    // 6 and 7 give kind 2, counter 4 gives kind 1 although 6 and 7 are still set, and key listen
    // gives 0 over all of them. Reordering the rows would change the results.
    const struct
    {
        int32_t mCounter;
        bool mKeyListen;
        int32_t mKind;
    } cases[] = {{6, false, 2}, {7, false, 2}, {4, false, 1}, {4, true, 0}};
    for (const auto& test : cases)
    {
        mConsole->mConsoleCounters[test.mCounter].SetValue(1);
        mConsole->mKeyListenIsSolod.SetValue(test.mKeyListen);
        EXPECT_TRUE(mConsole->IsAnySoloActive());
        mConsole->SendSoloStateCommand();
        // This must stop the test when it fails, because the lines below read the last element of
        // the list.
        ASSERT_FALSE(mCommands.empty());
        EXPECT_EQ(mCommands.back().mDomain, 11);
        EXPECT_EQ(mCommands.back().mCommand, test.mKind) << test.mCounter;
    }

    // The last FX return and the last channel are used on purpose: both lie past the configured
    // counts, and the cancel still has to reach them.
    mConsole->mStrips.mFXReturnStrips[15].mIsGuessingGain.SetValue(true);
    Channel(95).mIsGuessingGain.SetValue(true);
    mConsole->CancelGainGuessOnInputStrips();
    EXPECT_FALSE(mConsole->mStrips.mFXReturnStrips[15].mIsGuessingGain.GetValue());
    EXPECT_FALSE(Channel(95).mIsGuessingGain.GetValue());

    // Every unit starts in mode 4.
    EXPECT_FALSE(mConsole->IsAnyInputStripBottomRotaryModeInRange(5, 23));
    // Both ends of the mode range are inclusive: 9 to 9 finds this unit, and 10 to 23 just misses
    // it.
    mConsole->mInputStripBottomRotaryModes[6].SetValue(9);
    EXPECT_TRUE(mConsole->IsAnyInputStripBottomRotaryModeInRange(9, 9));
    EXPECT_FALSE(mConsole->IsAnyInputStripBottomRotaryModeInRange(10, 23));

    mConsole->mStateSwitches[8].SetValue(true);
    mConsole->mStateSwitches[2].SetValue(true);
    EXPECT_TRUE(mConsole->IsStateSwitch9On());
    EXPECT_TRUE(mConsole->IsStateSwitch2Or3On());
    EXPECT_FALSE(mConsole->IsFineAdjustActive());
    EXPECT_FALSE(mConsole->IsResetToDefaultActive());
}

// The strip passed in decides the scope. If it is selected, the step runs on it first and then on
// the other selected inputs, channels before FX returns, with none visited twice. If it is not
// selected, the step runs on that strip alone.
TEST_F(DM_ConsoleStripQueries, SelectionWideStepsReachTheSelectedInputStrips)
{
    for (int32_t index : {1, 4})
        Channel(index).mIsSelected.SetValue(true);
    mConsole->mStrips.mFXReturnStrips[0].mIsSelected.SetValue(true);
    std::vector<DM_StripType> visited;
    const auto step = [&](DM_InputStrip& inStrip)
    {
        visited.push_back(inStrip.GetStripType());
    };
    mConsole->ApplyToInputStripSelection(Channel(0), step);
    EXPECT_EQ(visited.size(), 1u);
    visited.clear();
    mConsole->ApplyToInputStripSelection(Channel(4), step);
    EXPECT_THAT(visited, testing::ElementsAre(Channel(4).GetStripType(), Channel(1).GetStripType(),
                                              DM_StripType(eStripType_Input_FXReturn, 0)));
    const auto named = [](DM_InputStrip& inStrip)
    {
        return inStrip.mName.GetValue().GetLength() > 0;
    };
    // The test is true as soon as one strip in scope passes. Channel index 1 is selected, so the
    // name given to the FX return counts for it; channel index 0 is not, so only its own empty
    // name is looked at.
    EXPECT_FALSE(mConsole->TestInputStripSelection(Channel(1), named));
    mConsole->mStrips.mFXReturnStrips[0].mName.SetValue(DM_Name<16>("Verb"));
    EXPECT_TRUE(mConsole->TestInputStripSelection(Channel(1), named));
    EXPECT_FALSE(mConsole->TestInputStripSelection(Channel(0), named));
}

TEST_F(DM_ConsoleStripQueries, TheServerConsoleRestartsItsBlinkInStep)
{
    mConsole->mBlinkPhases[0].SetValue(false);
    mConsole->mBlinkPhases[1].SetValue(false);
    mConsole->RestartBlink();
    EXPECT_TRUE(mConsole->mBlinkPhases[0].GetValue());
    EXPECT_TRUE(mConsole->mBlinkPhases[1].GetValue());
    // Within 200 ms of the restart the phases stay.
    mConsole->UpdateBlinkPhase(false);
    EXPECT_TRUE(mConsole->mBlinkPhases[0].GetValue());
}

TEST_F(DM_ConsoleStripQueries, TheLinkSettingsStayOutOfAStandAloneConsolesPreferences)
{
    // Everything below holds only for a stand-alone console, so the test stops here if that is not
    // the case, before the save is attempted.
    ASSERT_TRUE(LS_Startel::IsStandAlone());
    mConsole->SaveLinkSettings();
    EXPECT_THAT(TakeReports(), HasSubstr("'!LS_Startel::IsStandAlone()' failed"));
    bool enabled = false;
    // Read returns false when the value is absent, which shows that the refused save wrote
    // nothing. Loading then leaves the system name empty.
    EXPECT_FALSE(Cmn_Preferences::Registry.Read("TolvaLink Enabled", enabled));
    mConsole->LoadLinkSettings();
    EXPECT_EQ(mConsole->mLinkProgram.mSystemName.GetValue().GetLength(), 0u);
}
} // namespace
