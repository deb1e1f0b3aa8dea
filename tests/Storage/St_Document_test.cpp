#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "Storage/St_Array.h"
#include "Storage/St_Document.h"
#include "tests/Storage/Kt_StorageDocument.h"
#include "tests/Storage/Kt_StorageSupport.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <thread>

using KtSt::Bytes;

namespace
{
const char* const cExtension = ".kro";

class St_DocumentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        KtSt::InitFolders();
        mFolder = Kt::HomeFolder() + "/" +
                  testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::filesystem::create_directories(mFolder);
    }

    std::string PathOf(const std::string& inName) const { return mFolder + inName; }

    // A document of the show folder named inName.
    void Place(St_Document& outDocument, const std::string& inName) const
    {
        outDocument.SetPath(mFolder.c_str());
        outDocument.SetFileName(inName.c_str());
    }

    ESTResult Save(St_Document& inDocument, const char* inComment = "",
                   const char* inHistoryComment = "")
    {
        St_SaveParameters parameters;
        parameters.mUserComment = inComment;
        parameters.mHistoryComment = inHistoryComment;
        const ESTResult result = inDocument.ImmediateSave(&parameters);
        mLastHistoryCopy = parameters.mHistoryCopyPath.c_str();
        return result;
    }

    static std::string XmlOf(St_Document& inDocument)
    {
        Cmn_String path;
        EXPECT_EQ(inDocument.ExportXML(path), eSTResult_Success);
        return KtSt::ReadFile(path.c_str());
    }

    static void SetModificationTime(const std::string& inPath, uint64_t inFileTime)
    {
        const Plt_File::Handle file = Plt_File::Open(inPath.c_str(), Plt_File::cGenericWrite,
                                                     Plt_File::cShareRead | Plt_File::cShareWrite,
                                                     Plt_File::cOpenExisting, 0);
        ASSERT_NE(file, Plt_File::cInvalidHandle);
        const Plt_File::FileTime time = {uint32_t(inFileTime), uint32_t(inFileTime >> 32)};
        ASSERT_TRUE(Plt_File::SetFileTimes(file, time, time, time));
        Plt_File::Close(file);
    }

    std::string mFolder;
    std::string mLastHistoryCopy;
};
} // namespace

TEST_F(St_DocumentTest, SaveLoadAndExportRoundTrip)
{
    St_Document original(cExtension);
    Place(original, "Show.kro");
    KtSt::FillDocument(original, 1, 30);
    ASSERT_EQ(Save(original, "first night"), eSTResult_Success);
    const std::string xml = XmlOf(original);
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\"?>\n<!-- Halvorn Storage - 1.0 -->\n<Kestro>"
                        "<Description><storage size=\"3\">",
                        0),
              0u);
    EXPECT_EQ(xml.substr(xml.size() - 20), "</Document></Kestro>");

    const std::string file = KtSt::ReadFile(PathOf("Show.kro"));
    EXPECT_EQ(file.rfind(std::string("\x0AHalvorn Storage - 1.0\0\x0B", 24), 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(PathOf("Show.kro.tmp")));

    St_Document loaded(cExtension);
    Place(loaded, "Show.kro");
    ASSERT_EQ(loaded.Load(false), eSTResult_Success);
    EXPECT_FALSE(loaded.HasPendingStream());
    EXPECT_EQ(loaded.GetUserCommentElement()->mValue, "first night");
    EXPECT_EQ(XmlOf(loaded), xml);
    EXPECT_EQ(loaded.Diff(original), "");

    // Saved again from what was loaded, the file is the same to the byte.
    Place(loaded, "Copy.kro");
    ASSERT_EQ(Save(loaded, "first night"), eSTResult_Success);
    EXPECT_EQ(KtSt::ReadFile(PathOf("Copy.kro")), file);
}

TEST_F(St_DocumentTest, ADifferenceListsExactlyTheChangedValues)
{
    St_Document before(cExtension), after(cExtension);
    Place(before, "Before.kro");
    Place(after, "After.kro");
    KtSt::FillDocument(before, 0, 4);
    KtSt::FillDocument(after, 0, 4);
    EXPECT_EQ(before.Diff(after), "");

    after.GetDocument().FindElement<St_Float32>("Level")->mValue = 2.5f;
    auto& strips = *after.GetDocument().FindElement<St_Array<St_Storage>>("MicLine Strips");
    strips[2].FindElement<St_String>("Name")->mValue = "Vox";
    (*strips[3].FindElement<St_Array<St_Int32>>("Routing"))[5].mValue = 99;
    const Cmn_String path = before.Diff(after);
    ASSERT_FALSE(path.IsEmpty());
    EXPECT_EQ(std::filesystem::path(path.c_str()).filename(), "Before-After.xml");
    const std::string listing = KtSt::ReadFile(path.c_str());
    EXPECT_EQ(listing,
              "<?xml version=\"1.0\"?>\n<!-- Halvorn Storage Diff -->\n<Kestro-Diff><Description>"
              "</Description><Document><Storage size=\"8\">"
              "<element name=\"MicLine Strips\"><array size=\"4\">"
              "<element number=\"3\"><Storage size=\"4\"><element name=\"Name\"><OldValue>"
              "<string>Ch 2</string>\n</OldValue><NewValue><string>Vox</string>\n</NewValue>"
              "</element>\n</Storage>\n</element>\n<element number=\"4\"><Storage size=\"4\">"
              "<element name=\"Routing\"><array size=\"8\"><element number=\"6\"><OldValue>"
              "<int32>6</int32>\n</OldValue><NewValue><int32>99</int32>\n</NewValue></element>\n"
              "</array>\n</element>\n</Storage>\n</element>\n</array>\n</element>\n"
              "<element name=\"Level\"><OldValue><float32>-3.5</float32>\n</OldValue><NewValue>"
              "<float32>2.5</float32>\n</NewValue></element>\n</Storage>\n"
              "</Document></Kestro-Diff>");

    // Names without folder and extension; two empty names give a lone hyphen.
    St_Document unnamed(cExtension), other(cExtension);
    unnamed.SetPath(mFolder.c_str());
    other.SetPath(mFolder.c_str());
    other.GetUserCommentElement()->mValue = "changed";
    EXPECT_EQ(std::filesystem::path(unnamed.Diff(other).c_str()).filename(), "-.xml");
}

TEST_F(St_DocumentTest, DamagedFilesFailWithTheFormatResult)
{
    St_Document good(cExtension);
    Place(good, "Good.kro");
    KtSt::FillDocument(good, 0, 2);
    ASSERT_EQ(Save(good), eSTResult_Success);
    const std::string file = KtSt::ReadFile(PathOf("Good.kro"));
    std::string wrongSignature = file;
    wrongSignature[9] = 'x';
    std::string notAStorage = file;
    notAStorage[23] = 0x0A;

    const struct
    {
        std::string mBytes;
        ESTResult mResult;
        const char* mTrace;
    } cases[] = {
        {wrongSignature, eSTResult_FormatError, "file format signature not verified"},
        {notAStorage, eSTResult_FormatError, "file format signature not verified"},
        {"just text", eSTResult_FormatError, "file format signature not verified"},
        {file.substr(0, 40), eSTResult_FormatError, "file format structure corrupted"},
        {file.substr(0, file.size() - 3), eSTResult_FormatError, "file format structure corrupted"},
    };
    for (const auto& item : cases)
    {
        KtSt::WriteFile(PathOf("Bad.kro"), Bytes(item.mBytes.begin(), item.mBytes.end()));
        St_Document bad(cExtension);
        Place(bad, "Bad.kro");
        KtSt::LogMark mark;
        EXPECT_EQ(bad.Load(false), item.mResult);
        EXPECT_NE(mark.Since().find(item.mTrace), std::string::npos) << item.mTrace;
        EXPECT_FALSE(bad.HasPendingStream());
    }
    St_Document missing(cExtension);
    Place(missing, "Missing.kro");
    KtSt::LogMark mark;
    EXPECT_EQ(missing.Load(false), eSTResult_FileError);
    EXPECT_NE(mark.Since().find("Load file '" + PathOf("Missing.kro") + "' failed (3): "),
              std::string::npos);
}

TEST_F(St_DocumentTest, AFailedLoadLeavesNoStreamForTheNextSaveToCopy)
{
    St_Document old(cExtension);
    Place(old, "Show.kro");
    KtSt::FillDocument(old, 0, 2);
    ASSERT_EQ(Save(old), eSTResult_Success);
    std::string damaged = KtSt::ReadFile(PathOf("Show.kro"));
    damaged.resize(damaged.size() - 10);
    KtSt::WriteFile(PathOf("Show.kro"), Bytes(damaged.begin(), damaged.end()));

    St_Document document(cExtension);
    Place(document, "Show.kro");
    ASSERT_EQ(document.Load(false), eSTResult_FormatError);
    // The caller builds the show afresh and saves it over the damaged file.
    document.Clear();
    KtSt::FillDocument(document, 5, 3);
    ASSERT_EQ(Save(document), eSTResult_Success);
    St_Document reloaded(cExtension);
    Place(reloaded, "Show.kro");
    ASSERT_EQ(reloaded.Load(false), eSTResult_Success);
    EXPECT_EQ(reloaded.Diff(document), "");
}

TEST_F(St_DocumentTest, ADescriptionOnlyLoadAndSetCommentKeepTheDocumentBytes)
{
    St_Document original(cExtension);
    Place(original, "Show.kro");
    KtSt::FillDocument(original, 0, 20);
    ASSERT_EQ(Save(original, "old comment"), eSTResult_Success);
    const uint64_t oldTime = 132000000000000000ull;
    SetModificationTime(PathOf("Show.kro"), oldTime);
    const std::string before = KtSt::ReadFile(PathOf("Show.kro"));

    St_Document described(cExtension);
    Place(described, "Show.kro");
    ASSERT_EQ(described.Load(true), eSTResult_Success);
    EXPECT_TRUE(described.HasPendingStream());
    EXPECT_EQ(described.GetDocument().GetSize(), 0u);
    EXPECT_EQ(described.GetUserCommentElement()->mValue, "old comment");
    EXPECT_EQ(described.LoadDescription(), eSTResult_Success);
    EXPECT_FALSE(described.HasPendingStream());

    ASSERT_EQ(described.SetComment("new"), eSTResult_Success);
    const std::string after = KtSt::ReadFile(PathOf("Show.kro"));
    const size_t oldCommentAt = before.find("old comment");
    ASSERT_NE(oldCommentAt, std::string::npos);
    EXPECT_EQ(after.substr(0, oldCommentAt) + "old comment" +
                  after.substr(oldCommentAt + std::string("new").size()),
              before);
    Plt_File::FileTime time;
    uint32_t attributes = 0;
    uint64_t size = 0;
    ASSERT_TRUE(Plt_File::GetInfos(PathOf("Show.kro").c_str(), attributes, size, time));
    EXPECT_EQ((uint64_t(time.mHighDateTime) << 32) | time.mLowDateTime, oldTime);

    KtSt::WriteFile(PathOf("Text.kro"), Bytes{'a', 'b'});
    St_Document text(cExtension);
    Place(text, "Text.kro");
    EXPECT_EQ(text.SetComment("x"), eSTResult_FormatError);
    EXPECT_EQ(KtSt::ReadFile(PathOf("Text.kro")), "ab");
}

TEST_F(St_DocumentTest, SavesReplaceTheTargetAndLeaveNothingBehind)
{
    St_Document document(cExtension);
    Place(document, "Show.kro");
    KtSt::FillDocument(document, 0, 2);
    ASSERT_EQ(Save(document, "", "history comment without a target"), eSTResult_Success);
    ASSERT_EQ(Save(document, "second"), eSTResult_Success);
    ASSERT_TRUE(Plt_File::SetReadOnly(PathOf("Show.kro").c_str(), true));
    ASSERT_EQ(Save(document, "third"), eSTResult_Success);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(mFolder))
        names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"Show.kro"});
    EXPECT_TRUE(mLastHistoryCopy.empty());

    // The comment of the file being overwritten is kept when asked.
    St_SaveParameters parameters;
    parameters.mUserComment = "ignored";
    parameters.mPreserveUserComment = true;
    ASSERT_EQ(document.ImmediateSave(&parameters), eSTResult_Success);
    EXPECT_EQ(parameters.mUserComment, "third");
    EXPECT_EQ(parameters.mSavedPath, PathOf("Show.kro").c_str());

    KtSt::WriteFile(PathOf("Show.kro"), Bytes{'x'});
    KtSt::LogMark mark;
    parameters.mUserComment = "mine";
    ASSERT_EQ(document.ImmediateSave(&parameters), eSTResult_Success);
    EXPECT_FALSE(parameters.mPreserveUserComment);
    EXPECT_EQ(parameters.mUserComment, "mine");
    EXPECT_NE(mark.Since().find("did not have a valid description to preserve"), std::string::npos);
}

TEST_F(St_DocumentTest, ASaveIsRefusedWhileAnotherRunsOrWithoutParameters)
{
    class Busy : public St_Document
    {
    public:
        Busy() : St_Document(cExtension) {}
        void SetSaving() { mReentring = true; }
    } document;
    Place(document, "Busy.kro");
    EXPECT_EQ(document.ImmediateSave(nullptr), eSTResult_Refused);
    EXPECT_EQ(Save(document), eSTResult_Success) << "a refusal without parameters frees the guard";
    document.SetSaving();
    KtSt::LogMark mark;
    EXPECT_EQ(Save(document), eSTResult_Refused);
    EXPECT_EQ(mark.Reports(), std::vector<std::string>{"mReentring == false"});
}

namespace
{
// An element whose writing waits until the test lets it go, so that a save stays under way.
class Kt_GateElement : public St_Int32
{
public:
    void Write(St_Serial& outSerial) const override
    {
        {
            std::unique_lock<std::mutex> lock(sMutex);
            sEntered = true;
            sChanged.notify_all();
            sChanged.wait(lock, [] { return sReleased; });
        }
        St_Int32::Write(outSerial);
    }
    static void WaitUntilEntered()
    {
        std::unique_lock<std::mutex> lock(sMutex);
        sChanged.wait(lock, [] { return sEntered; });
    }
    static void Release()
    {
        std::lock_guard<std::mutex> lock(sMutex);
        sReleased = true;
        sChanged.notify_all();
    }

private:
    static inline std::mutex sMutex;
    static inline std::condition_variable sChanged;
    static inline bool sEntered = false;
    static inline bool sReleased = false;
};
} // namespace

TEST_F(St_DocumentTest, ASaveFromAnotherThreadIsRefusedWhileOneRuns)
{
    St_Document document(cExtension);
    Place(document, "Shared.kro");
    document.GetDocument().ProvideElement<Kt_GateElement>("Gate");
    ESTResult first = eSTResult_Refused;
    std::thread saver(
        [&]
        {
            St_SaveParameters parameters;
            first = document.ImmediateSave(&parameters);
        });
    Kt_GateElement::WaitUntilEntered();

    ESTResult second = eSTResult_Success;
    KtSt::LogMark mark;
    std::thread other(
        [&]
        {
            St_SaveParameters parameters;
            second = document.ImmediateSave(&parameters);
        });
    other.join();
    EXPECT_EQ(second, eSTResult_Refused);
    EXPECT_EQ(mark.Reports(), std::vector<std::string>{"mReentring == false"});

    Kt_GateElement::Release();
    saver.join();
    EXPECT_EQ(first, eSTResult_Success);
    EXPECT_EQ(Save(document), eSTResult_Success);
}

TEST_F(St_DocumentTest, HistoryCopiesKeepTheOldVersionUnderItsTimeStamp)
{
    St_Document document(cExtension);
    Place(document, "Show.kro");
    KtSt::FillDocument(document, 1, 2);
    ASSERT_EQ(Save(document, "v1"), eSTResult_Success);
    // A recent time, so that pruning leaves the copies where they are.
    const uint64_t sameSecond =
        Plt_File::GetSystemTimeAsFileTime() / 10000000 * 10000000 - 600000000;
    SetModificationTime(PathOf("Show.kro"), sameSecond);
    KtSt::FillDocument(document, 2, 2);
    ASSERT_EQ(Save(document, "v2", "changed the faders"), eSTResult_Success);
    const std::string first = mLastHistoryCopy;
    SetModificationTime(PathOf("Show.kro"), sameSecond);
    KtSt::FillDocument(document, 3, 2);
    ASSERT_EQ(Save(document, "v3", "changed them again"), eSTResult_Success);
    const std::string second = mLastHistoryCopy;

    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.substr(0, first.size() - 4) + " - 1.kro", second);
    EXPECT_NE(first.find('\xA8'), std::string::npos) << "the time's separator stays a byte";
    EXPECT_EQ(Cmn_String(first.c_str()).Find(St_Document::GetHistoryFolder(false)), 0);

    St_Document copy(cExtension);
    copy.SetPath(first.c_str());
    ASSERT_EQ(copy.Load(false), eSTResult_Success);
    EXPECT_EQ(copy.GetUserCommentElement()->mValue, "changed the faders");
    EXPECT_EQ(copy.GetDocument().FindElement<St_UInt64>("Last Load Time")->mValue,
              0x123456789ABCull + 1);
    uint32_t attributes = 0;
    uint64_t size = 0;
    Plt_File::FileTime time;
    ASSERT_TRUE(Cmn_FS::GetInfos(first.c_str(), attributes, size, time));
    EXPECT_EQ((uint64_t(time.mHighDateTime) << 32) | time.mLowDateTime, sameSecond);
    // On the disk the copy is named in UTF-8, as every path of the console, so that the common
    // library lists and deletes what the storage saved.
    EXPECT_TRUE(std::filesystem::exists(Cmn_String(first.c_str()).ToUTF8().c_str()));
    EXPECT_TRUE(Cmn_FS::DeleteAll(Cmn_String(first.c_str()), false));
    EXPECT_FALSE(Cmn_FS::Exists(first.c_str()));
    St_Document current(cExtension);
    Place(current, "Show.kro");
    ASSERT_EQ(current.Load(false), eSTResult_Success);
    EXPECT_EQ(current.GetUserCommentElement()->mValue, "v3");
}

TEST(St_History, TimeStampsAndTheirDisplayForm)
{
    const Cmn_String now = St_Document::GetTimeStampText("", false);
    EXPECT_EQ(now.Find(", "), now.RevFind(", "));
    EXPECT_EQ(now.Find('\xA8'), now.RevFind('\xA8')) << "hours and minutes only";
    EXPECT_EQ(DM_FixTimeSeparator("May 2 2026, 9\xA8"
                                  "05\xA8"
                                  "07"),
              "May 2 2026, 9:05:07");
    EXPECT_EQ(DM_FixTimeSeparator("a\xA8"
                                  "12"),
              "a\xA8"
              "12");
    EXPECT_EQ(DM_FixTimeSeparator("1\xA8"
                                  "2"),
              "1\xA8"
              "2");
}

TEST(St_History, PruningMovesTheOldestBeyondThreeHundredAndKeepsOneADay)
{
    KtSt::InitFolders();
    const Cmn_String recent = St_Document::GetHistoryFolder(false);
    const Cmn_String previous = St_Document::GetHistoryFolder(true);
    // The counts below are of this test's files alone: earlier saves of this process kept copies.
    for (const Cmn_String& folder : {recent, previous})
        for (const auto& entry : std::filesystem::directory_iterator(folder.c_str()))
            std::filesystem::remove_all(entry.path());
    const uint64_t now = Plt_File::GetSystemTimeAsFileTime();
    const uint64_t hour = 36000000000ull;
    auto make = [](const Cmn_String& inFolder, const std::string& inName, uint64_t inTime)
    {
        const std::string path = std::string(inFolder.c_str()) + inName;
        KtSt::WriteFile(path, Bytes(10, 1));
        const Plt_File::Handle file =
            Plt_File::Open(path.c_str(), Plt_File::cGenericWrite, Plt_File::cShareRead,
                           Plt_File::cOpenExisting, 0);
        const Plt_File::FileTime time = {uint32_t(inTime), uint32_t(inTime >> 32)};
        Plt_File::SetFileTimes(file, time, time, time);
        Plt_File::Close(file);
    };
    // 301 young files of which all but the first share one time: every one of them is listed.
    make(recent, "oldest.kro", now - 2 * hour);
    for (int i = 0; i < 300; ++i)
        make(recent, "young " + std::to_string(i) + ".kro", now - hour);
    make(recent, "other.scs", now - 200 * hour);
    // Three files of one day in "Previous Days" (noon, minus and plus a minute), and one older.
    // Noon is the local day's: ten days back from a minute before midnight, plus a minute would
    // be the next day.
    const uint64_t tenDaysAgo = now - 24 * 10 * hour;
    Plt_SystemTime local{};
    ASSERT_TRUE(Plt_File::ToLocalTime(tenDaysAgo, local));
    const uint64_t sinceMidnight =
        ((local.wHour * 60ull + local.wMinute) * 60 + local.wSecond) * 10000000ull +
        local.wMilliseconds * 10000ull;
    const uint64_t noon = tenDaysAgo - sinceMidnight + 12 * hour;
    make(previous, "early.kro", noon - 600000000ull);
    make(previous, "late.kro", noon + 600000000ull);
    make(previous, "middle.kro", noon);
    make(previous, "week before.kro", noon - 7 * 24 * hour);

    // Pruning is rationed per process: earlier saves in this process may have pruned a moment
    // ago, so run out the count of saves that forces the next pruning.
    for (int i = 0; i < 31; ++i)
        St_Document::PruneHistory(".kro");
    auto exists = [](const Cmn_String& inFolder, const char* inName)
    {
        return std::filesystem::exists(std::string(inFolder.c_str()) + inName);
    };
    EXPECT_FALSE(exists(recent, "oldest.kro"));
    EXPECT_TRUE(exists(recent, "young 0.kro"));
    EXPECT_TRUE(exists(recent, "other.scs")) << "other extensions are left alone";
    EXPECT_FALSE(exists(previous, "early.kro"));
    EXPECT_FALSE(exists(previous, "middle.kro"));
    EXPECT_TRUE(exists(previous, "late.kro"));
    EXPECT_TRUE(exists(previous, "week before.kro"));
    // The moved file was the only one of its day there.
    EXPECT_TRUE(exists(previous, "oldest.kro"));

    // Old recent copies age into "Previous Days" at the next pruning (rationed: forced here by
    // having saved enough times).
    make(recent, "aged.kro", now - 100 * hour);
    for (int i = 0; i < 31; ++i)
        St_Document::PruneHistory(".kro");
    EXPECT_FALSE(exists(recent, "aged.kro"));
    EXPECT_TRUE(exists(previous, "aged.kro"));
}

// Texts longer than the 256 KiB read buffer, as value, as name, and as a name that never ends:
// the buffer grows by doubling, so each loads (or fails) after a few refills.
TEST_F(St_DocumentTest, TextsLongerThanTheReadBufferLoadAtOnce)
{
    const std::string longText(4 << 20, 'v');
    const Cmn_String name = (std::string(300000, 'n') + "ame").c_str();
    St_Document document(cExtension);
    Place(document, "Long.kro");
    document.GetDocument().ProvideElement<St_String>(name)->mValue = longText.c_str();
    document.GetDocument().ProvideElement<St_Int32>("After")->mValue = 7;
    ASSERT_EQ(Save(document), eSTResult_Success);

    St_Document loaded(cExtension);
    Place(loaded, "Long.kro");
    ASSERT_EQ(loaded.Load(false), eSTResult_Success);
    const St_String* text = loaded.GetDocument().FindElement<St_String>(name);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->mValue == longText.c_str());
    EXPECT_EQ(loaded.GetDocument().FindElement<St_Int32>("After")->mValue, 7);

    // The Description's first name runs to the end of the file.
    std::string unterminated = std::string("\x0A") + kSt_StorageSignature;
    unterminated += std::string("\0\x0B\x01\0\0\0\x0A", 7) + longText;
    KtSt::WriteFile(PathOf("Unterminated.kro"), Bytes(unterminated.begin(), unterminated.end()));
    St_Document bad(cExtension);
    Place(bad, "Unterminated.kro");
    KtSt::LogMark mark;
    EXPECT_EQ(bad.LoadDescription(), eSTResult_FormatError);
    EXPECT_THAT(mark.Lines(), testing::Contains("Load file '" + PathOf("Unterminated.kro") +
                                                "' failed: file format structure corrupted."));
}

// The reader copies blocks past its buffer straight from the file, reads arrays of values in the
// runs its buffer holds, and hands out a name it read lately again: none of it may change what
// loads. Blocks larger than the buffer, blocks and arrays that straddle its refills, and names
// alike in length and first and last letters.
TEST_F(St_DocumentTest, BlocksArraysAndNamesAcrossTheReadBufferLoadWhole)
{
    St_Document document(cExtension);
    Place(document, "Blocks.kro");
    St_Storage& content = document.GetDocument();
    std::mt19937 random(3);
    auto* serials = content.ProvideElement<St_Array<St_Serial>>("Serials");
    const uint32_t sizes[] = {300000, 40000, 0, 70001};
    serials->SetSize(std::size(sizes));
    for (uint32_t i = 0; i < std::size(sizes); ++i)
    {
        (*serials)[i].Reserve(sizes[i]);
        for (uint32_t j = 0; j < sizes[i]; ++j)
            (*serials)[i].Put(static_cast<uint8_t>(random()));
    }
    Bytes raw(100000);
    for (auto& byte : raw)
        byte = static_cast<uint8_t>(random());
    content.ProvideElement<St_Raw>("Raw")->SetData(raw.data(), uint32_t(raw.size()));
    auto* levels = content.ProvideElement<St_Array<St_Int32>>("Levels");
    levels->SetSize(100000);
    for (uint32_t i = 0; i < levels->GetSize(); ++i)
        (*levels)[i].mValue = int32_t(random());
    auto* flags = content.ProvideElement<St_Array<St_Bool>>("Flags");
    flags->SetSize(70000);
    for (uint32_t i = 0; i < flags->GetSize(); i += 3)
        (*flags)[i].mValue = true;
    // Enough strips to reach past the read buffer more than once, which then ends within one of
    // their entries, names alike place by place or not.
    auto* strips = content.ProvideElement<St_Array<St_Storage>>("Strips");
    strips->SetSize(30000);
    for (uint32_t i = 0; i < strips->GetSize(); ++i)
    {
        (*strips)[i].ProvideElement<St_Int32>(i % 2 ? "Gain" : "Grin")->mValue = int32_t(i);
        (*strips)[i].ProvideElement<St_Int32>("Level")->mValue = -int32_t(i);
    }
    // And strips alike, their names and arrays read straight from the buffer, past its refills.
    auto* named = content.ProvideElement<St_Array<St_Storage>>("Named");
    named->SetSize(20000);
    for (uint32_t i = 0; i < named->GetSize(); ++i)
    {
        (*named)[i].ProvideElement<St_String>("Name")->mValue =
            Cmn_String("Strip ") + Cmn_String(i);
        auto* sends = (*named)[i].ProvideElement<St_Array<St_Int16>>("Sends");
        sends->SetSize(i % 5);
        for (uint32_t j = 0; j < sends->GetSize(); ++j)
            (*sends)[j].mValue = int16_t(i + j);
    }
    ASSERT_EQ(Save(document), eSTResult_Success);

    St_Document loaded(cExtension);
    Place(loaded, "Blocks.kro");
    ASSERT_EQ(loaded.Load(false), eSTResult_Success);
    EXPECT_EQ(KtSt::Encode(loaded.GetDocument()), KtSt::Encode(content));
}

// The storages of an array after the first are read as the one before them while their entries
// come alike: one that differs at any entry (a name, a type, the element type of an array, one
// entry more or less) or holds fragments read at length (strings, arrays, storages) loads as
// saved all the same, and a storage taken from the loaded tree keeps its names when the tree
// has gone.
TEST_F(St_DocumentTest, StoragesOfAnArrayLoadAsSavedAlikeOrNot)
{
    St_Document document(cExtension);
    Place(document, "Alike.kro");
    St_Storage& content = document.GetDocument();
    auto* strips = content.ProvideElement<St_Array<St_Storage>>("Strips");
    strips->SetSize(13);
    for (uint32_t i = 0; i < strips->GetSize(); ++i)
    {
        St_Storage& strip = (*strips)[i];
        if (i == 11)
            continue; // empty
        strip.ProvideElement<St_String>("Name")->mValue = Cmn_String("Input ") + Cmn_String(i);
        if (i == 3)
            strip.ProvideElement<St_UInt32>("Fader")->mValue = 5; // its type, in the same place
        else
            strip.ProvideElement<St_Int32>(i == 6 ? "Fadex" : "Fader")->mValue = int32_t(i);
        strip.ProvideElement<St_Bool>("Mute")->mValue = i % 2 == 0;
        if (i == 8 || i == 9)
        {
            St_Storage* nested = strip.ProvideElement<St_Storage>("Pan");
            nested->ProvideElement<St_Int32>("Ratio")->mValue = int32_t(i);
            nested->ProvideElement<St_String>("Mode")->mValue = "Soft";
        }
        else
            strip.ProvideElement<St_Float32>("Pan")->mValue = float(i) / 10;
        if (i == 7)
        {
            auto* sends = strip.ProvideElement<St_Array<St_Int16>>("Aux Sends");
            sends->SetSize(2);
            (*sends)[1].mValue = 7;
        }
        else
        {
            auto* sends = strip.ProvideElement<St_Array<St_Int32>>("Aux Sends");
            sends->SetSize(3);
            (*sends)[2].mValue = int32_t(i);
        }
        if (i == 5)
            strip.ProvideElement<St_Bool>("Solo")->mValue = true; // one more
        if (i == 4)
            strip.RemoveElement<St_Bool>("Mute"); // one less
    }
    ASSERT_EQ(Save(document), eSTResult_Success);

    std::unique_ptr<St_Storage> kept;
    {
        St_Document loaded(cExtension);
        Place(loaded, "Alike.kro");
        ASSERT_EQ(loaded.Load(false), eSTResult_Success);
        EXPECT_EQ(KtSt::Encode(loaded.GetDocument()), KtSt::Encode(content));
        auto* loadedStrips = loaded.GetDocument().FindElement<St_Array<St_Storage>>("Strips");
        ASSERT_NE(loadedStrips, nullptr);
        EXPECT_EQ((*loadedStrips)[2].FindElement<St_UInt32>("Fader"), nullptr);
        EXPECT_EQ((*loadedStrips)[3].FindElement<St_UInt32>("Fader")->mValue, 5u);
        EXPECT_EQ((*loadedStrips)[9].FindElement<St_Storage>("Pan")->GetSize(), 2u);
        kept = std::make_unique<St_Storage>(std::move((*loadedStrips)[12]));
    }
    EXPECT_EQ(KtSt::Encode(*kept), KtSt::Encode((*strips)[12]));
    EXPECT_EQ(kept->FindElement<St_String>("Name")->mValue, "Input 12");
}

// Large serials keep their bytes in the load's read buffers: the buffers they lie in must outlive
// the document, never be refilled under them, and take a change to one serial as that serial's
// alone. Sizes below, at and above what is borrowed, over several buffers' worth of file.
TEST_F(St_DocumentTest, SerialsKeptFromALoadKeepTheirBytes)
{
    St_Document document(cExtension);
    Place(document, "Kept.kro");
    std::mt19937 random(5);
    auto* serials = document.GetDocument().ProvideElement<St_Array<St_Serial>>("Serials");
    std::vector<Bytes> contents;
    for (uint32_t i = 0; i < 120; ++i)
        contents.emplace_back(i % 7 == 0 ? 4095 : i % 11 == 0 ? 300000 : 4096 + random() % 60000);
    serials->SetSize(uint32_t(contents.size()));
    for (uint32_t i = 0; i < contents.size(); ++i)
    {
        for (auto& byte : contents[i])
            byte = static_cast<uint8_t>(random());
        (*serials)[i].Reserve(uint32_t(contents[i].size()));
        (*serials)[i].Write(contents[i].data(), uint32_t(contents[i].size()));
    }
    ASSERT_EQ(Save(document), eSTResult_Success);

    std::vector<St_Serial> kept(contents.size());
    {
        St_Document loaded(cExtension);
        Place(loaded, "Kept.kro");
        ASSERT_EQ(loaded.Load(false), eSTResult_Success);
        auto* read = loaded.GetDocument().FindElement<St_Array<St_Serial>>("Serials");
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->GetSize(), contents.size());
        for (uint32_t i = 0; i < contents.size(); ++i)
            kept[i] = std::move((*read)[i]);
    }
    auto bytesOf = [](const St_Serial& inSerial)
    {
        Bytes bytes;
        for (const St_SerialChunk* chunk = inSerial.GetFirstChunk(); chunk;
             chunk = chunk->mSubChunk)
            bytes.insert(bytes.end(), chunk->mData, chunk->mData + chunk->mUsed);
        return bytes;
    };
    for (uint32_t i = 0; i < contents.size(); ++i)
        ASSERT_EQ(bytesOf(kept[i]), contents[i]) << "serial " << i;

    // Rewritten in its own room, then grown past it: the neighbours stay as they were.
    for (uint32_t i : {1u, 2u})
    {
        kept[i].Reserve(uint32_t(contents[i].size()));
        const Bytes rewritten(contents[i].size() + 100, uint8_t(0xA5));
        kept[i].Write(rewritten.data(), uint32_t(rewritten.size()));
        contents[i] = rewritten;
    }
    for (uint32_t i = 0; i < contents.size(); ++i)
        EXPECT_EQ(bytesOf(kept[i]), contents[i]) << "serial " << i;
}

// One nesting limit serves saving and loading: what the load would refuse is not saved, and the
// file already at the target stays as it was.
TEST_F(St_DocumentTest, StoragesNestedBeyondWhatLoadsAreNotSaved)
{
    // inLevels storages, the outermost one included; an array of storages adds no level.
    auto nest = [](St_Storage& outOutermost, int32_t inLevels, bool inThroughArray)
    {
        St_Storage* storage = &outOutermost;
        for (int32_t level = 2; level <= inLevels; ++level)
        {
            if (inThroughArray && level == inLevels / 2)
            {
                auto* strips = storage->ProvideElement<St_Array<St_Storage>>("Strips");
                strips->SetSize(2);
                storage = &(*strips)[1];
            }
            else
            {
                storage = storage->ProvideElement<St_Storage>("Inner");
            }
        }
        storage->ProvideElement<St_Int32>("Deepest")->mValue = 7;
    };
    ASSERT_EQ(St_Storage::cMaxNesting, 64);

    St_Document deepest(cExtension);
    Place(deepest, "Show.kro");
    nest(deepest.GetDocument(), 64, true);
    nest(deepest.GetDescription(), 64, false);
    ASSERT_EQ(Save(deepest), eSTResult_Success);
    St_Document loaded(cExtension);
    Place(loaded, "Show.kro");
    ASSERT_EQ(loaded.Load(false), eSTResult_Success);
    EXPECT_EQ(loaded.Diff(deepest), "");
    const std::string saved = KtSt::ReadFile(PathOf("Show.kro"));

    const struct
    {
        bool mInDescription;
        bool mThroughArray;
    } cases[] = {{false, false}, {false, true}, {true, false}};
    for (const auto& item : cases)
    {
        St_Document tooDeep(cExtension);
        Place(tooDeep, "Show.kro");
        nest(item.mInDescription ? tooDeep.GetDescription() : tooDeep.GetDocument(), 65,
             item.mThroughArray);
        KtSt::LogMark mark;
        EXPECT_EQ(Save(tooDeep), eSTResult_FormatError);
        EXPECT_THAT(mark.Lines(),
                    testing::Contains("Save file '" + PathOf("Show.kro") +
                                      "' refused: storages nested more than 64 deep cannot be "
                                      "loaded."));
        EXPECT_EQ(KtSt::ReadFile(PathOf("Show.kro")), saved);
        EXPECT_FALSE(std::filesystem::exists(PathOf("Show.kro.tmp")));

        // Written all the same, the load refuses it.
        {
            St_Serial out;
            out.Open(PathOf("Written.kro").c_str(), eStorageMode_FileWrite, 65536);
            out.WriteString(kSt_StorageSignature);
            tooDeep.GetDescription().Write(out);
            tooDeep.GetDocument().Write(out);
            out.Close();
        }
        St_Document written(cExtension);
        Place(written, "Written.kro");
        EXPECT_EQ(written.Load(false), eSTResult_FormatError);
    }
}

namespace
{
// While it lives, a write beyond inBytes into any file fails with "File too large", as writes
// fail when the disk fills up (the signal that would end the process is ignored meanwhile).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(uint64_t inBytes)
    {
        getrlimit(RLIMIT_FSIZE, &mPrevious);
        mPreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {inBytes, mPrevious.rlim_max};
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &mPrevious);
        std::signal(SIGXFSZ, mPreviousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit mPrevious = {};
    void (*mPreviousHandler)(int) = nullptr;
};
} // namespace

// A failed save or load names the system error that made it fail, not whatever the traces and
// reports made since then left as the thread's last error.
TEST_F(St_DocumentTest, FailuresNameTheErrorThatMadeThemFail)
{
    // The disk fills up in the middle of a large block; the file at the target stays.
    St_Document target(cExtension);
    Place(target, "Full.kro");
    KtSt::FillDocument(target, 0, 2);
    ASSERT_EQ(Save(target), eSTResult_Success);
    const std::string before = KtSt::ReadFile(PathOf("Full.kro"));
    // The bytes that go before the block: the file of the same document with an empty block.
    St_Document large(cExtension);
    Place(large, "Header.kro");
    St_Raw* block = large.GetDocument().ProvideElement<St_Raw>("Block");
    ASSERT_EQ(Save(large), eSTResult_Success);
    const uint64_t header = KtSt::ReadFile(PathOf("Header.kro")).size();
    // Room for the run log to grow while the save fails.
    const uint64_t limit = std::max<uint64_t>(
        4 << 20, KtSt::ReadFile(Cmn_Log::GetLogFilePath().c_str()).size() + (1 << 20));
    const std::vector<uint8_t> bytes(limit + (1 << 20), 0x5A);
    block->SetData(bytes.data(), uint32_t(bytes.size()));
    Place(large, "Full.kro");
    {
        KtSt::LogMark mark;
        {
            FileSizeLimit full(limit);
            EXPECT_EQ(Save(large), eSTResult_FileError);
        }
        EXPECT_THAT(
            mark.Lines(),
            testing::IsSupersetOf(std::vector<std::string>{
                "Last Win32 error: File too large",
                "WriteFile failed: datasize: " + std::to_string(bytes.size()) +
                    " written: " + std::to_string(limit - header) + " error: File too large",
                "Save file '" + PathOf("Full.kro.tmp") + "' failed (4): File too large"}));
        EXPECT_EQ(mark.Reports(), std::vector<std::string>{
                                      "::WriteFile(inFileHandle, inData, inDataSize, &written, "
                                      "NULL) && written == inDataSize"});
        EXPECT_EQ(KtSt::ReadFile(PathOf("Full.kro")), before);
        EXPECT_FALSE(std::filesystem::exists(PathOf("Full.kro.tmp")));
    }

    // A folder that cannot be made, and a file that is a folder.
    KtSt::WriteFile(PathOf("plain"), Bytes{'x'});
    std::filesystem::create_directory(PathOf("Folder.kro"));
    const struct
    {
        std::function<ESTResult(St_Document&)> mRun;
        const char* mName;
        ESTResult mResult;
        std::vector<std::string> mLines;
    } cases[] = {
        {[this](St_Document& inDocument) { return Save(inDocument); },
         "plain/Show.kro",
         eSTResult_FileError,
         {"Couldn't create save file '" + PathOf("plain/Show.kro.tmp") + "': Not a directory",
          "Save file '" + PathOf("plain/Show.kro.tmp") + "' failed (2): Not a directory"}},
        {[](St_Document& inDocument) { return inDocument.Load(false); },
         "Folder.kro",
         eSTResult_FileError,
         {"Couldn't open '" + PathOf("Folder.kro") + "': Is a directory",
          "Load file '" + PathOf("Folder.kro") + "' failed (3): Is a directory"}},
    };
    for (const auto& item : cases)
    {
        St_Document document(cExtension);
        Place(document, item.mName);
        KtSt::LogMark mark;
        EXPECT_EQ(item.mRun(document), item.mResult) << item.mName;
        EXPECT_THAT(mark.Lines(), testing::IsSupersetOf(item.mLines)) << item.mName;
    }
}

namespace
{
// Every path below the folder, relative to it.
std::set<std::string> Tree(const std::string& inFolder)
{
    std::set<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(inFolder))
        paths.insert(std::filesystem::relative(entry.path(), inFolder).string());
    return paths;
}

// Runs inWork on a thread of its own that sees inFolder as a file system of inBytes, which fills
// up after that: a tmpfs in a mount namespace of the thread's own, which goes with the thread.
// Making one needs the right to mount; a test run by root must have it.
void OnASmallDisk(const std::string& inFolder, size_t inBytes, const std::function<void()>& inWork)
{
    std::thread(
        [&]
        {
            if (unshare(CLONE_NEWNS) != 0)
            {
                if (errno == EPERM && geteuid() != 0)
                    GTEST_SKIP() << "making a small disk needs root";
                FAIL() << "no mount namespace: " << std::strerror(errno);
            }
            // Private, so that the mount below stays in this namespace.
            ASSERT_EQ(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0)
                << std::strerror(errno);
            const std::string size = "size=" + std::to_string(inBytes);
            ASSERT_EQ(mount("kestro-small", inFolder.c_str(), "tmpfs", 0, size.c_str()), 0)
                << std::strerror(errno);
            inWork();
        })
        .join();
}
} // namespace

// A save that cannot be swapped in, or whose temporary file cannot be made, fails with the error
// that made it fail and leaves nothing new behind: no temporary file, no folder made for it.
TEST_F(St_DocumentTest, AFailedSaveLeavesNothingNewBehind)
{
    std::filesystem::create_directories(PathOf("Folder.kro/inside"));
    // Its name is as long as a name may be, so the temporary file's is longer.
    const std::string longName = std::string(251, 'x') + cExtension;
    const struct
    {
        std::string mName;
        const char* mHistoryComment;
        std::vector<std::string> mLines;
    } cases[] = {
        {"Folder.kro", "", {"Last Win32 error: Is a directory"}},
        {"Folder.kro", "with a copy", {"Last Win32 error: Is a directory"}},
        {"made/sub/" + longName,
         "",
         {"Couldn't create save file '" + PathOf("made/sub/" + longName) +
              ".tmp': File name too long",
          "Save file '" + PathOf("made/sub/" + longName) +
              ".tmp' failed (2): File name too "
              "long"}},
    };
    const std::set<std::string> before = Tree(mFolder);
    for (const auto& item : cases)
    {
        St_Document document(cExtension);
        Place(document, item.mName);
        KtSt::FillDocument(document, 0, 2);
        KtSt::LogMark mark;
        EXPECT_EQ(Save(document, "", item.mHistoryComment), eSTResult_FileError) << item.mName;
        EXPECT_THAT(mark.Lines(), testing::IsSupersetOf(item.mLines)) << item.mName;
        EXPECT_EQ(Tree(mFolder), before) << item.mName;
    }
}

// On a full disk a save fails with the disk's error, in its traces and in its report; the file it
// would have replaced stays as it was, and the folders it made for a new file go again.
TEST_F(St_DocumentTest, ASaveOntoAFullDiskNamesItsErrorAndLeavesNothingNew)
{
    const std::string disk = PathOf("disk/");
    std::filesystem::create_directories(disk);
    OnASmallDisk(
        disk, 256 << 10,
        [&]
        {
            St_Document small(cExtension);
            small.SetPath(disk.c_str());
            small.SetFileName("Show.kro");
            KtSt::FillDocument(small, 0, 2);
            ASSERT_EQ(Save(small), eSTResult_Success);
            const std::string before = KtSt::ReadFile(disk + "Show.kro");
            const std::set<std::string> tree = Tree(disk);

            St_Document large(cExtension);
            const std::vector<uint8_t> bytes(1 << 20, 0x5A);
            large.GetDocument().ProvideElement<St_Raw>("Block")->SetData(bytes.data(),
                                                                         uint32_t(bytes.size()));
            for (const char* name : {"Show.kro", "new/deeper/Show.kro"})
            {
                large.SetPath(disk.c_str());
                large.SetFileName(name);
                KtSt::LogMark mark;
                EXPECT_EQ(Save(large), eSTResult_FileError) << name;
                const std::vector<std::string> lines = mark.Lines();
                EXPECT_THAT(lines, testing::Contains("Last Win32 error: No space left on device"))
                    << name;
                EXPECT_THAT(lines, testing::Contains(testing::AllOf(
                                       testing::StartsWith("WriteFile failed: "),
                                       testing::EndsWith(" error: No space left on device"))))
                    << name;
                EXPECT_THAT(lines, testing::Contains("Save file '" + disk + name +
                                                     ".tmp' failed (4): No space left on device"))
                    << name;
                EXPECT_EQ(Tree(disk), tree) << name;
            }
            EXPECT_EQ(KtSt::ReadFile(disk + "Show.kro"), before);
        });
}

// Each report of the document's saves prints the expression it checks, as it stands.
TEST_F(St_DocumentTest, ReportsPrintTheirExpressionWhole)
{
    // A target that is a folder cannot be replaced, with or without a history copy.
    std::filesystem::create_directories(PathOf("Show.kro/inside"));
    const struct
    {
        const char* mHistoryComment;
        const char* mReport;
    } cases[] = {
        {"", "::ReplaceFile(path, tempPath, backup, REPLACEFILE_IGNORE_MERGE_ERRORS | "
             "REPLACEFILE_WRITE_THROUGH, 0, 0)"},
        {"with a copy", "::ReplaceFile(path, tempPath, preservedDocument, "
                        "REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_WRITE_THROUGH, 0, 0)"},
    };
    for (const auto& item : cases)
    {
        St_Document document(cExtension);
        Place(document, "Show.kro");
        KtSt::LogMark mark;
        EXPECT_EQ(Save(document, "", item.mHistoryComment), eSTResult_FileError);
        EXPECT_EQ(mark.Reports(), std::vector<std::string>{item.mReport});
    }

    St_Document document(cExtension);
    KtSt::LogMark mark;
    EXPECT_EQ(document.BackgroundSave(nullptr), eSTResult_FileError);
    EXPECT_EQ(mark.Reports(),
              std::vector<std::string>{"inSaveParameters && mBackgroundSaving == false"});
}
