// The simulation's stand-ins for the DSP programs. The code images are not available here: a
// custom shell carries a stand-in image (Plt_DSPCode.h) whose id names the program, and loading
// it records the program and seeds the words of its parameter image that the host reads from a
// running program and that are not zero (the TDM RAM free count, the dither table's address).
// The running stand-in answers the program's host commands (Plt_DSPSimPort.h).
#pragma once

#include <cstdint>

class Plt_DSPSimBlock;

namespace Plt_DSPSimPrograms
{
// The code id of a stand-in image; 0 when the image is none.
int32_t Recognise(const uint32_t* inCode);
// The program's name, as its code information gives it.
const char* Name(int32_t inCodeId);
// Under the block's lock: the DSP now holds the program, stopped and with the protocol off; its
// image words are seeded.
void Load(const Plt_DSPSimBlock& inBlock, uint32_t inDSP, int32_t inCodeId, uint32_t inCodeWords,
          int32_t inOMR);

// The values that the stand-ins seed.
inline constexpr uint32_t kTDMRAMFreeWord = 9389;
inline constexpr uint32_t kTDMRAMFree = 512;
inline constexpr uint32_t kDitherTable = 0x8000; // X address of the dither table
} // namespace Plt_DSPSimPrograms
