// Alignment of the masters that feed the matrices and personal-monitor mixes, on a console: the
// alignment properties each routing leaves, per kind.
#include "Mixcore/Link/DM_MatrixZKDelayComp.h"

#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"

#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr int32_t kT = 10;  // the channel's delay towards the mains
constexpr int32_t kD = 6;   // DSP-chain term of 16 channels and no effect return
constexpr int32_t kF0 = 12; // the first aux slot in bus modes 1 and 2

class MatrixZKDelayComp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mConsole.reset(); // one console at a time
        mConsole = std::make_unique<DM_SharedConsole>(nullptr);
        Configure(1);
        Mode(1);
        for (int32_t i = 0; i < 6; ++i)
            DM_BusSourcePostFader(*mConsole, i).SetValue(false);
        Channel().mCompensationDelay.SetValue(kT);
    }
    void Configure(int32_t inBusMode)
    {
        CME_ConfigDescriptor config = mConsole->mConfiguration.GetValue();
        config.mBusConfigMode = inBusMode;
        config.mNumChannels = 16;
        config.mNumFXReturns = 0;
        mConsole->mConfiguration.SetStoredValue(config);
    }
    void Mode(int32_t inMode) { mConsole->mDelayCompensationMode.SetValue(inMode); }
    DM_MicLineInputStrip& Channel(int32_t inIndex = 0)
    {
        return mConsole->mStrips.mMicLineStrips[inIndex];
    }
    DM_MatrixMasterStrip& Bus(int32_t inKind, int32_t inIndex)
    {
        if (inKind == 0)
            return mConsole->mStrips.mMatrixStrips[inIndex];
        return mConsole->mStrips.mZKStrips[inIndex];
    }
    // Sources of a bus of the kind, on, in order.
    void Sources(int32_t inKind, int32_t inBus, std::initializer_list<int32_t> inMasters)
    {
        int32_t j = 0;
        for (int32_t f : inMasters)
        {
            Bus(inKind, inBus).mSends[j].mSource.SetValue(f);
            Bus(inKind, inBus).mSends[j++].mIsOn.SetValue(true);
        }
    }
    void Run() { DM_RunMatrixZKDelayCompensation(*mConsole); }

    // The alignment of a kind: mains m, group g, aux a, the kind's own bus b.
    int32_t Mains(int32_t inKind, int32_t inMains)
    {
        return mConsole->mStrips.mLCRStrips[inMains].mBusDelays[inKind].GetValue();
    }
    int32_t Group(int32_t inKind, int32_t inGroup)
    {
        return mConsole->mStrips.mGroupStrips[inGroup].mBusDelays[1 + inKind].GetValue();
    }
    int32_t Aux(int32_t inKind, int32_t inAux)
    {
        return mConsole->mStrips.mAuxStrips[inAux].mBusDelays[inKind].GetValue();
    }
    int32_t Own(int32_t inKind, int32_t inBus) { return Bus(inKind, inBus).mAlignment.GetValue(); }

    std::unique_ptr<DM_SharedConsole> mConsole;
};
} // namespace

// An input on the mains and group 0, both taken by bus 0 of a kind: the group path is the shorter
// by T + 3, less the 3 of the kind's own group pick-off flag; the other kind is left at 0.
TEST_F(MatrixZKDelayComp, AGroupIsAlignedToTheMainsPathOfTheSameInput)
{
    const struct
    {
        int32_t mKind;
        bool mGroupPickOff;
        int32_t mGroupAlignment;
    } kCases[] = {{0, false, kT + 3}, {0, true, kT}, {1, false, kT + 3}, {1, true, kT}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.mKind * 2 + c.mGroupPickOff);
        SetUp();
        Channel().mLRBusIsAssigned.SetValue(true);
        Channel().mBusAssigns.mIsAssigned[0].SetValue(true);
        Sources(c.mKind, 0, {1, 4});
        DM_BusSourcePostFader(*mConsole, c.mKind == 0 ? 2 : 3).SetValue(c.mGroupPickOff);
        DM_BusSourcePostFader(*mConsole, c.mKind == 0 ? 3 : 2).SetValue(!c.mGroupPickOff);
        Run();
        EXPECT_EQ(c.mGroupAlignment, Group(c.mKind, 0));
        EXPECT_EQ(0, Mains(c.mKind, 0));
        EXPECT_EQ(0, Group(1 - c.mKind, 0));
    }
}

// Off: every alignment of both kinds goes to 0, whatever the routing.
TEST_F(MatrixZKDelayComp, OffClearsEveryAlignmentOfBothKinds)
{
    Channel().mLRBusIsAssigned.SetValue(true);
    Channel().mBusAssigns.mIsAssigned[0].SetValue(true);
    Sources(0, 0, {1, 4});
    for (int32_t kind = 0; kind < 2; ++kind)
    {
        mConsole->mStrips.mLCRStrips[2].mBusDelays[kind].SetValue(5);
        mConsole->mStrips.mGroupStrips[0].mBusDelays[1 + kind].SetValue(5);
        mConsole->mStrips.mAuxStrips[15].mBusDelays[kind].SetValue(5);
        Bus(kind, 7).mAlignment.SetValue(5);
    }
    Mode(0);
    Run();
    for (int32_t kind = 0; kind < 2; ++kind)
    {
        EXPECT_EQ(0, Mains(kind, 2));
        EXPECT_EQ(0, Group(kind, 0));
        EXPECT_EQ(0, Aux(kind, 15));
        EXPECT_EQ(0, Own(kind, 7));
    }
}

// Matrix 0 needs group 0 delayed against the mains; matrix 1 takes group 0 and aux 0, level with
// each other: the second pass raises aux 0 by group 0's shortfall so matrix 1 stays aligned.
TEST_F(MatrixZKDelayComp, AMasterRaisedForOneMatrixRaisesTheOtherMastersOfTheNext)
{
    Channel().mLRBusIsAssigned.SetValue(true);
    Channel().mBusAssigns.mIsAssigned[0].SetValue(true);
    Channel().mAuxSends[0].mSends[0].mIsOn.SetValue(true);
    Sources(0, 0, {1, 4});
    Sources(0, 1, {4, kF0});
    Run();
    EXPECT_EQ(0, Mains(0, 0));
    EXPECT_EQ(kT + 3, Group(0, 0));
    EXPECT_EQ(kT + 3, Aux(0, 0));
}

// A source naming matrix 1, whose external source is the channel at the top of its strip, has
// latency 0: matrix 1's alignment is the mains path's whole latency, whose stage term grows by
// an active software insert's latency less 3 in mode 2 unless the input goes direct.
TEST_F(MatrixZKDelayComp, AnExternalSourceAtTheTopOfAnInputIsAlignedToTheMains)
{
    constexpr int32_t kInsert = 20;
    const struct
    {
        int32_t mMode;
        bool mInputDirect;
        int32_t mStage;
    } kCases[] = {{1, false, 32}, {2, false, 32 + kInsert - 3}, {2, true, 32}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.mMode * 2 + c.mInputDirect);
        SetUp();
        Mode(c.mMode);
        DM_MasterInsertsPreFader(*mConsole, 4).SetValue(false);
        DM_ExternalSource top;
        top.InitFromStrip(DM_StripType(eStripType_Input_MicLine, 0).mValue, true, 0);
        Bus(0, 1).mUserSource.SetValue(top);
        Channel().mLRBusIsAssigned.SetValue(true);
        Channel().mInputDirect.SetValue(c.mInputDirect);
        Channel().mInsertDelay.SetValue(kInsert);
        Channel().mSWInsert[0].SetValue(3);
        mConsole->mRackSlots[2].mEffectType.SetValue(1);
        mConsole->mRackSlots[2].mUserActive.SetValue(true);
        Sources(0, 0, {29, 1});
        Run();
        EXPECT_EQ(kT + c.mStage + 3 + kD + 3, Own(0, 1));
        EXPECT_EQ(0, Mains(0, 0));
    }
}

// With stereo groups every group has two slots, and slot values go out in slot order: the second
// slot of group 0 lands on group 1's alignment, aux slot 0 on aux strip 8.
TEST_F(MatrixZKDelayComp, InBusMode0SlotValuesGoToTheStripsInSlotOrder)
{
    Configure(0);
    Channel().mBusAssigns.mIsAssigned[0].SetValue(true);
    Channel().mAuxSends[0].mSends[0].mIsOn.SetValue(true);
    DM_BusSourcePostFader(*mConsole, 4).SetValue(true); // matrix aux sources post-fader: +3
    Sources(0, 0, {5, 20});
    Run();
    EXPECT_EQ(3, Group(0, 1));
    EXPECT_EQ(0, Group(0, 0));
    EXPECT_EQ(0, Aux(0, 8));
}

// A matrix source whose external source is not an input is reported and skipped; an input on
// only one master of a bus forms no group.
TEST_F(MatrixZKDelayComp, ANonInputExternalSourceIsReportedAndOneMasterFormsNoGroup)
{
    DM_ExternalSource group;
    group.InitFromStrip(DM_StripType(eStripType_Output_Group, 2).mValue, true, 0);
    Bus(0, 3).mUserSource.SetValue(group);
    Channel().mLRBusIsAssigned.SetValue(true);
    Sources(0, 0, {31, 1, 4});
    const KtLog::Mark log;
    Run();
    EXPECT_EQ(1u, KtLog::Count(log.Since(), "extSrcStripType.IsAnInput()"));
    EXPECT_EQ(0, Own(0, 3));
    EXPECT_EQ(0, Mains(0, 0));
    EXPECT_EQ(0, Group(0, 0));
}
