// The filing collection model keeps the volume, console and folder lists of one filing kind in
// step with their selections over real folder trees, and tells its observers of every change.
#include "Filing/FL_Observatory.h"
#include "GUI/Pages/Filing/GUI_ConsoleChoice.h"
#include "GUI/Pages/Filing/GUI_FilingCollection.h"
#include "LSCmn/Cmn_EventManager.h"
#include "Shared/LS_FolderFinder.h"
#include "tests/Filing/Kt_CopyTree.h"
#include "tests/GUI/Kt_GUISupport.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Shared/Kt_ConsoleFiles.h"
#include "tests/Shared/Kt_DriveTable.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace
{
// Writes every notice as "FolderAdded 0", "FileSelection 1 on", ... and keeps the last receipt
// of a progress report.
class Recorder : public GUI_FilingCollectionObserver, public GUI_FilingProgressReceiver
{
public:
    using GUI_FilingCollectionObserver::GUI_FilingCollectionObserver;
    // The lines since the last call.
    std::vector<std::string> Take() { return std::exchange(mLines, {}); }

    void OnFolderAdded(int32_t i) override { Add("FolderAdded", i); }
    void OnFolderRemoved(int32_t i) override { Add("FolderRemoved", i); }
    void OnFolderSelectionChanged(int32_t i, bool on) override { Add("FolderSelection", i, on); }
    void OnFileAdded(int32_t i) override { Add("FileAdded", i); }
    void OnFileRemoved(int32_t i) override { Add("FileRemoved", i); }
    void OnFileSelectionChanged(int32_t i, bool on) override { Add("FileSelection", i, on); }
    void OnFileChanged(int32_t i) override { Add("FileChanged", i); }
    void OnVolumeSelectionChanged(int32_t i, bool on) override { Add("VolumeSelection", i, on); }
    void OnConsoleSelectionChanged(int32_t i, bool on) override { Add("ConsoleSelection", i, on); }
    // Progress reports go into the same list as the notices, so Take() returns both in the order
    // they came. Kind 2 with the text "Copy Complete." and value 100 reads "Progress 2 Copy
    // Complete. 100".
    void OnProgress(int32_t inKind, const char* inText, int32_t inValue) override
    {
        mLines.push_back("Progress " + std::to_string(inKind) + " " + inText + " " +
                         std::to_string(inValue));
    }

private:
    // The default -1 leaves the suffix out, so an added file reads "FileAdded 0". The selection
    // notices pass a bool, which arrives as 1 or 0 and adds " on" or " off".
    void Add(const char* inWhat, int32_t inIndex, int inOn = -1)
    {
        mLines.push_back(std::string(inWhat) + " " + std::to_string(inIndex) +
                         (inOn < 0 ? ""
                          : inOn   ? " on"
                                   : " off"));
    }
    // Grows until Take() swaps in an empty list. A test that wants the notices of one call alone
    // takes and drops the earlier ones first.
    std::vector<std::string> mLines;
};

// Reads the display names in list order, so a comparison checks the sorting as well as the
// content. The extension is gone here: "Night 1.kro" reads "Night 1".
std::vector<std::string> FileNames(const GUI_FilingCollection& inModel)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < inModel.GetNumFiles(); ++i)
        names.push_back(inModel.GetFileDisplayName(i).c_str());
    return names;
}

// A name's position in the result is the index that SelectFolder() takes.
std::vector<std::string> FolderNames(const GUI_FilingCollection& inModel)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < inModel.GetNumFolders(); ++i)
        names.push_back(inModel.GetFolderName(i).c_str());
    return names;
}

// Gives each test the same small show tree and a model with a recorder on it. The model has no
// kind yet when SetUp() writes the files, so a test decides itself when the folders are read.
class GUI_FilingCollectionTest : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        mShows = Kt::OwnFolder(eLS_Folder_Shows);
        // The tests of one process share the home: each starts on these shows alone, not on the
        // folders and files the ones before added.
        std::error_code ignored;
        // With the error code, a failed removal is reported there and dropped instead of being
        // thrown out of SetUp().
        fs::remove_all(mShows, ignored);
        // notes.txt and Loose.kro are there to be left out: one is no show file, the other lies
        // beside the folders. Each file's content is its own path.
        for (const char* path : {"A Tour/Night 1.kro", "A Tour/Night 2.kro", "A Tour/notes.txt",
                                 "B Tour/Opening.kro", "Loose.kro"})
            Kt::WriteFile(mShows + path, path);
    }
    // The internal arrangement of the show tabs, shown.
    void ShowShows()
    {
        // The mode comes before the kind because SetKind() in mode 0 builds no folders.
        mModel.SetMode(2);
        mModel.SetKind(eLS_CollectionType_Show, nullptr, 0, 0);
        mModel.Activate();
    }

    // Members are built from top to bottom and destroyed in reverse, so the event manager and the
    // observatory outlive the model, and the model outlives the recorder registered with it.
    Cmn_EventManager mEvents;
    FL_ObservatoryInternals mObservatory;
    std::string mShows;
    // There is no progress receiver here, and true picks the internal arrangement; the volume
    // tests pass false.
    GUI_FilingCollection mModel{nullptr, true};
    // Building the recorder already registers it as an observer, so a further AddObserver() with
    // it is a duplicate.
    Recorder mRecorder{mModel};
};

TEST_F(GUI_FilingCollectionTest, ShowsListTheirFoldersAndTheOpenFoldersShowFiles)
{
    ShowShows();
    ASSERT_NE(mModel.GetFolderCollection(), nullptr);
    // Files beside the folders are not listed; the first folder opens by itself.
    EXPECT_EQ(FolderNames(mModel), (std::vector<std::string>{"A Tour", "B Tour"}));
    EXPECT_EQ(mModel.GetIndexOfFirstSelectedFolder(), 0);
    EXPECT_EQ(FileNames(mModel), (std::vector<std::string>{"Night 1", "Night 2"}));
    // The item keeps its full file name, while the display name above has lost the extension.
    EXPECT_STREQ(mModel.GetFile(1)->GetName().c_str(), "Night 2.kro");
    EXPECT_TRUE(mModel.IsWritable());
    const std::vector<std::string> shown = mRecorder.Take();
    // Other notices may come with these, so only their presence is checked. The filling of the
    // file list is told with index -1, which names no single file.
    EXPECT_THAT(shown, testing::IsSupersetOf({"FolderSelection 0 on", "FileAdded -1"}));

    // Another folder: the files follow; deselecting it empties them.
    mModel.SelectFolder(0, false);
    EXPECT_EQ(mModel.GetNumFiles(), 0);
    mModel.SelectFolder(1, true);
    EXPECT_EQ(FileNames(mModel), std::vector<std::string>{"Opening"});
    // Folder 1 stays selected, so two folders are selected now while the list shows the files of
    // just one.
    mModel.SelectFolder(0, true);
    EXPECT_EQ(FileNames(mModel), (std::vector<std::string>{"Night 1", "Night 2"}))
        << "the folder selected last is open";
    mRecorder.Take();
    // Folder 0 is still selected, but the list does not fall back to it: taking one folder out of
    // a selection of two closes the open one.
    mModel.SelectFolder(1, false);
    EXPECT_EQ(mModel.GetNumFiles(), 0);
    // Files are removed from the last index down, so an observer that deletes rows by index needs
    // no correction for rows already gone. The folder's own notice follows once its files are out.
    EXPECT_EQ(mRecorder.Take(), (std::vector<std::string>{"FileRemoved 1", "FileRemoved 0",
                                                          "FolderSelection 1 off"}));

    // A file changed on disk: changed, then told as selected again.
    mModel.SelectFolder(1, true);
    // The content grows from 18 to 25 characters, so the change shows in the size even if both
    // writes get the same time stamp.
    Kt::WriteFile(mShows + "B Tour/Opening.kro", "a longer show than before");
    mRecorder.Take();
    // Scanning by hand keeps the test independent of when a folder monitor would report the
    // change.
    mModel.GetOpenFolder()->Scan();
    EXPECT_EQ(mRecorder.Take(), (std::vector<std::string>{"FileChanged 0", "FileSelection 0 on"}));
}

TEST_F(GUI_FilingCollectionTest, TheLastFolderOfAKindComesBackAfterTheListsWereHidden)
{
    ShowShows();
    // Drops the first folder, which opened by itself, so that B Tour is the one folder left to
    // remember.
    mModel.ClearFolderSelection();
    mModel.SelectFolder(1, true);
    mModel.Deactivate();
    mModel.SetKind(eLS_CollectionType_Show, nullptr, 0, 0);
    EXPECT_EQ(mModel.GetNumFolders(), 0) << "not scanned while hidden";
    mModel.Activate();
    // Without a remembered folder this would be 0, the one that opens by itself.
    EXPECT_EQ(mModel.GetIndexOfFirstSelectedFolder(), 1);
    EXPECT_EQ(FileNames(mModel), std::vector<std::string>{"Opening"});

    // A folder deleted while hidden is dropped when shown again.
    mModel.Deactivate();
    // This removes the root with both tours in it, not just one folder.
    fs::remove_all(mShows);
    mRecorder.Take();
    mModel.Activate();
    // With the root gone there is no collection at all, rather than one with no folders.
    EXPECT_EQ(mModel.GetFolderCollection(), nullptr);
    EXPECT_THAT(mRecorder.Take(),
                testing::IsSupersetOf({"FolderRemoved 0", "FolderRemoved 1", "FileRemoved 0"}));
}

TEST_F(GUI_FilingCollectionTest, EffectPresetsListTheCategoriesAndThePlugInsOwnPresets)
{
    const std::string presets = Kt::OwnFolder(eLS_Folder_EffectPresets);
    // The number in brackets is the plug-in's number in six hex digits: 0x1A2B gives "001A2B". The
    // second preset lies in the same folder but carries 0x1A2C in its header, so it must not be
    // listed.
    Kt::WritePreset(presets + "Factory Presets/Delay [001A2B]/Room.kpr", 40, 7, 0x1A2B, 40);
    Kt::WritePreset(presets + "Factory Presets/Delay [001A2B]/Other.kpr", 40, 7, 0x1A2C, 40);
    // This category has no folder for the plug-in, so the test can see one being made when the
    // category is selected.
    fs::create_directories(presets + "Mine");
    mModel.SetMode(2);
    mModel.SetKind(eLS_CollectionType_EffectPreset, "Delay", 7, 0x1A2B);
    mModel.Activate();
    EXPECT_EQ(FolderNames(mModel), (std::vector<std::string>{"Factory Presets", "Mine"}));
    EXPECT_EQ(FileNames(mModel), std::vector<std::string>{"Room"}) << "by header, not by name";
    // Another category: its kind folder is made for the plug-in, empty.
    mModel.SelectFolder(0, false);
    mModel.SelectFolder(1, true);
    EXPECT_TRUE(fs::is_directory(presets + "Mine/Delay [001A2B]"));
    EXPECT_EQ(mModel.GetNumFiles(), 0);
    // Hidden and shown again, the plug-in's category comes back.
    mModel.Deactivate();
    mModel.SetKind(eLS_CollectionType_EffectPreset, "Delay", 7, 0x1A2B);
    mModel.Activate();
    // Index 1 can't be the default, which was 0 on the first Activate(), so the choice was
    // remembered.
    EXPECT_EQ(mModel.GetIndexOfFirstSelectedFolder(), 1);
    // Another kind drops the plug-in's empty kind folder with its collection.
    mModel.SetKind(eLS_CollectionType_Show, nullptr, 0, 0);
    // The folder was made by selecting the category and nothing was saved in it, so it may go
    // without losing a preset.
    EXPECT_FALSE(fs::exists(presets + "Mine/Delay [001A2B]"));
}

TEST_F(GUI_FilingCollectionTest, WithoutAKindOrAFolderEveryListAnswersEmpty)
{
    mModel.SetMode(2);
    mModel.SetKind(GUI_FilingCollection::cNoKind, nullptr, 0, 0);
    mModel.Activate();
    EXPECT_EQ(mModel.GetFolderCollection(), nullptr);
    // A value that no empty list would give: finding 7 again below shows that a failed search
    // leaves the caller's variable alone.
    int32_t found = 7;
    // Counts are not negative, so the sum is 0 just when each of the five is 0.
    EXPECT_EQ(mModel.GetNumFolders() + mModel.GetNumFiles() + mModel.GetNumConsoles() +
                  mModel.GetNumVolumes() + mModel.GetNumSelectedFiles(),
              0);
    EXPECT_EQ(mModel.GetIndexOfFirstSelectedFolder(), -1);
    EXPECT_EQ(mModel.GetIndexOfFirstSelectedFile(), -1);
    EXPECT_EQ(mModel.GetIndexOfNextSelectedFile(0), -1);
    EXPECT_EQ(mModel.GetIndexOfFirstSelectedConsole(), -1);
    EXPECT_EQ(mModel.GetIndexOfFirstSelectedVolume(), -1);
    // With no files there is nothing to stop at, so the step answers -1 and not index 0.
    EXPECT_EQ(mModel.MoveFileSelection(1), -1);
    EXPECT_FALSE(mModel.FindFolder("A", true, 1, found));
    EXPECT_EQ(found, 7);
    EXPECT_TRUE(mModel.GetFolderName(0).IsEmpty());
    EXPECT_TRUE(mModel.GetFileName(0).IsEmpty());
    EXPECT_EQ(mModel.GetFile(0), nullptr);
    EXPECT_FALSE(mModel.HasSelectedFile());
    EXPECT_EQ(mModel.GetSelectedVolume(), nullptr);
    mModel.SelectFile(0, true);
    mModel.SelectAllFolders();
    // Nothing was taken before, so this covers SetMode(), SetKind() and Activate() as well as the
    // two selections.
    EXPECT_TRUE(mRecorder.Take().empty());
}

TEST_F(GUI_FilingCollectionTest, TheModeDecidesWhetherFoldersAreBuiltAndOpened)
{
    mModel.SetKind(eLS_CollectionType_Show, nullptr, 0, 0);
    EXPECT_EQ(mModel.GetFolderCollection(), nullptr) << "mode 0 builds none";
    mModel.SetMode(1);
    // The kind is set again because the first call came in mode 0 and built nothing.
    mModel.SetKind(eLS_CollectionType_Show, nullptr, 0, 0);
    mModel.Activate();
    ASSERT_EQ(mModel.GetNumFolders(), 2);
    // Mode 1 still selects the first folder by itself on activation; it just doesn't open it.
    EXPECT_EQ(mModel.GetNumSelectedFolders(), 1);
    EXPECT_EQ(mModel.GetOpenFolder(), nullptr) << "mode 1 opens none";
    mModel.SelectAllFolders();
    EXPECT_EQ(mModel.GetOpenFolder(), nullptr);
    // Leaving mode 1 clears the folder selection; leaving mode 0 drops the folders.
    mModel.SetMode(2);
    EXPECT_EQ(mModel.GetNumSelectedFolders(), 0);
    EXPECT_NE(mModel.GetFolderCollection(), nullptr);
    mModel.SelectFolder(1, true);
    EXPECT_EQ(mModel.GetNumFiles(), 1);
    mModel.SetMode(0);
    // Going back to mode 2 does not bring the folders back, since it is SetKind() that builds
    // them.
    mModel.SetMode(2);
    EXPECT_EQ(mModel.GetFolderCollection(), nullptr);
}

TEST_F(GUI_FilingCollectionTest, SelectionStepsStopAtTheEndsAndTypeToFindWrapsAround)
{
    for (const char* name : {"Alpha.kro", "bravo.kro", "Charlie.kro", "Alps.kro"})
        Kt::WriteFile(mShows + "C Tour/" + name, name);
    ShowShows();
    mModel.SelectFolder(0, false);
    mModel.SelectFolder(2, true);
    // The order ignores case: by plain character codes "bravo" would come after "Charlie".
    ASSERT_EQ(FileNames(mModel), (std::vector<std::string>{"Alpha", "Alps", "bravo", "Charlie"}));
    EXPECT_EQ(mModel.MoveFileSelection(1), 1) << "from file 0 when none is selected";
    mModel.ClearFileSelection();
    // With none selected the step starts at file 0, and 0 - 1 stops at 0.
    EXPECT_EQ(mModel.MoveFileSelection(-1), 0);
    // 0 + 10 stops at the last index, 3. The step replaces the selection, so one file is selected
    // afterwards.
    EXPECT_EQ(mModel.MoveFileSelection(10), 3);
    EXPECT_EQ(mModel.GetNumSelectedFiles(), 1);
    EXPECT_EQ(mModel.MoveFileSelection(-10), 0);

    // A search starts one step from the selection and goes round the list once. Backwards from 0
    // it looks at Charlie (3), bravo (2) and then Alps (1), which matches "a". Searching "BRA"
    // from 2 passes 3, 0 and 1 before it comes back to 2. Without a match the index ends where the
    // search began, here 1.
    const struct
    {
        int32_t mSelected; // -1: none
        const char* mPrefix;
        bool mFromStart;
        int32_t mStep;
        bool mFound;
        int32_t mIndex;
    } cases[] = {
        {3, "a", false, 1, true, 0},  // after the last: from the first
        {0, "a", false, 1, true, 1},  // the next match after the selection
        {1, "a", false, 1, true, 0},  // wraps around
        {0, "a", false, -1, true, 1}, // backwards from before the selection
        {2, "A", true, 1, true, 0},   // from the start whatever is selected
        {-1, "c", false, 1, true, 3}, // nothing selected: from file 1
        {-1, "x", false, 1, false, 1}, {2, "BRA", false, 1, true, 2}, // back round to itself
    };
    for (const auto& c : cases)
    {
        mModel.ClearFileSelection();
        if (c.mSelected >= 0)
            mModel.SelectFile(c.mSelected, true);
        // No search can give -5, so a result that was not written would be noticed, even in the
        // case that finds nothing.
        int32_t index = -5;
        EXPECT_EQ(mModel.FindFile(c.mPrefix, c.mFromStart, c.mStep, index), c.mFound)
            << c.mPrefix << " " << c.mSelected;
        EXPECT_EQ(index, c.mIndex) << c.mPrefix << " " << c.mSelected;
        EXPECT_EQ(mModel.GetIndexOfFirstSelectedFile(), c.mSelected) << "finding selects nothing";
    }
}

TEST_F(GUI_FilingCollectionTest, BackupShowsAreListedNewestFirstWithTheirTimesColons)
{
    const std::string history = Kt::OwnFolder(eLS_Folder_HistoryMostRecentChanges);
    // The system's text has the byte 0xA8 where the file system names U+00A8.
    const char cTimed[] = "Show 12\xA8"
                          "30\xA8"
                          "15";
    // The table's order is neither by age nor by name, so the expected list can come from the file
    // times alone: 100, 200, then 300 seconds old. The strings are cut after the escape because a
    // hex escape takes in every hex digit that follows, and the "30" would become part of it.
    const struct
    {
        std::string mName;
        int mAge;
    } files[] = {{"Old.kro", 300},
                 {"Show 12\xC2\xA8"
                  "30\xC2\xA8"
                  "15.kro",
                  100},
                 {"Mid 1\xC2\xA8x.kro", 200}};
    for (const auto& f : files)
    {
        Kt::WriteFile(history + f.mName, "x");
        // The files are written at nearly the same moment, so their ages are set by hand, far
        // enough apart for coarse file times.
        fs::last_write_time(history + f.mName,
                            fs::file_time_type::clock::now() - std::chrono::seconds(f.mAge));
    }
    mModel.SetMode(2);
    mModel.SetKind(eLS_CollectionType_History, nullptr, 0, 0);
    mModel.Activate();
    // The folder is found by name, so the test does not depend on where it stands among the
    // history folders.
    const int32_t recent =
        mModel.GetFolderCollection()->FindCollection("Most Recent Changes")->GetIndex();
    mModel.ClearFolderSelection();
    mModel.SelectFolder(recent, true);
    // A mark between digits becomes a colon. In "Mid 1\xA8x" a letter follows the mark, and it
    // stays as it is.
    EXPECT_EQ(FileNames(mModel), (std::vector<std::string>{"Show 12:30:15", "Mid 1\xA8x", "Old"}));
    EXPECT_EQ(std::string(mModel.GetFileName(0).c_str()), cTimed) << "the name itself keeps it";
}

TEST_F(GUI_FilingCollectionTest, ObserversRegisterOnceAndProgressReachesTheCurrentCollection)
{
    // Set before the two refused registrations, so Since() returns just what they log.
    KtLog::Mark mark;
    mModel.AddObserver(nullptr);
    mModel.AddObserver(&mRecorder);
    EXPECT_THAT(mark.Since(), HasSubstr("inObserverInterface"));
    EXPECT_THAT(mark.Since(), HasSubstr("!alreadyInList"));
    ShowShows();
    // Empties the recorder as well, so it and the second one start the next comparison level.
    const size_t once = mRecorder.Take().size();
    {
        // The block ends this recorder's life before the next selection, and its destruction has
        // to take it off the model's list.
        Recorder second(mModel);
        mModel.SelectFolder(1, true);
        EXPECT_EQ(second.Take(), mRecorder.Take()) << "both told the same, each once";
    }
    mModel.SelectFolder(1, false);
    EXPECT_FALSE(mRecorder.Take().empty()) << "the first stays after the second left";
    EXPECT_GT(once, 0u);

    Recorder receiver(mModel);
    GUI_FilingCollection other(&receiver, true);
    // Building a collection does not make it the current one, so this report does not reach the
    // receiver and is absent from the lines compared below.
    GUI_FilingCollection::ProgressCallback(1, "lost", 5);
    other.MakeCurrent();
    GUI_FilingCollection::ProgressCallback(2, "Copy Complete.", 100);
    EXPECT_EQ(receiver.Take(), std::vector<std::string>{"Progress 2 Copy Complete. 100"});
    mModel.MakeCurrent();
    // The current collection has no receiver, so the report is dropped and does not go to the
    // earlier one.
    GUI_FilingCollection::ProgressCallback(2, "no receiver", 0);
    EXPECT_TRUE(receiver.Take().empty());
}

// The external arrangement: volumes of a drive table, their console folders, and the kind's
// folders in the chosen console folder.
class GUI_FilingVolumesTest : public GUI_FilingCollectionTest
{
protected:
    void SetUp() override
    {
        GUI_FilingCollectionTest::SetUp();
        mStick = mDrives.Add('E', "STICK", ePlt_DriveType_Removable);
    }
    // The tour folder carries the console's name, so the folder list alone tells which console is
    // chosen: "FOH" gives "FOH Tour".
    void Console(const std::string& inRoot, const std::string& inName)
    {
        Kt::WriteFile(inRoot + "Kestro/Consoles/" + inName + "/Shows/" + inName + " Tour/x.kro",
                      "x");
    }
    void ShowVolumes()
    {
        mExternal.SetMode(2);
        mExternal.SetKind(eLS_CollectionType_Show, nullptr, 0, 0);
        mExternal.CreateVolumeList(eFL_DriveKind_Fixed | eFL_DriveKind_Removable |
                                   eFL_DriveKind_CDROM);
        mExternal.Activate();
    }
    // The index depends on which other volumes are offered, so tests look it up by name; -1 means
    // the volume is not in the list.
    int32_t VolumeNamed(const char* inName)
    {
        for (int32_t i = 0; i < mExternal.GetNumVolumes(); ++i)
            if (mExternal.GetVolumeName(i) == inName)
                return i;
        return -1;
    }

    // Declared before the external model, so the drives are in place for the model's whole life.
    Kt_DriveTable mDrives;
    std::string mStick;
    GUI_FilingCollection mExternal{nullptr, false};
    Recorder mExternalRecorder{mExternal};
};

TEST_F(GUI_FilingVolumesTest, OnlyVolumesTheConsoleMayUseAreOffered)
{
    // The console's own data volume, a read-only one without consoles, and one with them.
    mDrives.AddAt('F', Kt::HomeFolder() + "/", "Console Data");
    const std::string plain = mDrives.Add('G', "PLAIN", ePlt_DriveType_Removable, true);
    const std::string shared = mDrives.Add('H', "SHARED", ePlt_DriveType_CDROM, true);
    // An empty consoles folder is enough for the read-only volume to be offered.
    fs::create_directories(shared + "Kestro/Consoles");
    ShowVolumes();
    std::vector<std::string> names;
    for (int32_t i = 0; i < mExternal.GetNumVolumes(); ++i)
        names.push_back(mExternal.GetVolumeName(i).c_str());
    // SHARED is drive H and STICK is drive E, so the list does not follow the drive letters.
    EXPECT_EQ(names, (std::vector<std::string>{"SHARED", "STICK"}));
    EXPECT_FALSE(mExternal.IsWritable()) << "no volume selected";
    mExternal.SelectVolume(VolumeNamed("SHARED"));
    EXPECT_FALSE(mExternal.IsWritable());
    mExternal.ClearVolumeSelection();
    mExternal.SelectVolume(VolumeNamed("STICK"));
    EXPECT_TRUE(mExternal.IsWritable());
    // Read-only is just an entry in the drive table, and the directory behind it can be written,
    // so a folder made by mistake would show up here.
    EXPECT_FALSE(fs::exists(plain + "Kestro")) << "a read-only volume is only looked at";
}

TEST_F(GUI_FilingVolumesTest, AVolumesDefaultConsoleIsChosenAndItsFoldersListed)
{
    // Tolva is preferred to Kestro, and with neither present no console is chosen, although there
    // are some. The last case has to stay last: the steps after the loop use its FOH and Monitors.
    const struct
    {
        std::vector<std::string> mConsoles;
        const char* mChosen; // null: none
    } cases[] = {
        {{"FOH", "Kestro", "Tolva"}, "Tolva"},
        {{"FOH", "Kestro"}, "Kestro"},
        {{"FOH", "Monitors"}, nullptr},
    };
    ShowVolumes();
    for (const auto& c : cases)
    {
        fs::remove_all(mStick + "Kestro");
        for (const std::string& name : c.mConsoles)
            Console(mStick, name);
        // The volume has to be deselected first, so that selecting it again reads the consoles
        // just written.
        mExternal.ClearVolumeSelection();
        EXPECT_EQ(mExternal.GetConsoleCollection(), nullptr);
        mExternal.SelectVolume(VolumeNamed("STICK"));
        ASSERT_NE(mExternal.GetConsoleCollection(), nullptr);
        EXPECT_EQ(mExternal.GetNumConsoles(), int32_t(c.mConsoles.size()));
        if (!c.mChosen)
        {
            EXPECT_EQ(mExternal.GetIndexOfFirstSelectedConsole(), -1);
            EXPECT_EQ(mExternal.GetFolderCollection(), nullptr);
            continue;
        }
        EXPECT_EQ(mExternal.GetConsoleName(mExternal.GetIndexOfFirstSelectedConsole()), c.mChosen);
        EXPECT_EQ(FolderNames(mExternal),
                  std::vector<std::string>{std::string(c.mChosen) + " Tour"});
        EXPECT_EQ(FileNames(mExternal), std::vector<std::string>{"x"});
    }
    // Another console: its folders; no console: no folders.
    mExternal.ClearConsoleSelection();
    EXPECT_EQ(mExternal.GetFolderCollection(), nullptr);
    mExternal.SelectConsole(mExternal.FindConsoleByName("Monitors"), true);
    EXPECT_EQ(FolderNames(mExternal), std::vector<std::string>{"Monitors Tour"});
    // The volume goes: everything built on it goes with it.
    mDrives.Remove('E');
    mExternalRecorder.Take();
    mExternal.RescanVolumes();
    EXPECT_EQ(mExternal.GetNumVolumes(), 0);
    EXPECT_EQ(mExternal.GetConsoleCollection(), nullptr);
    EXPECT_EQ(mExternal.GetFolderCollection(), nullptr);
    // Monitors is console 1 after FOH, and the stick was the one volume, index 0.
    EXPECT_THAT(mExternalRecorder.Take(),
                testing::IsSupersetOf({"ConsoleSelection 1 off", "VolumeSelection 0 off"}));
}
TEST_F(GUI_FilingVolumesTest, TheConsolePopupFollowsTheConsoleList)
{
    KtGUI::UseBuiltPack();
    KtGUI::FakeShell shell;
    KtGUI::PageDesk desk;
    Console(mStick, "FOH");
    Console(mStick, "Tolva");
    ShowVolumes();
    mExternal.SelectVolume(VolumeNamed("STICK"));
    GUI_ConsoleChoiceSource source(mExternal);
    auto* popup = new GUI_ChoicePopupPane(&desk.Page(), desk.Root(), {10, 10}, {100, 20}, &source,
                                          0xEEEEEE, 12, "Arial", 0, 0);
    GUI_ConsoleChoiceLink link(mExternal, popup);
    // Choice v is the console at v - 1.
    EXPECT_STREQ(popup->GetText().c_str(), "Tolva");
    // Tolva is console 1, so its choice is 1 + 1 = 2. Choice 0 is left for no console, which is
    // why its text is empty.
    EXPECT_EQ(source.GetChoice(), 2);
    EXPECT_EQ(source.GetCount(), 2);
    EXPECT_STREQ(source.GetItemText(1).c_str(), "FOH");
    EXPECT_TRUE(source.GetItemText(0).IsEmpty());
    source.SetChoice(1, 0, 0);
    EXPECT_STREQ(popup->GetText().c_str(), "FOH") << "the link re-read the source";
    EXPECT_EQ(FolderNames(mExternal), std::vector<std::string>{"FOH Tour"});
    // Choice 0 clears the console selection, and the folders go with it.
    source.SetChoice(0, 0, 0);
    EXPECT_EQ(popup->GetStoredChoice(), 0);
    EXPECT_EQ(mExternal.GetFolderCollection(), nullptr);
    // No volume, no consoles: the popup is disabled.
    mExternal.ClearVolumeSelection();
    EXPECT_FALSE(source.IsEnabled());
    EXPECT_FALSE(popup->IsEnabled());
}
} // namespace
