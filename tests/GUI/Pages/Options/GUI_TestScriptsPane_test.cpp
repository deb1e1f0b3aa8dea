// The scripts pane over a data model's console, with a Scripts folder of the test's own: its look,
// the engine's buttons by the engine's state and the records they send, the script menu of each
// kind with its sub-folders and ticks, the reload of a script saved since it was loaded, the last
// script of the engine selected when the page shows, and the trace options and hardware tests.
#include "GUI/Pages/Options/GUI_PageOptions.h"
#include "GUI/Pages/Options/GUI_TestScriptsPane.h"

#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Buttons/GUI_Button.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Shared/LS_FolderFinder.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
constexpr Plt_Rect cScriptsFrame{0, 0, 1024, 675};
constexpr int32_t cScriptsTab = 9;

class GUI_TestScriptsPaneTest : public KtStrip::PaneTest
{
protected:
    GUI_TestScriptsPaneTest() : KtStrip::PaneTest(cScriptsFrame) {}

    void SetUp() override
    {
        KtStrip::PaneTest::SetUp();
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        Cmn_String folder;
        ASSERT_TRUE(gLSFolderFinder.FindFolder(folder, eLS_Folder_Scripts, true));
        // The scripts folder lies beside the test program, so each test keeps to a folder of
        // its own there.
        mFolder = testing::UnitTest::GetInstance()->current_test_info()->name();
        mScripts = std::string(folder.c_str()) + mFolder + "/";
        std::filesystem::remove_all(mScripts);
    }
    void TearDown() override
    {
        Cmn_Registry(Cmn_Preferences::Registry, "Script Engine Settings").Delete("SE Last Script");
        mDesk.reset();
        std::filesystem::remove_all(mScripts);
        KtStrip::PaneTest::TearDown();
    }

    // The Options page in test mode on its scripts tab, shown.
    void Open()
    {
        gGUIMixcore->mOptionsTab.Set(cScriptsTab);
        mDesk.reset();
        mDesk = std::make_unique<KtGUI::PageDesk>(
            cScriptsFrame,
            std::make_unique<GUI_PageOptions>(&gGUIMixcore->mOptionsTab, true, true));
        mPane = static_cast<GUI_TestScriptsPane*>(
            static_cast<GUI_PageOptions&>(mDesk->Page()).GetPane(eOptionsPane_Scripts));
        ASSERT_NE(mPane, nullptr);
        mDesk->Page().RefreshPanes();
        Sent();
    }
    void WriteScript(const std::string& inName, const std::string& inText = "Trace \"x\"\n")
    {
        const std::filesystem::path path = mScripts + inName;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << inText;
    }
    // The script's last write moved by seconds, as a save in an editor moves it.
    void Touch(const std::string& inName, int inSeconds)
    {
        const std::filesystem::path path = mScripts + inName;
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) +
                                                   std::chrono::seconds(inSeconds));
    }
    void SetState(int32_t inState)
    {
        mConsole->mScriptEngineState.SetValue(static_cast<ESE_State>(inState));
    }
    // The requests as lines: "command 9 6", "text path|9|0|0|0|0", or "property ID value".
    std::vector<std::string> Sent()
    {
        mDesk->Pump();
        std::vector<std::string> lines;
        for (const KtStrip::Bytes& bytes : Take())
        {
            const uint32_t id = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
            int32_t words[5] = {};
            std::memcpy(words, bytes.data() + 4, std::min<size_t>(bytes.size() - 4, 20));
            if (id == Commander().GetPropertyID() && bytes[3] == 1)
                lines.push_back("command " + std::to_string(words[0]) + " " +
                                std::to_string(words[1]));
            else if (id == Commander().GetPropertyID())
            {
                std::string message(bytes.begin() + 5, bytes.end() - 1);
                std::replace(message.begin(), message.end(), '\r', '|');
                lines.push_back("text " + message);
            }
            else
                lines.push_back("property " + std::to_string(id) + " " +
                                std::to_string(bytes.size() > 4 ? bytes[4] : -1));
        }
        mShell.log.clear();
        return lines;
    }
    // A button's release, with the Control key physically held when asked.
    template <class Button> void Click(Button* inButton, bool inControl = false)
    {
        if (inControl)
            mDesk->Desk().KeyDown(kVK_LControl);
        mDesk->Pump();
        inButton->OnRelease();
        if (inControl)
            mDesk->Desk().KeyUp(kVK_LControl);
        mDesk->Pump();
    }
    // The button drawn, which evaluates its state.
    void DrawButton(GUI_ActionButton* inButton)
    {
        inButton->Invalidate(true, false);
        mDesk->Pump();
    }
    std::vector<std::string> MenuItems()
    {
        std::unique_ptr<GUI_PopupMenu> menu(mPane->BuildScriptMenu());
        std::vector<std::string> items;
        // The folder is shared with the other tests: only this test's own folder counts.
        for (const KtStrip::MenuEntry& entry : KtStrip::AllMenuItems(*menu))
            if (entry.path.rfind(mFolder, 0) == 0)
                items.push_back(
                    entry.path + " = " + entry.answer +
                    ((entry.marks & GUI_PopupMenuItem::eStyle_Checked) != 0 ? " [x]" : ""));
        return items;
    }

    // The script's path as the pane names it.
    Cmn_String Path(const std::string& inName) const { return (mFolder + "/" + inName).c_str(); }
    std::string Line(const std::string& inName, int32_t inCommand) const
    {
        return "text " + mFolder + "/" + inName + "|9|" + std::to_string(inCommand) + "|0|0|0";
    }

    std::string mFolder;
    std::string mScripts;
    GUI_TestScriptsPane* mPane = nullptr;
};
} // namespace

TEST_F(GUI_TestScriptsPaneTest, LooksAsDrawnWithAScriptLoaded)
{
    WriteScript("Level Check.txt");
    Open();
    mPane->ChooseScript(Path("Level Check.txt"));
    SetState(GUI_TestScriptsPane::eEngineState_Loaded);
    Sent();
    EXPECT_TRUE(Kt::MatchesGolden(Draw(), "options_scripts"));
    EXPECT_THAT(Sent(), IsEmpty());
}

// The engine buttons by the engine's state: what each press sends, and that a disabled one sends
// nothing.
TEST_F(GUI_TestScriptsPaneTest, TheEngineButtonsFollowTheEnginesState)
{
    WriteScript("a.txt");
    Open();
    mPane->ChooseScript(Path("a.txt"));
    EXPECT_THAT(Sent(), ElementsAre(Line("a.txt", 0)));
    const struct
    {
        int32_t state;
        std::vector<std::string> sent;
    } runs[] = {
        {GUI_TestScriptsPane::eEngineState_Loaded, {Line("a.txt", 0), "command 9 6"}},
        {GUI_TestScriptsPane::eEngineState_Paused, {"command 9 9"}},
        {GUI_TestScriptsPane::eEngineState_None, {}},
        {GUI_TestScriptsPane::eEngineState_Running, {}},
        {GUI_TestScriptsPane::eEngineState_Error, {}},
    };
    for (const auto& test : runs)
    {
        SetState(test.state);
        Sent();
        Click(mPane->GetRunButton());
        EXPECT_EQ(Sent(), test.sent) << "Run in state " << test.state;
    }
    const struct
    {
        int32_t state;
        std::vector<std::string> pause;
        std::vector<std::string> stop;
    } transport[] = {{GUI_TestScriptsPane::eEngineState_Running, {"command 9 7"}, {"command 9 10"}},
                     {GUI_TestScriptsPane::eEngineState_Paused, {"command 9 8"}, {"command 9 10"}},
                     {GUI_TestScriptsPane::eEngineState_Loaded, {}, {}}};
    for (const auto& test : transport)
    {
        SetState(test.state);
        Sent();
        Click(mPane->GetPauseButton());
        EXPECT_EQ(Sent(), test.pause) << "Pause in state " << test.state;
        Click(mPane->GetStopButton());
        EXPECT_EQ(Sent(), test.stop) << "Stop in state " << test.state;
    }
    // The pause button shows its step face while paused; the chooser waits while a script runs.
    SetState(GUI_TestScriptsPane::eEngineState_Paused);
    EXPECT_EQ(mPane->GetPauseButton()->GetAction()->GetState(), 1);
    EXPECT_EQ(mPane->GetRunButton()->GetHelpTextObject()->GetText(), "Resume the current script.");
    EXPECT_FALSE(mPane->GetChooserButton()->IsDisabled());
    SetState(GUI_TestScriptsPane::eEngineState_Running);
    EXPECT_EQ(mPane->GetPauseButton()->GetAction()->GetState(), 0);
    EXPECT_TRUE(mPane->GetChooserButton()->IsDisabled());
}

TEST_F(GUI_TestScriptsPaneTest, TheFileButtonsSendThePathAndControlChangesWhatTheyDo)
{
    WriteScript("b.txt");
    Open();
    // Without a script only the log and the help are offered.
    for (GUI_ActionButton* button : {mPane->GetEditButton(), mPane->GetAutoRunButton()})
        EXPECT_TRUE(button->IsDisabled());
    Click(mPane->GetLogButton());
    Click(mPane->GetLogButton(), true);
    Click(mPane->GetHelpButton());
    EXPECT_THAT(Sent(), ElementsAre("command 9 3", "command 9 4", "command 9 5"));
    mPane->ChooseScript(Path("b.txt"));
    SetState(GUI_TestScriptsPane::eEngineState_Loaded);
    Sent();
    Click(mPane->GetEditButton());
    Click(mPane->GetAutoRunButton());
    Click(mPane->GetAutoRunButton(), true);
    EXPECT_THAT(Sent(), ElementsAre(Line("b.txt", 1), Line("b.txt", 2), "text |9|2|0|0|0"));
}

// Choosing stops a paused script first; the menu lists the kind's files before the sub-folders,
// ticks the selected script and the folders that hold it, and the JavaScript kind lists the other
// files, keeps the chosen script and takes the trace options and the help away.
TEST_F(GUI_TestScriptsPaneTest, TheMenuListsTheKindsFilesAndChoosingLoads)
{
    for (const char* name : {"b.txt", "a.txt", "notes.doc", "tool.js", "Deep/d.txt", "Deep/e.js"})
        WriteScript(name);
    Open();
    SetState(GUI_TestScriptsPane::eEngineState_Paused);
    Sent();
    mPane->ChooseScript(Path("Deep/d.txt"));
    EXPECT_THAT(Sent(), ElementsAre("command 9 10", Line("Deep/d.txt", 0)));
    EXPECT_EQ(mPane->GetChooserText(), Path("Deep/d.txt"));
    const std::string f = mFolder;
    EXPECT_THAT(MenuItems(), ElementsAre(f + " =  [x]", f + "/a.txt = " + f + "/a.txt",
                                         f + "/b.txt = " + f + "/b.txt", f + "/Deep =  [x]",
                                         f + "/Deep/d.txt = " + f + "/Deep/d.txt [x]"));

    mPane->SetUseJavaScript(true);
    EXPECT_THAT(MenuItems(),
                ElementsAre(f + " =  [x]", f + "/tool.js = " + f + "/tool.js", f + "/Deep =  [x]",
                            f + "/Deep/e.js = " + f + "/Deep/e.js"));
    EXPECT_EQ(mPane->GetSelectedScript(), Path("Deep/d.txt"));
    for (int32_t option = 0; option < 3; ++option)
        EXPECT_TRUE(mPane->GetTraceBox(option)->IsDisabled()) << option;
    EXPECT_TRUE(mPane->GetHelpButton()->IsDisabled());
    EXPECT_EQ(mPane->GetHelpButton()->GetHelpTextObject()->GetText(),
              GUI_TestScriptsPane::cJavaScriptHelp);

    // Choosing a command script from the menu goes back to command scripts.
    SetState(GUI_TestScriptsPane::eEngineState_Loaded);
    Sent();
    mPane->GetChooserButton()->GetSubPanes().front()->OnPopupText(Path("a.txt"), 0, 0);
    EXPECT_THAT(Sent(), ElementsAre(Line("a.txt", 0)));
    EXPECT_FALSE(mPane->UsesJavaScript());
    EXPECT_FALSE(mPane->GetTraceBox(0)->IsDisabled());
}

// A script saved after it was loaded is loaded again before the Run button shows, unless the
// engine runs or pauses it.
TEST_F(GUI_TestScriptsPaneTest, AScriptSavedSinceItWasLoadedIsLoadedAgain)
{
    WriteScript("c.txt");
    Open();
    mPane->ChooseScript(Path("c.txt"));
    SetState(GUI_TestScriptsPane::eEngineState_Loaded);
    Sent();
    DrawButton(mPane->GetRunButton());
    EXPECT_THAT(Sent(), IsEmpty());
    for (int32_t state :
         {GUI_TestScriptsPane::eEngineState_Running, GUI_TestScriptsPane::eEngineState_Paused})
    {
        SetState(state);
        Touch("c.txt", 5);
        DrawButton(mPane->GetRunButton());
        EXPECT_THAT(Sent(), IsEmpty()) << state;
    }
    SetState(GUI_TestScriptsPane::eEngineState_Loaded);
    DrawButton(mPane->GetRunButton());
    EXPECT_THAT(Sent(), ElementsAre("command 9 11", Line("c.txt", 0)));
    DrawButton(mPane->GetEditButton());
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(GUI_TestScriptsPaneTest, TheEnginesLastScriptIsSelectedWithoutLoadingIt)
{
    WriteScript("last.txt");
    Cmn_Registry(Cmn_Preferences::Registry, "Script Engine Settings")
        .Write("SE Last Script", Path("last.txt"));
    Open();
    EXPECT_EQ(mPane->GetSelectedScript(), Path("last.txt"));
    SetState(GUI_TestScriptsPane::eEngineState_Loaded);
    DrawButton(mPane->GetRunButton());
    EXPECT_THAT(Sent(), IsEmpty());
    Click(mPane->GetRunButton());
    EXPECT_THAT(Sent(), ElementsAre(Line("last.txt", 0), "command 9 6"));
}

// The trace options show the console's values and ask for the opposite; a CAN test button asks
// for its test, or none while its test runs.
TEST_F(GUI_TestScriptsPaneTest, TheTraceOptionsAndCANTestsAskTheConsole)
{
    Open();
    DM_Property<bool>& execution = DM_ScriptOption(*mConsole, eDM_ScriptOption_TraceExecution);
    execution.SetValue(true);
    EXPECT_TRUE(mPane->GetTraceBox(eDM_ScriptOption_TraceExecution)->GetValue());
    Click(mPane->GetTraceBox(eDM_ScriptOption_TraceExecution));
    Click(mPane->GetTraceBox(eDM_ScriptOption_StopOnFailure));
    const std::string executionId = std::to_string(execution.GetPropertyID());
    const std::string stopId =
        std::to_string(DM_ScriptOption(*mConsole, eDM_ScriptOption_StopOnFailure).GetPropertyID());
    EXPECT_THAT(Sent(), ElementsAre("property " + executionId + " 0", "property " + stopId + " 1"));

    const std::string diagnostic = std::to_string(mConsole->mDiagnosticType.GetPropertyID());
    Click(mPane->GetCANTestButton(2));
    mConsole->mDiagnosticType.SetValue(EDiagnosticType(2));
    EXPECT_EQ(mPane->GetCANTestButton(2)->GetAction()->GetState(), 1);
    EXPECT_EQ(mPane->GetCANTestButton(1)->GetAction()->GetState(), 0);
    Click(mPane->GetCANTestButton(2));
    Click(mPane->GetCANTestButton(1));
    EXPECT_THAT(Sent(),
                ElementsAre("property " + diagnostic + " 2", "property " + diagnostic + " 0",
                            "property " + diagnostic + " 1"));
}
