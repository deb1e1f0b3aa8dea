// The "Host to CAN" thread: the outgoing images of the ring buffer into the DSPs' second images,
// section by section as their deadlines and spacings allow (DM_OutgoingSections), and the
// front-of-house meters on every pass while meter sending is on. Between passes it sleeps on
// "Kestro Outgoing Binary Image Ready" until the next section is due. A section that would leave
// the DSP's FIFO less room than the console keeps for its own changes waits: a DSP that stops
// taking its FIFO is never filled up by the link. A host-port failure stops every thread of the
// link.
#pragma once

#include "LSCmn/Cmn_Thread.h"
#include "Mixcore/Link/DM_OutgoingSections.h"

#include <array>
#include <atomic>
#include <cstdint>

struct DM_CanLinkState;

class DM_Host2CANThread
{
public:
    explicit DM_Host2CANThread(DM_CanLinkState& ioState);
    ~DM_Host2CANThread();
    DM_Host2CANThread(const DM_Host2CANThread&) = delete;
    DM_Host2CANThread& operator=(const DM_Host2CANThread&) = delete;

    void Start();
    void WaitForEnd() { mThread.ThreadEnd(); }
    // Meter sending on or off; the master DSP is told at once (bit 456 of its main image).
    void SetMeterSending(bool inOn);

private:
    int32_t Run(void* inArgument);
    // One pass: what is due goes out; the wait until the next section may go.
    uint64_t Pass(bool inStage2);
    // False, nothing sent, while the DSP's FIFO lacks room for it beside the console's reserve.
    bool Send(const DM_OutgoingSection& inSection);

    DM_CanLinkState& mState;
    std::atomic<bool> mMeterSending{false};
    std::array<uint64_t, std::size(DM_OutgoingSections::kScheduled)> mNotBefore{};
    std::array<uint16_t, DM_OutgoingSections::kMaxWords> mValues{};
    Cmn_TThread<DM_Host2CANThread> mThread;
};
