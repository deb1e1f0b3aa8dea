// The hardware services of the data model: the status-polling thread (run on a mix engine), and
// MIDI and the MIDI time-code generator, which are not built yet: the start-up goes on as if MIDI
// had started, and the run log says once what is not done.
#include "Mixcore/HWMonitor/HW_IF_Services.h"

#include "LSCmn/Cmn_Log.h"
#include "Mixcore/HWMonitor/DM_StatusPollingThread.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
class HW_Services : public HW_IF_Services
{
public:
    bool InitMIDI() override
    {
        Cmn_Trace("MIDI: not built yet: no MIDI device is opened, nothing is received or sent.\n");
        return true;
    }
    void StartTimeCodeAndMIDIRecording() override
    {
        Cmn_Trace("MIDI time code: not built yet: no time code is generated or chased.\n");
        Cmn_Trace("MIDI: not built yet: the recorder gets no MIDI input, so program changes "
                  "recall no snapshot and no MIDI is recorded.\n");
    }
    void StopMIDIAndTimeCode() override {}
    void StartStatusPolling() override
    {
        DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        if (console != nullptr && gDM_StatusPollingThread == nullptr)
            gDM_StatusPollingThread = new DM_StatusPollingThread(*console);
    }
    void StepStatusPolling() override
    {
        if (gDM_StatusPollingThread != nullptr)
            gDM_StatusPollingThread->Publish();
    }
    void StopStatusPolling() override
    {
        DM_StatusPollingThread* thread = gDM_StatusPollingThread;
        gDM_StatusPollingThread = nullptr;
        delete thread;
    }
};
} // namespace

HW_IF_Services& HW_GetServices()
{
    static HW_Services sServices;
    return sServices;
}
