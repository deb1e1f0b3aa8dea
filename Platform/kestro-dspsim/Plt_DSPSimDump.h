// The text that kestro-dspsim dump prints of the simulated cards: the driver, the cards and one
// line per node, then the peripherals, the injected statuses and the bus log; or, for one node,
// its line, what its image and memory hold, and its logs of decoded commands and TDM calls.
#pragma once

#include <cstdint>
#include <string>

class Plt_DSPSimBlock;

struct Plt_DSPSimDumpRequest
{
    int32_t mNode = -1;    // -1: every node, in short
    int32_t mSpace = -1;   // image space 0 or 1
    int64_t mWord = -1;    // -1: every non-zero word of the space
    int32_t mMemory = -1;  // memory space X 0, Y 1, P 2
    int64_t mAddress = -1; // -1: every non-zero word of the space
    uint32_t mCount = 1;
    bool mLog = false; // only the log of decoded commands
    bool mTDM = false; // only the TDM log
};

// The dump; false with the reason in outText when the request names what is not there.
bool Plt_DSPSimDump(const Plt_DSPSimBlock& inBlock, const Plt_DSPSimDumpRequest& inRequest,
                    std::string& outText);
