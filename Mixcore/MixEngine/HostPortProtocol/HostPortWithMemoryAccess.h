// DSP memory access through the host port's memory commands, in packets of at most 62 words (31
// locations for masked updates). Failures of the port pass on as CHostPortException; bad
// arguments are reported and throw CLSTException.
#pragma once

#include "Mixcore/MixEngine/HostPortProtocol/IHPM_MemAccess.h"

class HostPortDevice;

class HostPortWithMemoryAccess : public IHPM_MemAccess
{
public:
    // The device is not owned and must outlive this object.
    explicit HostPortWithMemoryAccess(HostPortDevice& inDevice) : mDevice(inDevice) {}
    HostPortDevice& GetDevice() const { return mDevice; }

    void GetMem(uint32_t inSpace, uint32_t inAddress, uint32_t inCount, uint32_t* outDest) override;
    void SetMem(uint32_t inSpace, uint32_t inAddress, uint32_t inCount,
                const uint32_t* inSource) override;
    void UpdateMem(uint32_t inSpace, uint32_t inAddress, uint32_t inCount,
                   const uint32_t* inAndMasks, const uint32_t* inOrMasks) override;

private:
    // The memory-read requests, for GetMem.
    void Read(uint32_t inSpace, uint32_t inAddress, uint32_t inCount, uint32_t* outDest);

    HostPortDevice& mDevice;
};
