// ProcessManager: the plug-in host program's processor load and memory, found by its process
// marker; whether the console runs on its embedded system; and the program's text preferences.
#pragma once

#include "Mixcore/JS_ScriptEngine/Host/JS_Binding.h"

class JS_ProcessManager
{
public:
    // Marks an object made by the constructor; it holds nothing.
    struct Record : JS_PrivateRecord
    {
    };
    static const JS_ClassDef cClass;

    static bool Constructor(JS_Call& ioCall);
    static bool GetPHCPULoad(JS_Call& ioCall);
    static bool GetPHMemoryUsage(JS_Call& ioCall);
    static bool GetGDICount(JS_Call& ioCall);
    static bool GetIsXPEmbedded(JS_Call& ioCall);
    static bool SetPreference(JS_Call& ioCall);
    static bool GetPreference(JS_Call& ioCall);
    static bool CheckParamImage(JS_Call& ioCall);
};
