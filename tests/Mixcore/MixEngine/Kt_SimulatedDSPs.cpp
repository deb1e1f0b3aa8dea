/*
 * Keeps one block of simulated cards open for the whole test program and gives each test freshly
 * reset DSPs on it. MakeCards opens the static block once, SetUp resets it, Attach loads a program
 * on a node and hands the DSP to the host-port manager, and TearDown takes those DSPs out again.
 * The block is shared by every suite, while the attached DSPs and their shells belong to one test
 * object. The log helpers read the shared state under the block's lock.
 */
#include "tests/Mixcore/MixEngine/Kt_SimulatedDSPs.h"

#include "Mixcore/MixEngine/HostPortProtocol/HostPortManager.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Platform/DSPSim/Plt_DSPSimConfig.h"
#include "Platform/DSPSim/Plt_DSPSimControl.h"
#include "Platform/Plt_DSPCode.h"

#include <string>

namespace Kt
{
namespace
{
constexpr int32_t kVectorOn = 59; // host command 1 on a mix-engine card

// Removes the cards and the host-port manager when the program's tests are done.
class Kt_RemoveCards : public testing::Environment
{
public:
    void TearDown() override
    {
        HostPortManager::DeleteInstance();
        Plt_DSPSimBlock::Remove();
    }
};
// The constant is there to run the registration during static initialization, before main starts
// the tests. gtest takes ownership of the environment, so nothing here deletes it.
const testing::Environment* const sRemoveCards =
    testing::AddGlobalTestEnvironment(new Kt_RemoveCards);
} // namespace

Plt_DSPSimBlock SimulatedDSPs::sBlock;

void SimulatedDSPs::SetUpTestSuite()
{
    MakeCards("name host-port-tests\ncard mixengine\n");
}

void SimulatedDSPs::MakeCards(const std::string& inConfig)
{
    // The first suite to get here decides the cards for the whole program; a later suite's text is
    // not even parsed.
    if (sBlock.IsOpen())
        return;
    Plt_DSPSimConfig config;
    std::string error;
    ASSERT_TRUE(config.Parse(inConfig, error)) << error;
    ASSERT_TRUE(Plt_DSPSimBlock::Create(config, error)) << error;
    ASSERT_EQ(eQelNoErr, InitSADriver());
    ASSERT_EQ(Plt_DSPSimBlock::eOpen_Ok, sBlock.Open());
}

void SimulatedDSPs::SetUp()
{
    // A failed ASSERT in MakeCards ends that function alone, so each test checks again that there
    // are cards.
    ASSERT_TRUE(sBlock.IsOpen());
    Plt_DSPSimControl::Reset(sBlock);
    Plt_DSPSimControl::ClearStatuses(sBlock);
    ASSERT_EQ(eQelNoErr, InitSADriver());
    ASSERT_EQ(eQelNoErr, ResetSADriver());
}

void SimulatedDSPs::TearDown()
{
    HostPortManager& manager = *HostPortManager::GetInstance();
    for (QelDSP* dsp : mAttached)
    {
        try
        {
            if (manager.GetHostPort(*dsp))
                manager.RemoveDSP(*dsp);
        }
        catch (const CHostPortException&)
        {
            // A device turned off by its test cannot say goodbye; it is deleted all the same.
        }
    }
    for (uint32_t image = 0; image < CME_ImageTypes::kNumImages; ++image)
        CME_ImageTypes::UnregisterImage(CME_ImageAddress(image, 0));
}

HostPortDevice& SimulatedDSPs::Attach(uint32_t inNode, int32_t inCode)
{
    QelDSP* dsp = Node(inNode);
    // The driver is given the shell's address; holding it by unique_ptr keeps that address fixed
    // when the vector grows with a second Attach.
    mShells.push_back(std::make_unique<QelShellRecord>());
    mShells.back()->SetDSPCode(Plt_FindDSPCode(inCode));
    EXPECT_EQ(eQelNoErr, PellinLoadShell(dsp, mShells.back().get(), nullptr, 0xFFFFFF));
    uint32_t answer = 0;
    EXPECT_EQ(eQelNoErr, QelDoHostCommand(dsp, kVectorOn, 0x7FFFFFFF));
    EXPECT_EQ(eQelNoErr, QelGetLo24ofU32(dsp, &answer, 5000));
    EXPECT_EQ(1u, answer);
    // Noted before AddDSP, so that TearDown looks at this DSP even if adding it throws.
    mAttached.push_back(dsp);
    return *HostPortManager::GetInstance()->AddDSP(*dsp);
}

QelDSP* SimulatedDSPs::Node(uint32_t inNode)
{
    QelDSP* dsp = nullptr;
    EXPECT_EQ(eQelNoErr, GetDSPList(&dsp));
    for (uint32_t i = 0; i < inNode && dsp; ++i)
        EXPECT_EQ(eQelNoErr, QelGetNextDSP(&dsp));
    return dsp;
}

uint64_t SimulatedDSPs::LogMark(uint32_t inNode)
{
    Plt_DSPSimBlock::Lock lock(sBlock);
    return State(inNode).mLogCount;
}

std::vector<Plt_DSPSimLogEntry> SimulatedDSPs::EventsSince(uint32_t inNode, uint64_t inMark,
                                                           EPlt_DSPSimEvent inEvent)
{
    Plt_DSPSimBlock::Lock lock(sBlock);
    const Plt_DSPSimDSP& dsp = State(inNode);
    // The log is a ring and mLogCount a running total: with mark 10 and count 13, entries 10, 11
    // and 12 are read, each at its number modulo the ring's size. More new entries than the ring
    // holds would have overwritten the oldest of them.
    EXPECT_LE(dsp.mLogCount - inMark, Plt_DSPSim::kLogEntries) << "the log wrapped";
    std::vector<Plt_DSPSimLogEntry> events;
    for (uint64_t i = inMark; i < dsp.mLogCount; ++i)
    {
        const Plt_DSPSimLogEntry& entry = dsp.mLog[i % Plt_DSPSim::kLogEntries];
        if (inEvent == ePlt_DSPSimEvent_Count || entry.mEvent == inEvent)
            events.push_back(entry);
    }
    return events;
}
} // namespace Kt
