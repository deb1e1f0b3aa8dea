// The Filing page over a console of the test's making and a show folder on the test's disk: its
// tabs' looks, the tab switching with the page, the show tabs' Load button, the shared selection,
// the first visit's selection of the current show, the keys, the current-show display, and the
// description and comment of the selected show file.
#include "GUI/Pages/Filing/GUIPage_Filing.h"

#include "Filing/FL_Observatory.h"
#include "GUI/Pages/Filing/GUI_FilingListTable.h"
#include "GUI/Pages/Filing/GUI_LoadSaveController.h"
#include "GUI/Pages/Filing/GUI_ShowInfo.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "LSCmn/Cmn_EventManager.h"
#include "LSCmn/Cmn_TestSupport.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"
#include "Platform/GUI/Plt_DC.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_ShowFile.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Platform/GUI/Kt_Pictures.h"
#include "tests/Shared/Kt_ConsoleFiles.h"
#include "tests/Shared/Kt_DriveTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
// The page sits at the origin, so positions within the page and positions on the desk are the same
// numbers in these tests.
constexpr Plt_Rect cFilingFrame{0, 0, 1024, 675};

struct ZipCall
{
    std::string root;
    std::vector<std::string> files;
    std::vector<std::string> folders;
};
// RecordZip is a free function with no object to write to, so its calls are collected here. SetUp
// empties the list, which keeps one test's calls out of the next.
std::vector<ZipCall> sZipCalls;

// Stands in for the real zip routine: it copies the paths into strings of its own, archives
// nothing and reports success.
bool RecordZip(const Cmn_String& inRoot, const std::vector<Cmn_String>& inFiles,
               const std::vector<Cmn_String>& inFolders)
{
    ZipCall call{inRoot.c_str(), {}, {}};
    for (const Cmn_String& file : inFiles)
        call.files.push_back(file.c_str());
    for (const Cmn_String& folder : inFolders)
        call.folders.push_back(folder.c_str());
    sZipCalls.push_back(call);
    return true;
}

// SetUp prepares the drives, the show folder and the zip recorder, but the page is built only when
// a test calls MakePage. That leaves a test room to change settings, console values or files
// first, as the tests of the stored tab and of the first visit do.
class GUIPage_FilingTest : public KtStrip::PaneTest
{
protected:
    GUIPage_FilingTest() : KtStrip::PaneTest(cFilingFrame) {}
    void SetUp() override
    {
        KtStrip::PaneTest::SetUp();
        mDrives.Add('E', "STICK", ePlt_DriveType_Removable);
        // Paths are made by plain concatenation, as in mShows + "Festival/Main Stage", so this
        // string has to end with a slash.
        mShows = Kt::OwnFolder(eLS_Folder_Shows);
        // The tests of one process share the home: each starts on these shows alone.
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that can't be removed does
        // not end the test here.
        fs::remove_all(mShows, ignored);
        for (const char* path : {"Spring Tour/Night 1.kro", "Spring Tour/Night 2.kro",
                                 "Spring Tour/Night 3.kro", "Festival/Main Stage.kro"})
            WriteShow(mShows + path, mConsole->GetImageValue(mConsole->mConfiguration),
                      mConsole->GetImageValue(mConsole->mCurrentHWEnvironment), "");
        sZipCalls.clear();
        GUI_ShowHistoryTab::SetZipRoutine(&RecordZip);
    }
    void TearDown() override
    {
        // The zip routine and the modifier override outlive the fixture, so both are put back
        // here, even after a test that failed halfway.
        GUI_ShowHistoryTab::SetZipRoutine(nullptr);
        GUI_Utilities::ClearModifierOverride();
        // The desk belongs to the base class, whose members are destroyed after those of this
        // class. Without this reset the page would outlive the event manager, the observatory and
        // the drive table declared below.
        mDesk.reset();
        KtStrip::PaneTest::TearDown();
    }
    void MakePage()
    {
        // The old page is destroyed before the new one is built. Assigning alone would construct
        // the second page while the first was still alive.
        mDesk.reset();
        mDesk = std::make_unique<KtGUI::PageDesk>(cFilingFrame, std::make_unique<GUIPage_Filing>());
        // The desk owns the page; this pointer is borrowed and is valid until the desk is reset.
        // The cast holds because the desk was given a GUIPage_Filing just above.
        mPage = static_cast<GUIPage_Filing*>(&mDesk->Page());
        // The filing state as the settings of a running GUI know it: ready since before any
        // click of the test.
        mSettings->mFilingOperationMode.Set(2);
        mDesk->Desk().Advance(10);
        // Coming from 2, this is a real change of value, and it happens before the further 1000
        // that ClickAt puts on the clock.
        mSettings->mFilingOperationMode.Set(1);
        Draw();
        // What the page sent while it was built is thrown away, so the first Take in a test sees
        // just the test's own messages.
        Take();
        mShell.Take();
    }
    // A show file's Description: this console's configuration, or another.
    static void WriteShow(const std::string& inPath, const CME_ConfigDescriptor& inConfig,
                          const CME_HWEnvironment& inEnvironment, const char* inComment)
    {
        // Creates the missing folders of the path and accepts those that exist, so a test can also
        // write over a show made in SetUp.
        fs::create_directories(fs::path(inPath).parent_path());
        LS_ShowFile show;
        show.SetPath(inPath.c_str());
        show.WriteDescription(inConfig, inEnvironment);
        St_SaveParameters parameters;
        parameters.mUserComment = inComment;
        // A failed ASSERT leaves only this function; the calling test goes on and fails where it
        // needs the file.
        ASSERT_EQ(show.ImmediateSave(&parameters), eSTResult_Success);
    }
    // Cuts the page's 1024 x 675 area out of the drawn screen, starting at the top left corner, so
    // the golden pictures hold the page alone.
    Plt_Bitmap PageImage()
    {
        Plt_Bitmap screen = Draw();
        Plt_Bitmap page(cFilingFrame.Width(), cFilingFrame.Height());
        Plt_DC(&page).BitBlt(0, 0, page.Width(), page.Height(), Plt_DC(&screen), 0, 0);
        return page;
    }
    GUI_LoadSaveController& Tab(int32_t inTab) { return *mPage->GetShowTab(inTab); }
    // The Load tab's collection, which the Save tab uses as well; a selection made through it
    // shows on both tabs.
    GUI_FilingCollection& Shows() { return *Tab(eGUI_FilingTab_Load).GetCollection(); }
    // Folders are looked up by name, so the tests do not depend on their order in the list. The
    // result is used unchecked: the folder must exist.
    int32_t FolderIndex(const char* inName)
    {
        return Shows().GetFolderCollection()->FindCollection(inName)->GetIndex();
    }
    void ClickAt(Plt_Point inPoint)
    {
        mDesk->Desk().Advance(1000);
        mDesk->Desk().Move(inPoint.x, inPoint.y);
        mDesk->Desk().Click(inPoint.x, inPoint.y);
        Draw();
    }
    // In these tests 1 is the ready state set by MakePage, 2 is what a click on Load leaves
    // behind, and 3 is what the test sets as the data model's answer.
    int32_t FilingState() const { return mSettings->mFilingOperationMode.Get(); }

    Cmn_EventManager mEvents;
    FL_ObservatoryInternals mObservatory;
    // The Transfer tab lists these drives, not the machine's.
    Kt_DriveTable mDrives;
    std::string mShows;
    // Null until MakePage has run, so the helpers that reach for a tab need that call first.
    GUIPage_Filing* mPage = nullptr;
};

TEST_F(GUIPage_FilingTest, EachTabLooksAsItsGoldenPicture)
{
    MakePage();
    // Spelling out std::pair on the first entry fixes the element type for the braced entries
    // after it. One page goes through all four tabs, so the pictures also depend on each switch
    // leaving nothing behind from the tab before.
    for (const auto& [tab, golden] : {std::pair{eGUI_FilingTab_Load, "filing_page_load"},
                                      {eGUI_FilingTab_Save, "filing_page_save"},
                                      {eGUI_FilingTab_Transfer, "filing_page_transfer"},
                                      {eGUI_FilingTab_History, "filing_page_history"}})
    {
        SCOPED_TRACE(golden);
        mSettings->mFilingTab.Set(tab);
        EXPECT_TRUE(Kt::MatchesGolden(PageImage(), golden));
    }
}

TEST_F(GUIPage_FilingTest, TheStoredTabOpensAndStepsWrapAround)
{
    mSettings->mFilingTab.Set(eGUI_FilingTab_Transfer);
    MakePage();
    EXPECT_EQ(mPage->GetCurrentTab(), eGUI_FilingTab_Transfer);
    EXPECT_TRUE(mPage->GetTabPane(eGUI_FilingTab_Transfer)->IsVisible(false));
    EXPECT_FALSE(mPage->GetTabPane(eGUI_FilingTab_Load)->IsVisible(false));
    TakeReports();
    // The argument 1 steps forward and -1 steps back, while 0 goes to Load from wherever the page
    // is. From Transfer the calls below lead to History, Load, History and Load again.
    mPage->ShowTab(1);
    EXPECT_EQ(mPage->GetCurrentTab(), eGUI_FilingTab_History);
    mPage->ShowTab(1);
    EXPECT_EQ(mPage->GetCurrentTab(), eGUI_FilingTab_Load) << "past History comes Load";
    mPage->ShowTab(-1);
    EXPECT_EQ(mSettings->mFilingTab.Get(), eGUI_FilingTab_History) << "before Load comes History";
    mPage->ShowTab(0);
    EXPECT_EQ(mPage->GetCurrentTab(), eGUI_FilingTab_Load);
}

TEST_F(GUIPage_FilingTest, ATabIsActiveOnlyWhileInFrontOnAShownPage)
{
    MakePage();
    EXPECT_EQ(mPage->GetActiveTab(), eGUI_FilingTab_Load);
    mPage->ShowWindow(kSW_Hide);
    EXPECT_EQ(mPage->GetActiveTab(), -1);
    mSettings->mFilingTab.Set(eGUI_FilingTab_History);
    EXPECT_EQ(mPage->GetActiveTab(), -1) << "switching while hidden activates nothing";
    // The page is hidden, yet its front tab counts as visible: with false, IsVisible does not take
    // the hidden page into account. GetActiveTab does, which is why it still gives -1.
    EXPECT_TRUE(mPage->GetTabPane(eGUI_FilingTab_History)->IsVisible(false));
    mPage->ShowWindow(kSW_Show);
    Draw();
    EXPECT_EQ(mPage->GetActiveTab(), eGUI_FilingTab_History);
}

TEST_F(GUIPage_FilingTest, TheLoadAndSaveTabsShareOneSelection)
{
    MakePage();
    // The addresses are compared, not the contents: Load and Save must hold the very same
    // collection, and History one of its own.
    EXPECT_EQ(Tab(eGUI_FilingTab_Save).GetCollection(), &Shows());
    EXPECT_NE(Tab(eGUI_FilingTab_History).GetCollection(), &Shows());
    Shows().ClearFolderSelection();
    Shows().SelectFolder(FolderIndex("Festival"), true);
    mSettings->mFilingTab.Set(eGUI_FilingTab_Save);
    EXPECT_EQ(Tab(eGUI_FilingTab_Save).GetCollection()->GetIndexOfFirstSelectedFolder(),
              FolderIndex("Festival"));
    // Festival holds one show and Spring Tour three, so a count of 1 on both sides proves that the
    // files followed the folder.
    EXPECT_EQ(Shows().GetNumFiles(), 1);
    EXPECT_EQ(Tab(eGUI_FilingTab_Save).GetItemTable()->GetRowCount(), 1);
}

TEST_F(GUIPage_FilingTest, LoadSendsTheSelectedShowAndAClickQueuedDuringTheLoadIsLost)
{
    MakePage();
    Shows().ClearFolderSelection();
    Shows().SelectFolder(FolderIndex("Spring Tour"), true);
    GUI_ActionButton* load = Tab(eGUI_FilingTab_Load).GetLoadButton();
    EXPECT_TRUE(load->IsDisabled()) << "no show selected";
    // Indices start at 0, so 1 is "Night 2.kro", the path expected in the command below.
    Shows().SelectFile(1, true);
    ASSERT_FALSE(load->IsDisabled());
    // The point is (467, 643), written as the corner plus an offset into the button.
    const Plt_Point button{324 + 143, 622 + 21};
    ClickAt(button);
    DM_StoreCommand load2;
    load2.mCommand = 2;
    DM_Name<260>::CopyText(load2.mText, (mShows + "Spring Tour/Night 2.kro").c_str(), 260);
    // The expected message is the store command's header followed by the raw bytes of the whole
    // structure. The comparison covers the full text field, including what follows the end of the
    // path.
    KtStrip::Bytes expected = KtStrip::Header(mConsole->mStoreCommand);
    expected.insert(expected.end(), reinterpret_cast<const uint8_t*>(&load2),
                    reinterpret_cast<const uint8_t*>(&load2) + sizeof(load2));
    EXPECT_THAT(Take(), ElementsAre(expected));
    EXPECT_EQ(FilingState(), 2);

    // A click made while the show loads, handled after the data model has answered: nothing.
    mDesk->Desk().Advance(1000);
    mDesk->Desk().Move(button.x, button.y);
    mDesk->Desk().Press(button.x, button.y);
    // The answer arrives between press and release, so the click begins in state 2 and ends in
    // state 3. That is the case in which the button must send nothing.
    mSettings->mFilingOperationMode.Set(3);
    mDesk->Desk().Release(button.x, button.y);
    Draw();
    EXPECT_THAT(Take(), IsEmpty());
    ClickAt(button);
    EXPECT_EQ(Take().size(), 1u) << "a click after the answer loads";
}

TEST_F(GUIPage_FilingTest, TheFirstVisitSelectsTheCurrentShowAndLaterVisitsKeepTheChoice)
{
    // The name is stored without ".kro", while the selected file is expected with it. It is set
    // before MakePage, because the first showing of the page is what selects the show.
    mConsole->mLastKnownAs.SetValue(DM_Name<256>((mShows + "Spring Tour/Night 3").c_str()));
    mConsole->mLastLoadTime.SetValue(133000000000000000ull);
    MakePage();
    ASSERT_EQ(Shows().GetIndexOfFirstSelectedFolder(), FolderIndex("Spring Tour"));
    ASSERT_EQ(Shows().GetNumSelectedFiles(), 1);
    EXPECT_STREQ(Shows().GetFirstSelectedFile()->GetName().c_str(), "Night 3.kro");
    GUI_CurrentShowDisplay* display = GUI_CurrentShowDisplay::Get();
    ASSERT_NE(display, nullptr);
    EXPECT_STREQ(display->GetNameText().c_str(), "Show: Spring Tour/Night 3");
    EXPECT_THAT(display->GetTimeText().c_str(), HasSubstr(", 2022, "));

    // Choosing another file and then hiding and showing the page tells a later visit from the
    // first: a repeated first-visit selection would bring back "Night 3.kro".
    Shows().ClearFileSelection();
    Shows().SelectFile(0, true);
    mPage->ShowWindow(kSW_Hide);
    mPage->ShowWindow(kSW_Show);
    Draw();
    EXPECT_STREQ(Shows().GetFirstSelectedFile()->GetName().c_str(), "Night 1.kro");

    // Another show loaded: every show tab selects it.
    mConsole->mLastKnownAs.SetValue(DM_Name<256>((mShows + "Festival/Main Stage").c_str()));
    // No hide or show is needed here. The new name alone moves the selection, even though the user
    // had picked Night 1.
    EXPECT_EQ(Shows().GetIndexOfFirstSelectedFolder(), FolderIndex("Festival"));
    EXPECT_STREQ(display->GetNameText().c_str(), "Show: Festival/Main Stage");
}

TEST_F(GUIPage_FilingTest, TheCurrentShowsTextsFollowThePathAndTheSavedTime)
{
    EXPECT_STREQ(GUI_CurrentShowDisplay::MakeNameText("").c_str(), "");
    EXPECT_STREQ(GUI_CurrentShowDisplay::MakeNameText("Alone/Show").c_str(), "Show: Alone/Show");
    // Just the last folder and the file name are kept, and the byte A8 is shown as a colon. The
    // literal is split because a hex escape takes in all hex digits that follow, so "30" would
    // otherwise become part of the escape.
    EXPECT_STREQ(GUI_CurrentShowDisplay::MakeNameText("/a/b/Tour/Night 12\xA8"
                                                      "30")
                     .c_str(),
                 "Show: Tour/Night 12:30");
    // Either missing piece empties the text: first a path with a time of 0, then a time with an
    // empty path.
    EXPECT_STREQ(GUI_CurrentShowDisplay::MakeTimeText("/a/b", 0, false).c_str(), "");
    EXPECT_STREQ(GUI_CurrentShowDisplay::MakeTimeText("", 133000000000000000ull, false).c_str(),
                 "");
}

TEST_F(GUIPage_FilingTest, KeysSelectAllNavigateFindAndZipTheHistory)
{
    MakePage();
    Shows().ClearFolderSelection();
    Shows().SelectFolder(FolderIndex("Spring Tour"), true);
    Shows().SelectFile(0, true);
    // The override stands in for held keys. The second flag alone goes with the A here, and the
    // first is added to it for Ctrl+Shift+H further down.
    GUI_Utilities::SetModifierOverride(false, true, false);
    EXPECT_TRUE(mPage->OnKeyDown('A', 1, 0));
    EXPECT_EQ(Shows().GetNumSelectedFiles(), 3);
    GUI_Utilities::ClearModifierOverride();

    // Down from the first file, End, Home, Left leaves the files for the folders.
    Shows().ClearFileSelection();
    // With no file selected, Right enters the file list at its first entry. From there the index
    // goes 0, 1, 2, 0 over the three Spring Tour shows, and Left clears the file selection.
    EXPECT_TRUE(mPage->OnWheel(eGUI_Scroll_Right, false, false));
    EXPECT_EQ(Shows().GetIndexOfFirstSelectedFile(), 0);
    EXPECT_TRUE(mPage->OnWheel(eGUI_Scroll_Down, false, false));
    EXPECT_EQ(Shows().GetIndexOfFirstSelectedFile(), 1);
    EXPECT_TRUE(mPage->OnWheel(eGUI_Scroll_End, false, false));
    EXPECT_EQ(Shows().GetIndexOfFirstSelectedFile(), 2);
    EXPECT_TRUE(mPage->OnWheel(eGUI_Scroll_Home, false, false));
    EXPECT_EQ(Shows().GetIndexOfFirstSelectedFile(), 0);
    EXPECT_TRUE(mPage->OnWheel(eGUI_Scroll_Left, false, false));
    EXPECT_EQ(Shows().GetNumSelectedFiles(), 0);
    EXPECT_FALSE(mPage->OnWheel(14, false, false)) << "no such code";

    // Type-to-find among the folders while no file is selected.
    EXPECT_EQ(mPage->FindByName("fest", eGUI_FindMode_First), eGUI_Find_Found);
    // "fest" finds "Festival", so the case of the letters does not matter and the beginning of the
    // name is enough.
    EXPECT_EQ(Shows().GetIndexOfFirstSelectedFolder(), FolderIndex("Festival"));
    EXPECT_EQ(mPage->FindByName("zz", eGUI_FindMode_First), eGUI_Find_NoMatch);
    // The text would match, so it is the unknown mode 7 that gives no match.
    EXPECT_EQ(mPage->FindByName("fest", 7), eGUI_Find_NoMatch);

    // History: Ctrl+Shift+H with nothing selected still zips, with two empty lists.
    mSettings->mFilingTab.Set(eGUI_FilingTab_History);
    GUI_FilingCollection& history = *Tab(eGUI_FilingTab_History).GetCollection();
    history.ClearFolderSelection();
    GUI_Utilities::SetModifierOverride(true, true, false);
    EXPECT_TRUE(mPage->OnKeyDown('H', 1, 0));
    // An ASSERT, because the lines below index the first call and would read past the end of an
    // empty list.
    ASSERT_EQ(sZipCalls.size(), 1u);
    Cmn_String root = history.GetFolderCollection()->GetFullPath();
    // The zip routine gets its root without the trailing slash that GetFullPath returns, so the
    // slash is added for the comparison.
    EXPECT_EQ(sZipCalls[0].root + "/", root.c_str());
    EXPECT_THAT(sZipCalls[0].files, IsEmpty());
    EXPECT_THAT(sZipCalls[0].folders, IsEmpty());
}

TEST_F(GUIPage_FilingTest, SetTargetAgainChangesNothingButForPlugInPresets)
{
    MakePage();
    GUI_LoadSaveController& load = Tab(eGUI_FilingTab_Load);
    LS_Collection* folders = Shows().GetFolderCollection();
    // The page already stands on this target. Keeping the same folder collection object means that
    // a repeated call does not drop the user's selection.
    load.SetTarget(0, 0);
    EXPECT_EQ(Shows().GetFolderCollection(), folders) << "the same target keeps its folders";
    // With the second argument 0 there is no plug-in to list presets for, so the collection has no
    // kind and the title says that none is selected. With 1 the same first argument gives effect
    // presets.
    load.SetTarget(3, 0);
    EXPECT_EQ(Shows().GetKind(), GUI_FilingCollection::cNoKind);
    EXPECT_STREQ(load.GetTitle().c_str(), " No Kestro 31 Band EQ Selected");
    load.SetTarget(3, 1);
    EXPECT_EQ(Shows().GetKind(), eLS_CollectionType_EffectPreset);
    EXPECT_STREQ(load.GetTitle().c_str(), " Kestro 31 Band EQ");
    load.SetTarget(1, 0);
    EXPECT_STREQ(load.GetTitle().c_str(), " No Plug-In Selected");
    load.SetTarget(7, 0);
    EXPECT_STREQ(load.GetTitle().c_str(), "No Kestro Input Channel Selected");
    // Going back to the first target restores the show kind, so a spell without a kind leaves
    // nothing stuck.
    load.SetTarget(0, 0);
    EXPECT_EQ(Shows().GetKind(), eLS_CollectionType_Show);
}

// ---- the description and the comment

class GUI_ShowInfoTest : public GUIPage_FilingTest
{
protected:
    // Selects one show of Spring Tour and no other. The name is used unchecked, so the file must
    // be on the disk before the call.
    void SelectShow(const char* inName)
    {
        Shows().ClearFolderSelection();
        Shows().SelectFolder(FolderIndex("Spring Tour"), true);
        // The scan comes before the lookup, because FindItem has to see the files as they are on
        // the disk now.
        Shows().GetOpenFolder()->Scan();
        // SelectFile adds to the selection. A file left selected would make this a selection of
        // several, for which the panes show nothing.
        Shows().ClearFileSelection();
        Shows().SelectFile(Shows().GetOpenFolder()->FindItem(inName)->GetIndex(), true);
    }
    GUI_ShowInfoPane& Description() { return *Tab(eGUI_FilingTab_Load).GetDescriptionPane(); }
    GUI_ShowCommentPane& Comment() { return *Tab(eGUI_FilingTab_Load).GetCommentPane(); }
};

TEST_F(GUI_ShowInfoTest, AFileThatIsNoShowIsDescribedInRedWithItsDatesAndSize)
{
    Kt::WriteFile(mShows + "Spring Tour/Broken.kro", "not a show");
    MakePage();
    SelectShow("Broken.kro");
    GUI_ShowFileInfo& info = Description().GetInfo();
    // The result is not checked, since the page may have read the file already; the second Refresh
    // below is the one that must give false.
    info.Refresh(false);
    EXPECT_THAT(TakeReports(), HasSubstr("Broken.kro' failed"));
    EXPECT_STREQ(info.GetMessage().c_str(), "Not a valid Tolva show file (bad format).");
    EXPECT_EQ(info.GetSeverity(), 2);
    EXPECT_THAT(info.GetFileInfo().c_str(), HasSubstr("Created: "));
    // The ten bytes of the file come out as 0 KB, and the version stays empty because the file
    // can't be read as a show.
    EXPECT_THAT(info.GetFileInfo().c_str(),
                HasSubstr("\n\nSize: 0 KB                     File Version: \n"));
    EXPECT_TRUE(Comment().GetText().IsEmpty());
    EXPECT_FALSE(info.Refresh(false)) << "the same file is not read again";

    // Several files: both panes empty, the comment read-only.
    Shows().SelectFile(1, true);
    // Broken.kro is still selected, so this adds a second file. The changed selection makes
    // Refresh give true again.
    EXPECT_TRUE(info.Refresh(false));
    EXPECT_TRUE(info.GetMessage().IsEmpty());
    EXPECT_TRUE(Comment().IsReadOnly());
}

TEST_F(GUI_ShowInfoTest, AShowOfThisConfigurationShowsItAndItsCommentWhichIsEditedInTheFile)
{
    const CME_ConfigDescriptor current = mConsole->GetImageValue(mConsole->mConfiguration);
    const CME_HWEnvironment environment = mConsole->GetImageValue(mConsole->mCurrentHWEnvironment);
    // The show carries this console's own configuration and environment, which is why severity 0
    // and no "differs" are expected below.
    WriteShow(mShows + "Spring Tour/Night 2.kro", current, environment, "First night.");
    MakePage();
    SelectShow("Night 2.kro");
    GUI_ShowFileInfo& info = Description().GetInfo();
    info.Refresh(false);
    EXPECT_EQ(info.GetSeverity(), 0);
    EXPECT_THAT(info.GetMessage().c_str(), HasSubstr(" Channels, "));
    EXPECT_THAT(info.GetMessage().c_str(), testing::EndsWith("."));
    EXPECT_THAT(info.GetMessage().c_str(), testing::Not(HasSubstr("differs")));
    EXPECT_STREQ(Comment().GetText().c_str(), "First night.");
    EXPECT_FALSE(Comment().IsReadOnly());

    Comment().SetText("Second thoughts.");
    // A second show object reads the file afresh, so the new comment must have reached the disk
    // with SetText and not just the pane.
    LS_ShowFile reread;
    reread.SetPath((mShows + "Spring Tour/Night 2.kro").c_str());
    ASSERT_EQ(reread.LoadDescription(), eSTResult_Success);
    EXPECT_STREQ(reread.GetUserComment().c_str(), "Second thoughts.");
}

TEST_F(GUI_ShowInfoTest, ACommentStartingWithThePhraseShowsTheAnswerOnlyOnADevelopmentSystem)
{
    const CME_ConfigDescriptor current = mConsole->GetImageValue(mConsole->mConfiguration);
    WriteShow(mShows + "Spring Tour/Night 3.kro", current,
              mConsole->GetImageValue(mConsole->mCurrentHWEnvironment), "kept");
    MakePage();
    SelectShow("Night 3.kro");
    Cmn_TestSupport::SetTestModeLevel(1);
    // The extra words after the phrase show that only the start of the text has to match.
    Comment().SetText("ILCPP VI IOLKJ and more");
    EXPECT_THAT(Comment().GetText().c_str(), testing::StartsWith("Tamsk was last seen in "));
    // This text is swallowed: it ends the answer and is not stored, so the comment is still the
    // "kept" that was written to the file.
    Comment().SetText("dropped");
    EXPECT_STREQ(Comment().GetText().c_str(), "kept") << "the next text only ends the answer";
    // The level is static and would carry over into later tests. The checks above are EXPECTs, so
    // a failing one still lets this line run.
    Cmn_TestSupport::SetTestModeLevel(0);
}

TEST(GUI_ShowFileInfo, TheReasonClauseNamesWhatIsMissing)
{
    CME_HWEnvironment saved;
    // The show was saved with 4 engines and with two of the flags on. Each system tried below has
    // fewer engines and all flags off.
    saved.SetEnvironment(eFOHRackType_FOHRack, 4, false, false, true, true, false, false, false);
    CME_ConfigDescriptor show{};
    show.mNumChannels = 96;
    show.mNumFXReturns = 16;
    show.mNumGEQs = 24;
    show.mEnableStage2 = true;
    show.mEnableOrvend2 = true;
    show.mInputSource1To48 = eInputSource_Jessek;
    show.mInputSource49To96 = eInputSource_Jessek;
    const CME_ConfigDescriptor current{};
    CME_HWEnvironment here;
    here.SetEnvironment(eFOHRackType_FOHRack, 3, false, false, false, false, false, false, false);
    int32_t severity = 0;
    Cmn_String preservation;
    // Severity and preservation are filled in by reference, next to the returned text, and each
    // later call writes into the same two variables.
    const Cmn_String notes = GUI_ShowFileInfo::CompatibilityNotes(show, saved, current, here, false,
                                                                  severity, preservation);
    // Three cards carry the show's channels: only the option cards are missing.
    EXPECT_THAT(notes.c_str(), HasSubstr("can not be fully reproduced on this system because "
                                         "Jessek1 and Jessek2 are missing. If this show"));
    EXPECT_EQ(severity, 2);
    EXPECT_STREQ(preservation.c_str(), "Data & behaviors will be preserved wherever possible.");
    // With 1 engine against the saved 4, the clause counts 4 - 1 = 3 missing. With 3 engines it
    // named none, although one fewer than saved was there. The joined list also shows the wording
    // for three items: commas, then "and".
    here.SetEnvironment(eFOHRackType_FOHRack, 1, false, false, false, false, false, false, false);
    EXPECT_THAT(GUI_ShowFileInfo::CompatibilityNotes(show, saved, current, here, false, severity,
                                                     preservation)
                    .c_str(),
                HasSubstr(" because Jessek1, Jessek2 and 3 Mix Engines are missing."));
    // Channels 49 to 96 still name Jessek as their source, yet with mEnableOrvend2 off no card is
    // listed as missing, and the engines are the only reason left.
    show.mInputSource1To48 = eInputSource_Stage;
    show.mEnableOrvend2 = false;
    EXPECT_THAT(GUI_ShowFileInfo::CompatibilityNotes(show, saved, current, here, false, severity,
                                                     preservation)
                    .c_str(),
                HasSubstr(" because 3 Mix Engines are missing."));
    // Stand-alone the same show only differs.
    severity = 0;
    // Only the stand-alone argument has changed from the call before. It turns severity 2 into 1,
    // and the severity was set back to 0 first so that the 1 comes from this call.
    EXPECT_THAT(GUI_ShowFileInfo::CompatibilityNotes(show, saved, current, here, true, severity,
                                                     preservation)
                    .c_str(),
                HasSubstr("differs from the current configuration"));
    EXPECT_EQ(severity, 1);
    EXPECT_STREQ(preservation.c_str(), "All data & behaviors will be preserved.");
    int32_t raised = 0;
    // The preservation sentence left by the last call is passed in and must end the text, so this
    // check depends on the one before it. An older file does not raise the severity.
    EXPECT_THAT(GUI_ShowFileInfo::VersionNotes(eShowFileStatus_Older, preservation, raised).c_str(),
                testing::EndsWith("earlier version of the software. All data & behaviors will be "
                                  "preserved."));
    EXPECT_EQ(raised, 0);
}
} // namespace
