// A receiver of incoming MIDI through the MIDI services. Its On... operations run on the MIDI
// system's thread, must not touch console properties and should return at once: a receiver that
// needs the console queues the message and sets the services' event; the event-manager thread
// then calls ProcessData of every receiver. Each On... answers whether it consumed the message
// (the later receivers then do not see it).
#pragma once

#include <cstdint>

class MIDI_Data_Receiver
{
public:
    virtual ~MIDI_Data_Receiver() = default;

    virtual bool OnLongData(const uint8_t* inData, uint32_t inLength, uint32_t inTime) = 0;
    virtual bool OnShortData(uint32_t inMessage, uint32_t inTime) = 0;
    virtual bool OnLongError(const uint8_t* inData, uint32_t inLength, uint32_t inTime) = 0;
    virtual bool OnShortError(uint32_t inMessage, uint32_t inTime) = 0;
    // On the event-manager thread.
    virtual void ProcessData() = 0;
};
