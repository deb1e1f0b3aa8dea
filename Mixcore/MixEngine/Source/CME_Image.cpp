/*
 * Keeps a host-side copy of DSP parameter words in step with the DSP through host-port packets. A
 * write checks its range, changes the copy and, unless local-only, sends whole words out of the
 * copy, so a changed bit field takes its neighbours in the word along. A read fetches into the
 * copy first, unless local-only, and answers from there; ReadFieldFromDSP alone goes past the
 * copy, which lets a caller compare the two. Long runs are split into packets, each completed
 * before the next is built.
 */
#include "Mixcore/MixEngine/Source/CME_Image.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortDevice.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_Assert.h"

#include <algorithm>

namespace
{
constexpr uint32_t kImageBitsPerWord = 24;
constexpr uint32_t kDSPWordMask = 0xFFFFFF;
constexpr double kImageTimeout = 10000;
constexpr double kImagePollInterval = 10;

// Image commands; inSpace is 0 or 1.
uint32_t WriteHeader(uint32_t inSpace, uint32_t inWord, uint32_t inCount)
{
    // The count fills bits 0-5, the word index bits 6-19 and the space bit 20, so only words below
    // 16384 can be addressed. Word 5, count 1 in space 0 gives 0x800141.
    return 0x800000 | (inSpace << 20) | ((inWord & 0x3FFF) << 6) | inCount;
}

uint32_t ReadHeader(uint32_t inSpace, uint32_t inCount)
{
    // The count fills bits 10-15, just below the space bit, so 63 is the most that fits: in space
    // 0 it gives 0xE0FC01. The word index has no room here and follows as the packet's second
    // word.
    return 0xE00001 | (inSpace << 16) | (inCount << 10);
}

// The ones of a field of inWidth bits.
uint32_t Ones(uint32_t inWidth)
{
    // The shift is done in 64 bits so that a width of 32 would still be defined.
    return static_cast<uint32_t>((uint64_t(1) << inWidth) - 1);
}

uint32_t Extract(uint32_t inWord, uint32_t inPosition, uint32_t inWidth, bool inSignExtend)
{
    const uint32_t value = (inWord >> inPosition) & Ones(inWidth);
    const bool negative = inSignExtend && ((value >> (inWidth - 1)) & 1) != 0;
    // A 4-bit field holding 0xF has its top bit set and becomes 0xFFFFFFFF, which is -1 as a
    // signed number; without sign extension it stays 15.
    return negative ? value | ~Ones(inWidth) : value;
}
} // namespace

CME_Image::CME_Image(uint32_t inSizeInBits, HostPortDevice& inDevice, uint32_t inSpace)
    : mLocal(inSizeInBits / kImageBitsPerWord, 0), mDevice(inDevice), mSpace(inSpace)
{
}

void CME_Image::CheckWord(uint32_t inWord) const
{
    if (inWord >= mLocal.size())
    {
        Cmn_Assert::FailedVerify("offset < mLocal.size()", __FILE__, __LINE__);
        throw CLSTException();
    }
}

void CME_Image::CheckRun(uint32_t inWord, uint32_t inCount) const
{
    // Written as a subtraction because inWord + inCount could wrap around; testing inCount first
    // keeps the subtraction from wrapping. In an image of 100 words, word 90 with count 20 fails,
    // as 90 > 80.
    if (inCount > mLocal.size() || inWord > mLocal.size() - inCount)
    {
        Cmn_Assert::FailedVerify("(offset + numWords) <= mLocal.size()", __FILE__, __LINE__);
        throw CLSTException();
    }
}

void CME_Image::SendWord(uint32_t inWord)
{
    HostPortPacket packet(WriteHeader(mSpace, inWord, 1));
    packet.Append(mLocal[inWord]);
    mDevice.Put(packet, kImageTimeout, kImagePollInterval);
}

uint32_t CME_Image::FetchWord(uint32_t inWord)
{
    constexpr uint32_t length = 1;
    HostPortPacket request(ReadHeader(mSpace, length));
    request.Append(inWord);
    HostPortPacket response;
    mDevice.PutGet(request, response, kImageTimeout, kImagePollInterval);
    LST_ASSERT(response.size() == (length + 1));
    // One word comes ahead of the data in the response, so the value is at index 1.
    return response[1];
}

void CME_Image::WriteField(uint32_t inWord, uint32_t inPosition, uint32_t inWidth, bool inLocalOnly,
                           uint32_t inValue)
{
    LST_ASSERT(inWidth >= 1 && inWidth <= kImageBitsPerWord);
    CheckWord(inWord);
    const uint32_t mask = Ones(inWidth) << inPosition;
    // Bits of inValue beyond the width are dropped: 0x1F written to 4 bits at position 4 sets only
    // 0xF0.
    mLocal[inWord] = (mLocal[inWord] & ~mask) | ((inValue << inPosition) & mask);
    if (!inLocalOnly)
        SendWord(inWord);
}

uint32_t CME_Image::ReadField(uint32_t inWord, uint32_t inPosition, uint32_t inWidth,
                              bool inLocalOnly, bool inSignExtend)
{
    LST_ASSERT(inWidth >= 1 && inWidth <= kImageBitsPerWord);
    return Extract(ReadWord(inWord, inLocalOnly), inPosition, inWidth, inSignExtend);
}

uint32_t CME_Image::ReadFieldFromDSP(uint32_t inWord, uint32_t inPosition, uint32_t inWidth,
                                     bool inSignExtend)
{
    LST_ASSERT(inWidth >= 1 && inWidth <= kImageBitsPerWord);
    CheckWord(inWord);
    return Extract(FetchWord(inWord), inPosition, inWidth, inSignExtend);
}

uint32_t CME_Image::ReadWord(uint32_t inWord, bool inLocalOnly)
{
    CheckWord(inWord);
    if (!inLocalOnly)
        mLocal[inWord] = FetchWord(inWord);
    return mLocal[inWord];
}

void CME_Image::WriteWord(uint32_t inWord, bool inLocalOnly, uint32_t inValue)
{
    CheckWord(inWord);
    mLocal[inWord] = inValue;
    if (!inLocalOnly)
        SendWord(inWord);
}

void CME_Image::ReadBlock(uint32_t inWord, uint32_t inCount)
{
    CheckRun(inWord, inCount);
    while (inCount > 0)
    {
        // 100 words go as 63 and 37. When a later request fails, the words already fetched stay in
        // the copy.
        const uint32_t packetSize = std::min(inCount, kMaxReadWords);
        HostPortPacket request(ReadHeader(mSpace, packetSize));
        request.Append(inWord);
        HostPortPacket response;
        mDevice.PutGet(request, response, kImageTimeout, kImagePollInterval);
        LST_ASSERT(response.size() == (packetSize + 1));
        std::copy_n(&response[1], packetSize, &mLocal[inWord]);
        inWord += packetSize;
        inCount -= packetSize;
    }
}

void CME_Image::WriteBlock(uint32_t inWord, uint32_t inCount)
{
    CheckRun(inWord, inCount);
    while (inCount > 0)
    {
        const uint32_t n = std::min(inCount, kMaxWriteWords);
        HostPortPacket packet(WriteHeader(mSpace, inWord, n));
        for (uint32_t i = 0; i < n; ++i)
            packet.Append(mLocal[inWord + i]);
        mDevice.Put(packet, kImageTimeout, kImagePollInterval);
        inWord += n;
        inCount -= n;
    }
}

template <class Value>
void CME_Image::WriteValues(uint32_t inWord, uint32_t inCount, bool inLocalOnly,
                            const Value* inValues)
{
    CheckRun(inWord, inCount);
    std::copy_n(inValues, inCount, mLocal.begin() + inWord);
    if (!inLocalOnly)
        WriteBlock(inWord, inCount);
}

void CME_Image::WriteBlock16(uint32_t inWord, uint32_t inCount, bool inLocalOnly,
                             const uint16_t* inValues)
{
    WriteValues(inWord, inCount, inLocalOnly, inValues);
}

void CME_Image::WriteBlock32(uint32_t inWord, uint32_t inCount, bool inLocalOnly,
                             const uint32_t* inValues)
{
    WriteValues(inWord, inCount, inLocalOnly, inValues);
}

void CME_Image::ReadBlock24(uint32_t inWord, uint32_t inCount, bool inLocalOnly,
                            uint32_t* outValues)
{
    if (!inLocalOnly)
        ReadBlock(inWord, inCount);
    else
        CheckRun(inWord, inCount);
    for (uint32_t i = 0; i < inCount; ++i)
        outValues[i] = mLocal[inWord + i] & kDSPWordMask;
}
