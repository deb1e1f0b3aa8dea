#include "Mixcore/Program/DM_GroupBusAlignment.h"

#include "IPC/IPC_SharedMemory.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
struct Kt_Group
{
    bool mLR = false;
    bool mCMono = false;
    int32_t mInsertDelay = 0;
    std::vector<int32_t> mMembers;
};

struct Kt_Input
{
    bool mReachesMains = true;
    std::set<int32_t> mFeeds;
};

// Groups and inputs as plain values; what the pass requests is recorded.
class Kt_GroupBuses : public DM_IF_GroupBusView
{
public:
    bool IsFullCompensation() const override { return mFull; }
    int32_t GetNumberInputStrips() const override { return int32_t(mInputs.size()); }
    bool InputReachesMains(int32_t inInput) const override
    {
        return mInputs[inInput].mReachesMains;
    }
    bool InputFeedsGroup(int32_t inInput, int32_t inGroup) const override
    {
        return mInputs[inInput].mFeeds.count(inGroup) != 0;
    }
    void RequestInputCompensation(int32_t inInput, int32_t inDelay) override
    {
        mInputCompensation[inInput] = inDelay;
    }
    bool GroupReachesMains(int32_t inGroup) const override
    {
        return mGroups[inGroup].mLR || mGroups[inGroup].mCMono;
    }
    bool GroupOnCMonoBus(int32_t inGroup) const override { return mGroups[inGroup].mCMono; }
    int32_t GetGroupInsertDelay(int32_t inGroup) const override
    {
        return mGroups[inGroup].mInsertDelay;
    }
    int32_t GetGroupCompensation(int32_t inGroup) const override
    {
        return mGroupCompensation.at(inGroup);
    }
    void RequestGroupCompensation(int32_t inGroup, int32_t inDelay) override
    {
        mGroupCompensation[inGroup] = inDelay;
    }
    std::vector<int32_t> GetGroupMembers(int32_t inGroup) const override
    {
        return mGroups[inGroup].mMembers;
    }

    bool mFull = false;
    Kt_Group mGroups[kNumberGroups];
    std::vector<Kt_Input> mInputs;
    std::map<int32_t, int32_t> mGroupCompensation;
    std::map<int32_t, int32_t> mInputCompensation;
};

// Channel 0 feeds group 0 (C/Mono, insert delay 10) and group 1 (LR, insert delay 30); channel 1
// feeds group 1 only; channel 2 feeds group 0 but does not reach the mains itself.
Kt_GroupBuses TwoGroups(bool inFull)
{
    Kt_GroupBuses buses;
    buses.mFull = inFull;
    buses.mGroups[0] = {false, true, 10, {0, 2}};
    buses.mGroups[1] = {true, false, 30, {0, 1}};
    buses.mInputs = {{true, {0, 1}}, {true, {1}}, {false, {0}}};
    return buses;
}
} // namespace

TEST(DM_GroupBusAlignment, AGroupOnTheCMonoBusIsCompensatedInEitherMode)
{
    for (bool full : {false, true})
    {
        Kt_GroupBuses buses = TwoGroups(full);
        DM_AlignGroupBuses(buses);
        // Channel 0 reaches the mains through group 1 30 samples late: group 0 waits 20 more.
        EXPECT_EQ(20, buses.mGroupCompensation[0]) << full;
        for (int32_t group = 2; group < DM_IF_GroupBusView::kNumberGroups; ++group)
            EXPECT_EQ(0, buses.mGroupCompensation[group]);
    }
}

TEST(DM_GroupBusAlignment, AGroupOnTheLRBusAndTheInputsAreCompensatedOnlyInFullMode)
{
    Kt_GroupBuses partial = TwoGroups(false);
    DM_AlignGroupBuses(partial);
    EXPECT_EQ(0, partial.mGroupCompensation[1]);
    EXPECT_EQ((std::map<int32_t, int32_t>{{0, 0}, {1, 0}, {2, 0}}), partial.mInputCompensation);

    Kt_GroupBuses full = TwoGroups(true);
    DM_AlignGroupBuses(full);
    // The largest latency of group 1's members is its own insert delay.
    EXPECT_EQ(0, full.mGroupCompensation[1]);
    // Each input takes the first group it feeds: insert delay plus that group's compensation.
    EXPECT_EQ(10 + 20, full.mInputCompensation[0]);
    EXPECT_EQ(30 + 0, full.mInputCompensation[1]);
    // An input that does not reach the mains is left at 0.
    EXPECT_EQ(0, full.mInputCompensation[2]);
}

TEST(DM_GroupBusAlignment, EmptyOrUnroutedGroupsGetNoCompensation)
{
    Kt_GroupBuses buses;
    buses.mFull = true;
    buses.mGroups[0] = {false, true, 50, {}};
    buses.mGroups[1] = {false, false, 40, {0}};
    buses.mInputs = {{true, {1}}};
    DM_AlignGroupBuses(buses);
    EXPECT_EQ(0, buses.mGroupCompensation[0]);
    EXPECT_EQ(0, buses.mGroupCompensation[1]);
    // Its only group does not reach the mains.
    EXPECT_EQ(0, buses.mInputCompensation[0]);
}

// The console's view: groups are fed by assignment, or by aux sends 17 to 24 when the
// configuration has variable groups.
TEST(DM_GroupBusAlignment, TheConsoleFeedsGroupsByAssignmentOrByTheVariableGroupSends)
{
    IPC_SharedMemory block(cDataModelDataName);
    DM_ServerConsole* console = DM_ServerConsole::CreateInBlock(block);
    ASSERT_NE(nullptr, console);
    DM_ConsoleGroupBusView view(*console);
    DM_MicLineInputStrip& channel = console->mStrips.mMicLineStrips[3];
    channel.mBusAssigns.mIsAssigned[2].SetValue(true);
    channel.mAuxSends[9].mSends[1].mIsOn.SetValue(true); // aux send 20 feeds group 3
    channel.mLRBusIsAssigned.SetValue(false);
    channel.mCMonoBusIsAssigned.SetValue(true);

    CME_ConfigDescriptor config = console->mConfiguration.GetValue();
    config.mBusConfigMode = eBusConfigMode_16AuxesAnd8MonoGroups;
    console->mConfiguration.SetValue(config);
    EXPECT_TRUE(view.InputFeedsGroup(3, 2));
    EXPECT_FALSE(view.InputFeedsGroup(3, 3));
    config.mBusConfigMode = eBusConfigMode_16AuxesAnd8VariableGroups;
    console->mConfiguration.SetValue(config);
    EXPECT_FALSE(view.InputFeedsGroup(3, 2));
    EXPECT_TRUE(view.InputFeedsGroup(3, 3));
    EXPECT_TRUE(view.InputReachesMains(3));

    console->mStrips.mGroupStrips[1].SetGroupMember(true, &channel);
    console->mStrips.mGroupStrips[1].SetGroupMember(true, &console->mStrips.mFXReturnStrips[2]);
    std::vector<int32_t> members = view.GetGroupMembers(1);
    std::sort(members.begin(), members.end());
    EXPECT_EQ((std::vector<int32_t>{3, cMaxNumberMicLineInputStrips + 2}), members);
    console->~DM_ServerConsole();
}
