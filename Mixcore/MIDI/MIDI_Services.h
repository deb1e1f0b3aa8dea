// The data model's one door to MIDI (gMIDI_Services): at start-up it chooses a supported MIDI
// interface for input and one for output by name, opens them, hands every incoming message to its
// receivers on the MIDI system's thread (active sensing never reaches one; the first receiver
// that consumes a message ends its round) and then, through its event, lets the event-manager
// thread have each receiver process what it queued. It sends the short and long messages the data
// model asks for. The MIDI system (ALSA by default, JACK when the preference "MIDI System" says
// "JACK") is chosen once; a machine that offers neither runs without MIDI, said once in the run
// log.
#pragma once

#include "IPC/IPC_Event.h"
#include "LSCmn/Cmn_EventManager.h"
#include "Mixcore/MIDI/MIDIInDevice.h"
#include "Mixcore/MIDI/MIDIOutDevice.h"
#include "Mixcore/MIDI/MIDI_Data_Receiver.h"
#include "Mixcore/MIDI/MIDI_Receiver.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DM_MIDIMsg;

class MIDI_Services : public IF_EventHandler, public midi::CMIDIReceiver
{
public:
    static constexpr int32_t kMaxReceivers = 4;
    static constexpr int32_t kAttempts = 5;
    static constexpr uint32_t kRetryPause = 500;

    // The interfaces taken, in their order: the input name and the output name of each.
    struct SupportedDevice
    {
        const char* mInput;
        const char* mOutput;
    };
    static const SupportedDevice kSupportedDevices[5];

    // How the services wait between attempts and read the preference; tests put their own.
    struct Environment
    {
        std::function<void(uint32_t)> mSleep;
        std::function<std::string()> mSystemPreference;
    };

    MIDI_Services();
    explicit MIDI_Services(Environment inEnvironment);
    ~MIDI_Services() override;
    MIDI_Services(const MIDI_Services&) = delete;
    MIDI_Services& operator=(const MIDI_Services&) = delete;

    bool Init();
    bool AddReceiver(MIDI_Data_Receiver* inReceiver);
    bool RemoveReceiver(MIDI_Data_Receiver* inReceiver);
    // True when an output device exists (the message is sent when it is open).
    bool SendShortMsg(uint32_t inMessage);
    bool SendLongMsg(const uint8_t* inData, uint32_t inLength);
    // A console message: channel kinds as short messages, MMC kinds as system-exclusive ones.
    bool Send(const DM_MIDIMsg& inMessage);
    void Stop();
    // Sets the services' event: the event-manager thread then calls every ProcessData.
    void Signal() { mEvent.SetEvent(); }

    Plt_Waitable GetEventToWaitOn() override { return mEvent.GetHandle(); }
    void RespondToEvent() override;

    void OnLongData(const uint8_t* inData, uint32_t inLength, uint32_t inTime) override;
    void OnShortData(uint32_t inMessage, uint32_t inTime) override;
    void OnLongError(const uint8_t* inData, uint32_t inLength, uint32_t inTime) override;
    void OnShortError(uint32_t inMessage, uint32_t inTime) override;

    int32_t GetReceiversCount() const { return mReceiversCount; }

private:
    bool SelectSystem();
    void OpenInput();
    void OpenOutput();
    template <class Call> void FanOut(Call inCall);

    Environment mEnvironment;
    std::unique_ptr<MIDIInDevice> mMidiIn;
    std::unique_ptr<MIDIOutDevice> mMidiOut;
    IPC_Event mEvent{nullptr, false, false};
    MIDI_Data_Receiver* mReceivers[kMaxReceivers] = {};
    int32_t mReceiversCount = 0;
    bool mRegistered = false;
};

extern MIDI_Services gMIDI_Services;
