/*
 * Supplies the slow path of Take: when the current block is too short, a new one goes to the head
 * of the chain, which the destructor walks to free every block.
 */
#include "Storage/St_Arena.h"

#include <algorithm>
#include <new>

St_Arena::Ref St_Arena::New()
{
    return Ref(new St_Arena);
}

St_Arena::~St_Arena()
{
    for (Block* block = mBlocks; block;)
    {
        Block* next = block->mNext;
        ::operator delete(block, std::align_val_t(cAlignment));
        block = next;
    }
}

void* St_Arena::TakeNewBlock(size_t inSize)
{
    const bool own = inSize > mNextBlockSize / 4;
    const size_t room = own ? inSize : mNextBlockSize;
    auto* block =
        static_cast<Block*>(::operator new(sizeof(Block) + room, std::align_val_t(cAlignment)));
    block->mNext = mBlocks;
    mBlocks = block;
    mReserved += sizeof(Block) + room;
    mNextBlockSize = std::clamp(mReserved, cFirstBlockSize, cLargestBlockSize);
    uint8_t* start = reinterpret_cast<uint8_t*>(block + 1);
    // mFree and mLeft stay on the current block, so smaller pieces go on filling it.
    if (own)
        return start;
    mFree = start + inSize;
    mLeft = room - inSize;
    return start;
}
