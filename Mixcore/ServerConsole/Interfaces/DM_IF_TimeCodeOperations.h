// What a caller that works on time code may ask of the server console, beside reading the shared
// console: the console's current time code, the snapshot chase and the generator's transport.
// Each runs on the data model's event-manager thread; the server console implements it.
#pragma once

#include "Mixcore/Public/Vocabulary/DM_TimeCode.h"

#include <cstdint>

class DM_SharedConsole;

class DM_IF_TimeCodeOperations
{
public:
    // The console whose time code this is, for reading its properties.
    virtual DM_SharedConsole& GetSharedConsole() = 0;

    // Stores the console's current time code and sets the time-code event.
    virtual void SetCurrentTimeCode(DM_TimeCode inTimeCode) = 0;
    // The snapshot chase at a new time code (DM_ServerConsole::ChaseSnapshots).
    virtual void ChaseSnapshots(DM_TimeCode inNow, bool inRestart, bool inInclusive,
                                bool inRecall) = 0;
    // On places the chase behind every entry up to the current time code, recalling nothing.
    virtual void SetChasingTimeCode(bool inOn) = 0;
    // The generator's transport while it makes the console's time code (mode 2): 0 stop (back to
    // the start time), 1 run, 2 pause.
    virtual void SetMTCTransport(int32_t inCommand) = 0;

protected:
    ~DM_IF_TimeCodeOperations() = default;
};
