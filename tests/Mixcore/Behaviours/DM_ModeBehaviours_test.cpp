// Requests on the console's preview switch and the snapshot system's switch as the installed
// console takes them, also while a snapshot's cross-fade glides.
#include "Mixcore/Behaviours/DM_BehaviourInstaller.h"

#include "LSCmn/Cmn_TraceSink.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class DM_ModeBehaviours : public Kt::SnapshotConsole
{
protected:
    void SetUp() override
    {
        Kt::SnapshotConsole::SetUp();
        DM_InstallBehaviours(mConsole);
    }
    void TearDown() override
    {
        if (DM_PropertyBase::GetPreviewMode() != ePreviewMode_Off)
            mConsole->SetPreviewMode(ePreviewMode_Off);
        resetTraceHandleStrategy();
        Kt::SnapshotConsole::TearDown();
    }
    // Channel 1's fader glides from 0 dB down to -40 dB over a second; the start of the glide.
    uint64_t StartGlide()
    {
        DM_Snapshot snapshot;
        Channel(0).mFader.SetValue(-400);
        mConsole->StoreToSnapshot(snapshot, DM_SnapshotDataTypeScope(true),
                                  DM_SnapshotStripScope(true));
        snapshot.SetXFadeTime(10);
        Channel(0).mFader.SetValue(0);
        DM_SnapshotDataTypeScope faders(false);
        faders.mWords[0] = 1u << eSnapshotDataType_Fader;
        mConsole->ApplySnapshot(snapshot, 0, faders, DM_SnapshotStripScope(true), false);
        return mConsole->GetCrossFades(false).begin()->second.mStartTime;
    }
};

TEST_F(DM_ModeBehaviours, APreviewRequestGoesThroughThePreviewSwitch)
{
    DM_Property<EPreviewMode>& preview = mConsole->mPreviewMode;
    EXPECT_TRUE(preview.RequestSetValue(ePreviewMode_Preview));
    EXPECT_EQ(preview.GetValue(), ePreviewMode_Preview);
    EXPECT_EQ(DM_PropertyBase::GetPreviewMode(), ePreviewMode_Preview);
    EXPECT_FALSE(preview.RequestSetValue(ePreviewMode_Preview));
    EXPECT_TRUE(preview.RequestSetValue(ePreviewMode_Off));
    EXPECT_EQ(DM_PropertyBase::GetPreviewMode(), ePreviewMode_Off);

    mConsole->mSnapshotSystemIsDisabled.SetValue(true);
    EXPECT_FALSE(preview.RequestSetValue(ePreviewMode_Preview));
    EXPECT_EQ(preview.GetValue(), ePreviewMode_Off);
}

// Disabling the snapshot system while a preview shows a gliding recall ends the preview and the
// snapshot modes and drops the selection command waiting for its confirmation; the live glide goes
// on to its end.
TEST_F(DM_ModeBehaviours, DisablingTheSnapshotSystemEndsEverySnapshotModeButNotTheGlide)
{
    MakeSnapshots("110");
    const uint64_t start = StartGlide();
    ASSERT_TRUE(mConsole->mPreviewMode.RequestSetValue(ePreviewMode_Preview));
    EXPECT_EQ(mConsole->GetCrossFades(true).size(), 1u);
    mConsole->mSnapshotEditModeActive.SetValue(true);
    DM_ConfirmedCommand selection;
    selection.mID = 5;
    selection.mCommand = 2;
    DM_OperationRequest(*mConsole).SetValue(selection);
    mConsole->StepCrossFadesAt(start + 300);

    DM_Property<bool>& disabled = mConsole->mSnapshotSystemIsDisabled;
    EXPECT_TRUE(disabled.RequestSetValue(true));
    EXPECT_EQ(mConsole->mPreviewMode.GetValue(), ePreviewMode_Off);
    EXPECT_EQ(DM_PropertyBase::GetPreviewMode(), ePreviewMode_Off);
    EXPECT_FALSE(mConsole->mSnapshotEditModeActive.GetValue());
    EXPECT_EQ(DM_OperationRequest(*mConsole).GetValue().mID, 0);
    EXPECT_TRUE(mConsole->GetCrossFades(true).empty());
    ASSERT_EQ(mConsole->GetCrossFades(false).size(), 1u);
    const int32_t part = Channel(0).mFader.GetValue();
    EXPECT_LT(part, 0);
    EXPECT_GT(part, -400);
    // Switched off, nothing may go into a snapshot mode; the glide ends where it was going.
    EXPECT_FALSE(disabled.RequestSetValue(true));
    EXPECT_FALSE(mConsole->mPreviewMode.RequestSetValue(ePreviewMode_Preview));
    mConsole->StepCrossFadesAt(start + 1000);
    EXPECT_EQ(Channel(0).mFader.GetValue(), -400);
    EXPECT_TRUE(mConsole->GetCrossFades(false).empty());

    EXPECT_TRUE(disabled.RequestSetValue(false));
    EXPECT_TRUE(mConsole->mPreviewMode.RequestSetValue(ePreviewMode_Preview));
}

// Entering the propagate mode while a recall glides leaves the glide alone.
TEST_F(DM_ModeBehaviours, APropagateRequestDuringAGlideLeavesItRunning)
{
    MakeSnapshots("110");
    SetCurrent(1);
    const uint64_t start = StartGlide();
    EXPECT_TRUE(mConsole->mPropagateModeActive.RequestSetValue(true));
    EXPECT_FALSE(mConsole->mSnapshotEditModeActive.RequestSetValue(true));
    mConsole->StepCrossFadesAt(start + 1000);
    EXPECT_EQ(Channel(0).mFader.GetValue(), -400);
    EXPECT_TRUE(mConsole->mPropagateModeActive.RequestSetValue(false));
}
} // namespace
