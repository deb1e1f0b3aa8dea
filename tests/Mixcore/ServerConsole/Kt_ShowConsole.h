// A console dressed with random values in every setting a show keeps (the strips, the options, the
// gains, the rack and output routing, the graphic EQs, the events and the snapshots), and the
// console as a client reads it: every property's value bytes and the snapshot block's records.
#pragma once

#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Kt
{
// How big a show the dressing makes.
struct ShowSize
{
    int32_t mStereoChannels = 4;
    int32_t mSnapshots = 6;
    int32_t mEvents = 4;
};

// A console configured as the dressing expects: 48 channels, 8 FX returns, 8 graphic EQs.
void ConfigureShowConsole(DM_ServerConsole& ioConsole, int32_t inChannels = 48);
// Every kept setting random (inSeed), the channels in use the configuration's less one per stereo
// channel, with a blank in the layout.
void DressShow(DM_ServerConsole& ioConsole, uint32_t inSeed, const ShowSize& inSize = {});

// Each property's value (and online copy while a preview runs) as the client link sends them,
// by property number.
using ConsoleValues = std::map<uint32_t, std::vector<uint8_t>>;
ConsoleValues CaptureValues();
// What every load sets whatever the show holds: the requests of the strips (each a message to
// the console, not a setting), the banking update's delay, the current show's name and time, and
// whether the console differs from the last recalled snapshot (a loaded show does not).
std::set<uint32_t> LoadResets(DM_ServerConsole& inConsole);
// The properties but inIgnored whose values differ, each named by where it lies in the console (a
// strip and the byte offset inside it, or the offset in the console object) with both values.
std::vector<std::string> DifferingProperties(const DM_ServerConsole& inConsole,
                                             const ConsoleValues& inBefore,
                                             const ConsoleValues& inAfter,
                                             const std::set<uint32_t>& inIgnored = {});

// The snapshot records byte for byte, the change serial (which every load gives anew) and the
// plug-in settings handles (this process's numbering) zeroed, each entry's settings bytes after
// its record; then each event's stored form.
std::vector<std::vector<uint8_t>> CaptureLists(DM_ServerConsole& ioConsole);
// Where two captures first differ (the entry and the byte); empty when they are the same.
std::string FirstDifference(const std::vector<std::vector<uint8_t>>& inExpected,
                            const std::vector<std::vector<uint8_t>>& inActual);
} // namespace Kt
