// Broken expectations in the platform layer. The program's failure reporting (run log, context,
// test dialog) lives above this layer and installs itself here when its library loads; until then,
// or in a program without it, a failure is written to standard error.
#pragma once

#include "Corekit/Corekit_API.h"

namespace Plt_Failure
{
// Receives the condition's text, the source file and the line.
using Reporter = bool (*)(const char* inExpression, const char* inFile, int inLine);
// Reports a failed verification and returns false.
COREKIT_API extern Reporter gVerify;
// Reports a failed assertion and throws std::runtime_error; never returns.
COREKIT_API extern Reporter gAssert;
} // namespace Plt_Failure

// Call-site forms, as the program's own: the condition is evaluated once, and its truth is the
// value. The installed reporter is called directly, so that a stack trace begins at the caller.
#define Plt_VERIFY(inCondition)                                                                    \
    ((inCondition) ? true : Plt_Failure::gVerify(#inCondition, __FILE__, __LINE__))
#define Plt_ASSERT(inCondition)                                                                    \
    ((inCondition) ? true : Plt_Failure::gAssert(#inCondition, __FILE__, __LINE__))
