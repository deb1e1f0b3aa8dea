// The plug-ins tab: the version panel that the two lists tell of their file selected alone.
#include "GUI/Pages/Options/GUI_PlugInVersionPanel.h"

#include "GUI/Toolkit/Panes/GUI_CaptionPane.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "Shared/LS_PluginCollection.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Support/Kt_TestEnv.h"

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
} // namespace
