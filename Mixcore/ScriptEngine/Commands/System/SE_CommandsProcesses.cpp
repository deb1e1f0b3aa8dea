// Killing or crashing one of the system's programs from a script, to test how the system
// recovers. The launcher and this data model take the whole system down with them: for those the
// script state is saved and a new launcher started first, which waits for the old one to end.
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/FXMgr/FX_Rack.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Commands/System/SE_SystemCommand.h"
#include "Platform/Plt_Crash.h"
#include "Shared/LS_RemoteProcess.h"
#include "Shared/LS_Startel.h"

#include <cstdint>

namespace
{
enum ESE_Program : int32_t
{
    eSE_Program_Launcher,
    eSE_Program_Surface,
    eSE_Program_DataModel,
    eSE_Program_GUI,
    eSE_Program_PlugInHost,
};

struct SE_ProgramRow
{
    const char* mWord;
    const char* mMarker; // the name under which the program announces its one instance
    bool mRestartLauncherFirst;
    ESE_Program mProgram;
};
constexpr SE_ProgramRow cPrograms[] = {
    {"shell", "Kestro Process Startel", true, eSE_Program_Launcher},
    {"CS", "Kestro Process CS", false, eSE_Program_Surface},
    {"DM", "Kestro Process Mixcore", true, eSE_Program_DataModel},
    {"GUI", "Kestro Process GUI", false, eSE_Program_GUI},
    {"PH", "Kestro Process Palisk", false, eSE_Program_PlugInHost},
};

// The values of the process-crash request that the other programs watch.
constexpr int32_t cCrashSurfaceRequest = 3;
constexpr int32_t cCrashGUIRequest = 4;

const SE_ProgramRow* FindProgramRow(const Cmn_String& inWord)
{
    for (const SE_ProgramRow& row : cPrograms)
        if (inWord.Equal(row.mWord, false))
            return &row;
    return nullptr;
}

// Saves the script and starts a new launcher, which takes over once the old one has gone.
void PrepareSystemRestart()
{
    SE_StopForRestart(true);
    if (LS_Startel::IsXPEmbedded())
        return;
    IPC_RemoteProcess launcher;
    Cmn_VERIFY(launcher.StartLocal(LS_Startel::kLauncherProgram, "wait"));
}

void RequestCrash(DM_SharedConsole* inConsole, int32_t inRequest)
{
    if (inConsole)
        inConsole->mLumoProcess.RequestSetValue(static_cast<ELumoProcess>(inRequest));
}

// Ends the program as an unhandled fault would, so that its crash report and the launcher's
// handling of a dead program run as for a real crash.
void Crash(ESE_Program inProgram)
{
    switch (inProgram)
    {
    case eSE_Program_Launcher:
        LS_Startel::Request(eStartelCommand_LauncherCrashTest, 0);
        break;
    case eSE_Program_Surface:
        RequestCrash(SE_GetConsole(), cCrashSurfaceRequest);
        break;
    case eSE_Program_DataModel:
        Plt_RaiseFault();
        break;
    case eSE_Program_GUI:
        RequestCrash(SE_GetConsole(), cCrashGUIRequest);
        break;
    case eSE_Program_PlugInHost:
        if (FX_Rack* rack = dynamic_cast<FX_Rack*>(gFXRack))
            rack->CrashPalisk();
        break;
    }
}

// Kill and Crash: the word names the program, the verb is said in every message.
class SE_EndProgramCommand : public SE_WordsCommand
{
public:
    SE_EndProgramCommand(const SE_Parameters& inWords, bool inCrash)
        : SE_WordsCommand(inWords), mCrash(inCrash)
    {
    }
    bool Execute() override
    {
        const char* verb = mCrash ? "crash" : "kill";
        const Cmn_String word = Text(1);
        const SE_ProgramRow* row = FindProgramRow(word);
        if (row == nullptr)
        {
            gSE_ScriptEngine.Trace("%s %s: '%s' isn't a known process.\n",
                                   mCrash ? "Crash" : "Kill", word.c_str(), word.c_str());
            return true;
        }
        LS_RemoteProcess process(word, row->mMarker);
        if (!process.LocateRunningInstance())
        {
            gSE_ScriptEngine.Trace("Could not locate the process %s to %s it...\n", word.c_str(),
                                   verb);
            return true;
        }
        gSE_ScriptEngine.Trace("Will now %s the process %s...\n", verb, word.c_str());
        Cmn_Trace("Will now %s the process %s...\n", verb, word.c_str());
        if (row->mRestartLauncherFirst)
            PrepareSystemRestart();
        if (mCrash)
            Crash(row->mProgram);
        else
            process.Kill();
        return true;
    }

private:
    const bool mCrash;
};

class SE_CommandKill : public SE_EndProgramCommand
{
public:
    explicit SE_CommandKill(const SE_Parameters& inWords) : SE_EndProgramCommand(inWords, false) {}
    static void Help()
    {
        SE_WriteHelpLine("Kill S", "Kill a Lumo process: 'S' may be \"Shell\", \"CS\", \"DM\", "
                                   "\"GUI\" or \"PH\".");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration
    SE_CommandKill::sRegistration("Kill", &SE_CreateWordsCommand<SE_CommandKill, 1, 1, cSE_String>,
                                  &SE_CommandKill::Help,
                                  "Kill \"GUI\" // Kill the GUI and see what happens!");

class SE_CommandCrash : public SE_EndProgramCommand
{
public:
    explicit SE_CommandCrash(const SE_Parameters& inWords) : SE_EndProgramCommand(inWords, true) {}
    static void Help()
    {
        SE_WriteHelpLine("Crash S", "Crash a Lumo process: 'S' may be \"Shell\", \"CS\", \"DM\", "
                                    "\"GUI\" or \"PH\".");
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandCrash::sRegistration(
    "Crash", &SE_CreateWordsCommand<SE_CommandCrash, 1, 1, cSE_String>, &SE_CommandCrash::Help,
    "Crash \"GUI\" // make GUI crash to see what happens!");
} // namespace
