// What the script engines tell the console: their state on the console's script-engine state
// property, their options on the console's script options and, in test mode, their messages and
// errors as texts for the GUI. Without a console it does nothing.
#pragma once

#include "Mixcore/ScriptEngine/IF_ScriptEngine.h"

class DM_SharedConsole;

class DM_ScriptEngineMonitor : public IF_ScriptEngineMonitor
{
public:
    explicit DM_ScriptEngineMonitor(DM_SharedConsole* inConsole) : mConsole(inConsole) {}
    virtual ~DM_ScriptEngineMonitor() = default;

    void SetTraceProgress(bool inOn) override;
    void SetTraceExecution(bool inOn) override;
    void SetStopOnFailure(bool inOn) override;
    void OnStateChanged(ESE_State inState) override;
    void OnMessage(const Cmn_String& inText) override;
    void OnError(const Cmn_String& inText) override;

private:
    void SetOption(int32_t inOption, bool inOn);
    void Report(int32_t inReport, const Cmn_String& inText);

    DM_SharedConsole* mConsole;
};

// Carries out a script-engine command record (domain 9) on the current engine: 0 load (which
// also chooses the engine by the name), 1 edit, 2 set the start-up script, 3 show the trace, 4
// dump the state, 5 write the help, 6 start, 7 pause, 8 step, 9 resume, 10 stop, 11 reset the
// trace; other numbers do nothing.
void DM_ExecuteScriptCommand(int32_t inCommand, const Cmn_String& inText);
