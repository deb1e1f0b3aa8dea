/*
 * Defines the one shared pointer to the script engine in use.
 */
#include "Mixcore/ScriptEngine/IF_ScriptEngine.h"

IF_ScriptEngine* gIF_ScriptEngine = nullptr;
