// A strip's effective mute and solo on the DSPs. The mute: its mute flag, or in solo in place
// whether the solo of others mutes it, written to its bit of the master image and copied, as the
// whole word, to the DSP that processes the strip. The solo: whether the strip is soloed, itself or
// implicitly, unless key-listen solo is on.
#pragma once

#include <cstdint>

class DM_Strip;

// inAddress: the strip's mute bit in the master image. A channel mapped to DSP input p < 96 gets
// the word in channel DSP p / 8, an effect return mapped to p < 32 in effect-return DSP p / 16 (an
// unmapped one nowhere), a master in the first output DSP, a VCA in every processing DSP.
void WriteStripMute(const DM_Strip& inStrip, uint32_t inAddress);

// WriteStripMute for every channel and effect-return strip of the console.
void WriteAllInputMuteBits();

// 0 while key-listen solo is on; else 1 when the strip is soloed or soloed implicitly.
void WriteSoloBit(const DM_Strip& inStrip, uint32_t inAddress);
