// The services that controls, strips and value types ask of the console, answered by a data model's
// console built in its real shared block, and by a client's copy in another process.
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include "tests/Mixcore/Public/Engine/Kt_FakeRack.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"
#include "tests/Support/Kt_Child.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using DM_ConsoleServices = Kt::ConsoleInBlock;

TEST_F(DM_ConsoleServices, ControlTextsAndCrossFadesFollowTheConsoleSettings)
{
    const DM_DelayControl& delay = Channel(0).mDelay.mTime;
    const struct
    {
        int32_t mUnit;
        const char* mText;
    } delays[] = {{0, "10.0 ms"}, {1, "11.3 f"}, {2, "3.4 m"}, {3, "480"}};
    for (const auto& test : delays)
    {
        mConsole->mDelayDisplayUnit.SetValue(test.mUnit);
        EXPECT_STREQ(delay.GetValueText(480).c_str(), test.mText) << test.mUnit;
    }

    mConsole->mTapTempoFormat.SetValue(static_cast<ETapTempoFormat>(1));
    EXPECT_STREQ(mConsole->mTapTempo.GetValueText(120000).c_str(), "500 ms");

    const DM_MainPanBalanceControl& pan = Channel(0).mMainPan;
    EXPECT_FALSE(pan.IsCrossFadeable());
    mConsole->mSnapshotMoreOptions[0].SetValue(true);
    EXPECT_TRUE(pan.IsCrossFadeable());
    EXPECT_TRUE(Channel(0).mMainPanWidth.IsCrossFadeable());
}

TEST_F(DM_ConsoleServices, StripTypesAndAvailabilityFollowTheConfiguration)
{
    const DM_StripType group(eStripType_Output_Group, 0);
    DM_StripType bus;
    EXPECT_FALSE(group.IsAnAuxOrVarGroup());
    EXPECT_FALSE(bus.SetToAuxOrVarGroup(8));
    EXPECT_STREQ(DM_StripType::GetSideName(eSide_Center).c_str(), "Mono");
    EXPECT_TRUE(DM_IF_StripQueries::IsAvailable(DM_StripType(eStripType_Input_MicLine, 47)));
    EXPECT_FALSE(DM_IF_StripQueries::IsAvailable(DM_StripType(eStripType_Input_MicLine, 48)));
    EXPECT_FALSE(DM_IF_StripQueries::IsAvailable(DM_StripType(eStripType_Output_Aux, 8)));
    EXPECT_TRUE(DM_IF_StripQueries::IsAvailable(DM_StripType()));
    EXPECT_EQ(mConsole->mStrips.GetNthInputStrip(49), &mConsole->mStrips.mFXReturnStrips[0]);

    Configure(
        [](CME_ConfigDescriptor& inOut)
        {
            inOut.mBusConfigMode = eBusConfigMode_16AuxesAnd8VariableGroups;
            inOut.mLCRNotLRM = true;
        });
    EXPECT_TRUE(group.IsAnAuxOrVarGroup());
    ASSERT_TRUE(bus.SetToAuxOrVarGroup(16));
    EXPECT_EQ(bus, group);
    EXPECT_STREQ(DM_StripType::GetSideName(eSide_Center).c_str(), "Center");
    EXPECT_TRUE(DM_IF_StripQueries::IsAvailable(DM_StripType(eStripType_Output_Aux, 15)));

    // A TN48 main rack has no personal-monitor mixes.
    CME_HWEnvironment environment;
    environment.SetEnvironment(2, 2, false, false, false, false, false, false, true);
    mConsole->mCurrentHWEnvironment.SetValue(environment);
    EXPECT_FALSE(DM_IF_StripQueries::IsAvailable(DM_StripType(eStripType_Output_ZK, 0)));
}

TEST_F(DM_ConsoleServices, StripsAnswerSoloMuteAndVCAQueriesFromTheConsole)
{
    // Solo in place with channel 1 soloed silences channel 2, unless it is solo safe.
    mConsole->mSoloOperationType.SetValue(eSoloOperationType_SoloInPlace);
    Channel(0).mIsSoloed.SetValue(true);
    mConsole->mConsoleCounters[4].SetValue(1);
    EXPECT_TRUE(Channel(1).IsMutedBySoloInPlace());
    EXPECT_FALSE(Channel(0).IsMutedBySoloInPlace());
    Channel(1).mIsSoloSafe.SetValue(true);
    EXPECT_FALSE(Channel(1).IsMutedBySoloInPlace());

    // With input priority a soloed input keeps an aux's own solo from reaching the monitors.
    mConsole->mSoloOperationType.SetValue(eSoloOperationType_AFL);
    DM_AuxMasterStrip& aux = mConsole->mStrips.mAuxStrips[0];
    aux.mIsSoloed.SetValue(true);
    mConsole->mMonitorSwitches[1].SetValue(false);
    EXPECT_TRUE(aux.IsSoloed());
    mConsole->mMonitorSwitches[1].SetValue(true);
    EXPECT_FALSE(aux.IsSoloed());
    mConsole->mConsoleCounters[4].SetValue(0);
    EXPECT_TRUE(aux.IsSoloed());

    // An active mute group mutes its members unless the lockout is on.
    Channel(2).mMuteGroups.SetValue(Cmn_SimpleBitMask<8, unsigned char>{0x04});
    EXPECT_FALSE(Channel(2).IsImplicitlyMuted());
    mConsole->mMuteGroupSet.SetValue(Cmn_SimpleBitMask<8, unsigned char>{0x0C});
    EXPECT_TRUE(Channel(2).IsImplicitlyMuted());
    mConsole->mMuteGroupOption.SetValue(true);
    EXPECT_FALSE(Channel(2).IsImplicitlyMuted());

    // VCA 2 at -60 dB cuts its member; its mute mutes it.
    Channel(3).mVCAMembership.SetValue(Cmn_SimpleBitMask<8, unsigned char>{0x02});
    DM_VCAStrip& vca = mConsole->mStrips.mVCAStrips[1];
    vca.mFader.SetValue(-600);
    EXPECT_EQ(Channel(3).GetVCACut(), 2);
    EXPECT_STREQ(DM_StripType(eStripType_VCA, 1).GetShortName().c_str(), "VCA 2");
    vca.mIsMuted.SetValue(true);
    EXPECT_TRUE(Channel(3).IsImplicitlyMuted());
}

TEST_F(DM_ConsoleServices, TheSecondSideOfALinkedPairRunsTheInsertsOfTheFirst)
{
    Kt_FakeRack rack;
    rack.mActiveDelays[7] = 10;
    gFXRack = &rack;
    struct Pair
    {
        DM_AudioMasterStrip& mFirst;
        DM_AudioMasterStrip& mSecond;
        DM_Property<bool>& mLink;
    };
    DM_ConsoleStrips& strips = mConsole->mStrips;
    const Pair pairs[] = {
        {strips.mAuxStrips[4], strips.mAuxStrips[5], mConsole->mAuxBusPairLinks[0][2]},
        {strips.mMatrixStrips[2], strips.mMatrixStrips[3], mConsole->mAuxBusOptions[1]},
        {strips.mGroupStrips[0], strips.mGroupStrips[1], mConsole->mAuxBusPairLinks[0][8]},
    };
    Configure([](CME_ConfigDescriptor& inOut) { inOut.mBusConfigMode = 2; });
    for (const Pair& pair : pairs)
    {
        pair.mFirst.GetSWInsert(2)->SetValue(7);
        const std::string name = pair.mSecond.GetStripType().GetShortName().c_str();
        EXPECT_EQ(pair.mSecond.GetInsertsDelay(), 0) << name;
        pair.mLink.SetValue(true);
        EXPECT_EQ(pair.mSecond.GetInsertsDelay(), 15) << name;
        EXPECT_EQ(pair.mFirst.GetInsertsDelay(), 15) << name;
        EXPECT_TRUE(DM_IF_StripQueries::IsLinkedToPartner(pair.mFirst.GetStripType())) << name;
    }
    // Groups pair only as variable groups.
    Configure([](CME_ConfigDescriptor& inOut) { inOut.mBusConfigMode = 1; });
    EXPECT_EQ(strips.mGroupStrips[1].GetInsertsDelay(), 0);
    // The mains' left and right always pair; the centre stands alone.
    strips.mLCRStrips[0].GetSWInsert(1)->SetValue(7);
    EXPECT_EQ(strips.mLCRStrips[1].GetInsertsDelay(), 15);
    EXPECT_FALSE(DM_IF_StripQueries::IsLinkedToPartner(strips.mLCRStrips[2].GetStripType()));
    gFXRack = nullptr;
}

TEST_F(DM_ConsoleServices, OutputNamesAndCountsReadTheStripsAndTheRouting)
{
    DM_AuxMasterStrip& aux = mConsole->mStrips.mAuxStrips[0];
    DM_OutputUser user;
    ASSERT_TRUE(user.InitAsStripOutput(aux.GetStripType(), eSide_Left, false));
    DM_OutputAssignments routing;
    routing.SetNthAssignment(3, user);
    routing.SetNthAssignment(5, user);
    mConsole->mOutputAssignments.SetValue(routing);
    EXPECT_EQ(mConsole->GetNumberAssignedOutputs(aux.GetStripType(), eSide_Left), 2);
    // A mono strip has no right side to count.
    EXPECT_EQ(mConsole->GetNumberAssignedOutputs(aux.GetStripType(), eSide_Right), 0);

    EXPECT_STREQ(user.GetDescription(false, true).c_str(), "Aux 1 Output");
    aux.mName.SetValue(DM_Name<16>("Wedges 16 chars!"));
    EXPECT_STREQ(user.GetDescription(false, true).c_str(), "Wedges 16 chars! (Aux 1) Output");
}

TEST_F(DM_ConsoleServices, AnInputStripResetSwitchesOffTheStageInputsThatFeedIt)
{
    // Inputs 1-8 on an analog mic card (pad and phantom power), 9-16 on a digital card.
    mConsole->mStageInputCards[0].SetValue(eStageIOCard_AnalogInput);
    mConsole->mStageInputCards[1].SetValue(eStageIOCard_DigitalInput);
    for (int32_t card : {0, 1})
        mConsole->mStageInputCardLocations[card].SetValue(SStageIOCardLocation{1, card});
    DM_MicLineInputStrip& channel = Channel(0);
    channel.mIsStereo.SetValue(true);
    DM_PatchBayIO left;
    DM_PatchBayIO right;
    left.SetFromNthInput(5);
    right.SetFromNthInput(9);
    channel.mInput[eSide_Left].SetValue(left);
    channel.mInput[eSide_Right].SetValue(right);
    for (int32_t input : {4, 8})
    {
        mConsole->mPads[input].SetValue(true);
        mConsole->mPhantomPowers[input].SetValue(true);
    }
    mConsole->mInputGains[4].SetValue(400);
    mConsole->mDigitalStageInputGains[8].SetValue(100);

    // The gain of each input: the mic-pre gain, the digital gain, or the one of inputs 97-161.
    EXPECT_EQ(mConsole->GetNthInputGainControl(5), &mConsole->mInputGains[4]);
    EXPECT_EQ(mConsole->GetNthInputGainControl(9), &mConsole->mDigitalStageInputGains[8]);
    EXPECT_EQ(mConsole->GetNthInputGainControl(161), &mConsole->mOtherInputGains[64]);
    DM_PatchBayIO patch;
    EXPECT_EQ(mConsole->GetInputStripGainControl(channel.GetStripType(), false, patch),
              &mConsole->mDigitalStageInputGains[8]);
    EXPECT_EQ(patch, right);

    channel.Reset(false);
    EXPECT_FALSE(mConsole->mPads[4].GetValue());
    EXPECT_FALSE(mConsole->mPhantomPowers[4].GetValue());
    // The digital input has neither a pad nor phantom power to switch.
    EXPECT_TRUE(mConsole->mPads[8].GetValue());
    EXPECT_TRUE(mConsole->mPhantomPowers[8].GetValue());
    EXPECT_EQ(mConsole->mInputGains[4].GetValue(), mConsole->mInputGains[4].mDefault);
    EXPECT_EQ(mConsole->mDigitalStageInputGains[8].GetValue(), 100);

    // While an option card takes inputs 1-48 their replaced-input gains serve.
    Configure([](CME_ConfigDescriptor& inOut) { inOut.mInputSource1To48 = eInputSource_Jessek; });
    EXPECT_EQ(mConsole->GetNthInputGainControl(5), &mConsole->mJessekInputGains[4]);
    EXPECT_EQ(mConsole->GetNthInputGainControl(49), &mConsole->mInputGains[48]);
}

// A client reads the data model's settings through its own copy of the console.
TEST(DM_ConsoleServicesClient, AClientCopyAnswersFromTheDataModelsSettings)
{
    Kt::Child creator("kt_console_peer", {"create", "-300", "1", "Drums"});
    std::string line;
    ASSERT_TRUE(creator.ReadLine(line));
    ASSERT_EQ(line, "ready");
    Kt::Child reader("kt_console_peer", {"services"});
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "delay=480 tempo=500 ms available=1,0 buses=2 side=Center");
    EXPECT_EQ(reader.Wait(), 0);
    creator.CloseInput();
    EXPECT_EQ(creator.Wait(), 0);
}

// The console's queries give the same answers in a client's copy as in the data model.
TEST(DM_ConsoleServicesClient, AClientCopyAnswersTheConsoleQueriesAsTheDataModelDoes)
{
    Kt::Child creator("kt_console_peer", {"create-queries", "0", "0", "Queries"});
    std::string dataModel;
    ASSERT_TRUE(creator.ReadLine(dataModel));
    std::string line;
    ASSERT_TRUE(creator.ReadLine(line));
    ASSERT_EQ(line, "ready");
    EXPECT_EQ(dataModel, "dm selected=1 walk=4 events=1 replaced=0,1 text=\"Kick\" (Ch 1) - mono "
                         "pair=Aux 1-2 - stereo phantom=1 matrix=Grp 1-R point=Bottom Of Aux "
                         "card=1 group=2 auxes=8");
    Kt::Child reader("kt_console_peer", {"queries"});
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ("dm " + line, dataModel);
    EXPECT_EQ(reader.Wait(), 0);
    creator.CloseInput();
    EXPECT_EQ(creator.Wait(), 0);
}
} // namespace
