// The actions of console events performed and reset by their runners: what each kind of action
// does to the console and undoes, the perform and reset delays on the delayed list (a clock of the
// test's own), cancelling, and a crowded delayed list.
#include "Mixcore/Commands/DM_CommandHandlers.h"
#include "Mixcore/Events/DM_EventHandlerManager.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "tests/Mixcore/Events/Kt_EventManagerConsole.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>

namespace
{
using testing::HasSubstr;
using testing::Not;

// Counts microseconds, since Advance adds 1000 for each millisecond. It is shared by all tests in
// the process, so SetUp puts it back to 1.
uint64_t sNow = 1;
uint64_t TestClock()
{
    return sNow;
}

// Strip indexes count from zero, so index 0 is the strip the tests read as mMicLineStrips[0].
const DM_StripType kChannel1(eStripType_Input_MicLine, 0);

DM_EventActionInfo SwitchAction(EEventActionType inType, int32_t inMode, int32_t inReset)
{
    DM_EventActionInfo action;
    action.InitAsSwitchAction(inType, inMode, inReset);
    return action;
}

// The reset mode comes first here, the reverse of SwitchAction. Both are int32_t, so swapped
// arguments would compile without a word.
DM_EventActionInfo Talkback(int32_t inReset, int32_t inMode = eEventSwitchMode_On)
{
    return SwitchAction(eEventActionType_Talkback, inMode, inReset);
}

// The manager is built without an actions object, unlike EventManagerConsole with its
// RecordingActions, so events here run the real actions and the tests read the result from the
// console.
class DM_EventTriggerTest : public Kt::SnapshotConsole
{
protected:
    void SetUp() override
    {
        // The base goes first because the command handlers and the manager below both need
        // mConsole.
        Kt::SnapshotConsole::SetUp();
        sNow = 1;
        // The static calls on Cmn_DeferredTaskList (AddDelayedTask, RunDueDelayedTasks) work on
        // this list, so it must exist before an event can schedule anything.
        mDelayed = std::make_unique<Cmn_DelayedTaskList>(&TestClock);
        DM_InstallCommandHandlers(*mConsole);
        mManager = std::make_unique<DM_EventHandlerManager>(*mConsole);
        // Drops the events already there, so that the first AddEvent makes the event at index 0,
        // which the log calls Event 1. The ID map is rebuilt after each resize to match the list.
        mConsole->GetEventList()->Resize(0);
        DM_Event::RebuildIDMap();
    }
    void TearDown() override
    {
        // Takes SetUp apart in reverse: the events go while the manager still exists, the manager
        // while the delayed list and the console it was given still exist.
        mConsole->GetEventList()->Resize(0);
        DM_Event::RebuildIDMap();
        mManager.reset();
        mDelayed.reset();
        Kt::SnapshotConsole::TearDown();
    }
    // Event 1, fired by function switch 1, with one action and its delays (tenths).
    DM_Event& AddEvent(DM_EventActionInfo inAction, int32_t inPerformDelay = 0,
                       int32_t inResetDelay = 0)
    {
        DM_EventList& list = *mConsole->GetEventList();
        list.Resize(list.GetSize() + 1);
        DM_Event::RebuildIDMap();
        // Taken only after the resize. The reference points into the list, so a caller must not
        // use it once the list has been emptied.
        DM_Event& event = list[list.GetSize() - 1];
        event.SetTrigger(0, Kt::FunctionSwitchTrigger(1));
        event.SetAction(0, inAction);
        event.SetActionPerformDelay(0, inPerformDelay);
        event.SetActionResetDelay(0, inResetDelay);
        return event;
    }
    // Drives the input that function switch 1 listens to. Tests release before they press again,
    // so that the second press is a change of value.
    void Press(bool inDown) { mConsole->mGPIMore[0].SetValue(inDown); }
    // The clock moves on and the due delayed work runs, as the 20 ms tick does.
    void Advance(uint64_t inMilliseconds)
    {
        // The clock must move before the due work is looked for, otherwise tasks would be judged
        // by the old time.
        sNow += inMilliseconds * 1000;
        Cmn_DeferredTaskList::RunDueDelayedTasks();
    }
    bool Talking() { return DM_TalkbackSwitch(*mConsole).GetValue(); }

    Cmn_DeferredTaskList mTasks;
    std::unique_ptr<Cmn_DelayedTaskList> mDelayed;
    // Held by pointer so that SetUp can build it once the console exists and TearDown can choose
    // when it goes.
    std::unique_ptr<DM_EventHandlerManager> mManager;
};

// One action word, the state it starts from, and what the console holds after the action was
// performed and after it was reset (While Active, so that the event's reset undoes it).
struct ActionCase
{
    const char* mName;
    // A function rather than a finished action, so nothing is built during static initialisation;
    // the test's loop calls it.
    std::function<DM_EventActionInfo()> mAction;
    std::function<void(DM_ServerConsole&)> mStart;
    // The state the case checks.
    std::function<int32_t(DM_ServerConsole&)> mState;
    int32_t mPerformed;
    // Not always the starting state: the input-safe case starts at 2 and expects 0 here, as its
    // step is not undone.
    int32_t mReset;
};

// Gives a number, so that a case can pack several flags into the one state it compares.
int32_t Flag(bool inValue)
{
    return inValue ? 1 : 0;
}

const ActionCase kActionCases[] = {
    {"talkback on", [] { return Talkback(eEventResetMode_WhileActive); }, [](DM_ServerConsole&) {},
     [](DM_ServerConsole& ioConsole) { return Flag(DM_TalkbackSwitch(ioConsole).GetValue()); }, 1,
     0},
    {"talkback toggled twice",
     [] { return Talkback(eEventResetMode_WhileActive, eEventSwitchMode_Toggle); },
     [](DM_ServerConsole& ioConsole) { DM_TalkbackSwitch(ioConsole).SetValue(true); },
     [](DM_ServerConsole& ioConsole) { return Flag(DM_TalkbackSwitch(ioConsole).GetValue()); }, 0,
     1},
    {"mute group 3 on mutes its member, off again",
     []
     {
         DM_EventActionInfo action;
         // Groups count from zero: 2 is group 3, which shows as bit 0x04 in the console's mute
         // group set.
         action.InitAsMuteGroup(eEventActionType_MuteGroup, 2, eEventSwitchMode_On,
                                eEventResetMode_WhileActive);
         return action;
     },
     [](DM_ServerConsole& ioConsole)
     {
         Cmn_SimpleBitMask<8, unsigned char> groups;
         groups.Set(2, true);
         // Makes the first mic strip a member of group 3; without this the group would have
         // nothing to mute.
         ioConsole.mStrips.mMicLineStrips[0].mMuteGroups.SetValue(groups);
     },
     [](DM_ServerConsole& ioConsole)
     {
         // Group bits plus 10 when the strip is muted. Performed gives 4 + 10 = 14. After the
         // reset the group bit is gone but the strip remains muted, so 0 + 10 = 10.
         return ioConsole.mMuteGroupSet.GetValue().mBits +
                10 * Flag(ioConsole.mStrips.mMicLineStrips[0].mIsMuted.GetValue());
     },
     0x04 + 10, 10},
    {"function switch 2 lit, then dark",
     []
     {
         DM_EventActionInfo action;
         // Index 1 is function switch 2, counted from zero, whereas FunctionSwitchTrigger(1) means
         // switch 1. The 2 after it is the LED state that the case expects to read back.
         action.InitAsFunctionSwitch(eEventActionType_FunctionSwitch, 1, 2, eEventSwitchMode_On,
                                     eEventResetMode_WhileActive);
         return action;
     },
     [](DM_ServerConsole&) {},
     [](DM_ServerConsole& ioConsole)
     { return static_cast<int32_t>(DM_FunctionSwitchLED(ioConsole, 1).GetValue()); },
     2, 0},
    {"user switch flashing when toggled from dark",
     []
     {
         DM_EventActionInfo action;
         action.InitAsUserButton(eEventActionType_UserButton, 1, eEventSwitchMode_Toggle,
                                 eEventResetMode_WhileActive);
         return action;
     },
     [](DM_ServerConsole&) {},
     [](DM_ServerConsole& ioConsole)
     { return static_cast<int32_t>(DM_UserSwitchLED(ioConsole).GetValue()); },
     1, 0},
    {"main and sidecars unlinked, both faders and encoders",
     []
     {
         DM_EventActionInfo action;
         action.InitAsLinkMainAndSidecars(eEventActionType_LinkMainAndSidecars, 2,
                                          eEventSwitchMode_Off, eEventResetMode_WhileActive);
         return action;
     },
     [](DM_ServerConsole& ioConsole)
     {
         // Both links start on, so that switching them off is a visible change and the reset has
         // something to restore.
         DM_FaderBanksAreLinked(ioConsole).SetValue(true);
         DM_EncodersAreLinked(ioConsole).SetValue(true);
     },
     [](DM_ServerConsole& ioConsole)
     {
         // Faders count 1 and encoders 2: both linked reads 3, both unlinked 0, and a link left
         // behind would show as 1 or 2.
         return Flag(DM_FaderBanksAreLinked(ioConsole).GetValue()) +
                2 * Flag(DM_EncodersAreLinked(ioConsole).GetValue());
     },
     0, 3},
    {"cue on the mains fader",
     [] { return SwitchAction(eEventActionType_CueOnMainsFader, 1, eEventResetMode_WhileActive); },
     [](DM_ServerConsole&) {},
     [](DM_ServerConsole& ioConsole) { return Flag(DM_CueOnMainsFader(ioConsole).GetValue()); }, 1,
     0},
    {"bottom row flipped to the faders",
     [] {
         return SwitchAction(eEventActionType_BottomRowFlipToFaders, 1,
                             eEventResetMode_WhileActive);
     },
     [](DM_ServerConsole&) {},
     [](DM_ServerConsole& ioConsole) { return Flag(DM_FlipToFaders(ioConsole, false).GetValue()); },
     1, 0},
    {"the input-safe mode steps once and stays",
     []
     {
         DM_EventActionInfo action;
         action.InitAsType(eEventActionType_InputSafeSwitchMode);
         // Carries neither a switch mode nor a reset mode. From 2 the step wraps to 0, and the
         // reset leaves it there.
         return action;
     },
     [](DM_ServerConsole& ioConsole) { DM_SafeButtonMode(ioConsole).SetValue(2); },
     [](DM_ServerConsole& ioConsole) { return DM_SafeButtonMode(ioConsole).GetValue(); }, 0, 0},
    {"no preview while the snapshot system is disabled",
     [] { return SwitchAction(eEventActionType_PreviewMode, 1, eEventResetMode_WhileActive); },
     [](DM_ServerConsole& ioConsole) { ioConsole.mSnapshotSystemIsDisabled.SetValue(true); },
     [](DM_ServerConsole& ioConsole)
     { return static_cast<int32_t>(ioConsole.mPreviewMode.GetValue()); },
     0, 0},
    {"a GPO beyond the surface's outputs does nothing",
     []
     {
         DM_EventActionInfo action;
         action.InitAsGPO(eEventActionType_GPO, 7, 0, eEventSwitchMode_On,
                          eEventResetMode_WhileActive);
         return action;
     },
     [](DM_ServerConsole& ioConsole)
     {
         DM_FOHCS surface;
         // Index 7 is the eighth output, which this surface lacks; the Sarvel surface used further
         // down has eight.
         surface.mCSType = eControlSurfaceType_TN48;
         ioConsole.mConsoleType.SetValue(surface);
     },
     [](DM_ServerConsole& ioConsole) { return Flag(ioConsole.mGPIOutputs[7].GetValue()); }, 0, 0},
};

TEST_F(DM_EventTriggerTest, EachActionChangesTheConsoleWhenPerformedAndUndoesItWhenReset)
{
    // All cases share one console in table order, and what one leaves behind stays for the next:
    // talkback is still on after the toggle case. A new case must set whatever state it depends on
    // in mStart.
    for (const ActionCase& test : kActionCases)
    {
        SCOPED_TRACE(test.mName);
        test.mStart(*mConsole);
        const DM_Event& event = AddEvent(test.mAction());
        // Performed and reset through the manager directly, without the trigger. PerformEvent
        // takes the position in the list, while the reset goes by the event's ID.
        mManager->PerformEvent(0);
        EXPECT_EQ(test.mState(*mConsole), test.mPerformed);
        mManager->ResetEventByID(event.GetID());
        EXPECT_EQ(test.mState(*mConsole), test.mReset);
        // Empties the list so that the next case's event is again at index 0.
        mConsole->GetEventList()->Resize(0);
        DM_Event::RebuildIDMap();
    }
}

// A Mute Channel action during a preview mutes the live strip, not the previewed one.
TEST_F(DM_EventTriggerTest, AMuteChannelActionInPreviewChangesTheLiveMute)
{
    DM_EventActionInfo action;
    action.InitAsMuteChannel(eEventActionType_MuteChannel, kChannel1, eEventSwitchMode_On,
                             eEventResetMode_Latch);
    AddEvent(action);
    // An assertion, because outside preview the two mute readings below could not differ.
    ASSERT_TRUE(mConsole->SetPreviewMode(ePreviewMode_Preview));
    DM_Property<bool>& mute = mConsole->mStrips.mMicLineStrips[0].mIsMuted;
    mManager->PerformEvent(0);
    EXPECT_FALSE(mute.GetValue());
    {
        // The same property answers with the live value inside this scope and with the previewed
        // value outside it.
        DM_ForceOnlineScope online(true);
        EXPECT_TRUE(mute.GetValue());
    }
    EXPECT_EQ(mConsole->mPreviewMode.GetValue(), ePreviewMode_Preview);
    mConsole->SetPreviewMode(ePreviewMode_Off);
}

TEST_F(DM_EventTriggerTest, APerformDelayWaitsItsTenthsAndADisabledEventDropsIt)
{
    DM_Event& event = AddEvent(Talkback(eEventResetMode_Latch), 15);
    KtLog::Mark mark;
    Press(true);
    EXPECT_THAT(mark.Since(),
                HasSubstr("Event 1, Action 1. Scheduling delayed action for 15 tenths."));
    // 15 tenths are 1500 ms, so at 1499 ms the action is still waiting and the next millisecond
    // makes it due.
    Advance(1499);
    EXPECT_FALSE(Talking());
    Advance(1);
    EXPECT_TRUE(Talking());
    EXPECT_THAT(mark.Since(), HasSubstr("Event 1, Action 1. Performing Action:  Talkback, On, "
                                        "Latch."));

    // Fired again, then disabled before the delay ran out: nothing is performed or undone.
    DM_TalkbackSwitch(*mConsole).SetValue(false);
    Press(false);
    Press(true);
    event.SetIsActive(false);
    // Well past the 1500 ms at which the second press would have been performed.
    Advance(5000);
    EXPECT_FALSE(Talking());
    EXPECT_EQ(mDelayed->GetCount(), 0u);
}

// GPI outputs are the actions that pulse; the surface has eight.
TEST_F(DM_EventTriggerTest, APulseResetsAfterItsDelayOrAtOnceWhenItsEventIsDisabled)
{
    DM_FOHCS surface;
    surface.mCSType = eControlSurfaceType_Sarvel;
    mConsole->mConsoleType.SetValue(surface);
    DM_EventActionInfo pulse;
    pulse.InitAsGPO(eEventActionType_GPO, 0, 0, eEventSwitchMode_On, eEventResetMode_Pulse);
    // With no perform delay the output goes on within the press itself; only the reset waits, 20
    // tenths or 2000 ms.
    DM_Event& event = AddEvent(pulse, 0, 20);
    const DM_Property<bool>& output = mConsole->mGPIOutputs[0];
    KtLog::Mark mark;
    Press(true);
    EXPECT_TRUE(output.GetValue());
    EXPECT_THAT(mark.Since(), HasSubstr("Event 1, Action 1. Scheduling action reset for 20 "
                                        "tenths."));
    Advance(1999);
    EXPECT_TRUE(output.GetValue());
    Advance(1);
    EXPECT_FALSE(output.GetValue());
    EXPECT_THAT(mark.Since(), HasSubstr("Event 1, Action 1. Resetting Action:  "));

    Press(false);
    Press(true);
    EXPECT_TRUE(output.GetValue());
    event.SetIsActive(false);
    EXPECT_FALSE(output.GetValue());
    // The clock has not moved since the second press, so an empty list shows that disabling took
    // the waiting reset off it.
    EXPECT_EQ(mDelayed->GetCount(), 0u);
}

TEST_F(DM_EventTriggerTest, ALatchStaysAndAWhileActiveActionFallsWithTheLogic)
{
    AddEvent(Talkback(eEventResetMode_Latch));
    Press(true);
    Press(false);
    // A minute passes with the switch released, so neither the falling logic nor time undoes a
    // latch.
    Advance(60000);
    EXPECT_TRUE(Talking());

    DM_TalkbackSwitch(*mConsole).SetValue(false);
    mConsole->GetEventList()->Resize(0);
    DM_Event::RebuildIDMap();
    AddEvent(Talkback(eEventResetMode_WhileActive));
    Press(true);
    EXPECT_TRUE(Talking());
    Press(false);
    EXPECT_FALSE(Talking());
}

// A full delayed list refuses the event's work with a report instead of throwing through the
// caller: a refused performance is not pending (its reset undoes nothing), a refused Pulse reset
// resets at once.
TEST_F(DM_EventTriggerTest, AFullDelayedListRefusesTheWorkWithAReportAndNothingStaysOn)
{
    // Fills a place in the list and does nothing. Its delay reaches far beyond the 2000 ms this
    // test advances, so the list stays full throughout.
    class Patient : public Cmn_DefferedTask
    {
    public:
        void Run() override {}
    };
    while (mDelayed->GetCount() < Cmn_DeferredTaskList::kOverflowCount)
        Cmn_DeferredTaskList::AddDelayedTask(new Patient, 3600000);
    DM_Event& delayed = AddEvent(Talkback(eEventResetMode_WhileActive), 10);
    KtLog::Mark mark;
    EXPECT_NO_THROW(Press(true));
    EXPECT_THAT(mark.Since(), HasSubstr("an event's delayed action was refused"));
    Advance(2000);
    EXPECT_FALSE(Talking());
    // Switched on by hand, so that a reset which wrongly undid the refused action would turn it
    // off and be seen.
    DM_TalkbackSwitch(*mConsole).SetValue(true);
    mManager->ResetEventByID(delayed.GetID());
    EXPECT_TRUE(Talking());

    DM_TalkbackSwitch(*mConsole).SetValue(false);
    Press(false);
    mConsole->GetEventList()->Resize(0);
    DM_Event::RebuildIDMap();
    DM_FOHCS surface;
    surface.mCSType = eControlSurfaceType_Sarvel;
    mConsole->mConsoleType.SetValue(surface);
    DM_EventActionInfo pulse;
    pulse.InitAsGPO(eEventActionType_GPO, 0, 0, eEventSwitchMode_On, eEventResetMode_Pulse);
    AddEvent(pulse, 0, 20);
    EXPECT_NO_THROW(Press(true));
    // The output was switched on during the press, but its reset found no room and ran at once, so
    // it is already off here.
    EXPECT_FALSE(mConsole->mGPIOutputs[0].GetValue());
    EXPECT_TRUE(mConsole->mEventsActive.GetValue());
    // Exactly the count the loop filled: no refused work was added and no waiting task was pushed
    // out.
    EXPECT_EQ(mDelayed->GetCount(), Cmn_DeferredTaskList::kOverflowCount);
}
} // namespace
