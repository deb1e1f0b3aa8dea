// What an input device delivers, written down as text: "S 903C40" for a short message word,
// "L F0 7F F7" for a long one, "SE"/"LE" for the broken ones.
#pragma once

#include "Mixcore/MIDI/MIDI_Receiver.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Kt
{
class MIDIRecordingReceiver : public midi::CMIDIReceiver
{
public:
    void OnLongData(const uint8_t* inData, uint32_t inLength, uint32_t) override
    {
        mSeen.push_back("L" + Bytes(inData, inLength));
    }
    void OnShortData(uint32_t inMessage, uint32_t) override
    {
        mSeen.push_back("S " + Word(inMessage));
    }
    void OnLongError(const uint8_t* inData, uint32_t inLength, uint32_t) override
    {
        mSeen.push_back("LE" + Bytes(inData, inLength));
    }
    void OnShortError(uint32_t inMessage, uint32_t) override
    {
        mSeen.push_back("SE " + Word(inMessage));
    }

    static std::string Word(uint32_t inMessage)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%06X", inMessage);
        return text;
    }
    static std::string Bytes(const uint8_t* inData, uint32_t inLength)
    {
        std::string text;
        char hex[4];
        for (uint32_t i = 0; i < inLength; ++i)
        {
            std::snprintf(hex, sizeof hex, " %02X", inData[i]);
            text += hex;
        }
        return text;
    }

    std::vector<std::string> mSeen;
};
} // namespace Kt
