// One update run of the stage hub's firmware: a wait dialog shows the programming's progress, a
// message box its end, and the crash monitor keeps an update that was cut off counted, so that the
// next start can say so. Every failure ends in a box that the user confirms.
#pragma once

#include "LSCmn/Cmn_WaitDialog.h"
#include "Mixcore/MixEngine/Source/CME_IF_HubUpdater.h"

#include <cstdint>

class Cmn_CrashMonitor;

class DM_FPGAUpdater : public Cmn_WaitDialog, public CME_ProgressCallback
{
public:
    static constexpr const char* cCrashMonitorName = "FPGA Update Monitor";
    // How long the box of a successful update waits for the user.
    static constexpr uint32_t cSuccessWait = 60000; // ms

    // inUpdater programs hub unit inUnit.
    DM_FPGAUpdater(int32_t inUnit, CME_IF_HubUpdater& inUpdater);

    // The update, its final box and the crash monitor's record.
    void RunUpdate(Cmn_CrashMonitor& ioMonitor);

    // Shows the step in the dialog and gives it time to repaint.
    void Progress(const Cmn_String& inMessage) override;

private:
    CME_IF_HubUpdater& mUpdater;
    int32_t mUnit;
};
