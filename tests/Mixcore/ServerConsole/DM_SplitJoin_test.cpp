// The renumbering plan of a stereo split or join, a channel moved through it, and a recall-safe
// grid of another configuration fitted to this console.
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace
{
using testing::HasSubstr;

// "k:l/r" per old channel: kind, new left index, new right index (with ' when it is a right side).
std::string Describe(const DM_MicLineConvertor& inConvertor, int32_t inChannels)
{
    std::string text;
    for (int32_t i = 0; i < inChannels; ++i)
    {
        int32_t index = -1;
        bool isLeft = true;
        text += std::to_string(inConvertor.GetConversionType(i)) + ":";
        for (bool side : {true, false})
        {
            if (inConvertor.OldToNewStripSide(i, side, index, isLeft))
                text += std::to_string(index) + (isLeft ? "" : "'");
            else
                text += "-";
            text += side ? "/" : " ";
        }
    }
    return text;
}

TEST(DM_MicLineConvertor, StepsHandOutNewChannelsWithinTheCapacity)
{
    DM_MicLineConvertor convertor;
    convertor.Init(4);
    convertor.AddStereo();
    convertor.AddStereo();
    EXPECT_EQ(convertor.GetUsedUnits(), 4);
    // No room left: the third stereo channel is split.
    convertor.AddStereo();
    EXPECT_EQ(Describe(convertor, 3), "1:0/0' 1:1/1' 4:2/3 ");
    EXPECT_EQ(convertor.GetNumberEntries(), 3);
    EXPECT_EQ(convertor.GetNextNewIndex(), 4);

    // Two joinable channels become one stereo channel; a third opens a join that is never
    // completed and stays mono, giving its second unit back.
    convertor.Init(8);
    convertor.AddMono();
    convertor.AddJoinable();
    convertor.AddJoinable();
    convertor.AddJoinable();
    EXPECT_EQ(convertor.GetUsedUnits(), 5);
    convertor.EndJoin();
    EXPECT_EQ(Describe(convertor, 4), "0:0/- 2:1/- 3:1'/- 0:2/- ");
    EXPECT_EQ(convertor.GetUsedUnits(), 4);

    // Short of two units a joinable channel is plain mono.
    convertor.Init(1);
    convertor.AddJoinable();
    EXPECT_EQ(Describe(convertor, 1), "0:0/- ");
}

class DM_SplitJoin : public Kt::ConsoleInBlock
{
protected:
    // 's' stereo, 'm' mono; upper case selected. The console's channels become these.
    void Lay(const std::string& inChannels)
    {
        Configure([&](CME_ConfigDescriptor& ioConfiguration)
                  { ioConfiguration.mNumChannels = static_cast<int32_t>(inChannels.size()); });
        for (size_t i = 0; i < inChannels.size(); ++i)
        {
            Channel(static_cast<int32_t>(i)).mIsStereo.SetValue(std::tolower(inChannels[i]) == 's');
            Channel(static_cast<int32_t>(i)).mIsSelected.SetValue(std::isupper(inChannels[i]) != 0);
        }
    }
    std::string Plan(const std::string& inChannels)
    {
        Lay(inChannels);
        const auto convertor = mConsole->MakeStereoSplitJoinConvertor();
        return convertor ? Describe(*convertor, static_cast<int32_t>(inChannels.size())) : "none";
    }
};

TEST_F(DM_SplitJoin, PlansFollowTheFirstSelectedChannel)
{
    const struct
    {
        const char* mChannels;
        const char* mPlan;
    } kCases[] = {
        // Channels 3, 4, 7 and 8 join in pairs; the channels between move down.
        {"mmMMmmMM", "0:0/- 0:1/- 2:2/- 3:2'/- 0:3/- 0:4/- 2:5/- 3:5'/- "},
        // A split stereo channel takes two numbers; kept stereo channels stay stereo.
        {"sSm", "1:0/0' 4:1/2 0:3/- "},
        // An odd selected mono channel is left mono.
        {"MMM", "2:0/- 3:0'/- 0:1/- "},
        {"mmm", "none"},
        {"mMm", "none"},
        // One stereo channel alone is split.
        {"S", "4:0/1 "},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Plan(c.mChannels), c.mPlan) << c.mChannels;
    EXPECT_EQ(TakeReports(), "");
}

TEST_F(DM_SplitJoin, AChannelOfTheOtherKindIsReportedAndKept)
{
    EXPECT_EQ(Plan("SmM"), "4:0/1 0:2/- 0:3/- ");
    EXPECT_THAT(TakeReports(), HasSubstr("'isStereo == doSplitStereoIntoMono'"));
}

TEST(DM_ConvertMicLineStripType, AChannelMovesWithThePlan)
{
    DM_MicLineConvertor convertor;
    convertor.Init(8);
    convertor.AddMono();     // 0 -> 0
    convertor.AddJoinable(); // 1 -> 1
    convertor.AddJoinable(); // 2 -> right side of 1
    convertor.AddMono();     // 3 -> 2
    const struct
    {
        int32_t mOld;
        bool mChanged;
        DM_StripType mNew;
    } kCases[] = {
        {0, false, DM_StripType(eStripType_Input_MicLine, 0)},
        {1, false, DM_StripType(eStripType_Input_MicLine, 1)},
        {2, true, DM_StripType()},
        {3, true, DM_StripType(eStripType_Input_MicLine, 2)},
        // Unmapped.
        {5, true, DM_StripType()},
    };
    for (const auto& c : kCases)
    {
        DM_StripType strip(eStripType_Input_MicLine, c.mOld);
        EXPECT_EQ(DM_ServerConsole::ConvertMicLineStripType(convertor, strip), c.mChanged)
            << c.mOld;
        EXPECT_EQ(strip, c.mNew) << c.mOld;
    }
    KtLog::Mark mark;
    DM_StripType aux(eStripType_Output_Aux, 0);
    EXPECT_FALSE(DM_ServerConsole::ConvertMicLineStripType(convertor, aux));
    EXPECT_EQ(aux, DM_StripType(eStripType_Output_Aux, 0));
    EXPECT_THAT(mark.Since(), HasSubstr("IsAMicLineInput"));
}

class DM_RecallSafeAdapt : public Kt::ConsoleInBlock
{
protected:
    static bool Safe(const DM_SnapshotRecallSafe& inGrid, int32_t inScope, EStripType inType,
                     int32_t inIndex)
    {
        return inGrid.IsSafe(inScope, DM_StripType(inType, inIndex));
    }
};

TEST_F(DM_RecallSafeAdapt, StripsEitherConfigurationLacksLoseTheirBits)
{
    DM_SnapshotRecallSafe grid(true);
    mConsole->AdaptRecallSafeToConfiguration(grid, 96, 16, 0, 8);
    for (int32_t scope : {0, 7, 23, 62})
    {
        EXPECT_TRUE(Safe(grid, scope, eStripType_Input_MicLine, 47));
        EXPECT_FALSE(Safe(grid, scope, eStripType_Input_MicLine, 48));
        EXPECT_FALSE(Safe(grid, scope, eStripType_Input_MicLine, 95));
        EXPECT_TRUE(Safe(grid, scope, eStripType_Input_FXReturn, 7));
        EXPECT_FALSE(Safe(grid, scope, eStripType_Input_FXReturn, 8));
        // Bus mode 0 has eight auxes.
        EXPECT_TRUE(Safe(grid, scope, eStripType_Output_Aux, 7));
        EXPECT_FALSE(Safe(grid, scope, eStripType_Output_Aux, 8));
        EXPECT_TRUE(Safe(grid, scope, eStripType_Output_ZK, 7));
        EXPECT_TRUE(Safe(grid, scope, eStripType_VCA, 7));
    }

    // A file of fewer strips than the console has: the console's extra strips come out clear.
    grid = DM_SnapshotRecallSafe(true);
    mConsole->AdaptRecallSafeToConfiguration(grid, 24, 2, 0, 3);
    EXPECT_TRUE(Safe(grid, 5, eStripType_Input_MicLine, 23));
    EXPECT_FALSE(Safe(grid, 5, eStripType_Input_MicLine, 24));
    EXPECT_FALSE(Safe(grid, 5, eStripType_Input_FXReturn, 2));
    EXPECT_TRUE(Safe(grid, 5, eStripType_Output_ZK, 2));
    EXPECT_FALSE(Safe(grid, 5, eStripType_Output_ZK, 3));
    EXPECT_EQ(TakeReports(), "");
}

TEST_F(DM_RecallSafeAdapt, LinkedPairsFollowTheirFirstBus)
{
    mConsole->mAuxBusPairLinks[0][1].SetValue(true); // auxes 3-4
    DM_SnapshotRecallSafe grid;
    grid.SetSafe(4, DM_StripType(eStripType_Output_Aux, 2), true);
    grid.SetSafe(4, DM_StripType(eStripType_Output_Aux, 1), true);
    mConsole->AdaptRecallSafeToConfiguration(grid, 48, 8, 0, 8);
    EXPECT_TRUE(Safe(grid, 4, eStripType_Output_Aux, 3));
    // An unlinked pair keeps its own bits.
    EXPECT_FALSE(Safe(grid, 4, eStripType_Output_Aux, 0));
    EXPECT_TRUE(Safe(grid, 4, eStripType_Output_Aux, 1));
}

TEST_F(DM_RecallSafeAdapt, AChangeOfVariableGroupsClearsTheGroupScopesItRedefines)
{
    const auto adapt = [&](int32_t inStoredMode, int32_t inCurrentMode)
    {
        Configure([&](CME_ConfigDescriptor& ioConfiguration)
                  { ioConfiguration.mBusConfigMode = inCurrentMode; });
        DM_SnapshotRecallSafe grid(true);
        mConsole->AdaptRecallSafeToConfiguration(grid, 48, 8, inStoredMode, 8);
        std::string cleared;
        for (int32_t scope : {eRecallSafeDataScope_Pan, eRecallSafeDataScope_Bus,
                              eRecallSafeDataScope_ChSends, eRecallSafeDataScope_Fader})
            cleared += Safe(grid, scope, eStripType_Output_Group, 0) ? '1' : '0';
        return cleared;
    };
    EXPECT_EQ(adapt(2, 1), "1101");
    EXPECT_EQ(adapt(1, 2), "0011");
    EXPECT_EQ(adapt(1, 1), "1111");
}
} // namespace
