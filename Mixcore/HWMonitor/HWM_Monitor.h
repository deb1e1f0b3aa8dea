// The data model's watch over the console computer's own health: the monitoring chip on the
// motherboard, chosen by the board's kind, behind one abstract monitor. There is one monitor per
// process (gHWM_Monitor, null when no chip was found), created once at start-up and kept until
// the end; sHWM_Lock guards its creation, deletion and every poll. Readers (GetReadings,
// GetAlarms, GetName, the status lines) take no lock and accept a reading that a poll is writing.
#pragma once

#include "LSCmn/Cmn_Thread.h"
#include "Mixcore/HWMonitor/HWM_Reading.h"

#include <cstdint>
#include <functional>

class HWM_Monitor
{
public:
    virtual ~HWM_Monitor() = default;

    // Merges every sensor of the chip into its entry of the record (HWM_Reading::Merge, passing
    // the smoothing flag on); reads no hardware.
    virtual void GetReadings(HWM_Readings& ioReadings, bool inSmoothing) = 0;
    // Poll with the same quick flag, then one trace line per sensor.
    virtual void TraceStatus(bool inQuick) = 0;
    // Reads and checks every sensor under sHWM_Lock: with inQuick clear up to 10 attempts 50 ms
    // apart, a sensor out of range on all of them faulting; with it set one attempt and no fault.
    // True when no sensor was out of range.
    virtual bool Poll(bool inQuick) = 0;
    // Whether any voltage sensor, and any temperature sensor, has faulted; always true.
    virtual bool GetAlarms(bool& outVoltageAlarm, bool& outTemperatureAlarm) = 0;
    virtual const char* GetName() const = 0;

    // The 3.3 V rail's slow drift inside its limits, from a history of the last N values kept once
    // for the process (N and the two thresholds from the preferences "HM 3.3V History Size",
    // "HM 3.3V History Threshold" and "HM 3.3V Absolute Threshold", written with their defaults
    // 10, "0.025" and "0.05" when missing). The first call fills the history and is false. A
    // chip's full poll calls it once with the rail's latest value.
    static bool Has3V3Drifted(double inValue);
    // Forgets the history, so that the next call reads the preferences and fills it again.
    static void Reset3V3History();
};

extern HWM_Monitor* gHWM_Monitor;
extern Cmn_CriticalSection sHWM_Lock;

// Holds sHWM_Lock for a poll when no other thread has it; a poll that finds it held does nothing.
class HWM_PollLock
{
public:
    HWM_PollLock() : mLocked(sHWM_Lock.TryToEnter()) {}
    ~HWM_PollLock()
    {
        if (mLocked)
            sHWM_Lock.Leave();
    }
    HWM_PollLock(const HWM_PollLock&) = delete;
    HWM_PollLock& operator=(const HWM_PollLock&) = delete;
    bool IsLocked() const { return mLocked; }

private:
    bool mLocked;
};

// The monitor's clock (milliseconds) and the pause between a poll's attempts.
uint64_t HWM_Now();
void HWM_Pause(uint32_t inMilliseconds);

// Creates the monitor of the board's chip once; true when gHWM_Monitor is set. The first success
// traces "HW Monitoring provided by: %s.\n" and adds HWM_TraceContext to the failure reports'
// context.
bool HWM_CreateMonitor();
// Under sHWM_Lock: deletes the monitor, gHWM_Monitor becomes null.
void HWM_DeleteMonitor();
// At most once every 5 s: the monitor's status with a quick poll; without a monitor, on the
// console's embedded system, "HW monitoring not available." once per run.
void HWM_TraceContext();

// The chip of a board kind (0-4): null when the board has none or its chip does not answer. By
// default the board's family of chips is looked for; a test installs its own maker.
using HWM_ChipMaker = std::function<HWM_Monitor*(int32_t inMotherboard)>;
void HWM_SetChipMaker(HWM_ChipMaker inMaker);
// Installs the clock and the pause (null puts the common ones back); the context tracer's next
// trace becomes due at once.
void HWM_SetTiming(std::function<uint64_t()> inClock, std::function<void(uint32_t)> inPause);
