// The console's tap tempo, which tempo-synchronised plug-ins follow: set and read in beats per
// minute or as the beat's period in milliseconds, tapped as the tap-tempo key is, and switched on
// and off. A tempo set by a script stays within the 20 to 300 beats per minute that taps give.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/Rack/SE_RackCommand.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_RackOperations.h"

#include <algorithm>

namespace
{
constexpr const char* cTapTempoCategory = "Racks & Plug-Ins";
// Dividing this by a tempo gives the period, and dividing it by a period gives the tempo, so one
// constant serves both directions: 120 beats per minute is 500 ms, and 500 ms is 120 beats per
// minute.
constexpr double cMillisecondsPerMinute = 60000;
// Both limits are in beats per minute; as periods they are 3000 ms for the slowest tempo and 200
// ms for the fastest.
constexpr double cSlowestTempo = 20;
constexpr double cFastestTempo = 300;

enum class ETempoUnit
{
    eBeatsPerMinute,
    eMilliseconds,
    eInvalid,
};

// An unknown unit is reported here, so callers that get eInvalid just stop and add no warning of
// their own. The help offers "BPM" while the text is compared with "bpm"; the false passed to
// Equal makes it ignore case.
ETempoUnit ParseUnit(const Cmn_String& inText)
{
    if (inText.Equal("ms", false))
        return ETempoUnit::eMilliseconds;
    if (inText.Equal("bpm", false))
        return ETempoUnit::eBeatsPerMinute;
    gSE_ScriptEngine.ScriptWarning("Invalid unit: '%s'.\n", inText.c_str());
    return ETempoUnit::eInvalid;
}

// The number is checked, converted to beats per minute if it is a period, limited and then
// requested from the console. "500 ms" becomes 120. "10 ms" passes the first test, becomes 6000
// and is limited to 300. A value of 0.5 is refused in either unit.
class SE_SetTapTempo : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        double tempo = gSE_ScriptEngine.EvalDouble(Word(1));
        // The value is tested as given, before a period becomes a tempo.
        if (tempo < 1)
        {
            gSE_ScriptEngine.ScriptWarning("Invalid value: '%f'.\n", tempo);
            return true;
        }
        // The unit is optional, and without it the number is already in beats per minute.
        if (HasWord(2))
        {
            const ETempoUnit unit = ParseUnit(Text(2));
            if (unit == ETempoUnit::eInvalid)
                return true;
            if (unit == ETempoUnit::eMilliseconds)
                tempo = cMillisecondsPerMinute / tempo;
        }
        // The limits apply to tempos, so this has to follow the conversion: 5000 ms becomes 12
        // beats per minute and is raised to 20. Limiting the raw number would have turned it into
        // 300 ms.
        tempo = std::clamp(tempo, cSlowestTempo, cFastestTempo);
        if (DM_SharedConsole* console = SE_GetConsole())
            console->mTapTempo.RequestFloatAsThousandths(static_cast<float>(tempo));
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("SetTapTempo N [S]", "Set the Tap Tempo to N, using the unit S, S being "
                                              "\"BPM\" (default) or \"ms\".");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_SetTapTempo::sRegistration(
    "SetTapTempo", cTapTempoCategory,
    &SE_CreateWordsCommand<SE_SetTapTempo, 1, 2, cSE_Number, cSE_String>, &SE_SetTapTempo::Help,
    nullptr);

// The console keeps the tempo in beats per minute, and a period is worked out only on request.
// Without a console, or with an unknown unit, the result variable is left as it was.
class SE_GetTapTempo : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        float tempo = console->mTapTempo.GetThousandthsAsFloat();
        // A stored value below 1 is reported and then handed over unconverted, whatever unit was
        // asked for. This branch also keeps a stored zero from being used as a divisor.
        if (tempo < 1)
            gSE_ScriptEngine.ScriptWarning("Invalid tap tempo value! '%f'.\n",
                                           static_cast<double>(tempo));
        else if (HasWord(2))
        {
            const ETempoUnit unit = ParseUnit(Text(2));
            if (unit == ETempoUnit::eInvalid)
                return true;
            if (unit == ETempoUnit::eMilliseconds)
                tempo = static_cast<float>(cMillisecondsPerMinute) / tempo;
        }
        Result(1).SetNumber(tempo);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetTapTempo V [S]", "Get the Tap Tempo in V, using the unit S, S being "
                                              "\"BPM\" (default) or \"ms\".");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_GetTapTempo::sRegistration(
    "GetTapTempo", cTapTempoCategory,
    &SE_CreateWordsCommand<SE_GetTapTempo, 1, 2, cSE_Variable, cSE_String>, &SE_GetTapTempo::Help,
    nullptr);

// Only the event is passed on, with no tempo. Without rack operations the tick is dropped
// silently.
class SE_TapTempoTick : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        if (DM_IF_RackOperations* operations = gSE_ScriptEngine.GetRackOperations())
            operations->TapTempo();
        return true;
    }
    static void Help() { SE_WriteHelpLine("TapTempoTick", "Generate a Tap Tempo event."); }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_TapTempoTick::sRegistration("TapTempoTick", cTapTempoCategory,
                                                      &SE_CreateWordsCommand<SE_TapTempoTick, 0, 0>,
                                                      &SE_TapTempoTick::Help, nullptr);

// The switch is separate from the tempo value: SetTapTempo does not turn it on, and this command
// leaves the stored tempo alone.
class SE_EnableTapTempo : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        const bool on = Flag(1);
        if (DM_SharedConsole* console = SE_GetConsole())
            DM_TapTempoEnabled(*console).RequestSetValue(on);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("EnableTapTempo B",
                         "The value of B turns Tap Tempo generation on or off.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration
    SE_EnableTapTempo::sRegistration("EnableTapTempo", cTapTempoCategory,
                                     &SE_CreateWordsCommand<SE_EnableTapTempo, 1, 1, cSE_Number>,
                                     &SE_EnableTapTempo::Help, nullptr);

// Its argument may be any word: its text names the result variable.
class SE_GetTapTempoState : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        // Without a console nothing is written, so the variable keeps its earlier value and not a
        // 0.
        if (DM_SharedConsole* console = SE_GetConsole())
            Result(1).SetBool(DM_TapTempoEnabled(*console).GetValue());
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetTapTempoState B", "B indicates whether or not Tap Tempo is enabled.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_GetTapTempoState::sRegistration(
    "GetTapTempoState", cTapTempoCategory,
    &SE_CreateWordsCommand<SE_GetTapTempoState, 1, 1, cSE_Number>, &SE_GetTapTempoState::Help,
    nullptr);
} // namespace
