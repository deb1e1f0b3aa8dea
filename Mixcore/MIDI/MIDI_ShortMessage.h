// The short-message word of both MIDI device classes: status in bits 0-7, first data byte in bits
// 8-15, second in bits 16-23. The command is the status with its low four bits cleared, the
// channel its low four bits.
#pragma once

#include <cstdint>

struct MIDI_ShortMessage
{
    static uint32_t Pack(uint8_t inStatus, uint8_t inData1, uint8_t inData2)
    {
        return inStatus | uint32_t{inData1} << 8 | uint32_t{inData2} << 16;
    }
    static uint32_t Pack(uint8_t inCommand, uint8_t inChannel, uint8_t inData1, uint8_t inData2)
    {
        return Pack(static_cast<uint8_t>(inCommand | inChannel), inData1, inData2);
    }
    static void Unpack(uint32_t inMessage, uint8_t& outStatus, uint8_t& outData1, uint8_t& outData2)
    {
        outStatus = static_cast<uint8_t>(inMessage);
        outData1 = static_cast<uint8_t>(inMessage >> 8);
        outData2 = static_cast<uint8_t>(inMessage >> 16);
    }
    static void Unpack(uint32_t inMessage, uint8_t& outCommand, uint8_t& outChannel,
                       uint8_t& outData1, uint8_t& outData2)
    {
        uint8_t status = 0;
        Unpack(inMessage, status, outData1, outData2);
        outCommand = status & 0xF0;
        outChannel = status & 0x0F;
    }
};
