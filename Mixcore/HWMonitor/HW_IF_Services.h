// What the data model's start-up, tick and shutdown ask of the hardware services: MIDI in and out,
// the MIDI time-code generator and the status-polling thread. MIDI and the generator are not built
// yet: their stand-ins let the start-up go on as if they had started and say in the run log that
// they are not built. (The stage hardware is the console's, DM_IF_ConsoleHardware.)
#pragma once

class HW_IF_Services
{
public:
    virtual ~HW_IF_Services() = default;

    // MIDI services: true when they could be initialised.
    virtual bool InitMIDI() = 0;
    // Initialises the time-code generator from the console, then hands incoming MIDI to the
    // program-change recall and MIDI recording.
    virtual void StartTimeCodeAndMIDIRecording() = 0;
    // Stops the MIDI services, then the time-code generator (waiting for its thread).
    virtual void StopMIDIAndTimeCode() = 0;

    // The status-polling thread: started, stepped by every tick, stopped and deleted.
    virtual void StartStatusPolling() = 0;
    virtual void StepStatusPolling() = 0;
    virtual void StopStatusPolling() = 0;
};

// The data model's services: status polling on a mix engine, MIDI not built yet.
HW_IF_Services& HW_GetServices();
