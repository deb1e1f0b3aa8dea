// A list of at most tMaxSize elements kept in place: a 32-bit count followed by room for every
// element. Such lists lie inside records of shared blocks, so nothing of them is on the heap. Only
// the first count elements exist: growing constructs the new ones with their default constructor,
// shrinking destroys the dropped ones from the last down. Insert, RemoveIf and MoveBlock relocate
// elements by moving their bytes (as StableSort does): an element is a plain record of a shared
// block that holds no pointer into itself, and one that keeps its identity (an event's ID) must
// keep it when it moves.
#pragma once

#include "LSCmn/Cmn_Assert.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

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
    // One more element at the end, made from the arguments: what Resize and an assignment would
    // give without building a default element first. Null, with nothing changed, when full.
    template <class... Args> T* Append(Args&&... inArguments)
    {
        if (IsFull())
            return nullptr;
        T* element = new (mStorage + mCount * sizeof(T)) T(std::forward<Args>(inArguments)...);
        ++mCount;
        return element;
    }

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

    // Inserts inCount new elements before index inIndex (at most the count): the later ones move
    // up and the new ones are default-constructed in the gap. A count beyond the room left is
    // reported and cut to it; an index beyond the count is reported and nothing changes.
    void Insert(uint32_t inIndex, uint32_t inCount)
    {
        if (!Cmn_VERIFY(inIndex <= mCount))
            return;
        if (inCount > cMaxSize - mCount)
        {
            Cmn_Assert::FailedVerify("mUsedSize + inCount <= cMaxSize", __FILE__, __LINE__);
            inCount = cMaxSize - mCount;
        }
        if (inCount == 0)
            return;
        std::memmove(Bytes(inIndex + inCount), Bytes(inIndex), (mCount - inIndex) * sizeof(T));
        for (uint32_t i = inIndex; i < inIndex + inCount; ++i)
            new (Bytes(i)) T();
        mCount += inCount;
    }

    // Destroys every element for which inPredicate holds (in order) and closes the gaps, the
    // kept ones keeping their order; the number removed.
    template <class Predicate> uint32_t RemoveIf(Predicate inPredicate)
    {
        uint32_t kept = 0;
        for (uint32_t i = 0; i < mCount; ++i)
        {
            if (inPredicate(static_cast<const T&>(Data()[i])))
            {
                Data()[i].~T();
                continue;
            }
            if (kept != i)
                std::memmove(Bytes(kept), Bytes(i), sizeof(T));
            ++kept;
        }
        const uint32_t removed = mCount - kept;
        mCount = kept;
        return removed;
    }

    // Moves the inCount elements from index inFrom so that they start at index inTo, the others
    // keeping their order around them. A block that does not lie in the list is reported.
    void MoveBlock(uint32_t inFrom, uint32_t inCount, uint32_t inTo)
    {
        if (!Cmn_VERIFY(inFrom + inCount <= mCount && inTo + inCount <= mCount))
            return;
        unsigned char* first = Bytes(inFrom < inTo ? inFrom : inTo);
        unsigned char* last = Bytes((inFrom < inTo ? inTo : inFrom) + inCount);
        unsigned char* middle = inFrom < inTo ? Bytes(inFrom + inCount) : Bytes(inFrom);
        std::rotate(first, middle, last);
    }

    // Orders the elements by inLess, equal ones keeping their order. Each element's bytes move
    // once, along the cycles of the permutation, through room for one element.
    template <class Less> void StableSort(Less inLess)
    {
        std::vector<uint32_t> order(mCount);
        for (uint32_t i = 0; i < mCount; ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](uint32_t inLeft, uint32_t inRight) {
                             return inLess(static_cast<const T&>(Data()[inLeft]),
                                           static_cast<const T&>(Data()[inRight]));
                         });
        std::vector<unsigned char> held;
        for (uint32_t start = 0; start < mCount; ++start)
        {
            if (order[start] == start)
                continue;
            held.resize(sizeof(T));
            std::memcpy(held.data(), Bytes(start), sizeof(T));
            uint32_t to = start;
            for (uint32_t from = order[to]; from != start; from = order[to])
            {
                std::memcpy(Bytes(to), Bytes(from), sizeof(T));
                order[to] = to;
                to = from;
            }
            std::memcpy(Bytes(to), held.data(), sizeof(T));
            order[to] = to;
        }
    }

private:
    unsigned char* Bytes(uint32_t inIndex) { return mStorage + inIndex * sizeof(T); }
    T* Data() { return std::launder(reinterpret_cast<T*>(mStorage)); }
    const T* Data() const { return std::launder(reinterpret_cast<const T*>(mStorage)); }

    uint32_t mCount = 0;
    alignas(T) unsigned char mStorage[tMaxSize * sizeof(T)];
};
