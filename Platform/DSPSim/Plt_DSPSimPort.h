// The host port of a simulated DSP, emulated synchronously: the words the host sends are parsed
// as they arrive and applied at once, and every reply is queued for the host before the call that
// asked for it returns. While the program runs and speaks the host-port protocol, a word is one of
// the protocol's commands (the request word answered with the FIFO position, close, image write
// and read, memory read, write and masked update); with the protocol off it is a raw word, which
// the program only logs. A program that does not take its FIFO (stalled, halted, held in reset)
// leaves the words in its 1,024-word FIFO, and further words are lost.
#pragma once

#include <cstdint>

class Plt_DSPSimBlock;
struct Plt_DSPSimDSP;

namespace Plt_DSPSimPort
{
// All under the block's lock.
bool TakesFIFO(const Plt_DSPSimDSP& inDSP);
// The words reach the port; answers how many were lost to a full FIFO.
uint32_t Receive(const Plt_DSPSimBlock& inBlock, uint32_t inDSP, const uint32_t* inWords,
                 uint32_t inCount);
// The program takes what waits in its FIFO, when it takes its FIFO again.
void Drain(const Plt_DSPSimBlock& inBlock, uint32_t inDSP);
// Raises the host command vector; false when the DSP does not run. The program's commands (by the
// card's vector numbering) turn the protocol on (1, and 3 on a reconnect) or off (2), and answer
// the new state with one raw word.
bool HostCommand(const Plt_DSPSimBlock& inBlock, uint32_t inDSP, int32_t inVector);
// Queues a packet (a header and its words) for the host; false when it finds no room.
bool QueueForHost(const Plt_DSPSimBlock& inBlock, uint32_t inDSP, uint32_t inHeader,
                  const uint32_t* inWords, uint32_t inCount);
} // namespace Plt_DSPSimPort
