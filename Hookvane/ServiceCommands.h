// The launcher's service commands that ask the user: the yes/no questions that write diagnostic
// preferences and the end of a program on request. They run on the request thread.
#pragma once

#include <cstdint>

// Asks the preference question of the command and writes the answer; false when the command has
// no such question. outRestartPrompt is set when the change needs a restart of the software.
bool Shell_AskPreferenceQuestion(int32_t inCommand, bool& outRestartPrompt);
// Asks whether to end the program (by its index: 0 the launcher ... 5 the link program) with a
// crash dump and ends it unless the user cancels. No crash dump is written on this system.
void Shell_WriteCrashDump(int32_t inProgramIndex);
// Opens the newest log of this run of the program (by index) in the desktop's viewer.
void Shell_ShowNewestLog(int32_t inProgramIndex);
// Opens the start-up script "AutoRun.txt" or (inLast) the script run last.
void Shell_OpenScript(bool inLast);
// Opens the shortcuts help file beside the programs.
void Shell_ShowShortcutsHelp();
// Asks whether to switch the plug-in settings optimisation and, when switched, has the GUI reset
// the plug-in racks.
void Shell_SwitchPlugInSettingsOptimization();
// The program names by index.
const char* Shell_ProgramName(int32_t inProgramIndex);
inline constexpr int32_t kShell_ProgramCount = 6;
