// A fixed-size blocking queue of buffer indexes: Get waits until one is there, Put refuses when
// the stock is full. One getter and one putter at a time; the counts change by atomic steps.
#pragma once

#include "IPC/IPC_Event.h"

#include <array>
#include <atomic>
#include <cstdint>

class TBufferStock
{
public:
    static constexpr int32_t Size = 1;

    // Waits without a time limit until an index is there.
    int32_t Get()
    {
        if (mAvailable.fetch_sub(1) - 1 < 0)
            mReady.WaitForEvent(0xFFFFFFFF);
        const int32_t index = mItems[mGets++ % Size];
        mFree.fetch_add(1);
        return index;
    }
    bool Put(int32_t inIndex)
    {
        if (mFree.load() < 1)
            return false;
        mFree.fetch_sub(1);
        mItems[mPuts++ % Size] = inIndex;
        if (mAvailable.fetch_add(1) + 1 < 1)
            mReady.SetEvent();
        return true;
    }

private:
    uint32_t mGets = 0;
    uint32_t mPuts = 0;
    std::atomic<int32_t> mFree{Size};
    std::atomic<int32_t> mAvailable{0};
    IPC_Event mReady{nullptr, false, false};
    std::array<int32_t, Size> mItems{};
};
