// One host-port packet: a header word and the words that follow it, 24-bit DSP words in the low
// bits of 32-bit values. Toward the DSP the header's bits 0-5 count the words that follow; a reply
// as a caller receives it holds the received header and its data words.
#pragma once

#include "LSCmn/Cmn_Assert.h"

#include <cstdint>

class HostPortPacket
{
public:
    static constexpr uint32_t kMaxSize = 65;

    HostPortPacket() = default;
    explicit HostPortPacket(uint32_t inHeader) { Append(inHeader); }

    // A word beyond kMaxSize is reported and left out.
    void Append(uint32_t inWord)
    {
        if (Cmn_VERIFY(mSize < kMaxSize))
            mWords[mSize++] = inWord;
    }
    void Clear() { mSize = 0; }

    uint32_t size() const { return mSize; }
    uint32_t& operator[](uint32_t inIndex) { return mWords[inIndex]; }
    const uint32_t& operator[](uint32_t inIndex) const { return mWords[inIndex]; }

private:
    uint32_t mSize = 0;
    uint32_t mWords[kMaxSize];
};
