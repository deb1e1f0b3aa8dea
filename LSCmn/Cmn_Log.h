// Run logs and traces. Every program writes its traces, warnings and failure reports into a log
// file of its own for the current run; each line can also be echoed to the terminal.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>

class Cmn_String;

// The report type of a failure report; its text begins the report line.
enum EFailureType : int32_t
{
    eFailureType_FailedAssert = 0,
    eFailureType_FailedDebugAssert = 1,
    eFailureType_FailedVerify = 2,
    eFailureType_Failure = 3,
};

// One trace line (printf-style); end the format with a line feed to end the line in the file.
COREKIT_API void Cmn_Trace(const char* inFormat, ...) __attribute__((format(printf, 1, 2)));
// The same, only in test mode; otherwise the arguments are not even formatted.
COREKIT_API void Cmn_TestTrace(const char* inFormat, ...) __attribute__((format(printf, 1, 2)));
// A failure report of the given type (a type out of range counts as eFailureType_Failure).
COREKIT_API void Cmn_TraceFailure(EFailureType inType, const char* inFormat, ...)
    __attribute__((format(printf, 2, 3)));
// A failure report of type "Warning".
COREKIT_API void Cmn_Warning(const char* inFormat, ...) __attribute__((format(printf, 1, 2)));

// A warning thinned out per call site: build it at the site and call Warn at once.
class COREKIT_API Cmn_LocationFilteredWarning
{
public:
    Cmn_LocationFilteredWarning(const char* inFile, int inLine) : mFile(inFile), mLine(inLine) {}

    void Warn(const char* inFormat, ...) __attribute__((format(printf, 2, 3)));
    // Files compare by pointer identity: one site always passes the same literal.
    bool operator<(const Cmn_LocationFilteredWarning& inOther) const;

private:
    const char* mFile;
    int mLine;
};

// A warning thinned out per call site and message text; never handed to the trace sink.
class COREKIT_API Cmn_LocationAndMessageFilteredWarning
{
public:
    Cmn_LocationAndMessageFilteredWarning(const char* inFile, int inLine)
        : mFile(inFile), mLine(inLine)
    {
    }

    void Warn(const char* inFormat, ...) __attribute__((format(printf, 2, 3)));

private:
    const char* mFile;
    int mLine;
};

namespace Cmn_Log
{
// Echo every trace line to the terminal (stderr and stdout).
COREKIT_API extern bool TraceInTerminal;
// Run number of this process's log file; set when the file is opened.
COREKIT_API extern int32_t CurrentRunNumber;
// Size in bytes above which the log file rewinds; set when the file is opened.
COREKIT_API extern uint32_t MaxFileSize;
// Optional suffix of the program name in the log file's name; only a value set before the first
// trace counts.
COREKIT_API extern Cmn_String LogFileSuffix;
// The tag that begins every failure and warning line; log readers search for it.
COREKIT_API extern const char* const kFailureTag;

// Starts a run: advances the shared run number and deletes the old files of the new number. The
// launcher calls it once at start-up.
COREKIT_API void NewRun(int32_t inMaximumRuns, int32_t inMaximumFileSizeKB);
// Switches the time stamp of later lines off (true) or on (false); returns whether it was off.
COREKIT_API bool SuspendTraceTimeStamp(bool inSuspend);
// The full path of the options file shared by all programs.
COREKIT_API const Cmn_String& GetOptionsFilePath();
// The path of this process's log file; opens the file when no trace has yet.
COREKIT_API const Cmn_String& GetLogFilePath();
// Flushes the log file to disk (before a crash dump or a sudden exit).
COREKIT_API void Flush();
} // namespace Cmn_Log
