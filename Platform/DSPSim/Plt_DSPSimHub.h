// The stage hubs' configuration PROMs (hub A behind the DSP of node 1, hub B behind node 10) as
// port C of the DSP shows them: a logic device on the hub takes the bits clocked out on port C's
// data register (bit 3 clock, bit 5 data, bit 2 low during a transfer), starting with 0xD5, and
// turns each 4-bit code into the PROM's serial pins (bit 0 clock, bit 1 data in, bit 2 deselect);
// bit 4 of the data register reads the PROM's data out. The PROM answers its identity (16), reads,
// write enable, page programs, bulk erase and status (busy for two reads after a program or an
// erase). All with the block's lock held.
#pragma once

#include <cstdint>

class Plt_DSPSimBlock;
struct Plt_DSPSimHubProm;

namespace Plt_DSPSimHub
{
inline constexpr uint32_t kPortCData = 0xFFFFBD;

// The hub whose PROM a node's port C reaches: 0 (node 1), 1 (node 10), else -1.
int32_t HubOfNode(uint32_t inNode);
// A write of port C's data register on a hub's node: the logic device sees it.
void Write(const Plt_DSPSimBlock& inBlock, uint32_t inNode, uint32_t inSpace, uint32_t inAddress,
           uint32_t inValue);
// A read of port C's data register on a hub's node: the PROM's data bit in bit 4 of inValue.
uint32_t Read(const Plt_DSPSimBlock& inBlock, uint32_t inNode, uint32_t inSpace, uint32_t inAddress,
              uint32_t inValue);
// A PROM as a hub has it: present and erased.
void MakePresent(Plt_DSPSimHubProm& outProm);
} // namespace Plt_DSPSimHub
