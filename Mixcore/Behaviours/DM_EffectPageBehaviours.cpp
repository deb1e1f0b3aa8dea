/*
 * Unpacks the effect-page requests and passes them to the page observer, whose answer becomes the
 * result; the properties passed in are not written here.
 */
#include "Mixcore/Behaviours/DM_EffectPageBehaviours.h"

#include "Mixcore/FXMgr/FX_EffectPageObserver.h"

namespace
{
constexpr uint32_t kLastPageShownBit = 0x8000;
} // namespace

bool DM_SetObservedTargetPageValueBehavior::SetRequestedValue(DM_Property<DM_TargetEffectPage>*,
                                                              const DM_TargetEffectPage* inValue)
{
    // For example 0x00020300 asks for slot 2, page 3, and 0x00028000 for slot 2, page -1. Since
    // bit 15 belongs to the page byte too, an explicit page can be 127 at most.
    const uint32_t value = inValue->mValue;
    const auto slot = static_cast<int32_t>((value >> 16) & 0xFF);
    const int32_t page =
        (value & kLastPageShownBit) != 0 ? -1 : static_cast<int32_t>((value >> 8) & 0xFF);
    return mObserver.Observe(slot, page);
}

bool DM_SetObservedCtlValueBehavior::SetRequestedValue(DM_Property<int32_t>*,
                                                       const int32_t* inValue)
{
    return mAbsolute ? mObserver.SetControlValue(mControl, *inValue)
                     : mObserver.OffsetControlValue(mControl, *inValue);
}

bool DM_DefaultObservedCtlValueBehavior::SetRequestedValue(DM_Property<bool>*, const bool*)
{
    return mObserver.ResetControl(mControl);
}
