#include "Shared/LS_FolderFinder.h"

#include "LSCmn/Cmn_FS.h"
#include "Platform/Plt_File.h"
#include "Shared/LS_TestSupport.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Shared/Kt_DriveTable.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace
{
class LS_FolderFinderTest : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        mInstalled = Cmn_FolderFinder::sFolderFinder;
    }
    void TearDown() override
    {
        mFinder.reset();
        Cmn_FolderFinder::sFolderFinder = mInstalled;
        LS_TestSupport::SetInstallation(false, true);
        KtLog::ReportTest<>::TearDown();
    }

    // A new finder, initialised on the console's machine or on a PC.
    LS_FolderFinder& MakeFinder(bool inEmbedded)
    {
        LS_TestSupport::SetInstallation(inEmbedded, !inEmbedded);
        mFinder.reset(); // its destructor withdraws it before the next one installs itself
        mFinder = std::make_unique<LS_FolderFinder>();
        mFinder->Init();
        return *mFinder;
    }
    std::string Path(ECmn_Folder inFolder)
    {
        Cmn_String path;
        mFinder->FindFolder(path, inFolder, false);
        return path.c_str();
    }

    Kt_DriveTable mDrives;
    std::unique_ptr<LS_FolderFinder> mFinder;
    Cmn_FolderFinder* mInstalled = nullptr;
};
} // namespace

TEST(LS_FolderFinder, TheLibrarysFinderIsInstalledAtLoad)
{
    Kt::Child peer(Kt::BinFolder() + "/kt_startel_peer", {"finder"});
    std::string installed;
    EXPECT_TRUE(peer.ReadLine(installed));
    EXPECT_EQ(peer.Wait(), 0);
    EXPECT_EQ(installed, "1");
}

TEST(LS_FolderFinder, ATraceWhileTheFoldersAreSetUpGoesToTheHomesLog)
{
    // With a damaged registry, asking whether this is the console's machine traces from inside
    // Init, before the data folder is known.
    const std::string home = Kt::HomeFolder() + "/damaged";
    fs::create_directories(home + "/Config");
    std::ofstream(home + "/Config/registry.db", std::ios::binary) << std::string(4096, 'Z');
    setenv("KESTRO_HOME", home.c_str(), 1);
    Kt::Child peer(Kt::BinFolder() + "/kt_startel_peer", {});
    setenv("KESTRO_HOME", Kt::HomeFolder().c_str(), 1);
    // The trace is echoed before the answers.
    std::string line, logPath;
    while (peer.ReadLine(line) && line.rfind("embedded", 0) != 0)
    {
    }
    EXPECT_TRUE(peer.ReadLine(logPath));
    EXPECT_EQ(peer.Wait(), 0);
    EXPECT_EQ(logPath.rfind(home + "/Logs/", 0), 0u) << logPath;
}

// The console's shows and run logs are nobody else's to read: a program makes its home and every
// folder inside it for its user alone, and narrows a home that an earlier version left open.
TEST(LS_FolderFinder, TheConsoleHomeIsPrivateToItsUser)
{
    const std::string fresh = Kt::HomeFolder() + "/private-fresh";
    const std::string open = Kt::HomeFolder() + "/private-open";
    fs::create_directories(open + "/Logs");
    fs::permissions(open, fs::perms(0755));
    std::ofstream(open + "/Logs/old.log") << "an old run";
    for (const std::string& home : {fresh, open})
    {
        SCOPED_TRACE(home);
        setenv("KESTRO_HOME", home.c_str(), 1);
        Kt::Child peer(Kt::BinFolder() + "/kt_startel_peer", {});
        setenv("KESTRO_HOME", Kt::HomeFolder().c_str(), 1);
        std::string line;
        while (peer.ReadLine(line))
        {
        }
        EXPECT_EQ(peer.Wait(), 0);
        EXPECT_EQ(fs::status(home).permissions(), fs::perms(0700));
    }
    // Every folder that the program made.
    int folders = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fresh))
    {
        if (!entry.is_directory())
            continue;
        ++folders;
        EXPECT_EQ(entry.status().permissions(), fs::perms(0700)) << entry.path();
    }
    EXPECT_GT(folders, 0);
    // A folder made outside the home is as open as the user's mask makes it.
    const std::string outside = Kt::HomeFolder() + "-outside";
    const mode_t mask = umask(022);
    ASSERT_TRUE(Plt_File::CreateFolder(outside.c_str()));
    umask(mask);
    EXPECT_EQ(fs::status(outside).permissions(), fs::perms(0755));
    fs::remove(outside);
}

TEST_F(LS_FolderFinderTest, ProductFoldersOfAPC)
{
    LS_FolderFinder& finder = MakeFinder(false);
    EXPECT_TRUE(finder.FoundUserDataPartition());
    const std::string data = Path(eCmn_Folder_Data);
    EXPECT_EQ(data, Kt::HomeFolder() + "/Kestro/");
    const std::string root = finder.GetHalvFolderPath().c_str();

    struct Case
    {
        ELS_Folder mFolder;
        std::string mExpected;
    };
    const Case cases[] = {
        {eLS_Folder_UserData, data + "User Data/"},
        {eLS_Folder_AutoSave, data + "Auto Save Data/"},
        {eLS_Folder_History, data + "History/"},
        {eLS_Folder_PlugInInstallers, data + "Plug-In Installers/"},
        {eLS_Folder_OptionalInstallers, data + "Optional Installers/"},
        {eLS_Folder_Images, data + "Images/"},
        {eLS_Folder_Shows, data + "User Data/Shows/"},
        {eLS_Folder_RouteMaps, data + "User Data/Route Maps/"},
        {eLS_Folder_EffectPresets, data + "User Data/Effect Presets/"},
        {eLS_Folder_HistoryMostRecentChanges, data + "History/Most Recent Changes/"},
        {eLS_Folder_HistoryPreviousDays, data + "History/Previous Days/"},
        {eLS_Folder_HistoryPreserved, data + "History/Preserved Shows/"},
        {eLS_Folder_PI_Icons, root + "Plug-In Icons/"},
        {eLS_Folder_Scripts, root + "Scripts/"},
        {eLS_Folder_DevScripts, root + "../../Scripts/"},
        {eLS_Folder_RUXPlugIns, root + "RUX/Plug-Ins/"},
        // The programs lie on no drive: the system drive's root.
        {eLS_Folder_TDMPlugIns, mDrives.Root('C') + "TDM Plug-Ins/"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mFolder);
        Cmn_String path;
        const bool inHome = c.mExpected.rfind(data, 0) == 0;
        // Only the data folders are created here: the others lie in the build tree, where a
        // test of the programs may have made one already (the plug-ins pane makes the plug-in
        // folder beside the programs); none of them is made by this finder.
        const bool there = !inHome && fs::is_directory(c.mExpected);
        EXPECT_EQ(finder.FindFolder(path, c.mFolder, inHome), inHome || there);
        EXPECT_EQ(path.c_str(), c.mExpected);
        EXPECT_EQ(fs::is_directory(c.mExpected), inHome || there);
    }

    // The consoles' folder exists only on a given partition: no path, however often asked.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        Cmn_String path("stale");
        EXPECT_FALSE(finder.FindFolder(path, eLS_Folder_Consoles, true));
        EXPECT_TRUE(path.IsEmpty());
    }
}

TEST_F(LS_FolderFinderTest, AMissingFolderKeepsItsCachedPath)
{
    LS_FolderFinder& finder = MakeFinder(false);
    Cmn_String path;
    ASSERT_TRUE(finder.FindFolder(path, eLS_Folder_Images, true));
    fs::remove(path.c_str());
    Cmn_String again;
    EXPECT_FALSE(finder.FindFolder(again, eLS_Folder_Images, false));
    EXPECT_EQ(again, path);
    EXPECT_TRUE(finder.FindFolder(again, eLS_Folder_Images, true));
}

TEST_F(LS_FolderFinderTest, TheConsolesMachineFindsItsUserDataVolume)
{
    struct Drive
    {
        char mLetter;
        const char* mLabel;
        EPlt_DriveType mType;
        bool mReadOnly;
        bool mReadable;
    };
    struct Case
    {
        const char* mName;
        std::vector<Drive> mDrives;
        char mExpected; // the drive holding the data folder
        bool mFound;
    };
    const EPlt_DriveType cFixed = ePlt_DriveType_Fixed, cRemovable = ePlt_DriveType_Removable;
    const Case cases[] = {
        {"label in lower case",
         {{'D', "Data", cFixed, false, true}, {'E', "user data", cFixed, false, true}},
         'E',
         true},
        {"read-only volume passed over",
         {{'E', "User Data", cFixed, true, true}, {'F', "USER DATA", cFixed, false, true}},
         'F',
         true},
        {"removable and unreadable volumes passed over",
         {{'D', "User Data", cRemovable, false, true}, {'E', "User Data", cFixed, false, false}},
         'C',
         false},
        {"none", {{'E', "User Data", cFixed, true, true}}, 'C', false},
        {"the system drive is never the user-data volume", {}, 'C', false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Kt_DriveTable drives;
        for (const Drive& drive : c.mDrives)
            drives.Add(drive.mLetter, drive.mLabel, drive.mType, drive.mReadOnly, drive.mReadable);
        LS_FolderFinder& finder = MakeFinder(true);
        EXPECT_EQ(finder.FoundUserDataPartition(), c.mFound);
        const std::string expected = drives.Root(c.mExpected) + "Kestro/";
        EXPECT_EQ(Path(eCmn_Folder_Data), expected);
        EXPECT_TRUE(fs::is_directory(expected));
        Cmn_String shows;
        EXPECT_TRUE(finder.FindFolder(shows, eLS_Folder_Shows, true));
        EXPECT_EQ(shows.c_str(), expected + "User Data/Shows/");
    }
}

TEST_F(LS_FolderFinderTest, TheConsolesMachineKeepsPlugInsInItsSystemFolders)
{
    // The programs' folder on drive D: the TDM plug-ins lie in D's root.
    const std::string root = MakeFinder(true).GetHalvFolderPath().c_str();
    const std::string above = fs::path(root).parent_path().parent_path().string() + "/";
    mDrives.AddAt('D', above, "Build");
    // D is the build's own folder: the product folder that the finder makes there goes again.
    const fs::path made = above + "Kestro";
    std::shared_ptr<void> removeMade(nullptr,
                                     [&, existed = fs::exists(made)](void*)
                                     {
                                         std::error_code ignored;
                                         if (!existed)
                                             fs::remove_all(made, ignored);
                                     });
    MakeFinder(true);
    Cmn_String path;
    mFinder->FindFolder(path, eLS_Folder_TDMPlugIns, false);
    EXPECT_EQ(path.c_str(), above + "TDM Plug-Ins/");
    mFinder->FindFolder(path, eLS_Folder_RUXPlugIns, false);
    EXPECT_EQ(path.c_str(), Path(eCmn_Folder_ProgramFiles) + "Common Files/Halvorn/RUX/Plug-Ins/");
}

TEST_F(LS_FolderFinderTest, SearchingForAUserDataVolume)
{
    Plt_ScriptedMessageBox& box = mBox;

    // Off the console's machine it is refused.
    EXPECT_FALSE(MakeFinder(false).SearchForUserDataPartition());
    EXPECT_THAT(mMark.Since(), HasSubstr("LS_Startel::IsXPEmbedded()"));

    // Only the system drive and a read-only D: nothing usable.
    mDrives.Add('D', "Backup", ePlt_DriveType_Fixed, true);
    LS_FolderFinder& finder = MakeFinder(true);
    EXPECT_FALSE(finder.SearchForUserDataPartition());
    ASSERT_EQ(box.GetShown().size(), 1u);
    EXPECT_EQ(box.GetShown()[0].mCaption, "User Data Partition Not Found");
    EXPECT_EQ(box.GetShown()[0].mLabels, std::vector<std::string>{"OK"});
    EXPECT_THAT(mMark.Since(),
                HasSubstr("Found no partition that could be used as a User Data partition..."));
    EXPECT_TRUE(mDrives.mLabelsSet.empty());

    // A removable E and a fixed F: F is labelled, the running finder keeps its data folder.
    mDrives.Add('E', "Stick", ePlt_DriveType_Removable);
    const std::string f = mDrives.Add('F', "Music");
    const std::string data = Path(eCmn_Folder_Data);
    EXPECT_TRUE(finder.SearchForUserDataPartition());
    ASSERT_EQ(mDrives.mLabelsSet.size(), 1u);
    EXPECT_EQ(mDrives.mLabelsSet[0], std::make_pair('F', std::string("User Data")));
    ASSERT_EQ(box.GetShown().size(), 2u);
    EXPECT_EQ(box.GetShown()[1].mCaption, "User Data Partition Changed");
    EXPECT_EQ(box.GetShown()[1].mText,
              "The 'User Data' partition could not be found.\nWe will now use the " + f +
                  " drive to store the user data and rename it 'User Data'.");
    EXPECT_THAT(mMark.Since(), HasSubstr("Will use the drive '" + f + "' as User Data partition."));
    EXPECT_EQ(Path(eCmn_Folder_Data), data);
    EXPECT_FALSE(finder.FoundUserDataPartition());
    // The next start finds it.
    EXPECT_TRUE(MakeFinder(true).FoundUserDataPartition());
    EXPECT_EQ(Path(eCmn_Folder_Data), f + "Kestro/");

    // A volume that refuses its new label is reported; the search still succeeds.
    mDrives.mRefusesLabels = true;
    EXPECT_TRUE(MakeFinder(true).SearchForUserDataPartition());
    EXPECT_THAT(mMark.Since(), HasSubstr("::SetVolumeLabel(volume, USER_DATA_DISK_NAME)"));
}

TEST_F(LS_FolderFinderTest, FoldersOnAGivenPartition)
{
    LS_FolderFinder& finder = MakeFinder(false);
    const std::string partition = mDrives.Add('G', "Other");
    struct Case
    {
        ELS_Folder mFolder;
        const char* mExpected; // below the partition; null: not a folder of a partition
    };
    const Case cases[] = {
        {eLS_Folder_UserData, "Kestro/User Data/"},
        {eLS_Folder_AutoSave, "Kestro/Auto Save Data/"},
        {eLS_Folder_History, "Kestro/History/"},
        {eLS_Folder_Consoles, "Kestro/Consoles/"},
        {eLS_Folder_Shows, "Kestro/User Data/Shows/"},
        {eLS_Folder_RouteMaps, "Kestro/User Data/Route Maps/"},
        {eLS_Folder_EffectPresets, "Kestro/User Data/Effect Presets/"},
        {eLS_Folder_HistoryMostRecentChanges, "Kestro/History/Most Recent Changes/"},
        {eLS_Folder_HistoryPreviousDays, "Kestro/History/Previous Days/"},
        {eLS_Folder_HistoryPreserved, "Kestro/History/Preserved Shows/"},
        {eLS_Folder_TDMPlugIns, "TDM Plug-Ins/"},
        {eLS_Folder_Images, nullptr},
        {eLS_Folder_Scripts, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mFolder);
        KtLog::Mark mark;
        Cmn_String path;
        if (!c.mExpected)
        {
            EXPECT_FALSE(finder.FindFolder(path, c.mFolder, partition.c_str(), true));
            EXPECT_THAT(mark.Since(), HasSubstr("Failed Verify"));
            continue;
        }
        const std::string expected = partition + c.mExpected;
        EXPECT_FALSE(finder.FindFolder(path, c.mFolder, partition.c_str(), false));
        EXPECT_EQ(path.c_str(), expected);
        EXPECT_TRUE(finder.FindFolder(path, c.mFolder, partition.c_str(), true));
        EXPECT_TRUE(fs::is_directory(expected));
        EXPECT_EQ(mark.Since(), "");
    }
    Cmn_String path;
    EXPECT_FALSE(finder.FindFolder(path, eLS_Folder_Shows, nullptr, true));
    EXPECT_THAT(mMark.Since(), HasSubstr("inPartition != 0"));
}

TEST_F(LS_FolderFinderTest, FoldersOfOneConsole)
{
    LS_FolderFinder& finder = MakeFinder(false);
    const std::string partition = mDrives.Add('G', "Other");
    const std::string tolva = partition + "Kestro/Consoles/Tolva/";
    Cmn_String path;

    EXPECT_FALSE(finder.FindFolder(path, eLS_Folder_Consoles, partition.c_str(), nullptr, false));
    EXPECT_TRUE(finder.FindFolder(path, eLS_Folder_Consoles, partition.c_str(), nullptr, true));
    EXPECT_EQ(path.c_str(), tolva);
    EXPECT_TRUE(finder.FindFolder(path, eLS_Folder_RouteMaps, partition.c_str(), "FOH", true));
    EXPECT_EQ(path.c_str(), partition + "Kestro/Consoles/FOH/Route Maps/");
    EXPECT_TRUE(fs::is_directory(path.c_str()));

    // Not a folder of a console: reported after the console's folder was made.
    EXPECT_FALSE(finder.FindFolder(path, eLS_Folder_Images, partition.c_str(), "Monitor", true));
    EXPECT_THAT(mMark.Since(), HasSubstr("false"));
    EXPECT_TRUE(fs::is_directory(partition + "Kestro/Consoles/Monitor"));
    EXPECT_FALSE(finder.FindFolder(path, eLS_Folder_Shows, nullptr, nullptr, true));
    EXPECT_THAT(mMark.Since(), HasSubstr("inPartition != 0"));
}
