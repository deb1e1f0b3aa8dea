/*
 * Two directions meet here: the monitor's methods carry the engine's options, state and messages
 * to the console, and DM_ExecuteScriptCommand carries numbered commands to the engine. Without a
 * console the monitor's calls do nothing. The commands share gIF_ScriptEngine, which command 0
 * sets and the others use as they find it.
 */
#include "Mixcore/Program/DM_ScriptEngineMonitor.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_ScriptEngine.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

// The options are stored directly: the console's requests on them go to the engine, which
// reports its settings back here.
void DM_ScriptEngineMonitor::SetOption(int32_t inOption, bool inOn)
{
    if (mConsole)
        DM_ScriptOption(*mConsole, EDM_ScriptOption(inOption)).SetValue(inOn);
}

void DM_ScriptEngineMonitor::SetTraceProgress(bool inOn)
{
    SetOption(eDM_ScriptOption_TraceProgress, inOn);
}

void DM_ScriptEngineMonitor::SetTraceExecution(bool inOn)
{
    SetOption(eDM_ScriptOption_TraceExecution, inOn);
}

void DM_ScriptEngineMonitor::SetStopOnFailure(bool inOn)
{
    SetOption(eDM_ScriptOption_StopOnFailure, inOn);
}

void DM_ScriptEngineMonitor::OnStateChanged(ESE_State inState)
{
    if (mConsole)
        mConsole->mScriptEngineState.RequestSetValue(inState);
}

// Only testers see the engine's reports: outside test mode they stay in the engine's trace.
void DM_ScriptEngineMonitor::Report(int32_t inReport, const Cmn_String& inText)
{
    if (mConsole && Cmn_InTestMode())
        DM_ScriptReport(*mConsole, inReport).SendTextMessage(inText, kClientMask_GUI);
}

// Messages go out as report 0 and errors as report 1, which keeps the two apart on the console.
void DM_ScriptEngineMonitor::OnMessage(const Cmn_String& inText)
{
    Report(0, inText);
}

void DM_ScriptEngineMonitor::OnError(const Cmn_String& inText)
{
    Report(1, inText);
}

void DM_ExecuteScriptCommand(int32_t inCommand, const Cmn_String& inText)
{
    // Loading also chooses the engine by the file's ending: "show.js" selects gJS_ScriptEngine,
    // "show.txt" gSE_ScriptEngine. The choice is written to the preferences and holds for later
    // commands until the next load.
    if (inCommand == 0)
    {
        const bool javaScript = inText.EndsWith(".js", false);
        Cmn_Preferences::Registry.Write("Use Java Script Engine", javaScript);
        gIF_ScriptEngine = javaScript ? static_cast<IF_ScriptEngine*>(&gJS_ScriptEngine)
                                      : static_cast<IF_ScriptEngine*>(&gSE_ScriptEngine);
    }
    // Read only after the choice above, so that a load reaches the newly selected engine and not
    // the previous one.
    IF_ScriptEngine* engine = gIF_ScriptEngine;
    if (!engine)
    {
        Cmn_Trace("Script command %d: no script engine is current.\n", inCommand);
        return;
    }
    switch (inCommand)
    {
    case 0:
        engine->Load(inText);
        break;
    case 1:
        engine->EditScript(inText);
        break;
    case 2:
        engine->SetAutoRun(inText);
        break;
    case 3:
        engine->ShowTrace();
        break;
    case 4:
        engine->DumpState();
        break;
    case 5:
        engine->WriteHelp();
        break;
    case 6:
        engine->Start();
        break;
    case 7:
        engine->Pause();
        break;
    case 8:
        engine->Step();
        break;
    case 9:
        engine->Resume();
        break;
    case 10:
        engine->Stop();
        break;
    case 11:
        engine->ResetTrace();
        break;
    // Numbers outside 0 to 11 are ignored without a trace.
    default:
        break;
    }
}
