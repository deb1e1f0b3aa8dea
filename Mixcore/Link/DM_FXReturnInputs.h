// Which effect-return strip each input channel of the effect-return DSPs carries. A return takes
// two DSP channels; the first also becomes the return's physical index, which its fader's
// low-latency copy follows.
#pragma once

#include <cstdint>

// Maps effect-return DSP channel inDSPChannel (0-based over all effect-return DSPs) to return
// inFXReturn, and with inSetIndex makes it the return's physical index. A channel beyond those of
// the built configuration maps nothing and leaves the return unmapped.
void AssignFXReturnDSPInput(int32_t inDSPChannel, int32_t inFXReturn, bool inSetIndex);
