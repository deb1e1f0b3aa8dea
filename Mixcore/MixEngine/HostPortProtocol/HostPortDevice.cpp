/*
 * Carries packets between the host and one DSP through its host port. Put writes into the DSP's
 * transmit FIFO under mTxLock, while TryToGet drains the port under mRxLock, passing control words
 * to the FIFO and close state and data packets to the queue of their tag. PutGet joins the two by
 * reserving a tag for the reply. Get only waits on its queue, so some thread has to call TryToGet
 * for replies to arrive. A failure raised by RaiseError turns the device off, and Put and Get then
 * throw until Revive succeeds.
 */
#include "Mixcore/MixEngine/HostPortProtocol/HostPortDevice.h"

#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_ScopeExit.h"
#include "LSCmn/Cmn_String.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortReceiveQueue.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_Assert.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_Time.h"
#include "Platform/Plt_QEL.h"

#include <algorithm>
#include <new>

namespace
{
constexpr uint32_t kRequestWord = 0xF00000;
constexpr uint32_t kCloseWord = 0xF10000;
constexpr uint32_t kRequestBlockWords = 32;
constexpr uint32_t kControlTag = 15;
constexpr uint32_t kCountMask = 0x3F;     // header bits 0-5
constexpr uint32_t kTagMask = 0xFu << 6;  // header bits 6-9 of a request
constexpr uint32_t kNoLimit = 2147483647; // a library wait without time-out
constexpr double kCloseTimeout = 5000;
constexpr double kClosePollInterval = 1;

// Time is compared in ticks of LST_Time::TB(), so the milliseconds are converted here.
double Deadline(double inMilliseconds)
{
    return LST_Time::TB() + inMilliseconds * LST_Time::TicksPerMillisecond();
}
} // namespace

HostPortDevice::HostPortDevice(QelDSP& inDSP, int32_t inNode)
    : mDSP(inDSP), mNode(inNode), mReceiveQueues(new HostPortReceiveQueue[eNumReceiveTags])
{
    // Every tag free; the word is written plainly before any other thread can reach it.
    *mAvailableTagMask.GetWordPointer() = 0;
    // A set bit marks a free tag, a clear bit one in use.
    for (uint32_t tag = 0; tag < eNumReceiveTags; ++tag)
        mAvailableTagMask.Or(1u << tag);
}

HostPortDevice::~HostPortDevice()
{
    delete[] mReceiveQueues;
}

uint32_t HostPortDevice::GetFreeTxSpace() const
{
    // The caller holds mTxLock, which guards mTxWritePos; the read position is atomic because
    // TakeControl stores it under the other lock.
    const uint32_t read = mTxReadPos.load();
    LST_ASSERT(mTxWritePos < eDSPTxFIFOSize);
    LST_ASSERT_TEXT(read < eDSPTxFIFOSize, "mTxReadPos < eDSPTxFIFOSize");
    // One position stays unused so that equal positions mean an empty FIFO. Write 10 and read 15
    // leave 4 free. When the write position is not behind, the unsigned difference may wrap, and
    // adding the FIFO size brings it back.
    return mTxWritePos < read ? read - mTxWritePos - 1 : read - mTxWritePos + eDSPTxFIFOSize - 1;
}

bool HostPortDevice::TryToPut(const HostPortPacket& inPacket)
{
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        // The transmit lock is not held here, so the receive lock is never requested inside it.
        // Revive takes them in the same order, receive first.
        if (attempt == 1)
            TryToGet(true); // a position report may be waiting
        // The lock is only tried: if another writer holds it, this attempt counts as failed and
        // Put waits and tries again.
        LST_Lock lock(mTxLock, false);
        if (!lock.IsLocked())
            continue;
        uint32_t free = GetFreeTxSpace();
        if (free == 0)
            continue;
        // Entering a new 32-word block first sends a request word, which the DSP answers with its
        // read position. It takes one place itself: at write position 64 after block 1, it moves
        // the position to 65. This stands even if the packet then does not fit, so the retry does
        // not ask again.
        if (mTxWritePos / kRequestBlockWords != mRequestBlock)
        {
            const uint32_t requestCommand = kRequestWord;
            LST_ASSERT(QelSendLo24of32NoCheck(&mDSP, &requestCommand, 1) == eQelNoErr);
            mRequestBlock = mTxWritePos / kRequestBlockWords;
            mTxWritePos = (mTxWritePos + 1) % eDSPTxFIFOSize;
            --free;
        }
        const uint32_t packetSize = inPacket.size();
        if (free >= packetSize)
        {
            LST_ASSERT_TEXT(QelSendLo24of32NoCheck(&mDSP, &inPacket[0], packetSize) == eQelNoErr,
                            "QelSendLo24of32NoCheck(&mDSP, &packet[0], packetSize) == eQelNoErr");
            mWordsPut.store(mWordsPut.load(std::memory_order_relaxed) + packetSize,
                            std::memory_order_relaxed); // only written under mTxLock
            mTxWritePos = (mTxWritePos + packetSize) % eDSPTxFIFOSize;
            return true;
        }
    }
    return false;
}

void HostPortDevice::Put(HostPortPacket& ioPacket, double inTimeout, double inPollInterval)
{
    LST_ASSERT(ioPacket.size() > 0);
    if (mTurnedOff.load())
    {
        Cmn_LocationFilteredWarning(__FILE__, __LINE__)
            .Warn("Someone called Put but the host port has been turned off.");
        throw CHostPortException(eHostPortError_Disabled, mNode);
    }
    // The low six bits carry the number of words after the header: a packet of 5 words gets 4.
    // More than 64 words would spill into the tag bits.
    ioPacket[0] = (ioPacket[0] & ~kCountMask) | (ioPacket.size() - 1);
    if (TryToPut(ioPacket))
        return;
    const double deadline = Deadline(inTimeout);
    const double poll = std::min(inPollInterval, inTimeout);
    while (LST_Time::TB() < deadline)
    {
        // TakeControl pulses this event when a position report arrives. The poll interval bounds
        // the wait, so the FIFO is looked at again even without a pulse.
        LST_Wait(mTransmitEvent, poll);
        if (TryToPut(ioPacket))
            return;
        // Another thread found the DSP failing: waiting out the time-out would only hold this
        // caller up and then blame it for the failure.
        if (mTurnedOff.load())
            throw CHostPortException(eHostPortError_Disabled, mNode);
    }
    // This thread may have been held up past the deadline while space came free, so one more try
    // comes before the error turns the device off.
    Cmn_Trace("Would have asserted, but trying to put again: node %d\n", mNode);
    if (TryToPut(ioPacket))
        return;
    RaiseError(eHostPortError_PutTimeout, "Put failed with a timeout", __FILE__, __LINE__);
}

void HostPortDevice::TryToGet(bool inBlocking)
{
    // A non-blocking caller leaves at once when another thread is already draining the port.
    LST_Lock lock(mRxLock, inBlocking);
    if (!lock.IsLocked())
        return;
    uint8_t waiting = 0;
    while (QelGetHostBit(&mDSP, 0, &waiting) == eQelNoErr && waiting)
    {
        uint32_t header = 0;
        const QelStatus status = QelGetLo24ofU32NoCheck(&mDSP, &header, 1);
        if (status != eQelNoErr)
        {
            Cmn_Trace("QelGetLo24ofU32NoCheck returned %d\n", status);
            RaiseError(eHostPortError_DataFail,
                       "TryToGet failed while do a no-check get from host port", __FILE__,
                       __LINE__);
        }
        // The top four bits are the tag. Tag 15 means a control word, which has no data words
        // after it.
        if ((header >> 20) == kControlTag)
            TakeControl(header);
        else
            TakePacket(header);
    }
}

void HostPortDevice::TakeControl(uint32_t inHeader)
{
    const uint32_t kind = (inHeader >> 16) & 0xF;
    // The low 16 bits are the DSP's read position: 0xF00040 reports position 64.
    if (kind == 0)
        mTxReadPos.store(inHeader & 0xFFFF);
    else if (kind == 1)
        mCloseAcknowledged.store(true);
    else
    {
        Cmn_Trace("Unknown control packet: 0x%x\n", kind);
        return;
    }
    mTransmitEvent.Pulse();
}

void HostPortDevice::TakePacket(uint32_t inHeader)
{
    HostPortPacket packet(inHeader);
    // Header 0x300002 announces two data words for tag 3.
    const uint32_t count = inHeader & kCountMask;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t word = 0;
        // The header has already been taken, so its words must be read to the end, or the next
        // read would take a data word for a header. The read therefore waits without a limit, with
        // mRxLock held.
        const QelStatus status = QelGetLo24ofU32(&mDSP, &word, kNoLimit);
        if (status != eQelNoErr)
        {
            Cmn_Trace("QelGetLo24ofU32 returned %d\n", status);
            RaiseError(eHostPortError_DataFail, "TryToGet failed while getting data from host port",
                       __FILE__, __LINE__);
        }
        packet.Append(word);
    }
    // Data words only; mWordsPut also counts each packet's header.
    mWordsGot.store(mWordsGot.load(std::memory_order_relaxed) + count,
                    std::memory_order_relaxed); // only written under mRxLock
    try
    {
        mReceiveQueues[(inHeader >> 20) & 0xF].Push(packet);
    }
    catch (const std::bad_alloc&)
    {
        Cmn_Trace("Unable to push_front.\n");
        throw;
    }
}

void HostPortDevice::Get(HostPortPacket& outPacket, uint32_t inTag, double inTimeout,
                         double /*inPollInterval*/, bool inTimeoutIsError)
{
    LST_ASSERT_TEXT(inTag < eNumReceiveTags, "receiveTag < eNumReceiveTags");
    if (mTurnedOff.load())
    {
        Cmn_LocationFilteredWarning(__FILE__, __LINE__)
            .Warn("Someone called Get but the host port has been turned off.");
        throw CHostPortException(eHostPortError_Disabled, mNode);
    }
    HostPortReceiveQueue& queue = mReceiveQueues[inTag];
    // A reply that is already queued is taken without waiting, and without needing a new event.
    if (queue.Pop(outPacket))
        return;
    // There is one wait, not a loop: waking up without a packet is treated below as a time-out.
    LST_Wait(queue.GetEvent(), inTimeout);
    if (queue.Pop(outPacket))
        return;
    // This path turns the device off for all callers; the idle exception below leaves it running.
    if (inTimeoutIsError)
        RaiseError(eHostPortError_GotTimeout, "Get failed with a timeout", __FILE__, __LINE__);
    throw CHostPortException(eHostPortError_IdlePort, mNode);
}

void HostPortDevice::PutGet(HostPortPacket& ioRequest, HostPortPacket& outReply, double inTimeout,
                            double inPollInterval)
{
    uint32_t tag = 0;
    try
    {
        // Acquired outside the second try block, so that a failure here does not release a tag
        // this call never owned.
        tag = AcquireRxTag(inTimeout, inPollInterval);
    }
    catch (const CHostPortException& inException)
    {
        Cmn_LocationFilteredWarning(__FILE__, __LINE__)
            .Warn("PutGet couldn't get a tag for node %d (%s).", mNode, inException.GetKindName());
        throw;
    }
    // Tag 3 sets 0xC0 in the header. Put changes only bits 0 to 5 afterwards, so the tag survives.
    ioRequest[0] = (ioRequest[0] & ~kTagMask) | (tag << 6);
    // The tag goes back to the pool however the transaction ends.
    bool putting = true;
    try
    {
        // The flag only selects the warning text; the tag is released in the same way for both
        // steps.
        Put(ioRequest, inTimeout, inPollInterval);
        putting = false;
        Get(outReply, tag, inTimeout, inPollInterval, true);
    }
    catch (const CHostPortException& inException)
    {
        if (putting)
            Cmn_LocationFilteredWarning(__FILE__, __LINE__)
                .Warn("Got host port exception '%s' on node %d while putting in PutGet.  "
                      "Releasing tag 0x%08x.",
                      inException.GetKindName(), mNode, tag);
        else
            Cmn_LocationFilteredWarning(__FILE__, __LINE__)
                .Warn("Got host port exception '%s' on node %d while Getting in PutGet.  "
                      "Releasing tag 0x%08x.",
                      inException.GetKindName(), mNode, tag);
        ReleaseRxTag(tag);
        throw;
    }
    catch (...)
    {
        ReleaseRxTag(tag);
        throw;
    }
    ReleaseRxTag(tag);
}

bool HostPortDevice::TakeLowestTag(uint32_t& outTag)
{
    const int32_t tag = mAvailableTagMask.TakeLowestSetBit();
    if (tag < 0)
        return false;
    outTag = static_cast<uint32_t>(tag);
    return true;
}

uint32_t HostPortDevice::AcquireRxTag(double inTimeout, double inPollInterval)
{
    uint32_t tag = 0;
    if (TakeLowestTag(tag))
        return tag;
    const double deadline = Deadline(inTimeout);
    while (LST_Time::TB() < deadline)
    {
        // Releasing a tag signals no event, so waiting for one means polling.
        LST_Sleep(inPollInterval);
        if (TakeLowestTag(tag))
            return tag;
    }
    if (TakeLowestTag(tag))
        return tag;
    // RaiseError ends in a throw, so no value is returned here.
    RaiseError(eHostPortError_RxTag, "Couldn't acquire an Rx Tag", __FILE__, __LINE__);
}

void HostPortDevice::ReleaseRxTag(uint32_t inTag)
{
    LST_ASSERT(inTag < eNumReceiveTags);
    // The tag is this caller's, so no other thread changes its bit meanwhile.
    const uint32_t free = std::atomic_ref<uint32_t>(*mAvailableTagMask.GetWordPointer()).load();
    // A bit already set would mean that the tag was released twice.
    LST_ASSERT_TEXT((free & (1u << inTag)) == 0, "(mAvailableTagMask & (1 << inTag)) == 0");
    mAvailableTagMask.Or(1u << inTag);
}

bool HostPortDevice::Revive(const std::function<bool()>& inReconnect, double inTimeout)
{
    if (!mTurnedOff.load())
        return true;
    // Held to the end, so no other thread drains the port while AwaitPositionReport reads it
    // directly.
    LST_Lock receive(mRxLock, true);
    // A writer holds the transmit lock only while it sends, so a short wait finds it free.
    const double lockDeadline = Deadline(inTimeout);
    while (!mTxLock.TryToEnter())
    {
        if (LST_Time::TB() >= lockDeadline)
            return false;
        LST_Sleep(1);
    }
    // Each early return below then gives up the transmit lock too, and leaves the device turned
    // off.
    Cmn_ScopeExit transmit([this] { mTxLock.Leave(); });
    if (!inReconnect())
        return false;
    // The request goes out before any packet because both sides must first agree on positions: its
    // answer supplies the read position that GetFreeTxSpace needs.
    const uint32_t requestCommand = kRequestWord;
    if (QelSendLo24of32NoCheck(&mDSP, &requestCommand, 1) != eQelNoErr ||
        !AwaitPositionReport(Deadline(inTimeout)))
        return false;
    // The request word took the FIFO's first position.
    mTxWritePos = 1;
    // Block 0 has had its request, so the next one goes out when the write position reaches 32.
    mRequestBlock = 0;
    HostPortPacket stale;
    // Replies left from before the failure would otherwise go to the next owner of the same tag.
    for (uint32_t tag = 0; tag < eNumReceiveTags; ++tag)
        while (mReceiveQueues[tag].Pop(stale))
        {
        }
    mCloseAcknowledged.store(false);
    // Cleared last, so that Put and Get are refused until the positions, queues and close flag are
    // in order.
    mTurnedOff.store(false);
    return true;
}

bool HostPortDevice::AwaitPositionReport(double inDeadline)
{
    for (;;)
    {
        uint8_t waiting = 0;
        if (QelGetHostBit(&mDSP, 0, &waiting) != eQelNoErr)
            return false;
        // The deadline is checked only while the port is empty; words already waiting are read
        // first.
        if (!waiting)
        {
            if (LST_Time::TB() >= inDeadline)
                return false;
            LST_Sleep(1);
            continue;
        }
        uint32_t header = 0;
        if (QelGetLo24ofU32NoCheck(&mDSP, &header, 1) != eQelNoErr)
            return false;
        // Only a position report ends the wait. Other control words are dropped, and as they carry
        // no data the loop below does not run for them.
        if ((header >> 20) == kControlTag && ((header >> 16) & 0xF) == 0)
        {
            mTxReadPos.store(header & 0xFFFF);
            return true;
        }
        // Anything else is what the DSP sent before: its data words go with it.
        for (uint32_t i = 0; (header >> 20) != kControlTag && i < (header & kCountMask); ++i)
        {
            // Unlike TakePacket, this read passes a limit of 0: an unlimited wait would keep both
            // locks held if the DSP stopped in the middle of a packet.
            uint32_t word = 0;
            if (QelGetLo24ofU32(&mDSP, &word, 0) != eQelNoErr)
                return false;
        }
    }
}

void HostPortDevice::Close()
{
    HostPortPacket close(kCloseWord);
    // The count that Put fills in is 0, so the close word goes out unchanged.
    Put(close, kCloseTimeout, kClosePollInterval);
    const double deadline = Deadline(kCloseTimeout);
    while (!mCloseAcknowledged.load() && LST_Time::TB() < deadline)
    {
        // Close drains the port itself, so the acknowledgement arrives even when no other thread
        // is receiving.
        LST_Wait(mTransmitEvent, kClosePollInterval);
        TryToGet(true);
    }
    // A last look after the deadline, for an acknowledgement that came in while this thread was
    // held up. The flag stays set until Revive clears it.
    if (!mCloseAcknowledged.load())
    {
        LST_Wait(mTransmitEvent, kClosePollInterval);
        TryToGet(true);
    }
    LST_ASSERT_TEXT(mCloseAcknowledged.load(), "LST_Time::TB() < deadline");
}

void HostPortDevice::RaiseError(EHostPortError inKind, const char* inMessage, const char* inFile,
                                int inLine)
{
    // The exchange lets only the first failure report and trace the DSP; later ones just throw
    // their own kind. Setting the flag before reporting also stops other callers of Put and Get
    // meanwhile.
    if (mTurnedOff.exchange(true))
        Cmn_Trace("Node %d already stopped.  Just rethrowing.\n", mNode);
    else
    {
        Cmn_String text;
        text.Printf("%s at node %d.", inMessage, mNode);
        Cmn_Assert::Failure(text.c_str(), inFile, inLine);
        Cmn_Trace("At this node, Total Put: %d, Total Got: %d\n", mWordsPut.load(),
                  mWordsGot.load());
        TraceDSPState();
    }
    throw CHostPortException(inKind, mNode);
}

void HostPortDevice::TraceDSPState() const
{
    Cmn_Trace("Finding out more about DSP %d\n", mNode);
    QelDriverState driver{};
    QelDSPState state{};
    const QelStatus status = QelQueryDSPState(&mDSP, &driver, &state);
    // A failed query is only logged, so that the exception RaiseError is about to throw still
    // reaches the caller.
    if (status != eQelNoErr)
        Cmn_Trace("QelQueryDSPState() failed with %d\n", status);
    else
    {
        if (!state.mRunning)
            Cmn_Trace("DSP %d seen \"not running\".\n", mNode);
        if (state.mResetPin == 1)
            Cmn_Trace("DSP %d has reset pin asserted.\n", mNode);
        if (state.mSecondResetPin == 1)
            Cmn_Trace("DSP %d has Quenzel reset pin asserted.\n", mNode);
    }
    Cmn_Trace("Would have stopped the DSP, but you can do that instead.\n");
}
