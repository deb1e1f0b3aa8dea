// The engine's life, its script thread and the baton between that thread and the event thread:
// start, pause, resume and stop, the script's turns, its state and its variables.
#include "Mixcore/JS_ScriptEngine/Host/JS_ScriptEngine.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"
#include "Shared/LS_FolderFinder.h"

JS_ScriptEngine gJS_ScriptEngine;

namespace
{
// The script thread's stack: room for the engine's own recursion limit and the natives below it.
constexpr int cScriptThreadStackSize = 16 * 1024 * 1024;
// How often the event thread asks a script that keeps the baton for its interrupt, in ms.
constexpr uint32_t cInterruptPoll = 2;
} // namespace

// At the normal priority: the event thread waits for the baton, so a script thread that the
// scheduler starved (a low priority is low against the whole machine here) would stall the tick.
RunScriptThread::RunScriptThread()
    : Cmn_TThread<JS_ScriptEngine>("Script Engine CPU Load Thread",
                                   Cmn_ThreadPriority(Cmn_ThreadPriority::ePriority_Normal),
                                   cScriptThreadStackSize)
{
}

void JS_ScriptEngine::Init(IF_ScriptEngineMonitor* inMonitor)
{
    mMonitor = inMonitor;
    if (mScriptThread)
        return;
    mSettings.Create(Cmn_Preferences::Registry, "JavaScript Engine Settings");
    uint32_t heapLimit = 0;
    mHeapLimit = mSettings.Inited() && mSettings.Read("Heap Limit", heapLimit) && heapLimit > 0
                     ? heapLimit
                     : cDefaultHeapLimit;
    mRunEvent = std::make_unique<IPC_Event>();
    mYieldEvent = std::make_unique<IPC_Event>();
    mScriptThread = std::make_unique<RunScriptThread>();
    if (mScriptThread->Launch(this, &JS_ScriptEngine::ScriptThreadBody) != 0)
    {
        Cmn_Warning("The JavaScript engine's script thread could not start.\n");
        mScriptThread.reset();
        return;
    }
    DoJob(eJob_Create);
    if (!mWorld)
        Cmn_Warning("The JavaScript engine could not start: no JavaScript script can run.\n");
    if (!gLSFolderFinder.FindFolder(mAutoSaveFolder, eLS_Folder_AutoSave, true))
    {
        Cmn_Assert::FailedVerify("gLSFolderFinder.FindFolder( path, eLS_Folder_AutoSave )",
                                 __FILE__, __LINE__);
        mAutoSaveFolder.Clear();
    }
}

void JS_ScriptEngine::Shutdown()
{
    if (!mScriptThread)
        return;
    Stop();
    DoJob(eJob_Quit);
    mScriptThread->ThreadEnd();
    mScriptThread.reset();
    mTimer.reset();
    mRunEvent.reset();
    mYieldEvent.reset();
    mIncludes.clear();
    mMonitor = nullptr;
    if (mTraceFile)
        std::fclose(mTraceFile);
    mTraceFile = nullptr;
    JS_World::ShutdownProcess();
}

int32_t JS_ScriptEngine::ScriptThreadBody(void*)
{
    for (;;)
    {
        mRunEvent->WaitForEvent(Cmn_Thread::kInfinite);
        switch (mJob)
        {
        case eJob_Create:
            mWorld = JS_World::Create(mHeapLimit, this);
            break;
        case eJob_Compile:
            mCompiled = mWorld && mWorld->Compile(mCompileText, mCompilePath);
            break;
        case eJob_Run:
            try
            {
                RunScript();
            }
            catch (...)
            {
                // Whatever escaped the script is dropped: the baton still goes back.
            }
            mRunInProgress.store(false, std::memory_order_release);
            break;
        case eJob_Quit:
            mWorld.reset();
            mYieldEvent->SetEvent();
            return 0;
        case eJob_None:
            break;
        }
        mJob = eJob_None;
        mYieldEvent->SetEvent();
    }
}

void JS_ScriptEngine::DoJob(EJob inJob)
{
    if (!mScriptThread || IsRunning())
        return;
    mJob = inJob;
    mRunEvent->SetEvent();
    mYieldEvent->WaitForEvent(Cmn_Thread::kInfinite);
}

void JS_ScriptEngine::HandOver()
{
    mRunEvent->SetEvent();
    while (!mYieldEvent->WaitForEvent(cInterruptPoll))
        if (mWorld)
            mWorld->RequestInterrupt();
}

void JS_ScriptEngine::SetState(ESE_State inState)
{
    const bool changed = inState != mState;
    mState = inState;
    if (changed && mMonitor)
        mMonitor->OnStateChanged(inState);
}

bool JS_ScriptEngine::Start()
{
    if (mState == eSE_State_Error || !mScriptThread)
        return true;
    // A running script is left as it is.
    if (IsRunning())
        return true;
    if (!mPriorityRaised)
    {
        Cmn_Thread::SetThreadPriority(Cmn_ThreadPriority(Cmn_ThreadPriority::ePriority_AboveNormal),
                                      kPlt_CurrentThread);
        mPriorityRaised = true;
    }
    // Cleared here rather than when the run begins, so that a Stop before its first turn counts.
    mPause = false;
    mStop = false;
    mJob = eJob_Run;
    mRunInProgress.store(true, std::memory_order_release);
    if (!mTimer)
        mTimer = std::make_unique<IPC_Timer>(static_cast<uint32_t>(cTurnLength), this);
    SetState(eSE_State_Running);
    return true;
}

void JS_ScriptEngine::RunScript()
{
    if (!mWorld || !mWorld->HasScript())
        return;
    SetState(eSE_State_Running);
    if (mRestarted)
    {
        Cmn_Trace("Restarted script '%s'\n", mScriptName.c_str());
        mRestarted = false;
    }
    else
    {
        OpenTraceFile(nullptr, false);
        Cmn_Trace("Started script '%s'\n", mScriptName.c_str());
    }
    mLastTurn = Cmn_Time::GetInMilliseconds();
    mWorld->Execute();
    mVariables.clear();
    SetState(eSE_State_Loaded);
}

void JS_ScriptEngine::RespondToEvent()
{
    if (!mRunEvent || !mYieldEvent)
        return;
    if (IsRunning())
    {
        HandOver();
        return;
    }
    // The run has ended: its timer goes (allowed from inside the timer's own call).
    mTimer.reset();
}

bool JS_ScriptEngine::Pause()
{
    mPause = true;
    FlushTraceFile();
    return true;
}

bool JS_ScriptEngine::Resume()
{
    mPause = false;
    return true;
}

bool JS_ScriptEngine::Stop()
{
    mPause = false;
    mStop = true;
    // The script sees the stop at its next check and ends; a native may hand the baton back once
    // more before it checks.
    while (IsRunning())
        HandOver();
    mTimer.reset();
    return true;
}

bool JS_ScriptEngine::CheckStopOrPause()
{
    if (mStop)
    {
        SetState(eSE_State_Loaded);
        mStop = false;
        return false;
    }
    if (!mPause)
        return true;
    SetState(eSE_State_Paused);
    while (mPause)
    {
        YieldToEventManager();
        if (mStop)
        {
            SetState(eSE_State_Loaded);
            mStop = false;
            return false;
        }
    }
    SetState(eSE_State_Running);
    return true;
}

void JS_ScriptEngine::YieldToEventManager()
{
    mYieldEvent->SetEvent();
    mRunEvent->WaitForEvent(Cmn_Thread::kInfinite);
}

void JS_ScriptEngine::MaybeCollect()
{
    if (mWorld)
        mWorld->MaybeCollect();
}

bool JS_ScriptEngine::OnInterrupt()
{
    if (!CheckStopOrPause())
        return false;
    if (Cmn_Time::GetInMilliseconds() - mLastTurn > cTurnLength)
    {
        // Once a turn: collecting at every interrupt would, near the heap's limit, spend the
        // script's whole turn in collections.
        MaybeCollect();
        YieldToEventManager();
        if (!CheckStopOrPause())
            return false;
        mLastTurn = Cmn_Time::GetInMilliseconds();
    }
    return true;
}

void JS_ScriptEngine::SetVariable(const Cmn_String& inName, const Cmn_String& inValue)
{
    mVariables[inName] = inValue;
}

bool JS_ScriptEngine::FindVariable(const Cmn_String& inName, Cmn_String& outValue) const
{
    const auto found = mVariables.find(inName);
    if (found == mVariables.end())
        return false;
    outValue = found->second;
    return true;
}
