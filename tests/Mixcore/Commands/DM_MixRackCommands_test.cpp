// The command records of mixes and VCA members, the rack, the layout's blanks, the solo clearing
// and the console's plug-in mapping toggles, as clients send them.
#include "Mixcore/Commands/DM_CommandHandlers.h"

#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>

namespace
{
using testing::HasSubstr;

class DM_MixRackCommands : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        DM_InstallCommandHandlers(*mConsole);
    }
    void Command(int32_t inDomain, int32_t inCommand, int32_t inA1 = 0, int32_t inA2 = 0,
                 int32_t inA3 = 0)
    {
        mConsole->mCommanders[0].RequestSetValue(
            DM_Command{inDomain, inCommand, {inA1, inA2, inA3}});
    }
    std::string LastComment()
    {
        DM_HistoryDescription description;
        if (!mConsole->MakeHistoryDescription(description))
            return "";
        return description.mComment.c_str();
    }
    DM_AuxSend& SendToAux(int32_t inAuxIndex)
    {
        return Channel(0).mAuxSends[inAuxIndex / 2].mSends[inAuxIndex % 2];
    }
};

TEST(DM_JoinNames, CommasAndTheLastAnd)
{
    const std::pair<std::vector<Cmn_String>, const char*> cases[] = {
        {{}, ""},
        {{"Aux 1"}, "Aux 1"},
        {{"Aux 1", "Aux 2"}, "Aux 1 and Aux 2"},
        {{"Aux 1", "Aux 2", "Aux 5"}, "Aux 1, Aux 2 and Aux 5"},
    };
    for (const auto& [names, joined] : cases)
        EXPECT_STREQ(DM_JoinNames(names).c_str(), joined);
}

// A copy to the selected auxes names every selected aux but the source and reaches each.
TEST_F(DM_MixRackCommands, AMixCopiedToTheSelectedStripsReachesEachOfThem)
{
    SendToAux(0).mIsOn.SetValue(true);
    SendToAux(0).mLevel.SetValue(-50);
    for (int32_t aux : {0, 1, 4})
        Aux(aux).mIsSelected.SetValue(true);
    Command(17, eStripType_Output_Aux, 0, eStripType_Output_Aux);
    EXPECT_THAT(LastComment(), HasSubstr("replacing mix of Aux 2 and Aux 5"));
    for (int32_t aux : {1, 4})
    {
        EXPECT_EQ(SendToAux(aux).mLevel.GetValue(), -50) << "aux " << aux + 1;
        EXPECT_TRUE(SendToAux(aux).mIsOn.GetValue()) << "aux " << aux + 1;
    }

    Command(18, eStripType_Output_Aux, 1);
    EXPECT_THAT(LastComment(), HasSubstr("resetting Aux 2's mix"));
    EXPECT_FALSE(SendToAux(1).mIsOn.GetValue());
    // A VCA's members onto itself are refused by the console, after the comment.
    Command(21, 0, 0, 0);
    EXPECT_THAT(LastComment(), HasSubstr("replacing VCA 1's members"));
    EXPECT_NE(TakeReports(), "");
}

TEST_F(DM_MixRackCommands, RackLayoutSoloAndMappingRowsReachTheConsole)
{
    mConsole->mRackSlots[0].mEffectType.SetValue(12);
    Command(26, 0, 1, 5);
    EXPECT_THAT(LastComment(), HasSubstr("moving plug-in"));
    EXPECT_EQ(mConsole->mRackSlots[4].mEffectType.GetValue(), 12);
    EXPECT_EQ(mConsole->mRackSlots[0].mEffectType.GetValue(), 0);
    Command(26, 2);
    EXPECT_EQ(mConsole->mRackSlots[4].mEffectType.GetValue(), 0);

    const DM_StripType channel6(eStripType_Input_MicLine, 5);
    mConsole->ResetInputStripLayout();
    Command(29, 0, 5);
    EXPECT_EQ(mConsole->FindInputStripLayoutIndex(channel6), 6);
    Command(29, 3);
    EXPECT_EQ(mConsole->FindInputStripLayoutIndex(channel6), 5);

    Channel(1).mIsSoloed.SetValue(true);
    Aux(1).mIsSoloed.SetValue(true);
    Aux(1).mSoloRequest.SetValue(DM_SoloRequest{1});
    mConsole->mConsoleCounters[4].SetValue(1);
    mConsole->mConsoleCounters[6].SetValue(1);
    Command(11, 1);
    EXPECT_EQ(Channel(1).mSoloRequest.GetValue().mValue, 0);
    EXPECT_EQ(Aux(1).mSoloRequest.GetValue().mValue, 1); // the outputs keep their solos
    Command(1, 13, channel6.mValue);
    EXPECT_TRUE(Channel(5).mMapCompLimPlugIn.GetValue());
    const auto& request = mConsole->GetAvailabilityRequest();
    EXPECT_TRUE(request.mPending && request.mParts[2] && !request.mParts[1]);
    EXPECT_EQ(request.mReasonMask, 1);

    Command(1, 1, DM_StripType(eStripType_Output_Aux, 0).mValue);
    EXPECT_THAT(TakeReports(), HasSubstr("stripType.IsAnInput()"));
}
// The units are numbered from the left, the main unit 0; counts beyond three sidecars are cut.
TEST_F(DM_MixRackCommands, SwitchingTheSurfaceLaysItsUnitsOutAroundTheMainUnit)
{
    const KtLog::Mark mark;
    Command(1, 11, eControlSurfaceType_Kestro, 2, 4);
    EXPECT_THAT(mark.Since(), HasSubstr("Switching control surface to Kestro (2-4)."));
    const DM_FOHUnitsLayout units = mConsole->mFOHUnitsLayout.GetValue();
    EXPECT_THAT(units.mUnits, testing::ElementsAre(1, 2, 0, 3, -1, -1, -1, -1));
    EXPECT_EQ(units.mCount, (1 << 16) | 2);
    EXPECT_EQ(mConsole->mConsoleType.GetValue().mCSType, eControlSurfaceType_Kestro);
    EXPECT_EQ(mConsole->mBankingWord.GetValue(), 50u);
}
} // namespace
