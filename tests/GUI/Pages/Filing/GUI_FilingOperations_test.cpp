// What a filing collection asks of the data model and does to the show folders: the store
// commands as the bytes the data model receives, renames that refuse names leading out of the
// folder, the delete question, the failure alerts, and the list tables' selection, renaming and
// menus over a real show folder.
#include "Filing/FL_Observatory.h"
#include "GUI/Pages/Filing/GUI_FilingActions.h"
#include "GUI/Pages/Filing/GUI_FilingAlerts.h"
#include "GUI/Pages/Filing/GUI_FilingCollection.h"
#include "GUI/Pages/Filing/GUI_FilingListAdapters.h"
#include "GUI/Pages/Filing/GUI_FilingListLinks.h"
#include "GUI/Pages/Filing/GUI_FilingListTable.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenuPane.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "LSCmn/Cmn_EventManager.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Shared/LS_FolderFinder.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Shared/Kt_ConsoleFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
// Builds the message a store command should produce: the header of the console's store command
// value, then the bytes of the whole structure. Command 0 saves a new item, 1 overwrites and 2
// loads; the type and argument are the model's mFilingType and mFilingArg.
KtStrip::Bytes StoreRequest(DM_SharedConsole& inConsole, int32_t inCommand, int32_t inType,
                            int32_t inArgument, const std::string& inPath)
{
    // Fields not set below keep their defaults and are compared too, so a stray argument in the
    // sent command would fail the test.
    DM_StoreCommand command;
    command.mCommand = inCommand;
    command.mArguments[0] = inType;
    command.mArguments[1] = inArgument;
    DM_Name<DM_StoreCommand::kTextSize>::CopyText(command.mText, inPath.c_str(),
                                                  DM_StoreCommand::kTextSize);
    KtStrip::Bytes bytes = KtStrip::Header(inConsole.mStoreCommand);
    const auto* raw = reinterpret_cast<const uint8_t*>(&command);
    bytes.insert(bytes.end(), raw, raw + sizeof(command));
    return bytes;
}

std::vector<std::string> Names(GUI_FilingListAdapter& inAdapter)
{
    std::vector<std::string> names;
    for (int32_t row = 0; row < inAdapter.GetCount(); ++row)
        names.push_back(inAdapter.GetText(row).c_str());
    return names;
}

// Rows come out in ascending order, whatever the order of the clicks that selected them.
std::vector<int32_t> Selected(GUI_FilingListAdapter& inAdapter)
{
    std::vector<int32_t> rows;
    for (int32_t row = 0; row < inAdapter.GetCount(); ++row)
        if (inAdapter.IsSelected(row))
            rows.push_back(row);
    return rows;
}

// Opens the Tour folder of a fresh show tree in an internal collection, with the messages and
// shell lines of the set-up already dropped. Tests then compare what a single call sends, says and
// leaves on disk.
class GUI_FilingOperationsTest : public KtStrip::PaneTest
{
protected:
    void SetUp() override
    {
        KtStrip::PaneTest::SetUp();
        mShows = Kt::OwnFolder(eLS_Folder_Shows);
        // The tests of one process share the console home: each starts on the same five shows,
        // whatever an earlier test renamed, deleted or created there.
        for (const fs::directory_entry& entry : fs::directory_iterator(mShows))
            fs::remove_all(entry.path());
        for (const char* path : {"Tour/Night 1.kro", "Tour/Night 2.kro", "Tour/Untitled 1.kro",
                                 "Band/Opening.kro", "Band/Song.kro"})
            Kt::WriteFile(mShows + path, path);
        // Created here and not as a plain member, so that it comes after the base set-up and can
        // be released before the base is torn down.
        mModel = std::make_unique<GUI_FilingCollection>(nullptr, true);
        mModel->SetMode(2);
        mModel->mFilingType = 0;
        mModel->mFilingArg = 0;
        mModel->SetKind(eLS_CollectionType_Show, nullptr, 0, 0);
        mModel->Activate();
        // Band sorts before Tour and would be the folder that opens by itself, so Tour is opened
        // by name.
        OpenFolder("Tour");
        // Both calls throw away what setting up produced, so the first Take() in a test holds the
        // test's own messages.
        Take();
        mShell.Take();
    }
    void TearDown() override
    {
        // The model goes before the base takes its console and settings down, the reverse of
        // SetUp().
        mModel.reset();
        KtStrip::PaneTest::TearDown();
    }
    void OpenFolder(const char* inName)
    {
        // Selecting adds to the selection, so it is cleared first to leave exactly one folder. The
        // name must be in the list, since the result of the search is used unchecked.
        mModel->ClearFolderSelection();
        mModel->SelectFolder(mModel->GetFolderCollection()->FindCollection(inName)->GetIndex(),
                             true);
    }
    int32_t FileIndex(const char* inName)
    {
        // Wants the full file name with its extension and an open folder. Tests ask again after
        // each scan, because renames and deletions move the indexes.
        const FL_Item* item = mModel->GetOpenFolder()->FindItem(inName);
        return item ? item->GetIndex() : -1;
    }
    std::vector<std::string> Footer()
    {
        std::vector<std::string> lines;
        // Taking empties the shell's list, so lines of other kinds are lost here. The search at
        // position 0 is a test for the prefix.
        for (const std::string& line : mShell.Take())
            if (line.rfind("footer 0 ", 0) == 0)
                lines.push_back(line);
        return lines;
    }
    // In these tests 2 means an operation is running and 3 means ready for the next one.
    int32_t FilingState() const { return mSettings->mFilingOperationMode.Get(); }

    Cmn_EventManager mEvents;
    FL_ObservatoryInternals mObservatory;
    std::string mShows;
    std::unique_ptr<GUI_FilingCollection> mModel;
};

// ---- store commands

TEST_F(GUI_FilingOperationsTest, ANewShowTakesTheFirstNameFreeInTheListAndOnDisk)
{
    // Listed: Untitled 1. On disk only, the folder monitor not heard yet: Untitled 2.
    Kt::WriteFile(mShows + "Tour/Untitled 2.kro", "just saved");
    ASSERT_TRUE(mModel->IsNewFileAllowed());
    mModel->SaveNewItem();
    // 1 is taken in the list and 2 on disk, so 3 is the first number free in both.
    EXPECT_THAT(Take(),
                ElementsAre(StoreRequest(*mConsole, 0, 0, 0, mShows + "Tour/Untitled 3.kro")));
    EXPECT_EQ(FilingState(), 2) << "the operation runs until the data model answers";
}

TEST_F(GUI_FilingOperationsTest, LoadOverwriteAndTheHistoryTargetTravelInTheCommand)
{
    // Set to something other than 0, so that its arrival in the second argument can be seen.
    mModel->mFilingArg = 1;
    mModel->LoadItem(FileIndex("Night 2.kro"));
    EXPECT_EQ(FilingState(), 2);
    // Loading left the state at 2; a known value is needed to see that overwriting does not touch
    // it.
    mSettings->mFilingOperationMode.Set(3);
    mModel->OverwriteItem(FileIndex("Night 1.kro"));
    EXPECT_EQ(FilingState(), 3) << "an overwrite leaves the filing state";
    EXPECT_THAT(Take(), ElementsAre(StoreRequest(*mConsole, 2, 0, 1, mShows + "Tour/Night 2.kro"),
                                    StoreRequest(*mConsole, 1, 0, 1, mShows + "Tour/Night 1.kro")));

    // Without a file at the index nothing is sent, and the fault is reported.
    mModel->LoadItem(17);
    // The folder has three files, so index 17 is out of range.
    EXPECT_TRUE(Take().empty());
    EXPECT_THAT(TakeReports(), HasSubstr("item"));
    // Shows keep no target settings to remember.
    mModel->RememberTargetSettings();
    EXPECT_TRUE(Take().empty());
}

TEST_F(GUI_FilingOperationsTest, InputChannelPresetsAreNamedAfterTheStripWithPathCharactersReplaced)
{
    // The slash can't stand in a file name and comes back as an underscore: "Kick/Snare" gives
    // "Kick_Snare".
    Channel(2).mName.SetValue(DM_Name<16>("Kick/Snare"));
    mModel->SetKind(eLS_CollectionType_InputChannelPreset, nullptr, 0, 0);
    ASSERT_NE(mModel->GetFolderCollection(), nullptr);
    mModel->GetFolderCollection()->CreateFolder("Drums");
    // The new folder is not in the list until a scan, and OpenFolder() needs to find it there.
    mModel->GetFolderCollection()->Scan();
    mModel->mFilingType = 7;
    // The argument holds channel 2's strip type value, which leads to the strip whose name is
    // used.
    mModel->mFilingArg = Channel(2).GetStripType().mValue;
    OpenFolder("Drums");
    EXPECT_STREQ(mModel->MakeNewItemName().c_str(), "Kick_Snare.ich");
    Kt::WriteFile(std::string(mModel->GetOpenFolder()->GetFullPath().c_str()) + "Kick_Snare.ich",
                  "saved");
    // The file was written without a scan, so the clash is found on disk. The suffix then starts
    // at 1.
    EXPECT_STREQ(mModel->MakeNewItemName().c_str(), "Kick_Snare_1.ich");
}

// ---- renames

TEST_F(GUI_FilingOperationsTest, RenamesRefuseNamesThatAreNotPlainNamesOfTheFolder)
{
    // The rows build on one another. An unchanged or blank name is passed over in silence; a
    // device name, path parts, a colon or a control character are refused in the footer. "night 1"
    // differs from the file's own name in case alone and is no clash, and the spaces after
    // "Encore" are cut off.
    struct Case
    {
        const char* typed;
        const char* footer; // empty: nothing said
        const char* onDisk; // the file's name afterwards
    } cases[] = {
        {"Night 1", "", "Night 1.kro"},
        {"   ", "", "Night 1.kro"},
        {"COM1", "Could not rename file. \"COM1\" is an invalid name.", "Night 1.kro"},
        {"../Escaped", "Could not rename file. \"../Escaped\" is an invalid name.", "Night 1.kro"},
        {"..", "Could not rename file. \"..\" is an invalid name.", "Night 1.kro"},
        {"a:b", "Could not rename file. \"a:b\" is an invalid name.", "Night 1.kro"},
        {"tab\there", "Could not rename file. \"tab\there\" is an invalid name.", "Night 1.kro"},
        {"Night 2", "Could not rename file. \"Night 2\" already exists.", "Night 1.kro"},
        {"night 1", "", "night 1.kro"},
        {"Encore  ", "", "Encore.kro"},
    };
    // Follows the file through its renames: the ninth row leaves it as "night 1.kro", and the
    // tenth has to find it under that name.
    std::string current = "Night 1.kro";
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.typed);
        mModel->RenameFile(FileIndex(current.c_str()), test.typed);
        // Brings the list in line with the disk, or the next FileIndex() would not find the new
        // name.
        mModel->GetOpenFolder()->Scan();
        const std::vector<std::string> footer = Footer();
        if (*test.footer)
            EXPECT_THAT(footer, ElementsAre("footer 0 " + std::string(test.footer) + " -1"));
        else
            EXPECT_TRUE(footer.empty());
        EXPECT_TRUE(fs::exists(mShows + "Tour/" + test.onDisk));
        current = test.onDisk;
    }
    // This is where "../Escaped" would have put the file, one level above the tour.
    EXPECT_FALSE(fs::exists(mShows + "Escaped.kro"));
    // The refused "Night 2" must not have replaced the show that already had the name.
    EXPECT_TRUE(fs::exists(mShows + "Tour/Night 2.kro"));
}

TEST_F(GUI_FilingOperationsTest, RenamingTheCurrentShowRenamesTheConsolesCurrentShow)
{
    // The console keeps the current show as a full path without the extension.
    mConsole->mLastKnownAs.SetValue(DM_Name<256>((mShows + "TOUR/night 2").c_str()));
    mModel->RenameFile(FileIndex("Night 1.kro"), "First");
    EXPECT_TRUE(Take().empty()) << "another show than the current one";
    mModel->GetOpenFolder()->Scan();
    // The file part differs from "Night 2" in case alone and still counts as the current show.
    mConsole->mLastKnownAs.SetValue(DM_Name<256>((mShows + "Tour/night 2").c_str()));
    mModel->RenameFile(FileIndex("Night 2.kro"), "Second");
    KtStrip::Bytes expected = KtStrip::Header(mConsole->mLastKnownAs);
    const DM_Name<256> renamed((mShows + "Tour/Second").c_str());
    // The message carries the name's whole fixed buffer, not just the text up to its end, and the
    // new path again has no extension.
    expected.insert(expected.end(), renamed.mText, renamed.mText + sizeof(renamed.mText));
    EXPECT_THAT(Take(), ElementsAre(expected));
}

TEST_F(GUI_FilingOperationsTest, FolderRenamesKeepTheFolderOpen)
{
    // Taken once for all three calls, which works because a refused rename leaves the folder at
    // its index.
    const int32_t tour = mModel->GetIndexOfFirstSelectedFolder();
    mModel->RenameFolder(tour, "Band");
    EXPECT_THAT(Footer(),
                ElementsAre("footer 0 Could not rename folder. \"Band\" already exists. -1"));
    mModel->RenameFolder(tour, "Sub/Dir");
    EXPECT_THAT(Footer(), ElementsAre("footer 0 Could not rename folder. \"Sub/Dir\" is an invalid "
                                      "name. -1"));
    mModel->RenameFolder(tour, "Winter Tour ");
    mModel->GetFolderCollection()->Scan();
    EXPECT_TRUE(fs::is_directory(mShows + "Winter Tour"));
    // After the scan the renamed folder must not look like one folder gone and another added,
    // which would close it. Its three shows are still listed.
    ASSERT_NE(mModel->GetOpenFolder(), nullptr);
    EXPECT_EQ(mModel->GetNumFiles(), 3);
}

// ---- deleting

TEST_F(GUI_FilingOperationsTest, TheDeleteQuestionNamesWhatIsSelected)
{
    Cmn_String title;
    Cmn_String message;
    // The first argument says what would be deleted: 1 the selected files, 2 the selected folders.
    GUI_DeleteQuestion(1, *mModel, title, message);
    EXPECT_TRUE(title.IsEmpty()) << "nothing selected";
    mModel->SelectFile(FileIndex("Night 2.kro"), true);
    GUI_DeleteQuestion(1, *mModel, title, message);
    EXPECT_STREQ(title.c_str(), "Confirm Delete Show");
    // A single item is named, without its extension; from two on the question gives the number
    // instead, as in "the 3 selected shows".
    EXPECT_STREQ(message.c_str(), "Are you sure you want to delete the show \"Night 2\"?");
    mModel->SelectAllFiles();
    GUI_DeleteQuestion(1, *mModel, title, message);
    EXPECT_STREQ(title.c_str(), "Confirm Delete Shows");
    EXPECT_STREQ(message.c_str(), "Are you sure you want to delete the 3 selected shows?");
    GUI_DeleteQuestion(2, *mModel, title, message);
    EXPECT_STREQ(message.c_str(), "Are you sure you want to delete the folder \"Tour\"?");
    mModel->SelectAllFolders();
    GUI_DeleteQuestion(2, *mModel, title, message);
    EXPECT_STREQ(title.c_str(), "Confirm Delete Folders");
    EXPECT_STREQ(message.c_str(), "Are you sure you want to delete the 2 selected folders?");
    GUI_DeleteQuestion(4, *mModel, title, message);
    // The message still held the folder question from the call before, so an empty one shows that
    // it is cleared for a value with no question.
    EXPECT_TRUE(message.IsEmpty());
}

TEST_F(GUI_FilingOperationsTest, FilesGoOnlyAfterOKOrAtOnceWithAnAltKeyHeld)
{
    mModel->SelectFile(FileIndex("Night 1.kro"), true);
    mModel->ConfirmDeleteSelected(1);
    // The same alert serves each later question, so the pointer stays good for the whole test.
    GUI_Alert* question = mModel->GetConfirmAlert();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->IsOpen());
    EXPECT_STREQ(question->GetTitle().c_str(), "Confirm Delete Show");
    // Another selection: the question goes unanswered.
    mModel->SelectFile(FileIndex("Night 2.kro"), true);
    EXPECT_FALSE(question->IsOpen());
    EXPECT_TRUE(fs::exists(mShows + "Tour/Night 1.kro"));

    mModel->ConfirmDeleteSelected(1);
    // The left button is Cancel and the right one OK.
    question->OnLeftButton();
    EXPECT_TRUE(fs::exists(mShows + "Tour/Night 1.kro")) << "Cancel deletes nothing";
    mModel->ConfirmDeleteSelected(1);
    question->OnRightButton();
    EXPECT_FALSE(fs::exists(mShows + "Tour/Night 1.kro"));
    EXPECT_FALSE(fs::exists(mShows + "Tour/Night 2.kro"));

    // The deleted files leave the list with this scan, and the index of the next one is looked up
    // after it.
    mModel->GetOpenFolder()->Scan();
    mModel->SelectFile(FileIndex("Untitled 1.kro"), true);
    // Stands for the Alt key held down: the deletion then runs without a question.
    mConsole->mStateSwitches[cDM_FirstResetToDefaultSwitch].SetValue(true);
    mModel->ConfirmDeleteSelected(1);
    EXPECT_FALSE(question->IsOpen());
    EXPECT_FALSE(fs::exists(mShows + "Tour/Untitled 1.kro"));
    // One report for each file really deleted: Night 1, Night 2 and Untitled 1. The dismissed and
    // the cancelled question add none.
    EXPECT_EQ(KtLog::Count(TakeReports(), "Deleting '"), 3u);
}

TEST_F(GUI_FilingOperationsTest, FailureAlertsSayWhatTheirCodeMeans)
{
    // A full or read-only disk shows the given text alone. A lost disk adds a hint after it, and a
    // general failure puts a line in front.
    const struct
    {
        int32_t code;
        const char* text;
    } cases[] = {
        {eCopyFailure_DiskFull, "No room."},
        {eCopyFailure_ReadOnly, "No room."},
        {eCopyFailure_DiskGone,
         "No room.\n\nMaybe the disk was disconnected or the media ejected."},
        {eCopyFailure_General, "A file system error occurred:\nNo room."},
    };
    for (const auto& test : cases)
    {
        GUI_Filing::ShowFilingAlert("Operation Failed", "No room.", test.code);
        // Alerts are found by their title, and the same title is used for each code, so the text
        // has to be replaced from case to case.
        GUI_Alert* alert = GUI_Filing::FindFilingAlert("Operation Failed");
        ASSERT_NE(alert, nullptr);
        EXPECT_STREQ(alert->GetText().c_str(), test.text);
        EXPECT_TRUE(alert->IsOpen());
        // Closed so that the next round's IsOpen() can be true through its own call alone.
        alert->Close();
    }
}

// ---- list tables and adapters

class GUI_FilingListsTest : public GUI_FilingOperationsTest
{
protected:
    // Built in order of need: the adapters read the model, the tables show the adapters, and the
    // links pass the model's notices on to the tables.
    void SetUp() override
    {
        GUI_FilingOperationsTest::SetUp();
        mFolderAdapter = std::make_unique<GUI_FolderListAdapter>(mModel.get());
        mFileAdapter = std::make_unique<GUI_ItemListMultiAdapter>(mModel.get());
        auto* area = new GUI_ScrollPane(&Page(), Root(), {0, 0}, {262, 200});
        mFolders = new GUI_FilingListTable(&Page(), area, {0, 0}, {262, 0}, 0, 1,
                                           mFolderAdapter.get(), true);
        auto* files = new GUI_ScrollPane(&Page(), Root(), {300, 0}, {262, 200});
        mFiles = new GUI_FilingItemListTable(&Page(), files, {0, 0}, {262, 0}, 0, 1,
                                             mFileAdapter.get(), true);
        mFolderLink = std::make_unique<GUI_FilingFolderListLink>(*mModel, mFolders);
        mFileLink = std::make_unique<GUI_FilingFileListLink>(*mModel, mFiles);
    }
    void TearDown() override
    {
        // The links refer to the model, so they go before the base TearDown() releases it. The
        // adapters last as long as the fixture, since the tables hold pointers to them.
        mFolderLink.reset();
        mFileLink.reset();
        GUI_FilingOperationsTest::TearDown();
    }
    std::unique_ptr<GUI_FolderListAdapter> mFolderAdapter;
    std::unique_ptr<GUI_ItemListMultiAdapter> mFileAdapter;
    GUI_FilingListTable* mFolders = nullptr;
    GUI_FilingListTable* mFiles = nullptr;
    std::unique_ptr<GUI_FilingListLink> mFolderLink;
    std::unique_ptr<GUI_FilingListLink> mFileLink;
};

TEST_F(GUI_FilingListsTest, ClicksSelectByTheAdaptersRules)
{
    // These adapters are separate from the fixture's and have their own anchors, but they share
    // the model and with it the selection.
    GUI_FolderListAdapter folders(mModel.get());
    GUI_ItemListMultiAdapter files(mModel.get());
    EXPECT_THAT(Names(files), ElementsAre("Night 1", "Night 2", "Untitled 1"));
    // A plain click selects row 2 and makes it the anchor, so the Shift click on row 0 takes in 0
    // to 2.
    files.Select(2, eGUI_SelectFlag_Left);
    files.Select(0, eGUI_SelectFlag_Left | eGUI_SelectFlag_Shift);
    EXPECT_THAT(Selected(files), ElementsAre(0, 1, 2)) << "Shift selects up to the anchor";
    EXPECT_EQ(files.GetAnchor(), 2);
    // Control turns the clicked row over: row 1 was selected and drops out, and 0 and 2 stay.
    files.Select(1, eGUI_SelectFlag_Left | eGUI_SelectFlag_Control);
    EXPECT_THAT(Selected(files), ElementsAre(0, 2));
    // A right click on a selected file keeps the selection, on another selects it alone.
    files.Select(2, eGUI_SelectFlag_Context);
    EXPECT_THAT(Selected(files), ElementsAre(0, 2));
    files.Select(1, eGUI_SelectFlag_Context);
    EXPECT_THAT(Selected(files), ElementsAre(1));

    // Folders: a right click on an unselected folder selects it alone, the anchor stays.
    folders.Select(0, eGUI_SelectFlag_Left);
    folders.Select(1, eGUI_SelectFlag_Context);
    EXPECT_THAT(Selected(folders), ElementsAre(1));
    EXPECT_EQ(folders.GetAnchor(), 0);
    EXPECT_STREQ(mModel->GetFolderName(1).c_str(), "Tour");
    // Tour has three shows and Band two, so the count tells which folder is open.
    EXPECT_EQ(mModel->GetNumFiles(), 3) << "the folder selected alone is open";

    // One at a time, loading on a plain click only while told to.
    GUI_LoadOnClickItemAdapter loading(mModel.get());
    loading.Select(0, eGUI_SelectFlag_Left);
    EXPECT_TRUE(Take().empty());
    loading.mLoadOnClick = 1;
    // Control does not add a row in this adapter: row 1 replaces row 0. It also keeps the click
    // from loading.
    loading.Select(1, eGUI_SelectFlag_Left | eGUI_SelectFlag_Control);
    EXPECT_THAT(Selected(loading), ElementsAre(1));
    EXPECT_TRUE(Take().empty());
    loading.Select(0, eGUI_SelectFlag_Left);
    // Command 2 is a load, sent for the clicked row.
    EXPECT_THAT(Take(), ElementsAre(StoreRequest(*mConsole, 2, 0, 0, mShows + "Tour/Night 1.kro")));
}

TEST_F(GUI_FilingListsTest, TheRenameFieldTurnsPathCharactersIntoDashesAndWrapsOnTab)
{
    GUI_FilingRenameEdit& edit = *mFiles->GetRenameEdit();
    for (uint32_t typed : {uint32_t(':'), uint32_t('/'), uint32_t('\\'), uint32_t('|')})
    {
        // The filter changes the character in place, so it gets a copy. True means the character
        // was replaced, and an ordinary letter gives false.
        uint32_t character = typed;
        EXPECT_TRUE(edit.FilterChar(character));
        EXPECT_EQ(character, uint32_t('-'));
    }
    uint32_t letter = 'a';
    EXPECT_FALSE(edit.FilterChar(letter));
    EXPECT_EQ(edit.GetTextLimit(), 31);

    mFiles->BeginRename(2, 0);
    EXPECT_EQ(edit.GetRow(), 2);
    EXPECT_STREQ(edit.GetText().c_str(), "Untitled 1");
    // The arguments are the current row and the step: 2 + 1 is past the last row and becomes 0.
    // Below, 0 - 1 becomes 2 in the same way.
    mFiles->RenameNext(2, 1);
    EXPECT_EQ(edit.GetRow(), 0) << "Tab after the last row goes on at the first";
    mFiles->RenameNext(0, -1);
    EXPECT_EQ(edit.GetRow(), 2);
    // Setting the text carries out the rename of row 2 itself; no key press follows before the
    // file is found on disk.
    edit.SetText("Encore");
    mModel->GetOpenFolder()->Scan();
    EXPECT_TRUE(fs::exists(mShows + "Tour/Encore.kro"));
}

TEST_F(GUI_FilingListsTest, ContextMenusFollowRenamingAndTheSelection)
{
    mFileAdapter->Select(0, eGUI_SelectFlag_Left);
    std::unique_ptr<GUI_PopupMenu> menu(mFiles->BuildContextMenu(false));
    EXPECT_THAT(KtStrip::MenuItems(*menu),
                ElementsAre("Rename", "Duplicate", "-", "Delete", "-", "Overwrite"));
    // Two files are selected now. Overwriting needs a single target, so its item is off, while the
    // others still apply.
    mFileAdapter->Select(1, eGUI_SelectFlag_Left | eGUI_SelectFlag_Control);
    menu.reset(mFiles->BuildContextMenu(false));
    EXPECT_THAT(KtStrip::MenuItems(*menu),
                ElementsAre("Rename", "Duplicate", "-", "Delete", "-", "Overwrite (off)"));
    // Busy: the folder menu's items are off.
    mSettings->mFilingOperationMode.Set(2);
    // The folder menu has no Overwrite, in a busy state or a ready one.
    menu.reset(mFolders->BuildContextMenu(false));
    EXPECT_THAT(KtStrip::MenuItems(*menu),
                ElementsAre("Rename (off)", "Duplicate (off)", "-", "Delete (off)"));
    mSettings->mFilingOperationMode.Set(3);

    // The last argument is true for the fixture's tables and false here, which leaves no Rename or
    // Duplicate in the menu.
    GUI_FilingItemListTable plain(&Page(), Root(), {0, 300}, {262, 0}, 0, 1, mFileAdapter.get(),
                                  false);
    menu.reset(plain.BuildContextMenu(true));
    EXPECT_THAT(KtStrip::MenuItems(*menu), ElementsAre("Delete"));

    // The menu's Overwrite saves over the clicked row.
    mFiles->OnPopupText("Overwrite", 1, 0);
    // Rows 0 and 1 are both selected, but one command goes out, for the row given with the menu
    // text.
    EXPECT_THAT(Take(), ElementsAre(StoreRequest(*mConsole, 1, 0, 0, mShows + "Tour/Night 2.kro")));
}

TEST_F(GUI_FilingListsTest, ANewFolderOpensForRenamingWhenTheMonitorReportsIt)
{
    GUI_NewFolderAction action(mModel.get(), mFolders);
    ASSERT_FALSE(action.IsDisabled());
    EXPECT_EQ(mFolders->GetRowCount(), 2);
    // The action needs the press before the release to do its work.
    action.OnPress(1);
    action.OnRelease();
    EXPECT_TRUE(fs::is_directory(mShows + "Untitled 1"));
    // The folder is on disk at once but not yet in the list, so there is no row to edit. The table
    // remembers the wish until the folder is reported.
    EXPECT_TRUE(mFolders->IsRenamePending());
    // A row of -1 means that the field is not editing anything.
    EXPECT_EQ(mFolders->GetRenameEdit()->GetRow(), -1);
    // The monitor's report of it: added, then its place in the list, which opens the field.
    mModel->GetFolderCollection()->Scan();
    EXPECT_EQ(mFolders->GetRowCount(), 3);
    EXPECT_FALSE(mFolders->IsRenamePending());
    // Looked up because the list is sorted and a new folder need not come last.
    const int32_t row = mModel->GetFolderCollection()->FindCollection("Untitled 1")->GetIndex();
    EXPECT_EQ(mFolders->GetRenameEdit()->GetRow(), row);
    EXPECT_STREQ(mFolders->GetRenameEdit()->GetText().c_str(), "Untitled 1");
}

namespace
{
// A drop-down that counts how often its text is read again.
class Kt_CountingChoicePane : public GUI_ChoicePopupPane
{
public:
    Kt_CountingChoicePane(CGUIPage* inOwner, GUI_Pane* inParent)
        : GUI_ChoicePopupPane(inOwner, inParent, {0, 220}, {200, 20}, nullptr, 0, 12, "Arial", 0,
                              ePlacement_Below)
    {
    }
    // Calls made while the base class is being constructed do not arrive here, since the override
    // is not in force yet. The count therefore starts with the first update after construction.
    void UpdateText() override
    {
        ++mUpdates;
        GUI_ChoicePopupPane::UpdateText();
    }
    int32_t mUpdates = 0;
};
} // namespace

TEST_F(GUI_FilingListsTest, AFolderDropDownFollowsTheFoldersAloneAndIsReadOnItsCreation)
{
    auto* pane = new Kt_CountingChoicePane(&Page(), Root());
    GUI_FilingFolderChoiceLink link(*mModel, pane);
    // The one update comes from creating the link, so the drop-down shows the current folder
    // without waiting for a notice.
    EXPECT_EQ(pane->mUpdates, 1);
    // Band takes the place of Tour, a real change that the link has to pass on.
    mFolderAdapter->Select(0, eGUI_SelectFlag_Left);
    // One selection may cause several updates, so the test compares with this count instead of a
    // fixed number.
    const int32_t afterFolder = pane->mUpdates;
    EXPECT_GT(afterFolder, 1) << "a folder's selection is shown";
    mFileAdapter->Select(0, eGUI_SelectFlag_Left);
    EXPECT_EQ(pane->mUpdates, afterFolder) << "a file's selection is not the drop-down's";
}

TEST_F(GUI_FilingListsTest, ButtonsWaitForTheSelectionAndForAReadyFilingState)
{
    GUI_LoadItemAction load(mModel.get());
    GUI_DeleteItemsAction remove(mModel.get());
    GUI_RenameItemAction rename(mModel.get(), mFiles);
    GUI_NewItemAction create(mModel.get(), mFiles);
    // A folder is open but no file is selected, which is enough for creating and too little for
    // loading or deleting.
    EXPECT_TRUE(load.IsDisabled());
    EXPECT_TRUE(remove.IsDisabled());
    EXPECT_FALSE(create.IsDisabled()) << "one folder is open";
    mModel->SelectFile(0, true);
    mModel->SelectFile(1, true);
    EXPECT_TRUE(load.IsDisabled()) << "two files";
    EXPECT_TRUE(rename.IsDisabled());
    EXPECT_FALSE(remove.IsDisabled());
    // One file is left selected, which is what loading needs.
    mModel->SelectFile(1, false);
    EXPECT_FALSE(load.IsDisabled());
    mSettings->mFilingOperationMode.Set(2);
    // The selection still fits; the busy state alone turns the button off.
    EXPECT_TRUE(load.IsDisabled());
    EXPECT_TRUE(create.IsDisabled());
    mSettings->mFilingOperationMode.Set(3);
    create.OnRelease();
    EXPECT_TRUE(Take().empty()) << "a release without the press it took does nothing";
    create.OnPress(1);
    create.OnRelease();
    // The new show is not in the list until it is saved and scanned, so the rename field has to
    // wait for it.
    EXPECT_TRUE(mFiles->IsRenamePending());
    // Tour already has Untitled 1, so the new show asks for Untitled 2.
    EXPECT_THAT(Take(),
                ElementsAre(StoreRequest(*mConsole, 0, 0, 0, mShows + "Tour/Untitled 2.kro")));
}
} // namespace
