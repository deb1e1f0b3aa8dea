// Console events end to end inside the data model: a watched property changes, the trigger fires,
// the event evaluates its logic, and runaway events are disabled.
#include "Mixcore/Events/DM_EventTasks.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "tests/Mixcore/Events/Kt_EventManagerConsole.h"

#include <gmock/gmock.h>

namespace
{
using Kt::FunctionSwitchTrigger;
using Kt::MuteTrigger;
using Kt::WhileActiveAction;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// For the triggers that need just a type and a condition. Condition 1 is the on state; the cases
// below pass 2 for the opposite, as in "Propagate Mode Off".
DM_EventTriggerInfo ModeTrigger(EEventTriggerType inType, int32_t inCondition = 1)
{
    DM_EventTriggerInfo trigger;
    trigger.InitAsType(inType, inCondition);
    return trigger;
}

// inLevel is in the unit of the fader property, tenths of a dB, so -1440 is the level the cases
// call -inf.
DM_EventTriggerInfo FaderTrigger(EEventTriggerType inType, DM_StripType inStrip, int32_t inLevel)
{
    DM_EventTriggerInfo trigger;
    trigger.InitAsFader(inType, inStrip, inLevel);
    return trigger;
}

// The index counts from 0, so this is mMicLineStrips[1], the strip that Fader() moves.
const DM_StripType kChannel2(eStripType_Input_MicLine, 1);

// One trigger word, the change that makes it true and the change that makes it false again.
struct TriggerCase
{
    // The name goes into the failure trace, because all the cases run inside one test.
    const char* mName;
    // A function and not a stored word: the test calls it each time it needs the trigger and gets
    // an equal word again.
    std::function<DM_EventTriggerInfo()> mTrigger;
    // Sets the state in which the trigger is false, before the event exists.
    std::function<void(DM_ServerConsole&)> mStart;
    // The manager is passed as well as the console because a snapshot recall has no property to
    // change: its cases must tell the manager directly.
    std::function<void(DM_ServerConsole&, DM_EventHandlerManager&)> mOn;
    std::function<void(DM_ServerConsole&, DM_EventHandlerManager&)> mOff;
};

// Builds a step that sets one property. The trailing auto&&... swallows the manager if there is
// one, so the same lambda fits mStart, which gets the console alone, and mOn and mOff, which get
// both. T is deduced from both arguments, so the value must have exactly the property's type; that
// is why the rack states below are cast.
template <class T> auto Set(DM_Property<T> DM_SharedConsole::*inMember, T inValue)
{
    return [inMember, inValue](DM_ServerConsole& ioConsole, auto&&...)
    {
        (ioConsole.*inMember).SetValue(inValue);
    };
}

// As Set, for one entry of an array of properties. The index counts from 0 while the trigger words
// count from 1: function switch 2 is mGPIMore[1]. N is only deduced, and the index is not checked
// against it.
template <class T, size_t N>
auto SetAt(DM_Property<T> (DM_SharedConsole::*inMember)[N], size_t inIndex, T inValue)
{
    return [inMember, inIndex, inValue](DM_ServerConsole& ioConsole, auto&&...)
    {
        (ioConsole.*inMember)[inIndex].SetValue(inValue);
    };
}

// Moves the fader of kChannel2, so it belongs with the triggers made on that strip.
auto Fader(int32_t inTenths)
{
    return [inTenths](DM_ServerConsole& ioConsole, auto&&...)
    {
        ioConsole.mStrips.mMicLineStrips[1].mFader.SetValue(inTenths);
    };
}

// The start step of the cases whose trigger is false on the console as it stands.
const auto kNothing = [](auto&&...) {
};

std::vector<TriggerCase> TriggerCases()
{
    using C = DM_SharedConsole;
    // Each row gives the name, the trigger, then the start, on and off steps. The two fader rows
    // show where the limits lie: Above 0 is false at -100, true at 50 and false at -1, while Below
    // -1440 is already true at -1440 itself and false one tenth higher.
    return {
        {"Fader Above 0 dB",
         [] { return FaderTrigger(eEventTriggerType_FaderAbove, kChannel2, 0); }, Fader(-100),
         Fader(50), Fader(-1)},
        {"Fader Below -inf",
         [] { return FaderTrigger(eEventTriggerType_FaderBelow, kChannel2, -1440); }, Fader(0),
         Fader(-1440), Fader(-1439)},
        {"Mute Channel On", [] { return MuteTrigger(1); },
         [](DM_ServerConsole& c) { c.mStrips.mMicLineStrips[1].mIsMuted.SetValue(false); },
         [](DM_ServerConsole& c, auto&) { c.mStrips.mMicLineStrips[1].mIsMuted.SetValue(true); },
         [](DM_ServerConsole& c, auto&)
         {
             c.mStrips.mMicLineStrips[1].mIsMuted.SetValue(false);
         }},
        {"Solo/AFL Output Solo",
         []
         {
             DM_EventTriggerInfo trigger;
             // The 3 stands for the outputs, so the solo of a single aux is enough to make it
             // true; the watcher test further down uses 2 for the inputs.
             trigger.InitAsSoloAFL(eEventTriggerType_SoloAFL, 3, 1);
             return trigger;
         },
         kNothing,
         [](DM_ServerConsole& c, auto&) { c.mStrips.mAuxStrips[2].mIsSoloed.SetValue(true); },
         [](DM_ServerConsole& c, auto&)
         {
             c.mStrips.mAuxStrips[2].mIsSoloed.SetValue(false);
         }},
        {"Function Switch 2 Pressed", [] { return FunctionSwitchTrigger(2); }, kNothing,
         SetAt(&C::mGPIMore, 1, true), SetAt(&C::mGPIMore, 1, false)},
        {"GPI Input 3 Closed",
         []
         {
             DM_EventTriggerInfo trigger;
             // The input number 3 counts from 1 and so belongs to mGPIInputs[2].
             trigger.InitAsGPI(eEventTriggerType_GPI, 3, 5, 1);
             return trigger;
         },
         kNothing, SetAt(&C::mGPIInputs, 2, true), SetAt(&C::mGPIInputs, 2, false)},
        {"Footswitch 2 Open",
         []
         {
             DM_EventTriggerInfo trigger;
             // The last argument is the condition: 2 waits for the switch to open. This case
             // therefore starts with the property true, fires when it goes false and resets when
             // it goes true again.
             trigger.InitAsSwitch(eEventTriggerType_Footswitch, 2, 2);
             return trigger;
         },
         SetAt(&C::mFootSwitches, 1, true), SetAt(&C::mFootSwitches, 1, false),
         SetAt(&C::mFootSwitches, 1, true)},
        {"Preview Mode On", [] { return ModeTrigger(eEventTriggerType_PreviewMode); }, kNothing,
         Set(&C::mPreviewMode, ePreviewMode_Preview), Set(&C::mPreviewMode, ePreviewMode_Off)},
        {"Edit Mode On", [] { return ModeTrigger(eEventTriggerType_EditMode); }, kNothing,
         Set(&C::mSnapshotEditModeActive, true), Set(&C::mSnapshotEditModeActive, false)},
        {"Propagate Mode Off", [] { return ModeTrigger(eEventTriggerType_PropagateMode, 2); },
         Set(&C::mPropagateModeActive, true), Set(&C::mPropagateModeActive, false),
         Set(&C::mPropagateModeActive, true)},
        {"Talkback On", [] { return ModeTrigger(eEventTriggerType_Talkback); }, kNothing,
         SetAt(&C::mTalkbackOscOptions, 0, true), SetAt(&C::mTalkbackOscOptions, 0, false)},
        {"Flip to Faders On, bottom row",
         [] { return ModeTrigger(eEventTriggerType_FlipToFaders); }, kNothing,
         [](DM_ServerConsole& c, auto&) { DM_FlipToFaders(c, false).SetValue(true); },
         [](DM_ServerConsole& c, auto&)
         {
             DM_FlipToFaders(c, false).SetValue(false);
         }},
        {"Config Mode Active", [] { return ModeTrigger(eEventTriggerType_ConfigMode); }, kNothing,
         Set(&C::mRuntimeSwitch, true), Set(&C::mRuntimeSwitch, false)},
        {"Solo In Place On", [] { return ModeTrigger(eEventTriggerType_SoloInPlace); }, kNothing,
         [](DM_ServerConsole& c, auto&)
         { c.mSoloOperationType.SetValue(eSoloOperationType_SoloInPlace); },
         [](DM_ServerConsole& c, auto&)
         {
             c.mSoloOperationType.SetValue(eSoloOperationType_AFL);
         }},
        {"Recall Snapshot 1",
         []
         {
             DM_EventTriggerInfo trigger;
             // No property stands behind this trigger. Loading the snapshot is reported to the
             // manager as the On event and unloading it as the Off event.
             trigger.InitAsRecallSnapshot(eEventTriggerType_RecallSnapshot, 1);
             return trigger;
         },
         kNothing,
         [](DM_ServerConsole&, DM_EventHandlerManager& m)
         { m.ReceiveSnapshotTrigger(1, eEventTriggerEvent_LoadSnapshot); },
         [](DM_ServerConsole&, DM_EventHandlerManager& m)
         {
             m.ReceiveSnapshotTrigger(1, eEventTriggerEvent_UnloadSnapshot);
         }},
        {"Plug-In Racks Ready",
         []
         {
             DM_EventTriggerInfo trigger;
             // The trigger is true at rack state 0, so the case starts from 3 and leaves for 1,
             // both of which count as not ready.
             trigger.InitAsStartUpOrPluginsReady(eEventTriggerType_PluginsReady);
             return trigger;
         },
         Set(&C::mRackState, static_cast<EFX_RackState>(3)),
         Set(&C::mRackState, static_cast<EFX_RackState>(0)),
         Set(&C::mRackState, static_cast<EFX_RackState>(1))},
        {"Variable Groups Mode On",
         [] { return ModeTrigger(eEventTriggerType_VariableGroupsMode); }, kNothing,
         [](DM_ServerConsole& c, auto&) { c.mVariableGroupsEnabled.SetValue(true); },
         [](DM_ServerConsole& c, auto&)
         {
             c.mVariableGroupsEnabled.SetValue(false);
         }},
        {"User Switch Pressed", [] { return ModeTrigger(eEventTriggerType_UserButton); }, kNothing,
         Set(&C::mSwitchState, true), Set(&C::mSwitchState, false)},
    };
}

// The fixed head of the alert. After it comes one line for each listed event, its number in three
// digits and its name, as in "001 Ping".
const std::string kDisabledText = "One or more events have been automatically disabled. Please "
                                  "review the Event List for possible feedback loops.\n\n";

class DM_EventHandlerManagerTest : public Kt::EventManagerConsole
{
protected:
    // Takes the event's number, which counts from 1. The manager's PerformEvent and DisableEvent
    // take an index from 0 instead, so State(1) belongs to PerformEvent(0).
    EEventState State(int32_t inNumber) { return EEventState(Event(inNumber).GetState()); }
};

// Each trigger word against the change it watches: true makes the event fire, false resets it,
// and the watcher leaves the property with the last trigger that needed it.
TEST_F(DM_EventHandlerManagerTest, EachTriggerWordFiresOnItsChangeAndResetsWhenItFalls)
{
    // The recall case needs a snapshot 1 to refer to.
    MakeSnapshots("1");
    for (const TriggerCase& test : TriggerCases())
    {
        SCOPED_TRACE(test.mName);
        test.mStart(*mConsole);
        AddEvent("E", {test.mTrigger()});
        // A trigger on a property registers one value change with the manager; the recall trigger
        // registers none, as it is told directly.
        EXPECT_EQ(mManager->GetNumValueChanges(test.mTrigger()),
                  test.mTrigger().GetTriggerType() == eEventTriggerType_RecallSnapshot ? 0 : 1);
        test.mOn(*mConsole, *mManager);
        // The queue is run before the checks, so they hold whether the trigger was handled at once
        // or put off.
        ASSERT_TRUE(RunQueuedTasks());
        EXPECT_EQ(State(1), eEventState_LogicActive);
        // An entry names the event and the index of its action. Take also empties the record, so
        // the next check sees only what came after this one.
        EXPECT_THAT(mActions.Take(), ElementsAre("perform E/0"));
        test.mOff(*mConsole, *mManager);
        ASSERT_TRUE(RunQueuedTasks());
        EXPECT_EQ(State(1), eEventState_Idle);
        EXPECT_THAT(mActions.Take(), ElementsAre("reset E/0"));
        // Emptied for the next case, whose event must again be number 1.
        ClearEvents();
        EXPECT_EQ(mManager->GetWatcherCount(), 0u);
    }
}

// System Start has no Off event: only a reset or an edit makes it false again.
TEST_F(DM_EventHandlerManagerTest, SystemStartStaysTrueUntilTheEventIsReset)
{
    DM_EventTriggerInfo startUp;
    startUp.InitAsStartUpOrPluginsReady(eEventTriggerType_StartUp);
    AddEvent("Start", {startUp});
    mManager->ReceiveModeTrigger(eEventTriggerEvent_StartUp);
    EXPECT_EQ(State(1), eEventState_LogicActive);
    // A second start while the event is already active must perform nothing: the record below
    // holds one call for the two.
    mManager->ReceiveModeTrigger(eEventTriggerEvent_StartUp);
    EXPECT_THAT(mActions.Take(), ElementsAre("perform Start/0"));
    // Resets go by the event's ID, not by its number or index.
    mManager->ResetEventByID(Event(1).GetID());
    EXPECT_EQ(State(1), eEventState_Idle);
    EXPECT_THAT(mActions.Take(), ElementsAre("reset Start/0"));
}

TEST_F(DM_EventHandlerManagerTest, AFaderFiresForEveryLevelItCrossedAndNotTheOneItStopsOn)
{
    Fader(-100)(*mConsole);
    // Each event is named after its level. From -100 to 50 the fader passes -100, 0 and 49. It was
    // above -101 from the beginning, and at 50 it is on the level and not above it, so those two
    // stay quiet.
    for (int32_t level : {-101, -100, 0, 49, 50})
        AddEvent(std::to_string(level).c_str(),
                 {FaderTrigger(eEventTriggerType_FaderAbove, kChannel2, level)});
    Fader(50)(*mConsole);
    EXPECT_THAT(mActions.Take(), ElementsAre("perform -100/0", "perform 0/0", "perform 49/0"));
    // Back down to -100: every level at or above it that the fader leaves falls.
    Fader(-100)(*mConsole);
    EXPECT_THAT(mActions.Take(), ElementsAre("reset -100/0", "reset 0/0", "reset 49/0"));
    // Event 1 is the one at -101. The fader was above that level when the event was made and never
    // crossed it, so it has stayed idle throughout.
    EXPECT_EQ(State(1), eEventState_Idle);
}

// Function switches 1-3 drive the triggers of one event; each step sets the three switches and
// says what the event then does.
struct LogicStep
{
    // One character for each switch, the first for switch 1: '1' is on, anything else off.
    // Switches beyond the end of the string are left as they are.
    const char* mSwitches;
    const char* mCalls; // "P" performed, "R" reset, "" nothing
};

// Plays the steps in order, so each starts from the switches the one before left. The switches are
// set one after another, each change being a trigger of its own. The steps used below change one
// switch at a time, which is why one letter is enough for the answer.
void RunLogic(DM_ServerConsole& ioConsole, Kt::RecordingActions& ioActions,
              std::vector<LogicStep> inSteps)
{
    for (const LogicStep& step : inSteps)
    {
        SCOPED_TRACE(step.mSwitches);
        for (int32_t i = 0; step.mSwitches[i] != 0; ++i)
            ioConsole.mGPIMore[i].SetValue(step.mSwitches[i] == '1');
        std::string calls;
        // Only the first letter of a recorded call is looked at: 'p' is a perform, anything else
        // counts as a reset.
        for (const std::string& call : ioActions.Take())
            calls += call[0] == 'p' ? "P" : "R";
        EXPECT_EQ(calls, step.mCalls);
    }
}

TEST_F(DM_EventHandlerManagerTest, OrFiresOnEachRiseAndIgnoresAFallWhileAnotherTriggerHolds)
{
    AddEvent("Or", {FunctionSwitchTrigger(1), FunctionSwitchTrigger(2)}, eEventLogic_Or);
    // The second rise performs again although the event is already active. Back at "10" switch 1
    // still holds the event, so nothing happens until "00" lets the last trigger go.
    RunLogic(*mConsole, mActions, {{"10", "P"}, {"11", "P"}, {"10", ""}, {"00", "R"}});
    // Both in one trigger event: once.
    ClearEvents();
    AddEvent("Both", {FunctionSwitchTrigger(1), FunctionSwitchTrigger(1)}, eEventLogic_Or);
    RunLogic(*mConsole, mActions, {{"1", "P"}});
}

TEST_F(DM_EventHandlerManagerTest, AndFiresWhenTheLastTriggerRises)
{
    AddEvent("And", {FunctionSwitchTrigger(1), FunctionSwitchTrigger(2)}, eEventLogic_And);
    // The order of the rises does not matter: after "01" has reset the event, it is switch 1 that
    // completes it the second time.
    RunLogic(*mConsole, mActions, {{"10", ""}, {"11", "P"}, {"01", "R"}, {"11", "P"}});
}

TEST_F(DM_EventHandlerManagerTest, XOrFiresAgainWhileTheTruthsStillDiffer)
{
    AddEvent("XOr", {FunctionSwitchTrigger(1), FunctionSwitchTrigger(2), FunctionSwitchTrigger(3)},
             eEventLogic_XOr);
    // True here means that the truths are not all equal, not that an odd number is on: "110"
    // performs, and only "111", where all agree, resets. A change that leaves them unequal
    // performs again, also when it is a fall, as from "110" to "100".
    RunLogic(*mConsole, mActions,
             {{"100", "P"}, {"110", "P"}, {"100", "P"}, {"110", "P"}, {"111", "R"}});
}

TEST_F(DM_EventHandlerManagerTest, WhileSwitchedOffEventsFollowTheirTriggersWithoutActing)
{
    AddEvent("E", {FunctionSwitchTrigger(1)});
    AddEvent("Off", {FunctionSwitchTrigger(1)});
    // Two ways of being off are set up: event 2 by itself, and then both events through the
    // console-wide switch.
    Event(2).SetIsActive(false);
    mConsole->mEventsActive.SetValue(false);
    mConsole->mGPIMore[0].SetValue(true);
    // The state follows the trigger although no action may run.
    EXPECT_EQ(State(1), eEventState_LogicActive);
    EXPECT_THAT(TakeReports(), HasSubstr("Events are globally disabled."));
    mConsole->mEventsActive.SetValue(true);
    mConsole->mGPIMore[0].SetValue(false);
    EXPECT_EQ(State(2), eEventState_Idle);
    EXPECT_THAT(TakeReports(), HasSubstr("Event 2 is disabled."));
    // This covers the whole test. The perform of E was held back by the console-wide switch, yet
    // its reset runs once events are on again; the event "Off" is not in the record at all.
    EXPECT_THAT(mActions.Take(), ElementsAre("reset E/0"));
}

TEST_F(DM_EventHandlerManagerTest, APerformedEventIgnoresItsTriggersUntilReset)
{
    AddEvent("E", {FunctionSwitchTrigger(1)});
    // Performing by hand leads to a state of its own, Performed instead of LogicActive, and in
    // that state a press and a release of the switch change nothing. Only the reset brings the
    // event back to Idle.
    mManager->PerformEvent(0);
    EXPECT_EQ(State(1), eEventState_Performed);
    mConsole->mGPIMore[0].SetValue(true);
    mConsole->mGPIMore[0].SetValue(false);
    EXPECT_EQ(State(1), eEventState_Performed);
    EXPECT_THAT(mActions.Take(), ElementsAre("perform E/0"));
    mManager->ResetEventByID(Event(1).GetID());
    EXPECT_EQ(State(1), eEventState_Idle);
    EXPECT_THAT(mActions.Take(), ElementsAre("reset E/0"));
}

TEST_F(DM_EventHandlerManagerTest, EditingATriggerMakesTheEventIdleWithoutResettingItsActions)
{
    AddEvent("E", {FunctionSwitchTrigger(1)});
    mConsole->mGPIMore[0].SetValue(true);
    // Drops the perform just recorded, so that the check after the edit would show any reset the
    // edit caused.
    mActions.Take();
    Event(1).SetTrigger(0, FunctionSwitchTrigger(2));
    EXPECT_EQ(State(1), eEventState_Idle);
    EXPECT_THAT(mActions.Take(), IsEmpty());
    // The new switch is watched, the old one no longer.
    mConsole->mGPIMore[0].SetValue(false);
    mConsole->mGPIMore[1].SetValue(true);
    EXPECT_THAT(mActions.Take(), ElementsAre("perform E/0"));
}

// The list operations move records; the truths of an event's triggers go with it. X, A and B
// stand in that order, A and B each half true (switches 1 and 3 held) under And; after the
// operation switch 2 completes A alone and switch 4 B alone, and no other event (a new one, a
// copy) inherits a truth it never heard.
TEST_F(DM_EventHandlerManagerTest, TriggerTruthsFollowTheirEventWhenTheListIsReordered)
{
    const struct
    {
        const char* mName;
        // The number of the event the operation works on: X is 1, A is 2 and B is 3.
        int32_t mSelected;
        std::function<void(DM_ServerConsole&)> mOperation;
    } cases[] = {
        {"move A after B", 2,
         [](DM_ServerConsole& c)
         {
             // The target is the place in front of which the event goes, so 4, one past the last
             // of three, puts A at the end.
             c.MoveSelectedEvents(4);
         }},
        {"delete X", 1, &DM_ServerConsole::DeleteSelectedEvents},
        {"create after X", 1,
         [](DM_ServerConsole& c)
         {
             c.CreateEvent();
         }},
        {"duplicate A", 2, &DM_ServerConsole::DuplicateSelectedEvents},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.mName);
        ClearEvents();
        // Done while the list is empty, so no event hears these falls, and the new events start
        // with every switch off. Five switches, because X has the fifth.
        for (int32_t i = 0; i < 5; ++i)
            mConsole->mGPIMore[i].SetValue(false);
        AddEvent("X", {FunctionSwitchTrigger(5)});
        AddEvent("A", {FunctionSwitchTrigger(1), FunctionSwitchTrigger(2)}, eEventLogic_And);
        AddEvent("B", {FunctionSwitchTrigger(3), FunctionSwitchTrigger(4)}, eEventLogic_And);
        mConsole->mGPIMore[0].SetValue(true);
        mConsole->mGPIMore[2].SetValue(true);
        // The operations act on the selection, so it is set to the one wanted event before the
        // operation runs.
        mConsole->SelectEvents(0, 0, false);
        mConsole->SelectEvent(test.mSelected, true);
        test.mOperation(*mConsole);
        mConsole->mGPIMore[1].SetValue(true);
        // Shows both that A kept its half truth and that nobody else gained one. In the duplicate
        // case the copy watches switches 1 and 2 as well, but it heard only switch 2 rise, so its
        // And is not complete and A performs alone.
        EXPECT_THAT(mActions.Take(), ElementsAre("perform A/0"));
        mConsole->mGPIMore[3].SetValue(true);
        // B was never selected, but the operations shift its place in the list, so its truth for
        // switch 3 must have moved along with it.
        EXPECT_THAT(mActions.Take(), ElementsAre("perform B/0"));
    }
}

// RecallSnapshot triggers and actions follow their snapshots through moves of the list, and go
// (the later words moving up) when their snapshot is deleted; the clients of the triggers hear of
// it only when a word was rewritten.
TEST_F(DM_EventHandlerManagerTest, SnapshotReferencesFollowTheirSnapshotsThroughListChanges)
{
    MakeSnapshots("0000");
    mConsole->RefreshSnapshotMaps();
    const auto recall = [](int32_t inNumber)
    {
        DM_EventTriggerInfo trigger;
        trigger.InitAsRecallSnapshot(eEventTriggerType_RecallSnapshot, inNumber);
        return trigger;
    };
    DM_EventActionInfo recallThird;
    // The action counts snapshots from 0 where the trigger counts from 1, so this 2 is the third
    // snapshot, S3.
    recallThird.InitAsRecallSnapshot(eEventActionType_RecallSnapshot, 2);
    AddEvent("E", {recall(2), FunctionSwitchTrigger(1), recall(4)}, eEventLogic_Or,
             {recallThird, WhileActiveAction()});
    // Writes the references as one short text: "S" and a number for a recall trigger, "F" for the
    // function switch, then "A" and the first action's snapshot, raised by 1 to count as the
    // triggers do. The event starts out as "S2 F S4 A3". Empty triggers leave no mark, so the text
    // shows the order but not the slots.
    const auto triggers = [&]
    {
        std::string words;
        for (int32_t i = 0; i < cEventTriggerCount; ++i)
        {
            const DM_EventTriggerInfo trigger = Event(1).GetTrigger(i);
            if (trigger.GetTriggerType() == eEventTriggerType_RecallSnapshot)
                words += "S" + std::to_string(trigger.GetSnapshotNumber()) + " ";
            else if (trigger.GetTriggerType() == eEventTriggerType_FunctionBtn)
                words += "F ";
        }
        return words + "A" + std::to_string(Event(1).GetAction(0).GetIndex() + 1);
    };
    // The entry that Kt::gEvents gets when the clients are told of this property.
    const std::string told =
        "N" + std::to_string(mConsole->mEventChangeTriggers[1].GetPropertyID());
    const auto toldTimes = [&]
    {
        // Counts over the whole log, which is not cleared in this test, so the expected numbers
        // are running totals.
        return std::count(Kt::gEvents.begin(), Kt::gEvents.end(), told);
    };

    // S1 to the end: S2 S3 S4 S1.
    mConsole->SelectSnapshot(1, true, false);
    // As with the events, the target is the place in front of which the snapshot goes: 5 is one
    // past the last of four. S2, S3 and S4 each move up by one, so "S2 F S4 A3" becomes "S1 F S3
    // A2".
    mConsole->MoveSelectedSnapshots(5);
    EXPECT_EQ(triggers(), "S1 F S3 A2");
    EXPECT_EQ(toldTimes(), 1);
    // A new snapshot after the last one renumbers nothing.
    mConsole->CreateSnapshot();
    EXPECT_EQ(triggers(), "S1 F S3 A2");
    EXPECT_EQ(toldTimes(), 1);
    // Deleting S2 (now first) clears the trigger on it; the others move up and renumber.
    mConsole->SelectSnapshots(0, 0, false, false);
    mConsole->SelectSnapshot(1, true, false);
    mConsole->DeleteSelectedSnapshots();
    // The trigger on the deleted snapshot is gone and "F" has moved into its slot. S4 went from
    // place 3 to 2 and S3 from 2 to 1, and the clients were told once for all of it.
    EXPECT_EQ(triggers(), "F S2 A1");
    EXPECT_EQ(toldTimes(), 2);
    // The action goes with S3 (now first): the next action moves up in its place.
    mConsole->SelectSnapshots(0, 0, false, false);
    mConsole->SelectSnapshot(1, true, false);
    mConsole->DeleteSelectedSnapshots();
    // The slot is not left empty: the second action, the talkback, now stands at index 0.
    EXPECT_EQ(Event(1).GetAction(0).GetActionType(), eEventActionType_Talkback);
    // The trigger on S4 followed it to place 1. It sits at index 1, behind the function switch,
    // because the earlier deletion closed the gap in front.
    EXPECT_EQ(Event(1).GetTrigger(1).GetSnapshotNumber(), 1);
}

TEST_F(DM_EventHandlerManagerTest, TriggersOfOneKeyShareTheirWatcherUntilTheLastGoes)
{
    AddEvent("A", {MuteTrigger(4)});
    // The opposite condition on the same mute. The condition is not part of the key, so A and B
    // share one watcher.
    AddEvent("B", {MuteTrigger(4, 2)});
    DM_EventTriggerInfo inputSolo;
    inputSolo.InitAsSoloAFL(eEventTriggerType_SoloAFL, 2, 1);
    AddEvent("Solo", {inputSolo});
    // 48 channels and 8 FX returns, and one mute.
    EXPECT_EQ(mManager->GetWatcherCount(), 57u);
    // Two triggers are listed under the key, though the mute adds only one to the watchers above.
    EXPECT_EQ(mManager->GetTriggerMapSize(MuteTrigger(4)), 2);
    // Setting an empty trigger takes the old one away. B still needs the mute, so its watcher must
    // stay until B's trigger goes too.
    Event(1).SetTrigger(0, DM_EventTriggerInfo());
    EXPECT_EQ(mManager->GetNumValueChanges(MuteTrigger(4)), 1);
    Event(2).SetTrigger(0, DM_EventTriggerInfo());
    EXPECT_EQ(mManager->GetNumValueChanges(MuteTrigger(4)), 0);
    Event(3).SetTrigger(0, DM_EventTriggerInfo());
    EXPECT_EQ(mManager->GetWatcherCount(), 0u);
}

TEST_F(DM_EventHandlerManagerTest, TriggersDuringASnapshotApplyAreHandledAfterIt)
{
    AddEvent("E", {FunctionSwitchTrigger(1)});
    // While this is set, a trigger is queued instead of handled, so the event does not move yet.
    mConsole->mApplyInProgress = true;
    mConsole->mGPIMore[0].SetValue(true);
    EXPECT_EQ(State(1), eEventState_Idle);
    // Has to be cleared before the queue is run, since handling waits for the end of the apply.
    mConsole->mApplyInProgress = false;
    ASSERT_TRUE(RunQueuedTasks());
    EXPECT_EQ(State(1), eEventState_LogicActive);
}

TEST_F(DM_EventHandlerManagerTest, AFailingActionDisablesItsEventAndStopsItsOtherActions)
{
    AddEvent("Broken", {FunctionSwitchTrigger(1)}, eEventLogic_Or,
             {WhileActiveAction(), WhileActiveAction()});
    // The recording actions note a call before they run this hook, so the failing perform still
    // appears in the record.
    mActions.mOnPerform = [](const DM_Event&, int32_t)
    {
        throw std::runtime_error("no engine");
    };
    mConsole->mGPIMore[0].SetValue(true);
    EXPECT_FALSE(Event(1).IsActive());
    // The second action, "Broken/1", is missing: the exception ended the firing. It does not reach
    // SetValue's caller either, but becomes a disabled event, a report and an alert.
    EXPECT_THAT(mActions.Take(), ElementsAre("perform Broken/0"));
    EXPECT_THAT(TakeReports(), HasSubstr("Disabling Event: Broken."));
    EXPECT_EQ(mConsole->mEventAlerts[0].GetValue(), 2);
}

// Two events whose actions fire each other, each twice per firing: the queue grows until it
// overflows, and the protection disables one of the two, alone.
TEST_F(DM_EventHandlerManagerTest, TwoEventsThatFireEachOtherAreStoppedAndNothingElse)
{
    AddEvent("Ping", {FunctionSwitchTrigger(1)});
    AddEvent("Pong", {FunctionSwitchTrigger(2)});
    AddEvent("Bystander", {FunctionSwitchTrigger(3)});
    // Each perform turns the other event's switch on and off twice, so one firing causes two of
    // the other: 1, 2, 4, 8 and so on. Ping drives switch 2, Pong switch 1, and nobody drives the
    // switch of Bystander.
    mActions.mOnPerform = [this](const DM_Event& inEvent, int32_t)
    {
        DM_Property<bool>& other = mConsole->mGPIMore[inEvent.GetName() == "Ping" ? 1 : 0];
        for (bool value : {true, false, true, false})
            other.SetValue(value);
    };
    mConsole->mGPIMore[0].SetValue(true);
    ASSERT_TRUE(RunQueuedTasks());

    const bool pingDisabled = !Event(1).IsActive();
    // Which of the two is caught is left open; the check is that the two differ, so exactly one is
    // disabled. The checks after it follow whichever it was.
    EXPECT_NE(pingDisabled, !Event(2).IsActive());
    EXPECT_TRUE(Event(3).IsActive());
    // Stopping a single event must not turn into the console-wide switch-off that a queue in panic
    // causes.
    EXPECT_TRUE(mConsole->mEventsActive.GetValue());
    const std::string reports = TakeReports();
    EXPECT_EQ(KtLog::Count(reports, "Disabling Event: "), 1u);
    EXPECT_THAT(reports, HasSubstr(pingDisabled ? "Disabling Event: Ping.  Recursion = "
                                                : "Disabling Event: Pong.  Recursion = "));
    EXPECT_EQ(mConsole->mEventAlerts[0].GetValue(), 2);
    EXPECT_THAT(DisabledAlertText(),
                testing::StartsWith(kDisabledText + (pingDisabled ? "001 Ping\n" : "002 Pong\n")));
}

// Global because CountKeepAlive is a free function with nowhere else to count. It is never set
// back to 0, so the expected total holds only while a single test uses it.
int gKeepAlives = 0;
void CountKeepAlive()
{
    ++gKeepAlives;
}

// Each trigger processed keeps the mix engine alive first, once: the one an event's action raises
// is queued without it, and keeps the engine alive when it is processed in its turn.
TEST_F(DM_EventHandlerManagerTest, EachProcessedTriggerKeepsTheEngineAliveOnce)
{
    // The old manager is destroyed before the new one is built. With the assignment alone, the new
    // one would be built first and two managers would be on the same console for a moment.
    mManager.reset();
    mManager = std::make_unique<DM_EventHandlerManager>(*mConsole, &mActions, &CountKeepAlive);
    ClearEvents();
    AddEvent("Chain", {FunctionSwitchTrigger(1)});
    AddEvent("Next", {FunctionSwitchTrigger(2)});
    mActions.mOnPerform = [this](const DM_Event& inEvent, int32_t)
    {
        // Only Chain raises the second switch, so the chain ends with Next.
        if (inEvent.GetName() == "Chain")
            mConsole->mGPIMore[1].SetValue(true);
    };
    mConsole->mGPIMore[0].SetValue(true);
    ASSERT_TRUE(RunQueuedTasks());
    EXPECT_EQ(mActions.Take(), (std::vector<std::string>{"perform Chain/0", "perform Next/0"}));
    // One for switch 1, set by the test, and one for switch 2, set by Chain's action: two
    // triggers, whatever number of actions they ran.
    EXPECT_EQ(gKeepAlives, 2);
}

TEST_F(DM_EventHandlerManagerTest, TheAlertListsTheLastFourEventsDisabledUntilItIsCleared)
{
    for (int32_t number = 1; number <= 5; ++number)
        AddEvent(("E" + std::to_string(number)).c_str(), {FunctionSwitchTrigger(number)});
    // Indices 0 to 4 are the events 1 to 5. The fifth pushes the oldest, E1, out of the list of
    // four.
    for (int32_t index = 0; index < 5; ++index)
        mManager->DisableEvent(index);
    EXPECT_EQ(DisabledAlertText(), kDisabledText + "002 E2\n003 E3\n004 E4\n005 E5\n");
    mManager->ClearDisabledEvents();
    // E1 is already disabled, yet disabling it again lists it, and alone, because the clearing
    // dropped the four before.
    mManager->DisableEvent(0);
    EXPECT_EQ(DisabledAlertText(), kDisabledText + "001 E1\n");
}

TEST_F(DM_EventHandlerManagerTest, AQueueInPanicSwitchesTheEventsOffConsoleWide)
{
    // The task does nothing itself. The warning is called directly, so the test needs no queue
    // that is really full.
    DM_DeferredTriggerTask task(0, [](DM_EventHandlerManager&) {});
    EXPECT_TRUE(task.QueuePanicWarning());
    EXPECT_FALSE(mConsole->mEventsActive.GetValue());
    // The second alert, apart from mEventAlerts[0], which goes up when single events are disabled.
    EXPECT_EQ(mConsole->mEventAlerts[1].GetValue(), 2);
    EXPECT_THAT(TakeReports(), HasSubstr("Disabling Event system."));
}
} // namespace
