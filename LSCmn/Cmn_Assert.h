// Failure reports: the one way every program reports a broken expectation. A call site tests its
// condition itself and calls a report function only when it failed, passing the condition's text,
// the source file and the line (the macros below do that). Reports go to the run log with a trace
// of the program's context; on a test system a dialog lets the tester stop or continue.
#pragma once

#include "Corekit/Corekit_API.h"

struct Plt_CrashInfo;

namespace Cmn_Assert
{
// Reports a failed assertion, then throws std::runtime_error whether or not the report was
// thinned out and whatever the tester answered. Declared bool so that it fits in expressions.
[[noreturn]] COREKIT_API bool FailedAssert(const char* inExpression, const char* inFile,
                                           int inLine);
// Reports a failed verification; returns false so that the caller takes its safe path.
COREKIT_API bool FailedVerify(const char* inExpression, const char* inFile, int inLine);
// Reports a failure message. Messages from one line share one repeat record whatever their text.
COREKIT_API void Failure(const char* inMessage, const char* inFile, int inLine);
// Writes one time-stamped trace line about a failed check; no context, no dialog. Returns false.
COREKIT_API bool FailedCheck(const char* inExpression, const char* inFile, int inLine);

// True while a failure dialog is open (or the process is crashing): user-interface code holds back
// work meanwhile. Any thread may ask.
COREKIT_API bool IsFailing();

// Traces memory, object counts, the last system error, the context tracers and the stack.
COREKIT_API void TraceContext();
// Appends a function that TraceContext calls; programs add theirs during start-up.
COREKIT_API void AddContextTracer(void (*inTracer)());

// Traces the calling thread's stack, leaving out the inSkipFrames innermost frames.
COREKIT_API void PrintStackTrace(long inSkipFrames);

// Writes a small or large dump of the process into the folder standing for the root of drive C,
// named after the run log, the version and the moment; with the crash's record when one is given.
// Every failure is traced or shown in a box; it never throws.
COREKIT_API void CrashDump(bool inLarge, const Plt_CrashInfo* inException);

// The program's version text ("3.0.0.315"), set by the program at start-up; null until then.
COREKIT_API extern const char* SoftwareVersion;
} // namespace Cmn_Assert

// Test level above 0.
COREKIT_API bool Cmn_InTestMode();
// Test level 5: message boxes answer themselves.
COREKIT_API bool Cmn_InAutomationTestMode();

// Call-site forms. Each evaluates its condition once and reports with the condition's text.
// Cmn_ASSERT throws std::runtime_error when the condition fails.
#define Cmn_ASSERT(inCondition)                                                                    \
    ((inCondition) ? true : Cmn_Assert::FailedAssert(#inCondition, __FILE__, __LINE__))
// Cmn_VERIFY and Cmn_CHECK have the condition's truth as their value.
#define Cmn_VERIFY(inCondition)                                                                    \
    ((inCondition) ? true : Cmn_Assert::FailedVerify(#inCondition, __FILE__, __LINE__))
#define Cmn_CHECK(inCondition)                                                                     \
    ((inCondition) ? true : Cmn_Assert::FailedCheck(#inCondition, __FILE__, __LINE__))
#define Cmn_FAILURE(inMessage) Cmn_Assert::Failure((inMessage), __FILE__, __LINE__)
