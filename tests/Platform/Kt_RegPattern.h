// The values that kt_reg_writer writes in each batch. Every value tells its batch number and its
// own place, so that a reader tells an old value from a new one, and both from a damaged or
// misplaced one.
#pragma once

#include "Platform/Plt_Registry.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Kt_RegPattern
{
inline constexpr const char* kKey = "Software\\Kestro Test\\Batches";
inline constexpr int kPerType = 10;
inline constexpr uint32_t kTypes[] = {Plt_Registry::eType_DWord, Plt_Registry::eType_QWord,
                                      Plt_Registry::eType_String, Plt_Registry::eType_MultiString,
                                      Plt_Registry::eType_Binary};
inline constexpr int kValueCount = kPerType * 5;
inline constexpr size_t kBinarySize = 48;

inline uint32_t Type(int inIndex)
{
    return kTypes[inIndex / kPerType];
}

inline std::string Name(int inIndex)
{
    return std::string(1, "DQSMB"[inIndex / kPerType]) + std::to_string(inIndex % kPerType);
}

inline void PutLE(std::vector<uint8_t>& ioData, uint64_t inValue, int inBytes)
{
    for (int i = 0; i < inBytes; ++i)
        ioData.push_back(static_cast<uint8_t>(inValue >> (8 * i)));
}

inline uint64_t GetLE(const std::vector<uint8_t>& inData, size_t inAt, int inBytes)
{
    uint64_t v = 0;
    for (int i = inBytes; i-- > 0;)
        v = v << 8 | inData[inAt + i];
    return v;
}

inline std::vector<uint8_t> Encode(int inIndex, uint32_t inBatch)
{
    std::vector<uint8_t> d;
    auto text = [&](const std::string& inText)
    {
        d.insert(d.end(), inText.begin(), inText.end()), d.push_back(0);
    };
    switch (Type(inIndex))
    {
    case Plt_Registry::eType_DWord:
        PutLE(d, inBatch * 64u + inIndex, 4);
        break;
    case Plt_Registry::eType_QWord:
        PutLE(d, uint64_t{inBatch} << 32 | static_cast<uint32_t>(inIndex), 8);
        break;
    case Plt_Registry::eType_String:
        text("batch " + std::to_string(inBatch) + " value " + std::to_string(inIndex) + " " +
             std::string(inBatch % 37, 'x'));
        break;
    case Plt_Registry::eType_MultiString:
        text("batch " + std::to_string(inBatch));
        text("value " + std::to_string(inIndex));
        d.push_back(0);
        break;
    default:
        PutLE(d, inBatch, 4);
        for (size_t j = 4; j < kBinarySize; ++j)
            d.push_back(static_cast<uint8_t>(inBatch * 31 + inIndex * 7 + j));
    }
    return d;
}

// The batch of a value, or -1 when it is not a value that the writer writes at this place.
inline int64_t Decode(int inIndex, uint32_t inType, const std::vector<uint8_t>& inData)
{
    uint32_t batch = 0;
    if (inData.size() >= 8 && inType == Plt_Registry::eType_QWord)
        batch = static_cast<uint32_t>(GetLE(inData, 4, 4));
    else if (inData.size() >= 4 && inType == Plt_Registry::eType_DWord)
        batch = static_cast<uint32_t>(GetLE(inData, 0, 4) / 64);
    else if (inData.size() >= 4 && inType == Plt_Registry::eType_Binary)
        batch = static_cast<uint32_t>(GetLE(inData, 0, 4));
    else
    {
        std::string text(inData.begin(), inData.end());
        if (std::sscanf(text.c_str(), "batch %u", &batch) != 1)
            return -1;
    }
    return inType == Type(inIndex) && inData == Encode(inIndex, batch) ? int64_t{batch} : -1;
}
} // namespace Kt_RegPattern
