/*
 * Applies one IPv4 setting at a time on a worker thread and brings the outcome back as a status.
 * Start claims mBusy, stores the setting and launches Body, which enters Run; Run calls the tool
 * and ends through Finish. Statuses reach the main thread as queued calls, while the atomic mBusy
 * tells at once whether another run may start.
 */
#include "GUI/Pages/Options/GUI_NetworkSettingsUpdater.h"

#include "GUI/Settings/GUI_Mixcore.h"
#include "LSCmn/Cmn_Log.h"
#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/GUI/Plt_WindowSystem.h"

namespace
{
constexpr int32_t cUpdaterPriority = Cmn_ThreadPriority::ePriority_BelowNormal;
// The tool's runs: one, and one more when the first did not end in time.
constexpr int32_t cToolRuns = 2;

void SetNetworkStatus(int32_t inStatus)
{
    if (gGUIMixcore != nullptr)
        gGUIMixcore->mNetworkConfigState.Set(inStatus);
}
} // namespace

GUI_NetworkSettingsUpdater::GUI_NetworkSettingsUpdater()
    : mThread("Network Settings Updater", Cmn_ThreadPriority(cUpdaterPriority))
{
}

GUI_NetworkSettingsUpdater::~GUI_NetworkSettingsUpdater()
{
    mThread.ThreadEnd();
}

bool GUI_NetworkSettingsUpdater::Start(const Plt_IPv4Setting& inSetting)
{
    if (mBusy.exchange(true))
        return false;
    // The last run has handed its status: its thread is ending, if it has not ended.
    mThread.ThreadEnd();
    // Written after the old thread has ended and before the new one launches, so the worker reads
    // it without a lock.
    mSetting = inSetting;
    if (mThread.Launch(&Body, this) == 0)
        return true;
    // No thread was launched to release the claim, so without this every later Start would be
    // refused.
    mBusy = false;
    return false;
}

void GUI_NetworkSettingsUpdater::Finish(int32_t inStatus)
{
    // Cleared before the status is handed over, so that whoever reacts to that status can already
    // start the next run.
    mBusy = false;
    HandStatus(inStatus);
}

void GUI_NetworkSettingsUpdater::HandStatus(int32_t inStatus)
{
    Plt_WindowSystem* system = Plt_WindowSystem::Get();
    if (system != nullptr)
        system->Queue().Defer([inStatus] { SetNetworkStatus(inStatus); });
}

int32_t GUI_NetworkSettingsUpdater::Body(void* inUpdater)
{
    return static_cast<GUI_NetworkSettingsUpdater*>(inUpdater)->Run();
}

int32_t GUI_NetworkSettingsUpdater::Run()
{
    if (!Plt_IsNetworkToolInstalled())
    {
        Cmn_Trace("The network settings were not changed: NetworkManager's nmcli is not "
                  "installed.\n");
        mBusy = false;
        return 0;
    }
    HandStatus(eGUI_NetworkStatus_Configuring);
    // Starting from a timeout lets the first run in; after that only a timeout repeats it, so a
    // refusal ends the loop after one run.
    EPlt_ToolResult result = ePlt_ToolResult_TimedOut;
    for (int32_t run = 0; run < cToolRuns && result == ePlt_ToolResult_TimedOut; ++run)
        result = Plt_ApplyIPv4Setting(cConnectionName, mSetting, mToolWaitMs);
    switch (result)
    {
    case ePlt_ToolResult_Ended:
        Finish(eGUI_NetworkStatus_Ready);
        break;
    case ePlt_ToolResult_TimedOut:
        Cmn_Trace("The network settings were not changed: nmcli did not end within %u ms, "
                  "twice.\n",
                  mToolWaitMs.load());
        Finish(eGUI_NetworkStatus_TimedOut);
        break;
    default:
        Cmn_Trace("The network settings were not changed: nmcli refused the connection '%s' "
                  "its setting.\n",
                  cConnectionName);
        Finish(eGUI_NetworkStatus_Error);
        break;
    }
    return 0;
}
