// The snakes' control links as the DSPs' serial ports (ESSI 0 of nodes 1 and 10) show them to the
// host in X memory: the status register (0xFFFFB7: bit 6 transmit empty, bit 7 receive full), the
// transmit register (0xFFFFBC) and the receive register (0xFFFFB8). A word written to transmit is
// a command (bits 20-23) that the link answers at once, its reply waiting in receive; the set-up
// registers are plain memory. All with the block's lock held.
#pragma once

#include <cstdint>

class Plt_DSPSimBlock;
struct Plt_DSPSimSnakeLink;

namespace Plt_DSPSimSnake
{
inline constexpr uint32_t kStatusRegister = 0xFFFFB7;
inline constexpr uint32_t kReceiveRegister = 0xFFFFB8;
inline constexpr uint32_t kTransmitRegister = 0xFFFFBC;

// The snake a node's serial port serves: 0 (node 1), 1 (node 10), else -1.
int32_t SnakeOfNode(uint32_t inNode);
// A read of one of the registers above on a snake's node: true with its value.
bool Read(const Plt_DSPSimBlock& inBlock, uint32_t inNode, uint32_t inSpace, uint32_t inAddress,
          uint32_t& outValue);
// A write of the transmit register on a snake's node: true when the link took it.
bool Write(const Plt_DSPSimBlock& inBlock, uint32_t inNode, uint32_t inSpace, uint32_t inAddress,
           uint32_t inValue);
// A link as a stage box on the snake has it: locked at both ends, no errors, revisions 1 and 5.
void MakeHealthy(Plt_DSPSimSnakeLink& outLink);
} // namespace Plt_DSPSimSnake
