// What a running script reports: its trace, its errors and warnings with the display of their line,
// and the traces of its variables and value stack.
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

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
    Cmn_String text(length < 0 ? "" : buffer);
    if (length >= cMessageSize)
    {
        const int keep = cMessageSize - 1 - static_cast<int>(std::strlen(inTooLong));
        text.Set(buffer, keep);
        text += inTooLong;
    }
    return text;
}
} // namespace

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

void SE_ScriptEngine::Report(const char* inKind, const char* inTooComplex, uint32_t inLine,
                             const char* inFormat, va_list inArguments)
{
    const Cmn_String message = Formatted(inTooComplex, inFormat, inArguments);
    Cmn_String line;
    GetLine(inLine, line);
    std::printf("%s\n%s%s\n", inKind, line.c_str(), message.c_str());
    if (mTraceFile)
        std::fprintf(mTraceFile, "%s\n    %s    %s\n", inKind, line.c_str(), message.c_str());
}

void SE_ScriptEngine::ScriptError(const char* inFormat, ...)
{
    va_list arguments;
    va_start(arguments, inFormat);
    Report("SCRIPT ERROR!", "...\nThe script attempted to report a too complex error message...\n",
           mLastTracedCommand, inFormat, arguments);
    va_end(arguments);
    mCurrentCommand = GetCommandCount();
}

void SE_ScriptEngine::ScriptWarning(const char* inFormat, ...)
{
    va_list arguments;
    va_start(arguments, inFormat);
    Report("WARNING!", "...\nThe script attempted to report a too complex warning message...\n",
           mCurrentCommand, inFormat, arguments);
    va_end(arguments);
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
    outLine += words[0];
    for (uint32_t i = 1; i < words.Size(); ++i)
    {
        const char* word = words[i];
        outLine += ' ';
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
