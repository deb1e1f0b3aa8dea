// The state that the launcher's main thread and its request thread hand each other: the named
// events that make every program of the console quit and make the launcher shut down or restart
// the machine, the pause between quitting the console and going on, the one outside program that
// may run in place of the console, the program to run after everything quit, and the flags by
// which the data model reports its last save and a clear console reaches the launcher.
//
// The threads share it without a lock. The request thread writes a member and then sets an event;
// the main thread reads that member only after it saw the event and the programs quit, so each
// write happens before the read that uses it. The flags are atomic because the data model's save
// reports still arrive while the main thread waits for it to end. Other programs reach the events
// by name.
#pragma once

#include "Hookvane/Hookvane_API.h"
#include "IPC/IPC_Event.h"
#include "IPC/IPC_RemoteProcess.h"
#include "LSCmn/Cmn_String.h"

#include <atomic>

class HOOKVANE_API ShellShared
{
public:
    static constexpr const char* kQuitAllEventName = "Kestro Quit all Kestro Processes";
    static constexpr const char* kQuitQATEventName = "Kestro Quit QAT Process";
    static constexpr const char* kShutdownEventName = "Kestro Shutdown requested";
    static constexpr const char* kRestartEventName = "Kestro Restart requested";
    static constexpr const char* kPauseEventName = "Pause until or App Quit";
    // The plug-in host program, in the programs' folder.
    static constexpr const char* kPluginHostProgram = "Palisk";
    // The programs' folder of a developer's tree, where no plug-in host is installed.
    static constexpr const char* kDeveloperBinFolder = "/lorrum/release/bin/";

    // Creates the five events (or opens those that other programs made first); the pause event
    // starts set, so that a launcher that was not paused never waits.
    ShellShared();
    // Forgets the external process (it runs on) and closes the events in reverse order.
    ~ShellShared();
    ShellShared(const ShellShared&) = delete;
    ShellShared& operator=(const ShellShared&) = delete;

    IPC_Event& QuitAllEvent() { return mQuitAllEvent; }
    IPC_Event& QuitQATEvent() { return mQuitQATEvent; }
    IPC_Event& ShutdownEvent() { return mShutdownEvent; }
    IPC_Event& RestartEvent() { return mRestartEvent; }
    IPC_Event& PauseEvent() { return mPauseEvent; }

    // The data model's save reports: true when it began, false when it ended. A save counts as
    // completed once an end followed a begin, and stays completed.
    void MixcoreIsSaving(bool inSaving);
    bool IsMixcoreSaving() const { return mMixcoreSaving.load(); }
    bool MixcoreSaveCompleted() const { return mSaveCompleted.load(); }

    // The outside program that runs in place of the console.
    IPC_RemoteProcess& ExternalProcess() { return mExternalProcess; }
    bool ExplorerIsRunning() const { return mExplorerRunning.load(); }
    void SetExplorerIsRunning(bool inRunning) { mExplorerRunning.store(inRunning); }
    // Ends the external process in steps (a file browser shell only through its own exit, other
    // programs first through their windows) and empties the slot.
    void StopExternalProcess();

    // A clear console was asked for: it is noted, and every program is told to quit.
    void ClearConsoleAndRestart(bool inByScript);
    bool ShouldClearConsoleAndRestart(bool& outByScript) const;

    // The program to run after all programs quit, whether it gets the terminal, and whether a
    // restart is offered when it leaves work for the next start of the machine.
    Cmn_String& ExitProcess() { return mExitProcess; }
    std::atomic<bool>& ShowExitProcessTerminal() { return mShowExitProcessTerminal; }
    std::atomic<bool>& CheckIfRestartNecessary() { return mCheckIfRestartNecessary; }

    // What a clear console must set up: outNoDSPLibrary when the programs' folder holds no DSP
    // driver library (the machine can only run stand-alone), outPaliskPresent when it holds the
    // plug-in host outside a developer's tree. Both false on the console's own machine.
    void GetSystemSetup(bool& outNoDSPLibrary, bool& outPaliskPresent) const;

    // On the console's own machine: makes the launcher (true) or the desktop (false) the program
    // that the machine's session runs as its shell, in the machine setting that the session
    // reads at its next start. Elsewhere a failed verification that changes nothing.
    static void SetWinlogonShell(bool inLauncherAsShell);
    // On the console's own machine: the one-time set-up of a machine without a desktop (no
    // suspend, no screen blanking, no effects, a fixed colour scheme); with inOnlyWhenNeeded
    // nothing once it was done. The first platform's settings have no counterpart on this system,
    // so nothing is changed and false is returned; elsewhere a failed verification.
    static bool TuneUpXPe(bool inOnlyWhenNeeded);

private:
    IPC_Event mQuitAllEvent;
    IPC_Event mQuitQATEvent;
    IPC_Event mShutdownEvent;
    IPC_Event mRestartEvent;
    IPC_Event mPauseEvent;
    IPC_RemoteProcess mExternalProcess;
    std::atomic<bool> mExplorerRunning{false};
    std::atomic<bool> mMixcoreSaving{false};
    std::atomic<bool> mClearConsole{false};
    std::atomic<bool> mClearByScript{false};
    std::atomic<bool> mSaveCompleted{false};
    Cmn_String mExitProcess;
    std::atomic<bool> mShowExitProcessTerminal{false};
    std::atomic<bool> mCheckIfRestartNecessary{false};
};
