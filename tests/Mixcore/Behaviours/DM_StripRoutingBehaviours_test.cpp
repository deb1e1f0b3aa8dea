// The signal-path set-value behaviours on a console as the start-up installs them: a strip's
// plug-in and hardware inserts, its physical inputs and the rack slot that feeds it, the output
// assignment command, and the start-up's default patching of the stage inputs.
#include "Mixcore/Behaviours/DM_StripRoutingBehaviours.h"
#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/ServerConsole/DM_TickFlags.h"

#include "tests/Mixcore/Behaviours/Kt_InstalledConsole.h"
#include "tests/Mixcore/Public/Kt_VocabularyFakes.h"

#include <gmock/gmock.h>

namespace
{
using testing::HasSubstr;

DM_PatchBayIO Output(int32_t inNth)
{
    DM_PatchBayIO output;
    output.SetFromNthOutput(inNth);
    return output;
}
DM_PatchBayIO Input(int32_t inNth)
{
    DM_PatchBayIO input;
    input.SetFromNthInput(inNth);
    return input;
}
DM_EffectPatch InsertPatch(DM_StripType inStrip, int32_t inInsert)
{
    DM_EffectPatch patch;
    patch.InitAsInsert(inStrip, inInsert);
    return patch;
}

class DM_StripRoutingBehaviours : public Kt::InstalledConsole
{
protected:
    DM_Property<DM_EffectPatch>& Patch(int32_t inSlot)
    {
        return mConsole->mRackSlots[inSlot - 1].mEffectPatch;
    }
    // The owner of an output; None when it has none.
    DM_OutputUser Owner(DM_PatchBayIO inOutput)
    {
        DM_OutputUser user;
        mConsole->mOutputAssignments.GetValue().GetAssignment(inOutput, user);
        return user;
    }
    static DM_OutputUser User(EOutputUserType inType, DM_StripType inStrip, ESide inSide)
    {
        DM_OutputUser user;
        if (inType == eOutputUserType_HWInsert)
            user.InitAsHWInsert(inStrip, inSide);
        else
            user.InitAsStripOutput(inStrip, inSide, inType == eOutputUserType_DirectOutput);
        return user;
    }
    void Target(DM_StripType inStrip)
    {
        const bool input = inStrip.IsAnInput();
        DM_StripTarget(*mConsole, input).SetValue(inStrip);
        DM_CSTargetIsInput(*mConsole).SetValue(input);
    }
};

// Rack slot 7 into insert 2 of a channel that held slot 3 there: slot 3 is unpatched, slot 7
// patched as the insert; the set property is a request only.
TEST_F(DM_StripRoutingBehaviours, APlugInPutIntoAnInsertUnpatchesTheOneThatWasThere)
{
    DM_MicLineInputStrip& channel = Channel(4);
    channel.mSWInsert[1].SetValue(3);
    Patch(3).SetValue(InsertPatch(channel.GetStripType(), 1));
    const int32_t setBefore = channel.mSWInsertSet[1].GetValue();

    EXPECT_TRUE(channel.mSWInsertSet[1].RequestSetValue(7));
    EXPECT_EQ(Patch(3).GetValue(), DM_EffectPatch());
    EXPECT_EQ(Patch(7).GetValue(), InsertPatch(channel.GetStripType(), 1));
    EXPECT_EQ(channel.mSWInsert[1].GetValue(), 7);
    EXPECT_EQ(channel.mSWInsertSet[1].GetValue(), setBefore);
    // Emptied: the plug-in is unpatched and the insert empty.
    EXPECT_TRUE(channel.mSWInsertSet[1].RequestSetValue(0));
    EXPECT_EQ(Patch(7).GetValue(), DM_EffectPatch());
    EXPECT_EQ(channel.mSWInsert[1].GetValue(), 0);

    // An empty insert asked for slot 101: reported, nothing patched; 0 only empties.
    EXPECT_TRUE(Channel(5).mSWInsertSet[0].RequestSetValue(101));
    EXPECT_THAT(TakeReports(), HasSubstr("IsRackSlotValid(inNewValue)"));
    EXPECT_TRUE(Channel(5).mSWInsertSet[0].RequestSetValue(0));
    EXPECT_EQ(TakeReports(), "");
}

// The slot property of an insert: a plug-in that leaves the insert stops serving as the strip's
// compressor (or gate, or EQ); on the strip the surface shows, a new plug-in becomes the last
// accessed insert, the surface's mapping is worked out again and the rack shows the plug-in.
TEST_F(DM_StripRoutingBehaviours, AnInsertOfTheShownStripBecomesItsLastAccessedAndIsShown)
{
    DM_MicLineInputStrip& channel = Channel(2);
    channel.mSWInsert[0].SetValue(9);
    channel.mCompLimPlugInRackPos.SetValue(9);
    channel.mEQPlugInRackPos.SetValue(4);
    EXPECT_TRUE(channel.mSWInsert[0].RequestSetValue(0));
    EXPECT_EQ(channel.mCompLimPlugInRackPos.GetValue(), 0);
    EXPECT_EQ(channel.mEQPlugInRackPos.GetValue(), 4);
    EXPECT_FALSE(channel.mSWInsert[0].RequestSetValue(0));

    // Not the shown strip: only stored.
    Target(Channel(0).GetStripType());
    EXPECT_TRUE(channel.mSWInsert[2].RequestSetValue(12));
    EXPECT_EQ(channel.mSWInsertLastAccessed.GetValue(), 1);
    EXPECT_FALSE(mConsole->GetAvailabilityRequest().mPending);

    Target(channel.GetStripType());
    EXPECT_TRUE(channel.mSWInsert[3].RequestSetValue(14));
    EXPECT_EQ(channel.mSWInsertLastAccessed.GetValue(), 4);
    const auto& request = mConsole->GetAvailabilityRequest();
    EXPECT_TRUE(request.mPending && request.mParts[0] && request.mParts[1] && request.mParts[2]);
    EXPECT_EQ(mConsole->mSelectedRackSlot.GetValue(), 14);
}

// The last accessed insert of an aux pair's first side is the surface's while the second side is
// targeted; an unlinked pair's is not.
TEST_F(DM_StripRoutingBehaviours, TheLastAccessedInsertOfTheShownPairsFirstSideIsShown)
{
    Aux(0).mSWInsert[1].SetValue(23);
    Target(Aux(1).GetStripType());
    EXPECT_TRUE(Aux(0).mSWInsertLastAccessed.RequestSetValue(static_cast<EInsertSlot>(3)));
    EXPECT_FALSE(mConsole->GetAvailabilityRequest().mPending);
    EXPECT_EQ(mConsole->mSelectedRackSlot.GetValue(), 0);

    mConsole->mAuxBusPairLinks[0][0].SetValue(true);
    EXPECT_TRUE(Aux(0).mSWInsertLastAccessed.RequestSetValue(static_cast<EInsertSlot>(2)));
    EXPECT_TRUE(mConsole->GetAvailabilityRequest().mParts[0]);
    EXPECT_FALSE(mConsole->GetAvailabilityRequest().mParts[1]);
    EXPECT_EQ(mConsole->mSelectedRackSlot.GetValue(), 23);
    mConsole->ClearAvailabilityUpdate();
    EXPECT_FALSE(Aux(0).mSWInsertLastAccessed.RequestSetValue(static_cast<EInsertSlot>(2)));
    EXPECT_FALSE(mConsole->GetAvailabilityRequest().mPending);
}

// A hardware insert owns the output it sends to: moving it frees the old output, and another
// owner taking the output frees the insert.
TEST_F(DM_StripRoutingBehaviours, AHardwareInsertOwnsItsOutputUntilAnotherOwnerTakesIt)
{
    DM_MicLineInputStrip& channel = Channel(1);
    const DM_StripType strip = channel.GetStripType();
    gStripLatencyDirty = false;
    gDelayCompDirty = false;
    EXPECT_TRUE(channel.mHWInsertPatch[eSide_Left].RequestSetValue(Output(5)));
    EXPECT_EQ(Owner(Output(5)), User(eOutputUserType_HWInsert, strip, eSide_Left));
    EXPECT_TRUE(gStripLatencyDirty && gDelayCompDirty);

    EXPECT_TRUE(channel.mHWInsertPatch[eSide_Left].RequestSetValue(Output(6)));
    EXPECT_EQ(Owner(Output(5)), DM_OutputUser());
    EXPECT_EQ(Owner(Output(6)), User(eOutputUserType_HWInsert, strip, eSide_Left));

    // The main out of aux 3 takes output 6: the insert lets it go.
    const DM_StripOutputAssignCommand command(Aux(2).GetStripType(), eSide_Left, false, Output(6),
                                              false);
    EXPECT_FALSE(mConsole->mStripOutputAssignCommand.RequestSetValue(command));
    EXPECT_EQ(channel.mHWInsertPatch[eSide_Left].GetValue(), DM_PatchBayIO());
    EXPECT_EQ(Owner(Output(6)),
              User(eOutputUserType_StripOutput, Aux(2).GetStripType(), eSide_Left));
    EXPECT_EQ(TakeReports(), "");
}

// A channel's inputs: only inputs, input B only while stereo; a physical input takes the place of
// the plug-in that fed the strip, which keeps its input.
TEST_F(DM_StripRoutingBehaviours, InputsTakeOnlyInputsAndReplaceTheFeedingPlugIn)
{
    struct Row
    {
        const char* mCase;
        bool mInputB;
        bool mStereo;
        DM_PatchBayIO mRequested;
        bool mStored;
        const char* mReport;
    };
    const Row rows[] = {
        {"input A", false, false, Input(3), true, ""},
        {"an output", false, false, Output(3), false, "inNewValue.IsInput()"},
        {"input B of a mono channel", true, false, Input(4), false,
         "inNewValue.GetType() == ePatchBayType_None"},
        {"none on input B of a mono channel", true, false, DM_PatchBayIO(), true, ""},
        {"input B of a stereo channel", true, true, Input(4), true, ""},
    };
    for (const Row& row : rows)
    {
        DM_MicLineInputStrip& channel = Channel(6);
        channel.mIsStereo.SetValue(row.mStereo);
        DM_Property<DM_PatchBayIO>& input = channel.mInput[row.mInputB ? eSide_Right : eSide_Left];
        input.SetValue(Input(40));
        EXPECT_EQ(input.RequestSetValue(row.mRequested), row.mStored) << row.mCase;
        EXPECT_EQ(input.GetValue(), row.mStored ? row.mRequested : Input(40)) << row.mCase;
        const std::string reports = TakeReports();
        if (*row.mReport != '\0')
            EXPECT_THAT(reports, HasSubstr(row.mReport)) << row.mCase;
        else
            EXPECT_EQ(reports, "") << row.mCase;
    }

    // Fed from rack slot 12: the plug-in keeps its input strip and feed but no longer feeds it.
    DM_MicLineInputStrip& channel = Channel(8);
    DM_EffectPatch feed;
    feed.InitAsStripOutput(Channel(3).GetStripType(), channel.GetStripType(), true);
    Patch(12).SetValue(feed);
    channel.mFXInputSourceRackPos.SetValue(12);
    EXPECT_TRUE(channel.mInput[eSide_Left].RequestSetValue(Input(9)));
    const DM_EffectPatch freed = Patch(12).GetValue();
    EXPECT_EQ(freed.GetInputStripType(), Channel(3).GetStripType());
    EXPECT_EQ(freed.GetInputType(), eEffectsPatchInput_StripFeed);
    EXPECT_TRUE(freed.GetOutputStripType().IsNone());
    EXPECT_EQ(channel.mFXInputSourceRackPos.GetValue(), 0);
}

// A rack slot feeding an input strip replaces both its physical inputs; the targeted strip's
// insert section is worked out again.
TEST_F(DM_StripRoutingBehaviours, AFeedingPlugInReplacesBothInputs)
{
    DM_FXReturnInputStrip& fxReturn = mConsole->mStrips.mFXReturnStrips[2];
    fxReturn.mInput[eSide_Left].SetValue(Input(20));
    fxReturn.mInput[eSide_Right].SetValue(Input(21));
    Target(fxReturn.GetStripType());
    EXPECT_TRUE(fxReturn.mFXInputSourceRackPos.RequestSetValue(6));
    EXPECT_EQ(fxReturn.mInput[eSide_Left].GetValue(), DM_PatchBayIO());
    EXPECT_EQ(fxReturn.mInput[eSide_Right].GetValue(), DM_PatchBayIO());
    EXPECT_TRUE(mConsole->GetAvailabilityRequest().mParts[0]);
    EXPECT_FALSE(fxReturn.mFXInputSourceRackPos.RequestSetValue(6));
}

// The output assignment command: stored whatever it assigned, and always false; refused without
// an output, and for the right side of a mono strip.
TEST_F(DM_StripRoutingBehaviours, TheOutputAssignmentCommandIsKeptAndItsOwnerGetsTheOutput)
{
    DM_Property<DM_StripOutputAssignCommand>& command = mConsole->mStripOutputAssignCommand;
    const DM_StripType group = mConsole->mStrips.mGroupStrips[0].GetStripType();
    const DM_StripType aux = Aux(3).GetStripType();
    struct Row
    {
        const char* mCase;
        DM_StripOutputAssignCommand mCommand;
        bool mStored;
        DM_OutputUser mOwner;
        const char* mReport;
    };
    DM_OutputUser monitorRight;
    monitorRight.InitAsMonitorBus(eSide_Right);
    const Row rows[] = {
        {"a main out",
         {aux, eSide_Left, false, Output(10), false},
         true,
         User(eOutputUserType_StripOutput, aux, eSide_Left),
         ""},
        {"a direct out",
         {group, eSide_Left, true, Output(11), false},
         true,
         User(eOutputUserType_DirectOutput, group, eSide_Left),
         ""},
        {"the monitor bus", {aux, eSide_Right, false, Output(12), true}, true, monitorRight, ""},
        {"the right side of a mono aux",
         {aux, eSide_Right, false, Output(13), false},
         false,
         DM_OutputUser(),
         "inNewValue.IsLeftSide() || gConsole->GetStrip(newStripType).mIsStereo.GetValue()"},
        {"no output",
         {aux, eSide_Left, false, DM_PatchBayIO(), false},
         false,
         DM_OutputUser(),
         "newOutput.GetType() != ePatchBayType_None"},
        {"no strip frees the output",
         {DM_StripType(), eSide_Left, false, Output(10), false},
         true,
         DM_OutputUser(),
         ""},
    };
    for (const Row& row : rows)
    {
        const DM_StripOutputAssignCommand before = command.GetValue();
        EXPECT_FALSE(command.RequestSetValue(row.mCommand)) << row.mCase;
        EXPECT_EQ(command.GetValue(), row.mStored ? row.mCommand : before) << row.mCase;
        if (!row.mCommand.mOutput.IsNone())
        {
            EXPECT_EQ(Owner(row.mCommand.mOutput), row.mOwner) << row.mCase;
        }
        const std::string reports = TakeReports();
        if (*row.mReport != '\0')
            EXPECT_THAT(reports, HasSubstr(row.mReport)) << row.mCase;
        else
            EXPECT_EQ(reports, "") << row.mCase;
    }
    EXPECT_EQ(mConsole->mStrips.mGroupStrips[0].mMasterValues[0].GetValue(), 1);
}

// Both stages' 48 inputs on 48 channels, channel 1 stereo: inputs 1 and 2 go to channel 1, input
// 3 to channel 2's input A, stage 2's first input to the last channel; each channel so patched at
// fader level -1440 on the main left/right bus, and every FX return on that bus. Without stage
// inputs nothing changes.
TEST_F(DM_StripRoutingBehaviours, TheDefaultPatchingGivesTheStageInputsToTheChannelsInOrder)
{
    DM_ApplyDefaultInputPatching(*mConsole);
    EXPECT_FALSE(mConsole->mStrips.mFXReturnStrips[0].mLRBusIsAssigned.GetValue());
    EXPECT_EQ(Channel(0).mInput[eSide_Left].GetValue(), DM_PatchBayIO());

    Kt::Kt_FakePatchBayHardware hardware;
    ASSERT_EQ(DM_PatchBayIO::GetNumberInputsInGroup(ePatchBayType_Stage1), 48);
    ASSERT_EQ(DM_PatchBayIO::GetNumberInputsInGroup(ePatchBayType_Stage2), 48);
    Channel(0).mIsStereo.SetValue(true);
    DM_ApplyDefaultInputPatching(*mConsole);
    const auto stageInput = [](int32_t inStage, int32_t inIndex)
    {
        return DM_PatchBayIO::FromRaw(static_cast<uint16_t>(0x800 | inStage << 8 | inIndex));
    };
    EXPECT_EQ(Channel(0).mInput[eSide_Left].GetValue(), stageInput(1, 0));
    EXPECT_EQ(Channel(0).mInput[eSide_Right].GetValue(), stageInput(1, 1));
    EXPECT_EQ(Channel(1).mInput[eSide_Left].GetValue(), stageInput(1, 2));
    EXPECT_EQ(Channel(1).mInput[eSide_Right].GetValue(), DM_PatchBayIO());
    EXPECT_EQ(Channel(46).mInput[eSide_Left].GetValue(), stageInput(1, 47));
    EXPECT_EQ(Channel(47).mInput[eSide_Left].GetValue(), stageInput(2, 0));
    for (int32_t channel : {0, 1, 47})
    {
        EXPECT_EQ(Channel(channel).mFader.GetValue(), -1440) << channel;
        EXPECT_TRUE(Channel(channel).mLRBusIsAssigned.GetValue()) << channel;
    }
    for (int32_t fxReturn = 0; fxReturn < 8; ++fxReturn)
        EXPECT_TRUE(mConsole->mStrips.mFXReturnStrips[fxReturn].mLRBusIsAssigned.GetValue());
    EXPECT_EQ(TakeReports(), "");
}
} // namespace
