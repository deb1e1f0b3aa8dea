#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include <cstdarg>

SE_ScriptEngine gSE_ScriptEngine;

SE_ScriptEngine::~SE_ScriptEngine()
{
    ClearScript();
    CloseTraceFile();
}

void SE_ScriptEngine::SetState(ESE_State inState)
{
    mState = inState;
}

void SE_ScriptEngine::Trace(const char* inFormat, ...)
{
    va_list arguments;
    va_start(arguments, inFormat);
    Cmn_String text;
    const int length = std::vsnprintf(nullptr, 0, inFormat, arguments);
    va_end(arguments);
    if (length <= 0)
        return;
    va_start(arguments, inFormat);
    std::vsnprintf(text.AsArray(length + 1), static_cast<size_t>(length) + 1, inFormat, arguments);
    va_end(arguments);
    text.UpdateLength();
    if (mTraceFile)
        std::fputs(text, mTraceFile);
    if (mTraceExecution || mState == eSE_State_Paused)
        std::fputs(text, stdout);
}

bool SE_ScriptEngine::OpenTraceFile(const char* inPath)
{
    CloseTraceFile();
    mTraceFile = std::fopen(inPath, "wb");
    return mTraceFile != nullptr;
}

void SE_ScriptEngine::CloseTraceFile()
{
    if (mTraceFile)
        std::fclose(mTraceFile);
    mTraceFile = nullptr;
}

void SE_ScriptEngine::FlushTraceFile()
{
    if (mTraceFile)
        std::fflush(mTraceFile);
}
