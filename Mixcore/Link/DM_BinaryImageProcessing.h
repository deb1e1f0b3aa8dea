// The binary-image processing: the control-surface network's frames between the DSPs and the
// ring buffer, in both directions. DM_BinaryImageProcessing_ME runs it on the mix engine: a
// "CAN to Host" thread for the front-of-house stream at 30 Hz and at 70 Hz, for the stage stream
// unless a stage I/O hub serves stage 1, and for the stage expansion stream with stage 2 unless a
// hub serves stage 2; and one "Host to CAN" thread for the outgoing images. It is made once the
// mix engine's DSPs are attached and lives until shutdown, or until a host-port failure stops
// its threads.
#pragma once

#include <memory>

template <class T> class DM_Property;
struct DM_CanLinkState;
class DM_CAN2HostThread;
class DM_Host2CANThread;

class DM_BinaryImageProcessing
{
public:
    virtual ~DM_BinaryImageProcessing() = default;
    // Every thread ends at its next look; destruction waits for them.
    virtual void Stop() = 0;
};

class DM_BinaryImageProcessing_ME final : public DM_BinaryImageProcessing
{
public:
    // Zero-fills the ring buffer and starts the threads. inMeterDataSwitch (null: none) turns the
    // sending of the front-of-house meters on and off.
    DM_BinaryImageProcessing_ME(void* inRingBuffer, DM_Property<bool>* inMeterDataSwitch);
    ~DM_BinaryImageProcessing_ME() override;
    DM_BinaryImageProcessing_ME(const DM_BinaryImageProcessing_ME&) = delete;
    DM_BinaryImageProcessing_ME& operator=(const DM_BinaryImageProcessing_ME&) = delete;

    void Stop() override;

private:
    std::unique_ptr<DM_CanLinkState> mState;
    std::unique_ptr<DM_CAN2HostThread> mFOH30Hz;
    std::unique_ptr<DM_CAN2HostThread> mFOH70Hz;
    std::unique_ptr<DM_Host2CANThread> mHostToCAN;
    std::unique_ptr<DM_CAN2HostThread> mStage;
    std::unique_ptr<DM_CAN2HostThread> mStageExpansion;
    // The meter-data switch's behaviour reaches the sender through it while the link lives.
    std::shared_ptr<DM_Host2CANThread*> mMeterSender =
        std::make_shared<DM_Host2CANThread*>(nullptr);
};
