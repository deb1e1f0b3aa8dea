// The launcher with real processes: the installed launcher starts stand-ins of the console's
// programs, which journal what they see.
#include "IPC/IPC_Event.h"
#include "IPC/IPC_SingletonProcess.h"
#include "LSCmn/Cmn_Registry.h"
#include "Platform/Plt_Process.h"
#include "Shared/LS_Startel.h"
#include "tests/Startel/Kt_Installation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>

using testing::HasSubstr;
using testing::Not;

namespace
{
constexpr uint32_t cBound = 30000;

std::vector<std::string> Names(const std::vector<Kt::LauncherStart>& inStarts)
{
    std::vector<std::string> names;
    for (const Kt::LauncherStart& start : inStarts)
        names.push_back(start.mName);
    return names;
}

std::vector<std::string> Arguments(const std::vector<Kt::LauncherStart>& inStarts)
{
    std::vector<std::string> arguments;
    for (const Kt::LauncherStart& start : inStarts)
        arguments.push_back(start.mArguments);
    return arguments;
}

// Tells when a stand-in runs (each time it starts).
class Running
{
public:
    explicit Running(const std::string& inName) : mEvent(("Kt Running " + inName).c_str()) {}
    bool Wait() { return mEvent.WaitForEvent(cBound); }

private:
    IPC_Event mEvent;
};

void Kill(int32_t inPid)
{
    Plt_Process process;
    ASSERT_TRUE(process.Adopt(inPid));
    ASSERT_TRUE(process.Kill());
}

size_t Count(const std::string& inText, const std::string& inNeedle)
{
    size_t count = 0;
    for (size_t at = inText.find(inNeedle); at != std::string::npos;
         at = inText.find(inNeedle, at + 1))
        ++count;
    return count;
}

void QuitAll()
{
    ASSERT_TRUE(IPC_Event::GrabAndSet("Kestro Quit all Kestro Processes", true));
}

std::string ReadTextFile(const std::string& inPath)
{
    std::ifstream in(inPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The one line on standard error of a launcher whose console failed.
std::string FailureLine(const std::string& inWhy)
{
    return "Startel: the console failed: " + inWhy + "; the run logs are in " + Kt::HomeFolder() +
           "/Kestro/Logs\n";
}
} // namespace

TEST(Startel_Supervision, StartsTheConsoleProgramsInOrderWithTheirStartWaits)
{
    Kt::Installation console("console", {"GUI", "CS", "Mixcore", "TolvaLinkApp/TolvaLinkApp"});
    console.PutDriverLibrary();
    Kt::SetPreference("Standalone Mode", 0);
    // Nobody reports its start: each wait runs out.
    console.Plan("GUI", "nostart");
    console.Plan("Mixcore", "nostart");
    // The last one ends the run once it runs.
    console.Plan("TolvaLinkApp/TolvaLinkApp", "quitall=0");
    EXPECT_EQ(console.RunLauncher(), 0);

    const std::vector<Kt::LauncherStart> started = Kt::Installation::Starts();
    ASSERT_THAT(Names(started), testing::ElementsAre("GUI", "CS", "Mixcore", "TolvaLinkApp"));
    EXPECT_EQ(started[2].mArguments, "reset");
    EXPECT_GE(started[1].mTime - started[0].mTime, 5000u);
    EXPECT_GE(started[2].mTime - started[1].mTime, 2000u);
    for (const char* name : {"GUI", "CS", "Mixcore", "TolvaLinkApp"})
        EXPECT_EQ(Kt::Installation::Journal(name, "exit").size(), 1u) << name;
}

TEST(Startel_Supervision, StandAloneLeavesOutTheOutsideProgramsAndWaitsOnlyUntilTheGUIRuns)
{
    Kt::Installation editor("editor", {"GUI", "CS", "Mixcore", "TolvaLinkApp/TolvaLinkApp"});
    editor.Plan("Mixcore", "quitall=300");
    EXPECT_EQ(editor.RunLauncher(), 0);

    const std::vector<Kt::LauncherStart> started = Kt::Installation::Starts();
    ASSERT_THAT(Names(started), testing::ElementsAre("GUI", "Mixcore"));
    // The GUI reported its start at once: the data model did not wait for the 5,000 ms.
    EXPECT_LT(started[1].mTime - started[0].mTime, 5000u);
}

TEST(Startel_Supervision, ManufacturingStartsTheDataModelAndTheSurfaceTest)
{
    Kt::Installation factory("factory", {"GUI", "Mixcore", "KestroCSTest"});
    factory.Plan("Mixcore", "nostart");
    factory.Plan("KestroCSTest", "quitall=300");
    EXPECT_EQ(factory.RunLauncher({"MANU"}), 0);

    const std::vector<Kt::LauncherStart> started = Kt::Installation::Starts();
    ASSERT_THAT(Names(started), testing::ElementsAre("Mixcore", "KestroCSTest"));
    EXPECT_EQ(started[0].mArguments, "reset");
    EXPECT_GE(started[1].mTime - started[0].mTime, 3000u);
}

TEST(Startel_Supervision, DiagnosticsEndWhenTheHardwareTestEnds)
{
    Kt::Installation bench("bench", {"GUI", "Mixcore", "HalvTest-LS"});
    bench.Plan("HalvTest-LS", "die=200");
    EXPECT_EQ(bench.RunLauncher({"halvtest"}), 0);

    EXPECT_THAT(Names(Kt::Installation::Starts()), testing::ElementsAre("HalvTest-LS"));
    const std::string log = Kt::Installation::LauncherLog();
    EXPECT_THAT(log, HasSubstr("Process 'HalvTest-LS' died..."));
    EXPECT_THAT(log, Not(HasSubstr("Restarting")));
}

TEST(Startel_Supervision, AKilledProgramIsRestartedNoSoonerThanASecondAfterItsStart)
{
    Kt::Installation editor("editor", {"GUI", "Mixcore"});
    Running gui("GUI");
    std::unique_ptr<Kt::Child> launcher = editor.StartLauncher();
    ASSERT_TRUE(gui.Wait());
    Kill(Kt::Installation::Journal("GUI", "start").back().mPid);
    ASSERT_TRUE(gui.Wait());
    QuitAll();
    launcher->ReadAll();
    EXPECT_EQ(launcher->Wait(), 0);

    const std::vector<Kt::LauncherStart> starts = Kt::Installation::Starts("GUI");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_GE(starts[1].mTime - starts[0].mTime, 1000u);
    EXPECT_THAT(Kt::Installation::LauncherLog(), HasSubstr("Restarting 'GUI'..."));
}

TEST(Startel_Supervision, TheDataModelsDeathClosesAllAndTheNextRunReconnects)
{
    Kt::Installation editor("editor", {"GUI", "Mixcore"});
    Running mixcore("Mixcore");
    const std::string errors = Kt::HomeFolder() + "/launcher-errors";
    const auto runAndKillTheDataModel = [&]
    {
        std::unique_ptr<Kt::Child> launcher = editor.StartLauncher({}, errors);
        ASSERT_TRUE(mixcore.Wait());
        Kill(Kt::Installation::Journal("Mixcore", "start").back().mPid);
        launcher->ReadAll();
        EXPECT_EQ(launcher->Wait(), 1);
        EXPECT_EQ(ReadTextFile(errors), FailureLine("Mixcore died (signal 9)"));
    };
    runAndKillTheDataModel();
    EXPECT_EQ(Kt::Installation::Journal("GUI", "exit").size(), 1u);
    EXPECT_THAT(Kt::Installation::LauncherLog(),
                HasSubstr("Process Mixcore died, let's quit all!"));
    runAndKillTheDataModel();
    // "noresync" resets whatever the last run left.
    editor.Plan("Mixcore", "quitall=0");
    EXPECT_EQ(editor.RunLauncher({"noresync"}), 0);

    EXPECT_THAT(Arguments(Kt::Installation::Starts("Mixcore")),
                testing::ElementsAre("reset", "reconnect", "reset"));
}

TEST(Startel_Supervision, ProgramsThatQuitInTimeAreNeitherKilledNorAskedAbout)
{
    Kt::SetPreference("Test Mode", 1);
    Kt::Installation editor("editor", {"GUI", "Mixcore"});
    editor.Plan("GUI", "linger=1500");
    // The quit comes once both run (the data model starts last), however slowly they start.
    editor.Plan("Mixcore", "quitall=0 linger=500");
    EXPECT_EQ(editor.RunLauncher(), 0);

    EXPECT_EQ(Kt::Installation::Journal("GUI", "exit").size(), 1u);
    EXPECT_EQ(Kt::Installation::Journal("Mixcore", "exit").size(), 1u);
    const std::string log = Kt::Installation::LauncherLog();
    EXPECT_THAT(log, HasSubstr("All the processes did quit normaly."));
    EXPECT_THAT(log, Not(HasSubstr("killed!")));
    EXPECT_THAT(log, Not(HasSubstr("Won't Quit")));
}

TEST(Startel_Supervision, AProgramThatIgnoresItsQuitIsKilledAfterTheCommonWait)
{
    Kt::Installation editor("editor", {"GUI", "Mixcore"});
    editor.Plan("GUI", "deaf");
    editor.Plan("Mixcore", "quitall=300");
    EXPECT_EQ(editor.RunLauncher(), 0);

    EXPECT_TRUE(Kt::Installation::Journal("GUI", "exit").empty());
    const std::string log = Kt::Installation::LauncherLog();
    EXPECT_THAT(log, HasSubstr("Some process didn't die in time: let's clean up the mess!"));
    EXPECT_THAT(log, HasSubstr("GUI killed!"));
}

TEST(Startel_Supervision, ADataModelThatReportsSavingIsWaitedForUntilTheSaveEnds)
{
    Kt::Installation editor("editor", {"GUI", "Mixcore"});
    // The quit comes once both run (the data model starts last), however slowly they start.
    editor.Plan("Mixcore", "quitall=0 saving linger=6500");
    EXPECT_EQ(editor.RunLauncher(), 0);

    EXPECT_EQ(Kt::Installation::Journal("Mixcore", "exit").size(), 1u);
    const std::string log = Kt::Installation::LauncherLog();
    EXPECT_THAT(log, HasSubstr("Mixcore didn't quit fast enough, but said that it is saving"));
    EXPECT_THAT(log, HasSubstr("Mixcore did save its data."));
    EXPECT_THAT(log, Not(HasSubstr("killed!")));
}

// Mended: a program that was never started made the common wait fail at once, so the programs
// that had started were killed without their time to quit.
TEST(Startel_Supervision, QuitAllDuringTheGUIsStartWaitStartsNothingMoreAndLetsTheGUIQuit)
{
    Kt::Installation editor("editor", {"GUI", "Mixcore"});
    editor.Plan("GUI", "nostart quitall=200 linger=1000");
    EXPECT_EQ(editor.RunLauncher(), 0);

    EXPECT_THAT(Names(Kt::Installation::Starts()), testing::ElementsAre("GUI"));
    EXPECT_EQ(Kt::Installation::Journal("GUI", "exit").size(), 1u);
    const std::string log = Kt::Installation::LauncherLog();
    EXPECT_THAT(log, HasSubstr("Now closing all processes..."));
    EXPECT_THAT(log, HasSubstr("All the processes did quit normaly."));
    EXPECT_THAT(log, Not(HasSubstr("GUI killed!")));
}

TEST(Startel_Supervision, AStaleInstanceIsKilledBeforeTheLauncherStartsItsOwn)
{
    Kt::Installation editor("editor", {"GUI", "Mixcore"});
    Running gui("GUI");
    Kt::Child stale(editor.Bin() + "GUI", {});
    ASSERT_TRUE(gui.Wait());
    editor.Plan("Mixcore", "quitall=300");
    EXPECT_EQ(editor.RunLauncher(), 0);

    EXPECT_EQ(stale.Wait(), -SIGKILL);
    EXPECT_EQ(Kt::Installation::Journal("GUI", "start").size(), 2u);
    EXPECT_THAT(Kt::Installation::LauncherLog(), HasSubstr("'GUI' is already running!"));
}

TEST(Startel_Supervision, TheTerminalsInterruptClosesEverythingInOrder)
{
    Kt::Installation editor("editor", {"GUI", "Mixcore"});
    Running gui("GUI"), mixcore("Mixcore");
    std::unique_ptr<Kt::Child> launcher = editor.StartLauncher();
    ASSERT_TRUE(gui.Wait());
    ASSERT_TRUE(mixcore.Wait());
    launcher->Kill(SIGINT);
    launcher->ReadAll();
    EXPECT_EQ(launcher->Wait(), 0);

    for (const char* name : {"GUI", "Mixcore"})
    {
        // Each was asked its own way: the GUI through its window, the data model by its event.
        const std::vector<Kt::JournalLine> quit = Kt::Installation::Journal(name, "quit");
        ASSERT_EQ(quit.size(), 1u) << name;
        EXPECT_EQ(quit[0].mDetails, "") << name;
        // Each program leads a process group of its own, out of the terminal's reach.
        const Kt::JournalLine start = Kt::Installation::Journal(name, "start").front();
        EXPECT_EQ(start.mDetails.substr(start.mDetails.rfind(' ') + 1), std::to_string(start.mPid));
    }
    EXPECT_THAT(Kt::Installation::LauncherLog(), HasSubstr("All the processes did quit normaly."));
}

TEST(Startel_Supervision, ASecondLauncherStartsNothing)
{
    Kt::Installation editor("editor", {"GUI", "Mixcore"});
    Running mixcore("Mixcore");
    std::unique_ptr<Kt::Child> first = editor.StartLauncher();
    ASSERT_TRUE(mixcore.Wait());
    std::string errors;
    EXPECT_EQ(editor.RunLauncher({"reboot"}, &errors), 3);
    EXPECT_EQ(errors, "Startel: the console is already running under another launcher: nothing "
                      "was started\n");
    QuitAll();
    first->ReadAll();
    EXPECT_EQ(first->Wait(), 0);

    EXPECT_THAT(Names(Kt::Installation::Starts()), testing::ElementsAre("GUI", "Mixcore"));
    const std::string log = Kt::Installation::LauncherLog();
    EXPECT_THAT(log, HasSubstr("Startel is already running... Command line: 'reboot'"));
    EXPECT_EQ(Count(log, "Kestro Process Startel 3.0.0.315 2/6/2012 started"), 2u);
    EXPECT_EQ(Count(log, "End of 'Kestro Process Startel'"), 2u);
}

// On the console's own machine "quitWinVNC" asks the remote-desktop server to end, waits for its
// end and ends the run, without starting any program.
TEST(Startel_Supervision, QuitWinVNCEndsTheRemoteDesktopServer)
{
    Cmn_Registry(HKEY_LOCAL_MACHINE, LS_Startel::kMachineKey)
        .Write(LS_Startel::kApplianceModeValue, true);
    Kt::Installation console("console", {"GUI", "Mixcore", "winvnc"});
    // Without a server the run ends at once.
    EXPECT_EQ(console.RunLauncher({"quitWinVNC"}), 0);

    Running running("winvnc");
    Kt::Child server(console.Bin() + "winvnc", {});
    ASSERT_TRUE(running.Wait());
    EXPECT_EQ(console.RunLauncher({"QUITWINVNC"}), 0);
    // The server had ended when the launcher did.
    EXPECT_EQ(Kt::Installation::Journal("winvnc", "exit").size(), 1u);
    EXPECT_EQ(Kt::Installation::Journal("winvnc", "quit").size(), 1u);
    EXPECT_EQ(server.Wait(), 0);
    EXPECT_TRUE(Kt::Installation::Starts().empty());
}

TEST(Startel_Supervision, WithoutAnyProgramInstalledTheRunEndsAtOnce)
{
    Kt::Installation empty("empty", {});
    std::string errors;
    EXPECT_EQ(empty.RunLauncher({}, &errors), 1);
    EXPECT_EQ(errors, FailureLine("there is no program to start (none is installed or enabled)"));
    const std::string log = Kt::Installation::LauncherLog();
    EXPECT_THAT(log, HasSubstr("'GUI' is not installed: it is not started."));
    EXPECT_THAT(log, HasSubstr("There is no program to supervise."));
}

// A data model whose start-up fails asks for quit-all and ends with 1 once told to quit; one
// that ends by itself stops the console. A script and the user in the terminal learn of both.
TEST(Startel_Supervision, ADataModelThatEndsWithAFailureOrByItselfFailsTheRun)
{
    const struct
    {
        const char* mName;
        const char* mMixcorePlan;
        int mExit;
        std::string mErrors;
    } cases[] = {
        {"closed", "quitall=200", 0, ""},
        {"no-engine", "quitall=0 code=1", 1, FailureLine("Mixcore could not start (exit code 1)")},
        {"ended", "die=200", 1, FailureLine("Mixcore ended by itself (exit code 0)")},
    };
    for (const auto& test : cases)
    {
        Kt::Installation editor(test.mName, {"GUI", "Mixcore"});
        editor.Plan("Mixcore", test.mMixcorePlan);
        std::string errors;
        EXPECT_EQ(editor.RunLauncher({}, &errors), test.mExit) << test.mName;
        EXPECT_EQ(errors, test.mErrors) << test.mName;
    }
    // The GUI was closed in order each time.
    EXPECT_EQ(Kt::Installation::Journal("GUI", "quit").size(), std::size(cases));
}

TEST(Startel_Supervision, ALauncherToldToWaitStartsOnceThePreviousOneHasEnded)
{
    // In test mode the launchers echo their traces, so the test sees the second one wait.
    Kt::SetPreference("Test Mode", 1);
    Kt::Installation editor("editor", {"GUI", "Mixcore"});
    Running mixcore("Mixcore");
    std::unique_ptr<Kt::Child> first = editor.StartLauncher();
    ASSERT_TRUE(mixcore.Wait());
    std::unique_ptr<Kt::Child> second = editor.StartLauncher({"wait"});
    std::string line;
    while (line.find("Waiting for previous Startel process to quit...") == std::string::npos)
        ASSERT_TRUE(second->ReadLine(line));
    QuitAll();
    first->ReadAll();
    EXPECT_EQ(first->Wait(), 0);
    ASSERT_TRUE(mixcore.Wait());
    QuitAll();
    second->ReadAll();
    EXPECT_EQ(second->Wait(), 0);

    EXPECT_EQ(Kt::Installation::Starts("Mixcore").size(), 2u);
}

TEST(Startel_Supervision, ReturnAsksTheRunningLauncherToQuitAll)
{
    Kt::Installation editor("editor", {"GUI", "Mixcore"});
    Running mixcore("Mixcore");
    std::unique_ptr<Kt::Child> first = editor.StartLauncher();
    ASSERT_TRUE(mixcore.Wait());
    EXPECT_EQ(editor.RunLauncher({"return"}), 0);
    first->ReadAll();
    EXPECT_EQ(first->Wait(), 0);

    const std::string log = Kt::Installation::LauncherLog();
    EXPECT_THAT(log, HasSubstr("Command line request to return to Pellin"));
    EXPECT_THAT(log, HasSubstr("Quit all requested by shortcut..."));
    EXPECT_EQ(Kt::Installation::Journal("Mixcore", "exit").size(), 1u);
}
