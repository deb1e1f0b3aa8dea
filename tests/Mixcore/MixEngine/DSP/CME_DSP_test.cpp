// The DSP base class on simulated cards of every card type: the host-command vectors, the flush
// of a running DSP's port, the signature check of a reconnect, the code information and the
// shell overrides that carry the program's errors back to the library as codes.
#include "Mixcore/MixEngine/DSP/CME_DSP.h"
#include "Mixcore/MixEngine/DSP/CME_QELShell.h"
#include "Mixcore/MixEngine/HostPortProtocol/CLSTException.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortManager.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/MixEngine/Source/CME_ManagerError.h"
#include "Mixcore/MixEngine/Source/CME_TDM2.h"
#include "tests/Mixcore/MixEngine/Kt_SimulatedDSPs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// Nodes 0-8 a mix-engine card (type 30), 9-10 type 26, 11-12 type 28, 13-14 type 28 of the
// Rimbel kind, 15 a card of no known type.
constexpr const char* kCards = "name dsp-tests\ncard mixengine\ncard 26 dsps 2\n"
                               "card 28 dsps 2 plain 0\ncard 28 dsps 2 plain 0 rimbel\n"
                               "card 31 dsps 1\n";

// A DSP of the master's kind whose construction also checks or writes the signature.
class TestDSP : public CME_DSP
{
public:
    TestDSP(int32_t inNode, bool inReconnect)
        : CME_DSP({eCME_DSPKind_Master, "Master Mix Engine DSP", 0x00}, inNode, CME_KindShell(5),
                  inReconnect, 0x20420C)
    {
        CheckOrWriteSignature(inReconnect);
    }
};

// A channel-kind DSP with its image, for the words its program keeps for the host.
class ImageDSP : public CME_DSP
{
public:
    explicit ImageDSP(int32_t inNode)
        : CME_DSP({eCME_DSPKind_Channel, "Channel DSP", 0x11}, inNode, CME_KindShell(4), false,
                  0xFFFFFF)
    {
        mImage.emplace(0x11, 289464, CheckOrWriteSignature(false), 0);
    }

private:
    std::optional<CME_ImageRegistration> mImage;
};

// A kind that registers its image and then fails, as a priming step that meets a host-port error.
class FailingKind : public CME_DSP
{
public:
    explicit FailingKind(int32_t inNode)
        : CME_DSP({eCME_DSPKind_Channel, "Channel DSP", 0x12}, inNode, CME_KindShell(4), false,
                  0xFFFFFF)
    {
        mImage.emplace(0x12, 289464, CheckOrWriteSignature(false), 0);
        throw CLSTException();
    }

private:
    std::optional<CME_ImageRegistration> mImage;
};

class CME_DSPBase : public Kt::SimulatedDSPs
{
protected:
    static void SetUpTestSuite() { MakeCards(kCards); }
    void TearDown() override
    {
        mDSP.reset();
        CME_TDM2::DeleteInstance();
        CME_QELClient::DeleteInstance();
        SimulatedDSPs::TearDown();
    }

    // The host commands logged at the node since the mark, as "vector V command C".
    static std::vector<std::string> HostCommandsSince(uint32_t inNode, uint64_t inMark)
    {
        std::vector<std::string> commands;
        for (const Plt_DSPSimLogEntry& entry :
             EventsSince(inNode, inMark, ePlt_DSPSimEvent_HostCommand))
            commands.push_back("vector " + std::to_string(entry.mArg[0]) + " command " +
                               std::to_string(entry.mArg[1]));
        return commands;
    }

    static void QueueForHost(uint32_t inNode, uint32_t inWords)
    {
        Plt_DSPSimBlock::Lock lock(sBlock);
        for (uint32_t i = 0; i < inWords; ++i)
            State(inNode).mReply.Push(i);
    }

    std::unique_ptr<TestDSP> mDSP;
};

// A handler whose operations fail as a test tells them to.
class FailingHandler : public IME_DSPHandler
{
public:
    std::function<void()> mFail = [] {
    };
    uint32_t mWord = 0;

    void GetMem(uint32_t, uint32_t, uint32_t, uint32_t* outDest) override
    {
        mFail();
        *outDest = mWord;
    }
    void SetMem(uint32_t, uint32_t, uint32_t, const uint32_t*) override { mFail(); }
    void UpdateMem(uint32_t, uint32_t, uint32_t, const uint32_t*, const uint32_t*) override
    {
        mFail();
    }
    void StartShell() override { mFail(); }
    void PauseShell() override { mFail(); }
    void GetDSPCodeInfo(uint16_t, void*) override { mFail(); }
};
} // namespace

// The vector of a host command depends on the card: doubled from 148 on type 26 and on the Rimbel
// kind of type 28, from 58 on the others; a card of no known type fails the start.
TEST_F(CME_DSPBase, HostCommandVectorsFollowTheCardType)
{
    struct Row
    {
        uint32_t mNode;
        const char* mOn;       // command 1 at the start
        const char* mReattach; // command 3
    };
    const Row rows[] = {
        {0, "vector 59 command 1", "vector 61 command 3"},
        {9, "vector 150 command 1", "vector 154 command 3"},
        {11, "vector 59 command 1", "vector 61 command 3"},
        {13, "vector 150 command 1", "vector 154 command 3"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.mNode);
        const uint64_t mark = LogMark(row.mNode);
        mDSP = std::make_unique<TestDSP>(row.mNode, false);
        EXPECT_TRUE(mDSP->IsHookedUp());
        mDSP->UnhookFromHPM();
        mDSP->SendHostCommand(3);
        EXPECT_EQ(1, mDSP->ReceiveWord());
        mDSP->SendHostCommand(2);
        EXPECT_EQ(0, mDSP->ReceiveWord());
        const std::vector<std::string> commands = HostCommandsSince(row.mNode, mark);
        ASSERT_EQ(4u, commands.size());
        EXPECT_EQ(row.mOn, commands[0]);
        EXPECT_EQ(row.mReattach, commands[2]);
        mDSP.reset();
    }

    EXPECT_THROW(TestDSP(15, false), CLSTException);
    Plt_DSPSimBlock::Lock lock(sBlock);
    EXPECT_EQ(0, State(15).mOwner.mPid) << "released";
    EXPECT_EQ(ePlt_DSPSimShell_None, State(15).mProgram.mShell) << "reset";
}

// Before a running DSP is hooked up again its port is drained for 10 ms: 99 words (the answer to
// the host command among them) are dropped, the 100th is an error. The window is the clock's: a
// flush that loses the processor for its 10 ms reads fewer, and then leaves the rest waiting.
TEST_F(CME_DSPBase, AFlushDropsUpTo99WordsAndFailsAtThe100th)
{
    mDSP = std::make_unique<TestDSP>(1, false);
    mDSP->UnhookFromHPM();
    const auto waiting = []
    {
        Plt_DSPSimBlock::Lock lock(sBlock);
        return State(1).mReply.mCount;
    };
    QueueForHost(1, 98);
    EXPECT_NO_THROW(mDSP->FlushHostPort());
    QueueForHost(1, 99 - waiting());
    try
    {
        mDSP->FlushHostPort();
        EXPECT_GT(waiting(), 0u) << "the 100th word was dropped without an error";
    }
    catch (const CLSTException&)
    {
    }
}

// A reconnect takes a running program only when its signature names the kind and the node.
TEST_F(CME_DSPBase, AReconnectChecksTheKindAndTheNodeOfTheSignature)
{
    struct Row
    {
        uint32_t mNode;
        uint32_t mSignature;
        bool mTaken;
    };
    const Row rows[] = {
        {2, 0x5A0002, true},
        {3, 0x5A0002, false}, // another node's
        {2, 0x5A0102, false}, // a channel DSP's
        {2, 0x000002, false}, // no marker
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.mSignature);
        // A program of an earlier run, its port closed by the run's end.
        Attach(row.mNode, 5);
        HostPortManager::GetInstance()->RemoveDSP(*Node(row.mNode));
        ASSERT_EQ(eQelNoErr, SChangeYBits(Node(row.mNode), 0, 0, row.mSignature));
        const uint64_t mark = LogMark(row.mNode);
        if (row.mTaken)
        {
            mDSP = std::make_unique<TestDSP>(row.mNode, true);
            EXPECT_TRUE(mDSP->IsHookedUp());
            EXPECT_TRUE(EventsSince(row.mNode, mark, ePlt_DSPSimEvent_ShellLoaded).empty());
            mDSP.reset();
        }
        else
        {
            try
            {
                TestDSP dsp(row.mNode, true);
                ADD_FAILURE() << "taken";
            }
            catch (ECME_ManagerError inError)
            {
                EXPECT_EQ(eCME_ManagerError_Signature, inError);
            }
            EXPECT_EQ(nullptr, HostPortManager::GetInstance()->GetHostPort(*Node(row.mNode)));
        }
        EXPECT_TRUE(EventsSince(row.mNode, mark, ePlt_DSPSimEvent_MemoryWrite).empty());
    }
}

// A kind that fails after registering its image takes the image with it: the image would
// otherwise send through the host-port device that the failed DSP's release deleted.
TEST_F(CME_DSPBase, AKindThatFailsLeavesNoImageBehind)
{
    EXPECT_THROW(FailingKind(4), CLSTException);
    EXPECT_EQ(nullptr, gImages[0x12]);
    EXPECT_EQ(nullptr, HostPortManager::GetInstance()->GetHostPort(*Node(4)));
    Plt_DSPSimBlock::Lock lock(sBlock);
    EXPECT_EQ(0, State(4).mOwner.mPid);
}

// The status poller reads the general error word (and clears it on the DSP) and the TDM
// counters from the node's image; the master's image base is 0 and gives 0 without a transfer.
TEST_F(CME_DSPBase, TheErrorWordIsReadAndClearedAndTheCountersRead)
{
    ImageDSP dsp(5);
    {
        Plt_DSPSimBlock::Lock lock(sBlock);
        State(5).mImage[0][9596] = 0x000041;
        State(5).mImage[0][9390] = 3;
    }
    EXPECT_EQ(0x41u, dsp.ReadAndClearErrorBits());
    EXPECT_EQ(0u, dsp.ReadAndClearErrorBits());
    EXPECT_EQ(3u, dsp.GetTDMSrvErrorCount());
    EXPECT_EQ(512u, dsp.GetTDMRAMFreeCount()) << "as the stand-in program starts";

    mDSP = std::make_unique<TestDSP>(0, false);
    const uint64_t mark = LogMark(0);
    EXPECT_EQ(0u, mDSP->ReadAndClearErrorBits());
    EXPECT_EQ(0u, mDSP->GetTDMRAMFreeCount());
    EXPECT_TRUE(EventsSince(0, mark).empty());
}

// The library asks the program running a DSP for its code information.
TEST_F(CME_DSPBase, TheCodeInformationNamesTheKind)
{
    mDSP = std::make_unique<TestDSP>(0, false);
    uint8_t name[256] = {};
    ASSERT_EQ(eQelNoErr, GetDSPCodeInfo(Node(0), 1, name));
    EXPECT_EQ(21, name[0]);
    EXPECT_EQ("Master Mix Engine DSP", std::string(reinterpret_cast<char*>(name + 1), 21));
    uint16_t value = 0;
    ASSERT_EQ(eQelNoErr, GetDSPCodeInfo(Node(0), 4, &value));
    EXPECT_EQ(100, value);
    uint8_t untouched[4] = {7, 7, 7, 7};
    EXPECT_EQ(eQelNoErr, GetDSPCodeInfo(Node(0), 2, untouched));
    EXPECT_EQ(7, untouched[0]);
}

// Nothing thrown by a handler reaches the library: a library code thrown comes back as the
// routine's status, anything else as -1; the master-word read refuses a null pointer.
TEST(CME_QELShellOverrides, ErrorsBecomeStatusCodes)
{
    FailingHandler handler;
    QelDSP dsp{nullptr, &handler, 0};
    const auto read = reinterpret_cast<QelShellReadWord>(CME_QELShell::GetOverride(257));
    const auto change = reinterpret_cast<QelShellChangeBits>(CME_QELShell::GetOverride(259));
    const auto start = reinterpret_cast<QelShellOp>(CME_QELShell::GetOverride(267));
    ASSERT_TRUE(read && change && start);

    int32_t word = 0;
    handler.mWord = 0x800001;
    EXPECT_EQ(eQelNoErr, read(&dsp, 0, &word));
    EXPECT_EQ(-0x7FFFFF, word) << "sign-extended from 24 bits";

    handler.mFail = []
    {
        throw int32_t(5);
    };
    EXPECT_EQ(5, read(&dsp, 0, &word));
    EXPECT_EQ(5, start(&dsp));
    handler.mFail = []
    {
        throw CLSTException();
    };
    EXPECT_EQ(-1, change(&dsp, 0, 0, 1));
    handler.mFail = []
    {
        throw std::runtime_error("other");
    };
    EXPECT_EQ(-1, start(&dsp));
    QelDSP noHandler{nullptr, nullptr, 0};
    EXPECT_EQ(-1, start(&noHandler));

    const auto readMaster = reinterpret_cast<QelShellGet>(CME_QELShell::GetOverride(274));
    EXPECT_EQ(-1092, readMaster(&dsp, nullptr));
    int32_t master = 9;
    EXPECT_EQ(eQelNoErr, readMaster(&dsp, &master));
    EXPECT_EQ(0, master) << "no mix engine runs";
    EXPECT_EQ(nullptr, CME_QELShell::GetOverride(276));
    EXPECT_EQ(reinterpret_cast<QelShellRoutine>(&SExecute), CME_QELShell::GetOverride(262));
}
