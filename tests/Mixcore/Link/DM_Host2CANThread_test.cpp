// The Host to CAN thread on a simulated master DSP: the front-of-house meters go with every pass
// while meter sending is on, and meter sending itself is told to the DSP at once.
#include "Mixcore/Link/DM_Host2CANThread.h"

#include "Mixcore/Link/DM_CanLinkState.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Console/DM_RingBufferLayout.h"
#include "Platform/DSPSim/Plt_DSPSimBlock.h"
#include "tests/Mixcore/MixEngine/Kt_SimulatedDSPs.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr uint32_t kNode = 1;
constexpr uint32_t kWait = 60000;
constexpr uint32_t kFOH = DM_RingBuffer::kOutgoing[eCanGroup_FOH];

class HostToCAN : public Kt::SimulatedDSPs
{
protected:
    void SetUp() override
    {
        Kt::SimulatedDSPs::SetUp();
        HostPortDevice& device = Attach(kNode);
        CME_ImageTypes::RegisterImage(CME_ImageAddress(eCME_Image_MasterMain, 0), 369144, device,
                                      0);
        CME_ImageTypes::RegisterImage(CME_ImageAddress(eCME_Image_MasterSecond, 0), 42000, device,
                                      1);
    }
    static uint32_t Word(uint32_t inSpace, uint32_t inWord)
    {
        Plt_DSPSimBlock::Lock lock(sBlock);
        return State(kNode).mImage[inSpace][inWord];
    }
    void Put(uint32_t inOffset, uint16_t inValue)
    {
        mRing[inOffset] = static_cast<uint8_t>(inValue);
        mRing[inOffset + 1] = static_cast<uint8_t>(inValue >> 8);
    }
    // Changes FOH section 0's first value and marks it; true once the DSP holds it: a pass ran.
    bool SendSectionZero(DM_CanLinkState& ioState, uint16_t inValue)
    {
        Put(kFOH, inValue);
        ioState.SetDeadline(DM_RingBuffer::DeadlineOffset(eCanGroup_FOH, 0), 0);
        ioState.mImageReady.SetEvent();
        return Kt::WaitUntil([&] { return Word(1, 0) == inValue; }, kWait);
    }

    std::vector<uint8_t> mRing = std::vector<uint8_t>(cRingBufferBlockSize);
};
} // namespace

TEST_F(HostToCAN, TheMetersGoWithEveryPassWhileMeterSendingIsOn)
{
    DM_CanLinkState state(mRing.data());
    DM_Host2CANThread sender(state);
    Put(kFOH + 1052, 0x4321);
    sender.SetMeterSending(true);
    EXPECT_EQ(1u, Word(0, 456 / 24) & 1) << "the DSP is told at once";
    sender.Start();
    EXPECT_TRUE(Kt::WaitUntil([&] { return Word(1, 526) == 0x4321; }, kWait));

    sender.SetMeterSending(false);
    EXPECT_EQ(0u, Word(0, 456 / 24) & 1);
    Put(kFOH + 1052, 0x1111);
    ASSERT_TRUE(SendSectionZero(state, 0x0A0A));
    EXPECT_EQ(0x4321u, Word(1, 526)) << "no meters while off";

    sender.SetMeterSending(true);
    ASSERT_TRUE(SendSectionZero(state, 0x0B0B));
    EXPECT_EQ(0x1111u, Word(1, 526));
    state.StopAll();
    sender.WaitForEnd();
}
