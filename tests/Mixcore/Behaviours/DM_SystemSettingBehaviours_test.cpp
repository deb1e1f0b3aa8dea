// Requests on the console's system settings as the stand-alone editor's installed console takes
// them: the masters' sources, the talkback/oscillator section's view, the GPI names, the
// mute-group lockout and its alert, the core control mode, and the editor's hardware.
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Behaviours/Kt_InstalledConsole.h"

#include <gmock/gmock.h>

namespace
{
using testing::HasSubstr;
using testing::Not;

class DM_SystemSettingBehaviours : public Kt::InstalledConsole
{
protected:
    void SetUp() override
    {
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        ASSERT_TRUE(gMixcoreSettings.Create(Cmn_Preferences::Registry, PREFERENCE_DM_SETTINGS));
        Kt::InstalledConsole::SetUp();
    }
    void TearDown() override
    {
        Kt::InstalledConsole::TearDown();
        gMixcoreSettings.Close();
    }
    DM_Property<bool>& Oscillator()
    {
        return DM_TalkbackOscSwitch(*mConsole, eDM_TalkbackOscSwitch_OscillatorsToMasters);
    }
    DM_Property<bool>& TwoTrack()
    {
        return DM_TalkbackOscSwitch(*mConsole, eDM_TalkbackOscSwitch_2TrackToMasters);
    }
    // Runs the console on the configuration that inEnvironment carries.
    void RunOn(const CME_HWEnvironment& inEnvironment)
    {
        CME_ConfigDescriptor configuration{};
        configuration.MakeDefaultConfig(inEnvironment);
        configuration.mNumChannels = 96;
        ASSERT_TRUE(configuration.MakeBestConfig(inEnvironment));
        mConsole->mConfiguration.SetValue(configuration);
        mConsole->mCurrentHWEnvironment.SetValue(inEnvironment);
    }
};

// The masters' sources before, the request, and both after.
struct SourceCase
{
    const char* mCase;
    bool mOscillator, mTwoTrack;
    bool mRequestOscillator, mValue;
    bool mOscillatorAfter, mTwoTrackAfter;
};

TEST_F(DM_SystemSettingBehaviours, TheOscillatorAndThe2TrackNeverFeedTheMastersTogether)
{
    const SourceCase cases[] = {
        {"the oscillator takes over from the 2-track", false, true, true, true, true, false},
        {"the 2-track takes over from the oscillator", true, false, false, true, false, true},
        {"switching one off leaves the other", true, false, false, false, true, false},
        {"on again leaves the other off", true, false, true, true, true, false},
    };
    for (const SourceCase& row : cases)
    {
        Oscillator().SetValue(row.mOscillator);
        TwoTrack().SetValue(row.mTwoTrack);
        (row.mRequestOscillator ? Oscillator() : TwoTrack()).RequestSetValue(row.mValue);
        EXPECT_EQ(Oscillator().GetValue(), row.mOscillatorAfter) << row.mCase;
        EXPECT_EQ(TwoTrack().GetValue(), row.mTwoTrackAfter) << row.mCase;
    }
}

// The view that shows a source switches that source off the masters; the route-to-selected mode
// is left for the change and taken up again.
TEST_F(DM_SystemSettingBehaviours, TheSectionViewSwitchesItsSourceOffTheMasters)
{
    DM_Property<int32_t>& view = mConsole->mTBOscSectionView;
    Oscillator().SetValue(true);
    TwoTrack().SetValue(false);
    EXPECT_TRUE(view.RequestSetValue(1));
    EXPECT_FALSE(Oscillator().GetValue());
    TwoTrack().SetValue(true);
    EXPECT_FALSE(view.RequestSetValue(1));
    EXPECT_TRUE(TwoTrack().GetValue());
    EXPECT_TRUE(view.RequestSetValue(2));
    EXPECT_FALSE(TwoTrack().GetValue());

    const auto routing = static_cast<ESelectButtonMode>(7);
    ASSERT_EQ(mConsole->mSelectButtonMode.RequestSetValue(routing), true);
    Published();
    EXPECT_TRUE(view.RequestSetValue(0));
    EXPECT_EQ(mConsole->mSelectButtonMode.GetValue(), routing);
    EXPECT_EQ(Count(Published(), mConsole->mSelectButtonMode), 2);
}

TEST_F(DM_SystemSettingBehaviours, ANewGPINameTellsTheEventsOfTheirNames)
{
    const DM_PropertyBase& names = mConsole->mEventChangeTriggers[3];
    for (DM_Property<DM_Name<8>>* name :
         {&mConsole->mGPIOutputNames[7], &mConsole->mGPIInputNames[0],
          &mConsole->mFootSwitchNames[1]})
    {
        EXPECT_TRUE(name->RequestSetValue(DM_Name<8>("Cue")));
        EXPECT_FALSE(name->RequestSetValue(DM_Name<8>("Cue")));
        EXPECT_EQ(Count(Published(), names), 1);
    }
}

// The lockout shows its alert minimised and closes it; a mute group switched under the lockout
// shows it again.
TEST_F(DM_SystemSettingBehaviours, TheMuteGroupLockoutShowsItsAlert)
{
    DM_Property<bool>& lockout = DM_MuteGroupsDisabled(*mConsole);
    DM_AlertControlProperty& alert = DM_MuteGroupsDisabledAlert(*mConsole);
    Cmn_SimpleBitMask<8, unsigned char> groups;
    groups.mBits = 0x04;
    EXPECT_TRUE(mConsole->mMuteGroupSet.RequestSetValue(groups));
    EXPECT_EQ(alert.GetValue(), eAlertControl_Close);

    EXPECT_TRUE(lockout.RequestSetValue(true));
    EXPECT_EQ(alert.GetValue(), eAlertControl_MinimizeUnlessOpen);
    alert.SetValue(eAlertControl_Close);
    groups.mBits = 0x06;
    EXPECT_TRUE(mConsole->mMuteGroupSet.RequestSetValue(groups));
    EXPECT_EQ(alert.GetValue(), eAlertControl_MinimizeUnlessOpen);
    EXPECT_FALSE(lockout.RequestSetValue(true));
    EXPECT_TRUE(lockout.RequestSetValue(false));
    EXPECT_EQ(alert.GetValue(), eAlertControl_Close);
}

// Core control mode 7 takes the input rotaries from the variable groups, only in bus mode 2.
TEST_F(DM_SystemSettingBehaviours, CoreControlMode7TakesTheRotariesFromTheVariableGroups)
{
    const auto mode7 = static_cast<ECoreControlMode>(7);
    for (int32_t busMode : {1, 2})
    {
        CME_ConfigDescriptor configuration = mConsole->mConfiguration.GetValue();
        configuration.mBusConfigMode = busMode;
        mConsole->mConfiguration.SetValue(configuration);
        mConsole->mCoreControlMode.SetValue(static_cast<ECoreControlMode>(0));
        mConsole->mVariableGroupsEnabled.SetValue(true);
        EXPECT_TRUE(mConsole->mCoreControlMode.RequestSetValue(mode7));
        EXPECT_EQ(mConsole->mCoreControlMode.GetValue(), mode7);
        EXPECT_EQ(mConsole->mVariableGroupsEnabled.GetValue(), busMode != 2) << busMode;
    }
}

// A hardware the running configuration does not fit is not taken: the shrunk configuration and the
// hardware are written for the next start and the software restarts.
TEST_F(DM_SystemSettingBehaviours, ASmallerRackRestartsIntoTheConfigurationItCarries)
{
    CME_HWEnvironment large;
    large.SetEnvironment(eFOHRackType_FOHRack, 5, false, false, false, false, false, false, false);
    RunOn(large);
    const CME_ConfigDescriptor running = mConsole->mConfiguration.GetValue();
    CME_HWEnvironment small;
    small.SetEnvironment(eFOHRackType_TN48, 2, true, false, false, false, false, false, true);
    CME_ConfigDescriptor expected = running;
    ASSERT_TRUE(expected.MakeBestConfig(small));
    ASSERT_FALSE(expected == running);

    const KtLog::Mark mark;
    EXPECT_FALSE(mConsole->mCurrentHWEnvironment.RequestSetValue(small));
    EXPECT_THAT(mark.Since(), HasSubstr("Switching rack type to TN48."));
    EXPECT_EQ(mConsole->mCurrentHWEnvironment.GetValue(), large);
    EXPECT_EQ(mConsole->mConfiguration.GetValue(), running);
    CME_ConfigDescriptor next{};
    ASSERT_TRUE(next.ReadFromRegistry());
    EXPECT_EQ(next, expected);
    CME_HWEnvironment written;
    ASSERT_TRUE(written.ReadFromRegistry());
    EXPECT_EQ(written.mMainRackType, eFOHRackType_TN48);
}

// A hardware that carries the configuration is taken and followed: an AE unit it cannot have is
// gone; the same rack type is not announced.
TEST_F(DM_SystemSettingBehaviours, HardwareThatCarriesTheConfigurationIsTakenAndFollowed)
{
    CME_HWEnvironment rack;
    rack.SetEnvironment(eFOHRackType_FOHRack, 2, false, false, false, false, false, false, false);
    RunOn(rack);
    mConsole->mFOHAEPresent.SetValue(true);
    CME_HWEnvironment withHub = rack;
    withHub.mBrel48APresent = true;
    const KtLog::Mark mark;
    EXPECT_TRUE(mConsole->mCurrentHWEnvironment.RequestSetValue(withHub));
    EXPECT_EQ(mConsole->mCurrentHWEnvironment.GetValue(), withHub);
    EXPECT_THAT(mark.Since(), Not(HasSubstr("Switching rack type")));
    EXPECT_EQ(mConsole->mFOHAEPresent.GetValue(), withHub.FeatureIsSupported(eFeature_FOHAE));
    EXPECT_EQ(mConsole->mStageUnits[0].GetValue().mModules[0], 0);
    EXPECT_FALSE(mConsole->mCurrentHWEnvironment.RequestSetValue(withHub));
}
} // namespace
