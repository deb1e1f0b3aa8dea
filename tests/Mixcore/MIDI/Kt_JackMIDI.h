// A JACK server of the test's own (the dummy driver needs no sound card), under a name no other
// test uses, and a MIDI interface played by the test: a client whose ports bear the names of the
// first supported interface, "MIDISPORT Uno In" (what the console reads) and "MIDISPORT Uno Out"
// (what it writes to).
#pragma once

#include "Platform/Plt_MIDI.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_ScopedEnv.h"
#include "tests/Support/Kt_TestEnv.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <jack/jack.h>
#include <rtmidi/RtMidi.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Kt
{
class JackServer
{
public:
    JackServer()
        : mName("kt-" + std::to_string(::getpid()) + "-" + std::to_string(sCount++)),
          mServerEnv("JACK_DEFAULT_SERVER", mName.c_str()), mNoStart("JACK_NO_START_SERVER", "1")
    {
        // Periods of 256 frames (5.3 ms); the server's complaints go to a file of the test home.
        // Synchronous: each cycle waits until every client has run it. A server that does not wait
        // starts the next cycle over a client that is late (a process left without a processor
        // for a period), and the sender then clears its port before the late receiver has read
        // it: the one event a test sends is lost, and its wait for what that event does fails.
        // The dummy driver keeps no hardware's time, so a longer cycle costs nothing. The server
        // waits ten client time-outs (here 20 s) for a cycle: as long for a client that ended
        // without closing (killed), so that a test which kills one still ends within its bound.
        mServer = std::make_unique<Child>(
            "/usr/bin/jackd",
            std::vector<std::string>{"--no-realtime", "--sync", "-n", mName, "-t", "2000", "-d",
                                     "dummy", "-r", "48000", "-p", "256"},
            HomeFolder() + "/" + mName + ".log");
        jack_set_error_function([](const char*) {});
        jack_set_info_function([](const char*) {});
        mUp = WaitUntil(
            []
            {
                jack_client_t* client = jack_client_open(
                    Plt_MIDI::JackClientName("kt probe").c_str(), JackNoStartServer, nullptr);
                if (client == nullptr)
                    return false;
                jack_client_close(client);
                return true;
            },
            30000);
    }
    // A server that is told to end takes its name out of the registry of servers (one that is
    // killed leaves it there, and the registry holds few).
    ~JackServer()
    {
        mServer->Kill(SIGTERM);
        mServer->Wait();
    }
    bool IsUp() const { return mUp; }
    const std::string& Name() const { return mName; }

private:
    static inline std::atomic<int> sCount{0};
    std::string mName;
    ScopedEnv mServerEnv;
    ScopedEnv mNoStart;
    std::unique_ptr<Child> mServer;
    bool mUp = false;
};

// Connects the first MIDI output port whose client's name begins with inClientPrefix to the port
// inTo, through a client of the test's own (jack_lsp and jack_connect open under fixed names, which
// meet those of another test's runs on the socket that jackd2 names by the client alone).
inline bool ConnectMIDIOutput(const std::string& inClientPrefix, const std::string& inTo)
{
    jack_client_t* client =
        jack_client_open(Plt_MIDI::JackClientName("kt patch").c_str(), JackNoStartServer, nullptr);
    if (client == nullptr)
        return false;
    bool connected = false;
    if (const char** ports =
            jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput))
    {
        for (const char** port = ports; *port != nullptr && !connected; ++port)
            if (std::string(*port).rfind(inClientPrefix, 0) == 0)
                connected = jack_connect(client, *port, inTo.c_str()) == 0;
        jack_free(ports);
    }
    jack_client_close(client);
    return connected;
}

// The interface the console talks to: what the test sends comes out of its "In" port, what the
// console sends arrives at its "Out" port, each message with the time it arrived.
class JackInterface
{
public:
    struct Received
    {
        std::chrono::steady_clock::time_point mTime;
        std::vector<unsigned char> mBytes;
    };

    JackInterface()
        : mOut(RtMidi::UNIX_JACK, Plt_MIDI::JackClientName("kt interface out")),
          mIn(RtMidi::UNIX_JACK, Plt_MIDI::JackClientName("kt interface in"))
    {
        mOut.openVirtualPort("MIDISPORT Uno In");
        mIn.ignoreTypes(false, false, false);
        mIn.setCallback(&JackInterface::Arrived, this);
        mIn.openVirtualPort("MIDISPORT Uno Out");
    }
    void Send(std::vector<unsigned char> inBytes) { mOut.sendMessage(&inBytes); }
    std::vector<Received> Take()
    {
        std::lock_guard lock(mLock);
        return mReceived;
    }
    size_t Count()
    {
        std::lock_guard lock(mLock);
        return mReceived.size();
    }

private:
    static void Arrived(double, std::vector<unsigned char>* inMessage, void* inSelf)
    {
        auto* self = static_cast<JackInterface*>(inSelf);
        std::lock_guard lock(self->mLock);
        self->mReceived.push_back({std::chrono::steady_clock::now(), *inMessage});
    }

    RtMidiOut mOut;
    RtMidiIn mIn;
    std::mutex mLock;
    std::vector<Received> mReceived;
};
} // namespace Kt
