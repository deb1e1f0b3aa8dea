// The command-script engine: it loads a script file with its includes into one command per line
// and holds what the commands work on. One engine object exists, gSE_ScriptEngine; it and every
// command run on the data model's event thread only.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/ScriptEngine/Core/SE_Command.h"
#include "Mixcore/ScriptEngine/IF_ScriptEngine.h"

#include <cstdint>
#include <cstdio>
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

class SE_ScriptEngine
{
public:
    // The largest script file that can be read, in bytes.
    static constexpr int32_t cMaxScriptSize = 102400;

    SE_ScriptEngine() = default;
    SE_ScriptEngine(const SE_ScriptEngine&) = delete;
    SE_ScriptEngine& operator=(const SE_ScriptEngine&) = delete;
    ~SE_ScriptEngine();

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
    void SetScriptFolders(std::vector<Cmn_String> inFolders);

    // The trace: the trace file, and the console while trace execution is on or the engine is
    // paused.
    void Trace(const char* inFormat, ...) __attribute__((format(printf, 2, 3)));
    bool OpenTraceFile(const char* inPath);
    void CloseTraceFile();
    void FlushTraceFile();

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
    // An expression word's text between its quotes, blanks removed.
    bool CompileExpression(const std::string& inExpression);
    std::vector<Cmn_String> GetScriptFolders() const;

    Cmn_String mScriptName;
    std::vector<std::unique_ptr<SE_Command>> mCommands;
    std::vector<std::unique_ptr<SE_LineWords>> mCommandWords;
    std::map<Cmn_String, uint32_t> mScriptFunctions;
    std::vector<Cmn_String> mScriptFolders;
    bool mScriptFoldersSet = false;
    bool mTraceExecution = false;
    FILE* mTraceFile = nullptr;
    ESE_State mState = eSE_State_None;
};

extern SE_ScriptEngine gSE_ScriptEngine;
