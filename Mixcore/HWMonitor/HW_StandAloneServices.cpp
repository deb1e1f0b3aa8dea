// The hardware services before MIDI, the time-code generator and status polling are built: the
// start-up goes on as if MIDI had started, and the run log says once what is not done.
#include "Mixcore/HWMonitor/HW_IF_Services.h"

#include "LSCmn/Cmn_Log.h"

namespace
{
class HW_StandAloneServices : public HW_IF_Services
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
        Cmn_Trace("Status polling: not built yet: no stage, engine or sensor status is polled.\n");
    }
    void StepStatusPolling() override {}
    void StopStatusPolling() override {}
};
} // namespace

HW_IF_Services& HW_GetStandAloneServices()
{
    static HW_StandAloneServices sServices;
    return sServices;
}
