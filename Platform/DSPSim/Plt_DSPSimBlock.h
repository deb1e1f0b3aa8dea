// The persistent block of the simulated cards (Plt_DSPSimState.h): making it from a configuration,
// mapping it, its robust lock, and the services that every part of the simulation shares (logs,
// injected statuses, owners, resets, the wake-up of readers that wait for words).
#pragma once

#include "Platform/DSPSim/Plt_DSPSimCalls.h"
#include "Platform/DSPSim/Plt_DSPSimState.h"
#include "Platform/Plt_DeviceBlock.h"

#include <initializer_list>
#include <string>

struct Plt_DSPSimConfig;

class Plt_DSPSimBlock
{
public:
    // The block's name in the runtime namespace.
    static constexpr const char* kName = "Kestro DSP Cards";

    enum EOpen
    {
        eOpen_Ok,
        eOpen_Missing, // no cards: kestro-dspsim init makes them
        eOpen_Version, // made by a build with another layout
        eOpen_Error,   // errno tells why
    };

    // Makes the cards of the configuration, in place of any cards made before, and leaves this
    // object without a mapping. False with the reason in outError (EBUSY: a program uses them).
    static bool Create(const Plt_DSPSimConfig& inConfig, std::string& outError);
    // Removes the cards; false when there were none.
    static bool Remove();

    EOpen Open();
    bool IsOpen() const { return mBlock.IsOpen(); }
    // True when the cards are those of the configuration (its name, its cards and the kinds of
    // its peripherals) and a DSP of theirs still runs the program of a process that has ended: the
    // cards of a run that was killed, whose DSPs a reconnect takes over.
    bool HoldsKilledRunOf(const Plt_DSPSimConfig& inConfig) const;

    Plt_DSPSimHeader& Header() const { return *reinterpret_cast<Plt_DSPSimHeader*>(mBlock.View()); }
    uint32_t DSPCount() const { return Header().mDSPCount; }
    Plt_DSPSimDSP& DSP(uint32_t inIndex) const;
    // The memory pool: an open-addressing table of pages (a power of two of slots) and the pages.
    Plt_DSPSimPageSlot* Slots() const;
    uint32_t SlotCount() const { return Header().mPoolPages * 2; }
    uint32_t* Page(uint32_t inPage) const;

    // The lock for a scope. A holder that ended while holding it left the state as it was
    // between two of its steps; the next holder takes the lock over and logs it.
    class Lock
    {
    public:
        explicit Lock(const Plt_DSPSimBlock& inBlock);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        const Plt_DSPSimBlock& mBlock;
    };

    // The rest runs under the lock.
    void Log(Plt_DSPSimDSP& ioDSP, EPlt_DSPSimEvent inEvent,
             std::initializer_list<int32_t> inArgs = {}) const;
    // A TDM call in the log of the node's DSP, or in the bus log without one.
    void LogCall(Plt_DSPSimDSP* ioDSP, EPlt_DSPSimCall inCall, QelStatus inStatus,
                 std::initializer_list<int32_t> inArgs = {}) const;
    // True when an injected status answers this call at this node (-1: none), counting it down.
    bool Injected(EPlt_DSPSimCall inCall, int32_t inNode, QelStatus& outStatus) const;
    // Halts the DSP (no shell, no program, empty port, zeroed memory and images) or, with the
    // standard shell, leaves it running that.
    void ResetDSP(uint32_t inIndex, EPlt_DSPSimShell inShell, int32_t inCause) const;
    // Resets every DSP the same way and frees them all.
    void ResetAll(EPlt_DSPSimShell inShell, int32_t inCause) const;

    // Without the lock: readers that wait for a word of a host queue, and their wake-up.
    uint32_t WordSequence() const;
    void WordsQueued() const;
    // Waits until WordsQueued is called after inSequence was read, or until the monotonic
    // deadline in nanoseconds (UINT64_MAX: none) passes; false when it passed.
    bool WaitForWords(uint32_t inSequence, uint64_t inDeadline) const;

    static Plt_DSPSimOwner CurrentProcess();
    static bool IsAlive(const Plt_DSPSimOwner& inOwner);
    static uint64_t Now(); // nanoseconds since 1970, for the logs
    // The sample counter of the cards' clock now (24 bits); with the lock held.
    uint32_t SampleCounter() const;
    // Runs the cards' clock at inMilliHz from now on, its counter going on from where it stands.
    void SetSampleRate(uint32_t inMilliHz) const;

private:
    Plt_DeviceBlock mBlock;
};
