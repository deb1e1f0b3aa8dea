#include "Mixcore/Behaviours/DM_TimeCodeBehaviours.h"

#include "Mixcore/ServerConsole/DM_ServerConsole.h"

namespace
{
constexpr int32_t kTimeCodeGenerateMode = 2;
constexpr int32_t kTimeCodeTransportStop = 0;
} // namespace

bool DM_SetIsChasingTimeCode::SetRequestedValue(DM_Property<bool>*, const bool* inValue)
{
    mConsole.SetChasingTimeCode(*inValue);
    return true;
}

bool DM_SetMTCMode::SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue)
{
    if (*inValue != kTimeCodeGenerateMode)
        mConsole.SetMTCTransport(kTimeCodeTransportStop);
    return inProperty->SetValue(*inValue);
}
