// The scripts pane in the real GUI, in test mode: the data model (Mixcore) and the GUI run as
// their programs, the GUI in its window on a private X server that the test clicks and types into
// as the user does. A trace option set in the pane is the engine's (the data model shows what the
// engine reports), and a script chosen from the pane's menu and run there runs in the data model:
// its trace file is written.
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "tests/GUI/App/Kt_GUIPrograms.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
// The Options page's pane below the header (48) and the page's tab list (47).
constexpr int32_t cScriptsPaneTop = 48 + 47;
// The Scripts tab, the ninth of the page's visible tabs of 102 pixels at (0, 9) of the page (the
// stand-alone console hides the plug-ins tab).
constexpr Plt_Point cScriptsTab{8 * 102 + 51, 48 + 9 + 18};
// The chooser button at (95, 37) of the section at (10, 5), 300 x 34; the Run button at (135, 83);
// the Trace Execution box at (25, 120) of the settings section at (10, 229).
constexpr Plt_Point cScriptChooser{105 + 150, cScriptsPaneTop + 42 + 17};
constexpr Plt_Point cScriptRun{145 + 19, cScriptsPaneTop + 88 + 22};
constexpr Plt_Point cTraceExecution{35 + 10, cScriptsPaneTop + 349 + 16};
constexpr Plt_Point cScriptsQuietPlace{250, 750};
// The script-engine state of a loaded script.
constexpr ESE_State cLoaded = static_cast<ESE_State>(1);

class GUIScriptsPane : public Kt::GUIProgramsTest
{
protected:
    GUIScriptsPane() : Kt::GUIProgramsTest(true) {}

    bool Until(const std::function<bool()>& inTest)
    {
        return Kt::WaitUntil(inTest, kScreenBoundMs);
    }
    bool WaitForChangeAt(Plt_Point inAt, const Plt_Bitmap& inFrom)
    {
        const Plt_Pixel from = inFrom.GetPixel(inAt.x, inAt.y);
        return WaitForScreen([&](const Plt_Bitmap& inScreen)
                             { return inScreen.GetPixel(inAt.x, inAt.y) != from; });
    }
    static std::string ScriptLog()
    {
        std::ifstream file(Kt::HomeFolder() + "/Kestro/Logs/Script.log", std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
};
} // namespace

TEST_F(GUIScriptsPane, AScriptChosenAndRunInThePaneRunsInTheDataModel)
{
    ASSERT_EQ(Kt::RunProgram("kestro-reg",
                             {"set", "HKCU\\Software\\Halvorn\\Kestro", "Test Mode", "dword", "1"}),
              0);
    // The programs' Scripts folder lies beside their folder; the script's name puts it first in
    // the menu.
    const std::filesystem::path script = Kt::BinFolder() + "/../Scripts/0000 Pane Run.txt";
    std::filesystem::create_directories(script.parent_path());
    std::ofstream(script, std::ios::binary) << "Trace \"run from the pane\" \\n\n";
    struct Remove
    {
        std::filesystem::path path;
        ~Remove() { std::filesystem::remove(path); }
    } remove{script};
    ASSERT_NO_FATAL_FAILURE(StartDataModel());
    StartGUI();
    const Plt_Bitmap start = Screen();
    ASSERT_TRUE(mX.FindWindow("Kestro"));

    // The Options page, then its Scripts tab (shown in test mode).
    const Plt_Pixel lit = TabPixel(start, 0);
    mX.Type(XK_F7);
    ASSERT_TRUE(WaitForTab(6, lit));
    ASSERT_TRUE(WaitForChangeAt(cScriptsTab, start));
    const Plt_Bitmap system = Screen();
    mX.Click(cScriptsTab.x, cScriptsTab.y);
    mX.Click(cScriptsQuietPlace.x, cScriptsQuietPlace.y);
    ASSERT_TRUE(WaitForChangeAt(cScriptChooser, system)) << "the scripts pane did not show";

    // Trace Execution: the engine takes it and the console shows it.
    DM_Property<bool>& execution = DM_ScriptOption(*mConsole, eDM_ScriptOption_TraceExecution);
    ASSERT_FALSE(mConsole->GetImageValue(execution));
    mX.Click(cTraceExecution.x, cTraceExecution.y);
    EXPECT_TRUE(Until([&] { return mConsole->GetImageValue(execution); }))
        << "the engine did not take the trace option";

    // The script, chosen from the menu: the engine loads it, and the GUI offers Run.
    const Plt_Bitmap unloaded = Screen();
    mX.Click(cScriptChooser.x, cScriptChooser.y);
    mX.Type(XK_Down);
    mX.Type(XK_Return);
    ASSERT_TRUE(
        Until([&] { return mConsole->GetImageValue(mConsole->mScriptEngineState) == cLoaded; }))
        << "the script was not loaded: state "
        << static_cast<int32_t>(mConsole->GetImageValue(mConsole->mScriptEngineState));
    ASSERT_TRUE(WaitForChangeAt(cScriptRun, unloaded)) << "the Run button was not enabled";
    // Run: the script runs in the data model and its trace reaches the trace file.
    mX.Click(cScriptRun.x, cScriptRun.y);
    EXPECT_TRUE(Until([] { return ScriptLog().find("run from the pane") != std::string::npos; }))
        << ScriptLog();
}
