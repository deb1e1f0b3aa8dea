// What the server console adds to the shared console when it is built: its configuration, the
// group strips' stereo flags, the command property's flags, the scopes and the change watch of the
// last recalled snapshot.
#include "Mixcore/ServerConsole/DM_ConsoleMuters.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>

namespace
{
using testing::HasSubstr;

class DM_ServerConsoleConstruction : public Kt::ConsoleInBlock
{
protected:
    // A second console in a block of its own name, built for the configuration.
    DM_ServerConsole* Build(const CME_ConfigDescriptor& inConfiguration)
    {
        mConsole->~DM_ServerConsole();
        mBlock.Delete();
        mConsole = DM_ServerConsole::CreateInBlock(mBlock, false, inConfiguration);
        return mConsole;
    }
};

TEST_F(DM_ServerConsoleConstruction, TheConfigurationDecidesTheGroupsStereoFlags)
{
    CME_ConfigDescriptor configuration{};
    configuration.mNumChannels = 32;
    configuration.mBusConfigMode = eBusConfigMode_8AuxSends_StereoGroups;
    ASSERT_NE(Build(configuration), nullptr);
    EXPECT_EQ(mConsole->mConfiguration.GetValue().mNumChannels, 32);
    for (const DM_GroupMasterStrip& group : mConsole->mStrips.mGroupStrips)
        EXPECT_TRUE(group.mIsStereo.GetValue());

    configuration.mBusConfigMode = eBusConfigMode_24AuxSends_VariableGroups;
    ASSERT_NE(Build(configuration), nullptr);
    for (const DM_GroupMasterStrip& group : mConsole->mStrips.mGroupStrips)
        EXPECT_FALSE(group.mIsStereo.GetValue());
    EXPECT_EQ(DM_ServerConsole::Get(), mConsole);
}

TEST_F(DM_ServerConsoleConstruction, MembersStartAsTheDataModelNeedsThem)
{
    // Every command record is carried out and none counts as a change of the show.
    const uint32_t flags = mConsole->mCommanders[0].GetFlags();
    EXPECT_NE(flags & DM_PropertyBase::cFlagAlwaysPublish, 0u);
    EXPECT_NE(flags & DM_PropertyBase::cFlagNotCounted, 0u);
    EXPECT_EQ(mConsole->mChangeCounter, 0u);

    EXPECT_EQ(mConsole->mPropagateDataTypeScope.mWords[0], 0x80180u);
    const DM_SnapshotStripScope& strips = mConsole->mPropagateStripScope;
    EXPECT_TRUE(strips.IsStripInScope(DM_StripType(eStripType_VCA, 7)));
    EXPECT_FALSE(strips.IsStripInScope(DM_StripType(eStripType_Output_LCR, 0)));
    EXPECT_EQ(mConsole->mFullDataTypeScope.mWords[0], 0x1FFFFFu);
    EXPECT_TRUE(mConsole->mFullStripScope.IsStripInScope(DM_StripType(eStripType_Output_LCR, 2)));

    // The stage is muted until it is unmuted, and the muters aim at off.
    EXPECT_TRUE(mConsole->IsStageMuted());
    EXPECT_FALSE(mConsole->GetStageMuter()->GetTarget());
    EXPECT_FALSE(mConsole->GetLocalMuter()->GetTarget());
}

TEST_F(DM_ServerConsoleConstruction, ASnapshotRelevantChangeMarksTheLastRecalledSnapshotDirty)
{
    mConsole->mLastRecalledSnapshotNumber.SetValue(3);
    EXPECT_FALSE(mConsole->mLastRecalledSnapshotDirty.GetValue());
    // A setting that no snapshot holds does not count.
    mConsole->mTapTempoFormat.SetValue(static_cast<ETapTempoFormat>(1));
    EXPECT_FALSE(mConsole->mLastRecalledSnapshotDirty.GetValue());
    Channel(0).mFader.SetValue(-100);
    EXPECT_TRUE(mConsole->mLastRecalledSnapshotDirty.GetValue());
    // A recall clears the mark, and the number it sets is no change of its own.
    mConsole->mLastRecalledSnapshotDirty.SetValue(false);
    mConsole->mLastRecalledSnapshotNumber.SetValue(4);
    EXPECT_FALSE(mConsole->mLastRecalledSnapshotDirty.GetValue());
}

TEST_F(DM_ServerConsoleConstruction, SharedHelpers)
{
    EXPECT_STREQ(mConsole->GetStripTypeName(DM_StripType(eStripType_Output_Aux, 4), false).c_str(),
                 DM_StripType::GetTypeName(eStripType_Output_Aux, false).c_str());
    EXPECT_STREQ(mConsole->GetStripTypeName(DM_StripType(eStripType_Output_Aux, 4), true).c_str(),
                 "Aux");

    EXPECT_FALSE(mConsole->StampPropertyOnce(0));
    EXPECT_THAT(TakeReports(),
                HasSubstr("'inPropertyID >= 1 && inPropertyID <= cMaxNumberProperties'"));
    EXPECT_FALSE(mConsole->StampPropertyOnce(36001));
}
} // namespace
