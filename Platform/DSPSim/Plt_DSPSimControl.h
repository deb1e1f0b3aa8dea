// What kestro-dspsim does to the simulated cards from outside: faults and values injected into a
// DSP or into the library's answers, and a reset of all cards. Each operation takes the block's
// lock and answers an empty text, or what is wrong.
#pragma once

#include "Platform/DSPSim/Plt_DSPSimCalls.h"

#include <cstdint>
#include <string>
#include <vector>

class Plt_DSPSimBlock;

namespace Plt_DSPSimControl
{
// The DSP stops taking its FIFO (the words wait, its position is not reported) until released;
// on release it takes what waits.
std::string Stall(const Plt_DSPSimBlock& inBlock, int32_t inNode, bool inOn);
// The DSP's next inCount data replies are lost.
std::string DropReplies(const Plt_DSPSimBlock& inBlock, int32_t inNode, uint32_t inCount);
// Asserts or releases reset pin 1 or 2: a DSP held in reset does not run.
std::string ResetPin(const Plt_DSPSimBlock& inBlock, int32_t inNode, int32_t inPin, bool inOn);
// The program writes meter values into its parameter image from inWord on.
std::string Meter(const Plt_DSPSimBlock& inBlock, int32_t inNode, uint32_t inSpace, uint32_t inWord,
                  const std::vector<uint32_t>& inValues);
// Words of the DSP's memory (space X, Y or P) change from inAddress on, as a fault that damages
// what the DSP keeps there (its copy of the parameter image in X memory, for one).
std::string Memory(const Plt_DSPSimBlock& inBlock, int32_t inNode, uint32_t inSpace,
                   uint32_t inAddress, const std::vector<uint32_t>& inValues);
// The program sends the host a control-surface frame of 16-bit values on a receive tag, in
// packets of at most 63 words: the first starts with the frame position 0 and an unused word.
std::string Frame(const Plt_DSPSimBlock& inBlock, int32_t inNode, uint32_t inTag,
                  uint32_t inIdentifier, const std::vector<uint32_t>& inValues);
// The next inCount calls (0: every call until cleared) at the node (-1: any) answer inStatus.
std::string Status(const Plt_DSPSimBlock& inBlock, EPlt_DSPSimCall inCall, int16_t inStatus,
                   int32_t inNode, uint32_t inCount);
void ClearStatuses(const Plt_DSPSimBlock& inBlock);
// What a snake's control link (0: A, 1: B) answers from now on: "present" (a healthy link) or
// "absent" (no answer), "status" (the three status words), "errors" (front-of-house and stage
// counts, bit 17 wrapped) or "revisions" (front-of-house and stage, PCB << 8 | FPGA).
std::string Snake(const Plt_DSPSimBlock& inBlock, int32_t inSnake, const std::string& inWhat,
                  const std::vector<uint32_t>& inValues);
// What a stage hub's configuration PROM (0: A, 1: B) is from now on: "present" (erased),
// "absent" (port C plain memory) or "flip" ADDRESS (that byte programs with bit 0 wrong).
std::string HubProm(const Plt_DSPSimBlock& inBlock, int32_t inHub, const std::string& inWhat,
                    const std::vector<uint32_t>& inValues);
// The PROM's state as one line, and its bytes.
std::string DescribeHubProm(const Plt_DSPSimBlock& inBlock, int32_t inHub,
                            std::vector<uint8_t>* outBytes);
// The cards' sample clock runs at inMilliHz (thousandths of a hertz) from now on.
std::string SampleRate(const Plt_DSPSimBlock& inBlock, uint32_t inMilliHz);
// Sets the driver's fault flag 0-2, or (with -1) its unclean-stop flag.
std::string DriverFlag(const Plt_DSPSimBlock& inBlock, int32_t inFlag, uint8_t inValue);
// The cards as just made: every DSP halted and free, the bus topology not known.
void Reset(const Plt_DSPSimBlock& inBlock);
} // namespace Plt_DSPSimControl
