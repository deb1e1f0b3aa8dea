// One run of the launcher, which is one life of the console software: it handles the command
// line and other launchers, starts the request thread, starts and supervises the console's
// programs until they have all quit, and then carries out what was asked for meanwhile: run an
// outside program, clear the console, restart or shut down the machine. Steps that belong to the
// console's own machine (appliance mode) do nothing elsewhere.
#pragma once

#include "LSCmn/Cmn_String.h"

class ShellShared;

// The launcher's exit codes. Its first platform always ended with 0; here a script or a terminal
// learns from the code, and from one line on standard error, that the console did not run.
enum ELauncherExit : int
{
    eLauncherExit_Ran = 0,            // the console ran and closed on request, or a request was
                                      // handed to the running launcher ("return")
    eLauncherExit_Failed = 1,         // nothing to start, a program that could not be started or
                                      // restarted, or a data model that died or ended with a
                                      // failure code (its start-up failed)
    eLauncherExit_AlreadyRunning = 3, // another launcher runs the console: nothing was started
};

// Runs the launcher with its whole command line.
ELauncherExit RunLauncher(const Cmn_String& inCommandLine);

// A stop request from the terminal or the system: every program is told to quit, and the run
// ends in order. Before the run has its shared state nothing was started, and the launcher ends
// at once.
void OnLauncherStopRequest();

// Runs the program that a request left to run after all programs quit (with no arguments, in its
// own folder) and waits for it; when asked, then offers a restart of the machine if it left work
// for the next start.
void RunExitProgram(ShellShared& inShared);

// Makes the launcher the machine's shell again and asks the machine to restart or shut down;
// never returns.
[[noreturn]] void RestartOrShutDown(bool inRestart);
