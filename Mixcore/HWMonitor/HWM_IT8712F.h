// The monitoring block of the ITE IT8712F Super-I/O chip (the Portwell PEB-7603VG2A board),
// reached one byte a request through the motherboard's I/O ports: its configuration registers
// behind ports 0x2E/0x2F, its monitoring registers behind 0x295/0x296. Creation identifies the
// chip and starts its monitoring; a failed port request is thrown as the step that failed.
#pragma once

#include "Mixcore/HWMonitor/HWM_SuperIO.h"

class HWM_IT8712F : public HWM_SuperIOMonitor
{
public:
    enum EHWMException : int32_t
    {
        eHWMException_MonitorIndex = 0,       // write of a monitoring register's index
        eHWMException_MonitorWrite = 1,       // write of a monitoring register's value
        eHWMException_MonitorRead = 2,        // read of a monitoring register's value
        eHWMException_ConfigurationIndex = 3, // write to port 0x2E, the entry key's too
        eHWMException_ConfigurationWrite = 4, // write to port 0x2F
        eHWMException_ConfigurationRead = 5,  // read from port 0x2F
    };

    // Null (traced, and reported for a vendor or chip that answers wrongly) when the chip is not
    // there or a request fails.
    static HWM_IT8712F* Create();

    bool Poll(bool inQuick) override;
    const char* GetName() const override { return "ITE IT8712F"; }

private:
    HWM_IT8712F();
};
