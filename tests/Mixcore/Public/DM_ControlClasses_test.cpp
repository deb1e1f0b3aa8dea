// Every control class: limits, default, ring mode, steps, taper ends, behaviour flags and texts at
// the ends and inside the range.
#include "Mixcore/Public/DM_IntegerControls.h"
#include "Mixcore/Public/DM_LevelControls.h"
#include "Mixcore/Public/DM_OtherControls.h"
#include "Mixcore/Public/DM_RangeProperties.h"
#include "Mixcore/Public/DM_TaperControls.h"

#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleModelFakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
struct ClassRow
{
    const char* mName;
    std::function<DM_Control*()> mMake;
    int32_t mMinimum, mMaximum, mDefault, mRing;
    int32_t mFineStep, mCoarseStep;
    bool mCrossFades, mRelativeInExtInt, mInverted;
    std::vector<std::pair<int32_t, const char*>> mTexts;
};

template <class T> std::function<DM_Control*()> Make()
{
    return []
    {
        return new T;
    };
}

const char* INF = "-INF";

std::vector<ClassRow> AllClasses()
{
    return {
        // Levels: fine 1, coarse 10, spread by decibels.
        {"MainGain",
         Make<DM_MainGainControl>(),
         -1440,
         120,
         0,
         32,
         1,
         10,
         true,
         false,
         false,
         {{-1440, INF}, {-1439, "-143 dB"}, {-999, "-99.9 dB"}, {0, "0.0 dB"}, {120, "+12.0 dB"}}},
        {"MonitorLevel",
         Make<DM_MonitorLevelControl>(),
         -1440,
         120,
         0,
         32,
         1,
         10,
         false,
         false,
         false,
         {{-1440, INF}, {60, "+6.0 dB"}}},
        {"AuxLevel",
         Make<DM_AuxLevelControl>(),
         -1440,
         120,
         -1440,
         32,
         1,
         10,
         false,
         false,
         false,
         {{-1440, INF}, {-100, "-10.0 dB"}}},
        {"DirectOutLevel",
         Make<DM_DirectOutLevelControl>(),
         -1440,
         120,
         0,
         32,
         1,
         10,
         false,
         false,
         false,
         {{-1440, INF}, {120, "+12.0 dB"}}},
        {"0dBLevel",
         Make<DM_0dBLevelControl>(),
         -1440,
         0,
         0,
         32,
         1,
         10,
         false,
         false,
         false,
         {{-1440, "-144 dB"}, {-771, "-77.1 dB"}, {0, "0.0 dB"}}},
        {"HeadphoneLevel",
         Make<DM_HeadphoneLevelControl>(),
         -1440,
         0,
         -1440,
         32,
         1,
         10,
         false,
         false,
         false,
         {{-1440, "-144 dB"}, {-5, "-0.5 dB"}}},
        {"MatrixLevel",
         Make<DM_MatrixLevelControl>(),
         -1440,
         0,
         -1440,
         32,
         1,
         10,
         false,
         false,
         false,
         {{-1440, INF}, {-1000, "-100 dB"}, {0, "0.0 dB"}}},
        {"31BandEQGain",
         Make<DM_31BandEQGainControl>(),
         -120,
         120,
         0,
         16,
         1,
         10,
         false,
         false,
         false,
         {{-120, "-12.0 dB"}, {120, "+12.0 dB"}}},
        {"31BandEQOutputTrim",
         Make<DM_31BandEQOutputTrimControl>(),
         -120,
         120,
         0,
         16,
         1,
         10,
         false,
         false,
         false,
         {{-120, "-12.0 dB"}, {35, "+3.5 dB"}}},
        {"EQGain",
         Make<DM_EQGainControl>(),
         -180,
         180,
         0,
         16,
         1,
         10,
         false,
         false,
         false,
         {{-180, "-18.0 dB"}, {180, "+18.0 dB"}}},
        {"MicPreInputGain",
         Make<DM_MicPreInputGainControl>(),
         100,
         600,
         100,
         32,
         1,
         10,
         false,
         false,
         false,
         {{100, "+10.0 dB"}, {600, "+60.0 dB"}}},
        {"NonMicPreInputGain",
         Make<DM_NonMicPreInputGainControl>(),
         -200,
         180,
         0,
         32,
         1,
         10,
         false,
         false,
         false,
         {{-200, "-20.0 dB"}, {180, "+18.0 dB"}}},
        {"InputTrim",
         Make<DM_InputTrimControl>(),
         -200,
         200,
         0,
         16,
         1,
         10,
         false,
         false,
         false,
         {{-200, "-20.0 dB"}, {200, "+20.0 dB"}}},
        {"SoloBusTrim",
         Make<DM_SoloBusTrimControl>(),
         -200,
         200,
         0,
         16,
         1,
         10,
         false,
         false,
         false,
         {{-200, "-20.0 dB"}, {1, "+0.1 dB"}}},
        {"TalkbackLevel",
         Make<DM_TalkbackLevelControl>(),
         -200,
         600,
         0,
         32,
         1,
         10,
         false,
         false,
         false,
         {{-200, "-20.0 dB"}, {600, "+60.0 dB"}}},
        {"TalkbackDimLevel",
         Make<DM_TalkbackDimLevelControl>(),
         -600,
         0,
         0,
         32,
         1,
         10,
         false,
         false,
         false,
         {{-600, "-60.0 dB"}, {0, "0.0 dB"}}},
        {"2TrackTrim",
         Make<DM_2TrackTrimControl>(),
         -600,
         200,
         -180,
         32,
         1,
         10,
         false,
         false,
         false,
         {{-600, "-60.0 dB"}, {-180, "-18.0 dB"}}},
        {"TestSignalLevel",
         Make<DM_TestSignalLevelControl>(),
         -600,
         200,
         -600,
         32,
         1,
         10,
         false,
         false,
         false,
         {{-600, "-60.0 dB"}, {200, "+20.0 dB"}}},
        {"CompLimMakeupGain",
         Make<DM_CompLimMakeupGainControl>(),
         -400,
         200,
         0,
         0,
         1,
         10,
         false,
         false,
         false,
         {{-400, "-40.0 dB"}, {200, "+20.0 dB"}}},
        {"ExpGateRange",
         Make<DM_ExpGateRangeControl>(),
         -800,
         0,
         -200,
         0,
         1,
         10,
         false,
         false,
         false,
         {{-800, "-80.0 dB"}, {-200, "-20.0 dB"}}},
        {"EQQ",
         Make<DM_EQQControl>(),
         10,
         1000,
         100,
         64,
         1,
         10,
         false,
         true,
         true,
         {{10, "0.10"}, {100, "1.00"}, {1000, "10.00"}}},
        {"CompLimRatio",
         Make<DM_CompLimRatioControl>(),
         125,
         10000,
         200,
         0,
         10,
         100,
         false,
         true,
         false,
         {{125, "1.25:1"}, {250, "2.50:1"}, {1000, "10:1"}, {1050, "10.5:1"}, {10000, "100:1"}}},
        {"ExpGateRatio",
         Make<DM_ExpGateRatioControl>(),
         125,
         10000,
         10000,
         0,
         10,
         100,
         false,
         true,
         false,
         {{200, "2:1"}}},
        {"Ratio",
         [] { return new DM_RatioControl(300); },
         125,
         10000,
         300,
         0,
         10,
         100,
         false,
         true,
         false,
         {{975, "9.75:1"}}},
        // Formula tapers: step 0, spread by travel.
        {"HPFFrequency",
         Make<DM_HPFFrequencyControl>(),
         20,
         500,
         80,
         32,
         0,
         0,
         false,
         true,
         false,
         {{20, "20 Hz"}, {500, "500 Hz"}}},
        {"VariableTestTone",
         Make<DM_VariableTestToneControl>(),
         10,
         20000,
         1000,
         32,
         0,
         0,
         false,
         true,
         false,
         {{10, "10 Hz"}, {1000, "1.00 kHz"}, {20000, "20.00 kHz"}}},
        {"SidechainHPF",
         Make<DM_SidechainHPFControl>(),
         10,
         20000,
         10,
         32,
         0,
         0,
         false,
         true,
         false,
         {{450, "450 Hz"}}},
        {"SidechainLPF",
         Make<DM_SidechainLPFControl>(),
         10,
         20000,
         20000,
         48,
         0,
         0,
         false,
         true,
         false,
         {{20000, "20.00 kHz"}}},
        {"EQFrequency",
         Make<DM_EQFrequencyControl>(),
         20,
         20000,
         200,
         0,
         0,
         0,
         false,
         true,
         false,
         {{200, "200 Hz"}}},
        {"CompLimThreshold",
         Make<DM_CompLimThresholdControl>(),
         -400,
         200,
         0,
         0,
         0,
         0,
         false,
         true,
         false,
         {{-400, "-40.0 dB"}, {0, "0.0 dB"}, {200, "+20.0 dB"}}},
        {"ExpGateThreshold",
         Make<DM_ExpGateThresholdControl>(),
         -600,
         200,
         0,
         0,
         0,
         0,
         false,
         true,
         false,
         {{-600, "-60.0 dB"}}},
        {"CompLimAttackTime",
         Make<DM_CompLimAttackTimeControl>(),
         100,
         200000,
         10000,
         0,
         0,
         0,
         false,
         true,
         false,
         {{100, "100 us"}, {10000, "10.0 ms"}, {200000, "200 ms"}}},
        {"ExpGateAttackTime",
         Make<DM_ExpGateAttackTimeControl>(),
         20,
         500000,
         1000,
         0,
         0,
         0,
         false,
         true,
         false,
         {{20, "20.0 us"}, {1000, "1.00 ms"}}},
        {"CompLimReleaseTime",
         Make<DM_CompLimReleaseTimeControl>(),
         10,
         4000,
         100,
         0,
         0,
         0,
         false,
         true,
         false,
         {{10, "10.0 ms"}, {4000, "4.00 s"}}},
        {"ExpGateReleaseTime",
         Make<DM_ExpGateReleaseTimeControl>(),
         10,
         4000,
         250,
         0,
         0,
         0,
         false,
         true,
         false,
         {{250, "250 ms"}}},
        {"ExpGateHoldTime",
         Make<DM_ExpGateHoldTimeControl>(),
         10,
         4000,
         100,
         0,
         0,
         0,
         false,
         true,
         false,
         {{100, "100 ms"}, {1234, "1.23 s"}}},
        // Integers: step 1.
        {"PlugInRackPos",
         Make<DM_PlugInRackPos>(),
         0,
         100,
         0,
         32,
         1,
         1,
         false,
         true,
         false,
         {{0, "0"}, {100, "100"}}},
        {"MuteGroupIndexToAssignTo",
         Make<DM_MuteGroupIndexToAssignTo>(),
         0,
         7,
         0,
         32,
         1,
         1,
         false,
         true,
         false,
         {{7, "7"}}},
        {"ClipMargin",
         Make<DM_ClipMarginControl>(),
         0,
         30,
         6,
         32,
         1,
         1,
         false,
         true,
         false,
         {{6, "6 dB"}}},
        {"MeterHoldTimeOut",
         Make<DM_MeterHoldTimeOutControl>(),
         0,
         20,
         2,
         32,
         1,
         1,
         false,
         true,
         false,
         {{2, "2 sec"}}},
        {"MeterDecayTime",
         Make<DM_MeterDecayTimeControl>(),
         48,
         5000,
         48,
         32,
         1,
         1,
         false,
         true,
         false,
         {{5000, "5000"}}},
        {"DirectOutPickOffPoint",
         Make<DM_DirectOutPickOffPoint>(),
         0,
         5,
         0,
         32,
         1,
         1,
         false,
         true,
         false,
         {}},
        {"AuxBusPrePickOffPoint",
         Make<DM_AuxBusPrePickOffPoint>(),
         0,
         2,
         2,
         32,
         1,
         1,
         false,
         true,
         false,
         {}},
        {"CSACSDynamicsAccess",
         Make<DM_CSACSDynamicsAccess>(),
         0,
         2,
         0,
         32,
         1,
         1,
         false,
         true,
         false,
         {}},
        {"CSScribbleViewingAngle",
         Make<DM_CSScribbleViewingAngle>(),
         0,
         2,
         0,
         32,
         1,
         1,
         false,
         true,
         false,
         {}},
        {"GUIActivePage", Make<DM_GUIActivePage>(), 0, 6, 0, 32, 1, 1, false, true, false, {}},
        {"Matrix1To8Sources",
         Make<DM_Matrix1To8Sources>(),
         0,
         3,
         0,
         32,
         1,
         1,
         false,
         true,
         false,
         {}},
        {"TBOscSectionView",
         Make<DM_TBOscSectionView>(),
         0,
         2,
         0,
         32,
         1,
         1,
         false,
         true,
         false,
         {}},
        {"MIDIChannelNumber",
         Make<DM_MIDIChannelNumber>(),
         0,
         15,
         0,
         32,
         1,
         1,
         false,
         true,
         false,
         {{0, "1"}, {15, "16"}}},
        {"FaderBankIndex", Make<DM_FaderBankIndex>(), 0, 3, 0, 32, 1, 1, false, true, false, {}},
        {"FXReturnsInBank", Make<DM_FXReturnsInBank>(), 0, 2, 0, 32, 1, 1, false, true, false, {}},
        {"CSMasterStripTopMode",
         Make<DM_CSMasterStripTopMode>(),
         0,
         10,
         2,
         32,
         1,
         1,
         false,
         true,
         false,
         {}},
        {"CSMasterStripBottomMode",
         Make<DM_CSMasterStripBottomMode>(),
         0,
         5,
         5,
         32,
         1,
         1,
         false,
         true,
         false,
         {}},
        {"CSInputStripBottomRotaryMode",
         Make<DM_CSInputStripBottomRotaryMode>(),
         0,
         23,
         4,
         32,
         1,
         1,
         false,
         true,
         false,
         {}},
        {"CSInputStripTopRotaryMode",
         Make<DM_CSInputStripTopRotaryMode>(),
         0,
         23,
         4,
         32,
         1,
         1,
         false,
         true,
         false,
         {}},
        {"CSMasterMeterMode",
         Make<DM_CSMasterMeterMode>(),
         0,
         5,
         0,
         32,
         1,
         1,
         false,
         true,
         false,
         {}},
        {"CS31BandEQBankUnderControl",
         Make<DM_CS31BandEQBankUnderControl>(),
         0,
         4,
         0,
         32,
         1,
         1,
         false,
         true,
         false,
         {}},
        {"MatrixSendSource",
         Make<DM_MatrixSendSourceControl>(),
         0,
         35,
         0,
         32,
         1,
         1,
         false,
         true,
         false,
         {{35, "35"}}},
        {"TestSignalType",
         Make<DM_TestSignalTypeControl>(),
         0,
         5,
         4,
         32,
         1,
         1,
         false,
         true,
         false,
         {}},
        {"MTCMode", Make<DM_MTCMode>(), 0, 2, 0, 32, 1, 1, false, true, false, {}},
        {"MTCFrameRate",
         Make<DM_MTCFrameRate>(),
         0,
         3,
         3,
         32,
         1,
         1,
         false,
         true,
         false,
         {{0, "24 fps"}, {1, "25 fps"}, {2, "30 fps drop"}, {3, "30 fps non-drop"}, {4, ""}}},
        {"CompLimKneeWidth",
         Make<DM_CompLimKneeWidthControl>(),
         0,
         100,
         0,
         64,
         1,
         1,
         false,
         true,
         false,
         {}},
        {"HWInsertPosition",
         Make<DM_HWInsertPositionControl>(),
         0,
         4,
         0,
         32,
         1,
         1,
         false,
         true,
         false,
         {}},
        {"DelayCompensationMode",
         Make<DM_DelayCompensationMode>(),
         0,
         2,
         0,
         0,
         1,
         1,
         false,
         true,
         false,
         {}},
        {"DelayDisplayUnit",
         Make<DM_DelayDisplayUnit>(),
         0,
         3,
         0,
         32,
         1,
         1,
         false,
         true,
         false,
         {}},
        {"Delay",
         Make<DM_DelayControl>(),
         0,
         0,
         0,
         32,
         1,
         1,
         false,
         true,
         false,
         {{480, "10.0 ms"}, {48000, "1000 ms"}}},
        {"Integer",
         [] { return new DM_IntegerControl(-5, 5, 1, 32); },
         -5,
         5,
         1,
         32,
         1,
         1,
         false,
         true,
         false,
         {{-5, "-5"}}},
        // The rest.
        {"PanBalance",
         Make<DM_PanBalanceControl>(),
         -100,
         100,
         0,
         0,
         0,
         0,
         false,
         false,
         false,
         {{0, "<0>"}, {-100, "<100"}, {37, "37>"}}},
        {"MainPanBalance",
         Make<DM_MainPanBalanceControl>(),
         -100,
         100,
         0,
         0,
         0,
         0,
         false,
         false,
         false,
         {{-1, "<1"}}},
        {"PanWidth",
         Make<DM_PanWidthControl>(),
         -100,
         100,
         100,
         80,
         0,
         0,
         false,
         false,
         false,
         {{-100, "RvrStr"}, {-40, "-40"}, {0, "Mono"}, {40, "+40"}, {100, "Stereo"}}},
        {"PanCenterPercent",
         Make<DM_PanCenterPercentControl>(),
         0,
         100,
         100,
         0,
         0,
         0,
         false,
         true,
         false,
         {{50, "50%"}}},
        {"TenthsOfASecondTime",
         [] { return new DM_TenthsOfASecondTimeControl(5, 50, 10); },
         5,
         50,
         10,
         32,
         0,
         0,
         false,
         true,
         false,
         {{25, "2.5 sec"}}},
        {"XFadeTime",
         Make<DM_XFadeTimeControl>(),
         0,
         999,
         0,
         32,
         0,
         0,
         false,
         true,
         false,
         {{0, "0.0 sec"}, {999, "99.9 sec"}}},
        {"TapTempo",
         Make<DM_TapTempoControl>(),
         20000,
         300000,
         120000,
         32,
         1000,
         10000,
         false,
         true,
         false,
         {{120000, "120 BPM"}, {20000, "20 BPM"}, {120500, "121 BPM"}}},
        {"HWMonTemp",
         Make<DM_HWMonTempControl>(),
         0,
         1000,
         400,
         32,
         1,
         10,
         false,
         true,
         false,
         {{400, "40.0"}}},
        {"CSUser",
         [] { return new DM_CSUserControl(1, 9); },
         0,
         100,
         100,
         32,
         0,
         0,
         false,
         true,
         false,
         {{100, "100%"}}},
        {"LEDBrightness",
         Make<DM_LEDBrightnessControl>(),
         0,
         100,
         100,
         32,
         0,
         0,
         false,
         true,
         false,
         {{0, "0%"}}},
        {"LittliteBrightness",
         Make<DM_LittliteBrightnessControl>(),
         0,
         100,
         100,
         32,
         0,
         0,
         false,
         true,
         false,
         {}},
    };
}

class DM_ControlClassesTest : public testing::Test
{
protected:
    Kt::Kt_PropertyWorld mWorld;
    Kt::Kt_FakeControlConsole mConsole;
};

TEST_F(DM_ControlClassesTest, EveryClassHasItsLimitsStepsTaperAndTexts)
{
    const std::vector<ClassRow> rows = AllClasses();
    EXPECT_EQ(rows.size(), 78u);
    for (const ClassRow& row : rows)
    {
        SCOPED_TRACE(row.mName);
        std::unique_ptr<DM_Control> control(row.mMake());
        EXPECT_EQ(control->mMinimum, row.mMinimum);
        EXPECT_EQ(control->mMaximum, row.mMaximum);
        EXPECT_EQ(control->mDefault, row.mDefault);
        EXPECT_EQ(control->GetValue(), row.mDefault);
        EXPECT_EQ(control->GetLEDRingMode(), row.mRing);
        EXPECT_EQ(control->GetStepSize(true), row.mFineStep);
        EXPECT_EQ(control->GetStepSize(false), row.mCoarseStep);
        EXPECT_EQ(control->IsCrossFadeable(), row.mCrossFades);
        EXPECT_EQ(control->IsRelativeInExtInt(), row.mRelativeInExtInt);
        EXPECT_EQ(control->IsInverted(), row.mInverted);
        for (const auto& [value, text] : row.mTexts)
            EXPECT_STREQ(control->GetValueText(value).c_str(), text) << value;

        // Ends of travel, both ways (the digital EQ's Q runs downwards).
        const int32_t bottom = row.mInverted ? row.mMaximum : row.mMinimum;
        const int32_t top = row.mInverted ? row.mMinimum : row.mMaximum;
        if (row.mMinimum != row.mMaximum)
        {
            EXPECT_EQ(control->ValueToExtInt(bottom), INT32_MIN);
            EXPECT_EQ(control->ValueToExtInt(top), INT32_MAX);
        }
        EXPECT_EQ(control->ExtIntToValue(INT32_MIN), bottom);
        EXPECT_EQ(control->ExtIntToValue(INT32_MAX), top);
    }
}

TEST_F(DM_ControlClassesTest, ModesChangeLimitsWithoutPublishing)
{
    DM_EQFrequencyControl frequency;
    Kt::gEvents.clear();
    frequency.SetModeAndBand(1, 1);
    EXPECT_EQ(frequency.mMinimum, 400);
    EXPECT_EQ(frequency.mMaximum, 8000);
    EXPECT_EQ(frequency.GetValue(), 2000);
    EXPECT_EQ(frequency.ValueToExtInt(400), INT32_MIN);
    EXPECT_EQ(frequency.ValueToExtInt(8000), INT32_MAX);
    EXPECT_TRUE(Kt::gEvents.empty());
    DM_EQFrequencyControl fresh;
    EXPECT_EQ(fresh.ExtIntToValue(0), 632);

    DM_EQQControl q;
    q.SetModeAndBand(0, 3);
    EXPECT_EQ(q.mMinimum, 50);
    EXPECT_EQ(q.ValueToExtInt(1000), INT32_MIN);
    EXPECT_EQ(q.ValueToExtInt(50), INT32_MAX);
    q.SetModeAndBand(1, 0);
    EXPECT_EQ(q.mMinimum, 10);
    EXPECT_EQ(q.mMaximum, 200);
    EXPECT_EQ(q.GetValue(), 20);
    EXPECT_FALSE(q.IsInverted());
    EXPECT_EQ(q.ValueToExtInt(10), INT32_MIN);
    EXPECT_EQ(q.ExtIntToValue(0), 100);

    DM_EQGainControl gain;
    gain.SetGainRangeMode(1);
    EXPECT_EQ(gain.mMinimum, -150);
    EXPECT_EQ(gain.ValueToExtInt(150), INT32_MAX);
    EXPECT_TRUE(Kt::gEvents.empty());

    DM_DelayControl delay;
    delay.SetMaximum(36000);
    EXPECT_EQ(delay.ValueToExtInt(480), cTaperAnchorP1);
    EXPECT_EQ(delay.ValueToExtInt(36000), INT32_MAX);
    delay.SetTwoSegment(false);
    EXPECT_EQ(delay.ValueToExtInt(18000), DM_Control::LinearValueToExtInt(0, 36000, 18000));
}

TEST_F(DM_ControlClassesTest, ConsoleSettingsChooseTextsStepsAndFades)
{
    DM_TapTempoControl tempo;
    mConsole.mTapTempoFormat = 1;
    EXPECT_STREQ(tempo.GetValueText(120000).c_str(), "500 ms");
    EXPECT_EQ(tempo.GetStepSize(true), 67);
    EXPECT_EQ(tempo.GetStepSize(false), 1000);
    tempo.SetValue(98765);
    EXPECT_FLOAT_EQ(tempo.GetThousandthsAsFloat(), 98.765f);
    tempo.RequestFloatAsThousandths(100.5f);
    EXPECT_EQ(tempo.GetValue(), 100500);

    DM_DelayControl delay;
    const struct
    {
        int32_t mUnit, mSamples;
        const char* mText;
    } delays[] = {{0, 480, "10.0 ms"}, {0, 48000, "1000 ms"}, {1, 480, "11.3 f"},
                  {2, 480, "3.4 m"},   {3, 480, "480"},       {7, 12, "12"}};
    for (const auto& d : delays)
    {
        mConsole.mDelayDisplayUnit = d.mUnit;
        EXPECT_STREQ(delay.GetValueText(d.mSamples).c_str(), d.mText) << d.mUnit;
    }
    EXPECT_EQ(DM_DelayControl::DisplayTenthsToSamples(100, 0), 480);
    EXPECT_EQ(DM_DelayControl::DisplayTenthsToSamples(113, 1), 480);
    EXPECT_EQ(DM_DelayControl::DisplayTenthsToSamples(34, 2), 474);
    EXPECT_EQ(DM_DelayControl::SamplesToDisplayTenths(24, 0), 5);
    EXPECT_STREQ(DM_TenthsOfAMillisecondText(125).c_str(), "12.5 ms");
    EXPECT_STREQ(DM_TenthsOfAMillisecondText(12500).c_str(), "1.25 s");

    DM_MainPanBalanceControl pan;
    DM_PanWidthControl width;
    EXPECT_FALSE(pan.IsCrossFadeable());
    mConsole.mPanFollow = true;
    EXPECT_TRUE(pan.IsCrossFadeable());
    EXPECT_TRUE(width.IsCrossFadeable());

    DM_LEDBrightnessControl led;
    DM_LittliteBrightnessControl lamp;
    EXPECT_EQ(led.GetHardwareLevel(), 255);
    led.SetValue(0);
    EXPECT_EQ(led.GetHardwareLevel(), 15);
    lamp.SetValue(0);
    EXPECT_EQ(lamp.GetHardwareLevel(), 0);
    lamp.RequestFromHardwareLevel(128);
    EXPECT_EQ(lamp.GetValue(), 50);

    DM_MonitorLevelControl monitor;
    monitor.SetValue(-100);
    EXPECT_EQ(monitor.ExtIntToValueByOwnTable(DM_TableTaperMapping::PositionToExtInt(65)), -771);
    EXPECT_TRUE(monitor.RequestFromExtIntByOwnTable(INT32_MAX));
    EXPECT_EQ(monitor.GetValue(), 0);
}

TEST_F(DM_ControlClassesTest, MicPreGainStaging)
{
    const struct
    {
        int32_t mGain;
        bool mRelayNumber, mHub;
        uint32_t mControl;
        int32_t mDigital;
    } cases[] = {
        {600, true, false, 7, 52},    {400, true, false, 13, 2},
        {400, false, false, 0x84, 2}, {600, false, false, 1, 52},
        {98, true, false, 8, 0},      {400, true, true, 8, -28},
        {600, true, true, 4, 52},     {100, true, false, 8 | 0, -118 + 120},
    };
    for (const auto& c : cases)
    {
        int32_t digital = 0;
        EXPECT_EQ(DM_InputGainControl::ComputeStageGain(c.mGain, c.mRelayNumber, c.mHub, digital),
                  c.mControl)
            << c.mGain << " " << c.mRelayNumber << c.mHub;
        EXPECT_EQ(digital, c.mDigital) << c.mGain << " " << c.mRelayNumber << c.mHub;
    }
    DM_MicPreInputGainControl gain;
    gain.SetValue(400);
    int32_t digital = 0;
    EXPECT_EQ(gain.GetStageGainSettings(digital, true, false), 13u);
    EXPECT_EQ(digital, 2);
}

TEST_F(DM_ControlClassesTest, RangePropertiesBesideTheControls)
{
    DM_LastMainsChannelSelected mains;
    DM_SelectButtonMode select;
    DM_SWInsertLastAccessedControl insert;
    EXPECT_EQ(static_cast<int32_t>(mains.GetValue()), 0);
    EXPECT_EQ(static_cast<int32_t>(select.GetValue()), 0);
    EXPECT_EQ(static_cast<int32_t>(insert.GetValue()), 1);
    select.SetValue(static_cast<ESelectButtonMode>(12));
    EXPECT_EQ(static_cast<int32_t>(select.GetValue()), 9);
    mains.SetValue(static_cast<EMainBus>(-1));
    EXPECT_EQ(static_cast<int32_t>(mains.GetValue()), 0);
}
} // namespace
