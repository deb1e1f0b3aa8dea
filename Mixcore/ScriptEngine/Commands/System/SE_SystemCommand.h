// What the system commands share: their categories, and the clean stop of the running script
// before the system goes down or restarts.
#pragma once

#include "Mixcore/ScriptEngine/Commands/Arguments/SE_WordsCommand.h"

inline constexpr const char* cSE_ConfigurationCategory = "Configuration";
inline constexpr const char* cSE_FlowControlCategory = "Flow Control";

// Ends the run after the current command, with no calling script to return to. With inResume the
// engine's state is saved first, so that the next start of the data model resumes the script at
// the line after this one.
inline void SE_StopForRestart(bool inResume)
{
    if (inResume)
        gSE_ScriptEngine.SaveState();
    gSE_ScriptEngine.ClearScriptReturns();
    gSE_ScriptEngine.JumpToEnd();
}
