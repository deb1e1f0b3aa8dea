// Output assignment, a plug-in's block of outputs, and the scan for I/O that the hardware does not
// offer, on a console in its real block without hardware: the front-of-house outputs, and the
// option-card group, are not offered there.
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>

namespace
{
using testing::HasSubstr;

// Packs the group from bit 8 up and the index into the low byte, so the index has to stay below
// 256. Bit 0x800 stays clear, which marks the point as an output.
DM_PatchBayIO Output(EPatchBayType inGroup, int32_t inIndex)
{
    return DM_PatchBayIO::FromRaw(static_cast<uint16_t>(inGroup << 8 | inIndex));
}
// The same packing with bit 0x800 set: equal group and index then name an input, a different point
// from the output.
DM_PatchBayIO Input(EPatchBayType inGroup, int32_t inIndex)
{
    return DM_PatchBayIO::FromRaw(static_cast<uint16_t>(0x800 | inGroup << 8 | inIndex));
}

class DM_Outputs : public Kt::ConsoleInBlock
{
protected:
    DM_GroupMasterStrip& Group(int32_t inIndex) { return mConsole->mStrips.mGroupStrips[inIndex]; }
    // The last argument, true, makes the user a direct output; the tests pass false for a strip's
    // main output, which the group's counts leave out.
    DM_OutputUser DirectOut(DM_StripType inStrip, ESide inSide)
    {
        DM_OutputUser user;
        EXPECT_TRUE(user.InitAsStripOutput(inStrip, inSide, true));
        return user;
    }
    // The result of GetAssignment is dropped: an output that nobody holds comes back as a user of
    // type eOutputUserType_None, which the tests compare against.
    DM_OutputUser UserOf(DM_PatchBayIO inOutput)
    {
        DM_OutputUser user;
        mConsole->mOutputAssignments.GetValue().GetAssignment(inOutput, user);
        return user;
    }
    // The strip's master value for a side serves as the number of outputs that carry its direct
    // output: two left assignments read as 2.
    int32_t DirectOuts(DM_StripType inStrip, ESide inSide)
    {
        return mConsole->mStrips.GetAudioMasterStrip(inStrip)->mMasterValues[inSide].GetValue();
    }
};

TEST_F(DM_Outputs, AnOutputAlreadyAssignedIsFreedFirstAndItsOwnUserChangesNothing)
{
    const DM_StripType group = Group(1).GetStripType();
    const DM_PatchBayIO first = Output(ePatchBayType_FOH, 2);
    const DM_PatchBayIO second = Output(ePatchBayType_FOH, 3);
    const DM_PatchBayIO third = Output(ePatchBayType_FOH, 4);
    EXPECT_TRUE(mConsole->AssignOutput(first, DirectOut(group, eSide_Left)));
    EXPECT_TRUE(mConsole->AssignOutput(second, DirectOut(group, eSide_Left)));
    EXPECT_TRUE(mConsole->AssignOutput(third, DirectOut(group, eSide_Right)));
    EXPECT_EQ(DirectOuts(group, eSide_Left), 2);
    // Assigning the user that the output already has must not count twice: left stays at 2, not 3.
    EXPECT_TRUE(mConsole->AssignOutput(first, DirectOut(group, eSide_Left)));
    EXPECT_EQ(DirectOuts(group, eSide_Left), 2);

    DM_OutputUser auxMain;
    ASSERT_TRUE(auxMain.InitAsStripOutput(Aux(0).GetStripType(), eSide_Left, false));
    // Another user takes the output over, so the group's left count drops from 2 to 1 while the
    // right count keeps its 1.
    EXPECT_TRUE(mConsole->AssignOutput(first, auxMain));
    EXPECT_EQ(UserOf(first), auxMain);
    EXPECT_EQ(DirectOuts(group, eSide_Left), 1);
    EXPECT_EQ(DirectOuts(group, eSide_Right), 1);

    mConsole->FreeOutput(third);
    EXPECT_EQ(DirectOuts(group, eSide_Left), 1);
    EXPECT_EQ(DirectOuts(group, eSide_Right), 0);
    EXPECT_EQ(UserOf(third).GetUserType(), eOutputUserType_None);
    EXPECT_EQ(TakeReports(), "");

    // A count that does not know of the output is reported and stays; the output is freed.
    DM_OutputAssignments assignments = mConsole->mOutputAssignments.GetValue();
    // Writing the property directly goes past AssignOutput, so the right count stays at 0 although
    // the output names the group.
    assignments.SetAssignment(third, DirectOut(group, eSide_Right));
    mConsole->mOutputAssignments.SetValue(assignments);
    mConsole->FreeOutput(third);
    EXPECT_THAT(TakeReports(), HasSubstr("curCount > 0"));
    EXPECT_EQ(DirectOuts(group, eSide_Right), 0);
    EXPECT_EQ(UserOf(third).GetUserType(), eOutputUserType_None);

    // An input point is refused with false and a report, even though its group and index match an
    // output used above.
    EXPECT_FALSE(mConsole->AssignOutput(Input(ePatchBayType_FOH, 2), auxMain));
    EXPECT_THAT(TakeReports(), HasSubstr("inOutput.IsRealOutput()"));
}

TEST_F(DM_Outputs, APlugInTakesAndReleasesItsBlockOfOutputs)
{
    {
        // Held only while the table of types is edited; the block ends before the console is asked
        // to assign anything.
        const DM_EffectTypesLock lock;
        DM_EffectTypesBlock* types = mConsole->GetEffectTypesBlock();
        // The block's size is the type's number of outputs, not its output stem format.
        types->mRecords[2].mNumberOutputs = 4;
        types->mRecords[2].mOutputStemFormat = 2;
        // A type without outputs but with a stem format of 6: if the stem format were used, the
        // request for slot 8 below would not return 0.
        types->mRecords[3].mNumberOutputs = 0;
        types->mRecords[3].mOutputStemFormat = 6;
        types->mCount = 4;
    }
    // Rack positions and type numbers count from 1: position 7 is mRackSlots[6], and type 3 is
    // mRecords[2], the one with four outputs.
    mConsole->mRackSlots[6].mEffectType.SetValue(3);
    const DM_PatchBayIO base = Output(ePatchBayType_FOH, 9);
    // The result is 1 for the whole block, not the 4 outputs it takes.
    EXPECT_EQ(mConsole->SetPlugInOutputsAssigned(true, 7, base), 1);
    for (int32_t i = 0; i < 4; ++i)
    {
        // Indexes 9 to 12 carry plug-in outputs 1 to 4, since the plug-in's outputs are numbered
        // from 1.
        const DM_OutputUser user = UserOf(Output(ePatchBayType_FOH, 9 + i));
        EXPECT_EQ(user.GetUserType(), eOutputUserType_PlugInOutput) << i;
        EXPECT_EQ(user.GetPlugInRackPos(), 7) << i;
        EXPECT_EQ(user.GetPlugInOutput(), i + 1) << i;
    }
    // Index 13 is the first past the block, 9 + 4.
    EXPECT_EQ(UserOf(Output(ePatchBayType_FOH, 13)).GetUserType(), eOutputUserType_None);
    EXPECT_EQ(mConsole->SetPlugInOutputsAssigned(false, 7, base), 1);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(UserOf(Output(ePatchBayType_FOH, 9 + i)).GetUserType(), eOutputUserType_None);
    EXPECT_EQ(TakeReports(), "");

    // An output in the block that another user holds stays with it.
    DM_OutputUser auxMain;
    ASSERT_TRUE(auxMain.InitAsStripOutput(Aux(0).GetStripType(), eSide_Left, false));
    ASSERT_TRUE(mConsole->AssignOutput(Output(ePatchBayType_FOH, 11), auxMain));
    mConsole->SetPlugInOutputsAssigned(true, 7, base);
    EXPECT_THAT(TakeReports(), HasSubstr("!isAssigned"));
    EXPECT_EQ(UserOf(Output(ePatchBayType_FOH, 11)), auxMain);
    // The taken output does not shift the numbering or end the assignment: index 12 still gets
    // plug-in output 4, and number 3 is simply left out.
    EXPECT_EQ(UserOf(Output(ePatchBayType_FOH, 12)).GetPlugInOutput(), 4);

    mConsole->mRackSlots[7].mEffectType.SetValue(4);
    // Slot 8 holds a type with no outputs and slot 9 was given no type; both yield 0, and the
    // report on the type number belongs to slot 9.
    EXPECT_EQ(mConsole->SetPlugInOutputsAssigned(true, 8, base), 0);
    EXPECT_EQ(mConsole->SetPlugInOutputsAssigned(true, 9, base), 0);
    EXPECT_THAT(TakeReports(), HasSubstr("effectTypeNum > 0"));
}

TEST_F(DM_Outputs, UnavailableIOIsCountedWithoutChangeAndRemovedOnRequest)
{
    DM_MicLineInputStrip& channel = Channel(0);
    channel.mInput[eSide_Left].SetValue(Input(ePatchBayType_FOH, 1));
    // The right input of a mono strip does not count, in the console or in a snapshot.
    Channel(1).mInput[eSide_Right].SetValue(Input(ePatchBayType_FOH, 9));
    Aux(0).mHWInsertPatch[eSide_Left].SetValue(Output(ePatchBayType_FOHMisc, 60));
    DM_OutputUser auxMain;
    ASSERT_TRUE(auxMain.InitAsStripOutput(Aux(0).GetStripType(), eSide_Left, false));
    DM_OutputAssignments assignments;
    assignments.SetAssignment(Output(ePatchBayType_FOH, 2), auxMain);
    mConsole->mOutputAssignments.SetValue(assignments);
    {
        DM_SnapshotsLock lock;
        DM_SnapshotList& list = *mConsole->GetSnapshotList();
        // List index 1 is the snapshot that GetSnapshotRecord(2) returns below, as records are
        // numbered from 1.
        list.Resize(2);
        list[1].GetStripData().mInputStripInputData[1].mRight = Input(ePatchBayType_FOH, 9);
        list[1].GetOutputAssignments()->SetAssignment(Output(ePatchBayType_Assignables, 0),
                                                      auxMain);
    }
    // Checks the premise first: if one of these points were available, the scan would rightly pass
    // over it and the expected mask would be wrong.
    for (DM_PatchBayIO patch : {Input(ePatchBayType_FOH, 1), Output(ePatchBayType_FOHMisc, 60),
                                Output(ePatchBayType_Assignables, 0)})
        ASSERT_FALSE(patch.IsAvailable()) << patch.GetRaw();

    // A mask of kinds, 49 in all, not a number of uses: the four unavailable uses set up above
    // give three bits.
    const uint32_t counted = 1 | 32 | 16;
    const uint32_t changes = mConsole->mChangeCounter;
    EXPECT_EQ(mConsole->ClearUnavailableIO(false), counted);
    EXPECT_EQ(channel.mInput[eSide_Left].GetValue(), Input(ePatchBayType_FOH, 1));
    EXPECT_EQ(UserOf(Output(ePatchBayType_FOH, 2)), auxMain);
    EXPECT_EQ(mConsole->mChangeCounter, changes);

    // Removing returns the same mask as counting, so it tells what was found before the change.
    EXPECT_EQ(mConsole->ClearUnavailableIO(true), counted);
    EXPECT_TRUE(channel.mInput[eSide_Left].GetValue().IsNone());
    EXPECT_TRUE(Aux(0).mHWInsertPatch[eSide_Left].GetValue().IsNone());
    EXPECT_EQ(UserOf(Output(ePatchBayType_FOH, 2)).GetUserType(), eOutputUserType_None);
    DM_OutputUser stored;
    EXPECT_FALSE(mConsole->GetSnapshotRecord(2)->GetOutputAssignments()->GetAssignment(
        Output(ePatchBayType_Assignables, 0), stored));
    // The mono strip's right input was not counted, so removal leaves it in the snapshot as well.
    EXPECT_EQ(mConsole->GetSnapshotRecord(2)->GetStripData().mInputStripInputData[1].mRight,
              Input(ePatchBayType_FOH, 9));
    // One removal raises the counter once, however many places it cleared.
    EXPECT_EQ(mConsole->mChangeCounter, changes + 1);
    EXPECT_EQ(mConsole->ClearUnavailableIO(false), 0u);
}

TEST_F(DM_Outputs, PlugInsInSlotsTheRackDoesNotOfferAreCountedAndEmptiedOnRequest)
{
    CME_HWEnvironment environment = mConsole->mCurrentHWEnvironment.GetValue();
    environment.mMainRackType = 2; // ten usable slots in each rack of 25
    mConsole->mCurrentHWEnvironment.SetValue(environment);
    // Slot 1 is within the first ten. Slot 11 is the first beyond them, and slot 37 is the twelfth
    // of the second rack, which starts at 26 and offers 26 to 35.
    for (int32_t slot : {1, 11, 37})
        mConsole->mRackSlots[slot - 1].mEffectType.SetValue(5);
    EXPECT_EQ(mConsole->CountUnavailableRackEffects(false), 2);
    EXPECT_EQ(mConsole->mRackSlots[10].mEffectType.GetValue(), 5);
    EXPECT_EQ(mConsole->CountUnavailableRackEffects(true), 2);
    EXPECT_EQ(mConsole->mRackSlots[10].mEffectType.GetValue(), 0);
    EXPECT_EQ(mConsole->mRackSlots[36].mEffectType.GetValue(), 0);
    // The usable slot keeps its plug-in when the others are emptied.
    EXPECT_EQ(mConsole->mRackSlots[0].mEffectType.GetValue(), 5);
}
} // namespace
