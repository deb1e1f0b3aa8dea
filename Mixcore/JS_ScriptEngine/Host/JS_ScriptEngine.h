// The JavaScript engine: it finds a script with its includes, compiles it and runs it on its
// script thread in turns with the event thread. The two hand a baton back and forth through two
// events, so that script code and the natives it calls run only while the event thread is
// parked: every 10 ms the event thread's timer gives the script a turn and waits until the script
// hands the baton back, which it does at its first interrupt after 10 ms, inside every native
// that waits, and when it ends. One engine object exists, gJS_ScriptEngine.
//
// The JavaScript world (SpiderMonkey's context) belongs to the thread that made it, so the
// script thread lives from Init to the engine's end and does all of the engine's JavaScript
// work (making the world, compiling, running) as jobs handed over with the same baton.
#pragma once

#include "IPC/IPC_Event.h"
#include "IPC/IPC_RemoteProcess.h"
#include "IPC/IPC_Timer.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_String.h"
#include "LSCmn/Cmn_Thread.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_World.h"
#include "Mixcore/ScriptEngine/IF_ScriptEngine.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <vector>

class DM_IF_EventOperations;
class DM_IF_FileOperations;
class DM_IF_RackOperations;
class DM_IF_SnapshotOperations;
class DM_IF_StripOperations;

// The script thread.
class RunScriptThread : public Cmn_TThread<class JS_ScriptEngine>
{
public:
    RunScriptThread();
};

class JS_ScriptEngine final : public IF_ScriptEngine,
                              public IF_EventHandler,
                              private JS_IF_WorldHost
{
public:
    // The default limit of the engine's heap, in bytes (the setting "Heap Limit" changes it).
    static constexpr uint32_t cDefaultHeapLimit = 16 * 1024 * 1024;
    // The length of one turn of the script, in ms, and the period of its timer.
    static constexpr uint64_t cTurnLength = 10;
    // The largest script or include file that is read, in bytes.
    static constexpr int32_t cMaxFileSize = 102400;

    JS_ScriptEngine() = default;
    JS_ScriptEngine(const JS_ScriptEngine&) = delete;
    JS_ScriptEngine& operator=(const JS_ScriptEngine&) = delete;
    // At the program's end nothing is told any more: the monitor may be gone already.
    ~JS_ScriptEngine()
    {
        mMonitor = nullptr;
        Shutdown();
    }

    // The command-script options mean nothing here.
    void SetTraceProgress(bool) override {}
    void SetTraceExecution(bool) override {}
    void SetStopOnFailure(bool) override {}
    // Opens the settings and makes the JavaScript world on the script thread; the monitor hears
    // of the engine's states.
    void Init(IF_ScriptEngineMonitor* inMonitor) override;
    // Ends a running script and the script thread with its world; the engine is as before Init.
    void Shutdown();
    // At start-up: resumes the script that Restart marked, unless inDontStart.
    void AutoRun(bool inDontStart) override { ResumeAfterRestart(inDontStart); }
    void ResumeAfterRestart(bool inDontStart);
    bool Load(const char* inScriptName) override;
    bool Start() override;
    bool Pause() override;
    bool Step() override { return true; }
    bool Resume() override;
    bool Stop() override;
    bool EditScript(const char* inScriptName) override;
    bool ShowTrace() override;
    void ResetTrace() override;
    void DumpState() override {}
    void WriteHelp() override {}
    // Marks the loaded script for a resume after a restart and saves the variables with it.
    bool SetAutoRun(const char* inScriptName) override;
    __attribute__((format(printf, 2, 3))) void Trace(const char* inFormat, ...) override;

    // The engine registers no handle of its own: its timer calls RespondToEvent, a turn.
    Plt_Waitable GetEventToWaitOn() override { return Plt_Waitable(); }
    void RespondToEvent() override;

    // For the natives, on the script thread.
    // True when the script may go on; false when it must end (stopped, also while paused).
    bool CheckStopOrPause();
    // Hands the baton to the event thread and waits for the next turn.
    void YieldToEventManager();
    void MaybeCollect();
    // The script's text variables, which live until the end of its run.
    void SetVariable(const Cmn_String& inName, const Cmn_String& inValue);
    bool FindVariable(const Cmn_String& inName, Cmn_String& outValue) const;
    // Selects the trace file of the log folder by name (none: "Script.log"), appended to or
    // emptied.
    void OpenTraceFile(const char* inName, bool inAppend);
    void FlushTraceFile();

    ESE_State GetState() const { return mState; }
    bool IsRunning() const { return mRunInProgress.load(std::memory_order_acquire); }
    const Cmn_String& GetScriptName() const { return mScriptName; }
    const Cmn_String& GetTraceFileName() const { return mTraceFileName; }
    bool IsTraceFileOpen() const { return mTraceFile != nullptr; }
    // Where scripts are looked for, in order; by default the folder finder's.
    void SetScriptFolders(std::vector<Cmn_String> inFolders);
    // The server console's strip operations, for the natives that go beyond the console's
    // properties; none until the data model hands them over.
    void SetStripOperations(DM_IF_StripOperations* inOperations)
    {
        mStripOperations = inOperations;
    }
    DM_IF_StripOperations* GetStripOperations() const { return mStripOperations; }
    // The same for the snapshot operations (making a snapshot current, selecting snapshots).
    void SetSnapshotOperations(DM_IF_SnapshotOperations* inOperations)
    {
        mSnapshotOperations = inOperations;
    }
    DM_IF_SnapshotOperations* GetSnapshotOperations() const { return mSnapshotOperations; }
    // The same for the event operations (creating, performing and resetting events).
    void SetEventOperations(DM_IF_EventOperations* inOperations)
    {
        mEventOperations = inOperations;
    }
    DM_IF_EventOperations* GetEventOperations() const { return mEventOperations; }
    // The same for the rack and configuration-mode operations.
    void SetRackOperations(DM_IF_RackOperations* inOperations) { mRackOperations = inOperations; }
    DM_IF_RackOperations* GetRackOperations() const { return mRackOperations; }
    void SetFileOperations(DM_IF_FileOperations* inOperations) { mFileOperations = inOperations; }
    DM_IF_FileOperations* GetFileOperations() const { return mFileOperations; }

private:
    enum EJob : int32_t
    {
        eJob_None,
        eJob_Create,
        eJob_Compile,
        eJob_Run,
        eJob_Quit,
    };
    struct Include
    {
        Cmn_String mPath;
        int32_t mLineCount;
    };

    int32_t ScriptThreadBody(void*);
    // Hands a job to the script thread and waits until it is done.
    void DoJob(EJob inJob);
    // Gives the script thread the baton and waits for it back, asking the script for its
    // interrupt meanwhile so that a script that never calls a native still hands it back.
    void HandOver();
    void RunScript();
    void SetState(ESE_State inState);
    bool OnInterrupt() override;
    void OnScriptError(uint32_t inLine, const char* inMessage) override;
    bool FindScriptFile(const char* inScriptName, Cmn_String& outPath) const;
    Cmn_String Expand(const Cmn_String& inPath, const Cmn_String& inParent,
                      std::set<Cmn_String>& ioExpanding);
    bool OpenInEditor(const Cmn_String& inPath);
    Cmn_String StatePath() const;
    bool ReadStateDocument();

    std::unique_ptr<JS_World> mWorld;
    IF_ScriptEngineMonitor* mMonitor = nullptr;
    Cmn_String mScriptName;
    std::map<Cmn_String, std::unique_ptr<IPC_RemoteProcess>> mEditors;
    std::vector<Include> mIncludes;
    ESE_State mState = eSE_State_None;
    std::unique_ptr<IPC_Timer> mTimer;
    std::unique_ptr<IPC_Event> mRunEvent;
    std::unique_ptr<IPC_Event> mYieldEvent;
    std::unique_ptr<RunScriptThread> mScriptThread;
    // The job the script thread does at its next turn, and what a compile job works on.
    EJob mJob = eJob_None;
    Cmn_String mCompileText;
    Cmn_String mCompilePath;
    bool mCompiled = false;
    std::atomic<bool> mRunInProgress{false};
    bool mPriorityRaised = false;
    Cmn_String mTraceFileName = "Script.log";
    FILE* mTraceFile = nullptr;
    bool mRestarted = false;
    std::map<Cmn_String, Cmn_String> mVariables;
    std::atomic<bool> mPause{false};
    std::atomic<bool> mStop{false};
    uint64_t mLastTurn = 0;
    uint32_t mHeapLimit = cDefaultHeapLimit;
    Cmn_Registry mSettings;
    Cmn_String mAutoSaveFolder;
    std::vector<Cmn_String> mScriptFolders;
    bool mScriptFoldersSet = false;
    DM_IF_StripOperations* mStripOperations = nullptr;
    DM_IF_SnapshotOperations* mSnapshotOperations = nullptr;
    DM_IF_EventOperations* mEventOperations = nullptr;
    DM_IF_RackOperations* mRackOperations = nullptr;
    DM_IF_FileOperations* mFileOperations = nullptr;
};

extern JS_ScriptEngine gJS_ScriptEngine;
