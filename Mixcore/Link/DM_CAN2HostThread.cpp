/*
 * Receives one stream of control-surface frames from a DSP's host port and puts them into that
 * stream's slots of the ring buffer. Run repeats Pass until the shared state is stopping: Pass
 * waits for a free slot, has FetchFrame request a frame and assemble it in place, and only then
 * moves the producer counter and signals the event. The gap between producer and consumer counter
 * tells how many slots are full. A host-port failure other than an idle port stops every thread
 * that shares the state.
 */
#include "Mixcore/Link/DM_CAN2HostThread.h"

#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Clients/DM_HostPortFaults.h"
#include "Mixcore/Link/DM_CANFrameAssembler.h"
#include "Mixcore/Link/DM_CanLinkState.h"
#include "Mixcore/MixEngine/DSP/CME_DSP.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortDevice.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortManager.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_Assert.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/MixEngine/Source/CME_Manager.h"
#include "Mixcore/MixEngine/Source/CME_TDM2.h"
#include "Mixcore/Public/Console/DM_RingBufferLayout.h"

#include <algorithm>

namespace
{
constexpr int kCANThreadPriority = 17;
constexpr double kPacketTimeout = 150;
constexpr double kPacketPoll = 5;
constexpr double kIdleWait = 5000;
constexpr uint64_t kMaxFullTraceInterval = 600000;
constexpr uint64_t kMissTraceInterval = 5000;
constexpr uint32_t kNotFirstTraces = 9;

// The request word and the receive tag of each stream of a group, by rate; the expansion groups
// use the same ones on the slave DSP.
constexpr uint32_t kFOH30HzRequestBit = 230328;
constexpr uint32_t kFOH70HzRequestBit = 230352;
constexpr uint32_t kStageRequestBit = 230376;

// An expansion stream without the stage-2 setting finds no DSP and ends in the assertion. A null
// result makes Start launch nothing.
HostPortDevice* StreamDevice(int32_t inGroup)
{
    const CME_Manager& manager = CME_Manager::GetInstance();
    const bool expansion = inGroup == eCanGroup_FOHExpansion || inGroup == eCanGroup_StageExpansion;
    const CME_DSP* dsp = nullptr;
    if (!expansion)
        dsp = manager.GetMasterDSP();
    else if (CME_ConfigInfo::GetInstance().mStage2Enabled)
        dsp = manager.GetSlaveDSP();
    QelDSP* handle = dsp != nullptr ? CME_TDM2::GetInstance().GetDSP(dsp->GetNode()) : nullptr;
    HostPortDevice* device =
        handle != nullptr ? HostPortManager::GetInstance()->GetHostPort(*handle) : nullptr;
    if (device == nullptr)
        LST_Assert(expansion ? "dev_slave != 0" : "dev_master != 0", __FILE__, __LINE__);
    return device;
}
} // namespace

DM_CAN2HostThread::DM_CAN2HostThread(DM_CanLinkState& ioState, int32_t inGroup, int32_t inRate)
    : mState(ioState), mGroup(inGroup), mRate(inRate), mHz(inRate == eScanRate_70Hz ? 70 : 30),
      mStream(DM_RingBuffer::StreamIndex(inGroup, inRate)),
      mThread(Cmn_String("CAN to Host ") + DM_CanGroupName(inGroup) +
                  (inRate == eScanRate_70Hz ? " 70 Hz" : " 35 Hz"),
              Cmn_ThreadPriority(kCANThreadPriority))
{
    // A frame size of 0 marks a group and rate the ring buffer has no place for; such a stream
    // gets no device and so never starts.
    const bool known = DM_RingBuffer::FrameSize(inGroup, inRate) != 0;
    if (!known)
        LST_Assert("false", __FILE__, __LINE__);
    const bool slave = inGroup == eCanGroup_FOHExpansion || inGroup == eCanGroup_StageExpansion;
    const uint32_t bit = inRate == eScanRate_70Hz ? kFOH70HzRequestBit
                         : DM_IsFOHType(inGroup)  ? kFOH30HzRequestBit
                                                  : kStageRequestBit;
    mRequestAddress = CME_ImageAddress(slave ? eCME_Image_SlaveMain : eCME_Image_MasterMain, bit);
    mTag = inRate == eScanRate_70Hz ? 14 : DM_IsFOHType(inGroup) ? 13 : 12;
    if (known)
        mDevice = StreamDevice(inGroup);
}

DM_CAN2HostThread::~DM_CAN2HostThread()
{
    mThread.ThreadEnd();
}

void DM_CAN2HostThread::Start()
{
    if (mDevice != nullptr)
        LST_ASSERT(mThread.Launch(this, &DM_CAN2HostThread::Run) == 0);
}

int32_t DM_CAN2HostThread::Run(void*)
{
    if (!(mRate == eScanRate_30Hz || mRate == eScanRate_70Hz))
        LST_Assert("mRate == eScanRate_30Hz || mRate == eScanRate_70Hz", __FILE__, __LINE__);
    if (!(DM_IsFOHType(mGroup) || mRate == eScanRate_30Hz))
        LST_Assert("DM_IsFOHType(mCanGroup) || mRate == eScanRate_30Hz", __FILE__, __LINE__);
    const char* group = DM_CanGroupName(mGroup);
    Cmn_Trace("CAN2Host thread for %s @ %d Hz started.\n", group, mHz);
    // An exception that would end the thread ends it here: nothing above the thread catches.
    try
    {
        while (!mState.IsStopping())
        {
            try
            {
                Pass();
            }
            catch (const CHostPortException& inException)
            {
                // An idle port is no failure: the thread waits up to five seconds, or until mWake,
                // and tries again.
                if (inException.GetKind() == eHostPortError_IdlePort)
                {
                    LST_Wait(mState.mWake, kIdleWait);
                    continue;
                }
                Cmn_Warning("Host port exception '%s' thrown from node %d in %s @ %d Hz thread.",
                            inException.GetKindName(), inException.GetNode(), group, mHz);
                gHostPortExceptionSeen.store(true);
                mState.StopAll();
            }
        }
    }
    catch (const CLSTException&)
    {
        Cmn_Trace("An internal DM exception was thrown in the CAN2Host thread.\n");
        return 1;
    }
    catch (...)
    {
        Cmn_Trace("An unknown exception was thrown in CAN2Host thread.\n");
        return 1;
    }
    Cmn_Trace("Exiting CAN2Host thread for %s @ %d Hz.\n", group, mHz);
    return 0;
}

void DM_CAN2HostThread::Pass()
{
    if (!WaitForRoom())
        return;
    const uint32_t slot =
        mState.Word(DM_RingBuffer::kProducerCounters + 4 * mStream).load() % DM_RingBuffer::kSlots;
    if (FetchFrame(slot))
    {
        // Advanced only for a complete frame, so a failed one is overwritten in the same slot by
        // the next pass. It comes before the event, so that a woken reader finds the new count.
        mState.Word(DM_RingBuffer::kProducerCounters + 4 * mStream).fetch_add(1);
        mState.mDecoded.SetEvent();
    }
    else
        NoteMissedFrame();
}

bool DM_CAN2HostThread::WaitForRoom()
{
    const auto count = [&](uint32_t inCounters)
    {
        return mState.Word(inCounters + 4 * mStream).load();
    };
    // The counters run freely and only their unsigned difference matters, so it stays right when
    // the producer wraps first: 2 - 4294967295 gives 3 slots in use.
    while (count(DM_RingBuffer::kProducerCounters) - count(DM_RingBuffer::kConsumerCounters) >=
           DM_RingBuffer::kSlots)
    {
        ++mFullWaits;
        const uint64_t now = Cmn_Time::GetInMilliseconds();
        // The first full wait is traced at once; after that the interval doubles with each trace
        // up to ten minutes, so 400000 ms becomes 600000 rather than 800000. mFullWaits is not
        // reset when room appears, so the count runs on across separate waits.
        if (mFullWaits == 1 || now >= mNextFullTrace)
        {
            Cmn_Trace("No room in ring buffer for %s @ %d Hz %d time(s)...\n",
                      DM_CanGroupName(mGroup), mHz, static_cast<int>(mFullWaits));
            if (mFullWaits > 1)
                mFullTraceInterval = std::min(2 * mFullTraceInterval, kMaxFullTraceInterval);
            mNextFullTrace = now + mFullTraceInterval;
        }
        LST_Wait(mState.mWake, 1000 / mHz);
        if (mState.IsStopping())
            return false;
    }
    return true;
}

// Assembles straight into the ring buffer's slot, which is why WaitForRoom must have found it
// free. After a false result the slot may hold part of a frame, and Pass leaves the counter alone.
bool DM_CAN2HostThread::FetchFrame(uint32_t inSlot)
{
    const uint32_t offset = DM_RingBuffer::FrameOffset(mGroup, mRate, inSlot);
    DM_CANFrameAssembler frame(mState.mRing + offset, DM_RingBuffer::FrameSize(mGroup, mRate));
    CME_ImageTypes::WriteImageField(mRequestAddress, 24, false, 1);
    HostPortPacket packet;
    mDevice->Get(packet, mTag, kPacketTimeout, kPacketPoll, false);
    DM_CANFrameAssembler::EStep step = frame.Take(packet);
    // A frame joined in the middle cannot be completed, so this attempt ends here and the next
    // pass asks again. The trace is written at most nine times per thread object.
    if (step == DM_CANFrameAssembler::eStep_NotFirst)
    {
        if (mNotFirstTraces < kNotFirstTraces)
        {
            ++mNotFirstTraces;
            Cmn_Trace("Didn't get sequence 0 for %s @ %d Hz data.\n", DM_CanGroupName(mGroup), mHz);
        }
        return false;
    }
    while (step == DM_CANFrameAssembler::eStep_More && !mState.IsStopping())
    {
        mDevice->Get(packet, mTag, kPacketTimeout, kPacketPoll, false);
        step = frame.Take(packet);
    }
    // Each stream has 32 bytes of status words, 4 bytes per slot: stream 2, slot 3 is at 32 * 2 +
    // 4 * 3 = 76 from the base.
    mState.Word(DM_RingBuffer::kFirstSlotStatus + 32 * mStream + 4 * inSlot).store(0);
    mState.Word(DM_RingBuffer::kSecondSlotStatus + 32 * mStream + 4 * inSlot).store(UINT32_MAX);
    return step == DM_CANFrameAssembler::eStep_Complete;
}

void DM_CAN2HostThread::NoteMissedFrame()
{
    ++mMisses;
    ++mMissesSinceTrace;
    const uint64_t now = Cmn_Time::GetInMilliseconds();
    // A single miss stays silent: it takes at least two since the last trace, and five seconds
    // between traces. The number printed is the running total, not the misses since the last
    // trace.
    if (mMissesSinceTrace > 1 && now >= mLastMissTrace + kMissTraceInterval)
    {
        Cmn_Trace("No frame available for %s @ %d Hz data %d time(s)...\n", DM_CanGroupName(mGroup),
                  mHz, static_cast<int>(mMisses));
        mMissesSinceTrace = 0;
        mLastMissTrace = now;
    }
}
