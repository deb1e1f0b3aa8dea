// The meter pass that the mix-engine manager's Meter thread runs about 70 times a second: the
// engine heartbeat (the one counter the event thread's tick advances too), and the master image's
// meter area fetched from the DSP in one block read; nothing without a console or a manager.
// Decoding the meter pairs into the console's meter records comes with the link's strips; until
// then the run log says so once. Host-port failures pass to the Meter thread, which ends on one.
#pragma once

#include <cstdint>

class DM_MeterReadback
{
public:
    void UpdateMeters();

    static constexpr uint32_t kMeterAreaBits = 334368;
    static constexpr uint32_t kMeterAreaLength = 10632;

private:
    bool mToldNotDecoded = false;
};
