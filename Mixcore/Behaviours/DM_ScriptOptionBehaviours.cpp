/*
 * Passes the console's script options on to the current script engine. One observer class serves
 * all three options: each instance holds a pointer to the engine setter it calls, and the install
 * function pairs options with setters.
 */
#include "Mixcore/Behaviours/DM_ScriptOptionBehaviours.h"

#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"

bool DM_ScriptOptionObserver::SetRequestedValue(DM_Property<bool>*, const bool* inValue)
{
    // Read anew on every request, so the observer keeps no engine pointer that could go stale.
    IF_ScriptEngine* engine = gIF_ScriptEngine;
    if (engine == nullptr)
    {
        Cmn_Trace("A script option was asked for while no script engine is current.\n");
        return false;
    }
    (engine->*mSetter)(*inValue);
    return true;
}

void DM_InstallScriptOptionObservers(DM_SharedConsole& inConsole)
{
    DM_ScriptOption(inConsole, eDM_ScriptOption_TraceProgress)
        .SetSetValueBehavior(
            new DM_ProgressEnabledObserver(&IF_ScriptEngine_Base::SetTraceProgress));
    DM_ScriptOption(inConsole, eDM_ScriptOption_TraceExecution)
        .SetSetValueBehavior(
            new DM_TraceExecutionObserver(&IF_ScriptEngine_Base::SetTraceExecution));
    DM_ScriptOption(inConsole, eDM_ScriptOption_StopOnFailure)
        .SetSetValueBehavior(new DM_StopOnFailureObserver(&IF_ScriptEngine_Base::SetStopOnFailure));
}
