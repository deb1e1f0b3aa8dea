/*
 * While the state source reports 2 or 6, each idle call that is due lists the windows and posts a
 * foreground message to the visible ones of the Palisk process. Separate time limits apply to the
 * checks and to each window's messages.
 */
#include "GUI/App/GUI_PaliskWindowWatcher.h"

#include "LSCmn/Cmn_Time.h"

#include <vector>

namespace
{
constexpr int32_t cActiveBusyPending = 2;
constexpr int32_t cInactiveConstructing = 6;
constexpr const char* cPaliskMarker = "Kestro Process Palisk";
} // namespace

GUI_PaliskWindowWatcher::GUI_PaliskWindowWatcher(StateSource inState, Clock inClock)
    : mState(std::move(inState)), mClock(std::move(inClock))
{
    if (!mClock)
        mClock = []
        {
            return Cmn_Time::GetInMilliseconds();
        };
}

void GUI_PaliskWindowWatcher::OnIdle()
{
    const int32_t state = mState();
    if (state != cActiveBusyPending && state != cInactiveConstructing)
    {
        // Forgetting the windows here lets the next such phase address them at once, without
        // waiting out an old period.
        mWindows.clear();
        return;
    }
    const uint64_t now = mClock();
    if (now <= mNextCheck)
        return;
    if (mPalisk.IsRunning() || mPalisk.FindSingleInstance(cPaliskMarker))
    {
        std::vector<Plt_WindowInfo> windows;
        Plt_ListWindows(windows);
        for (const Plt_WindowInfo& window : windows)
            if (window.mVisible &&
                static_cast<uint32_t>(window.mProcessId) == mPalisk.GetProcessID())
                mWindows[window.mHandle].mLastSeen = now;
        // Windows that went stay in the map, unseen, until the racks settle.
        for (auto& [handle, seen] : mWindows)
            if (seen.mLastSeen >= now && seen.mNextForeground < now)
            {
                Plt_PostWindowMessage(handle, {kPlt_WM_SetForeground, 0, 0});
                // Kept per window, so one that appears later is not held back by another's waiting
                // time.
                seen.mNextForeground = now + cForegroundPeriodMs;
            }
    }
    mNextCheck = now + cCheckPeriodMs;
}
