// A strip's link helper on the console's strips: its insert and input points and direct-out codes
// from its physical index in the master image, and a master's from its position and port.
#include "Mixcore/Link/CStripLinkHelper.h"

#include "Mixcore/Link/CME_ImageDependant.h"
#include "Mixcore/Link/COutputPortMaps.h"
#include "Mixcore/Link/DM_RoutingInforms.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/MixEngine/Kt_SimulatedDSPs.h"
#include "tests/Mixcore/Public/Kt_ConsoleModelFakes.h"
#include "tests/Mixcore/Public/Kt_StripFakes.h"

#include <gtest/gtest.h>

namespace
{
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
    EXPECT_EQ(384, points.mDefaultReturn[1]);
    EXPECT_EQ(149280u + 12 * 12, points.mFromFXSource[1]);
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
    GetOutputPortMaps().UpdateOutputPorts(outputs.data());
    EXPECT_EQ(462, aux.GetDirectOutCode(0));
    EXPECT_EQ(463, aux.GetDirectOutCode(1));
    EXPECT_EQ(489, matrix.GetDirectOutCode(0));
    GetOutputPortMaps().UpdateOutputPorts(std::vector<DM_OutputUser>(160).data());
}

namespace
{
// Counts the updates of whatever follows one image field.
class Kt_Follower final : public CME_ImageDependant
{
public:
    explicit Kt_Follower(uint32_t inField) : CME_ImageDependant(0) { SetImageVal(inField); }
    void Update() override { ++mUpdates; }
    int mUpdates = 0;
};
} // namespace

// An input patch reaches the strip's input selectors in the master DSP, one per side while the
// strip is stereo, and whatever follows a selector is told.
TEST_F(StripLinkHelper, AnInputPatchReachesTheInputSelectorOfEachSide)
{
    DM_Strip& strip = Strip(eStripType_Input_MicLine, 2, false);
    auto& input = static_cast<DM_InputStrip&>(strip);
    const uint32_t left = 480 + 960 * 2 + 24;
    const uint32_t right = left + 12;
    CME_ImageTypes::WriteImageField(right, 12, false, 0x555);
    Kt_Follower follower(left);
    for (int32_t side = 0; side < 2; ++side)
        input.mInput[side].AddOnlineValueChangedBehavior(new StripInputInformMixEngine(strip));

    const struct
    {
        const char* mStep;
        bool mStereo;
        int32_t mSide;
        uint16_t mPatch; // group << 8 | index
        uint32_t mLeft, mRight;
    } kSteps[] = {
        {"mono: input 1", false, 0, 1 << 8 | 0, 1, 0x555},
        {"stereo: input 96 on the right", true, 1, 2 << 8 | 47, 1, 96},
        {"stereo: the left unpatched", true, 0, 0, 0, 96},
    };
    int updates = 0;
    for (const auto& s : kSteps)
    {
        SCOPED_TRACE(s.mStep);
        strip.mIsStereo.SetValue(s.mStereo);
        input.mInput[s.mSide].SetValue(DM_PatchBayIO::FromRaw(s.mPatch));
        EXPECT_EQ(s.mLeft, CME_ImageTypes::ReadImageFieldFromDSP(left, 12, true));
        EXPECT_EQ(s.mRight, CME_ImageTypes::ReadImageFieldFromDSP(right, 12, true));
        EXPECT_EQ(++updates, follower.mUpdates);
    }
}

namespace
{
// Records what an external source routes, each time it is routed.
class Kt_ExternalSource final : public ExternalSourceInformMixEngine
{
public:
    using ExternalSourceInformMixEngine::ExternalSourceInformMixEngine;
    std::vector<std::pair<int32_t, int32_t>> mRouted; // (pick-off value, code)

protected:
    void RouteSource(int32_t inValue, int32_t inTDMSource) override
    {
        mRouted.emplace_back(inValue, inTDMSource);
    }
};

DM_ExternalSource FromStrip(EStripType inType, int32_t inIndex, bool inLeft, int32_t inPoint)
{
    DM_ExternalSource source;
    source.InitFromStrip(DM_StripType(inType, inIndex).mValue, inLeft, inPoint);
    return source;
}
} // namespace

// An external source becomes a TDM code or a pick-off value: a raw input's code, a channel's
// selector word (followed, so that a new word routes it again), its fixed pre code while nothing
// returns from its insert, its fixed post code, a master's output code; combinations a strip cannot
// give route nothing.
TEST_F(StripLinkHelper, AnExternalSourceRoutesTheCodeOrPickOffOfWhatItNames)
{
    DM_Strip& channel = Strip(eStripType_Input_MicLine, 2, true);
    Strip(eStripType_Input_FXReturn, 1, true);
    const uint32_t block = 480 + 960 * 2;
    CME_ImageTypes::WriteImageField(block + 888, 24, true, 5); // physical index k
    const CME_InputPoints taps = GetStripLinkHelper(channel).GetInputPoints();
    CME_ImageTypes::WriteImageField(taps.mInputSelector[0], 12, false, 33);
    CME_ImageTypes::WriteImageField(taps.mReturnSelector[1], 12, false, 0xFFF);

    DM_Property<DM_ExternalSource> property;
    auto* behaviour = new Kt_ExternalSource(property);
    property.AddOnlineValueChangedBehavior(behaviour);
    DM_ExternalSource input;
    input.InitFromRawInput(1 << 8 | 0);

    const struct
    {
        const char* mCase;
        DM_ExternalSource mSource;
        int32_t mValue, mCode;
        uint32_t mDependency;
    } kCases[] = {
        {"raw input 1", input, -1, 1, 0},
        {"channel top", FromStrip(eStripType_Input_MicLine, 2, true, 0), -1, 33,
         taps.mInputSelector[0]},
        {"channel insert return, none returning", FromStrip(eStripType_Input_MicLine, 2, false, 1),
         33, -1, taps.mReturnSelector[1]},
        {"channel by console setting", FromStrip(eStripType_Input_MicLine, 2, true, 2), 160, -1, 0},
        {"channel pre-fader", FromStrip(eStripType_Input_MicLine, 2, true, 3), -1, -1, 0},
        {"effect return insert return", FromStrip(eStripType_Input_FXReturn, 1, true, 1), -1, -1,
         0},
        {"mains bottom", FromStrip(eStripType_Output_LCR, 2, true, 5), 2, -1, 0},
        {"mains top", FromStrip(eStripType_Output_LCR, 2, true, 0), -1, -1, 0},
        {"no strip", FromStrip(eStripType_None, 0, true, 0), -1, -1, 0},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.mCase);
        behaviour->mRouted.clear();
        property.SetValue(c.mSource);
        EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{c.mValue, c.mCode}}),
                  behaviour->mRouted);
        EXPECT_EQ(c.mDependency, behaviour->GetDependency());
    }

    // A new word in the followed selector routes the source again.
    property.SetValue(kCases[1].mSource);
    behaviour->mRouted.clear();
    CME_ImageTypes::WriteImageField(taps.mInputSelector[0], 12, false, 40);
    CME_ImageDependant::NotifyImageDependants(taps.mInputSelector[0]);
    EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{-1, 40}}), behaviour->mRouted);
}
