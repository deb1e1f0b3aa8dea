// The snapshot commands run in scripts against a console with its behaviours: recalls by number,
// selection, next and previous, online and with every protection lifted; the list edits and the
// three snapshot pointers; the modes and their operations.
#include "tests/Mixcore/ScriptEngine/Commands/Snapshots/Kt_SnapshotScripts.h"

#include <gmock/gmock.h>

namespace
{
using testing::HasSubstr;
using testing::Not;

// Runs short scripts through Run, then checks the console, the trace that Run returns and the
// script variables read with Variable. Most tests call MakeLevels first, so channel 1's fader
// shows which snapshot came in: -200 is snapshot 2, and 0 is no recall. Console state such as
// preview mode, the disabled flag and the selection carries over from one Run to the next within a
// test, so the order of the runs matters.
class SE_SnapshotCommands : public KtSE::SnapshotScripts
{
};

TEST_F(SE_SnapshotCommands, RecallByNumberMakesItCurrentAndAloneSelected)
{
    MakeLevels(3);
    // Snapshots 1 and 3 are selected beforehand, so that 010 proves the recall drops them and
    // selects 2 alone.
    Run("SelectSnapshot 1 3\nRecallSnapshot 2\n");
    EXPECT_EQ(Fader(1), -200);
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(Selected(), "010");
    EXPECT_EQ(LastRecalled(), 2);

    // Numbers outside the list do nothing and say nothing.
    const std::string trace = Run("RecallSnapshot 0\nRecallSnapshot 4\n");
    // 0 and 4 lie just outside the list of three, so the level of snapshot 2 must still stand.
    EXPECT_EQ(Fader(1), -200);
    EXPECT_THAT(trace, Not(HasSubstr("WARNING")));
}

TEST_F(SE_SnapshotCommands, NextAndPreviousFollowTheLastRecalledNotTheCurrent)
{
    MakeLevels(3);
    // The target moves to 3 after the recall of 1. Next counts from the last recalled, 1 + 1 = 2,
    // and so gives -200.
    Run("RecallSnapshot 1\nSetTargetSnapshot 3\nRecallNextSnapshot\n");
    EXPECT_EQ(Fader(1), -200);
    EXPECT_EQ(LastRecalled(), 2);
    // The first step goes from 2 to 1; the second finds nothing before 1 and stays there.
    Run("RecallPreviousSnapshot\nRecallPreviousSnapshot\n");
    EXPECT_EQ(LastRecalled(), 1);
    EXPECT_EQ(Fader(1), -100);
    // At the other end, next after 3 has nowhere to go, and 3 stays the last recalled.
    Run("RecallSnapshot 3\nRecallNextSnapshot\n");
    EXPECT_EQ(LastRecalled(), 3);
}

TEST_F(SE_SnapshotCommands, ADisabledSnapshotSystemRefusesAllButTheRecallOfEverything)
{
    MakeLevels(2);
    const std::string trace = Run("DisableSnapshotSystem 1\n"
                                  "RecallSnapshot 1\nRecallSelectedSnapshot\nRecallNextSnapshot\n"
                                  "RecallPreviousSnapshot\nRecallSnapshotOnline 1\n");
    EXPECT_EQ(Fader(1), 0);
    size_t warnings = 0;
    // Five recall commands must give five warnings. Searching on from at + 1 finds the next
    // warning rather than the same one again.
    for (size_t at = trace.find("Can't recall snapshots when snapshots are disabled!");
         at != std::string::npos;
         at = trace.find("Can't recall snapshots when snapshots are disabled!", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 5u);

    // The system is still disabled from the run before, yet this recall brings in -200 and leaves
    // the flag set.
    Run("RecallAllSnapshot 2\n");
    EXPECT_EQ(Fader(1), -200);
    EXPECT_TRUE(mConsole->mSnapshotSystemIsDisabled.GetValue());
}

TEST_F(SE_SnapshotCommands, RecallAllLiftsEveryProtectionAndPutsItBack)
{
    MakeLevels(1);
    // Channel 1 safe by the grid, channel 2 by its own flag; the console's plug-in and MIDI
    // recall safes set.
    DM_SnapshotRecallSafe safes = mConsole->mRecallSafe[0].GetValue();
    safes.SetSafe(eRecallSafeDataScope_Fader, DM_StripType(eStripType_Input_MicLine, 0), true);
    mConsole->mRecallSafe[0].SetValue(safes);
    // Channel counts from 0, so this is the strip a script calls channel 3.
    Channel(2).mIsAutoIsolated.SetValue(true);
    mConsole->mPlugInRecallBlocked.SetValue(true);
    mConsole->mMIDIRecallOutputBlocked.SetValue(true);
    // The grid is read back before the recalls, to be compared as a whole once they are done.
    const DM_SnapshotRecallSafe grid = mConsole->mRecallSafe[0].GetValue();

    Run("RecallSnapshot 1\n");
    EXPECT_EQ(Fader(1), 0) << "the grid keeps channel 1";

    Run("RecallAllSnapshot 1\n");
    EXPECT_EQ(Fader(1), -100);
    EXPECT_TRUE(mConsole->mRecallSafe[0].GetValue() == grid);
    EXPECT_FALSE(mConsole->mRecallSafeOn.GetValue()) << "recall safe is on again";
    EXPECT_TRUE(Channel(2).mIsAutoIsolated.GetValue());
    EXPECT_TRUE(mConsole->mPlugInRecallBlocked.GetValue());
    EXPECT_TRUE(mConsole->mMIDIRecallOutputBlocked.GetValue());
    // Neither the selection nor the current snapshot moves.
    EXPECT_EQ(Current(), 1);
}

TEST_F(SE_SnapshotCommands, PreviewRecallsGoOfflineUnlessTheScriptForcesOnline)
{
    MakeLevels(2);
    // In preview the two views part: the recall moves the offline fader to -100 while the online
    // one keeps 0.
    Run("PreviewMode 1\nRecallSnapshot 1\n");
    EXPECT_EQ(OnlineFader(1), 0);
    EXPECT_EQ(Fader(1), -100);

    // Preview is still on from the run before; ForceOnlineChanges is what carries -200 to the
    // online fader.
    Run("ForceOnlineChanges 1\nRecallSnapshot 2\n");
    EXPECT_EQ(OnlineFader(1), -200);
    EXPECT_EQ(DM_PropertyBase::GetPreviewMode(), ePreviewMode_Preview);

    // RecallSnapshotOnline brings -100 to the online fader with preview still on. The mode is then
    // read by command and by built-in variable, which must agree.
    Run("RecallSnapshotOnline 1\nIsInPreviewMode p\nSet q $InPreviewMode\n");
    EXPECT_EQ(OnlineFader(1), -100);
    EXPECT_EQ(Variable("p").AsInteger(), 1);
    EXPECT_EQ(Variable("q").AsInteger(), 1);
    Run("PreviewMode 0\n");
    EXPECT_EQ(DM_PropertyBase::GetPreviewMode(), ePreviewMode_Off);
}

TEST_F(SE_SnapshotCommands, ListEditsTravelAsRecordsTheConsoleMayRefuse)
{
    Run("CreateNewSnapshot\nCreateNewSnapshot\nCreateNewSnapshot\n");
    // Asserted, because the edits below address snapshots by number.
    ASSERT_EQ(mConsole->GetNumberSnapshots(), 3);
    // SelectSnapshot 0 clears the selection first, so exactly one snapshot is duplicated: 3 + 1 =
    // 4.
    Run("SelectSnapshot 0\nSelectSnapshot 1\nDuplicateSelectedSnapshot\n");
    EXPECT_EQ(mConsole->GetNumberSnapshots(), 4);
    Run("SelectSnapshot 0\nSelectSnapshot 4\nSetTargetSnapshot 4\nDeleteSelectedSnapshot\n");
    EXPECT_EQ(mConsole->GetNumberSnapshots(), 3);

    // One past the last moves the selection behind it; two past does nothing.
    MakeLevels(3);
    Run("SelectSnapshot 0\nSelectSnapshot 1\nMoveSnapshot 5\n");
    EXPECT_EQ(Names(), "S1 S2 S3");
    Run("MoveSnapshot 4\n");
    EXPECT_EQ(Names(), "S2 S3 S1");
    // The selection has travelled with S1, now third, so S1 goes back to the front without being
    // selected again.
    Run("MoveSnapshot 1\n");
    EXPECT_EQ(Names(), "S1 S2 S3");
}

TEST_F(SE_SnapshotCommands, SelectionAndTheCurrentSnapshot)
{
    MakeLevels(8);
    // A range that starts at 0 selects nothing, just as 0 alone does, so 0 5 must not pick 1 to 5.
    Run("SelectSnapshot 0\nSetTargetSnapshot 0\nSelectSnapshot 0 5\n");
    EXPECT_EQ(Selected(), "00000000");

    // With no current snapshot, selecting one also makes it current.
    Run("SelectSnapshot 3\n");
    EXPECT_EQ(Current(), 3);
    EXPECT_EQ(Selected(), "00100000");
    // Targeting selects the snapshot (the console's own rule for its current snapshot); a
    // selection then adds to it and the current one stays.
    Run("SetTargetSnapshot 7\nSelectSnapshot 3\nSelectSnapshot 5 6\nSelectSnapshot 4 2\n"
        "SelectSnapshot 2 999\n");
    EXPECT_EQ(Current(), 7);
    // 7 comes from the target, 3, 5 and 6 from the selections. The backward range 4 2 and the
    // range 2 999, which runs past 8, add nothing.
    EXPECT_EQ(Selected(), "00101110");

    std::string walk = "Set v 0\nSet list 0\n";
    // Each step appends the number found to list as a decimal digit: 3, 35, 356, 3567. The fifth
    // step finds none after 7, sets v to 0 and so gives 35670.
    for (int i = 0; i < 5; ++i)
        walk += "GetNextSelectedSnapshot v\nSet list list 10 * v +\n";
    Run(walk + "GetCurrentSnapshot c\nGetTargetSnapshot t\n");
    EXPECT_EQ(Variable("list").AsInteger(), 35670) << "the walk ends at 0";
    EXPECT_EQ(Variable("c").AsInteger(), 7);
    EXPECT_EQ(Variable("t").AsInteger(), 7);

    // The target steps work even while the snapshot system is disabled; the last stays.
    Run("SetTargetSnapshot 8\nDisableSnapshotSystem 1\nTargetNextSnapshot\nGetTargetSnapshot a\n"
        "TargetPreviousSnapshot\nGetTargetSnapshot b\nDisableSnapshotSystem 0\n");
    // 8 is the last snapshot, so next stays on it, and previous then goes to 7.
    EXPECT_EQ(Variable("a").AsInteger(), 8);
    EXPECT_EQ(Variable("b").AsInteger(), 7);
}

TEST_F(SE_SnapshotCommands, NoSelectionLeavesTheWalkAtZero)
{
    MakeLevels(2);
    // Starting from 0 asks for the first selected snapshot; with none selected, v stays 0.
    Run("SelectSnapshot 0\nSet v 0\nGetNextSelectedSnapshot v\n");
    EXPECT_EQ(Variable("v").AsInteger(), 0);
}

TEST_F(SE_SnapshotCommands, EditAndPropagateModesExcludeEachOther)
{
    Run("EditMode \"begin\"\nIsInEditMode e\n");
    EXPECT_EQ(Variable("e").AsInteger(), 0) << "no current snapshot";

    MakeLevels(2);
    // Propagate mode gets in first, so the edit mode asked for afterwards is refused. The capital
    // in Begin makes no difference.
    Run("SetTargetSnapshot 1\nPropagateMode \"Begin\"\nEditMode \"BEGINNING\"\nIsInEditMode e\n"
        "IsInPropagateMode p\n");
    EXPECT_EQ(Variable("e").AsInteger(), 0);
    EXPECT_EQ(Variable("p").AsInteger(), 1);
    // 3 leaves propagate mode, which lets edit mode start; the propagate mode asked for last is
    // then the one refused.
    Run("PropagateMode 3\nEditMode 1\nPropagateMode \"begin\"\nSet e $InEditMode\n"
        "Set p $InPropagateMode\n");
    EXPECT_EQ(Variable("e").AsInteger(), 1);
    EXPECT_EQ(Variable("p").AsInteger(), 0);
    // Edit mode is still on from the run above when the loop starts, and the number 7 ends it.
    for (const char* leave : {"EditMode 7\n", "EditMode \"stop\"\n", "EditMode \"cancel\"\n"})
    {
        Run("EditMode \"beg\"\n");
        Run(leave);
        EXPECT_FALSE(mConsole->mSnapshotEditModeActive.GetValue()) << leave;
    }
}

TEST_F(SE_SnapshotCommands, EditModeAppliesItsChangesAbsolutelyOrRelatively)
{
    MakeLevels(2);
    Run("SetTargetSnapshot 0\nSelectSnapshot 1 2\nEditMode \"begin\"\n");
    // The fader stands at 0 when edit mode begins, so the change is -50. Absolute writes the level
    // itself: snapshot 2 comes back at -50, where a relative change would have given -200 - 50 =
    // -250.
    Channel(0).mFader.RequestSetValue(-50);
    Run("EditMode \"Absolute\"\n");
    EXPECT_FALSE(mConsole->mSnapshotEditModeActive.GetValue());
    Run("RecallSnapshot 2\n");
    EXPECT_EQ(Fader(1), -50);

    // The recall left 2 alone selected, so both are selected again to bring 1 within reach of the
    // change.
    Run("SelectSnapshot 1 2\nEditMode 1\n");
    // The fader goes from -50 to -60, a change of -10. Snapshot 1 already holds -50 from the
    // absolute step, so it ends at -60.
    Channel(0).mFader.RequestSetValue(-60);
    Run("EditMode 3\n");
    Run("RecallSnapshot 1\n");
    EXPECT_EQ(Fader(1), -60) << "1 was at -50 like the reference, -10 relative";
}

TEST_F(SE_SnapshotCommands, TheDisabledSystemFreezesBothModesUntilEnabled)
{
    MakeLevels(1);
    // Snapshot 1 is made current first, so that a missing current snapshot is not what keeps edit
    // mode from starting.
    Run("SetTargetSnapshot 1\nDisableSnapshotSystem 1\nEditMode \"begin\"\nPropagateMode "
        "\"begin\"\n"
        "IsSnapshotSystemDisabled d\nSet d2 $IsSnapshotSystemDisabled\n");
    EXPECT_FALSE(mConsole->mSnapshotEditModeActive.GetValue());
    EXPECT_FALSE(mConsole->mPropagateModeActive.GetValue());
    EXPECT_EQ(Variable("d").AsInteger(), 1);
    EXPECT_EQ(Variable("d2").AsInteger(), 1);
    // Once the system is enabled, the same propagate command starts the mode, and snapshot 1 is
    // still the current one.
    Run("DisableSnapshotSystem 0\nPropagateMode \"begin\"\nIsRecallSafeOn r\nSet r2 "
        "$IsRecallSafeOn\n"
        "Set n $SnapshotCount\nSet c $CurrentSnapshot\n");
    EXPECT_TRUE(mConsole->mPropagateModeActive.GetValue());
    EXPECT_EQ(Variable("r").AsInteger(), 1);
    EXPECT_EQ(Variable("r2").AsInteger(), 1);
    EXPECT_EQ(Variable("n").AsInteger(), 1);
    EXPECT_EQ(Variable("c").AsInteger(), 1);
}
} // namespace
