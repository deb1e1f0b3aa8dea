// Turns the bytes that arrive at a MIDI input into whole messages for a receiver. The bytes are
// outside input: running status is followed, real-time bytes (0xF8-0xFF) are delivered at once
// wherever they fall, even inside a system-exclusive message, without disturbing it; a short
// message cut by the next status byte is an error, data bytes without any status are dropped. A
// system-exclusive message goes out in pieces of the long-buffer size (the last with its 0xF7);
// one cut by a status byte is a long error. Nothing grows beyond one long buffer.
#pragma once

#include "Mixcore/MIDI/MIDI_Receiver.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class MIDI_InputParser
{
public:
    explicit MIDI_InputParser(midi::CMIDIReceiver& inReceiver) : mReceiver(inReceiver) {}

    // The size of one long buffer; 0 (no buffers) drops system-exclusive messages whole.
    void SetLongBufferSize(uint32_t inSize);
    void Parse(const uint8_t* inBytes, size_t inLength, uint32_t inTime);
    // Forgets a message begun (the input was stopped).
    void Reset();

    // The data bytes that follow a status byte; -1 for a status of its own kind (0xF0, 0xF7,
    // undefined ones).
    static int32_t DataBytesOf(uint8_t inStatus);

private:
    void Status(uint8_t inStatus, uint32_t inTime);
    void Data(uint8_t inByte, uint32_t inTime);
    void EndExclusive(bool inComplete, uint32_t inTime);
    // One byte into the long buffer; a full buffer goes out first.
    void Append(uint8_t inByte, uint32_t inTime);
    void AbandonShort(uint32_t inTime);

    midi::CMIDIReceiver& mReceiver;
    std::vector<uint8_t> mExclusive;
    uint32_t mLongBufferSize = 0;
    bool mInExclusive = false;
    uint8_t mStatus = 0;   // the status in force (running status for channel messages)
    uint8_t mData[2] = {}; // data bytes gathered for it
    int32_t mHave = 0;
    int32_t mNeeded = 0;
};
