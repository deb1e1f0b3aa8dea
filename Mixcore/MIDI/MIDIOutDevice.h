// One MIDI output device, by its 1-based identifier: closed or opened. Short messages go out as
// their status needs (one to three bytes); a long message is copied into one of the buffers that
// AddBuffers made, taken from the stock and given back when the system has sent it, so that a
// long message waits until the one before it is out.
#pragma once

#include "Mixcore/MIDI/MIDI_ShortMessage.h"
#include "Mixcore/MIDI/TBufferStock.h"
#include "Platform/Plt_MIDI.h"

#include <atomic>
#include <memory>
#include <string>

class MIDIOutDevice : public MIDI_ShortMessage
{
public:
    enum EState : int32_t
    {
        eState_Closed = 0,
        OPENED = 1,
    };

    MIDIOutDevice() = default;
    ~MIDIOutDevice();
    MIDIOutDevice(const MIDIOutDevice&) = delete;
    MIDIOutDevice& operator=(const MIDIOutDevice&) = delete;

    bool Open(uint32_t inIdentifier);
    void AddBuffers(uint32_t inCount, uint32_t inSize);
    void SendShortMsg(uint32_t inMessage);
    void SendLongMsg(const uint8_t* inData, uint32_t inLength);
    void Close();
    bool IsOpen() const { return mState == OPENED; }
    static bool GetDevCaps(uint32_t inIdentifier, std::string& outName);

private:
    // The system is done with buffer inIndex.
    void Done(int32_t inIndex);

    Plt_MIDIOutput mPort;
    std::atomic<int32_t> mState{eState_Closed};
    std::unique_ptr<uint8_t[]> mBuffers;
    TBufferStock mAvailableBuffers;
    int32_t mBufferCount = 0;
    uint32_t mBufferSize = 0;
};
