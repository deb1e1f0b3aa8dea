// The strip commands that read what the console has: strip counts and kind names, a strip's
// sides, a control's scaling factor and the list of every control name; and the operation that
// gives a kind's display name on the value stack.
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_ControlNames.h"
#include "Mixcore/ScriptEngine/Commands/Strips/SE_StripCommand.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"

#include <map>
#include <vector>

namespace
{
// Answers a script's questions about strips and controls, by storing a result in the variable the
// script names, by tracing a list, or by pushing a text on the value stack. The strip commands
// first turn the kind word into a number with SE_ParseStripName, and store nothing if it names no
// kind. Result(n) takes the position of the variable among the command's words, so it has to agree
// with the word types given at registration. The StripDisplayName operation finds its text as the
// GetStripDisplayName command does, but takes its input from the stack.
class SE_CommandGetStripCount : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        const int32_t kind = SE_ParseStripName(Text(1));
        // With an unknown kind the variable is not written, so a script that uses it again still
        // finds its earlier content.
        if (kind != eStripType_None)
            Result(2).SetNumber(SE_GetNumberStrips(kind));
        return true;
    }
    static void Help()
    {
        SE_StripHelp("GetStripCount S V", "Get the number of strips of type S in variable V.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetStripCount::sRegistration(
    "GetStripCount", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandGetStripCount, 2, 2, cSE_String, cSE_Variable>,
    &SE_CommandGetStripCount::Help, nullptr);

class SE_CommandGetStripDisplayName : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        const int32_t kind = SE_ParseStripName(Text(1));
        // The kind is tested before the name is asked for, so eStripType_None never reaches
        // SE_GetStripKindName here.
        if (kind != eStripType_None)
            Result(2).SetText(SE_GetStripKindName(kind));
        return true;
    }
    static void Help()
    {
        SE_StripHelp("GetStripDisplayName S V",
                     "Get the display name of strip of type S in variable V.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetStripDisplayName::sRegistration(
    "GetStripDisplayName", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandGetStripDisplayName, 2, 2, cSE_String, cSE_Variable>,
    &SE_CommandGetStripDisplayName::Help, nullptr);

// Stores 2 for a stereo strip and 1 for a mono one. The variable stays as it was if the kind is
// unknown, the number is out of range or the strip is not found.
class SE_CommandGetStripSideCount : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        const int32_t kind = SE_ParseStripName(Text(1));
        if (kind == eStripType_None)
            return true;
        const int32_t number = gSE_ScriptEngine.EvalInteger(Word(2));
        const int32_t count = SE_GetNumberStrips(kind);
        // Strip numbers run from 1 to count. With 8 strips, 0 and 9 are both refused; with none,
        // every number is, since 1 is already above 0.
        if (number < 1 || number > count)
        {
            gSE_ScriptEngine.ScriptWarning("Strip number out of range: %d [1-%d]\n", number, count);
            return true;
        }
        const DM_Strip* strip = SE_GetConsole()->GetStrip(SE_MakeStripType(kind, number));
        if (strip)
            Result(3).SetNumber(strip->mIsStereo.GetValue() ? 2 : 1);
        return true;
    }
    static void Help()
    {
        SE_StripHelp("GetStripSideCount S N V",
                     "Get the number of sides of the strip of type S number N in variable V.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetStripSideCount::sRegistration(
    "GetStripSideCount", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandGetStripSideCount, 3, 3, cSE_String, cSE_Number, cSE_Variable>,
    &SE_CommandGetStripSideCount::Help, nullptr);

// Only continuous controls have a factor other than 1.
class SE_CommandGetControlScalingFactor : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        const Cmn_String name = Text(1);
        const int32_t control = SE_FindIntControl(name);
        if (control < 0)
        {
            // The variable gets the neutral factor 1 along with the warning, so a script that goes
            // on to multiply by it leaves its value unchanged.
            Result(2).SetNumber(1);
            gSE_ScriptEngine.ScriptWarning("Invalid control name: '%s'\n", name.c_str());
            return true;
        }
        Result(2).SetNumber(SE_ControlScalingFactor(control));
        return true;
    }
    static void Help()
    {
        SE_StripHelp("GetControlScalingFactor S V",
                     "Get the control named S scaling factor in variable V.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandGetControlScalingFactor::sRegistration(
    "GetControlScalingFactor", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandGetControlScalingFactor, 2, 2, cSE_String, cSE_Variable>,
    &SE_CommandGetControlScalingFactor::Help, nullptr);

// One line per control number, its names in the table's order, after three blanks.
void TraceNamesByNumber(const SE_ControlNameTable& inTable)
{
    // The map sorts the lines by control number and gathers the names that share one. Names a, b
    // and c with numbers 7, 2 and 7 give a line "b" and then a line "a, c". It holds pointers to
    // the table's own strings, so the table must outlive it.
    std::map<int32_t, std::vector<const std::string*>> byNumber;
    // The binding has to stay a reference: with a copy of the entry, the stored pointers would
    // dangle after each turn of the loop.
    for (const auto& [name, number] : inTable)
        byNumber[number].push_back(&name);
    for (const auto& [number, names] : byNumber)
    {
        Cmn_String line("   ");
        for (size_t i = 0; i < names.size(); ++i)
        {
            if (i > 0)
                line += ", ";
            line += names[i]->c_str();
        }
        // The names are passed as an argument and not as the format, so a percent sign in one
        // would be printed as it is.
        gSE_ScriptEngine.Trace("%s\n", line.c_str());
    }
}

class SE_CommandListStripControlNames : public SE_StripWordsCommand
{
public:
    using SE_StripWordsCommand::SE_StripWordsCommand;
    bool Execute() override
    {
        SE_ScriptEngine& engine = gSE_ScriptEngine;
        // The strip name is the one text control and comes from no table, so it is written out
        // here. A further text control would have to be added by hand.
        engine.Trace("List of text controls:\n\n   name\n\n");
        engine.Trace("List of boolean controls:\n");
        TraceNamesByNumber(SE_BoolControlNameTable());
        engine.Trace("\nList of continuous controls:\n");
        TraceNamesByNumber(SE_IntControlNameTable());
        return true;
    }
    static SE_CommandRegistration sRegistration;
};
// The help is given as plain text here, where the other commands pass a Help function. The command
// takes no words.
SE_CommandRegistration SE_CommandListStripControlNames::sRegistration(
    "ListStripControlNames", cSE_StripCategory,
    &SE_CreateStripCommand<SE_CommandListStripControlNames, 0, 0>,
    "List the names of all strip controls.", nullptr);

// Something is always pushed: the empty text for a word that names no kind.
void StripDisplayNameOperation()
{
    SE_ScriptEngine& engine = gSE_ScriptEngine;
    SE_Value value;
    // One value is popped and one pushed, so the stack keeps its depth.
    engine.PopValue(value);
    // The popped value may refer to a variable, so it is resolved before its text is read.
    engine.Dereference(value);
    const int32_t kind = SE_ParseStripName(value.AsString());
    engine.PushText(kind == eStripType_None ? "" : SE_GetStripKindName(kind));
}
SE_OperationRegistration gSE_StripDisplayNameOperation("StripDisplayName", cSE_StripCategory,
                                                       &StripDisplayNameOperation,
                                                       "The display name of trip of type S[1].");
} // namespace
