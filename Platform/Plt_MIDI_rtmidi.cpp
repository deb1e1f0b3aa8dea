/*
 * Lists and opens MIDI ports through RtMidi, with JACK ports listed by the JACK library itself.
 * SelectSystem stores the chosen system in one process-wide atomic, which listing and opening
 * read; until it succeeds, lists are empty and Open fails. An index from a list is passed to Open
 * as RtMidi's port number, so both must follow the same order. Received bytes go from RtMidi's
 * thread straight to the handler, while Send hands bytes to RtMidi under a lock for each port.
 */
#include "Platform/Plt_MIDI.h"

#include <jack/jack.h>
#include <rtmidi/RtMidi.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <type_traits>

namespace
{
std::atomic<RtMidi::Api> sMIDIApi{RtMidi::UNSPECIFIED};

constexpr const char* kInputClient = "Kestro MIDI In";
constexpr const char* kOutputClient = "Kestro MIDI Out";

// Swallows JACK's messages, which the library would otherwise print itself.
void QuietJack(const char*) {}

// The system's warnings are the caller's to report: never written to standard error.
void KeepError(RtMidiError::Type, const std::string& inText, void* inProblem)
{
    // With this callback installed RtMidi no longer throws its errors but reports them here, so
    // callers must look at the text as well as catch exceptions. A later message replaces an
    // earlier one.
    if (inProblem != nullptr)
        *static_cast<std::string*>(inProblem) = inText;
}

bool JackServerAnswers(std::string& outProblem)
{
    // The JACK handlers are process-wide, so they are set once, and before the first client is
    // opened, so that a failed probe stays silent.
    static std::once_flag sQuiet;
    std::call_once(sQuiet,
                   []
                   {
                       jack_set_error_function(&QuietJack);
                       jack_set_info_function(&QuietJack);
                   });
    jack_status_t status{};
    // JackNoStartServer makes this a pure question: without it, opening a client could launch a
    // server.
    jack_client_t* client = jack_client_open(Plt_MIDI::JackClientName("Kestro MIDI probe").c_str(),
                                             JackNoStartServer, &status);
    if (client == nullptr)
    {
        outProblem = "no JACK server answers";
        return false;
    }
    jack_client_close(client);
    return true;
}

std::string ClientName(RtMidi::Api inApi, const char* inBase)
{
    // Only JACK needs the server's name in the client name; ALSA takes the base unchanged.
    return inApi == RtMidi::UNIX_JACK ? Plt_MIDI::JackClientName(inBase) : inBase;
}

// "client:port" (JACK) or "client:port 24:0" (ALSA) to the port's own name.
std::string DeviceName(const std::string& inPortName, RtMidi::Api inApi)
{
    std::string name = inPortName;
    if (inApi == RtMidi::LINUX_ALSA)
    {
        // The last word is dropped only if it holds a colon: "Synth:Synth MIDI 1 24:0" becomes
        // "Synth:Synth MIDI 1", and then "Synth MIDI 1" below. In "Synth:Port A" the last word has
        // no colon, so it stays.
        const size_t numbers = name.rfind(' ');
        if (numbers != std::string::npos && name.find(':', numbers) != std::string::npos)
            name.erase(numbers);
    }
    // Cuts at the first colon, so later colons remain part of the port's name; a name without one
    // is returned whole.
    const size_t colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

// JACK's MIDI ports in the server's order, the order in which RtMidi numbers them: sources for
// the inputs (JackPortIsOutput), sinks for the outputs. Listed through the server directly: an
// RtMidi object whose client cannot be opened (a server slow to answer) leaks its buffers when it
// is asked again.
std::vector<std::string> ListJackPorts(unsigned long inFlags)
{
    std::vector<std::string> names;
    jack_client_t* client = jack_client_open(Plt_MIDI::JackClientName("Kestro MIDI list").c_str(),
                                             JackNoStartServer, nullptr);
    if (client == nullptr)
        return names;
    // The array ends with a null pointer and belongs to the caller, who must release it with
    // jack_free. A null result means no matching port and gives an empty list.
    if (const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, inFlags))
    {
        for (const char** port = ports; *port != nullptr; ++port)
            names.push_back(DeviceName(*port, RtMidi::UNIX_JACK));
        jack_free(ports);
    }
    jack_client_close(client);
    return names;
}

template <class Port> std::vector<std::string> ListPorts(const char* inClient)
{
    // Loaded once, so that a selection made meanwhile cannot mix two systems within one listing.
    const RtMidi::Api api = sMIDIApi.load();
    std::vector<std::string> names;
    if (api == RtMidi::UNSPECIFIED)
        return names;
    // The RtMidi class tells the direction: a port this process reads from is an output in JACK's
    // terms.
    if (api == RtMidi::UNIX_JACK)
        return ListJackPorts(std::is_same_v<Port, RtMidiIn> ? JackPortIsOutput : JackPortIsInput);
    try
    {
        Port port(api, inClient);
        std::string problem;
        // Installed only after construction, so a failing constructor still throws and is caught
        // below.
        port.setErrorCallback(&KeepError, &problem);
        const unsigned int count = port.getPortCount();
        for (unsigned int i = 0; i < count; ++i)
            names.push_back(DeviceName(port.getPortName(i), api));
    }
    catch (const RtMidiError&)
    {
        // A partial list is thrown away rather than returned.
        names.clear();
    }
    return names;
}
} // namespace

bool Plt_MIDI::SelectSystem(EPlt_MIDISystem inSystem, std::string& outProblem)
{
    // Cleared first, so that a failed selection leaves no system chosen, not the former one. Ports
    // already open keep the system they were opened with.
    sMIDIApi = RtMidi::UNSPECIFIED;
    if (inSystem == ePlt_MIDISystem_JACK)
    {
        if (!JackServerAnswers(outProblem))
            return false;
        sMIDIApi = RtMidi::UNIX_JACK;
        return true;
    }
    // Asks for both reading and writing, without opening a sequencer client.
    if (::access("/dev/snd/seq", R_OK | W_OK) != 0)
    {
        outProblem = "the ALSA sequencer (/dev/snd/seq) cannot be opened";
        return false;
    }
    sMIDIApi = RtMidi::LINUX_ALSA;
    return true;
}

std::string Plt_MIDI::JackClientName(const std::string& inBase)
{
    std::string server;
    if (const char* name = std::getenv("JACK_DEFAULT_SERVER");
        name != nullptr && *name != '\0' && std::string_view(name) != "default")
        server = std::string(" ") + name;
    // A name too long is cut in its base: the server's part is what keeps it apart.
    const auto limit = static_cast<size_t>(jack_client_name_size() - 1);
    // With a limit of 20 and the server part " stage" (6), "Kestro MIDI probe" keeps 14 characters
    // and gives "Kestro MIDI pr stage". The min stops the unsigned subtraction from wrapping when
    // the server part alone exceeds the limit; the base is then empty and the resize cuts the
    // server part.
    std::string client = inBase.substr(0, limit - std::min(limit, server.size())) + server;
    client.resize(std::min(client.size(), limit));
    return client;
}

std::vector<std::string> Plt_MIDI::ListInputs()
{
    return ListPorts<RtMidiIn>(kInputClient);
}

std::vector<std::string> Plt_MIDI::ListOutputs()
{
    return ListPorts<RtMidiOut>(kOutputClient);
}

struct Plt_MIDIInput::Port
{
    std::unique_ptr<RtMidiIn> mMidi;
    Handler mHandler;
    std::string mProblem;

    // Runs on RtMidi's thread. The time stamp is ignored and empty messages are dropped, so the
    // handler gets at least one byte. The bytes belong to RtMidi's vector, so a handler that needs
    // them later must copy them.
    static void Received(double, std::vector<unsigned char>* inMessage, void* inPort)
    {
        const auto* port = static_cast<const Port*>(inPort);
        if (inMessage != nullptr && !inMessage->empty())
            port->mHandler(inMessage->data(), inMessage->size());
    }
};

Plt_MIDIInput::Plt_MIDIInput() = default;

Plt_MIDIInput::~Plt_MIDIInput()
{
    Close();
}

bool Plt_MIDIInput::Open(uint32_t inIndex, Handler inHandler, std::string& outProblem)
{
    // The former port is closed first, so a failed Open leaves the input closed rather than on its
    // old device.
    Close();
    const RtMidi::Api api = sMIDIApi.load();
    if (api == RtMidi::UNSPECIFIED)
    {
        outProblem = "no MIDI system is selected";
        return false;
    }
    // Built in a local pointer, so each early return discards the half-open port and mPort stays
    // null. RtMidi keeps the raw address of the object; moving the pointer into mPort later does
    // not change it.
    auto port = std::make_unique<Port>();
    port->mHandler = std::move(inHandler);
    try
    {
        port->mMidi = std::make_unique<RtMidiIn>(api, ClientName(api, kInputClient));
        port->mMidi->setErrorCallback(&KeepError, &port->mProblem);
        // Everything is delivered: the caller filters system-exclusive, timing and sensing.
        port->mMidi->ignoreTypes(false, false, false);
        // Set before the port opens, so that the first messages reach the handler instead of
        // RtMidi's own queue.
        port->mMidi->setCallback(&Port::Received, port.get());
        // The ports may have changed since they were listed, so the index is checked against the
        // present count.
        if (inIndex >= port->mMidi->getPortCount())
        {
            outProblem = "there is no input device " + std::to_string(inIndex);
            return false;
        }
        port->mMidi->openPort(inIndex, "in");
        // A failed openPort may only have called KeepError, so the state is checked even when
        // nothing was thrown.
        if (!port->mMidi->isPortOpen())
        {
            outProblem = port->mProblem.empty() ? "the port did not open" : port->mProblem;
            return false;
        }
    }
    catch (const RtMidiError& inError)
    {
        outProblem = inError.getMessage();
        return false;
    }
    mPort = std::move(port);
    return true;
}

void Plt_MIDIInput::Close()
{
    if (!mPort)
        return;
    // The destructor comes through here too, and an exception leaving it would end the program.
    try
    {
        mPort->mMidi->closePort();
    }
    catch (const RtMidiError&)
    {
    }
    mPort.reset();
}

bool Plt_MIDIInput::IsOpen() const
{
    // Tells that Open succeeded and Close has not been called since; it does not ask the system
    // whether the device is still there.
    return mPort != nullptr;
}

struct Plt_MIDIOutput::Port
{
    std::unique_ptr<RtMidiOut> mMidi;
    std::string mProblem;
    // Guards the sending and mProblem together, so that each Send judges its own message.
    std::mutex mSendLock;
};

Plt_MIDIOutput::Plt_MIDIOutput() = default;

Plt_MIDIOutput::~Plt_MIDIOutput()
{
    Close();
}

bool Plt_MIDIOutput::Open(uint32_t inIndex, std::string& outProblem)
{
    Close();
    const RtMidi::Api api = sMIDIApi.load();
    if (api == RtMidi::UNSPECIFIED)
    {
        outProblem = "no MIDI system is selected";
        return false;
    }
    // As for the input, the port reaches mPort only when fully open, so Send never sees a
    // half-open one.
    auto port = std::make_unique<Port>();
    try
    {
        port->mMidi = std::make_unique<RtMidiOut>(api, ClientName(api, kOutputClient));
        port->mMidi->setErrorCallback(&KeepError, &port->mProblem);
        if (inIndex >= port->mMidi->getPortCount())
        {
            outProblem = "there is no output device " + std::to_string(inIndex);
            return false;
        }
        port->mMidi->openPort(inIndex, "out");
        if (!port->mMidi->isPortOpen())
        {
            outProblem = port->mProblem.empty() ? "the port did not open" : port->mProblem;
            return false;
        }
    }
    catch (const RtMidiError& inError)
    {
        outProblem = inError.getMessage();
        return false;
    }
    mPort = std::move(port);
    return true;
}

bool Plt_MIDIOutput::Send(const uint8_t* inBytes, size_t inLength)
{
    if (!mPort || inLength == 0)
        return false;
    // The event-manager thread and the time-code thread send without a lock of their own.
    std::lock_guard lock(mPort->mSendLock);
    // Text left by opening or by an earlier Send would otherwise make this one look failed.
    mPort->mProblem.clear();
    try
    {
        mPort->mMidi->sendMessage(inBytes, inLength);
    }
    catch (const RtMidiError&)
    {
        return false;
    }
    // RtMidi reports through the callback instead of throwing, so an empty text is the sign of
    // success. A mere warning counts as refusal too.
    return mPort->mProblem.empty();
}

void Plt_MIDIOutput::Close()
{
    if (!mPort)
        return;
    try
    {
        mPort->mMidi->closePort();
    }
    catch (const RtMidiError&)
    {
    }
    mPort.reset();
}

bool Plt_MIDIOutput::IsOpen() const
{
    return mPort != nullptr;
}
