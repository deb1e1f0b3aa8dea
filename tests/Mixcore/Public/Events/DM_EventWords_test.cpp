// The trigger and action words of console events: their bit layout, validity, display texts and
// availability, read against a data model's console in its real block (names of strips, switches
// and snapshots, and the control surface).
#include "Mixcore/Public/Events/DM_EventActionInfo.h"
#include "Mixcore/Public/Events/DM_EventTriggerInfo.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>

#include <string>

namespace
{
using testing::HasSubstr;

// The second argument counts from 0 while display texts count from 1: index 0 is "Ch 1" and index
// 2 is "Aux 3".
const DM_StripType kChannel1(eStripType_Input_MicLine, 0);
const DM_StripType kAux3(eStripType_Output_Aux, 2);

std::string Text(const Cmn_String& inText)
{
    return inText.c_str();
}

class DM_EventWords : public Kt::ConsoleInBlock
{
protected:
    // Both values are replaced on each call. Leaving out the mask therefore clears the
    // capabilities an earlier call had set, which the availability test relies on.
    void SetSurface(int32_t inCSType, uint32_t inCapabilities = 0)
    {
        DM_FOHCS surface;
        surface.mCSType = inCSType;
        mConsole->mConsoleType.SetValue(surface);
        mConsole->mSurfaceCapabilities.SetValue(inCapabilities);
    }
    void AddSnapshot(const char* inName)
    {
        // The lock is taken before the list is fetched and held until the new entry has its name.
        DM_SnapshotsLock lock;
        DM_SnapshotList& list = *mConsole->GetSnapshotList();
        list.Resize(list.GetSize() + 1);
        // The new entry is the last one, so the order of calls decides the snapshot numbers: the
        // first name added to an empty list is snapshot 001.
        list[list.GetSize() - 1].SetName(Cmn_String(inName));
    }

    // Levels are in tenths of a decibel: 125 is +12.5 dB, and -1440 stands for minus infinity.
    static DM_EventTriggerInfo Fader(int32_t inLevel)
    {
        DM_EventTriggerInfo trigger;
        trigger.InitAsFader(eEventTriggerType_FaderAbove, kChannel1, inLevel);
        return trigger;
    }
    // For kinds that carry nothing but a condition. 1 is the on or pressed state and 2 the off or
    // released one.
    static DM_EventTriggerInfo Typed(EEventTriggerType inType, int32_t inCondition)
    {
        DM_EventTriggerInfo trigger;
        trigger.InitAsType(inType, inCondition);
        return trigger;
    }
    // The switch value is 1 on, 2 off, 3 toggle; the reset value is 1 pulse, 2 latch, 3 while
    // active. 0 means that the action has none.
    static DM_EventActionInfo Switch(EEventActionType inType, int32_t inSwitch, int32_t inReset)
    {
        DM_EventActionInfo action;
        action.InitAsSwitchAction(inType, inSwitch, inReset);
        return action;
    }
};

TEST_F(DM_EventWords, TriggerFieldsLieWhereTheStoredWordKeepsThem)
{
    DM_EventTriggerInfo trigger;
    // The type sits in the top five bits, from bit 27. The default word is type 1, "None", with
    // the other bits clear; a word of 0 is not valid.
    EXPECT_EQ(trigger.GetWord(), 0x08000000u);

    trigger = Fader(cEventFaderLevelMinusInfinity);
    // A fader word keeps the strip in bits 15 to 26 and the level in the twelve bits from bit 3.
    // The level is stored with 1440 added, so minus infinity leaves those bits at 0.
    EXPECT_EQ(trigger.GetWord(), 2u << 27 | uint32_t(kChannel1.mValue) << 15);
    EXPECT_EQ(trigger.GetFaderLevel(), -1440);
    // A fader has no condition, yet its strip covers bit 23, where other kinds keep theirs. The
    // getter must look at the type and answer 0 instead of reading strip bits as a condition.
    EXPECT_EQ(trigger.GetCondition(), 0);
    EXPECT_EQ(trigger.GetStripType(), kChannel1);

    trigger = Fader(125);
    // 125 + 1440 = 1565. The offset keeps negative levels from spilling sign bits into the strip
    // field.
    EXPECT_EQ((trigger.GetWord() >> 3) & 0xFFF, 1565u);

    trigger.InitAsMuteChannel(eEventTriggerType_MuteChannel, kAux3, 2);
    // Here the condition is at bit 23 and the strip at bits 11 to 22, four bits lower than in a
    // fader word. Strip access therefore depends on the type already stored in the word.
    EXPECT_EQ(trigger.GetWord(), 4u << 27 | 2u << 23 | uint32_t(kAux3.mValue) << 11);
    // Changing the strip must clear the old strip bits and leave the neighbouring condition, still
    // 2, alone.
    trigger.SetStripType(kChannel1);
    EXPECT_EQ(trigger.GetStripType(), kChannel1);
    EXPECT_EQ(trigger.GetCondition(), 2);

    trigger.InitAsGPI(eEventTriggerType_GPI, 3, 5, 1);
    EXPECT_EQ(trigger.GetIndex(), 3);
    EXPECT_EQ(trigger.GetDeviceID(), 5);
    EXPECT_EQ(trigger.GetCondition(), 1);
    // Index and device are cut to their fields.
    trigger.InitAsGPI(eEventTriggerType_GPI, 0x13, 9, 1);
    // The index keeps four bits, so 0x13 becomes 3, and the device keeps three, so 9 becomes 1.
    // The word holds no trace of the cut, and a later validity check cannot notice it.
    EXPECT_EQ(trigger.GetIndex(), 3);
    EXPECT_EQ(trigger.GetDeviceID(), 1);

    trigger.InitAsRecallSnapshot(eEventTriggerType_RecallSnapshot, 999);
    // The trigger stores the snapshot number as displayed, counting from 1, in bits 17 to 26. The
    // recall action stores an index counting from 0 instead.
    EXPECT_EQ(trigger.GetWord(), 17u << 27 | 999u << 17);
    trigger.InitAsSoloAFL(eEventTriggerType_SoloAFL, 4, 1);
    EXPECT_EQ(trigger.GetSoloType(), 4);
    trigger.InitAsStartUpOrPluginsReady(eEventTriggerType_PluginsReady);
    EXPECT_EQ(trigger.GetWord(), 18u << 27);
    EXPECT_EQ(TakeReports(), "");
}

TEST_F(DM_EventWords, TriggerGettersOfAnotherKindReportAndAnswerZeroButStripsStillDecode)
{
    DM_EventTriggerInfo trigger = Typed(eEventTriggerType_Talkback, 1);
    EXPECT_EQ(trigger.GetIndex(), 0);
    EXPECT_EQ(trigger.GetDeviceID(), 0);
    EXPECT_EQ(trigger.GetSoloType(), 0);
    EXPECT_EQ(trigger.GetSnapshotNumber(), 0);
    // One string keeps the reports of the four getters, so that each failed condition can be
    // looked for in it.
    const std::string reports = TakeReports();
    EXPECT_THAT(reports,
                HasSubstr("'type == eEventTriggerType_FunctionBtn || type == "
                          "eEventTriggerType_GPI || type == eEventTriggerType_Footswitch'"));
    EXPECT_THAT(reports, HasSubstr("'GetTriggerType() == eEventTriggerType_GPI'"));
    EXPECT_THAT(reports, HasSubstr("'GetTriggerType() == eEventTriggerType_SoloAFL'"));
    EXPECT_THAT(reports, HasSubstr("'GetTriggerType() == eEventTriggerType_RecallSnapshot'"));

    // A switch trigger's bits 11-22 read as a strip all the same: index 1 in bits 19-22.
    trigger.InitAsSwitch(eEventTriggerType_FunctionBtn, 1, 1);
    // Index 1 at bit 19 is bit 8 of the twelve bits read from bit 11. That gives 0x100, the value
    // of Channel 1, so the wrong kind yields a strip that looks real; only the report tells.
    EXPECT_EQ(trigger.GetStripType(), kChannel1);
    EXPECT_THAT(TakeReports(), HasSubstr("'IsChannelType()'"));
    // The type is right this time, but 0xFFF is no strip. The getter falls back to None and
    // reports the failed decoding, not the kind.
    trigger = DM_EventTriggerInfo(4u << 27 | 1u << 23 | 0xFFFu << 11);
    EXPECT_TRUE(trigger.GetStripType().IsNone());
    EXPECT_THAT(TakeReports(), HasSubstr("'stripType.SetFrom12Bits( data )'"));

    // A builder given the wrong kind reports and builds the word anyway.
    trigger.InitAsFader(eEventTriggerType_GPI, kChannel1, 0);
    // The type passed in is stored unchanged, so a failed check in a builder does not stop the
    // caller from getting a word of the wrong kind.
    EXPECT_EQ(trigger.GetTriggerType(), eEventTriggerType_GPI);
    EXPECT_THAT(TakeReports(), HasSubstr("'inType == eEventTriggerType_FaderAbove || inType == "
                                         "eEventTriggerType_FaderBelow'"));
}

TEST_F(DM_EventWords, TriggerValidityFollowsEachKindsFields)
{
    const auto word = [](auto inBuild)
    {
        DM_EventTriggerInfo trigger;
        inBuild(trigger);
        return trigger;
    };
    // Most pairs sit on both sides of a limit: function switches end at 8, footswitches at 2, solo
    // types at 4. Switch, GPI and snapshot numbers count from 1 here, so 0 is refused for GPI and
    // snapshots. Conditions must be 1 or 2 where the kind has one, and None must have none.
    const struct
    {
        const char* mName;
        DM_EventTriggerInfo mTrigger;
        bool mValid;
    } cases[] = {
        {"default", DM_EventTriggerInfo(), true},
        {"type 0", DM_EventTriggerInfo(0), false},
        {"type 21", DM_EventTriggerInfo(21u << 27 | 1u << 23), false},
        {"None with a condition", DM_EventTriggerInfo(1u << 27 | 1u << 23), false},
        {"fader", Fader(0), true},
        {"fader on None",
         word([](auto& t) { t.InitAsFader(eEventTriggerType_FaderBelow, DM_StripType(), 0); }),
         false},
        {"mute on",
         word([](auto& t) { t.InitAsMuteChannel(eEventTriggerType_MuteChannel, kAux3, 1); }), true},
        {"mute condition 3",
         word([](auto& t) { t.InitAsMuteChannel(eEventTriggerType_MuteChannel, kAux3, 3); }),
         false},
        {"solo type 4", word([](auto& t) { t.InitAsSoloAFL(eEventTriggerType_SoloAFL, 4, 2); }),
         true},
        {"solo type 5", word([](auto& t) { t.InitAsSoloAFL(eEventTriggerType_SoloAFL, 5, 2); }),
         false},
        {"function switch 8",
         word([](auto& t) { t.InitAsSwitch(eEventTriggerType_FunctionBtn, 8, 1); }), true},
        {"function switch 9",
         word([](auto& t) { t.InitAsSwitch(eEventTriggerType_FunctionBtn, 9, 1); }), false},
        {"GPI 8 device 7", word([](auto& t) { t.InitAsGPI(eEventTriggerType_GPI, 8, 7, 2); }),
         true},
        {"GPI 0", word([](auto& t) { t.InitAsGPI(eEventTriggerType_GPI, 0, 0, 2); }), false},
        {"footswitch 2", word([](auto& t) { t.InitAsSwitch(eEventTriggerType_Footswitch, 2, 1); }),
         true},
        {"footswitch 3", word([](auto& t) { t.InitAsSwitch(eEventTriggerType_Footswitch, 3, 1); }),
         false},
        {"snapshot 999",
         word([](auto& t) { t.InitAsRecallSnapshot(eEventTriggerType_RecallSnapshot, 999); }),
         true},
        {"snapshot 0",
         word([](auto& t) { t.InitAsRecallSnapshot(eEventTriggerType_RecallSnapshot, 0); }), false},
        {"start-up",
         word([](auto& t) { t.InitAsStartUpOrPluginsReady(eEventTriggerType_StartUp); }), true},
        {"talkback off", Typed(eEventTriggerType_Talkback, 2), true},
        {"talkback without a condition", Typed(eEventTriggerType_Talkback, 0), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.mTrigger.IsValid(), c.mValid) << c.mName;
}

TEST_F(DM_EventWords, CheckedTriggersAndActionsFallBackToTheDefaultWord)
{
    DM_EventTriggerInfo trigger;
    // The word reads as type 8, footswitch, with index 3 and condition 1. There is no third
    // footswitch, so the checked call stores the default word and drops the given one.
    trigger.SetChecked(8u << 27 | 3u << 19 | 1u << 23, true);
    EXPECT_EQ(trigger.GetWord(), DM_EventTriggerInfo::cDefaultWord);
    EXPECT_THAT(TakeReports(), HasSubstr("'IsValid()'"));
    // Unchecked, the word is kept as it is.
    trigger.SetChecked(8u << 27 | 3u << 19 | 1u << 23, false);
    EXPECT_EQ(trigger.GetTriggerType(), eEventTriggerType_Footswitch);

    DM_EventActionInfo action;
    // Absolute edit mode does not accept reset 3, while active. The same action with reset 2,
    // latch, passes the check further down and is kept.
    action.SetChecked(Switch(eEventActionType_AbsoluteEditMode, 1, 3).GetWord(), true);
    EXPECT_EQ(action.GetWord(), DM_EventActionInfo::cDefaultWord);
    EXPECT_THAT(TakeReports(), HasSubstr("'IsValid()'"));
    action.SetChecked(Switch(eEventActionType_AbsoluteEditMode, 1, 2).GetWord(), true);
    EXPECT_EQ(action.GetActionType(), eEventActionType_AbsoluteEditMode);
}

TEST_F(DM_EventWords, TriggerTextsNameStripsSwitchesAndSnapshots)
{
    Channel(0).mName.SetValue(DM_Name<16>("Vox"));
    // Names are kept by index from 0, while the trigger's GPI number counts from 1: entry 2
    // belongs to GPI input 3.
    mConsole->mGPIInputNames[2].SetValue(DM_Name<8>("Door"));
    AddSnapshot("Intro");
    AddSnapshot("Verse");

    const auto word = [](auto inBuild)
    {
        DM_EventTriggerInfo trigger;
        inBuild(trigger);
        return trigger;
    };
    // Named strips show the name with the default label in brackets, unnamed ones the label alone.
    // The level -5 guards the sign: -5 / 10 is 0 in whole numbers, so a text built from that part
    // alone would lose the minus. Snapshot 12 lies past the two in the list and shows only its
    // number.
    const struct
    {
        DM_EventTriggerInfo mTrigger;
        const char* mText;
    } cases[] = {
        {DM_EventTriggerInfo(), "None"},
        {Fader(0), "Vox (Ch 1), Fader Above, 0.0 dB"},
        {Fader(-5), "Vox (Ch 1), Fader Above, -0.5 dB"},
        {Fader(5), "Vox (Ch 1), Fader Above, +0.5 dB"},
        {Fader(125), "Vox (Ch 1), Fader Above, +12.5 dB"},
        {Fader(-1440), "Vox (Ch 1), Fader Above, -inf dB"},
        {word([](auto& t) { t.InitAsMuteChannel(eEventTriggerType_MuteChannel, kAux3, 2); }),
         "Aux 3, Mute Channel, Off"},
        {word([](auto& t) { t.InitAsSoloAFL(eEventTriggerType_SoloAFL, 3, 1); }),
         "Output Solo, On"},
        {word([](auto& t) { t.InitAsSwitch(eEventTriggerType_FunctionBtn, 4, 2); }),
         "Function Switch 4, Released"},
        {word([](auto& t) { t.InitAsGPI(eEventTriggerType_GPI, 3, 0, 1); }),
         "Door (GPI Input 3), Closed"},
        {word([](auto& t) { t.InitAsSwitch(eEventTriggerType_Footswitch, 2, 2); }),
         "Switch 2 (Footswitch 2), Open"},
        {Typed(eEventTriggerType_PreviewMode, 1), "Preview Mode, On"},
        {Typed(eEventTriggerType_FlipToFaders, 2), "Flip to Faders, Off"},
        {Typed(eEventTriggerType_ConfigMode, 1), "Config Mode Active"},
        {Typed(eEventTriggerType_ConfigMode, 2), "Show Mode Active"},
        {word([](auto& t) { t.InitAsStartUpOrPluginsReady(eEventTriggerType_StartUp); }),
         "System Start"},
        {word([](auto& t) { t.InitAsRecallSnapshot(eEventTriggerType_RecallSnapshot, 2); }),
         "Recall Snapshot 002 Verse"},
        {word([](auto& t) { t.InitAsRecallSnapshot(eEventTriggerType_RecallSnapshot, 12); }),
         "Recall Snapshot 012"},
        {Typed(eEventTriggerType_UserButton, 1), "User Switch, Pressed"},
        // A condition other than 1 and 2 has no text.
        {Typed(eEventTriggerType_Talkback, 3), "Talkback"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.mTrigger.GetText()), c.mText) << std::hex << c.mTrigger.GetWord();
    // A snapshot number past the list and a condition without a text are ordinary input for
    // GetText, so neither may cause a report.
    EXPECT_EQ(TakeReports(), "");

    // A type outside the known kinds gives an empty text and a report; callers get no placeholder
    // to show.
    EXPECT_EQ(Text(DM_EventTriggerInfo(21u << 27).GetText()), "");
    EXPECT_THAT(TakeReports(), HasSubstr("'false'"));
}

TEST_F(DM_EventWords, ActionFieldsAndTheirGetters)
{
    DM_EventActionInfo action;
    // Action words have a six-bit type from bit 26, one bit lower than in triggers. Type 1 is
    // again None, so the default words of the two differ.
    EXPECT_EQ(action.GetWord(), 0x04000000u);

    action.InitAsRecallSnapshot(eEventActionType_RecallSnapshot, 6);
    // Index 6 is stored from bit 16 and shown as snapshot 007: actions count from 0 and the text
    // adds 1.
    EXPECT_EQ(action.GetWord(), 16u << 26 | 6u << 16);
    EXPECT_THAT(Text(action.GetText()), testing::StartsWith("Recall Snapshot 007"));

    action.InitAsGPO(eEventActionType_GPO, 7, 6, 2, 1);
    // The index starts at bit 16, the switch mode at 12, the reset mode at 10 and the device at 7.
    // Different numbers in the fields make a swapped pair show up.
    EXPECT_EQ(action.GetWord(), 14u << 26 | 7u << 16 | 6u << 7 | 2u << 12 | 1u << 10);
    EXPECT_EQ(action.GetIndex(), 7);
    EXPECT_EQ(action.GetDeviceID(), 6);
    EXPECT_EQ(action.GetSwitchMode(), 2);
    EXPECT_EQ(action.GetResetMode(), 1);

    action.InitAsFunctionSwitch(eEventActionType_FunctionSwitch, 3, 2, 3, 3);
    // The arguments after the type are index, LED behaviour, switch mode and reset mode. The LED
    // value 2 differs from the others, so a getter reading a neighbouring field would fail.
    EXPECT_EQ(action.GetIndex(), 3);
    EXPECT_EQ(action.GetSwitchLEDBehavior(), 2);
    action.InitAsLinkMainAndSidecars(eEventActionType_LinkMainAndSidecars, 2, 1, 2);
    EXPECT_EQ(action.GetLinkType(), 2);
    action.InitAsMuteChannel(eEventActionType_MuteChannel, kAux3, 1, 3);
    // The strip begins at bit 14 here, against bit 11 in a mute trigger, so the two kinds of word
    // cannot share one strip offset.
    EXPECT_EQ(action.GetWord(), 24u << 26 | uint32_t(kAux3.mValue) << 14 | 1u << 12 | 3u << 10);
    EXPECT_EQ(action.GetStripType(), kAux3);
    EXPECT_EQ(TakeReports(), "");

    // Another kind: reported, 0 (the strip decoded all the same).
    action.InitAsMuteGroup(eEventActionType_MuteGroup, 2, 1, 2);
    EXPECT_EQ(action.GetDeviceID(), 0);
    EXPECT_EQ(action.GetLinkType(), 0);
    EXPECT_EQ(action.GetSwitchLEDBehavior(), 0);
    // The word's group 2, switch 1 and reset 2 shifted down by 14 leave 8. The mask removes the
    // type, which would otherwise land from bit 12 upward.
    EXPECT_EQ(action.GetStripType().mValue, (2u << 16 | 1u << 12 | 2u << 10) >> 14 & 0xFFF);
    const std::string reports = TakeReports();
    for (const char* text :
         {"'HasDeviceID()'", "'HasLinkType()'", "'HasSwitchLEDBehavior()'", "'HasStripType()'"})
        EXPECT_THAT(reports, HasSubstr(text));
    action.InitAsGPO(eEventActionType_MuteGroup, 1, 1, 1, 1);
    EXPECT_THAT(TakeReports(), HasSubstr("'inAction == eEventActionType_GPO'"));
}

TEST_F(DM_EventWords, ActionValidityFollowsTheSwitchAndResetRules)
{
    const auto make = [](auto inBuild)
    {
        DM_EventActionInfo action;
        inBuild(action);
        return action;
    };
    // The names count from 1 and the stored indexes from 0, so "mute group 8" passes 7 and "recall
    // 999" passes 998. GPO devices end at 6, whereas a GPI trigger accepts device 7. Talkback
    // takes a latch but no pulse, and an action without a switch, such as clearing solos, must not
    // carry one.
    const struct
    {
        const char* mName;
        DM_EventActionInfo mAction;
        bool mValid;
    } cases[] = {
        {"default", DM_EventActionInfo(), true},
        {"type 0", DM_EventActionInfo(0), false},
        {"plain with a switch", Switch(eEventActionType_ClearSolos, 1, 0), false},
        {"talkback latch", Switch(eEventActionType_Talkback, 1, 2), true},
        {"talkback pulse", Switch(eEventActionType_Talkback, 1, 1), false},
        {"talkback without switch", Switch(eEventActionType_Talkback, 0, 3), false},
        {"absolute edit latch", Switch(eEventActionType_AbsoluteEditMode, 3, 2), true},
        {"absolute edit while active", Switch(eEventActionType_AbsoluteEditMode, 1, 3), false},
        {"propagate pulse", Switch(eEventActionType_PropagateMode, 1, 1), false},
        {"mute group 8",
         make([](auto& a) { a.InitAsMuteGroup(eEventActionType_MuteGroup, 7, 1, 3); }), true},
        {"mute group 9",
         make([](auto& a) { a.InitAsMuteGroup(eEventActionType_MuteGroup, 8, 1, 3); }), false},
        {"GPO pulse", make([](auto& a) { a.InitAsGPO(eEventActionType_GPO, 7, 6, 1, 1); }), true},
        {"GPO device 7", make([](auto& a) { a.InitAsGPO(eEventActionType_GPO, 0, 7, 1, 1); }),
         false},
        {"GPO without reset", make([](auto& a) { a.InitAsGPO(eEventActionType_GPO, 0, 0, 1, 0); }),
         false},
        {"recall 999",
         make([](auto& a) { a.InitAsRecallSnapshot(eEventActionType_RecallSnapshot, 998); }), true},
        {"recall 1000",
         make([](auto& a) { a.InitAsRecallSnapshot(eEventActionType_RecallSnapshot, 999); }),
         false},
        {"link both",
         make([](auto& a)
              { a.InitAsLinkMainAndSidecars(eEventActionType_LinkMainAndSidecars, 2, 1, 2); }),
         true},
        {"link 3",
         make([](auto& a)
              { a.InitAsLinkMainAndSidecars(eEventActionType_LinkMainAndSidecars, 3, 1, 2); }),
         false},
        {"mute channel",
         make([](auto& a) { a.InitAsMuteChannel(eEventActionType_MuteChannel, kAux3, 2, 2); }),
         true},
        {"mute None",
         make([](auto& a)
              { a.InitAsMuteChannel(eEventActionType_MuteChannel, DM_StripType(), 2, 2); }),
         false},
        {"function switch light",
         make([](auto& a) { a.InitAsFunctionSwitch(eEventActionType_FunctionSwitch, 7, 2, 1, 2); }),
         true},
        {"function switch without LED",
         make([](auto& a) { a.InitAsFunctionSwitch(eEventActionType_FunctionSwitch, 7, 0, 1, 2); }),
         false},
        {"user switch flash",
         make([](auto& a) { a.InitAsUserButton(eEventActionType_UserButton, 1, 3, 3); }), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.mAction.IsValid(), c.mValid) << c.mName;
}

TEST_F(DM_EventWords, ActionTextsJoinTypeSwitchAndResetTexts)
{
    Channel(0).mName.SetValue(DM_Name<16>("Vox"));
    // Output names and GPO actions both count from 0: entry 1 is shown as GPI Output 2.
    mConsole->mGPIOutputNames[1].SetValue(DM_Name<8>("Lamp"));
    const auto make = [](auto inBuild)
    {
        DM_EventActionInfo action;
        inBuild(action);
        return action;
    };
    // The parts are joined by commas, and a part without a text drops out with its comma, as in
    // the paste action. Absolute edit mode leaves out its latch, while preview mode shows it. The
    // LED value goes in front: 1 gives "Flash", 2 gives "Light".
    const struct
    {
        DM_EventActionInfo mAction;
        const char* mText;
    } cases[] = {
        {DM_EventActionInfo(), "None"},
        {Switch(eEventActionType_Talkback, 3, 3), "Talkback, Toggle, While Active"},
        {Switch(eEventActionType_AbsoluteEditMode, 1, 2), "Absolute Edit Mode, On"},
        {Switch(eEventActionType_PreviewMode, 2, 2), "Preview Mode, Off, Latch"},
        {Switch(eEventActionType_PasteToSelectedChannels, 0, 0), "Paste to Selected Channel(s)"},
        {make([](auto& a) { a.InitAsMuteGroup(eEventActionType_MuteGroup, 4, 1, 2); }),
         "Mute Group 5, On, Latch"},
        {make([](auto& a) { a.InitAsGPO(eEventActionType_GPO, 1, 0, 1, 1); }),
         "Lamp (GPI Output 2), Closed, Pulse"},
        {make([](auto& a) { a.InitAsGPO(eEventActionType_GPO, 1, 0, 2, 2); }),
         "Lamp (GPI Output 2), Open, Latch"},
        {make([](auto& a) { a.InitAsMuteChannel(eEventActionType_MuteChannel, kChannel1, 1, 2); }),
         "Mute \"Vox\" (Ch 1), On, Latch"},
        {make([](auto& a)
              { a.InitAsLinkMainAndSidecars(eEventActionType_LinkMainAndSidecars, 1, 1, 3); }),
         "Link Main and Sidecars(Encoders), On, While Active"},
        {make([](auto& a) { a.InitAsFunctionSwitch(eEventActionType_FunctionSwitch, 0, 1, 1, 2); }),
         "Flash Function Switch 1, On, Latch"},
        {make([](auto& a) { a.InitAsUserButton(eEventActionType_UserButton, 2, 2, 3); }),
         "Light User Switch, Off, While Active"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.mAction.GetText()), c.mText) << std::hex << c.mAction.GetWord();
    EXPECT_EQ(TakeReports(), "");

    // This value sets the 26 bits below the type and leaves the type at 0, so full data fields do
    // not help: the text is empty and the failure is reported.
    EXPECT_EQ(Text(DM_EventActionInfo(0x03FFFFFF).GetText()), "");
    EXPECT_THAT(TakeReports(), HasSubstr("'false'"));
}

TEST_F(DM_EventWords, AvailabilityFollowsTheControlSurface)
{
    constexpr uint32_t kVariableGroups = 1u << 0;
    constexpr uint32_t kSidecarRows = 1u << 8;
    constexpr uint32_t kUserSwitch = 1u << 24;

    DM_EventTriggerInfo trigger;
    DM_EventActionInfo action;
    // Surface 0 has no footswitches; a surface of another kind has two.
    SetSurface(0);
    trigger.InitAsSwitch(eEventTriggerType_Footswitch, 2, 1);
    // Availability is worked out from the console at the time of the call. The same trigger word
    // answers differently after SetSurface(1) below, without being built again.
    EXPECT_EQ(trigger.GetAvailability(), eEventAvailability_NotOnThisSurface);
    // The static query asks about the kind as a whole, without a switch number.
    EXPECT_EQ(DM_EventTriggerInfo::GetTypeAvailability(eEventTriggerType_Footswitch),
              eEventAvailability_NotOnThisSurface);
    SetSurface(1);
    EXPECT_EQ(trigger.GetAvailability(), eEventAvailability_Available);
    trigger.InitAsSwitch(eEventTriggerType_Footswitch, 0, 1);
    // Switch numbers in triggers count from 1, so footswitch 0 exists on no surface. That is
    // "unavailable", unlike a valid switch which merely this surface lacks.
    EXPECT_EQ(trigger.GetAvailability(), eEventAvailability_Unavailable);

    // Surface 1 has four function switches, the others at most eight.
    trigger.InitAsSwitch(eEventTriggerType_FunctionBtn, 5, 1);
    // Switch 5 is missing on surface 1 but within the eight that others can have, so the answer
    // blames the surface.
    EXPECT_EQ(trigger.GetAvailability(), eEventAvailability_NotOnThisSurface);
    // Actions count from 0, so index 3 is the fourth and last function switch of surface 1; index
    // 8 below would be a ninth, which no surface has.
    action.InitAsFunctionSwitch(eEventActionType_FunctionSwitch, 3, 1, 1, 2);
    EXPECT_EQ(action.GetAvailability(), eEventAvailability_Available);
    action.InitAsFunctionSwitch(eEventActionType_FunctionSwitch, 8, 1, 1, 2);
    EXPECT_EQ(action.GetAvailability(), eEventAvailability_Unavailable);

    // Surface 3 has two GPIs and two GPI outputs, and no more can be had there.
    SetSurface(3);
    trigger.InitAsGPI(eEventTriggerType_GPI, 2, 0, 1);
    EXPECT_EQ(trigger.GetAvailability(), eEventAvailability_Available);
    trigger.InitAsGPI(eEventTriggerType_GPI, 3, 0, 1);
    EXPECT_EQ(trigger.GetAvailability(), eEventAvailability_Unavailable);
    // Index 1 is the second GPI output, the last one of surface 3, while the trigger above needed
    // number 2 for its second input.
    action.InitAsGPO(eEventActionType_GPO, 1, 0, 1, 1);
    EXPECT_EQ(action.GetAvailability(), eEventAvailability_Available);
    SetSurface(1);
    EXPECT_EQ(action.GetAvailability(), eEventAvailability_NotOnThisSurface);

    // The sidecar actions on surface 1, or on a kind that has sidecar rows.
    action = Switch(eEventActionType_TopRowFlipToFaders, 1, 2);
    EXPECT_EQ(action.GetAvailability(), eEventAvailability_Available);
    SetSurface(2, kSidecarRows);
    // The capability bit does not make the action available on surface 2; it only turns
    // "unavailable" into "not on this surface". Without the bit, the next check gets the former.
    EXPECT_EQ(action.GetAvailability(), eEventAvailability_NotOnThisSurface);
    SetSurface(2);
    EXPECT_EQ(DM_EventActionInfo::GetTypeAvailability(eEventActionType_LinkMainAndSidecars),
              eEventAvailability_Unavailable);

    // Variable groups in bus mode 2, else where the kind has them; the user switch by the mask.
    trigger = Typed(eEventTriggerType_VariableGroupsMode, 1);
    // Surface 2 still has the empty mask from the call above, so variable groups are out of reach
    // until the bit or the bus mode changes.
    EXPECT_EQ(trigger.GetAvailability(), eEventAvailability_Unavailable);
    SetSurface(2, kVariableGroups | kUserSwitch);
    EXPECT_EQ(trigger.GetAvailability(), eEventAvailability_NotOnThisSurface);
    EXPECT_EQ(Switch(eEventActionType_UserButton, 1, 2).GetAvailability(),
              eEventAvailability_Available);
    // Bus mode 2 alone decides now: surface and mask are the same as when the trigger was refused.
    // The change stays in the configuration, so it comes after the checks that need another mode.
    Configure([](CME_ConfigDescriptor& ioConfig) { ioConfig.mBusConfigMode = 2; });
    EXPECT_EQ(trigger.GetAvailability(), eEventAvailability_Available);

    // Strips: available while the configuration has them.
    trigger.InitAsMuteChannel(eEventTriggerType_MuteChannel,
                              DM_StripType(eStripType_Input_MicLine, 47), 1);
    // Strip indexes count from 0: 47 is the 48th microphone/line channel, the last this
    // configuration has, and 48 is one past it.
    EXPECT_EQ(trigger.GetAvailability(), eEventAvailability_Available);
    trigger.InitAsMuteChannel(eEventTriggerType_MuteChannel,
                              DM_StripType(eStripType_Input_MicLine, 48), 1);
    EXPECT_EQ(trigger.GetAvailability(), eEventAvailability_Unavailable);
    // Talkback depends on neither a strip nor a capability bit, so it remains available on this
    // surface.
    EXPECT_EQ(Typed(eEventTriggerType_Talkback, 1).GetAvailability(), eEventAvailability_Available);
}
} // namespace
