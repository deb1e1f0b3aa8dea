#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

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
