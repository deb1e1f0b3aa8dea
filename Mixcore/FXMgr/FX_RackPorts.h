// The TDM ports of the rack's plug-ins, as the mix engine's signals offer them: each of the 155
// effect sends (signals 2048 to 2202) gives a port of its forward bus slot to the plug-ins'
// inputs, each of the 155 effect returns (2560 to 2714) one of its reverse bus slot to their
// outputs. The sends and returns that carry the configuration's graphic EQs are left out.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

// The bus slot that carries a signal: forward for an effect send, reverse for an effect return.
using FX_SignalSlot = std::function<int32_t(int32_t inSignal, bool inForward)>;

// Fills both pools in signal order; with n the graphic EQ count rounded up to a multiple of
// eight, 2n ports of each pool are left out.
void FX_FillPortPools(const FX_SignalSlot& inSlotOf, int32_t inNumGEQs,
                      std::deque<int32_t>& outInputPorts, std::deque<int32_t>& outOutputPorts);
