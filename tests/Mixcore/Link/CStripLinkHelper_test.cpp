// A strip's link helper on the console's strips: its insert and input points and direct-out codes
// from its physical index in the master image, and a master's from its position and port.
#include "Mixcore/Link/CStripLinkHelper.h"

#include "Mixcore/Link/COutputPortMaps.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/MixEngine/Kt_SimulatedDSPs.h"
#include "tests/Mixcore/Public/Kt_ConsoleModelFakes.h"
#include "tests/Mixcore/Public/Kt_StripFakes.h"

#include <gtest/gtest.h>

namespace
{
// Checks the insert, input and direct-out numbers a strip's link helper gives. For input strips
// they come from the physical index held in the strip's master-image block; for masters they come
// from the bus-mode position and the ports given out by the shared output maps. The fixture
// therefore registers the images and sets the configuration before a helper is asked.
constexpr uint32_t kImageBits = 369144;

class StripLinkHelper : public Kt::SimulatedDSPs
{
protected:
    void SetUp() override
    {
        Kt::SimulatedDSPs::SetUp();
        CME_ImageTypes::RegisterImage(CME_ImageAddress(eDSPImageUpperByte_Master, 0), kImageBits,
                                      Attach(3), 0);
        CME_ImageTypes::RegisterImage(CME_ImageAddress(eDSPImageUpperByte_Output, 0), kImageBits,
                                      Attach(4), 0);
        CME_ImageTypes::RegisterImage(CME_ImageAddress(eDSPImageUpperByte_OutputHelper, 0),
                                      kImageBits, Attach(5), 0);
        CME_ConfigInfo::sActualConfiguration.mNumChannels = 48;
        CME_ConfigInfo::sActualConfiguration.mNumFXReturns = 8;
        mConfiguration.mBusMode = 1;
    }

    // Sets the stereo flag on the console's own strip, so the helper built on it sees one or two
    // sides.
    DM_Strip& Strip(EStripType inType, int32_t inIndex, bool inStereo)
    {
        DM_Strip& strip = *mConsole.GetStrip(DM_StripType(inType, inIndex));
        strip.mIsStereo.SetValue(inStereo);
        return strip;
    }

    Kt::Kt_FakeStripConfiguration mConfiguration;
    Kt::Kt_FakeStripConsole mConsole;
};
} // namespace

// Sends are 27 + index, returns 155 + index and direct outs 283 + index, so index 5 gives 32, 160
// and 288. FX returns come 96 further in all three, and their blocks start at 480 + 96 x 960 =
// 92640, after 96 channel blocks.
TEST_F(StripLinkHelper, InputStripsTakeTheirCodesFromThePhysicalIndex)
{
    struct Case
    {
        EStripType mType;
        int32_t mIndex, mK;
        uint32_t mBlock;
        int32_t mSend, mReturn, mDirectOut;
    } cases[] = {
        {eStripType_Input_MicLine, 2, 5, 480 + 960 * 2, 32, 160, 288},
        {eStripType_Input_FXReturn, 1, 2, 92640 + 960, 125, 253, 381},
    };
    for (const Case& c : cases)
    {
        CStripLinkHelper helper(Strip(c.mType, c.mIndex, true));
        // Written after the helper was made, so the helper has to take the index from the image
        // when asked.
        CME_ImageTypes::WriteImageField(c.mBlock + 888, 24, true, static_cast<uint32_t>(c.mK));
        ASSERT_EQ(c.mBlock, helper.GetBlockBase());
        const CME_InputPoints input = helper.GetInputPoints();
        const CME_InsertPoints insert = helper.GetInsertPoints();
        for (int32_t s = 0; s < 2; ++s)
        {
            const auto side = static_cast<uint32_t>(s);
            EXPECT_EQ(c.mBlock + 24 + 12 * side, input.mInputSelector[s]);
            EXPECT_EQ(c.mSend + s, input.mInsertSend[s]);
            EXPECT_EQ(c.mBlock + 792 + 12 * side, input.mReturnSelector[s]);
            EXPECT_EQ(c.mReturn + s, input.mInsertReturn[s]);
            EXPECT_EQ(c.mSend + s, insert.mToFXDest[s]);
            // Input strips have no default insert return, unlike the masters in the next test.
            EXPECT_EQ(-1, insert.mDefaultReturn[s]);
            EXPECT_EQ(input.mReturnSelector[s], insert.mFromFXSource[s]);
            EXPECT_EQ(c.mDirectOut + s, helper.GetDirectOutCode(s));
        }
    }
}

TEST_F(StripLinkHelper, MastersUseTheirPositionsInsertTablesAndDirectOutPorts)
{
    CStripLinkHelper aux(Strip(eStripType_Output_Aux, 0, true)); // position 11 in bus mode 1
    CStripLinkHelper matrix(Strip(eStripType_Output_Matrix, 2, false));
    EXPECT_EQ(11, aux.GetMasterIndex());
    EXPECT_EQ(2, aux.GetNumberSides());
    const CME_InsertPoints points = aux.GetInsertPoints();
    EXPECT_EQ(422, points.mToFXDest[0]);
    // The right side uses position 12, giving 372 + 12 = 384; the source selector below is offset
    // by the same 12.
    EXPECT_EQ(384, points.mDefaultReturn[1]);
    EXPECT_EQ(149280u + 12 * 12, points.mFromFXSource[1]);
    // Matrix masters count their sends from 438 and use matrix position 2, not the summing
    // numbering.
    EXPECT_EQ(438 + 2, matrix.GetInsertPoints().mToFXDest[0]);
    EXPECT_EQ(149616u + 12 * 2, matrix.GetInsertPoints().mFromFXSource[0]);

    // Without a port a master's direct out is reported; with one it is 462 (489) + port.
    const KtLog::Mark mark;
    EXPECT_EQ(-1, aux.GetDirectOutCode(0));
    EXPECT_NE(std::string::npos, mark.Since().find("directOutIndex < eMI_NumMasterDirectOuts"));
    std::vector<DM_OutputUser> outputs(160);
    const auto word = [](DM_StripType inStrip, bool inLeft)
    {
        return eOutputUserType_DirectOutput | static_cast<uint32_t>(inStrip.mValue & 0xFFF) << 3 |
               (inLeft ? 0x8000u : 0u);
    };
    ASSERT_TRUE(outputs[0].SetFromRaw(word(DM_StripType(eStripType_Output_Aux, 0), true), false));
    ASSERT_TRUE(outputs[1].SetFromRaw(word(DM_StripType(eStripType_Output_Aux, 0), false), false));
    ASSERT_TRUE(
        outputs[2].SetFromRaw(word(DM_StripType(eStripType_Output_Matrix, 2), true), false));
    // Ports are given in table order, so aux left gets port 0 and aux right port 1. The matrix
    // gets port 0 of its own pool, hence 489 rather than 464.
    GetOutputPortMaps().UpdateOutputPorts(outputs.data());
    EXPECT_EQ(462, aux.GetDirectOutCode(0));
    EXPECT_EQ(463, aux.GetDirectOutCode(1));
    EXPECT_EQ(489, matrix.GetDirectOutCode(0));
    // The maps outlive this test, so an empty table gives the ports back before another test
    // relies on them.
    GetOutputPortMaps().UpdateOutputPorts(std::vector<DM_OutputUser>(160).data());
}
