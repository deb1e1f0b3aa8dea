/*
 * Reads the engine's flag at construction; the console scope lives as long as the object.
 */
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_ForceOnlineScope.h"

#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

SE_ForceOnlineScope::SE_ForceOnlineScope() : mScope(gSE_ScriptEngine.GetForceOnlineChanges()) {}
