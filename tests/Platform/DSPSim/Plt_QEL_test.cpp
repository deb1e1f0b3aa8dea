// The simulated driver library in one process: enumeration, shells, the host port's commands,
// injected faults and the TDM log. Every test starts from cards just reset by the driver.
#include "Platform/DSPSim/Plt_DSPSimBlock.h"
#include "Platform/DSPSim/Plt_DSPSimConfig.h"
#include "Platform/DSPSim/Plt_DSPSimControl.h"
#include "Platform/DSPSim/Plt_DSPSimMemory.h"
#include "Platform/Plt_DSPCode.h"
#include "Platform/Plt_QEL.h"
#include "tests/Platform/DSPSim/Kt_DSPHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <string>
#include <vector>

namespace
{
// Four kinds of card: the host command vectors differ by type, and a Tiverk starts with two DSPs
// that are not mix-engine DSPs.
constexpr const char* kCards = R"(
name test-cards
card mixengine serial ME-T-01   # nodes 0-8
card tiverk rimbel dsps 4       # nodes 9-12, 9 and 10 plain
card 28 dsps 2 plain 0          # nodes 13-14
card 26 dsps 2 plain 2          # nodes 15-16
hub 0 revision 0x100000 slots 1 2 3 4 5
peripheral 2 tn48 revision 5
option 3 jessek revision 260
)";

constexpr int32_t kChannelCode = 4;
constexpr int32_t kVectorOn = 59; // host command 1 on a type-30 card

// Fixture for one set of cards shared by the tests of this suite. The suite setup creates them
// once, and SetUp puts them back to a known state before each test. Tests drive the cards through
// the library calls and look at the result through sBlock, the test's own view of the same block,
// so they can check state that the library does not report.
class Plt_QEL : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // When the suite is set up again in the same process, the block already open is kept.
        if (sBlock.IsOpen())
            return;
        Plt_DSPSimConfig config;
        std::string error;
        ASSERT_TRUE(config.Parse(kCards, error)) << error;
        // The block must exist before the driver starts or the test opens its own view of it, so
        // Create comes first.
        ASSERT_TRUE(Plt_DSPSimBlock::Create(config, error)) << error;
        ASSERT_EQ(eQelNoErr, InitSADriver());
        ASSERT_EQ(Plt_DSPSimBlock::eOpen_Ok, sBlock.Open());
    }

    void SetUp() override
    {
        // A failed suite setup leaves the block closed; stopping here keeps the lines below from
        // working on it.
        ASSERT_TRUE(sBlock.IsOpen());
        Plt_DSPSimControl::Reset(sBlock);
        // This has to precede InitSADriver. An injected status with no count keeps answering until
        // it is cleared, so one left by an earlier test could fail the start of the next.
        Plt_DSPSimControl::ClearStatuses(sBlock);
        ASSERT_EQ(eQelNoErr, InitSADriver());
        // InitSADriver alone leaves the DSPs halted without a shell. The driver's reset is what
        // boots them into the standard shell the tests start from.
        ASSERT_EQ(eQelNoErr, ResetSADriver());
    }

    // Walks the driver's list from its head, relying on list order being node order. The walk
    // stops at the end of the list, so a node past the last gives null.
    static QelDSP* Node(uint32_t inNode)
    {
        QelDSP* dsp = nullptr;
        EXPECT_EQ(eQelNoErr, GetDSPList(&dsp));
        for (uint32_t i = 0; i < inNode && dsp; ++i)
            EXPECT_EQ(eQelNoErr, QelGetNextDSP(&dsp));
        return dsp;
    }

    // A custom shell record carrying the stand-in image of a program.
    static QelShellRecord Shell(int32_t inCode, QelOverrideLookup inLookup = nullptr)
    {
        QelShellRecord shell{};
        shell.SetDSPCode(Plt_FindDSPCode(inCode));
        shell.SetOverrideLookup(inLookup);
        return shell;
    }

    // The node runs the program with the host-port protocol on.
    Kt::DSPHost Running(uint32_t inNode, int32_t inCode = kChannelCode,
                        int32_t inVector = kVectorOn)
    {
        // The driver keeps a pointer to the record in the DSP's mShell, so the record must outlive
        // this method. Each one is allocated on its own because records stored directly in the
        // vector would move when it grows.
        mShells.push_back(std::make_unique<QelShellRecord>(Shell(inCode)));
        EXPECT_EQ(eQelNoErr,
                  PellinLoadShell(Node(inNode), mShells.back().get(), nullptr, 0xFFFFFF));
        Kt::DSPHost host(Node(inNode));
        // The vector has to suit the node's card type. The default fits type 30 and the plain type
        // 28; on other cards the command would go unanswered and this check would fail.
        EXPECT_EQ(1, host.HostCommand(inVector));
        return host;
    }

    static Plt_DSPSimDSP& State(uint32_t inNode) { return sBlock.DSP(inNode); }

    // The log is a ring, and mLogCount keeps counting past its size, so the slot is the remainder.
    // With 5 events logged, inBack 0 gives slot 4 and inBack 1 gives slot 3. More than inBack
    // events must have been logged.
    static const Plt_DSPSimLogEntry& LastEvent(uint32_t inNode, uint32_t inBack = 0)
    {
        const Plt_DSPSimDSP& dsp = State(inNode);
        return dsp.mLog[(dsp.mLogCount - 1 - inBack) % Plt_DSPSim::kLogEntries];
    }

    static Plt_DSPSimBlock sBlock;
    std::vector<std::unique_ptr<QelShellRecord>> mShells;
};

Plt_DSPSimBlock Plt_QEL::sBlock;

class Kt_RemoveCards : public testing::Environment
{
public:
    // The block outlives the processes that use it, so it is removed explicitly once the tests
    // have run.
    void TearDown() override { Plt_DSPSimBlock::Remove(); }
};
// Registered during static initialisation, before the tests start. GoogleTest takes ownership of
// the object and deletes it, so nothing here may.
const testing::Environment* const sRemoveCards =
    testing::AddGlobalTestEnvironment(new Kt_RemoveCards);
} // namespace

// A shell record keeps its 286 bytes: its code image and lookup are handles, one per pointer, that
// the library reads back as the pointers; null is 0, and a handle never given reads as null.
TEST(Plt_QELHandles, ARecordsPointersTravelAsHandlesOfTheProcess)
{
    const uint32_t* code = Plt_FindDSPCode(4);
    QelShellRecord shell{};
    shell.SetDSPCode(code);
    // The handles are read by value: the packed record's fields are not 4-byte aligned.
    const uint32_t handle = shell.mDSPCode;
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(handle, Plt_QELHandleOf(code)) << "the same handle for the same pointer";
    EXPECT_EQ(shell.GetDSPCode(), code);
    shell.SetOverrideLookup(nullptr);
    // The cast makes a copy, because the check macro takes its arguments by reference and a
    // reference cannot bind to a misaligned packed field.
    EXPECT_EQ(uint32_t(shell.mGetOverride), 0u);
    EXPECT_EQ(shell.GetOverrideLookup(), nullptr);
    // An unknown handle must come back as null and not as a made-up address, since a caller would
    // go on to read through it.
    EXPECT_EQ(Plt_QELPointerOf(0xFFFFFFF0u), nullptr);
}

TEST_F(Plt_QEL, EnumeratesTheCardsAndDSPsOfTheConfiguration)
{
    struct Expected
    {
        int32_t mType;
        uint32_t mDSPs;
        uint32_t mFirstNode;
    };
    // First nodes are running sums of the DSP counts: 0, 9, 9 + 4 = 13, 13 + 2 = 15. The tiverk
    // card reports type 28, just like the card after it, so the type alone does not tell the two
    // apart.
    const Expected kExpected[] = {{30, 9, 0}, {28, 4, 9}, {28, 2, 13}, {26, 2, 15}};
    QelCard* card = nullptr;
    ASSERT_EQ(eQelNoErr, GetCardList(&card));
    for (const Expected& expected : kExpected)
    {
        ASSERT_NE(nullptr, card);
        int32_t type = 0;
        uint32_t count = 0;
        QelDSP* first = nullptr;
        EXPECT_EQ(eQelNoErr, QelGetCardType(card, &type));
        EXPECT_EQ(expected.mType, type);
        EXPECT_EQ(eQelNoErr, QelGetNumDSPsOnCard(card, &count));
        EXPECT_EQ(expected.mDSPs, count);
        EXPECT_EQ(eQelNoErr, QelGetFirstDSPOnCard(card, &first));
        // Both ways of reaching a DSP must give the same pointer, since callers compare DSPs by
        // address.
        EXPECT_EQ(Node(expected.mFirstNode), first);
        ASSERT_EQ(eQelNoErr, QelGetNextCard(&card));
    }
    EXPECT_EQ(nullptr, card);

    // Six bytes hold five characters of "ME-T-01" and the terminator, so the result is cut but
    // still a proper string.
    char serial[6];
    ASSERT_EQ(eQelNoErr, GetCardList(&card));
    EXPECT_EQ(eQelNoErr, QelGetCardSerialString(card, serial, sizeof serial));
    EXPECT_STREQ("ME-T-", serial); // cut to the buffer

    QelDSP* dsp = nullptr;
    ASSERT_EQ(eQelNoErr, GetDSPList(&dsp));
    // The configuration has 9 + 4 + 2 + 2 = 17 DSPs, nodes 0 to 16.
    for (int32_t node = 0; node < 17; ++node)
    {
        ASSERT_NE(nullptr, dsp);
        int32_t number = -1, type = 0;
        EXPECT_EQ(eQelNoErr, Kuv_TDM2_GetNodeNumber(dsp, &number));
        EXPECT_EQ(node, number);
        // These are the DSPs declared plain: the first two of the tiverk card and both of the
        // type-26 card.
        const bool plain = node == 9 || node == 10 || node >= 15;
        EXPECT_EQ(plain ? 0 : 1, QelIsDSP321(dsp)) << node;
        EXPECT_EQ(1, QelIsTDM2(dsp));
        // Nodes 13 and 14 have the same card type as 9 to 12 but are not Rimbel, so this has to
        // come from the kind of card and not from its type number.
        EXPECT_EQ(node >= 9 && node <= 12 ? 1 : 0, QelIsRimbel(dsp)) << node;
        EXPECT_EQ(eQelNoErr, QelGetCardTypeFromDSP(dsp, &type));
        EXPECT_EQ(node < 9 ? 30 : node < 15 ? 28 : 26, type);
        ASSERT_EQ(eQelNoErr, QelGetNextDSP(&dsp));
    }
    EXPECT_EQ(nullptr, dsp);
    EXPECT_EQ(0, QelIsDSP321(nullptr));
}

TEST_F(Plt_QEL, ListsAPeripheralPositionPerNodeWithItsValues)
{
    QelPeripheral* const* list = nullptr;
    ASSERT_EQ(eQelNoErr, GetPeripheralList(&list));
    std::vector<int32_t> types;
    // The list is an array of pointers closed by a null one. It has an entry for each of the 17
    // nodes, including those without a peripheral.
    for (QelPeripheral* const* at = list; *at; ++at)
    {
        int32_t type = -1;
        EXPECT_EQ(eQelNoErr, QelGetPeripheralType(*at, &type));
        types.push_back(type);
    }
    ASSERT_EQ(17u, types.size());
    // The hub at node 0 reads as type 21, the entry at node 2 as 22 and the option at node 3 as
    // 20. Nodes 1 and 4 have nothing and read as 0.
    EXPECT_EQ((std::vector<int32_t>{21, 0, 22, 20, 0}),
              std::vector<int32_t>(types.begin(), types.begin() + 5));
    int32_t type = -1;
    // Null is accepted here and gives type 0. The variable starts at -1 so that the 0 must have
    // been written by the call.
    EXPECT_EQ(eQelNoErr, QelGetPeripheralType(nullptr, &type)); // the end of the list
    EXPECT_EQ(0, type);

    QelPeripheralValues values{};
    EXPECT_EQ(eQelNoErr, GetPeripheralValue(list[0], 49, &values));
    EXPECT_EQ(0x100000, values.mValue[0]);
    EXPECT_EQ(eQelNoErr, GetPeripheralValue(list[0], 39, &values));
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 4, 5}),
              std::vector<int32_t>(values.mValue, values.mValue + 5));
    EXPECT_EQ(eQelNoErr, SetPeripheralValue(list[0], 41, 7, 8, 9));
    EXPECT_EQ(eQelNoErr, GetPeripheralValue(list[0], 41, &values));
    // The same structure still held 1 to 5 from item 39, so the 0 in fourth place shows that a
    // read overwrites the old values even where the item was set with three.
    EXPECT_EQ((std::vector<int32_t>{7, 8, 9, 0}),
              std::vector<int32_t>(values.mValue, values.mValue + 4));

    EXPECT_EQ(eQelErrNoItem, GetPeripheralValue(list[0], 7, &values));
    EXPECT_EQ(eQelErrNoItem, GetPeripheralValue(list[1], 49, &values)); // no peripheral there
    EXPECT_EQ(eQelErrBadArgument, GetPeripheralValue(list[0], 49, nullptr));
    // A valid address that the library never handed out, so it must be told from a real peripheral
    // without being used as one.
    QelPeripheral* bogus = reinterpret_cast<QelPeripheral*>(&values);
    EXPECT_EQ(eQelErrBadHandle, GetPeripheralValue(bogus, 49, &values));
}

TEST_F(Plt_QEL, ADriverResetBootsEveryDSPIntoTheStandardShell)
{
    Running(4);
    // Running a program and writing a memory word makes the DSP differ from a fresh one; otherwise
    // the checks after the reset would pass without a reset having done anything.
    ASSERT_TRUE(Plt_DSPSimMemory::Write(sBlock, 4, ePlt_DSPSimSpace_X, 0x100, 42));
    Plt_DSPSimControl::Reset(sBlock); // the cards as just made
    QelDriverState driver{};
    QelDSPState state{};
    ASSERT_EQ(eQelNoErr, QelQueryDSPState(Node(4), &driver, &state));
    EXPECT_EQ(0, driver.mRunning);
    // The driver's start and its reset are separate stages. After the start the driver runs, but
    // the topology is 0 and the DSP is halted without a shell; the reset brings the topology to 2
    // and the standard shell.
    ASSERT_EQ(eQelNoErr, InitSADriver());
    ASSERT_EQ(eQelNoErr, QelQueryDSPState(Node(4), &driver, &state));
    EXPECT_EQ(1, driver.mRunning);
    EXPECT_EQ(0, driver.Topology());
    EXPECT_EQ(0, state.mRunning);
    EXPECT_EQ(0, state.mShell);

    ASSERT_EQ(eQelNoErr, ResetSADriver());
    ASSERT_EQ(eQelNoErr, QelQueryDSPState(Node(4), &driver, &state));
    EXPECT_EQ(2, driver.Topology());
    EXPECT_EQ(1, driver.mRunning);
    EXPECT_EQ(1, state.mRunning);
    EXPECT_EQ(1, state.mShell);
    EXPECT_EQ(4, state.mNode);
    QelShellRecord* standard = nullptr;
    ASSERT_EQ(eQelNoErr, GetShellList(&standard));
    // The DSP points at the very record the shell list returns, so callers can recognise the
    // standard shell by address.
    EXPECT_EQ(standard, Node(4)->mShell);
    EXPECT_EQ(0u, Plt_DSPSimMemory::Read(sBlock, 4, ePlt_DSPSimSpace_X, 0x100));
    EXPECT_EQ(eQelErrBadArgument, QelQueryDSPState(nullptr, nullptr, nullptr));
}

TEST_F(Plt_QEL, HostCommandVectorsFollowTheCardType)
{
    // Commands 1, 2 and 3 are on, off and reconnect. The first formula gives 59, 60 and 61; the
    // second gives 150, 152 and 154. The last column is a vector from the other formula, which a
    // host mistaking the card type would send.
    struct Case
    {
        uint32_t mNode;
        int32_t mOn, mOff, mReconnect, mOther;
    };
    // Type 30 and a plain type 28: command + 58; type 26 and the Rimbel kind: 2 x command + 148.
    const Case kCases[] = {{0, 59, 60, 61, 150},
                           {13, 59, 60, 61, 150},
                           {11, 150, 152, 154, 59},
                           {15, 150, 152, 154, 60}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.mNode);
        QelShellRecord shell = Shell(kChannelCode);
        ASSERT_EQ(eQelNoErr, PellinLoadShell(Node(c.mNode), &shell, nullptr, 0xFFFFFF));
        Kt::DSPHost host(Node(c.mNode));
        EXPECT_EQ(1, host.HostCommand(c.mOn));
        EXPECT_EQ(1, State(c.mNode).mProgram.mProtocol);
        EXPECT_EQ(0, host.HostCommand(c.mOff));
        EXPECT_EQ(0, State(c.mNode).mProgram.mProtocol);
        EXPECT_EQ(1, host.HostCommand(c.mReconnect));
        // Another vector is not the program's: no answer comes.
        uint32_t word = 0;
        // Sending the command succeeds even though the program ignores it. A wrong vector
        // therefore shows up only as a missing answer, here as a timeout on the read.
        EXPECT_EQ(eQelNoErr, QelDoHostCommand(Node(c.mNode), c.mOther, 0x7FFFFFFF));
        EXPECT_EQ(eQelErrTimeout, QelGetLo24ofU32(Node(c.mNode), &word, 0));
    }
    // The standard shell knows no host command; a DSP held in reset takes none.
    uint32_t word = 0;
    EXPECT_EQ(eQelNoErr, QelDoHostCommand(Node(5), kVectorOn, 0x7FFFFFFF));
    EXPECT_EQ(eQelErrTimeout, QelGetLo24ofU32(Node(5), &word, 0));
    // The control calls return an empty string on success and a message otherwise.
    ASSERT_EQ("", Plt_DSPSimControl::ResetPin(sBlock, 5, 1, true));
    // With the DSP held in reset, the failure comes from the command itself, so the caller need
    // not wait for an answer to notice it.
    EXPECT_EQ(eQelErrNotRunning, QelDoHostCommand(Node(5), kVectorOn, 0x7FFFFFFF));
}

TEST_F(Plt_QEL, ImageWritesLandInTheirSpaceAndReadBackOnTheRequestTag)
{
    Kt::DSPHost host = Running(3);
    ASSERT_TRUE(host.Put({Kt::ImageWriteHeader(0, 100, 1), 0x123456}));
    EXPECT_EQ(0x123456u, State(3).mImage[0][100]);
    const Plt_DSPSimLogEntry& write = LastEvent(3);
    EXPECT_EQ(ePlt_DSPSimEvent_ImageWrite, write.mEvent);
    // The logged arguments are the space, the word index, the count and the first value.
    EXPECT_EQ((std::vector<int32_t>{0, 100, 1, 0x123456}),
              std::vector<int32_t>(write.mArg, write.mArg + 4));

    std::vector<uint32_t> block = {Kt::ImageWriteHeader(1, 200, 62)};
    for (uint32_t i = 0; i < 62; ++i)
        block.push_back(0xFF000000 | i); // only the low 24 bits travel
    ASSERT_TRUE(host.Put(block));
    // The value sent was 0xFF000000, so a 0 here shows that the upper eight bits were dropped.
    EXPECT_EQ(0x000000u, State(3).mImage[1][200]);
    EXPECT_EQ(61u, State(3).mImage[1][261]);
    // The same range in the other space stays untouched.
    EXPECT_EQ(0u, State(3).mImage[0][201]);

    // A read carries its tag in bits 6-9; the reply comes on that tag.
    std::vector<uint32_t> reply;
    // The read starts at word 199, one before the block, so reply[k] is word 198 + k. The
    // untouched word 199 comes first as 0, reply[62] is word 260 with 60, and reply[63] is word
    // 261 with 61.
    ASSERT_TRUE(host.Put({Kt::ImageReadHeader(1, 63) | (5u << 6), 199}));
    ASSERT_TRUE(host.Get(5, reply));
    ASSERT_EQ(64u, reply.size());
    // The reply's header has the tag moved up to bit 20 and the word count in its low bits.
    EXPECT_EQ((5u << 20) | 63u, reply[0]);
    EXPECT_EQ(0u, reply[1]);
    EXPECT_EQ(60u, reply[62]);
    EXPECT_EQ(61u, reply[63]);

    // Nothing lands beyond the 14-bit word index.
    ASSERT_TRUE(host.Put({Kt::ImageWriteHeader(0, 16383, 2), 7, 8}));
    EXPECT_EQ(7u, State(3).mImage[0][16383]);
    EXPECT_EQ(ePlt_DSPSimEvent_BeyondImage, LastEvent(3).mEvent);
    EXPECT_EQ(16384, LastEvent(3).mArg[1]);
}

TEST_F(Plt_QEL, ARequestWordIsAnsweredWithTheWordsConsumedModulo1024)
{
    Kt::DSPHost host = Running(6);
    QelDSP* dsp = Node(6);
    uint32_t consumed = 0;
    // 700 packets of two words and 8 request words come to 1408 words, enough to pass 1024 once.
    // After packet 582 the count is 583 x 2 + 7 = 1173, and the answer carries 149.
    for (uint32_t i = 0; i < 700; ++i)
    {
        const uint32_t packet[2] = {Kt::ImageWriteHeader(0, i % 1000, 1), i};
        // Sent through the library directly, because the helper host adds request words of its own
        // and the count here has to be exact.
        ASSERT_EQ(eQelNoErr, QelSendLo24of32NoCheck(dsp, packet, 2));
        consumed += 2;
        if (i % 97 == 0)
        {
            const uint32_t request = 0xF00000;
            ASSERT_EQ(eQelNoErr, QelSendLo24of32NoCheck(dsp, &request, 1));
            // Counted before the comparison, because the card includes the request word in the
            // position it reports.
            ++consumed;
            uint32_t answer = 0;
            ASSERT_EQ(eQelNoErr, QelGetLo24ofU32(dsp, &answer, 0));
            EXPECT_EQ((15u << 20) | (consumed % 1024), answer) << i;
        }
    }
    // Guards the test itself: without passing 1024 the remainder would never have been put to use.
    EXPECT_GT(consumed, 1024u);
    // The close word is acknowledged with control kind 1.
    const uint32_t close = 0xF10000;
    ASSERT_EQ(eQelNoErr, QelSendLo24of32NoCheck(dsp, &close, 1));
    uint32_t answer = 0;
    ASSERT_EQ(eQelNoErr, QelGetLo24ofU32(dsp, &answer, 0));
    EXPECT_EQ(0xF10000u, answer);
}

TEST_F(Plt_QEL, MemoryCommandsWriteReadAndMaskEachSpace)
{
    Kt::DSPHost host = Running(2);
    // Spaces 0, 1 and 2 are X, Y and P. The headers give the number of data words, and the start
    // address follows as a word of its own.
    ASSERT_TRUE(host.Put({Kt::MemoryWriteHeader(0, 3), 0xFFEF, 1, 2, 3}));
    ASSERT_TRUE(host.Put({Kt::MemoryWriteHeader(1, 2), 0xFFEF, 0x10, 0x20}));
    ASSERT_TRUE(host.Put({Kt::MemoryWriteHeader(2, 1), 0x40, 0xABCDEF}));
    // (old and mask) or bits, location by location.
    ASSERT_TRUE(host.Put({Kt::UpdateHeader(0, 2), 0xFFEF, 0xFFFFF0, 0x8, 0x0, 0x5}));

    std::vector<uint32_t> reply;
    ASSERT_TRUE(host.PutGet({Kt::MemoryReadHeader(0, 3), 0xFFEF}, reply));
    // The first word of the reply is its header, which for tag 0 is just the word count.
    EXPECT_EQ((std::vector<uint32_t>{3, 0x8, 0x5, 3}), reply);
    // L space: the X and the Y word of each address, two words an address.
    ASSERT_TRUE(host.PutGet({Kt::MemoryReadHeader(3, 4), 0xFFEF}, reply));
    EXPECT_EQ((std::vector<uint32_t>{4, 0x8, 0x10, 0x5, 0x20}), reply);
    ASSERT_TRUE(host.PutGet({Kt::MemoryReadHeader(2, 2), 0x40}, reply));
    // P memory that was never written reads as 0.
    EXPECT_EQ((std::vector<uint32_t>{2, 0xABCDEF, 0}), reply);

    // The library's own word routines see the same memory, 24 bits wide.
    int32_t word = 0;
    EXPECT_EQ(eQelNoErr, SGetYWord(Node(2), 0xFFF0, &word));
    EXPECT_EQ(0x20, word);
    // A mask of 0 keeps nothing of the old word, so this is a plain write, and the upper eight
    // bits of the value are cut off.
    EXPECT_EQ(eQelNoErr, SChangeYBits(Node(2), 0xFFF0, 0, 0xFF123456));
    EXPECT_EQ(eQelNoErr, SGetYWord(Node(2), 0xFFF0, &word));
    EXPECT_EQ(0x123456, word);
    EXPECT_EQ(eQelNoErr, SGetPWord(Node(2), 0x777777, &word));
    EXPECT_EQ(0, word);
}

TEST_F(Plt_QEL, ThePortParsesWordByWordAndSkipsUnknownCommands)
{
    Kt::DSPHost host = Running(7);
    QelDSP* dsp = Node(7);
    // The low bits of the unknown header give its length, and that is what lets the port skip its
    // two words and find the next header. Misjudging the length would make it take data for
    // commands.
    const uint32_t words[] = {0x420002,
                              0x1,
                              0x2, // unknown command 0x42 with two words
                              Kt::ImageWriteHeader(0, 9, 2),
                              0xAA,
                              0xBB};
    for (uint32_t word : words)
        ASSERT_EQ(eQelNoErr, QelSendLo24of32NoCheck(dsp, &word, 1));
    EXPECT_EQ(0xAAu, State(7).mImage[0][9]);
    EXPECT_EQ(0xBBu, State(7).mImage[0][10]);
    // The newest event is the image write that followed, so the skipped command is one further
    // back.
    EXPECT_EQ(ePlt_DSPSimEvent_Unknown, LastEvent(7, 1).mEvent);

    // With the protocol off, words are raw: logged, not applied.
    ASSERT_EQ(0, host.HostCommand(60));
    const uint32_t packet[] = {Kt::ImageWriteHeader(0, 9, 1), 0xCC, 0xF00000};
    ASSERT_EQ(eQelNoErr, QelSendLo24of32NoCheck(dsp, packet, 3));
    EXPECT_EQ(0xAAu, State(7).mImage[0][9]);
    EXPECT_EQ(ePlt_DSPSimEvent_RawWord, LastEvent(7).mEvent);
    uint32_t answer = 0;
    // The last raw word would have been a position request under the protocol; with the protocol
    // off it draws no answer.
    EXPECT_EQ(eQelErrTimeout, QelGetLo24ofU32(dsp, &answer, 0));
    // The unchecked read does not wait and reports the empty port with a status of its own.
    EXPECT_EQ(eQelErrNoData, QelGetLo24ofU32NoCheck(dsp, &answer, 1));
}

TEST_F(Plt_QEL, AStalledFIFOKeepsTheWordsAndTheHostRunsOutOfRoom)
{
    Kt::DSPHost host = Running(3);
    ASSERT_EQ("", Plt_DSPSimControl::Stall(sBlock, 3, true));
    uint32_t packets = 0;
    // The loop ends when the host finds no room. It relies on the stall: with the FIFO drained,
    // Put would keep succeeding.
    while (host.Put({Kt::ImageWriteHeader(0, packets % 2000, 1), packets + 1}, 50))
        ++packets;
    // The host filled the FIFO by its own count of free words, request words included.
    EXPECT_EQ(2 * packets + host.mRequestWords, State(3).mHeld.mCount);
    EXPECT_GE(State(3).mHeld.mCount, 1021u);
    EXPECT_EQ(0u, State(3).mImage[0][0]);
    // A checked send waits for room that does not come.
    const uint32_t two[] = {Kt::ImageWriteHeader(0, 3000, 1), 1};
    // The library's checked send looks at the real room and not at the host's count, and it must
    // come to the same result.
    EXPECT_EQ(eQelErrTimeout, QelSendLo24of32(Node(3), two, 2, 0));

    ASSERT_EQ("", Plt_DSPSimControl::Stall(sBlock, 3, false));
    EXPECT_EQ(0u, State(3).mHeld.mCount);
    EXPECT_EQ(1u, State(3).mImage[0][0]);
    // Packet n wrote n + 1 to word n, so the last one shows that the whole backlog was applied and
    // in order.
    EXPECT_EQ(packets, State(3).mImage[0][packets - 1]);
    // The held request words have been answered by now, so the host learns of the free room and
    // needs no waiting time.
    EXPECT_TRUE(host.Put({Kt::ImageWriteHeader(0, 5, 1), 9}, 0));
}

TEST_F(Plt_QEL, DroppedRepliesNeverReachTheHost)
{
    Kt::DSPHost host = Running(1);
    // The count of 1 drops just the next reply. The card still consumes the request, so the host
    // sees silence and not an error, and the second read below is answered again.
    ASSERT_EQ("", Plt_DSPSimControl::DropReplies(sBlock, 1, 1));
    std::vector<uint32_t> reply;
    ASSERT_TRUE(host.Put({Kt::ImageReadHeader(0, 1), 0}));
    EXPECT_FALSE(host.Get(0, reply, 50));
    EXPECT_EQ(ePlt_DSPSimEvent_ReplyDropped, LastEvent(1).mEvent);
    EXPECT_TRUE(host.PutGet({Kt::ImageReadHeader(0, 1), 0}, reply));
}

namespace
{
// A program's side of its shell: records what the library asked of it.
struct Kt_ShellCalls
{
    std::vector<std::string> mCalls;
    // The starting -2 differs from the expected answer of 1, so a start routine that was never
    // called cannot pass for one that succeeded.
    int32_t mStartAnswer = -2; // what host command 1 answered inside the start routine
    QelStatus mStartStatus = eQelNoErr;
} sShellCalls;

// Sends a host command while the load is still in progress. This works only if the DSP already
// runs the new program and the library can be entered again from its own callback.
QelStatus Start(QelDSP* inDSP)
{
    sShellCalls.mCalls.push_back("start");
    // The program hooks up to the host port from inside the load, as the library calls back.
    sShellCalls.mStartAnswer = Kt::DSPHost(inDSP).HostCommand(kVectorOn);
    return sShellCalls.mStartStatus;
}

// Records the answer to the off command. A 0 shows that the old program was still running and
// answering when it was paused.
QelStatus Pause(QelDSP* inDSP)
{
    sShellCalls.mCalls.push_back("pause " + std::to_string(Kt::DSPHost(inDSP).HostCommand(60)));
    return eQelNoErr;
}

QelStatus CodeInfo(QelDSP*, uint16_t inSelector, void* outInfo)
{
    sShellCalls.mCalls.push_back("info " + std::to_string(inSelector));
    // A length byte and then the characters: five bytes for a name of four, with no terminator.
    std::memcpy(outInfo, "\x04Mine", 5);
    return eQelNoErr;
}

// Gives the library the routine for a selector, or null for one the program does not provide. The
// routines differ in their parameters, so each is cast to the common type and must be called
// through its own again.
QelShellRoutine Lookup(uint16_t inSelector)
{
    switch (inSelector)
    {
    case eQelShell_Start:
        return reinterpret_cast<QelShellRoutine>(Start);
    case eQelShell_Pause:
        return reinterpret_cast<QelShellRoutine>(Pause);
    case eQelShell_CodeInfo:
        return reinterpret_cast<QelShellRoutine>(CodeInfo);
    default:
        return nullptr;
    }
}
} // namespace

TEST_F(Plt_QEL, ALoadedShellIsStartedThroughItsRoutineAndPausedBeforeItIsReplaced)
{
    // The record is global and could hold calls from an earlier run of the test.
    sShellCalls = Kt_ShellCalls{};
    QelShellRecord shell = Shell(kChannelCode, Lookup);
    QelDSP* dsp = Node(4);
    int handler = 0;
    ASSERT_EQ(eQelNoErr, PellinLoadShell(dsp, &shell, &handler, 0x20420C));
    EXPECT_EQ(std::vector<std::string>{"start"}, sShellCalls.mCalls);
    EXPECT_EQ(1, sShellCalls.mStartAnswer);
    // The DSP holds the addresses of the caller's record and handler, so both must stay alive
    // while the shell is loaded.
    EXPECT_EQ(&shell, dsp->mShell);
    EXPECT_EQ(&handler, dsp->mHandler);
    EXPECT_EQ(0x20420C, State(4).mProgram.mOMR);
    EXPECT_EQ(16263u, State(4).mProgram.mCodeWords);

    // The program's owner answers for its code; the library has the stand-in's name.
    uint8_t info[256] = {};
    // This call is passed on to the program's own routine, while the SGet form below is answered
    // by the library without calling it. The single "info 1" in the later list confirms that.
    EXPECT_EQ(eQelNoErr, GetDSPCodeInfo(dsp, eQelCodeInfo_Name, info));
    EXPECT_EQ(0, std::memcmp(info, "\x04Mine", 5));
    EXPECT_EQ(eQelNoErr, SGetDSPCodeInfo(dsp, eQelCodeInfo_Name, info));
    // The literal is split because a hex escape takes as many hex digits as follow; joined, the C
    // of "Channel" would become part of it. 0x0B is the length, 11, which makes 12 bytes with the
    // length byte.
    EXPECT_EQ(std::string("\x0B"
                          "Channel DSP"),
              std::string(reinterpret_cast<char*>(info), 12));
    EXPECT_EQ(eQelErrNoItem, SGetDSPCodeInfo(dsp, 2, info));

    QelShellRecord* standard = nullptr;
    ASSERT_EQ(eQelNoErr, GetShellList(&standard));
    ASSERT_EQ(eQelNoErr, LoadShell(dsp, standard, 0));
    // Pausing belongs to the replacement and is the last call, after which the standard shell is
    // in place.
    EXPECT_EQ((std::vector<std::string>{"start", "info 1", "pause 0"}), sShellCalls.mCalls);
    EXPECT_EQ(standard, dsp->mShell);

    // A reset halts the DSP and forgets its shell: nothing is paused when the next one loads.
    ASSERT_EQ(eQelNoErr, PellinLoadShell(dsp, &shell, &handler, 0xFFFFFF));
    ASSERT_EQ(eQelNoErr, ResetDSP(dsp));
    EXPECT_EQ(nullptr, dsp->mShell);
    ASSERT_EQ(eQelNoErr, LoadShell(dsp, standard, 0));
    // The earlier three calls and the start of the second load make four. A pause after the reset
    // would be a fifth.
    EXPECT_EQ(4u, sShellCalls.mCalls.size());

    // The start routine's failure is the load's.
    sShellCalls.mStartStatus = 5;
    EXPECT_EQ(5, PellinLoadShell(dsp, &shell, &handler, 0xFFFFFF));
    // An array that is not one of the known program images must be refused, and not loaded as if
    // it were.
    const uint32_t notOurs[] = {3, 0x123456, 4};
    shell.SetDSPCode(notOurs);
    EXPECT_EQ(eQelErrBadCode, PellinLoadShell(dsp, &shell, &handler, 0xFFFFFF));
    // The standard shell is accepted by LoadShell but not by this call, which takes custom shells.
    EXPECT_EQ(eQelErrBadArgument, PellinLoadShell(dsp, standard, &handler, 0xFFFFFF));
}

TEST_F(Plt_QEL, StandInsSeedTheImageWordsTheirHostReads)
{
    struct Case
    {
        int32_t mCode;
        uint32_t mDitherWord; // 0: the table has a fixed address
        uint32_t mFreeCount;  // the TDM RAM free count at word 9,389
    };
    // Nine programs for the nine nodes of the first card, one each, so no program sees words left
    // by the one before. Program 5 is the one with no free count.
    const Case kCases[] = {{4, 0, 512},     {5, 0, 0},       {6, 12895, 512},
                           {7, 12583, 512}, {8, 0, 512},     {9, 12903, 512},
                           {10, 0, 512},    {11, 9598, 512}, {12, 9598, 512}};
    uint32_t node = 0;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.mCode);
        QelShellRecord shell = Shell(c.mCode);
        ASSERT_EQ(eQelNoErr, PellinLoadShell(Node(node), &shell, nullptr, 0xFFFFFF));
        EXPECT_EQ(c.mFreeCount, State(node).mImage[0][9389]);
        // A 0 in the table means there is no image word to check, not that word 0 should be looked
        // at.
        if (c.mDitherWord != 0)
        {
            EXPECT_EQ(0x8000u, State(node).mImage[0][c.mDitherWord]);
        }
        EXPECT_EQ(c.mCode, State(node).mProgram.mCodeId);
        ++node;
    }
}

TEST_F(Plt_QEL, TDMCallsAreLoggedPerNodeInOrderWithTheirStatuses)
{
    // The injected status is meant for node 3 and for one call. The call on node 4 neither gets it
    // nor uses it up; the first call on node 3 does both, and the second succeeds.
    ASSERT_EQ("", Plt_DSPSimControl::Status(sBlock, ePlt_DSPSimCall_Kuv_TDM2_PrepareForConnections,
                                            int16_t(0xFB99), 3, 1));
    EXPECT_EQ(eQelNoErr, Kuv_TDM2_PrepareForConnections(true, 0, 4)); // another node
    EXPECT_EQ(int16_t(0xFB99), Kuv_TDM2_PrepareForConnections(true, 0, 3));
    EXPECT_EQ(eQelNoErr, Kuv_TDM2_PrepareForConnections(true, 0, 3)); // counted down
    EXPECT_EQ(eQelNoErr, Kuv_TDM2_TxMemToSlot(100, QelTDMSlot{3, 1, 8}));
    EXPECT_EQ(eQelNoErr, Kuv_TDM2_RxSlotToTrash(QelTDMSlot{3, -1, 9}));
    EXPECT_EQ(eQelNoErr, Kuv_TDM2_MapReads(3, 12, 300));
    // A call refused for its argument is still logged for its node, with its status.
    EXPECT_EQ(eQelErrBadArgument, Kuv_TDM2_TxInputToSlot(QelTDMSlot{3, 0, 9}));
    // Node 17 does not exist, so there is no log this call could go to, and it does not count
    // among the six.
    EXPECT_EQ(eQelErrBadNode, Kuv_TDM2_TxInputToSlot(QelTDMSlot{17, 1, 9}));

    const Plt_DSPSimDSP& dsp = State(3);
    // Eight calls were made; one went to node 4 and one to the missing node 17, which leaves six
    // for this node. Counting back from the end also works when the log already held entries.
    const uint64_t first = dsp.mTDMCount - 6;
    struct Expected
    {
        EPlt_DSPSimCall mCall;
        int16_t mStatus;
        int32_t mArg0, mArg1;
    };
    const Expected kExpected[] = {
        {ePlt_DSPSimCall_Kuv_TDM2_PrepareForConnections, int16_t(0xFB99), 1, 0},
        {ePlt_DSPSimCall_Kuv_TDM2_PrepareForConnections, eQelNoErr, 1, 0},
        {ePlt_DSPSimCall_Kuv_TDM2_TxMemToSlot, eQelNoErr, 1, 8},
        {ePlt_DSPSimCall_Kuv_TDM2_RxSlotToTrash, eQelNoErr, -1, 9},
        {ePlt_DSPSimCall_Kuv_TDM2_MapReads, eQelNoErr, 12, 300},
        {ePlt_DSPSimCall_Kuv_TDM2_TxInputToSlot, eQelErrBadArgument, 0, 9}};
    for (uint32_t i = 0; i < 6; ++i)
    {
        // The log is a ring with a running count, so the index is reduced only at the access.
        const Plt_DSPSimTDMEntry& entry = dsp.mTDMLog[(first + i) % Plt_DSPSim::kTDMLogEntries];
        EXPECT_EQ(kExpected[i].mCall, entry.mCall) << i;
        EXPECT_EQ(kExpected[i].mStatus, entry.mStatus) << i;
        EXPECT_EQ(kExpected[i].mArg0, entry.mArg[0]) << i;
        EXPECT_EQ(kExpected[i].mArg1, entry.mArg[1]) << i;
    }

    int32_t partition = -1;
    EXPECT_EQ(eQelNoErr, Kuv_TDM2_SetBusMode(1));
    EXPECT_EQ(eQelNoErr, Kuv_TDM2_SetPartition(12));
    EXPECT_EQ(eQelErrBadNode, Kuv_TDM2_SetPartition(17));
    EXPECT_EQ(eQelNoErr, Kuv_TDM2_GetPartition(&partition));
    // The refused node 17 left the earlier partition in place.
    EXPECT_EQ(12, partition);
    EXPECT_EQ(1, sBlock.Header().mBusMode);
}

TEST_F(Plt_QEL, InjectedStatusesAnswerUntilCountedDownOrCleared)
{
    int32_t type = 0;
    ASSERT_EQ(
        "", Plt_DSPSimControl::Status(sBlock, ePlt_DSPSimCall_QelGetCardTypeFromDSP, -1113, -1, 2));
    EXPECT_EQ(-1113, QelGetCardTypeFromDSP(Node(1), &type));
    EXPECT_EQ(-1113, QelGetCardTypeFromDSP(Node(2), &type));
    EXPECT_EQ(eQelNoErr, QelGetCardTypeFromDSP(Node(1), &type));

    // A count of 0 means no limit: the status answers until it is cleared.
    ASSERT_EQ("", Plt_DSPSimControl::Status(sBlock, ePlt_DSPSimCall_InitSADriver, -1123, -1, 0));
    EXPECT_EQ(-1123, InitSADriver());
    EXPECT_EQ(-1123, InitSADriver());
    Plt_DSPSimControl::ClearStatuses(sBlock);
    EXPECT_EQ(eQelNoErr, InitSADriver());
    // A status of 0 is success and cannot be injected as a fault, so a message comes back.
    EXPECT_NE("", Plt_DSPSimControl::Status(sBlock, ePlt_DSPSimCall_InitSADriver, 0, -1, 0));
}

TEST_F(Plt_QEL, ADSPBelongsToTheClientThatAllocatedIt)
{
    QelClientRecord* client = nullptr;
    ASSERT_EQ(eQelNoErr,
              QelAllocateMemory(sizeof(QelClientRecord), reinterpret_cast<void**>(&client)));
    ASSERT_EQ(eQelNoErr, RegisterClient(client));
    // The name is filled in after registering, so the owner's name in the block must be read when
    // the DSP is allocated. A copy taken at registration would miss it.
    std::memcpy(client->mName, "\x06Tester", 7); // named after its registration
    QelClientRecord stranger{};
    // A record that was never registered cannot own a DSP, even though its address is valid.
    EXPECT_EQ(eQelErrBadHandle, AllocateDSP(Node(2), &stranger));

    // Starts as a non-null pointer, so the null below must come from the call.
    QelClientRecord* owner = &stranger;
    EXPECT_EQ(eQelNoErr, QelGetDSPClient(Node(2), &owner));
    EXPECT_EQ(nullptr, owner);
    ASSERT_EQ(eQelNoErr, AllocateDSP(Node(2), client));
    EXPECT_EQ(eQelNoErr, QelGetDSPClient(Node(2), &owner));
    EXPECT_EQ(client, owner);
    EXPECT_STREQ("Tester", State(2).mOwner.mClient);
    EXPECT_EQ(eQelNoErr, AllocateDSP(Node(2), client)); // again by its owner
    EXPECT_EQ(eQelNoErr, ReleaseDSP(Node(2)));
    EXPECT_EQ(eQelNoErr, QelGetDSPClient(Node(2), &owner));
    EXPECT_EQ(nullptr, owner);

    // A client that leaves frees what it held.
    ASSERT_EQ(eQelNoErr, AllocateDSP(Node(3), client));
    // Node 3 is not released first. Leaving has to clear both the library's owner and the process
    // id in the block, or the DSP would stay taken.
    EXPECT_EQ(eQelNoErr, UnRegisterClient(client));
    EXPECT_EQ(eQelNoErr, QelGetDSPClient(Node(3), &owner));
    EXPECT_EQ(nullptr, owner);
    EXPECT_EQ(0, State(3).mOwner.mPid);
    EXPECT_EQ(eQelErrBadHandle, UnRegisterClient(client));
    // Unregistering does not free the record; the caller that allocated it does.
    EXPECT_EQ(eQelNoErr, QelFreeMemory(client));
}

TEST_F(Plt_QEL, AWaitingReadWakesWhenTheWordArrives)
{
    QelShellRecord shell = Shell(kChannelCode);
    // Loaded by hand because Running would send the command and read its answer itself, leaving
    // nothing for the waiting thread.
    ASSERT_EQ(eQelNoErr, PellinLoadShell(Node(8), &shell, nullptr, 0xFFFFFF));
    auto reader = std::async(std::launch::async,
                             []
                             {
                                 uint32_t word = 0;
                                 // The reader may start before or after the command is sent, and
                                 // both orders must give the word. A read that kept the command
                                 // out while waiting would hang here, as the time limit is
                                 // practically endless.
                                 QelStatus status = QelGetLo24ofU32(Node(8), &word, 0x7FFFFFFF);
                                 return std::make_pair(status, word);
                             });
    ASSERT_EQ(eQelNoErr, QelDoHostCommand(Node(8), kVectorOn, 0x7FFFFFFF));
    const auto [status, word] = reader.get();
    EXPECT_EQ(eQelNoErr, status);
    EXPECT_EQ(1u, word);
}

TEST_F(Plt_QEL, AControlSurfaceFrameArrivesInSequencedPackets)
{
    Kt::DSPHost host = Running(0, 5);
    std::vector<uint32_t> values;
    // Bit 16 is set in each value and must be cut off on the way, so the packets are expected to
    // count up from 0.
    for (uint32_t i = 0; i < 130; ++i)
        values.push_back(0x10000 | i); // 16-bit values
    ASSERT_EQ("", Plt_DSPSimControl::Frame(sBlock, 0, 12, 5, values));
    std::vector<uint32_t> packet;
    // The first packet spends two words on something other than values, so it carries 61 of them.
    // With 63 and 6 in the others that makes 130, and 132 words in all.
    const uint32_t kSizes[] = {63, 63, 6};
    uint32_t next = 0;
    for (uint32_t sequence = 0; sequence < 3; ++sequence)
    {
        ASSERT_TRUE(host.Get(12, packet));
        // The header has the tag from bit 20, the sequence number from bit 12, the frame's own
        // number 5 from bit 6 and the word count below.
        EXPECT_EQ((12u << 20) | (sequence << 12) | (5u << 6) | kSizes[sequence], packet[0]);
        // Values begin after the header, and in the first packet after two more words, hence index
        // 3 there and 1 in the others.
        for (size_t i = sequence == 0 ? 3 : 1; i < packet.size(); ++i)
            EXPECT_EQ(next++, packet[i]);
    }
    EXPECT_EQ(130u, next);

    // An injected meter pair is written straight into the image, so the host finds it with an
    // ordinary read.
    ASSERT_EQ("", Plt_DSPSimControl::Meter(sBlock, 0, 0, 4000, {11, 12}));
    ASSERT_TRUE(host.PutGet({Kt::ImageReadHeader(0, 2), 4000}, packet));
    EXPECT_EQ((std::vector<uint32_t>{2, 11, 12}), packet);
}

TEST_F(Plt_QEL, TheBoardMonitorFindsNoChip)
{
    uint8_t value = 0;
    // Writing is accepted although nothing is there; the absence shows only in the read, which
    // succeeds with 0xFF. A caller must judge by the value and not by the status.
    EXPECT_EQ(eQelNoErr, QelMotherboardMonWriteRequest(0x2E, 0x87));
    EXPECT_EQ(eQelNoErr, QelMotherboardMonReadRequest(0x2F, &value));
    EXPECT_EQ(0xFF, value);
    EXPECT_EQ(eQelErrBadArgument, QelMotherboardMonReadRequest(0x2F, nullptr));
}
