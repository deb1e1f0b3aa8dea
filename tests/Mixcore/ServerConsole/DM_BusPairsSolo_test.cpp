// Bus pairs linked through their switches' behaviours, solos and the console's solo counts, and
// the select buttons' mute-group selection.
#include "Mixcore/Behaviours/DM_SelectionBehaviours.h"
#include "Mixcore/Behaviours/DM_SoloPairBehaviours.h"
#include "Mixcore/Commands/DM_CommandHandlers.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Vocabulary/DM_EffectPatch.h"

#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <gmock/gmock.h>

namespace
{
using testing::HasSubstr;

// Indices into mConsoleCounters. The channel solos in these tests move counter 4 and the aux solos
// move counter 6.
constexpr int32_t kInputs = 4;
constexpr int32_t kOutputs = 6;

// The tests write with SetValue to put a state in place and with RequestSetValue to run the
// console's logic through the behaviours that SetUp installs. A solo request therefore needs its
// strip's behaviour in place before it can reach the linked partner, the auto cancel and the
// counters.
class DM_BusPairsSolo : public Kt::SnapshotConsole
{
protected:
    void SetUp() override
    {
        Kt::SnapshotConsole::SetUp();
        // The loop counts through the strip kinds as integers, so it relies on the enumerators
        // from mic/line to VCA following one another without gaps. It goes up to the maximum
        // number of strips and not the number in use, so a strip that later leaves the
        // configuration still has its behaviour.
        for (int32_t kind = eStripType_Input_MicLine; kind <= eStripType_VCA; ++kind)
        {
            const auto type = static_cast<EStripType>(kind);
            for (int32_t i = 0; i < mConsole->GetMaxNumberStrips(type); ++i)
            {
                const DM_StripType strip(type, i);
                mConsole->GetStrip(strip)->mSoloRequest.SetSetValueBehavior(
                    new DM_SetStripSoloRequestValueBehavior(*mConsole, strip));
            }
        }
        // Row 0 of mAuxBusPairLinks holds the links themselves; row 1 holds whether the pair's pan
        // follows the channel, and gets no behaviour here. Pair p covers buses 2p+1 and 2p+2, so
        // pair 1 is aux 3 and 4.
        for (int32_t pair = 0; pair < 12; ++pair)
            mConsole->mAuxBusPairLinks[0][pair].SetSetValueBehavior(
                new DM_SetAuxBusPairIsLinkedValueBehavior(*mConsole, pair));
        // The first four entries of mAuxBusOptions are the matrix pair links, numbered like the
        // aux pairs: entry 1 is matrices 3 and 4.
        for (int32_t pair = 0; pair < 4; ++pair)
            mConsole->mAuxBusOptions[pair].SetSetValueBehavior(
                new DM_SetMatrixPairIsLinkedValueBehavior(*mConsole, pair));
        mConsole->mVariableGroupsEnabled.SetSetValueBehavior(
            new DM_SetCSShowVarGroupsOnInputRotaries(*mConsole));
        mConsole->mMonitorSwitches[0].SetValue(true); // auto cancel
        // Drops whatever the setup itself reported, so that a later comparison with an empty
        // string speaks for the test alone.
        TakeReports();
    }
    void Solo(DM_StripType inStrip, bool inOn, bool inAdd = false)
    {
        // The request packs two flags into one value: bit 0 is on or off, and bit 8 adds the solo
        // to those already there. Adding a solo gives 0x101, a plain solo 0x001 and a release
        // 0x000.
        const uint16_t value = static_cast<uint16_t>((inAdd ? 0x100 : 0) | (inOn ? 1 : 0));
        mConsole->GetStrip(inStrip)->mSoloRequest.RequestSetValue(DM_SoloRequest{value});
    }
    bool Soloed(DM_StripType inStrip) { return mConsole->GetStrip(inStrip)->mIsSoloed.GetValue(); }
    int32_t Count(int32_t inCounter) const
    {
        return mConsole->mConsoleCounters[inCounter].GetValue();
    }
    // Takes the number printed on the console, counted from 1, while strip indices and the
    // fixture's Aux() count from 0: AuxStrip(4) and Aux(3) are the same strip.
    static DM_StripType AuxStrip(int32_t inNumber)
    {
        return DM_StripType(eStripType_Output_Aux, inNumber - 1);
    }
    // Numbered from 1 as well, so Ch(1) is Channel(0).
    static DM_StripType Ch(int32_t inNumber)
    {
        return DM_StripType(eStripType_Input_MicLine, inNumber - 1);
    }
    // A plug-in inserted on the strip in rack slot inSlot (0-based).
    void InsertOn(int32_t inSlot, DM_StripType inStrip)
    {
        // The patch is written straight into the slot. The tests compare a slot with a
        // default-made DM_EffectPatch to tell whether it has been emptied.
        DM_EffectPatch patch;
        patch.InitAsInsert(inStrip, 0);
        mConsole->mRackSlots[inSlot].mEffectPatch.SetValue(patch);
    }
};

// Pair 1 is aux 3 and 4. Slots 0 and 1 hold inserts on its two sides and slot 2 one on aux 5, the
// neighbour that linking must leave alone.
TEST_F(DM_BusPairsSolo, LinkingTakesTheLeftSettingsAndFreesThePairsEffects)
{
    // Aux 4, the right side of pair 1, is in use: soloed, muted, with a plug-in inserted.
    Solo(AuxStrip(4), true);
    Aux(3).mIsMuted.SetValue(true);
    InsertOn(0, AuxStrip(3));
    InsertOn(1, AuxStrip(4));
    InsertOn(2, AuxStrip(5));
    // Makes sure the solo was really counted, since the zero expected after linking would
    // otherwise prove nothing.
    ASSERT_EQ(Count(kOutputs), 1);

    EXPECT_TRUE(mConsole->mAuxBusPairLinks[0][1].RequestSetValue(true));
    EXPECT_TRUE(mConsole->mAuxBusPairLinks[0][1].GetValue());
    // Aux 3 was not muted, and its state replaces that of aux 4.
    EXPECT_FALSE(Aux(3).mIsMuted.GetValue());
    EXPECT_FALSE(Soloed(AuxStrip(4)));
    // The solo has to be released through the counting path; clearing the strip's flag alone would
    // leave the counter at 1.
    EXPECT_EQ(Count(kOutputs), 0);
    EXPECT_EQ(mConsole->mRackSlots[0].mEffectPatch.GetValue(), DM_EffectPatch());
    EXPECT_EQ(mConsole->mRackSlots[1].mEffectPatch.GetValue(), DM_EffectPatch());
    EXPECT_NE(mConsole->mRackSlots[2].mEffectPatch.GetValue(), DM_EffectPatch());
    // The bulk-change flag is down again.
    EXPECT_FALSE(mConsole->mSyncFlags[0].GetValue());
    // The description can be made only when a history comment is waiting, so this also shows that
    // linking added one.
    DM_HistoryDescription description;
    ASSERT_TRUE(mConsole->MakeHistoryDescription(description));
    EXPECT_THAT(description.mComment.c_str(), HasSubstr("linking aux bus 3&4"));

    // Linking again changes nothing, not even a plug-in patched meanwhile.
    InsertOn(3, AuxStrip(4));
    // A request for the state the pair already has returns false and skips the freeing of effects,
    // so the insert made a moment ago survives. The direct call below must behave alike; its last
    // argument picks aux pairs over matrix pairs.
    EXPECT_FALSE(mConsole->mAuxBusPairLinks[0][1].RequestSetValue(true));
    EXPECT_NE(mConsole->mRackSlots[3].mEffectPatch.GetValue(), DM_EffectPatch());
    EXPECT_FALSE(mConsole->SetBusPairLinked(1, true, true));
    EXPECT_EQ(TakeReports(), "");
}

// A rotary mode for aux n is n + 3, so mode 7 shows aux 4 and mode 6 shows aux 3. Rows 2 and 5
// start on the right side of pair 1 and must move to its left side once the pair exists.
TEST_F(DM_BusPairsSolo, RowsShowingOneSideOfANewPairShowThePair)
{
    mConsole->mAuxBusPairLinks[1][1].SetValue(true); // pan follows
    // The mode comes first and the row second: row 2 of the top rotaries here, row 5 of the bottom
    // ones on the next line.
    mConsole->SetCSRotaryAuxMode(7, 2);
    mConsole->SetCSBottomRotaryMode(7, 5);
    mConsole->mAuxBusPairLinks[0][1].RequestSetValue(true);
    EXPECT_EQ(mConsole->mInputStripTopRotaryModes[2].GetValue(), 6);
    EXPECT_EQ(mConsole->mInputStripBottomRotaryModes[5].GetValue(), 6);
    EXPECT_EQ(TakeReports(), "");
}

TEST_F(DM_BusPairsSolo, PairsThatDoNotExistAreRefused)
{
    // There are four matrix pairs, 0 to 3, so 4 is the first index out of range.
    EXPECT_FALSE(mConsole->SetBusPairLinked(4, true, false));
    EXPECT_THAT(TakeReports(),
                HasSubstr("inPairIndex >= 0 && inPairIndex < cMaxNumberMatrixOutputStripPairs"));
    // Half the sends in use is the first index past the last usable pair: 16 sends would give
    // pairs 0 to 7, and 8 would be refused. The limit follows the configuration, not the size of
    // the link table.
    const int32_t auxPairs = mConsole->mConfiguration.GetValue().GetNumberAuxSendsInUse() / 2;
    EXPECT_FALSE(mConsole->SetBusPairLinked(auxPairs, true, true));
    EXPECT_THAT(TakeReports(), HasSubstr("this->mConfiguration().GetNumberAuxSendsInUse() / 2"));
    // The refusal must come before the write, or a link would stand for buses that are not in use.
    EXPECT_FALSE(mConsole->mAuxBusPairLinks[0][auxPairs].GetValue());
}

// The counter counts strips, not requests or pairs: a linked pair adds 2, a repeated request adds
// nothing, and a release made on either side takes both away.
TEST_F(DM_BusPairsSolo, ASoloOfALinkedPairReachesBothAndCountsComeBackToZero)
{
    mConsole->mAuxBusPairLinks[0][0].RequestSetValue(true);
    Solo(AuxStrip(1), true);
    EXPECT_TRUE(Soloed(AuxStrip(1)));
    EXPECT_TRUE(Soloed(AuxStrip(2)));
    EXPECT_EQ(Count(kOutputs), 2);
    Solo(AuxStrip(1), true); // twice counts once
    EXPECT_EQ(Count(kOutputs), 2);
    // The solo was made on aux 1 and is released on aux 2, so the release has to travel to the
    // left side too.
    Solo(AuxStrip(2), false);
    EXPECT_FALSE(Soloed(AuxStrip(1)));
    EXPECT_EQ(Count(kOutputs), 0);
}

TEST_F(DM_BusPairsSolo, AutoCancelKeepsOnlyTheNewSoloUnlessAdded)
{
    // Neither of the first two requests has the add flag, so channel 2 replaces channel 1 and the
    // count stays at 1. Channel 3 comes with the flag and joins channel 2, which makes 2.
    Solo(Ch(1), true);
    Solo(Ch(2), true);
    EXPECT_FALSE(Soloed(Ch(1)));
    EXPECT_EQ(Count(kInputs), 1);
    Solo(Ch(3), true, true);
    EXPECT_TRUE(Soloed(Ch(2)));
    EXPECT_EQ(Count(kInputs), 2);
    // Input priority keeps an output solo from cancelling the inputs.
    mConsole->mMonitorSwitches[1].SetValue(true);
    // Without the add flag this would cancel the two channels as well; with the priority switch
    // on, the input count stays at 2 while the output count goes to 1.
    Solo(AuxStrip(5), true);
    EXPECT_EQ(Count(kInputs), 2);
    EXPECT_EQ(Count(kOutputs), 1);
    // Solo in place takes no output solo.
    mConsole->mSoloOperationType.SetValue(static_cast<ESoloOperationType>(2));
    Solo(AuxStrip(6), true, true);
    EXPECT_FALSE(Soloed(AuxStrip(6)));
}

// A cancel that walked just the layout or the strips in use would miss channel 48, and the input
// counter would stay at 1 with no strip on the surface to release it.
TEST_F(DM_BusPairsSolo, CancellingReachesStripsNoLongerInUse)
{
    Solo(Ch(48), true);
    Solo(Ch(1), true, true);
    ASSERT_EQ(Count(kInputs), 2);
    // Channel 48 leaves the configuration and the layout.
    Configure([](CME_ConfigDescriptor& ioConfig) { ioConfig.mNumChannels = 40; });
    mConsole->ResetInputStripLayout();
    EXPECT_EQ(mConsole->FindInputStripLayoutIndex(Ch(48)), -1);
    // The list of strips to keep is empty, so no solo is spared.
    mConsole->CancelSolosOutside({}, true, true);
    EXPECT_FALSE(Soloed(Ch(48)));
    EXPECT_EQ(Count(kInputs), 0);
}

TEST_F(DM_BusPairsSolo, MuteGroupMembersAreSelectedOnlyInTheMuteGroupMode)
{
    // Puts a strip into mute group 2 by writing its mask. The cast holds because the mic/line and
    // aux strips passed in are both audio strips.
    auto member = [&](DM_StripType inStrip)
    {
        Cmn_SimpleBitMask<8, unsigned char> groups;
        groups.Set(2, true);
        static_cast<DM_AudioStrip*>(mConsole->GetStrip(inStrip))->mMuteGroups.SetValue(groups);
    };
    member(Ch(4));
    member(AuxStrip(2));
    // A channel outside the group is selected beforehand to show that the members replace the
    // selection and do not add to it.
    Channel(0).mIsSelected.SetValue(true);
    // The select buttons are not yet in the mute-group mode, so the call is refused and reported,
    // whatever the group's members.
    EXPECT_FALSE(mConsole->SelectMuteGroupMembers(2));
    EXPECT_THAT(TakeReports(), HasSubstr("eSelectButtonMode_MultiAssignToMuteGroup"));
    mConsole->mSelectButtonMode.SetValue(static_cast<ESelectButtonMode>(5));
    // The mask has eight groups, 0 to 7, so 8 is one too many even in the right mode.
    EXPECT_FALSE(mConsole->SelectMuteGroupMembers(8));
    EXPECT_TRUE(mConsole->SelectMuteGroupMembers(2));
    EXPECT_FALSE(Channel(0).mIsSelected.GetValue());
    EXPECT_TRUE(Channel(3).mIsSelected.GetValue());
    EXPECT_TRUE(Aux(1).mIsSelected.GetValue());
}

// The snapshot records' fit test: an entry fits while the rack slot holds its patch.
class SlotPatchRack : public DM_IF_SnapshotRack
{
public:
    // Registers itself in the static sRack, through which the snapshot records find their rack.
    // One instance can be registered at a time, and the destructor clears the pointer so that no
    // later test reaches a rack that is gone.
    explicit SlotPatchRack(DM_SharedConsole& inConsole) : mConsole(inConsole) { sRack = this; }
    ~SlotPatchRack() { sRack = nullptr; }
    bool IsPatchValidForRackPos(DM_EffectPatch inPatch, int32_t inRackPos) const override
    {
        // Rack positions count from 1 and slots from 0: position 5 is mRackSlots[4].
        return mConsole.mRackSlots[inRackPos - 1].mEffectPatch.GetValue() == inPatch;
    }
    void SetRackSlot(int32_t, bool, DM_EffectPatch) override {}
    void LoadRackSlotSettings(int32_t, const FX_EffectSetting&) override {}

private:
    DM_SharedConsole& mConsole;
};

// The left side, aux 3, gets settings in three places: its own master strip, the per-bus tables of
// the console and the sends of the input strips. After linking, aux 4 must match it in each of
// them.
TEST_F(DM_BusPairsSolo, LinkingAnAuxPairTakesTheLeftSideEverywhereAndDropsStaleSnapshotPlugIns)
{
    DM_AuxMasterStrip& left = Aux(2);
    left.mDirectOutIsOn.SetValue(true);
    left.mDirectOutPickOffPoint.SetValue(1);
    left.mDirectOutLevel.SetValue(-60);
    left.mDelay.mTime.SetValue(480);
    left.mDelay.mIsIn.SetValue(true);
    left.mPhaseIsInverted.SetValue(true);
    mConsole->mAuxBusPrePickOffPoints[2].SetValue(0);
    DM_AuxIsMonitorNotFX(*mConsole, 2).SetValue(true);
    // A channel and an FX return stand for two kinds of input strip. The sends are nested by pair
    // and side, so mAuxSends[1].mSends[0] feeds aux 3 and mSends[1] aux 4.
    for (DM_InputStrip* strip :
         {static_cast<DM_InputStrip*>(&Channel(0)),
          static_cast<DM_InputStrip*>(&mConsole->mStrips.mFXReturnStrips[7])})
    {
        DM_AuxSend& send = strip->mAuxSends[1].mSends[0];
        send.mIsOn.SetValue(true);
        send.mIsPre.SetValue(true);
        send.mLevel.SetValue(-100);
    }
    // Snapshot 1 holds a plug-in inserted on aux 4, snapshot 2 one on channel 1.
    SlotPatchRack rack(*mConsole);
    InsertOn(4, AuxStrip(4));
    InsertOn(5, Ch(1));
    MakeSnapshots("00");
    // Slot 4 is rack position 5 and slot 5 position 6. The patches are read back from the slots so
    // that both entries fit at first.
    Snapshot(1).SetPlugIn(5, true, mConsole->mRackSlots[4].mEffectPatch.GetValue(), nullptr);
    Snapshot(2).SetPlugIn(6, true, mConsole->mRackSlots[5].mEffectPatch.GetValue(), nullptr);
    // Taken just before linking, so that a difference afterwards can come from nothing but the
    // link.
    const uint32_t serials[] = {Snapshot(1).GetChangeSerial(), Snapshot(2).GetChangeSerial()};
    const uint32_t changes = mConsole->mChangeCounter;

    ASSERT_TRUE(mConsole->mAuxBusPairLinks[0][1].RequestSetValue(true));
    const DM_AuxMasterStrip& right = Aux(3);
    EXPECT_TRUE(right.mDirectOutIsOn.GetValue());
    EXPECT_EQ(right.mDirectOutPickOffPoint.GetValue(), 1);
    EXPECT_EQ(right.mDirectOutLevel.GetValue(), -60);
    EXPECT_EQ(right.mDelay.mTime.GetValue(), 480);
    EXPECT_TRUE(right.mDelay.mIsIn.GetValue());
    EXPECT_TRUE(right.mPhaseIsInverted.GetValue());
    EXPECT_EQ(mConsole->mAuxBusPrePickOffPoints[3].GetValue(), 0);
    EXPECT_TRUE(DM_AuxIsMonitorNotFX(*mConsole, 3).GetValue());
    for (const DM_InputStrip* strip :
         {static_cast<const DM_InputStrip*>(&Channel(0)),
          static_cast<const DM_InputStrip*>(&mConsole->mStrips.mFXReturnStrips[7])})
    {
        const DM_AuxSend& send = strip->mAuxSends[1].mSends[1];
        EXPECT_TRUE(send.mIsOn.GetValue());
        EXPECT_TRUE(send.mIsPre.GetValue());
        EXPECT_EQ(send.mLevel.GetValue(), -100);
    }
    // Linking empties slot 4, so the entry for position 5 no longer matches its slot and is
    // dropped, and the serial moves. Slot 5 still holds the insert on channel 1, so snapshot 2
    // keeps both its entry and its serial.
    EXPECT_EQ(Snapshot(1).GetNumberPlugIns(), 0u);
    EXPECT_NE(Snapshot(1).GetChangeSerial(), serials[0]);
    EXPECT_EQ(Snapshot(2).GetNumberPlugIns(), 1u);
    EXPECT_EQ(Snapshot(2).GetChangeSerial(), serials[1]);
    // The event text is "N" followed by the property's ID. Listeners of the snapshot list must be
    // told exactly once.
    const std::string listTold =
        "N" + std::to_string(mConsole->mSnapshotListTrigger.GetPropertyID());
    EXPECT_EQ(std::count(Kt::gEvents.begin(), Kt::gEvents.end(), listTold), 1);
    EXPECT_GT(mConsole->mChangeCounter, changes);

    // Apart again, the pair no longer sends in stereo.
    mConsole->mAuxBusPairLinks[1][1].SetValue(true);
    ASSERT_TRUE(mConsole->mAuxBusPairLinks[0][1].RequestSetValue(false));
    EXPECT_FALSE(mConsole->mAuxBusPairLinks[1][1].GetValue());
    EXPECT_EQ(TakeReports(), "");
}

// In this bus configuration aux pair 8 stands for the first two variable groups, so the link is
// requested in the aux table but acts on the group strips.
TEST_F(DM_BusPairsSolo, LinkingAGroupPairPansItsSidesApartAndAMatrixPairSharesItsSources)
{
    Configure([](CME_ConfigDescriptor& ioConfig)
              { ioConfig.mBusConfigMode = eBusConfigMode_24AuxSends_VariableGroups; });
    DM_GroupMasterStrip& group1 = mConsole->mStrips.mGroupStrips[0];
    DM_GroupMasterStrip& group2 = mConsole->mStrips.mGroupStrips[1];
    // The two groups start with opposite assignments, so that copying shows both a flag being set
    // and one being cleared.
    group1.mLRBusIsAssigned.SetValue(true);
    group2.mLRBusIsAssigned.SetValue(false);
    group2.mCMonoBusIsAssigned.SetValue(true);
    ASSERT_TRUE(mConsole->mAuxBusPairLinks[0][8].RequestSetValue(true));
    EXPECT_TRUE(group2.mLRBusIsAssigned.GetValue());
    EXPECT_FALSE(group2.mCMonoBusIsAssigned.GetValue());
    // The pans are the exception to taking the left side's settings: the sides go hard left and
    // hard right so that the pair keeps its stereo image.
    EXPECT_EQ(group1.mMainPan.GetValue(), -100);
    EXPECT_EQ(group2.mMainPan.GetValue(), 100);

    DM_MatrixMasterStrip& matrix3 = mConsole->mStrips.mMatrixStrips[2];
    DM_MatrixMasterStrip& matrix4 = mConsole->mStrips.mMatrixStrips[3];
    // Entry 1 of the matrix links is matrices 3 and 4, and the source chosen on 3 must appear on
    // 4.
    matrix3.mSends[4].mSource.SetValue(7);
    ASSERT_TRUE(mConsole->mAuxBusOptions[1].RequestSetValue(true));
    EXPECT_EQ(matrix4.mSends[4].mSource.GetValue(), 7);
    EXPECT_EQ(TakeReports(), "");
}

// Soloing an aux shows its sends on the input rotaries' bottom rows.
TEST_F(DM_BusPairsSolo, SoloingAnAuxSpillsItsSendOntoTheRotaryRows)
{
    // Joins the modes of the seven bottom rows into one string, so that a failure shows the whole
    // row set at once.
    auto bottomModes = [&]()
    {
        std::string modes;
        for (const auto& row : mConsole->mInputStripBottomRotaryModes)
            modes += std::to_string(row.GetValue()) + " ";
        return modes;
    };
    // Kept from before the first spill; the change of spill kind further down must bring back
    // exactly these modes.
    const std::string before = bottomModes();
    Solo(AuxStrip(3), true);
    // Aux 3 is mode 3 + 3 = 6, and with the all-rows option on it goes to the seven rows.
    EXPECT_EQ(bottomModes(), "6 6 6 6 6 6 6 ");
    EXPECT_TRUE(DM_SpillActive(*mConsole).GetValue());
    EXPECT_EQ(mConsole->GetSpilledStrip(), AuxStrip(3));
    Solo(AuxStrip(3), false);
    // Releasing the solo ends the spill but leaves the rows at 6, which is why the next one-row
    // spill shows 8 in the first row and 6 in the rest.
    EXPECT_TRUE(mConsole->GetSpilledStrip().IsNone());

    // One row only; and no spill at all without the option.
    DM_SpillOnAllRows(*mConsole).SetValue(false);
    Solo(AuxStrip(5), true);
    EXPECT_EQ(bottomModes(), "8 6 6 6 6 6 6 ");
    DM_AuxSpillOption(*mConsole).SetValue(false);
    // Added, so aux 5 stays soloed. With the option off neither the rows, which would show mode 9,
    // nor the spilled strip may change.
    Solo(AuxStrip(6), true, true);
    EXPECT_EQ(bottomModes(), "8 6 6 6 6 6 6 ");
    EXPECT_EQ(mConsole->GetSpilledStrip(), AuxStrip(5));

    // Leaving the spill kind gives the rows back the modes they had before the first spill.
    Configure([](CME_ConfigDescriptor& ioConfig)
              { ioConfig.mBusConfigMode = eBusConfigMode_24AuxSends_VariableGroups; });
    // Events from the earlier spills are dropped so that the count below covers the change of kind
    // alone.
    Kt::gEvents.clear();
    EXPECT_TRUE(mConsole->mVariableGroupsEnabled.RequestSetValue(true));
    EXPECT_EQ(bottomModes(), before);
    EXPECT_EQ(std::count(Kt::gEvents.begin(), Kt::gEvents.end(), "F4"), 1);
    EXPECT_TRUE(mConsole->mVariableGroupsEnabled.GetValue());
    // The aux kind's own modes were kept while variable groups were shown, so going back restores
    // them and not the modes from before the first spill.
    EXPECT_TRUE(mConsole->mVariableGroupsEnabled.RequestSetValue(false));
    EXPECT_EQ(bottomModes(), "8 6 6 6 6 6 6 ");
    EXPECT_EQ(TakeReports(), "");
}

// A new console's rows stand on aux 1 in every kept table: the first change of the spill kind,
// before any spill, puts every row there, and each row remembers aux 1 too.
TEST_F(DM_BusPairsSolo, TheFirstChangeOfSpillKindPutsEveryRowOnAuxOne)
{
    Configure([](CME_ConfigDescriptor& ioConfig)
              { ioConfig.mBusConfigMode = eBusConfigMode_24AuxSends_VariableGroups; });
    ASSERT_TRUE(mConsole->mVariableGroupsEnabled.RequestSetValue(true));
    // Mode 4 is aux 1. Both values of the flag are asked for, since each selects its own table of
    // remembered modes.
    for (int32_t row = 0; row < 7; ++row)
    {
        EXPECT_EQ(mConsole->mInputStripBottomRotaryModes[row].GetValue(), 4) << row;
        EXPECT_EQ(mConsole->mInputStripTopRotaryModes[row].GetValue(), 4) << row;
        EXPECT_EQ(mConsole->GetRememberedRotaryMode(false, row), 4) << row;
        EXPECT_EQ(mConsole->GetRememberedRotaryMode(true, row), 4) << row;
    }
}

// No configuration is set here, so the fixture's default applies; the request has to return false
// and leave the value as it was.
TEST_F(DM_BusPairsSolo, TheSpillKindIsVariableGroupsOnlyInTheirBusConfiguration)
{
    EXPECT_FALSE(mConsole->mVariableGroupsEnabled.RequestSetValue(true));
    EXPECT_FALSE(mConsole->mVariableGroupsEnabled.GetValue());
}

// The right bus of a linked pair whose pan is its own: the full surface shows that bus, the
// smaller ones the pair's first; a pair whose pan follows the channel always shows the first.
TEST_F(DM_BusPairsSolo, ASpilledRightBusOfALinkedPairShowsWhatTheSurfaceCanControl)
{
    struct Case
    {
        int32_t mSurface;
        bool mPanFollows;
        int32_t mMode;
    };
    // Aux 4 is the right side of pair 1: mode 7 shows aux 4 itself, mode 6 the pair's left side,
    // aux 3. The last case uses the surface of the first and changes only the pan, which is enough
    // to turn 7 into 6.
    for (const Case& c :
         {Case{eControlSurfaceType_Kestro, false, 7}, Case{eControlSurfaceType_Sarvel, false, 6},
          Case{eControlSurfaceType_TN48, false, 6}, Case{eControlSurfaceType_Kestro, true, 6}})
    {
        // Copied, changed in one field and written back, so that the rest of the console type
        // stays as it was.
        DM_FOHCS surface = mConsole->mConsoleType.GetValue();
        surface.mCSType = c.mSurface;
        mConsole->mConsoleType.SetValue(surface);
        // The console is shared by the cases, so from the second one on the pair is already linked
        // and the request returns false. Its result is therefore not checked.
        mConsole->mAuxBusPairLinks[0][1].RequestSetValue(true);
        mConsole->mAuxBusPairLinks[1][1].SetValue(c.mPanFollows);
        mConsole->SpillAuxOrVarGroup(AuxStrip(4));
        // Row 6 is the last of the seven rows.
        EXPECT_EQ(mConsole->mInputStripBottomRotaryModes[6].GetValue(), c.mMode)
            << "surface " << c.mSurface << ", pan follows " << c.mPanFollows;
    }
    EXPECT_EQ(TakeReports(), "");
}

TEST_F(DM_BusPairsSolo, ASoloSelectsItsStripWhereItsSideAsksForIt)
{
    // The fixture's SetUp gives no strip a selection behaviour, and a solo selects through that
    // request, so the four strips used here get theirs first.
    for (DM_Strip* strip :
         {static_cast<DM_Strip*>(&Channel(1)), static_cast<DM_Strip*>(&Channel(2)),
          static_cast<DM_Strip*>(&Aux(4)), static_cast<DM_Strip*>(&Aux(5))})
        strip->mSelectionRequest.SetSetValueBehavior(
            new DM_SetStripSelectionRequestValueBehavior(*mConsole, *strip));
    // True names the input side and false the output side. The two options are separate, as the
    // part with channel 3 shows by switching off the input one alone.
    DM_SelectOnSolo(*mConsole, true).SetValue(true);
    DM_SelectOnSolo(*mConsole, false).SetValue(true);
    // Pair 2 is aux 5 and 6, so the solo of aux 5 below also solos aux 6.
    mConsole->mAuxBusPairLinks[0][2].RequestSetValue(true);
    Solo(Ch(2), true, true);
    Solo(AuxStrip(5), true, true);
    EXPECT_TRUE(Channel(1).mIsSelected.GetValue());
    EXPECT_TRUE(Aux(4).mIsSelected.GetValue());
    // The partner that follows the solo is not selected with it.
    EXPECT_FALSE(Aux(5).mIsSelected.GetValue());

    DM_SelectOnSolo(*mConsole, true).SetValue(false);
    Solo(Ch(3), true, true);
    EXPECT_FALSE(Channel(2).mIsSelected.GetValue());
    DM_SelectOnSolo(*mConsole, true).SetValue(true);
    mConsole->mSelectButtonMode.SetValue(static_cast<ESelectButtonMode>(1));
    // Channel 3 is still soloed from above. It is released first because soloing it again would be
    // no change and could not show whether a selection follows.
    Solo(Ch(3), false);
    Solo(Ch(3), true, true);
    EXPECT_FALSE(Channel(2).mIsSelected.GetValue());
}

// One side-chain listen at a time holds the key-listen solo; the solo-clearing commands switch it
// off, and a key-listen solo left without a listener is reported and cleared.
TEST_F(DM_BusPairsSolo, OneSideChainListenHoldsTheKeyListenUntilCleared)
{
    DM_MicLineInputStrip& channel2 = mConsole->mStrips.mMicLineStrips[1];
    DM_MicLineInputStrip& channel5 = mConsole->mStrips.mMicLineStrips[4];
    // Two channels with two side chains each give four listens that share one key-listen solo.
    for (DM_MicLineInputStrip* channel : {&channel2, &channel5})
        for (DM_SidechainFilters* sidechain :
             {&channel->mCompLim.mSidechain, &channel->mExpGate.mSidechain})
            sidechain->mListen.SetSetValueBehavior(
                new DM_SetSidechainListenValueBehavior(*mConsole));
    DM_InstallCommandHandlers(*mConsole);
    // Sends a command the way a client would, through the first commander, so that the handlers
    // installed above do the work.
    const auto command = [&](int32_t inCommand)
    {
        mConsole->mCommanders[0].RequestSetValue(DM_Command{11, inCommand, {0, 0, 0}});
    };

    channel5.mExpGate.mSidechain.mListen.RequestSetValue(true);
    // The new listen takes over across channels and processors: the gate's on channel 5 goes off,
    // while the key-listen solo stays on for the compressor's on channel 2.
    channel2.mCompLim.mSidechain.mListen.RequestSetValue(true);
    EXPECT_FALSE(channel5.mExpGate.mSidechain.mListen.GetValue());
    EXPECT_TRUE(channel2.mCompLim.mSidechain.mListen.GetValue());
    EXPECT_TRUE(mConsole->mKeyListenIsSolod.GetValue());
    // Switching off a listen that is not the current one leaves the key listen alone.
    channel5.mExpGate.mSidechain.mListen.RequestSetValue(false);
    EXPECT_TRUE(mConsole->mKeyListenIsSolod.GetValue());

    // This command must switch off the listen as well as the solo, or a listen would be left on
    // without its solo.
    command(0);
    EXPECT_FALSE(channel2.mCompLim.mSidechain.mListen.GetValue());
    EXPECT_FALSE(mConsole->mKeyListenIsSolod.GetValue());
    EXPECT_EQ(TakeReports(), "");

    // Set directly, so no side chain is listening. The clearing command finds nothing to switch
    // off, reports the solo that is still there and then clears it.
    mConsole->mKeyListenIsSolod.SetValue(true);
    Solo(Ch(1), true);
    // Added, so that an input and an output solo are both present when the command runs.
    Solo(AuxStrip(2), true, true);
    command(3);
    EXPECT_THAT(TakeReports(), HasSubstr("!gConsole->mKeyListenIsSolod.GetValue()"));
    EXPECT_FALSE(mConsole->mKeyListenIsSolod.GetValue());
    EXPECT_FALSE(Soloed(Ch(1)) || Soloed(AuxStrip(2)));
}
} // namespace
