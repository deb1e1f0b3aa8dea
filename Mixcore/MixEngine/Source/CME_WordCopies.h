// Copies of master-image words into the images of the DSPs that mix: the processing DSPs read
// some of the master's settings (gains, mutes, the plug-in mutes) straight from their own image,
// for low latency, so a change of such a word is written to the master and then copied.
#pragma once

#include <cstdint>

// Copies the master-image word at the address to the same offset of the image of kind
// inImageKind (0x10 channel, 0x20 output, 0x40 effect return) and index inSlaveIndex, and sends it.
// The address must lie in the master image and the index be below 16.
void DM_CopyMasterWordToSlave(uint32_t inMasterAddress, uint32_t inImageKind,
                              uint32_t inSlaveIndex);

// Copies the master-image word to every channel DSP and effect-return DSP of the configuration
// that is built, then to the first output DSP.
void DM_CopyWordToAllDSPs(uint32_t inMasterAddress);
