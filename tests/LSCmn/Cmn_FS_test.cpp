/*
 * Checks the file layer, which keeps Windows rules for sharing, dispositions, attributes and
 * reserved names on top of errno-based files, and the finder that places the program's folders.
 * File tests work in a folder of their own, open files through Cmn_Handle and read the last error
 * straight after a refusal. The finder tests depend on scope: a finder installs itself as the
 * current one when built and withdraws when destroyed. Its paths start from a home folder that
 * environment variables choose.
 */
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_FolderFinder.h"
#include "LSCmn/Cmn_Handle.h"
#include "Platform/Plt_Registry.h"
#include "tests/Support/Kt_ScopedEnv.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
using namespace Plt_File;

// A folder of its own for each test, below the test home.
class Cmn_FSTest : public testing::Test
{
protected:
    // The test's name becomes the folder's name, so tests do not meet each other's files. The
    // trailing slash lets Path simply append a name.
    void SetUp() override
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        mFolder = Cmn_String(Kt::HomeFolder().c_str()) + "/" + test->name() + "/";
        ASSERT_TRUE(Cmn_FS::CreateFolder(mFolder, false));
    }

    Cmn_String Path(const char* inName) const { return mFolder + inName; }

    // An assertion in a helper leaves only the helper, so a failed write marks the test as failed
    // but the test runs on.
    void MakeFile(const Cmn_String& inPath, const char* inText = "x") const
    {
        ASSERT_TRUE(Cmn_String(inText).WriteFile(inPath));
    }

    Cmn_String mFolder;
};

// A peer program holding the file for inMilliseconds; returns once it holds it.
FILE* HoldFile(const Cmn_String& inPath, int inMilliseconds)
{
    const std::string command = Kt::BinFolder() + "/Kt_FileHolder '" + inPath.c_str() + "' " +
                                std::to_string(inMilliseconds);
    FILE* peer = popen(command.c_str(), "r");
    char line[16] = {};
    if (!peer || !std::fgets(line, sizeof(line), peer) || std::string(line) != "held\n")
        ADD_FAILURE() << "the peer did not take the file";
    return peer;
}
} // namespace

TEST_F(Cmn_FSTest, ShareModesBetweenOpens)
{
    struct Case
    {
        uint32_t mFirstAccess, mFirstShare, mSecondAccess, mSecondShare;
        bool mOpens;
        const char* mName;
    };
    const uint32_t R = cGenericRead, W = cGenericWrite, SR = cShareRead, SW = cShareWrite;
    // Two opens agree only if each one's share mode covers the other's access. In the sixth case
    // the second open does not share writing, but the first only reads, so it passes; in the
    // seventh the first writes, so it is refused. An open that asks for no data access takes no
    // part, even with share mode 0.
    const Case cases[] = {
        {R, SR, R, SR, true, "readers sharing reads"},
        {W, 0, R, SR | SW, false, "exclusive writer"},
        {R, SR, W, SR | SW, false, "first denies writing"},
        {R, SR | SW, W, SR | SW, true, "reader lets a writer in"},
        {W, SR, R, SR | SW, true, "writer shares reading"},
        {R, SR | SW, R, SR, true, "second denies writing to a reader"},
        {W, SR | SW, R, SR, false, "second denies writing to a writer"},
        {0, 0, R | W, 0, true, "no data access is not checked"},
    };
    const Cmn_String path = Path("shared.txt");
    MakeFile(path);
    for (const Case& c : cases)
    {
        // Both handles close at the end of each pass, so no case sees the locks of the one before.
        Cmn_Handle first(Open(path, c.mFirstAccess, c.mFirstShare, cOpenExisting, 0));
        ASSERT_TRUE(first.IsValid()) << c.mName;
        Cmn_Handle second(Open(path, c.mSecondAccess, c.mSecondShare, cOpenExisting, 0));
        EXPECT_EQ(c.mOpens, second.IsValid()) << c.mName;
        if (!c.mOpens)
        {
            EXPECT_EQ(cErrorSharingViolation, GetLastError()) << c.mName;
        }
    }
    // The locks go with the handles.
    Cmn_Handle exclusive(Open(path, R | W, 0, cOpenExisting, 0));
    EXPECT_TRUE(exclusive.IsValid());
}

TEST_F(Cmn_FSTest, CreateWaitsForAFileBrieflyHeldByAnotherProgram)
{
    const Cmn_String path = Path("held.txt");
    // The peer still holds the file when the open begins, so success within its 35 ms hold shows
    // that the handle retries after a sharing violation.
    FILE* peer = HoldFile(path, 35);
    Cmn_Handle file(path, cGenericWrite, 0, cOpenExisting, cAttributeNormal);
    EXPECT_TRUE(file.IsValid());
    EXPECT_EQ(0, pclose(peer));
}

TEST_F(Cmn_FSTest, CreateGivesUpOnAFileHeldLonger)
{
    const Cmn_String path = Path("held.txt");
    // A hold of a full second outlasts the retries, and the sharing violation must remain as the
    // last error. The pclose below waits out the rest of the hold.
    FILE* peer = HoldFile(path, 1000);
    Cmn_Handle file(path, cGenericRead, cShareRead | cShareWrite, cOpenExisting, cAttributeNormal);
    EXPECT_FALSE(file.IsValid());
    EXPECT_EQ(cErrorSharingViolation, GetLastError());
    EXPECT_EQ(0, pclose(peer));
}

TEST_F(Cmn_FSTest, DispositionsAndTheReadOnlyAttribute)
{
    const Cmn_String path = Path("file.txt");
    Cmn_Handle file;
    // Open-existing never makes a file; a missing one gives file-not-found. Create-new makes it on
    // the next call.
    EXPECT_FALSE(file.Create(path, cGenericRead, 0, cOpenExisting, 0));
    EXPECT_EQ(cErrorFileNotFound, GetLastError());
    EXPECT_TRUE(file.Create(path, cGenericWrite, 0, cCreateNew, 0));
    EXPECT_TRUE(file.Write(Cmn_String("0123456789")));
    EXPECT_FALSE(
        Cmn_Handle(path, cGenericWrite, cShareRead | cShareWrite, cCreateNew, 0).IsValid());
    EXPECT_TRUE(file.Close());
    // Closing a handle that is already closed counts as success.
    EXPECT_TRUE(file.Close());

    EXPECT_TRUE(file.Create(path, cGenericRead, cShareRead, cOpenAlways, 0));
    // The open succeeded, yet the last error is set to tell that the file was already there.
    // Success must be judged by the return value, not by the last error.
    EXPECT_EQ(EEXIST, static_cast<int>(GetLastError()));
    uint32_t size = 0;
    EXPECT_TRUE(file.GetFileSize(size));
    EXPECT_EQ(10u, size);

    EXPECT_TRUE(Cmn_FS::MakeReadOnly(path, true));
    EXPECT_TRUE(Cmn_FS::IsReadOnly(path.c_str()));
    // Setting an attribute that is already set succeeds too.
    EXPECT_TRUE(Cmn_FS::MakeReadOnly(path, true));
    // Read-only holds for every caller, even one the system lets write anything.
    EXPECT_FALSE(Cmn_Handle(path, cGenericWrite, cShareRead, cOpenExisting, 0).IsValid());
    EXPECT_TRUE(Cmn_Handle(path, cGenericRead, cShareRead, cOpenExisting, 0).IsValid());
    EXPECT_FALSE(Cmn_FS::MakeReadOnly(Path("missing"), true));
    EXPECT_FALSE(Cmn_Handle(mFolder, cGenericRead, cShareRead, cOpenExisting, 0).IsValid());
}

TEST_F(Cmn_FSTest, HandlePositionsAndEndOfFile)
{
    const Cmn_String path = Path("seek.bin");
    Cmn_Handle file(path, cGenericRead | cGenericWrite, 0, cCreateAlways, 0);
    ASSERT_TRUE(file.IsValid());
    ASSERT_TRUE(file.Write("abcdef", 6));
    uint64_t position = 0;
    // Two back from the end of six bytes is 4. The end is then set there, leaving "abcd", so a
    // read from position 1 finds only "bcd".
    EXPECT_TRUE(file.SetFilePointer(-2, cFileEnd, position));
    EXPECT_EQ(4u, position);
    EXPECT_TRUE(file.SetEndOfFile());
    EXPECT_TRUE(file.SetFilePointer(1, cFileBegin));
    char buffer[8] = {};
    uint32_t read = 0;
    // A short read returns false but still delivers its bytes and their count. The zeroed buffer
    // supplies the terminator for the string comparison.
    EXPECT_FALSE(file.Read(buffer, 8, read)); // fewer bytes than asked
    EXPECT_EQ(3u, read);
    EXPECT_STREQ("bcd", buffer);
    // Assigning the invalid handle lets go of the file. It was opened with share mode 0, so the
    // create below would otherwise meet a sharing violation.
    file = cInvalidHandle;
    EXPECT_FALSE(file.IsValid());

    // Create always over an existing file empties it.
    ASSERT_TRUE(file.Create(path, cGenericWrite, 0, cCreateAlways, 0));
    // Starts at 1 so that the 0 below must have come from the call.
    uint64_t size = 1;
    EXPECT_TRUE(file.GetFileSize(size));
    EXPECT_EQ(0u, size);
}

TEST_F(Cmn_FSTest, SizesTimesAndAttributes)
{
    const Cmn_String path = Path("sized.txt");
    // The clock is read on both sides of the write, so the file's time must fall between the two
    // readings, give or take the tolerance below.
    const uint64_t before = Cmn_FS::GetTimeAsFileTime();
    MakeFile(path, "12345");
    const uint64_t after = Cmn_FS::GetTimeAsFileTime();

    uint64_t size = 0;
    EXPECT_TRUE(Cmn_FS::GetFileSize(path, size));
    EXPECT_EQ(5u, size);
    EXPECT_FALSE(Cmn_FS::GetFileSize(mFolder, size));
    // A refused path also clears the size, so the 5 from the file does not linger.
    EXPECT_EQ(0u, size);
    EXPECT_FALSE(Cmn_FS::GetFileSize("", size));
    EXPECT_FALSE(Cmn_FS::GetFileSize(nullptr, size));

    FileTime written = {};
    ASSERT_TRUE(Cmn_FS::GetLastModificationTime(path, written));
    // File systems keep coarser times than the clock; a second either way.
    const uint64_t time = Cmn_FS::ConvertFileTime(written);
    // File times count units of 100 ns, so 10000000 is one second.
    EXPECT_GE(time + 10000000, before);
    EXPECT_LE(time, after + 10000000);
    FileTime roundTrip = {};
    Cmn_FS::ConvertFileTime(time, roundTrip);
    EXPECT_EQ(written.mLowDateTime, roundTrip.mLowDateTime);
    EXPECT_EQ(written.mHighDateTime, roundTrip.mHighDateTime);
    EXPECT_FALSE(Cmn_FS::GetLastModificationTime("", written));
    EXPECT_FALSE(Cmn_FS::GetLastModificationTime(nullptr, written));

    // 1 January 2000, 12:00 UTC: some day of 1999 or 2000 in any time zone.
    Plt_SystemTime local = {};
    Cmn_FS::ConvertFileTime(FileTime{0x6E9F8000u, 0x01BF53EBu}, local);
    EXPECT_TRUE(local.wYear == 2000 || local.wYear == 1999);

    uint32_t attributes = 0;
    EXPECT_TRUE(Cmn_FS::GetInfos(mFolder, attributes, size, written));
    EXPECT_TRUE(Cmn_FS::IsFolder(attributes));
    EXPECT_FALSE(Cmn_FS::GetInfos(Path("missing"), attributes, size, written));
    // On failure the attributes get a marker value that both tests below must treat as neither
    // file nor folder, so a caller may ask them without checking the result first.
    EXPECT_EQ(cInvalidAttributes, attributes);
    EXPECT_FALSE(Cmn_FS::IsFile(attributes));
    EXPECT_FALSE(Cmn_FS::IsFolder(attributes));
    EXPECT_TRUE(Cmn_FS::IsFolder(mFolder));
    EXPECT_TRUE(Cmn_FS::IsFile(path.c_str()));
    EXPECT_TRUE(Cmn_FS::Exists(path));

    uint64_t free = 0;
    // None of these folders exist; the free space is still found for a path that is yet to be
    // made.
    EXPECT_TRUE(Cmn_FS::GetDiskFreeSpaceA(Path("not/yet/made.txt"), free));
    EXPECT_GT(free, 0u);
}

TEST_F(Cmn_FSTest, DeleteAndDeleteAll)
{
    // The goal is that the file is gone, so a missing one counts as deleted. A read-only file is
    // deleted as well, with no need to clear the attribute first.
    EXPECT_TRUE(Cmn_FS::Delete(Path("missing")));
    const Cmn_String readOnly = Path("read-only.txt");
    MakeFile(readOnly);
    ASSERT_TRUE(Cmn_FS::MakeReadOnly(readOnly, true));
    EXPECT_TRUE(Cmn_FS::Delete(readOnly));
    EXPECT_FALSE(Cmn_FS::Exists(readOnly));

    // An open file goes only when it is shared for deletion.
    const Cmn_String open = Path("open.txt");
    MakeFile(open);
    {
        Cmn_Handle file(open, cGenericRead, cShareRead | cShareWrite, cOpenExisting, 0);
        EXPECT_FALSE(Cmn_FS::Delete(open));
        EXPECT_EQ(cErrorSharingViolation, GetLastError());
        // Every open handle must share deletion. While the first one is open the delete fails;
        // once it is closed, this one alone lets the delete through although it is still open.
        Cmn_Handle deletable(open, cGenericRead, cShareRead | cShareWrite | cShareDelete,
                             cOpenExisting, 0);
        file.Close();
        EXPECT_TRUE(Cmn_FS::Delete(open));
    }
    EXPECT_FALSE(Cmn_FS::Exists(open));

    // Patterns match names without regard to case.
    MakeFile(Path("a.txt"));
    MakeFile(Path("B.TXT"));
    MakeFile(Path("c.dat"));
    EXPECT_TRUE(Cmn_FS::DeleteAll(Path("*.txt"), false));
    EXPECT_FALSE(Cmn_FS::Exists(Path("a.txt")));
    EXPECT_FALSE(Cmn_FS::Exists(Path("B.TXT")));
    EXPECT_TRUE(Cmn_FS::Exists(Path("c.dat")));
    // A pattern that matches nothing succeeds, as does one in a missing folder further down.
    EXPECT_TRUE(Cmn_FS::DeleteAll(Path("none?.*"), false));

    // One level of sub-folders: a sub-folder that holds a folder stays.
    ASSERT_TRUE(Cmn_FS::CreateFolder(Path("files/f.txt"), true));
    MakeFile(Path("files/f.txt"));
    ASSERT_TRUE(Cmn_FS::CreateFolder(Path("deep/inner/"), false));
    MakeFile(Path("deep/g.txt"));
    MakeFile(Path("deep/inner/h.txt"));
    // The files directly inside "deep" go, but "inner" is a level too far and keeps its parent
    // alive. The result is false because something was left behind, although everything else was
    // deleted.
    EXPECT_FALSE(Cmn_FS::DeleteAll(mFolder, true));
    EXPECT_FALSE(Cmn_FS::Exists(Path("files")));
    EXPECT_FALSE(Cmn_FS::Exists(Path("c.dat")));
    EXPECT_FALSE(Cmn_FS::Exists(Path("deep/g.txt")));
    EXPECT_TRUE(Cmn_FS::IsFolder(Path("deep/inner")));
    EXPECT_TRUE(Cmn_FS::DeleteAll(Path("nowhere/*"), true));
}

TEST_F(Cmn_FSTest, CreateFolderMakesParents)
{
    EXPECT_TRUE(Cmn_FS::CreateFolder(Path("a/b/c/file.txt"), true));
    EXPECT_TRUE(Cmn_FS::IsFolder(Path("a/b/c/")));
    EXPECT_FALSE(Cmn_FS::Exists(Path("a/b/c/file.txt")));
    EXPECT_TRUE(Cmn_FS::CreateFolder(Path("a/b/c/"), false)); // exists
    MakeFile(Path("a/file"));
    EXPECT_FALSE(Cmn_FS::CreateFolder(Path("a/file"), false)); // a file
    EXPECT_FALSE(Cmn_FS::CreateFolder(Path("a/file/sub"), false));
    // Once the file name is dropped, "/root-file.txt" leaves only the root and "name-only" leaves
    // nothing, so there is no folder to make and both are refused.
    EXPECT_FALSE(Cmn_FS::CreateFolder("/root-file.txt", true));
    EXPECT_FALSE(Cmn_FS::CreateFolder("name-only", true));
}

TEST(Cmn_FS, RootFolders)
{
    struct Case
    {
        const char* mPath;
        const char* mRoot;
    };
    // An absolute path gives "/", and a server path keeps server and share, so
    // "//server/share/dir/file" gives "//server/share/". A path without any slash comes back
    // unchanged.
    const Case cases[] = {
        {"/home/user/show.kro", "/"}, {"//server/share/dir/file", "//server/share/"},
        {"//server", "//"},           {"shows/live/a.kro", "shows/live/"},
        {"name.kro", "name.kro"},     {"ab", "ab"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.mRoot, Cmn_FS::GetRootFolder(c.mPath).c_str()) << c.mPath;
}

TEST(Cmn_FS, FileNames)
{
    struct Case
    {
        const char* mName;
        bool mValid;
    };
    // Device names are reserved in any case and with any extension, but only as the whole stem:
    // "nul.kro" is refused while "console" passes. The numbered ones run from 1 to 9, which lets
    // COM0 and LPT10 through. An empty name is accepted, a null one is not.
    const Case cases[] = {
        {"con", false},     {"CoN", false},     {"Com1.txt", false}, {"CLOCK$", false},
        {"nul.kro", false}, {"console", true},  {"LPT10", true},     {"aux1", true},
        {"COM0", true},     {"show.kro", true}, {"", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mValid, Cmn_FS::IsAValidFileName(c.mName)) << c.mName;
    EXPECT_FALSE(Cmn_FS::IsAValidFileName(nullptr));

    for (const char c : std::string("/\\?*:\"<>|"))
        EXPECT_TRUE(Cmn_FS::IsAnIllegalCharacter(static_cast<unsigned char>(c))) << c;
    for (const uint32_t c : {uint32_t('-'), uint32_t('.'), uint32_t('a'), 0u, 0x2215u})
        EXPECT_FALSE(Cmn_FS::IsAnIllegalCharacter(c)) << c;
    EXPECT_STREQ("a-b-x", Cmn_FS::ReplaceIllegalCharacters("a/b:x", '-').c_str());
    // A zero replacement character would cut the string short, so an underscore is used instead.
    // All nine illegal characters appear once, and the length does not change.
    EXPECT_STREQ("_a_b_c_d_e_f_g_h_",
                 Cmn_FS::ReplaceIllegalCharacters("/a\\b?c*d:e\"f<g>h|", '\0').c_str());
}

TEST(Cmn_FS, ErrorDescriptions)
{
    EXPECT_STREQ("No such file or directory", Cmn_FS::GetErrorDescription(ENOENT).c_str());
    // An unknown code gives an empty string, not a generic message, so callers can tell that there
    // is no description.
    EXPECT_TRUE(Cmn_FS::GetErrorDescription(99999).IsEmpty());
    SetLastError(EACCES);
    EXPECT_STREQ("Permission denied", Cmn_FS::GetLastErrorDescription().c_str());
}

TEST(Cmn_FolderFinder, FoldersOfTheProgramAndItsData)
{
    Cmn_String path;
    {
        // Before Init the paths are relative.
        Cmn_FolderFinder early;
        EXPECT_FALSE(early.FindFolder(path, eCmn_Folder_Log, false));
        EXPECT_STREQ("Logs/", path.c_str());
    }
    Cmn_FolderFinder finder;
    EXPECT_EQ(&finder, Cmn_FolderFinder::Get());

    ASSERT_TRUE(finder.Init(false, "Product"));
    // A second Init is refused and changes nothing: the paths below still contain "Product".
    EXPECT_FALSE(finder.Init(false, "Other"));
    EXPECT_STREQ("test_LSCmn", finder.GetModuleFileNameA().c_str());
    EXPECT_TRUE(finder.IsModulePresent("TEST_lscmn"));
    EXPECT_FALSE(finder.IsModulePresent("no such module"));

    const Cmn_String home = Cmn_FolderFinder::GetHomeFolder();
    EXPECT_STREQ((Kt::HomeFolder() + "/").c_str(), home.c_str());
    // The last argument asks for the folder to be made. That also creates its parent, which is why
    // the data folder is found next without asking. Temp is not made, so the result is false, but
    // its path is still given.
    EXPECT_TRUE(finder.FindFolder(path, eCmn_Folder_Log, true));
    EXPECT_EQ(home + "Product/Logs/", path);
    EXPECT_TRUE(Cmn_FS::IsFolder(path));
    EXPECT_TRUE(finder.FindFolder(path, eCmn_Folder_Data, false));
    EXPECT_EQ(home + "Product/", path);
    EXPECT_FALSE(finder.FindFolder(path, eCmn_Folder_Temp, false));
    EXPECT_EQ(home + "Product/Temp/", path);
    // The system's folders are below the home, made when first looked up.
    const struct
    {
        ECmn_Folder mFolder;
        const char* mPath;
    } systemFolders[] = {{eCmn_Folder_ProgramFiles, "ProgramFiles/"},
                         {eCmn_Folder_Windows, "Windows/"},
                         {eCmn_Folder_System, "Windows/System32/"},
                         {eCmn_Folder_Desktop, "Desktop/"}};
    for (const auto& folder : systemFolders)
    {
        EXPECT_TRUE(finder.FindFolder(path, folder.mFolder, false)) << folder.mPath;
        EXPECT_EQ(home + folder.mPath, path);
        EXPECT_TRUE(Cmn_FS::IsFolder(path)) << folder.mPath;
    }

    EXPECT_TRUE(finder.FindFolder(path, eCmn_Folder_Bin, false));
    EXPECT_EQ(finder.GetHalvFolderPath() + "tests/", path);
}

TEST(Cmn_FolderFinder, TheLastFinderIsInstalled)
{
    {
        Cmn_FolderFinder finder;
        EXPECT_EQ(&finder, Cmn_FolderFinder::sFolderFinder);
    }
    EXPECT_EQ(nullptr, Cmn_FolderFinder::sFolderFinder);
    // With no finder installed, Get makes one on the heap and installs it, without Init, so its
    // module name is empty. It is deleted here so that it does not stay installed for later tests.
    Cmn_FolderFinder* made = Cmn_FolderFinder::Get();
    EXPECT_EQ(made, Cmn_FolderFinder::sFolderFinder);
    EXPECT_TRUE(made->GetModuleFileNameA().IsEmpty());
    delete made;
}

// The folders, the logs and the registry all live below one home, found in one place.
TEST(Cmn_FolderFinder, HomeFolderFallsBackFromTheConsoleHomeToTheUsersDataFolder)
{
    struct Case
    {
        const char* mKestroHome;
        const char* mDataHome;
        const char* mExpected;
    };
    // The first variable wins when it has text, and an empty value counts as not set.
    // "/srv/console" is used as it stands, with a slash added, while the data folder gets a
    // subfolder of the program's own. With neither set, the data folder is taken as ".local/share"
    // below HOME.
    const Case cases[] = {
        {"/srv/console", "/data", "/srv/console/"},
        {"", "/data", "/data/kestro/"},
        {nullptr, "/data", "/data/kestro/"},
        {nullptr, nullptr, "/home/tester/.local/share/kestro/"},
    };
    Kt::ScopedEnv user("HOME", "/home/tester");
    for (const Case& c : cases)
    {
        // Set inside the loop, so each pass restores the environment before the next case.
        Kt::ScopedEnv home("KESTRO_HOME", c.mKestroHome);
        Kt::ScopedEnv data("XDG_DATA_HOME", c.mDataHome);
        EXPECT_STREQ(Cmn_FolderFinder::GetHomeFolder().c_str(), c.mExpected);
        // The registry must resolve the same home by the same rules, or settings and folders would
        // part ways.
        EXPECT_EQ(Plt_Registry::DatabasePath(), std::string(c.mExpected) + "Config/registry.db");
    }
}
