// The command records of mixes and VCA members, the rack, the layout's blanks, the solo clearing
// and the console's plug-in mapping toggles, as clients send them.
#include "Mixcore/Commands/DM_CommandHandlers.h"
#include "Mixcore/FXMgr/FX_Mgr.h"

#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Engine/Kt_FakeRack.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>

#include <set>

namespace
{
using testing::HasSubstr;

// The catalogue's view of the rack: its state and the types its slots hold.
struct Kt_RackTypes : FX_IF_RackTypeUser
{
    int32_t GetRackStateValue() const override { return mState; }
    bool IsEffectTypeUsed(const FX_IF_EffectType* inType) const override
    {
        return mUsed.count(inType->GetTypeID().mTypeID) != 0;
    }
    void SaveSlots(St_Storage&) const override {}
    void RestoreSlots(St_Storage&) override {}

    int32_t mState = 0;
    std::set<uint32_t> mUsed;
};

class DM_MixRackCommands : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        DM_InstallCommandHandlers(*mConsole);
        gFXMgr = &mTypes;
    }
    void TearDown() override
    {
        DM_PropertyBase::SetMsgSender(nullptr);
        gFXMgr = nullptr;
        gFXRack = nullptr;
        Kt::ConsoleInBlock::TearDown();
    }
    // Type n of the catalogue (n counts from 1), offered by the plug-in host or not.
    void AddType(uint32_t inNumber, bool inAvailable)
    {
        FX_EffectType type;
        type.SetID(FX_EffectTypeID{1, 1, inNumber});
        mTypes.MergeEffectType(&type);
        if (inAvailable)
            mTypes.FindEffectType(type.GetTypeID())->SetPaliskReference(0);
    }
    bool IsRemoved(uint32_t inNumber)
    {
        return mTypes.GetNthEffectType(static_cast<int32_t>(inNumber))->IsRemoved();
    }
    std::vector<int32_t> SlotTypes(int32_t inCount)
    {
        std::vector<int32_t> types;
        for (int32_t slot = 0; slot < inCount; ++slot)
            types.push_back(mConsole->mRackSlots[slot].mEffectType.GetValue());
        return types;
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

    // The message text the unsupported-I/O alert last sent the GUI.
    std::string UnsupportedIOMessage()
    {
        const uint32_t header = 0x60000000u | DM_UnsupportedIOAlert(*mConsole).GetPropertyID();
        std::string text;
        for (const Kt::Kt_Message& message : mSender.mMessages)
            if (message.mHeader == header && message.mBytes.size() >= 2 &&
                message.mBytes[message.mBytes.size() - 2] == 'X')
                text.assign(message.mBytes.begin(), message.mBytes.end() - 2);
        return text;
    }

    Kt_RackTypes mRackTypes;
    FX_Mgr mTypes{&mRackTypes};
    Kt_FakeRack mRack;
    Kt::Kt_RecordingSender mSender;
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
TEST_F(DM_MixRackCommands, CommandsOutsideTheRackLayoutAndSoloRowsAreTracedAndDoNothing)
{
    mConsole->mRackSlots[0].mEffectType.SetValue(12);
    mConsole->ResetInputStripLayout();
    const DM_InputStripLayout layout = mConsole->mInputStripLayout.GetValue();
    TakeReports();
    for (const int32_t domain : {26, 29, 11})
    {
        Command(domain, 9, 1, 5);
        EXPECT_THAT(TakeReports(), HasSubstr("Command 9 of domain " + std::to_string(domain) +
                                             " is not in the command table: refused."));
    }
    EXPECT_EQ(mConsole->mRackSlots[0].mEffectType.GetValue(), 12);
    EXPECT_TRUE(mConsole->mInputStripLayout.GetValue() == layout);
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

// Removing the unavailable plug-ins empties the slots of the types the host no longer offers that
// the rack holds, then the catalogue lets go of the types no slot uses; only with a working rack.
TEST_F(DM_MixRackCommands, TheRackLetsGoOfWhatThePlugInHostNoLongerOffers)
{
    AddType(1, true);
    AddType(2, false);
    AddType(3, false);
    AddType(4, false);
    for (int32_t slot : {1, 2, 3})
        mConsole->mRackSlots[slot - 1].mEffectType.SetValue(slot);
    mRackTypes.mUsed = {1, 2, 3};

    Command(26, 3);
    EXPECT_THAT(TakeReports(), HasSubstr("gFXRack"));
    EXPECT_EQ(SlotTypes(3), (std::vector<int32_t>{1, 2, 3}));

    gFXRack = &mRack;
    mConsole->mRackState.SetValue(static_cast<EFX_RackState>(3)); // off
    Command(26, 3);
    EXPECT_EQ(SlotTypes(3), (std::vector<int32_t>{1, 2, 3}));

    mConsole->mRackState.SetValue(static_cast<EFX_RackState>(0));
    Command(26, 3);
    EXPECT_THAT(LastComment(), HasSubstr("removing unavailable plug-ins"));
    EXPECT_EQ(SlotTypes(3), (std::vector<int32_t>{1, 0, 0}));
    // The rack still reports its slots' old types: only the type nothing uses is let go.
    EXPECT_FALSE(IsRemoved(2));
    EXPECT_TRUE(IsRemoved(4));

    mRackTypes.mUsed = {1};
    Command(26, 4);
    EXPECT_TRUE(IsRemoved(2) && IsRemoved(3));
    EXPECT_FALSE(IsRemoved(1));

    // A slot naming a type the catalogue does not know is reported and left alone.
    mConsole->mRackSlots[5].mEffectType.SetValue(9);
    Command(26, 3);
    EXPECT_THAT(TakeReports(), HasSubstr("type"));
    EXPECT_EQ(mConsole->mRackSlots[5].mEffectType.GetValue(), 9);
}

// A show's plug-in beyond a 40-slot rack is put to the user as a question; the answer "clear"
// comes back as the same command with its first argument set.
TEST_F(DM_MixRackCommands, AShowsPlugInsBeyondTheRackAreAskedAboutAndCleared)
{
    DM_PropertyBase::SetMsgSender(&mSender);
    Command(1, 10);
    EXPECT_EQ(DM_UnsupportedIOAlert(*mConsole).GetValue(), eAlertControl_Close);

    CME_HWEnvironment environment = mConsole->mCurrentHWEnvironment.GetValue();
    environment.SetMainRackType(2);
    mConsole->mCurrentHWEnvironment.SetValue(environment);
    mConsole->mRackSlots[10].mEffectType.SetValue(1); // slot 11 is not on this rack
    Command(1, 10);
    EXPECT_EQ(DM_UnsupportedIOAlert(*mConsole).GetValue(), eAlertControl_OpenUnlessMinimized);
    EXPECT_EQ(UnsupportedIOMessage(),
              "This system only supports 40 rack slots. There is one plug-in in an unavailable "
              "rack slot.\n\nDo you wish to keep or clear references to unsupported plug-in "
              "rack slots?");

    mConsole->mRackSlots[35].mEffectType.SetValue(1);
    Command(1, 10);
    EXPECT_THAT(UnsupportedIOMessage(),
                HasSubstr("There are 2 plug-ins in unavailable rack slots.\n\n"));

    Command(1, 10, 1);
    EXPECT_THAT(LastComment(), HasSubstr("clearing unavailable patches"));
    EXPECT_EQ(mConsole->mRackSlots[10].mEffectType.GetValue(), 0);
    EXPECT_EQ(mConsole->mRackSlots[35].mEffectType.GetValue(), 0);
    EXPECT_EQ(DM_UnsupportedIOAlert(*mConsole).GetValue(), eAlertControl_Close);
}

// A patch to I/O of a group no hardware has cannot be told by its kind: the question says so
// without naming kinds, and clearing takes the patch away.
TEST_F(DM_MixRackCommands, APatchWhoseKindCannotBeToldIsAskedAboutWithoutNamingKinds)
{
    DM_PropertyBase::SetMsgSender(&mSender);
    Channel(0).mInput[eSide_Left].SetValue(DM_PatchBayIO::FromRaw(0x0E00 | 3)); // group 6, input
    Command(1, 10);
    EXPECT_EQ(DM_UnsupportedIOAlert(*mConsole).GetValue(), eAlertControl_OpenUnlessMinimized);
    EXPECT_EQ(UnsupportedIOMessage(),
              "This system does not support some of the items used in this show file.\n\n");
    Command(1, 10, 1);
    EXPECT_TRUE(Channel(0).mInput[eSide_Left].GetValue().IsNone());
}

// The selected channels gather before a layout position, or before the place of a channel, and
// the channels are numbered anew in their layout order: each takes its strip's settings along.
TEST_F(DM_MixRackCommands, TheSelectedChannelsMoveTogetherInTheLayout)
{
    DM_ConfigModeSwitch(*mConsole).SetValue(true);
    mConsole->ResetInputStripLayout();
    for (int32_t channel = 0; channel < 6; ++channel)
        Channel(channel).mName.SetValue(DM_Name<16>(("C" + std::to_string(channel + 1)).c_str()));
    const auto names = [&](int32_t inCount)
    {
        std::string text;
        for (int32_t channel = 0; channel < inCount; ++channel)
            text += std::string(Channel(channel).mName.GetValue().mText) + " ";
        return text;
    };
    Channel(0).mIsSelected.SetValue(true);
    Channel(2).mIsSelected.SetValue(true);
    Command(25, 0, 5);
    EXPECT_THAT(LastComment(), HasSubstr("moving selected strips"));
    EXPECT_EQ(names(6), "C2 C4 C5 C1 C3 C6 ");
    for (int32_t channel = 0; channel < 6; ++channel)
        EXPECT_EQ(
            mConsole->FindInputStripLayoutIndex(DM_StripType(eStripType_Input_MicLine, channel)),
            channel);

    // Before channel 2 ("C4" now), at the front.
    for (int32_t channel = 0; channel < 6; ++channel)
        Channel(channel).mIsSelected.SetValue(channel == 4);
    Command(24, 0, 1);
    EXPECT_EQ(names(6), "C2 C3 C4 C5 C1 C6 ");

    Command(24, 0, 90); // no such channel in use
    EXPECT_THAT(TakeReports(), HasSubstr("index != -1"));
    Command(25, 0, 49);
    EXPECT_THAT(TakeReports(), HasSubstr("inMoveToLeftOfStripIndexInLayout <= numStripsInLayout"));
    EXPECT_EQ(names(6), "C2 C3 C4 C5 C1 C6 ");

    // Outside config mode nothing moves.
    DM_ConfigModeSwitch(*mConsole).SetValue(false);
    Command(25, 0, 0);
    EXPECT_EQ(names(6), "C2 C3 C4 C5 C1 C6 ");
}
} // namespace
