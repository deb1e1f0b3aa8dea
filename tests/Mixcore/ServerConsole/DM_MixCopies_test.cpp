// Mix copies and clears, VCA membership copies and the mute-group assignment, on a console in its
// real block.
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>

#include <vector>

namespace
{
using testing::HasSubstr;

// Records the console's bulk-change flag at each request of a property, then stores the value.
struct Kt_BulkWitness : DM_SetValueBehavior<bool>
{
    Kt_BulkWitness(DM_ServerConsole& inConsole, std::vector<bool>& outSeen)
        : mConsole(inConsole), mSeen(outSeen)
    {
    }
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override
    {
        // The flag is read before the value is stored, so the entry tells the state in which the
        // request arrived. Each request adds one entry, so a test can check their number too.
        mSeen.push_back(mConsole.mSyncFlags[0].GetValue());
        return inProperty->SetValue(*inValue);
    }
    DM_ServerConsole& mConsole;
    std::vector<bool>& mSeen;
};

// Counts the requests of a mask property, then stores the value.
struct Kt_MaskRequests : DM_SetValueBehavior<Cmn_SimpleBitMask<8, unsigned char>>
{
    explicit Kt_MaskRequests(int& outCount) : mCount(outCount) {}
    bool SetRequestedValue(DM_Property<Cmn_SimpleBitMask<8, unsigned char>>* inProperty,
                           const Cmn_SimpleBitMask<8, unsigned char>* inValue) override
    {
        // Requests are counted, not changes: a request for the value the mask already holds adds
        // one too.
        ++mCount;
        return inProperty->SetValue(*inValue);
    }
    int& mCount;
};

class DM_MixCopies : public Kt::ConsoleInBlock
{
protected:
    void BusMode(int32_t inMode)
    {
        Configure([inMode](CME_ConfigDescriptor& outConfiguration)
                  { outConfiguration.mBusConfigMode = inMode; });
    }
    // Sends lie two to a pair, so bus 3 is the second send of pair 1 and bus 18 the first send of
    // pair 9.
    DM_AuxSend& Send(int32_t inChannel, int32_t inBus)
    {
        return Channel(inChannel).mAuxSends[inBus / 2].mSends[inBus % 2];
    }
    DM_MatrixMasterStrip& Matrix(int32_t inIndex)
    {
        return mConsole->mStrips.mMatrixStrips[inIndex];
    }
    DM_ZKMasterStrip& ZK(int32_t inIndex) { return mConsole->mStrips.mZKStrips[inIndex]; }
    DM_VCAStrip& VCA(int32_t inIndex) { return mConsole->mStrips.mVCAStrips[inIndex]; }
    bool InVCA(DM_AudioStrip& inStrip, int32_t inVCA)
    {
        return inStrip.mVCAMembership.GetValue().IsSet(inVCA);
    }
    // The mask is read, given one more bit and written back whole, so a strip that joins VCA 4 and
    // then VCA 5 ends up in both.
    void JoinVCA(DM_AudioStrip& inStrip, int32_t inVCA)
    {
        auto mask = inStrip.mVCAMembership.GetValue();
        mask.Set(inVCA, true);
        inStrip.mVCAMembership.SetValue(mask);
    }
};

TEST_F(DM_MixCopies, AnAuxCopiesOntoAGroupOnlyAsAVariableGroupUnderTheBulkFlag)
{
    Send(0, 3).mIsOn.SetValue(true);
    Send(0, 3).mLevel.SetValue(-80);
    // Without variable groups the copy is refused with a report, and the bulk flag must not be
    // left raised by the refusal.
    mConsole->CopyMix(eStripType_Output_Aux, 3, eStripType_Output_Group, 2);
    EXPECT_THAT(TakeReports(), HasSubstr("this->mConfiguration().IsVarGroups()"));
    EXPECT_FALSE(mConsole->mSyncFlags[0].GetValue());

    BusMode(2);
    std::vector<bool> bulk;
    // Variable group 2 is reached as aux bus 16 + 2 = 18. The witness goes on after the refused
    // copy, so it records just the next one.
    Send(0, 18).mIsOn.SetSetValueBehavior(new Kt_BulkWitness(*mConsole, bulk));
    mConsole->CopyMix(eStripType_Output_Aux, 3, eStripType_Output_Group, 2);
    EXPECT_TRUE(Send(0, 18).mIsOn.GetValue());
    EXPECT_EQ(Send(0, 18).mLevel.GetValue(), -80);
    EXPECT_EQ(bulk, std::vector<bool>{true});
    EXPECT_FALSE(mConsole->mSyncFlags[0].GetValue());
    EXPECT_EQ(TakeReports(), "");

    // The main mix and a variable group as sources.
    Channel(1).mCMonoBusIsAssigned.SetValue(true);
    Channel(1).mFader.SetValue(-25);
    mConsole->CopyMix(eStripType_Output_LCR, 2, eStripType_Output_Aux, 5);
    EXPECT_TRUE(Send(1, 5).mIsOn.GetValue());
    EXPECT_TRUE(Send(1, 5).mIsPre.GetValue());
    // This reads bus 18 as filled by the copy from aux 3 above, so -80 arrives only if that copy
    // went through first.
    mConsole->CopyMix(eStripType_Output_Group, 2, eStripType_Output_Aux, 7);
    EXPECT_EQ(Send(0, 7).mLevel.GetValue(), -80);
}

TEST_F(DM_MixCopies, AGroupCopiesItsAssignsWithTheStereoOrPairLinksOfItsBusMode)
{
    // Both link flags are set on the source in each mode, so the copy has to pick the one that
    // belongs to the mode. Group 1 lies in pair 0 and group 6 in pair 3.
    for (int32_t mode : {0, 1})
    {
        BusMode(mode);
        DM_BusAssigns& assigns = Channel(4).mBusAssigns;
        assigns.mIsAssigned[1].SetValue(true);
        assigns.mIsStereo[1].SetValue(true);
        assigns.mIsLinked[0].SetValue(true);
        mConsole->CopyMix(eStripType_Output_Group, 1, eStripType_Output_Group, 6);
        EXPECT_TRUE(assigns.mIsAssigned[6].GetValue()) << mode;
        EXPECT_EQ(assigns.mIsStereo[6].GetValue(), mode == 0) << mode;
        EXPECT_EQ(assigns.mIsLinked[3].GetValue(), mode == 1) << mode;
        // The assigns must be back to false before the next mode. Otherwise the stereo flag that
        // mode 0 left on group 6 would fail the check in mode 1.
        for (int32_t group = 0; group < 8; ++group)
        {
            assigns.mIsAssigned[group].SetValue(false);
            assigns.mIsStereo[group].SetValue(false);
        }
        for (int32_t pair = 0; pair < 4; ++pair)
            assigns.mIsLinked[pair].SetValue(false);
    }
    const struct
    {
        // The loop above leaves the console in mode 1, which is why the copy from a group to an
        // aux is refused. Index 8 is out of range for groups and matrices alike, and a copy
        // between VCAs is reported as a plain false.
        int32_t srcType, src, dstType, dst;
        const char* report;
    } refused[] = {
        {eStripType_Output_Group, 1, eStripType_Output_Aux, 2, "IsVarGroups()"},
        {eStripType_Output_Group, 1, eStripType_Output_Group, 1, "inSrcMixIndex != inDstMixIndex"},
        {eStripType_Output_Group, 8, eStripType_Output_Group, 1,
         "inSrcMixIndex >= 0 && inSrcMixIndex < cMaxNumberGroupOutputStrips"},
        {eStripType_Output_Matrix, 0, eStripType_Output_Matrix, 8,
         "inDstMixIndex >= 0 && inDstMixIndex < cMaxNumberMatrixOutputStrips"},
        {eStripType_VCA, 0, eStripType_VCA, 1, "false"},
    };
    for (const auto& c : refused)
    {
        mConsole->CopyMix(c.srcType, c.src, c.dstType, c.dst);
        EXPECT_THAT(TakeReports(), HasSubstr(c.report)) << c.report;
    }
}

TEST_F(DM_MixCopies, AMatrixPanCarriesOnlyBetweenLinkedHalvesAndAZKPanAlways)
{
    for (DM_MatrixMasterStrip* from : {static_cast<DM_MatrixMasterStrip*>(&Matrix(0)),
                                       static_cast<DM_MatrixMasterStrip*>(&ZK(0))})
    {
        from->mSends[4].mIsOn.SetValue(true);
        from->mSends[4].mLevel.SetValue(-60);
        from->mSends[4].mPan.SetValue(40);
        from->mSends[4].mSource.SetValue(9);
        from->mSourceFlags[2].SetValue(true);
    }
    mConsole->CopyMix(eStripType_Output_Matrix, 0, eStripType_Output_Matrix, 2);
    mConsole->CopyMix(eStripType_Output_ZK, 0, eStripType_Output_ZK, 3);
    for (DM_MatrixMasterStrip* to : {static_cast<DM_MatrixMasterStrip*>(&Matrix(2)),
                                     static_cast<DM_MatrixMasterStrip*>(&ZK(3))})
    {
        EXPECT_TRUE(to->mSends[4].mIsOn.GetValue());
        EXPECT_EQ(to->mSends[4].mLevel.GetValue(), -60);
        EXPECT_EQ(to->mSends[4].mSource.GetValue(), 9);
        EXPECT_TRUE(to->mSourceFlags[2].GetValue());
    }
    // No link is set up here, so the matrix destination keeps pan 0 although the rest of the send
    // arrived. The ZK copy takes the 40 without any link.
    EXPECT_EQ(Matrix(2).mSends[4].mPan.GetValue(), 0);
    EXPECT_EQ(ZK(3).mSends[4].mPan.GetValue(), 40);
}

TEST_F(DM_MixCopies, ClearingAMixRemovesEveryContributionToIt)
{
    // Left and right are one bus: clearing the right main clears the left/right assigns.
    Channel(0).mLRBusIsAssigned.SetValue(true);
    Channel(0).mCMonoBusIsAssigned.SetValue(true);
    // Groups feed the main bus as well as channels do, so a clear that went through the input
    // strips alone would leave this assign behind.
    mConsole->mStrips.mGroupStrips[3].mLRBusIsAssigned.SetValue(true);
    mConsole->ClearMix(DM_StripType(eStripType_Output_LCR, 1));
    EXPECT_FALSE(Channel(0).mLRBusIsAssigned.GetValue());
    EXPECT_FALSE(mConsole->mStrips.mGroupStrips[3].mLRBusIsAssigned.GetValue());
    EXPECT_TRUE(Channel(0).mCMonoBusIsAssigned.GetValue());

    JoinVCA(Channel(2), 4);
    JoinVCA(Aux(1), 4);
    // Aux 1 is in two VCAs, so the clear must drop bit 4 of its mask and keep bit 5, not reset the
    // whole mask.
    JoinVCA(Aux(1), 5);
    mConsole->ClearMix(VCA(4).GetStripType());
    EXPECT_FALSE(InVCA(Channel(2), 4));
    EXPECT_FALSE(InVCA(Aux(1), 4));
    EXPECT_TRUE(InVCA(Aux(1), 5));

    Channel(3).mBusAssigns.mIsAssigned[5].SetValue(true);
    mConsole->ClearMix(DM_StripType(eStripType_Output_Group, 5));
    EXPECT_FALSE(Channel(3).mBusAssigns.mIsAssigned[5].GetValue());

    Matrix(1).mSends[0].mIsOn.SetValue(true);
    // A user source counts as a contribution besides the sends. After the clear it equals a
    // default-constructed one.
    DM_ExternalSource user;
    user.InitFromStrip(Aux(0).GetStripType().mValue, true, 4);
    Matrix(1).mUserSource.SetValue(user);
    mConsole->ClearMix(Matrix(1).GetStripType());
    EXPECT_FALSE(Matrix(1).mSends[0].mIsOn.GetValue());
    EXPECT_EQ(Matrix(1).mUserSource.GetValue(), DM_ExternalSource());
    EXPECT_FALSE(mConsole->mSyncFlags[0].GetValue());
    EXPECT_EQ(TakeReports(), "");
}

TEST_F(DM_MixCopies, VCAMembersCopyOntoAnotherVCAOrTheSelectedOnesButNotOntoThemselves)
{
    JoinVCA(Channel(0), 1);
    JoinVCA(Channel(1), 6);
    JoinVCA(mConsole->mStrips.mLCRStrips[2], 1);
    EXPECT_FALSE(mConsole->CopyVCAMembers(1, 1));
    EXPECT_THAT(TakeReports(), HasSubstr("inSrcVCAIndex != inDstVCAIndex"));
    EXPECT_TRUE(InVCA(Channel(1), 6));

    // The copy replaces the membership instead of adding to it: channel 1 leaves VCA 6, while
    // channel 0 and LCR strip 2 enter it.
    EXPECT_TRUE(mConsole->CopyVCAMembers(1, 6));
    EXPECT_TRUE(InVCA(Channel(0), 6));
    EXPECT_FALSE(InVCA(Channel(1), 6));
    EXPECT_TRUE(InVCA(mConsole->mStrips.mLCRStrips[2], 6));

    VCA(3).mIsSelected.SetValue(true);
    // The source VCA is selected as well. The call must still return true and leave channel 0 in
    // VCA 1, though a plain copy of VCA 1 onto itself is refused.
    VCA(1).mIsSelected.SetValue(true);
    EXPECT_TRUE(mConsole->CopyVCAMembersToSelectedVCAs(1));
    EXPECT_TRUE(InVCA(Channel(0), 3));
    EXPECT_TRUE(InVCA(Channel(0), 1));
    EXPECT_FALSE(InVCA(Channel(1), 3));
    EXPECT_FALSE(mConsole->CopyVCAMembersToSelectedVCAs(8));
    EXPECT_THAT(TakeReports(), HasSubstr("inSrcVCAIndex < cMaxNumberVCAStrips"));
}

TEST_F(DM_MixCopies, TheSelectedStripsMakeUpAMuteGroupInItsSelectMode)
{
    EXPECT_FALSE(mConsole->AssignSelectedStripsToMuteGroup(2));
    EXPECT_THAT(TakeReports(), HasSubstr("eSelectButtonMode_MultiAssignToMuteGroup"));
    // Value 5 gets the call past the mode check, so the next refusal is about the index 8.
    mConsole->mSelectButtonMode.SetValue(static_cast<ESelectButtonMode>(5));
    EXPECT_FALSE(mConsole->AssignSelectedStripsToMuteGroup(8));
    EXPECT_THAT(TakeReports(), HasSubstr("inMuteGroupIndex < cMaxNumberMuteGroups"));

    Channel(0).mIsSelected.SetValue(true);
    Aux(2).mIsSelected.SetValue(true);
    Cmn_SimpleBitMask<8, unsigned char> member;
    member.Set(2, true);
    // Channel 5 is a member but not selected. The assignment makes the group anew from the
    // selection, so it has to leave.
    Channel(5).mMuteGroups.SetValue(member);
    int bystanderRequests = 0;
    // Channel 9 is neither selected nor a member, so nothing about it changes and its mask must
    // not even be requested.
    Channel(9).mMuteGroups.SetSetValueBehavior(new Kt_MaskRequests(bystanderRequests));
    EXPECT_TRUE(mConsole->AssignSelectedStripsToMuteGroup(2));
    EXPECT_TRUE(Channel(0).mMuteGroups.GetValue().IsSet(2));
    EXPECT_TRUE(Aux(2).mMuteGroups.GetValue().IsSet(2));
    EXPECT_FALSE(Channel(5).mMuteGroups.GetValue().IsSet(2));
    EXPECT_EQ(bystanderRequests, 0);
}
} // namespace
