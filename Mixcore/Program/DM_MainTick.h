// The data model's 20 ms tick, run on the event thread by the main timer: it steps the
// cross-fades, runs the delayed tasks that are due, keeps the blink phase, and does the follow-up
// work that behaviours, notifications and other threads asked for by setting a flag
// (DM_TickFlags.h), each job once per request.
#pragma once

#include <cstdint>

class CME_IF_MixEngine;
class DM_IF_AutoSaver;
class DM_IF_Behaviours;
class DM_IF_ConsoleOperations;
class DM_IF_GroupBusView;
class DM_IF_MixEngineLink;
class HW_IF_Services;

// Who does the tick's work.
struct DM_TickServices
{
    DM_IF_ConsoleOperations& mConsole;
    DM_IF_Behaviours& mBehaviours;
    DM_IF_MixEngineLink& mLink;
    HW_IF_Services& mHardware;
    DM_IF_AutoSaver& mAutoSaver;
    const CME_IF_MixEngine& mEngine;
};

class DM_MainTick
{
public:
    // Strips in gain guess are traced every this many ticks.
    static constexpr int32_t kGainGuessTracePeriod = 31;

    // inGroupBuses: the console's group buses; null while there is no console, and the tick then
    // does nothing.
    DM_MainTick(const DM_TickServices& inServices, DM_IF_GroupBusView* inGroupBuses);

    void Tick();
    // The main timer's callback; inTick is the DM_MainTick.
    static void MainTimerTick(void* inTick);

private:
    void RefreshStripDelays();
    void CompensateDelays();
    void TraceStripsInGainGuess();

    DM_TickServices mServices;
    DM_IF_GroupBusView* mGroupBuses;
    // Kept between guesses, so a later guess traces earlier.
    int32_t mGainGuessTraceCount = 0;
};
