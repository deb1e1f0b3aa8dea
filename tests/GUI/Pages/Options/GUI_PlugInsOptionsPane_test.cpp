// The plug-ins tab: the version panel that the two lists tell of their file selected alone, and
// the installed plug-ins' model: states, the list's menu, disabling, enabling and uninstalling
// with the racks off, the list following the files.
#include "GUI/Pages/Options/GUI_InstallConfirmAlert.h"
#include "GUI/Pages/Options/GUI_InstallerCollection.h"
#include "GUI/Pages/Options/GUI_InstallerPanel.h"
#include "GUI/Pages/Options/GUI_PageOptions.h"
#include "GUI/Pages/Options/GUI_PlugInCollection.h"
#include "GUI/Pages/Options/GUI_PlugInController.h"
#include "GUI/Pages/Options/GUI_PlugInListTable.h"
#include "GUI/Pages/Options/GUI_PlugInVersionPanel.h"
#include "GUI/Pages/Options/GUI_PlugInsOptionsPane.h"

#include "Filing/Cmn_CopyHandler.h"
#include "GUI/Pages/Filing/GUI_FilingAlerts.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Page/GUI_KeyHandler.h"
#include "GUI/Toolkit/Panes/GUI_CaptionPane.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "LSCmn/Cmn_Version.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_PluginCollection.h"
#include "Shared/LS_TestSupport.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Shared/Kt_DriveTable.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

// A module: a copy of a library of this build, whose version information is "0.1.0.0".
std::string VersionedModule(const std::string& inFolder, const std::string& inName)
{
    // The result is the folder and the name joined as they stand, so the folder must end in a
    // slash. A folder that does not exist yet is made first, with its parents.
    fs::create_directories(inFolder);
    // Overwriting matters: the tests ask for the same module more than once, and the installer
    // fixture puts one over the text file "Delay.rvk" that its base fixture wrote. Without the
    // option copy_file would throw on the second copy.
    fs::copy_file(Kt::BinFolder() + "/../lib/libCorekit.so", inFolder + inName,
                  fs::copy_options::overwrite_existing);
    return inFolder + inName;
}

// The same module with another file version of the same length ("0.0.9.0", "x.y.z.w").
std::string ModuleOfVersion(const std::string& inFolder, const std::string& inName,
                            const std::string& inVersion)
{
    const std::string path = VersionedModule(inFolder, inName);
    // The module is the sanitized library of 20 MB or more: read in one go, not a byte at a time.
    std::ostringstream contents;
    contents << std::ifstream(path, std::ios::binary).rdbuf();
    std::string bytes = contents.str();
    // The NUL between the name and the value is part of the key, so it is appended as a character
    // of its own; inside a plain literal the std::string would end there. The key is 11 + 1 + 7 =
    // 19 bytes long.
    const std::string key = std::string("FileVersion") + '\0' + "0.1.0.0";
    const size_t at = bytes.find(key);
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(inVersion.size(), 7u);
    // The bytes are patched only when the key was found and the new text is as long as the old.
    // The last 7 bytes of the key are the version, so for a key found at position 1000 the bytes
    // 1012 to 1018 are replaced. An equal length leaves every other byte of the library at its
    // offset, which keeps the module readable.
    if (at != std::string::npos && inVersion.size() == 7)
        bytes.replace(at + key.size() - 7, 7, inVersion);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}

// Runs the version panel by itself, without the two lists that feed it: the tests call
// OnSingleSelection as a list would, with a path and the address that stands for the list.
class GUI_PlugInVersionPanelTest : public KtStrip::PaneTest
{
protected:
    void SetUp() override
    {
        KtStrip::PaneTest::SetUp();
        mPanel = std::make_unique<GUI_PlugInVersionPanel>(&Page(), Root());
        mFolder = Kt::HomeFolder() + "/modules/";
        // The tables are loaded, and say which, at the first look-up of the program.
        Cmn_String product, file, company, page;
        bool critical = false;
        LS_PluginItem::LookUpPluginUpdate(VersionedModule(mFolder, "Unknown.rvk").c_str(), product,
                                          file, company, page, critical);
        // Takes away what the first look-up reported, so that this one-time output does not count
        // among the reports of the test itself.
        TakeReports();
    }
    // Joins the caption's text, its second text and the status line with '|', so that one
    // comparison covers all three. A panel that shows just its hint reads "|hint|", and a file
    // without advice ends in "||".
    std::string Shown() const
    {
        return std::string(mPanel->GetCaption()->GetText().c_str()) + "|" +
               mPanel->GetCaption()->GetSecondText().c_str() + "|" +
               mPanel->GetStatusLine()->GetText().c_str();
    }
    std::unique_ptr<GUI_PlugInVersionPanel> mPanel;
    std::string mFolder;
    // These two members are compared by address, not by value: both hold 0, and the panel receives
    // &mPlugInList or &mInstallerList as the identity of the calling list. They must stay two
    // separate objects.
    const int mPlugInList = 0;
    const int mInstallerList = 0;
};

const std::string cHintShown = std::string("|") + GUI_PlugInVersionPanel::cHint + "|";

TEST_F(GUI_PlugInVersionPanelTest, AFileShowsItsVersionsAndTheAdviceInTheColourOfItsWeight)
{
    EXPECT_EQ(Shown(), cHintShown);
    EXPECT_EQ(mPanel->GetCaption()->GetSecondColour(), Plt_RGB(152, 255, 0));
    // Both modules are copies of the same library and differ in nothing but their names, so the
    // advice and its colour are found by the file's name. "Meter.rvq" has the disabled extension
    // and gets its advice all the same.
    struct Case
    {
        const char* module;
        Plt_Colour colour;
    };
    for (const Case& c : {Case{"CompressorLimiter.rvk", Plt_RGB(255, 70, 49)},
                          Case{"Meter.rvq", Plt_RGB(249, 162, 0)}})
    {
        mPanel->OnSingleSelection(VersionedModule(mFolder, c.module).c_str(), &mPlugInList);
        const std::string shown = Shown();
        // Only the part before the first '|' is compared word for word. The advice and the update
        // page come from the loaded tables, so the checks below ask no more than that they are not
        // empty, and a change of their wording does not break the test.
        EXPECT_EQ(shown.substr(0, shown.find('|')),
                  "Product Version: 0.1.0.0\nFile Version: 0.1.0.0\n")
            << c.module;
        EXPECT_NE(mPanel->GetCaption()->GetSecondText().GetLength(), 0) << c.module;
        EXPECT_EQ(mPanel->GetCaption()->GetSecondColour(), c.colour) << c.module;
        EXPECT_NE(mPanel->GetStatusLine()->GetText().GetLength(), 0) << "the update page";
    }
    // A module the tables know nothing of, then a file without version information.
    mPanel->OnSingleSelection(VersionedModule(mFolder, "Unknown.rvk").c_str(), &mPlugInList);
    EXPECT_EQ(Shown(), "Product Version: 0.1.0.0\nFile Version: 0.1.0.0\n||");
    std::ofstream(mFolder + "Text.rvk") << "no module";
    mPanel->OnSingleSelection((mFolder + "Text.rvk").c_str(), &mPlugInList);
    // The labels stay when there is no version to show; just the values behind them are empty.
    // This differs from the hint, where the whole first text is empty.
    EXPECT_EQ(Shown(), "Product Version: \nFile Version: \n||");
}

TEST_F(GUI_PlugInVersionPanelTest, OnlyTheListThatShowedTheFileWipesIt)
{
    const std::string module = VersionedModule(mFolder, "Unknown.rvk");
    // An empty path is how a list says that it no longer has exactly one file selected.
    mPanel->OnSingleSelection("", &mPlugInList);
    EXPECT_EQ(Shown(), cHintShown) << "nothing shown yet: nothing to wipe";
    mPanel->OnSingleSelection(module.c_str(), &mPlugInList);
    // The file was shown for the plug-in list, so an empty path from the other list must leave it.
    // Otherwise a deselection in one list would wipe the versions that the other has just brought
    // up.
    mPanel->OnSingleSelection("", &mInstallerList);
    EXPECT_EQ(Shown(), "Product Version: 0.1.0.0\nFile Version: 0.1.0.0\n||")
        << "a deselection in the other list";
    mPanel->OnSingleSelection("", &mPlugInList);
    EXPECT_EQ(Shown(), cHintShown) << "a second plug-in selected in the same list";
    EXPECT_EQ(mPanel->GetCaption()->GetSecondColour(), Plt_RGB(152, 255, 0));
    // After the wipe the panel belongs to neither list, and the installer list can show a file in
    // its turn.
    mPanel->OnSingleSelection(module.c_str(), &mInstallerList);
    EXPECT_EQ(Shown(), "Product Version: 0.1.0.0\nFile Version: 0.1.0.0\n||");
}

// Installed plug-ins and the cache of their installers in the test's home.
class GUI_PlugInCollectionTest : public KtStrip::PaneTest, public GUI_PlugInCollectionObserver
{
protected:
    void SetUp() override
    {
        KtStrip::PaneTest::SetUp();
        gLSFolderFinder.Init();
        // The installation flags are switched between the two look-ups: the plug-in folder is
        // found under (true, false), while the installers' folder is found, and the tests then
        // run, under (false, true). The order of these calls therefore decides which folders the
        // fixture fills.
        LS_TestSupport::SetInstallation(true, false);
        Cmn_String folder;
        gLSFolderFinder.FindFolder(folder, eLS_Folder_RUXPlugIns, true);
        LS_TestSupport::SetInstallation(false, true);
        mPlugIns = folder.c_str();
        gLSFolderFinder.FindFolder(folder, eLS_Folder_PlugInInstallers, true);
        mInstallers = folder.c_str();
        // The extension carries the state: ".rvk" is an enabled module and ".rvq" a disabled one,
        // so Echo starts disabled. The resource is named ".rvk.rsr" in both states. The files hold
        // plain text and so have no version information.
        Write(mPlugIns, {"Delay.rvk", "Delay.rvk.rsr", "Echo.rvq", "Echo.rvk.rsr", "Loose.rvk",
                         "Loose.rvk.rsr"});
        // Delay comes with two installers, Echo with one, Loose with none.
        for (const char* installer : {"Delay Bundle", "Studio Pack"})
            Write(mInstallers + installer + "/RUX Plug-Ins/", {"Delay.rvk", "Delay.rvk.rsr"});
        // The installer brings "Echo.rvk" while the installed file is "Echo.rvq". The two must
        // still be matched, which shows in the menu: Echo is offered "Uninstall Echo", and Loose,
        // which has no installer, the answer "RemoveInstall Loose.rvk".
        Write(mInstallers + "Echo/RUX Plug-Ins/", {"Echo.rvk", "Echo.rvk.rsr"});
        mModel.AddObserver(this);
        // The files must be in place before the model opens, because opening reads the folders.
        // Whatever is written later needs a Rescan, as the fixtures derived from this one do.
        ASSERT_TRUE(mModel.Open(false));
        Take();
    }
    void TearDown() override
    {
        // As at the program's end: the alert windows go with the alerts.
        GUI_Alert::DestroyAll();
        // mNotices is declared after mModel and so is destroyed before it. Leaving here makes sure
        // that no notice reaches the fixture while its members go.
        mModel.RemoveObserver(this);
        // Both folders are emptied so that the next test finds nothing but the files its own
        // set-up writes. The model has been told to forget this observer by then, so the deletion
        // leaves no trace in mNotices.
        fs::remove_all(mPlugIns);
        fs::remove_all(mInstallers);
        KtStrip::PaneTest::TearDown();
    }
    // Each file holds its own name as its contents. An existing file of that name is replaced,
    // since an output stream truncates by default.
    static void Write(const std::string& inFolder, const std::vector<std::string>& inFiles)
    {
        fs::create_directories(inFolder);
        for (const std::string& file : inFiles)
            std::ofstream(inFolder + file) << file;
    }
    // "name state" per row.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int32_t row = 0; row < mModel.GetPlugInCount(); ++row)
            rows.push_back(std::string(mModel.GetPlugInName(row).c_str()) + " " +
                           std::to_string(mModel.GetPlugInState(row)));
        return rows;
    }
    // Looks a row up by its full display name, which for Delay is "Delay Bundle, Studio Pack", and
    // gives -1 when there is none. A row number holds only until the list changes, so the tests
    // look it up again after each command that may add, remove or rename rows.
    int32_t RowOf(const char* inName) const
    {
        for (int32_t row = 0; row < mModel.GetPlugInCount(); ++row)
            if (mModel.GetPlugInName(row) == inName)
                return row;
        return -1;
    }
    // Gives the captions first and then the answers, marked with "=". The two are listed apart
    // because they can differ: "Uninstall Loose" answers "RemoveInstall Loose.rvk". Answer ids
    // start at 1 and end one below the item count. A row without a menu gives an empty list.
    std::vector<std::string> Menu(int32_t inRow) const
    {
        std::unique_ptr<GUI_PopupMenu> menu = mModel.BuildPlugInMenu(inRow);
        std::vector<std::string> items =
            menu ? KtStrip::MenuItems(*menu) : std::vector<std::string>{};
        for (uint32_t id = 1; menu && id < menu->GetItemCount(); ++id)
            items.push_back(std::string("=") + menu->GetAnswer(id).c_str());
        return items;
    }
    void ConfigMode(bool inOn) { DM_ConfigModeSwitch(*mConsole).SetValue(inOn); }
    // Builds the bytes that the request for the racks is expected to have: the property's header
    // and one byte, 1 for on and 0 for off. File work is expected to leave the pair off, on in
    // Take().
    KtStrip::Bytes RacksOn(bool inOn)
    {
        KtStrip::Bytes bytes = KtStrip::Header(DM_PlugInRacksOn(*mConsole));
        bytes.push_back(inOn ? 1 : 0);
        return bytes;
    }
    void OnPlugInStateChanged(int32_t inIndex, GUI_PlugInState inState) override
    {
        mNotices.push_back("state " + std::to_string(inIndex) + " " + std::to_string(inState));
    }
    void OnPlugInChangesApplied() override { mNotices.push_back("applied"); }
    // The row is left out of the notice, so the tests count removals instead of naming them. Added
    // plug-ins are not recorded here at all, which keeps mNotices to states, applied changes and
    // removals.
    void OnPlugInRemoved(int32_t) override { mNotices.push_back("removed"); }

    std::string mPlugIns;
    std::string mInstallers;
    // Logs each progress call as "kind text value", for example "2 Complete -1" at the end of an
    // install.
    struct Progress : GUI_InstallProgressListener
    {
        std::vector<std::string> log;
        void OnProgress(int32_t inKind, const Cmn_String& inText, int32_t inValue) override
        {
            log.push_back(std::to_string(inKind) + " " + inText.c_str() + " " +
                          std::to_string(inValue));
        }
    } mProgress;
    // Declared before mInstallerModel, which is given its address and that of mProgress. Members
    // are destroyed in reverse order, so both outlive the installer model that points to them.
    GUI_PlugInCollection mModel;
    // It carries out the uninstalls.
    GUI_InstallerCollection mInstallerModel{&mModel, &mProgress};
    std::vector<std::string> mNotices;
};

TEST_F(GUI_PlugInCollectionTest, PlugInsAreNamedAfterTheirInstallersWithTheirStates)
{
    EXPECT_THAT(Rows(),
                testing::UnorderedElementsAre("Delay Bundle, Studio Pack 0", "Echo 2", "Loose 0"));
    const int32_t echo = RowOf("Echo");
    // The first toggle moves Echo from disabled (2) to marked for enabling (3) and counts one
    // change. The second returns it to 2 and takes the change back, so the count compares the
    // marks with the files and does not add up the toggles.
    mModel.ToggleEnabled(echo);
    EXPECT_EQ(mModel.GetPlugInState(echo), ePlugInState_MarkedForEnabling);
    EXPECT_EQ(mModel.GetChangeCount(), 1);
    mModel.ToggleEnabled(echo);
    EXPECT_EQ(mModel.GetPlugInState(echo), ePlugInState_Disabled);
    EXPECT_EQ(mModel.GetChangeCount(), 0) << "back to the file's state";
    EXPECT_THAT(mNotices, testing::ElementsAre("state " + std::to_string(echo) + " 3",
                                               "state " + std::to_string(echo) + " 2"));
    EXPECT_TRUE(fs::exists(mPlugIns + "Echo.rvq")) << "marks alone rename nothing";
    // A row beyond the list is answered with the disabled state instead of being an error.
    EXPECT_EQ(mModel.GetPlugInState(99), ePlugInState_Disabled);
}

TEST_F(GUI_PlugInCollectionTest, TheMenuOffersWhatTheSelectionAllows)
{
    const int32_t delay = RowOf("Delay Bundle, Studio Pack");
    const int32_t echo = RowOf("Echo");
    const int32_t loose = RowOf("Loose");
    mModel.SelectPlugIn(delay, true);
    EXPECT_THAT(Menu(delay),
                testing::ElementsAre("Disable Delay Bundle, Studio Pack (off)",
                                     "Uninstall Delay Bundle (off)", "Uninstall Studio Pack (off)",
                                     "=Disable Delay Bundle, Studio Pack",
                                     "=Uninstall Delay Bundle", "=Uninstall Studio Pack"))
        << "outside config mode every item is off";
    // From here on the items are usable. The selection is then built up step by step, because the
    // menu depends on what is selected as well as on the row it is opened for.
    ConfigMode(true);
    mModel.DeselectAllPlugIns();
    mModel.SelectPlugIn(loose, true);
    EXPECT_THAT(Menu(loose), testing::ElementsAre("Disable Loose", "Uninstall Loose",
                                                  "=Disable Loose", "=RemoveInstall Loose.rvk"));
    // Loose is enabled and Echo disabled, so the mixed selection offers both directions. The
    // answers then speak of the selection, not of a plug-in, and the uninstall answer has its own
    // "Cmd" form that cannot be taken for a plug-in's name.
    mModel.SelectPlugIn(echo, true);
    EXPECT_THAT(Menu(echo), testing::ElementsAre("Disable Selection", "Enable Selection",
                                                 "Uninstall Selection", "=Disable Selection",
                                                 "=Enable Selection", "=Cmd Uninstall Selection"));
    // With Loose deselected Echo is alone again, and being disabled it is offered enabling but not
    // disabling.
    mModel.SelectPlugIn(loose, false);
    EXPECT_THAT(Menu(echo), testing::ElementsAre("Enable Echo", "Uninstall Echo", "=Enable Echo",
                                                 "=Uninstall Echo"));
    // Mode 2 is the value that the installer panel's progress sets while files are being copied,
    // so the menu must not start a second piece of file work then.
    gGUIMixcore->mFilingOperationMode.Set(2);
    EXPECT_EQ(Menu(echo)[0], "Enable Echo (off)") << "while a file operation runs";
    gGUIMixcore->mFilingOperationMode.Set(1);
    EXPECT_EQ(mModel.BuildPlugInMenu(99), nullptr);
}

TEST_F(GUI_PlugInCollectionTest, DisablingAndEnablingRenameTheFilesWithTheRacksOff)
{
    ConfigMode(true);
    mModel.SelectPlugIn(RowOf("Delay Bundle, Studio Pack"), true);
    // The command is given in other letter case than the menu's answer, to show that neither the
    // verb nor the plug-in's name is compared by case. The name contains a comma and still stands
    // for one plug-in.
    mModel.OnPlugInCommand("disable DELAY BUNDLE, Studio Pack");
    EXPECT_TRUE(fs::exists(mPlugIns + "Delay.rvq"));
    EXPECT_FALSE(fs::exists(mPlugIns + "Delay.rvk"));
    EXPECT_TRUE(fs::exists(mPlugIns + "Delay.rvk.rsr")) << "the resource keeps its name";
    EXPECT_EQ(mModel.GetPlugInState(RowOf("Delay Bundle, Studio Pack")), ePlugInState_Disabled);
    // Exactly two requests are expected, off and then on, so the renaming lies between them and
    // the racks are not left off afterwards.
    EXPECT_EQ(Take(), (std::vector<KtStrip::Bytes>{RacksOn(false), RacksOn(true)}));
    EXPECT_EQ(mNotices.back(), "applied");

    mModel.SelectPlugIn(RowOf("Echo"), true);
    // Delay is still selected from the step before, so the selection holds two disabled plug-ins
    // and one command brings both back.
    mModel.OnPlugInCommand("Enable Selection");
    EXPECT_TRUE(fs::exists(mPlugIns + "Delay.rvk"));
    EXPECT_TRUE(fs::exists(mPlugIns + "Echo.rvk"));
    EXPECT_THAT(Rows(),
                testing::UnorderedElementsAre("Delay Bundle, Studio Pack 0", "Echo 0", "Loose 0"));
    EXPECT_EQ(mModel.GetChangeCount(), 0);
    // Two requests for two renamed plug-ins: the racks are switched once around the whole batch,
    // not once for each file.
    EXPECT_EQ(Take().size(), 2u);
}

TEST_F(GUI_PlugInCollectionTest, UninstallingDeletesTheFilesAndTheListFollows)
{
    ConfigMode(true);
    mModel.SelectPlugIn(RowOf("Loose"), true);
    // A plug-in without an installer is uninstalled by its file name, since there is no
    // installer's name to go by. The module and its resource both go.
    mModel.OnPlugInCommand("RemoveInstall Loose.rvk");
    EXPECT_FALSE(fs::exists(mPlugIns + "Loose.rvk"));
    EXPECT_FALSE(fs::exists(mPlugIns + "Loose.rvk.rsr"));
    EXPECT_EQ(RowOf("Loose"), -1);
    EXPECT_EQ(Take(), (std::vector<KtStrip::Bytes>{RacksOn(false), RacksOn(true)}));

    // Uninstalling one of Delay's two installers keeps the module the other one brings.
    mModel.SelectPlugIn(RowOf("Delay Bundle, Studio Pack"), true);
    mModel.OnPlugInCommand("Uninstall studio pack");
    EXPECT_TRUE(fs::exists(mPlugIns + "Delay.rvk"));
    // The racks are switched off and on even here, where Delay's module stays in place.
    EXPECT_EQ(Take().size(), 2u);

    mModel.DeselectAllPlugIns();
    mModel.SelectPlugIn(RowOf("Echo"), true);
    // The cache keeps both installers, so the name stays.
    mModel.SelectPlugIn(RowOf("Delay Bundle, Studio Pack"), true);
    // Uninstalling the selection removes Delay's module although two installers bring it, unlike
    // naming just one of them. Echo goes while it is disabled, so the ".rvq" file is found as
    // well.
    mModel.OnPlugInCommand("Cmd Uninstall Selection");
    EXPECT_FALSE(fs::exists(mPlugIns + "Delay.rvk"));
    EXPECT_FALSE(fs::exists(mPlugIns + "Echo.rvq"));
    EXPECT_THAT(Rows(), testing::IsEmpty());
    // One notice is expected at least for each of Loose, Delay and Echo. The lower bound leaves
    // room for further removal notices on the way.
    EXPECT_GE(std::count(mNotices.begin(), mNotices.end(), "removed"), 3);
    EXPECT_EQ(Take().size(), 2u);
    TakeReports();
}

TEST_F(GUI_PlugInCollectionTest, TheVersionPanelHearsOfThePlugInSelectedAlone)
{
    // Keeps the file name alone, so the expected list does not depend on where the test's home
    // lies. The file name of an empty path is empty too, so a deselection is logged as "".
    struct Heard : GUI_SingleSelectionObserver
    {
        std::vector<std::string> paths;
        void OnSingleSelection(const Cmn_String& inPath, const void*) override
        {
            paths.push_back(fs::path(inPath.c_str()).filename().string());
        }
    } heard;
    mModel.SetSingleSelectionObserver(&heard);
    // The path is given only while exactly one plug-in is selected. Loose alone gives "Loose.rvk",
    // Loose with Echo gives "", Echo alone gives "Echo.rvq" and no selection gives "" again.
    mModel.SelectPlugIn(RowOf("Loose"), true);
    mModel.SelectPlugIn(RowOf("Echo"), true);
    mModel.SelectPlugIn(RowOf("Loose"), false);
    mModel.DeselectAllPlugIns();
    EXPECT_THAT(heard.paths, testing::ElementsAre("Loose.rvk", "", "Echo.rvq", ""));
    // The observer is a local of this test while the model belongs to the fixture, so it must be
    // taken out before it goes out of scope.
    mModel.ClearSingleSelectionObserver(&heard);
}

// An observer that another one makes leave while a notice goes round is not told it (a pane's
// list may go with the pane that a notice closes), and one that stays is told once.
TEST(GUI_PlugInCollectionObservers, AnObserverMadeToLeaveDuringANoticeIsNotToldIt)
{
    struct Counter : GUI_PlugInCollectionObserver
    {
        int told = 0;
        void OnPlugInAdded(int32_t) override { ++told; }
    };
    // Removes another observer from inside its own notice, which changes the model's list while
    // the model is still going through it.
    struct Closer : Counter
    {
        GUI_PlugInCollection* model = nullptr;
        GUI_PlugInCollectionObserver* closes = nullptr;
        void OnPlugInAdded(int32_t inIndex) override
        {
            Counter::OnPlugInAdded(inIndex);
            model->RemoveObserver(closes);
        }
    };
    GUI_PlugInCollection model;
    Counter closed;
    Closer closer;
    closer.model = &model;
    closer.closes = &closed;
    // The closer is added first so that it is told first. In the other order the second observer
    // would already have had its notice before it was removed, and the test would prove nothing.
    model.AddObserver(&closer);
    model.AddObserver(&closed);
    model.OnItemAdded(0);
    EXPECT_EQ(1, closer.told);
    EXPECT_EQ(0, closed.told);
    model.RemoveObserver(&closer);
}

// The list table over the model: its rows in the model's order, its presses, keys and focus.
class GUI_PlugInListTest : public GUI_PlugInCollectionTest
{
protected:
    void SetUp() override
    {
        GUI_PlugInCollectionTest::SetUp();
        // Alpha is Zulu Suite's; aardvark no installer's: neither file order nor letter case
        // decides the list's order.
        Write(mPlugIns, {"Alpha.rvk", "Alpha.rvk.rsr", "aardvark.rvk", "aardvark.rvk.rsr"});
        Write(mInstallers + "Zulu Suite/RUX Plug-Ins/", {"Alpha.rvk", "Alpha.rvk.rsr"});
        // The base fixture opened the model before these files were written, so they appear only
        // after a new scan. The table is made after it and starts with all five rows.
        mModel.Rescan();
        mTable = new GUI_PlugInListTable(&Page(), Root(), {0, 0}, 361, &mListModel);
        mObserver = std::make_unique<GUI_PlugInListObserver>(&mModel, mTable);
        mTable->Follow();
    }
    // The table is taken out of the key handling and its observer dropped while the table and the
    // model both still exist. The base tear-down comes last because it deletes the files and
    // leaves the model.
    void TearDown() override
    {
        GUI_KeyHandler::Remove(mTable);
        mObserver.reset();
        GUI_PlugInCollectionTest::TearDown();
    }
    // Marks a row drawn in italics with " /i", so that the text and the style of a disabled row
    // are checked together.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> rows;
        for (int32_t row = 0; row < mTable->GetRowCount(); ++row)
            rows.push_back(std::string(mTable->GetShownText(row).c_str()) +
                           (mTable->IsRowItalic(row) ? " /i" : ""));
        return rows;
    }
    // Walks the selection from its first row to the next until the model answers with a negative
    // row. The result is in rising order, whatever the order in which the rows were pressed.
    std::vector<int32_t> Selected() const
    {
        std::vector<int32_t> rows;
        for (int32_t row = mModel.GetFirstSelectedPlugIn(); row >= 0;
             row = mModel.GetNextSelectedPlugIn(row))
            rows.push_back(row);
        return rows;
    }

    GUI_PlugInListModel mListModel{&mModel};
    GUI_PlugInListTable* mTable = nullptr;
    std::unique_ptr<GUI_PlugInListObserver> mObserver;
};

TEST_F(GUI_PlugInListTest, RowsGoByDisplayNameAndTheDisabledOnesReadDisabledInItalics)
{
    // The rows are sorted by the names shown, without regard to letter case: "aardvark" stands
    // before "Delay" although a byte comparison puts capitals first, and Alpha.rvk comes last
    // because its installer names it "Zulu Suite".
    EXPECT_THAT(Shown(), testing::ElementsAre("aardvark", "Delay Bundle, Studio Pack",
                                              "Echo (Disabled) /i", "Loose", "Zulu Suite"));
    // Marked for enabling, the file is still disabled, but the row no longer reads so.
    mModel.ToggleEnabled(2);
    EXPECT_EQ(Shown()[2], "Echo");
    mModel.ToggleEnabled(2);
    // A disabled module keeps its place; an uninstalled one leaves the list.
    mModel.SelectPlugIn(3, true);
    ConfigMode(true);
    mModel.OnPlugInCommand("Disable Loose");
    mModel.DeselectAllPlugIns();
    // Loose, now disabled, has kept row 3, so row 0 is still aardvark. Once aardvark is
    // uninstalled the rows behind it move up by one.
    mModel.SelectPlugIn(0, true);
    mModel.OnPlugInCommand("RemoveInstall aardvark.rvk");
    EXPECT_THAT(Shown(), testing::ElementsAre("Delay Bundle, Studio Pack", "Echo (Disabled) /i",
                                              "Loose (Disabled) /i", "Zulu Suite"));
    Take();

    // A list model without a plug-in model must still answer: no rows, a disabled state, no
    // selection and nothing found.
    GUI_PlugInListModel none(nullptr);
    int32_t row = 0;
    EXPECT_EQ(none.GetRowCount(), 0);
    EXPECT_EQ(none.GetRowState(0), GUI_FileListSource::cRowDisabled);
    EXPECT_EQ(none.GetSelectedRow(), -1);
    EXPECT_FALSE(none.FindRow("a", true, 1, row));
    TakeReports();
}

TEST_F(GUI_PlugInListTest, PressesSelectByTheirFlags)
{
    // The flags are bits of one value, as a mouse message carries them, so a press names its
    // button and the keys held with it.
    constexpr uint32_t plain = 1, right = 2, shift = 4, control = 8;
    struct Case
    {
        std::vector<std::pair<int32_t, uint32_t>> presses;
        std::vector<int32_t> selected;
        const char* what;
    };
    // The second case shows the anchor: a press on row 2 sets it, Shift on 4 selects 2 to 4, and
    // Shift on 0 selects 0 to 2, not 0 to 4, because the anchor is still row 2. In the last case
    // row 9 lies outside the five rows and the press changes nothing.
    const Case cases[] = {
        {{{3, plain}, {1, shift}}, {1, 2, 3}, "Shift spans from the anchor up"},
        {{{2, plain}, {4, shift}, {0, shift}}, {0, 1, 2}, "the anchor stays with Shift"},
        {{{1, plain}, {3, control}, {1, control}}, {3}, "Control toggles"},
        {{{3, control}, {4, shift}}, {3, 4}, "Control sets the anchor"},
        {{{1, plain}, {3, shift}, {2, right}}, {1, 2, 3}, "a right press in the selection"},
        {{{1, plain}, {3, shift}, {4, right}}, {4}, "a right press outside it"},
        {{{0, plain}, {9, plain}}, {0}, "past the last row"},
    };
    for (const Case& c : cases)
    {
        // Clearing the selection does not say where the anchor is. The plain press puts it on row
        // 0 and the second call clears that selection, so no case starts from the anchor of the
        // one before.
        mModel.DeselectAllPlugIns();
        mListModel.SelectRow(0, plain);
        mModel.DeselectAllPlugIns();
        for (const auto& [row, flags] : c.presses)
            mListModel.SelectRow(row, flags);
        EXPECT_EQ(Selected(), c.selected) << c.what;
    }
}

TEST_F(GUI_PlugInListTest, KeysStepTheSelectionSelectAllAndFind)
{
    // One wheel code and the row expected to be selected alone after it. The steps build on each
    // other: End goes to row 4, the last of five, Page Down stays there, and Up goes on to 3.
    struct Step
    {
        int32_t code;
        int32_t selected;
    };
    // From no selection: down to the first row; page and end keys within the rows.
    for (const Step& step :
         {Step{eGUI_Scroll_Down, 0}, Step{eGUI_Scroll_Down, 1}, Step{eGUI_Scroll_End, 4},
          Step{eGUI_Scroll_PageDown, 4}, Step{eGUI_Scroll_Up, 3}, Step{eGUI_Scroll_Home, 0},
          Step{eGUI_Scroll_PageUp, 0}})
    {
        EXPECT_TRUE(mTable->OnWheel(step.code, false, false)) << step.code;
        EXPECT_EQ(Selected(), std::vector<int32_t>{step.selected}) << step.code;
    }
    EXPECT_FALSE(mTable->OnWheel(eGUI_Scroll_Down, true, false)) << "not with Shift";
    EXPECT_FALSE(mTable->OnWheel(eGUI_Scroll_PageLeft, false, false))
        << "sideways codes go to the panes around, which take none here";

    // The override stands in for a held modifier key, with which 'A' selects all five rows. It is
    // not tied to this table, so it is cleared straight after the key.
    GUI_Utilities::SetModifierOverride(false, true, false);
    EXPECT_FALSE(mTable->OnKeyDown('A', 1, 0)) << "the key stays unhandled";
    GUI_Utilities::ClearModifierOverride();
    EXPECT_EQ(Selected().size(), 5u);

    // The text is compared with the start of the name and without regard to case: "e" finds Echo
    // in row 2 and passes over Delay in row 1, which has an "e" further on. A match becomes the
    // whole selection.
    EXPECT_EQ(mTable->Find("e", eGUI_FindMode_First), eGUI_Find_Found);
    EXPECT_EQ(Selected(), std::vector<int32_t>{2});
    EXPECT_EQ(mTable->Find("z", eGUI_FindMode_Next), eGUI_Find_Found);
    EXPECT_EQ(Selected(), std::vector<int32_t>{4});
    EXPECT_EQ(mTable->Find("D", eGUI_FindMode_Previous), eGUI_Find_Found) << "round the end";
    EXPECT_EQ(Selected(), std::vector<int32_t>{1});
    // A search without a match leaves the selection where the last match put it.
    EXPECT_EQ(mTable->Find("q", eGUI_FindMode_First), eGUI_Find_NoMatch);
    EXPECT_EQ(Selected(), std::vector<int32_t>{1});
}

TEST_F(GUI_PlugInListTest, TheListGivesItsFocusToAnyListThatWantsItAndDropsItsSelection)
{
    // Its wish for the focus is switched during the test, so one handler shows both sides:
    // SetFocus is refused while it wants none and succeeds once it does.
    struct Handler : GUI_KeyHandler
    {
        bool wants = false;
        bool WantsKeyFocus() override { return wants; }
    } other;
    GUI_KeyHandler::SetFocus(mTable);
    mListModel.SelectRow(1, 1);
    GUI_KeyHandler::SetFocus(&other);
    EXPECT_EQ(GUI_KeyHandler::GetFocused(), mTable) << "a handler that wants no focus";
    EXPECT_EQ(Selected(), std::vector<int32_t>{1});
    other.wants = true;
    GUI_KeyHandler::SetFocus(&other);
    EXPECT_EQ(GUI_KeyHandler::GetFocused(), &other);
    EXPECT_TRUE(Selected().empty());
    // The handler is a local and holds the focus at this point. It must be taken out before it is
    // destroyed, or the key handling would keep a pointer to it.
    GUI_KeyHandler::Remove(&other);
}

// The tab on a console's Options page (stand-alone it is hidden): shown, it lists the plug-ins
// with the disabled ones marked, and its menu's answers act on the files.
TEST_F(GUI_PlugInCollectionTest, TheTabListsThePlugInsAndItsMenuActsOnThem)
{
    // The desk with the old page goes before the new one is built, so the two never stand side by
    // side.
    mDesk.reset();
    mDesk = std::make_unique<KtGUI::PageDesk>(
        Plt_Rect{0, 0, 1024, 675},
        std::make_unique<GUI_PageOptions>(&gGUIMixcore->mOptionsTab, false, false));
    TakeReports();
    auto& page = static_cast<GUI_PageOptions&>(mDesk->Page());
    ASSERT_TRUE(page.ShowPane(eOptionsPane_PlugIns, true));
    auto* pane = static_cast<GUI_PlugInsOptionsPane*>(page.GetPane(eOptionsPane_PlugIns));
    GUI_PlugInController& controller = pane->GetController();
    EXPECT_EQ(GUI_PlugInController::GetUniqueInstance(), &controller);
    GUI_PlugInListTable* table = controller.GetTable();
    // Reads the table afresh at each call, so the checks after a command see the rows as they then
    // are.
    const auto rows = [&]
    {
        std::vector<std::string> texts;
        for (int32_t row = 0; row < table->GetRowCount(); ++row)
            texts.push_back(table->GetShownText(row).c_str());
        return texts;
    };
    EXPECT_THAT(rows(), testing::UnorderedElementsAre("Delay Bundle, Studio Pack",
                                                      "Echo (Disabled)", "Loose"));

    ConfigMode(true);
    // The page's controller has a model of its own, apart from the fixture's mModel, over the same
    // folders. The row must therefore be looked up in this one.
    GUI_PlugInCollection& model = controller.GetModel();
    int32_t loose = -1;
    for (int32_t row = 0; row < model.GetPlugInCount(); ++row)
        loose = model.GetPlugInName(row) == "Loose" ? row : loose;
    table->GetSource()->SelectRow(loose, 2);
    EXPECT_EQ(table->GetSource()->GetSelectedCount(), 1) << "a right press selects the row";
    table->OnPopupText("Disable Loose", 0, 0);
    EXPECT_TRUE(fs::exists(mPlugIns + "Loose.rvq"));
    EXPECT_THAT(rows(), testing::Contains("Loose (Disabled)"));
    // The list follows the uninstall at once.
    table->OnPopupText("RemoveInstall Loose.rvq", 0, 0);
    // The answer just given names Loose by its present file, "Loose.rvq", because the step before
    // disabled it.
    EXPECT_FALSE(fs::exists(mPlugIns + "Loose.rvq"));
    EXPECT_THAT(rows(),
                testing::UnorderedElementsAre("Delay Bundle, Studio Pack", "Echo (Disabled)"));
    TakeReports();
}

// Installers on a removable drive and in the cache, installed through the model with its
// questions; the installed plug-ins are those of the plug-in model's fixture.
class GUI_InstallerTest : public GUI_PlugInCollectionTest
{
protected:
    void SetUp() override
    {
        GUI_PlugInCollectionTest::SetUp();
        // Two removable drives are offered, and only the first gets an installers folder. The
        // second is there to be passed over when the sources are listed.
        mStick = mDrives.Add('E', "STICK", ePlt_DriveType_Removable);
        mDrives.Add('F', "EMPTY", ePlt_DriveType_Removable);
        mOffered = mStick + "TDM Plug-Ins/";
        // Delay 0.1.0.0 is installed; the stick offers 0.0.9.0.
        VersionedModule(mPlugIns, "Delay.rvk");
        Offer("Delay Update", "Delay.rvk", "0.0.9.0");
        Offer("Fresh", "Fresh.rvk", "0.1.0.0");
        // The module written over Delay's text file and the test's other changes are read in here.
        // The requests made so far are then taken away, so that Take() in a test returns the
        // install's own.
        mModel.Rescan();
        ConfigMode(true);
        Take();
    }
    void TearDown() override
    {
        TakeReports();
        GUI_PlugInCollectionTest::TearDown();
    }
    void Offer(const std::string& inInstaller, const std::string& inModule,
               const std::string& inVersion)
    {
        const std::string folder = mOffered + inInstaller + "/RUX Plug-Ins/";
        ModuleOfVersion(folder, inModule, inVersion);
        std::ofstream(folder + inModule + ".rsr") << inModule;
    }
    // Lists the stick's installers and selects those named.
    void Choose(const std::vector<std::string>& inNames)
    {
        // The sources are opened at the first call only, so an installer must be offered before it
        // to be listed; one that comes later needs a scan. A name that is not in the list selects
        // nothing and is not reported.
        if (mInstallerModel.GetSourceCount() == 0)
            mInstallerModel.OpenSources(GUI_InstallerCollection::cDriveKinds);
        mInstallerModel.DeselectAllInstallers();
        for (int32_t index = 0; index < mInstallerModel.GetInstallerCount(); ++index)
            for (const std::string& name : inNames)
                if (mInstallerModel.GetInstallerName(index) == name.c_str())
                    mInstallerModel.SelectInstaller(index, true);
    }
    GUI_InstallConfirmAlert& Alert() { return mInstallerModel.GetConfirmAlert(); }
    // Puts the whole question in one string: title, text, and the three buttons from far left to
    // right. A button without a caption leaves its place empty, so "Cancel//Install" has no Skip
    // in the middle. "closed" means that no question is open.
    std::string Question()
    {
        if (!Alert().IsOpen())
            return "closed";
        return std::string(Alert().GetTitle().c_str()) + "|" + Alert().GetText().c_str() + "|" +
               Alert().GetFarLeftButton().c_str() + "/" + Alert().GetLeftButton().c_str() + "/" +
               Alert().GetRightButton().c_str();
    }
    // Reads the version from the file on disk and not from a model, so it tells what was really
    // copied.
    std::string InstalledVersion(const std::string& inModule)
    {
        Cmn_Version version;
        version.LoadFileVersion((mPlugIns + inModule).c_str());
        return version.GetVersion().c_str();
    }

    Kt_DriveTable mDrives;
    Cmn_CopyHandler mCopies;
    std::string mStick;
    std::string mOffered;
};

TEST_F(GUI_InstallerTest, TheDrivesWithInstallersAndThePreviousInstallsAreTheSources)
{
    mInstallerModel.OpenSources(GUI_InstallerCollection::cDriveKinds);
    GUI_InstallerSourceChoices choices(&mInstallerModel);
    ASSERT_EQ(mInstallerModel.GetSourceCount(), 1) << "drive F holds no installers folder";
    // Choices are counted from 1 and the cache comes after the drives, with an empty entry between
    // them: 1 is the stick, 2 the empty entry, 3 the previous installs.
    EXPECT_EQ(choices.GetCount(), 3);
    EXPECT_EQ(std::string(choices.GetText(1).c_str()) + "|" + choices.GetText(2).c_str() + "|" +
                  choices.GetText(3).c_str(),
              "STICK||Previous Installs");
    EXPECT_EQ(choices.GetValue(), 1) << "the drive is chosen at once";
    std::vector<std::string> names;
    for (int32_t index = 0; index < mInstallerModel.GetInstallerCount(); ++index)
        names.push_back(mInstallerModel.GetInstallerName(index).c_str());
    EXPECT_THAT(names, testing::ElementsAre("Delay Update", "Fresh"));

    choices.SetValue(3);
    EXPECT_TRUE(mInstallerModel.IsPreviousInstalls());
    EXPECT_EQ(choices.GetValue(), 3);
    names.clear();
    for (int32_t index = 0; index < mInstallerModel.GetInstallerCount(); ++index)
        names.push_back(mInstallerModel.GetInstallerName(index).c_str());
    EXPECT_THAT(names, testing::ElementsAre("Delay Bundle", "Echo", "Studio Pack"));
    choices.SetValue(1);
    EXPECT_FALSE(mInstallerModel.IsPreviousInstalls());
    EXPECT_EQ(mInstallerModel.GetInstallerCount(), 2);

    // Without a drive that holds installers only the cache is offered.
    fs::remove_all(mOffered);
    // The number of the cache is not fixed: with no drive left it moves from choice 3 to choice 1.
    // The value 0 stands for no source being shown.
    mInstallerModel.OpenSources(GUI_InstallerCollection::cDriveKinds);
    EXPECT_EQ(choices.GetCount(), 1);
    EXPECT_EQ(choices.GetText(1), GUI_InstallerSourceChoices::cPreviousInstalls);
    EXPECT_EQ(choices.GetValue(), 0) << "no source shown yet";
}

TEST_F(GUI_InstallerTest, AnOlderVersionAsksForADowngradeAndInstallInstallsIt)
{
    Choose({"Delay Update"});
    EXPECT_TRUE(mInstallerModel.CanInstall());
    // Install returns with the question still open. The batch goes on from the alert's button
    // handlers, which is why the test presses those itself, and why the state between the question
    // and its answer can be checked.
    mInstallerModel.Install();
    EXPECT_EQ(Question(), "Confirm Plug-In Downgrade|Delay Update version 0.1.0.0 is already "
                          "installed.\n\nAre you sure you want to install an older version of "
                          "this plug-in?|Cancel//Install")
        << "one installer: no Skip";
    EXPECT_FALSE(mInstallerModel.CanInstall()) << "while the question is open";
    EXPECT_EQ(InstalledVersion("Delay.rvk"), "0.1.0.0") << "nothing copied yet";
    EXPECT_TRUE(Take().empty()) << "the racks stay on while asking";

    Alert().OnRightButton();
    EXPECT_EQ(Question(), "closed");
    EXPECT_EQ(InstalledVersion("Delay.rvk"), "0.0.9.0");
    EXPECT_TRUE(fs::exists(mInstallers + "Delay Update/RUX Plug-Ins/Delay.rvk")) << "cached";
    EXPECT_EQ(Take(), (std::vector<KtStrip::Bytes>{RacksOn(false), RacksOn(true)}));
    EXPECT_THAT(mProgress.log, testing::Contains("2 Complete -1"));
    // The cached copy is a third installer that brings Delay, so its name joins the display name
    // in alphabetical order. The row is looked up under the new name and would be -1 had the list
    // not followed.
    EXPECT_EQ(mModel.GetPlugInName(RowOf("Delay Bundle, Delay Update, Studio Pack")),
              "Delay Bundle, Delay Update, Studio Pack")
        << "the list follows the install";
}

TEST_F(GUI_InstallerTest, CancelInstallsNothingAndSkipPassesOverOneInstaller)
{
    Choose({"Delay Update", "Fresh"});
    mInstallerModel.Install();
    EXPECT_THAT(Question(), testing::EndsWith("|Cancel/Skip/Install"));
    // The far left button is Cancel and ends the batch, so Fresh, which needs no question, is not
    // installed either.
    Alert().OnFarLeftButton();
    EXPECT_EQ(Question(), "closed");
    EXPECT_FALSE(Alert().IsRunning());
    EXPECT_FALSE(fs::exists(mPlugIns + "Fresh.rvk"));
    EXPECT_EQ(mInstallerModel.GetSelectedInstallerCount(), 2) << "the selection stays";
    EXPECT_TRUE(Take().empty());

    // No new choice is needed, because the cancelled batch left both installers selected.
    mInstallerModel.Install();
    Alert().OnLeftButton();
    EXPECT_EQ(Question(), "closed") << "Fresh needs no question";
    EXPECT_EQ(InstalledVersion("Delay.rvk"), "0.1.0.0") << "skipped";
    EXPECT_EQ(InstalledVersion("Fresh.rvk"), "0.1.0.0");
    // A skipped installer is not put in the cache, so it does not turn up among the previous
    // installs.
    EXPECT_FALSE(fs::exists(mInstallers + "Delay Update"));
    EXPECT_EQ(Take().size(), 2u);
}

TEST_F(GUI_InstallerTest, ACriticalUpdateIsAskedAboutAndAnAcceptedOneGetsNoDowngradeQuestion)
{
    // The tables advise a critical update of CompressorLimiter below a version above 0.1.0.0.
    VersionedModule(mPlugIns, "CompressorLimiter.rvk");
    std::ofstream(mPlugIns + "CompressorLimiter.rvk.rsr") << "installed";
    Offer("Dynamics", "CompressorLimiter.rvk", "0.0.1.0");
    mModel.Rescan();
    Choose({"Dynamics"});
    mInstallerModel.Install();
    EXPECT_EQ(Question(), "Confirm Plug-In Install|A critical update is available for Dynamics."
                          "\n\nAre you really sure you want to install an older version of this "
                          "plug-in?|Cancel//Install Anyway");
    EXPECT_EQ(Alert().GetType(), 1);
    Alert().OnRightButton();
    EXPECT_EQ(Question(), "closed") << "no downgrade question after it";
    EXPECT_EQ(InstalledVersion("CompressorLimiter.rvk"), "0.0.1.0");
    EXPECT_THAT(TakeReports(), testing::HasSubstr("The user decides to install Dynamics version "
                                                  "0.0.1.0 which has a critical update."));
}

TEST_F(GUI_InstallerTest, AltAtTheStartLeavesOutTheDowngradeQuestions)
{
    Choose({"Delay Update"});
    // The key goes through the desk and is pumped, so that it counts as held before Install looks
    // at it. The check that follows stops the test if it does not, as the rest would then prove
    // nothing.
    mDesk->Desk().KeyDown(kVK_LMenu);
    mDesk->Pump();
    ASSERT_TRUE(GUI_Utilities::IsAltKeyDownNow());
    mInstallerModel.Install();
    mDesk->Desk().KeyUp(kVK_LMenu);
    mDesk->Pump();
    EXPECT_EQ(Question(), "closed");
    EXPECT_EQ(InstalledVersion("Delay.rvk"), "0.0.9.0");
}

TEST_F(GUI_InstallerTest, AVersionWithoutANumberAsksNothing)
{
    // The installed module has no version information.
    std::ofstream(mPlugIns + "Delay.rvk", std::ios::trunc) << "no module";
    Choose({"Delay Update"});
    mInstallerModel.Install();
    EXPECT_EQ(Question(), "closed");
    // With no installed version to compare, the offered one does not count as older and is copied
    // at once.
    EXPECT_EQ(InstalledVersion("Delay.rvk"), "0.0.9.0");
}

TEST_F(GUI_InstallerTest, AnInstallerArrivingWhileAQuestionIsOpenAbandonsTheBatch)
{
    Choose({"Delay Update"});
    mInstallerModel.Install();
    ASSERT_NE(Question(), "closed");
    Offer("Late", "Late.rvk", "0.1.0.0");
    // The scan finds the new installer while the batch waits for its answer. The list the batch
    // was built on has changed, so the question closes as if cancelled: nothing is copied and the
    // racks are never switched.
    mInstallerModel.GetInstallers()->Scan();
    EXPECT_EQ(Question(), "closed");
    EXPECT_FALSE(Alert().IsRunning());
    EXPECT_EQ(InstalledVersion("Delay.rvk"), "0.1.0.0");
    EXPECT_TRUE(Take().empty());
}

TEST_F(GUI_InstallerTest, PreviousInstallsReinstallsAndDeletesOnlyUnusedInstallers)
{
    GUI_InstallerListModel list(&mInstallerModel);
    // Orphan's plug-in is not installed.
    Write(mInstallers + "Orphan/RUX Plug-Ins/", {"Orphan.rvk", "Orphan.rvk.rsr"});
    mInstallerModel.ShowPreviousInstalls();
    const auto row = [&](const char* inName)
    {
        for (int32_t index = 0; index < mInstallerModel.GetInstallerCount(); ++index)
            if (mInstallerModel.GetInstallerName(index) == inName)
                return index;
        return -1;
    };
    list.SelectRow(row("Echo"), 1);
    list.SelectRow(row("Orphan"), kMK_Control);
    // Two installers are selected and one is counted. Echo's plug-in is disabled but still counts
    // as installed, so its installer is protected from deletion.
    EXPECT_EQ(mInstallerModel.CountSelectedInstalled(), 1);
    std::unique_ptr<GUI_PopupMenu> menu = list.BuildRowMenu(row("Echo"));
    ASSERT_NE(menu, nullptr);
    EXPECT_THAT(KtStrip::MenuItems(*menu), testing::ElementsAre("Delete Selection"));
    // The command takes the part of the selection that may go and keeps the rest: Orphan is
    // deleted, Echo stays, and the footer says that installed ones were kept.
    list.OnPopupText(nullptr, GUI_InstallerListModel::cDeleteCommand, 0, 0);
    EXPECT_FALSE(fs::exists(mInstallers + "Orphan"));
    EXPECT_TRUE(fs::exists(mInstallers + "Echo"));
    EXPECT_THAT(mShell.Take(), testing::Contains(std::string("footer 1 ") +
                                                 GUI_InstallerListModel::cInstalledKept + " -1"));
    EXPECT_EQ(row("Orphan"), -1);

    // Only installed ones: the item is off and deletes nothing.
    list.SelectRow(row("Echo"), 1);
    EXPECT_THAT(KtStrip::MenuItems(*list.BuildRowMenu(row("Echo"))),
                testing::ElementsAre("Delete Echo (off)"));

    // Reinstalling brings Echo's module back enabled (the disabled copy gives way).
    mInstallerModel.Install();
    // Echo's files are plain text without a version, so there is nothing to compare and no
    // question to ask.
    EXPECT_EQ(Question(), "closed");
    EXPECT_TRUE(fs::exists(mPlugIns + "Echo.rvk"));
    EXPECT_EQ(mModel.GetPlugInState(RowOf("Echo")), ePlugInState_Enabled);
    EXPECT_EQ(Take().size(), 2u);
}

TEST_F(GUI_InstallerTest, TheProgressDrivesTheFileOperationStateAndTheFooter)
{
    GUI_InstallerPanelProgress progress;
    GUI_TimedModeValue& state = gGUIMixcore->mFilingOperationMode;
    mShell.Take();
    // A message by itself changes neither the state nor the footer. Its text is kept and put in
    // front of the next progress text, which gives the single line "Installing Fresh Plug-In
    // files: Fresh.rvk".
    progress.OnProgress(eCopyProgress_Message, "Installing Fresh", -1);
    EXPECT_EQ(state.Get(), 0);
    progress.OnProgress(eCopyProgress_InProgress, "Plug-In files: Fresh.rvk", 40);
    EXPECT_EQ(state.Get(), 2);
    progress.OnProgress(eCopyProgress_Complete, "Complete", -1);
    EXPECT_EQ(state.Get(), 3);
    progress.OnProgress(eCopyProgress_Message, "Installing Fresh", -1);
    // For a failure the value is the reason, not a percentage. The state becomes 1, the footer is
    // emptied as after a completed install, and the text goes into an alert.
    progress.OnProgress(eCopyProgress_Failure, "The disk is full.", eCopyFailure_DiskFull);
    EXPECT_EQ(state.Get(), 1) << "a failure before any progress";
    EXPECT_THAT(mShell.Take(),
                testing::ElementsAre("footer 6 Installing Fresh Plug-In files: Fresh.rvk -1",
                                     "footer 6  -1", "footer 6  -1"));
    GUI_Alert* failed = GUI_Filing::FindFilingAlert("Installation Failed");
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->GetText(), "The disk is full.");
    EXPECT_TRUE(failed->IsOpen());
    failed->Close();
}

// The installer half on a console's Options page: the stick as the source, its installers listed,
// the install button in configuration mode only, and Alt with the wheel moving the key focus
// between the two lists (the installer list gives it up to the plug-in list alone).
TEST_F(GUI_InstallerTest, TheTabShowsTheInstallerHalfAndAltWithTheWheelMovesTheFocus)
{
    // The fixture switched configuration mode on. It is off while the page is built, so that the
    // install button can be seen to need both a selection and the mode.
    ConfigMode(false);
    mDesk.reset();
    mDesk = std::make_unique<KtGUI::PageDesk>(
        Plt_Rect{0, 0, 1024, 675},
        std::make_unique<GUI_PageOptions>(&gGUIMixcore->mOptionsTab, false, false));
    auto& page = static_cast<GUI_PageOptions&>(mDesk->Page());
    ASSERT_TRUE(page.ShowPane(eOptionsPane_PlugIns, true));
    auto* pane = static_cast<GUI_PlugInsOptionsPane*>(page.GetPane(eOptionsPane_PlugIns));
    GUI_InstallerPanel& panel = pane->GetInstallerPanel();
    EXPECT_EQ(panel.GetModel().GetSourceCount(), 1);
    EXPECT_EQ(panel.GetModel().GetFirstSelectedSource(), 0);
    EXPECT_EQ(panel.GetSourceChoices().GetValue(), 1);
    EXPECT_EQ(panel.GetSourcePopup()->GetText(), "STICK");
    GUI_InstallerListTable* installers = panel.GetTable();
    ASSERT_EQ(installers->GetRowCount(), 2);
    EXPECT_EQ(installers->GetShownText(1), "Fresh");
    GUI_ButtonAction* install = panel.GetInstallButton()->GetAction();
    EXPECT_TRUE(install->IsDisabled()) << "nothing selected";

    GUI_PlugInListTable* plugIns = pane->GetController().GetTable();
    // Moving the focus to the installer list also selects its first row, as nothing was selected
    // there. The button still stays off, now because of the mode alone.
    EXPECT_TRUE(pane->OnWheel(eGUI_Scroll_Left, false, false));
    EXPECT_EQ(GUI_KeyHandler::GetFocused(), installers);
    EXPECT_TRUE(installers->GetSource()->IsRowSelected(0)) << "the first installer";
    EXPECT_TRUE(install->IsDisabled()) << "outside config mode";
    ConfigMode(true);
    EXPECT_FALSE(install->IsDisabled());

    // Wants the focus just as the handler in the plug-in list's test does, but the installer list
    // refuses it: it keeps its selection until its partner list asks.
    struct Wants : GUI_KeyHandler
    {
        bool WantsKeyFocus() override { return true; }
    } other;
    GUI_KeyHandler::SetFocus(&other);
    EXPECT_EQ(installers->GetSource()->GetSelectedCount(), 1)
        << "the focus goes to its partner only";
    GUI_KeyHandler::Remove(&other);
    // Going right gives the focus to the plug-in list, which drops the installer selection and
    // selects the first plug-in. A downward code is not the pane's to handle and comes back as
    // false.
    EXPECT_TRUE(pane->OnWheel(eGUI_Scroll_Right, false, false));
    EXPECT_EQ(GUI_KeyHandler::GetFocused(), plugIns);
    EXPECT_EQ(installers->GetSource()->GetSelectedCount(), 0) << "it let the focus go";
    EXPECT_EQ(plugIns->GetSource()->GetSelectedRow(), 0);
    EXPECT_FALSE(pane->OnWheel(eGUI_Scroll_Down, false, false));

    // The shown choice selects the source; the panel's install reaches the question.
    installers->GetSource()->SelectRow(0, 1);
    // Row 0 is Delay Update, so the button's press leads to the downgrade question, this time in
    // the panel's own installer model.
    install->OnRelease();
    EXPECT_EQ(panel.GetModel().GetConfirmAlert().GetTitle(), "Confirm Plug-In Downgrade");
    EXPECT_TRUE(install->IsDisabled()) << "while the question is open";
    TakeReports();
}

TEST_F(GUI_InstallerTest, TheFailedInstallersOfABatchAreNamedInOneAlert)
{
    Offer("Broken", "Broken.rvk", "0.1.0.0");
    Offer("Other", "Other.rvk", "0.1.0.0");
    Choose({"Broken", "Other", "Fresh"});
    // Both lose their resource files after they were listed: refused before any copy.
    fs::remove(mOffered + "Broken/RUX Plug-Ins/Broken.rvk.rsr");
    // The installers are already listed and selected, so the missing resources are noticed only
    // when the install reaches them.
    fs::remove(mOffered + "Other/RUX Plug-Ins/Other.rvk.rsr");
    mInstallerModel.Install();
    // A refused installer does not stop the batch: Fresh stands between the two failures in the
    // list and is still installed.
    EXPECT_TRUE(fs::exists(mPlugIns + "Fresh.rvk"));
    EXPECT_FALSE(fs::exists(mPlugIns + "Broken.rvk"));
    GUI_Alert* failed = nullptr;
    // The alert is looked for by its title among all that exist, and stays null when there is
    // none, which the check below turns into a stop before its text is read.
    for (GUI_Alert* alert : GUI_Alert::GetAllAlerts())
        failed = alert->GetTitle() == "Plug-In Install Failed" ? alert : failed;
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->GetText(), "The install of the plug-ins Broken and Other failed.");
    EXPECT_TRUE(failed->IsOpen());
}

TEST_F(GUI_InstallerTest, TheScreenIsServedWhileAnInstallersScriptRuns)
{
    Offer("Scripted", "Scripted.rvk", "0.1.0.0");
    std::ofstream(mOffered + "Scripted/Install_before.bat") << "exit 0\n";
    Choose({"Scripted"});
    // Takes away what the shell was told up to here, so that a "serve messages" found afterwards
    // comes from the install itself.
    mShell.Take();
    mInstallerModel.Install();
    EXPECT_TRUE(fs::exists(mPlugIns + "Scripted.rvk"));
    EXPECT_THAT(mShell.Take(), testing::Contains("serve messages"));
}

// An installer without programs or registry files: the screen is served while its copies'
// transfers are outstanding.
TEST_F(GUI_InstallerTest, TheScreenIsServedWhileAnInstallsFilesAreCopied)
{
    Choose({"Fresh"});
    mShell.Take();
    mInstallerModel.Install();
    EXPECT_TRUE(fs::exists(mPlugIns + "Fresh.rvk"));
    EXPECT_TRUE(fs::exists(mPlugIns + "Fresh.rvk.rsr"));
    EXPECT_THAT(mShell.Take(), testing::Contains("serve messages"));
    EXPECT_EQ(Question(), "closed");
}

TEST_F(GUI_InstallerTest, AltWithInstallLeavesOutTheDowngradeQuestionsOfTheRest)
{
    VersionedModule(mPlugIns, "Reverb.rvk");
    std::ofstream(mPlugIns + "Reverb.rvk.rsr") << "installed";
    Offer("Reverb Update", "Reverb.rvk", "0.0.9.0");
    mModel.Rescan();
    Choose({"Delay Update", "Reverb Update"});
    mInstallerModel.Install();
    EXPECT_THAT(Question(), testing::StartsWith("Confirm Plug-In Downgrade|Delay Update"));
    // Alt goes down after the first question has opened, not before the start, so this shows that
    // the key is looked at again when the question is answered.
    mDesk->Desk().KeyDown(kVK_LMenu);
    mDesk->Pump();
    Alert().OnRightButton();
    mDesk->Desk().KeyUp(kVK_LMenu);
    mDesk->Pump();
    EXPECT_EQ(Question(), "closed") << "Reverb is not asked about";
    EXPECT_EQ(InstalledVersion("Delay.rvk"), "0.0.9.0");
    EXPECT_EQ(InstalledVersion("Reverb.rvk"), "0.0.9.0");
}

// The installed module is found under its path whether it is enabled or not.
TEST_F(GUI_InstallerTest, ADisabledNewerPlugInAlsoAsksForTheDowngrade)
{
    // Changing the extension is what disabling does to the file. The version in the question must
    // therefore have been read from "Delay.rvq", as no "Delay.rvk" is left.
    fs::rename(mPlugIns + "Delay.rvk", mPlugIns + "Delay.rvq");
    mModel.Rescan();
    Choose({"Delay Update"});
    mInstallerModel.Install();
    EXPECT_THAT(Question(), testing::StartsWith("Confirm Plug-In Downgrade|Delay Update version "
                                                "0.1.0.0 is already installed."));
}
} // namespace
