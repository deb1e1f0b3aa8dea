// What the data model's start-up, tick and shutdown ask of the hardware services: MIDI in and out,
// the MIDI time-code generator and the status-polling thread. (The stage hardware is the
// console's, DM_IF_ConsoleHardware.)
#pragma once

class DM_IF_SnapshotOperations;
class DM_IF_TimeCodeOperations;

class HW_IF_Services
{
public:
    virtual ~HW_IF_Services() = default;

    // MIDI services: true when they could be initialised.
    virtual bool InitMIDI() = 0;
    // Initialises the time-code generator from the console, then hands incoming MIDI to the
    // program-change recall and MIDI recording.
    virtual void StartTimeCodeAndMIDIRecording(DM_IF_TimeCodeOperations& inTimeCode,
                                               DM_IF_SnapshotOperations& inSnapshots) = 0;
    // Stops the MIDI services, then the time-code generator (waiting for its thread).
    virtual void StopMIDIAndTimeCode() = 0;

    // The status-polling thread: started, stepped by every tick, stopped and deleted.
    virtual void StartStatusPolling() = 0;
    virtual void StepStatusPolling() = 0;
    virtual void StopStatusPolling() = 0;
};

// The data model's services: MIDI through gMIDI_Services, the time code of gMTC_Generator, status
// polling on a mix engine.
HW_IF_Services& HW_GetServices();
