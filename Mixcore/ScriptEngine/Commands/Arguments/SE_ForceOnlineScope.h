// The scope of one command step that works on the live values while the console previews, when
// the script asked for it (ForceOnlineChanges): the console's online scope, armed by the engine's
// flag.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_PropertyBase.h"

class SE_ForceOnlineScope
{
public:
    SE_ForceOnlineScope();
    SE_ForceOnlineScope(const SE_ForceOnlineScope&) = delete;
    SE_ForceOnlineScope& operator=(const SE_ForceOnlineScope&) = delete;

private:
    DM_ForceOnlineScope mScope;
};
