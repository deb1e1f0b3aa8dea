// The console-wide settings scripts set and read: delay compensation, metering, talkback,
// two-track, solo, panning, the monitor and headphone levels and the mix to the monitors. Each
// value goes to its property as a request, so its range and behaviours apply as for the GUI's.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/Console/SE_ConsoleSetting.h"

#include <array>
#include <cmath>

namespace
{
using Console = DM_SharedConsole;

// Turns one argument word into the whole number that a property takes; StoreValue is its inverse,
// and a form changed in one must be changed in the other.
int32_t WordValue(const char* inWord, ESE_SettingForm inForm)
{
    switch (inForm)
    {
    case eSE_SettingForm_Flag:
        return gSE_ScriptEngine.EvalBool(inWord) ? 1 : 0;
    case eSE_SettingForm_Whole:
        return gSE_ScriptEngine.EvalInteger(inWord);
    case eSE_SettingForm_Tenths:
        // The property counts in tenths, the script in whole units: -12 is requested as -120. The
        // word is evaluated as an integer before the multiplication, so a script cannot set single
        // tenths through this form.
        return gSE_ScriptEngine.EvalInteger(inWord) * 10;
    case eSE_SettingForm_FromOne:
        // Scripts count from 1, the property from 0: SetSolo 2 requests 1, which GetSolo gives
        // back as 2.
        return gSE_ScriptEngine.EvalInteger(inWord) - 1;
    }
    // Reached only by a value that is none of the four forms.
    return 0;
}

// Writes a property's number into a script variable in the form the setter would accept. The
// variable takes on the type of the form, a bool or a number, whatever it held before.
void StoreValue(SE_Value& outValue, int32_t inValue, ESE_SettingForm inForm)
{
    switch (inForm)
    {
    case eSE_SettingForm_Flag:
        return outValue.SetBool(inValue != 0);
    case eSE_SettingForm_Whole:
        return outValue.SetNumber(inValue);
    case eSE_SettingForm_Tenths:
        // Dividing by 10.0 rather than 10 keeps the tenths: -125 reads as -12.5, where an integer
        // division would give -12.
        return outValue.SetNumber(inValue / 10.0);
    case eSE_SettingForm_FromOne:
        return outValue.SetNumber(inValue + 1);
    }
}

// clang-format off
constexpr std::array cMeterSettings = {
    SE_MakeSetting(eSE_SettingForm_Flag, [](Console& c) -> auto& { return c.mMeterOption; }),
    SE_MakeSetting(eSE_SettingForm_Whole, [](Console& c) -> auto& { return c.mClipMargins[0]; }),
    SE_MakeSetting(eSE_SettingForm_Whole, [](Console& c) -> auto& { return c.mClipMargins[1]; }),
    SE_MakeSetting(eSE_SettingForm_Whole, [](Console& c) -> auto& { return c.mMeterHoldTimeOuts[0]; }),
    SE_MakeSetting(eSE_SettingForm_Whole, [](Console& c) -> auto& { return c.mMeterHoldTimeOuts[1]; }),
    SE_MakeSetting(eSE_SettingForm_Whole, [](Console& c) -> auto& { return c.mMeterDecayTime; }),
};
// An entry's place is its argument's place: entry 0 belongs to argument 1, entry 1 to argument 2.
// The Set and Get commands share the table, so moving an entry changes both commands, and their
// help texts have to follow. Each accessor returns auto&, so it hands out the console's own
// property and not a copy.
constexpr std::array cTalkbackSettings = {
    SE_MakeSetting(eSE_SettingForm_Flag, [](Console& c) -> auto& {
        return DM_TalkbackOscSwitch(c, eDM_TalkbackOscSwitch_TalkbackToMasters); }),
    SE_MakeSetting(eSE_SettingForm_Tenths, [](Console& c) -> auto& { return c.mTalkbackLevel; }),
    SE_MakeSetting(eSE_SettingForm_Tenths, [](Console& c) -> auto& { return c.mTalkbackDimLevel; }),
};
// The first and last entries are switches from the same set that talkback uses, picked by their
// index; only the trim is a property of its own.
constexpr std::array c2TrackSettings = {
    SE_MakeSetting(eSE_SettingForm_Flag, [](Console& c) -> auto& {
        return DM_TalkbackOscSwitch(c, eDM_TalkbackOscSwitch_2TrackToMasters); }),
    SE_MakeSetting(eSE_SettingForm_Tenths, [](Console& c) -> auto& { return c.m2TrackTrim; }),
    SE_MakeSetting(eSE_SettingForm_Flag, [](Console& c) -> auto& {
        return DM_TalkbackOscSwitch(c, eDM_TalkbackOscSwitch_2TrackSourceIsAnalog); }),
};
// The first entry is the one place where the numbering from 1 is used; the three after it are
// plain flags.
constexpr std::array cSoloSettings = {
    SE_MakeSetting(eSE_SettingForm_FromOne, [](Console& c) -> auto& { return c.mSoloOperationType; }),
    SE_MakeSetting(eSE_SettingForm_Flag, [](Console& c) -> auto& { return DM_AuxFollowsAFL(c); }),
    SE_MakeSetting(eSE_SettingForm_Flag, [](Console& c) -> auto& { return DM_MonitorSwitch(c, 0); }),
    SE_MakeSetting(eSE_SettingForm_Flag, [](Console& c) -> auto& { return DM_SoloInputPriority(c); }),
};
// The percentage passes unchanged in both directions, without the factor of ten that the levels
// have.
constexpr std::array cPanningSettings = {
    SE_MakeSetting(eSE_SettingForm_Flag, [](Console& c) -> auto& { return DM_SimpleGroupPanMode(c); }),
    SE_MakeSetting(eSE_SettingForm_Whole, [](Console& c) -> auto& { return c.mPanCenterPercent; }),
};
// Used by the Get command alone. Setting the mode has a class of its own further down, because it
// refuses numbers outside 0 to 2 with a warning, which the table's setter does not do.
constexpr std::array cDelayCompensationSettings = {
    SE_MakeSetting(eSE_SettingForm_Whole, [](Console& c) -> auto& { return c.mDelayCompensationMode; }),
};
// Has a Set command only; no Get command is made from this table.
constexpr std::array cMixToMonitorsSettings = {
    SE_MakeSetting(eSE_SettingForm_Flag, [](Console& c) -> auto& { return DM_MixToHeadphones(c); }),
};
// clang-format on

// A Set and a Get command of one settings table: the class names are the keywords'.
template <const auto& tSettings> class SE_SettingsSet : public SE_SettingsSetter
{
public:
    // The table is a template argument, so each alias below is a distinct class that
    // SE_CreateWordsCommand can build from the words alone. The tables must therefore stay at
    // namespace scope, as a reference template argument needs an object with static storage.
    explicit SE_SettingsSet(const SE_Parameters& inWords) : SE_SettingsSetter(inWords, tSettings) {}
};
template <const auto& tSettings> class SE_SettingsGet : public SE_SettingsGetter
{
public:
    explicit SE_SettingsGet(const SE_Parameters& inWords) : SE_SettingsGetter(inWords, tSettings) {}
};

using SE_CommandSetMeterMode = SE_SettingsSet<cMeterSettings>;
using SE_CommandGetMeterMode = SE_SettingsGet<cMeterSettings>;
using SE_CommandSetTalkback = SE_SettingsSet<cTalkbackSettings>;
using SE_CommandGetTalkback = SE_SettingsGet<cTalkbackSettings>;
using SE_CommandSet2Track = SE_SettingsSet<c2TrackSettings>;
using SE_CommandGet2Track = SE_SettingsGet<c2TrackSettings>;
using SE_CommandSetSolo = SE_SettingsSet<cSoloSettings>;
using SE_CommandGetSolo = SE_SettingsGet<cSoloSettings>;
using SE_CommandSetPanning = SE_SettingsSet<cPanningSettings>;
using SE_CommandGetPanning = SE_SettingsGet<cPanningSettings>;
using SE_CommandGetDelayCompensationMode = SE_SettingsGet<cDelayCompensationSettings>;
using SE_CommandMixToMonitors = SE_SettingsSet<cMixToMonitorsSettings>;

// Both help texts stand together because they describe the same six table entries with shifted
// names: the setter's N1 and the getter's V2 are both argument 2, the input clip margin.
void MeterModeHelp(bool inSet)
{
    if (inSet)
    {
        SE_WriteHelpLine(
            "SetMeterMode B N1 N2 N3 N4 N5",
            "Set the metering mode. B is true for RMS ballistic, false for peak ballistic.");
        SE_WriteHelpLine("", "N1 is the input clip margin, N2 the output clip margin.");
        SE_WriteHelpLine("", "N3 is the clip hold time, N4 the peak hold time.");
        SE_WriteHelpLine("", "N5 is the meter decay rate in dB/sec");
        return;
    }
    SE_WriteHelpLine("GetMeterMode V1 V2 V3 V4 V5 V6",
                     "Get the meter mode. V1 is true for RMS ballistic, false for peak ballistic.");
    SE_WriteHelpLine("", "V2 is the input clip margin, V3 the output clip margin.");
    SE_WriteHelpLine("", "V4 is the clip hold time, V5 the peak hold time.");
    SE_WriteHelpLine("", "V6 is the meter decay rate in dB/sec.");
}

// One to six arguments pass the check, and settings whose arguments are left off keep their
// values. The help function takes a parameter, so a lambda wraps it into the callback without
// parameters that is needed here.
SE_CommandRegistration sSetMeterMode(
    "SetMeterMode", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandSetMeterMode, 1, 6, cSE_Number, cSE_Number, cSE_Number,
                           cSE_Number, cSE_Number, cSE_Number>,
    [] { MeterModeHelp(true); }, nullptr);
// The maximum of six equals the number of entries in cMeterSettings; a setting added to the table
// stays out of reach until the maximum and the list of kinds grow with it.
SE_CommandRegistration sGetMeterMode(
    "GetMeterMode", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandGetMeterMode, 1, 6, cSE_Variable, cSE_Variable, cSE_Variable,
                           cSE_Variable, cSE_Variable, cSE_Variable>,
    [] { MeterModeHelp(false); }, nullptr);

// The flag is declared as a number like the levels; the table's form, not the argument kind,
// decides that it is evaluated as a bool. For example, SetTalkback 1 -20 requests 1 for the switch
// and -200 for the level, and leaves the dim level alone.
SE_CommandRegistration sSetTalkback(
    "SetTalkback", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandSetTalkback, 1, 3, cSE_Number, cSE_Number, cSE_Number>,
    []
    {
        SE_WriteHelpLine("SetTalkback B [N1 [N2]]",
                         "Control talkback. B is true/false to engage/disengage.");
        SE_WriteHelpLine("", "N1 is the talkback level. N2 is the talkback dim level.");
    },
    nullptr);
SE_CommandRegistration sGetTalkback(
    "GetTalkback", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandGetTalkback, 1, 3, cSE_Variable, cSE_Variable, cSE_Variable>,
    []
    {
        SE_WriteHelpLine("GetTalkback V1 [V2 [V3]]",
                         "Get talkback settings. V1 is true/false for engaged/disengaged.");
        SE_WriteHelpLine("", "V2 is the talkback level. V3 is the talkback dim level.");
    },
    nullptr);

// Arguments are matched by place only, so the source cannot be chosen without giving the level
// before it.
SE_CommandRegistration sSet2Track(
    "Set2Track", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandSet2Track, 1, 3, cSE_Number, cSE_Number, cSE_Number>,
    []
    {
        SE_WriteHelpLine("Set2Track B1 [N [B2]]",
                         "Control 2-Track. B1 is true/false to engage/disengage.");
        SE_WriteHelpLine("", "N is the 2-Track level. B2 is true for analog, false for digital.");
    },
    nullptr);
SE_CommandRegistration sGet2Track(
    "Get2Track", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandGet2Track, 1, 3, cSE_Variable, cSE_Variable, cSE_Variable>,
    []
    {
        SE_WriteHelpLine("Get2Track V1 [V2 [V3]]",
                         "Get 2-Track settings. V1 is true/false to engage/disengage.");
        SE_WriteHelpLine("", "V2 is the 2-Track level. V3 is true for analog, false for digital.");
    },
    nullptr);

// Four entries, four arguments: the operation type is shifted by one on its way to the property,
// so 1, 2 and 3 of the help arrive as 0, 1 and 2.
SE_CommandRegistration sSetSolo(
    "SetSolo", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandSetSolo, 1, 4, cSE_Number, cSE_Number, cSE_Number, cSE_Number>,
    []
    {
        SE_WriteHelpLine("SetSolo N [B1 [B2 [B3]]]", "Set solo operation settings.");
        SE_WriteHelpLine("", "N is 1 for PFL, 2 for stereo AFL, 3 for solo in place.");
        SE_WriteHelpLine("",
                         "B1 is true for Auxes to follow AFL. B2 is true to enable auto cancel.");
        SE_WriteHelpLine("", "B3 is true to enable input priority.");
    },
    nullptr);
SE_CommandRegistration sGetSolo(
    "GetSolo", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandGetSolo, 1, 4, cSE_Variable, cSE_Variable, cSE_Variable,
                           cSE_Variable>,
    []
    {
        SE_WriteHelpLine("GetSolo V1 [V2 [V3 [V4]]]", "Get solo operation settings.");
        SE_WriteHelpLine("", "V1 is 1 for PFL, 2 for stereo AFL, 3 for solo in place.");
        SE_WriteHelpLine("",
                         "V2 is true for Auxes to follow AFL. V3 is true to enable auto cancel.");
        SE_WriteHelpLine("", "V4 is true to enable input priority.");
    },
    nullptr);

// The divergence is optional; SetPanning with the flag alone changes the mode and keeps the
// percentage.
SE_CommandRegistration sSetPanning(
    "SetPanning", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandSetPanning, 1, 2, cSE_Number, cSE_Number>,
    []
    {
        SE_WriteHelpLine("SetPanning B [N]", "Set panning mode & center divergence.");
        SE_WriteHelpLine("", "B is true for simple mode, false for expert mode. N is the center "
                             "divergence.");
    },
    nullptr);
SE_CommandRegistration sGetPanning(
    "GetPanning", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandGetPanning, 1, 2, cSE_Variable, cSE_Variable>,
    []
    {
        SE_WriteHelpLine("GetPanning V1 [V2]", "Get panning mode & center divergence.");
        SE_WriteHelpLine("", "V1 is true for simple mode, false for expert mode. V2 is the center "
                             "divergence.");
    },
    nullptr);

// Its one argument is checked as a number but names the result variable by its text.
SE_CommandRegistration sGetDelayCompensationMode(
    "GetDelayCompensationMode", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandGetDelayCompensationMode, 1, 1, cSE_Number>,
    []
    {
        SE_WriteHelpLine("GetDelayCompensationMode V",
                         "Get the delay compensation mode. 0 for off, 1 "
                         "for mix only, 2 for mix & inserts.");
    },
    nullptr);

SE_CommandRegistration sMixToMonitors(
    "MixToMonitors", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandMixToMonitors, 1, 1, cSE_Number>,
    [] { SE_WriteHelpLine("MixToMonitors B", "Send or not the mix to monitors."); }, nullptr);

// Written out instead of using the settings table so that a wrong mode is reported to the script
// and no request is made.
class SE_CommandSetDelayCompensationMode : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const int32_t mode = Integer(1);
        // The cast lets one comparison cover both ends: -1 becomes 4294967295 and is refused just
        // as 3 is, while 0, 1 and 2 pass.
        if (static_cast<uint32_t>(mode) > 2)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid value: '%d'\n", mode);
            // A refused value returns true just as a successful one does; the warning is the only
            // sign of it.
            return true;
        }
        if (DM_SharedConsole* console = SE_GetConsole())
            console->mDelayCompensationMode.RequestSetValue(mode);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("SetDelayCompensationMode N",
                         "Set the delay compensation mode. 0 for off, 1 "
                         "for mix only, 2 for mix & inserts.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandSetDelayCompensationMode::sRegistration(
    "SetDelayCompensationMode", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandSetDelayCompensationMode, 1, 1, cSE_Number>,
    &SE_CommandSetDelayCompensationMode::Help, nullptr);

// The monitor and headphone levels take fractions of a dB, unlike the other levels.
template <auto tLevel> class SE_LevelCommand : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        // Multiplies before cutting off, so one decimal survives: -12.57 gives -125.7 and is
        // requested as -125. The cut goes towards zero, for negative levels upwards.
        const double tenths = std::trunc(gSE_ScriptEngine.EvalDouble(Word(1)) * 10);
        // The template argument is a pointer to a member of the console, so one class serves both
        // levels and the property is picked at compile time.
        if (DM_SharedConsole* console = SE_GetConsole())
            (console->*tLevel).RequestSetValue(static_cast<int32_t>(tenths));
        return true;
    }
};
using SE_CommandSetMonitorGain = SE_LevelCommand<&DM_SharedConsole::mMonitorLevel>;
using SE_CommandSetHeadphonesGain = SE_LevelCommand<&DM_SharedConsole::mHeadphoneLevel>;

SE_CommandRegistration sSetMonitorGain(
    "SetMonitorGain", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandSetMonitorGain, 1, 1, cSE_Number>,
    []
    {
        SE_WriteHelpLine("SetMonitorGain B",
                         "Set monitor gain. *Will be easily overridden by a control surface*.");
    },
    nullptr);
SE_CommandRegistration sSetHeadphonesGain(
    "SetHeadphonesGain", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandSetHeadphonesGain, 1, 1, cSE_Number>,
    []
    {
        SE_WriteHelpLine("SetHeadphonesGain B",
                         "Set headphones gain. *Will be easily overridden by a control surface*.");
    },
    nullptr);
} // namespace

// Walks the table and the words side by side and requests each value as soon as its word is
// evaluated. The bound on the table's size keeps surplus words from reading past its end.
bool SE_SettingsSetter::Execute()
{
    DM_SharedConsole* console = SE_GetConsole();
    // Without a console no word is evaluated and nothing is requested, yet the command returns
    // true as usual.
    if (!console)
        return true;
    // Words count from 1 and entries from 0, hence the offset. The first absent word ends the
    // loop, so only trailing arguments can be left out.
    for (uint32_t index = 0; index < mSettings.size() && HasWord(index + 1); ++index)
    {
        const SE_Setting& setting = mSettings[index];
        setting.mSet(*console, WordValue(Word(index + 1), setting.mForm));
    }
    return true;
}

// The mirror of the setter, with the words naming variables instead of values. Without a console
// the variables are neither created nor changed.
bool SE_SettingsGetter::Execute()
{
    DM_SharedConsole* console = SE_GetConsole();
    if (!console)
        return true;
    for (uint32_t index = 0; index < mSettings.size() && HasWord(index + 1); ++index)
    {
        const SE_Setting& setting = mSettings[index];
        // Result creates the variable if need be and finds it with letter case aside. Naming one
        // variable twice leaves the later value in it: GetTalkback V v ends with the talkback
        // level in V, not the switch.
        StoreValue(Result(index + 1), setting.mGet(*console), setting.mForm);
    }
    return true;
}
