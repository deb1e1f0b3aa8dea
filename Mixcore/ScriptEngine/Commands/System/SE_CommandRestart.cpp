// Restarting, shutting down and clearing the console from a script. The launcher carries them
// out after the command has returned; unless told otherwise the script resumes at its next line
// when the data model starts again.
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/System/SE_SystemCommand.h"
#include "Shared/LS_Startel.h"

namespace
{
// The console domain's clear: argument 1 says whether the script resumes after the restart.
constexpr int32_t cConsoleDomain = 1;
constexpr int32_t cClearConsoleCommand = 5;

// A command whose optional flag says whether the script resumes: absent means yes.
class SE_ResumeCommand : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;

protected:
    bool Resumes() const { return !HasWord(1) || Flag(1); }
};

// The restart of both commands, with their own word for what restarts.
void RequestRestart(const char* inWhat, bool inResume, bool inWholeMachine)
{
    SE_StopForRestart(inResume);
    if (gSE_ScriptEngine.GetTraceProgress())
        gSE_ScriptEngine.TraceProgress("%s restart requested%s.", inWhat,
                                       inResume ? " (Will resume execution at the next line)" : "");
    Cmn_Trace("%s restart requested%s.\n", inWhat,
              inResume ? " (Will resume execution of the script at the next line)" : "");
    if (inWholeMachine)
        LS_Startel::Request(eStartelCommand_Restart, 0);
    else
        LS_Startel::SoftwareRestart();
}

class SE_CommandRestartConsole : public SE_ResumeCommand
{
public:
    using SE_ResumeCommand::SE_ResumeCommand;
    bool Execute() override
    {
        // Only the console's own machine restarts as a whole; elsewhere the software does.
        RequestRestart("Console", Resumes(), LS_Startel::IsXPEmbedded());
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("RestartConsole [B]", "Restart the console. If B is not specified or B is "
                                               "true, the current script will be restarted "
                                               "automatically at the next line.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandRestartConsole::sRegistration(
    "RestartConsole", cSE_FlowControlCategory,
    &SE_CreateWordsCommand<SE_CommandRestartConsole, 0, 1, cSE_Number>,
    &SE_CommandRestartConsole::Help,
    "RestartConsole // restart both the operating system & the software, and...<br>... // resume "
    "the script at the next line!");

class SE_CommandRestartSoftware : public SE_ResumeCommand
{
public:
    using SE_ResumeCommand::SE_ResumeCommand;
    bool Execute() override
    {
        RequestRestart("Software", Resumes(), false);
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine("RestartSoftware [B]",
                         "Restart the software. If B is not specified or B is "
                         "true, the current script will be restarted "
                         "automatically at the next line.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandRestartSoftware::sRegistration(
    "RestartSoftware", cSE_FlowControlCategory,
    &SE_CreateWordsCommand<SE_CommandRestartSoftware, 0, 1, cSE_Number>,
    &SE_CommandRestartSoftware::Help,
    "RestartSoftware // restart the Tolva software, and...<br>... // resume the script at the next "
    "line!");

// The script always resumes when the system is powered up again.
class SE_CommandShutdown : public SE_WordsCommand
{
public:
    using SE_WordsCommand::SE_WordsCommand;
    bool Execute() override
    {
        SE_StopForRestart(true);
        LS_Startel::Request(eStartelCommand_ShutDown, 0);
        return true;
    }
    static void Help() { SE_WriteHelpLine("Shutdown", "Shutdown the console."); }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandShutdown::sRegistration(
    "Shutdown", cSE_FlowControlCategory, &SE_CreateWordsCommand<SE_CommandShutdown, 0, 0>,
    &SE_CommandShutdown::Help,
    "Shutdown // we shutdown the system...<br>... // the script resumes at the next line when the "
    "system is powered back up!");

// The data model's command handler keeps a copy of the settings and asks the launcher for the
// clear; without resuming it also stops the script engine.
class SE_CommandClearConsole : public SE_ResumeCommand
{
public:
    using SE_ResumeCommand::SE_ResumeCommand;
    bool Execute() override
    {
        const bool resume = Resumes();
        if (resume)
            SE_StopForRestart(true);
        if (DM_SharedConsole* console = SE_GetConsole())
            console->mCommanders[0].RequestSetValue(
                DM_Command{cConsoleDomain, cClearConsoleCommand, {resume ? 1 : 0, 0, 0}});
        return true;
    }
    static void Help()
    {
        SE_WriteHelpLine(
            "ClearConsole [B]",
            "Performs a Clear Console operation. If B is absent or true, will resume the "
            "script at the next line after the software restarts, while preserving test "
            "mode & script contexts.");
        SE_WriteHelpLine("", "If B is null, every setting will be reset including test mode and "
                             "script settings, and the script will stop there.");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandClearConsole::sRegistration(
    "ClearConsole", cSE_ConfigurationCategory,
    &SE_CreateWordsCommand<SE_CommandClearConsole, 0, 1, cSE_Number>, &SE_CommandClearConsole::Help,
    "ClearConsole\t// Perform a Clear Console operation, while preserving test & script "
    "context...<br>...\t// continue your script!<br>");
} // namespace
