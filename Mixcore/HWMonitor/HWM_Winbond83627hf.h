// The monitoring block of the Winbond 83627HF Super-I/O chip (the Advantech AIMB-742 and Kontron
// MBATX-865G-VEA3 boards) behind the motherboard's ports 0x295 (index) and 0x296 (data), its
// registers 0x50-0x5F in banks chosen through register 0x4E. Creation identifies the chip and
// repairs its temperature-2 sensor type and VBAT control when they are wrong; a failed port
// request is thrown as the step that failed.
#pragma once

#include "Mixcore/HWMonitor/HWM_SuperIO.h"

class HWM_Winbond83627hf : public HWM_SuperIOMonitor
{
public:
    enum EHWMException : int32_t
    {
        eHWMException_Index = 0, // write of a register index
        eHWMException_Write = 1, // write of a register value
        eHWMException_Read = 2,  // read of a register value
        eHWMException_Bank = 3,  // bank selection
    };

    // Null (traced, and reported for a vendor or chip that answers wrongly) when the chip is not
    // there or a request fails. The board kind leaves out the sensor it lacks: "MB Temp" on kind
    // 2, "-5V" on kind 3.
    static HWM_Winbond83627hf* Create(int32_t inMotherboard);

    bool Poll(bool inQuick) override;
    const char* GetName() const override { return "Winbond 83627HF"; }

private:
    explicit HWM_Winbond83627hf(int32_t inMotherboard);
};
