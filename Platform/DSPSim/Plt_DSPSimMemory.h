// The sparse 24-bit memory of the simulated DSPs: X, Y and P spaces of 2^24 words each, kept in
// pages of 256 words that are taken from the block's pool on their first non-zero write. A word
// never written reads as 0.
#pragma once

#include <cstdint>
#include <vector>

class Plt_DSPSimBlock;

enum EPlt_DSPSimSpace : uint32_t
{
    ePlt_DSPSimSpace_X,
    ePlt_DSPSimSpace_Y,
    ePlt_DSPSimSpace_P,
};

namespace Plt_DSPSimMemory
{
// Under the block's lock; the address and the value are taken modulo 2^24.
uint32_t Read(const Plt_DSPSimBlock& inBlock, uint32_t inDSP, uint32_t inSpace, uint32_t inAddress);
// False when the pool is exhausted (the word keeps its value).
bool Write(const Plt_DSPSimBlock& inBlock, uint32_t inDSP, uint32_t inSpace, uint32_t inAddress,
           uint32_t inValue);
// Zeroes the DSP's memory; its pages stay its own.
void Clear(const Plt_DSPSimBlock& inBlock, uint32_t inDSP);
// Gives every page back to the pool.
void ClearAll(const Plt_DSPSimBlock& inBlock);

struct Word
{
    uint32_t mSpace;
    uint32_t mAddress;
    uint32_t mValue;
};
// The non-zero words of the DSP, by space and address.
std::vector<Word> NonZero(const Plt_DSPSimBlock& inBlock, uint32_t inDSP);
} // namespace Plt_DSPSimMemory
