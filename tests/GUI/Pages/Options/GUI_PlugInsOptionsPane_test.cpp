// The plug-ins tab: the version panel that the two lists tell of their file selected alone, and
// the installed plug-ins' model: states, the list's menu, disabling, enabling and uninstalling
// with the racks off, the list following the files.
#include "GUI/Pages/Options/GUI_PageOptions.h"
#include "GUI/Pages/Options/GUI_PlugInCollection.h"
#include "GUI/Pages/Options/GUI_PlugInController.h"
#include "GUI/Pages/Options/GUI_PlugInVersionPanel.h"
#include "GUI/Pages/Options/GUI_PlugInsOptionsPane.h"

#include "GUI/Toolkit/Panes/GUI_CaptionPane.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_PluginCollection.h"
#include "Shared/LS_TestSupport.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
namespace fs = std::filesystem;

// A module: a copy of a library of this build, whose version information is "0.1.0.0".
std::string VersionedModule(const std::string& inFolder, const std::string& inName)
{
    fs::create_directories(inFolder);
    fs::copy_file(Kt::BinFolder() + "/../lib/libCorekit.so", inFolder + inName,
                  fs::copy_options::overwrite_existing);
    return inFolder + inName;
}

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
        TakeReports();
    }
    std::string Shown() const
    {
        return std::string(mPanel->GetCaption()->GetText().c_str()) + "|" +
               mPanel->GetCaption()->GetSecondText().c_str() + "|" +
               mPanel->GetStatusLine()->GetText().c_str();
    }
    std::unique_ptr<GUI_PlugInVersionPanel> mPanel;
    std::string mFolder;
    const int mPlugInList = 0;
    const int mInstallerList = 0;
};

const std::string cHintShown = std::string("|") + GUI_PlugInVersionPanel::cHint + "|";

TEST_F(GUI_PlugInVersionPanelTest, AFileShowsItsVersionsAndTheAdviceInTheColourOfItsWeight)
{
    EXPECT_EQ(Shown(), cHintShown);
    EXPECT_EQ(mPanel->GetCaption()->GetSecondColour(), Plt_RGB(152, 255, 0));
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
    EXPECT_EQ(Shown(), "Product Version: \nFile Version: \n||");
}

TEST_F(GUI_PlugInVersionPanelTest, OnlyTheListThatShowedTheFileWipesIt)
{
    const std::string module = VersionedModule(mFolder, "Unknown.rvk");
    mPanel->OnSingleSelection("", &mPlugInList);
    EXPECT_EQ(Shown(), cHintShown) << "nothing shown yet: nothing to wipe";
    mPanel->OnSingleSelection(module.c_str(), &mPlugInList);
    mPanel->OnSingleSelection("", &mInstallerList);
    EXPECT_EQ(Shown(), "Product Version: 0.1.0.0\nFile Version: 0.1.0.0\n||")
        << "a deselection in the other list";
    mPanel->OnSingleSelection("", &mPlugInList);
    EXPECT_EQ(Shown(), cHintShown) << "a second plug-in selected in the same list";
    EXPECT_EQ(mPanel->GetCaption()->GetSecondColour(), Plt_RGB(152, 255, 0));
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
        LS_TestSupport::SetInstallation(true, false);
        Cmn_String folder;
        gLSFolderFinder.FindFolder(folder, eLS_Folder_RUXPlugIns, true);
        LS_TestSupport::SetInstallation(false, true);
        mPlugIns = folder.c_str();
        gLSFolderFinder.FindFolder(folder, eLS_Folder_PlugInInstallers, true);
        mInstallers = folder.c_str();
        Write(mPlugIns, {"Delay.rvk", "Delay.rvk.rsr", "Echo.rvq", "Echo.rvk.rsr", "Loose.rvk",
                         "Loose.rvk.rsr"});
        // Delay comes with two installers, Echo with one, Loose with none.
        for (const char* installer : {"Delay Bundle", "Studio Pack"})
            Write(mInstallers + installer + "/RUX Plug-Ins/", {"Delay.rvk", "Delay.rvk.rsr"});
        Write(mInstallers + "Echo/RUX Plug-Ins/", {"Echo.rvk", "Echo.rvk.rsr"});
        mModel.AddObserver(this);
        ASSERT_TRUE(mModel.Open(false));
        Take();
    }
    void TearDown() override
    {
        mModel.RemoveObserver(this);
        fs::remove_all(mPlugIns);
        fs::remove_all(mInstallers);
        KtStrip::PaneTest::TearDown();
    }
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
            rows.push_back(std::string(mModel.GetDisplayName(row).c_str()) + " " +
                           std::to_string(mModel.GetState(row)));
        return rows;
    }
    int32_t RowOf(const char* inName) const
    {
        for (int32_t row = 0; row < mModel.GetPlugInCount(); ++row)
            if (mModel.GetDisplayName(row) == inName)
                return row;
        return -1;
    }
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
    void OnPlugInRemoved(int32_t) override { mNotices.push_back("removed"); }

    std::string mPlugIns;
    std::string mInstallers;
    GUI_PlugInCollection mModel;
    std::vector<std::string> mNotices;
};

TEST_F(GUI_PlugInCollectionTest, PlugInsAreNamedAfterTheirInstallersWithTheirStates)
{
    EXPECT_THAT(Rows(),
                testing::UnorderedElementsAre("Delay Bundle, Studio Pack 0", "Echo 2", "Loose 0"));
    const int32_t echo = RowOf("Echo");
    mModel.ToggleEnabled(echo);
    EXPECT_EQ(mModel.GetState(echo), ePlugInState_MarkedForEnabling);
    EXPECT_EQ(mModel.GetChangeCount(), 1);
    mModel.ToggleEnabled(echo);
    EXPECT_EQ(mModel.GetState(echo), ePlugInState_Disabled);
    EXPECT_EQ(mModel.GetChangeCount(), 0) << "back to the file's state";
    EXPECT_THAT(mNotices, testing::ElementsAre("state " + std::to_string(echo) + " 3",
                                               "state " + std::to_string(echo) + " 2"));
    EXPECT_TRUE(fs::exists(mPlugIns + "Echo.rvq")) << "marks alone rename nothing";
    EXPECT_EQ(mModel.GetState(99), ePlugInState_Disabled);
}

TEST_F(GUI_PlugInCollectionTest, TheMenuOffersWhatTheSelectionAllows)
{
    const int32_t delay = RowOf("Delay Bundle, Studio Pack");
    const int32_t echo = RowOf("Echo");
    const int32_t loose = RowOf("Loose");
    mModel.Select(delay, true);
    EXPECT_THAT(Menu(delay),
                testing::ElementsAre("Disable Delay Bundle, Studio Pack (off)",
                                     "Uninstall Delay Bundle (off)", "Uninstall Studio Pack (off)",
                                     "=Disable Delay Bundle, Studio Pack",
                                     "=Uninstall Delay Bundle", "=Uninstall Studio Pack"))
        << "outside config mode every item is off";
    ConfigMode(true);
    mModel.DeselectAll();
    mModel.Select(loose, true);
    EXPECT_THAT(Menu(loose), testing::ElementsAre("Disable Loose", "Uninstall Loose",
                                                  "=Disable Loose", "=RemoveInstall Loose.rvk"));
    mModel.Select(echo, true);
    EXPECT_THAT(Menu(echo), testing::ElementsAre("Disable Selection", "Enable Selection",
                                                 "Uninstall Selection", "=Disable Selection",
                                                 "=Enable Selection", "=Cmd Uninstall Selection"));
    mModel.Select(loose, false);
    EXPECT_THAT(Menu(echo), testing::ElementsAre("Enable Echo", "Uninstall Echo", "=Enable Echo",
                                                 "=Uninstall Echo"));
    gGUIMixcore->mFilingOperationMode.Set(2);
    EXPECT_EQ(Menu(echo)[0], "Enable Echo (off)") << "while a file operation runs";
    gGUIMixcore->mFilingOperationMode.Set(1);
    EXPECT_EQ(mModel.BuildPlugInMenu(99), nullptr);
}

TEST_F(GUI_PlugInCollectionTest, DisablingAndEnablingRenameTheFilesWithTheRacksOff)
{
    ConfigMode(true);
    mModel.Select(RowOf("Delay Bundle, Studio Pack"), true);
    mModel.OnPlugInCommand("disable DELAY BUNDLE, Studio Pack");
    EXPECT_TRUE(fs::exists(mPlugIns + "Delay.rvq"));
    EXPECT_FALSE(fs::exists(mPlugIns + "Delay.rvk"));
    EXPECT_TRUE(fs::exists(mPlugIns + "Delay.rvk.rsr")) << "the resource keeps its name";
    EXPECT_EQ(mModel.GetState(RowOf("Delay Bundle, Studio Pack")), ePlugInState_Disabled);
    EXPECT_EQ(Take(), (std::vector<KtStrip::Bytes>{RacksOn(false), RacksOn(true)}));
    EXPECT_EQ(mNotices.back(), "applied");

    mModel.Select(RowOf("Echo"), true);
    mModel.OnPlugInCommand("Enable Selection");
    EXPECT_TRUE(fs::exists(mPlugIns + "Delay.rvk"));
    EXPECT_TRUE(fs::exists(mPlugIns + "Echo.rvk"));
    EXPECT_THAT(Rows(),
                testing::UnorderedElementsAre("Delay Bundle, Studio Pack 0", "Echo 0", "Loose 0"));
    EXPECT_EQ(mModel.GetChangeCount(), 0);
    EXPECT_EQ(Take().size(), 2u);
}

TEST_F(GUI_PlugInCollectionTest, UninstallingDeletesTheFilesAndTheListFollows)
{
    ConfigMode(true);
    mModel.Select(RowOf("Loose"), true);
    mModel.OnPlugInCommand("RemoveInstall Loose.rvk");
    EXPECT_FALSE(fs::exists(mPlugIns + "Loose.rvk"));
    EXPECT_FALSE(fs::exists(mPlugIns + "Loose.rvk.rsr"));
    EXPECT_EQ(RowOf("Loose"), -1);
    EXPECT_EQ(Take(), (std::vector<KtStrip::Bytes>{RacksOn(false), RacksOn(true)}));

    // Uninstalling one of Delay's two installers keeps the module the other one brings.
    mModel.Select(RowOf("Delay Bundle, Studio Pack"), true);
    mModel.OnPlugInCommand("Uninstall studio pack");
    EXPECT_TRUE(fs::exists(mPlugIns + "Delay.rvk"));
    EXPECT_EQ(Take().size(), 2u);

    mModel.DeselectAll();
    mModel.Select(RowOf("Echo"), true);
    // The cache keeps both installers, so the name stays.
    mModel.Select(RowOf("Delay Bundle, Studio Pack"), true);
    mModel.OnPlugInCommand("Cmd Uninstall Selection");
    EXPECT_FALSE(fs::exists(mPlugIns + "Delay.rvk"));
    EXPECT_FALSE(fs::exists(mPlugIns + "Echo.rvq"));
    EXPECT_THAT(Rows(), testing::IsEmpty());
    EXPECT_GE(std::count(mNotices.begin(), mNotices.end(), "removed"), 3);
    EXPECT_EQ(Take().size(), 2u);
    TakeReports();
}

TEST_F(GUI_PlugInCollectionTest, TheVersionPanelHearsOfThePlugInSelectedAlone)
{
    struct Heard : GUI_SingleSelectionObserver
    {
        std::vector<std::string> paths;
        void OnSingleSelection(const Cmn_String& inPath, const void*) override
        {
            paths.push_back(fs::path(inPath.c_str()).filename().string());
        }
    } heard;
    mModel.SetSingleSelectionObserver(&heard);
    mModel.Select(RowOf("Loose"), true);
    mModel.Select(RowOf("Echo"), true);
    mModel.Select(RowOf("Loose"), false);
    mModel.DeselectAll();
    EXPECT_THAT(heard.paths, testing::ElementsAre("Loose.rvk", "", "Echo.rvq", ""));
    mModel.ClearSingleSelectionObserver(&heard);
}

// The tab on a console's Options page (stand-alone it is hidden): shown, it lists the plug-ins
// with the disabled ones marked, and its menu's answers act on the files.
TEST_F(GUI_PlugInCollectionTest, TheTabListsThePlugInsAndItsMenuActsOnThem)
{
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
    GUI_TextListTable* table = controller.GetTable();
    const auto rows = [&]
    {
        std::vector<std::string> texts;
        for (int32_t row = 0; row < controller.GetRowCount(); ++row)
            texts.push_back(table->GetRowText(row).c_str());
        return texts;
    };
    EXPECT_THAT(rows(), testing::UnorderedElementsAre("Delay Bundle, Studio Pack",
                                                      "Echo (Disabled)", "Loose"));
    EXPECT_THAT(TakeReports(), testing::HasSubstr("The plug-in installer pane is not built yet"));

    ConfigMode(true);
    GUI_PlugInCollection& model = controller.GetModel();
    int32_t loose = -1;
    for (int32_t row = 0; row < model.GetPlugInCount(); ++row)
        loose = model.GetDisplayName(row) == "Loose" ? row : loose;
    controller.SelectRow(loose, 2);
    EXPECT_EQ(controller.GetSelectedCount(), 1) << "a right press selects the row";
    table->OnPopupText("Disable Loose", 0, 0);
    EXPECT_TRUE(fs::exists(mPlugIns + "Loose.rvq"));
    EXPECT_THAT(rows(), testing::Contains("Loose (Disabled)"));
    // The list follows the uninstall at once.
    table->OnPopupText("RemoveInstall Loose.rvq", 0, 0);
    EXPECT_FALSE(fs::exists(mPlugIns + "Loose.rvq"));
    EXPECT_THAT(rows(),
                testing::UnorderedElementsAre("Delay Bundle, Studio Pack", "Echo (Disabled)"));
    TakeReports();
}
} // namespace
