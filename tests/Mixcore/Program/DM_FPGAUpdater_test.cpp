// One hub firmware update run with its boxes answered as a machine without a display answers
// them: no hub, an update that fails and one that succeeds, and what the crash monitor keeps.
#include "LSCmn/Cmn_CrashMonitor.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Program/DM_FPGAUpdater.h"

#include "tests/LSCmn/Kt_LogSupport.h"

#include <gmock/gmock.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
using testing::HasSubstr;

class Kt_FakeHubUpdater : public CME_IF_HubUpdater
{
public:
    bool FindsProgrammableDevice() override { return mFound; }
    Cmn_String Update(CME_ProgressCallback& inProgress) override
    {
        ++mUpdates;
        inProgress.Progress(Cmn_String("Erasing..."));
        inProgress.Progress(Cmn_String("Programming..."));
        return Cmn_String(mError.c_str());
    }

    bool mFound = true;
    std::string mError;
    int32_t mUpdates = 0;
};

class DM_FPGAUpdaterRun : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        Cmn_CrashMonitor::ClearAll();
    }
    // The last box shown: its text, caption and flags.
    Plt_ScriptedMessageBox::Shown LastBox() const
    {
        const auto shown = mBox.GetShown();
        return shown.empty() ? Plt_ScriptedMessageBox::Shown{} : shown.back();
    }
    // The attempts counted after a run of the update, which starts with one earlier attempt.
    int32_t AttemptsAfterRun()
    {
        Cmn_CrashMonitor monitor(DM_FPGAUpdater::cCrashMonitorName);
        monitor.Try(INT32_MAX);
        DM_FPGAUpdater updater(1, mHub);
        updater.RunUpdate(monitor);
        return Cmn_CrashMonitor(DM_FPGAUpdater::cCrashMonitorName).GetAttemptsCount();
    }

    Kt_FakeHubUpdater mHub;
};

TEST_F(DM_FPGAUpdaterRun, WithoutAHubTheFailureIsToldAndNoInterruptedUpdateIsLeftCounted)
{
    mHub.mFound = false;
    EXPECT_EQ(AttemptsAfterRun(), 0);
    EXPECT_EQ(mHub.mUpdates, 0);
    EXPECT_THAT(mMark.Since(), HasSubstr("Brel48 firmware update failed: CPLD not found."));
    ASSERT_EQ(mBox.GetShown().size(), 1u);
    EXPECT_EQ(LastBox().mCaption, "Brel48 Firmware Update Failed");
    EXPECT_EQ(LastBox().mText, "The Brel48 firmware update failed: no functional Brel48 could be "
                               "found.\n\nPlease contact Corvane Live Sound Support.");
    // The machine's own updater finds no hub.
    EXPECT_FALSE(CME_GetStandAloneHubUpdater().FindsProgrammableDevice());
}

TEST_F(DM_FPGAUpdaterRun, AFailedUpdateTellsItsErrorWaitsForOKAndStaysCounted)
{
    mHub.mError = "the device did not verify";
    // The progress box ends by itself; the final one waits until it is answered.
    mBox.QueueAnswer(0);
    mBox.QueueAnswer(Plt_ScriptedMessageBox::kHold);
    int32_t attempts = -1;
    std::thread run([&] { attempts = AttemptsAfterRun(); });
    ASSERT_TRUE(mBox.WaitUntilHeld(10000));
    EXPECT_EQ(attempts, -1);
    EXPECT_EQ(LastBox().mText, "The Brel48 firmware update failed: the device did not verify.");
    EXPECT_EQ(LastBox().mCaption, "Brel48 Firmware Update Failed");
    EXPECT_TRUE(mBox.Press(0));
    run.join();
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(mHub.mUpdates, 1);
    EXPECT_THAT(mMark.Since(),
                HasSubstr("The Brel48 firmware update failed: the device did not verify."));
}

TEST_F(DM_FPGAUpdaterRun, ASuccessfulUpdateCompletesTheRecord)
{
    EXPECT_EQ(AttemptsAfterRun(), 0);
    EXPECT_EQ(mHub.mUpdates, 1);
    EXPECT_EQ(LastBox().mText, "The Brel48 firmware was successfully updated!");
    EXPECT_EQ(LastBox().mCaption, "Brel48 Firmware Update Complete");
    const auto shown = mBox.GetShown();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0].mCaption, "Brel48 Firmware Update");
    EXPECT_THAT(shown[0].mText, testing::StartsWith("Preparing to update your Brel48 Firmware..."));
    EXPECT_THAT(mMark.Since(), testing::Not(HasSubstr("update failed")));
}
} // namespace
