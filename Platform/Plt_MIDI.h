// The computer's MIDI ports, through the ALSA sequencer or a JACK server (one of them a process,
// chosen before the first port is listed). A device is named by its port's own name: for JACK the
// port's short name (after "client:"), for ALSA the port's name without its client name and its
// " client:port" numbers. Ports are listed in a fixed order, so an index names one device until
// the ports change.
//
// Input arrives on the system's own thread, each event as the bytes the sender wrote (the caller
// parses them); output is sent whole, at once.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum EPlt_MIDISystem : int32_t
{
    ePlt_MIDISystem_ALSA = 0,
    ePlt_MIDISystem_JACK = 1,
};

namespace Plt_MIDI
{
// Chooses the system for the process. False, with the reason in outProblem, when this machine
// cannot offer it (no ALSA sequencer device, no JACK server): the ports then list empty.
COREKIT_API bool SelectSystem(EPlt_MIDISystem inSystem, std::string& outProblem);
// The devices that can be read from and written to, by index.
COREKIT_API std::vector<std::string> ListInputs();
COREKIT_API std::vector<std::string> ListOutputs();
// The name a JACK client of this process opens under: inBase, followed by the server's name when
// JACK_DEFAULT_SERVER names a server other than the default one. jackd2 names a client's socket
// by the client's name and the user alone, so clients of one name opening on two servers at once
// take each other's socket; the server's name keeps them apart. Cut to the length JACK accepts.
COREKIT_API std::string JackClientName(const std::string& inBase);
} // namespace Plt_MIDI

class COREKIT_API Plt_MIDIInput
{
public:
    // The bytes of one received event, on the system's thread.
    using Handler = std::function<void(const uint8_t* inBytes, size_t inLength)>;

    Plt_MIDIInput();
    ~Plt_MIDIInput();
    Plt_MIDIInput(const Plt_MIDIInput&) = delete;
    Plt_MIDIInput& operator=(const Plt_MIDIInput&) = delete;

    // Connects to input device inIndex; false (with the reason) when it cannot.
    bool Open(uint32_t inIndex, Handler inHandler, std::string& outProblem);
    void Close();
    bool IsOpen() const;

private:
    struct Port;
    std::unique_ptr<Port> mPort;
};

class COREKIT_API Plt_MIDIOutput
{
public:
    Plt_MIDIOutput();
    ~Plt_MIDIOutput();
    Plt_MIDIOutput(const Plt_MIDIOutput&) = delete;
    Plt_MIDIOutput& operator=(const Plt_MIDIOutput&) = delete;

    bool Open(uint32_t inIndex, std::string& outProblem);
    // False when the system refused the bytes.
    bool Send(const uint8_t* inBytes, size_t inLength);
    void Close();
    bool IsOpen() const;

private:
    struct Port;
    std::unique_ptr<Port> mPort;
};
