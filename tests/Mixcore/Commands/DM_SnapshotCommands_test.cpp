// The snapshot command records that the data model's command handler carries out: the refusals of
// the snapshot domain and the MIDI list with the Snapshots page's rows.
#include "Mixcore/Commands/DM_CommandHandlers.h"
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <gmock/gmock.h>

namespace
{
using testing::HasSubstr;

class DM_SnapshotCommands : public Kt::SnapshotConsole
{
protected:
    void SetUp() override
    {
        Kt::SnapshotConsole::SetUp();
        DM_InstallCommandHandlers(*mConsole);
    }
    void Command(int32_t inDomain, int32_t inCommand, int32_t inA1 = 0, int32_t inA2 = 0,
                 int32_t inA3 = 0)
    {
        DM_Command record;
        record.mDomain = inDomain;
        record.mCommand = inCommand;
        record.mArguments[0] = inA1;
        record.mArguments[1] = inA2;
        record.mArguments[2] = inA3;
        mConsole->mCommanders[0].RequestSetValue(record);
    }
    static int32_t Packed(int32_t inNote)
    {
        DM_MIDIMsg message;
        message.Set(eMIDIMsgKind_NoteOn, 0, inNote, 90);
        return static_cast<int32_t>(message.GetPackedData());
    }
    std::string Rows() const
    {
        std::string rows;
        for (const DM_Property<bool>& row : mConsole->mMIDIRowsSelected)
            rows += row.GetValue() ? '1' : '0';
        return rows.substr(0, 4);
    }
};

TEST_F(DM_SnapshotCommands, CommandsOnMissingOrLockedSnapshotsAreRefusedAndTheListIsTold)
{
    MakeSnapshots("10", "01");
    Command(5, 40, 2, 90000);
    EXPECT_EQ(Snapshot(2).GetTempo(), cDefaultSnapshotTempo);
    EXPECT_EQ(ListNotifications(), 1);
    Command(5, 40, 7, 90000);
    EXPECT_THAT(TakeReports(), HasSubstr("'snapshot'"));
    // Without a current snapshot the edits of the selection are refused.
    Command(5, 41, 90000);
    EXPECT_EQ(Snapshot(1).GetTempo(), cDefaultSnapshotTempo);
    EXPECT_EQ(ListNotifications(), 3);
    Command(5, 45);
    EXPECT_THAT(TakeReports(), HasSubstr("'command >= 0 && command <= kLastSnapshotCommand'"));

    // The disabled snapshot system does nothing but step the current snapshot.
    mConsole->mSnapshotSystemIsDisabled.SetValue(true);
    Command(5, 37, 1, 2, 1);
    EXPECT_EQ(Selected(), "10");
    Command(5, 8);
    EXPECT_EQ(mConsole->mCurrentSnapshot.GetValue().mValue, 1);
}

TEST_F(DM_SnapshotCommands, TheMIDIListRowsFollowAddsAndDeletes)
{
    MakeSnapshots("0");
    Command(6, 0, 1, Packed(60));
    Command(6, 0, 1, Packed(61));
    Command(6, 0, 1, Packed(62));
    EXPECT_EQ(Snapshot(1).GetNumberMIDIMsgs(), 3u);
    EXPECT_EQ(Rows(), "0010");
    EXPECT_EQ(mConsole->mSelectedMIDIRow.GetValue(), 2);

    mConsole->mMIDIRowsSelected[0].SetValue(true);
    Command(6, 2, 1);
    ASSERT_EQ(Snapshot(1).GetNumberMIDIMsgs(), 1u);
    DM_MIDIMsg left;
    Snapshot(1).GetNthMIDIMsg(1, left);
    EXPECT_EQ(static_cast<int32_t>(left.GetPackedData()), Packed(61));
    EXPECT_EQ(Rows(), "0000");
    EXPECT_EQ(mConsole->mSelectedMIDIRow.GetValue(), -1);

    Command(6, 3, 1, 1, Packed(64));
    Snapshot(1).GetNthMIDIMsg(1, left);
    EXPECT_EQ(static_cast<int32_t>(left.GetPackedData()), Packed(64));

    Snapshot(1).SetIsLocked(true);
    Command(6, 0, 1, Packed(70));
    EXPECT_EQ(Snapshot(1).GetNumberMIDIMsgs(), 1u);
    Command(6, 0, 4, Packed(70));
    EXPECT_THAT(TakeReports(), HasSubstr("'snapshot != 0'"));
}
} // namespace
