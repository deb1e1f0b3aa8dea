// The script's own stores, the snapshot attributes, the scopes and recall safe, run in scripts
// against a console with its behaviours.
#include "tests/Mixcore/ScriptEngine/Commands/Snapshots/Kt_SnapshotScripts.h"

#include <gmock/gmock.h>

namespace
{
using testing::HasSubstr;
using testing::Not;

// Covers the records a script keeps outside the console's list, and the attributes, scopes and
// recall safes it edits. A backup made in one run is there in the next, except that a script
// containing BackupSnapshotList starts with an empty store; a named state is gone after its run.
// Some tests change the console by script and read its records, others set a recall safe grid
// directly and ask scripts about it. The helpers turn script numbers, which count from 1, into
// console strips and comparable text.
class SE_SnapshotStoreCommands : public KtSE::SnapshotScripts
{
protected:
    // The fields are joined without leading zeros, so two minutes past one reads 1:2:0:0.
    std::string TimeCodeOf(int32_t inNumber)
    {
        const DM_TimeCode code = mConsole->GetSnapshotRecord(inNumber)->GetTimeCode();
        return std::to_string(code.GetField(eTimeCodeField_Hours)) + ":" +
               std::to_string(code.GetField(eTimeCodeField_Minutes)) + ":" +
               std::to_string(code.GetField(eTimeCodeField_Seconds)) + ":" +
               std::to_string(code.GetField(eTimeCodeField_Frames));
    }
    // Reads the grid alone; a strip's own mIsAutoIsolated flag does not show here.
    bool Safe(int32_t inScope, DM_StripType inStrip)
    {
        return mConsole->mRecallSafe[0].GetValue().IsSafe(inScope, inStrip);
    }
    // Turns a script's channel number into the strip's index, which counts from 0.
    static DM_StripType Ch(int32_t inNumber)
    {
        return DM_StripType(eStripType_Input_MicLine, inNumber - 1);
    }
};

TEST_F(SE_SnapshotStoreCommands, BackupsGrowWithEmptyRecordsAndRestoreGrowsTheList)
{
    MakeLevels(10);
    // The second number of BackupSnapshot is the place in the backup store, so a single copy to 10
    // makes ten records. The final 0 of the Get commands selects that store instead of the
    // console's list, where snapshot 5 would be called S5.
    Run("BackupSnapshot 2 10\nGetSnapshotCount b 0\nGetSnapshotName 10 n 0\nGetSnapshotName 5 e "
        "0\n");
    EXPECT_EQ(Variable("b").AsInteger(), 10);
    EXPECT_EQ(Variable("n").AsString(), "S2");
    EXPECT_EQ(Variable("e").AsString(), "") << "the records in between are empty";

    // The store grows to 20 first; restoring record 20 then stretches the console's list from 10
    // to 20.
    Run("BackupSnapshot 7 20\nRestoreSnapshot 20\n");
    ASSERT_EQ(mConsole->GetNumberSnapshots(), 20);
    EXPECT_STREQ(mConsole->GetSnapshotRecord(20)->GetName().c_str(), "S7");

    // The backup's channel level comes back with the record.
    Run("RecallSnapshot 20\n");
    // Snapshot 7 was made with the fader at -700 and kept that level through both copies.
    EXPECT_EQ(Fader(1), -700);
}

TEST_F(SE_SnapshotStoreCommands, AScriptWithTheWholeBackupStartsWithoutOne)
{
    MakeLevels(2);
    Run("BackupSnapshot 1\n");
    Run("GetSnapshotCount kept 0\n");
    EXPECT_EQ(Variable("kept").AsInteger(), 1) << "no reset without BackupSnapshotList";
    // The store is emptied before the first line runs, not when BackupSnapshotList is reached:
    // before already reads 0, and after then reads 2 for the whole list.
    Run("GetSnapshotCount before 0\nBackupSnapshotList\nGetSnapshotCount after 0\n");
    EXPECT_EQ(Variable("before").AsInteger(), 0);
    EXPECT_EQ(Variable("after").AsInteger(), 2);
}

TEST_F(SE_SnapshotStoreCommands, BackupRecallsLeaveThePointersAndRespectTheDisabledSystem)
{
    MakeLevels(3);
    // The console's snapshot 1 is recalled first, so that pointers at 1 and a fader at -300 tell
    // the two recalls apart.
    Run("BackupSnapshotList\nSetTargetSnapshot 1\nRecallSnapshot 1\nRecallBackupSnapshot 3\n");
    EXPECT_EQ(Fader(1), -300);
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(LastRecalled(), 1);

    // The first recall is refused with the warning and the second gets through, so the fader moves
    // from -300 to -200.
    const std::string trace = Run("BackupSnapshotList\nDisableSnapshotSystem 1\n"
                                  "RecallBackupSnapshot 2\nRecallAllBackupSnapshot 2\n");
    EXPECT_THAT(trace, HasSubstr("Can't recall snapshots when snapshots are disabled!"));
    EXPECT_EQ(Fader(1), -200);
    EXPECT_TRUE(mConsole->mSnapshotSystemIsDisabled.GetValue());
}

TEST_F(SE_SnapshotStoreCommands, StatesAreKeptByLowerCaseNameForOneRun)
{
    Channel(0).mFader.SetValue(-40);
    Channel(1).mIsMuted.SetValue(true);
    Channel(2).mIsAutoIsolated.SetValue(true);
    // The script changes all three strips between storing as Before and recalling as BEFORE, so
    // restored values prove that the case of the name does not matter. Channel 3 started at 0, was
    // moved to -20 and must return to 0 despite its safe flag.
    Run("StoreState \"Before\"\n"
        "SetStripControl \"ch\" 1 \"Fader\" 0\nSetStripControl \"ch\" 2 \"Mute\" 0\n"
        "SetStripControl \"ch\" 3 \"Fader\" -20\n"
        "RecallState \"BEFORE\"\n");
    EXPECT_EQ(Fader(1), -40);
    EXPECT_TRUE(Channel(1).mIsMuted.GetValue());
    EXPECT_EQ(Fader(3), 0) << "a safe strip is recalled too";
    EXPECT_TRUE(Channel(2).mIsAutoIsolated.GetValue());

    // A new run begins without the states of the last one, so the name now gives the message.
    const std::string trace = Run("RecallState \"before\"\n");
    EXPECT_THAT(trace, HasSubstr("No state called \"before\" is available."));
}

TEST_F(SE_SnapshotStoreCommands, TimeCodesCarryWrapAndStepOverDroppedFrames)
{
    MakeLevels(4);
    struct Case
    {
        // Goes into mMTCFrameRate as it is: 0 counts 24 frames a second, 1 counts 25 and 2 is drop
        // frame.
        int32_t mRate;
        // The snapshot number, then hours, minutes, seconds and frames; those left out count as 0.
        const char* mArguments;
        const char* mExpected;
    };
    // In the first row 30 - 25 = 5 frames are left and 3 + 1 = 4 seconds. In the second, 50 is
    // twice 24 plus 2, so 2 frames and 5 seconds. In the last, frame 30 after second 59 would open
    // minute 1 at frame 0, but drop frame counting leaves out 0 and 1 there, hence frame 2.
    const Case cases[] = {
        {1, "4 1 2 3 30", "1:2:4:5"}, // 25 fps: 30 frames carry one second
        {0, "4 1 2 3 50", "1:2:5:2"}, // 24 fps: two seconds carry
        {1, "4 25", "1:0:0:0"},       // 90,000 s wrap to 3,600 s
        {1, "4", "0:0:0:0"},
        {1, "4 0 0 0 -3", "23:59:59:22"}, // frames step back through midnight
        {2, "4 0 0 59 30", "0:1:0:2"},    // drop frame steps over frames 0 and 1
    };
    for (const Case& c : cases)
    {
        // The rate is set before the script runs, since the carry depends on it.
        mConsole->mMTCFrameRate.SetValue(c.mRate);
        Run(std::string("SetSnapshotTimeCode ") + c.mArguments + "\n");
        EXPECT_EQ(TimeCodeOf(4), c.mExpected) << c.mArguments;
    }
    // The last case left 0:1:0:2 in snapshot 4, and a script may ask for fewer than the four
    // fields. Snapshot 9 is past the end of the list, so its variable reads as empty text.
    Run("GetSnapshotTimeCode 4 h m\nGetSnapshotTimeCode 9 untouched\n");
    EXPECT_EQ(Variable("h").AsInteger(), 0);
    EXPECT_EQ(Variable("m").AsInteger(), 1);
    EXPECT_EQ(Variable("untouched").AsString(), "");
}

TEST_F(SE_SnapshotStoreCommands, NamesAndCommentsGoThroughTheConsolesRecords)
{
    MakeLevels(3);
    {
        // The inner block gives this lock back before the script runs.
        const DM_SnapshotsLock lock;
        mConsole->GetSnapshotRecordForEdit(2)->SetIsLocked(true);
    }
    Run("SetSnapshotName 2 \"Locked\"\nSetSnapshotName 3 \"A name longer than thirty-one "
        "letters\"\n"
        "SetSnapshotComment 1 \"soft\"\nGetSnapshotComment 1 c\nGetSnapshotComment 7 d\n"
        "SetSnapshotName 9 \"nowhere\"\n");
    EXPECT_STREQ(mConsole->GetSnapshotRecord(2)->GetName().c_str(), "S2") << "a locked snapshot";
    // The name given has 37 characters, of which the record keeps 31.
    EXPECT_EQ(std::string(mConsole->GetSnapshotRecord(3)->GetName().c_str()).size(), 31u);
    EXPECT_EQ(Variable("c").AsString(), "soft");
    EXPECT_EQ(Variable("d").AsString(), "");
    EXPECT_TRUE(mConsole->HasHistoryComments());

    // The name is left out, so the command finds nothing on the stack and the trace says so.
    const std::string trace = Run("SetSnapshotName 1\n");
    EXPECT_THAT(trace, HasSubstr("The stack is empty!"));
}

TEST_F(SE_SnapshotStoreCommands, ScopeTypeLoopVariableDrivesTheFlagAndComesBack)
{
    MakeLevels(1);
    // s serves as the loop variable: it takes each data type number in turn while the quoted
    // expression is evaluated, so types 0 to 9 go in and the others stay out. It holds a text
    // beforehand to show that its old value returns.
    Run("SetTargetSnapshot 1\nScopeType \"none\"\nSet s \"all\"\nScopeType 's < 10' s\n");
    const DM_SnapshotDataTypeScope scope = mConsole->mEditedDataTypeScope.GetValue();
    for (uint32_t bit = 0; bit < eSnapshotDataType_TotalNumber; ++bit)
        EXPECT_EQ(scope.Get(bit), bit < 10) << bit;
    EXPECT_EQ(Variable("s").AsString(), "all");
    EXPECT_EQ(mConsole->GetSnapshotRecord(1)->GetDataTypeScope()->Get(9), true)
        << "the selected snapshot takes the change too";
}

TEST_F(SE_SnapshotStoreCommands, ScopeStripAddsOneStripAndSkipsOnlyTheKindOutOfRange)
{
    MakeLevels(1);
    // The scope is emptied first. Naming 5 does not push out 2, so both are in, and 3 stays out.
    Run("SetTargetSnapshot 1\nScopeStrip \"none\"\nScopeStrip \"ch\" 2\nScopeStrip \"ch\" 5\n");
    const DM_SnapshotStripScope strips = mConsole->mEditedStripScope.GetValue();
    EXPECT_TRUE(strips.IsStripInScope(Ch(2)));
    EXPECT_TRUE(strips.IsStripInScope(Ch(5)));
    EXPECT_FALSE(strips.IsStripInScope(Ch(3)));

    Run("ScopeStrip \"all\"\n");
    // The final 0 takes strips out. The word inputs covers more than one kind: channel 12 exists
    // and leaves the scope, while the FX returns end at 8, so they are passed over with a warning
    // and stay in.
    const std::string trace = Run("ScopeStrip \"inputs\" 12 0\n");
    EXPECT_THAT(trace, HasSubstr("Strip number out of range: 12 [0-8]"));
    EXPECT_FALSE(mConsole->mEditedStripScope.GetValue().IsStripInScope(Ch(12)));
    EXPECT_TRUE(mConsole->mEditedStripScope.GetValue().IsStripInScope(
        DM_StripType(eStripType_Input_FXReturn, 7)));
}

TEST_F(SE_SnapshotStoreCommands, SetRecallSafeEvaluatesItsFlagPerStrip)
{
    // The number variable walks the channels; even ones become safe.
    Run("Set n 0\nSetRecallSafe \"ch\" n \"Mute\" 'n % 2 == 0'\n");
    EXPECT_FALSE(Safe(eRecallSafeDataScope_Mute, Ch(1)));
    EXPECT_TRUE(Safe(eRecallSafeDataScope_Mute, Ch(2)));
    EXPECT_TRUE(Safe(eRecallSafeDataScope_Mute, Ch(48)));
    EXPECT_EQ(Variable("n").AsInteger(), 0);

    // A scope that does not exist for a kind passes it silently: the sends scope is the aux
    // masters'.
    const std::string trace = Run("SetRecallSafe \"all\" 0 \"ChSends\" 1\n");
    EXPECT_THAT(trace, Not(HasSubstr("WARNING")));
    EXPECT_TRUE(Safe(eRecallSafeDataScope_ChSends, DM_StripType(eStripType_Output_Aux, 3)));
    EXPECT_FALSE(Safe(eRecallSafeDataScope_ChSends, Ch(1)));
}

TEST_F(SE_SnapshotStoreCommands, ControlRecallSafeFindsTheScopeOfAControl)
{
    struct Case
    {
        const char* mControl;
        int32_t mScope;
    };
    // One control per row of the tables, by its script name.
    const Case cases[] = {
        {"Fader", eRecallSafeDataScope_Fader},     {"Mute", eRecallSafeDataScope_Mute},
        {"DelayTime", eRecallSafeDataScope_Delay}, {"HPFIn", eRecallSafeDataScope_HPF},
        {"name", eRecallSafeDataScope_Name},
    };
    for (const Case& c : cases)
    {
        Run("SetRecallSafe \"all\" 0 \"all\" 0\n");
        // A fresh grid with one scope set for channel 1 replaces the console's, so v depends on
        // the control being matched to that scope, and w shows that channel 2 is not affected.
        DM_SnapshotRecallSafe safes;
        safes.SetSafe(c.mScope, Ch(1), true);
        mConsole->mRecallSafe[0].SetValue(safes);
        Run(std::string("GetControlRecallSafe \"ch\" 1 \"") + c.mControl + "\" v\n" +
            "GetControlRecallSafe \"ch\" 2 \"" + c.mControl + "\" w\n");
        EXPECT_EQ(Variable("v").AsInteger(), 1) << c.mControl;
        EXPECT_EQ(Variable("w").AsInteger(), 0) << c.mControl;
    }
    // A strip's own safe flag keeps every control.
    Channel(2).mIsAutoIsolated.SetValue(true);
    // The grid now holds only the name scope of channel 1, so the 1 read for channel 3's fader
    // comes from its own flag.
    Run("GetControlRecallSafe \"ch\" 3 \"Fader\" f\n");
    EXPECT_EQ(Variable("f").AsInteger(), 1);
}

TEST_F(SE_SnapshotStoreCommands, AnInputsAuxSendIsKeptByItsAuxKindOrTheAuxMaster)
{
    // Aux 1 is made a monitor aux first, because its kind decides which scope guards the send.
    DM_AuxIsMonitorNotFX(*mConsole, 0).SetValue(true);
    DM_SnapshotRecallSafe safes;
    mConsole->mRecallSafe[0].SetValue(safes);
    Run("GetControlRecallSafe \"ch\" 1 \"Aux1\" a\n");
    EXPECT_EQ(Variable("a").AsInteger(), 0);

    // This entry keeps the send of channel 1 alone; channel 2 still reads 0.
    safes.SetSafe(eRecallSafeDataScope_AuxMon, Ch(1), true);
    mConsole->mRecallSafe[0].SetValue(safes);
    Run("GetControlRecallSafe \"ch\" 1 \"Aux1\" a\nGetControlRecallSafe \"ch\" 2 "
        "\"Aux1\" b\n");
    EXPECT_EQ(Variable("a").AsInteger(), 1);
    EXPECT_EQ(Variable("b").AsInteger(), 0);

    // Starting from an empty grid drops the AuxMon entry, so the answer for channel 2 rests on the
    // aux master, whose index 0 is aux 1.
    safes = DM_SnapshotRecallSafe();
    safes.SetSafe(eRecallSafeDataScope_ChSends, DM_StripType(eStripType_Output_Aux, 0), true);
    mConsole->mRecallSafe[0].SetValue(safes);
    Run("GetControlRecallSafe \"ch\" 2 \"Aux1\" b\n");
    EXPECT_EQ(Variable("b").AsInteger(), 1) << "the aux master's sends scope";
}
} // namespace
