// How long a piece of work took, in wall-clock time and in the CPU time of the thread that did it.
// A timer is started and ended on one thread.
#pragma once

#include "Corekit/Corekit_API.h"
#include "LSCmn/Cmn_String.h"

#include <cstdint>

class COREKIT_API Cmn_ExecutionTimes
{
public:
    // Records the time now and the calling thread's CPU times.
    void Start();
    // Traces "<label> completed <elapsed> seconds (<active> active)."; with inRestart the end
    // becomes the new start.
    void End(const char* inLabel, bool inRestart);

private:
    uint64_t mStartTime = 0;   // milliseconds of Cmn_Time
    uint64_t mStartKernel = 0; // 100 ns units
    uint64_t mStartUser = 0;
};

// Times the scope it lives in.
class COREKIT_API Cmn_AutoExecutionTimes : public Cmn_ExecutionTimes
{
public:
    explicit Cmn_AutoExecutionTimes(const Cmn_String& inLabel) : mLabel(inLabel) { Start(); }
    ~Cmn_AutoExecutionTimes() { End(mLabel.c_str(), false); }
    Cmn_AutoExecutionTimes(const Cmn_AutoExecutionTimes&) = delete;
    Cmn_AutoExecutionTimes& operator=(const Cmn_AutoExecutionTimes&) = delete;

private:
    Cmn_String mLabel;
};
