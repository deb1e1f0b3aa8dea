// What one run of the launcher starts, and the words of its command line. The whole command line
// is one word, compared without regard to case; any other command line is a plain start.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>

enum ERunMode : int32_t
{
    eRunMode_Console = 1,       // the console's programs
    eRunMode_Manufacturing = 2, // the data model and the control-surface test program
    eRunMode_Diagnostics = 3,   // the hardware test program alone
};
static_assert(sizeof(ERunMode) == 4);

// The command words.
inline constexpr const char* kCommandManufacturing = "manu";
inline constexpr const char* kCommandDiagnostics = "halvtest";
inline constexpr const char* kCommandNoResync = "noresync";
inline constexpr const char* kCommandWait = "wait";
inline constexpr const char* kCommandReboot = "reboot";
inline constexpr const char* kCommandQuitVNC = "quitWinVNC";
inline constexpr const char* kCommandReturn = "return";

// True when the whole command line is the word.
bool IsCommandWord(const Cmn_String& inCommandLine, const char* inWord);

// The run mode of this run: "One Time Run Mode" when it can be read (it is deleted at once,
// whatever it holds, and counts only when it is 1, 2 or 3); else "Run Mode" when it is 1, 2 or 3;
// else the console. Then the first word that matches of "manu" (manufacturing, which also writes
// "Standalone Mode" = 0 and "Disable Palisk AutoStart" = 1), "halvtest" (diagnostics) and
// "noresync" (outResync false: the data model is reset, never reconnected). outResync is true
// otherwise.
ERunMode ChooseRunMode(const Cmn_String& inCommandLine, bool& outResync);
