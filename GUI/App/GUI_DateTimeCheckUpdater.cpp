/*
 * Passes the time to the date and time alert at each idle call until the alert is missing or
 * declines further updates, then stays done.
 */
#include "GUI/App/GUI_DateTimeCheckUpdater.h"

#include "GUI/Pages/Options/GUI_DateTimeCheckAlert.h"
#include "LSCmn/Cmn_Time.h"

void GUI_DateTimeCheckUpdater::OnIdle()
{
    if (mDone)
        return;
    mDone = gGUIDateTimeCheckAlert == nullptr ||
            !gGUIDateTimeCheckAlert->OnIdleUpdate(Cmn_Time::GetInMilliseconds());
}
