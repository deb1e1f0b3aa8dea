/*
 * Shows the value text of two paired controls as messages, holding one back when its partner has
 * just been shown.
 */
#include "GUI/Client/GUI_ClientObjects.h"

#include "GUI/Client/GUI_ShellBehaviors.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Public/Model/DM_Control.h"

GUI_BoolWatcher::GUI_BoolWatcher(DM_Property<bool>& inProperty)
{
    inProperty.AddValueChangedBehavior(this);
}

// The controls are stored in reverse, so that Show's bool gives the index: 1 is the first.
GUI_PairedControlDisplay::GUI_PairedControlDisplay(DM_Control& inFirst, DM_Control& inSecond,
                                                   DM_PropertyBase& inMessageProperty,
                                                   Clock inClock)
    : mControls{&inSecond, &inFirst}, mMessageProperty(inMessageProperty),
      mClock(inClock != nullptr ? inClock : &Cmn_Time::GetInMilliseconds)
{
    new GUI_PairedControlWatcher(*this, false);
    new GUI_PairedControlWatcher(*this, true);
}

void GUI_PairedControlDisplay::Show(bool inFirst)
{
    const int32_t shown = inFirst ? 1 : 0;
    const int32_t other = 1 - shown;
    // Skips are limited, so a control that keeps changing gets through after cMostSkips of them.
    // Its count returns to 0 only when the partner is shown.
    if (mLastShown[other] + cPartnerWindowMs >= mClock() && mSkipped[shown] < cMostSkips)
    {
        ++mSkipped[shown];
        return;
    }
    const DM_Control& control = *mControls[shown];
    mMessageProperty.SendTextMessage(control.GetValueText(control.GetValue()), kClientMask_GUI);
    mLastShown[shown] = mClock();
    mSkipped[other] = 0;
}
