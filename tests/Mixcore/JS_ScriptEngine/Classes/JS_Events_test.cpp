// Event, EventList, EventTrigger and EventAction on a console with its behaviours, its command
// handler and an event handler manager (whose actions only record what they were asked to do):
// the words a script builds are the event model's own, edits take the event commands, and an
// Event object follows its event by ID until the event is gone.
#include "Mixcore/Behaviours/DM_BehaviourInstaller.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_ScriptEngine.h"
#include "Mixcore/Public/Events/DM_Event.h"
#include "Storage/St_Array.h"
#include "Storage/St_Serial.h"
#include "tests/Mixcore/Events/Kt_EventManagerConsole.h"
#include "tests/Mixcore/JS_ScriptEngine/Kt_JSConsoleFixture.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Runs scripts that build triggers and actions, store them in events and edit the event list, then
// checks both the traced text and the console's event model. Set-up installs the behaviours, hands
// the event and snapshot operations to the global script engine and creates the handler manager,
// which brings the default events the tests number from 1. Most tests go through Run, while the
// show load test drives the engine by hand so that it can act while a script is running. Tear-down
// stops the engine before it removes what a script could still be using.
class JS_Events : public KtJS::ConsoleFixture
{
protected:
    void SetUp() override
    {
        KtJS::ConsoleFixture::SetUp();
        DM_InstallBehaviours(mConsole);
        gJS_ScriptEngine.SetEventOperations(&mConsole->GetEventOperations());
        gJS_ScriptEngine.SetSnapshotOperations(&mConsole->GetSnapshotOperations());
        // Eight default events.
        mManager = std::make_unique<DM_EventHandlerManager>(*mConsole, &mActions);
    }
    void TearDown() override
    {
        // A failed ASSERT after Start returns from the test with its script perhaps still running.
        // It has to stop, on the event thread as for Load and Start, before the manager and the
        // operations go.
        OnEventThread([] { gJS_ScriptEngine.Stop(); });
        // The manager was built on the console and on mActions, so it goes while both still exist.
        mManager.reset();
        gJS_ScriptEngine.SetEventOperations(nullptr);
        gJS_ScriptEngine.SetSnapshotOperations(nullptr);
        KtJS::ConsoleFixture::TearDown();
    }
    // Takes the 1-based number that scripts use. The result is dereferenced unchecked, so the
    // event has to exist.
    DM_Event& Event(int32_t inNumber) { return *mConsole->GetEventForEdit(inNumber); }
    std::string Names()
    {
        // Joins the names in list order with single spaces, so one comparison covers names, order
        // and count.
        std::string names;
        for (int32_t n = 1; n <= mConsole->GetNumberEvents(); ++n)
            names += (n > 1 ? " " : "") + std::string(Event(n).GetName().c_str());
        return names;
    }
    std::string Selected()
    {
        // One character per event in list order: "10100000" means that events 1 and 3 of eight are
        // selected.
        std::string flags;
        for (int32_t n = 1; n <= mConsole->GetNumberEvents(); ++n)
            flags += Event(n).IsSelected() ? '1' : '0';
        return flags;
    }

    // Declared before mManager, which is given its address: members are destroyed in reverse
    // order, so the actions outlast the manager.
    Kt::RecordingActions mActions;
    std::unique_ptr<DM_EventHandlerManager> mManager;
};

// The Init functions fill an existing object, so the builder is passed in as a function. This lets
// a table row below state its expected trigger as one expression.
DM_EventTriggerInfo Trigger(const std::function<void(DM_EventTriggerInfo&)>& inBuild)
{
    DM_EventTriggerInfo trigger;
    inBuild(trigger);
    return trigger;
}

DM_EventActionInfo Action(const std::function<void(DM_EventActionInfo&)>& inBuild)
{
    DM_EventActionInfo action;
    inBuild(action);
    return action;
}

// Turns a script's channel number into the strip index: Channel(3) has index 2.
DM_StripType Channel(int32_t inNumber)
{
    return DM_StripType(eStripType_Input_MicLine, inNumber - 1);
}

// mArguments is script text pasted between the parentheses of new EventTrigger(...). mWord is the
// trigger built directly in C++, whose GetWord() the stored one has to match.
struct TriggerCase
{
    const char* mArguments;
    DM_EventTriggerInfo mWord;
};

// The same pairing for new EventAction(...).
struct ActionCase
{
    const char* mArguments;
    DM_EventActionInfo mWord;
};

// Every form of both classes: the script's object stored into an event holds the builder's word,
// and the object the event hands back stores the same word again.
TEST_F(JS_Events, EveryFormBuildsTheEventModelsWordAndReadsBackToIt)
{
    using T = DM_EventTriggerInfo;
    // In these words 'on' is 1 and 'off' is 2, and a fader level is stored times ten, so -10
    // becomes -100. Switch, GPI and snapshot numbers go in unchanged: 'recallsnapshot', 2 stores
    // 2. The action forms further down differ in this.
    const TriggerCase triggers[] = {
        {"'FaderAbove', new Strip('channel', 3), -10",
         Trigger([](T& t) { t.InitAsFader(eEventTriggerType_FaderAbove, Channel(3), -100); })},
        {"'faderbelow', new Strip('aux', 2), 5",
         Trigger(
             [](T& t) {
                 // The strip index starts at 0, so aux 2 is index 1, and level 5 is stored as 50.
                 t.InitAsFader(eEventTriggerType_FaderBelow, {eStripType_Output_Aux, 1}, 50);
             })},
        {"'mutechannel', new Strip('channel', 5), 'on'",
         Trigger([](T& t) { t.InitAsMuteChannel(eEventTriggerType_MuteChannel, Channel(5), 1); })},
        {"'soloafl', 'VCA', 'off'",
         Trigger([](T& t) { t.InitAsSoloAFL(eEventTriggerType_SoloAFL, 4, 2); })},
        {"'functionbtn', 3, 'on'",
         Trigger([](T& t) { t.InitAsSwitch(eEventTriggerType_FunctionBtn, 3, 1); })},
        {"'footswitch', 2, 'off'",
         Trigger([](T& t) { t.InitAsSwitch(eEventTriggerType_Footswitch, 2, 2); })},
        {"'gpi', 2, 1, 'on'", Trigger([](T& t) { t.InitAsGPI(eEventTriggerType_GPI, 2, 1, 1); })},
        {"'startup'",
         Trigger([](T& t) { t.InitAsStartUpOrPluginsReady(eEventTriggerType_StartUp); })},
        {"'PluginsReady'",
         Trigger([](T& t) { t.InitAsStartUpOrPluginsReady(eEventTriggerType_PluginsReady); })},
        {"'recallsnapshot', 2",
         Trigger([](T& t) { t.InitAsRecallSnapshot(eEventTriggerType_RecallSnapshot, 2); })},
        {"'preview', 'on'", Trigger([](T& t) { t.InitAsType(eEventTriggerType_PreviewMode, 1); })},
        {"'editmode', 'off'", Trigger([](T& t) { t.InitAsType(eEventTriggerType_EditMode, 2); })},
        {"'propagatemode', 'on'",
         Trigger([](T& t) { t.InitAsType(eEventTriggerType_PropagateMode, 1); })},
        {"'talkback', 'off'", Trigger([](T& t) { t.InitAsType(eEventTriggerType_Talkback, 2); })},
        {"'fliptofaders', 'on'",
         Trigger([](T& t) { t.InitAsType(eEventTriggerType_FlipToFaders, 1); })},
        {"'configmode', 'off'",
         Trigger([](T& t) { t.InitAsType(eEventTriggerType_ConfigMode, 2); })},
        {"'soloinplace', 'on'",
         Trigger([](T& t) { t.InitAsType(eEventTriggerType_SoloInPlace, 1); })},
        {"'variablegroupsmode', 'off'",
         Trigger([](T& t) { t.InitAsType(eEventTriggerType_VariableGroupsMode, 2); })},
        {"'userbtn', 'on'", Trigger([](T& t) { t.InitAsType(eEventTriggerType_UserButton, 1); })},
    };
    using A = DM_EventActionInfo;
    // For the actions that consist of their type alone.
    const auto plain = [](EEventActionType inType)
    {
        return Action([inType](A& a) { a.InitAsType(inType); });
    };
    // The descriptor is 1 for 'on', 2 for 'off' and 3 for 'toggle'. The behavior is 1 for 'pulse',
    // 2 for 'latch' and 3 for 'whileactive'.
    const auto switched = [](EEventActionType inType, int32_t inDescriptor, int32_t inBehavior)
    {
        return Action([=](A& a) { a.InitAsSwitchAction(inType, inDescriptor, inBehavior); });
    };
    // Unlike the triggers, several numbers here are stored one lower: mute group 3 as 2, snapshot
    // 2 as 1, function switch 4 as 3. For the GPO only the device number drops, so 3, 2 becomes 2,
    // 2. The absolute edit, relative edit and propagate forms take no behavior argument and are
    // stored as latch. For the user button and the function switch, 'flash' is 1 and 'light' is 2.
    const ActionCase actions[] = {
        {"'recallnextsnapshot'", plain(eEventActionType_RecallNextSnapshot)},
        {"'recallprevioussnapshot'", plain(eEventActionType_RecallPreviousSnapshot)},
        {"'targetnextstrip'", plain(eEventActionType_TargetNextChannel)},
        {"'targetpreviousstrip'", plain(eEventActionType_TargetPreviousChannel)},
        {"'clearsolos'", plain(eEventActionType_ClearSolos)},
        {"'flashconsolelights'", plain(eEventActionType_FlashConsoleLights)},
        {"'recallselectedsnapshot'", plain(eEventActionType_RecallSelectedSnapshot)},
        {"'cancel'", plain(eEventActionType_CancelOperation)},
        {"'storetoselectedsnapshot'", plain(eEventActionType_StoreToSelectedSnapshot)},
        {"'copyselectedchannel'", plain(eEventActionType_CopySelectedChannel)},
        {"'pastetoselectedchannel'", plain(eEventActionType_PasteToSelectedChannels)},
        {"'talkbackbutton', 'on', 'whileactive'", switched(eEventActionType_Talkback, 1, 3)},
        {"'muteallstageoutputs', 'toggle', 'latch'",
         switched(eEventActionType_MuteAllStageOutputs, 3, 2)},
        {"'toprowfliptofaders', 'off', 'latch'",
         switched(eEventActionType_TopRowFlipToFaders, 2, 2)},
        {"'bottomrowfliptofaders', 'on', 'latch'",
         switched(eEventActionType_BottomRowFlipToFaders, 1, 2)},
        {"'PreviewMode', 'on', 'whileactive'", switched(eEventActionType_PreviewMode, 1, 3)},
        {"'variablegroupsmode', 'toggle', 'latch'",
         switched(eEventActionType_VariableGroupsMode, 3, 2)},
        {"'absoluteeditmode', 'on'", switched(eEventActionType_AbsoluteEditMode, 1, 2)},
        {"'relativeeditmode', 'off'", switched(eEventActionType_RelativeEditMode, 2, 2)},
        {"'propagatemode', 'toggle'", switched(eEventActionType_PropagateMode, 3, 2)},
        {"'mutegroup', 3, 'on', 'latch'",
         Action([](A& a) { a.InitAsMuteGroup(eEventActionType_MuteGroup, 2, 1, 2); })},
        {"'gpo', 3, 2, 'toggle', 'pulse'",
         Action([](A& a) { a.InitAsGPO(eEventActionType_GPO, 2, 2, 3, 1); })},
        {"'recallsnapshot', 2",
         Action([](A& a) { a.InitAsRecallSnapshot(eEventActionType_RecallSnapshot, 1); })},
        {"'linkmainandsidecars', 'encoders', 'on', 'latch'",
         Action([](A& a)
                { a.InitAsLinkMainAndSidecars(eEventActionType_LinkMainAndSidecars, 1, 1, 2); })},
        {"'mutechannel', new Strip('channel', 5), 'on', 'whileactive'",
         Action([](A& a) { a.InitAsMuteChannel(eEventActionType_MuteChannel, Channel(5), 1, 3); })},
        {"'functionswitch', 4, 'light', 'on', 'latch'",
         Action([](A& a) { a.InitAsFunctionSwitch(eEventActionType_FunctionSwitch, 3, 2, 1, 2); })},
        {"'userbtn', 'flash', 'off', 'whileactive'",
         Action([](A& a) { a.InitAsUserButton(eEventActionType_UserButton, 1, 2, 3); })},
    };
    // Two snapshots, for the recall forms; then one event per trigger, one per action.
    std::string script = "var s = new SnapshotList(); s.CreateSnapshot(); s.CreateSnapshot();\n"
                         "var l = new EventList(), e;\n";
    // Slot 1 gets the object the script built, slot 2 the object read back from slot 1. A field
    // lost while reading back would therefore show in slot 2 only.
    for (const TriggerCase& test : triggers)
        script += std::string("e = l.CreateEvent(); e.SetTrigger(1, new EventTrigger(") +
                  test.mArguments + "));\ne.SetTrigger(2, e.GetTrigger(1));\n";
    for (const ActionCase& test : actions)
        script += std::string("e = l.CreateEvent(); e.SetAction(1, new EventAction(") +
                  test.mArguments + "));\ne.SetAction(2, e.GetAction(1));\n";
    // An assertion, since the checks below index events that exist only if the script ran to its
    // end.
    ASSERT_EQ(Run(script), "");
    // The 19 triggers and 27 actions add 46 events to the eight defaults, 54 together.
    ASSERT_EQ(mConsole->GetNumberEvents(), 8 + int32_t(std::size(triggers) + std::size(actions)));
    // The defaults hold numbers 1 to 8. The triggers then take 9 to 27 and the actions 28 to 54,
    // in table order, so the two loops share one running number.
    int32_t number = 9;
    for (const TriggerCase& test : triggers)
    {
        // Script slots 1 and 2 are indexes 0 and 1 in the model.
        EXPECT_EQ(Event(number).GetTrigger(0).GetWord(), test.mWord.GetWord()) << test.mArguments;
        EXPECT_EQ(Event(number).GetTrigger(1).GetWord(), test.mWord.GetWord()) << test.mArguments;
        ++number;
    }
    for (const ActionCase& test : actions)
    {
        EXPECT_EQ(Event(number).GetAction(0).GetWord(), test.mWord.GetWord()) << test.mArguments;
        EXPECT_EQ(Event(number).GetAction(1).GetWord(), test.mWord.GetWord()) << test.mArguments;
        ++number;
    }
}

TEST_F(JS_Events, TriggersReadTheirFieldsAndNameWhatTheyLack)
{
    // A field that a trigger lacks reads as 'none', or as 0 for the device number. The unknown
    // solo type does not stop the constructor: it is traced and GetSoloType gives an empty string,
    // hence the two line ends in a row. Snapshot 200 is accepted although no such snapshot was
    // made. IsEqual writes its message without a line end, and it runs while the array is being
    // built, so the text stands directly before "true,false".
    EXPECT_EQ(Run("var t = new EventTrigger();\n"
                  "Trace([t.GetType(), t.GetDescriptor(), t.IsFaderType(), t.IsChannelType()]);\n"
                  "t = new EventTrigger('FaderAbove', new Strip('channel', 3), -10);\n"
                  "var s = t.GetStrip();\n"
                  "Trace([t.GetType(), t.GetGainLevel(), t.GetDescriptor(), s.GetType(),\n"
                  "       s.GetNumber(), t.IsFaderType(), t.IsChannelType()]);\n"
                  "t = new EventTrigger('gpi', 2, 1, 'on');\n"
                  "Trace([t.GetDeviceNumber(), t.GetDeviceID(), t.GetDescriptor()]);\n"
                  "t = new EventTrigger('soloafl', 'VCA', 'off');\n"
                  "Trace([t.GetSoloType(), t.GetDescriptor()]);\n"
                  "t = new EventTrigger('soloafl', 'bogus', 'on'); Trace(t.GetSoloType());\n"
                  "t = new EventTrigger('recallsnapshot', 200);\n"
                  "Trace([t.GetSnapshotNumber(), t.GetDeviceNumber(), t.GetDescriptor()]);\n"
                  "var a = new EventTrigger('preview', 'on');\n"
                  "Trace([a.IsEqual(new EventTrigger('Preview', 'ON')),\n"
                  "       a.IsEqual(new EventTrigger('preview', 'off'))]);\n"),
              "none,none,false,false\n"
              "faderabove,-10,none,Channel,3,true,true\n"
              "2,1,on\n"
              "vca,off\n"
              "JS_EventTrigger::GetSoloTypeFromStr: The parameter \"bogus\" isn't valid.\n\n"
              "200,0,none\n"
              "Triggers are not equaltrue,false\n");
}

TEST_F(JS_Events, ActionsReadTheirFieldsAndLengths)
{
    // The snapshot, mute group and device numbers of an action read the same field, so all three
    // give 5 for 'RecallSnapshot', 5. An unknown behavior reads back as 'none', an unknown link
    // type as an empty string. Lengths are part of IsEqual and the delay is compared first: with
    // both different only the delay is reported, and once the delays agree the pulse is. The pulse
    // length 70000 shows that values above 65535 come back whole.
    EXPECT_EQ(
        Run("var a = new EventAction();\n"
            "Trace([a.GetType(), a.GetDescriptor(), a.GetBehavior(), a.GetPulseLength(),\n"
            "       a.GetDelayLength()]);\n"
            "a = new EventAction('RecallSnapshot', 5);\n"
            "Trace([a.GetType(), a.GetSnapshotNumber(), a.GetMuteGroupNumber(),\n"
            "       a.GetDeviceNumber()]);\n"
            "a = new EventAction('absoluteeditmode', 'on'); Trace(a.GetBehavior());\n"
            "a = new EventAction('gpo', 3, 2, 'toggle', 'pulse');\n"
            "Trace([a.GetDeviceNumber(), a.GetDeviceID(), a.GetDescriptor(),\n"
            "       a.GetBehavior()]);\n"
            "a = new EventAction('mutegroup', 1, 'on', 'sometimes'); Trace(a.GetBehavior());\n"
            "a = new EventAction('linkmainandsidecars', 'neither', 'on', 'latch');\n"
            "Trace(a.GetLinkType() + '|');\n"
            "a = new EventAction('mutechannel', new Strip('channel', 5), 'on', 'latch');\n"
            "Trace([a.GetStrip().GetType(), a.GetStrip().GetNumber()]);\n"
            "a = new EventAction('userbtn', 'light', 'on', 'latch');\n"
            "Trace([a.GetUserButtonBehavior(), a.GetFunctionSwitchBehavior()]);\n"
            "var b = new EventAction('userbtn', 'light', 'on', 'latch');\n"
            "b.SetDelayLength(5); b.SetPulseLength(70000);\n"
            "Trace([b.GetPulseLength(), a.IsEqual(b)]);\n"
            "a.SetDelayLength(5); Trace(a.IsEqual(b));\n"
            "a.SetPulseLength(70000); Trace(a.IsEqual(b));\n"),
        "none,none,none,0,0\n"
        "recallsnapshot,5,5,5\n"
        "latch\n"
        "3,2,toggle,pulse\n"
        "JS_EventAction::GetBehaviorTypeFromStr: The parameter \"sometimes\" isn't valid.\n"
        "none\n"
        "JS_EventAction::GetLinkTypeFromStr: The parameter \"neither\" isn't valid.\n"
        "|\n"
        "Channel,5\n"
        "light,light\n"
        "Action delays are not equal70000,false\n"
        "Action pulses are not equalfalse\n"
        "true\n");
}

// A refusal ends the script without a word, or with the wrong count of the form.
TEST_F(JS_Events, ConstructorsRefuseNoneUnknownNamesNullStripsAndWrongCounts)
{
    // Besides null, an object of another class in place of the strip is refused as well. The empty
    // output also shows that the script ended, since 'after' is missing.
    const char* const silent[] = {
        "new EventTrigger('none')",
        "new EventTrigger('faderabove', null, 3)",
        "new EventAction('none')",
        "new EventAction('mutechannel', null, 'on', 'latch')",
        "new EventAction('mutechannel', new EventAction(), 'on', 'latch')",
    };
    for (const char* test : silent)
        EXPECT_EQ(Run(std::string(test) + ";\nTrace('after');\n"), "") << test;
    // An unknown type name is traced and ends the script, unlike an unknown solo type or behavior,
    // which leaves a usable object.
    EXPECT_EQ(Run("new EventTrigger('sometimes');\nTrace('after');\n"),
              "JS_EventTrigger::GetTriggerTypeFromStr: The parameter \"sometimes\" isn't "
              "valid.\n");
    // The constructor's count includes the type name, so 'faderbelow' alone is 1 of 3. The
    // expected count depends on the form: 'startup' takes 1, 'gpi' takes 4.
    const char* const counted[][2] = {
        {"new EventTrigger('faderbelow')", "EventTrigger::Constructor - Wrong number of "
                                           "parameters.  Got 1, Expected 3"},
        {"new EventTrigger('gpi', 1, 1)", "EventTrigger::Constructor - Wrong number of "
                                          "parameters.  Got 3, Expected 4"},
        {"new EventTrigger('startup', 'on')", "EventTrigger::Constructor - Wrong number of "
                                              "parameters.  Got 2, Expected 1"},
        {"new EventAction('recallsnapshot')", "EventAction::Constructor - Wrong number of "
                                              "parameters.  Got 1, Expected 2"},
        {"new EventAction('absoluteeditmode', 'on', 'latch')",
         "EventAction::Constructor - Wrong number of parameters.  Got 3, Expected 2"},
        {"new EventAction().GetUserButtonBehavior(1)",
         "EventAction::GetFunctionSwitchBehavior - Wrong number of parameters.  Got 1, "
         "Expected 0"},
        {"new EventTrigger().IsEqual()",
         "EventTrigger::IsEqual - Wrong number of parameters.  Got 0, Expected 1"},
        {"new EventList().MoveSelectedEvents()",
         "EventList::MoveSelectedEvents - Wrong number of parameters.  Got 0, Expected 1"},
        {"new EventList().GetEvent(1).SetSelected(true)",
         "Event::SetSelected - Wrong number of parameters.  Got 1, Expected 2"},
    };
    for (const auto& test : counted)
        EXPECT_EQ(Run(std::string(test[0]) + ";\nTrace('after');\n"),
                  std::string("Error in console.js at line 0.  ") + test[1])
            << test[0];
}

TEST_F(JS_Events, AnObjectForNoEventFailsEveryFunctionSilently)
{
    // With eight default events, 9 is the first number past the end. Making the object succeeds,
    // so 'made' appears; the first function called on it ends the script without a message.
    for (const char* number : {"0", "-2", "9"})
        EXPECT_EQ(Run(std::string("var e = new Event(") + number +
                      ");\nTrace('made');\ne.GetName();\nTrace('after');\n"),
                  "made\n")
            << number;
    // GetEvent behaves like the constructor: it hands back an object even for event 0, and only
    // using that object ends the script.
    EXPECT_EQ(Run("var e = new EventList().GetEvent(0); Trace('got'); e.GetState(); Trace('x');\n"),
              "got\n");
}

TEST_F(JS_Events, ObjectsFollowTheirEventByIDThroughListEdits)
{
    // Deleting event 2 moves event 5 to position 4, yet the object still finds it, so 'five' lands
    // on the right event. The object of the deleted event stays usable and reads an empty name.
    // Seven events are left, and the new one comes last, already selected, which makes eight
    // again.
    ASSERT_EQ(Run("var l = new EventList();\n"
                  "for (var n = 1; n <= 8; ++n) l.GetEvent(n).SetName('E' + n);\n"
                  "var five = l.GetEvent(5), two = l.GetEvent(2);\n"
                  "two.SetSelected(true, false);\n"
                  "l.DeleteSelectedEvents();\n"
                  "five.SetName('five');\n"
                  "var made = l.CreateEvent(); made.SetName('new');\n"
                  "Trace([l.GetNumEvents(), made.GetSelected(), two.GetName() + '|']);\n"),
              "8,true,|\n");
    EXPECT_EQ(Names(), "E1 E3 E4 five E6 E7 E8 new");
    // Selecting without adding deselects the rest first; adding keeps them.
    EXPECT_EQ(
        Run("var l = new EventList();\n"
            "l.GetEvent(3).SetSelected(true, false);\n"
            "l.GetEvent(1).SetSelected(true, true);\n"
            "l.GetEvent(6).SetSelected(true, true); l.GetEvent(6).SetSelected(false, false);\n"),
        "");
    // Event 3 is selected alone, then 1 and 6 are added. Deselecting 6 with false as the second
    // argument takes out only 6, so events 1 and 3 remain.
    EXPECT_EQ(Selected(), "10100000");
}

TEST_F(JS_Events, AttributesLogicAndTriggerSlotsGoThroughTheEventCommands)
{
    // Removing a trigger closes the gap: 'userbtn' moves from slot 3 to slot 2 and slot 3 becomes
    // empty. Reading slot 9 gives a trigger of type 'none' instead of an error. The unknown
    // operator 'nand' is traced and the script goes on.
    EXPECT_EQ(Run("var e = new EventList().GetEvent(1);\n"
                  "e.SetLogicalOperator('AND'); Trace(e.GetLogicalOperator());\n"
                  "e.SetLogicalOperator('nand');\n"
                  "e.SetTrigger(1, new EventTrigger('preview', 'on'));\n"
                  "e.SetTrigger(2, new EventTrigger('talkback', 'on'));\n"
                  "e.SetTrigger(3, new EventTrigger('userbtn', 'off'));\n"
                  "e.RemoveTrigger(2);\n"
                  "Trace([e.GetTrigger(2).GetType(), e.GetTrigger(3).GetType(),\n"
                  "       e.GetTrigger(9).GetType()]);\n"
                  "e.SetEnabled(false); Trace(e.GetEnabled());\n"),
              "and\n"
              "JS_Event::GetLogicalTypeFromStr: The parameter \"nand\" isn't valid.\n"
              "userbtn,none,none\n"
              "false\n");
    // What scripts call enabled is the model's active flag.
    EXPECT_FALSE(Event(1).IsActive());
}

TEST_F(JS_Events, AnActionsLengthsTravelAsItsEventsDelays)
{
    // The lengths have to survive storing and reading back, otherwise IsEqual would be false for
    // b. After action 1 is removed, 'clearsolos' moves up into its slot.
    EXPECT_EQ(Run("var e = new EventList().GetEvent(1);\n"
                  "var a = new EventAction('talkbackbutton', 'on', 'latch');\n"
                  "a.SetPulseLength(25); a.SetDelayLength(7);\n"
                  "e.SetAction(1, a); e.SetAction(2, new EventAction('clearsolos'));\n"
                  "var b = e.GetAction(1);\n"
                  "Trace([b.GetPulseLength(), b.GetDelayLength(), b.IsEqual(a)]);\n"
                  "e.RemoveAction(1); Trace(e.GetAction(1).GetType());\n"),
              "25,7,true\nclearsolos\n");
    // The action that moved up brings its own zero lengths; the 25 and 7 of the removed one must
    // not stay behind in the slot.
    EXPECT_EQ(Event(1).GetActionResetDelay(0), 0);
    EXPECT_EQ(Event(1).GetActionPerformDelay(0), 0);
}

TEST_F(JS_Events, TestPerformsAnInactiveEventAndResetMakesItReady)
{
    // The name is what identifies this event in the text the recording actions keep.
    Event(2).SetName("two");
    // The event is switched off by itself and also through the list, so Test has to get past both.
    // It leaves the event in state 'test' until Reset brings it back to 'ready'.
    EXPECT_EQ(Run("var l = new EventList(), e = l.GetEvent(2);\n"
                  "e.SetEnabled(false); l.DisableAllEvents(true);\n"
                  "Trace(l.EventsAreDisabled());\n"
                  "e.Test(); Trace(e.GetState());\n"
                  "e.Reset(); Trace(e.GetState());\n"
                  "l.DisableAllEvents(false); Trace(l.EventsAreDisabled());\n"),
              "true\ntest\nready\nfalse\n");
    // Looks for one entry only, so other recorded entries do not matter.
    EXPECT_THAT(mActions.Take(), testing::Contains("perform two/0"));
}

TEST_F(JS_Events, TheHandlerManagersCountsOfATrigger)
{
    // The two counts differ once events use the trigger: with the same trigger in events 1 and 2
    // the map size is 2, while the number of value changes is 1. A trigger that no event uses has
    // 0.
    EXPECT_EQ(Run("var l = new EventList();\n"
                  "var t = new EventTrigger('mutechannel', new Strip('channel', 4), 'on');\n"
                  "Trace([l.GetTriggerMapSize(t), l.GetNumValueChanges(t)]);\n"
                  "l.GetEvent(1).SetTrigger(1, t); l.GetEvent(2).SetTrigger(1, t);\n"
                  "Trace([l.GetTriggerMapSize(t), l.GetNumValueChanges(t),\n"
                  "       l.GetNumValueChanges(new EventTrigger('startup'))]);\n"),
              "0,0\n2,1,0\n");
}

// A show load builds every record anew: the objects made before read the defaults and change
// nothing. The script waits for the load, which the event thread serves between its turns.
TEST_F(JS_Events, AfterAShowLoadOldObjectsReadTheDefaults)
{
    // The show is saved under the name "loaded" and the event is then renamed, so the return of
    // that name tells the script that the load has happened.
    Event(1).SetName("loaded");
    St_Array<St_Serial> show;
    mConsole->SaveEvents(show);
    Event(1).SetName("before");
    // The script and the test take turns through the name of event 1. The script traces the old
    // values, writes 'marked' and loops until it reads 'loaded'. The loop asks the list for a
    // fresh object each time, because the old one would never see the new name.
    WriteScript("load.js",
                "var l = new EventList(), old = l.GetEvent(1);\n"
                "old.SetSelected(true, false); old.SetLogicalOperator('and'); old.Test();\n"
                "Trace([old.GetSelected(), old.GetEnabled(), old.GetLogicalOperator(),\n"
                "       old.GetState(), old.GetName()]);\n"
                "old.SetName('marked');\n"
                "while (l.GetEvent(1).GetName() != 'loaded') Wait(10);\n"
                "old.SetName('changed'); old.SetLogicalOperator('xor'); old.Clear();\n"
                "Trace([old.GetSelected(), old.GetEnabled(), old.GetLogicalOperator(),\n"
                "       old.GetState(), old.GetName() + '|', old.GetTrigger(1).GetType()]);\n");
    bool loaded = false;
    OnEventThread([&] { loaded = gJS_ScriptEngine.Load("load.js"); });
    ASSERT_TRUE(loaded);
    // Cleared between Load and Start, so that the wait for eSE_State_Loaded below is met by the
    // end of the run and not by the loading of the script.
    sMonitor.Clear();
    OnEventThread([] { gJS_ScriptEngine.Start(); });
    // Loading the show before this point could replace the event before the script has traced its
    // first line.
    ASSERT_TRUE(Kt::WaitUntil([&] { return Event(1).GetName() == "marked"; }, 60000));
    OnEventThread([&] { mConsole->LoadEvents(show, DM_EventConversion{}, 0, 0); });
    ASSERT_TRUE(sMonitor.WaitFor(eSE_State_Loaded));
    // The first line shows values that differ from the defaults, so the second line proves that
    // the old object no longer reads the event.
    EXPECT_EQ(TraceText(), "true,true,and,test,before\nfalse,false,or,ready,|,none\n");
    // Had the old object still reached event 1, SetName would have left 'changed' here or Clear
    // would have altered the name.
    EXPECT_EQ(Event(1).GetName(), "loaded");
    // Neither the 'and' set before the load nor the 'xor' tried after it is in the loaded event.
    EXPECT_EQ(Event(1).GetLogic(), eEventLogic_Or);
}
} // namespace
