// What the control-surface network threads share: the ring buffer, the stop flag that ends them
// all, the link's own wake-up event (set to cut their waits short when they stop), and the two
// named events of the ring buffer: "Kestro Decode Ring Buffer Event", set after every frame that
// came in, and "Kestro Outgoing Binary Image Ready", set by whoever changes an outgoing image.
#pragma once

#include "IPC/IPC_Event.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_Event.h"

#include <atomic>
#include <cstdint>
#include <cstring>

struct DM_CanLinkState
{
    explicit DM_CanLinkState(uint8_t* inRing) : mRing(inRing) {}

    // Every thread of the link ends at its next look at the flag.
    void StopAll()
    {
        mStop.store(true);
        mWake.Set();
        mImageReady.SetEvent();
    }
    bool IsStopping() const { return mStop.load(); }

    // A 32-bit counter or status word of the ring buffer, which the other side reads as it goes.
    std::atomic_ref<uint32_t> Word(uint32_t inOffset) const
    {
        return std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t*>(mRing + inOffset));
    }
    // The 64-bit deadlines are only 4-byte aligned in the shared block: copied, not loaded. A torn
    // value at worst sends a section once more or once later.
    uint64_t Deadline(uint32_t inOffset) const
    {
        uint64_t value = 0;
        std::memcpy(&value, mRing + inOffset, sizeof value);
        return value;
    }
    void SetDeadline(uint32_t inOffset, uint64_t inValue) const
    {
        std::memcpy(mRing + inOffset, &inValue, sizeof inValue);
    }

    uint8_t* const mRing;
    std::atomic<bool> mStop{false};
    LST_Event mWake{true, false};
    IPC_Event mDecoded{"Kestro Decode Ring Buffer Event", false, false};
    IPC_Event mImageReady{"Kestro Outgoing Binary Image Ready", false, false};
};
