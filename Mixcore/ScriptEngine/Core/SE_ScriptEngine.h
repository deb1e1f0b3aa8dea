// The command-script engine: it loads a script file with its includes into one command per line
// and holds what the commands work on. One engine object exists, gSE_ScriptEngine; it and every
// command run on the data model's event thread only.
#pragma once

#include "IPC/IPC_RemoteProcess.h"
#include "IPC/IPC_Timer.h"
#include "LSCmn/Cmn_EventManager.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_String.h"
#include "Mixcore/ScriptEngine/Core/SE_Command.h"
#include "Mixcore/ScriptEngine/Core/SE_Expression.h"
#include "Mixcore/ScriptEngine/Core/SE_KeywordLess.h"
#include "Mixcore/ScriptEngine/Core/SE_Value.h"
#include "Mixcore/ScriptEngine/IF_ScriptEngine.h"
#include "Storage/St_Document.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The words of one line: the parameters point into the line's own block of word texts.
struct SE_LineWords
{
    std::unique_ptr<char[]> mTexts;
    SE_Parameters mParameters;
};

class DM_IF_FileOperations;
class DM_IF_RackOperations;
class DM_IF_SnapshotOperations;
class DM_IF_StripOperations;
class SE_Control;

class SE_ScriptEngine final : public IF_ScriptEngine, public IF_EventHandler
{
public:
    // The largest script file that can be read, in bytes.
    static constexpr int32_t cMaxScriptSize = 102400;

    SE_ScriptEngine() = default;
    SE_ScriptEngine(const SE_ScriptEngine&) = delete;
    SE_ScriptEngine& operator=(const SE_ScriptEngine&) = delete;
    ~SE_ScriptEngine();

    // The options, kept in the registry and shown by the monitor.
    void SetTraceProgress(bool inOn) override;
    void SetTraceExecution(bool inOn) override;
    void SetStopOnFailure(bool inOn) override;
    bool GetTraceProgress() const { return mTraceProgress; }
    bool GetTraceExecution() const { return mTraceExecution; }
    bool GetStopOnFailure() const { return mStopOnFailure; }

    void Init(IF_ScriptEngineMonitor* inMonitor) override;
    // The program ends: the monitor is forgotten and the timer goes, the script stays loaded.
    void Detach();
    void AutoRun(bool inPaused) override;
    // Running: a started script runs in time slices of its timer on the event thread.
    bool Load(const char* inScriptName) override;
    bool Start() override;
    bool Pause() override;
    bool Step() override;
    bool Resume() override;
    bool Stop() override;
    bool EditScript(const char* inScriptName) override;
    bool ShowTrace() override;
    void ResetTrace() override;
    void DumpState() override;
    void WriteHelp() override;
    bool SetAutoRun(const char* inScriptName) override;
    // The whole state, written at once for the next start, whose AutoRun resumes it at the line
    // after the current one; Suspend saves it and pauses.
    void SaveState();
    void Suspend();
    // Opens the file in its editor, closing the editor that this engine opened for it before.
    bool OpenInEditor(const char* inPath);
    // Timer period in ms (1 to 10,000) and the share of it that one slice may run.
    void SetSpeed(uint32_t inPeriod, double inPercent);
    uint32_t GetTimerPeriod() const { return mTimerPeriod; }
    uint64_t GetSliceLength() const { return mSliceLength; }
    bool IsTimerRunning() const { return mTimer != nullptr; }
    // Back to the start of the loaded script, with empty variables and the default speed.
    void Reset(bool inClearPreference);
    // Executes the line at the current command; false when the slice must end.
    bool ExecuteCurrentLine();
    // The script ends after the current command.
    void JumpToEnd() { mCurrentCommand = GetCommandCount(); }

    // The block stack: the lines of the open blocks and of the pending function calls.
    void PushLoop() { mLoops.push_back(mCurrentCommand); }
    void PopLoop();
    bool JumpToLoop();
    SE_Control* GetLoopControl() const;
    uint32_t GetLoopDepth() const { return static_cast<uint32_t>(mLoops.size()); }
    // Block scans from the current line: to the line that closes the block opened there (true when
    // found); to the next Else, ElseIf or EndIf of the current If block (none at the end); to the
    // next EndFunction.
    bool SkipBlock();
    SE_Control* FindNextBranch();
    bool SkipFunction();
    // Function calls: to the Function line of the name (the Call line kept on the block stack),
    // and back to the Call line, closing the function's open blocks.
    bool CallFunction(const char* inFunctionName);
    bool ReturnFromFunction();

    // Calling scripts: a return point names a script and the line to go on at; without a name,
    // the line after the current one of this script.
    void PushScriptReturn(const char* inScriptName = nullptr, uint32_t inLine = 0);
    bool PopScriptReturn(Cmn_String& outScriptName, uint32_t& outLine);
    // Forgets every return point: a run that ends for a restart returns to no calling script.
    void ClearScriptReturns() { mScriptStack.clear(); }
    // At the end of a script: reloads the script of the top return point and goes on there. False
    // (and the engine reset) when there is none or it cannot be loaded.
    bool ReturnToCallingScript();

    // The engine's own handle: none; its timer calls RespondToEvent, which runs one slice.
    Plt_Waitable GetEventToWaitOn() override { return Plt_Waitable(); }
    void RespondToEvent() override;

    // Loading.
    bool FindScriptFile(const char* inScriptName, Cmn_String& outPath) const;
    bool SelectScript(const char* inScriptName);
    bool LoadScript(const char* inScriptName);
    void ClearScript();
    bool DeclareFunction(const char* inFunctionName);
    bool ExecuteLineNow(const char* inLine);
    // Cuts one line into words; the position moves to the line's end (before its line end).
    bool SplitWords(const char*& ioPosition, const char* inEnd, SE_LineWords& outWords);

    // Where script files are looked for, in order; by default the folders of the folder finder.
    // The last one set holds the start-up script.
    void SetScriptFolders(std::vector<Cmn_String> inFolders);

    // The trace: the trace file, and the console while trace execution is on or the engine is
    // paused.
    __attribute__((format(printf, 2, 3))) void Trace(const char* inFormat, ...) override;
    // A progress line: to the trace file while trace progress is on, and to the monitor.
    void TraceProgress(const char* inFormat, ...) __attribute__((format(printf, 2, 3)));
    // Selects the trace file of the log folder by name (none: "Script.log"), appended to or
    // emptied; an empty name closes it.
    void OpenTraceFile(const char* inName, bool inAppend);
    void CloseTraceFile() { OpenTraceFile("", false); }
    void FlushTraceFile();
    bool IsTraceFileOpen() const { return mTraceFile != nullptr; }
    const Cmn_String& GetTraceFileName() const { return mTraceFileName; }
    // The whole execution context: the script, its variables, the value and script stacks.
    void TraceAll();
    // A status message for the engine's monitor; nothing without one.
    void SendStatusMessage(const Cmn_String& inText) { TellMessage(inText); }

    // Messages of a running script: an error ends the script, a warning only reports.
    void ScriptError(const char* inFormat, ...) __attribute__((format(printf, 2, 3)));
    void ScriptWarning(const char* inFormat, ...) __attribute__((format(printf, 2, 3)));
    // The display of a line: its file and line number, its words with the variables' values.
    bool GetLine(uint32_t inIndex, Cmn_String& outLine);
    void TraceVariableMap(const SE_VariableMap& inMap);
    void TraceVariables();
    void TraceStack();

    // Variables and scopes. Names are lower-cased by the callers; "g_" names are global.
    SE_Value& GetVariable(const Cmn_String& inName);
    SE_Value& FindVariable(const Cmn_String& inName, bool& outExisted);
    bool GetVariableValue(const Cmn_String& inName, SE_Value& outValue, bool inWarn);
    bool GetVariableValueInAnyScope(const Cmn_String& inName, SE_Value& outValue, bool inWarn);
    // As FindVariable and GetVariable, through the slot where the name was found last (found
    // again by name, and recorded, when the slot is stale): a line finds its variables once for
    // as long as the scopes stay as they are. None when the variable is missing.
    SE_Value* FindVariableSlot(const Cmn_String& inName, SE_VariableSlot& ioSlot)
    {
        if (ioSlot.mGeneration != mScopeGeneration)
            return FindAndRecord(inName, ioSlot);
        CheckSlot(inName, ioSlot);
        return ioSlot.mValue;
    }
    SE_Value& GetVariable(const Cmn_String& inName, SE_VariableSlot& ioSlot);
    void PushCallScope(const SE_Parameters& inWords, uint32_t inFirst);
    void PopScope();
    void SetInheritValues(bool inOn) { mInheritValues = inOn; }
    // Whether the Random operation seeds its generator afresh from the clock at every use.
    bool GetReseedRandom() const { return mReseedRandom; }
    void SetReseedRandom(bool inOn) { mReseedRandom = inOn; }
    bool GetForceOnlineChanges() const { return mForceOnlineChanges; }
    void SetForceOnlineChanges(bool inOn) { mForceOnlineChanges = inOn; }
    // The server console's snapshot operations, which the snapshot commands go through; none
    // before the program hands them over (the commands then do nothing).
    void SetSnapshotOperations(DM_IF_SnapshotOperations* inOperations)
    {
        mSnapshotOperations = inOperations;
    }
    DM_IF_SnapshotOperations* GetSnapshotOperations() const { return mSnapshotOperations; }
    // The server console's rack operations (moving plug-ins, config mode, tap tempo); none before
    // the program hands them over (the commands that need them then do nothing).
    void SetRackOperations(DM_IF_RackOperations* inOperations) { mRackOperations = inOperations; }
    DM_IF_RackOperations* GetRackOperations() const { return mRackOperations; }
    // The server console's file operations (show loads and saves) and strip operations (the
    // strips' bank safes); none before the program hands them over (their commands then do
    // nothing).
    void SetFileOperations(DM_IF_FileOperations* inOperations) { mFileOperations = inOperations; }
    DM_IF_FileOperations* GetFileOperations() const { return mFileOperations; }
    void SetStripOperations(DM_IF_StripOperations* inOperations)
    {
        mStripOperations = inOperations;
    }
    DM_IF_StripOperations* GetStripOperations() const { return mStripOperations; }
    // Empties the globals, the scopes (one is left, with "p_count" = 0) and the value stack.
    void ResetVariables();

    // The value stack; its top is the last value.
    void PushValue(const SE_Value& inValue) { mStack.push_back(inValue); }
    void PushNumber(double inNumber) { mStack.emplace_back().SetNumber(inNumber); }
    void PushText(const char* inText);
    bool PopValue(SE_Value& outValue);
    bool PopText(Cmn_String& outText);
    bool PopInteger(int32_t& outValue);
    bool PopInt64(int64_t& outValue);
    bool PopDouble(double& outValue);
    bool PopBool(bool& outValue);
    uint32_t GetStackSize() const { return static_cast<uint32_t>(mStack.size()); }
    // The text forms of the values from inFirst (0 is the bottom) to the top, which are removed.
    Cmn_String TakeStackText(uint32_t inFirst);

    // The words of a line, evaluated.
    bool EvaluateWord(const char* inWord, SE_Value& outValue);
    bool PushWord(const char* inWord);
    // Postfix words from inFirst on, left to right, until one fails. What each word is, is found
    // at their first evaluation and kept with the words.
    void PushWords(const SE_Parameters& inWords, uint32_t inFirst);
    // The same words computed on numbers alone, when they are numbers, variables that hold
    // numbers and operators of two numbers, and leave a value: the values below the last are
    // pushed, the last is given. Otherwise false, and nothing has changed (the variables found
    // are only recorded), so that the words can be pushed one by one.
    bool TakeNumericWords(const SE_Parameters& inWords, uint32_t inFirst, double& outLast);
    bool EvaluateText(const char* inText, SE_Value& outValue);
    int32_t EvalInteger(const char* inWord);
    int64_t EvalInt64(const char* inWord);
    double EvalDouble(const char* inWord);
    bool EvalBool(const char* inWord);
    Cmn_String& EvalString(const char* inWord, Cmn_String& outText);
    bool ResolveName(const char* inText, Cmn_String& outName);
    void Dereference(SE_Value& ioValue);
    // Quoted expressions: a word from its opening to its closing quote is compiled once into the
    // cache (false when it is malformed); its value walks the cached tree, and a word that is not
    // cached and cannot be compiled is a script error and 0.
    using MathFunctionMap = std::map<const char*, double (*)(double), SE_KeywordLess>;
    bool CompileExpression(const char* inWord);
    // The cached tree of a word, or none when it was not compiled.
    const SE_Expression* FindCompiledExpression(const char* inWord) const;
    double EvaluateExpression(const char* inWord);
    SE_ExpressionPtr ParseExpression(const char* inBegin, const char* inEnd);

    // The line being executed; a script error moves it to the end.
    uint32_t GetCurrentCommand() const { return mCurrentCommand; }
    void SetCurrentCommand(uint32_t inIndex) { mCurrentCommand = inIndex; }
    void SetLastTracedCommand(uint32_t inIndex) { mLastTracedCommand = inIndex; }

    ESE_State GetState() const { return mState; }
    void SetState(ESE_State inState);
    const Cmn_String& GetScriptName() const { return mScriptName; }
    uint32_t GetCommandCount() const { return static_cast<uint32_t>(mCommands.size()); }
    SE_Command* GetCommand(uint32_t inIndex) const
    {
        return inIndex < mCommands.size() ? mCommands[inIndex].get() : nullptr;
    }
    // The function table: lower-cased name to the index of its Function line.
    const std::map<Cmn_String, uint32_t>& GetScriptFunctions() const { return mScriptFunctions; }

private:
    using IncludeSet = std::set<std::string>;
    enum class ELineResult
    {
        eOK,
        eFailed,         // this line failed: it is reported as not compiled
        eFailedIncluded, // a file it includes failed, and has said so
    };

    bool ReadAndCompile(const char* inScriptName);
    bool CompileScript(IncludeSet& ioIncluded, const Cmn_String& inScriptName,
                       const Cmn_String& inText);
    ELineResult CompileLine(IncludeSet& ioIncluded, const Cmn_String& inScriptName,
                            uint32_t inLineNumber, const char*& ioPosition, const char* inEnd);
    ELineResult CompileInclude(IncludeSet& ioIncluded, const Cmn_String& inScriptName,
                               uint32_t inLineNumber, const char*& ioPosition, const char* inEnd);
    void FillMathFunctions();
    SE_PreparedWord PrepareWord(const char* inWord) const;
    void PrepareWords(const SE_Parameters& inWords);
    std::vector<SE_PreparedWord>& GetPreparedWords(const SE_Parameters& inWords);
    bool PushPreparedWord(const char* inWord, SE_PreparedWord& ioPrepared);
    std::vector<Cmn_String> GetScriptFolders() const;
    SE_VariableMap& MapOf(const Cmn_String& inName);
    SE_Value* FindInScopes(const Cmn_String& inName, bool inCopyInward);
    SE_Value* Record(SE_Value* inValue, SE_VariableSlot& outSlot) const;
    SE_Value* FindAndRecord(const Cmn_String& inName, SE_VariableSlot& outSlot);
    // In debug builds: a slot of the current generation is the variable that a lookup by name
    // finds now.
#ifdef NDEBUG
    void CheckSlot(const Cmn_String&, const SE_VariableSlot&) {}
#else
    void CheckSlot(const Cmn_String& inName, const SE_VariableSlot& inSlot);
#endif
    template <typename T> bool PopAs(T& outValue, T (SE_Value::*inForm)() const);
    template <typename T>
    T EvalNumber(const char* inWord, T (SE_Value::*inForm)() const, const char* inWarning);
    Cmn_String Report(const char* inKind, const char* inTooComplex, uint32_t inLine,
                      const char* inFormat, va_list inArguments);
    void StartRunning();
    void WriteOption(const char* inName, bool inOn);
    void TellMessage(const Cmn_String& inText);
    void TellError(const Cmn_String& inText);
    // The start-up script's path in the "Scripts" folder (created when missing).
    bool FindAutoRunPath(Cmn_String& outPath) const;
    void DeleteSavedState();
    // The start-up resume of a saved state, and its reading (which throws when a part of it is
    // missing or damaged).
    void ResumeSavedState(bool inPaused);
    void TakeSavedState(ESE_State inEntryState, bool inPaused);

    Cmn_String mScriptName;
    std::vector<std::unique_ptr<SE_Command>> mCommands;
    std::vector<std::unique_ptr<SE_LineWords>> mCommandWords;
    std::map<Cmn_String, uint32_t> mScriptFunctions;

    std::unique_ptr<IPC_Timer> mTimer;
    uint32_t mTimerPeriod = 10;
    uint64_t mSliceLength = 5;
    uint32_t mCurrentCommand = 0;
    uint32_t mLastTracedCommand = UINT32_MAX;
    SE_VariableMap mGlobalVariables;
    std::list<SE_VariableMap> mLocalVariablesList;
    SE_VariableMap* mLocalVariables = nullptr;
    // Changes whenever the slots found so far may be stale (SE_VariableSlot); never 0. Whatever
    // changes the maps but adds a variable (ResetVariables, PushCallScope, PopScope, the saved
    // state taken back) changes it.
    uint64_t mScopeGeneration = 1;
    std::vector<SE_Value> mStack;
    std::vector<SE_Value> mScriptStack;
    std::vector<uint32_t> mLoops;
    Cmn_String mTraceFileName = "Script.log";
    bool mTraceExecution = false;
    bool mTraceProgress = true;
    bool mStopOnFailure = false;
    bool mInheritValues = false;
    bool mReseedRandom = false;
    bool mForceOnlineChanges = false;
    DM_IF_SnapshotOperations* mSnapshotOperations = nullptr;
    DM_IF_RackOperations* mRackOperations = nullptr;
    DM_IF_FileOperations* mFileOperations = nullptr;
    DM_IF_StripOperations* mStripOperations = nullptr;
    std::vector<Cmn_String> mScriptFolders;
    bool mScriptFoldersSet = false;
    FILE* mTraceFile = nullptr;
    ESE_State mState = eSE_State_None;
    Cmn_Registry mSettings;
    // The saved-state document in the auto-save folder; none when that folder is unknown.
    std::unique_ptr<St_Document> mStateDocument;
    std::map<Cmn_String, std::unique_ptr<IPC_RemoteProcess>> mEditors;
    IF_ScriptEngineMonitor* mMonitor = nullptr;
    // Compiled expressions by their lower-cased word; kept for the life of the engine.
    std::map<Cmn_String, SE_ExpressionPtr> mExpressionCache;
    MathFunctionMap mMathFunctions;
};

extern SE_ScriptEngine gSE_ScriptEngine;
