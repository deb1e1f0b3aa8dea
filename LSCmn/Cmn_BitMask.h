// A fixed number of bits packed in 32-bit words, bit i in word i / 32 at position i mod 32. Masks
// lie in shared blocks and stored records, so the words are the layout. A bit is changed with one
// atomic read-modify-write of its word and read with an atomic load, so a program that reads a
// mask in place while another sets bits of the same word sees each bit either old or new. The
// compiler's atomic built-ins do it, which keeps <atomic> out of the many files that hold masks.
#pragma once

#include "LSCmn/Cmn_Assert.h"

#include <cstdint>

template <uint32_t tNumberBools> struct Cmn_BitMask
{
    static constexpr uint32_t cNumberWords = (tNumberBools + 31) / 32;
    // The bits of the last word that belong to the mask.
    static constexpr uint32_t cLastWordBits =
        tNumberBools % 32 == 0 ? 0xFFFFFFFFu : (1u << (tNumberBools % 32)) - 1;

    uint32_t mWords[cNumberWords] = {};

    // An index past the mask is reported and reads as false.
    bool Get(uint32_t inIndex) const
    {
        if (!Cmn_VERIFY(inIndex < tNumberBools))
            return false;
        return (__atomic_load_n(&mWords[inIndex / 32], __ATOMIC_RELAXED) >> (inIndex % 32)) & 1;
    }
    // True when the bit changed; an index past the mask is reported and changes nothing.
    bool Set(uint32_t inIndex, bool inValue)
    {
        if (!Cmn_VERIFY(inIndex < tNumberBools))
            return false;
        const uint32_t bit = 1u << (inIndex % 32);
        uint32_t* word = &mWords[inIndex / 32];
        const uint32_t previous = inValue ? __atomic_fetch_or(word, bit, __ATOMIC_SEQ_CST)
                                          : __atomic_fetch_and(word, ~bit, __ATOMIC_SEQ_CST);
        return ((previous & bit) != 0) != inValue;
    }
    // The bits of inMask in word inWord take their values from inBits, in one atomic
    // read-modify-write of the word; bits past the mask stay clear. A word past the mask is
    // reported and changes nothing.
    void SetWordBits(uint32_t inWord, uint32_t inMask, uint32_t inBits)
    {
        if (!Cmn_VERIFY(inWord < cNumberWords))
            return;
        if (inWord == cNumberWords - 1)
            inMask &= cLastWordBits;
        uint32_t* word = &mWords[inWord];
        uint32_t previous = __atomic_load_n(word, __ATOMIC_RELAXED);
        while (!__atomic_compare_exchange_n(word, &previous,
                                            (previous & ~inMask) | (inBits & inMask), true,
                                            __ATOMIC_SEQ_CST, __ATOMIC_RELAXED))
        {
        }
    }
    // Sets the bits of inMask in word inWord, or clears them, in one atomic read-modify-write;
    // the word as it was before. Bits past the mask stay clear; a word past the mask is reported,
    // changes nothing and reads as 0.
    uint32_t SetBitsOfWord(uint32_t inWord, uint32_t inMask)
    {
        if (!Cmn_VERIFY(inWord < cNumberWords))
            return 0;
        if (inWord == cNumberWords - 1)
            inMask &= cLastWordBits;
        return __atomic_fetch_or(&mWords[inWord], inMask, __ATOMIC_SEQ_CST);
    }
    uint32_t ClearBitsOfWord(uint32_t inWord, uint32_t inMask)
    {
        if (!Cmn_VERIFY(inWord < cNumberWords))
            return 0;
        return __atomic_fetch_and(&mWords[inWord], ~inMask, __ATOMIC_SEQ_CST);
    }
    void SetAll(bool inValue)
    {
        for (uint32_t i = 0; i < cNumberWords; ++i)
            mWords[i] = inValue ? 0xFFFFFFFFu : 0;
        mWords[cNumberWords - 1] = inValue ? cLastWordBits : 0;
    }
    bool IsAll() const
    {
        for (uint32_t i = 0; i + 1 < cNumberWords; ++i)
            if (mWords[i] != 0xFFFFFFFFu)
                return false;
        return mWords[cNumberWords - 1] == cLastWordBits;
    }
    bool IsNone() const
    {
        for (uint32_t word : mWords)
            if (word != 0)
                return false;
        return true;
    }

    bool operator==(const Cmn_BitMask&) const = default;
};
