// The whole console with its real programs: the launcher starts the data model and the GUI, which
// runs headless and writes its screen on request (kestro-screenshot, which also waits until the
// GUI runs its loop). Each test is a process of its own, with its own console home and namespace.
#include "GUI/App/GUI_ScreenshotRequest.h"
#include "IPC/IPC_Event.h"
#include "IPC/IPC_SharedMemory.h"
#include "IPC/IPC_SingletonProcess.h"
#include "Mixcore/AutoTest/DM_AutoTestArchive.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Platform/Plt_Process.h"
#include "Platform/Plt_Runtime.h"
#include "Platform/Plt_Thread.h"
#include "Platform/Plt_WindowEndpoint.h"
#include "Shared/LS_Startel.h"
#include "tests/GUI/App/Kt_GUIPrograms.h"
#include "tests/Mixcore/Kt_ConsoleCopy.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_ScopedEnv.h"
#include "tests/Support/Kt_TestEnv.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

namespace
{
constexpr const char* cHostClass = "KAZ Host Window Class";
constexpr uint32_t cForwardedKey = kWM_App + 1;
constexpr uint32_t cVK_F1 = 0x70;

std::string ReadFile(const fs::path& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

size_t Count(const std::string& inText, const std::string& inNeedle)
{
    size_t count = 0;
    for (size_t at = inText.find(inNeedle); at != std::string::npos;
         at = inText.find(inNeedle, at + 1))
        ++count;
    return count;
}

// The lines appear in this order (others may come between them).
testing::AssertionResult InOrder(const std::string& inText, const std::vector<std::string>& inLines)
{
    size_t at = 0;
    for (const std::string& line : inLines)
    {
        const size_t found = inText.find(line, at);
        if (found == std::string::npos)
            return testing::AssertionFailure()
                   << "'" << line << "' missing after offset " << at << " in:\n"
                   << inText;
        at = found + line.size();
    }
    return testing::AssertionSuccess();
}

class GUIConsole : public Kt::GUIProgramsTest
{
protected:
    GUIConsole() : Kt::GUIProgramsTest(false) {}

    void StartConsole() { StartLauncher(); }

    static Plt_WindowHandle HostWindow() { return Plt_FindWindow(cHostClass, nullptr); }

    // A key from another program, as the keyboard filter forwards it.
    static void PressKey(uint32_t inKey)
    {
        ASSERT_TRUE(Plt_PostWindowMessage(HostWindow(), {cForwardedKey, inKey, 1}));
        ASSERT_TRUE(
            Plt_PostWindowMessage(HostWindow(), {cForwardedKey, inKey, int32_t(0xC0000001u)}));
    }
};
} // namespace

TEST_F(GUIConsole, StartsInOrderShowsItsScreenAndClosesWithTheConsole)
{
    StartConsole();
    const Plt_Bitmap screen = Screen();
    ASSERT_EQ(screen.Width(), 1024);
    ASSERT_EQ(screen.Height(), 768);

    EXPECT_TRUE(InOrder(
        Kt::RunLogs("GUI"),
        {"Splashscreen...", "GUI has found the shared memory...", "Creating Input page...",
         "Done in ", "Creating Output page...", "Creating Filing page...",
         "Creating Snapshot page...", "Creating Routing page...", "Creating Plugins page...",
         "Creating Options page...", "Initing pipes...", "GUI is now syncing with DM!"}));
    // The GUI set "Kestro Process Started": the launcher started the data model without waiting
    // the GUI's 5 s start wait (the data model only then made the block the GUI found).
    EXPECT_TRUE(
        InOrder(Kt::RunLogs("Startel"), {"Starting: ", "/GUI\r", "Starting: ", "/Mixcore reset"}));

    // Header 0-47, page 48-722, footer 723-767: the page's colour starts and ends there.
    const int32_t x = 1000;
    EXPECT_NE(screen.GetPixel(x, 47), screen.GetPixel(x, 48));
    EXPECT_EQ(screen.GetPixel(x, 48), screen.GetPixel(x, 722));
    EXPECT_NE(screen.GetPixel(x, 722), screen.GetPixel(x, 723));
    EXPECT_NE(TabPixel(screen, 0), TabPixel(screen, 1));

    // A second GUI leaves at once.
    std::string output;
    EXPECT_EQ(Kt::RunProgram("GUI", {}, &output), 1);
    EXPECT_THAT(Kt::RunLogs("GUI"), HasSubstr("GUI.exe already running"));

    // Ctrl+C in the launcher's terminal closes every program in order.
    mLauncher->Kill(SIGINT);
    EXPECT_EQ(mLauncher->Wait(), 0);
    EXPECT_THAT(Kt::RunLogs("Startel"), HasSubstr("All the processes did quit normaly."));
    EXPECT_THAT(Kt::RunLogs("GUI"), HasSubstr("End of Kestro Process GUI."));
    EXPECT_THAT(Kt::RunLogs("Mixcore"), HasSubstr("End of Kestro Process Mixcore."));
}

// Mended: the screenshot tool ended with 0 whether or not the GUI wrote the file, the GUI's log
// gave no reason, and a request for the start's screen after the start waited its 30 s.
TEST_F(GUIConsole, AScreenTheGUICannotWriteFailsTheScreenshotTool)
{
    const std::string path = Kt::HomeFolder() + "/no such folder/screen.png";
    Kt::ScopedEnv screen("KESTRO_GUI_SCREENSHOT", path.c_str());
    StartConsole();
    WaitForTheGUIToTake(cGUI_ScreenshotRequestName);
    std::string errors;
    EXPECT_EQ(Kt::RunProgram("kestro-screenshot", {}, nullptr, &errors), 1);
    EXPECT_EQ(errors, "kestro-screenshot: the GUI could not write its screen to the file that "
                      "KESTRO_GUI_SCREENSHOT named (its run log says why)\n");
    EXPECT_THAT(Kt::RunLogs("GUI"), HasSubstr("The screen could not be written to " + path +
                                              ": No such file or directory"));
    // Told at once, long before the 300 s asked for.
    EXPECT_EQ(Kt::RunProgram("kestro-screenshot", {"--starting", "300"}, nullptr, &errors), 1);
    EXPECT_EQ(errors, "kestro-screenshot: the GUI has started: its start's screen is gone (ask "
                      "without --starting)\n");
    mLauncher->Kill(SIGINT);
    EXPECT_EQ(mLauncher->Wait(), 0);
}

// Mended: a GUI that had no screen file to write was said to have failed on the file it named.
TEST_F(GUIConsole, AGUIWithoutAScreenFileSaysSo)
{
    unsetenv("KESTRO_GUI_SCREENSHOT");
    StartConsole();
    std::string errors;
    EXPECT_EQ(Kt::RunProgram("kestro-screenshot", {"300"}, nullptr, &errors), 1);
    EXPECT_EQ(errors, "kestro-screenshot: the GUI was started without a screen file to write "
                      "(tools/run --headless SCREEN.png names one; the GUI reads it from "
                      "KESTRO_GUI_SCREENSHOT)\n");
    EXPECT_THAT(Kt::RunLogs("GUI"), HasSubstr("no screen file was named (KESTRO_GUI_SCREENSHOT)"));
    mLauncher->Kill(SIGINT);
    EXPECT_EQ(mLauncher->Wait(), 0);
}

// Mended: a screen that did not come left the test an empty picture, whose first pixel read
// crashed the test; and with no GUI to ask, the test still waited the tool's whole time.
TEST_F(GUIConsole, AScreenThatCannotComeEndsTheTestWithWhyAndIsNeverReadOutside)
{
    try
    {
        Screen();
        ADD_FAILURE() << "a screen came without a GUI";
    }
    catch (const std::runtime_error& failure)
    {
        EXPECT_STREQ(failure.what(), "no screen: no GUI runs, nor the launcher that starts one");
    }
    EXPECT_NONFATAL_FAILURE(TabPixel(Plt_Bitmap(), 0), "a screen of 0x0 has no tab of page 0");
    EXPECT_NONFATAL_FAILURE(TabPixel(Plt_Bitmap(160, 768), 1),
                            "a screen of 160x768 has no tab of page 1");
}

// What a user types in a terminal reaches a headless GUI.
TEST_F(GUIConsole, KeysFromTheCommandLineReachAHeadlessGUI)
{
    StartConsole();
    const Plt_Pixel lit = TabPixel(Screen(), 0);
    std::string errors;
    EXPECT_EQ(Kt::RunProgram("kestro-key", {"F3"}, nullptr, &errors), 0) << errors;
    EXPECT_TRUE(WaitForTab(2, lit));
    mLauncher->Kill(SIGINT);
    EXPECT_EQ(mLauncher->Wait(), 0);
}

// A script command, here from the automatic-test channel, turns the running GUI to its page: the
// GUI shows the page the data model reports.
TEST_F(GUIConsole, AScriptsPageChangeReachesTheRunningGUI)
{
    StartConsole();
    const Plt_Pixel lit = TabPixel(Screen(), 0);
    OpenConsole();
    // A copy reads the data model's values once it has checked the block.
    ASSERT_EQ(mConsole->CheckCompatibility(mBlock.GetUserDataSize()), nullptr);
    StartClient();
    const DM_AutoTestSequence line = {{1, std::string("GUIPage")},
                                      {ValueHolder::eType_Text, std::string("Snapshots")}};
    mClient->Send(DM_ClientRequest::Text(mConsole->mDMMessenger2.GetPropertyID(),
                                         kClientMask_DataModel,
                                         DM_WriteAutoTestArchive(line).c_str()));
    EXPECT_TRUE(WaitForTab(3, lit));
    EXPECT_EQ(mConsole->GetImageValue(mConsole->mGUIActivePage), 3);
    mClient.reset();
    mLauncher->Kill(SIGINT);
    EXPECT_EQ(mLauncher->Wait(), 0);
}

// Mended: a second GUI opened the display (a window, and a while) before it found the first.
TEST(GUIStart, ASecondGUILeavesBeforeItOpensTheDisplay)
{
    IPC_SingletonProcess first("Kestro Process GUI");
    Kt::ScopedEnv headless("KESTRO_GUI_HEADLESS", nullptr);
    Kt::ScopedEnv display("DISPLAY", ":4711");
    EXPECT_EQ(Kt::RunProgram("GUI", {}), 1);
    EXPECT_THAT(Kt::RunLogs("GUI"), HasSubstr("GUI.exe already running"));
    EXPECT_THAT(Kt::RunLogs("GUI"), Not(HasSubstr("No display")));
}

// Mended: without a display, SDL's Wayland driver complained on the terminal of a runtime folder
// that such a machine need not have.
TEST(GUIStart, WithoutADisplayTheGUIRunsHeadlessAndSaysOnlyThat)
{
    Kt::ScopedEnv headless("KESTRO_GUI_HEADLESS", nullptr);
    Kt::ScopedEnv display("DISPLAY", nullptr);
    Kt::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    Kt::ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    const std::string errorFile = Kt::HomeFolder() + "/gui-errors";
    Kt::Child gui("GUI", {}, errorFile);
    // Its traces come to the terminal too; it then waits for a data model that never comes.
    std::string line;
    while (line.find("No display (") == std::string::npos)
        ASSERT_TRUE(gui.ReadLine(line)) << "the GUI said nothing of its display";
    EXPECT_THAT(line, HasSubstr("no display is named"));
    gui.Kill(SIGKILL);
    gui.Wait();
    EXPECT_THAT(ReadFile(errorFile), Not(HasSubstr("XDG_RUNTIME_DIR")));
}

// Mended: a GUI whose X server went away ended through the program's exit work from inside the
// window system's calls, which tore down the splash window under its callers (a use after free
// that the sanitizer reported). It now ends at once with 1 and says why in its run log.
TEST(GUIStart, AGUIWhoseDisplayGoesAwayEndsAtOnceAndSaysWhy)
{
    Kt::XvfbServer server;
    ASSERT_EQ(server.Start(), "");
    Kt::ScopedEnv headless("KESTRO_GUI_HEADLESS", nullptr);
    Kt::ScopedEnv display("DISPLAY", server.Display().c_str());
    Kt::ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    const std::string errorFile = Kt::HomeFolder() + "/gui-errors";
    Kt::Child gui("GUI", {}, errorFile);
    // Its splash is on the display while it waits for a data model that never comes.
    ASSERT_TRUE(Kt::WaitUntil(
        [] { return Kt::RunLogs("GUI").find("Splashscreen...") != std::string::npos; }, 60000));
    server.Stop();
    EXPECT_EQ(gui.Wait(), 1);
    EXPECT_THAT(Kt::RunLogs("GUI"), HasSubstr("The connection to the display '" + server.Display() +
                                              "' was lost: the GUI ends."));
    EXPECT_THAT(ReadFile(errorFile), Not(HasSubstr("AddressSanitizer")));
}

// A key in the GUI asks the data model for another page; the GUI shows it when the data model
// reports the change. Closing the GUI then closes the console.
TEST_F(GUIConsole, AChangeTravelsToTheDataModelAndBackAndClosingTheGUIClosesAll)
{
    StartConsole();
    const Plt_Pixel lit = TabPixel(Screen(), 0);
    PressKey(cVK_F1 + 2);
    EXPECT_TRUE(WaitForTab(2, lit));
    EXPECT_NE(TabPixel(Screen(), 0), lit);

    IPC_SharedMemory block(cDataModelDataName);
    auto console = Kt::OpenConsoleCopy(block);
    ASSERT_NE(console, nullptr);
    // A copy reads the data model's values once it has checked the block.
    ASSERT_EQ(console->CheckCompatibility(block.GetUserDataSize()), nullptr);
    EXPECT_EQ(console->GetImageValue(console->mGUIActivePage), 2);
    console.reset();

    ASSERT_TRUE(Plt_PostWindowMessage(HostWindow(), {kWM_Close, 0, 0}));
    EXPECT_EQ(mLauncher->Wait(), 0);
    EXPECT_THAT(Kt::RunLogs("Startel"), Not(HasSubstr("Restarting")));
    EXPECT_THAT(Kt::RunLogs("Startel"), HasSubstr("All the processes did quit normaly."));
}

TEST_F(GUIConsole, AKilledGUIIsRestartedAndSyncsAgainWithNothingLost)
{
    StartConsole();
    const Plt_Pixel lit = TabPixel(Screen(), 0);
    PressKey(cVK_F1 + 3);
    ASSERT_TRUE(WaitForTab(3, lit));

    Plt_Process gui;
    ASSERT_TRUE(gui.Adopt(Plt_WindowProcessId(HostWindow())));
    ASSERT_TRUE(gui.Kill());
    ASSERT_EQ(gui.WaitGone(30000), 0);

    // The new GUI shows the page the data model kept.
    EXPECT_EQ(TabPixel(Screen(), 3), lit);
    EXPECT_EQ(Count(Kt::RunLogs("GUI"), "GUI is now syncing with DM!"), 2u);
    EXPECT_THAT(Kt::RunLogs("Startel"), HasSubstr("Restarting 'GUI'..."));

    mLauncher->Kill(SIGINT);
    EXPECT_EQ(mLauncher->Wait(), 0);
}

// A program of the console asks the launcher to end the GUI (as a crash dump does, without the
// dump): the launcher starts it again and it syncs again.
TEST_F(GUIConsole, ALauncherRequestEndsTheGUIWhichComesBackInSync)
{
    StartConsole();
    Screen();
    Plt_Process gui;
    ASSERT_TRUE(gui.Adopt(Plt_WindowProcessId(HostWindow())));
    ASSERT_TRUE(LS_Startel::Request(eStartelCommand_CrashDumpProcess, 1));
    ASSERT_EQ(gui.WaitGone(30000), 0);
    Screen();
    EXPECT_EQ(Count(Kt::RunLogs("GUI"), "GUI is now syncing with DM!"), 2u);
    EXPECT_THAT(Kt::RunLogs("Startel"),
                HasSubstr("No crash dump is written on this system: GUI is ended."));
    mLauncher->Kill(SIGINT);
    EXPECT_EQ(mLauncher->Wait(), 0);
}

// In test mode the Support set is enabled: shortcuts sent as keys to the GUI's window reach the
// launcher as its requests. Ctrl+Shift+A needs no set: the launcher marks its log and has the GUI
// ask the data model to mark its own; Win+Esc quits all.
TEST_F(GUIConsole, ShortcutsTypedInTheGUIBecomeLauncherRequests)
{
    ASSERT_EQ(Kt::RunProgram("kestro-reg",
                             {"set", "HKCU\\Software\\Halvorn\\Kestro", "Test Mode", "dword", "1"}),
              0);
    StartConsole();
    Screen();
    ASSERT_EQ(Kt::RunProgram("kestro-key", {"Ctrl+Shift+A"}), 0);
    EXPECT_TRUE(Kt::WaitUntil(
        [] { return Kt::RunLogs("Mixcore").find("making a manual assert") != std::string::npos; },
        kScreenBoundMs));
    // The press quits the console: the GUI may be gone before the key's release reaches it, so
    // the launcher's clean end is what tells.
    Kt::RunProgram("kestro-key", {"Win+Esc"});
    EXPECT_EQ(mLauncher->Wait(), 0);
    EXPECT_TRUE(
        InOrder(Kt::RunLogs("Startel"), {"Manual Assert", "Quit all requested by shortcut...",
                                         "All the processes did quit normaly."}));
    EXPECT_TRUE(
        InOrder(Kt::RunLogs("Mixcore"), {"REPORT >>> Failed Assert!", "making a manual assert"}));
}

// The data model's event thread hangs, so it never takes the GUI's connection and never syncs it;
// quit-all ends the GUI's wait.
TEST(GUIStart, QuitAllWhileWaitingForTheDataModelEndsTheGUI)
{
    const Kt::ScopedEnv headless("KESTRO_GUI_HEADLESS", "1");
    // Made as the launcher makes it.
    IPC_Event quitAll("Kestro Quit all Kestro Processes", true, false);
    Kt::Child dataModel("kt_mixcore_hang", {"reset"});
    // Its event thread serves a connection that is waiting when it starts before its first tick:
    // the GUI starts once the tick hangs, so that its connection can never be served.
    std::string line;
    while (line.find("Tick hangs.") == std::string::npos)
        ASSERT_TRUE(dataModel.ReadLine(line)) << "the data model's tick never hung";
    Kt::Child gui("GUI", {});
    // The GUI's log is the only sign that it waits on the pipes.
    for (int attempt = 0; Kt::RunLogs("GUI").find("Initing pipes...") == std::string::npos;
         ++attempt)
    {
        ASSERT_LT(attempt, 3000) << Kt::RunLogs("GUI");
        ASSERT_TRUE(gui.Running());
        Plt_Sleep(10);
    }
    Plt_Process process;
    ASSERT_TRUE(process.Adopt(gui.Pid()));
    ASSERT_TRUE(quitAll.SetEvent());
    // The GUI looks at quit-all every 100 ms and its log ends at once; the process itself can take
    // longer to go under the sanitizers, whose leak check runs at exit.
    EXPECT_EQ(process.WaitGone(10000), 0);
    EXPECT_EQ(gui.Wait(), 1);
    EXPECT_THAT(Kt::RunLogs("GUI"), Not(HasSubstr("GUI is now syncing with DM!")));
    dataModel.Kill(SIGKILL);
}

// No data model has made its blocks yet, so no window exists to take the launcher's quit message:
// quit-all alone ends the GUI's wait.
TEST(GUIStart, QuitAllWhileWaitingForTheDataModelsBlocksEndsTheGUI)
{
    const Kt::ScopedEnv headless("KESTRO_GUI_HEADLESS", "1");
    // Made as the launcher makes them.
    IPC_Event started("Kestro Process Started", true, false);
    IPC_Event quitAll("Kestro Quit all Kestro Processes", true, false);
    Kt::Child gui("GUI", {});
    // The GUI sets it just before it waits for the blocks.
    ASSERT_TRUE(started.WaitForEvent(30000));
    Plt_Process process;
    ASSERT_TRUE(process.Adopt(gui.Pid()));
    ASSERT_TRUE(quitAll.SetEvent());
    const bool gone = process.WaitGone(10000) == 0;
    if (!gone)
        gui.Kill(SIGKILL);
    EXPECT_TRUE(gone);
    EXPECT_EQ(gui.Wait(), 1);
    EXPECT_THAT(Kt::RunLogs("GUI"), Not(HasSubstr("GUI has found the shared memory...")));
}

// A runtime folder that another user made first is refused by every program of the console before
// it makes anything, with a message that names the folder and its owner, and an exit code of its
// own; nothing aborts on it.
TEST(ConsoleRuntimeFolder, AFolderOfAnotherUserIsRefusedWithAClearMessage)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "making a folder of a second user id needs root";
    const std::string runtime = Kt::HomeFolder() + "/run-taken";
    fs::create_directories(runtime + "/kestro");
    ASSERT_EQ(0, chown((runtime + "/kestro").c_str(), 65534, 65534));
    Kt::ScopedEnv env("XDG_RUNTIME_DIR", runtime.c_str());
    for (const char* program : {"Startel", "Mixcore", "GUI"})
    {
        SCOPED_TRACE(program);
        std::string errors;
        EXPECT_EQ(kPlt_ExitRuntimeFolder, Kt::RunProgram(program, {}, nullptr, &errors));
        EXPECT_THAT(errors, HasSubstr("The runtime folder '" + runtime +
                                      "/kestro' belongs to another user (user 65534)"));
        EXPECT_THAT(errors, Not(HasSubstr("Assertion")));
    }
}
