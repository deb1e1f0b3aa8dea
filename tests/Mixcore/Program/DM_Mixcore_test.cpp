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

// On simulated cards, with the driver library beside the program and the preference "Standalone
// Mode" off, the start identifies the cards and stops where the mix engine would be taken over.
TEST_F(DM_MixcoreProcess, OnSimulatedCardsTheStartIdentifiesTheHardware)
{
    ASSERT_EQ(0, Kt::DSPSimTool({"init", "foh-two-card"}));
    // The program in a folder of its own, with the library beside it.
    namespace fs = std::filesystem;
    const fs::path folder = Kt::HomeFolder() + "/console";
    fs::create_directories(folder);
    std::error_code linkError;
    fs::create_hard_link(Kt::BinFolder() + "/Mixcore", folder / "Mixcore", linkError);
    if (linkError)
        fs::copy_file(Kt::BinFolder() + "/Mixcore", folder / "Mixcore");
    fs::create_symlink(fs::canonical(Kt::BinFolder() + "/../lib/libQEL.so"), folder / "libQEL.so");
    Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
    ASSERT_TRUE(Cmn_Preferences::Registry.Write("Standalone Mode", int32_t(0)));

    Kt::Child mixcore((folder / "Mixcore").string(), {"reset"});
    ReadToEnd(mixcore);
    EXPECT_EQ(1, mixcore.Wait());
    for (const char* line :
         {"Mix Engine 1 S/N ME-FOH-01", "Mix Engine 2 S/N ME-FOH-02", "MainIO auto-IDd",
          "HW Environment: FOH Rack, 2 Mix Engines, TeskMainIO.",
          "Taking over or resetting the mix engine is not built yet."})
        EXPECT_EQ(1, Count(line)) << line;
    EXPECT_LT(IndexOf("Mix Engine 1 S/N ME-FOH-01"),
              IndexOf("HW Environment: FOH Rack, 2 Mix Engines, TeskMainIO."));
    EXPECT_NE(mLines.end(),
              std::find_if(mLines.begin(), mLines.end(),
                           [](const std::string& inLine) {
                               return inLine.find("TITLE=Can't Initialize Hardware") !=
                                      std::string::npos;
                           }));
    Plt_DSPSimBlock::Remove();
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
    for (const char* refresh :
         {"Refreshing the strips' processing delays is not built yet.",
          "Matrix and ZK delay compensation: no mix engine to apply it to.",
          "Refreshing the output pair links is not built yet.",
          "Writing the output mutes of stage 1: no stage hardware.", kFirstTickDone})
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
