// Input gain guessing through the requests a client sends: the gain set from the held peak, the
// fader lowered by what the gain rose, the pad when the gain's range is not enough, the louder
// side of a stereo channel, and the guesses that change nothing.
#include "Mixcore/Behaviours/DM_BehaviourInstaller.h"
#include "Mixcore/Behaviours/DM_GainGuessBehaviours.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"

#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
using testing::HasSubstr;

// The meter reading of a peak at inDecibels of full scale, rounded away from -20 dBFS so that its
// level above the target truncates to the tenths asked for.
int32_t Reading(double inDecibels)
{
    const double reading = inDecibels / (20.0 * std::log10(2.0)) * (8388608.0 / 64.0);
    return static_cast<int32_t>(inDecibels > -20.0 ? std::ceil(reading) : std::floor(reading));
}

class DM_GainGuess : public Kt::SnapshotConsole
{
protected:
    void SetUp() override
    {
        Kt::SnapshotConsole::SetUp();
        DM_InstallBehaviours(mConsole);
        // Channel 1 on stage inputs 1 and 2, of an analog card with pads.
        mConsole->mStageInputCards[0].SetValue(eStageIOCard_AnalogInput);
        mConsole->mStageInputCardLocations[0].SetValue(SStageIOCardLocation{1, 0});
        for (int32_t side : {0, 1})
        {
            DM_PatchBayIO input;
            input.SetFromNthInput(1 + side);
            Channel(0).mInput[side].SetValue(input);
        }
        mGain = Gain(true);
        ASSERT_NE(mGain, nullptr);
        mGain->SetValue((mGain->mMinimum + mGain->mMaximum) / 2);
        Channel(0).mFader.SetValue(0);
    }
    DM_Control* Gain(bool inLeft)
    {
        DM_PatchBayIO patch;
        return mConsole->GetInputStripGainControl(Channel(0).GetStripType(), inLeft, patch);
    }
    int32_t Guessing() { return mConsole->mNumberStripsInGainGuess.GetValue(); }
    // A guess that heard the peaks and lasted inMilliseconds.
    void Guess(int32_t inLeftReading, int32_t inRightReading = 0, uint64_t inMilliseconds = 1000)
    {
        EXPECT_TRUE(Channel(0).mIsGuessingGain.RequestSetValue(true));
        EXPECT_EQ(Channel(0).mSignalMeters[0].mHoldCountdown, 3);
        EXPECT_EQ(Channel(0).mSignalMeters[0].mHeldPeak, DM_MeterReading::cNoHeldPeak);
        Channel(0).mGainGuessStart -= inMilliseconds;
        Channel(0).mSignalMeters[0].mHeldPeak = inLeftReading;
        Channel(0).mSignalMeters[1].mHeldPeak = inRightReading;
        EXPECT_TRUE(Channel(0).mIsGuessingGain.RequestSetValue(false));
    }

    DM_Control* mGain = nullptr;
};

TEST_F(DM_GainGuess, TheGainPutsThePeakAtMinusTwentyAndTheFaderGivesBackWhatTheGainRose)
{
    const struct
    {
        double peak;
        int32_t gainChange;
        int32_t faderChange;
    } cases[] = {
        {-14.0, -60, 0},    // 6 dB above the target: the gain falls, the fader stays
        {-32.0, 120, -120}, // 12 dB below: the gain rises, the fader falls as much
        {-95.0, 0, 0},      // too quiet to guess from
    };
    for (const auto& c : cases)
    {
        const int32_t gain = mGain->GetValue();
        const int32_t fader = Channel(0).mFader.GetValue();
        Guess(Reading(c.peak));
        EXPECT_EQ(mGain->GetValue() - gain, c.gainChange) << c.peak;
        EXPECT_EQ(Channel(0).mFader.GetValue() - fader, c.faderChange) << c.peak;
        EXPECT_EQ(Guessing(), 0) << c.peak;
    }
}

TEST_F(DM_GainGuess, AtTheTopOfItsRangeTheFaderFallsOnlyByWhatTheGainActuallyRose)
{
    mGain->SetValue(mGain->mMaximum - 50);
    Guess(Reading(-32.0));
    EXPECT_EQ(mGain->GetValue(), mGain->mMaximum);
    EXPECT_EQ(Channel(0).mFader.GetValue(), -50);
}

TEST_F(DM_GainGuess, AtTheBottomOfItsRangeThePadTakesTwentyDecibels)
{
    mGain->SetValue(mGain->mMinimum);
    Guess(Reading(-14.0));
    EXPECT_TRUE(mConsole->mPads[0].GetValue());
    EXPECT_EQ(mGain->GetValue(), std::min(mGain->mMinimum - 60 + 200, mGain->mMaximum));

    // With the pad on and the gain at the top, the pad goes and the gain falls by as much.
    mGain->SetValue(mGain->mMaximum);
    Guess(Reading(-32.0));
    EXPECT_FALSE(mConsole->mPads[0].GetValue());
    EXPECT_EQ(mGain->GetValue(), std::max(mGain->mMaximum + 120 - 200, mGain->mMinimum));
}

TEST_F(DM_GainGuess, TheLouderSideOfAStereoChannelDecides)
{
    Channel(0).mIsStereo.SetValue(true);
    const int32_t gain = mGain->GetValue();
    Guess(Reading(-40.0), Reading(-14.0));
    EXPECT_EQ(mGain->GetValue() - gain, -60);
}

TEST_F(DM_GainGuess, AGuessTooShortOrUnderAPreviewChangesNoGain)
{
    const int32_t gain = mGain->GetValue();
    Guess(Reading(-14.0), 0, 100);
    EXPECT_EQ(mGain->GetValue(), gain);
    EXPECT_EQ(Guessing(), 0);

    mConsole->mPreviewMode.SetValue(ePreviewMode_Preview);
    Kt::gEvents.clear();
    EXPECT_FALSE(Channel(0).mIsGuessingGain.RequestSetValue(true));
    EXPECT_FALSE(Channel(0).mIsGuessingGain.GetValue());
    EXPECT_EQ(Guessing(), 0);
    const std::string notice =
        "N" + std::to_string(DM_PreviewRefusalNotice(*mConsole).GetPropertyID());
    EXPECT_NE(std::find(Kt::gEvents.begin(), Kt::gEvents.end(), notice), Kt::gEvents.end());
}

TEST_F(DM_GainGuess, TheCountFollowsTheStripsAndAStopWithoutAStartIsReported)
{
    Channel(0).mIsGuessingGain.RequestSetValue(true);
    Channel(1).mIsGuessingGain.RequestSetValue(true);
    EXPECT_EQ(Guessing(), 2);
    mConsole->CancelGainGuessOnInputStrips();
    EXPECT_EQ(Guessing(), 0);
    TakeReports();
    Channel(2).mIsGuessingGain.SetValue(true);
    Channel(2).mIsGuessingGain.RequestSetValue(false);
    EXPECT_THAT(TakeReports(), HasSubstr("numberInGuess > 0"));
    EXPECT_EQ(Guessing(), 0);
}

TEST(DM_GainGuessLevel, TheLevelAboveTheTargetIsInTenthsTruncatedTowardZero)
{
    EXPECT_EQ(DM_SetIsGainGuessingValueBehavior::LevelAboveTarget(0), 200);
    EXPECT_EQ(DM_SetIsGainGuessingValueBehavior::LevelAboveTarget(Reading(-20.0)), 0);
    // One doubling below full scale is 6.02 dB: 13.97 dB above the target.
    EXPECT_EQ(DM_SetIsGainGuessingValueBehavior::LevelAboveTarget(-131072), 139);
    EXPECT_EQ(DM_SetIsGainGuessingValueBehavior::LevelAboveTarget(-131072 * 6), -161);
}
} // namespace
