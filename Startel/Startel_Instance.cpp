/*
 * Prepares the launcher's preferences and log during start-up and writes the first and last lines
 * of its run. The settings function sets the preferences root before the log function begins a new
 * run. That log function and the LauncherInstance constructor both call WriteStartLine, so the
 * line is written by whichever comes second; gLauncherInstance and sLogReady tell each about the
 * other.
 */
#include "Startel/Startel_Instance.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_OrderedInit.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_Thread.h"
#include "LSCmn/Cmn_Time.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_Startel.h"

namespace
{
constexpr const char* cVersion = "3.0.0.315";
constexpr const char* cVersionAndBuildDate = "3.0.0.315 2/6/2012";
constexpr const char* cProductKey = "Software\\Halvorn\\Kestro";
// Topmost and system modal: on the console's own machine no question may hide.
constexpr uint32_t cEmbeddedDialogFlags = 0x41000;
constexpr int32_t cEmbeddedLogRuns = 1000;
constexpr int32_t cLogRuns = 9;
constexpr int32_t cLogFileSizeKB = 800;
constexpr int cLauncherThreadPriority = 10;

LauncherInstance* gLauncherInstance = nullptr;
bool sLogReady = false;

Cmn_OrderedInitFunction sBeforeLauncherSettings = nullptr;
void InitLauncherSettings()
{
    if (sBeforeLauncherSettings)
        sBeforeLauncherSettings();
    Cmn_Preferences::SetRoot(cProductKey);
    Cmn_Assert::SoftwareVersion = cVersion;
    Cmn_Log::TraceInTerminal = Cmn_InTestMode();
    if (LS_Startel::IsXPEmbedded())
        Cmn_Dialog::ForcedFlags = cEmbeddedDialogFlags;
    gLSFolderFinder.Init();
}

Cmn_OrderedInitFunction sBeforeLauncherLog = nullptr;
void InitLauncherLog()
{
    if (sBeforeLauncherLog)
        sBeforeLauncherLog();
    Cmn_Log::NewRun(LS_Startel::IsXPEmbedded() ? cEmbeddedLogRuns : cLogRuns, cLogFileSizeKB);
    sLogReady = true;
    if (gLauncherInstance)
        gLauncherInstance->WriteStartLine();
}

// Both registrations happen during static initialization; the comma expression yields true only to
// give the variable a value. Each pointer keeps what Cmn_OrderedInit returned, which the new
// function calls first if it is not null.
[[maybe_unused]] const bool sRegistered =
    (sBeforeLauncherSettings = Cmn_OrderedInit(InitLauncherSettings, EOrderedInitPriority_1),
     sBeforeLauncherLog = Cmn_OrderedInit(InitLauncherLog, EOrderedInitPriority_3), true);
} // namespace

LauncherInstance::LauncherInstance(const char* inName) : mMarker(inName), mName(inName)
{
    gLauncherInstance = this;
    WriteStartLine();
}

LauncherInstance::~LauncherInstance()
{
    if (mLogged)
        Cmn_Trace("End of '%s' %s.\n", mName,
                  Cmn_Time::GetAsString("ddd, MMM dd yyyy", "H:mm:ss", " at ").c_str());
    // Cleared so that a later InitLauncherLog cannot call into a destroyed object.
    gLauncherInstance = nullptr;
}

void LauncherInstance::WriteStartLine()
{
    // Until the log is ready the call leaves mLogged false, so that InitLauncherLog can still
    // write the line.
    if (!sLogReady || mLogged)
        return;
    mLogged = true;
    Cmn_Trace("%s %s started %s.\n", mName, cVersionAndBuildDate,
              Cmn_Time::GetAsString("ddd, MMM d yyyy", "H:mm:ss", " at ").c_str());
    // The launcher's own work comes before that of the programs it supervises.
    Cmn_Thread::SetThreadPriority(Cmn_ThreadPriority(cLauncherThreadPriority), kPlt_CurrentThread);
}
