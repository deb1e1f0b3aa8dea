/*
 * Appends the plug-ins' input and output ports to two pools by walking the effect sends and
 * returns in step, skipping the same graphic EQ offsets in both so that they grow by equal
 * amounts.
 */
#include "Mixcore/FXMgr/FX_RackPorts.h"

namespace
{
constexpr int32_t cFirstEffectSend = 2048;
constexpr int32_t cFirstEffectReturn = 2560;
constexpr int32_t cNumberEffectSignals = 155;
// The two runs of each direction that the graphic EQs take, from their first signal.
constexpr int32_t cGEQRuns[2] = {107, 131};

bool IsGEQSignal(int32_t inOffset, int32_t inReserved)
{
    for (int32_t first : cGEQRuns)
        if (inOffset >= first && inOffset < first + inReserved)
            return true;
    return false;
}
} // namespace

void FX_FillPortPools(const FX_SignalSlot& inSlotOf, int32_t inNumGEQs,
                      std::deque<int32_t>& outInputPorts, std::deque<int32_t>& outOutputPorts)
{
    // Nine graphic EQs round up to 16, which leaves out offsets 107 to 122 and 131 to 146.
    const int32_t reserved = inNumGEQs > 0 ? (inNumGEQs + 7) / 8 * 8 : 0;
    for (int32_t k = 0; k < cNumberEffectSignals; ++k)
    {
        if (IsGEQSignal(k, reserved))
            continue;
        outInputPorts.push_back(inSlotOf(cFirstEffectSend + k, true));
        outOutputPorts.push_back(inSlotOf(cFirstEffectReturn + k, false));
    }
}
