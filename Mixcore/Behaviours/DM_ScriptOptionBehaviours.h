// The console's script options as clients change them: a request goes to the current script
// engine and is not stored, since the engine reports its new setting back through its monitor and
// so the console shows what the engine really does.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/ScriptEngine/IF_ScriptEngine.h"

class DM_SharedConsole;

class DM_ScriptOptionObserver : public DM_SetValueBehavior<bool>
{
public:
    using Setter = void (IF_ScriptEngine_Base::*)(bool);

    explicit DM_ScriptOptionObserver(Setter inSetter) : mSetter(inSetter) {}
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    Setter mSetter;
};

using DM_ProgressEnabledObserver = DM_ScriptOptionObserver;
using DM_TraceExecutionObserver = DM_ScriptOptionObserver;
using DM_StopOnFailureObserver = DM_ScriptOptionObserver;

// Puts the three observers on the console's script options.
void DM_InstallScriptOptionObservers(DM_SharedConsole& inConsole);
