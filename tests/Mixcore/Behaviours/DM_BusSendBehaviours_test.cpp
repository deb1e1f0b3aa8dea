// The buses' and sends' set-value behaviours on a console as the start-up installs them: the two
// buses of a linked aux pair and the two sends of a linked matrix pair follow each other, a
// channel's group assignment keeps the group's members, and the group panning modes exclude each
// other.
#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/ServerConsole/DM_TickFlags.h"

#include "tests/Mixcore/Behaviours/Kt_InstalledConsole.h"

#include <gmock/gmock.h>

namespace
{
using testing::HasSubstr;

class DM_BusSendBehaviours : public Kt::InstalledConsole
{
protected:
    DM_MatrixMasterStrip& Matrix(int32_t inIndex)
    {
        return mConsole->mStrips.mMatrixStrips[inIndex];
    }
    DM_ZKMasterStrip& ZK(int32_t inIndex) { return mConsole->mStrips.mZKStrips[inIndex]; }
    std::string HistoryComment()
    {
        DM_HistoryDescription description;
        return mConsole->MakeHistoryDescription(description) ? description.mComment.c_str() : "";
    }
};

// Each aux bus's pick-off point and kind (monitor or effects): the other bus of its pair takes
// the request while the pair is linked, the variable groups' pairs too.
TEST_F(DM_BusSendBehaviours, ALinkedAuxPairKeepsOnePickOffPointAndOneKind)
{
    Configure([](CME_ConfigDescriptor& outConfiguration) { outConfiguration.mBusConfigMode = 2; });
    DM_ServerConsole& c = *mConsole;
    struct Row
    {
        int32_t mAux;
        bool mLinked;
        int32_t mPartner;
    };
    for (const Row& row : {Row{0, true, 1}, Row{3, true, 2}, Row{23, true, 22}, Row{4, false, 5}})
    {
        c.mAuxBusPairLinks[0][row.mAux / 2].SetValue(row.mLinked);
        const int32_t point = c.mAuxBusPrePickOffPoints[row.mAux].GetValue() == 1 ? 2 : 1;
        const int32_t partnerPoint = c.mAuxBusPrePickOffPoints[row.mPartner].GetValue();
        const bool monitor = DM_AuxIsMonitorNotFX(c, row.mAux).GetValue();
        const bool partnerMonitor = DM_AuxIsMonitorNotFX(c, row.mPartner).GetValue();

        EXPECT_TRUE(c.mAuxBusPrePickOffPoints[row.mAux].RequestSetValue(point)) << row.mAux;
        EXPECT_TRUE(DM_AuxIsMonitorNotFX(c, row.mAux).RequestSetValue(!monitor)) << row.mAux;
        EXPECT_EQ(c.mAuxBusPrePickOffPoints[row.mAux].GetValue(), point);
        EXPECT_EQ(c.mAuxBusPrePickOffPoints[row.mPartner].GetValue(),
                  row.mLinked ? point : partnerPoint)
            << row.mAux;
        EXPECT_EQ(DM_AuxIsMonitorNotFX(c, row.mPartner).GetValue(),
                  row.mLinked ? !monitor : partnerMonitor)
            << row.mAux;
    }
}

// Rows showing the second bus of a linked pair move to its first bus once the pair's pan
// follows the channels.
TEST_F(DM_BusSendBehaviours, PanFollowingPutsTheRowsOnThePairsFirstBus)
{
    DM_ServerConsole& c = *mConsole;
    c.mAuxBusPairLinks[0][1].SetValue(true);
    ASSERT_TRUE(c.SetCSRotaryAuxMode(7, 2));
    ASSERT_TRUE(c.SetCSBottomRotaryMode(7, 5));
    EXPECT_TRUE(c.mAuxBusPairLinks[1][1].RequestSetValue(true));
    EXPECT_TRUE(c.mAuxBusPairLinks[1][1].GetValue());
    EXPECT_EQ(c.mInputStripTopRotaryModes[2].GetValue(), 6);
    EXPECT_EQ(c.mInputStripBottomRotaryModes[5].GetValue(), 6);
    EXPECT_FALSE(c.mAuxBusPairLinks[1][1].RequestSetValue(true));
}

TEST_F(DM_BusSendBehaviours, AnAuxSendSwitchedOnHasItsLevelPublishedAgain)
{
    DM_AuxSend& send = Channel(3).mAuxSends[2].mSends[1];
    const int32_t level = send.mLevel.GetValue();
    EXPECT_TRUE(send.mIsOn.RequestSetValue(true));
    EXPECT_EQ(Count(Published(), send.mLevel), 1);
    EXPECT_EQ(send.mLevel.GetValue(), level);
    // Unchanged, or switched off: the level is left alone.
    EXPECT_FALSE(send.mIsOn.RequestSetValue(true));
    EXPECT_EQ(Count(Published(), send.mLevel), 0);
    EXPECT_TRUE(send.mIsOn.RequestSetValue(false));
    EXPECT_EQ(Count(Published(), send.mLevel), 0);
    // The sends of buses the configuration lacks keep no behaviour.
    EXPECT_EQ(Channel(3).mAuxSends[4].mSends[0].mIsOn.GetSetValueBehavior(), nullptr);
}

TEST_F(DM_BusSendBehaviours, AGroupAssignmentKeepsTheGroupsMembersAndTheDelayCompensation)
{
    DM_GroupMasterStrip& group3 = mConsole->mStrips.mGroupStrips[2];
    DM_Property<bool>& assigned = Channel(4).mBusAssigns.mIsAssigned[2];
    gDelayCompDirty = false;
    EXPECT_TRUE(assigned.RequestSetValue(true));
    EXPECT_EQ(group3.GetMembers().count(&Channel(4)), 1u);
    EXPECT_TRUE(gDelayCompDirty);
    gDelayCompDirty = false;
    EXPECT_FALSE(assigned.RequestSetValue(true));
    EXPECT_FALSE(gDelayCompDirty);
    EXPECT_TRUE(assigned.RequestSetValue(false));
    EXPECT_TRUE(group3.GetMembers().empty());
    EXPECT_TRUE(gDelayCompDirty);
}

// A send of a matrix (or personal-monitor mix) and the other send of its pair: the partner's level
// moves by the same difference and its switches follow, while the pair is linked and the console
// does not suspend the mirroring.
TEST_F(DM_BusSendBehaviours, TheOtherSendOfALinkedPairFollowsUnlessMirroringIsSuspended)
{
    struct Row
    {
        const char* mCase;
        bool mLinked;
        bool mSuspended;
        int32_t mSend;
        int32_t mPartnerLevelAfter; // the own send at -10, the partner at -16, -4 asked
    };
    const Row rows[] = {
        {"linked", true, false, 0, -10},
        {"linked, the second send asked", true, false, 11, -10},
        {"not linked", false, false, 2, -16},
        {"a snapshot applied", true, true, 4, -16},
    };
    for (bool zk : {false, true})
        for (const Row& row : rows)
        {
            DM_MatrixMasterStrip& strip =
                zk ? static_cast<DM_MatrixMasterStrip&>(ZK(2)) : Matrix(1);
            DM_MatrixSend& send = strip.mSends[row.mSend];
            DM_MatrixSend& partner = strip.mSends[row.mSend ^ 1];
            strip.mSourceFlags[row.mSend / 2].SetValue(row.mLinked);
            send.mLevel.SetValue(-10);
            partner.mLevel.SetValue(-16);
            for (DM_MatrixSend* each : {&send, &partner})
            {
                each->mIsOn.SetValue(false);
                each->mIsSoloed.SetValue(false);
            }
            mConsole->mApplyInProgress = row.mSuspended;

            EXPECT_TRUE(send.mLevel.RequestSetValue(-4)) << row.mCase;
            EXPECT_TRUE(send.mIsOn.RequestSetValue(true)) << row.mCase;
            EXPECT_TRUE(send.mIsSoloed.RequestSetValue(true)) << row.mCase;
            mConsole->mApplyInProgress = false;
            EXPECT_EQ(send.mLevel.GetValue(), -4) << row.mCase;
            EXPECT_EQ(partner.mLevel.GetValue(), row.mPartnerLevelAfter) << row.mCase << zk;
            const bool follows = row.mPartnerLevelAfter != -16;
            EXPECT_EQ(partner.mIsOn.GetValue(), follows) << row.mCase << zk;
            EXPECT_EQ(partner.mIsSoloed.GetValue(), follows) << row.mCase << zk;
        }

    // A strip rewriting its own sends suspends the mirroring too.
    DM_MatrixSend& send = Matrix(0).mSends[6];
    Matrix(0).mSourceFlags[3].SetValue(true);
    const bool previous = mConsole->GetStripPersistConsole()->ExchangeMatrixSendRestore(true);
    send.mIsOn.RequestSetValue(true);
    mConsole->GetStripPersistConsole()->ExchangeMatrixSendRestore(previous);
    EXPECT_FALSE(Matrix(0).mSends[7].mIsOn.GetValue());
}

// Switching simple group panning on makes every input strip's groups stereo (a strip with any
// group pair linked has all four linked) and the console's own switches their defaults; the
// bus-link mode goes off and cannot come back while it stays on.
TEST_F(DM_BusSendBehaviours, SimpleGroupPanningMakesTheGroupsStereoAndKeepsTheLinkModeOff)
{
    DM_ServerConsole& c = *mConsole;
    DM_SimpleGroupPanningMode(c).SetValue(false);
    EXPECT_TRUE(DM_GroupBusLinkMode(c).RequestSetValue(true));
    DM_BusAssigns& channel2 = Channel(1).mBusAssigns;
    channel2.mIsLinked[2].SetValue(true);
    channel2.mIsStereo[5].SetValue(false);
    c.mStrips.mFXReturnStrips[15].mBusAssigns.mIsStereo[0].SetValue(false);
    c.mGroupBusSwitches[1].SetValue(true);
    c.mGroupBusAssigns.mIsAssigned[3].SetValue(true);
    c.mGroupBusAssigns.mIsStereo[3].SetValue(false);
    c.mGroupBusAssigns.mIsLinked[1].SetValue(true);

    EXPECT_TRUE(DM_SimpleGroupPanningMode(c).RequestSetValue(true));
    EXPECT_TRUE(DM_SimpleGroupPanningMode(c).GetValue());
    EXPECT_FALSE(DM_GroupBusLinkMode(c).GetValue());
    for (int32_t pair = 0; pair < cNumberGroupBusPairs; ++pair)
    {
        EXPECT_TRUE(channel2.mIsLinked[pair].GetValue()) << pair;
        EXPECT_FALSE(Channel(0).mBusAssigns.mIsLinked[pair].GetValue()) << pair;
        EXPECT_FALSE(c.mGroupBusAssigns.mIsLinked[pair].GetValue()) << pair;
    }
    for (int32_t group = 0; group < cNumberGroupBuses; ++group)
    {
        EXPECT_TRUE(channel2.mIsStereo[group].GetValue()) << group;
        EXPECT_TRUE(c.mStrips.mFXReturnStrips[15].mBusAssigns.mIsStereo[group].GetValue());
        EXPECT_FALSE(c.mGroupBusAssigns.mIsAssigned[group].GetValue()) << group;
        EXPECT_TRUE(c.mGroupBusAssigns.mIsStereo[group].GetValue()) << group;
    }
    EXPECT_FALSE(c.mGroupBusSwitches[0].GetValue() || c.mGroupBusSwitches[1].GetValue());

    // The link mode asked for on stays off; an unchanged mode still answers true.
    EXPECT_FALSE(DM_GroupBusLinkMode(c).RequestSetValue(true));
    EXPECT_FALSE(DM_GroupBusLinkMode(c).GetValue());
    EXPECT_TRUE(DM_SimpleGroupPanningMode(c).RequestSetValue(true));
    // Off again: only the mode changes.
    channel2.mIsStereo[0].SetValue(false);
    EXPECT_TRUE(DM_SimpleGroupPanningMode(c).RequestSetValue(false));
    EXPECT_FALSE(DM_SimpleGroupPanningMode(c).GetValue());
    EXPECT_FALSE(channel2.mIsStereo[0].GetValue());
    EXPECT_TRUE(DM_GroupBusLinkMode(c).RequestSetValue(true));
}

// The history texts of the pairs' links, each recorded once.
TEST_F(DM_BusSendBehaviours, PairLinksAreRecordedInTheHistoryOnlyWhenTheyChange)
{
    Configure([](CME_ConfigDescriptor& outConfiguration) { outConfiguration.mBusConfigMode = 2; });
    DM_ServerConsole& c = *mConsole;
    c.mAuxBusPairLinks[0][9].SetValue(true);
    EXPECT_TRUE(c.mAuxBusPairLinks[0][9].RequestSetValue(false));
    EXPECT_THAT(HistoryComment(), HasSubstr("unlinking var group bus 3&4"));
    EXPECT_TRUE(c.mAuxBusOptions[3].RequestSetValue(true));
    EXPECT_THAT(HistoryComment(), HasSubstr("linking matrixes 7&8"));
    EXPECT_FALSE(c.mAuxBusOptions[3].RequestSetValue(true));
    EXPECT_EQ(HistoryComment(), "");
}
} // namespace
