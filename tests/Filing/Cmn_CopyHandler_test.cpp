// The copy handler's operations one by one: reports, refusals, cancel, multi-copies and names.
#include "Filing/Cmn_CopyHandler.h"
#include "LSCmn/Cmn_EventManager.h"
#include "Platform/Plt_Volume.h"
#include "tests/Filing/Kt_CopyTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace
{
// A volume of the size and state a test needs, in place of the machine's.
class Kt_FakeVolume : public Plt_VolumeQuery
{
public:
    Kt_FakeVolume() : mPrevious(Plt_SetVolumeQuery(this)) {}
    ~Kt_FakeVolume() override { Plt_SetVolumeQuery(mPrevious); }

    bool GetInfo(const std::string&, Plt_VolumeInfo& outInfo) override
    {
        outInfo = mInfo;
        return true;
    }
    bool GetLabel(const std::string&, std::string& outLabel) override
    {
        outLabel = "STICK";
        return mLabelKnown;
    }

    Plt_VolumeInfo mInfo{4096, 1ull << 30, 8ull << 30, 255, false};
    bool mLabelKnown = true; // false: the volume has gone since it was probed
    Plt_VolumeQuery* mPrevious;
};

class Cmn_CopyHandlerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!gIF_EventManager)
            mManager = std::make_unique<Cmn_EventManager>();
        mRoot = Kt::FreshFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
        Kt::CopyReports().clear();
    }

    std::unique_ptr<Cmn_EventManager> mManager;
    std::string mRoot;
};

std::vector<std::string> FailureTexts()
{
    return Kt::CopyTexts(eCopyProgress_Failure);
}

TEST_F(Cmn_CopyHandlerTest, AMergeReportsItsPhasesAndCompletesOnTheMainLoop)
{
    Kt::WriteTree(mRoot + "/A", {{"Shows/one.kro", std::string(300000, 'o'), 1}});
    Cmn_CopyHandler handler;
    EXPECT_EQ(&handler, gIF_CopyHandler);
    ECopyProgress result =
        handler.MergeCopy((mRoot + "/A").c_str(), (mRoot + "/B").c_str(), Kt::CollectCopyReport);
    // The flush of a file is always left to the I/O thread: the main loop carries the copy on.
    ASSERT_EQ(eCopyProgress_InProgress, result);
    EXPECT_EQ(eCopyPhase_AsyncIOPending, handler.GetPhase());
    while (handler.IsBusy())
        ASSERT_NE(eIF_Event_Error, gIF_EventManager->ProcessOneEvent(10000));
    const std::vector<std::string> phases = {"Checking " + mRoot + "/A", "Checking " + mRoot + "/B",
                                             "Checking required & available space...",
                                             "Removing unecessary files & folders", "Copying"};
    EXPECT_EQ(phases, Kt::CopyTexts(eCopyProgress_Message));
    EXPECT_EQ(std::vector<std::string>{"Operation complete."},
              Kt::CopyTexts(eCopyProgress_Complete));
    EXPECT_EQ((std::vector<std::string>{"Shows/", "Shows/one.kro=" + std::string(300000, 'o')}),
              Kt::ReadTree(mRoot + "/B"));
    EXPECT_EQ(fs::last_write_time(mRoot + "/A/Shows/one.kro"),
              fs::last_write_time(mRoot + "/B/Shows/one.kro"));
}

TEST_F(Cmn_CopyHandlerTest, OneFileIsCopiedToTheDestinationPathItselfWithItsReadOnlyFlag)
{
    Kt::WriteTree(mRoot, {{"Show.kro", "show", 7}});
    fs::permissions(mRoot + "/Show.kro", fs::perms::owner_write, fs::perm_options::remove);
    Cmn_CopyHandler handler;
    handler.MergeCopy((mRoot + "/Show.kro").c_str(), (mRoot + "/Copied.kro").c_str(), nullptr);
    EXPECT_EQ(eCopyProgress_Complete, handler.RunToCompletion());
    EXPECT_EQ((std::vector<std::string>{"Copied.kro=show", "Show.kro=show"}), Kt::ReadTree(mRoot));
    EXPECT_EQ(fs::perms::none,
              fs::status(mRoot + "/Copied.kro").permissions() & fs::perms::owner_write);
}

TEST_F(Cmn_CopyHandlerTest, AMissingSourceCompletesAtOnceAndAnEmptyFileNeedsNoTransfer)
{
    Cmn_CopyHandler handler;
    EXPECT_EQ(eCopyProgress_Complete,
              handler.MergeCopy((mRoot + "/none").c_str(), (mRoot + "/B").c_str(),
                                Kt::CollectCopyReport));
    EXPECT_EQ(std::vector<std::string>{"Operation complete."},
              Kt::CopyTexts(eCopyProgress_Complete));
    Kt::WriteTree(mRoot + "/A", {{"empty.kro", "", 3}});
    handler.MergeCopy((mRoot + "/A").c_str(), (mRoot + "/B").c_str(), nullptr);
    EXPECT_EQ(eCopyProgress_Complete, handler.RunToCompletion());
    EXPECT_EQ(std::vector<std::string>{"empty.kro="}, Kt::ReadTree(mRoot + "/B"));
}

TEST_F(Cmn_CopyHandlerTest, AnExactCopyOfAMissingSourceLeavesTheDestinationAlone)
{
    Kt::WriteTree(mRoot + "/B", {{"Shows/keep.kro", "keep", 1}});
    Cmn_CopyHandler handler;
    EXPECT_EQ(eCopyProgress_Failure,
              handler.ExactCopy((mRoot + "/gone/").c_str(), (mRoot + "/B").c_str(),
                                Kt::CollectCopyReport));
    EXPECT_EQ(std::vector<std::string>{"'" + mRoot + "/gone' could not be found."}, FailureTexts());
    EXPECT_EQ((std::vector<std::string>{"Shows/", "Shows/keep.kro=keep"}),
              Kt::ReadTree(mRoot + "/B"));
}

TEST_F(Cmn_CopyHandlerTest, AFailureOnAVolumeThatHasGoneSaysSo)
{
    Kt::WriteTree(mRoot + "/A", {{"a.kro", "a", 1}});
    const std::string target = mRoot + "/no/B";
    Kt_FakeVolume volume;
    Cmn_CopyHandler handler;
    for (const bool known : {true, false})
    {
        volume.mLabelKnown = known;
        Kt::CopyReports().clear();
        EXPECT_EQ(eCopyProgress_Failure,
                  handler.MergeCopy((mRoot + "/A").c_str(), target.c_str(), Kt::CollectCopyReport));
        EXPECT_EQ(std::vector<std::string>{known ? "Could not create the folder '" + target +
                                                       "' (No such file or directory)"
                                                 : "The disk '???' is no longer accessible."},
                  FailureTexts());
        EXPECT_EQ(known ? eCopyFailure_General : eCopyFailure_DiskGone,
                  Kt::CopyReports().back().mValue);
    }
}

TEST_F(Cmn_CopyHandlerTest, AFullVolumeIsRefusedBeforeAnythingIsWritten)
{
    Kt::WriteTree(mRoot + "/A", {{"big.kro", std::string(40960, 'b'), 1}});
    Kt::WriteTree(mRoot + "/B", {{"keep.kro", "keep", 1}});
    Kt_FakeVolume volume;
    volume.mInfo.mFreeBytes = 10 * 4096;
    Cmn_CopyHandler handler;
    EXPECT_EQ(
        eCopyProgress_Failure,
        handler.ExactCopy((mRoot + "/A").c_str(), (mRoot + "/B").c_str(), Kt::CollectCopyReport));
    // 10 clusters + 10/100 + 1 for the file and 5 kept free; 10 free and the 2 of the file that
    // an exact copy would remove.
    EXPECT_EQ(std::vector<std::string>{"The volume 'STICK' does not have enough free space.\n"
                                       "64 KB are necessary, but only 48 KB are available."},
              FailureTexts());
    EXPECT_EQ(eCopyFailure_DiskFull, Kt::CopyReports().back().mValue);
    EXPECT_EQ(std::vector<std::string>{"keep.kro=keep"}, Kt::ReadTree(mRoot + "/B"));
    EXPECT_FALSE(handler.IsBusy());
}

TEST_F(Cmn_CopyHandlerTest, VolumesThatCannotTakeTheCopyAreRefused)
{
    Kt::WriteTree(mRoot + "/A", {{"a.kro", "a", 1}});
    Kt_FakeVolume volume;
    Cmn_CopyHandler handler;
    struct Case
    {
        Plt_VolumeInfo mInfo;
        ECopyType mType;
        std::string mText;
        int32_t mValue;
    } cases[] = {
        {{4096, 1 << 30, 8ull << 30, 255, true},
         eCopyType_MergeCopy,
         "The operation can't be performed, because the volume 'STICK' is read only.",
         eCopyFailure_ReadOnly},
        {{4096, 1 << 30, 8ull << 30, 255, true},
         eCopyType_Sync,
         "The operation can't be performed, because the volume 'STICK' is read only.",
         eCopyFailure_ReadOnly},
        {{4096, 1 << 30, 8ull << 30, 12, false},
         eCopyType_ExactCopy,
         "The disk '/' doesn't support long filenames.",
         eCopyFailure_General},
    };
    for (const Case& c : cases)
    {
        volume.mInfo = c.mInfo;
        Kt::CopyReports().clear();
        const std::string a = mRoot + "/A";
        const std::string b = mRoot + "/B";
        const ECopyProgress result =
            c.mType == eCopyType_Sync ? handler.Sync(a.c_str(), b.c_str(), Kt::CollectCopyReport)
            : c.mType == eCopyType_MergeCopy
                ? handler.MergeCopy(a.c_str(), b.c_str(), Kt::CollectCopyReport)
                : handler.ExactCopy(a.c_str(), b.c_str(), Kt::CollectCopyReport);
        EXPECT_EQ(eCopyProgress_Failure, result) << c.mText;
        EXPECT_EQ(std::vector<std::string>{c.mText}, FailureTexts());
        EXPECT_EQ(c.mValue, Kt::CopyReports().back().mValue);
        EXPECT_FALSE(fs::exists(b));
    }
}

TEST_F(Cmn_CopyHandlerTest, ACancelledCopyLeavesTheTargetAsItWasAndNoTemporaryFile)
{
    Kt::WriteTree(mRoot + "/A", {{"a.kro", "new content", 9}, {"b.kro", "b", 9}});
    Kt::WriteTree(mRoot + "/B", {{"a.kro", "old", 1}});
    Cmn_CopyHandler handler;
    ASSERT_EQ(
        eCopyProgress_InProgress,
        handler.MergeCopy((mRoot + "/A").c_str(), (mRoot + "/B").c_str(), Kt::CollectCopyReport));
    // A second operation while one is under way is refused.
    EXPECT_EQ(eCopyProgress_Failure,
              handler.MergeCopy((mRoot + "/A").c_str(), (mRoot + "/C").c_str(), nullptr));
    EXPECT_TRUE(handler.Cancel());
    EXPECT_FALSE(handler.IsBusy());
    EXPECT_EQ(-1, handler.GetAsyncIOHandle().mFd);
    EXPECT_EQ(std::vector<std::string>{"Operation cancelled."},
              Kt::CopyTexts(eCopyProgress_Complete));
    EXPECT_EQ(std::vector<std::string>{"a.kro=old"}, Kt::ReadTree(mRoot + "/B"));
    EXPECT_FALSE(fs::exists(mRoot + "/C"));
}

// More files than a few batches hold: they go to the disk batch after batch and take their final
// names a few at a time between files. A cancel midway keeps the files that have their final names
// (each whole) and leaves no temporary file; the copy run to its end has every file.
TEST_F(Cmn_CopyHandlerTest, ManyFilesArriveWholeBatchAfterBatchAndACancelKeepsThoseNamed)
{
    Kt::Tree tree;
    for (int i = 0; i < 150; ++i)
        tree.push_back({"Show " + std::to_string(i % 3) + "/" + std::to_string(i) + ".kro",
                        std::string(100 + i, static_cast<char>('a' + i % 26)), i + 1});
    Kt::WriteTree(mRoot + "/A", tree);
    auto named = [](const std::string& inRoot)
    {
        std::vector<std::string> files;
        for (const std::string& entry : Kt::ReadTree(inRoot))
            if (entry.back() != '/')
                files.push_back(entry);
        return files;
    };
    const std::vector<std::string> source = named(mRoot + "/A");
    Cmn_CopyHandler handler;
    ASSERT_EQ(eCopyProgress_InProgress,
              handler.MergeCopy((mRoot + "/A").c_str(), (mRoot + "/B").c_str(), nullptr));
    auto anyNamed = [&]
    {
        for (const std::string& file : named(mRoot + "/B"))
            if (file.find(".tmp") == std::string::npos)
                return true;
        return false;
    };
    while (handler.IsBusy() && !anyNamed())
        ASSERT_NE(eIF_Event_Error, gIF_EventManager->ProcessOneEvent(10000));
    ASSERT_TRUE(handler.IsBusy()) << "the copy ended before it could be cancelled";
    EXPECT_TRUE(handler.Cancel());
    const std::vector<std::string> kept = named(mRoot + "/B");
    EXPECT_FALSE(kept.empty());
    EXPECT_LT(kept.size(), source.size());
    for (const std::string& file : kept)
        EXPECT_TRUE(std::find(source.begin(), source.end(), file) != source.end()) << file;

    ASSERT_EQ(eCopyProgress_InProgress,
              handler.MergeCopy((mRoot + "/A").c_str(), (mRoot + "/B").c_str(), nullptr));
    while (handler.IsBusy())
        ASSERT_NE(eIF_Event_Error, gIF_EventManager->ProcessOneEvent(10000));
    EXPECT_EQ(source, named(mRoot + "/B"));
}

// A caller that waited elsewhere meanwhile learns how the operation ended, once: one carried to
// its end by the event manager, one cancelled (a failure to it, never done).
TEST_F(Cmn_CopyHandlerTest, AWaitAfterTheOperationEndedUnseenTellsThatEnd)
{
    Kt::WriteTree(mRoot + "/A", {{"a.kro", "a", 9}});
    Cmn_CopyHandler handler;
    const std::string a = mRoot + "/A";
    for (const ECopyProgress end : {eCopyProgress_Complete, eCopyProgress_Failure})
    {
        fs::remove_all(mRoot + "/B");
        ASSERT_EQ(eCopyProgress_InProgress,
                  handler.MergeCopy(a.c_str(), (mRoot + "/B").c_str(), nullptr));
        if (end == eCopyProgress_Failure)
            handler.Cancel();
        while (handler.IsBusy())
            ASSERT_NE(eIF_Event_Error, gIF_EventManager->ProcessOneEvent(10000));
        EXPECT_EQ(end, handler.WaitAndContinue());
        EXPECT_EQ(eCopyProgress_Complete, handler.WaitAndContinue()) << "told once";
        EXPECT_EQ(end == eCopyProgress_Complete, fs::exists(mRoot + "/B/a.kro"));
    }
    // A new operation starts with nothing left to tell.
    const std::string c = mRoot + "/C";
    ASSERT_EQ(eCopyProgress_InProgress, handler.MergeCopy(a.c_str(), c.c_str(), nullptr));
    handler.Cancel();
    ASSERT_EQ(eCopyProgress_InProgress, handler.MergeCopy(a.c_str(), c.c_str(), nullptr));
    EXPECT_EQ(eCopyProgress_Complete, handler.RunToCompletion());
    EXPECT_TRUE(fs::exists(c + "/a.kro"));
}

TEST_F(Cmn_CopyHandlerTest, MultiCopyItemsMustLieInsideTheSourceRoot)
{
    Kt::WriteTree(mRoot, {{"Shows/a.kro", "a", 1}, {"Shows2/b.kro", "b", 1}, {"Other/c", "c", 1}});
    Cmn_CopyHandler handler;
    const std::string shows = mRoot + "/Shows";
    const struct
    {
        std::string mPath;
        std::string mText;
    } cases[] = {
        {mRoot + "/Shows2/b.kro", "'" + mRoot + "/Shows2/b.kro' isn't inside '" + shows + "'."},
        {shows + "/../Other/c", "'" + shows + "/../Other/c' isn't inside '" + shows + "'."},
        {shows, "'" + shows + "' isn't inside '" + shows + "'."},
        {shows + "/missing.kro", "'" + shows + "/missing.kro' could not be found."},
    };
    for (const auto& c : cases)
    {
        Kt::CopyReports().clear();
        ASSERT_EQ(eCopyProgress_InProgress,
                  handler.BeginMultiMergeCopy(shows.c_str(), (mRoot + "/Out").c_str(),
                                              Kt::CollectCopyReport));
        EXPECT_EQ(eCopyProgress_Failure, handler.AddToMultiCopy(c.mPath.c_str(), false));
        EXPECT_EQ(std::vector<std::string>{c.mText}, FailureTexts());
        EXPECT_FALSE(handler.IsBusy());
    }
    EXPECT_FALSE(fs::exists(mRoot + "/Out"));
}

TEST_F(Cmn_CopyHandlerTest, AMultiCopyCopiesItsItemsAndPlacesDuplicatesBesideThem)
{
    Kt::WriteTree(
        mRoot + "/Shows",
        {{"Gig/a.kro", "a", 1}, {"Gig/b.kro", "b", 1}, {"solo.kro", "s", 1}, {"left.kro", "l", 1}});
    Cmn_CopyHandler handler;
    const std::string shows = mRoot + "/Shows";
    ASSERT_EQ(eCopyProgress_InProgress,
              handler.BeginMultiMergeCopy(shows.c_str(), shows.c_str(), nullptr));
    ASSERT_EQ(eCopyProgress_InProgress, handler.AddToMultiCopy((shows + "/Gig/").c_str(), true));
    ASSERT_EQ(eCopyProgress_InProgress,
              handler.AddToMultiCopy((shows + "/solo.kro").c_str(), true));
    handler.ExecuteMultiCopy();
    EXPECT_EQ(eCopyProgress_Complete, handler.RunToCompletion());
    EXPECT_EQ((std::vector<std::string>{"Gig Copy/", "Gig Copy/a.kro=a", "Gig Copy/b.kro=b", "Gig/",
                                        "Gig/a.kro=a", "Gig/b.kro=b", "left.kro=l",
                                        "solo Copy.kro=s", "solo.kro=s"}),
              Kt::ReadTree(shows));
}

TEST_F(Cmn_CopyHandlerTest, AnExactMultiCopyKeepsOnlyItsItemsAndAMergeOneMakesItsFolder)
{
    Kt::WriteTree(mRoot + "/Shows",
                  {{"a.kro", "a", 2}, {"b.kro", "b", 2}, {"Gig/c.kro", "c", 2}, {"Gig/d", "d", 2}});
    Kt::WriteTree(mRoot + "/Out", {{"a.kro", "old a", 1}, {"old.kro", "old", 1}});
    const std::string shows = mRoot + "/Shows";
    Cmn_CopyHandler handler;
    for (const std::string& out : {mRoot + "/Out", mRoot + "/New"})
    {
        const bool exact = out == mRoot + "/Out";
        ASSERT_EQ(eCopyProgress_InProgress,
                  exact ? handler.BeginMultiExactCopy(shows.c_str(), out.c_str(), nullptr)
                        : handler.BeginMultiMergeCopy(shows.c_str(), out.c_str(), nullptr));
        ASSERT_EQ(eCopyProgress_InProgress,
                  handler.AddToMultiCopy((shows + "/a.kro").c_str(), false));
        ASSERT_EQ(eCopyProgress_InProgress,
                  handler.AddToMultiCopy((shows + "/Gig/c.kro").c_str(), false));
        handler.ExecuteMultiCopy();
        EXPECT_EQ(eCopyProgress_Complete, handler.RunToCompletion());
        EXPECT_EQ((std::vector<std::string>{"Gig/", "Gig/c.kro=c", "a.kro=a"}), Kt::ReadTree(out));
    }
}

TEST_F(Cmn_CopyHandlerTest, PathsAreTheSystemsTextAndNamesOnDiskUTF8)
{
    // "Gr\xFC\xDFe" and "Caf\xE9" in the system's code page; the disk names them in UTF-8.
    Kt::WriteTree(mRoot + "/A", {{"Gr\xC3\xBC\xC3\x9F"
                                  "e.kro",
                                  "hi", 1}});
    Cmn_CopyHandler handler;
    handler.MergeCopy((mRoot + "/A").c_str(), (mRoot + "/Caf\xE9").c_str(), nullptr);
    EXPECT_EQ(eCopyProgress_Complete, handler.RunToCompletion());
    EXPECT_EQ(std::vector<std::string>{"Gr\xC3\xBC\xC3\x9F"
                                       "e.kro=hi"},
              Kt::ReadTree(mRoot + "/Caf\xC3\xA9"));
    char name[IF_CopyHandler::cMaxPath + 1];
    ASSERT_TRUE(handler.MakeCopyName((mRoot + "/Caf\xE9/Gr\xFC\xDF"
                                              "e.kro")
                                         .c_str(),
                                     name));
    EXPECT_EQ(mRoot + "/Caf\xE9/Gr\xFC\xDF"
                      "e Copy.kro",
              name);
}

TEST_F(Cmn_CopyHandlerTest, CopyNamesCountUpFromTheFreeOne)
{
    Kt::WriteTree(mRoot, {{"Show.kro", "", 1}, {"Presets/", "", 0}, {"Live Copy 3.kro", "", 1}});
    Cmn_CopyHandler handler;
    char name[IF_CopyHandler::cMaxPath + 1];
    const struct
    {
        std::string mPath;
        std::string mMake; // made before the next case asks
        std::string mName;
    } cases[] = {
        {"/Show.kro", "Show Copy.kro", "/Show Copy.kro"},
        {"/Show.kro", "Show Copy 1.kro", "/Show Copy 1.kro"},
        {"/Show.kro", "", "/Show Copy 2.kro"},
        {"/Live Copy 3.kro", "Live Copy.kro", "/Live Copy.kro"},
        {"/Live Copy 3.kro", "", "/Live Copy 4.kro"},
        {"/Presets", "Presets Copy/", "/Presets Copy"},
        {"/Presets/", "", "/Presets Copy 1"},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(handler.MakeCopyName((mRoot + c.mPath).c_str(), name)) << c.mPath;
        EXPECT_EQ(mRoot + c.mName, name);
        if (!c.mMake.empty())
            Kt::WriteTree(mRoot, {{c.mMake, "", 1}});
    }
    EXPECT_FALSE(handler.MakeCopyName((mRoot + "/none.kro").c_str(), name));
}
} // namespace
