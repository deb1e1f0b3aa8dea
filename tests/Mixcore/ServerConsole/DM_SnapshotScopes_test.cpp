// The current snapshot, snapshot locks, scopes and MIDI lists on the server console.
#include "Mixcore/ServerConsole/DM_SnapshotPositionKeeper.h"
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <gmock/gmock.h>

namespace
{
using testing::HasSubstr;

// Ties the current snapshot, the selection and the edited scopes together through the console's
// calls. SetCurrentSnapshot makes a snapshot current, selects it and copies its scopes into
// mEditedDataTypeScope and mEditedStripScope; later edits of the current snapshot's scopes show up
// there too, while the propagate mode stops the copying. Each test builds its list with
// MakeSnapshots, whose first string marks the selected snapshots and whose second the locked ones,
// a digit per snapshot from number 1. The expected selections, serials and counters follow from
// those digits.
class DM_SnapshotScopes : public Kt::SnapshotConsole
{
protected:
    int32_t Current() const { return mConsole->mCurrentSnapshot.GetValue().mValue; }
    static DM_MIDIMsg NoteOn(int32_t inNote)
    {
        DM_MIDIMsg message;
        message.Set(eMIDIMsgKind_NoteOn, 0, inNote, 100);
        return message;
    }
};

TEST_F(DM_SnapshotScopes, TheCurrentSnapshotIsSelectedAndLendsItsScopes)
{
    MakeSnapshots("0110");
    // Snapshot 3 gets scopes of its own first, so that the edited scopes can match it only by
    // having been copied from it.
    Snapshot(3).SetDataTypeScopeAll(true);
    Snapshot(3).GetStripScope()->SetStripInScope(DM_StripType(eStripType_Input_MicLine, 4), false);
    EXPECT_TRUE(mConsole->SetCurrentSnapshot(3, false));
    EXPECT_EQ(Current(), 3);
    EXPECT_EQ(Selected(), "0010");
    EXPECT_EQ(Range(), (DM_Range{3, 3}));
    EXPECT_EQ(mConsole->mEditedDataTypeScope.GetValue(), *Snapshot(3).GetDataTypeScope());
    EXPECT_EQ(mConsole->mEditedStripScope.GetValue(), *Snapshot(3).GetStripScope());

    // Keeping the selection adds to it.
    EXPECT_TRUE(mConsole->SetCurrentSnapshot(1, true));
    EXPECT_EQ(Selected(), "1010");

    // None, or a number beyond the list: no current snapshot and empty scopes.
    for (int32_t number : {0, 5})
    {
        EXPECT_FALSE(mConsole->SetCurrentSnapshot(number, true));
        EXPECT_EQ(Current(), 0);
        EXPECT_EQ(mConsole->mEditedDataTypeScope.GetValue(), DM_SnapshotDataTypeScope(false));
        EXPECT_EQ(mConsole->mEditedStripScope.GetValue(), DM_SnapshotStripScope(false));
    }
}

// The result is false although snapshot 2 does become current: here, as for a number outside the
// list, no scopes are taken from a snapshot. Without a current snapshot the edited scope is not
// emptied either, as it would be outside this mode.
TEST_F(DM_SnapshotScopes, ThePropagateModeKeepsItsOwnScopes)
{
    MakeSnapshots("000");
    mConsole->mPropagateModeActive.SetValue(true);
    // Setting the mode's property alone does not load its scope, so the test puts the console in
    // the state the mode works in.
    mConsole->mEditedDataTypeScope.SetValue(mConsole->mPropagateDataTypeScope);
    EXPECT_FALSE(mConsole->SetCurrentSnapshot(2, false));
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(mConsole->mEditedDataTypeScope.GetValue(), mConsole->mPropagateDataTypeScope);
    EXPECT_FALSE(mConsole->SetCurrentSnapshot(0, false));
    EXPECT_EQ(mConsole->mEditedDataTypeScope.GetValue(), mConsole->mPropagateDataTypeScope);
}

TEST_F(DM_SnapshotScopes, SteppingStaysInsideTheList)
{
    MakeSnapshots("000");
    mConsole->SetCurrentSnapshot(1, false);
    // A step off the start of the list must not count as a change, so the counter is compared as
    // well as the number.
    const uint32_t counter = mConsole->mChangeCounter;
    EXPECT_FALSE(mConsole->StepCurrentSnapshot(false, false));
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(mConsole->mChangeCounter, counter);
    mConsole->StepCurrentSnapshot(true, false);
    EXPECT_EQ(Current(), 2);
    // The second argument steps from the last recalled snapshot instead of the current one. From 3
    // a step forward would reach 4 and is refused, though the current snapshot 2 has a successor;
    // the step back from 3 gives 2, where one from the current snapshot would give 1.
    mConsole->mLastRecalledSnapshotNumber.SetValue(3);
    EXPECT_FALSE(mConsole->StepCurrentSnapshot(true, true));
    mConsole->StepCurrentSnapshot(false, true);
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(Selected(), "010");
}

TEST_F(DM_SnapshotScopes, LockingTheSelectionStampsOnlyWhatChanged)
{
    MakeSnapshots("0111", "0100");
    const uint32_t serial1 = Snapshot(1).GetChangeSerial();
    const uint32_t serial2 = Snapshot(2).GetChangeSerial();
    const uint32_t serial3 = Snapshot(3).GetChangeSerial();
    DM_ConfirmedCommand pending;
    pending.mID = 5;
    mConsole->mConfirmedCommand.SetValue(pending);
    // Number 0 stands for the selection, here 2 to 4. Snapshot 1 is not selected and 2 is locked
    // already, so both keep their serials; 3 and 4 are locked with a single list notification for
    // the whole edit, and the pending command is dropped.
    EXPECT_TRUE(mConsole->SetSnapshotLocked(0, true));
    EXPECT_FALSE(Snapshot(1).IsLocked());
    EXPECT_TRUE(Snapshot(3).IsLocked());
    EXPECT_TRUE(Snapshot(4).IsLocked());
    EXPECT_EQ(Snapshot(1).GetChangeSerial(), serial1);
    EXPECT_EQ(Snapshot(2).GetChangeSerial(), serial2);
    EXPECT_GT(Snapshot(3).GetChangeSerial(), serial3);
    EXPECT_EQ(mConsole->mConfirmedCommand.GetValue().mID, 0);
    EXPECT_EQ(ListNotifications(), 1);

    // A number other than 0 addresses that snapshot alone, and this way a lock can be taken off
    // again.
    EXPECT_TRUE(mConsole->SetSnapshotLocked(2, false));
    EXPECT_FALSE(Snapshot(2).IsLocked());
    mConsole->SetSnapshotLocked(9, true);
    EXPECT_THAT(TakeReports(), HasSubstr("'theSnapshot'"));
    mConsole->mSnapshotSystemIsDisabled.SetValue(true);
    EXPECT_FALSE(mConsole->SetSnapshotLocked(1, true));
    EXPECT_THAT(TakeReports(), HasSubstr("'mSnapshotSystemIsDisabled.GetValue()==false'"));
}

TEST_F(DM_SnapshotScopes, ALockedSnapshotKeepsItsScopeWhenAllAreSet)
{
    MakeSnapshots("111", "010");
    // Keeping the selection matters here: without it only snapshot 3 would stay selected, and the
    // two edits below would not reach 1 and 2.
    mConsole->SetCurrentSnapshot(3, true);
    mConsole->SetSelectedSnapshotsStripScopeAll(false);
    mConsole->SetSelectedSnapshotsDataScopeAll(true);
    EXPECT_EQ(*Snapshot(1).GetStripScope(), DM_SnapshotStripScope(false));
    EXPECT_EQ(*Snapshot(2).GetStripScope(), DM_SnapshotStripScope());
    EXPECT_EQ(Snapshot(2).GetDataTypeScope()->mWords[0], DM_SnapshotDataTypeScope::cDefault);
    EXPECT_EQ(Snapshot(3).GetDataTypeScope()->mWords[0], DM_SnapshotDataTypeScope::cAll);
    // The edited scopes follow because the current snapshot 3 is among the unlocked ones that were
    // changed.
    EXPECT_EQ(mConsole->mEditedStripScope.GetValue(), DM_SnapshotStripScope(false));
    EXPECT_EQ(mConsole->mEditedDataTypeScope.GetValue().mWords[0], DM_SnapshotDataTypeScope::cAll);

    mConsole->SetCurrentDataScopeAll(false);
    EXPECT_EQ(mConsole->mEditedDataTypeScope.GetValue(), DM_SnapshotDataTypeScope(false));
    mConsole->SetCurrentStripScopeAll(true);
    EXPECT_EQ(mConsole->mEditedStripScope.GetValue(), DM_SnapshotStripScope(true));

    const uint32_t counter = mConsole->mChangeCounter;
    // The lock holds back the edits of a selection, not this call, which writes to the locked
    // snapshot 2 and counts as one change for both scopes together.
    mConsole->SetSnapshotScope(Snapshot(2), DM_SnapshotDataTypeScope(false),
                               DM_SnapshotStripScope(true));
    EXPECT_EQ(*Snapshot(2).GetStripScope(), DM_SnapshotStripScope(true));
    EXPECT_EQ(mConsole->mChangeCounter, counter + 1);
}

TEST_F(DM_SnapshotScopes, TheMIDIListHoldsTwentyMessages)
{
    MakeSnapshots("00");
    mConsole->SetCurrentSnapshot(2, false);
    // Notes 0 to 18 make 19 messages, leaving room for exactly one more.
    for (int32_t note = 0; note < 19; ++note)
        ASSERT_TRUE(mConsole->AddSnapshotMIDIMessage(2, NoteOn(note)));
    // MIDI is taken out of the scope so that the next message has to bring it back; clearing the
    // events leaves only that message's notifications to count.
    Snapshot(2).GetDataTypeScope()->Set(eSnapshotDataType_MIDI, false);
    const uint32_t serial = Snapshot(2).GetChangeSerial();
    Kt::gEvents.clear();
    EXPECT_TRUE(mConsole->AddSnapshotMIDIMessage(2, NoteOn(19)));
    EXPECT_GT(Snapshot(2).GetChangeSerial(), serial);
    // The scope covers the MIDI messages again, and the current snapshot's scope follows.
    EXPECT_TRUE(Snapshot(2).GetDataTypeScope()->Get(eSnapshotDataType_MIDI));
    EXPECT_TRUE(mConsole->mEditedDataTypeScope.GetValue().Get(eSnapshotDataType_MIDI));
    EXPECT_GE(ListNotifications(), 1);

    // The 21st message is refused and the list stays at 20; snapshot 3 is refused because the list
    // has only two.
    EXPECT_FALSE(mConsole->AddSnapshotMIDIMessage(2, NoteOn(20)));
    EXPECT_EQ(Snapshot(2).GetNumberMIDIMsgs(), 20u);
    EXPECT_FALSE(mConsole->AddSnapshotMIDIMessage(3, NoteOn(1)));
}

TEST_F(DM_SnapshotScopes, IdentitiesFindTheSnapshotsAgain)
{
    MakeSnapshots("000");
    mConsole->SetCurrentSnapshot(2, false);
    mConsole->mLastRecalledSnapshotNumber.SetValue(3);
    // The keeper holds UIDs rather than numbers, since a number may mean another snapshot once the
    // list is reordered. It reads them when it is constructed, and -1 stands for no snapshot,
    // which is why the last check builds a new one after setting the number to 0.
    const DM_SnapshotPositionKeeper identities(*mConsole);
    EXPECT_EQ(identities.mCurrent, static_cast<int64_t>(Snapshot(2).GetSnapshotUID()));
    EXPECT_EQ(identities.mLastRecalled, static_cast<int64_t>(Snapshot(3).GetSnapshotUID()));
    EXPECT_EQ(identities.mPreviewLastRecalled, -1);
    mConsole->mLastRecalledSnapshotNumber.SetValue(0);
    EXPECT_EQ(DM_SnapshotPositionKeeper(*mConsole).mLastRecalled, -1);
}
} // namespace
