// The Options page in the real GUI: the data model (Mixcore) and the GUI run as their programs,
// the GUI in its window on a private X server that the test clicks as the user does. A click on
// the Options tab makes it the data model's active page; Edit, a panning choice and Apply write
// the new configuration for the data model's next start. Under the launcher, a new channel count
// applied restarts the software, whose data model comes back with it. A pick-off radio's value
// goes to the data model and comes back to the pane's radios.
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Platform/Plt_Process.h"
#include "Platform/Plt_WindowEndpoint.h"
#include "Shared/LS_Startel.h"
#include "tests/GUI/App/Kt_GUIPrograms.h"
#include "tests/Mixcore/Kt_ConsoleCopy.h"
#include "tests/Support/Kt_TestEnv.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// The page below the header, the system configuration pane at (0, 47) in it, its section at
// (10, 5) in the pane, the editor one pixel right and 21 down of the section.
constexpr int32_t cOptionsPageTop = 48;
constexpr int32_t cSectionX = 10;
constexpr int32_t cSectionY = cOptionsPageTop + 47 + 5;
constexpr int32_t cEditorX = cSectionX + 1;
constexpr int32_t cEditorY = cSectionY + 21;
// Edit at (28, 422) of the section, Apply at (width - 108, 401) of the 1003-pixel editor, the
// L-C-R radio at (31, 90) of the panning box at (582, 4): points inside their pictures.
constexpr Plt_Point cEditButton{cSectionX + 28 + 20, cSectionY + 422 + 12};
constexpr Plt_Point cApplyButton{cEditorX + 1003 - 108 + 20, cEditorY + 401 + 12};
constexpr Plt_Point cLCRRadio{cEditorX + 582 + 31 + 8, cEditorY + 4 + 90 + 16};
// The channel count's chooser at (138, 59) of the editor.
constexpr Plt_Point cChannelChooser{cEditorX + 138 + 12, cEditorY + 59 + 10};

class GUIOptionsPage : public Kt::GUIProgramsTest
{
protected:
    GUIOptionsPage() : Kt::GUIProgramsTest(true) {}

    bool ClientIsToldOf(const DM_PropertyBase& inProperty)
    {
        const std::string id = std::to_string(inProperty.GetPropertyID());
        mClient->ReadUntilMatch(
            [&](const std::string& inLine)
            { return inLine == "plain " + id || inLine.rfind("value " + id + " ", 0) == 0; },
            "the client was not told of property " + id);
        return mClient->Found();
    }
    bool WaitForChangeAt(Plt_Point inAt, Plt_Pixel inFrom)
    {
        return WaitForScreen([&](const Plt_Bitmap& inScreen)
                             { return inScreen.GetPixel(inAt.x, inAt.y) != inFrom; });
    }
    static int32_t Stored(const char* inName)
    {
        Cmn_Registry key;
        int32_t value = -1;
        if (key.Create(HKEY_CURRENT_USER, "Software\\Halvorn\\Kestro", eRegistryAccess_ReadOnly,
                       false))
            key.Read(inName, value);
        return value;
    }
    static int32_t StoredLCR() { return Stored("Config LCR Not LRM Panning Mode"); }
    // The process of the launcher's window, 0 while there is none.
    static int32_t LauncherProcess()
    {
        const std::string_view title = LS_Startel::kLauncherWindowTitle;
        const Plt_WindowHandle window = Plt_FindWindow(LS_Startel::kLauncherWindowClass, &title);
        return window ? Plt_WindowProcessId(window) : 0;
    }
    // Every run log of the program in the test's home, in run order.
    static std::string Logs(const std::string& inProgram)
    {
        namespace fs = std::filesystem;
        std::vector<fs::path> logs;
        const fs::path folder = Kt::HomeFolder() + "/Kestro/Logs";
        std::error_code missing;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, missing))
            if (entry.path().filename().string().find(" " + inProgram + " - ") != std::string::npos)
                logs.push_back(entry.path());
        std::sort(logs.begin(), logs.end());
        std::string text;
        for (const fs::path& log : logs)
        {
            std::ifstream file(log, std::ios::binary);
            std::stringstream read;
            read << file.rdbuf();
            text += read.str();
        }
        return text;
    }
    static size_t Count(const std::string& inText, const std::string& inNeedle)
    {
        size_t count = 0;
        for (size_t at = inText.find(inNeedle); at != std::string::npos;
             at = inText.find(inNeedle, at + 1))
            ++count;
        return count;
    }
    // Opens the Options page and its configuration editor, as the user does.
    void OpenEditor()
    {
        const Plt_Pixel lit = TabPixel(Screen(), 0);
        mX.Type(XK_F7);
        ASSERT_TRUE(WaitForTab(6, lit));
        const Plt_Pixel closed = Screen().GetPixel(cApplyButton.x, cApplyButton.y);
        mX.Click(cEditButton.x, cEditButton.y);
        ASSERT_TRUE(WaitForChangeAt(cApplyButton, closed)) << "the editor did not open";
    }
};
} // namespace

TEST_F(GUIOptionsPage, TheTabAndAnAppliedConfigurationReachTheDataModelAndThePreferences)
{
    ASSERT_NO_FATAL_FAILURE(StartDataModel());
    ASSERT_NO_FATAL_FAILURE(StartClient());
    StartGUI();
    const Plt_Bitmap start = Screen();
    ASSERT_TRUE(mX.FindWindow("Kestro"));

    // The Options tab: the data model makes it the active page, the GUI shows it.
    const Plt_Pixel lit = TabPixel(start, 0);
    mX.Click(6 * 146 + 73, 24);
    EXPECT_TRUE(ClientIsToldOf(mConsole->mGUIActivePage));
    EXPECT_EQ(mConsole->GetImageValue(mConsole->mGUIActivePage), 6);
    // The data model takes the page before the GUI shows it, and a tab under the pointer is drawn
    // lighter: the pointer leaves with no click, which would select strips on the Inputs page.
    mX.Move(700, 700);
    ASSERT_TRUE(WaitForTab(6, lit));

    // The stand-alone data model starts in configuration mode: Edit opens the editor, whose Apply
    // button stands where the section has none.
    const Plt_Pixel closed = Screen().GetPixel(cApplyButton.x, cApplyButton.y);
    mX.Click(cEditButton.x, cEditButton.y);
    ASSERT_TRUE(WaitForChangeAt(cApplyButton, closed)) << "the editor did not open";
    const Plt_Pixel before = Screen().GetPixel(cLCRRadio.x, cLCRRadio.y);
    mX.Click(cLCRRadio.x, cLCRRadio.y);
    ASSERT_TRUE(WaitForChangeAt(cLCRRadio, before)) << "L-C-R was not chosen";
    mX.Click(cApplyButton.x, cApplyButton.y);
    EXPECT_TRUE(Kt::WaitUntil([] { return StoredLCR() == 1; }, kScreenBoundMs))
        << "the preferences hold " << StoredLCR();
}

// The launcher runs the console stand-alone, on 48 channels. The user chooses 64 in the editor
// and applies: the configuration is written for the next start, the data model is asked for the
// software restart, the launcher quits everything and a second launcher starts it again once,
// and the data model that comes back runs 64 channels, as a new client of it reads.
TEST_F(GUIOptionsPage, AppliedChannelsRestartTheConsoleIntoThem)
{
    StartLauncher();
    ASSERT_TRUE(Kt::WaitUntil([] { return Count(Logs("GUI"), "GUI is now syncing with DM!") == 1; },
                              kScreenBoundMs));
    ASSERT_TRUE(mX.FindWindow("Kestro"));
    IPC_SharedMemory block(cDataModelDataName);
    {
        auto console = Kt::OpenConsoleCopy(block);
        ASSERT_NE(console, nullptr);
        ASSERT_EQ(console->CheckCompatibility(block.GetUserDataSize()), nullptr);
        ASSERT_EQ(console->GetImageValue(console->mNumberChannels), 48);
        ASSERT_NO_FATAL_FAILURE(StartClient(console.get()));
        ASSERT_TRUE(mClient->Send(
            DM_ClientRequest::Set(DM_ConfigModeSwitch(*console).GetPropertyID(), true)));
        ASSERT_TRUE(Kt::WaitUntil(
            [&] { return console->GetImageValue(DM_ConfigModeSwitch(*console)); }, kScreenBoundMs));
        // The chooser's menu lists the counts that the console's hardware supports, from the
        // first; the keys step to 64.
        const CME_HWEnvironment environment =
            console->GetImageValue(console->mCurrentHWEnvironment);
        int32_t steps = 0;
        for (int32_t count = 16; count <= 64; count += 8)
            steps += environment.IsChannelCountSupported(count) ? 1 : 0;
        ASSERT_TRUE(environment.IsChannelCountSupported(64));
        ASSERT_NO_FATAL_FAILURE(OpenEditor());
        // The GUI serves the menu's keys before the click on Apply.
        mX.Click(cChannelChooser.x, cChannelChooser.y);
        for (int32_t step = 0; step < steps; ++step)
            mX.Type(XK_Down);
        mX.Type(XK_Return);
    }
    mClient.reset();
    const int32_t first = LauncherProcess();
    ASSERT_NE(first, 0);
    mX.Click(cApplyButton.x, cApplyButton.y);

    EXPECT_TRUE(Kt::WaitUntil([] { return Stored("Config Channel Count") == 64; }, kScreenBoundMs))
        << "the preferences hold " << Stored("Config Channel Count");
    EXPECT_EQ(Stored("Config HW Main Rack Type"), 0);
    EXPECT_EQ(mLauncher->Wait(), 0) << "the first launcher did not quit everything";
    ASSERT_TRUE(Kt::WaitUntil(
        [first]
        {
            const int32_t now = LauncherProcess();
            return now != 0 && now != first;
        },
        kScreenBoundMs))
        << "no second launcher";
    Plt_Process second;
    ASSERT_TRUE(second.Adopt(LauncherProcess()));

    // The new GUI syncs with the new data model, which a new client then joins.
    ASSERT_TRUE(Kt::WaitUntil([] { return Count(Logs("GUI"), "GUI is now syncing with DM!") == 2; },
                              kScreenBoundMs));
    IPC_SharedMemory restarted(cDataModelDataName);
    auto console = Kt::OpenConsoleCopy(restarted);
    ASSERT_NE(console, nullptr);
    ASSERT_EQ(console->CheckCompatibility(restarted.GetUserDataSize()), nullptr);
    ASSERT_NO_FATAL_FAILURE(StartClient(console.get()));
    EXPECT_EQ(console->GetImageValue(console->mNumberChannels), 64);
    console.reset();
    mClient.reset();

    ASSERT_TRUE(LS_Startel::Request(eStartelCommand_QuitAll, 0));
    EXPECT_EQ(second.WaitGone(kScreenBoundMs), 0);
    const std::string logs = Logs("Startel");
    EXPECT_EQ(Count(logs, "Waiting for previous Startel process to quit..."), 1u) << logs;
    EXPECT_EQ(Count(Logs("Mixcore"), "End of Kestro Process Mixcore."), 2u);
}

// The pick-off points tab in the real GUI: a click on "Mix Only" of the delay compensation
// reaches the data model, and the radios show the new mode once the data model has taken it.
TEST_F(GUIOptionsPage, APickOffRadioReachesTheDataModelAndShowsItsValue)
{
    ASSERT_NO_FATAL_FAILURE(StartDataModel());
    StartGUI();
    ASSERT_EQ(mConsole->GetImageValue(mConsole->mDelayCompensationMode), 2);
    const Plt_Pixel lit = TabPixel(Screen(), 0);
    ASSERT_TRUE(mX.FindWindow("Kestro"));
    mX.Click(6 * 146 + 73, 24);
    // As above: the pointer leaves the tab with no click.
    ASSERT_TRUE(Kt::WaitUntil(
        [&] { return mConsole->GetImageValue(mConsole->mGUIActivePage) == 6; }, kScreenBoundMs));
    mX.Move(700, 700);
    ASSERT_TRUE(WaitForTab(6, lit));
    // The third of the Options tabs (102 pixels wide) in their row at (0, 9) of the page.
    mX.Click(2 * 102 + 51, cOptionsPageTop + 9 + 18);
    // The middles of the "Mix Only" and "Mix & Inserts" pictures: the radios at (24, 85) and
    // (24, 125) of the section at (579, 5) of the pane.
    constexpr int32_t kDelayTop = cOptionsPageTop + 47 + 5;
    constexpr Plt_Point kMixOnly{579 + 24 + 8, kDelayTop + 85 + 16};
    constexpr Plt_Point kMixAndInserts{579 + 24 + 8, kDelayTop + 125 + 16};
    ASSERT_TRUE(WaitForScreen(
        [&](const Plt_Bitmap& inScreen)
        {
            return inScreen.GetPixel(kMixOnly.x, kMixOnly.y) !=
                   inScreen.GetPixel(kMixAndInserts.x, kMixAndInserts.y);
        }))
        << "the pick-off tab did not show";
    // "Mix & Inserts", away from the pointer, goes off only when the data model's value comes
    // back and the section is redrawn for it.
    const Plt_Pixel on = Screen().GetPixel(kMixAndInserts.x, kMixAndInserts.y);
    mX.Click(kMixOnly.x, kMixOnly.y);
    EXPECT_TRUE(Kt::WaitUntil(
        [&] { return mConsole->GetImageValue(mConsole->mDelayCompensationMode) == 1; },
        kScreenBoundMs));
    EXPECT_TRUE(WaitForChangeAt(kMixAndInserts, on)) << "the radios did not show the new mode";
}
