// The link's tables in DSP images on simulated DSPs: the direct-out port maps and their pools, the
// key-input slots read back after a reconnect, and the channel-DSP blocks of an input strip.
#include "Mixcore/Link/CKeyInputHelper.h"
#include "Mixcore/Link/CME_ImagePositions.h"
#include "Mixcore/Link/COutputPortMaps.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Vocabulary/DM_OutputAssignments.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/MixEngine/Kt_SimulatedDSPs.h"
#include "tests/Mixcore/Public/Kt_ConsoleModelFakes.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace
{
// Runs the link's table code against simulated DSPs whose image memory the tests can read and
// change directly. The fixture registers a master, an output and a helper image, each on its own
// node, so an image address leads to known memory. Some tests call the link and look at the words
// it wrote; others plant words first and check what is rebuilt from them. Free ports and slots sit
// in pools that are taken from the front and refilled at the back.
constexpr uint32_t kMasterNode = 3;
constexpr uint32_t kOutputNode = 4;
constexpr uint32_t kHelperNode = 5;
constexpr uint32_t kImageBits = 369144;
// Bit offsets become 24-bit word indexes here, 12896 and then 12904 below. The maps do not
// collide, although they are only 8 words apart, because they live in different images.
constexpr uint32_t kSummingMapWord = 309504 / 24;
constexpr uint32_t kMtxPQMapWord = 309696 / 24;

std::deque<int32_t> Range(int32_t inFirst, int32_t inLast)
{
    std::deque<int32_t> numbers;
    for (int32_t n = inFirst; n <= inLast; ++n)
        numbers.push_back(n);
    return numbers;
}

class LinkImages : public Kt::SimulatedDSPs
{
protected:
    void SetUp() override
    {
        Kt::SimulatedDSPs::SetUp();
        CME_ImageTypes::RegisterImage(CME_ImageAddress(eDSPImageUpperByte_Master, 0), kImageBits,
                                      Attach(kMasterNode), 0);
        CME_ImageTypes::RegisterImage(CME_ImageAddress(eDSPImageUpperByte_Output, 0), kImageBits,
                                      Attach(kOutputNode), 0);
        CME_ImageTypes::RegisterImage(CME_ImageAddress(eDSPImageUpperByte_OutputHelper, 0),
                                      kImageBits, Attach(kHelperNode), 0);
        CME_ConfigInfo::sActualConfiguration.mNumChannels = 4;
        mConfiguration.mBusMode = 1;
        // Renewed last, so that nothing reported during the setup counts against a test.
        mMark = KtLog::Mark();
    }

    // One output of 160 used by one side of a master strip's direct out, as the word stores it
    // (type 2, the strip's 12 bits from bit 3, bit 15 for the left side).
    static std::vector<DM_OutputUser> DirectOut(DM_StripType inStrip, ESide inSide)
    {
        std::vector<DM_OutputUser> outputs(160);
        // The strip fills bits 3 to 14, so it cannot touch the side flag in bit 15.
        const uint32_t word = eOutputUserType_DirectOutput |
                              static_cast<uint32_t>(inStrip.mValue & 0xFFF) << 3 |
                              (inSide == eSide_Left ? 0x8000u : 0u);
        EXPECT_TRUE(outputs[10].SetFromRaw(word, false));
        return outputs;
    }

    Kt::Kt_FakeStripConfiguration mConfiguration;
    KtLog::Mark mMark;
};
} // namespace

TEST_F(LinkImages, AFreedDirectOutPortGoesToTheBackOfThePoolAndTheMapsReachTheDSPs)
{
    COutputPortMaps maps;
    const DM_StripType aux0(eStripType_Output_Aux, 0); // summing position 11 in bus mode 1
    const DM_StripType matrix2(eStripType_Output_Matrix, 2);

    maps.UpdateOutputPorts(DirectOut(aux0, eSide_Left).data());
    EXPECT_EQ(0, maps.GetDirectOutPort(11, eMI_OutputDSPType));
    // The pool starts with 27 ports, 0 to 26, and hands out the first.
    EXPECT_EQ(Range(1, 26), maps.GetSummingPool());
    EXPECT_EQ(1u, State(kOutputNode).mImage[0][kSummingMapWord + 11]); // port + 1
    EXPECT_EQ(0u, State(kOutputNode).mImage[0][kSummingMapWord + 12]);

    // The right side of a master drives position + 1; the matrix map is the helper DSP's.
    maps.UpdateOutputPorts(DirectOut(matrix2, eSide_Right).data());
    // An update takes the complete output table, so leaving aux 0 out of this second one is what
    // frees its port.
    EXPECT_EQ(-1, maps.GetDirectOutPort(11, eMI_OutputDSPType));
    std::deque<int32_t> expected = Range(1, 26);
    expected.push_back(0);
    EXPECT_EQ(expected, maps.GetSummingPool());
    // Matrix 2 on its right side is place 2 + 1 = 3, and it gets port 0 from the helper's own
    // pool.
    EXPECT_EQ(0, maps.GetDirectOutPort(3, eMI_OutputHelperDSPType));
    EXPECT_EQ(1u, State(kHelperNode).mImage[0][kMtxPQMapWord + 3]);
    // A port is stored plus one, which leaves 0 to mean that the position has none.
    EXPECT_EQ(0u, State(kOutputNode).mImage[0][kSummingMapWord + 11]);
    EXPECT_TRUE(mMark.Since().empty());
}

TEST_F(LinkImages, AReadBackMapRebuildsThePoolInAscendingOrder)
{
    State(kOutputNode).mImage[0][kSummingMapWord + 2] = 1;  // port 0
    State(kOutputNode).mImage[0][kSummingMapWord + 20] = 6; // port 5
    State(kHelperNode).mImage[0][kMtxPQMapWord + 0] = 24;   // port 23
    COutputPortMaps maps;
    maps.ReadOutputPortMaps();

    EXPECT_EQ(0, maps.GetDirectOutPort(2, eMI_OutputDSPType));
    EXPECT_EQ(5, maps.GetDirectOutPort(20, eMI_OutputDSPType));
    std::deque<int32_t> expected = Range(1, 4);
    for (int32_t port = 6; port <= 26; ++port)
        expected.push_back(port);
    EXPECT_EQ(expected, maps.GetSummingPool());
    // The helper pool has 24 ports; the stored 24 means port 23, so 0 to 22 remain free.
    EXPECT_EQ(Range(0, 22), maps.GetMtxPQPool());
    EXPECT_TRUE(mMark.Since().empty());
}

TEST_F(LinkImages, KeyInputSlotsAreReadBackAndEachIsHeldOnce)
{
    // Channel c's key-input field: 12 bits at its master block + 816, word 54 + 40c.
    const uint32_t fields[4] = {317 + 4, 316, 348, 317};
    // Master block c starts at bit 480 + 960c, so the first field is at (480 + 816) / 24 = word 54
    // and the next ones follow 40 words apart.
    for (uint32_t c = 0; c < 4; ++c)
        State(kMasterNode).mImage[0][54 + 40 * c] = fields[c];
    CKeyInputHelper helper;
    helper.ReadKeyInputSlots();

    // A field holds 317 + slot for slots 0 to 30; 316 and 348 lie just outside and mean no slot.
    const int32_t slots[4] = {4, -1, -1, 0};
    for (int32_t c = 0; c < 4; ++c)
        EXPECT_EQ(slots[c], helper.GetKeyInputSlot(c)) << c;
    std::deque<int32_t> expected = Range(1, 3);
    for (int32_t slot = 5; slot <= 30; ++slot)
        expected.push_back(slot);
    EXPECT_EQ(expected, helper.GetPool());

    // Takes slot 1 from the front; the release of slot 0 below brings the pool back to 29 entries.
    helper.ClaimKeyInputSlot(1);
    EXPECT_EQ(1, helper.GetKeyInputSlot(1));
    helper.ReleaseKeyInputSlot(3);
    helper.ReleaseKeyInputSlot(3); // holds none now: nothing more goes back
    EXPECT_EQ(0, helper.GetPool().back());
    EXPECT_EQ(expected.size(), helper.GetPool().size());
    EXPECT_EQ(-1, helper.GetKeyInputSlot(3));
}

TEST_F(LinkImages, AnEmptyKeyInputPoolIsReportedAndTheChannelGetsNoSlot)
{
    CKeyInputHelper helper;
    // These claims use up the pool, so channel 40 finds nothing left.
    for (int32_t c = 0; c < CKeyInputHelper::cNumberSlots; ++c)
        helper.ClaimKeyInputSlot(c);
    EXPECT_TRUE(mMark.Since().empty());
    helper.ClaimKeyInputSlot(40);
    EXPECT_EQ(-1, helper.GetKeyInputSlot(40));
    EXPECT_NE(std::string::npos, mMark.Since().find("mPool.size() > 0"));
}

// Eight channels share a DSP, so physical index 10 is local channel 2 on DSP 1, which gives upper
// byte 0x11 and block 253368 + 2 x 2400. A stereo strip's right block is the next local channel;
// index 15 is local 7, so its right side is reported and stays 0. Indices -1 and 96 give no blocks
// and no report.
TEST_F(LinkImages, AnInputStripFindsItsChannelDSPBlocksFromItsPhysicalIndex)
{
    struct Case
    {
        int32_t mPhysicalIndex;
        bool mStereo;
        uint32_t mLeft, mRight;
        bool mReported;
    } cases[] = {
        {-1, false, 0, 0, false},
        {96, true, 0, 0, false},
        {10, false, CME_ImageAddress(0x11, 253368 + 2 * 2400), 0, false},
        {10, true, CME_ImageAddress(0x11, 253368 + 2 * 2400),
         CME_ImageAddress(0x11, 253368 + 3 * 2400), false},
        {15, true, CME_ImageAddress(0x11, 253368 + 7 * 2400), 0, true}, // no eighth neighbour
    };
    const uint32_t b = CME_ChannelBlockBase(2);
    for (const Case& c : cases)
    {
        const KtLog::Mark mark;
        CME_ImageTypes::WriteImageField(b, 1, true, c.mStereo ? 1 : 0);
        CME_ImageTypes::WriteImageField(b + 888, 24, true,
                                        static_cast<uint32_t>(c.mPhysicalIndex) & 0xFFFFFF);
        const CME_ChannelDSPBlocks blocks = GetChannelDSPBlocks(b);
        EXPECT_EQ(c.mLeft, blocks.mLeft) << c.mPhysicalIndex;
        EXPECT_EQ(c.mRight, blocks.mRight) << c.mPhysicalIndex;
        // Compared both ways: the report must appear for index 15 and must be absent in the other
        // cases.
        EXPECT_EQ(c.mReported,
                  mark.Since().find("localIndex < NumChansPerDSP") != std::string::npos);
    }
}
