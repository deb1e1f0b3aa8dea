#include "Mixcore/Program/DM_ScriptEngineMonitor.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_ScriptEngine.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

// The console has no members for the three options yet: the option is kept by the engine and
// its registry value, and the run log says that the console does not show it.
void DM_ScriptEngineMonitor::NotPublished(const char* inOption, bool inOn) const
{
    if (mConsole)
        Cmn_Trace("The script option %s (%s) is not shown on the console: not built yet.\n",
                  inOption, inOn ? "on" : "off");
}

void DM_ScriptEngineMonitor::SetTraceProgress(bool inOn)
{
    NotPublished("trace progress", inOn);
}

void DM_ScriptEngineMonitor::SetTraceExecution(bool inOn)
{
    NotPublished("trace execution", inOn);
}

void DM_ScriptEngineMonitor::SetStopOnFailure(bool inOn)
{
    NotPublished("stop on failure", inOn);
}

void DM_ScriptEngineMonitor::OnStateChanged(ESE_State inState)
{
    if (mConsole)
        mConsole->mScriptEngineState.RequestSetValue(inState);
}

// The console has no script-report messengers yet, so the GUI is not sent the texts: in test mode
// the run log keeps them.
void DM_ScriptEngineMonitor::OnMessage(const Cmn_String& inText)
{
    if (mConsole && Cmn_InTestMode())
        Cmn_Trace("Script message (not sent to the GUI: not built yet): %s\n", inText.c_str());
}

void DM_ScriptEngineMonitor::OnError(const Cmn_String& inText)
{
    if (mConsole && Cmn_InTestMode())
        Cmn_Trace("Script error (not sent to the GUI: not built yet): %s\n", inText.c_str());
}

void DM_ExecuteScriptCommand(int32_t inCommand, const Cmn_String& inText)
{
    if (inCommand == 0)
    {
        const bool javaScript = inText.EndsWith(".js", false);
        Cmn_Preferences::Registry.Write("Use Java Script Engine", javaScript);
        gIF_ScriptEngine = javaScript ? static_cast<IF_ScriptEngine*>(&gJS_ScriptEngine)
                                      : static_cast<IF_ScriptEngine*>(&gSE_ScriptEngine);
    }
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
    default:
        break;
    }
}
