// Effect type declarations and a page of the one-control observer as the plug-in host sends them,
// for the catalogue's and the exercise's tests and the stand-in host.
#pragma once

#include "IPC/IPC_MessageClasses.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace KtFX
{
constexpr uint32_t Code(const char (&inText)[5])
{
    return uint32_t(uint8_t(inText[0])) << 24 | uint32_t(uint8_t(inText[1])) << 16 |
           uint32_t(uint8_t(inText[2])) << 8 | uint32_t(uint8_t(inText[3]));
}

// A checksummed declaration of a 2-in 2-out type 'Kstr' 'Verb' <inType>.
inline IPC_MessageClass_EffectType Declaration(int32_t inReference, const char* inName,
                                               uint32_t inType, int32_t inCategories = 1)
{
    IPC_MessageClass_EffectType message;
    message.mReference = inReference;
    std::strncpy(message.mName, inName, sizeof(message.mName) - 1);
    std::strncpy(message.mProductName, "Kestro Verbs", sizeof(message.mProductName) - 1);
    message.mTypeID[0] = Code("Kstr");
    message.mTypeID[1] = Code("Verb");
    message.mTypeID[2] = inType;
    message.mNumberInputs = 2;
    message.mNumberOutputs = 2;
    message.mCategories = inCategories;
    message.mInputStemFormat = 2;
    message.mOutputStemFormat = 2;
    message.mSupportsSideChain = 1;
    message.mEQ = 3;
    message.mComp = 4;
    message.mGate = 5;
    message.SetChecksum();
    return message;
}
// While a test holds this event (unset), the stand-in host keeps its answer to a request of the
// surface's main page until the test sets it.
constexpr const char* cHoldMainPageEvent = "Kestro Test Hold Main Page";

// The chunk of a page of the one-control observer: with control 1, "Freq", in two steps, or
// without a control.
inline std::vector<uint8_t> SingleControlPageChunk(bool inWithControl)
{
    std::vector<uint8_t> chunk(4, 0);
    const auto word = [&](uint32_t inValue)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&inValue);
        chunk.insert(chunk.end(), bytes, bytes + 4);
    };
    const auto text = [&](const char* inText)
    {
        chunk.insert(chunk.end(), inText, inText + std::strlen(inText) + 1);
    };
    chunk.push_back(inWithControl ? 1 : 0);
    if (inWithControl)
    {
        text("Freq");
        chunk.push_back(1);
        word(2);
        chunk.insert(chunk.end(), {0, 1, 0});
        word(77);
        word(12);
        word(5);
        text("lo");
        text("low");
    }
    return chunk;
}
} // namespace KtFX
