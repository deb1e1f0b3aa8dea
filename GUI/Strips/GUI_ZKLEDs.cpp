/*
 * Turns a personal-monitor mix index into a one-bit mask and tests that bit in the shared status
 * mask to choose the lamp's picture.
 */
#include "GUI/Strips/GUI_ZKLEDs.h"

#include "GUI/Settings/GUI_Mixcore.h"
#include "LSCmn/Cmn_Assert.h"

namespace
{
constexpr int32_t cNumberMixes = 8;
} // namespace

GUI_ZKLEDs::GUI_ZKLEDs(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                       int32_t inBitmapID, int32_t inMixIndex)
    : GUI_MultiStatePane(inOwner, inParent, inPosition, {0, 0}, inBitmapID, 2, true)
{
    SetMixIndex(inMixIndex);
}

void GUI_ZKLEDs::SetMixIndex(int32_t inMixIndex)
{
    // Index 3 gives mask 8. A bad index in the constructor leaves the mask 0, so the lamp stays
    // off.
    if (inMixIndex >= 0 && inMixIndex < cNumberMixes)
        mBitMask = 1u << inMixIndex;
    else
        Cmn_VERIFY(false);
    Invalidate(false, false);
}

int32_t GUI_ZKLEDs::GetState()
{
    const uint32_t status = gGUIMixcore != nullptr
                                ? static_cast<uint32_t>(gGUIMixcore->mPersonalMonitorStatus.Get())
                                : 0;
    return (status & mBitMask) != 0 ? 1 : 0;
}
