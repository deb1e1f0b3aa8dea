// The snapshot command records that the data model's command handler carries out: the refusals of
// the snapshot domain and the MIDI list with the Snapshots page's rows.
#include "Mixcore/Commands/DM_CommandHandlers.h"
#include "tests/Mixcore/AutoSaver/Kt_CallsAutoSaver.h"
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
                 int32_t inA3 = 0, const char* inText = "")
    {
        mConsole->mCommanders[0].DeliverMessage(DM_Commander::ConvertToString(
            DM_Command{inDomain, inCommand, {inA1, inA2, inA3}}, Cmn_String(inText)));
    }
    // Each snapshot as "S2*@30+~5#c": its name, '*' when selected, its time code, '+' when the
    // time code recalls it, its cross-fade time and its comment.
    std::string List() const
    {
        std::string list;
        for (int32_t n = 1; n <= mConsole->GetNumberSnapshots(); ++n)
        {
            const DM_Snapshot& snapshot = *mConsole->GetSnapshotRecord(n);
            list += (n > 1 ? " " : "") + std::string(snapshot.GetName().c_str());
            list += snapshot.IsSelected() ? "*" : "";
            if (snapshot.GetTimeCode().mValue != 0)
                list += "@" + std::to_string(snapshot.GetTimeCode().mValue);
            list += snapshot.IsTimeCodeTriggered() ? "+" : "";
            if (snapshot.GetXFadeTime() != 0)
                list += "~" + std::to_string(snapshot.GetXFadeTime());
            if (!snapshot.GetComment().IsEmpty())
                list += std::string("#") + snapshot.GetComment().c_str();
        }
        return list;
    }
    // The history comments gathered since the last call, as the history copy describes them.
    std::string History()
    {
        DM_HistoryDescription description;
        if (!mConsole->MakeHistoryDescription(description))
            return "";
        return description.mComment.c_str();
    }
    static int32_t Packed(int32_t inNote)
    {
        DM_MIDIMsg message;
        message.Set(eMIDIMsgKind_NoteOn, 0, inNote, 90);
        return static_cast<int32_t>(message.GetPackedData());
    }
    std::string PlugInRows() const
    {
        std::string rows;
        for (const DM_Property<bool>& row : mConsole->mPlugInRowsSelected)
            rows += row.GetValue() ? '1' : '0';
        return rows.substr(0, 3) + " " + std::to_string(mConsole->mSelectedPlugInRow.GetValue());
    }
    // The rack slots of the snapshot's plug-ins, in list order.
    std::string PlugIns(int32_t inNumber)
    {
        std::string slots;
        for (uint32_t nth = 1; nth <= Snapshot(inNumber).GetNumberPlugIns(); ++nth)
        {
            int32_t rackPos = 0;
            bool inCircuit = false;
            DM_EffectPatch patch;
            bool hasSettings = false;
            Snapshot(inNumber).GetNthPlugIn(static_cast<int32_t>(nth), rackPos, inCircuit, patch,
                                            hasSettings);
            slots += (nth > 1 ? "," : "") + std::to_string(rackPos);
        }
        return slots;
    }
    std::string Rows() const
    {
        std::string rows;
        for (const DM_Property<bool>& row : mConsole->mMIDIRowsSelected)
            rows += row.GetValue() ? '1' : '0';
        return rows.substr(0, 4);
    }

    Kt::CallsAutoSaver mAutoSaver;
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
    EXPECT_THAT(TakeReports(), HasSubstr("'false' failed"));
    Command(5, -1);
    EXPECT_EQ(TakeReports(), "") << "a command below the table does nothing";

    // The disabled snapshot system does nothing but step the current snapshot.
    mConsole->mSnapshotSystemIsDisabled.SetValue(true);
    Command(5, 37, 1, 2, 1);
    EXPECT_EQ(Selected(), "10");
    Command(5, 8);
    EXPECT_EQ(mConsole->mCurrentSnapshot.GetValue().mValue, 1);
}

// The list's command records, each on four snapshots S1@40 S2*@30 S3*@20 S4*@10 of which S4 is
// locked, S2 current: the editing commands leave the locked one alone, and their history comment
// names either every selected snapshot or only the editable ones.
struct ListCommandCase
{
    int32_t mCommand, mA1, mA2;
    const char* mText;
    const char* mList;
    const char* mHistory;
};

TEST_F(DM_SnapshotCommands, ListCommandsReachTheirOperationsAndNameWhatTheyChange)
{
    const char* const kPrior = "Console state prior to ";
    const ListCommandCase cases[] = {
        {0, 0, 0, "", "S1@40 S2@30 S3@20 S4@10 <Untitled>*", "creating snapshot 5"},
        {1, 0, 0, "", "S1@40 S2@30 S3@20 S4@10 S2+*@30 S3+*@20 S4+*@10",
         "duplicating snapshots 2 \"S2\" to 4 \"S4\""},
        {2, 0, 0, "", "S1@40 S4*@10", "deleting snapshots 2 \"S2\" and 3 \"S3\""},
        {6, 0, 0, "", "S1@40 <Untitled>*@30 <Untitled>*@20 S4*@10",
         "clearing snapshots 2 \"S2\" and 3 \"S3\""},
        {18, 3, 0, "Quiet", "S1@40 S2*@30 S3*@20#Quiet S4*@10",
         "editing comment for snapshot 3 \"S3\""},
        {19, 3, 0, "Verse", "S1@40 S2*@30 Verse*@20 S4*@10", "renaming snapshot 3 \"S3\""},
        {21, 25, 0, "", "S1@40 S2*@30~25 S3*@20~25 S4*@10", ""},
        {22, 1, 1234, "", "S1@1234 S2*@30 S3*@20 S4*@10",
         "setting time code for snapshot 1 \"S1\""},
        {23, 999, 0, "", "S1@40 S2*@999 S3*@999 S4*@10",
         "setting time code for snapshots 2 \"S2\" and 3 \"S3\""},
        {24, 1, 1, "", "S1@40+ S2*@30 S3*@20 S4*@10", ""},
        {25, 1, 0, "", "S1@40 S2*@30+ S3*@20+ S4*@10", ""},
        {27, 1, 0, "", "S2*@30 S3*@20 S4*@10 S1@40", "moving snapshots 2 \"S2\" to 4 \"S4\""},
        {28, 0, 0, "", "S4*@10 S3*@20 S2*@30 S1@40", "resorting snapshots by time code"},
    };
    for (const ListCommandCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "command " << c.mCommand);
        mConsole->GetSnapshotList()->Resize(0);
        MakeSnapshots("0111", "0001");
        for (int32_t n = 1; n <= 4; ++n)
            Snapshot(n).SetTimeCode(DM_TimeCode{static_cast<uint32_t>(50 - 10 * n)});
        SetCurrent(2);
        History();
        Command(5, c.mCommand, c.mA1, c.mA2, 0, c.mText);
        EXPECT_EQ(List(), c.mList);
        EXPECT_EQ(History(), *c.mHistory == 0 ? "" : kPrior + std::string(c.mHistory) + ".");
        EXPECT_EQ(TakeReports(), "");
    }
}

// Store, rescope and propagate on the selected snapshots S2 and S3, with channel 1 at a new
// fader level and name, and the console's scopes narrowed to the name: the store takes
// everything and the console's scopes, the rescope the scopes alone, the propagation the
// propagate scopes' data (the fader, not the name) and no scope.
TEST_F(DM_SnapshotCommands, StoreRescopeAndPropagateEachDoTheirOwnUpdate)
{
    struct ModeCase
    {
        int32_t mCommand;
        bool mFader, mName, mScope;
        const char* mHistory;
    };
    const ModeCase cases[] = {
        {4, true, true, true, "storing"},
        {5, false, false, true, "rescoping"},
        {7, true, false, false, "propagating"},
    };
    DM_SnapshotDataTypeScope nameOnly(false);
    nameOnly.Set(eSnapshotDataType_Name, true);
    const int32_t linear = Channel(0).GetStripType().GetLinearIndex();
    for (const ModeCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "command " << c.mCommand);
        mConsole->GetSnapshotList()->Resize(0);
        MakeSnapshots("011");
        SetCurrent(2);
        const DM_SnapshotDataTypeScope before = *Snapshot(3).GetDataTypeScope();
        const int16_t stored =
            static_cast<int16_t>(*Snapshot(3).GetStripData().GetStripVolume(linear));
        Channel(0).mFader.SetValue(stored - 100);
        Channel(0).mName.SetValue(DM_Name<16>("Kick"));
        mConsole->mEditedDataTypeScope.SetValue(nameOnly);
        mConsole->mPropagateModeActive.SetValue(true);
        History();
        Command(5, c.mCommand);
        for (int32_t n : {2, 3})
        {
            const DM_Snapshot& snapshot = Snapshot(n);
            EXPECT_EQ(*snapshot.GetStripData().GetStripVolume(linear) != stored, c.mFader);
            EXPECT_EQ(*snapshot.GetStripData().GetStripName(linear) == DM_Name<16>("Kick"),
                      c.mName);
            EXPECT_EQ(*snapshot.GetDataTypeScope() == nameOnly, c.mScope);
            if (!c.mScope)
            {
                EXPECT_EQ(*snapshot.GetDataTypeScope(), before);
            }
        }
        EXPECT_FALSE(*Snapshot(1).GetStripData().GetStripName(linear) == DM_Name<16>("Kick"));
        EXPECT_EQ(History(), "Console state prior to " + std::string(c.mHistory) +
                                 " snapshots 2 \"S2\" and 3 \"S3\".");
        // Only the propagation ends the propagate mode.
        EXPECT_EQ(mConsole->mPropagateModeActive.GetValue(), c.mCommand != 7);
    }
}

// With the current snapshot locked, delete, store, propagate and the edit mode's propagation are
// refused and the list told; the two modes are ended all the same. Without a current snapshot the
// modes stay on.
TEST_F(DM_SnapshotCommands, ALockedOrMissingCurrentSnapshotRefusesTheSelectionsEdits)
{
    MakeSnapshots("11", "01");
    const int32_t linear = Channel(0).GetStripType().GetLinearIndex();
    Channel(0).mName.SetValue(DM_Name<16>("Kick"));
    for (const int32_t current : {2, 0})
    {
        SCOPED_TRACE(current);
        SetCurrent(current);
        mConsole->mPropagateModeActive.SetValue(true);
        mConsole->mSnapshotEditModeActive.SetValue(true);
        const long told = ListNotifications();
        for (const int32_t command : {2, 4, 6})
            Command(5, command);
        EXPECT_EQ(mConsole->GetNumberSnapshots(), 2);
        EXPECT_EQ(ListNotifications(), told + 3);
        Command(5, 7);
        EXPECT_EQ(mConsole->mPropagateModeActive.GetValue(), current == 0);
        Command(5, 17, 1);
        EXPECT_EQ(mConsole->mSnapshotEditModeActive.GetValue(), current == 0);
        EXPECT_EQ(ListNotifications(), told + (current == 0 ? 3 : 5));
        EXPECT_FALSE(*Snapshot(1).GetStripData().GetStripName(linear) == DM_Name<16>("Kick"));
        EXPECT_EQ(History(), "");
    }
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

    // Copies of the selected rows go to the end and are the selection then.
    mConsole->mMIDIRowsSelected[0].SetValue(true);
    Command(6, 1, 1);
    ASSERT_EQ(Snapshot(1).GetNumberMIDIMsgs(), 5u);
    DM_MIDIMsg copy;
    Snapshot(1).GetNthMIDIMsg(4, copy);
    EXPECT_EQ(static_cast<int32_t>(copy.GetPackedData()), Packed(60));
    Snapshot(1).GetNthMIDIMsg(5, copy);
    EXPECT_EQ(static_cast<int32_t>(copy.GetPackedData()), Packed(62));
    EXPECT_EQ(Rows(), "0001");
    EXPECT_TRUE(mConsole->mMIDIRowsSelected[4].GetValue());
    EXPECT_EQ(mConsole->mSelectedMIDIRow.GetValue(), 4);
    Command(6, 2, 1);
    ASSERT_EQ(Snapshot(1).GetNumberMIDIMsgs(), 3u);
    for (DM_Property<bool>& row : mConsole->mMIDIRowsSelected)
        row.SetValue(false);

    mConsole->mMIDIRowsSelected[0].SetValue(true);
    mConsole->mMIDIRowsSelected[2].SetValue(true);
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
// The plug-in commands on snapshots S1 (current) and S2 selected, S3 locked, with plug-ins in
// rack slots 7 and 9: what each stores or removes, and the plug-in rows that follow the current
// snapshot's list.
TEST_F(DM_SnapshotCommands, PlugInCommandsStoreAndRemoveAndKeepThePlugInRowsInStep)
{
    MakeSnapshots("110", "001");
    SetCurrent(1);
    mConsole->mRackSlots[6].mEffectType.SetValue(1);
    mConsole->mRackSlots[8].mEffectType.SetValue(1);
    Command(5, 30, 1, 7);
    EXPECT_EQ(PlugIns(1), "7");
    EXPECT_EQ(PlugInRows(), "100 0");
    Command(5, 30, 2, 9);
    EXPECT_EQ(PlugIns(2), "9");
    EXPECT_EQ(PlugInRows(), "000 0");
    const long told = ListNotifications();
    Command(5, 30, 3, 9);
    EXPECT_EQ(PlugIns(3), "");
    EXPECT_EQ(ListNotifications(), told + 1);

    // Every slot into the selection, adding only: the current snapshot's rows all selected.
    Command(5, 31, -1, 0);
    EXPECT_EQ(PlugIns(1), "7,9");
    EXPECT_EQ(PlugIns(2), "9,7");
    EXPECT_EQ(PlugInRows(), "110 0");
    Command(5, 31, 101, 0);
    EXPECT_THAT(TakeReports(),
                HasSubstr("'rackNumber > 0 && rackNumber <= cMaxNumberRackEffects'"));

    // Slot 7 leaves S1: its row is deselected and the focus moves to the other selected row.
    Command(5, 32, 1, 7);
    EXPECT_EQ(PlugIns(1), "9");
    EXPECT_EQ(PlugInRows(), "010 1");
    // The selected row 2 of S2 (slot 7) into the selection, then out of it again.
    Command(5, 34, 2, 0);
    EXPECT_EQ(PlugIns(1), "9,7");
    EXPECT_EQ(PlugIns(2), "9,7");
    Command(5, 35, 2);
    EXPECT_EQ(PlugIns(1), "9");
    EXPECT_EQ(PlugIns(2), "9");
    EXPECT_EQ(PlugInRows(), "000 -1");
    Command(5, 33, 9);
    EXPECT_EQ(PlugIns(1), "");
    EXPECT_EQ(PlugIns(2), "");

    // Without a selection, a store of the selected rows only tells the list.
    mConsole->SelectSnapshots(0, 0, false, false);
    const long before = ListNotifications();
    Command(5, 34, 1, 0);
    EXPECT_EQ(ListNotifications(), before + 1);

    Command(5, 29, 9);
    EXPECT_EQ(mConsole->GetNumberSnapshots(), 4);
    EXPECT_EQ(PlugIns(mConsole->mCurrentSnapshot.GetValue().mValue), "9");
    Snapshot(3).GetStripData().GetInputStripPreAmp(1)->mValue = 0;
    Command(5, 44, 1, 1);
    EXPECT_EQ(Snapshot(3).GetStripData().GetInputStripPreAmp(1)->mValue,
              DM_SnapshotPreAmp::kGainNotStored | DM_SnapshotPreAmp::kPadAndPhantomNotStored);
    EXPECT_EQ(TakeReports(), "");
}
// The generator's transport acts only while the console makes its own time code.
TEST_F(DM_SnapshotCommands, TimeCodeCommandsDriveTheGeneratorsTransport)
{
    const auto state = [&]
    {
        return static_cast<int32_t>(mConsole->mMTCGenerateState.GetValue());
    };
    Command(7, 1);
    EXPECT_EQ(state(), 0);
    mConsole->mMTCMode.SetValue(2);
    Command(7, 1);
    EXPECT_EQ(state(), 2);
    Command(7, 2);
    EXPECT_EQ(state(), 1);
    mConsole->mMTCStartTime.SetValue(DM_TimeCode{0x01000000});
    Command(7, 0);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(mConsole->GetCurrentTimeCode().mValue, 0x01000000u);
    Command(7, 3);
    EXPECT_THAT(TakeReports(), HasSubstr("'false'"));
}
} // namespace

namespace
{
// The scope commands: the selected unlocked snapshots after a history comment, or at once the
// propagation's scope in propagate mode; nothing without a current snapshot but the list's
// notification.
TEST_F(DM_SnapshotCommands, ScopeCommandsEditTheSelectionOrThePropagation)
{
    MakeSnapshots("11", "01");
    Command(5, 13);
    EXPECT_EQ(ListNotifications(), 1);
    EXPECT_TRUE(Snapshot(1).GetStripScope()->Get(0));

    SetCurrent(1);
    Command(5, 13);
    EXPECT_FALSE(Snapshot(1).GetStripScope()->Get(0));
    EXPECT_TRUE(Snapshot(2).GetStripScope()->Get(0));
    EXPECT_THAT(History(), HasSubstr("changing strip scope of "));
    Command(5, 15);
    EXPECT_EQ(*Snapshot(1).GetDataTypeScope(), DM_SnapshotDataTypeScope(false));
    Command(5, 38, 3, 1);
    EXPECT_TRUE(Snapshot(1).GetDataTypeScope()->Get(3));
    const int32_t channel1 = DM_StripType(eStripType_Input_MicLine, 0).mValue;
    Command(5, 39, channel1, channel1, 1);
    EXPECT_TRUE(Snapshot(1).GetStripScope()->Get(0));
    History();

    // In propagate mode the propagation's scope changes and no snapshot does.
    mConsole->mPropagateModeActive.SetValue(true);
    Command(5, 14);
    EXPECT_EQ(mConsole->mEditedDataTypeScope.GetValue(), DM_SnapshotDataTypeScope(true));
    Command(5, 38, 4, 1);
    EXPECT_TRUE(mConsole->mEditedDataTypeScope.GetValue().Get(4));
    EXPECT_FALSE(Snapshot(1).GetDataTypeScope()->Get(4));
    EXPECT_EQ(History(), "");
}

// A scope bit set on the selected snapshots asks the auto-saver to save at its next tick, after
// the edit (not only through the comment made before it); in propagate mode no snapshot changes
// and nothing is asked.
TEST_F(DM_SnapshotCommands, AScopeBitEditOfTheSelectionIsSavedAtTheNextTick)
{
    MakeSnapshots("11", "01");
    SetCurrent(1);
    Command(5, 15);
    Command(5, 13);
    mConsole->SetAutoSaver(&mAutoSaver);
    // Snapshot 1's data-type bit 3 ("D") and its strip bit of channel 1 ("S") as the save is asked.
    mAutoSaver.mNoteAtSaveSoon = [this]
    {
        return std::string(Snapshot(1).GetDataTypeScope()->Get(3) ? "D" : "-") +
               (Snapshot(1).GetStripScope()->Get(0) ? "S" : "-");
    };
    const int32_t channel1 = DM_StripType(eStripType_Input_MicLine, 0).mValue;
    const struct
    {
        int32_t mCommand, mA1, mA2, mA3;
        const char* mLastCall;
    } cases[] = {{38, 3, 1, 0, "soon D-"},
                 {39, channel1, channel1, 1, "soon DS"},
                 {38, 3, 0, 0, "soon -S"},
                 {39, channel1, channel1, 0, "soon --"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mLastCall);
        mAutoSaver.mCalls.clear();
        Command(5, c.mCommand, c.mA1, c.mA2, c.mA3);
        ASSERT_FALSE(mAutoSaver.mCalls.empty());
        EXPECT_EQ(mAutoSaver.mCalls.back(), c.mLastCall);
    }

    mConsole->mPropagateModeActive.SetValue(true);
    mAutoSaver.mCalls.clear();
    Command(5, 38, 4, 1);
    Command(5, 39, channel1, channel1, 1);
    EXPECT_TRUE(mAutoSaver.mCalls.empty());
}
} // namespace
