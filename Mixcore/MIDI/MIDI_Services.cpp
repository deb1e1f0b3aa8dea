/*
 * The console's MIDI input and output are chosen, opened and shared among the registered receivers
 * here. Init selects the MIDI system, then looks for a supported device in each direction.
 * Incoming messages reach the On... methods from the input device's parser and are offered to the
 * receivers in turn, while RespondToEvent later lets each receiver work through what it queued.
 * Outgoing messages take the short or the long path of the output device. The event handler is
 * registered only while there are receivers.
 */
#include "Mixcore/MIDI/MIDI_Services.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/Vocabulary/DM_MIDIMsg.h"
#include "Platform/Plt_Thread.h"

#include <map>

MIDI_Services gMIDI_Services;

namespace
{
constexpr uint8_t kActiveSensing = 0xFE;

std::string ReadSystemPreference()
{
    Cmn_String value;
    if (!Cmn_Preferences::Registry.Read("MIDI System", value))
        return {};
    return value.c_str();
}

// The devices by name, each to its identifier (a later device of the same name wins).
template <class Device>
std::map<std::string, uint32_t> ListDevices(const char* inHeading, const char* inValidating)
{
    std::map<std::string, uint32_t> devices;
    // The number of devices is not known beforehand: identifiers are tried from 1 until GetDevCaps
    // refuses one.
    for (uint32_t identifier = 1;; ++identifier)
    {
        std::string name;
        if (!Device::GetDevCaps(identifier, name))
            break;
        devices[name] = identifier;
    }
    // This counts distinct names, so two devices with the same name are reported as one.
    Cmn_Trace(inHeading, static_cast<int32_t>(devices.size()));
    for (const auto& device : devices)
        Cmn_Trace("%s\n", device.first.c_str());
    Cmn_Trace("%s", inValidating);
    return devices;
}
} // namespace

// The order is the preference: the first row whose name is present wins. Input and output are
// searched separately, so the two devices chosen may come from different rows.
const MIDI_Services::SupportedDevice MIDI_Services::kSupportedDevices[5] = {
    {"MIDISPORT Uno In", "MIDISPORT Uno Out"},    {"USB Uno MIDI  In", "USB Uno MIDI  Out"},
    {"UM-1G", "M-Audio 2x2 Anniv Out A"},         {"M-Audio 2x2 Anniv In A", "UM-1G"},
    {"1:EDIROL UM-1 MIDI", "1:EDIROL UM-1 MIDI"},
};

// Supplies the real pause and the stored preference; the other constructor takes replacements for
// both.
MIDI_Services::MIDI_Services()
    : MIDI_Services(Environment{[](uint32_t inMilliseconds) { Plt_Sleep(inMilliseconds); },
                                &ReadSystemPreference})
{
}

MIDI_Services::MIDI_Services(Environment inEnvironment) : mEnvironment(std::move(inEnvironment)) {}

MIDI_Services::~MIDI_Services()
{
    if (mRegistered && gIF_EventManager != nullptr)
        gIF_EventManager->UnregisterHandler(this);
    // The input is destroyed first, which closes its port, because it delivers into this object
    // and through it to the receivers.
    mMidiIn.reset();
    mMidiOut.reset();
}

bool MIDI_Services::SelectSystem()
{
    // Anything other than exactly "JACK", a missing preference included, selects ALSA.
    const bool jack = mEnvironment.mSystemPreference() == "JACK";
    std::string problem;
    if (!Plt_MIDI::SelectSystem(jack ? ePlt_MIDISystem_JACK : ePlt_MIDISystem_ALSA, problem))
    {
        Cmn_Trace("MIDI: %s: the console runs without MIDI.\n", problem.c_str());
        return false;
    }
    Cmn_Trace("MIDI system: %s\n", jack ? "JACK" : "ALSA");
    return true;
}

bool MIDI_Services::Init()
{
    if (!SelectSystem())
        return false;
    OpenInput();
    OpenOutput();
    // True only with both directions open. After false one of them may still work: with just an
    // output found, messages can be sent.
    return mMidiIn && mMidiOut;
}

void MIDI_Services::OpenInput()
{
    // Each pass lists the devices anew, so one that is plugged in during the pauses is found. The
    // loop ends once an input is open, and does nothing if there already was one.
    for (int32_t attempt = 0; attempt < kAttempts && !mMidiIn; ++attempt)
    {
        const std::map<std::string, uint32_t> devices = ListDevices<MIDIInDevice>(
            "MIDI In Devices found: %d\n", "Validating MIDI input devices.\n");
        const uint32_t* identifier = nullptr;
        const char* chosen = nullptr;
        for (const SupportedDevice& supported : kSupportedDevices)
        {
            Cmn_Trace("Checking for %s\n", supported.mInput);
            if (const auto found = devices.find(supported.mInput); found != devices.end())
            {
                // Points into the map of this pass, which lives until the device has been opened.
                identifier = &found->second;
                chosen = supported.mInput;
                break;
            }
        }
        if (identifier == nullptr)
        {
            Cmn_Trace("Couldn't find any supported Input MIDI device!\n");
            // Only a search without a result waits; a device that was found but did not open is
            // tried again at once.
            mEnvironment.mSleep(kRetryPause);
            continue;
        }
        Cmn_Trace("Using '%s' as MIDI input device.\n", chosen);
        mMidiIn = std::make_unique<MIDIInDevice>(this);
        if (!mMidiIn->Open(*identifier))
        {
            Cmn_Assert::FailedVerify("mMidiIn->Open(dev->second)", __FILE__, __LINE__);
            // The loop takes a set pointer as success, so a device that failed to open must be
            // dropped before the next pass.
            mMidiIn.reset();
            continue;
        }
        // AddBuffers requires a device that is opened but not started, so it comes before Start.
        // The size makes the parser deliver system-exclusive data in pieces of at most 128 bytes.
        mMidiIn->AddBuffers(16, 128);
        mMidiIn->Start();
    }
}

void MIDI_Services::OpenOutput()
{
    // The same search as for the input, over the output names and with its own count of attempts.
    for (int32_t attempt = 0; attempt < kAttempts && !mMidiOut; ++attempt)
    {
        const std::map<std::string, uint32_t> devices = ListDevices<MIDIOutDevice>(
            "MIDI Out Devices found: %d\n", "Validating MIDI output devices.\n");
        const uint32_t* identifier = nullptr;
        const char* chosen = nullptr;
        for (const SupportedDevice& supported : kSupportedDevices)
        {
            Cmn_Trace("Checking for %s\n", supported.mOutput);
            if (const auto found = devices.find(supported.mOutput); found != devices.end())
            {
                identifier = &found->second;
                chosen = supported.mOutput;
                break;
            }
        }
        if (identifier == nullptr)
        {
            Cmn_Trace("Couldn't find any supported Ouput MIDI device!\n");
            mEnvironment.mSleep(kRetryPause);
            continue;
        }
        Cmn_Trace("Using '%s' as MIDI output device.\n", chosen);
        mMidiOut = std::make_unique<MIDIOutDevice>();
        if (!mMidiOut->Open(*identifier))
        {
            Cmn_Assert::FailedVerify("mMidiOut->Open(dev->second)", __FILE__, __LINE__);
            mMidiOut.reset();
            continue;
        }
        // A single buffer of 16 bytes: a longer message is refused by SendLongMsg.
        mMidiOut->AddBuffers(1, 16);
    }
}

bool MIDI_Services::AddReceiver(MIDI_Data_Receiver* inReceiver)
{
    // The limit leaves room for kMaxReceivers - 1 receivers, not kMaxReceivers.
    if (inReceiver == nullptr || mReceiversCount >= kMaxReceivers - 1)
    {
        Cmn_Assert::FailedVerify("inReceiver && mReceiversCount < kMaxReceivers - 1", __FILE__,
                                 __LINE__);
        return false;
    }
    // The first receiver brings the registration and removing the last one ends it. The result is
    // kept so that only a registration that succeeded is undone.
    if (mReceiversCount == 0 && gIF_EventManager != nullptr)
        mRegistered = gIF_EventManager->RegisterHandler(this);
    // The order of adding is the order of asking, so an earlier receiver can keep a message from
    // the later ones.
    mReceivers[mReceiversCount++] = inReceiver;
    return true;
}

bool MIDI_Services::RemoveReceiver(MIDI_Data_Receiver* inReceiver)
{
    // Searched from the end: a receiver that was added twice loses its later place and keeps the
    // earlier one.
    for (int32_t i = mReceiversCount - 1; i >= 0; --i)
    {
        if (mReceivers[i] != inReceiver)
            continue;
        // The rest move down one place and keep their order: removing B from A, B, C leaves A, C.
        for (int32_t j = i; j + 1 < mReceiversCount; ++j)
            mReceivers[j] = mReceivers[j + 1];
        mReceivers[--mReceiversCount] = nullptr;
        if (mReceiversCount == 0 && mRegistered && gIF_EventManager != nullptr)
        {
            gIF_EventManager->UnregisterHandler(this);
            mRegistered = false;
        }
        return true;
    }
    return false;
}

bool MIDI_Services::SendShortMsg(uint32_t inMessage)
{
    if (!mMidiOut)
        return false;
    // The device reports its own failures, so the true below says that an output exists, not that
    // the message went out.
    mMidiOut->SendShortMsg(inMessage);
    return true;
}

bool MIDI_Services::SendLongMsg(const uint8_t* inData, uint32_t inLength)
{
    if (!mMidiOut)
        return false;
    mMidiOut->SendLongMsg(inData, inLength);
    return true;
}

bool MIDI_Services::Send(const DM_MIDIMsg& inMessage)
{
    // The short form is tried first. What does not fit it is sent as system-exclusive bytes, and a
    // message that yields no bytes gives false without sending.
    uint32_t word = 0;
    if (inMessage.ToShortMessage(word))
        return SendShortMsg(word);
    uint8_t bytes[cMaxMIDISysExBytes];
    const int32_t count = inMessage.GetSysExBytes(bytes);
    return count > 0 && SendLongMsg(bytes, static_cast<uint32_t>(count));
}

void MIDI_Services::Stop()
{
    // The handler goes before the devices close. The receivers stay in the list and the closed
    // devices stay allocated.
    if (mReceiversCount > 0 && mRegistered && gIF_EventManager != nullptr)
    {
        gIF_EventManager->UnregisterHandler(this);
        mRegistered = false;
    }
    if (mMidiIn)
        mMidiIn->Close();
    if (mMidiOut)
        mMidiOut->Close();
}

void MIDI_Services::RespondToEvent()
{
    // The event does not tell which receiver queued something, so all of them are asked; one with
    // an empty queue must simply return.
    for (int32_t i = 0; i < mReceiversCount; ++i)
        mReceivers[i]->ProcessData();
}

// Offers a message to the receivers in order and stops at the first that answers true.
template <class Call> void MIDI_Services::FanOut(Call inCall)
{
    for (int32_t i = 0; i < mReceiversCount; ++i)
        if (inCall(*mReceivers[i]))
            return;
}

void MIDI_Services::OnLongData(const uint8_t* inData, uint32_t inLength, uint32_t inTime)
{
    FanOut([&](MIDI_Data_Receiver& inReceiver)
           { return inReceiver.OnLongData(inData, inLength, inTime); });
}

void MIDI_Services::OnShortData(uint32_t inMessage, uint32_t inTime)
{
    // The status is in the low byte. Active sensing is repeated all the time by devices that use
    // it, so it is dropped before it can fill a receiver's queue.
    if ((inMessage & 0xFF) == kActiveSensing)
        return;
    FanOut([&](MIDI_Data_Receiver& inReceiver)
           { return inReceiver.OnShortData(inMessage, inTime); });
}

void MIDI_Services::OnLongError(const uint8_t* inData, uint32_t inLength, uint32_t inTime)
{
    FanOut([&](MIDI_Data_Receiver& inReceiver)
           { return inReceiver.OnLongError(inData, inLength, inTime); });
}

void MIDI_Services::OnShortError(uint32_t inMessage, uint32_t inTime)
{
    FanOut([&](MIDI_Data_Receiver& inReceiver)
           { return inReceiver.OnShortError(inMessage, inTime); });
}
