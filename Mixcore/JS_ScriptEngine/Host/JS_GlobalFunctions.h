// The eight functions of the global object: Trace, StoreVar, LoadVar, Restart, Wait, Ask,
// ShowTrace and TraceTo.
#pragma once

#include "Mixcore/JS_ScriptEngine/Host/JS_Binding.h"

#include <span>

std::span<const JS_FunctionDef> JS_GetGlobalFunctions();
