// A list of at most tMaxSize elements kept in place: a 32-bit count followed by room for every
// element. Such lists lie inside records of shared blocks, so nothing of them is on the heap. Only
// the first count elements exist: growing constructs the new ones with their default constructor,
// shrinking destroys the dropped ones from the last down.
#pragma once

#include "LSCmn/Cmn_Assert.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

template <class T, uint32_t tMaxSize> class Cmn_FixedArray
{
public:
    static constexpr uint32_t cMaxSize = tMaxSize;

    // Zeroes the room of every element, so that a list's bytes are the same wherever and however
    // often it is built.
    Cmn_FixedArray() { std::memset(mStorage, 0, sizeof(mStorage)); }
    // An empty list over bytes that are zero already (a new shared block): nothing else is written.
    struct OverZeroes
    {
    };
    explicit Cmn_FixedArray(OverZeroes) {}
    ~Cmn_FixedArray() { Clear(); }
    Cmn_FixedArray(const Cmn_FixedArray&) = delete;
    Cmn_FixedArray& operator=(const Cmn_FixedArray&) = delete;

    // Another program may change the count while this one reads the list in place.
    uint32_t GetSize() const { return __atomic_load_n(&mCount, __ATOMIC_RELAXED); }
    bool IsFull() const { return GetSize() >= tMaxSize; }

    // No check: the caller passes an index below the count.
    T& operator[](uint32_t inIndex) { return Data()[inIndex]; }
    const T& operator[](uint32_t inIndex) const { return Data()[inIndex]; }

    // A size above the maximum is reported and clamped to it.
    void Resize(uint32_t inRequestedSize)
    {
        if (!Cmn_VERIFY(inRequestedSize <= cMaxSize))
            inRequestedSize = cMaxSize;
        while (mCount < inRequestedSize)
        {
            new (mStorage + mCount * sizeof(T)) T();
            ++mCount;
        }
        while (mCount > inRequestedSize)
        {
            --mCount;
            Data()[mCount].~T();
        }
    }
    void Clear() { Resize(0); }

    // Removes element inIndex: the later ones move down by move assignment and the last place is
    // destroyed. An index at or beyond the count is reported and changes nothing.
    void Erase(uint32_t inIndex)
    {
        if (!Cmn_VERIFY(inIndex < mCount))
            return;
        for (uint32_t i = inIndex; i + 1 < mCount; ++i)
            Data()[i] = std::move(Data()[i + 1]);
        Resize(mCount - 1);
    }

private:
    T* Data() { return std::launder(reinterpret_cast<T*>(mStorage)); }
    const T* Data() const { return std::launder(reinterpret_cast<const T*>(mStorage)); }

    uint32_t mCount = 0;
    alignas(T) unsigned char mStorage[tMaxSize * sizeof(T)];
};
