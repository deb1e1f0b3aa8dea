#include "Storage/St_Recycler.h"

#include "Platform/Plt_Sanitizer.h"

#include <cstdint>

namespace
{
// Size classes of 16 bytes.
constexpr size_t cClassCount = St_Recycler::cLargestBlock / 16;
// Blocks a thread keeps per class: at most 1 MiB of the largest.
constexpr uint32_t cMaxKept = 16384;

struct FreeBlock
{
    FreeBlock* mNext;
};

size_t ClassOf(size_t inSize)
{
    return (inSize + 15) / 16 - 1;
}

size_t BlockSize(size_t inClass)
{
    return (inClass + 1) * 16;
}

struct KeptBlocks
{
    FreeBlock* mHeads[cClassCount] = {};
    uint32_t mCounts[cClassCount] = {};
    ~KeptBlocks();
};

// Set when the thread's kept blocks are gone, as it ends: what it frees after that (its other
// objects ending) goes to the system's allocator.
thread_local bool tKeptBlocksGone = false;
thread_local KeptBlocks tKeptBlocks;

KeptBlocks::~KeptBlocks()
{
    tKeptBlocksGone = true;
    for (size_t blockClass = 0; blockClass < cClassCount; ++blockClass)
    {
        while (FreeBlock* block = mHeads[blockClass])
        {
            Plt_MarkUsable(block, BlockSize(blockClass));
            mHeads[blockClass] = block->mNext;
            ::operator delete(block);
        }
    }
}
} // namespace

void* St_Recycler::Allocate(size_t inSize)
{
    if (inSize == 0 || inSize > cLargestBlock)
        return ::operator new(inSize);
    // Every small block has its class's whole size, whichever thread frees it.
    const size_t blockClass = ClassOf(inSize);
    if (!tKeptBlocksGone)
    {
        KeptBlocks& kept = tKeptBlocks;
        if (FreeBlock* block = kept.mHeads[blockClass])
        {
            Plt_MarkUsable(block, BlockSize(blockClass));
            kept.mHeads[blockClass] = block->mNext;
            --kept.mCounts[blockClass];
            return block;
        }
    }
    return ::operator new(BlockSize(blockClass));
}

void St_Recycler::Release(void* inBlock, size_t inSize) noexcept
{
    if (!inBlock)
        return;
    if (inSize == 0 || inSize > cLargestBlock || tKeptBlocksGone)
    {
        ::operator delete(inBlock);
        return;
    }
    const size_t blockClass = ClassOf(inSize);
    KeptBlocks& kept = tKeptBlocks;
    if (kept.mCounts[blockClass] >= cMaxKept)
    {
        ::operator delete(inBlock);
        return;
    }
    FreeBlock* block = static_cast<FreeBlock*>(inBlock);
    block->mNext = kept.mHeads[blockClass];
    kept.mHeads[blockClass] = block;
    ++kept.mCounts[blockClass];
    // Under AddressSanitizer a use of a kept block is caught as one of a freed block.
    Plt_MarkUnusable(block, BlockSize(blockClass));
}
