// DSP memory through the host port's memory commands: runs split into packets of 62 words (31
// locations for masked updates), L space two words an address, and the refusals.
#include "Mixcore/MixEngine/HostPortProtocol/HostPortWithMemoryAccess.h"

#include "Mixcore/MixEngine/HostPortProtocol/CLSTException.h"
#include "Platform/DSPSim/Plt_DSPSimPort.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/MixEngine/Kt_SimulatedDSPs.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// The numbers serve both as the space argument of the memory calls and as the first value expected
// in a logged command. They run from 0 to 3, so 4 is the first that names no space, which the
// refusal test relies on.
enum : uint32_t
{
    eX,
    eY,
    eP,
    eL
};

class MemoryAccess : public Kt::SimulatedDSPs
{
protected:
    // The (space, address, count) of each command of that kind since the mark.
    std::vector<std::vector<int32_t>> Commands(uint64_t inMark, EPlt_DSPSimEvent inEvent)
    {
        // Looks at DSP 2 alone, so a test that compares commands has to attach node 2.
        std::vector<std::vector<int32_t>> commands;
        for (const Plt_DSPSimLogEntry& entry : EventsSince(2, inMark, inEvent))
            commands.push_back({entry.mArg[0], entry.mArg[1], entry.mArg[2]});
        return commands;
    }
};
} // namespace

TEST_F(MemoryAccess, RunsGoIn62WordPacketsAndLSpaceHoldsTwoWordsAnAddress)
{
    HostPortWithMemoryAccess memory(Attach(2));
    std::vector<uint32_t> words(100);
    // Each word repeats its index in all three bytes (word 2 is 0x020202), so a word lost or moved
    // at a packet boundary shows in the comparison.
    for (uint32_t i = 0; i < words.size(); ++i)
        words[i] = (i * 0x10101) & 0xFFFFFF;
    uint64_t mark = LogMark(2);
    memory.SetMem(eL, 0x200, 100, words.data());
    // The count is in words, not addresses: 62 words fill 31 addresses, so the remaining 38 start
    // at 0x200 + 31.
    EXPECT_EQ((std::vector<std::vector<int32_t>>{{eL, 0x200, 62}, {eL, 0x200 + 31, 38}}),
              Commands(mark, ePlt_DSPSimEvent_MemoryWrite));

    mark = LogMark(2);
    std::vector<uint32_t> read(100);
    memory.GetMem(eL, 0x200, 100, read.data());
    EXPECT_EQ((std::vector<std::vector<int32_t>>{{eL, 0x200, 62}, {eL, 0x200 + 31, 38}}),
              Commands(mark, ePlt_DSPSimEvent_MemoryRead));
    EXPECT_EQ(words, read);
    // The X word, then the Y word of each address, as the library's own routines see them.
    int32_t x = 0, y = 0;
    // Reading back through the same class could hide a swapped order, so one address is checked by
    // another route. Address 0x201 is the second one, hence words 2 and 3.
    ASSERT_EQ(eQelNoErr, SGetXWord(Node(2), 0x201, &x));
    ASSERT_EQ(eQelNoErr, SGetYWord(Node(2), 0x201, &y));
    EXPECT_EQ(words[2], uint32_t(x));
    EXPECT_EQ(words[3], uint32_t(y));
}

TEST_F(MemoryAccess, AMaskedUpdateChangesEachLocationByItsPairOfMasks)
{
    HostPortWithMemoryAccess memory(Attach(2));
    std::vector<uint32_t> words(40, 0xF0F0F0), andMasks(40), orMasks(40);
    for (uint32_t i = 0; i < 40; ++i)
    {
        // The AND mask applies first, then the OR mask. Location 39 goes from 0xF0F0F0 to 0xF0F000
        // and then, with 0x27 set, to 0xF0F027.
        andMasks[i] = 0xFFFF00;
        orMasks[i] = i;
    }
    memory.SetMem(eP, 0x300, 40, words.data());
    const uint64_t mark = LogMark(2);
    memory.UpdateMem(eP, 0x300, 40, andMasks.data(), orMasks.data());
    // A location costs two mask words, so a packet of 62 words covers 31 locations and 9 remain
    // for the second. P space holds one word an address, so the second packet starts 31 addresses
    // on.
    EXPECT_EQ((std::vector<std::vector<int32_t>>{{eP, 0x300, 31}, {eP, 0x300 + 31, 9}}),
              Commands(mark, ePlt_DSPSimEvent_MemoryUpdate));
    std::vector<uint32_t> read(40);
    memory.GetMem(eP, 0x300, 40, read.data());
    EXPECT_EQ(0xF0F000u, read[0]);
    EXPECT_EQ(0xF0F027u, read[39]);
}

TEST_F(MemoryAccess, BadArgumentsAreRefusedBeforeAnythingIsSent)
{
    HostPortWithMemoryAccess memory(Attach(2));
    uint32_t word = 0;
    // Each call has a single bad argument, a null pointer or an unusable space, so the exception
    // can only come from that one. L space is refused for masked updates though reads and writes
    // accept it.
    const std::function<void()> kCalls[] = {
        [&] { memory.GetMem(eX, 0, 1, nullptr); },
        [&] { memory.GetMem(4, 0, 1, &word); },
        [&] { memory.SetMem(eX, 0, 1, nullptr); },
        [&] { memory.SetMem(4, 0, 1, &word); },
        [&] { memory.UpdateMem(eX, 0, 1, nullptr, &word); },
        [&] { memory.UpdateMem(eX, 0, 1, &word, nullptr); },
        [&] { memory.UpdateMem(eL, 0, 1, &word, &word); },
    };
    const uint64_t mark = LogMark(2);
    for (const std::function<void()>& call : kCalls)
        EXPECT_THROW(call(), CLSTException);
    EXPECT_TRUE(EventsSince(2, mark).empty());
}

TEST_F(MemoryAccess, AReplyOfTheWrongSizeTurnsTheDeviceOff)
{
    HostPortDevice& device = Attach(2);
    HostPortWithMemoryAccess memory(device);
    KtLog::Mark log;
    {
        // A stray one-word packet on tag 0 comes ahead of the reply.
        Plt_DSPSimBlock::Lock lock(sBlock);
        // The packet is a header with count 1 and this word, so GetMem receives two words where it
        // expects six: a header and the five it asked for.
        const uint32_t stray = 7;
        Plt_DSPSimPort::QueueForHost(sBlock, 2, 1, &stray, 1);
    }
    std::vector<uint32_t> read(5);
    try
    {
        memory.GetMem(eX, 0x10, 5, read.data());
        // The exception is caught by hand, not with EXPECT_THROW, because its kind and node are
        // checked too; this line reports a call that returns normally.
        ADD_FAILURE() << "no exception";
    }
    catch (const CHostPortException& inException)
    {
        EXPECT_EQ(eHostPortError_GetMemPacketSize, inException.GetKind());
        EXPECT_EQ(2, inException.GetNode());
    }
    EXPECT_TRUE(device.IsTurnedOff());
    const std::string text = log.Since();
    EXPECT_EQ(1u, KtLog::Count(text, "Response size: 2  packetSize+1: 6"));
    EXPECT_EQ(1u, KtLog::Count(text, "GetMem failed with bad response size at node 2."));
    EXPECT_NE(std::string::npos, text.find("Snagged a host port exception 'GetMemPacketSize' on "
                                           "node 2 in GetMem: rethrowing."));
}
