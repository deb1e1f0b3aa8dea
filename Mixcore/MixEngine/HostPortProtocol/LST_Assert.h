// Internal-error reports of the mix engine. A report only warns, and only the first report of
// each kind in a program run reaches the log; the caller then throws CLSTException (LST_ASSERT
// does both), which the engine's threads catch.
#pragma once

#include "Mixcore/MixEngine/HostPortProtocol/CLSTException.h"

#include <cstdint>

void LST_Assert(const char* inCondition, const char* inFile, int inLine);
// The same about a DSP: its node, and the mix-engine card and DSP on the card (nine a card).
void LST_HW_Assert(const char* inCondition, const char* inFile, int inLine, int32_t inNode);

// Reports the condition's text when it is false and throws.
#define LST_ASSERT(inCondition) LST_ASSERT_TEXT(inCondition, #inCondition)
// The same with the text to report given apart.
#define LST_ASSERT_TEXT(inCondition, inText)                                                       \
    do                                                                                             \
    {                                                                                              \
        if (!(inCondition))                                                                        \
        {                                                                                          \
            LST_Assert(inText, __FILE__, __LINE__);                                                \
            throw CLSTException();                                                                 \
        }                                                                                          \
    } while (false)
