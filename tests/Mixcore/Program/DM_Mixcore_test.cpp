// The data-model program as the launcher runs it: real Mixcore processes started stand-alone in
// the test's namespace, a stub launcher that records the requests it is sent, and a client that
// reads the console block.
#include "IPC/IPC_Event.h"
#include "IPC/IPC_SharedMemory.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Behaviours/DM_BehaviourInstaller.h"
#include "Mixcore/Clients/DM_UpdateBlocks.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Platform/DSPSim/Plt_DSPSimBlock.h"
#include "tests/Mixcore/Kt_MixcoreRun.h"
#include "tests/Platform/DSPSim/Kt_DSPSimTool.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
using KtMixcore::kFirstTickDone;
using KtMixcore::kLineBound;

// A trace line without its time stamp.
std::string Text(const std::string& inLine)
{
    const size_t space = inLine.find(' ');
    return space == std::string::npos ? inLine : inLine.substr(space + 1);
}

class DM_MixcoreProcess : public testing::Test
{
protected:
    // Starts Mixcore as the launcher does, with the start event waiting for it.
    std::unique_ptr<Kt::Child> Start(const std::vector<std::string>& inArguments = {"reset"})
    {
        return std::make_unique<Kt::Child>("Mixcore", inArguments);
    }

    // Reads the program's trace lines up to the first that holds inText; false at its end.
    bool ReadUntil(Kt::Child& inProgram, const std::string& inText)
    {
        std::string line;
        while (inProgram.ReadLine(line, kLineBound))
        {
            mLines.push_back(Text(line));
            if (mLines.back().find(inText) != std::string::npos)
                return true;
        }
        return false;
    }
    void ReadToEnd(Kt::Child& inProgram)
    {
        std::string line;
        while (inProgram.ReadLine(line, kLineBound))
            mLines.push_back(Text(line));
    }
    // The lines read so far that are exactly inText.
    long Count(const std::string& inText) const
    {
        return std::count(mLines.begin(), mLines.end(), inText);
    }
    size_t IndexOf(const std::string& inText) const
    {
        return std::find(mLines.begin(), mLines.end(), inText) - mLines.begin();
    }

    IPC_Event mStarted{DM_Mixcore::kStartedEventName, true, false};
    std::vector<std::string> mLines;
};

std::vector<std::string> Requests(Kt::Child& inLauncher, size_t inCount)
{
    std::vector<std::string> requests;
    std::string line;
    while (requests.size() < inCount && inLauncher.ReadLine(line, kLineBound))
        requests.push_back(line);
    return requests;
}
} // namespace

TEST_F(DM_MixcoreProcess, BuildsItsConsoleAndUpdateBlocksThatAClientCanRead)
{
    auto mixcore = Start();
    ASSERT_TRUE(mStarted.WaitForEvent(kLineBound));
    ASSERT_TRUE(ReadUntil(*mixcore, kFirstTickDone));
    // The behaviours are installed once, and what is not built yet is said once.
    const std::string notInstalled = DM_BehavioursNotInstalledYet();
    EXPECT_EQ(Count(notInstalled.substr(0, notInstalled.size() - 1)), 1);

    IPC_SharedMemory console(cDataModelDataName);
    ASSERT_TRUE(console.Open(true));
    EXPECT_EQ(cDataModelDataSize, console.GetUserDataSize());
    EXPECT_EQ(sizeof(DM_ServerConsole), console.GetUserDataSize());
    for (const DM_ClientNames& client : cDMClients)
    {
        const char* name = client.mUpdateBlock;
        IPC_SharedMemory block(name);
        ASSERT_TRUE(block.Open(true)) << name;
        ASSERT_EQ(cUpdateBlockSize, block.GetUserDataSize()) << name;
        const auto* bits = static_cast<const DM_UpdateBits*>(block.GetUserDataPtr());
        EXPECT_TRUE(bits->IsNone()) << name;
    }

    // A client builds its copy of the console over the block and passes the compatibility check.
    std::string output;
    EXPECT_EQ(0, Kt::RunProgram("kt_console_peer", {"read"}, &output));
    EXPECT_THAT(output, HasSubstr("fader="));
    EXPECT_THAT(output, testing::Not(HasSubstr("not compatible")));
    // The start-up puts every channel of its configuration in use.
    int inUse = 0;
    int configured = 0;
    ASSERT_EQ(std::sscanf(output.c_str(), "channels=%d of %d", &inUse, &configured), 2) << output;
    EXPECT_GT(configured, 0);
    EXPECT_EQ(inUse, configured);

    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    EXPECT_EQ(0, mixcore->Wait());
}

namespace
{
// Mixcore on simulated cards: the program in a folder of its own with the driver library beside
// it, and the preference "Standalone Mode" off.
class DM_MixcoreOnCards : public DM_MixcoreProcess
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, Kt::DSPSimTool({"init", "foh-two-card"}));
        namespace fs = std::filesystem;
        const fs::path folder = Kt::HomeFolder() + "/console";
        fs::create_directories(folder);
        std::error_code linkError;
        fs::create_hard_link(Kt::BinFolder() + "/Mixcore", folder / "Mixcore", linkError);
        if (linkError)
            fs::copy_file(Kt::BinFolder() + "/Mixcore", folder / "Mixcore");
        fs::create_symlink(fs::canonical(Kt::BinFolder() + "/../lib/libQEL.so"),
                           folder / "libQEL.so");
        mProgram = (folder / "Mixcore").string();
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        ASSERT_TRUE(Cmn_Preferences::Registry.Write("Standalone Mode", int32_t(0)));
    }
    void TearDown() override { Plt_DSPSimBlock::Remove(); }

    std::unique_ptr<Kt::Child> StartOnCards(const std::string& inHow)
    {
        return std::make_unique<Kt::Child>(mProgram, std::vector<std::string>{inHow});
    }

    // The overview's line of each node of the engine (the master's to the last graphic EQ's).
    static std::vector<std::string> EngineNodes()
    {
        std::istringstream overview(Kt::DSPSimDump({}));
        std::vector<std::string> nodes;
        for (std::string line; std::getline(overview, line);)
            if (line.rfind("node ", 0) == 0 && nodes.size() <= kLastEngineNode)
                nodes.push_back(line);
        return nodes;
    }

    bool ClientReadsTheConsole()
    {
        std::string output;
        return Kt::RunProgram("kt_console_peer", {"read"}, &output) == 0 &&
               output.find("fader=") != std::string::npos;
    }

    static constexpr size_t kLastEngineNode = 12;
    std::string mProgram;
};

constexpr const char* kKinds[] = {"Master Mix Engine DSP", "Channel DSP",   "Channel DSP",
                                  "Channel DSP",           "Channel DSP",   "Channel DSP",
                                  "Channel DSP",           "FX Return DSP", "FX Return DSP",
                                  "Output Helper DSP",     "Output DSP",    "Graphic EQ DSP",
                                  "Graphic EQ DSP"};
} // namespace

// A reset start identifies the cards and starts every DSP of the layout, owned by the program, in
// node order; a client reads the console; a stalled master DSP is reported once by the Meter
// thread while the console goes on serving; the quit event tears the engine down and frees the
// DSPs.
TEST_F(DM_MixcoreOnCards, AResetStartsTheEngineAndAStalledDSPIsReportedOnce)
{
    auto mixcore = StartOnCards("reset");
    ASSERT_TRUE(ReadUntil(*mixcore, kFirstTickDone));
    for (const char* line : {"HW Environment: FOH Rack, 2 Mix Engines, TeskMainIO.",
                             "DSP usage: 5, 0, 0, M, C, C, C, C, C, C, F, F, OH, O, G, G"})
        EXPECT_EQ(1, Count(line)) << line;
    EXPECT_LT(IndexOf("HW Environment: FOH Rack, 2 Mix Engines, TeskMainIO."),
              IndexOf("DSP usage: 5, 0, 0, M, C, C, C, C, C, C, F, F, OH, O, G, G"));
    const std::vector<std::string> nodes = EngineNodes();
    ASSERT_EQ(std::size(kKinds), nodes.size());
    for (size_t node = 0; node < nodes.size(); ++node)
    {
        EXPECT_THAT(nodes[node], HasSubstr(std::string("\"") + kKinds[node] + "\""));
        EXPECT_THAT(nodes[node], HasSubstr("running, protocol on"));
        EXPECT_THAT(nodes[node], HasSubstr("owner " + std::to_string(mixcore->Pid()) + " "));
    }
    EXPECT_TRUE(ClientReadsTheConsole());

    ASSERT_EQ(0, Kt::DSPSimTool({"inject", "--node", "0", "stall", "on"}));
    const std::string report = "Meter thread caught a host port exception 'GotTimeout' on node 0.";
    ASSERT_TRUE(ReadUntil(*mixcore, report));
    ASSERT_TRUE(ReadUntil(*mixcore, "Exiting meter thread."));
    EXPECT_TRUE(ClientReadsTheConsole());

    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    ReadToEnd(*mixcore);
    EXPECT_EQ(0, mixcore->Wait());
    EXPECT_EQ(1, std::count_if(mLines.begin(), mLines.end(),
                               [&](const std::string& inLine)
                               { return inLine.find(report) != std::string::npos; }));
    for (const std::string& node : EngineNodes())
        EXPECT_THAT(node, testing::EndsWith(", free"));
}

// A data model killed with its engine running leaves the DSPs running; started with
// "reconnect", it checks them, is told to resume, and takes them over.
TEST_F(DM_MixcoreOnCards, AReconnectTakesOverTheDSPsOfAKilledRun)
{
    {
        auto first = StartOnCards("reset");
        ASSERT_TRUE(ReadUntil(*first, kFirstTickDone));
        first->Kill(SIGKILL);
        first->Wait();
    }
    mLines.clear();
    auto second = StartOnCards("reconnect");
    ASSERT_TRUE(ReadUntil(*second, kFirstTickDone));
    for (const char* line :
         {"Mix Engine resync check looking at the first 13 DSPs.",
          "CME_Manager is attempting to reconnect to the MixEngine DSPs.", "Reconnect succeeded!"})
        EXPECT_EQ(1, Count(line)) << line;
    EXPECT_EQ(0, Count("CME_Manager::Init done in"));
    for (const std::string& node : EngineNodes())
        EXPECT_THAT(node, HasSubstr("owner " + std::to_string(second->Pid()) + " "));
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    EXPECT_EQ(0, second->Wait());
}

// Freshly made cards count as running but hold only the library's standard shell, which answers
// no host command: a reconnect must not wait on them for ever. It fails, the user is asked what
// to do next, and the default answer resets the engine and starts it.
TEST_F(DM_MixcoreOnCards, AReconnectToDSPsThatRunNoProgramEndsInTheResetQuestion)
{
    auto mixcore = StartOnCards("reconnect");
    ASSERT_TRUE(ReadUntil(*mixcore, kFirstTickDone));
    for (const char* line : {"CME_Manager::Init with reconnect failed.",
                             "DSP usage: 5, 0, 0, M, C, C, C, C, C, C, F, F, OH, O, G, G"})
        EXPECT_EQ(1, Count(line)) << line;
    EXPECT_EQ(0, Count("Reconnect succeeded!"));
    const auto has = [&](const std::string& inText)
    {
        return std::any_of(mLines.begin(), mLines.end(),
                           [&](const std::string& inLine)
                           { return inLine.find(inText) != std::string::npos; });
    };
    EXPECT_TRUE(has("Reconnect failed!"));
    EXPECT_TRUE(has("TITLE=Could not Resume..."));
    EXPECT_TRUE(has("CME_Manager::Init done in"));
    for (const std::string& node : EngineNodes())
    {
        EXPECT_THAT(node, HasSubstr("running, protocol on"));
        EXPECT_THAT(node, HasSubstr("owner " + std::to_string(mixcore->Pid()) + " "));
    }
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    EXPECT_EQ(0, mixcore->Wait());
}

// A lead card's first two DSPs run no program of the engine's: a reconnect that takes over only
// the DSPs of the layout still resumes.
TEST_F(DM_MixcoreOnCards, AReconnectOnALeadCardIgnoresItsDSPsOutsideTheEngine)
{
    ASSERT_EQ(0, Kt::DSPSimTool({"init", "tiverk-lead"}));
    {
        auto first = StartOnCards("reset");
        ASSERT_TRUE(ReadUntil(*first, kFirstTickDone));
        first->Kill(SIGKILL);
        first->Wait();
    }
    mLines.clear();
    auto second = StartOnCards("reconnect");
    ASSERT_TRUE(ReadUntil(*second, kFirstTickDone));
    EXPECT_EQ(1, Count("Reconnect succeeded!"));
    EXPECT_EQ(0, Count("CME_Manager::Init with reconnect failed."));
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    EXPECT_EQ(0, second->Wait());
}

// A DSP that cannot be loaded stops the engine's start: the user is told that the system could
// not be initialised, and the data model ends with 1, the DSPs free.
TEST_F(DM_MixcoreOnCards, AnEngineThatCannotStartEndsTheStartWithTheHardwareQuestion)
{
    ASSERT_EQ(0, Kt::DSPSimTool({"inject", "--node", "3", "status", "PellinLoadShell", "-1106"}));
    auto mixcore = StartOnCards("reset");
    ReadToEnd(*mixcore);
    EXPECT_EQ(1, mixcore->Wait());
    for (const char* line : {"CME_Manager::Init after reset failed.",
                             "The system couldn't be initialized properly and may need to be "
                             "serviced."})
        EXPECT_EQ(1, Count(line)) << line;
    EXPECT_NE(mLines.end(),
              std::find_if(mLines.begin(), mLines.end(),
                           [](const std::string& inLine) {
                               return inLine.find("TITLE=Can't Initialize Hardware") !=
                                      std::string::npos;
                           }));
    for (const std::string& node : EngineNodes())
        EXPECT_THAT(node, testing::Not(HasSubstr("owner")));
}

TEST_F(DM_MixcoreProcess, ASecondInstanceEndsWithOneBeforeItSaysItStarted)
{
    auto first = Start();
    ASSERT_TRUE(ReadUntil(*first, kFirstTickDone));
    ASSERT_TRUE(mStarted.ResetEvent());

    auto second = Start();
    std::string output = second->ReadAll();
    EXPECT_EQ(1, second->Wait());
    EXPECT_THAT(output, HasSubstr("Fatal Error: Mixcore.exe already running!"));
    EXPECT_FALSE(mStarted.WaitForEvent(0));

    // The first one is not disturbed.
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    EXPECT_EQ(0, first->Wait());
}

// The quit event, as the launcher sets it: the shutdown saves between launcher requests 1 and 2,
// the first tick's refreshes ran once, and the program ends with 0.
TEST_F(DM_MixcoreProcess, TheQuitEventShutsItDownWithItsSaveBetweenTheLaunchersRequests)
{
    Kt::Child launcher("kt_launcher_stub", {});
    std::string ready;
    ASSERT_TRUE(launcher.ReadLine(ready, kLineBound));
    ASSERT_EQ("ready", ready);

    auto mixcore = Start();
    ASSERT_TRUE(ReadUntil(*mixcore, kFirstTickDone));
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    ReadToEnd(*mixcore);
    EXPECT_EQ(0, mixcore->Wait());

    EXPECT_THAT(Requests(launcher, 2), ElementsAre("request 1 0", "request 2 0"));
    const size_t saving = IndexOf("Mixcore has a chance to save now!");
    const size_t saved = IndexOf("Save settings complete!");
    const size_t end = IndexOf("End of Kestro Process Mixcore.");
    EXPECT_LT(saving, saved);
    EXPECT_LT(saved, end);
    EXPECT_LT(end, mLines.size());
    EXPECT_EQ(0, Count("Console handler stops DM!"));
    for (const char* refresh : {"Refreshing the strips' processing delays is not built yet.",
                                "Matrix and ZK delay compensation: no mix engine to apply it to.",
                                "Refreshing the output pair links is not built yet.",
                                "Writing the output mutes of stage 1: no stage hardware.",
                                "Writing the output mutes of stage 2: no stage hardware."})
        EXPECT_EQ(1, Count(refresh)) << refresh;
}

// A stop signal does what the quit event does; a hang-up (the session ends) first asks the
// launcher to shut the console down.
TEST_F(DM_MixcoreProcess, StopSignalsShutItDownThroughTheSameShutdown)
{
    const struct
    {
        int mSignal;
        std::vector<std::string> mRequests;
    } cases[] = {
        {SIGTERM, {"request 1 0", "request 2 0"}},
        {SIGINT, {"request 1 0", "request 2 0"}},
        {SIGHUP, {"request 9 0", "request 1 0", "request 2 0"}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(strsignal(test.mSignal));
        mLines.clear();
        Kt::Child launcher("kt_launcher_stub", {});
        std::string ready;
        ASSERT_TRUE(launcher.ReadLine(ready, kLineBound));

        auto mixcore = Start();
        ASSERT_TRUE(ReadUntil(*mixcore, kFirstTickDone));
        mixcore->Kill(test.mSignal);
        ReadToEnd(*mixcore);
        EXPECT_EQ(0, mixcore->Wait());
        EXPECT_EQ(test.mRequests, Requests(launcher, test.mRequests.size()));
        EXPECT_LT(IndexOf("Console handler stops DM!"), IndexOf("Save settings complete!"));
        EXPECT_EQ(test.mSignal == SIGHUP ? 1 : 0, Count("Logoff/shutdown received!"));
    }
}

// An event thread that does not end in time may still use the console: the shutdown saves and
// then leaves without freeing anything, instead of freeing under the thread or waiting for ever.
TEST_F(DM_MixcoreProcess, AnEventThreadThatDoesNotEndIsLeftWithEverythingItUses)
{
    Kt::Child launcher("kt_launcher_stub", {});
    std::string ready;
    ASSERT_TRUE(launcher.ReadLine(ready, kLineBound));

    Kt::Child mixcore("kt_mixcore_hang", {"reset"});
    ASSERT_TRUE(ReadUntil(mixcore, "Tick hangs."));
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    // The end of its output is the end of the program.
    ASSERT_TRUE(ReadUntil(mixcore, "ends without freeing the console"));
    std::string line;
    EXPECT_FALSE(mixcore.ReadLine(line, kLineBound)) << line;
    EXPECT_EQ(0, mixcore.Wait());

    EXPECT_THAT(Requests(launcher, 2), ElementsAre("request 1 0", "request 2 0"));
    EXPECT_LT(IndexOf("Mixcore has a chance to save now!"), IndexOf("Save settings complete!"));
    EXPECT_EQ(0, Count("End of Kestro Process Mixcore."));
    EXPECT_TRUE(
        std::any_of(mLines.begin(), mLines.end(),
                    [](const std::string& inLine)
                    { return inLine.find("WaitForEventThread(60000)") != std::string::npos; }));
}
