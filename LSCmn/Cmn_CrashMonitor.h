// Counts, in the registry, the attempts of a named operation that never completed, so that a
// program can tell at its next start that the operation crashed it before and choose a safer way.
// Call Try before the risky step and Complete when it has finished; when the program dies in
// between, the count stays raised. The counts live under the preferences key, in the key
// "Crash Monitoring", one DWORD per operation.
#pragma once

#include "Corekit/Corekit_API.h"
#include "LSCmn/Cmn_String.h"

#include <cstdint>

class COREKIT_API Cmn_CrashMonitor
{
public:
    // The preferences key must be open: the first monitor opens the shared key below it.
    explicit Cmn_CrashMonitor(const Cmn_String& inName);
    Cmn_CrashMonitor(const Cmn_CrashMonitor&) = default;
    Cmn_CrashMonitor& operator=(const Cmn_CrashMonitor&) = default;
    // The count stays as it is.
    ~Cmn_CrashMonitor() = default;

    // The attempts started and not completed (0 when none is recorded); traced when above 0.
    int32_t GetAttemptsCount();
    // Counts one more attempt; true while the new count is at most inMaximum. Callers that only
    // want the record pass INT32_MAX.
    bool Try(int32_t inMaximum);
    // The operation finished: its count becomes 0.
    void Complete();
    // Forgets every operation of the program's preferences; the next monitor makes the key anew.
    static void ClearAll();

private:
    Cmn_String mName;
    bool mTried = false;
};
