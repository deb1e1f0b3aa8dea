// Config: a script's copy of the console's requested software configuration, read and edited
// through nine properties and handed back to the console by Console.SetConfig.
#pragma once

#include "Mixcore/JS_ScriptEngine/Host/JS_Binding.h"
#include "Mixcore/Public/Engine/CME_ConfigDescriptor.h"

class JS_Config
{
public:
    struct Record : JS_PrivateRecord
    {
        CME_ConfigDescriptor mConfig{};
    };
    enum EProperty : int32_t
    {
        eProperty_NumChannels,
        eProperty_NumFXReturns,
        eProperty_NumGEQs,
        eProperty_LCRnotLRPanningMode,
        eProperty_BusConfigMode,
        eProperty_EnableStage2,
        eProperty_EnableJessek2,
        eProperty_ReplaceStage1InWithJessek1,
        eProperty_ReplaceStage2InWithJessek2,
    };
    static const JS_ClassDef cClass;

    // A copy of the console's configuration, as the property system reads it; the default
    // descriptor when there is no console.
    static bool Constructor(JS_Call& ioCall);
    static bool Getter(JS_Call& ioCall);
    static bool Setter(JS_Call& ioCall);
};
