// The history copies the console's background saves wrote, and the one it offers to go back to:
// what a completed save records, how the list is bounded, which copy the present mode may offer,
// and the copies that go when their files, the preview or the list go.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class DM_HistoryList : public Kt::SnapshotConsole
{
protected:
    void SetUp() override
    {
        Kt::SnapshotConsole::SetUp();
        mFolder = Kt::HomeFolder() + "/HistoryList/";
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        TakeReports();
    }
    void TearDown() override
    {
        mConsole->mPreviewMode.SetValue(ePreviewMode_Off);
        Kt::SnapshotConsole::TearDown();
    }
    // A history copy on disk.
    std::string MakeCopy(const std::string& inName)
    {
        const std::string path = mFolder + inName + ".kro";
        std::ofstream(Cmn_String(path.c_str()).ToUTF8().c_str()) << "copy";
        return path;
    }
    void Complete(const std::string& inPath, uint32_t inLoadFlags, const std::string& inDescription,
                  int32_t inResult = 0)
    {
        DM_SaveParameters parameters;
        parameters.mResult = inResult;
        parameters.mHistoryCopyPath = inPath.c_str();
        parameters.mHistoryComment = ("Console state prior to " + inDescription + ".").c_str();
        parameters.mUndoDescription = inDescription.c_str();
        parameters.mLoadFlags = inLoadFlags;
        mConsole->BackgroundSaveCompleted(parameters);
    }
    // A copy made and completed with its name as its description.
    void Record(const std::string& inName, uint32_t inLoadFlags)
    {
        Complete(MakeCopy(inName), inLoadFlags, inName);
    }
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> descriptions;
        for (const DM_ServerConsole::HistoryEntry& entry : mConsole->GetHistoryList())
            descriptions.push_back(entry.mDescription.c_str());
        return descriptions;
    }
    std::string Offered() const { return mConsole->GetOfferedUndo().mDescription.c_str(); }
    // What the clients are shown.
    std::string UndoText() const
    {
        const DM_Name<300>& text = mConsole->mUndoDescription.GetValue();
        return std::string(text.mText, text.GetLength());
    }

    std::string mFolder;
};

// A failed save raises the auto-save alert and records nothing; a successful one names the copy
// it made (its time shown with ':'), and only a copy with load flags joins the list and is offered.
TEST_F(DM_HistoryList, ACompletedSaveIsRecordedByItsResultItsCopyAndItsLoadFlags)
{
    struct Case
    {
        const char* mName;
        int32_t mResult;
        bool mWithCopy;
        uint32_t mLoadFlags;
        const char* mTrace;
        bool mAlert;
        bool mRecorded;
    };
    const std::string copy = MakeCopy(std::string("Saved 12") + '\xA8' + "30");
    const std::string shown = "Created history file: '" + mFolder + "Saved 12:30.kro' " +
                              "(Console state prior to renaming snapshot 2.)\r\n";
    const Case cases[] = {
        {"failed", 1, true, eLoadFlag_SnapshotList, "Background save failed: 1\r\n", true, false},
        {"no copy", 0, false, eLoadFlag_SnapshotList, "", false, false},
        {"no load flags", 0, true, 0, shown.c_str(), false, false},
        {"recorded", 0, true, eLoadFlag_SnapshotList, shown.c_str(), false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        mConsole->ClearHistoryList();
        DM_AutoSaveFailedAlert(*mConsole).SetValue(eAlertControl_Close);
        TakeReports();
        Complete(c.mWithCopy ? copy : "", c.mLoadFlags, "renaming snapshot 2", c.mResult);
        const std::string traces = TakeReports();
        if (*c.mTrace != '\0')
        {
            EXPECT_THAT(traces, HasSubstr(c.mTrace));
        }
        EXPECT_THAT(traces, Not(HasSubstr(c.mResult == 0 ? "Background save failed"
                                                         : "Created history file")));
        EXPECT_EQ(DM_AutoSaveFailedAlert(*mConsole).GetValue(),
                  c.mAlert ? eAlertControl_MinimizeUnlessOpen : eAlertControl_Close);
        EXPECT_EQ(Listed().size(), c.mRecorded ? 1u : 0u);
        EXPECT_EQ(UndoText(), c.mRecorded ? "renaming snapshot 2" : "");
    }
    EXPECT_EQ(mConsole->GetOfferedUndo().mPath, Cmn_String(copy.c_str()));
    EXPECT_EQ(mConsole->GetOfferedUndo().mLoadFlags, uint32_t(eLoadFlag_SnapshotList));
}

// The list keeps the 100 newest copies; the newest is offered.
TEST_F(DM_HistoryList, TheHundredAndFirstCopyPushesTheOldestOut)
{
    for (int32_t n = 1; n <= 101; ++n)
        Record("copy " + std::to_string(n), eLoadFlag_SnapshotList);
    const std::vector<std::string> listed = Listed();
    ASSERT_EQ(listed.size(), DM_ServerConsole::cMaxHistoryEntries);
    EXPECT_EQ(listed.front(), "copy 2");
    EXPECT_EQ(listed.back(), "copy 101");
    EXPECT_EQ(UndoText(), "copy 101");
}

// From the newest copy back: a copy whose file is gone is dropped, a copy of the live state is
// passed over while previewing; nothing is offered, and nothing dropped, while the snapshot
// system is disabled.
TEST_F(DM_HistoryList, TheOfferIsTheNewestCopyThePresentModeMayLoad)
{
    struct Case
    {
        const char* mName;
        EPreviewMode mPreview;
        bool mNewestDeleted;
        bool mDisabled;
        const char* mOffered;
        std::vector<std::string> mListed;
    };
    const std::vector<std::string> all{"list", "live", "both"};
    const std::vector<std::string> kept{"list", "live"};
    const Case cases[] = {
        {"newest", ePreviewMode_Off, false, false, "both", all},
        {"previewing", ePreviewMode_Preview, false, false, "list", all},
        {"online edits", ePreviewMode_Online, false, false, "list", all},
        {"file gone", ePreviewMode_Off, true, false, "live", kept},
        {"file gone, previewing", ePreviewMode_Preview, true, false, "list", kept},
        {"disabled", ePreviewMode_Off, true, true, "", all},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        mConsole->ClearHistoryList();
        Record("list", eLoadFlag_SnapshotList);
        Record("live", eLoadFlag_SnapshotableState);
        const std::string newest = MakeCopy("both");
        Complete(newest, eLoadFlag_SnapshotableState | eLoadFlag_NonSnapshotableState, "both");
        mConsole->mPreviewMode.SetValue(c.mPreview);
        mConsole->mSnapshotSystemIsDisabled.SetValue(c.mDisabled);
        if (c.mNewestDeleted)
            std::filesystem::remove(newest);

        mConsole->RefreshUndoEntry();
        EXPECT_EQ(Offered(), c.mOffered);
        EXPECT_EQ(UndoText(), c.mOffered);
        EXPECT_THAT(Listed(), ElementsAreArray(c.mListed));
        mConsole->mSnapshotSystemIsDisabled.SetValue(false);
        mConsole->mPreviewMode.SetValue(ePreviewMode_Off);
    }
}

// The clients are shown the first 300 characters; the console keeps the whole description.
TEST_F(DM_HistoryList, ALongDescriptionIsShownByItsFirst300Characters)
{
    const std::string description = std::string(299, 'a') + "bc";
    Complete(MakeCopy("long"), eLoadFlag_SnapshotList, description);
    EXPECT_EQ(UndoText(), description.substr(0, 300));
    EXPECT_EQ(Offered(), description);
}

// The offer is no change of the show: a change of it alone starts no auto-save.
TEST_F(DM_HistoryList, AChangedOfferIsNoChangeOfTheShow)
{
    struct Counter : DM_DirtyCounter
    {
        void CountChange() override { ++mChanges; }
        int32_t mChanges = 0;
    } counter;
    gSaveDirtyCounter = &counter;
    Record("first", eLoadFlag_SnapshotList);
    mConsole->ClearHistoryList();
    gSaveDirtyCounter = nullptr;
    EXPECT_EQ(counter.mChanges, 0);
}

TEST_F(DM_HistoryList, ClearingTheListOffersNothing)
{
    EXPECT_FALSE(mConsole->ClearHistoryList());
    Record("first", eLoadFlag_SnapshotList);
    Record("second", eLoadFlag_SnapshotList);
    EXPECT_TRUE(mConsole->ClearHistoryList());
    EXPECT_THAT(Listed(), IsEmpty());
    EXPECT_EQ(Offered(), "");
    EXPECT_EQ(mConsole->GetOfferedUndo().mPath, Cmn_String());
    EXPECT_EQ(UndoText(), "");
    EXPECT_FALSE(mConsole->ClearHistoryList());
}

// Entering a preview offers the newest copy it may load; leaving it commits the preview, so the
// copies of the previewed state alone go, and the newest copy of the live state is offered again.
TEST_F(DM_HistoryList, APreviewChoosesTheOfferAndItsEndDropsThePreviewCopies)
{
    Record("list", eLoadFlag_SnapshotList);
    Record("live", eLoadFlag_SnapshotableState);
    Record("previewed", eLoadFlag_PreviewState);
    Record("list and previewed", eLoadFlag_SnapshotList | eLoadFlag_PreviewState);
    Record("live again", eLoadFlag_SnapshotableState);
    ASSERT_EQ(UndoText(), "live again");

    ASSERT_TRUE(mConsole->SetPreviewMode(ePreviewMode_Preview));
    EXPECT_EQ(UndoText(), "list and previewed");
    ASSERT_TRUE(mConsole->SetPreviewMode(ePreviewMode_Off));
    EXPECT_THAT(Listed(), ElementsAreArray(std::vector<std::string>{
                              "list", "live", "list and previewed", "live again"}));
    EXPECT_EQ(UndoText(), "live again");
}
} // namespace
