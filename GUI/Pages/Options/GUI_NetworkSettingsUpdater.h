// Applies a network setting to the console's wired connection on a thread of its own ("Network
// Settings Updater"), so that a slow or hanging network tool never holds up the GUI. It reports
// its progress as the GUI's network status (gGUIMixcore's mNetworkConfigState: 1 configuring, then
// 0 done, 2 timed out or 3 failed), which it hands to the main thread: the status's observers
// draw and write the footer, which belong there. One run at a time.
#pragma once

#include "LSCmn/Cmn_Thread.h"
#include "Platform/Plt_NetworkSetup.h"

#include <atomic>
#include <cstdint>

enum EGUI_NetworkStatus : int32_t
{
    eGUI_NetworkStatus_Ready = 0,
    eGUI_NetworkStatus_Configuring = 1,
    eGUI_NetworkStatus_TimedOut = 2,
    eGUI_NetworkStatus_Error = 3,
};

class GUI_NetworkSettingsUpdater
{
public:
    // NetworkManager's profile of the console's wired connection.
    static constexpr const char* cConnectionName = "Local Area Connection";
    // How long one run of the tool may take; a run that takes longer is tried once more.
    static constexpr uint32_t cToolWaitMs = 120000;

    GUI_NetworkSettingsUpdater();
    // Waits for a run in progress to end.
    ~GUI_NetworkSettingsUpdater();
    GUI_NetworkSettingsUpdater(const GUI_NetworkSettingsUpdater&) = delete;
    GUI_NetworkSettingsUpdater& operator=(const GUI_NetworkSettingsUpdater&) = delete;

    // Starts a run with the setting; false, doing nothing, while one runs.
    bool Start(const Plt_IPv4Setting& inSetting);
    // From the start until the run hands its last status (its thread may still be ending).
    bool IsRunning() const { return mBusy.load(); }
    void SetToolWait(uint32_t inMilliseconds) { mToolWaitMs = inMilliseconds; }

private:
    static int32_t Body(void* inUpdater);
    // Sets the GUI's network status on the main thread.
    static void HandStatus(int32_t inStatus);
    int32_t Run();
    // The last status of a run: the run is over for the GUI.
    void Finish(int32_t inStatus);

    Cmn_Thread mThread;
    Plt_IPv4Setting mSetting;
    std::atomic<uint32_t> mToolWaitMs{cToolWaitMs};
    std::atomic<bool> mBusy{false};
};
