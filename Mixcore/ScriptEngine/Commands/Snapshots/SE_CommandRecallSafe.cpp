// Recall safe from scripts: marking and reading a scope of chosen strips, finding the scope that
// keeps one control, and switching recall safe for the whole console. The grid changes through
// requests, one per strip, each building on the one before.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_StripControlNames.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_ControlNames.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_StripWalk.h"
#include "Mixcore/ScriptEngine/Commands/Snapshots/SE_SnapshotCommand.h"

namespace
{
// The enum's total lies past the real scopes, so it can stand for no scope; the results of the
// scope lookups are compared with it.
constexpr int32_t cNoScope = eRecallSafeDataScope_TotalNumber;

int32_t FindScope(const Cmn_String& inName)
{
    const int32_t scope = SE_FindRecallSafeScope(inName.c_str());
    if (scope == cNoScope)
        gSE_ScriptEngine.ScriptWarning("Invalid recall safe data scope name: '%s'\n",
                                       inName.c_str());
    return scope;
}

// The 1-based strip of a kind, or none after the warning.
DM_Strip* FindStrip(DM_SharedConsole& inConsole, int32_t inKind, int32_t inNumber)
{
    // A kind with no strips gives a count of 0, and then every number is refused.
    const int32_t count = SE_GetNumberStrips(inKind);
    if (inNumber < 1 || inNumber > count)
    {
        gSE_ScriptEngine.ScriptWarning("Strip number out of range: %d [1-%d]\n", inNumber, count);
        return nullptr;
    }
    // SE_MakeStripType takes the script's number, from 1, whereas the DM_StripType constructor
    // used in IsSendSafe takes an index from 0.
    return inConsole.GetStrip(SE_MakeStripType(inKind, inNumber));
}

class SE_CommandSetRecallSafe : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        if (!console)
            return true;
        SE_StripWalk walk(Word(1), Word(2), true);
        if (!walk.HasKinds())
            return true;
        // The scope is settled before the walk starts, so a mistyped name leaves the whole grid
        // unchanged.
        const int32_t scope = FindScope(Text(3));
        if (scope == cNoScope)
            return true;
        DM_Property<DM_SnapshotRecallSafe>& grid = console->mRecallSafe[0];
        // The first function sets one strip; the second tells the walk whether the scope applies
        // to a kind of strip, which matters when S1 names several kinds.
        walk.ForEachStrip(
            [&](const SE_WalkedStrip& inStrip)
            {
                // The property holds the marks of all strips in one value, and each request sends
                // that whole value. Reading it afresh here keeps the marks set for earlier strips;
                // starting each time from one copy taken before the walk would undo them.
                DM_SnapshotRecallSafe safes = grid.GetValue();
                safes.SetSafe(scope, inStrip.mStripType, Flag(4));
                grid.RequestSetValue(safes);
            },
            [scope](int32_t inKind) { return DM_SnapshotDataTypeAppliesToStrip(scope, inKind); });
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("SetRecallSafe S1 N S2 B",
                         "Set to B the state of recall safe category S2 for "
                         "the Nth strip of type S1.");
        SE_WriteHelpLine("", "S1 is a strip type, or \"all\", or \"inputs\" or \"outputs\".");
        SE_WriteHelpLine("", "N is a strip number, or 0 for all strips of that type.");
    }
    static SE_CommandRegistration sRegistration;
};
// The template's two numbers are the least and the most arguments, followed by the type of each
// one in order.
SE_CommandRegistration SE_CommandSetRecallSafe::sRegistration(
    "SetRecallSafe", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_CommandSetRecallSafe, 4, 4, cSE_String, cSE_Number, cSE_String,
                           cSE_Number>,
    &SE_CommandSetRecallSafe::Help, nullptr);

class SE_CommandGetRecallSafe : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    // V is written in the last step alone, so after a missing console, an unknown name or a bad
    // number it keeps its old value.
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        const int32_t kind = SE_ParseStripName(Text(1).c_str());
        if (!console || kind == 0)
            return true;
        const int32_t number = Integer(2);
        const int32_t scope = FindScope(Text(3));
        if (scope == cNoScope)
            return true;
        const DM_Strip* strip = FindStrip(*console, kind, number);
        if (!strip)
            return true;
        // A strip's own safe flag keeps every scope, whatever the console-wide switch.
        Result(4).SetBool(console->IsStripRecallSafe(scope, SE_MakeStripType(kind, number)) ||
                          strip->mIsAutoIsolated.GetValue());
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetRecallSafe S1 N S2 V",
                         "Get in V the status of recall safe category S2 "
                         "for the Nth strip of type S1.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetRecallSafe::sRegistration(
    "GetRecallSafe", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_CommandGetRecallSafe, 4, 4, cSE_String, cSE_Number, cSE_String,
                           cSE_Variable>,
    &SE_CommandGetRecallSafe::Help, nullptr);

// The aux (from 0) that a send control of an input strip feeds; -1 for any other control.
int32_t SendAux(int32_t inIntControl, int32_t inBoolControl)
{
    // Here each control has its own aux: 46 gives 0 and 69 gives 23. The bounds follow the
    // numbering of the controls and must move with it.
    if (inIntControl >= 46 && inIntControl <= 69)
        return inIntControl - 46;
    // These twelve controls advance two auxes at a time, so they give even ones: 70 gives 0, 75
    // gives 10 and 81 gives 22.
    if (inIntControl >= 70 && inIntControl <= 81)
        return 2 * (inIntControl - 70);
    // Reached when the integer control is -1 or outside both ranges above. The two runs of
    // switches cover the same 24 auxes: 43 and 67 both give 0.
    if (inBoolControl >= 43 && inBoolControl <= 66)
        return inBoolControl - 43;
    if (inBoolControl >= 67 && inBoolControl <= 90)
        return inBoolControl - 67;
    return -1;
}

class SE_CommandGetControlRecallSafe : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    // The control's name decides the scope, and the scope with the kind of strip decides which
    // test applies. As in GetRecallSafe, V is written at the end alone.
    bool Execute() override
    {
        DM_SharedConsole* console = SE_GetConsole();
        const int32_t kind = SE_ParseStripName(Text(1).c_str());
        if (!console || kind == 0)
            return true;
        const int32_t number = Integer(2);
        const Cmn_String name = Text(3);
        // ControlScope leaves at least one of these at -1, which falls outside every range in
        // SendAux, so the two cannot compete there.
        int32_t intControl = -1;
        int32_t boolControl = -1;
        const int32_t scope = ControlScope(name, intControl, boolControl);
        if (scope == cNoScope)
            return true;
        const DM_Strip* strip = FindStrip(*console, kind, number);
        if (!strip)
            return true;
        const DM_StripType type = SE_MakeStripType(kind, number);
        bool safe = false;
        // Sends of these two input kinds are judged by the aux they feed. Other kinds of strip
        // with this scope take the plain test.
        const bool inputSend =
            scope == eRecallSafeDataScope_ChSends &&
            (kind == eStripType_Input_MicLine || kind == eStripType_Input_FXReturn);
        // A scope that does not apply to this kind gives false here without asking the grid; the
        // strip's own flag can still make the answer true below.
        if (!inputSend)
            safe = DM_SnapshotDataTypeAppliesToStrip(scope, kind) &&
                   console->IsStripRecallSafe(scope, type);
        else
            safe = IsSendSafe(*console, type, SendAux(intControl, boolControl));
        Result(4).SetBool(safe || strip->mIsAutoIsolated.GetValue());
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("GetControlRecallSafe S1 N S2 V",
                         "Get in V the status of recall safe of "
                         "control S2 for the Nth strip of type S1.");
    }
    static SE_CommandRegistration sRegistration;

private:
    // The scope that keeps the named control; cNoScope after the warning.
    static int32_t ControlScope(const Cmn_String& inName, int32_t& outInt, int32_t& outBool)
    {
        if (inName.Equal("name", false))
            return eRecallSafeDataScope_Name;
        int32_t scope = cNoScope;
        // Integer controls come first: a name found there is not looked up among the switches.
        outInt = SE_FindIntControl(inName.c_str());
        if (outInt != -1)
            scope = DM_IntControlRecallScope(outInt);
        else
        {
            outBool = SE_FindBoolControl(inName.c_str());
            if (outBool == -1)
            {
                gSE_ScriptEngine.ScriptWarning("Invalid control name: '%s'\n", inName.c_str());
                return cNoScope;
            }
            scope = DM_BoolControlRecallScope(outBool);
        }
        if (scope == cNoScope)
            gSE_ScriptEngine.ScriptWarning("No recall type associated with: '%s'\n",
                                           inName.c_str());
        return scope;
    }
    // An input's send is kept by the aux kind's scope of the input, or else by the sends scope of
    // the aux master itself.
    static bool IsSendSafe(DM_SharedConsole& inConsole, DM_StripType inStrip, int32_t inAux)
    {
        // Covers both -1, for a control that is not a send, and an aux beyond the console's count:
        // with 16 auxes, control 62 gives index 16 and the answer is false.
        if (inAux < 0 || inAux >= SE_GetNumberStrips(eStripType_Output_Aux))
            return false;
        // The scope follows the aux's present setting, so switching an aux between monitor and FX
        // changes which mark protects its sends.
        const int32_t auxScope = DM_AuxIsMonitorNotFX(inConsole, inAux).GetValue()
                                     ? eRecallSafeDataScope_AuxMon
                                     : eRecallSafeDataScope_AuxFX;
        return inConsole.IsStripRecallSafe(auxScope, inStrip) ||
               inConsole.IsStripRecallSafe(eRecallSafeDataScope_ChSends,
                                           DM_StripType(eStripType_Output_Aux, inAux));
    }
};
SE_CommandRegistration SE_CommandGetControlRecallSafe::sRegistration(
    "GetControlRecallSafe", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_CommandGetControlRecallSafe, 4, 4, cSE_String, cSE_Number, cSE_String,
                           cSE_Variable>,
    &SE_CommandGetControlRecallSafe::Help, nullptr);

// An argument of 1 requests false and 0 requests true, so code that reads mRecallSafeOn must
// invert it as well. The marks in the grid are left as they are.
class SE_CommandSetRecallSafeOn : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        // The console's switch is set while recall safe is off.
        if (DM_SharedConsole* console = SE_GetConsole())
            console->mRecallSafeOn.RequestSetValue(!Flag(1));
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("SetRecallSafeOn B", "Enable or disable recall safe according to B.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandSetRecallSafeOn::sRegistration(
    "SetRecallSafeOn", cSE_SnapshotCategory,
    &SE_CreateWordsCommand<SE_CommandSetRecallSafeOn, 1, 1, cSE_Number>,
    &SE_CommandSetRecallSafeOn::Help, nullptr);
} // namespace
