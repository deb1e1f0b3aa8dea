// Event selection, the edits of one event, performing and resetting through the event handler
// manager, the default events, the channel conversion of events and the event list of a show.
#include "Mixcore/Public/Snapshots/DM_MicLineConvertor.h"
#include "Mixcore/ServerConsole/DM_IF_EventRunner.h"
#include "Storage/St_Array.h"
#include "tests/Mixcore/ServerConsole/Kt_EventConsole.h"

#include <gmock/gmock.h>

namespace
{
using testing::ElementsAre;
using testing::HasSubstr;

// Stands in for the event handler manager and notes the calls in one list, so a test can check
// their order as well as their number. Performing names an event by its zero-based index and
// resetting names it by its ID; the sign keeps the two apart. The snapshot calls leave no trace.
class Kt_EventRunner : public DM_IF_EventRunner
{
public:
    void PerformEvent(int32_t inEventIndex) override { mCalls.push_back(inEventIndex); }
    void ResetEventByID(uint32_t inEventID) override
    {
        // The ID is widened before it is negated. Negating the unsigned value itself would wrap,
        // turning 5 into 4294967291 instead of -5.
        mCalls.push_back(-static_cast<int64_t>(inEventID));
    }
    void ReceiveSnapshotLoadTrigger(int32_t, bool) override {}
    void RefreshSnapshotReferences() override {}
    // Performed event indexes, and reset event IDs negated.
    std::vector<int64_t> mCalls;
};

// Builds triggers and actions through small helpers that take a zero-based channel. Since equal
// arguments give equal records, the tests use the same helpers for the input and for the expected
// result.
class DM_EventEdits : public Kt::EventConsole
{
protected:
    void TearDown() override
    {
        // A runner is a local variable of the test that sets it and is gone once the test body
        // ends, so the console is made to forget it before the base class tears down.
        mConsole->SetEventRunner(nullptr);
        Kt::EventConsole::TearDown();
    }
    static DM_StripType Channel(int32_t inIndex)
    {
        return DM_StripType(eStripType_Input_MicLine, inIndex);
    }
    static DM_EventTriggerInfo MuteTrigger(int32_t inChannel)
    {
        DM_EventTriggerInfo trigger;
        trigger.InitAsMuteChannel(eEventTriggerType_MuteChannel, Channel(inChannel), 1);
        return trigger;
    }
    static DM_EventTriggerInfo FaderTrigger(int32_t inChannel)
    {
        DM_EventTriggerInfo trigger;
        trigger.InitAsFader(eEventTriggerType_FaderAbove, Channel(inChannel), -100);
        return trigger;
    }
    static DM_EventActionInfo MuteAction(int32_t inChannel)
    {
        DM_EventActionInfo action;
        action.InitAsMuteChannel(eEventActionType_MuteChannel, Channel(inChannel),
                                 eEventSwitchMode_On, eEventResetMode_Latch);
        return action;
    }
};

TEST_F(DM_EventEdits, SelectionKeepsTheRangeTightAroundTheSelectedEvents)
{
    MakeList(8);
    EXPECT_TRUE(mConsole->SelectEvent(5, true));
    EXPECT_EQ(EventRange(), (DM_Range{5, 5}));
    mConsole->SelectEvent(2, true);
    mConsole->SelectEvent(3, true);
    EXPECT_EQ(EventRange(), (DM_Range{2, 5}));
    // The return value tells whether the selection changed: false for an event that is already
    // selected, and likewise for number 9 in a list of eight.
    EXPECT_FALSE(mConsole->SelectEvent(3, true));
    EXPECT_FALSE(mConsole->SelectEvent(9, true));
    // With 2, 3 and 5 selected, dropping 5 moves the end to 3, the next event still selected, and
    // not just down to 4.
    mConsole->SelectEvent(5, false);
    EXPECT_EQ(EventRange(), (DM_Range{2, 3}));
    mConsole->SelectEvent(2, false);
    EXPECT_EQ(EventRange(), (DM_Range{3, 3}));
    mConsole->SelectEvent(3, false);
    EXPECT_EQ(EventRange(), DM_Range{});

    // 0, 0 stands for the whole list. Nothing is selected at this point, so deselecting everything
    // changes nothing and gives false.
    EXPECT_FALSE(mConsole->SelectEvents(0, 0, false));
    EXPECT_TRUE(mConsole->SelectEvents(0, 0, true));
    EXPECT_EQ(EventRange(), (DM_Range{1, 8}));
    EXPECT_TRUE(mConsole->SelectEvents(1, 3, false));
    EXPECT_EQ(EventRange(), (DM_Range{4, 8}));
    EXPECT_TRUE(mConsole->SelectEvents(0, 0, false));
    EXPECT_EQ(mConsole->GetNumberSelectedEvents(), 0);
    EXPECT_EQ(EventRange(), DM_Range{});
    EXPECT_EQ(TakeReports(), "");

    // A range that runs past the end is refused and reported, whereas the single number 9 above
    // was turned down without a report.
    EXPECT_FALSE(mConsole->SelectEvents(6, 9, true));
    EXPECT_THAT(TakeReports(), HasSubstr("this->IsValidEventRange(DM_Range(inNthEventStart, "
                                         "inNthEventEnd))"));
}

TEST_F(DM_EventEdits, EditsReachTheNamedEventOnly)
{
    MakeList(2);
    DM_EventTriggerInfo trigger;
    trigger.InitAsSwitch(eEventTriggerType_FunctionBtn, 2, 1);
    DM_EventActionInfo action;
    action.InitAsType(eEventActionType_TapTempo);
    // The console's calls count events, triggers and actions from 1, while the event's own getters
    // below take zero-based slots: trigger 1 here is GetTrigger(0) there.
    mConsole->SetEventLogic(2, eEventLogic_XOr);
    mConsole->SetEventTrigger(2, 1, trigger);
    mConsole->SetEventAction(2, 1, action);
    mConsole->SetEventActionResetDelay(2, 1, 25);
    mConsole->SetEventActionPerformDelay(2, 1, 7);
    // 0 and 3 lie just outside a list of two on either side. The edits must neither reach a
    // neighbour nor announce anything.
    for (int32_t missing : {0, 3})
    {
        mConsole->SetEventLogic(missing, eEventLogic_And);
        mConsole->SetEventTrigger(missing, 1, trigger);
    }
    EXPECT_EQ(Event(2).GetLogic(), eEventLogic_XOr);
    EXPECT_EQ(Event(2).GetTrigger(0), trigger);
    EXPECT_EQ(Event(2).GetAction(0), action);
    EXPECT_EQ(Event(2).GetActionResetDelay(0), 25);
    EXPECT_EQ(Event(2).GetActionPerformDelay(0), 7);
    EXPECT_EQ(Event(1).GetLogic(), eEventLogic_Or);
    EXPECT_EQ(Event(1).GetTrigger(0), DM_EventTriggerInfo());
    // A single entry, for event 2: the calls with the missing numbers left no notification.
    EXPECT_THAT(mWatch.mTriggers, ElementsAre(std::to_string(mIDs["E2"]) + ":0:1>6"));
}

TEST_F(DM_EventEdits, PerformAndResetReachTheRunnerOrSayTheyCannot)
{
    MakeList(4, {2, 4});
    // No runner is set yet, so this can only report that the events are not performed.
    mConsole->PerformSelectedEvents();
    EXPECT_THAT(TakeReports(),
                HasSubstr("Event 2 is not performed: the event handler manager is not running."));

    Kt_EventRunner runner;
    mConsole->SetEventRunner(&runner);
    mConsole->PerformSelectedEvents();
    mConsole->ResetSelectedEvents();
    // Events 2 and 4 are performed as indexes 1 and 3 and then reset by their IDs, in list order
    // both times.
    EXPECT_THAT(runner.mCalls, ElementsAre(1, 3, -int64_t{mIDs["E2"]}, -int64_t{mIDs["E4"]}));
    runner.mCalls.clear();
    mConsole->ResetAllEvents();
    // Two events are still selected, but resetting all takes in the four of the list.
    EXPECT_EQ(runner.mCalls.size(), 4u);
}

TEST_F(DM_EventEdits, SnapshotTriggeredEventsFollowTheSelectedSnapshots)
{
    MakeSnapshots("010");
    MakeList(3);
    DM_EventTriggerInfo recall2;
    recall2.InitAsRecallSnapshot(eEventTriggerType_RecallSnapshot, 2);
    DM_EventTriggerInfo recall3;
    recall3.InitAsRecallSnapshot(eEventTriggerType_RecallSnapshot, 3);
    Event(1).SetTrigger(0, recall2);
    Event(2).SetTrigger(0, recall3);
    // Snapshot 2 is the selected one. Event 1 waits for its recall and goes inactive; event 2
    // waits for snapshot 3 and event 3 for none, so both stay active.
    mConsole->SetSnapshotTriggeredEventsActive(false);
    EXPECT_FALSE(Event(1).IsActive());
    EXPECT_TRUE(Event(2).IsActive());
    EXPECT_TRUE(Event(3).IsActive());
    // However many events the call looks at, the list is announced once.
    EXPECT_EQ(ListNotifications(), 1);
}

TEST_F(DM_EventEdits, DefaultEventsReplaceTheWholeList)
{
    // Twelve events with one selected, more than the eight defaults, so leftovers at the end of
    // the list or a stale selection would be noticed.
    MakeList(12, {3});
    const uint32_t oldID = mIDs["E3"];
    mConsole->CreateDefaultEvents(9, 2);
    EXPECT_EQ(Names(), "Footswitch 1 Footswitch 2 Preview Mode (F1)    (Flash F1) Variable Groups "
                       "Mode (F2)    (Flash F2) Copy Channel (F3) Paste to Selected Strips (F4)");
    EXPECT_EQ(EventRange(), DM_Range{});
    // Replacing the records has to remove the old IDs from the lookup as well, and the new ones
    // must lead to their own index: the eighth event is found at 7.
    EXPECT_EQ(DM_Event::FindIndexByID(oldID), -1);
    EXPECT_EQ(DM_Event::FindIndexByID(Event(8).GetID()), 7);

    const struct
    {
        int32_t mNumber;
        const char* mTrigger;
        const char* mAction1;
        const char* mAction2;
    } rows[] = {
        {1, "Switch 1 (Footswitch 1), Closed", "Mute Group 1, Toggle, Latch", "None"},
        {2, "Switch 2 (Footswitch 2), Closed", "Recall Previous Snapshot", "None"},
        {4, "Preview Mode, On", "Flash Function Switch 1, On, While Active", "None"},
        {8, "Function Switch 4, Pressed", "Paste to Selected Channel(s)",
         "Light Function Switch 4, On, While Active"},
    };
    for (const auto& row : rows)
    {
        const DM_Event& event = Event(row.mNumber);
        EXPECT_EQ(std::string(event.GetTrigger(0).GetText().c_str()), row.mTrigger);
        EXPECT_EQ(std::string(event.GetAction(0).GetText().c_str()), row.mAction1);
        EXPECT_EQ(std::string(event.GetAction(1).GetText().c_str()), row.mAction2);
        // Checked for each of the rows: a default event uses its first trigger slot and leaves the
        // second unset.
        EXPECT_EQ(event.GetTrigger(1), DM_EventTriggerInfo());
    }
}

// Old channels 0..4: 1 and 2 are joined into one stereo channel, so 2 is gone and 3, 4 move down.
TEST_F(DM_EventEdits, ChannelConversionRewritesChannelsAndDropsTheGoneOnes)
{
    // The calls describe the old channels in order. Channel 0 stays 0, the joinable 1 and 2 become
    // channel 1, and 3 and 4 become 2 and 3.
    DM_MicLineConvertor convertor;
    convertor.Init(96);
    convertor.AddMono();
    convertor.AddJoinable();
    convertor.AddJoinable();
    convertor.AddMono();
    convertor.AddMono();
    MakeList(2);
    DM_EventTriggerInfo button;
    button.InitAsSwitch(eEventTriggerType_FunctionBtn, 1, 1);
    // The first trigger names channel 2, which disappears, so the two behind it have to close the
    // gap. The button has no channel and must survive unchanged.
    Event(1).SetTrigger(0, MuteTrigger(2));
    Event(1).SetTrigger(1, FaderTrigger(4));
    Event(1).SetTrigger(2, button);
    Event(1).SetAction(0, MuteAction(2));
    Event(1).SetAction(1, MuteAction(3));
    Event(1).SetActionPerformDelay(1, 12);
    Event(2).SetTrigger(0, MuteTrigger(0));

    // Event 1 loses trigger 0; its fader trigger moves up a slot and goes from channel 4 to 3.
    // Likewise its first action is dropped, and the second takes its place, going from channel 3
    // to 2.
    EXPECT_TRUE(mConsole->ConvertEventChannels(&convertor));
    EXPECT_EQ(Event(1).GetTrigger(0), FaderTrigger(3));
    EXPECT_EQ(Event(1).GetTrigger(1), button);
    EXPECT_EQ(Event(1).GetTrigger(2), DM_EventTriggerInfo());
    EXPECT_EQ(Event(1).GetAction(0), MuteAction(2));
    // The delay was set on the second action and has to travel with it into the first slot. Left
    // behind, it would belong to an empty action.
    EXPECT_EQ(Event(1).GetActionPerformDelay(0), 12);
    EXPECT_EQ(Event(1).GetAction(1), DM_EventActionInfo());
    EXPECT_EQ(Event(2).GetTrigger(0), MuteTrigger(0));

    EXPECT_FALSE(mConsole->ConvertEventChannels(nullptr));
    EXPECT_THAT(TakeReports(), HasSubstr("'inConvertor' failed"));
}

TEST_F(DM_EventEdits, EventsSurviveASaveAndLoadWithNewIDs)
{
    MakeList(3, {2});
    Event(2).SetTrigger(0, MuteTrigger(5));
    Event(2).SetAction(0, MuteAction(6));
    // Delay, logic and the inactive third event are set away from the values of a new event, so a
    // field missing from the saved form cannot pass unnoticed.
    Event(2).SetActionPerformDelay(0, 30);
    Event(2).SetLogic(eEventLogic_And);
    Event(3).SetIsActive(false);
    St_Array<St_Serial> stored;
    mConsole->SaveEvents(stored);
    ASSERT_EQ(stored.GetSize(), 3u);

    // A longer list with a selection is put in place first, so the checks show that loading
    // replaces both and does not append to them.
    MakeList(5, {1});
    mConsole->LoadEvents(stored, DM_EventConversion{}, 0, 0);
    EXPECT_EQ(Names(), "E1 E2 E3");
    EXPECT_EQ(EventRange(), DM_Range{});
    EXPECT_EQ(Event(2).GetTrigger(0), MuteTrigger(5));
    EXPECT_EQ(Event(2).GetAction(0), MuteAction(6));
    EXPECT_EQ(Event(2).GetActionPerformDelay(0), 30);
    EXPECT_EQ(Event(2).GetLogic(), eEventLogic_And);
    EXPECT_FALSE(Event(3).IsActive());
    for (int32_t number = 1; number <= 3; ++number)
    {
        // The stored IDs are not taken up again: a loaded event is registered under a new one,
        // which leads to its own index and matches none of those noted for the lists made here.
        EXPECT_EQ(DM_Event::FindIndexByID(Event(number).GetID()), number - 1);
        for (const auto& made : mIDs)
            EXPECT_NE(Event(number).GetID(), made.second);
    }
    EXPECT_THAT(TakeReports(), HasSubstr("Mute Channel"));

    St_Array<St_Serial> none;
    mConsole->LoadEvents(none, DM_EventConversion{}, 0, 0);
    // An empty array does not leave an empty list: the default events are created in its place,
    // eight of them.
    EXPECT_EQ(mConsole->GetNumberEvents(), 8);
    EXPECT_THAT(TakeReports(), HasSubstr("Creating default events..."));
}
} // namespace
