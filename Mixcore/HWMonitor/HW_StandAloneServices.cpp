// The hardware services of a machine without MIDI devices, stage racks or I/O hubs: MIDI starts
// with nothing to open, and there is no status to poll and no stage to write to.
#include "Mixcore/HWMonitor/HW_IF_Services.h"

#include "LSCmn/Cmn_Log.h"

namespace
{
class HW_StandAloneServices : public HW_IF_Services
{
public:
    bool InitMIDI() override
    {
        Cmn_Trace("MIDI: no MIDI devices on this machine; MIDI is neither received nor sent.\n");
        return true;
    }
    void StartTimeCodeAndMIDIRecording() override
    {
        Cmn_Trace("MIDI time code: no generator on this machine.\n");
        Cmn_Trace("MIDI: no MIDI input to hand to the recorder: program changes recall no "
                  "snapshot and no MIDI is recorded.\n");
    }
    void StopMIDIAndTimeCode() override {}
    void StartStatusPolling() override
    {
        Cmn_Trace("Status polling: no stage or engine status to poll on this machine.\n");
    }
    void StepStatusPolling() override {}
    void StopStatusPolling() override {}
    void BeginStageUpdate() override {}
    void EndStageUpdate() override {}
};
} // namespace

HW_IF_Services& HW_GetStandAloneServices()
{
    static HW_StandAloneServices sServices;
    return sServices;
}
