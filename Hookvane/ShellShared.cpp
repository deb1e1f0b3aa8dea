#include "Hookvane/ShellShared.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_FolderFinder.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Shared/LS_Startel.h"

namespace
{
// How long a program gets for each way of ending it.
constexpr uint32_t cCloseWaitMs = 10;
constexpr uint32_t cQuitWaitMs = 5000;
constexpr uint32_t cExitAfterQuitMs = 1000;
constexpr uint32_t cExplorerExitMs = 5000;

constexpr const char* cShellKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
constexpr const char* cDesktopShell = "Explorer.exe";
} // namespace

ShellShared::ShellShared()
    : mQuitAllEvent(kQuitAllEventName, true, false), mQuitQATEvent(kQuitQATEventName, false, false),
      mShutdownEvent(kShutdownEventName, true, false),
      mRestartEvent(kRestartEventName, true, false), mPauseEvent(kPauseEventName, true, true)
{
}

ShellShared::~ShellShared()
{
    mExternalProcess.Reset();
}

void ShellShared::MixcoreIsSaving(bool inSaving)
{
    mSaveCompleted.store(mSaveCompleted.load() || mMixcoreSaving.load());
    mMixcoreSaving.store(inSaving);
}

void ShellShared::StopExternalProcess()
{
    if (mExternalProcess.IsRunning())
    {
        uint32_t exitWait = cExplorerExitMs;
        bool ended = false;
        // A file browser shell takes no window message: only its own exit ends it cleanly.
        if (!mExplorerRunning.load())
        {
            ended = mExternalProcess.Close(cCloseWaitMs) || mExternalProcess.Quit(cQuitWaitMs);
            exitWait = cExitAfterQuitMs;
        }
        if (!ended && !mExternalProcess.CallExitProcess(exitWait, 0))
            mExternalProcess.Kill();
    }
    mExplorerRunning.store(false);
    mExternalProcess.Reset();
}

void ShellShared::ClearConsoleAndRestart(bool inByScript)
{
    mClearByScript.store(inByScript);
    mClearConsole.store(true);
    mPauseEvent.SetEvent();
    mQuitAllEvent.SetEvent();
}

bool ShellShared::ShouldClearConsoleAndRestart(bool& outByScript) const
{
    outByScript = mClearByScript.load();
    return mClearConsole.load();
}

void ShellShared::GetSystemSetup(bool& outNoDSPLibrary, bool& outPaliskPresent) const
{
    outNoDSPLibrary = false;
    outPaliskPresent = false;
    if (LS_Startel::IsXPEmbedded())
        return;
    Cmn_String folder;
    if (!Cmn_FolderFinder::Get()->FindFolder(folder, eCmn_Folder_Bin, true))
        return;
    if (!Cmn_FS::IsFile(folder + LS_Startel::kDriverLibraryFile))
    {
        outNoDSPLibrary = true;
        return;
    }
    outPaliskPresent =
        !folder.EndsWith(kDeveloperBinFolder, false) && Cmn_FS::IsFile(folder + kPluginHostProgram);
}

void ShellShared::SetWinlogonShell(bool inLauncherAsShell)
{
    if (!Cmn_VERIFY(LS_Startel::IsXPEmbedded()))
        return;
    Cmn_String shellString = cDesktopShell;
    if (inLauncherAsShell)
    {
        Cmn_FolderFinder::Get()->FindFolder(shellString, eCmn_Folder_Bin, false);
        shellString += LS_Startel::kLauncherProgram;
    }
    Cmn_Registry shell(HKEY_LOCAL_MACHINE, cShellKey);
    if (shell.Inited())
        Cmn_VERIFY(shell.Write("Shell", shellString));
}

bool ShellShared::TuneUpXPe(bool inOnlyWhenNeeded)
{
    constexpr int32_t cTunedLevel = 11;
    if (!Cmn_VERIFY(LS_Startel::IsXPEmbedded()))
        return false;
    int32_t tuned = 0;
    if (inOnlyWhenNeeded && Cmn_Preferences::Registry.Read("XPe Config Tuned", tuned) &&
        tuned == cTunedLevel)
        return false;
    // Not marked as tuned: a machine that gains these settings later is tuned then.
    Cmn_Trace("The set-up of the console's machine (power policy, screen, effects, colours, tray "
              "tools) has no counterpart on this system: nothing was changed.\n");
    return false;
}
