// The meter pass that the mix-engine manager's Meter thread runs about 70 times a second: the
// engine heartbeat (the one counter the event thread's tick advances too), the master image's
// meter area fetched from the DSP in one block read and decoded into the console's meter records
// (strip sides, dynamics sections, matrix and personal-monitor sources), then the two meter events
// set and the tick asked to run the control-surface targets' behaviours again (behaviours run on
// the event thread only). Nothing without a console or a manager. Host-port failures pass to the
// Meter thread, which ends on one.
//
// The records are written without a lock while clients read them in place: each field is one
// whole 32-bit or 8-bit store. The pass only counts a record's hold countdown down and raises its
// held peak; what sets the countdown and lets the hold fall back is the clients'.
#pragma once

#include "IPC/IPC_Event.h"

#include <array>
#include <cstdint>

class DM_SharedConsole;
struct DM_MeterReading;

class DM_MeterReadback
{
public:
    DM_MeterReadback();

    void UpdateMeters();

    // One meter pair (two 12-bit fields in 1/16 dB: the level in bits 0-11, the peak in bits
    // 12-23 with its lowest bit the clip flag) into a record. inNoClip: the clip flag is not
    // this meter's; inHoldFollowsLevel: the held peak follows the level rather than the peak.
    static void UpdateMeterFromPair(uint32_t inPair, DM_MeterReading& ioReading, bool inNoClip,
                                    bool inHoldFollowsLevel);
    // A source that takes no signal: the floor at once, the held peak as its countdown allows.
    static void UpdateMeterAtFloor(DM_MeterReading& ioReading);

    static constexpr uint32_t kMeterAreaBits = 334368;
    static constexpr uint32_t kMeterAreaLength = 10632;
    static constexpr uint32_t kMeterAreaWords = kMeterAreaLength / 24;
    // -92 dB in 16.16.
    static constexpr int32_t kFloor = -92 * 65536;

private:
    class Pass;

    std::array<uint32_t, kMeterAreaWords> mArea{};
    IPC_Event mGUIMeterData;
    IPC_Event mCSMeterData;
};

// The two control-surface targets' behaviours run again on their targets, so that the targets'
// meters follow the new readings; the tick's work after a meter pass.
void RerunTargetBehaviours(DM_SharedConsole& ioConsole);
