// The event list operations: where records go, what stays selected, that every event keeps its
// ID wherever it moves, and the history comments they leave.
#include "tests/Mixcore/ServerConsole/Kt_EventConsole.h"

#include <gmock/gmock.h>

namespace
{
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// Adds nothing to the shared event console but gives these tests a group of their own. They build
// a list with chosen events selected, run one operation, then compare the names, the selected
// range, the IDs and the history text. In the text from Names a star after a name marks a selected
// event, so order and selection are checked together.
class DM_EventListOps : public Kt::EventConsole
{
};

TEST_F(DM_EventListOps, CreateInsertsAfterTheLastSelectedEventAndSelectsItAlone)
{
    // Without a selection the new event goes to the end: number 1 in an empty list, 5 after four
    // events. With 3 and 7 selected it follows the last of them, as 8, and not the first. The last
    // row fills the list to 999, the largest size it takes.
    const struct
    {
        int32_t mCount;
        std::initializer_list<int32_t> mSelected;
        int32_t mNumber;
    } cases[] = {{0, {}, 1}, {4, {}, 5}, {10, {3, 7}, 8}, {998, {}, 999}};
    for (const auto& c : cases)
    {
        MakeList(c.mCount, c.mSelected);
        ASSERT_EQ(mConsole->CreateEvent(), c.mNumber) << c.mCount;
        EXPECT_EQ(mConsole->GetNumberEvents(), c.mCount + 1);
        const DM_Event& created = Event(c.mNumber);
        EXPECT_EQ(std::string(created.GetName().c_str()), "<Untitled>");
        EXPECT_EQ(mConsole->GetNumberSelectedEvents(), 1);
        EXPECT_TRUE(created.IsSelected());
        // The earlier selection, such as 3 and 7, is gone and the range has shrunk to the new
        // event.
        EXPECT_EQ(EventRange(), (DM_Range{c.mNumber, c.mNumber}));
        ExpectIDsFollowTheRecords();
        EXPECT_EQ(HistoryText(),
                  "Console state prior to creating event " + std::to_string(c.mNumber) + ".");
    }
}

TEST_F(DM_EventListOps, CreateOnAFullListChangesNothing)
{
    MakeList(999, {5});
    // 0 can stand for failure because events are numbered from 1. The selection at 5 and the
    // history have to stay as they were too.
    EXPECT_EQ(mConsole->CreateEvent(), 0);
    EXPECT_EQ(mConsole->GetNumberEvents(), 999);
    EXPECT_EQ(EventRange(), (DM_Range{5, 5}));
    EXPECT_FALSE(mConsole->HasHistoryComments());
}

TEST_F(DM_EventListOps, DuplicatesFollowTheLastSelectedEventAsSelectedCopiesWithNewIDs)
{
    MakeList(5, {2, 4});
    DM_EventTriggerInfo trigger;
    trigger.InitAsSwitch(eEventTriggerType_FunctionBtn, 3, 1);
    Event(2).SetTrigger(0, trigger);
    // A name of 31 characters is already at the limit, so its copy has no room for the plus sign
    // that marks a duplicate, as in "E2+".
    Event(4).SetName(Cmn_String(std::string(31, 'n').c_str()));
    mConsole->DuplicateSelectedEvents();

    // Both copies stand together behind event 4, the last selected, not each behind its original.
    // The star has moved from the originals to the copies, at 5 and 6.
    EXPECT_EQ(Names(),
              "E1 E2 E3 " + std::string(31, 'n') + " E2+* " + std::string(31, 'n') + "* E5");
    EXPECT_EQ(EventRange(), (DM_Range{5, 6}));
    EXPECT_EQ(Event(5).GetTrigger(0), trigger);
    for (int32_t copy : {5, 6})
        EXPECT_EQ(DM_Event::FindIndexByID(Event(copy).GetID()), copy - 1);
    // The copy takes over the contents but not the ID; the original keeps its own, so whatever
    // refers to it still finds the original.
    EXPECT_NE(Event(5).GetID(), mIDs["E2"]);
    EXPECT_EQ(Event(2).GetID(), mIDs["E2"]);
    EXPECT_THAT(HistoryText(), HasSubstr("duplicating events 2 \"E2\" and 4 \""));
}

TEST_F(DM_EventListOps, DuplicateDoesNothingWithoutASelectionOrRoomForEveryCopy)
{
    // Five copies on top of 995 events would make 1000, one above the limit. The whole operation
    // is left out then, instead of making the four copies that would fit.
    const struct
    {
        int32_t mCount;
        std::initializer_list<int32_t> mSelected;
    } cases[] = {{3, {}}, {995, {1, 2, 3, 4, 5}}};
    for (const auto& c : cases)
    {
        MakeList(c.mCount, c.mSelected);
        const std::string before = Names();
        mConsole->DuplicateSelectedEvents();
        EXPECT_EQ(Names(), before) << c.mCount;
        EXPECT_FALSE(mConsole->HasHistoryComments()) << c.mCount;
        EXPECT_EQ(TakeReports(), "") << c.mCount;
    }
}

TEST_F(DM_EventListOps, DeleteRemovesTheSelectedRecordsAndTheirRegistrationsOnly)
{
    MakeList(6, {2, 5});
    DM_EventTriggerInfo trigger;
    trigger.InitAsSwitch(eEventTriggerType_Footswitch, 1, 1);
    Event(5).SetTrigger(0, trigger);
    // Events 5 and 6 get the same trigger on purpose: 6 moves into a freed place, and only the ID
    // tells the two registrations apart.
    Event(6).SetTrigger(0, trigger);
    // Setting the triggers was noted as well; clearing the list leaves just what the deletion
    // causes.
    mWatch.mTriggers.clear();
    const uint32_t gone = mIDs["E5"];
    mConsole->DeleteSelectedEvents();

    EXPECT_EQ(Names(), "E1 E3 E4 E6");
    EXPECT_EQ(EventRange(), DM_Range{});
    ExpectIDsFollowTheRecords();
    EXPECT_EQ(DM_Event::FindIndexByID(gone), -1);
    // The deleted event's trigger is dropped; the event that moved into its place keeps its own.
    EXPECT_THAT(mWatch.mTriggers, Contains(std::to_string(gone) + ":0:8>1"));
    EXPECT_THAT(mWatch.mTriggers, Each(StartsWith(std::to_string(gone) + ":")));
    EXPECT_EQ(Event(4).GetTrigger(0), trigger);
    EXPECT_THAT(HistoryText(), HasSubstr("deleting events 2 \"E2\" and 5 \"E5\""));

    // Nothing is selected after the first deletion, so a second one must leave both the list and
    // the history alone.
    mConsole->DeleteSelectedEvents();
    EXPECT_EQ(mConsole->GetNumberEvents(), 4);
    EXPECT_FALSE(mConsole->HasHistoryComments());
}

TEST_F(DM_EventListOps, MovedEventsStandTogetherBeforeTheTargetWithTheirIDs)
{
    // Targets are numbers in the list before the move. 0 acts like 1, and 40 like 9, the place
    // behind the last of eight. In the last row, events 1, 7 and 8 go before old event 4: E2 and
    // E3 come first, so the moved ones take 3 to 5.
    const struct
    {
        std::initializer_list<int32_t> mSelected;
        int32_t mTarget;
        const char* mNames;
        DM_Range mRange;
    } cases[] = {
        {{2, 5}, 1, "E2* E5* E1 E3 E4 E6 E7 E8", {1, 2}},
        {{2, 5}, 0, "E2* E5* E1 E3 E4 E6 E7 E8", {1, 2}},
        {{2, 5}, 9, "E1 E3 E4 E6 E7 E8 E2* E5*", {7, 8}},
        {{2, 5}, 40, "E1 E3 E4 E6 E7 E8 E2* E5*", {7, 8}},
        // The target itself selected: the insertion point is the next unselected event.
        {{2, 5}, 5, "E1 E3 E4 E2* E5* E6 E7 E8", {4, 5}},
        {{3, 4}, 7, "E1 E2 E5 E6 E3* E4* E7 E8", {5, 6}},
        {{1, 7, 8}, 4, "E2 E3 E1* E7* E8* E4 E5 E6", {3, 5}},
    };
    for (const auto& c : cases)
    {
        MakeList(8, c.mSelected);
        mConsole->MoveSelectedEvents(c.mTarget);
        EXPECT_EQ(Names(), c.mNames) << c.mTarget;
        EXPECT_EQ(EventRange(), c.mRange) << c.mTarget;
        ExpectIDsFollowTheRecords();
        EXPECT_THAT(HistoryText(), HasSubstr("moving events "));
    }
}

TEST_F(DM_EventListOps, MoveNeedsSelectedAndUnselectedEvents)
{
    // With nothing selected there is nothing to move, and with all three selected there is no
    // other event to stand before. Neither case may leave a history comment.
    for (auto selected : {std::initializer_list<int32_t>{}, {1, 2, 3}})
    {
        MakeList(3, selected);
        const std::string before = Names();
        mConsole->MoveSelectedEvents(1);
        EXPECT_EQ(Names(), before);
        EXPECT_FALSE(mConsole->HasHistoryComments());
    }
}

TEST_F(DM_EventListOps, ClearEmptiesTheSelectedEventsKeepingNameIDAndSelection)
{
    MakeList(3, {2});
    DM_EventTriggerInfo trigger;
    trigger.InitAsSwitch(eEventTriggerType_GPI, 1, 1);
    Event(2).SetTrigger(0, trigger);
    // Trigger, activity and logic are set away from their defaults so that the clearing has
    // something to undo in each of them.
    Event(2).SetIsActive(false);
    Event(2).SetLogic(eEventLogic_And);
    mConsole->ClearSelectedEvents();
    EXPECT_EQ(Names(), "E1 E2* E3");
    EXPECT_EQ(Event(2).GetID(), mIDs["E2"]);
    EXPECT_EQ(Event(2).GetTrigger(0), DM_EventTriggerInfo());
    EXPECT_TRUE(Event(2).IsActive());
    EXPECT_EQ(Event(2).GetLogic(), eEventLogic_Or);
    EXPECT_THAT(HistoryText(), HasSubstr("clearing event 2 \"E2\""));
}

// One comment per event: the history shows it once, as a repeat.
TEST_F(DM_EventListOps, ActivationSetsEachSelectedEventAndCommentsOncePerEvent)
{
    MakeList(4, {1, 2, 4});
    mConsole->ActivateSelectedEvents(false);
    EXPECT_FALSE(Event(1).IsActive());
    EXPECT_TRUE(Event(3).IsActive());
    EXPECT_FALSE(Event(4).IsActive());
    // Deactivating also cancels what is pending for an event, by its ID and in list order. Event 3
    // is not selected and must not appear.
    EXPECT_THAT(mWatch.mCancelled, ElementsAre(mIDs["E1"], mIDs["E2"], mIDs["E4"]));
    const std::string history = HistoryText();
    EXPECT_EQ(history, "Console state prior to deactivating events 1 \"E1\", 2 \"E2\" and 4 "
                       "\"E4\".");
}

TEST_F(DM_EventListOps, RenameCutsTheNameAndIgnoresAMissingEvent)
{
    MakeList(2);
    // Number 3 lies past the end of the list, and the missing event must not cause a history
    // comment either.
    mConsole->RenameEvent(3, Cmn_String("Nowhere"));
    EXPECT_FALSE(mConsole->HasHistoryComments());
    mConsole->RenameEvent(2, Cmn_String(std::string(40, 'r').c_str()));
    EXPECT_EQ(std::string(Event(2).GetName().c_str()), std::string(31, 'r'));
    // The comment describes the state before the change, so it names the event by its old name.
    EXPECT_THAT(HistoryText(), HasSubstr("renaming event 2 \"E2\""));
}

// Whether an event holds an action of a type right now: only one whose logic is active (not one
// idle or performed, nor one active without such an action), and only while events are on.
TEST_F(DM_EventListOps, AnActionTypeIsActiveWhileAnEventWhoseLogicIsActiveHoldsIt)
{
    const struct
    {
        bool mEventsOn;
        uint32_t mState;
        EEventActionType mQuestion;
        bool mActive;
    } cases[] = {
        {true, eEventState_LogicActive, eEventActionType_MuteAllStageOutputs, true},
        {true, eEventState_Idle, eEventActionType_MuteAllStageOutputs, false},
        {true, eEventState_Performed, eEventActionType_MuteAllStageOutputs, false},
        {false, eEventState_LogicActive, eEventActionType_MuteAllStageOutputs, false},
        {true, eEventState_LogicActive, eEventActionType_Talkback, true},
        {true, eEventState_LogicActive, eEventActionType_PreviewMode, false},
    };
    for (const auto& c : cases)
    {
        MakeList(3);
        DM_EventActionInfo talkback;
        talkback.InitAsSwitchAction(eEventActionType_Talkback, 1, 3);
        DM_EventActionInfo mute;
        mute.InitAsSwitchAction(eEventActionType_MuteAllStageOutputs, 1, 3);
        Event(2).SetAction(0, mute);
        Event(3).SetAction(0, talkback);
        // Event 3 holds the mute in its second slot, so the search has to look beyond the first.
        // Event 2 holds one too but is not made active.
        Event(3).SetAction(1, mute);
        // Event 1 is active in every row but has no action. Activity and action must therefore be
        // found in the same event: in the idle row an active event and a mute both exist, yet the
        // answer is false.
        Event(1).SetState(eEventState_LogicActive);
        Event(3).SetState(c.mState);
        // Set for each row because the switch overrides the rest: with events off, even an active
        // event holding the mute gives false.
        mConsole->mEventsActive.SetValue(c.mEventsOn);
        EXPECT_EQ(mConsole->IsEventActionTypeActive(c.mQuestion), c.mActive)
            << c.mEventsOn << " " << c.mState << " " << c.mQuestion;
    }
}
} // namespace
