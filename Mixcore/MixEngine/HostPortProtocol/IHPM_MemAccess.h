// Word access to a DSP's memories: X (0), Y (1), P (2) and L (3), where L is X and Y side by side,
// two words (the X word, then the Y word) an address.
#pragma once

#include <cstdint>

class IHPM_MemAccess
{
public:
    virtual ~IHPM_MemAccess() = default;

    // Reads inCount words from inAddress on into outDest.
    virtual void GetMem(uint32_t inSpace, uint32_t inAddress, uint32_t inCount,
                        uint32_t* outDest) = 0;
    // Writes inCount words from inSource to inAddress on.
    virtual void SetMem(uint32_t inSpace, uint32_t inAddress, uint32_t inCount,
                        const uint32_t* inSource) = 0;
    // Location i becomes (word and inAndMasks[i]) or inOrMasks[i]; X, Y and P only.
    virtual void UpdateMem(uint32_t inSpace, uint32_t inAddress, uint32_t inCount,
                           const uint32_t* inAndMasks, const uint32_t* inOrMasks) = 0;
};
