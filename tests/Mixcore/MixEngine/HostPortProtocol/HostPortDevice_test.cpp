// The host port on simulated DSPs: the FIFO's positions and request words, receive tags, the
// error kinds and the one report of a device's failure, and the manager and its receive thread.
#include "Mixcore/MixEngine/HostPortProtocol/HostPortDevice.h"

#include "Mixcore/MixEngine/HostPortProtocol/CLSTException.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortManager.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Platform/DSPSim/Plt_DSPSimControl.h"
#include "Platform/DSPSim/Plt_DSPSimPort.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/MixEngine/Kt_SimulatedDSPs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <thread>

namespace
{
constexpr double kTimeout = 2000;
constexpr double kPollInterval = 10;

HostPortPacket ImageWrite(uint32_t inWord, std::initializer_list<uint32_t> inValues)
{
    HostPortPacket packet(0x800000 | (inWord << 6));
    for (uint32_t value : inValues)
        packet.Append(value);
    return packet;
}

// A read of one image word, with its reply on inTag.
HostPortPacket ImageRead(uint32_t inWord, uint32_t inTag = 0)
{
    HostPortPacket packet(0xE00401 | (inTag << 6));
    packet.Append(inWord);
    return packet;
}

// The kind of host-port exception the call throws; -1 when it throws none.
template <class Call> int32_t KindOf(Call inCall)
{
    try
    {
        inCall();
    }
    catch (const CHostPortException& inException)
    {
        return inException.GetKind();
    }
    return -1;
}

class HostPort : public Kt::SimulatedDSPs
{
protected:
    // Puts packets (image writes of words 1,000 on) until the write position is inTarget, with
    // the request word of inTarget's block sent: every packet but the last leaves two words or
    // more to go, and none is longer than 27 words, so that the last one starts in that block.
    static void FillTo(HostPortDevice& ioDevice, uint32_t inTarget)
    {
        while (ioDevice.GetTxWritePos() != inTarget)
        {
            const uint32_t position = ioDevice.GetTxWritePos();
            const uint32_t request = position / 32 != ioDevice.GetRequestBlock() ? 1 : 0;
            const uint32_t left = inTarget - position - request;
            const uint32_t size = left <= 27 ? left : std::min(27u, left - 2);
            HostPortPacket packet(0x800000 | (1000u << 6));
            for (uint32_t i = 1; i < size; ++i)
                packet.Append(i);
            ioDevice.Put(packet, kTimeout, kPollInterval);
        }
        ASSERT_EQ(inTarget / 32, ioDevice.GetRequestBlock());
    }

    KtLog::Mark mLog;
};
} // namespace

TEST_F(HostPort, AFreshDeviceHasRoomFor1023WordsAndSendsItsFirstPacketAlone)
{
    HostPortDevice& device = Attach(3);
    EXPECT_EQ(3, device.GetNode());
    EXPECT_EQ(1023u, device.GetFreeTxSpace());
    const uint64_t mark = LogMark(3);
    HostPortPacket packet = ImageWrite(100, {0x123456});
    device.Put(packet, kTimeout, kPollInterval);
    EXPECT_EQ(0x800000u | (100u << 6) | 1u, packet[0]); // the count of words that follow

    const std::vector<Plt_DSPSimLogEntry> events = EventsSince(3, mark);
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(ePlt_DSPSimEvent_ImageWrite, events[0].mEvent);
    EXPECT_EQ((std::vector<int32_t>{0, 100, 1, 0x123456}),
              std::vector<int32_t>(events[0].mArg, events[0].mArg + 4));
    EXPECT_EQ(2u, device.GetTxWritePos());
    EXPECT_EQ(1021u, device.GetFreeTxSpace());
}

TEST_F(HostPort, ARequestWordGoesAheadOfThePacketThatStartsInANewBlock)
{
    HostPortDevice& device = Attach(3);
    const uint64_t mark = LogMark(3);
    HostPortPacket first(0x800000);
    for (uint32_t i = 0; i < 30; ++i)
        first.Append(i);
    device.Put(first, kTimeout, kPollInterval);
    ASSERT_EQ(31u, device.GetTxWritePos());
    // Starting in block 0, it ends in block 1 without a request word.
    HostPortPacket second = ImageWrite(200, {1});
    device.Put(second, kTimeout, kPollInterval);
    EXPECT_EQ(33u, device.GetTxWritePos());
    EXPECT_TRUE(EventsSince(3, mark, ePlt_DSPSimEvent_Request).empty());

    HostPortPacket third = ImageWrite(201, {2});
    device.Put(third, kTimeout, kPollInterval);
    EXPECT_EQ(36u, device.GetTxWritePos());
    EXPECT_EQ(1u, device.GetRequestBlock());
    const std::vector<Plt_DSPSimLogEntry> requests = EventsSince(3, mark, ePlt_DSPSimEvent_Request);
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(34, requests[0].mArg[0]); // the words the DSP took, the request word included
    device.TryToGet(true);              // the report, unless the receive thread took it first
    EXPECT_EQ(34u, device.GetTxReadPos());
    EXPECT_EQ(1023u - 2u, device.GetFreeTxSpace());
}

TEST_F(HostPort, APacketAtTheEndOfTheFIFOWrapsTheWritePosition)
{
    HostPortDevice& device = Attach(3);
    ASSERT_NO_FATAL_FAILURE(FillTo(device, 1020));
    const uint64_t mark = LogMark(3);
    HostPortPacket packet = ImageWrite(500, {11, 12, 13, 14, 15});
    device.Put(packet, kTimeout, kPollInterval);
    EXPECT_EQ(2u, device.GetTxWritePos());
    EXPECT_TRUE(EventsSince(3, mark, ePlt_DSPSimEvent_Request).empty());
    EXPECT_EQ(15u, State(3).mImage[0][504]);

    // Back in block 0: the next packet brings a request word, answered with 1,027 mod 1,024.
    HostPortPacket next = ImageWrite(505, {16});
    device.Put(next, kTimeout, kPollInterval);
    const std::vector<Plt_DSPSimLogEntry> requests = EventsSince(3, mark, ePlt_DSPSimEvent_Request);
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(3, requests[0].mArg[0]);
    EXPECT_EQ(16u, State(3).mImage[0][505]);
}

TEST_F(HostPort, RepliesReachTheGetOfTheirTagAndWaitInItsQueue)
{
    HostPortDevice& device = Attach(2);
    HostPortPacket write = ImageWrite(7, {0xABCDEF});
    device.Put(write, kTimeout, kPollInterval);
    HostPortPacket early = ImageRead(7, 3);
    device.Put(early, kTimeout, kPollInterval);

    // A transaction takes tag 0; its reply comes after the one on tag 3.
    HostPortPacket request = ImageRead(7);
    HostPortPacket reply;
    device.PutGet(request, reply, kTimeout, kPollInterval);
    ASSERT_EQ(2u, reply.size());
    EXPECT_EQ(1u, reply[0]);
    EXPECT_EQ(0xABCDEFu, reply[1]);

    EXPECT_EQ(eHostPortError_IdlePort,
              KindOf([&] { device.Get(reply, 2, 0, kPollInterval, false); }));
    EXPECT_FALSE(device.IsTurnedOff());
    device.Get(reply, 3, 0, kPollInterval, true);
    ASSERT_EQ(2u, reply.size());
    EXPECT_EQ((3u << 20) | 1u, reply[0]);
    EXPECT_EQ(0xABCDEFu, reply[1]);
}

TEST_F(HostPort, TransactionsTakeTheLowestFreeTag)
{
    HostPortDevice& device = Attach(2);
    EXPECT_EQ(0u, device.AcquireRxTag(kTimeout, kPollInterval));
    EXPECT_EQ(1u, device.AcquireRxTag(kTimeout, kPollInterval));
    device.ReleaseRxTag(0);
    EXPECT_EQ(0u, device.AcquireRxTag(kTimeout, kPollInterval));

    const uint64_t mark = LogMark(2);
    HostPortPacket request = ImageRead(9);
    HostPortPacket reply;
    device.PutGet(request, reply, kTimeout, kPollInterval);
    const std::vector<Plt_DSPSimLogEntry> reads = EventsSince(2, mark, ePlt_DSPSimEvent_ImageRead);
    ASSERT_EQ(1u, reads.size());
    EXPECT_EQ(2, reads[0].mArg[3]);                              // the tag the request carried
    EXPECT_EQ(2u, device.AcquireRxTag(kTimeout, kPollInterval)); // given back

    // Tags out of range or released twice are the host's own faults: the device stays on.
    EXPECT_THROW(device.ReleaseRxTag(16), CLSTException);
    device.ReleaseRxTag(1);
    EXPECT_THROW(device.ReleaseRxTag(1), CLSTException);
    EXPECT_THROW(device.Get(reply, 16, 0, kPollInterval, false), CLSTException);
    EXPECT_FALSE(device.IsTurnedOff());
    device.ReleaseRxTag(0);
    device.ReleaseRxTag(2);
}

TEST_F(HostPort, ALibraryFailureWhileSendingIsTheHostsFaultAndTheTagGoesBack)
{
    HostPortDevice& device = Attach(2);
    ASSERT_EQ("", Plt_DSPSimControl::Status(sBlock, ePlt_DSPSimCall_QelSendLo24of32NoCheck,
                                            eQelErrBadArgument, 2, 1));
    HostPortPacket request = ImageRead(0);
    HostPortPacket reply;
    EXPECT_THROW(device.PutGet(request, reply, kTimeout, kPollInterval), CLSTException);
    EXPECT_FALSE(device.IsTurnedOff());
    EXPECT_EQ(0u, device.AcquireRxTag(kTimeout, kPollInterval));
    device.ReleaseRxTag(0);
    device.PutGet(request, reply, kTimeout, kPollInterval);
    EXPECT_EQ(2u, reply.size());
}

TEST_F(HostPort, AControlPacketOfAnUnknownKindIsTracedAndChangesNothing)
{
    HostPortDevice& device = Attach(4);
    {
        Plt_DSPSimBlock::Lock lock(sBlock);
        Plt_DSPSimPort::QueueForHost(sBlock, 4, (15u << 20) | (2u << 16) | 0x123, nullptr, 0);
    }
    // Taken in order: by the time this reply is in, so was the control packet.
    HostPortPacket request = ImageRead(0);
    HostPortPacket reply;
    device.PutGet(request, reply, kTimeout, kPollInterval);
    EXPECT_EQ(0u, device.GetTxReadPos());
    EXPECT_EQ(1u, KtLog::Count(mLog.Since(), "Unknown control packet: 0x2"));
}

TEST_F(HostPort, AStalledDSPTimesOutAPutAndTheDeviceRefusesEverythingAfter)
{
    HostPortDevice& device = Attach(3);
    CME_ImageTypes::RegisterImage(CME_ImageAddress(eCME_Image_Channel, 0), 289464, device, 0);
    ASSERT_EQ("", Plt_DSPSimControl::Stall(sBlock, 3, true));
    uint32_t packets = 0;
    const int32_t kind = KindOf(
        [&]
        {
            for (;; ++packets)
            {
                HostPortPacket packet = ImageWrite(packets % 2000, {packets});
                device.Put(packet, 50, 10);
            }
        });
    EXPECT_EQ(eHostPortError_PutTimeout, kind);
    EXPECT_TRUE(device.IsTurnedOff());
    // The host filled the FIFO by its own count: every word it sent waits there.
    EXPECT_GE(device.GetTxWritePos(), 1021u);
    EXPECT_EQ(device.GetTxWritePos(), State(3).mHeld.mCount);
    EXPECT_GT(packets, 480u);

    // Everything after fails at once with kind 5; a write leaves the copy changed.
    HostPortPacket packet = ImageWrite(1, {1});
    HostPortPacket reply;
    EXPECT_EQ(eHostPortError_Disabled, KindOf([&] { device.Put(packet, 50, 10); }));
    EXPECT_EQ(eHostPortError_Disabled,
              KindOf([&] { device.Get(reply, 0, 50, kPollInterval, true); }));
    EXPECT_EQ(eHostPortError_Disabled, KindOf([&] { device.PutGet(packet, reply, 50, 10); }));
    const uint32_t field = CME_ImageAddress(eCME_Image_Channel, 24 * 40);
    EXPECT_EQ(eHostPortError_Disabled,
              KindOf([&] { CME_ImageTypes::WriteImageField(field, 24, false, 0x654321); }));
    EXPECT_EQ(0x654321u, CME_ImageTypes::ReadImageField(field, 24, true, false));
    EXPECT_EQ(eHostPortError_Disabled,
              KindOf([&] { CME_ImageTypes::ReadImageField(field, 24, false, false); }));

    // A later failure is not reported again.
    for (uint32_t tag = 0; tag < HostPortDevice::eNumReceiveTags; ++tag)
        device.AcquireRxTag(kTimeout, kPollInterval);
    EXPECT_EQ(eHostPortError_RxTag, KindOf([&] { device.AcquireRxTag(5, 1); }));

    const std::string log = mLog.Since();
    EXPECT_EQ(1u, KtLog::Count(log, "Put failed with a timeout at node 3."));
    EXPECT_EQ(1u, KtLog::Count(log, "Would have asserted, but trying to put again: node 3"));
    EXPECT_EQ(1u, KtLog::Count(log, "At this node, Total Put: "));
    EXPECT_EQ(1u, KtLog::Count(log, "Finding out more about DSP 3"));
    EXPECT_EQ(1u, KtLog::Count(log, "Would have stopped the DSP, but you can do that instead."));
    EXPECT_NE(std::string::npos,
              log.find("Someone called Put but the host port has been turned off."));
    EXPECT_NE(std::string::npos,
              log.find("Someone called Get but the host port has been turned off."));
    EXPECT_EQ(0u, KtLog::Count(log, "Couldn't acquire an Rx Tag at node"));
    EXPECT_EQ(1u, KtLog::Count(log, "Node 3 already stopped.  Just rethrowing."));
}

// A writer waiting for room in a stalled DSP's FIFO gives up as soon as another thread's failure
// turns the device off: it is not held up for its whole time-out, nor blamed for the failure.
TEST_F(HostPort, AWriterWaitingForRoomLearnsAtOnceThatAnotherThreadTurnedTheDeviceOff)
{
    HostPortDevice& device = Attach(3);
    ASSERT_EQ("", Plt_DSPSimControl::Stall(sBlock, 3, true));
    FillTo(device, 990);
    int32_t kind = -1;
    std::thread writer(
        [&]
        {
            HostPortPacket packet = ImageWrite(1000, {});
            for (uint32_t i = 0; i < 40; ++i)
                packet.Append(i);
            kind = KindOf([&] { device.Put(packet, 600000, kPollInterval); });
        });
    // The reader's reply does not come (the DSP stalls) while the writer waits.
    HostPortPacket reply;
    EXPECT_EQ(eHostPortError_GotTimeout,
              KindOf([&] { device.Get(reply, 5, 200, kPollInterval, true); }));
    writer.join();
    EXPECT_EQ(eHostPortError_Disabled, kind);
    EXPECT_EQ(0u, KtLog::Count(mLog.Since(), "Put failed with a timeout"));
}

TEST_F(HostPort, AReplyThatDoesNotComeIsAnErrorOnlyWhereTheCallerSaysSo)
{
    HostPortDevice& device = Attach(1);
    HostPortPacket reply;
    EXPECT_EQ(eHostPortError_IdlePort,
              KindOf([&] { device.Get(reply, 5, 1, kPollInterval, false); }));
    EXPECT_FALSE(device.IsTurnedOff());

    ASSERT_EQ("", Plt_DSPSimControl::DropReplies(sBlock, 1, 1));
    HostPortPacket request = ImageRead(0);
    EXPECT_EQ(eHostPortError_GotTimeout,
              KindOf([&] { device.PutGet(request, reply, 50, kPollInterval); }));
    EXPECT_TRUE(device.IsTurnedOff());
    EXPECT_EQ(0u, device.AcquireRxTag(kTimeout, kPollInterval)); // the tag came back
    const std::string log = mLog.Since();
    EXPECT_EQ(1u, KtLog::Count(log, "Get failed with a timeout at node 1."));
    EXPECT_NE(std::string::npos, log.find("Got host port exception 'GotTimeout' on node 1 while "
                                          "Getting in PutGet.  Releasing tag 0x00000000."));
}

TEST_F(HostPort, TheReceiveThreadGoesOnPastAPortThatCannotBeRead)
{
    HostPortDevice& broken = Attach(5);
    HostPortDevice& sound = Attach(6);
    ASSERT_EQ("", Plt_DSPSimControl::Status(sBlock, ePlt_DSPSimCall_QelGetLo24ofU32NoCheck,
                                            eQelErrNoData, 5, 0));
    HostPortPacket waiting = ImageRead(0);
    broken.Put(waiting, kTimeout, kPollInterval);
    // Two transactions with the other DSP: one whole pass of the thread lies between them.
    for (int i = 0; i < 2; ++i)
    {
        HostPortPacket request = ImageRead(0);
        HostPortPacket reply;
        sound.PutGet(request, reply, kTimeout, kPollInterval);
    }
    EXPECT_TRUE(broken.IsTurnedOff());
    EXPECT_FALSE(sound.IsTurnedOff());
    const std::string log = mLog.Since();
    EXPECT_EQ(1u, KtLog::Count(log, "TryToGet failed while do a no-check get from host port at "
                                    "node 5."));
    EXPECT_NE(std::string::npos, log.find("QelGetLo24ofU32NoCheck returned -1104"));
    EXPECT_NE(std::string::npos, log.find("HP Receive Thread caught a host port exception "
                                          "'DataFail' on node 5, but we keep going."));
}

TEST_F(HostPort, TheManagerKeepsOneDeviceADSPAndClosesItWithTheDSPsAnswer)
{
    HostPortDevice& device = Attach(7);
    HostPortManager& manager = *HostPortManager::GetInstance();
    EXPECT_EQ(&device, manager.GetHostPort(*Node(7)));
    EXPECT_EQ(nullptr, manager.GetHostPort(*Node(8)));
    EXPECT_THROW(manager.AddDSP(*Node(7)), CLSTException);
    EXPECT_THROW(manager.RemoveDSP(*Node(8)), CLSTException);

    const uint64_t mark = LogMark(7);
    manager.RemoveDSP(*Node(7));
    EXPECT_EQ(nullptr, manager.GetHostPort(*Node(7)));
    EXPECT_EQ(1u, EventsSince(7, mark, ePlt_DSPSimEvent_Close).size());
    // A thread that got the device before its removal may still use it, also once the manager
    // has ended (the status polling at shutdown): it is a closed device, not freed memory (which
    // the sanitizer build reports).
    EXPECT_EQ(7, device.GetNode());

    // A device turned off cannot close: the removal throws, and the device is gone all the same.
    HostPortDevice& off = Attach(8);
    ASSERT_EQ("", Plt_DSPSimControl::DropReplies(sBlock, 8, 1));
    HostPortPacket request = ImageRead(0);
    HostPortPacket reply;
    EXPECT_EQ(eHostPortError_GotTimeout, KindOf([&] { off.PutGet(request, reply, 10, 1); }));
    EXPECT_EQ(eHostPortError_Disabled, KindOf([&] { manager.RemoveDSP(*Node(8)); }));
    EXPECT_EQ(nullptr, manager.GetHostPort(*Node(8)));
    HostPortManager::DeleteInstance();
    EXPECT_EQ(7, device.GetNode()) << "a removed device outlives its manager";
}

TEST_F(HostPort, AStoppedManagerIsReplacedByTheNextUse)
{
    HostPortManager& first = *HostPortManager::GetInstance();
    KtLog::Mark log;
    EXPECT_TRUE(first.Stop(10000));
    HostPortManager::DeleteInstance();
    HostPortDevice& device = Attach(0); // on a new manager with a running thread
    HostPortPacket request = ImageRead(0);
    HostPortPacket reply;
    device.PutGet(request, reply, kTimeout, kPollInterval);
    const std::string text = log.Since();
    EXPECT_EQ(1u, KtLog::Count(text, "Exiting HP Receive thread."));
    EXPECT_EQ(1u, KtLog::Count(text, "Launching HP Receive thread"));
    EXPECT_LT(text.find("Exiting"), text.find("Launching"));
}
