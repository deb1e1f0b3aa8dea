// A 32-bit word that several threads change at once without a lock: they take single bits out of
// it, put them back, add to it or set flags, each change one compare-exchange with a full
// barrier (lock-free, not wait-free: an attempt that loses a race reads again and repeats). The
// host port keeps its free receive tags in one: bit n set means tag n is free.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>

// Atomically: where *ioWord equals inExpected it becomes inNew. The value the word held. Note the
// order: the expected value before the new one.
inline uint32_t AtomicCompareExchange(uint32_t* ioWord, uint32_t inExpected, uint32_t inNew)
{
    std::atomic_ref<uint32_t>(*ioWord).compare_exchange_strong(inExpected, inNew,
                                                               std::memory_order_seq_cst);
    return inExpected;
}

namespace Cmn_BitTables
{
// Entry n: the position 0 to 7 of the lowest (or highest) set bit of n; -1 for 0.
constexpr std::array<int8_t, 256> MakeTable(bool inHighest)
{
    std::array<int8_t, 256> table{};
    table[0] = -1;
    for (int n = 1; n < 256; ++n)
    {
        int8_t position = inHighest ? 7 : 0;
        while (!((n >> position) & 1))
            position = static_cast<int8_t>(position + (inHighest ? -1 : 1));
        table[n] = position;
    }
    return table;
}
inline constexpr std::array<int8_t, 256> cLowest = MakeTable(false);
inline constexpr std::array<int8_t, 256> cHighest = MakeTable(true);
} // namespace Cmn_BitTables

// The position 0 to 31 of the lowest set bit, -1 for 0: at most three tests and one table read.
constexpr int32_t LowestSetBit(uint32_t inValue)
{
    if (inValue == 0)
        return -1;
    const int byte =
        (inValue & 0xFFFF) ? ((inValue & 0xFF) ? 0 : 1) : ((inValue & 0xFF0000) ? 2 : 3);
    return 8 * byte + Cmn_BitTables::cLowest[(inValue >> (8 * byte)) & 0xFF];
}

// The position 0 to 31 of the highest set bit, -1 for 0 (byte 0 and the table's -1).
constexpr int32_t HighestSetBit(uint32_t inValue)
{
    const int byte =
        inValue >= 0x10000 ? (inValue >= 0x1000000 ? 3 : 2) : (inValue >= 0x100 ? 1 : 0);
    return 8 * byte + Cmn_BitTables::cHighest[(inValue >> (8 * byte)) & 0xFF];
}

class AtomicBitMask
{
public:
    // The word is placed in the object's own storage; its value is not set: the owner stores the
    // first one through GetWordPointer before other threads can reach the object.
    AtomicBitMask() : mWord(WordIn(mStorage)) {}
    // A copy would point at the other object's word.
    AtomicBitMask(const AtomicBitMask&) = delete;
    AtomicBitMask& operator=(const AtomicBitMask&) = delete;

    // Atomically: a word of 0 becomes 1 (true); any other value stays (false). No retry.
    bool TestAndSet() { return AtomicCompareExchange(mWord, 0, 1) == 0; }
    // The word's new value; the sum wraps.
    uint32_t Add(uint32_t inAmount)
    {
        return Change([inAmount](uint32_t inOld) { return inOld + inAmount; });
    }
    uint32_t Or(uint32_t inPattern)
    {
        return Change([inPattern](uint32_t inOld) { return inOld | inPattern; });
    }
    // Clears the lowest (highest) set bit and gives its position; -1, nothing written, for 0.
    int32_t TakeLowestSetBit() { return Take(LowestSetBit); }
    int32_t TakeHighestSetBit() { return Take(HighestSetBit); }

    // The word must be 4-byte aligned.
    AtomicBitMask& SetWordPointer(uint32_t* inWord)
    {
        mWord = inWord;
        return *this;
    }
    uint32_t* GetWordPointer() const { return mWord; }

    // Where a storage beginning at inStorage holds the word: at its start on a 4-byte boundary, 2
    // bytes in when it begins 2 past one, none for an odd address.
    static uint32_t* WordIn(unsigned char* inStorage)
    {
        const auto offset = reinterpret_cast<uintptr_t>(inStorage) % 4;
        if (offset % 2 != 0)
            return nullptr;
        return std::launder(new (inStorage + offset) uint32_t);
    }

private:
    // One attempt: a plain read, the new value, one compare-exchange; again after a lost race.
    template <class Compute> uint32_t Change(Compute inChange)
    {
        for (;;)
        {
            const uint32_t old = Read();
            const uint32_t value = inChange(old);
            if (AtomicCompareExchange(mWord, old, value) == old)
                return value;
        }
    }
    int32_t Take(int32_t (*inFind)(uint32_t))
    {
        for (;;)
        {
            const uint32_t old = Read();
            const int32_t position = inFind(old);
            if (position < 0)
                return -1;
            if (AtomicCompareExchange(mWord, old, old ^ (1u << position)) == old)
                return position;
        }
    }
    // The plain read that begins an attempt: a stale value only makes the exchange fail.
    uint32_t Read() const
    {
        return std::atomic_ref<uint32_t>(*mWord).load(std::memory_order_relaxed);
    }

    uint32_t* mWord;
    unsigned char mStorage[6];
};
