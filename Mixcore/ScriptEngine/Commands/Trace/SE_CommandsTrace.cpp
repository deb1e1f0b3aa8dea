// The commands that write to the script's trace and choose it: trace, progress, warning and
// failure lines, the trace file and modes, and the dumps of the engine's variables and stacks.
// Each is a thin layer over the engine; what is evaluated and when is fixed here, and so are the
// lines of a failure report, which the log scanner finds by the failure tag.
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Core/SE_ArgumentCheck.h"
#include "Mixcore/ScriptEngine/Core/SE_Command.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpLine.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

namespace
{
// One text for the commands and for the TraceStack operation: the help catalogue groups records by
// this text, so sharing it puts them all under the same entry.
constexpr const char* cTraceCategory = "Trace";

// A help callback takes no arguments, so what it needs to know about its record comes through
// gSE_HelpLinked. SE_WriteCommandHelp sets that flag, true when the record has an example, just
// before it calls the callback.
void TraceHelp(const char* inSyntax, const char* inText)
{
    SE_HelpLine(inSyntax, inText, gSE_HelpLinked);
}

// The commands whose arguments are a free list of words, pushed and joined into one text.
class SE_TraceWordsCommand : public SE_Command
{
public:
    // The words are kept as they were written and evaluated at each Execute, so a variable is read
    // with the value it has when the command runs, not when the script is loaded.
    explicit SE_TraceWordsCommand(const SE_Parameters& inWords) : mWords(inWords) {}

protected:
    // The words pushed in order (an operation acts on the stack, a word that fails ends the
    // pushing), then every value above the depth at the start taken off and joined.
    Cmn_String Evaluate() const
    {
        SE_ScriptEngine& engine = gSE_ScriptEngine;
        // The depth is read before anything is pushed, so values left on the stack by earlier
        // commands stay there. With 2 values on the stack and two plain words to trace, the depth
        // is 2, the stack grows to 4, and the upper two are taken off.
        const uint32_t depth = engine.GetStackSize();
        // Pushing starts at word 1 because word 0 is the command's own keyword.
        engine.PushWords(mWords, 1);
        return engine.TakeStackText(depth);
    }
    // The derived class is a template argument because this static method cannot know which class
    // it is called for. Only the kinds of the words are checked, not their number, so a line with
    // the keyword alone still builds a command. A word of invalid type gives no command, after a
    // message in the trace.
    template <class TCommand> static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckTokenKinds(inWords, 1) ? new TCommand(inWords) : nullptr;
    }

private:
    SE_Parameters mWords;
};

class SE_CommandTrace : public SE_TraceWordsCommand
{
public:
    using SE_TraceWordsCommand::SE_TraceWordsCommand;
    bool Execute() override
    {
        // The text goes in as an argument of "%s" and not as the format, so a percent sign in the
        // script's text is written as it stands. No line end is added: a script that wants one
        // writes \n itself, as the example below does.
        gSE_ScriptEngine.Trace("%s", Evaluate().c_str());
        return true;
    }
    static void Help()
    {
        TraceHelp("Trace E", "Trace & remove what is added to the stack when evaluating E.");
    }
    static SE_CommandRegistration sRegistration;
};
// Constructing this static record links the command into the list of commands; nothing else has to
// name the class. The address of Create is taken for this class, so the engine gets a plain
// function pointer that builds the right type.
SE_CommandRegistration SE_CommandTrace::sRegistration(
    "Trace", cTraceCategory, &SE_CommandTrace::Create<SE_CommandTrace>, &SE_CommandTrace::Help,
    "Set a 1 // Set some variables...<br>Set b \" some text \"<br>Trace a b \"more text \" 1 \\n "
    "// Trace variables & constants...<br>ShowTrace");

class SE_CommandTraceFailure : public SE_TraceWordsCommand
{
public:
    using SE_TraceWordsCommand::SE_TraceWordsCommand;
    // Writes the report in a fixed order: the configuration line, then the tag with the time, then
    // the evaluated text. Both openings are written before the words are evaluated, so they do not
    // depend on what the evaluation gives.
    bool Execute() override
    {
        SE_ScriptEngine& engine = gSE_ScriptEngine;
        // This line goes to the program's log through Cmn_Trace, while the lines below go to the
        // script's own trace.
        Cmn_Trace("Script '%s' reports a failure:\n", engine.GetScriptName().c_str());
        const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        // Without a console the description is empty, but the line is still written, so the report
        // keeps the same number of lines in either case.
        const Cmn_String configuration =
            console ? console->mConfiguration.GetValue().GetDescription() : Cmn_String();
        engine.Trace("Current Configuration: %s.\n", configuration.c_str());
        const Cmn_String now = Cmn_Time::GetAsString("MMM-d-yy", "H:mm:ss", " @ ");
        // There is no line end here: the text traced next continues this line, which keeps the
        // tag, the time and the start of the message together for a tool that looks for the tag.
        engine.Trace("%s Script Failure! %s ", Cmn_Log::kFailureTag, now.c_str());
        // The text is kept because it is used twice, in the trace and in the status message. A
        // second call of Evaluate would push the words again and repeat the effects of their
        // operations.
        const Cmn_String text = Evaluate();
        engine.Trace("%s\n", text.c_str());
        // Stopping does not leave this method: after Stop and ShowTrace the status message is
        // still sent and the command still reports that it is done.
        if (engine.GetStopOnFailure())
        {
            engine.Stop();
            engine.ShowTrace();
        }
        engine.SendStatusMessage(Cmn_String("!Script failure: ") + text);
        return true;
    }
    static void Help()
    {
        TraceHelp("TraceFailure E", "Trace & remove what is added to the stack when evaluating E.");
        TraceHelp("", "The trace generated will include a special tag detected by the log scanner "
                      "tool.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandTraceFailure::sRegistration(
    "TraceFailure", cTraceCategory, &SE_CommandTraceFailure::Create<SE_CommandTraceFailure>,
    &SE_CommandTraceFailure::Help,
    "TraceFailure \"Test 5 failed!\" // Trace something you want the log scanner tool to report.");

// With progress tracing off the words are not evaluated at all: what they would push has no
// effect.
class SE_CommandTraceProgress : public SE_TraceWordsCommand
{
public:
    using SE_TraceWordsCommand::SE_TraceWordsCommand;
    bool Execute() override
    {
        // The mode is tested here and not left to the engine, because the argument of
        // TraceProgress would be evaluated before that call could look at the mode.
        if (gSE_ScriptEngine.GetTraceProgress())
            gSE_ScriptEngine.TraceProgress("%s", Evaluate().c_str());
        return true;
    }
    static void Help()
    {
        TraceHelp("TraceProgress E",
                  "Trace & remove what is added to the stack when evaluating E.");
        TraceHelp("", "If the trace progress mode is not enabled, this command does nothing.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandTraceProgress::sRegistration(
    "TraceProgress", cTraceCategory, &SE_CommandTraceProgress::Create<SE_CommandTraceProgress>,
    &SE_CommandTraceProgress::Help,
    "TraceProgress \"Been there, done that...\" // Will be traced in the log file only if "
    "progress tracing is enabled.");

class SE_CommandTraceWarning : public SE_TraceWordsCommand
{
public:
    using SE_TraceWordsCommand::SE_TraceWordsCommand;
    bool Execute() override
    {
        // Unlike TraceProgress, this evaluates its words whatever the trace modes are. The text is
        // again passed through "%s" so that its percent signs are not read as a format.
        gSE_ScriptEngine.ScriptWarning("%s", Evaluate().c_str());
        return true;
    }
    static void Help()
    {
        TraceHelp("TraceWarning E", "Trace & remove what is added to the stack when evaluating E.");
        TraceHelp("", "Will be traced with a big WARNING! tag with the script line and will "
                      "appear in the status bar.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandTraceWarning::sRegistration(
    "TraceWarning", cTraceCategory, &SE_CommandTraceWarning::Create<SE_CommandTraceWarning>,
    &SE_CommandTraceWarning::Help,
    "TraceWarning \"This didn't work...\" // Will be traced in the log file & shown briefly in "
    "the status bar.");

// The commands of at most two arguments, kept as words.
class SE_TraceArgumentsCommand : public SE_Command
{
public:
    // The keyword is word 0, so the arguments are words 1 and 2. Just the pointers are kept, so
    // the text behind them has to stay in place for as long as the command can run. A null pointer
    // stands for an argument that was not given.
    explicit SE_TraceArgumentsCommand(const SE_Parameters& inWords)
        : mFirst(inWords[1]), mSecond(inWords[2])
    {
    }

protected:
    // Absent, or true.
    bool FirstIsOnOrAbsent() const { return !mFirst || gSE_ScriptEngine.EvalBool(mFirst); }

    const char* mFirst;
    // Read by TraceTo alone; the other commands on this base take one argument or none.
    const char* mSecond;
};

// The number of kinds has to equal tMaximum, since SE_CheckArguments reads exactly that many codes
// from its variable arguments and the compiler does not compare the two. TraceTo, for instance,
// gives 2 and then two kinds. The minimum is 0 for every command built here, so all their
// arguments are optional; with a maximum of 0, a line such as "TraceAll 1" is refused with "found
// 1 instead of 0".
template <class TCommand, uint32_t tMaximum, ESE_WordType... tKinds>
SE_Command* CreateTraceCommand(const SE_Parameters& inWords)
{
    return SE_CheckArguments(inWords, 0, tMaximum, tKinds...) ? new TCommand(inWords) : nullptr;
}

class SE_CommandTraceProgressMode : public SE_TraceArgumentsCommand
{
public:
    using SE_TraceArgumentsCommand::SE_TraceArgumentsCommand;
    bool Execute() override
    {
        // This sets the mode that TraceProgress tests before it evaluates its words, so switching
        // it off also switches off whatever those words would do.
        gSE_ScriptEngine.SetTraceProgress(FirstIsOnOrAbsent());
        return true;
    }
    static void Help()
    {
        TraceHelp("SetTraceProgressMode [B]", "Turn on progress traces if B is true or absent.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandTraceProgressMode::sRegistration(
    "SetTraceProgressMode", cTraceCategory,
    &CreateTraceCommand<SE_CommandTraceProgressMode, 1, eSE_WordType_Number>,
    &SE_CommandTraceProgressMode::Help,
    "SetTraceProgressMode 0 // Leave the progress lines out of the trace file.");

class SE_CommandTraceExecution : public SE_TraceArgumentsCommand
{
public:
    using SE_TraceArgumentsCommand::SE_TraceArgumentsCommand;
    bool Execute() override
    {
        // The same rule as for the progress mode: the keyword alone turns tracing on, and turning
        // it off takes an argument that evaluates to false.
        gSE_ScriptEngine.SetTraceExecution(FirstIsOnOrAbsent());
        return true;
    }
    static void Help()
    {
        TraceHelp("SetTraceExecutionMode [B]",
                  "Turn on tracing of each command if B is true or absent.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandTraceExecution::sRegistration(
    "SetTraceExecutionMode", cTraceCategory,
    &CreateTraceCommand<SE_CommandTraceExecution, 1, eSE_WordType_Number>,
    &SE_CommandTraceExecution::Help,
    "SetTraceExecutionMode 1 // Engage tracing of each executed command (to help debug a "
    "script).");

class SE_CommandTraceVariables : public SE_TraceArgumentsCommand
{
public:
    using SE_TraceArgumentsCommand::SE_TraceArgumentsCommand;
    bool Execute() override
    {
        gSE_ScriptEngine.TraceVariables();
        return true;
    }
    static void Help() { TraceHelp("TraceVariables", "Trace all variables."); }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandTraceVariables::sRegistration(
    "TraceVariables", cTraceCategory, &CreateTraceCommand<SE_CommandTraceVariables, 0>,
    &SE_CommandTraceVariables::Help,
    "Set a 1 // create some variables...<br>Set b \"hello\"<br>TraceVariables // See all "
    "variables to help debug a script.");

class SE_CommandTraceAll : public SE_TraceArgumentsCommand
{
public:
    using SE_TraceArgumentsCommand::SE_TraceArgumentsCommand;
    bool Execute() override
    {
        gSE_ScriptEngine.TraceAll();
        return true;
    }
    static SE_CommandRegistration sRegistration;
};
// This record gives a help text instead of a callback, which is why the class has no Help method:
// SE_WriteCommandHelp then writes the keyword as the syntax, followed by this text. That is enough
// for a command without arguments.
SE_CommandRegistration SE_CommandTraceAll::sRegistration(
    "TraceAll", cTraceCategory, &CreateTraceCommand<SE_CommandTraceAll, 0>,
    "Trace the content of the state machine, to help debugging.",
    "Set a 1 // Create a variable...<br>Push \"hello\" 1 2 // Put a few objects on the "
    "stack...<br>TraceAll // Trace all variables, the stack & more...<br>ShowTrace // See it "
    "all!");

// Back to the default file, the trace goes on after what it holds; a named file starts empty
// unless appending is asked for.
class SE_CommandTraceTo : public SE_TraceArgumentsCommand
{
public:
    using SE_TraceArgumentsCommand::SE_TraceArgumentsCommand;
    // Each path returns true, the ignored one included. False would make the engine execute the
    // command again at its next turn, and the warning about an empty name would then be repeated.
    bool Execute() override
    {
        SE_ScriptEngine& engine = gSE_ScriptEngine;
        // The first argument decides alone: without it there can be no second one, so the append
        // flag is fixed to true for the default file.
        if (!mFirst)
        {
            engine.OpenTraceFile("Script.log", true);
            return true;
        }
        Cmn_String name;
        engine.EvalString(mFirst, name);
        // The name is tested after evaluation, because an argument that is present can still
        // evaluate to an empty text. The return comes before OpenTraceFile, so this command leaves
        // the current trace file as it is.
        if (name.IsEmpty())
        {
            engine.ScriptWarning("TraceTo ignored: Empty filename.\n");
            return true;
        }
        // An absent second argument counts as false here, the opposite of the mode commands, where
        // absent means true. So TraceTo "Results.txt" starts the file empty, and TraceTo
        // "Results.txt" 1 appends to it.
        engine.OpenTraceFile(name, mSecond && engine.EvalBool(mSecond));
        return true;
    }
    static void Help()
    {
        TraceHelp("TraceTo [S [B]]",
                  "Trace to the file named 'S', if S is specified, or the default log file.");
        TraceHelp("", "If B is specified and true, the trace will be appended.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandTraceTo::sRegistration(
    "TraceTo", cTraceCategory,
    &CreateTraceCommand<SE_CommandTraceTo, 2, eSE_WordType_String, eSE_WordType_Number>,
    &SE_CommandTraceTo::Help,
    "TraceTo \"Results.txt\" // Create a new log file.<br>Set a \"more text...\" // exemple of "
    "a variable.<br>Trace \"Writing some text in the log file and some \" a<br>ShowTrace // "
    "Open the trace file for the user to read.<br>TraceTo // Trace again in the default trace "
    "file.");

class SE_CommandResetTrace : public SE_TraceArgumentsCommand
{
public:
    using SE_TraceArgumentsCommand::SE_TraceArgumentsCommand;
    bool Execute() override
    {
        gSE_ScriptEngine.ResetTrace();
        return true;
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandResetTrace::sRegistration(
    "ResetTrace", cTraceCategory, &CreateTraceCommand<SE_CommandResetTrace, 0>,
    "Empty the current script's trace file.",
    "Trace \"some text we want to get rid off...\"<br>ResetTrace // Get rid of the content of "
    "the log.<br>ShowTrace // See? The log file is empty!");

class SE_CommandShowTrace : public SE_TraceArgumentsCommand
{
public:
    using SE_TraceArgumentsCommand::SE_TraceArgumentsCommand;
    bool Execute() override
    {
        gSE_ScriptEngine.ShowTrace();
        return true;
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandShowTrace::sRegistration(
    "ShowTrace", cTraceCategory, &CreateTraceCommand<SE_CommandShowTrace, 0>,
    "Shows the current script's Trace file.",
    "Trace \"Hello World!\" // Trace something...<br>ShowTrace // Open the trace file in the "
    "default text editor (Notepad?).");

// Pushes nothing: an expression goes on with the stack as it was.
void TraceStackOperation()
{
    gSE_ScriptEngine.TraceStack();
}
// Operations have a record type of their own, apart from the commands, so TraceStack is used as a
// word inside an expression and does not start a line.
SE_OperationRegistration gSE_TraceStackOperation(
    "TraceStack", cTraceCategory, &TraceStackOperation,
    "Trace the content of the stack, to help debugging.",
    "Set a 1 2 $TraceStack + $TraceStack // Use TraceStack to view the content of the stack "
    "*while* using it!");
} // namespace
