// The interface that both script engines (command scripts and JavaScript) offer the data model,
// and the monitor through which an engine reports its flags, its state and its messages.
#pragma once

#include "LSCmn/Cmn_String.h"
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

// The three options that an engine and its monitor share.
class IF_ScriptEngine_Base
{
public:
    // Progress messages go to the trace file (on by default).
    virtual void SetTraceProgress(bool inOn) = 0;
    // Every executed line is traced (off by default).
    virtual void SetTraceExecution(bool inOn) = 0;
    // A failed test stops the script (off by default).
    virtual void SetStopOnFailure(bool inOn) = 0;

protected:
    ~IF_ScriptEngine_Base() = default;
};

class IF_ScriptEngineMonitor : public IF_ScriptEngine_Base
{
public:
    virtual void OnStateChanged(ESE_State inState) = 0;
    // A status message for the user.
    virtual void OnMessage(const Cmn_String& inText) = 0;
    // An error or warning message for the user.
    virtual void OnError(const Cmn_String& inText) = 0;

protected:
    ~IF_ScriptEngineMonitor() = default;
};

class IF_ScriptEngine : public IF_ScriptEngine_Base
{
public:
    // Opens the engine's settings and makes it report through the monitor (never owned).
    virtual void Init(IF_ScriptEngineMonitor* inMonitor) = 0;
    // At start-up: resumes a saved state, or runs the start-up script; paused when inPaused.
    virtual void AutoRun(bool inPaused) = 0;
    virtual bool Load(const char* inScriptName) = 0;
    virtual bool Start() = 0;
    virtual bool Pause() = 0;
    virtual bool Step() = 0;
    virtual bool Resume() = 0;
    virtual bool Stop() = 0;
    // Opens a script in the editor: the one named, else the current one, else the last one.
    virtual bool EditScript(const char* inScriptName) = 0;
    // Opens the trace file in the editor.
    virtual bool ShowTrace() = 0;
    // Empties the trace file.
    virtual void ResetTrace() = 0;
    // Writes the whole execution context into a file of its own and shows it.
    virtual void DumpState() = 0;
    // Writes the help page of every command.
    virtual void WriteHelp() = 0;
    // Makes a copy of the script the start-up script; an empty name deletes the start-up script.
    virtual bool SetAutoRun(const char* inScriptName) = 0;
    __attribute__((format(printf, 2, 3))) virtual void Trace(const char* inFormat, ...) = 0;

protected:
    ~IF_ScriptEngine() = default;
};

// The engine the console uses; null until the data model chose one.
extern IF_ScriptEngine* gIF_ScriptEngine;
