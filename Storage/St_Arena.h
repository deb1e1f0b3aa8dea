// The room of one document load. The storages read take their blocks from it and arrays their
// elements, from the front of a few large blocks: a loaded tree costs a few allocations rather
// than several per entry, lies in memory in the order it was read, and goes in one step. Room is
// never given back piece by piece; the arena goes whole when its last reference does. Every block
// of a storage and every element block of an array taken from it holds a reference, so a storage
// or an array moved out of the loaded tree keeps the arena for as long as it lives.
//
// The strings read in the load (the texts of string values) take their blocks from the arena's
// pool of string room, which outlives it for as long as a string made there does.
//
// The count is not atomic: like any tree, a loaded tree and whatever is moved out of it belong to
// one thread at a time.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstddef>
#include <cstdint>
#include <utility>

class St_Arena
{
public:
    static constexpr size_t cAlignment = alignof(std::max_align_t);

    // Holds one reference.
    class Ref
    {
    public:
        Ref() = default;
        explicit Ref(St_Arena* inArena) : mArena(inArena)
        {
            if (mArena)
                mArena->AddRef();
        }
        Ref(const Ref& inOther) : Ref(inOther.mArena) {}
        Ref(Ref&& inOther) noexcept : mArena(std::exchange(inOther.mArena, nullptr)) {}
        Ref& operator=(Ref inOther) noexcept
        {
            std::swap(mArena, inOther.mArena);
            return *this;
        }
        ~Ref()
        {
            if (mArena)
                mArena->Release();
        }
        St_Arena* Get() const { return mArena; }

    private:
        St_Arena* mArena = nullptr;
    };

    // A new arena, held by the reference returned.
    static Ref New();
    St_Arena(const St_Arena&) = delete;
    St_Arena& operator=(const St_Arena&) = delete;

    void AddRef() { ++mReferences; }
    void Release()
    {
        if (--mReferences == 0)
            delete this;
    }
    // inSize bytes at cAlignment, valid until the arena goes; throws std::bad_alloc as new does.
    void* Take(size_t inSize)
    {
        const size_t size = (inSize + cAlignment - 1) & ~(cAlignment - 1);
        if (size > mLeft)
            return TakeNewBlock(size);
        void* room = mFree;
        mFree += size;
        mLeft -= size;
        return room;
    }
    // Bytes taken from the system for the blocks.
    size_t GetReserved() const { return mReserved; }
    Cmn_StringPool& GetStrings() { return mStrings; }

private:
    // Each new block is as large as all before it together, from the first size up to the
    // largest; a piece above a quarter of the next block's size gets a block of its own, so that
    // the room left in the current one stays usable.
    static constexpr size_t cFirstBlockSize = 16384;
    static constexpr size_t cLargestBlockSize = 1048576;

    // The header of each block, followed by its room.
    struct alignas(cAlignment) Block
    {
        Block* mNext;
    };

    St_Arena() = default;
    ~St_Arena();
    void* TakeNewBlock(size_t inSize);

    Block* mBlocks = nullptr;
    uint8_t* mFree = nullptr;
    size_t mLeft = 0;
    size_t mNextBlockSize = cFirstBlockSize;
    size_t mReserved = 0;
    uint32_t mReferences = 0;
    Cmn_StringPool mStrings;
};
