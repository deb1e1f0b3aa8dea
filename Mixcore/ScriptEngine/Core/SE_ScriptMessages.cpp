// What a running script reports: its trace, its errors and warnings with the display of their line,
// and the traces of its variables and value stack.
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "Mixcore/ScriptEngine/IF_ScriptTraceFile.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FolderFinder.h"
#include "Shared/LS_FolderFinder.h"

#include <cctype>
#include <cstring>

namespace
{
constexpr int cMessageSize = 4096;

// Formats into at most cMessageSize bytes; a longer text ends with the notice instead.
Cmn_String Formatted(const char* inTooLong, const char* inFormat, va_list inArguments)
{
    char buffer[cMessageSize];
    const int length = std::vsnprintf(buffer, sizeof buffer, inFormat, inArguments);
    // A negative length means that formatting failed; the text is then empty.
    Cmn_String text(length < 0 ? "" : buffer);
    // The length leaves out the ending zero, so 4096 characters are already one too many for the
    // buffer.
    if (length >= cMessageSize)
    {
        // Leaves room for the notice within the same limit: "... (truncated)." has 16 characters,
        // so 4096 - 1 - 16 = 4079 are kept and the whole is 4095 long.
        const int keep = cMessageSize - 1 - static_cast<int>(std::strlen(inTooLong));
        text.Set(buffer, keep);
        text += inTooLong;
    }
    return text;
}
} // namespace

// The text goes to the console only while tracing or paused, but to the trace file whenever one is
// open. No line end is added, so callers can build a line from several calls.
void SE_ScriptEngine::Trace(const char* inFormat, ...)
{
    va_list arguments;
    va_start(arguments, inFormat);
    const Cmn_String text =
        Formatted("...\nA script attempted to trace a too long string...\n", inFormat, arguments);
    va_end(arguments);
    if (mTraceExecution || mState == eSE_State_Paused)
        std::fputs(text, stdout);
    if (mTraceFile)
        std::fputs(text, mTraceFile);
}

// Unlike Trace, this ends the line itself in the file. The message is told even when no progress
// is traced.
void SE_ScriptEngine::TraceProgress(const char* inFormat, ...)
{
    va_list arguments;
    va_start(arguments, inFormat);
    const Cmn_String text = Formatted("... (truncated).", inFormat, arguments);
    va_end(arguments);
    if (mTraceFile && mTraceProgress)
        std::fprintf(mTraceFile, "%s\n", text.c_str());
    TellMessage(text);
}

Cmn_String SE_ScriptEngine::Report(const char* inKind, const char* inTooComplex, uint32_t inLine,
                                   const char* inFormat, va_list inArguments)
{
    Cmn_String message = Formatted(inTooComplex, inFormat, inArguments);
    Cmn_String line;
    // The result can be ignored: for an index out of range GetLine leaves the line empty, and the
    // message is still reported.
    GetLine(inLine, line);
    std::printf("%s\n%s%s\n", inKind, line.c_str(), message.c_str());
    if (mTraceFile)
        std::fprintf(mTraceFile, "%s\n    %s    %s\n", inKind, line.c_str(), message.c_str());
    return message;
}

// Reports mLastTracedCommand, which ExecuteCurrentLine sets just before it runs a line, so the
// right line is shown even if the command has since moved mCurrentCommand.
void SE_ScriptEngine::ScriptError(const char* inFormat, ...)
{
    va_list arguments;
    va_start(arguments, inFormat);
    Report("SCRIPT ERROR!", "...\nThe script attempted to report a too complex error message...\n",
           mLastTracedCommand, inFormat, arguments);
    va_end(arguments);
    TellError("A script error occurred!");
    // Puts the position past the last line, so the next ExecuteCurrentLine runs no more of this
    // script: it returns to the calling script or, without one, resets.
    mCurrentCommand = GetCommandCount();
    ShowTrace();
}

// Leaves the position alone, so the script goes on after a warning.
void SE_ScriptEngine::ScriptWarning(const char* inFormat, ...)
{
    va_list arguments;
    va_start(arguments, inFormat);
    const Cmn_String message =
        Report("WARNING!", "...\nThe script attempted to report a too complex warning message...\n",
               mCurrentCommand, inFormat, arguments);
    va_end(arguments);
    TellError(Cmn_String("WARNING! ") + message);
}

void SE_ScriptEngine::OpenTraceFile(const char* inName, bool inAppend)
{
    IF_OpenTraceFile(mTraceFile, mTraceFileName, inName, inAppend);
}

void SE_ScriptEngine::FlushTraceFile()
{
    if (mTraceFile)
        std::fflush(mTraceFile);
}

void SE_ScriptEngine::ResetTrace()
{
    // A copy, because OpenTraceFile also passes mTraceFileName itself on to IF_OpenTraceFile;
    // otherwise both arguments would refer to the same string.
    const Cmn_String name = mTraceFileName;
    OpenTraceFile(name, false);
}

bool SE_ScriptEngine::ShowTrace()
{
    // The editor reads the file from disk, where text still in the stream's buffer would be
    // missing.
    FlushTraceFile();
    Cmn_String folder;
    if (!gLSFolderFinder.FindFolder(folder, eCmn_Folder_Log, false))
        return Cmn_Assert::FailedVerify("gLSFolderFinder.FindFolder(path, eCmn_Folder_Log, false)",
                                        __FILE__, __LINE__);
    if (folder.Last() != '/')
        folder += '/';
    return OpenInEditor(folder + mTraceFileName);
}

void SE_ScriptEngine::TraceAll()
{
    Trace("Current execution context:\n");
    Trace("  Script Name: %s\n", mScriptName.c_str());
    // Only indents: TraceVariables and TraceStack begin their first line without a line end before
    // it.
    Trace("  ");
    TraceVariables();
    Trace("  ");
    TraceStack();
    if (mScriptStack.empty())
    {
        Trace("  Script Stack: <empty>\n");
        return;
    }
    Trace("  Script Resume Stack: %u value(s).\n", static_cast<unsigned>(mScriptStack.size()));
    // Lists the oldest entry first, while TraceStack begins with the top of its stack.
    for (const SE_Value& entry : mScriptStack)
        Trace("    %s\n", entry.AsString().c_str());
}

// Borrows the trace file for the dump. ShowTrace opens the file that mTraceFileName names, so it
// has to run before the former file is opened again, which is done in append mode to keep its
// earlier text.
void SE_ScriptEngine::DumpState()
{
    const Cmn_String name = mTraceFileName;
    OpenTraceFile("Current Script Engine State.log", false);
    TraceAll();
    ShowTrace();
    OpenTraceFile(name, true);
}

bool SE_ScriptEngine::GetLine(uint32_t inIndex, Cmn_String& outLine)
{
    outLine.Clear();
    if (inIndex >= mCommandWords.size())
        return false;
    if (const SE_Command* command = GetCommand(inIndex))
        outLine.Printf("%s [%3u] ", command->mScriptName.c_str(), command->mLineNumber);
    else
        outLine.Printf("%s? [%3u?] ", mScriptName.c_str(), inIndex + 1);
    const SE_Parameters& words = mCommandWords[inIndex]->mParameters;
    // There is a first word, as CompileLine stores no line without words. It is the command's name
    // and is not looked up as a variable.
    outLine += words[0];
    for (uint32_t i = 1; i < words.Size(); ++i)
    {
        const char* word = words[i];
        outLine += ' ';
        // The cast is needed because isalpha is undefined for negative values, which a plain char
        // can hold for bytes above 127.
        if (std::isalpha(static_cast<unsigned char>(*word)) || *word == '_')
        {
            outLine += word;
            Cmn_String name(word);
            SE_Value value;
            if (GetVariableValueInAnyScope(name.ToLower(), value, false))
                outLine.AppendPrintf("(=%s)", value.AsQuotedString());
            else
                outLine += "(not used yet)";
        }
        else if (*word == '"')
        {
            SE_Value text;
            EvaluateWord(word, text);
            outLine += text.AsQuotedString();
        }
        else
            outLine += word;
    }
    outLine += '\n';
    return true;
}

void SE_ScriptEngine::TraceVariableMap(const SE_VariableMap& inMap)
{
    if (inMap.empty())
    {
        Trace("<none>\n");
        return;
    }
    Trace("%u value(s).\n", static_cast<unsigned>(inMap.size()));
    for (const auto& [name, value] : inMap)
        Trace("    %s=%s\n", name.c_str(), value.AsQuotedString());
}

void SE_ScriptEngine::TraceVariables()
{
    Trace("Global Variables: ");
    TraceVariableMap(mGlobalVariables);
    Trace("Local Variables: ");
    if (mLocalVariables)
        TraceVariableMap(*mLocalVariables);
    else
        Trace("<none>\n");
}

void SE_ScriptEngine::TraceStack()
{
    if (mStack.empty())
    {
        Trace("Stack: <empty>\n");
        return;
    }
    Trace("Stack: %u value(s).\n", static_cast<unsigned>(mStack.size()));
    for (auto value = mStack.rbegin(); value != mStack.rend(); ++value)
        Trace("    %s\n", value->AsQuotedString());
}
