// The rack as a whole and the console's modes: clearing and switching the rack, its state and the
// wait for one, config mode, and whether the software runs stand-alone or on the console's own
// machine. A script turns the rack off to install plug-ins and waits for it to be ready again.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/Rack/SE_RackCommand.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_RackOperations.h"
#include "Shared/LS_Startel.h"

#include <array>

namespace
{
constexpr const char* cConfigurationCategory = "Configuration";
constexpr int32_t cClearRacksDomain = 26;
constexpr int32_t cClearRacksCommand = 2;

// The names of the rack states -1 to 10.
constexpr std::array<const char*, 12> cRackStateNames = {"Undefined",
                                                         "Ready",
                                                         "Busy",
                                                         "Busy",
                                                         "Off",
                                                         "HardwareNotPresent",
                                                         "CantStartPalisk",
                                                         "PaliskConstructing",
                                                         "PaliskReconnecting",
                                                         "PaliskDestructing",
                                                         "PaliskConnectionLost",
                                                         "PaliskDied"};

// The state numbers start at -1 and the table at 0, so the lookup adds one: -1 gives "Undefined",
// 0 gives "Ready", 3 gives "Off" and 10 gives "PaliskDied". States 1 and 2 share the name "Busy",
// so a script cannot tell them apart by this text. A missing rack or a state outside the table is
// reported through FailedVerify and gives an empty string.
Cmn_String RackStateName()
{
    const FX_Rack* rack = SE_GetRack();
    if (!rack)
    {
        Cmn_Assert::FailedVerify("gFXRack != 0", __FILE__, __LINE__);
        return Cmn_String();
    }
    const int32_t index = rack->GetRackState() + 1;
    // The test is made on the signed index, before the cast: a state of -2 gives index -1, which
    // as a size_t would become a huge number and read far outside the table.
    if (index < 0 || index >= static_cast<int32_t>(cRackStateNames.size()))
    {
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        return Cmn_String();
    }
    return cRackStateNames[static_cast<size_t>(index)];
}

// Without a rack there is nothing active.
bool IsRackActive()
{
    // The rack may be missing, so the pointer is tested before its state is read.
    // SE_RackStateTarget::IsReachedBy uses the same SE_IsRackActiveState, so this flag and a wait
    // for "Active" agree on which states count as active.
    const FX_Rack* rack = SE_GetRack();
    return rack && SE_IsRackActiveState(rack->GetRackState());
}

bool InConfigMode()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // Without a console the answer is false. The switch is built on a non-const console, hence the
    // cast; only its value is read here, and nothing is requested.
    return console && DM_ConfigModeSwitch(const_cast<DM_SharedConsole&>(*console)).GetValue();
}

// The clearing is sent as a request to the first commander, and Execute returns true without
// looking at the outcome. A missing console makes the command do nothing, and the script goes on.
class SE_CommandClearRack : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        if (DM_SharedConsole* console = SE_GetConsole())
            console->mCommanders[0].RequestSetValue(
                DM_Command{cClearRacksDomain, cClearRacksCommand, {0, 0, 0}});
        return true;
    }
    static SE_CommandRegistration sRegistration;
};
// Constructing this static object registers the command, so it happens during static
// initialisation and not at a call. The two numbers after the class are the fewest and the most
// arguments accepted, and the kinds of the arguments follow them. The help is given here as plain
// text, where commands with arguments pass their Help function instead.
SE_CommandRegistration SE_CommandClearRack::sRegistration(
    "ClearRack", cSE_RackCategory, &SE_CreateWordsCommand<SE_CommandClearRack, 0, 0>,
    "Clear every effect of the Rack.", "ClearRack\t// Clears all effects from the plug-in rack...");

// Switching is only started here: Execute returns true without checking which state the rack has
// reached. A script that depends on the new state follows this with WaitForRackState or polls
// $RackState.
class SE_CommandRack : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        // The argument is evaluated before the rack is looked up, so this happens even when there
        // is no rack to switch.
        const bool on = Flag(1);
        if (FX_Rack* rack = SE_GetRack())
            rack->SetRackOn(on);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("Rack B", "Turn on the Rack if B is true, turn it off otherwise.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandRack::sRegistration(
    "Rack", cSE_RackCategory, &SE_CreateWordsCommand<SE_CommandRack, 1, 1, cSE_Number>,
    &SE_CommandRack::Help,
    "Rack 0\t\t// turn Off the rack<br>... // the rack are in the \"OFF\" state. We can install "
    "plug-ins, etc...<br>Rack 1\t\t// turn the rack back On");

// Execute is called again and again while it returns false, which is how the script is held up.
// The target parsed at the first call is kept in mTarget, and mParsed tells later calls not to
// read the word again. Four things end the wait: the target state, stand-alone mode, a word that
// Parse rejects, and a missing rack.
class SE_CommandWaitForRackState : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        // Stand-alone there is no rack to wait for.
        if (LS_Startel::IsStandAlone())
            return true;
        // The word is read at the first call of each wait.
        if (!mParsed && !mTarget.Parse(Text(1)))
            return true;
        // This is reached only with a usable target. A rejected word has already returned true
        // above with mParsed still false, so after its warning the script moves on instead of
        // waiting for a state that was never set.
        mParsed = true;
        // The rack is fetched afresh at each call and no pointer is kept between calls, since it
        // may come or go while the script waits. With no rack the wait ends, as there is no state
        // that could still be reached.
        const FX_Rack* rack = SE_GetRack();
        if (rack && !mTarget.IsReachedBy(rack->GetRackState()))
            return false;
        // The wait is over, so the next Execute of this object, in a script loop for example, must
        // parse its word anew. If the flag stayed set, that wait would use the old target even
        // where the argument now has another value.
        mParsed = false;
        return true;
    }
    // Drops a wait that was broken off halfway. Execute clears the flag only when a wait ends by
    // itself, so without this a restarted command would go on with the target of the abandoned
    // wait.
    void Reset() override { mParsed = false; }
    static void Help()
    {
        SE_WriteHelpLine(
            "WaitForRackState S",
            "Pause the execution of the script until a specific rack state is reached.");
        SE_WriteHelpLine("",
                         "Valid values are: \"Ready\", \"Busy\", \"Off\", \"HardwareNotPresent\", "
                         "\"CantStartPalisk\", \"PaliskConstructing\", \"PaliskReconnecting\", "
                         "\"PaliskDestructing\", \"PaliskConnectionLost\", \"PaliskDied\".");
        SE_WriteHelpLine("", "The value \"Active\" will expect any active state, while the value "
                             "\"Inactive\" will expect any inactive state.");
    }
    static SE_CommandRegistration sRegistration;

private:
    SE_RackStateTarget mTarget;
    // True only between the first call of a wait that returned false and the end of that wait;
    // mTarget has a meaning only while it is set.
    bool mParsed = false;
};
SE_CommandRegistration SE_CommandWaitForRackState::sRegistration(
    "WaitForRackState", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandWaitForRackState, 1, 1, cSE_String>,
    &SE_CommandWaitForRackState::Help,
    "RestartSoftware\t// Restart the Kestro apps, including the plug-in host<br>WaitForRackState "
    "\"Ready\"\t// Wait until the plug-in rack is initialized &amp; plug-ins are instantiated...");

class SE_CommandGetRackState : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        // Result(1) is the variable named by the first argument. It receives the same text that
        // $RackState gives, so without a rack it is set to an empty string and does not keep its
        // old value.
        Result(1).SetText(RackStateName());
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetRackState V", "Returns the exact state of the rack.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetRackState::sRegistration(
    "GetRackState", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandGetRackState, 1, 1, cSE_Variable>,
    &SE_CommandGetRackState::Help, nullptr);

// A command that writes one flag into the variable its argument names.
template <bool (*tFlag)()> class SE_FlagQuery : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        // The flag function is a template argument, so a derived command differs only in its
        // function, its help and its registration. The variable is written at every run, for false
        // as well as for true.
        Result(1).SetBool(tFlag());
        return true;
    }
};

class SE_CommandIsRackActive : public SE_FlagQuery<&IsRackActive>
{
public:
    using SE_FlagQuery::SE_FlagQuery;
    static void Help()
    {
        SE_WriteHelpLine("IsRackActive V", "Returns 1 if the rack is active, 0 otherwise.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandIsRackActive::sRegistration(
    "IsRackActive", cSE_RackCategory,
    &SE_CreateWordsCommand<SE_CommandIsRackActive, 1, 1, cSE_Variable>,
    &SE_CommandIsRackActive::Help, nullptr);

// The mode is changed through the rack operations, while InConfigMode reads it back from the
// console's own switch. No copy of the mode is kept here, so a query shows what the console holds
// and not what a script last asked for.
class SE_CommandConfigMode : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        // Unlike in the Rack command, the argument is not evaluated when this test fails. If
        // either the console or the rack operations are missing, the command does nothing and the
        // script continues.
        if (!SE_GetConsole())
            return true;
        const bool on = Flag(1);
        if (DM_IF_RackOperations* operations = gSE_ScriptEngine.GetRackOperations())
            operations->CancelEditModes(on);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("ConfigMode B", "Enter config mode if B is true, exit otherwise.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandConfigMode::sRegistration(
    "ConfigMode", cConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandConfigMode, 1, 1, cSE_Number>, &SE_CommandConfigMode::Help,
    "ConfigMode 1\t// enter config mode<br>...\t// do ConfigMode stuff, like changing "
    "plug-ins...<br>ConfigMode 0\t// leave config mode");

class SE_CommandIsConfigMode : public SE_FlagQuery<&InConfigMode>
{
public:
    using SE_FlagQuery::SE_FlagQuery;
    static void Help()
    {
        SE_WriteHelpLine("IsConfigMode V", "Returns 1 if in config mode, 0 otherwise.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandIsConfigMode::sRegistration(
    "IsConfigMode", cConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandIsConfigMode, 1, 1, cSE_Variable>,
    &SE_CommandIsConfigMode::Help, nullptr);

// This is the same test that lets WaitForRackState return at once, so a script can use it to find
// out whether such a wait really waits.
class SE_CommandIsStandAloneMode : public SE_FlagQuery<&LS_Startel::IsStandAlone>
{
public:
    using SE_FlagQuery::SE_FlagQuery;
    static void Help()
    {
        SE_WriteHelpLine("IsStandAloneMode V", "Returns 1 if in standalone mode, 0 otherwise.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandIsStandAloneMode::sRegistration(
    "IsStandAloneMode", cConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandIsStandAloneMode, 1, 1, cSE_Variable>,
    &SE_CommandIsStandAloneMode::Help, nullptr);

class SE_CommandIsXPEmbedded : public SE_FlagQuery<&LS_Startel::IsXPEmbedded>
{
public:
    using SE_FlagQuery::SE_FlagQuery;
    static void Help()
    {
        SE_WriteHelpLine("IsXPEmbedded V", "Returns 1 if XP Embedded, 0 otherwise.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandIsXPEmbedded::sRegistration(
    "IsXPEmbedded", cConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandIsXPEmbedded, 1, 1, cSE_Variable>,
    &SE_CommandIsXPEmbedded::Help, nullptr);

// The text goes onto the engine's stack as the value of $RackState. An empty name is pushed too,
// so the expression gets its operand even without a rack. The pointer belongs to a temporary
// string and is valid only until the end of this statement.
void PushRackState()
{
    gSE_ScriptEngine.PushText(RackStateName().c_str());
}

// Turns a function returning bool into the plain void function that a table entry takes, and
// pushes the flag as the number 1 or 0 so that a script can test it with "if".
template <bool (*tFlag)()> void PushFlag()
{
    gSE_ScriptEngine.PushNumber(tFlag() ? 1 : 0);
}

// These are the forms used inside expressions, with a $ before the name; the commands above write
// the same values into a variable. Both forms call the same functions and so agree, but their
// names can differ: InConfigMode goes with IsConfigMode, and XPEmbedded with IsXPEmbedded. An
// entry holds the name, category, function, description and example.
const SE_OperationRegistration cRackStateOperations[] = {
    {"RackState", cSE_RackCategory, &PushRackState, "The exact state of the rack.",
     "rack 1\t// turn the rack On and now wait for it be initialized...<br>repeat<br>&nbsp;&nbsp;"
     "set state $RackState\t// set the variable 'state' to the rack's state<br>until state "
     "\"ready\" ==s state \"busy\" ==s ||<br>... // we will reach this line only once RUX has "
     "been loaded and the plug-in type list has been updated..."},
    {"IsRackActive", cSE_RackCategory, &PushFlag<&IsRackActive>,
     "Test if the rack is active: 1 if so, 0 otherwise.",
     "if $IsRackActive<br>&nbsp;&nbsp;...\t// The rack is active...<br>else<br>&nbsp;&nbsp;...\t"
     "// The rack is not active...<br>endif"},
    {"InConfigMode", cConfigurationCategory, &PushFlag<&InConfigMode>,
     "1 if Config mode is active, 0 otherwise.",
     "if $InConfigMode<br>&nbsp;&nbsp;... // we are in config mode...<br>endif"},
    {"InStandAloneMode", cConfigurationCategory, &PushFlag<&LS_Startel::IsStandAlone>,
     "1 if Standalone mode is active, 0 otherwise.",
     "if $InStandAloneMode<br>&nbsp;&nbsp;... // we are in standalone mode...<br>endif"},
    {"XPEmbedded", cConfigurationCategory, &PushFlag<&LS_Startel::IsXPEmbedded>,
     "1 if running on XP Embedded, 0 otherwise.",
     "if $XPEmbedded<br>&nbsp;&nbsp;... // we are running on XP Embedded...<br>endif"},
};
} // namespace
