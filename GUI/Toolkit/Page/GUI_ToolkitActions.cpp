/*
 * Carries out the rack buttons' presses: one action inverts a setting, the other passes its step
 * to the page.
 */
#include "GUI/Toolkit/Page/GUI_ToolkitActions.h"

#include "GUI/Settings/GUI_Mixcore.h"
#include "LSCmn/Cmn_Assert.h"

void GUI_SettingToggleAction::OnPress(uint32_t)
{
    if (Cmn_VERIFY(gGUIMixcore))
        gGUIMixcore->mRackCollapsed.Set(!gGUIMixcore->mRackCollapsed.Get());
}

int32_t GUI_SettingToggleAction::GetState()
{
    return gGUIMixcore != nullptr && !gGUIMixcore->mRackCollapsed.Get() ? 1 : 0;
}

bool GUI_PageStepAction::IsDisabled()
{
    // Without a page the button counts as disabled, and CanStep is not called.
    return !Cmn_VERIFY(mPage) || !mPage->CanStep(mStep);
}

void GUI_PageStepAction::OnPress(uint32_t)
{
    if (Cmn_VERIFY(mPage))
        mPage->Step(mStep);
}
