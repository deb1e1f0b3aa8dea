// The auto-saver's timing and change watching on a console that records the saves it is asked
// for, with a clock the test moves; and its filing of the auto-save file into the history.
#include "Mixcore/AutoSaver/DM_AutoSaver.h"

#include "LSCmn/Cmn_FS.h"
#include "Platform/Plt_File.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_ShowFile.h"
#include "tests/LSCmn/Kt_LogSupport.h"

#include <gmock/gmock.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace
{
using testing::HasSubstr;
using testing::Not;

class Kt_SavingConsole : public DM_IF_AutoSaveConsole
{
public:
    bool Exists() const override { return true; }
    uint32_t GetChangeCount() const override { return mChanges; }
    bool HasPendingHistoryComment() const override { return mPendingComment; }
    uint64_t GetLastHistoryDescriptionTime() const override { return mLastDescription; }
    void AddHistoryComment(const char* inComment) override
    {
        mComments.push_back(inComment);
        mPendingComment = true;
    }
    ESaveResult SaveToShowFile(const DM_ShowFileSaveRequest& inRequest) override
    {
        mSaves.push_back(inRequest);
        mSaveTimes.push_back(mNow);
        if (mResults.empty())
            return eSaveResult_Saved;
        const ESaveResult result = mResults.front();
        mResults.pop_front();
        return result;
    }
    ELoadResult LoadAutoSavedShow(const Cmn_String& inPath, int32_t& outStatus) override
    {
        mLoads.push_back(inPath.c_str());
        outStatus = mLoadStatus;
        return mLoadResult;
    }
    void ReportSaveFailure() override { ++mAlerts; }
    void WaitForBackgroundSave() override { ++mBackgroundWaits; }

    uint64_t mNow = 1000;
    uint32_t mChanges = 0;
    bool mPendingComment = false;
    uint64_t mLastDescription = 1000;
    std::vector<std::string> mComments;
    std::vector<DM_ShowFileSaveRequest> mSaves;
    std::vector<uint64_t> mSaveTimes;
    std::deque<ESaveResult> mResults;
    std::vector<std::string> mLoads;
    int32_t mLoadStatus = 9;
    ELoadResult mLoadResult = eLoadResult_Loaded;
    int mAlerts = 0;
    int mBackgroundWaits = 0;
};

class DM_AutoSaverTest : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        if (!gLSFolderFinder.IsInitialized())
            gLSFolderFinder.Init();
        mSaver.Init();
    }
    // Runs the 20 ms tick from now until inUntil (inclusive).
    void TickUntil(uint64_t inUntil)
    {
        for (; mConsole.mNow <= inUntil; mConsole.mNow += 20)
            mSaver.Tick();
        mConsole.mNow -= 20;
    }
    void WriteAutoSaveFile(const char* inCreator)
    {
        LS_ShowFile show;
        show.SetPath(mSaver.GetAutoSavePath());
        show.GetCreatedByElement()->mValue = inCreator;
        St_SaveParameters parameters;
        ASSERT_EQ(show.ImmediateSave(&parameters), eSTResult_Success);
    }

    Kt_SavingConsole mConsole;
    DM_AutoSaver mSaver{mConsole, [this]
                        {
                            return mConsole.mNow;
                        }};
};

TEST_F(DM_AutoSaverTest, ABurstOfChangesIsSavedOnceThreeSecondsAfterItsFirstChange)
{
    TickUntil(2000);
    EXPECT_TRUE(mConsole.mSaves.empty());
    mConsole.mChanges = 1;
    const uint64_t firstChange = mConsole.mNow;
    TickUntil(firstChange + 1000);
    mConsole.mChanges = 7;
    TickUntil(firstChange + 5000);
    ASSERT_EQ(mConsole.mSaves.size(), 1u);
    EXPECT_GE(mConsole.mSaveTimes[0], firstChange + DM_AutoSaver::cSaveDelay);
    EXPECT_LE(mConsole.mSaveTimes[0], firstChange + DM_AutoSaver::cSaveDelay + 20);
    const DM_ShowFileSaveRequest& request = mConsole.mSaves[0];
    EXPECT_EQ(request.mPath, mSaver.GetAutoSavePath());
    EXPECT_TRUE(request.mPath.EndsWith("/AutoSave.kro", true)) << request.mPath.c_str();
    EXPECT_TRUE(request.mReplace);
    EXPECT_TRUE(request.mAbortable);
    EXPECT_FALSE(request.mImmediate);
    EXPECT_FALSE(request.mPreserveComment);
    EXPECT_TRUE(request.mWithHistory);
    EXPECT_EQ(mSaver.GetNextSaveTime(), 0u);

    // The next change starts the next cycle.
    mConsole.mChanges = 8;
    TickUntil(mConsole.mNow + 3100);
    EXPECT_EQ(mConsole.mSaves.size(), 2u);
}

TEST_F(DM_AutoSaverTest, ASaveThatMeetsARunningBackgroundSaveIsRetriedEveryFiftyMilliseconds)
{
    mConsole.mChanges = 1;
    mConsole.mResults = {eSaveResult_NotSaved, eSaveResult_NotSaved, eSaveResult_Saved};
    TickUntil(mConsole.mNow + 3200);
    ASSERT_EQ(mConsole.mSaves.size(), 3u);
    for (size_t i = 1; i < 3; ++i)
    {
        EXPECT_GE(mConsole.mSaveTimes[i] - mConsole.mSaveTimes[i - 1], DM_AutoSaver::cRetryDelay);
        EXPECT_LE(mConsole.mSaveTimes[i] - mConsole.mSaveTimes[i - 1],
                  DM_AutoSaver::cRetryDelay + 20);
    }
    EXPECT_THAT(mMark.Since(), Not(HasSubstr("DoAutoSave failed!")));
}

TEST_F(DM_AutoSaverTest, AFailedSaveIsReportedAndTriedAgainAtTheNextTick)
{
    mConsole.mChanges = 1;
    mConsole.mResults = {eSaveResult_Failed};
    TickUntil(mConsole.mNow + 3000);
    ASSERT_EQ(mConsole.mSaves.size(), 1u);
    EXPECT_THAT(mMark.Since(),
                HasSubstr("DoAutoSave failed! Abort = 1   Immediate = 0   Failure = 2."));
    EXPECT_EQ(mConsole.mAlerts, 1);
    mConsole.mNow += 20;
    mSaver.Tick();
    EXPECT_EQ(mConsole.mSaves.size(), 2u);
    mConsole.mNow += 20;
    mSaver.Tick();
    EXPECT_EQ(mConsole.mSaves.size(), 2u);
}

TEST_F(DM_AutoSaverTest, AnImmediateSaveHappensOnlyForAChangedConsole)
{
    mSaver.SaveIfChanged(false, true);
    EXPECT_TRUE(mConsole.mSaves.empty());
    mConsole.mChanges = 3;
    mSaver.SaveIfChanged(false, true);
    ASSERT_EQ(mConsole.mSaves.size(), 1u);
    EXPECT_TRUE(mConsole.mSaves[0].mImmediate);
    EXPECT_FALSE(mConsole.mSaves[0].mAbortable);
    mSaver.SaveIfChanged(false, true);
    EXPECT_EQ(mConsole.mSaves.size(), 1u);
    // A history comment asks the next tick to save at once.
    mConsole.mChanges = 4;
    mSaver.SaveSoon();
    mSaver.Tick();
    EXPECT_EQ(mConsole.mSaves.size(), 2u);
}

TEST_F(DM_AutoSaverTest, TenMinutesOfChangesWithoutACommentGetOneAndAPendingCommentIsKept)
{
    mConsole.mChanges = 1;
    mConsole.mNow = mConsole.mLastDescription + DM_AutoSaver::cHistoryCommentInterval;
    mSaver.SaveIfChanged(false, true);
    EXPECT_TRUE(mConsole.mComments.empty());
    mConsole.mChanges = 2;
    mConsole.mNow += 1;
    mSaver.SaveIfChanged(false, true);
    EXPECT_EQ(mConsole.mComments,
              std::vector<std::string>{"over 10 minutes of miscellaneous changes"});
    mConsole.mChanges = 3;
    mSaver.SaveIfChanged(false, true);
    EXPECT_EQ(mConsole.mComments.size(), 1u);
    EXPECT_EQ(mConsole.mSaves.size(), 3u);
}

TEST_F(DM_AutoSaverTest, ARestoreLoadsTheFileAndTheConsoleItGivesIsSavedAlready)
{
    Cmn_FS::Delete(mSaver.GetAutoSavePath());
    EXPECT_EQ(mSaver.RestoreAutoSavedSettings(), 0);
    EXPECT_TRUE(mConsole.mLoads.empty());

    WriteAutoSaveFile("restore");
    mConsole.mChanges = 120;
    mConsole.mLoadStatus = 7;
    EXPECT_EQ(mSaver.RestoreAutoSavedSettings(), 7);
    EXPECT_EQ(mConsole.mLoads, std::vector<std::string>{mSaver.GetAutoSavePath().c_str()});
    TickUntil(mConsole.mNow + 4000);
    EXPECT_TRUE(mConsole.mSaves.empty());

    // A load that fails gives 0, and the console it left is saved as changed.
    mConsole.mLoadResult = eLoadResult_NotAShowFile;
    mConsole.mChanges = 130;
    EXPECT_EQ(mSaver.RestoreAutoSavedSettings(), 0);
    TickUntil(mConsole.mNow + 3100);
    EXPECT_EQ(mConsole.mSaves.size(), 1u);
}

TEST_F(DM_AutoSaverTest, ADisabledAutoSaverWritesNothingAgain)
{
    mConsole.mChanges = 1;
    mSaver.Disable();
    EXPECT_FALSE(mSaver.IsEnabled());
    EXPECT_EQ(mConsole.mBackgroundWaits, 1);
    TickUntil(mConsole.mNow + 4000);
    mSaver.SaveIfChanged(false, true);
    EXPECT_FALSE(mSaver.DoAutoSave(false, true));
    EXPECT_TRUE(mConsole.mSaves.empty());
}

TEST_F(DM_AutoSaverTest, TheFileIsFiledIntoTheHistoryUnderTheTimeWithItsComment)
{
    Cmn_String preserved;
    ASSERT_TRUE(gLSFolderFinder.FindFolder(preserved, eLS_Folder_HistoryPreserved, true));
    // Two files filed in one minute: the second takes " - 1"; a minute that turns between them
    // names them apart, and the test runs again from an empty folder, its log and boxes counted
    // from the start of the attempt.
    Cmn_String name;
    std::optional<KtLog::Mark> mark;
    size_t shownBefore = 0;
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        for (const auto& entry : std::filesystem::directory_iterator(preserved.c_str()))
            std::filesystem::remove_all(entry.path());
        mark.emplace();
        shownBefore = mBox.GetShown().size();
        name = Cmn_String("Saved ") + St_Document::GetTimeStampText(Cmn_String(), false);
        WriteAutoSaveFile("first");
        mSaver.DiscardSettings(eDM_Discard_MoveToHistory, "Console settings before clearing.",
                               false);
        WriteAutoSaveFile("second");
        mSaver.DiscardSettings(eDM_Discard_CopyToHistory, "", true);
        if (name == Cmn_String("Saved ") + St_Document::GetTimeStampText(Cmn_String(), false))
            break;
    }
    const Cmn_String first = preserved + name + ".kro";
    const Cmn_String second = preserved + name + " - 1.kro";
    LS_ShowFile moved;
    moved.SetPath(first);
    ASSERT_EQ(moved.Load(true), eSTResult_Success);
    EXPECT_EQ(moved.GetUserCommentElement()->mValue, "Console settings before clearing.");
    EXPECT_EQ(moved.GetCreatedByElement()->mValue, "first");
    EXPECT_TRUE(Cmn_FS::Exists(second));
    // Copied: the file stays.
    EXPECT_TRUE(mSaver.AutoSaveFileExists());
    EXPECT_THAT(mark->Since(), HasSubstr("Preserved settings as '" + std::string(first.c_str()) +
                                         "' \"Console settings before clearing.\""));
    const std::vector<Plt_ScriptedMessageBox::Shown> shown = mBox.GetShown();
    ASSERT_EQ(shown.size(), shownBefore + 1);
    EXPECT_EQ(shown.back().mCaption, "Auto-Saved Settings Preserved");
    const std::string displayed =
        "'" + std::string(DM_FixTimeSeparator(Cmn_String("Preserved Shows/") + name).c_str()) +
        " - 1'";
    EXPECT_THAT(shown.back().mText, HasSubstr(displayed));

    mSaver.DiscardSettings(eDM_Discard_Delete, "", false);
    EXPECT_FALSE(mSaver.AutoSaveFileExists());
    // Without the file there is nothing to file.
    mSaver.DiscardSettings(eDM_Discard_MoveToHistory, "gone", false);
    EXPECT_EQ(mBox.GetShown().size(), shownBefore + 1);
}
} // namespace
