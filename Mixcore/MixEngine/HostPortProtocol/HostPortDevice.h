// The host port of one DSP: packets go to the DSP's 1,024-word transmit FIFO only while they fit
// by the read position the DSP last reported, and replies come back sorted by receive tag.
//
// Toward the DSP: a request word goes out ahead of a packet whenever the write position has
// entered another 32-word block since the last one; the DSP answers it with a control packet that
// reports its read position. Writers never wait for the transmit lock: a writer that finds it
// busy, or the FIFO full, waits for the next position report (the transmit event) and tries again
// until its time-out.
//
// Toward the host: the manager's receive thread (or a writer that needs room) moves every waiting
// word into the queue of the packet's receive tag; a transaction takes a free tag, sends its
// request with that tag and waits on the tag's queue.
//
// The first failure that concerns the DSP (a port that cannot be read, a FIFO that stays full, a
// reply that does not come, no free tag, a bad reply) is reported once and turns the device off:
// Put and Get then throw eHostPortError_Disabled at once, until Revive finds the DSP answering
// again and hands the port over anew, as a reconnect does. Broken invariants inside the
// host are reported through LST_Assert and throw CLSTException without turning the device off.
//
// Locks, in nesting order: the manager's device map, the receive lock, a receive queue's lock.
// The transmit lock is only ever tried, and nothing else is taken while it is held.
#pragma once

#include "LSCmn/Cmn_AtomicBitMask.h"
#include "Mixcore/MixEngine/HostPortProtocol/CHostPortException.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortPacket.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_CriticalSection.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_Event.h"

#include <atomic>
#include <cstdint>
#include <functional>

struct QelDSP;
class HostPortReceiveQueue;

class HostPortDevice
{
public:
    enum : uint32_t
    {
        eDSPTxFIFOSize = 1024,
        eNumReceiveTags = 16,
        eMaxPacketSize = HostPortPacket::kMaxSize,
    };

    // inNode names the DSP in reports and exceptions.
    HostPortDevice(QelDSP& inDSP, int32_t inNode);
    // Frees the queues; says nothing to the DSP (Close does).
    ~HostPortDevice();
    HostPortDevice(const HostPortDevice&) = delete;
    HostPortDevice& operator=(const HostPortDevice&) = delete;

    // Times are milliseconds. Sends one packet, its header's bits 0-5 set to the words that
    // follow; returns once the words are in the DSP's FIFO. Throws CHostPortException
    // (eHostPortError_Disabled, also as soon as another thread turns the device off while this
    // one waits for room; eHostPortError_PutTimeout).
    void Put(HostPortPacket& ioPacket, double inTimeout, double inPollInterval);
    // Takes the oldest packet of the tag's queue, waiting up to the time-out for one. A time-out
    // is an error (eHostPortError_GotTimeout, the device turns off) when inTimeoutIsError, else
    // eHostPortError_IdlePort with the device left on. The poll interval is not used.
    void Get(HostPortPacket& outPacket, uint32_t inTag, double inTimeout, double inPollInterval,
             bool inTimeoutIsError);
    // One transaction: a free tag goes into the request's header bits 6-9, the request out and
    // its reply back; the tag is free again afterwards, whatever happened.
    void PutGet(HostPortPacket& ioRequest, HostPortPacket& outReply, double inTimeout,
                double inPollInterval);
    // Moves every word waiting at the port into the receive queues; without inBlocking, does
    // nothing when another thread is at it.
    void TryToGet(bool inBlocking);
    // Free FIFO words by the positions known to the host.
    uint32_t GetFreeTxSpace() const;
    // The lowest free tag, waiting up to the time-out for one (eHostPortError_RxTag).
    uint32_t AcquireRxTag(double inTimeout, double inPollInterval);
    void ReleaseRxTag(uint32_t inTag);
    // Tells the DSP that the host lets go of the port and waits up to 5 s for its
    // acknowledgement (CLSTException when none comes).
    void Close();

    // Brings a turned-off device back once its DSP answers again. Under the receive lock and the
    // transmit lock (so that no word of the handshake reaches a queue or crosses a packet),
    // inReconnect hands the port over anew as a reconnect does: true when the DSP took it, its
    // FIFO starting again at position 0. A request word must then be answered by a position
    // report within inTimeout ms: the DSP takes its FIFO. The device is then on again with its
    // positions as a new device's and its queues emptied (tags and totals as they were). False,
    // the device still off, when a step fails; true for a device that is on.
    bool Revive(const std::function<bool()>& inReconnect, double inTimeout);

    // Turns the device off and reports the failure (only the first time), then throws
    // CHostPortException {inKind, node}.
    [[noreturn]] void RaiseError(EHostPortError inKind, const char* inMessage, const char* inFile,
                                 int inLine);

    QelDSP& GetDSP() const { return mDSP; }
    int32_t GetNode() const { return mNode; }
    bool IsTurnedOff() const { return mTurnedOff.load(); }
    // Where the host stands in the FIFO, and the 32-word block of the last request word.
    uint32_t GetTxWritePos() const { return mTxWritePos; }
    uint32_t GetTxReadPos() const { return mTxReadPos.load(); }
    uint32_t GetRequestBlock() const { return mRequestBlock; }

private:
    // One attempt cycle of Put: true when the packet went out.
    bool TryToPut(const HostPortPacket& inPacket);
    // Takes the lowest free tag at once; false when none is free.
    bool TakeLowestTag(uint32_t& outTag);
    // Acts on a control packet from the DSP.
    void TakeControl(uint32_t inHeader);
    // Reads one data packet of which the header has been read, and queues it.
    void TakePacket(uint32_t inHeader);
    void TraceDSPState() const;
    // Waits up to the deadline for the DSP's position report, dropping whatever else it sent;
    // false when none came.
    bool AwaitPositionReport(double inDeadline);

    QelDSP& mDSP;
    const int32_t mNode;
    LST_CriticalSection mTxLock;
    LST_CriticalSection mRxLock;
    // Under mTxLock.
    uint32_t mTxWritePos = 0;
    uint32_t mRequestBlock = 0;
    // Written under mRxLock, read by writers.
    std::atomic<uint32_t> mTxReadPos{0};
    LST_Event mTransmitEvent{true, false}; // pulsed by every position report and close answer
    std::atomic<bool> mCloseAcknowledged{false};
    HostPortReceiveQueue* mReceiveQueues; // one per tag
    // Bit n set: tag n is free. Transactions on several threads take and give back tags in it.
    AtomicBitMask mAvailableTagMask;
    std::atomic<uint32_t> mWordsPut{0}; // packet words sent, request words not counted
    std::atomic<uint32_t> mWordsGot{0}; // data words received
    std::atomic<bool> mTurnedOff{false};
};
