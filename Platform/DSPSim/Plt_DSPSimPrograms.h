// The simulation's stand-ins for the DSP programs. The code images are not available here: a
// custom shell carries a stand-in image (Plt_DSPCode.h) whose id names the program, and loading
// it records the program and seeds the words of its parameter image that the host reads from a
// running program and that are not zero (the TDM RAM free count, the dither table's address, the
// master's meters at their floor, where the programs keep their copy of the parameter image).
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
// The master program's taper tables in its X memory, their addresses in three image words: the
// fader's values and positions, the monitor's values.
inline constexpr uint32_t kTaperAddressWord = 14736;
inline constexpr uint32_t kTaperTables[3] = {0x9000, 0x9100, 0x9200};

// The master program's meters: one pair per word of its meter area, two 12-bit fields in 1/16 dB,
// the level in bits 0-11 and the peak above it, whose lowest bit is the clip flag. While nothing
// plays every meter reads the floor.
inline constexpr uint32_t kMeterAreaWord = 13932;
inline constexpr uint32_t kMeterAreaWords = 443;
inline constexpr int32_t kMeterFloor = -92 * 16;
uint32_t MeterPair(int32_t inLevel16ths, int32_t inPeak16ths, bool inClip);
} // namespace Plt_DSPSimPrograms
