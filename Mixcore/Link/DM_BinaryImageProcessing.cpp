/*
 * Starts and ends the threads that carry control-surface frames between the DSPs and the ring
 * buffer. The constructor clears the buffer, starts the front-of-house receivers, then the sender,
 * then the stage receivers that are needed. They share one DM_CanLinkState, through which Stop
 * tells them to end. The meter-data switch reaches the sender through a shared pointer cell that
 * the destructor clears, so the switch may outlive this object.
 */
#include "Mixcore/Link/DM_BinaryImageProcessing.h"

#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Link/DM_CAN2HostThread.h"
#include "Mixcore/Link/DM_CanLinkState.h"
#include "Mixcore/Link/DM_Host2CANThread.h"
#include "Mixcore/MixEngine/Source/CME_BinaryImageMap.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/Public/Console/DM_RingBufferLayout.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <cstring>

namespace
{
// The maps of the images and the ring buffer's places for them are one layout.
static_assert(FOHIncomingBinaryImageMap::cSize == DM_RingBuffer::kFOHSlotSize);
static_assert(FOHOutgoingBinaryImageMap::cSize == DM_RingBuffer::kFOHOutgoingSize);
static_assert(StageIncomingBinaryImageMap::cSize == DM_RingBuffer::kStageSlotSize);
static_assert(StageOutgoingBinaryImageMap::cSize == DM_RingBuffer::kStageOutgoingSize);

// The meter-data switch's changes turn the sending of the front-of-house meters on and off; the
// switch owns it, so it holds the link's part that outlives neither.
class DM_SendMeterData final : public DM_ValueChangedBehavior<bool>
{
public:
    explicit DM_SendMeterData(std::shared_ptr<DM_Host2CANThread*> inSender)
        : mSender(std::move(inSender))
    {
    }
    void OnValueChanged(DM_Property<bool>*, const bool* inValue) override
    {
        // Null once the link has been destroyed; the change is then ignored.
        if (DM_Host2CANThread* sender = *mSender)
            sender->SetMeterSending(*inValue);
    }

private:
    std::shared_ptr<DM_Host2CANThread*> mSender;
};
} // namespace

DM_BinaryImageProcessing_ME::DM_BinaryImageProcessing_ME(void* inRingBuffer,
                                                         DM_Property<bool>* inMeterDataSwitch)
    : mState(std::make_unique<DM_CanLinkState>(static_cast<uint8_t*>(inRingBuffer)))
{
    // Cleared before the first thread starts, since the threads take their slot counters from this
    // buffer.
    std::memset(inRingBuffer, 0, cRingBufferBlockSize);
    mFOH30Hz = std::make_unique<DM_CAN2HostThread>(*mState, eCanGroup_FOH, eScanRate_30Hz);
    mFOH30Hz->Start();
    mFOH70Hz = std::make_unique<DM_CAN2HostThread>(*mState, eCanGroup_FOH, eScanRate_70Hz);
    mFOH70Hz->Start();
    mHostToCAN = std::make_unique<DM_Host2CANThread>(*mState);
    *mMeterSender = mHostToCAN.get();
    if (inMeterDataSwitch != nullptr)
    {
        inMeterDataSwitch->AddValueChangedBehavior(new DM_SendMeterData(mMeterSender));
        // The present value is set by hand before the sender starts, so its first pass already
        // follows the switch.
        mHostToCAN->SetMeterSending(inMeterDataSwitch->GetOnlineValue());
    }
    else
        Cmn_Trace("The console has no meter-data switch: the front-of-house meters are not sent "
                  "to the surface.\n");
    mHostToCAN->Start();
    if (!CME_ConfigInfo::IsStageHubAPresent())
    {
        mStage = std::make_unique<DM_CAN2HostThread>(*mState, eCanGroup_Stage, eScanRate_30Hz);
        mStage->Start();
    }
    if (CME_ConfigInfo::GetInstance().mStage2Enabled && !CME_ConfigInfo::IsStageHubBPresent())
    {
        mStageExpansion =
            std::make_unique<DM_CAN2HostThread>(*mState, eCanGroup_StageExpansion, eScanRate_30Hz);
        mStageExpansion->Start();
    }
}

DM_BinaryImageProcessing_ME::~DM_BinaryImageProcessing_ME()
{
    // All threads are told to stop before the first wait, so they wind down together. The waits
    // have to finish before the members go, as the threads use mState by reference.
    Stop();
    *mMeterSender = nullptr;
    // Either stage stream may never have been made; the other three threads always are.
    for (auto* stream : {&mStageExpansion, &mStage})
        if (*stream)
            (*stream)->WaitForEnd();
    mHostToCAN->WaitForEnd();
    mFOH70Hz->WaitForEnd();
    mFOH30Hz->WaitForEnd();
}

void DM_BinaryImageProcessing_ME::Stop()
{
    mState->StopAll();
}
