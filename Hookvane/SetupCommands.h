// The launcher's service commands that set the console software up for the next start: the run
// configuration (stand-alone or console, which programs are supervised), the run mode, and the
// snapshot recall tuning. They run on the request thread and ask the user.
#pragma once

#include <cstdint>

class ShellShared;

// Asks for stand-alone or console and which programs to supervise; a machine without the DSP
// driver library is set stand-alone without a question. Nothing on the console's own machine.
// outRestartPrompt is set when every question was answered.
void Shell_SelectRunConfiguration(const ShellShared& inShared, bool& outRestartPrompt);
// Asks which application the launcher runs and restarts the software into it.
void Shell_SelectRunMode();
// Asks for the snapshot recall's minimum cross-fade, its parameter ordering and its apply delay.
void Shell_TuneSnapshotRecall(bool& outRestartPrompt);

// How a value question ended: keep the value (adjusted or not), or switch the option off.
enum EShellValueAnswer
{
    eShellValueAnswer_Keep,
    eShellValueAnswer_Disable,
};
// Asks whether to use the option with its value, and lets the user step the value between the
// bounds before selecting it.
EShellValueAnswer Shell_AskForValue(int32_t& ioValue, int32_t inMinimum, int32_t inMaximum,
                                    int32_t inStep, const char* inTitle, const char* inDescription,
                                    const char* inUnit);
