// The room of a storage read from a file: one block that takes its entries and most of its
// fragments, so that a read storage costs one allocation rather than two per entry. Room is
// handed out from the front and never given back; what does not fit goes to the heap, or to the
// arena of the load (St_Arena) when the block lies in one. The block goes with its storage,
// after everything in it: a block of its own to the heap, one in an arena as its reference to it.
#pragma once

#include "Storage/St_Arena.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

class St_StorageBlock
{
public:
    static constexpr size_t cAlignment = alignof(std::max_align_t);

    static_assert(cAlignment == St_Arena::cAlignment);

    struct Free
    {
        void operator()(St_StorageBlock* inBlock) const
        {
            if (St_Arena* arena = inBlock->mArena)
                arena->Release();
            else
                ::operator delete(inBlock, std::align_val_t(cAlignment));
        }
    };
    using Owner = std::unique_ptr<St_StorageBlock, Free>;

    // A block with room for inSize bytes, in inArena when there is one (holding a reference to
    // it), else on the heap.
    static Owner New(uint32_t inSize, St_Arena* inArena)
    {
        const size_t size = sizeof(St_StorageBlock) + inSize;
        void* memory =
            inArena ? inArena->Take(size) : ::operator new(size, std::align_val_t(cAlignment));
        if (inArena)
            inArena->AddRef();
        return Owner(::new (memory) St_StorageBlock(inSize, inArena));
    }

    // Room for inSize bytes at cAlignment, or null when the block lacks it.
    void* Room(size_t inSize)
    {
        const size_t size = (inSize + cAlignment - 1) / cAlignment * cAlignment;
        if (size > mSize - mUsed)
            return nullptr;
        void* room = Bytes() + mUsed;
        mUsed += static_cast<uint32_t>(size);
        return room;
    }
    // Room for a fragment: in the block, else in its arena; null when neither has it.
    void* FragmentRoom(size_t inSize)
    {
        void* room = Room(inSize);
        return room || !mArena ? room : mArena->Take(inSize);
    }
    St_Arena* GetArena() const { return mArena; }
    // The bytes handed out.
    uint32_t GetUsed() const { return mUsed; }
    bool Holds(const void* inAddress) const
    {
        const auto* address = static_cast<const uint8_t*>(inAddress);
        return address >= Bytes() && address < Bytes() + mSize;
    }

private:
    St_StorageBlock(uint32_t inSize, St_Arena* inArena) : mSize(inSize), mArena(inArena) {}
    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(this + 1); }
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this + 1); }

    alignas(cAlignment) uint32_t mUsed = 0;
    uint32_t mSize;
    St_Arena* mArena;
};
static_assert(sizeof(St_StorageBlock) % St_StorageBlock::cAlignment == 0);

// Takes room in a block when it has a block with room, else on the heap; gives back only what
// it took on the heap.
template <typename T> class St_BlockAllocator
{
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;
    static_assert(alignof(T) <= St_StorageBlock::cAlignment);

    St_BlockAllocator() = default;
    explicit St_BlockAllocator(St_StorageBlock* inBlock) : mBlock(inBlock) {}
    template <typename U>
    St_BlockAllocator(const St_BlockAllocator<U>& inOther) : mBlock(inOther.GetBlock())
    {
    }

    T* allocate(size_t inCount)
    {
        if (mBlock != nullptr)
            if (void* room = mBlock->Room(inCount * sizeof(T)))
                return static_cast<T*>(room);
        return static_cast<T*>(::operator new(inCount * sizeof(T)));
    }
    void deallocate(T* inElements, size_t)
    {
        // A vector that reserves its first room gives back none.
        if (inElements && (mBlock == nullptr || !mBlock->Holds(inElements)))
            ::operator delete(inElements);
    }
    St_StorageBlock* GetBlock() const { return mBlock; }
    template <typename U> bool operator==(const St_BlockAllocator<U>& inOther) const
    {
        return mBlock == inOther.GetBlock();
    }

private:
    St_StorageBlock* mBlock = nullptr;
};
