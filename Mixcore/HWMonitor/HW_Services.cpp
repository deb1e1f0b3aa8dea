// The hardware services of the data model: MIDI in and out with the program-change recall and
// recording, the MIDI time-code generator, and the status-polling thread (run on a mix engine).
#include "Mixcore/HWMonitor/HW_IF_Services.h"

#include "Mixcore/HWMonitor/DM_StatusPollingThread.h"
#include "Mixcore/MIDI/DM_MIDI_Recorder.h"
#include "Mixcore/MIDI/MIDI_Services.h"
#include "Mixcore/MIDI/MTC_Generator.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include <memory>

namespace
{
class HW_Services : public HW_IF_Services
{
public:
    bool InitMIDI() override { return gMIDI_Services.Init(); }
    // The generator is the first receiver, the recorder the second.
    void StartTimeCodeAndMIDIRecording(DM_IF_TimeCodeOperations& inTimeCode,
                                       DM_IF_SnapshotOperations& inSnapshots) override
    {
        gMTC_Generator.Start(inTimeCode);
        mRecorder =
            std::make_unique<DM_MIDI_Recorder>(inSnapshots, [] { gMIDI_Services.Signal(); });
        gMIDI_Services.AddReceiver(mRecorder.get());
    }
    void StopMIDIAndTimeCode() override
    {
        gMIDI_Services.Stop();
        gMTC_Generator.Stop();
    }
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

private:
    // Kept to the program's end: the services hold it in their receiver table.
    std::unique_ptr<DM_MIDI_Recorder> mRecorder;
};
} // namespace

HW_IF_Services& HW_GetServices()
{
    static HW_Services sServices;
    return sServices;
}
