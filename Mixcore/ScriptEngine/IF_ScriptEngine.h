// The interface that both script engines (command scripts and JavaScript) offer the data model,
// and the monitor through which an engine reports its flags, its state and its messages.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"

// The state of an engine, also the value of the console property that shows it.
enum ESE_State : int32_t
{
    eSE_State_None = 0,    // nothing loaded since start-up
    eSE_State_Loaded = 1,  // a script is loaded (or finished, or stopped) and not running
    eSE_State_Paused = 2,  // a script is started and paused
    eSE_State_Running = 3, // a script runs
    eSE_State_Error = 4,   // the last load failed: the script has errors
};

class IF_ScriptEngine_Base
{
public:
    virtual void SetTraceProgress(bool inOn) = 0;
    virtual void SetTraceExecution(bool inOn) = 0;
    virtual void SetStopOnFailure(bool inOn) = 0;

protected:
    ~IF_ScriptEngine_Base() = default;
};

class IF_ScriptEngineMonitor : public IF_ScriptEngine_Base
{
public:
    virtual void SetState(ESE_State inState) = 0;
    virtual void ReportText1(const char* inText) = 0;
    virtual void ReportText2(const char* inText) = 0;

protected:
    ~IF_ScriptEngineMonitor() = default;
};

class IF_ScriptEngine : public IF_ScriptEngine_Base
{
public:
    // Opens the engine's settings and makes it report through the monitor.
    virtual void Init(IF_ScriptEngineMonitor* inMonitor) = 0;
    // Runs the start-up script when there is one, paused when inPaused.
    virtual void AutoRun(bool inPaused) = 0;

protected:
    ~IF_ScriptEngine() = default;
};

// The engine the console uses; null until the data model chose one.
extern IF_ScriptEngine* gIF_ScriptEngine;
