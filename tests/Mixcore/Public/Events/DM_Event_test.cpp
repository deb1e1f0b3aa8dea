// The event record in the snapshots block: its edits keep the words packed and tell the watch of
// every trigger change, its snapshot references follow the snapshot IDs, and its stored form reads
// back into a fresh record with new identity and the channels of the current configuration.
#include "Mixcore/Public/Events/DM_Event.h"

#include "Storage/St_Serial.h"

#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <gmock/gmock.h>

#include <new>

namespace
{
using testing::ElementsAre;
using testing::HasSubstr;

// Keeps the calls as text in the order they arrive, so a test can compare the sequence as well as
// the contents. The event IDs are dropped; only slot indexes and words are kept.
struct Kt_Watch : DM_IF_EventWatch
{
    void TriggerChanged(uint32_t, int32_t inIndex, DM_EventTriggerInfo inOld,
                        DM_EventTriggerInfo inNew) override
    {
        // The form is slot:old>new. Filling empty slot 0 with function switch 3 gives "0:->F3",
        // and emptying slot 2 of that switch gives "2:F3>-".
        mCalls.push_back(std::to_string(inIndex) + ":" + Name(inOld) + ">" + Name(inNew));
    }
    void ActionChanged(uint32_t, int32_t inIndex) override
    {
        mCalls.push_back("action " + std::to_string(inIndex));
    }
    void CancelEventActions(uint32_t) override { mCalls.push_back("cancel"); }
    void LogicChanged(uint32_t) override { mCalls.push_back("logic"); }
    // Function switch n is "Fn", the empty word "-".
    static std::string Name(DM_EventTriggerInfo inTrigger)
    {
        // The empty word is settled by comparison with a default-built one before the index is
        // read, so it can't be mistaken for a switch.
        if (inTrigger == DM_EventTriggerInfo())
            return "-";
        return "F" + std::to_string(inTrigger.GetIndex());
    }
    std::vector<std::string> mCalls;
};

DM_EventTriggerInfo Switch(int32_t inIndex)
{
    DM_EventTriggerInfo trigger;
    trigger.InitAsSwitch(eEventTriggerType_FunctionBtn, inIndex, 1);
    return trigger;
}

// The latching reset mode matters to the description test: an action that latches shows no reset
// delay there.
DM_EventActionInfo MuteChannel(int32_t inChannel)
{
    DM_EventActionInfo action;
    action.InitAsMuteChannel(eEventActionType_MuteChannel,
                             DM_StripType(eStripType_Input_MicLine, inChannel), 1,
                             eEventResetMode_Latch);
    return action;
}

// Runs each test on the snapshot console with the recording watch attached.
class DM_EventTest : public Kt::SnapshotConsole
{
protected:
    void SetUp() override
    {
        Kt::SnapshotConsole::SetUp();
        DM_Event::SetWatch(&mWatch);
    }
    void TearDown() override
    {
        // The watch is held through a static pointer while mWatch belongs to the fixture, so the
        // pointer is cleared before the fixture goes. Events local to a test body are already
        // destroyed by then.
        DM_Event::SetWatch(nullptr);
        Kt::SnapshotConsole::TearDown();
    }
    Kt_Watch mWatch;
};

TEST_F(DM_EventTest, RecordsInTheBlockAreWhatTheListsRead)
{
    MakeEvents(2, {2});
    auto* list = reinterpret_cast<uint8_t*>(mConsole->GetEventList());
    // The list is a 4-byte count followed by records of cEventRecordSize bytes. Both events are
    // constructed directly in that memory, so whatever they write can be checked through the raw
    // bytes and through GetEvent.
    auto* first = new (list + 4) DM_Event;
    auto* second = new (list + 4 + cEventRecordSize) DM_Event;
    EXPECT_EQ(second->GetID(), first->GetID() + 1);
    second->SetName("Doors");
    second->SetIsSelected(true);
    EXPECT_EQ(mConsole->GetEvent(1), first);
    // The name starts two bytes into the record and is read here as plain zero-terminated text.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(list + 4 + cEventRecordSize + 2)), "Doors");
    EXPECT_EQ(list[4 + cEventRecordSize], 1); // selected, where the lists look
    EXPECT_EQ(first->GetName(), "<Untitled>");
    EXPECT_EQ(first->GetLogic(), eEventLogic_Or);
    EXPECT_TRUE(first->IsActive());

    // The map is made from the list as it stands, so it is rebuilt once both records exist and
    // again after the count drops.
    DM_Event::RebuildIDMap();
    EXPECT_EQ(DM_Event::FindIndexByID(second->GetID()), 1);
    const uint32_t gone = second->GetID();
    // Placement new leaves destruction to the test. The second record is destroyed first, then the
    // count is lowered to 1, so the rebuilt map no longer finds its ID.
    second->~DM_Event();
    uint32_t one = 1;
    std::memcpy(list, &one, 4);
    DM_Event::RebuildIDMap();
    EXPECT_EQ(DM_Event::FindIndexByID(gone), -1);
    first->~DM_Event();
}

TEST_F(DM_EventTest, AnEmptiedTriggerPullsTheLaterOnesForward)
{
    DM_Event event;
    for (int32_t i = 0; i < 5; ++i)
        event.SetTrigger(i, Switch(i + 1));
    // A state other than idle, so that the check for idle at the end shows that SetTrigger reset
    // it.
    event.SetState(eEventState_Performed);
    mWatch.mCalls.clear();

    event.SetTrigger(2, DM_EventTriggerInfo());
    // Slot 2 is told twice: first that F3 has gone, then that F4 has moved into the now empty
    // slot. F5 then replaces F4 in slot 3, and slot 4 is left empty.
    EXPECT_THAT(mWatch.mCalls, ElementsAre("2:F3>-", "2:->F4", "3:F4>F5", "4:F5>-"));
    std::vector<std::string> words;
    for (int32_t i = 0; i < cEventTriggerCount; ++i)
        words.push_back(Kt_Watch::Name(event.GetTrigger(i)));
    EXPECT_THAT(words, ElementsAre("F1", "F2", "F4", "F5", "-", "-", "-", "-"));
    EXPECT_EQ(event.GetState(), eEventState_Idle);

    // The same word again tells nothing, yet the event is idle again.
    mWatch.mCalls.clear();
    event.SetState(eEventState_LogicActive);
    event.SetTrigger(0, Switch(1));
    EXPECT_TRUE(mWatch.mCalls.empty());
    EXPECT_EQ(event.GetState(), eEventState_Idle);
}

TEST_F(DM_EventTest, AnEmptiedActionPullsTheLaterOnesForwardWithTheirDelays)
{
    DM_Event event;
    for (int32_t i = 0; i < 3; ++i)
    {
        event.SetAction(i, MuteChannel(i));
        // Every delay is different, with 1 and 2 in slot 0, 11 and 12 in slot 1, 21 and 22 in slot
        // 2. After the shift slot 0 must therefore show a reset delay of 11 and slot 1 a perform
        // delay of 22.
        event.SetActionResetDelay(i, int16_t(10 * i + 1));
        event.SetActionPerformDelay(i, int16_t(10 * i + 2));
    }
    event.SetAction(0, DM_EventActionInfo());
    EXPECT_EQ(event.GetAction(0), MuteChannel(1));
    EXPECT_EQ(event.GetAction(1), MuteChannel(2));
    EXPECT_EQ(event.GetAction(2), DM_EventActionInfo());
    EXPECT_EQ(event.GetActionResetDelay(0), 11);
    EXPECT_EQ(event.GetActionPerformDelay(1), 22);
    EXPECT_EQ(event.GetActionPerformDelay(2), 0);
}

TEST_F(DM_EventTest, BadIndexesAndWordsAreReportedAndChangeNothingUnsafe)
{
    DM_Event event;
    // Index 8 is one past the last trigger slot. The read of action -1 below has to return
    // something, and gives an empty action.
    event.SetTrigger(8, Switch(1));
    EXPECT_EQ(event.GetAction(-1), DM_EventActionInfo());
    EXPECT_THAT(TakeReports(), HasSubstr("inIndex >= 0 && inIndex < cEventTriggerCount"));
    // A word with all bits set fails the validity check, and the slot still reads as empty.
    event.SetTrigger(0, DM_EventTriggerInfo(0xFFFFFFFFu));
    EXPECT_EQ(event.GetTrigger(0), DM_EventTriggerInfo());
    EXPECT_THAT(TakeReports(), HasSubstr("IsValid()"));
}

// A delay is a 16-bit field: a value beyond it is refused, never wrapped into another delay.
TEST_F(DM_EventTest, DelaysBeyondTheirSixteenBitsAreRefused)
{
    DM_Event event;
    event.SetActionResetDelay(0, 25);
    // 32767 is the largest value the field holds and must still be accepted.
    event.SetActionPerformDelay(0, 32767);
    // 32768 and -32769 lie just outside the range on either side. Wrapped to 16 bits, 40000 would
    // become -25536 and -32769 would become 32767, which is the perform delay already stored; the
    // reset delay of 25 tells refusal from wrapping there.
    for (int32_t tenths : {40000, 32768, -32769, -100000})
    {
        SCOPED_TRACE(tenths);
        event.SetActionResetDelay(0, tenths);
        event.SetActionPerformDelay(0, tenths);
        EXPECT_EQ(event.GetActionResetDelay(0), 25);
        EXPECT_EQ(event.GetActionPerformDelay(0), 32767);
        // One report from each of the two setters. The count stays at 2 on each pass because
        // TakeReports also empties what it returns.
        EXPECT_EQ(KtLog::Count(TakeReports(), "inTenths >= INT16_MIN && inTenths <= INT16_MAX"),
                  2u);
    }
}

TEST_F(DM_EventTest, SnapshotReferencesHoldTheSnapshotsIDs)
{
    MakeSnapshots("000");
    DM_Event event;
    DM_EventTriggerInfo recall;
    recall.InitAsRecallSnapshot(eEventTriggerType_RecallSnapshot, 2);
    event.SetTrigger(0, recall);
    EXPECT_EQ(event.GetTriggerSnapshotID(0), Snapshot(2).GetSnapshotID());
    DM_EventActionInfo recallAction;
    // The same argument means different snapshots: 2 in a recall trigger refers to Snapshot(2), 2
    // in a recall action to Snapshot(3).
    recallAction.InitAsRecallSnapshot(eEventActionType_RecallSnapshot, 2); // snapshot 3
    event.SetAction(0, recallAction);
    EXPECT_EQ(event.GetActionSnapshotID(0), Snapshot(3).GetSnapshotID());

    recall.InitAsRecallSnapshot(eEventTriggerType_RecallSnapshot, 9);
    event.SetTrigger(0, recall);
    EXPECT_THAT(TakeReports(), HasSubstr("snapshot"));
    EXPECT_EQ(event.GetTriggerSnapshotID(0), Snapshot(2).GetSnapshotID()); // left as it was
    event.SetTrigger(0, Switch(1));
    EXPECT_EQ(event.GetTriggerSnapshotID(0), 0u);

    // The only trigger is now a switch, so a call for snapshot 9 must not touch the event.
    event.SetIsActiveForSnapshotTriggers(9, false);
    EXPECT_TRUE(event.IsActive());
    // The word is stored although no snapshot 9 is found for its ID. That is why the same call now
    // matches and makes the event inactive, which also cancels its actions.
    event.SetTrigger(0, recall);
    mWatch.mCalls.clear();
    event.SetIsActiveForSnapshotTriggers(9, false);
    EXPECT_FALSE(event.IsActive());
    EXPECT_THAT(mWatch.mCalls, ElementsAre("cancel"));
    TakeReports();
}

TEST_F(DM_EventTest, TheStoredFormReadsBackIntoAFreshRecord)
{
    DM_Event event;
    // Forty characters are more than the name holds: 31 are kept, and with the terminator they
    // fill the 32 bytes counted below.
    event.SetName(Cmn_String(std::string(40, 'x').c_str()));
    event.SetLogic(eEventLogic_XOr);
    event.SetIsActive(false);
    event.SetIsSelected(true);
    event.SetTrigger(0, Switch(3));
    event.SetAction(0, MuteChannel(5));
    event.SetActionResetDelay(0, 15);
    event.SetActionPerformDelay(0, -2);
    event.SetAction(1, MuteChannel(60)); // beyond the 48 channels configured
    event.SetActionPerformDelay(1, 7);
    // The state and the selection are set here only to show that they are not carried over: the
    // copy comes back idle and unselected.
    event.SetState(eEventState_Performed);

    St_Serial serial;
    event.Write(serial);
    // 5 + 1 + 32 + 4 attributes, 5 + 64 triggers, 5 + 96 actions.
    ASSERT_EQ(serial.GetUsed(), 212u);
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(serial.GetChunk(bytes, size));
    // Each section opens with a 5-byte header whose first byte is its kind. The active flag is
    // thus at 5, the name at 6 to 37, the logic at 38 to 41, the triggers at 42 and the actions at
    // 42 + 69 = 111.
    EXPECT_EQ(bytes[0], eEventSection_Attributes);
    EXPECT_EQ(bytes[5], 0); // inactive
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 6)), std::string(31, 'x'));
    EXPECT_EQ(bytes[38], eEventLogic_XOr);
    EXPECT_EQ(bytes[42], eEventSection_Triggers);
    EXPECT_EQ(bytes[42 + 5 + 64], eEventSection_Actions);

    serial.ResetReadPositions();
    DM_Event copy;
    mWatch.mCalls.clear();
    copy.Read(serial, DM_EventConversion{});
    EXPECT_NE(copy.GetID(), event.GetID());
    EXPECT_EQ(copy.GetName(), Cmn_String(std::string(31, 'x').c_str()));
    EXPECT_EQ(copy.GetLogic(), eEventLogic_XOr);
    EXPECT_FALSE(copy.IsActive());
    EXPECT_FALSE(copy.IsSelected());
    EXPECT_EQ(copy.GetState(), eEventState_Idle);
    EXPECT_EQ(copy.GetTrigger(0), Switch(3));
    // Reading reports triggers to the watch just as setting them does; the old word is empty
    // because the record is fresh.
    EXPECT_EQ(mWatch.mCalls.front(), "0:->F3");
    EXPECT_EQ(copy.GetAction(0), MuteChannel(5));
    EXPECT_EQ(copy.GetActionResetDelay(0), 15);
    EXPECT_EQ(copy.GetActionPerformDelay(0), -2);
    // The channel the configuration lacks: an empty action without delays.
    EXPECT_EQ(copy.GetAction(1), DM_EventActionInfo());
    EXPECT_EQ(copy.GetActionPerformDelay(1), 0);
}

TEST_F(DM_EventTest, AnOlderLayoutsChannelsAreConvertedAndATruncatedStoreKeepsTheRest)
{
    // Doubles the channel, so a converted one can't pass for an unconverted one: 3 must come back
    // as 6.
    struct Convertor : DM_IF_StripConvertor
    {
        bool OldToNewStripSide(int32_t inOld, bool, int32_t& outNew, bool& outLeft) const override
        {
            outNew = inOld * 2;
            outLeft = true;
            return true;
        }
    } convertor;
    DM_Event event;
    event.SetAction(0, MuteChannel(3));
    St_Serial serial;
    event.Write(serial);
    serial.ResetReadPositions();
    DM_Event converted;
    converted.Read(serial, DM_EventConversion{&convertor, 32});
    EXPECT_EQ(converted.GetAction(0), MuteChannel(6));

    // Only the attributes survive: the words stay empty, each missing section reported.
    St_Serial truncated;
    // The attributes take 5 + 1 + 11 + 4 bytes; the triggers' header is cut.
    truncated.AttachData(serial.GetFirstChunk()->mData, 24);
    // The attributes end at byte 21, so 24 bytes leave 3 of the 5 in the next header. The name
    // takes 11 bytes here, the ten characters of "<Untitled>" and a terminator, as it is stored at
    // its own length.
    DM_Event partial;
    partial.Read(truncated, DM_EventConversion{});
    EXPECT_EQ(partial.GetName(), "<Untitled>");
    EXPECT_EQ(partial.GetTrigger(0), DM_EventTriggerInfo());
    EXPECT_THAT(TakeReports(), HasSubstr("eEventSection_Triggers"));
}

TEST_F(DM_EventTest, TheDescriptionNamesEveryWord)
{
    DM_Event event; // not in the list: number 0
    event.SetName("Go");
    event.SetLogic(eEventLogic_And);
    event.SetTrigger(0, Switch(2));
    DM_EventActionInfo pulse;
    pulse.InitAsGPO(eEventActionType_GPO, 1, 0, 1, eEventResetMode_Pulse);
    event.SetAction(0, pulse);
    event.SetAction(1, MuteChannel(0));
    event.SetActionResetDelay(0, 5);
    event.SetActionPerformDelay(0, 3);
    event.SetActionResetDelay(1, 9); // not shown: the action latches
    event.SetActionPerformDelay(1, 4);
    // The words' own texts come from GetText, so the test pins the layout and not their wording.
    // An action line gives the text, the reset delay unless the action latches, then the perform
    // delay: ", 5, 3" for the pulse, ", 4" for the mute.
    const std::string expected = "0, " + std::to_string(event.GetID()) +
                                 ", Go:\n\tAnd, Active\n\t" + Switch(2).GetText().c_str() + "\n\t" +
                                 pulse.GetText().c_str() + ", 5, 3\n\t" +
                                 MuteChannel(0).GetText().c_str() + ", 4\n";
    EXPECT_EQ(std::string(event.GetDescription().c_str()), expected);
}
} // namespace
