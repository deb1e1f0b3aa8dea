/*
 * Maps each page key (DSP, space, page number) to a page of the block's pool through a hash table
 * with linear probing that lies in the block itself. Read and Write find their slot by the same
 * PageKey and FindSlot, and NonZero takes the keys apart again to list a DSP's words. Slots are
 * not freed one by one, since a gap would break the probe chains: Clear zeroes page contents, and
 * ClearAll empties the table and the pool count together.
 */
#include "Platform/DSPSim/Plt_DSPSimMemory.h"

#include "Platform/DSPSim/Plt_DSPSimBlock.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t kMemoryWordMask = 0xFFFFFF;
constexpr uint32_t kPageShift = 8; // 256 words a page

// Never 0, which marks a free slot.
uint64_t PageKey(uint32_t inDSP, uint32_t inSpace, uint32_t inAddress)
{
    // For example DSP 0, space 1 and address 0x1234 give 0x10100000012: DSP + 1 from bit 40 up,
    // the space from bit 32, page 0x12 at the bottom.
    return (uint64_t(inDSP + 1) << 40) | (uint64_t(inSpace) << 32) |
           ((inAddress & kMemoryWordMask) >> kPageShift);
}

// The slot that holds the key, or the free slot where it belongs (the table is never full: it
// has twice as many slots as the pool has pages).
Plt_DSPSimPageSlot& FindSlot(const Plt_DSPSimBlock& inBlock, uint64_t inKey)
{
    Plt_DSPSimPageSlot* slots = inBlock.Slots();
    const uint32_t mask = inBlock.SlotCount() - 1;
    // The mask stands in for a modulo, so the slot count must be a power of two.
    uint32_t at = static_cast<uint32_t>((inKey * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (slots[at].mKey != 0 && slots[at].mKey != inKey)
        at = (at + 1) & mask;
    return slots[at];
}
} // namespace

uint32_t Plt_DSPSimMemory::Read(const Plt_DSPSimBlock& inBlock, uint32_t inDSP, uint32_t inSpace,
                                uint32_t inAddress)
{
    const Plt_DSPSimPageSlot& slot = FindSlot(inBlock, PageKey(inDSP, inSpace, inAddress));
    if (slot.mKey == 0)
        return 0;
    return inBlock.Page(slot.mPage)[inAddress & (Plt_DSPSim::kPageWords - 1)];
}

bool Plt_DSPSimMemory::Write(const Plt_DSPSimBlock& inBlock, uint32_t inDSP, uint32_t inSpace,
                             uint32_t inAddress, uint32_t inValue)
{
    const uint64_t key = PageKey(inDSP, inSpace, inAddress);
    Plt_DSPSimPageSlot& slot = FindSlot(inBlock, key);
    if (slot.mKey == 0)
    {
        // The page would read as 0 anyway, so a zero costs no page and succeeds even with the pool
        // exhausted.
        if (inValue == 0)
            return true;
        Plt_DSPSimHeader& header = inBlock.Header();
        // Tested before the slot is touched, so a failed write leaves it free.
        if (header.mPagesUsed == header.mPoolPages)
            return false;
        slot.mKey = key;
        slot.mPage = header.mPagesUsed++;
        // The page may still hold words from before a ClearAll, which resets the count but not the
        // pages.
        std::memset(inBlock.Page(slot.mPage), 0, Plt_DSPSim::kPageWords * sizeof(uint32_t));
    }
    inBlock.Page(slot.mPage)[inAddress & (Plt_DSPSim::kPageWords - 1)] = inValue & kMemoryWordMask;
    return true;
}

void Plt_DSPSimMemory::Clear(const Plt_DSPSimBlock& inBlock, uint32_t inDSP)
{
    const Plt_DSPSimPageSlot* slots = inBlock.Slots();
    // A free slot's key shifts down to 0 and so matches no DSP.
    for (uint32_t i = 0; i < inBlock.SlotCount(); ++i)
        if (slots[i].mKey >> 40 == uint64_t(inDSP) + 1)
            std::memset(inBlock.Page(slots[i].mPage), 0, Plt_DSPSim::kPageWords * sizeof(uint32_t));
}

void Plt_DSPSimMemory::ClearAll(const Plt_DSPSimBlock& inBlock)
{
    std::memset(inBlock.Slots(), 0, inBlock.SlotCount() * sizeof(Plt_DSPSimPageSlot));
    inBlock.Header().mPagesUsed = 0;
}

std::vector<Plt_DSPSimMemory::Word> Plt_DSPSimMemory::NonZero(const Plt_DSPSimBlock& inBlock,
                                                              uint32_t inDSP)
{
    std::vector<Word> words;
    const Plt_DSPSimPageSlot* slots = inBlock.Slots();
    for (uint32_t i = 0; i < inBlock.SlotCount(); ++i)
    {
        if (slots[i].mKey >> 40 != uint64_t(inDSP) + 1)
            continue;
        const uint32_t space = static_cast<uint32_t>(slots[i].mKey >> 32) & 0xFF;
        const uint32_t base = static_cast<uint32_t>(slots[i].mKey & 0xFFFF) << kPageShift;
        const uint32_t* page = inBlock.Page(slots[i].mPage);
        for (uint32_t w = 0; w < Plt_DSPSim::kPageWords; ++w)
            if (page[w] != 0)
                words.push_back({space, base + w, page[w]});
    }
    // Slots lie in hash order, so the address order has to be made here.
    std::sort(words.begin(), words.end(),
              [](const Word& inA, const Word& inB) {
                  return inA.mSpace != inB.mSpace ? inA.mSpace < inB.mSpace
                                                  : inA.mAddress < inB.mAddress;
              });
    return words;
}
