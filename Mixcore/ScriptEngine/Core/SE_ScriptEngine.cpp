// The engine object: its options and their registry values, its initialisation, its state and
// what it tells its monitor.
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "Shared/LS_FolderFinder.h"

// Keeps the engine's three options in step between its members, the registry and the monitor, and
// sets the engine up and takes it down. Init, given a monitor, opens the settings, reads the
// options and prepares the saved-state document; before that, an option change stays in memory.
// State changes, messages and errors reach the monitor only while mMonitor is set, so clearing it,
// as Detach and the destructor do, silences them all.
SE_ScriptEngine gSE_ScriptEngine;

SE_ScriptEngine::~SE_ScriptEngine()
{
    // Nothing is told any more: the monitor may be gone already.
    mMonitor = nullptr;
    mTimer.reset();
    mState = eSE_State_Loaded;
    FlushTraceFile();
    ClearScript();
    CloseTraceFile();
}

void SE_ScriptEngine::Detach()
{
    mMonitor = nullptr;
    mTimer.reset();
    FlushTraceFile();
}

void SE_ScriptEngine::SetState(ESE_State inState)
{
    const bool changed = inState != mState;
    // Stored before the monitor is told, so that a callback asking for the state gets the new one.
    mState = inState;
    if (changed && mMonitor)
        mMonitor->OnStateChanged(inState);
}

void SE_ScriptEngine::TellMessage(const Cmn_String& inText)
{
    if (mMonitor)
        mMonitor->OnMessage(inText);
}

void SE_ScriptEngine::TellError(const Cmn_String& inText)
{
    if (mMonitor)
        mMonitor->OnError(inText);
}

void SE_ScriptEngine::WriteOption(const char* inName, bool inOn)
{
    if (mSettings.Inited())
        mSettings.Write(inName, inOn);
}

void SE_ScriptEngine::SetTraceProgress(bool inOn)
{
    mTraceProgress = inOn;
    WriteOption("SE Resume Trace Progress", inOn);
    if (mMonitor)
        mMonitor->SetTraceProgress(inOn);
}

void SE_ScriptEngine::SetTraceExecution(bool inOn)
{
    mTraceExecution = inOn;
    WriteOption("SE Resume Trace Execution", inOn);
    if (mMonitor)
        mMonitor->SetTraceExecution(inOn);
}

void SE_ScriptEngine::SetStopOnFailure(bool inOn)
{
    mStopOnFailure = inOn;
    WriteOption("SE Resume Stop on Failure", inOn);
    if (mMonitor)
        mMonitor->SetStopOnFailure(inOn);
}

void SE_ScriptEngine::Init(IF_ScriptEngineMonitor* inMonitor)
{
    mMonitor = inMonitor;
    // Without a monitor nothing is set up: no settings, commands, operations or saved-state
    // document.
    if (!mMonitor)
        return;
    mSettings.Create(Cmn_Preferences::Registry, "Script Engine Settings");
    SE_RegisterCommands();
    SE_RegisterOperations();
    // The defaults must come before the reads, or they would overwrite the stored choices.
    mTraceExecution = false;
    mTraceProgress = true;
    mStopOnFailure = false;
    mSettings.Read("SE Resume Trace Execution", mTraceExecution);
    mSettings.Read("SE Resume Trace Progress", mTraceProgress);
    mSettings.Read("SE Resume Stop on Failure", mStopOnFailure);
    // The monitor is told directly, since the engine's own setters would also write the values
    // just read back to the registry.
    mMonitor->SetTraceExecution(mTraceExecution);
    mMonitor->SetTraceProgress(mTraceProgress);
    mMonitor->SetStopOnFailure(mStopOnFailure);
    Cmn_String folder;
    if (!gLSFolderFinder.FindFolder(folder, eLS_Folder_AutoSave, true))
    {
        Cmn_Assert::FailedVerify("gLSFolderFinder.FindFolder(path, eLS_Folder_AutoSave)", __FILE__,
                                 __LINE__);
        // The options and commands stay set up; only mStateDocument remains null.
        return;
    }
    if (folder.Last() != '/')
        folder += '/';
    mStateDocument = std::make_unique<St_Document>("State");
    mStateDocument->SetPath(folder);
    mStateDocument->SetFileName("ScriptEngine.State");
}
