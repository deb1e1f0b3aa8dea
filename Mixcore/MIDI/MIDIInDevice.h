// One MIDI input device, by its 1-based identifier (identifier n is the system's input n - 1):
// closed, opened, started. While started, what arrives is parsed into messages for the receiver,
// system-exclusive messages in pieces of the buffer size set by AddBuffers.
#pragma once

#include "Mixcore/MIDI/MIDI_InputParser.h"
#include "Mixcore/MIDI/MIDI_ShortMessage.h"
#include "Platform/Plt_MIDI.h"

#include <atomic>
#include <memory>
#include <string>

class MIDIInDevice : public MIDI_ShortMessage
{
public:
    enum EState : int32_t
    {
        eState_Closed = 0,
        OPENED = 1,
        eState_Started = 2,
    };

    explicit MIDIInDevice(midi::CMIDIReceiver* inReceiver);
    ~MIDIInDevice();
    MIDIInDevice(const MIDIInDevice&) = delete;
    MIDIInDevice& operator=(const MIDIInDevice&) = delete;

    bool Open(uint32_t inIdentifier);
    void AddBuffers(uint32_t inCount, uint32_t inSize);
    void Start();
    void Stop();
    void Close();
    bool IsOpen() const { return mState != eState_Closed; }
    bool IsStarted() const { return mState == eState_Started; }
    // The device's name; false when there is no such device.
    static bool GetDevCaps(uint32_t inIdentifier, std::string& outName);

private:
    // On the MIDI system's thread.
    void Received(const uint8_t* inBytes, size_t inLength);

    midi::CMIDIReceiver* mReceiver;
    Plt_MIDIInput mPort;
    MIDI_InputParser mParser;
    std::atomic<int32_t> mState{eState_Closed};
    uint32_t mBufferCount = 0;
    std::unique_ptr<uint8_t[]> mBuffers;
    uint64_t mStartTime = 0;
};
