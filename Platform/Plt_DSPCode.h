// The DSP code images of the data-model program (its resources of type "DSPCODE", ids 4 to 12),
// found by id and used in place. The DSP programs themselves are not available on this machine:
// each id gives a stand-in image of the program's size that the simulated cards recognise and run
// in the program's place. Word 0 of an image counts its 32-bit words (itself included); in a
// stand-in, word 1 is kPlt_DSPCodeStandIn, word 2 the id and every other word 0.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>

inline constexpr uint32_t kPlt_DSPCodeStandIn = 0x4B5344;
inline constexpr int32_t kPlt_FirstDSPCode = 4;
inline constexpr int32_t kPlt_LastDSPCode = 12;

// The image of that id (null for an unknown id), which lives until the process ends; its size in
// bytes goes to outSizeBytes when given.
COREKIT_API const uint32_t* Plt_FindDSPCode(int32_t inId, uint32_t* outSizeBytes = nullptr);
