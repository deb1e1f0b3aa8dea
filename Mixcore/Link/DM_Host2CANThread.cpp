/*
 * Runs the thread that moves outgoing control-surface sections from the ring buffer into the DSP
 * images. Each pass walks the schedule, sends what is due and fits the DSP's FIFO, and returns how
 * long the thread may sleep; the image-ready event cuts that sleep short. The deadlines live in
 * the shared ring buffer, while the earliest next send of each section is kept in this object and
 * touched by the thread alone.
 */
#include "Mixcore/Link/DM_Host2CANThread.h"

#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Clients/DM_HostPortFaults.h"
#include "Mixcore/Link/DM_CanLinkState.h"
#include "Mixcore/MixEngine/HostPortProtocol/CHostPortException.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortDevice.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_Assert.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_Image.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"

#include <algorithm>

namespace
{
constexpr int kHostToCANPriority = 17;
constexpr uint32_t kMeterSendingBit = 456;
// Room in the DSP's FIFO that the link leaves to the console's own changes, and how soon a section
// held back for want of room is tried again.
constexpr uint32_t kConsoleReserve = 96;
constexpr uint64_t kRoomRetry = 10;
} // namespace

DM_Host2CANThread::DM_Host2CANThread(DM_CanLinkState& ioState)
    : mState(ioState), mThread("Host to CAN", Cmn_ThreadPriority(kHostToCANPriority))
{
}

DM_Host2CANThread::~DM_Host2CANThread()
{
    // Run leaves its loop only on the link's stop flag or an exception, so StopAll has to come
    // before this wait.
    mThread.ThreadEnd();
}

void DM_Host2CANThread::Start()
{
    LST_ASSERT(mThread.Launch(this, &DM_Host2CANThread::Run) == 0);
}

void DM_Host2CANThread::SetMeterSending(bool inOn)
{
    // Pass reads the flag on its own thread, so the meters follow at its next round, not at once.
    mMeterSending.store(inOn);
    CME_ImageTypes::WriteImageField(CME_ImageAddress(eCME_Image_MasterMain, kMeterSendingBit), 1,
                                    false, inOn);
}

int32_t DM_Host2CANThread::Run(void*)
{
    Cmn_Trace("Host2CAN thread started.\n");
    const bool stage2 = CME_ConfigInfo::GetInstance().mStage2Enabled;
    // An exception that would end the thread ends it here: nothing above the thread catches.
    try
    {
        while (!mState.IsStopping())
        {
            const uint64_t wait = Pass(stage2);
            // StopAll raises the flag before it sets this event, so a thread woken by it finds the
            // flag up and leaves.
            mState.mImageReady.WaitForEvent(static_cast<uint32_t>(wait));
        }
    }
    catch (const CHostPortException& inException)
    {
        Cmn_Warning("Caught host port exception '%s' in Host2CAN thread, node %d.",
                    inException.GetKindName(), inException.GetNode());
        gHostPortExceptionSeen.store(true);
        mState.StopAll();
        return 1;
    }
    catch (const CLSTException&)
    {
        LST_Assert("Caught internal DM exception in Host2CAN thread.", __FILE__, __LINE__);
        return 1;
    }
    catch (...)
    {
        LST_Assert("Caught unknown exception in Host2CAN thread.", __FILE__, __LINE__);
        return 1;
    }
    Cmn_Trace("Exiting Host2CAN thread.\n");
    return 0;
}

uint64_t DM_Host2CANThread::Pass(bool inStage2)
{
    using namespace DM_OutgoingSections;
    const uint64_t now = Cmn_Time::GetInMilliseconds();
    // The longest sleep; a section held back for want of room cuts it to 10 ms.
    uint64_t wait = kResendInterval;
    for (size_t i = 0; i < std::size(kScheduled); ++i)
    {
        const DM_OutgoingSection& section = kScheduled[i];
        if (section.mGroup == eCanGroup_StageExpansion && !inStage2)
            continue;
        const uint32_t deadline = DM_RingBuffer::DeadlineOffset(section.mGroup, section.mSection);
        if (IsDue(now, mState.Deadline(deadline), mNotBefore[i], wait))
        {
            if (Send(section))
            {
                // Both times move only after a successful send, so a section held back stays due.
                // One sent at 5000 with a spacing of 50 may not go again before 5050, even if its
                // deadline is brought forward.
                mState.SetDeadline(deadline, now + kResendInterval);
                mNotBefore[i] = now + section.mSpacing;
            }
            else
                wait = std::min(wait, kRoomRetry);
        }
        // The meters have no deadline or spacing: they go once a pass, after the first entry and
        // ahead of the rest.
        if (i == 0 && mMeterSending.load() && !Send(kFOHMeters))
            wait = std::min(wait, kRoomRetry);
    }
    return wait;
}

bool DM_Host2CANThread::Send(const DM_OutgoingSection& inSection)
{
    const uint8_t* image = mState.mRing + DM_RingBuffer::kOutgoing[inSection.mGroup];
    const uint8_t* values = image + inSection.mRingStart;
    const uint32_t words = DM_OutgoingSections::WordsOf(inSection, image);
    // The words, their packets' headers and request words, and the console's reserve: a DSP that
    // stops taking its FIFO is not filled up by the link.
    const CME_Image* target = CME_ImageTypes::GetImage(inSection.mImageAddress);
    LST_ASSERT(target != nullptr);
    // For 100 words this asks for 100 + 5 + 2 + 96 = 203 free. Testing before the first write
    // means a section is never sent in part for want of room.
    if (target->GetDevice().GetFreeTxSpace() < words + words / 20 + 2 + kConsoleReserve)
        return false;
    // The ring holds the low byte first: 0x34, 0x12 becomes 0x1234. Each value then takes a 24-bit
    // word of the image, hence the length of 24 * words bits.
    for (uint32_t i = 0; i < words; ++i)
        mValues[i] = static_cast<uint16_t>(values[2 * i] | values[2 * i + 1] << 8);
    CME_ImageTypes::WriteImageBlock16(inSection.mImageAddress, 24 * words, false, mValues.data());
    return true;
}
