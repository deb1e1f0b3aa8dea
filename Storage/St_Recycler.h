// The small blocks that storage trees are made of (their fragments and the entries of their maps),
// recycled on each thread. A show's tree is built and freed tens of thousands of blocks at a time:
// the system's allocator keeps only a few freed blocks of a size at hand and merges the rest into
// its free lists at its next large allocation or free, after which each small block costs it
// several times more. A thread keeps, up to a bound, the small blocks it frees for the next tree
// it builds; what it keeps is freed when it ends.
#pragma once

#include <cstddef>
#include <new>

namespace St_Recycler
{
// Blocks up to this size are recycled; larger ones go to the system's allocator.
constexpr size_t cLargestBlock = 64;

void* Allocate(size_t inSize);
void Release(void* inBlock, size_t inSize) noexcept;
} // namespace St_Recycler

// The allocator of a storage's map: its entries are recycled blocks.
template <typename T> struct St_RecyclingAllocator
{
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    using value_type = T;

    St_RecyclingAllocator() = default;
    template <typename U> St_RecyclingAllocator(const St_RecyclingAllocator<U>&) noexcept {}

    T* allocate(size_t inCount)
    {
        return static_cast<T*>(inCount == 1 ? St_Recycler::Allocate(sizeof(T))
                                            : ::operator new(inCount * sizeof(T)));
    }
    void deallocate(T* inBlock, size_t inCount) noexcept
    {
        if (inCount == 1)
            St_Recycler::Release(inBlock, sizeof(T));
        else
            ::operator delete(inBlock);
    }
    template <typename U> bool operator==(const St_RecyclingAllocator<U>&) const noexcept
    {
        return true;
    }
};
