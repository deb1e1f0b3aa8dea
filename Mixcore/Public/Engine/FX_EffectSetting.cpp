#include "Mixcore/Public/Engine/FX_EffectSetting.h"

bool FX_EffectSetting::InitFromPtr(const void* inBytes, uint32_t inSize)
{
    mBytes.clear();
    if (inBytes == nullptr)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(inBytes);
    mBytes.assign(bytes, bytes + inSize);
    return true;
}
