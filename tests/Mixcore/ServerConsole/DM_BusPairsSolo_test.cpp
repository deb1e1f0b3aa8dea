// Bus pairs linked through their switches' behaviours, solos and the console's solo counts, and
// the select buttons' mute-group selection.
#include "Mixcore/Behaviours/DM_SoloPairBehaviours.h"
#include "Mixcore/Public/Vocabulary/DM_EffectPatch.h"

#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>

namespace
{
using testing::HasSubstr;

constexpr int32_t kInputs = 4;
constexpr int32_t kOutputs = 6;

class DM_BusPairsSolo : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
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
        for (int32_t pair = 0; pair < 12; ++pair)
            mConsole->mAuxBusPairLinks[0][pair].SetSetValueBehavior(
                new DM_SetAuxBusPairIsLinkedValueBehavior(*mConsole, pair));
        for (int32_t pair = 0; pair < 4; ++pair)
            mConsole->mAuxBusOptions[pair].SetSetValueBehavior(
                new DM_SetMatrixPairIsLinkedValueBehavior(*mConsole, pair));
        mConsole->mMonitorSwitches[0].SetValue(true); // auto cancel
        TakeReports();
    }
    void Solo(DM_StripType inStrip, bool inOn, bool inAdd = false)
    {
        const uint16_t value = static_cast<uint16_t>((inAdd ? 0x100 : 0) | (inOn ? 1 : 0));
        mConsole->GetStrip(inStrip)->mSoloRequest.RequestSetValue(DM_SoloRequest{value});
    }
    bool Soloed(DM_StripType inStrip) { return mConsole->GetStrip(inStrip)->mIsSoloed.GetValue(); }
    int32_t Count(int32_t inCounter) const
    {
        return mConsole->mConsoleCounters[inCounter].GetValue();
    }
    static DM_StripType AuxStrip(int32_t inNumber)
    {
        return DM_StripType(eStripType_Output_Aux, inNumber - 1);
    }
    static DM_StripType Ch(int32_t inNumber)
    {
        return DM_StripType(eStripType_Input_MicLine, inNumber - 1);
    }
    // A plug-in inserted on the strip in rack slot inSlot (0-based).
    void InsertOn(int32_t inSlot, DM_StripType inStrip)
    {
        DM_EffectPatch patch;
        patch.InitAsInsert(inStrip, 0);
        mConsole->mRackSlots[inSlot].mEffectPatch.SetValue(patch);
    }
};

TEST_F(DM_BusPairsSolo, LinkingTakesTheLeftSettingsAndFreesThePairsEffects)
{
    // Aux 4, the right side of pair 1, is in use: soloed, muted, with a plug-in inserted.
    Solo(AuxStrip(4), true);
    Aux(3).mIsMuted.SetValue(true);
    InsertOn(0, AuxStrip(3));
    InsertOn(1, AuxStrip(4));
    InsertOn(2, AuxStrip(5));
    ASSERT_EQ(Count(kOutputs), 1);

    EXPECT_TRUE(mConsole->mAuxBusPairLinks[0][1].RequestSetValue(true));
    EXPECT_TRUE(mConsole->mAuxBusPairLinks[0][1].GetValue());
    EXPECT_FALSE(Aux(3).mIsMuted.GetValue());
    EXPECT_FALSE(Soloed(AuxStrip(4)));
    EXPECT_EQ(Count(kOutputs), 0);
    EXPECT_EQ(mConsole->mRackSlots[0].mEffectPatch.GetValue(), DM_EffectPatch());
    EXPECT_EQ(mConsole->mRackSlots[1].mEffectPatch.GetValue(), DM_EffectPatch());
    EXPECT_NE(mConsole->mRackSlots[2].mEffectPatch.GetValue(), DM_EffectPatch());
    // The bulk-change flag is down again.
    EXPECT_FALSE(mConsole->mSyncFlags[0].GetValue());
    DM_HistoryDescription description;
    ASSERT_TRUE(mConsole->MakeHistoryDescription(description));
    EXPECT_THAT(description.mComment.c_str(), HasSubstr("linking aux bus 3&4"));

    // Linking again changes nothing, not even a plug-in patched meanwhile.
    InsertOn(3, AuxStrip(4));
    EXPECT_FALSE(mConsole->mAuxBusPairLinks[0][1].RequestSetValue(true));
    EXPECT_NE(mConsole->mRackSlots[3].mEffectPatch.GetValue(), DM_EffectPatch());
    EXPECT_FALSE(mConsole->SetBusPairLinked(1, true, true));
    EXPECT_EQ(TakeReports(), "");
}

TEST_F(DM_BusPairsSolo, RowsShowingOneSideOfANewPairShowThePair)
{
    mConsole->mAuxBusPairLinks[1][1].SetValue(true); // pan follows
    mConsole->SetCSRotaryAuxMode(7, 2);
    mConsole->SetCSBottomRotaryMode(7, 5);
    mConsole->mAuxBusPairLinks[0][1].RequestSetValue(true);
    EXPECT_EQ(mConsole->mInputStripTopRotaryModes[2].GetValue(), 6);
    EXPECT_EQ(mConsole->mInputStripBottomRotaryModes[5].GetValue(), 6);
    EXPECT_EQ(TakeReports(), "");
}

TEST_F(DM_BusPairsSolo, PairsThatDoNotExistAreRefused)
{
    EXPECT_FALSE(mConsole->SetBusPairLinked(4, true, false));
    EXPECT_THAT(TakeReports(),
                HasSubstr("inPairIndex >= 0 && inPairIndex < cMaxNumberMatrixOutputStripPairs"));
    const int32_t auxPairs = mConsole->mConfiguration.GetValue().GetNumberAuxSendsInUse() / 2;
    EXPECT_FALSE(mConsole->SetBusPairLinked(auxPairs, true, true));
    EXPECT_THAT(TakeReports(), HasSubstr("this->mConfiguration().GetNumberAuxSendsInUse() / 2"));
    EXPECT_FALSE(mConsole->mAuxBusPairLinks[0][auxPairs].GetValue());
}

TEST_F(DM_BusPairsSolo, ASoloOfALinkedPairReachesBothAndCountsComeBackToZero)
{
    mConsole->mAuxBusPairLinks[0][0].RequestSetValue(true);
    Solo(AuxStrip(1), true);
    EXPECT_TRUE(Soloed(AuxStrip(1)));
    EXPECT_TRUE(Soloed(AuxStrip(2)));
    EXPECT_EQ(Count(kOutputs), 2);
    Solo(AuxStrip(1), true); // twice counts once
    EXPECT_EQ(Count(kOutputs), 2);
    Solo(AuxStrip(2), false);
    EXPECT_FALSE(Soloed(AuxStrip(1)));
    EXPECT_EQ(Count(kOutputs), 0);
}

TEST_F(DM_BusPairsSolo, AutoCancelKeepsOnlyTheNewSoloUnlessAdded)
{
    Solo(Ch(1), true);
    Solo(Ch(2), true);
    EXPECT_FALSE(Soloed(Ch(1)));
    EXPECT_EQ(Count(kInputs), 1);
    Solo(Ch(3), true, true);
    EXPECT_TRUE(Soloed(Ch(2)));
    EXPECT_EQ(Count(kInputs), 2);
    // Input priority keeps an output solo from cancelling the inputs.
    mConsole->mMonitorSwitches[1].SetValue(true);
    Solo(AuxStrip(5), true);
    EXPECT_EQ(Count(kInputs), 2);
    EXPECT_EQ(Count(kOutputs), 1);
    // Solo in place takes no output solo.
    mConsole->mSoloOperationType.SetValue(static_cast<ESoloOperationType>(2));
    Solo(AuxStrip(6), true, true);
    EXPECT_FALSE(Soloed(AuxStrip(6)));
}

TEST_F(DM_BusPairsSolo, CancellingReachesStripsNoLongerInUse)
{
    Solo(Ch(48), true);
    Solo(Ch(1), true, true);
    ASSERT_EQ(Count(kInputs), 2);
    // Channel 48 leaves the configuration and the layout.
    Configure([](CME_ConfigDescriptor& ioConfig) { ioConfig.mNumChannels = 40; });
    mConsole->ResetInputStripLayout();
    EXPECT_EQ(mConsole->FindInputStripLayoutIndex(Ch(48)), -1);
    mConsole->CancelSolosOutside({}, true, true);
    EXPECT_FALSE(Soloed(Ch(48)));
    EXPECT_EQ(Count(kInputs), 0);
}

TEST_F(DM_BusPairsSolo, MuteGroupMembersAreSelectedOnlyInTheMuteGroupMode)
{
    auto member = [&](DM_StripType inStrip)
    {
        Cmn_SimpleBitMask<8, unsigned char> groups;
        groups.Set(2, true);
        static_cast<DM_AudioStrip*>(mConsole->GetStrip(inStrip))->mMuteGroups.SetValue(groups);
    };
    member(Ch(4));
    member(AuxStrip(2));
    Channel(0).mIsSelected.SetValue(true);
    EXPECT_FALSE(mConsole->SelectMuteGroupMembers(2));
    EXPECT_THAT(TakeReports(), HasSubstr("eSelectButtonMode_MultiAssignToMuteGroup"));
    mConsole->mSelectButtonMode.SetValue(static_cast<ESelectButtonMode>(5));
    EXPECT_FALSE(mConsole->SelectMuteGroupMembers(8));
    EXPECT_TRUE(mConsole->SelectMuteGroupMembers(2));
    EXPECT_FALSE(Channel(0).mIsSelected.GetValue());
    EXPECT_TRUE(Channel(3).mIsSelected.GetValue());
    EXPECT_TRUE(Aux(1).mIsSelected.GetValue());
}
} // namespace
