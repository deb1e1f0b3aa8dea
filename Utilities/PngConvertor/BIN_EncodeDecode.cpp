#include "Utilities/PngConvertor/BIN_EncodeDecode.h"

#include "LSCmn/Cmn_Assert.h"
#include "Storage/St_Serial.h"

#include <zlib.h>

#include <array>
#include <cstring>

// Reports a failed check with the expression text that names it in the run log.
#define BIN_REPORT(inText) Cmn_Assert::FailedVerify(inText, __FILE__, __LINE__)

namespace
{
constexpr int cMaxPatternLength = 255;
constexpr int cMaxPatternCount = 255;
// A run token is E, n, L and the pattern: it must cover more than its own size.
constexpr int cRunTokenOverhead = 3;

// Writes one byte when there is room; false (nothing written) when there is none.
bool Put(uint8_t*& inOutTarget, uint8_t* inLastTarget, uint8_t inByte)
{
    if (inOutTarget >= inLastTarget)
    {
        return false;
    }
    *inOutTarget++ = inByte;
    return true;
}

// The least frequent byte value of the data; the lowest value among equally rare ones.
uint8_t ChooseEscape(const uint8_t* inData, const uint8_t* inLastData)
{
    std::array<uint64_t, 256> counts{};
    for (const uint8_t* p = inData; p < inLastData; ++p)
    {
        ++counts[*p];
    }
    int best = 0;
    for (int value = 1; value < 256; ++value)
    {
        if (counts[value] < counts[best])
        {
            best = value;
        }
    }
    return static_cast<uint8_t>(best);
}

struct Run
{
    int length = 1;
    int count = 1;
};

// The pattern at inData that covers the most bytes with one run token; equal coverage keeps the
// shorter pattern, and a run must cover more than the token costs.
Run FindBestRun(const uint8_t* inData, const uint8_t* inLastData)
{
    Run best;
    const ptrdiff_t remaining = inLastData - inData;
    for (int length = 1; length <= cMaxPatternLength && 2 * length <= remaining; ++length)
    {
        int count = 1;
        while (count < cMaxPatternCount &&
               (count + 1) * static_cast<ptrdiff_t>(length) <= remaining)
        {
            const uint8_t* next = inData + static_cast<ptrdiff_t>(count) * length;
            if (next[0] != inData[0] || std::memcmp(next, inData, length) != 0)
            {
                break;
            }
            ++count;
        }
        const int coverage = count * length;
        if (coverage > length + cRunTokenOverhead && coverage > best.count * best.length)
        {
            best = {length, count};
        }
    }
    return best;
}
} // namespace

bool BIN_EncodePatterns(const uint8_t* inData, const uint8_t* inLastData, uint8_t*& inOutTarget,
                        uint8_t* inLastTarget, uint8_t inEscape)
{
    const uint8_t* data = inData;
    while (data < inLastData)
    {
        const Run run = FindBestRun(data, inLastData);
        if (run.count >= 2)
        {
            if (inLastTarget - inOutTarget < run.length + cRunTokenOverhead)
            {
                return false;
            }
            if (data + run.length * run.count > inLastData)
            {
                return BIN_REPORT("data + bestPatternLength * bestPatternCount <= lastdata");
            }
            *inOutTarget++ = inEscape;
            *inOutTarget++ = static_cast<uint8_t>(run.count);
            *inOutTarget++ = static_cast<uint8_t>(run.length);
            std::memcpy(inOutTarget, data, run.length);
            inOutTarget += run.length;
            data += static_cast<ptrdiff_t>(run.length) * run.count;
            continue;
        }
        const uint8_t b = *data;
        if (!Put(inOutTarget, inLastTarget, b))
        {
            return false;
        }
        if (b != inEscape)
        {
            ++data;
            continue;
        }
        // E 1 stands for two escape bytes, E 0 for one.
        const bool pair = data + 1 < inLastData && data[1] == inEscape;
        if (!Put(inOutTarget, inLastTarget, pair ? 1 : 0))
        {
            return false;
        }
        data += pair ? 2 : 1;
    }
    return true;
}

bool BIN_Encode(const uint8_t* inData, const uint8_t* inLastData, uint8_t*& inOutTarget,
                uint8_t* inLastTarget)
{
    const uint8_t escape = ChooseEscape(inData, inLastData);
    return Put(inOutTarget, inLastTarget, eBIN_Method_Patterns) &&
           Put(inOutTarget, inLastTarget, escape) &&
           BIN_EncodePatterns(inData, inLastData, inOutTarget, inLastTarget, escape);
}

bool BIN_EncodeZlib(const uint8_t* inData, const uint8_t* inLastData, uint8_t*& inOutTarget,
                    uint8_t* inLastTarget)
{
    if (!Put(inOutTarget, inLastTarget, eBIN_Method_Zlib))
    {
        return false;
    }
    uLongf room = static_cast<uLongf>(inLastTarget - inOutTarget);
    if (compress2(inOutTarget, &room, inData, static_cast<uLong>(inLastData - inData),
                  Z_BEST_COMPRESSION) != Z_OK)
    {
        return false;
    }
    inOutTarget += room;
    return true;
}

bool BIN_DecodePatterns(const uint8_t* inSource, const uint8_t* inLastSource, uint8_t*& inOutTarget,
                        uint8_t* inLastTarget, uint8_t inEscape)
{
    const uint8_t* source = inSource;
    while (source < inLastSource)
    {
        const uint8_t b = *source++;
        int repeat = 1; // bytes b to write
        if (b == inEscape)
        {
            if (source >= inLastSource)
            {
                // An escape byte without its count: the target stays short.
                return BIN_REPORT("source < lastsource");
            }
            const uint8_t count = *source++;
            if (count >= 2)
            {
                if (source >= inLastSource)
                {
                    return false; // no length byte: the target stays short
                }
                const uint8_t length = *source++;
                if (inLastSource - source < length ||
                    inLastTarget - inOutTarget < static_cast<ptrdiff_t>(count) * length)
                {
                    return BIN_REPORT("false");
                }
                for (int i = 0; i < count && length > 0; ++i)
                {
                    std::memcpy(inOutTarget, source, length);
                    inOutTarget += length;
                }
                source += length;
                continue; // a run that fills the target exactly does not end the block
            }
            repeat = count + 1;
        }
        // Byte by byte: a token of two escape bytes with room for one writes that one and ends
        // the target there.
        for (int i = 0; i < repeat; ++i)
        {
            if (inOutTarget >= inLastTarget)
            {
                return BIN_REPORT("target <= lasttarget");
            }
            *inOutTarget++ = b;
            if (inOutTarget == inLastTarget)
            {
                return source == inLastSource || BIN_REPORT("source == lastsource");
            }
        }
    }
    return true;
}

bool BIN_Decode(const uint8_t* inSource, const uint8_t* inLastSource, uint8_t* inTarget,
                uint8_t* inLastTarget)
{
    if (inSource >= inLastSource)
    {
        return false;
    }
    switch (inSource[0])
    {
    case eBIN_Method_Patterns:
    {
        if (inLastSource - inSource < 2)
        {
            return false;
        }
        uint8_t* target = inTarget;
        return BIN_DecodePatterns(inSource + 2, inLastSource, target, inLastTarget, inSource[1]) &&
               target == inLastTarget;
    }
    case eBIN_Method_Zlib:
    {
        // Both streams only wrap the caller's bytes: the pixels are inflated in place, and what
        // would run past the target goes to chunks of the stream's own.
        St_Serial compressedData;
        compressedData.AttachData(inSource + 1, static_cast<uint32_t>(inLastSource - inSource - 1));
        St_Serial decompressedData;
        // An empty target may have no address; zlib needs one even to write nothing.
        uint8_t nothing = 0;
        decompressedData.AttachBuffer(inTarget ? inTarget : &nothing,
                                      static_cast<uint32_t>(inLastTarget - inTarget));
        return decompressedData.UnzipFrom(compressedData,
                                          static_cast<uint32_t>(inLastTarget - inTarget)) ||
               BIN_REPORT("decompressedData.UnzipFrom(compressedData, lasttarget - target)");
    }
    default:
        return false;
    }
}
