// One "CAN to Host" thread: the frames of one stream (a network group at a scan rate) from its
// DSP into the stream's eight slots of the ring buffer. Each pass waits for a free slot, asks the
// DSP for a frame (its request word), takes the frame's packets on the stream's fixed receive tag
// and puts them together in the slot; a whole frame moves the producer counter on and sets the
// decode event. A DSP that has no frame to give (no reply in time) is asked again 5 s later; any
// other host-port failure stops every thread of the link.
#pragma once

#include "LSCmn/Cmn_Thread.h"

#include <cstdint>

class HostPortDevice;
struct DM_CanLinkState;

class DM_CAN2HostThread
{
public:
    // The stream's device is looked up here: the master DSP's, or the slave DSP's for the
    // expansion groups (only with stage 2).
    DM_CAN2HostThread(DM_CanLinkState& ioState, int32_t inGroup, int32_t inRate);
    ~DM_CAN2HostThread();
    DM_CAN2HostThread(const DM_CAN2HostThread&) = delete;
    DM_CAN2HostThread& operator=(const DM_CAN2HostThread&) = delete;

    void Start();
    void WaitForEnd() { mThread.ThreadEnd(); }

private:
    int32_t Run(void* inArgument);
    void Pass();
    // Waits while the stream's eight slots are full; false when the link stops meanwhile.
    bool WaitForRoom();
    // Fetches and assembles one frame into slot inSlot; true when it is whole.
    bool FetchFrame(uint32_t inSlot);
    void NoteMissedFrame();

    DM_CanLinkState& mState;
    const int32_t mGroup;
    const int32_t mRate;
    const int32_t mHz;
    const int32_t mStream;
    HostPortDevice* mDevice = nullptr;
    uint32_t mRequestAddress = 0;
    uint32_t mTag = 0;
    // The traces that are spaced out.
    uint32_t mFullWaits = 0;
    uint64_t mNextFullTrace = 0;
    uint64_t mFullTraceInterval = 5000;
    uint32_t mNotFirstTraces = 0;
    uint32_t mMisses = 0;
    uint32_t mMissesSinceTrace = 0;
    uint64_t mLastMissTrace = 0;
    Cmn_TThread<DM_CAN2HostThread> mThread;
};
