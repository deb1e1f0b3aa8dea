// The console's typed collections find their folders on the console's disk or inside a console
// folder of a volume, open one sub-folder filtered to their kind's files, and back the user data
// up to a volume and bring it back.
#include "Filing/Cmn_CopyHandler.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_PresetCollections.h"
#include "tests/Filing/Kt_CopyTree.h"
#include "tests/Filing/Kt_FilingObserver.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Shared/Kt_ConsoleFiles.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

namespace
{
// Gives each test a fresh volume and a copy handler. The console's own folders lie in the home
// that the tests of one process share, so a test that depends on what is in them empties them
// before or after its work.
class LS_CollectionTest : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        gLSFolderFinder.Init();
        // The list of reports lives outside the fixture, so entries of an earlier test would
        // otherwise be counted in this one.
        Kt::CopyReports().clear();
    }
    // Runs a copy that the handler took on to its end.
    ECopyProgress Finish(ECopyProgress inResult)
    {
        // A result other than "in progress" is passed on unchanged, so a copy that fails at once
        // shows as that failure.
        return inResult == eCopyProgress_InProgress ? mHandler.RunToCompletion() : inResult;
    }
    // Without inConsoles the folder is on the console's own disk; with it, inIndex picks one of
    // the listed consoles, and the default -1 picks none.
    Kt::Owned<> Create(ELS_CollectionType inType, LS_Collection* inConsoles = nullptr,
                       int32_t inIndex = -1)
    {
        return Kt::Owned<>(LS_Collection::Create(inType, inConsoles, inIndex, nullptr, 0, 0));
    }
    // A volume with console folders, listed.
    Kt::Owned<> Consoles(const std::vector<std::string>& inNames)
    {
        // The folders are made before the scan below, so they are listed; a console added later
        // needs another scan before it has an index.
        for (const std::string& name : inNames)
            fs::create_directories(mVolume->GetFullPath().c_str() + ("Kestro/Consoles/" + name));
        Kt::Owned<> consoles(LS_Collection::CreateConsoleCollection(mVolume.get()));
        // A null collection is handed back as it is, for the test's own ASSERT to report.
        if (consoles)
            consoles->ScanWithCallback(&Kt::AdoptObject, 0);
        return consoles;
    }
    std::string Root() const { return mVolume->GetFullPath().c_str(); }

    // The tests pass this handler to no copy call, yet Finish runs the copies through it; as a
    // member it exists before a test starts one.
    Cmn_CopyHandler mHandler;
    Kt::Owned<FL_Partition> mVolume = Kt::MakeVolume("stick", "STICK");
};

// Goes through the kinds that have a folder of their own, then those outside the accepted range,
// and last the one kind that may not be combined with a console collection.
TEST_F(LS_CollectionTest, CreateMakesEachKindOnTheConsolesDiskAndRefusesTheOthers)
{
    const std::string data = Kt::OwnFolder(eLS_Folder_UserData);
    const struct
    {
        ELS_CollectionType mType;
        std::string mFolder;
    } cases[] = {
        {eLS_CollectionType_Show, data + "Shows/"},
        {eLS_CollectionType_History, Kt::OwnFolder(eLS_Folder_History)},
        {eLS_CollectionType_EffectPreset, data + "Effect Presets/"},
        {eLS_CollectionType_ScopeSet, data + "Effect Presets/"},
        {eLS_CollectionType_InputChannelPreset, data + "Effect Presets/"},
        {eLS_CollectionType_RouteMap, data + "Route Maps/"},
    };
    for (const auto& c : cases)
    {
        // Removed first, so that the folder found below can only come from Create. The three
        // preset kinds share one folder, which is therefore made anew for each of them.
        fs::remove_all(c.mFolder);
        Kt::Owned<> collection = Create(c.mType);
        ASSERT_TRUE(collection) << c.mType;
        EXPECT_EQ(collection->GetCollectionType(), c.mType);
        EXPECT_STREQ(collection->GetFullPath().c_str(), c.mFolder.c_str()) << c.mType;
        EXPECT_TRUE(fs::is_directory(c.mFolder)) << "made when missing: " << c.mType;
        EXPECT_EQ(collection->GetPartition(), nullptr);
        EXPECT_EQ(collection->mItems.size() + collection->mCollections.size(), 0u) << "not scanned";
    }
    // The preset kinds are their own classes.
    EXPECT_NE(
        dynamic_cast<LS_EffectPresetCollection*>(Create(eLS_CollectionType_EffectPreset).get()),
        nullptr);
    // The temporary owner lives until the end of the full expression, so the pointer taken from it
    // is still valid during the cast.
    EXPECT_NE(dynamic_cast<LS_ScopeSetCollection*>(Create(eLS_CollectionType_ScopeSet).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<LS_InputChannelCollection*>(
                  Create(eLS_CollectionType_InputChannelPreset).get()),
              nullptr);

    // Console is itself the upper bound that the check excludes, and -1 falls below the lower one,
    // so both halves of the condition are tried.
    for (const ELS_CollectionType refused :
         {eLS_CollectionType_Console, eLS_CollectionType_Plugin, eLS_CollectionType_PluginInstaller,
          eLS_CollectionType_InstalledPluginInstaller, ELS_CollectionType(-1)})
    {
        // A new mark for each kind, so that the report of one cannot satisfy the check of the
        // next.
        KtLog::Mark mark;
        EXPECT_FALSE(Create(refused)) << refused;
        EXPECT_THAT(mark.Since(), HasSubstr("inCollectionType >= eLS_CollectionType_Show && "
                                            "inCollectionType < eLS_CollectionType_Console"));
    }
    // Scripts are the console's own only.
    Kt::Owned<> consoles = Consoles({});
    ASSERT_TRUE(consoles);
    KtLog::Mark mark;
    // The Script kind passes the range check above; here it is the console collection that gets it
    // refused, with a report of its own.
    EXPECT_FALSE(Create(eLS_CollectionType_Script, consoles.get()));
    EXPECT_THAT(mark.Since(), HasSubstr("inConsoleCollection == 0"));
}

// Follows one volume from no consoles to two and checks how an index becomes a folder: 1 leads to
// "Monitors", 0 to "FOH", and an index outside the listing to "Tolva".
TEST_F(LS_CollectionTest, OnAVolumeTheKindsLieInTheChosenConsolesFolder)
{
    // A volume that never held a console gets the product and consoles folders.
    Kt::Owned<> empty = Consoles({});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetCollectionType(), eLS_CollectionType_Console);
    EXPECT_STREQ(empty->GetFullPath().c_str(), (Root() + "Kestro/Consoles/").c_str());
    EXPECT_TRUE(Kt::Listed(*empty).empty());
    // Its own copy of the volume: root and label, no identity.
    ASSERT_NE(empty->GetPartition(), nullptr);
    EXPECT_NE(empty->GetPartition(), mVolume.get());
    EXPECT_STREQ(empty->GetPartition()->GetFullPath().c_str(), Root().c_str());
    EXPECT_STREQ(empty->GetPartition()->GetName().c_str(), "STICK");
    // MakeVolume gave mVolume an identity, so an empty one here shows that it was not carried
    // over.
    EXPECT_TRUE(empty->GetPartition()->GetPartitionId().IsEmpty());
    empty.reset();

    Kt::Owned<> consoles = Consoles({"FOH", "Monitors"});
    // The indexes used below rest on this order: FOH is 0 and Monitors is 1.
    ASSERT_EQ(Kt::Listed(*consoles), (std::vector<std::string>{"FOH/", "Monitors/"}));
    const std::string consolesFolder = Root() + "Kestro/Consoles/";
    Kt::Owned<> shows = Create(eLS_CollectionType_Show, consoles.get(), 1);
    ASSERT_TRUE(shows);
    EXPECT_STREQ(shows->GetFullPath().c_str(), (consolesFolder + "Monitors/Shows/").c_str());
    EXPECT_STREQ(shows->GetPartition()->GetFullPath().c_str(), Root().c_str());
    Kt::Owned<> maps = Create(eLS_CollectionType_RouteMap, consoles.get(), 0);
    ASSERT_TRUE(maps);
    EXPECT_STREQ(maps->GetFullPath().c_str(), (consolesFolder + "FOH/Route Maps/").c_str());
    // An index without a console: the default console's folder.
    for (const int32_t index : {-1, 2})
    {
        // Both indexes lie outside 0 to 1. The listing is not scanned again between the passes, so
        // 2 stays past its end even if the first pass has made the default folder.
        Kt::Owned<> presets = Create(eLS_CollectionType_ScopeSet, consoles.get(), index);
        ASSERT_TRUE(presets) << index;
        EXPECT_STREQ(presets->GetFullPath().c_str(),
                     (consolesFolder + "Tolva/Effect Presets/").c_str());
    }
    // A console folder holds no history.
    EXPECT_FALSE(Create(eLS_CollectionType_History, consoles.get(), 0));

    KtLog::Mark mark;
    EXPECT_FALSE(LS_Collection::CreateConsoleCollection(nullptr));
    EXPECT_THAT(mark.Since(), HasSubstr("inPartition != 0"));
}

// Takes one collection of each kind through the life of its open sub-folder: opened empty, scanned
// by the caller, kept when selected again, replaced by another, and released.
TEST_F(LS_CollectionTest, TheOpenSubFolderListsOnlyTheKindsFilesAndStaysWhileSelected)
{
    // Each kind gets the same three files, so the difference between the lists comes from the
    // filter alone. Shows and history both take the .kro file, and no kind here takes notes.txt.
    const struct
    {
        ELS_CollectionType mType;
        std::vector<std::string> mListed;
    } cases[] = {
        {eLS_CollectionType_Show, {"Act 1.kro"}},
        {eLS_CollectionType_History, {"Act 1.kro"}},
        {eLS_CollectionType_RouteMap, {"Stage.RMP"}},
    };
    for (const auto& c : cases)
    {
        Kt::Owned<> collection = Create(c.mType);
        ASSERT_TRUE(collection);
        const std::string tour = collection->GetFullPath().c_str() + std::string("Tour/");
        for (const char* name : {"Act 1.kro", "Stage.RMP", "notes.txt"})
            Kt::WriteFile(tour + name, "x");
        // A second folder is needed for the replacement below. "Other" is listed before "Tour",
        // which makes them index 0 and index 1.
        fs::create_directories(collection->GetFullPath().c_str() + std::string("Other"));
        collection->ScanWithCallback(&Kt::AdoptObject, 0);
        // Stops here if anything else lies in the folder, since the fixed indexes below would then
        // mean other folders.
        ASSERT_EQ(collection->mCollections.size(), 2u);

        FL_Collection* open = collection->SelectSubCollection(1);
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(collection->GetSubCollection(), open);
        EXPECT_STREQ(open->GetFullPath().c_str(), tour.c_str());
        EXPECT_TRUE(Kt::Listed(*open).empty()) << "the caller scans";
        open->ScanWithCallback(&Kt::AdoptObject, 0);
        EXPECT_EQ(Kt::Listed(*open), c.mListed) << c.mType;
        // The same folder again: the same collection with its objects.
        FL_Item* item = open->GetItem(0);
        EXPECT_EQ(collection->SelectSubCollection(1), open);
        // The same item pointer shows that the second selection neither reopened nor emptied the
        // collection; the scan done above still holds.
        EXPECT_EQ(open->GetItem(0), item);
        // Another folder replaces it; an index past the end releases it.
        FL_Collection* other = collection->SelectSubCollection(0);
        ASSERT_NE(other, nullptr);
        EXPECT_STREQ(other->GetName().c_str(), "Other");
        // With two folders, 2 is the first index past the end. The selection is gone afterwards,
        // not left on the last folder.
        EXPECT_EQ(collection->SelectSubCollection(2), nullptr);
        EXPECT_EQ(collection->GetSubCollection(), nullptr);
        EXPECT_EQ(collection->SelectSubCollection(-1), nullptr);
        // Leaves the kind's folder empty for the tests after this one, which share the home and
        // also count on fixed indexes.
        fs::remove_all(collection->GetFullPath().c_str());
    }
}

// The scripts lie beside the programs: run by the test below from a folder of its own home.
TEST_F(LS_CollectionTest, DISABLED_ScriptsBesideTheProgramListAllFilesOfAFolder)
{
    const std::string folder = Kt::OwnFolder(eLS_Folder_Scripts);
    // Deletes the Scripts folder beside whichever program runs this test, which is why it stays
    // disabled except in the copy started by the next test.
    fs::remove_all(folder);
    Kt::Owned<> scripts = Create(eLS_CollectionType_Script);
    ASSERT_TRUE(scripts);
    EXPECT_STREQ(scripts->GetFullPath().c_str(), folder.c_str());
    EXPECT_TRUE(fs::is_directory(folder)) << "made when missing";
    Kt::WriteFile(folder + "Suite/a.txt", "x");
    Kt::WriteFile(folder + "Suite/b.js", "x");
    scripts->ScanWithCallback(&Kt::AdoptObject, 0);
    // No suffix: all files, after the report.
    KtLog::Mark mark;
    // The mark is set after the scan, so the report checked below comes from this selection. The
    // folder is opened in spite of the report.
    FL_Collection* open = scripts->SelectSubCollection(0);
    ASSERT_NE(open, nullptr);
    EXPECT_THAT(mark.Since(), HasSubstr("Failed Verify"));
    open->ScanWithCallback(&Kt::AdoptObject, 0);
    EXPECT_EQ(Kt::Listed(*open), (std::vector<std::string>{"a.txt", "b.js"}));
}

// Starts this same program from a folder of the home and lets it run the disabled test above. With
// the program in "install/tests/", the scripts are expected one level up, in "install/Scripts/".
TEST_F(LS_CollectionTest, ScriptsLieBesideTheProgramsAndListAllFiles)
{
    // This test program under another installation folder, in the test's home.
    const std::string installed = Kt::HomeFolder() + "/install/tests/";
    fs::create_directories(installed);
    // A hard link keeps its own path when the program looks itself up, while a symbolic link would
    // resolve to the program it points to. Both paths must be on one file system, or the call
    // throws.
    fs::create_hard_link(fs::read_symlink("/proc/self/exe"), installed + "test_LS_Collections");
    std::string output;
    // The name starts with DISABLED_, so the filter alone would not run the test; the first option
    // is needed as well.
    EXPECT_EQ(
        Kt::RunProgram(installed + "test_LS_Collections",
                       {"--gtest_also_run_disabled_tests",
                        "--gtest_filter=*DISABLED_ScriptsBesideTheProgramListAllFilesOfAFolder"},
                       &output),
        0)
        << output;
    // The file written by the child proves that it worked in the installation folder of the copy.
    EXPECT_TRUE(fs::exists(Kt::HomeFolder() + "/install/Scripts/Suite/b.js"));
    // GoogleTest also exits with 0 when a filter matches nothing, so the output must show that one
    // test ran.
    EXPECT_THAT(output, HasSubstr("1 test"));
}

// StopLiveUpdate answers true when both the collection and its open sub-folder were updating. The
// three stops cover the outer one alone (false), both (true) and neither (false).
TEST_F(LS_CollectionTest, LiveUpdateStartsAndStopsWithTheOpenSubFolder)
{
    // Declared before the collection, so it is destroyed after it.
    Cmn_EventManager manager;
    Kt::Owned<> shows = Create(eLS_CollectionType_Show);
    fs::create_directories(shows->GetFullPath().c_str() + std::string("Tour"));
    shows->StartLiveUpdateWithCallback(&Kt::AdoptObject, 0);
    // No scan is called for: starting the live update has already listed "Tour", or index 0 would
    // give null. The sub-folder opened now does not join the update that is running.
    FL_Collection* open = shows->SelectSubCollection(0);
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->IsLiveUpdating());
    // Its own monitor ran, the open sub-folder's did not.
    EXPECT_FALSE(shows->StopLiveUpdate());
    EXPECT_FALSE(shows->IsLiveUpdating());
    // Started again with the sub-folder open, the update now covers both.
    EXPECT_TRUE(shows->StartLiveUpdate());
    EXPECT_TRUE(open->IsLiveUpdating());
    EXPECT_TRUE(shows->StopLiveUpdate());
    EXPECT_FALSE(open->IsLiveUpdating());
    EXPECT_FALSE(shows->IsLiveUpdating());
    EXPECT_FALSE(shows->StopLiveUpdate());
}

// Each step builds on the files of the one before: two backups into FOH, one into the default
// folder, two restores, then a sync. Changing the order changes what the later checks find.
TEST_F(LS_CollectionTest, BackupAndRestoreCopyTheUserDataOrOnlyItsSettings)
{
    const std::string data = Kt::OwnFolder(eLS_Folder_UserData);
    Kt::WriteFile(data + "Console Settings.kro", "settings");
    Kt::WriteFile(data + "Shows/Act 1.kro", "act 1");
    Kt::Owned<> consoles = Consoles({});
    const std::string foh = Root() + "Kestro/Consoles/FOH/";

    // The settings alone.
    EXPECT_EQ(
        Finish(LS_Collection::BackupConsole(consoles.get(), "FOH", true, Kt::CollectCopyReport)),
        eCopyProgress_Complete);
    // ReadTree gives the whole folder, so this also shows that "Shows/" was left out.
    EXPECT_EQ(Kt::ReadTree(foh), (std::vector<std::string>{"Console Settings.kro=settings"}));
    // The whole user data, merged into the backup.
    EXPECT_EQ(
        Finish(LS_Collection::BackupConsole(consoles.get(), "FOH", false, Kt::CollectCopyReport)),
        eCopyProgress_Complete);
    // The settings file is there once, although both backups copied it.
    EXPECT_EQ(Kt::ReadTree(foh), (std::vector<std::string>{"Console Settings.kro=settings",
                                                           "Shows/", "Shows/Act 1.kro=act 1"}));
    // No name: the default console's folder.
    EXPECT_EQ(Finish(LS_Collection::BackupConsole(consoles.get(), nullptr, true, nullptr)),
              eCopyProgress_Complete);
    EXPECT_TRUE(fs::exists(Root() + "Kestro/Consoles/Tolva/Console Settings.kro"));

    // Restores from the console at an index of the listing.
    consoles->Scan();
    ASSERT_EQ(Kt::Listed(*consoles), (std::vector<std::string>{"FOH/", "Tolva/"}));
    // The backup now differs from the user data in the settings and in one extra show, so the
    // checks can tell how far each restore reached.
    Kt::WriteFile(foh + "Console Settings.kro", "settings of the backup");
    Kt::WriteFile(foh + "Shows/Act 2.kro", "act 2");
    EXPECT_EQ(Finish(LS_Collection::RestoreConsole(consoles.get(), 0, true, nullptr)),
              eCopyProgress_Complete);
    EXPECT_EQ(Kt::ReadFile(data + "Console Settings.kro"), "settings of the backup");
    EXPECT_FALSE(fs::exists(data + "Shows/Act 2.kro")) << "the settings only";
    EXPECT_EQ(Finish(LS_Collection::RestoreConsole(consoles.get(), 0, false, nullptr)),
              eCopyProgress_Complete);
    EXPECT_EQ(Kt::ReadFile(data + "Shows/Act 2.kro"), "act 2");

    // The sync goes both ways.
    Kt::WriteFile(data + "Shows/Act 3.kro", "act 3");
    // Each side now has one show that the other lacks: Act 3 in the user data, Act 4 in the
    // backup. Both must arrive on the other side in a single call.
    Kt::WriteFile(foh + "Shows/Act 4.kro", "act 4");
    EXPECT_EQ(Finish(LS_Collection::SyncFromBackup(consoles.get(), 0, nullptr)),
              eCopyProgress_Complete);
    EXPECT_EQ(Kt::ReadFile(foh + "Shows/Act 3.kro"), "act 3");
    EXPECT_EQ(Kt::ReadFile(data + "Shows/Act 4.kro"), "act 4");
}

// Tries an index whose folder has gone and indexes that were never listed, for restore and for
// sync. Each must fail at once with one report, and neither may create the folder it looked for.
TEST_F(LS_CollectionTest, ABackupThatIsNotThereIsReportedAndNothingIsCopied)
{
    const std::string data = Kt::OwnFolder(eLS_Folder_UserData);
    Kt::WriteFile(data + "Console Settings.kro", "mine");
    Kt::Owned<> consoles = Consoles({"FOH"});
    // The folder of console 0 went after the listing; index 3 names no console.
    fs::remove_all(Root() + "Kestro/Consoles/FOH");
    // The message depends on the operation and not on the reason: a vanished folder and an unknown
    // index read the same.
    const struct
    {
        int32_t mIndex;
        bool mSync;
        const char* mText;
    } cases[] = {
        {0, false, "The folder of the backup could not be found!"},
        {3, false, "The folder of the backup could not be found!"},
        {0, true, "The folder of the backup could not be created or accessed!"},
        {-1, true, "The folder of the backup could not be created or accessed!"},
    };
    for (const auto& c : cases)
    {
        // Cleared on each pass, because exactly one report is expected below.
        Kt::CopyReports().clear();
        KtLog::Mark mark;
        const ECopyProgress result =
            c.mSync ? LS_Collection::SyncFromBackup(consoles.get(), c.mIndex, Kt::CollectCopyReport)
                    : LS_Collection::RestoreConsole(consoles.get(), c.mIndex, true,
                                                    Kt::CollectCopyReport);
        // Compared without Finish, so the failure has to come from the call itself and not from a
        // copy that was started.
        EXPECT_EQ(result, eCopyProgress_Failure);
        ASSERT_EQ(Kt::CopyReports().size(), 1u);
        EXPECT_EQ(Kt::CopyReports()[0].mKind, eCopyProgress_Failure);
        EXPECT_EQ(Kt::CopyReports()[0].mText, c.mText);
        EXPECT_EQ(Kt::CopyReports()[0].mValue, -1);
        EXPECT_THAT(mark.Since(), HasSubstr(c.mText));
        EXPECT_FALSE(fs::exists(Root() + "Kestro/Consoles/FOH")) << "a backup is never made here";
    }
    // Four failed calls later, the user data still has its own settings.
    EXPECT_EQ(Kt::ReadFile(data + "Console Settings.kro"), "mine");

    KtLog::Mark mark;
    EXPECT_EQ(LS_Collection::BackupConsole(nullptr, "FOH", true, nullptr), eCopyProgress_Failure);
    EXPECT_EQ(LS_Collection::RestoreConsole(nullptr, 0, true, nullptr), eCopyProgress_Failure);
    EXPECT_EQ(LS_Collection::SyncFromBackup(nullptr, 0, nullptr), eCopyProgress_Failure);
    // One report for each of the three calls, so none of them skips the check for null.
    EXPECT_EQ(KtLog::Count(mark.Since(), "inConsoleCollection != 0"), 3u);
}

TEST_F(LS_CollectionTest, SyncToTakesOnlyACollectionOfTheSameKind)
{
    Kt::Owned<> shows = Create(eLS_CollectionType_Show);
    Kt::Owned<> maps = Create(eLS_CollectionType_RouteMap);
    Kt::Owned<> consoles = Consoles({"FOH"});
    Kt::Owned<> fohShows = Create(eLS_CollectionType_Show, consoles.get(), 0);
    // The two partners break one half of the condition each: the route maps differ in kind, and
    // null is no collection at all. The cast gives both list entries the same type.
    for (LS_Collection* other : {maps.get(), static_cast<LS_Collection*>(nullptr)})
    {
        KtLog::Mark mark;
        EXPECT_EQ(shows->SyncTo(other, nullptr), eCopyProgress_Failure);
        EXPECT_THAT(mark.Since(), HasSubstr("inCollection && GetCollectionType() == "
                                            "inCollection->GetCollectionType()"));
    }
    // One file on each side under different names, so the sync of equal kinds has something to
    // copy in both directions.
    Kt::WriteFile(shows->GetFullPath().c_str() + std::string("Mine.kro"), "mine");
    Kt::WriteFile(fohShows->GetFullPath().c_str() + std::string("Theirs.kro"), "theirs");
    EXPECT_EQ(Finish(shows->SyncTo(fohShows.get(), nullptr)), eCopyProgress_Complete);
    EXPECT_TRUE(fs::exists(fohShows->GetFullPath().c_str() + std::string("Mine.kro")));
    EXPECT_TRUE(fs::exists(shows->GetFullPath().c_str() + std::string("Theirs.kro")));
}
} // namespace
