// A receiver of incoming MIDI messages. The MIDI services hand each short message to their
// receivers on their own callback thread; a receiver that queues it sets the services' event, and
// the event-manager thread then has every receiver process what it queued.
#pragma once

#include <cstdint>

class MIDI_Data_Receiver
{
public:
    virtual ~MIDI_Data_Receiver() = default;

    // A short message (status and data bytes packed low byte first) and its time; true when the
    // receiver took it. Called on the MIDI callback thread.
    virtual bool ReceiveShortMessage(uint32_t inMessage, uint32_t inTime) = 0;
    // The queued messages, on the event-manager thread.
    virtual void ProcessMessages() = 0;
};
