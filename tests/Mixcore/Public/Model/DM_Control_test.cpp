// The behaviour every control shares: external-integer mapping and steps, encoder deltas, the
// strip-modifier pass, and cross-fades driven by a fake tick.
#include "Mixcore/Public/Model/DM_IntegerControls.h"
#include "Mixcore/Public/Model/DM_LevelControls.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"
#include "tests/Mixcore/Public/Kt_ConsoleModelFakes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

namespace
{
// Moves controls over their external scale, on which a control's range is spread over all 32-bit
// integers, and checks sets, encoder steps and cross-fades. The fake console holds what controls
// share: the state of a strip-modifier pass and the map of running fades. StartXFade puts a record
// into that map and Tick steps it with a time chosen by the test, so nothing waits for a real
// clock. Failure reports are read through the mark that the base fixture provides.
class DM_ControlTest : public KtLog::ReportTest<>
{
protected:
    Kt::Kt_PropertyWorld mWorld;
    Kt::Kt_FakeControlConsole mConsole;
};

TEST_F(DM_ControlTest, LinearMappingSpansTheWhole32BitRange)
{
    DM_IntegerControl control(-7, 1000, 0, eLEDRingMode_FromBottom);
    EXPECT_EQ(control.ValueToExtInt(-7), INT32_MIN);
    EXPECT_EQ(control.ValueToExtInt(1000), INT32_MAX);
    EXPECT_EQ(control.ExtIntToValue(INT32_MIN), -7);
    EXPECT_EQ(control.ExtIntToValue(INT32_MAX), 1000);
    // The range is 1007 units wide, which does not divide the 32-bit span evenly. The loop proves
    // that rounding still brings each value back to itself.
    for (int32_t v = -7; v <= 1000; ++v)
        ASSERT_EQ(control.ExtIntToValue(control.ValueToExtInt(v)), v);
    // The normal step is a twentieth of the span and the fine step a hundredth, both cut to whole
    // numbers: 4294967295 / 20 = 214748364.75 and 4294967295 / 100 = 42949672.95.
    EXPECT_EQ(control.GetExtIntStepSize(false), 214748364);
    EXPECT_EQ(control.GetExtIntStepSize(true), 42949672);
    EXPECT_EQ(control.GetNormalizedValue(), control.ValueToExtInt(0));

    // With equal limits there is no width to divide by: the value maps to the bottom, any position
    // maps back to 5, and a step is 0.
    DM_IntegerControl fixed(5, 5, 5, eLEDRingMode_FromBottom);
    EXPECT_EQ(fixed.ValueToExtInt(5), INT32_MIN);
    EXPECT_EQ(fixed.ExtIntToValue(123456), 5);
    EXPECT_EQ(fixed.GetExtIntStepSize(false), 0);

    // Writes clamp and never refuse.
    EXPECT_TRUE(control.SetValue(5000));
    EXPECT_EQ(control.GetValue(), 1000);
    // The stored value is clamped on this path as well.
    control.SetStoredValue(-100);
    EXPECT_EQ(control.GetValue(), -7);
}

TEST_F(DM_ControlTest, EncoderDeltasMoveAtLeastOneUnit)
{
    DM_IntegerControl control(0, 3, 0, eLEDRingMode_FromBottom);
    // One unit of this range is about 1431655765 external steps wide, so a delta of 1 would round
    // back to 0. The control moves a whole unit in the delta's direction instead.
    control.ApplyExtIntDelta(1, false);
    EXPECT_EQ(control.GetValue(), 1);
    control.ApplyExtIntDelta(-1, false);
    EXPECT_EQ(control.GetValue(), 0);
    // Half the travel from the bottom falls just short of 1.5.
    control.ApplyExtIntDelta(INT32_MAX, false);
    EXPECT_EQ(control.GetValue(), 1);
    // Value 1 sits at -715827883, and the delta takes it to 1431655764, just short of 2.5 units,
    // so it rounds to 2. From there the next delta passes the top, is held at INT32_MAX and gives
    // 3.
    control.ApplyExtIntDelta(INT32_MAX, false);
    EXPECT_EQ(control.GetValue(), 2);
    control.ApplyExtIntDelta(INT32_MAX, false);
    EXPECT_EQ(control.GetValue(), 3);

    // At the top the saturated step asks for maximum + 1, which clamps back: nothing published.
    Kt::gEvents.clear();
    EXPECT_EQ(control.ValueToExtInt(3), INT32_MAX);
    control.ApplyExtIntDelta(1, false);
    EXPECT_EQ(control.GetValue(), 3);
    EXPECT_TRUE(Kt::gEvents.empty()) << testing::PrintToString(Kt::gEvents);

    // A set-value behaviour sees the out-of-range request.
    struct Recorder : DM_SetValueBehavior<int32_t>
    {
        bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override
        {
            mSeen = *inValue;
            return false;
        }
        int32_t mSeen = 0;
    };
    auto* recorder = new Recorder;
    control.SetSetValueBehavior(recorder);
    // The control is at the top, so the position cannot grow and the minimum move of one unit
    // applies: 3 + 1 = 4, which the behaviour sees before any clamping.
    control.ApplyExtIntDelta(5, false);
    EXPECT_EQ(recorder->mSeen, 4);
}

TEST_F(DM_ControlTest, AnOnlineDeltaInPreviewEditsTheLiveValue)
{
    // The switch is on just while this control is constructed, and is reset at once because it is
    // shared by all properties.
    DM_PropertyBase::SetRegisterAsPreviewable(true);
    DM_IntegerControl control(0, 100, 10, eLEDRingMode_FromBottom);
    DM_PropertyBase::SetRegisterAsPreviewable(false);
    // Gives the live value the same 10 to start from, so the two values can be told apart once one
    // of them moves.
    control.CopyValueToOnline();
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, true);

    // A normal step is a twentieth of the range, here 5, so the live value goes from 10 to 15. The
    // preview value stays, and the preview mode is in force again after the call.
    control.ApplyExtIntDelta(control.GetExtIntStepSize(false), true);
    EXPECT_EQ(DM_PropertyBase::GetPreviewMode(), ePreviewMode_Preview);
    EXPECT_EQ(control.GetOnlineValue(), 15);
    EXPECT_EQ(control.GetValue(), 10);
    EXPECT_EQ(control.GetOnlineNormalizedValue(), control.ValueToExtInt(15));

    control.ApplyExtIntDelta(control.GetExtIntStepSize(false), false);
    EXPECT_EQ(control.GetValue(), 15);
    EXPECT_EQ(control.GetOnlineValue(), 15);
}

TEST_F(DM_ControlTest, OnePassChangesAControlOnce)
{
    DM_IntegerControl control(0, 100, 0, eLEDRingMode_FromBottom);
    mConsole.mInPass = true;
    // The first set of a pass stamps the control, and a later one in the same pass is refused and
    // changes nothing.
    EXPECT_TRUE(control.SetValue(10));
    EXPECT_FALSE(control.SetValue(20));
    EXPECT_EQ(control.GetValue(), 10);
    // Removing the stamps acts like the start of a new pass, although the pass flag is still on.
    mConsole.mStamped.clear();
    EXPECT_TRUE(control.SetValue(20));
}

TEST_F(DM_ControlTest, AOneSecondFadeEndsExactlyOnItsTarget)
{
    DM_MainGainControl fader;
    const DM_StripType strip(eStripType_Input_MicLine, 4);
    Kt::gEvents.clear();
    // Control number 0 goes from its current 0 to -100 between the times 1000 and 2000.
    fader.StartXFade(strip, 0, -100, 1000, 2000);
    EXPECT_EQ(fader.GetValue(), 0); // nothing moves before the first tick
    ASSERT_EQ(mConsole.mXFades.size(), 1u);
    const DM_XFadeInfo& info = mConsole.mXFades.begin()->second;
    EXPECT_EQ(info.mStrip, strip);
    EXPECT_EQ(info.mControlNumber, 0);
    // The fade runs between external positions, not between control values, so its course follows
    // the fader's scale.
    EXPECT_EQ(info.mStartExtInt, fader.ValueToExtInt(0));
    EXPECT_EQ(info.mEndExtInt, fader.ValueToExtInt(-100));
    // The fader tells the control surface, and only it.
    EXPECT_EQ(Kt::gEvents, (std::vector<std::string>{"T2"}));
    ASSERT_EQ(mWorld.mSender.mMessages.size(), 1u);
    const auto& bytes = mWorld.mSender.mMessages[0].mBytes;
    // The length 6 includes the terminating zero, which is part of the message.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("xfade", 6));

    int32_t previous = fader.GetValue();
    int32_t ticks = 0;
    // Steps of 20 from 1020 to 1980 make (1980 - 1020) / 20 + 1 = 49 ticks, all of them before the
    // end time.
    for (uint64_t now = 1020; now < 2000; now += 20, ++ticks)
    {
        mConsole.Tick(now);
        ASSERT_EQ(mConsole.mXFades.size(), 1u) << now;
        EXPECT_LE(fader.GetValue(), previous);
        EXPECT_GT(fader.GetValue(), -100) << now;
        // The fader rounds to its own units, so the shift by 22 keeps just the top ten bits for
        // comparison. Each position is halved before the addition because their sum could overflow
        // an int32_t.
        if (now == 1500) // half of the travel between the two positions
        {
            EXPECT_EQ(fader.GetNormalizedValue() >> 22,
                      ((fader.ValueToExtInt(0) / 2 + fader.ValueToExtInt(-100) / 2) >> 22));
        }
        previous = fader.GetValue();
    }
    EXPECT_EQ(ticks, 49);
    // The tick at the end time sets the target itself and removes the record.
    mConsole.Tick(2000);
    EXPECT_EQ(fader.GetValue(), -100);
    EXPECT_TRUE(mConsole.mXFades.empty());
}

TEST_F(DM_ControlTest, AClientSetDuringAFadeStopsIt)
{
    DM_MainGainControl fader;
    fader.StartXFade(DM_StripType(eStripType_VCA, 0), 0, -1440, 0, 1000);
    mConsole.Tick(20);
    const int32_t during = fader.GetValue();
    EXPECT_LT(during, 0);
    int32_t request = 60;
    // The request drops the fade's record. The ticks that follow, one of them at the fade's end
    // time, find nothing to step and cannot pull the fader away from 60.
    EXPECT_TRUE(fader.RequestSetRaw(&request));
    EXPECT_TRUE(mConsole.mXFades.empty());
    mConsole.Tick(40);
    mConsole.Tick(1000);
    EXPECT_EQ(fader.GetValue(), 60);
}

TEST_F(DM_ControlTest, FadesThatCannotRunSetTheTargetAtOnce)
{
    DM_MainGainControl fader;
    // Start and end are the same time, so there is no duration to fade over.
    fader.StartXFade(DM_StripType(), 3, -200, 500, 500);
    EXPECT_EQ(fader.GetValue(), -200);
    EXPECT_TRUE(mConsole.mXFades.empty());
    Kt::gEvents.clear();
    fader.StartXFade(DM_StripType(), 0, -200, 0, 1000); // already there
    EXPECT_TRUE(mConsole.mXFades.empty());
    EXPECT_TRUE(Kt::gEvents.empty());

    DM_AuxLevelControl aux; // does not cross-fade
    // The time span would allow a fade, but this control takes the target in the call itself.
    aux.StartXFade(DM_StripType(), 2, 0, 0, 1000);
    EXPECT_EQ(aux.GetValue(), 0);
    EXPECT_TRUE(mConsole.mXFades.empty());

    // A fade of another control than the fader says nothing to the control surface.
    Kt::gEvents.clear();
    // Control number 7 is faded as usual; the text to the control surface belongs to number 0.
    fader.StartXFade(DM_StripType(), 7, 0, 0, 1000);
    EXPECT_EQ(mConsole.mXFades.size(), 1u);
    EXPECT_EQ(std::count(Kt::gEvents.begin(), Kt::gEvents.end(), "T2"), 0);
}

TEST_F(DM_ControlTest, RestoredFadesResumeWithTheirRemainingTime)
{
    DM_MainGainControl fader;
    DM_XFadeInfo saved;
    saved.mStartExtInt = -1000000000.0;
    saved.mEndExtInt = 1000000000.0;
    saved.mStartTime = 1000;
    saved.mEndTime = 2000;
    saved.mStrip = DM_StripType(eStripType_Output_Aux, 2);
    saved.mControlNumber = 0;

    // At 1250 a quarter of the time has passed, so the new start is -1000000000 + 0.25 *
    // 2000000000 = -500000000. The remaining 750 are counted from the new time: 50000 to 50750.
    fader.RetimeXFade(saved, 1250, 50000);
    ASSERT_EQ(mConsole.mXFades.size(), 1u);
    const DM_XFadeInfo& info = mConsole.mXFades.begin()->second;
    EXPECT_EQ(info.mStartExtInt, -500000000.0);
    EXPECT_EQ(info.mEndExtInt, 1000000000.0);
    EXPECT_EQ(info.mStartTime, 50000u);
    EXPECT_EQ(info.mEndTime, 50750u);
    EXPECT_EQ(info.mStrip, saved.mStrip);

    // Saved after its end: the end value at once.
    mConsole.mXFades.clear();
    // Time 2000 is the end itself and counts as over, so no record is made.
    fader.RetimeXFade(saved, 2000, 50000);
    EXPECT_TRUE(mConsole.mXFades.empty());
    EXPECT_EQ(fader.GetValue(), fader.ExtIntToValue(1000000000));
}

TEST_F(DM_ControlTest, ARecordThatEndsBeforeItStartsJumpsToItsEnd)
{
    DM_MainGainControl fader;
    DM_XFadeInfo info;
    info.mStartTime = 500;
    info.mEndTime = 400;
    info.mEndExtInt = fader.ValueToExtInt(-300);
    // The time 100 lies before both ends, yet the step reports the bad record, sets the end value
    // and answers false, meaning that the fade is finished.
    EXPECT_FALSE(fader.StepXFade(100, info));
    EXPECT_EQ(fader.GetValue(), -300);
    EXPECT_THAT(mMark.Since(), HasSubstr("'inXFadeInfo.mStartTime < inXFadeInfo.mEndTime' failed"));
}

TEST(DM_XFadeInfoTest, TheRecordIsFortyLittleEndianBytes)
{
    DM_XFadeInfo info;
    info.mStartExtInt = 1.0;
    info.mStartTime = 0x0102030405060708ull;
    info.mStrip = DM_StripType(eStripType_Output_LCR, 2);
    info.mControlNumber = -2;
    uint8_t bytes[sizeof(DM_XFadeInfo)];
    // Copies the record as it lies in memory, so moving or resizing a field shows up as a wrong
    // byte below.
    std::memcpy(bytes, &info, sizeof(bytes));
    EXPECT_EQ(bytes[7], 0x3F); // 1.0 = 0x3FF0000000000000
    EXPECT_EQ(bytes[6], 0xF0);
    // The start time follows the two 8-byte positions, its lowest byte, 08, at 16 and its highest,
    // 01, at 23.
    EXPECT_EQ(bytes[16], 0x08);
    EXPECT_EQ(bytes[23], 0x01);
    // Byte 32 is the strip's number and byte 33 its type.
    EXPECT_EQ(bytes[32], 0x02);
    EXPECT_EQ(bytes[33], 0x07);
    // -2 is FE FF FF FF with the lowest byte first, so the control number fills bytes 36 to 39.
    EXPECT_EQ(bytes[36], 0xFE);
    EXPECT_EQ(bytes[39], 0xFF);
}
} // namespace
