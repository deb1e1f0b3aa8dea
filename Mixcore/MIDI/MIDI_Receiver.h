// What an input device delivers: whole short messages and system-exclusive (long) messages, and
// the ones that came broken. Called on the MIDI system's thread; time stamps are milliseconds
// since the input was started.
#pragma once

#include <cstdint>

namespace midi
{
class CMIDIReceiver
{
public:
    virtual ~CMIDIReceiver() = default;
    virtual void OnLongData(const uint8_t* inData, uint32_t inLength, uint32_t inTime) = 0;
    // Status in bits 0-7, first data byte in bits 8-15, second in bits 16-23.
    virtual void OnShortData(uint32_t inMessage, uint32_t inTime) = 0;
    // A system-exclusive message cut short by a status byte before its end.
    virtual void OnLongError(const uint8_t* inData, uint32_t inLength, uint32_t inTime) = 0;
    // A short message cut short by the next status byte, or a stray end of exclusive.
    virtual void OnShortError(uint32_t inMessage, uint32_t inTime) = 0;
};
} // namespace midi
