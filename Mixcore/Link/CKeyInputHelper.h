// The 31 key-input slots of the channels: each slot is free in the pool or held by one channel,
// and a channel's slot is stored in its master block as slot + 317.
#pragma once

#include "Mixcore/Link/CME_ImagePositions.h"

#include <cstdint>
#include <deque>

class CKeyInputHelper
{
public:
    static constexpr int32_t cNumberSlots = 31;
    static constexpr int32_t cSlotBias = 317;

    CKeyInputHelper();

    // The slot at the front of the pool; an empty pool is reported and the channel keeps none.
    void ClaimKeyInputSlot(int32_t inChannel);
    // Back to the end of the pool; a channel holding none releases nothing.
    void ReleaseKeyInputSlot(int32_t inChannel);
    // After a reconnect: the configured channels' slots from the DSP, the pool rebuilt.
    void ReadKeyInputSlots();
    // -1: none.
    int32_t GetKeyInputSlot(int32_t inChannel) const;

    const std::deque<int32_t>& GetPool() const { return mPool; }

private:
    int32_t mSlots[eMI_MaxNumChannels];
    std::deque<int32_t> mPool;
};

CKeyInputHelper& GetKeyInputHelper();
