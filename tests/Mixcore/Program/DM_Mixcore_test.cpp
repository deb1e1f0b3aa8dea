// The data-model program as the launcher runs it: real Mixcore processes started stand-alone in
// the test's namespace, a stub launcher that records the requests it is sent, and a client that
// reads the console block.
#include "IPC/IPC_Event.h"
#include "IPC/IPC_SharedMemory.h"
#include "IPC/IPC_SingletonProcess.h"
#include "LSCmn/Cmn_CrashMonitor.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Clients/DM_UpdateBlocks.h"
#include "Mixcore/FXMgr/FX_RackTypes.h"
#include "Mixcore/MixEngine/DSPNumbers/CME_DSPNumbers.h"
#include "Mixcore/MixEngine/DSPNumbers/CME_DSPTables.h"
#include "Mixcore/Program/DM_FPGAUpdater.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_MeterEvents.h"
#include "Mixcore/Public/Console/DM_RingBufferLayout.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Mixcore/Public/Events/DM_Event.h"
#include "Mixcore/Public/Events/DM_EventActionInfo.h"
#include "Mixcore/Public/Events/DM_EventTriggerInfo.h"
#include "Mixcore/Public/Filters/CME_FilterModels.h"
#include "Mixcore/Public/Model/DM_ControlTaper.h"
#include "Mixcore/Public/Strips/DM_31BandEQ.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"
#include "Mixcore/ScriptEngine/IF_ScriptEngine.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Platform/DSPSim/Plt_DSPSimBlock.h"
#include "Platform/DSPSim/Plt_DSPSimMemory.h"
#include "Platform/Plt_Runtime.h"
#include "Shared/LS_FolderFinder.h"
#include "tests/Mixcore/FXMgr/Kt_EffectTypeMessages.h"
#include "tests/Mixcore/Kt_DMClientPeer.h"
#include "tests/Mixcore/Kt_MixcoreRun.h"
#include "tests/Platform/DSPSim/Kt_DSPSimTool.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using testing::AnyOf;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
using KtMixcore::kFirstTickDone;
using KtMixcore::kLineBound;
using KtMixcore::kStageOpened;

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
    // As ReadUntil, but a line read already counts: for lines of two threads, in either order.
    bool HasReadOrReadsUntil(Kt::Child& inProgram, const std::string& inText)
    {
        return std::any_of(mLines.begin(), mLines.end(),
                           [&](const std::string& inLine)
                           { return inLine.find(inText) != std::string::npos; }) ||
               ReadUntil(inProgram, inText);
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
    // The behaviours are installed once.
    EXPECT_EQ(Count("Behaviours installed."), 1);
    // The effects' state is copied into the console once, on the installed behaviours.
    EXPECT_EQ(Count("EffectTypes list has changed"), 1);
    EXPECT_LT(IndexOf("Behaviours installed."), IndexOf("EffectTypes list has changed"));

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
        std::filesystem::create_directories(ConsoleFolder());
        std::filesystem::create_symlink(
            std::filesystem::canonical(Kt::BinFolder() + "/../lib/libQEL.so"),
            ConsoleFolder() / "libQEL.so");
        mProgram = InConsoleFolder("Mixcore");
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        ASSERT_TRUE(Cmn_Preferences::Registry.Write("Standalone Mode", int32_t(0)));
    }
    void TearDown() override { Plt_DSPSimBlock::Remove(); }

    // The program's folder on the console, where the driver library lies beside it.
    static std::filesystem::path ConsoleFolder() { return Kt::HomeFolder() + "/console"; }
    // The program of bin/ put into the console folder; its path there.
    static std::string InConsoleFolder(const std::string& inProgram)
    {
        const std::filesystem::path path = ConsoleFolder() / inProgram;
        std::error_code linkError;
        std::filesystem::create_hard_link(Kt::BinFolder() + "/" + inProgram, path, linkError);
        if (linkError)
            std::filesystem::copy_file(Kt::BinFolder() + "/" + inProgram, path);
        return path.string();
    }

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

// A shutdown that a host-port exception cuts short (here the stage mute's write) leaves the status
// polling running into the program's end, which frees the engine. The polling, held at its start
// with its snakes' links open, is stopped before the engine goes: its first reads of the snakes
// meet DSPs that are still there, and it ends before the engine's threads do.
TEST_F(DM_MixcoreOnCards, AShutdownCutShortStopsTheStatusPollingBeforeTheEngineGoes)
{
    Kt::Child mixcore(InConsoleFolder("kt_mixcore_cut_short"), {"reset"});
    ASSERT_TRUE(ReadUntil(mixcore, kFirstTickDone));
    ASSERT_TRUE(HasReadOrReadsUntil(mixcore, "Polling held before the snakes."));
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    ReadToEnd(mixcore);
    EXPECT_EQ(0, mixcore.Wait());
    const auto has = [&](const std::string& inText)
    {
        return std::any_of(mLines.begin(), mLines.end(),
                           [&](const std::string& inLine)
                           { return inLine.find(inText) != std::string::npos; });
    };
    EXPECT_TRUE(has("Caught host port exception 'PutTimeout' from node 0 in main thread."));
    EXPECT_EQ(0, Count("Save settings complete!")) << "the shutdown was not cut short";
    EXPECT_LT(IndexOf("Polling goes on."), IndexOf("Stage 1 FOH Snake FPGA revision 5"));
    EXPECT_LT(IndexOf("Stage 1 FOH Snake FPGA revision 5"),
              IndexOf("Exiting status polling thread."));
    EXPECT_LT(IndexOf("Exiting status polling thread."), IndexOf("Exiting meter thread."));
    EXPECT_LT(IndexOf("Exiting meter thread."), mLines.size());
    for (const std::string& node : EngineNodes())
        EXPECT_THAT(node, testing::EndsWith(", free"));
}

// The hardware configuration the console remembers: the first start on a fresh registry finds
// no surface layout, resets it and stores it; the next start reads it back, so the layout is whole
// at once; a damaged value gives its default with its report, the console still starts, and its
// shutdown stores the values whole again.
TEST_F(DM_MixcoreOnCards, TheNextStartReadsTheHardwareValuesAndADamagedOneFallsBackToItsDefault)
{
    const auto reported = [&](const std::string& inText)
    {
        return std::count_if(mLines.begin(), mLines.end(),
                             [&](const std::string& inLine)
                             { return inLine.find(inText) != std::string::npos; });
    };
    const auto run = [&]
    {
        mLines.clear();
        auto mixcore = StartOnCards("reset");
        ASSERT_TRUE(ReadUntil(*mixcore, kFirstTickDone));
        ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
        ReadToEnd(*mixcore);
        EXPECT_EQ(0, mixcore->Wait());
    };
    Cmn_Registry settings;
    DM_FOHUnitsLayout stored;
    const auto readStored = [&]
    {
        stored = DM_FOHUnitsLayout();
        int32_t type = 0;
        ASSERT_TRUE(settings.Create(Cmn_Preferences::Registry, PREFERENCE_DM_SETTINGS));
        EXPECT_TRUE(settings.ReadBinary("FOH Units", stored.mUnits, sizeof(stored.mUnits)));
        EXPECT_TRUE(settings.ReadBinary("Sidecar Layout", &stored.mCount, sizeof(stored.mCount)));
        EXPECT_TRUE(settings.Read("Console Type", type));
        EXPECT_EQ(eControlSurfaceType_Kestro, type);
        settings.Close();
    };
    const std::string noMainUnit = "'unitFound[eFOHUnit_Main]' failed";
    const std::string reset = "Resetting control surface layout...";
    run();
    EXPECT_EQ(1, reported(noMainUnit));
    EXPECT_EQ(1, reported(reset));
    readStored();
    // The first surface type's layout: the main unit with one sidecar on its right.
    EXPECT_EQ(eFOHUnit_Main, stored.mUnits[0]);
    EXPECT_EQ(eFOHUnit_FirstSidecar, stored.mUnits[1]);
    EXPECT_EQ(1 << 16, stored.mCount);

    run();
    EXPECT_EQ(0, reported(noMainUnit));
    EXPECT_EQ(0, reported(reset));
    EXPECT_EQ(0, reported("is damaged"));

    // The units one word short, and a console type no surface has.
    ASSERT_TRUE(settings.Create(Cmn_Preferences::Registry, PREFERENCE_DM_SETTINGS));
    ASSERT_TRUE(settings.WriteBinary("FOH Units", stored.mUnits, sizeof(stored.mUnits) - 4));
    ASSERT_TRUE(settings.Write("Console Type", int32_t{7}));
    settings.Close();
    const DM_FOHUnitsLayout before = stored;
    run();
    EXPECT_EQ(1, reported("The registry value \"FOH Units\" is damaged"));
    EXPECT_EQ(1, reported("The registry value \"Console Type\" holds 7: console type 1 is taken."));
    EXPECT_EQ(1, reported(reset));
    readStored();
    EXPECT_EQ(before, stored);
}

// After a run that the driver saw stop uncleanly, the GUI is advised to shut the console down
// properly: the alert waits in the data model until the GUI asks for what is queued. A run asked
// to spare it starts without it and clears the request for the next one.
TEST_F(DM_MixcoreOnCards, AfterAnUncleanStopTheGUIIsAdvisedToShutDownProperlyUnlessItWasSpared)
{
    IPC_SharedMemory block(cDataModelDataName);
    std::unique_ptr<DM_SharedConsole> console;
    // What a GUI that connects and asks for the queued alerts is told on the alert property.
    const auto alertsAfterUncleanStop = [&]
    {
        mLines.clear();
        EXPECT_EQ(0, Kt::DSPSimTool({"inject", "driver", "unclean", "1"}));
        auto mixcore = StartOnCards("reconnect");
        EXPECT_TRUE(ReadUntil(*mixcore, kFirstTickDone));
        if (!console)
            console = std::make_unique<DM_SharedConsole>(DM_OpenConsoleImage(block));
        std::string told;
        {
            Kt::DMClientPeer gui("GUI");
            gui.ReadUntil("text " + std::to_string(console->mClientSync.GetPropertyID()) + " ''");
            gui.Send(DM_ClientRequest::Text(console->mGenericAlert.GetPropertyID(),
                                            kClientMask_DataModel, ""));
            const DM_PropertyBase& messenger = console->mMessengers[0];
            gui.Send(DM_ClientRequest::Text(messenger.GetPropertyID(), kClientMask_GUI, "done"));
            for (const std::string& line :
                 gui.ReadUntil("text " + std::to_string(messenger.GetPropertyID()) + " 'done'"))
                told += line + "\n";
            gui.Process().CloseInput();
            EXPECT_EQ(0, gui.Process().Wait());
        }
        EXPECT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
        ReadToEnd(*mixcore);
        EXPECT_EQ(0, mixcore->Wait());
        EXPECT_EQ(1, Count("Won't try to reconnect, because the DSPs couldn't be verified at the "
                           "QEL level."));
        return told;
    };
    Cmn_Registry settings;
    ASSERT_TRUE(settings.Create(Cmn_Preferences::Registry, PREFERENCE_DM_SETTINGS));
    ASSERT_TRUE(settings.Write("Disable Bad Shutdown Warning", int32_t{1}));
    ASSERT_TRUE(settings.Flush());
    std::string told = alertsAfterUncleanStop();
    ASSERT_TRUE(console);
    const std::string alertLine = "text " + std::to_string(console->mGenericAlert.GetPropertyID());
    EXPECT_THAT(told, testing::Not(HasSubstr(alertLine)));
    ASSERT_TRUE(settings.Create(Cmn_Preferences::Registry, PREFERENCE_DM_SETTINGS));
    int32_t spare = -1;
    EXPECT_TRUE(settings.Read("Disable Bad Shutdown Warning", spare));
    EXPECT_EQ(0, spare);

    told = alertsAfterUncleanStop();
    EXPECT_THAT(told, HasSubstr(alertLine + " '\r0\r3\rA Suggestion...\rThe console was not shut "
                                            "down properly.\n\nIn order to avoid problems, please "
                                            "power off the console using the Shut Down button "
                                            "found in the System Config tab of the Options "
                                            "screen.\r\rOK\r'\n"));
}

namespace
{
// The plug-in mutes as the cards hold them: the returns' (bit 108,974) and the bus sources'
// (108,975), on the master, the six channel DSPs, the two effect returns and the output DSP.
bool PlugInMutesOnCardsAre(uint32_t inValue)
{
    constexpr uint32_t kMixingNodes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10};
    Plt_DSPSimBlock cards;
    if (cards.Open() != Plt_DSPSimBlock::eOpen_Ok)
        return false;
    Plt_DSPSimBlock::Lock lock(cards);
    for (uint32_t node : kMixingNodes)
    {
        const uint32_t word = cards.DSP(node).mImage[0][108974 / 24];
        if ((word >> (108974 % 24) & 1) != inValue || (word >> (108975 % 24) & 1) != inValue)
            return false;
    }
    return true;
}
} // namespace

// On the cards the rack sits on the mix engine: its TDM ports come from the engine's effect sends
// and returns (those of the configuration's 16 graphic EQs left out), and the GUI's first
// connection switches it on, which starts the plug-in host beside the program (here the tests'
// stand-in under the host's name). The host declares its types and the rack rebuilds its slots;
// the quit ends the host with the rack.
TEST_F(DM_MixcoreOnCards, TheGUIsFirstConnectionSwitchesTheRackOnAndStartsTheHost)
{
    namespace fs = std::filesystem;
    const fs::path host = fs::path(mProgram).parent_path() / "Palisk";
    fs::create_symlink(Kt::BinFolder() + "/kt_standin_host", host);
    auto mixcore = StartOnCards("reset");
    ASSERT_TRUE(ReadUntil(*mixcore, kFirstTickDone));
    EXPECT_EQ(1, Count("Plug-in TDM ports: 123 for the effect sends, 123 for the returns."));
    uint32_t hostID = 0;
    EXPECT_FALSE(IPC_SingletonProcess::ProbeExistance("Kestro Process Palisk", hostID));

    Kt::Child gui("kt_dm_client", {"GUI"});
    std::string line;
    ASSERT_TRUE(gui.ReadLine(line, kLineBound));
    ASSERT_EQ("ready", line);
    ASSERT_TRUE(ReadUntil(*mixcore, "Plugin Host was (re)started"));
    ASSERT_TRUE(ReadUntil(
        *mixcore, "Plugin Host has completed building the list of available plugin types!"));
    ASSERT_TRUE(IPC_SingletonProcess::ProbeExistance("Kestro Process Palisk", hostID));
    EXPECT_EQ(0,
              Count("No DSP cards: the effect rack has no TDM ports and starts no plug-in host."));
    // Ready: the plug-ins that were muted while the host was being started play again.
    EXPECT_TRUE(Kt::WaitUntil([] { return PlugInMutesOnCardsAre(0); }, kLineBound));

    gui.CloseInput();
    EXPECT_EQ(0, gui.Wait());
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    ReadToEnd(*mixcore);
    EXPECT_EQ(0, mixcore->Wait());
    EXPECT_FALSE(IPC_SingletonProcess::ProbeExistance("Kestro Process Palisk", hostID));
}

// A start-up script drives the rack with a plug-in host that runs (the tests' stand-in under the
// host's name): it switches the rack on and waits for it to be ready, loads a plug-in by its rack
// number and waits for the host to build it, and measures the host's memory.
TEST_F(DM_MixcoreOnCards, AScriptWaitsForTheRackLoadsAPlugInAndMeasuresTheHost)
{
    namespace fs = std::filesystem;
    fs::create_symlink(Kt::BinFolder() + "/kt_standin_host",
                       fs::path(mProgram).parent_path() / "Palisk");
    KtMixcore::WriteScript("AutoRun.txt",
                           "Rack 1\nWaitForRackState \"Ready\"\nConfigMode 1\nSetEffectType 2 1\n"
                           "Repeat\nUntil 2 $EffectState \"Ready\" ==s\n"
                           "GetEffectType 2 type\nGetPHMemoryUsage memory\nSet known 'memory > 0'\n"
                           "Trace \"type \" type \" \" $RackState \" memory known \" known \\n\n"
                           "Trace \"done\" \\n\n");
    auto mixcore = StartOnCards("reset");
    const std::string log = Kt::HomeFolder() + "/Kestro/Logs/Script.log";
    std::string text;
    // The program's lines are read meanwhile, so that its output never fills the pipe.
    const uint64_t giveUp = Cmn_Time::GetInMilliseconds() + kLineBound;
    bool done = false;
    for (std::string line; !done && Cmn_Time::GetInMilliseconds() < giveUp;)
    {
        mixcore->ReadLine(line, 20);
        std::ifstream file(log, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        done = text.find("done\n") != std::string::npos;
    }
    EXPECT_TRUE(done) << text;
    EXPECT_EQ(text, "type 1 Ready memory known 1\ndone\n");
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    ReadToEnd(*mixcore);
    EXPECT_EQ(0, mixcore->Wait());
}

// A script reads the surface's meter LEDs from the master DSP as the command runs: the TN48's
// centre and right mains meters are words 700 and 701 of the master's second image, their LEDs
// bits 8 to 11 of each.
TEST_F(DM_MixcoreOnCards, AScriptReadsTheSurfacesMeterLEDsFromTheMasterDSP)
{
    KtMixcore::WriteScript("AutoRun.txt",
                           "Repeat\nGetMeterValueFromCS \"TN48\" \"mains\" 3 centre\n"
                           "Until 'centre > 0'\nGetMeterValueFromCS \"TN48\" \"Main\" 2 right\n"
                           "Trace \"centre \" centre \" right \" right \\n\n"
                           "Trace \"done\" \\n\n");
    auto mixcore = StartOnCards("reset");
    ASSERT_TRUE(ReadUntil(*mixcore, kFirstTickDone));
    // The right meter first: the script reads it once the centre one lights.
    ASSERT_EQ(0, Kt::DSPSimTool(
                     {"inject", "--node", "0", "meter", "--space", "1", "--word", "701", "0x3FF"}));
    ASSERT_EQ(0, Kt::DSPSimTool(
                     {"inject", "--node", "0", "meter", "--space", "1", "--word", "700", "0x5C0"}));
    const std::string log = Kt::HomeFolder() + "/Kestro/Logs/Script.log";
    std::string text;
    const uint64_t giveUp = Cmn_Time::GetInMilliseconds() + kLineBound;
    bool done = false;
    for (std::string line; !done && Cmn_Time::GetInMilliseconds() < giveUp;)
    {
        mixcore->ReadLine(line, 20);
        std::ifstream file(log, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        done = text.find("done\n") != std::string::npos;
    }
    EXPECT_EQ(text, "centre 5 right 3\ndone\n");
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    ReadToEnd(*mixcore);
    EXPECT_EQ(0, mixcore->Wait());
}

// A rack switched on whose plug-in host cannot be started mutes the plug-ins, returns and bus
// sources, on every DSP that mixes; the run log says once that the host could not be started.
TEST_F(DM_MixcoreOnCards, ARackWhoseHostCannotStartMutesThePlugInsOnEveryMixingDSP)
{
    auto mixcore = StartOnCards("reset");
    ASSERT_TRUE(ReadUntil(*mixcore, kFirstTickDone));
    EXPECT_TRUE(PlugInMutesOnCardsAre(0));
    Kt::Child gui("kt_dm_client", {"GUI"});
    std::string line;
    ASSERT_TRUE(gui.ReadLine(line, kLineBound));
    ASSERT_EQ("ready", line);
    EXPECT_TRUE(Kt::WaitUntil([] { return PlugInMutesOnCardsAre(1); }, kLineBound));

    gui.CloseInput();
    EXPECT_EQ(0, gui.Wait());
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    ReadToEnd(*mixcore);
    EXPECT_EQ(0, mixcore->Wait());
    EXPECT_EQ(1, Count("The plug-in host could not be started (No such file or directory): the "
                       "effect racks can't start."));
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

// The stage hub's firmware update offered by a reset start: forced by the F key, asked for again
// after an update that did not complete, and for a hub of older firmware; after the user's
// agreement (the default answer without a display) it runs with its crash monitor; the updater
// finds no hub here, so the run ends in its failure box, the monitor is complete, and the console
// quits for the launcher to start it again. Without a reason (a hub of current firmware) nothing
// is asked.
TEST_F(DM_MixcoreOnCards, AResetStartOffersTheHubFirmwareUpdateOnlyWhenAskedFor)
{
    const auto holds = [this](const std::string& inText)
    {
        return std::any_of(mLines.begin(), mLines.end(),
                           [&](const std::string& inLine)
                           { return inLine.find(inText) != std::string::npos; });
    };
    const char* question = "TITLE=Confirm Brel48 Firmware Update";
    const struct
    {
        const char* mKeys;
        bool mUnfinished;
        const char* mCards; // a ready configuration, or "old hub" for a hub of older firmware
        const char* mReason;
    } cases[] = {
        {"F", false, "foh-two-card",
         "The 'F' key was held down to force a Brel48 firmware update."},
        {"", true, "foh-two-card",
         "The last Brel48 firmware update did not complete successfully. Please try "
         "again."},
        {"", false, "old hub", "The Brel48 firmware needs to be updated."},
    };
    // The hub of a mix rack, its firmware a revision older than this software's.
    const std::string oldHub = Kt::HomeFolder() + "/old-hub.cfg";
    if (FILE* file = std::fopen(oldHub.c_str(), "w"))
    {
        std::fputs("name old-hub\ncard mixengine serial ME-OLD-01\ncard mixengine serial "
                   "ME-OLD-02\nhub 0 revision 0xF0000 slots 0x60 0x60 0x60 0x50 0x50\n"
                   "peripheral 2 tn48 revision 5\n",
                   file);
        std::fclose(file);
    }
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.mReason);
        mLines.clear();
        ASSERT_EQ(0, Kt::DSPSimTool({"init", std::string(test.mCards) == "old hub"
                                                 ? oldHub
                                                 : std::string(test.mCards)}));
        if (test.mUnfinished)
            Cmn_CrashMonitor(DM_FPGAUpdater::cCrashMonitorName).Try(INT32_MAX);
        Kt::Child launcher("kt_launcher_stub", {});
        std::string ready;
        ASSERT_TRUE(launcher.ReadLine(ready, kLineBound));
        setenv("KESTRO_KEYS_HELD", test.mKeys, 1);
        auto mixcore = StartOnCards("reset");
        unsetenv("KESTRO_KEYS_HELD");
        ReadToEnd(*mixcore);
        EXPECT_EQ(1, mixcore->Wait());
        EXPECT_THAT(Requests(launcher, 1), ElementsAre("request 6 0"));
        EXPECT_TRUE(holds(question));
        EXPECT_TRUE(holds(std::string("MSG=") + test.mReason));
        EXPECT_TRUE(holds("want to update the Brel48 firmware?"));
        EXPECT_TRUE(holds("Brel48 firmware update failed: CPLD not found."));
        EXPECT_TRUE(holds("TITLE=Brel48 Firmware Update Failed"));
        EXPECT_LT(IndexOf("answered Update"),
                  IndexOf("MessageBox without display: TITLE=Brel48 Firmware Update Failed"));
        EXPECT_EQ(0, Cmn_CrashMonitor(DM_FPGAUpdater::cCrashMonitorName).GetAttemptsCount());
    }

    mLines.clear();
    ASSERT_EQ(0, Kt::DSPSimTool({"init", "mix-rack-hub"}));
    auto mixcore = StartOnCards("reset");
    ASSERT_TRUE(ReadUntil(*mixcore, kFirstTickDone));
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    ReadToEnd(*mixcore);
    EXPECT_EQ(0, mixcore->Wait());
    EXPECT_FALSE(holds(question));
}

namespace
{
// A DSP's image as the cards hold it: "image 0 word W = 0xVVVVVV" per word.
std::vector<uint32_t> ImageOnCards(int32_t inNode)
{
    constexpr int32_t kWords = 369144 / 24;
    std::istringstream dump(Kt::DSPSimDump({"--node", std::to_string(inNode), "--space", "0",
                                            "--word", "0", "--count", std::to_string(kWords)}));
    std::vector<uint32_t> words;
    for (std::string line; std::getline(dump, line);)
    {
        unsigned space = 0, word = 0, value = 0;
        if (std::sscanf(line.c_str(), "image %u word %u = 0x%x", &space, &word, &value) == 3)
            words.push_back(value);
    }
    EXPECT_EQ(size_t(kWords), words.size());
    return words;
}

uint32_t ImageField(const std::vector<uint32_t>& inWords, uint32_t inBit, uint32_t inWidth)
{
    const uint32_t word = inBit / 24 < inWords.size() ? inWords[inBit / 24] : 0;
    return (word >> (inBit % 24)) & ((1u << inWidth) - 1);
}

// One field of the linked image, what the console's value makes of it.
struct ExpectedImageField
{
    std::string mWhat;
    uint32_t mBit, mWidth, mValue;
};

uint32_t CutToWidth(int32_t inValue, uint32_t inWidth)
{
    return uint32_t(inValue) & ((1u << inWidth) - 1);
}

// The fields of the strips the engine carries, from a console at its defaults after the default
// input patching of a start with inStageInputs stage inputs (each patched channel's fader down and
// on the mains, every effect return on the mains): every configured channel and effect return,
// every master, each with its fader, pan, mute and sends; a strip the configuration leaves out
// keeps an empty block.
std::vector<ExpectedImageField> ExpectedLinkedFields(int32_t inChannels, int32_t inFXReturns,
                                                     int32_t inBusCount, int32_t inStageInputs)
{
    DM_SharedConsole console(nullptr); // private memory: the running program owns the shared one
    for (int32_t i = 0; i < std::min(inChannels, inStageInputs); ++i)
    {
        console.mStrips.mMicLineStrips[i].mFader.SetValue(-1440);
        console.mStrips.mMicLineStrips[i].mLRBusIsAssigned.SetValue(true);
    }
    for (int32_t i = 0; i < inFXReturns && inStageInputs > 0; ++i)
        console.mStrips.mFXReturnStrips[i].mLRBusIsAssigned.SetValue(true);
    std::vector<ExpectedImageField> fields;
    const auto add = [&](std::string inWhat, uint32_t inBit, uint32_t inWidth, int32_t inValue)
    {
        fields.push_back({std::move(inWhat), inBit, inWidth, CutToWidth(inValue, inWidth)});
    };
    const auto input =
        [&](EStripType inType, int32_t inCount, int32_t inMax, uint32_t inBase, int32_t inSends)
    {
        for (int32_t i = 0; i < inMax; ++i)
        {
            auto& strip = static_cast<DM_InputStrip&>(*console.GetStrip(DM_StripType(inType, i)));
            const uint32_t a = inBase + 960 * uint32_t(i);
            const std::string name = strip.GetDefaultName().c_str();
            const bool linked = i < inCount;
            add(name + " fader", a + 72, 24, linked ? strip.mFader.GetValue() : 0);
            add(name + " pan", a + 96, 24, linked ? strip.mMainPan.GetValue() : 0);
            add(name + " width", a + 120, 24, linked ? strip.mMainPanWidth.GetValue() : 0);
            add(name + " main L/R", a + 7, 1, linked && strip.mLRBusIsAssigned.GetValue());
            add(name + " mute", a + 5, 1, linked && strip.mIsMuted.GetValue());
            for (int32_t k = 0; k < 24; ++k)
                add(name + " send " + std::to_string(k + 1), a + 408 + 12 * uint32_t(k), 12,
                    linked && k < inSends ? strip.mAuxSends[k / 2].mSends[k % 2].mLevel.GetValue()
                                          : 0);
        }
    };
    input(eStripType_Input_MicLine, inChannels, 96, 480, 24);
    // At their defaults every channel is mono: channel i on DSP input i, the rest on none.
    for (int32_t i = 0; i < 96; ++i)
        add("Ch " + std::to_string(i + 1) + " DSP input", 480 + 960 * uint32_t(i) + 888, 24,
            i < inChannels ? i : -1);
    input(eStripType_Input_FXReturn, inFXReturns, 16, 92640, inBusCount);
    for (int32_t i = 0; i < inFXReturns; ++i)
    {
        add("FX " + std::to_string(i + 1) + " marker", 92640 + 960 * uint32_t(i) + 1, 1, 1);
        add("FX " + std::to_string(i + 1) + " DSP input", 92640 + 960 * uint32_t(i) + 888, 24,
            2 * i);
    }
    const struct
    {
        EStripType mType;
        int32_t mCount;
        uint32_t mBase, mStride;
    } masters[] = {{eStripType_Output_LCR, 3, 110544, 216},
                   {eStripType_Output_Group, 8, 111192, 264},
                   {eStripType_Output_Aux, std::min(inBusCount, 16), 113304, 216},
                   {eStripType_Output_Matrix, 8, 116760, 192},
                   {eStripType_Output_ZK, 8, 118296, 192}};
    for (const auto& kind : masters)
        for (int32_t i = 0; i < kind.mCount; ++i)
        {
            DM_Strip& strip = *console.GetStrip(DM_StripType(kind.mType, i));
            add(std::string(strip.GetDefaultName().c_str()) + " fader",
                kind.mBase + kind.mStride * uint32_t(i) + 24, 24, strip.mFader.GetValue());
        }
    add("bus count", 110040, 24, inBusCount);
    add("FX returns", 110064, 24, inFXReturns);
    add("linked console", 108963, 1, 1);
    return fields;
}
} // namespace

// After a reset start the master DSP holds what the console's values make of its linked fields:
// the configured strips' faders, pans, mutes and sends, the masters' faders, the effect returns
// on their DSP inputs, the bus layout, and nothing in the blocks of strips the engine does not
// carry.
TEST_F(DM_MixcoreOnCards, AResetStartLeavesTheMasterImageTheConsoleValuesMake)
{
    // A front-of-house rack has two stages of 48 inputs, a mix rack the hub's 48.
    const struct
    {
        const char* mName;
        int32_t mStageInputs;
    } layouts[] = {{"foh-two-card", 96}, {"mix-rack-hub", 48}};
    for (const auto& layout : layouts)
    {
        SCOPED_TRACE(layout.mName);
        ASSERT_EQ(0, Kt::DSPSimTool({"init", layout.mName}));
        mLines.clear();
        auto mixcore = StartOnCards("reset");
        ASSERT_TRUE(ReadUntil(*mixcore, kFirstTickDone));
        const std::vector<uint32_t> image = ImageOnCards(0);
        // Eight channels per channel DSP of the layout the engine started.
        const auto usage = std::find_if(mLines.begin(), mLines.end(),
                                        [](const std::string& inLine)
                                        { return inLine.rfind("DSP usage: ", 0) == 0; });
        ASSERT_NE(mLines.end(), usage);
        const auto channels = int32_t(8 * std::count(usage->begin(), usage->end(), 'C'));
        EXPECT_GT(channels, 0) << *usage;
        // The channels were laid out on DSPs that held no layout yet: nothing to report.
        for (const std::string& line : mLines)
            EXPECT_EQ(std::string::npos, line.find("leftChan")) << line;
        const int32_t busCount = int32_t(ImageField(image, 110040, 24));
        const int32_t fxReturns = int32_t(ImageField(image, 110064, 24));
        EXPECT_THAT(busCount, testing::AnyOf(8, 16, 24));
        int32_t mismatches = 0;
        for (const ExpectedImageField& field :
             ExpectedLinkedFields(channels, fxReturns, busCount, layout.mStageInputs))
            if (ImageField(image, field.mBit, field.mWidth) != field.mValue && ++mismatches <= 20)
                ADD_FAILURE() << field.mWhat << " at bit " << field.mBit << ": the DSP holds 0x"
                              << std::hex << ImageField(image, field.mBit, field.mWidth)
                              << ", expected 0x" << field.mValue;
        EXPECT_EQ(0, mismatches);
        ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
        EXPECT_EQ(0, mixcore->Wait());
    }
}

namespace
{
// The image writes of one word that a DSP's log holds since a mark; false when the log wrapped
// past the mark (the meter thread alone reads the master DSP hundreds of times a second).
bool WritesOfWordSince(const Plt_DSPSimBlock& inCards, uint32_t inNode, uint64_t inMark,
                       uint32_t inWord, long& outWrites)
{
    Plt_DSPSimBlock::Lock lock(inCards);
    const Plt_DSPSimDSP& dsp = inCards.DSP(inNode);
    if (dsp.mLogCount - inMark > Plt_DSPSim::kLogEntries)
        return false;
    outWrites = 0;
    for (uint64_t i = inMark; i < dsp.mLogCount; ++i)
    {
        const Plt_DSPSimLogEntry& entry = dsp.mLog[i % Plt_DSPSim::kLogEntries];
        const auto first = uint32_t(entry.mArg[1]), count = uint32_t(entry.mArg[2]);
        if (entry.mEvent == ePlt_DSPSimEvent_ImageWrite && entry.mArg[0] == 0 && inWord >= first &&
            inWord < first + count)
            ++outWrites;
    }
    return true;
}

uint64_t LogMark(const Plt_DSPSimBlock& inCards, uint32_t inNode)
{
    Plt_DSPSimBlock::Lock lock(inCards);
    return inCards.DSP(inNode).mLogCount;
}

// A field of a DSP's image, read in place.
uint32_t FieldOnCards(const Plt_DSPSimBlock& inCards, uint32_t inNode, uint32_t inBit,
                      uint32_t inWidth)
{
    Plt_DSPSimBlock::Lock lock(inCards);
    const uint32_t word = inCards.DSP(inNode).mImage[0][inBit / 24];
    return (word >> (inBit % 24)) & ((1u << inWidth) - 1);
}

// The node of the inIndex-th DSP of a role ("C" channel, "F" effect return) from the run log's DSP
// usage (the master's node first, then one role per node); -1 when there is none.
int32_t RoleNode(const std::vector<std::string>& inLines, const char* inRole, int32_t inIndex)
{
    const auto usage =
        std::find_if(inLines.begin(), inLines.end(),
                     [](const std::string& inLine) { return inLine.rfind("DSP usage: ", 0) == 0; });
    if (usage == inLines.end() || inIndex < 0)
        return -1;
    std::istringstream roles(usage->substr(std::strlen("DSP usage: ")));
    std::vector<std::string> nodes;
    for (std::string role; std::getline(roles, role, ',');)
        nodes.push_back(role.substr(role.find_first_not_of(' ')));
    nodes.erase(nodes.begin(), nodes.begin() + 3); // spare DSPs, stage 2, second stage box
    const auto first = std::find(nodes.begin(), nodes.end(), inRole);
    const int32_t node = int32_t(first - nodes.begin()) + inIndex;
    return first != nodes.end() && node < int32_t(nodes.size()) && nodes[size_t(node)] == inRole
               ? node
               : -1;
}

// The node of the channel DSP that processes DSP input inPhysicalIndex.
int32_t ChannelDSPNode(const std::vector<std::string>& inLines, int32_t inPhysicalIndex)
{
    return inPhysicalIndex < 0 ? -1 : RoleNode(inLines, "C", inPhysicalIndex / 8);
}

// The GUI's requests to a data model on the cards, from a client program started once the stage
// has opened after the link (the requests come after that burst of changes) and synchronised
// (requests sent before the sync that ends its connection get no answer back).
class RequestingClient
{
public:
    // inClient names the client and inMask the receivers its marker texts go to.
    explicit RequestingClient(const DM_SharedConsole& inConsole, const char* inClient = "GUI",
                              uint32_t inMask = kClientMask_GUI)
        : mConsole(inConsole), mGUI("kt_dm_client", {inClient}), mMask(inMask)
    {
    }
    bool Connect()
    {
        std::string line;
        if (!mGUI.ReadLine(line, kLineBound) || line != "ready")
            return false;
        const std::string synced =
            "text " + std::to_string(mConsole.mClientSync.GetPropertyID()) + " ''";
        while (line != synced)
            if (!mGUI.ReadLine(line, kLineBound))
                return false;
        return true;
    }
    // Sends the requests, then a marker text, and waits for the marker's echo: the event thread
    // has handled the requests. With inBurst they and the marker go in one packed frame.
    bool SendAndWait(const std::vector<std::string>& inHexRequests, bool inBurst = false)
    {
        const DM_PropertyBase& messenger = mConsole.mMessengers[0];
        const std::string text = "done " + std::to_string(++mMarker);
        const std::string marker =
            Kt::Hex(DM_ClientRequest::Text(messenger.GetPropertyID(), mMask, text.c_str()));
        if (inBurst)
        {
            std::string burst = "burst";
            for (const std::string& request : inHexRequests)
                burst += " " + request;
            mGUI.Write(burst + " " + marker + "\n");
        }
        else
        {
            for (const std::string& request : inHexRequests)
                mGUI.Write("send " + request + "\n");
            mGUI.Write("send " + marker + "\n");
        }
        const std::string echo =
            "text " + std::to_string(messenger.GetPropertyID()) + " '" + text + "'";
        std::string line;
        while (line != echo)
        {
            if (!mGUI.ReadLine(line, kLineBound))
                return false;
            mSeen.push_back(line);
        }
        return true;
    }
    // How many notifications of the property (plain or with its value) were read so far.
    long CountNotifications(uint32_t inPropertyID) const
    {
        const std::string id = std::to_string(inPropertyID);
        return std::count_if(mSeen.begin(), mSeen.end(),
                             [&](const std::string& inLine) {
                                 return inLine == "plain " + id ||
                                        inLine.rfind("value " + id + " ", 0) == 0;
                             });
    }
    // Reads the client's lines up to one that begins with inStart and ends with inEnd; false at
    // the client's end or after kLineBound; mLastSeen keeps the last line that began so.
    bool WaitForLine(const std::string& inStart, const std::string& inEnd = "")
    {
        const uint64_t deadline = Cmn_Time::GetInMilliseconds() + kLineBound;
        std::string line;
        for (uint64_t now = Cmn_Time::GetInMilliseconds(); now < deadline;
             now = Cmn_Time::GetInMilliseconds())
        {
            if (!mGUI.ReadLine(line, static_cast<int>(deadline - now)))
                return false;
            mSeen.push_back(line);
            if (line.rfind(inStart, 0) != 0)
                continue;
            mLastSeen = line;
            if (line.size() >= inEnd.size() &&
                line.compare(line.size() - inEnd.size(), inEnd.size(), inEnd) == 0)
                return true;
        }
        return false;
    }
    std::string mLastSeen;
    std::vector<std::string> mSeen;
    int Close()
    {
        mGUI.CloseInput();
        return mGUI.Wait();
    }

private:
    const DM_SharedConsole& mConsole;
    Kt::Child mGUI;
    uint32_t mMask;
    int32_t mMarker = 0;
};

// Channel 1's DSP input, from the master image on the cards.
int32_t ChannelOnePhysicalIndex(const Plt_DSPSimBlock& inCards)
{
    return int32_t(FieldOnCards(inCards, 0, 480 + 888, 24) << 8) >> 8;
}

// The data model on the cards once the stage opened after its link, a copy of its console over
// the block, a client connected as the GUI, and the cards to read.
class DM_MixcoreOnCardsWithClient : public DM_MixcoreOnCards
{
protected:
    void StartWithClient()
    {
        mMixcore = StartOnCards("reset");
        ASSERT_TRUE(ReadUntil(*mMixcore, kStageOpened));
        OpenConsoleCopy();
        mGUI = std::make_unique<RequestingClient>(*mConsole);
        ASSERT_TRUE(mGUI->Connect());
        ASSERT_EQ(Plt_DSPSimBlock::eOpen_Ok, mCards.Open());
    }
    // The copy of the console over the block. Until it has checked the image its properties
    // read their own values, which nothing here keeps current, so the check comes at once.
    void OpenConsoleCopy()
    {
        const void* consoleImage = DM_OpenConsoleImage(mBlock);
        ASSERT_NE(nullptr, consoleImage);
        mConsole = std::make_unique<DM_SharedConsole>(consoleImage);
        ASSERT_EQ(nullptr, mConsole->CheckCompatibility(mBlock.GetUserDataSize()));
    }
    // The client leaves, the data model quits: both end well.
    void Quit()
    {
        EXPECT_EQ(0, mGUI->Close());
        ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
        EXPECT_EQ(0, mMixcore->Wait());
    }
    // The client asks the data model to load the script (in the console's scripts folder) and
    // run it, as the GUI's script page does; true once both requests were handled.
    bool RunScript(const char* inName)
    {
        const auto command = [&](int32_t inCommand, const char* inText)
        {
            return Kt::Hex(DM_ClientRequest::Text(
                mConsole->mCommanders[0].GetPropertyID(), kClientMask_DataModel,
                DM_Commander::ConvertToString(DM_Command{9, inCommand, {0, 0, 0}},
                                              Cmn_String(inText))
                    .c_str()));
        };
        return mGUI->SendAndWait({command(0, inName)}) && mGUI->SendAndWait({command(6, "")});
    }
    // What the scripts have traced so far.
    static std::string ScriptLog()
    {
        std::ifstream file(Kt::HomeFolder() + "/Kestro/Logs/Script.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    // The client sets the property and waits until the data model has handled it.
    template <class T> bool Set(const DM_Property<T>& inProperty, T inValue)
    {
        return mGUI->SendAndWait(
            {Kt::Hex(DM_ClientRequest::Set(inProperty.GetPropertyID(), inValue))});
    }

    std::unique_ptr<Kt::Child> mMixcore;
    IPC_SharedMemory mBlock{cDataModelDataName};
    std::unique_ptr<DM_SharedConsole> mConsole;
    std::unique_ptr<RequestingClient> mGUI;
    Plt_DSPSimBlock mCards;
};
} // namespace

namespace
{
// The fields a reset start's link leaves in the images of the DSPs other than the master's, and
// the master's insert returns, from a console at its defaults: per DSP node, what the console's
// values make of each field.
struct ExpectedDSPField
{
    std::string mWhat;
    int32_t mNode;
    uint32_t mBit, mWidth, mValue;
};

struct EngineLayout
{
    std::vector<std::string> mLines; // the run log, for the DSP usage
    int32_t mChannels, mFXReturns, mBusCount, mGEQs;
};

uint32_t Word24(int32_t inValue)
{
    return uint32_t(inValue) & 0xFFFFFF;
}

std::vector<ExpectedDSPField> ExpectedFieldsOfEveryDSP(const EngineLayout& inLayout)
{
    DM_SharedConsole console(nullptr);
    std::vector<ExpectedDSPField> fields;
    const auto add =
        [&](std::string inWhat, int32_t inNode, uint32_t inBit, uint32_t inWidth, uint32_t inValue)
    {
        fields.push_back({std::move(inWhat), inNode, inBit, inWidth, inValue});
    };
    const auto role = [&](const char* inRole, int32_t inIndex)
    {
        return RoleNode(inLayout.mLines, inRole, inIndex);
    };
    // Channel DSPs: each input map word names the channel on that DSP input (112: none); each
    // channel's fader is copied into its DSP's image, and its high-pass sections are written
    // there (flat, halved, while out).
    for (int32_t n = 0; n < 96 && role("C", n / 8) >= 0; ++n)
    {
        const int32_t node = role("C", n / 8);
        const std::string ch = "Ch " + std::to_string(n + 1);
        add(ch + " on its DSP input", node, 24 * uint32_t(n % 8), 24,
            n < inLayout.mChannels ? uint32_t(n) : 112u);
        if (n >= inLayout.mChannels)
            continue;
        const DM_MicLineInputStrip& strip = console.mStrips.mMicLineStrips[n];
        add(ch + " fader copy", node, 480 + 960 * uint32_t(n) + 72, 24,
            Word24(strip.mFader.GetValue()));
        double b0 = 1.0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        if (strip.mHPF.mIsIn.GetValue())
            ComputeButterworthSection(1, 1, 4, strip.mHPF.mFrequency.GetValue(), b0, b1, b2, a1,
                                      a2);
        add(ch + " high-pass b0", node, 253368 + 2400 * uint32_t(n % 8) + 48, 24,
            Word24(ToFraction24(b0 / 2)));
    }
    // Effect-return DSPs: return i on DSP inputs 2i and 2i + 1, its fader copied where 2i is.
    for (int32_t i = 0; i < inLayout.mFXReturns; ++i)
    {
        const std::string fx = "FX " + std::to_string(i + 1);
        for (int32_t k : {2 * i, 2 * i + 1})
            add(fx + " on DSP input " + std::to_string(k), role("F", k / 16), 24 * uint32_t(k % 16),
                24, uint32_t(i));
        add(fx + " fader copy", role("F", 2 * i / 16), 92640 + 960 * uint32_t(i) + 72, 24,
            Word24(console.mStrips.mFXReturnStrips[i].mFader.GetValue()));
    }
    // The output DSP carries the masters' fader copies and no direct-out port yet; neither does
    // the output helper, whose matrix and personal-monitor main-source fields name no source.
    const struct
    {
        EStripType mType;
        int32_t mCount;
        uint32_t mBase, mStride;
    } masters[] = {{eStripType_Output_LCR, 3, 110544, 216},
                   {eStripType_Output_Group, 8, 111192, 264},
                   {eStripType_Output_Aux, std::min(inLayout.mBusCount, 16), 113304, 216},
                   {eStripType_Output_Matrix, 8, 116760, 192},
                   {eStripType_Output_ZK, 8, 118296, 192}};
    for (const auto& kind : masters)
        for (int32_t i = 0; i < kind.mCount; ++i)
        {
            const DM_Strip& strip = *console.GetStrip(DM_StripType(kind.mType, i));
            add(std::string(strip.GetDefaultName().c_str()) + " fader copy", role("O", 0),
                kind.mBase + kind.mStride * uint32_t(i) + 24, 24, Word24(strip.mFader.GetValue()));
        }
    for (uint32_t p = 0; p < 27; ++p)
        add("summing direct-out port " + std::to_string(p), role("O", 0), 309504 + 24 * p, 24, 0);
    for (uint32_t p = 0; p < 24; ++p)
        add("matrix direct-out port " + std::to_string(p), role("OH", 0), 309696 + 24 * p, 24, 0);
    for (uint32_t m = 0; m < 8; ++m)
    {
        add("matrix " + std::to_string(m + 1) + " main source", role("OH", 0), 309480 + 12 * m, 12,
            0xFFF);
        add("monitor " + std::to_string(m + 1) + " main source", role("OH", 0), 309576 + 12 * m, 12,
            0xFFF);
    }
    // Graphic-EQ DSPs: every configured EQ's band records and output trim (in circuit or flat).
    for (int32_t k = 0; k < inLayout.mGEQs; ++k)
    {
        const DM_31BandEQ& eq = console.m31BandEQs[k];
        const uint32_t base = 230352 + 8952 * uint32_t(k % 8);
        const std::string name = "GEQ " + std::to_string(k + 1);
        for (uint32_t b = 0; b < 31; ++b)
            add(name + " band " + std::to_string(b + 1) + " record", role("G", k / 8),
                base + 288 * b + 120, 24, 1);
        const double trim = eq.mInCircuit.GetValue() ? eq.mOutputTrim.GetValue() / 10.0 : 0.0;
        add(name + " trim", role("G", k / 8), base + 8928, 24,
            Word24(ToFraction24(std::pow(10.0, trim / 20.0) / 64.0)));
    }
    // The master: inputs return from no insert, masters from their default returns, and no master
    // has a graphic EQ alone in its chain.
    for (int32_t i = 0; i < inLayout.mChannels; ++i)
        add("Ch " + std::to_string(i + 1) + " insert return", 0, 480 + 960 * uint32_t(i) + 792, 12,
            0xFFF);
    const int32_t summing =
        3 + (inLayout.mBusCount == 8 ? 16 : 8) + std::min(inLayout.mBusCount, 16);
    for (int32_t p = 0; p < summing; ++p)
        add("summing insert return " + std::to_string(p), 0, 149280 + 12 * uint32_t(p), 12,
            372u + uint32_t(p));
    for (int32_t n = 0; n < 3; ++n)
        add("mains GEQ only " + std::to_string(n), 0, 149904 + 24 * uint32_t(n), 24, 0);
    return fields;
}
} // namespace

namespace
{
// The master DSP's memory holds the fader taper (its 0.1 dB value at every fourth position, the
// last entry +12 dB, and its position for each dB from -144 to +12) and the headphone level's
// (the last entry 0 dB) where the master's image says.
void ExpectTaperTablesInTheMasterDSP()
{
    DM_SharedConsole console(nullptr);
    const DM_ControlTaper& fader = *console.mStrips.mMicLineStrips[0].mFader.GetTaper();
    const DM_ControlTaper& monitor = *console.mHeadphoneLevel.GetTaper();
    const auto word = [](int32_t inValue)
    {
        return uint32_t(int16_t(inValue)) & 0xFFFFFF;
    };
    Plt_DSPSimBlock cards;
    ASSERT_EQ(Plt_DSPSimBlock::eOpen_Ok, cards.Open());
    Plt_DSPSimBlock::Lock lock(cards);
    const uint32_t* addresses = &cards.DSP(0).mImage[0][353664 / 24];
    const auto held = [&](int32_t inTable, int32_t inEntry)
    {
        return Plt_DSPSimMemory::Read(cards, 0, 0, addresses[inTable] + uint32_t(inEntry));
    };
    for (int32_t k = 0; k < 256; ++k)
    {
        EXPECT_EQ(k == 255 ? 120u : word(fader.ToDisplayValue(4 * k)), held(0, k)) << k;
        EXPECT_EQ(k == 255 ? 0u : word(monitor.ToDisplayValue(4 * k)), held(2, k)) << k;
    }
    for (int32_t j = 0; j < 157; ++j)
        EXPECT_EQ(word(fader.FromDisplayValue(-1440 + 10 * j)), held(1, j)) << j;
}
} // namespace

// After a reset start every DSP of the engine holds what the console's values make of its linked
// fields, read with the cards' tool: the channel and effect-return DSPs their input maps, fader
// copies and filter sections, the output DSPs the masters' copies, their port maps and main
// sources, the graphic-EQ DSPs their band records and trims, the master its insert returns and,
// in its memory, the taper tables.
TEST_F(DM_MixcoreOnCards, AResetStartLeavesEveryDSPWithTheImageTheConsoleValuesMake)
{
    // A front-of-house rack has two stages of 48 inputs, a mix rack the hub's 48.
    const struct
    {
        const char* mName;
        int32_t mStageInputs;
    } layouts[] = {{"foh-two-card", 96}, {"mix-rack-hub", 48}};
    for (const auto& layout : layouts)
    {
        SCOPED_TRACE(layout.mName);
        ASSERT_EQ(0, Kt::DSPSimTool({"init", layout.mName}));
        mLines.clear();
        auto mixcore = StartOnCards("reset");
        ASSERT_TRUE(ReadUntil(*mixcore, kFirstTickDone));
        const std::vector<uint32_t> master = ImageOnCards(0);
        const auto usage = std::find_if(mLines.begin(), mLines.end(),
                                        [](const std::string& inLine)
                                        { return inLine.rfind("DSP usage: ", 0) == 0; });
        ASSERT_NE(mLines.end(), usage);
        const EngineLayout engine{
            mLines, int32_t(8 * std::count(usage->begin(), usage->end(), 'C')),
            int32_t(ImageField(master, 110064, 24)), int32_t(ImageField(master, 110040, 24)),
            int32_t(ImageField(master, 110088, 24))};
        std::map<int32_t, std::vector<uint32_t>> images{{0, master}};
        int32_t mismatches = 0;
        for (const ExpectedDSPField& field : ExpectedFieldsOfEveryDSP(engine))
        {
            ASSERT_GE(field.mNode, 0) << field.mWhat << ": no DSP of its kind in " << *usage;
            auto image = images.find(field.mNode);
            if (image == images.end())
                image = images.emplace(field.mNode, ImageOnCards(field.mNode)).first;
            const uint32_t held = ImageField(image->second, field.mBit, field.mWidth);
            if (held != field.mValue && ++mismatches <= 20)
                ADD_FAILURE() << field.mWhat << " at node " << field.mNode << " bit " << field.mBit
                              << ": the DSP holds 0x" << std::hex << held << ", expected 0x"
                              << field.mValue;
        }
        EXPECT_EQ(0, mismatches);
        EXPECT_GT(images.size(), size_t(4)) << "every kind of DSP read";
        ExpectTaperTablesInTheMasterDSP();
        ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
        EXPECT_EQ(0, mixcore->Wait());
    }
}

// The road of one change on the cards: a client's request through the request pipe reaches its
// DSP as exactly one image write of its word, with the value its conversion gives, for a row of
// each family: the fader, the mute and the pan of a channel in the master DSP, an EQ band's gain
// in the channel's section of its channel DSP (the coefficient the band's model gives), the
// headphone level, the solo-mode word, the generator's and a limiter's levels, an effect return's
// EQ in its effect-return DSP and a gate key's filter; a request on an effect return's mid band,
// which it has not, is refused. A marker text echoed back to the client,
// handled after the request, says when the event thread is done with it; the simulator's own log,
// read in place, shows the writes.
TEST_F(DM_MixcoreOnCards, AClientRequestOfEachFamilyReachesItsDSPFieldAsOnePacket)
{
    auto mixcore = StartOnCards("reset");
    ASSERT_TRUE(ReadUntil(*mixcore, kFirstTickDone));
    // The requests come after the burst of changes that opens the stage.
    ASSERT_TRUE(ReadUntil(*mixcore, kStageOpened));
    IPC_SharedMemory block(cDataModelDataName);
    const void* consoleImage = DM_OpenConsoleImage(block);
    ASSERT_NE(nullptr, consoleImage);
    DM_SharedConsole console(consoleImage);
    RequestingClient gui(console);
    ASSERT_TRUE(gui.Connect());
    Plt_DSPSimBlock cards;
    ASSERT_EQ(Plt_DSPSimBlock::eOpen_Ok, cards.Open());

    // Channel 1's standard EQ set is in use with its high-mid band in, so that its gain shapes
    // the band; the band's section lies in the channel's block of its channel DSP.
    DM_MicLineInputStrip& channel = console.mStrips.mMicLineStrips[0];
    const uint32_t block0 = 480;
    DM_EQBand& highMid = channel.mEQBands[1];
    // The rows of the other families are readied the same way: the oscillators on for the
    // generator's levels, the first personal-monitor limiter in, the first effect return's EQ with
    // its low band in as a bell, and the key of channel 1's gate in with its high-pass filter.
    DM_FXReturnInputStrip& fxReturn = console.mStrips.mFXReturnStrips[0];
    DM_EQBand& returnLow = fxReturn.mEQBands[0];
    DM_ZKLimiter& limiter = console.mStrips.mZKStrips[0].mLimiter;
    DM_SidechainFilters& gateKey = channel.mExpGate.mSidechain;
    const auto on = [](const DM_Property<bool>& inSwitch)
    {
        return Kt::Hex(DM_ClientRequest::Set(inSwitch.GetPropertyID(), true));
    };
    ASSERT_TRUE(gui.SendAndWait(
        {on(channel.mEQIsIn),
         Kt::Hex(DM_ClientRequest::Set(channel.mEQIsAnalog.GetPropertyID(), false)),
         on(highMid.mIsIn),
         on(DM_TalkbackOscSwitch(console, eDM_TalkbackOscSwitch_OscillatorsToMasters)),
         on(limiter.mIsIn), on(fxReturn.mEQIsIn),
         Kt::Hex(DM_ClientRequest::Set(fxReturn.mEQIsAnalog.GetPropertyID(), false)),
         on(returnLow.mIsIn), on(returnLow.mIsBell), on(gateKey.mKeyIsIn), on(gateKey.mHPFIsIn)}));
    const int32_t physicalIndex = ChannelOnePhysicalIndex(cards);
    const int32_t channelNode = ChannelDSPNode(mLines, physicalIndex);
    ASSERT_GE(channelNode, 0) << "DSP input " << physicalIndex;
    const uint32_t highMidB0 = 253368 + 2400 * uint32_t(physicalIndex % 8) + 240 + 120 + 48;
    // A bell band's first coefficient word, feed-forward over 16.
    const auto bellB0 = [](const DM_EQBand& inBand, int32_t inGain)
    {
        double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        ComputeEQCoefficients(inBand.mFrequency.GetValue(), inGain / 10.0,
                              inBand.mQ.GetValue() / 100.0, 4, 48000, b0, b1, b2, a1, a2);
        return uint32_t(ToFraction24(b0 / 16)) & 0xFFFFFF;
    };
    const auto highMidWord = [&](int32_t inGain)
    {
        return bellB0(highMid, inGain);
    };
    const int32_t returnNode = RoleNode(mLines, "F", 0); // the first return on DSP channel 0
    ASSERT_GE(returnNode, 0);
    const uint32_t returnLowB0 = 253368 + 48;
    // The gate key's first high-pass section, halved, at +960 of the channel's block.
    const uint32_t keyHighPassB0 = 253368 + 2400 * uint32_t(physicalIndex % 8) + 960 + 48;
    const auto keyHighPassWord = [](int32_t inFrequency)
    {
        double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        ComputeButterworthSection(1, 1, 4, inFrequency, b0, b1, b2, a1, a2);
        return uint32_t(ToFraction24(b0 / 2)) & 0xFFFFFF;
    };
    // -10^(level / 20) with the level in 0.1 dB above -20 dB: the generator's and the limiter's.
    const auto negativeLevel = [](int32_t inTenths)
    {
        return uint32_t(ToFraction24(-std::pow(10.0, (inTenths / 10.0 - 20) / 20))) & 0xFFFFFF;
    };

    // Each row's request for an attempt, and the field value it gives; an attempt whose window
    // the DSP's log could not hold is made again with a new value.
    const struct
    {
        const char* mWhat;
        std::function<DM_ClientRequest(int32_t)> mRequest;
        std::function<uint32_t(int32_t)> mValue;
        uint32_t mNode, mBit, mWidth;
    } rows[] = {
        {"fader",
         [&](int32_t a) { return DM_ClientRequest::Set(channel.mFader.GetPropertyID(), -123 - a); },
         [](int32_t a) { return uint32_t(-123 - a) & 0xFFFFFF; }, 0, block0 + 72, 24},
        {"mute",
         [&](int32_t a)
         { return DM_ClientRequest::Set(channel.mIsMuted.GetPropertyID(), a % 2 == 0); },
         [](int32_t a) { return uint32_t(a % 2 == 0); }, 0, block0 + 5, 1},
        {"pan",
         [&](int32_t a)
         { return DM_ClientRequest::Set(channel.mMainPan.GetPropertyID(), -40 - a); },
         [](int32_t a) { return uint32_t(-40 - a) & 0xFFFFFF; }, 0, block0 + 96, 24},
        {"EQ gain",
         [&](int32_t a) { return DM_ClientRequest::Set(highMid.mGain.GetPropertyID(), 65 + a); },
         [&](int32_t a) { return highMidWord(65 + a); }, uint32_t(channelNode), highMidB0, 24},
        {"headphone level",
         [&](int32_t a)
         { return DM_ClientRequest::Set(console.mHeadphoneLevel.GetPropertyID(), -100 - a); },
         [](int32_t a) { return uint32_t(-100 - a) & 0xFFFFFF; }, 0, 138432, 24},
        {"mix to headphones, the solo-mode word",
         [&](int32_t a)
         { return DM_ClientRequest::Set(DM_MixToHeadphones(console).GetPropertyID(), a % 2 != 0); },
         [](int32_t a) { return uint32_t(a % 2 != 0); }, 0, 138360, 24},
        {"test-signal level, pink",
         [&](int32_t a)
         { return DM_ClientRequest::Set(console.mTestSignalLevel.GetPropertyID(), -300 - 10 * a); },
         [&](int32_t a) { return negativeLevel(-300 - 10 * a); }, 0, 138072 + 144, 24},
        {"personal-monitor limiter threshold",
         [&](int32_t a)
         { return DM_ClientRequest::Set(limiter.mLevel.GetPropertyID(), -60 - 10 * a); },
         [&](int32_t a) { return negativeLevel(-60 - 10 * a); }, 0, 135960 + 240, 24},
        {"effect-return EQ gain",
         [&](int32_t a) { return DM_ClientRequest::Set(returnLow.mGain.GetPropertyID(), 45 + a); },
         [&](int32_t a) { return bellB0(returnLow, 45 + a); }, uint32_t(returnNode), returnLowB0,
         24},
        {"gate key high-pass",
         [&](int32_t a)
         { return DM_ClientRequest::Set(gateKey.mHPFFrequency.GetPropertyID(), 150 + 10 * a); },
         [&](int32_t a) { return keyHighPassWord(150 + 10 * a); }, uint32_t(channelNode),
         keyHighPassB0, 24},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.mWhat);
        long writes = -1;
        int32_t attempt = 0;
        for (bool held = false; !held && attempt < 5; ++attempt)
        {
            const uint64_t mark = LogMark(cards, row.mNode);
            ASSERT_TRUE(gui.SendAndWait({Kt::Hex(row.mRequest(attempt))}));
            held = WritesOfWordSince(cards, row.mNode, mark, row.mBit / 24, writes);
        }
        EXPECT_EQ(1, writes);
        EXPECT_EQ(row.mValue(attempt - 1), FieldOnCards(cards, row.mNode, row.mBit, row.mWidth));
    }
    // An effect return has high and low bands only: a request on a mid band is refused, so its
    // section in the effect-return DSP keeps what the link wrote (a flat band, the band out).
    const DM_EQBand& returnHighMid = fxReturn.mEQBands[1];
    const int32_t midGain = returnHighMid.mGain.GetValue();
    const uint32_t returnHighMidB0 = 253368 + 120 + 48;
    const uint32_t midWord = FieldOnCards(cards, uint32_t(returnNode), returnHighMidB0, 24);
    const uint64_t mark = LogMark(cards, uint32_t(returnNode));
    ASSERT_TRUE(gui.SendAndWait(
        {Kt::Hex(DM_ClientRequest::Set(returnHighMid.mGain.GetPropertyID(), midGain + 30))}));
    long midWrites = -1;
    if (WritesOfWordSince(cards, uint32_t(returnNode), mark, returnHighMidB0 / 24, midWrites))
    {
        EXPECT_EQ(0, midWrites);
    }
    EXPECT_EQ(midGain, returnHighMid.mGain.GetValue());
    EXPECT_EQ(midWord, FieldOnCards(cards, uint32_t(returnNode), returnHighMidB0, 24));
    EXPECT_EQ(0x80000u, midWord) << "b0 of a flat band over 16";
    EXPECT_EQ(0, gui.Close());
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    EXPECT_EQ(0, mixcore->Wait());
}

// The pan centre on the cards: a client's new percentage rebuilds the pan laws, which every channel
// DSP then holds in its memory and the output DSP in its image, as the laws of that percentage.
TEST_F(DM_MixcoreOnCards, APanCentreChangeReloadsThePanLawsIntoTheChannelAndOutputDSPs)
{
    auto mixcore = StartOnCards("reset");
    ASSERT_TRUE(ReadUntil(*mixcore, kFirstTickDone));
    ASSERT_TRUE(ReadUntil(*mixcore, kStageOpened));
    IPC_SharedMemory block(cDataModelDataName);
    const void* consoleImage = DM_OpenConsoleImage(block);
    ASSERT_NE(nullptr, consoleImage);
    DM_SharedConsole console(consoleImage);
    RequestingClient gui(console);
    ASSERT_TRUE(gui.Connect());
    ASSERT_TRUE(gui.SendAndWait(
        {Kt::Hex(DM_ClientRequest::Set(console.mPanCenterPercent.GetPropertyID(), int32_t(50)))}));

    std::vector<int32_t> laws(kCME_DSPTableSize);
    BuildGainTable(laws.data());
    BuildPanTables(laws.data(), 50);
    Plt_DSPSimBlock cards;
    ASSERT_EQ(Plt_DSPSimBlock::eOpen_Ok, cards.Open());
    // The centre of the LCR law at the centre position: the percentage itself.
    constexpr uint32_t kOutputNode = 10, kImageTableWord = 9597, kLCRTablesX = 0xF000;
    const int32_t centre = CME_PanTableStart(5) + 100;
    const uint32_t expected = uint32_t(laws[size_t(centre)]) & 0xFFFFFF;
    ASSERT_NE(expected, uint32_t(GetDSPTables()[centre]) & 0xFFFFFF) << "the law moved";
    {
        Plt_DSPSimBlock::Lock lock(cards);
        EXPECT_EQ(expected, cards.DSP(kOutputNode).mImage[0][kImageTableWord + uint32_t(centre)]);
        for (uint32_t node = 1; node <= 6; ++node) // the channel DSPs
            EXPECT_EQ(expected,
                      Plt_DSPSimMemory::Read(
                          cards, node, 0, kLCRTablesX + uint32_t(centre - CME_PanTableStart(3))) &
                          0xFFFFFF)
                << "node " << node;
    }
    EXPECT_EQ(0, gui.Close());
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    EXPECT_EQ(0, mixcore->Wait());
}

// A change made while the master DSP stalls: the event thread handles it and goes on serving
// (the client's marker comes back, a client reads the console), and the stall is reported once,
// by the Meter thread that reads the DSP, not by the event thread that wrote to it.
TEST_F(DM_MixcoreOnCards, AChangeWhileTheMasterDSPStallsIsHandledAndTheStallReportedOnce)
{
    auto mixcore = StartOnCards("reset");
    ASSERT_TRUE(ReadUntil(*mixcore, kStageOpened));
    IPC_SharedMemory block(cDataModelDataName);
    const void* consoleImage = DM_OpenConsoleImage(block);
    ASSERT_NE(nullptr, consoleImage);
    DM_SharedConsole console(consoleImage);
    RequestingClient gui(console);
    ASSERT_TRUE(gui.Connect());
    DM_MicLineInputStrip& channel = console.mStrips.mMicLineStrips[0];

    ASSERT_EQ(0, Kt::DSPSimTool({"inject", "--node", "0", "stall", "on"}));
    ASSERT_TRUE(
        gui.SendAndWait({Kt::Hex(DM_ClientRequest::Set(channel.mFader.GetPropertyID(), -250))}));
    const std::string report = "Meter thread caught a host port exception 'GotTimeout' on node 0.";
    ASSERT_TRUE(ReadUntil(*mixcore, report));
    EXPECT_TRUE(ClientReadsTheConsole());
    EXPECT_EQ(0, gui.Close());
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    ReadToEnd(*mixcore);
    EXPECT_EQ(0, mixcore->Wait());
    const auto lines = [&](const std::string& inText)
    {
        return std::count_if(mLines.begin(), mLines.end(),
                             [&](const std::string& inLine)
                             { return inLine.find(inText) != std::string::npos; });
    };
    EXPECT_EQ(1, lines(report));
    EXPECT_EQ(0, lines("in DM's event thread")) << "a stalled write is no failure of the thread";
}

// Once the master DSP's port is off, a change that reaches it fails alone: the requests that came
// in the same frame after it are served at once, not when the client writes again.
TEST_F(DM_MixcoreOnCards, ARequestThatFailsOnTheMasterDSPLeavesTheRestOfItsFrameServed)
{
    auto mixcore = StartOnCards("reset");
    ASSERT_TRUE(ReadUntil(*mixcore, kStageOpened));
    IPC_SharedMemory block(cDataModelDataName);
    const void* consoleImage = DM_OpenConsoleImage(block);
    ASSERT_NE(nullptr, consoleImage);
    DM_SharedConsole console(consoleImage);
    RequestingClient gui(console);
    ASSERT_TRUE(gui.Connect());
    const DM_Control& fader = console.mStrips.mMicLineStrips[0].mFader;

    ASSERT_EQ(0, Kt::DSPSimTool({"inject", "--node", "0", "stall", "on"}));
    ASSERT_TRUE(
        ReadUntil(*mixcore, "Meter thread caught a host port exception 'GotTimeout' on node 0."));
    for (const int32_t level : {-250, -260})
        EXPECT_TRUE(
            gui.SendAndWait({Kt::Hex(DM_ClientRequest::Set(fader.GetPropertyID(), level))}, true))
            << level;
    EXPECT_EQ(0, gui.Close());
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    ReadToEnd(*mixcore);
    EXPECT_EQ(0, mixcore->Wait());
}

// A stall of the master DSP turns its host port off; once the DSP takes its FIFO again the port is
// handed over anew and is on again: the change made meanwhile reaches the DSP (its images are
// written from their copies), later changes reach it at once, and the heartbeat goes on.
TEST_F(DM_MixcoreOnCards, TheMasterDSPsHostPortIsBackOnceTheDSPAnswersAgain)
{
    auto mixcore = StartOnCards("reset");
    ASSERT_TRUE(ReadUntil(*mixcore, kStageOpened));
    IPC_SharedMemory block(cDataModelDataName);
    const void* consoleImage = DM_OpenConsoleImage(block);
    ASSERT_NE(nullptr, consoleImage);
    DM_SharedConsole console(consoleImage);
    RequestingClient gui(console);
    ASSERT_TRUE(gui.Connect());
    Plt_DSPSimBlock cards;
    ASSERT_EQ(Plt_DSPSimBlock::eOpen_Ok, cards.Open());
    const DM_Control& fader = console.mStrips.mMicLineStrips[0].mFader;
    constexpr uint32_t kFaderBit = 552; // channel 1's fader in the master image
    const auto setFader = [&](int32_t inLevel)
    {
        return gui.SendAndWait({Kt::Hex(DM_ClientRequest::Set(fader.GetPropertyID(), inLevel))});
    };
    ASSERT_TRUE(setFader(-250));
    const uint32_t at250 = FieldOnCards(cards, 0, kFaderBit, 24);
    ASSERT_TRUE(setFader(-120));
    const uint32_t at120 = FieldOnCards(cards, 0, kFaderBit, 24);
    ASSERT_NE(at250, at120);

    ASSERT_EQ(0, Kt::DSPSimTool({"inject", "--node", "0", "stall", "on"}));
    ASSERT_TRUE(
        ReadUntil(*mixcore, "Meter thread caught a host port exception 'GotTimeout' on node 0."));
    ASSERT_TRUE(setFader(-250));
    EXPECT_EQ(at120, FieldOnCards(cards, 0, kFaderBit, 24)) << "the port is off";
    // A try while the DSP still stalls leaves the port off. The event thread's first try can come
    // before the Meter thread has reported the failure that turned the port off.
    ASSERT_TRUE(HasReadOrReadsUntil(*mixcore,
                                    "The host port of node 0 is off and its DSP does not answer"));
    ASSERT_EQ(0, Kt::DSPSimTool({"inject", "--node", "0", "stall", "off"}));
    ASSERT_TRUE(ReadUntil(*mixcore, "The host port of node 0 answers again"));
    EXPECT_EQ(at250, FieldOnCards(cards, 0, kFaderBit, 24));
    ASSERT_TRUE(setFader(-120));
    EXPECT_EQ(at120, FieldOnCards(cards, 0, kFaderBit, 24));
    // The Meter thread, which the failure ended, runs again.
    IPC_Event guiMeters(cMeterDataForGUIEventName, false, false);
    ASSERT_TRUE(guiMeters.ResetEvent());
    EXPECT_TRUE(guiMeters.WaitForEvent(kLineBound));

    EXPECT_EQ(0, gui.Close());
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    ReadToEnd(*mixcore);
    EXPECT_EQ(0, mixcore->Wait());
}

// A start-up script sets channel 1's fader by its name in dB: the stored value the scaling gives
// reaches the master DSP's image field, the same field a client's request of that value writes.
TEST_F(DM_MixcoreOnCards, AScriptsFaderReachesItsDSPImageFieldAsAClientsRequestDoes)
{
    // Held at the start, the P key leaves the script paused until the client is there.
    setenv("KESTRO_KEYS_HELD", "p", 1);
    KtMixcore::WriteScript("AutoRun.txt", "SetStripControl \"ch\" 1 \"Fader\" -10.5\n");
    auto mixcore = StartOnCards("reset");
    unsetenv("KESTRO_KEYS_HELD");
    ASSERT_TRUE(ReadUntil(*mixcore, kStageOpened));
    IPC_SharedMemory block(cDataModelDataName);
    const void* consoleImage = DM_OpenConsoleImage(block);
    ASSERT_NE(nullptr, consoleImage);
    DM_SharedConsole console(consoleImage);
    ASSERT_EQ(console.CheckCompatibility(block.GetUserDataSize()), nullptr);
    RequestingClient gui(console);
    ASSERT_TRUE(gui.Connect());
    const DM_Control& fader = console.mStrips.mMicLineStrips[0].mFader;
    ASSERT_NE(console.GetImageValue(fader), -105);
    Plt_DSPSimBlock cards;
    ASSERT_EQ(Plt_DSPSimBlock::eOpen_Ok, cards.Open());
    constexpr uint32_t kFaderBit = 552; // channel 1's fader in the master image
    const uint32_t before = FieldOnCards(cards, 0, kFaderBit, 24);
    ASSERT_TRUE(gui.SendAndWait({Kt::Hex(DM_ClientRequest::Set(
        console.mCommanders[0].GetPropertyID(), DM_Command{9, 9, {0, 0, 0}}))}));
    ASSERT_TRUE(Kt::WaitUntil([&] { return console.GetImageValue(fader) == -105; }, kLineBound));
    // The engine writes the DSP after the console has the value: the field is read once it moved.
    ASSERT_TRUE(
        Kt::WaitUntil([&] { return FieldOnCards(cards, 0, kFaderBit, 24) != before; }, kLineBound));
    const uint32_t byScript = FieldOnCards(cards, 0, kFaderBit, 24);
    ASSERT_TRUE(gui.SendAndWait({Kt::Hex(DM_ClientRequest::Set(fader.GetPropertyID(), -250))}));
    EXPECT_NE(byScript, FieldOnCards(cards, 0, kFaderBit, 24));
    ASSERT_TRUE(gui.SendAndWait({Kt::Hex(DM_ClientRequest::Set(fader.GetPropertyID(), -105))}));
    EXPECT_EQ(byScript, FieldOnCards(cards, 0, kFaderBit, 24));

    EXPECT_EQ(0, gui.Close());
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    ReadToEnd(*mixcore);
    EXPECT_EQ(0, mixcore->Wait());
}

// A meter value the master DSP writes reaches the channel's meter record in the console block
// within two meter passes (the second pass starts after the first one that ended after the
// value), and each pass sets both meter events.
TEST_F(DM_MixcoreOnCards, AMeterValueOfTheMasterDSPReachesItsRecordWithinTwoPasses)
{
    auto mixcore = StartOnCards("reset");
    ASSERT_TRUE(ReadUntil(*mixcore, kFirstTickDone));
    IPC_SharedMemory block(cDataModelDataName);
    const void* consoleImage = DM_OpenConsoleImage(block);
    ASSERT_NE(nullptr, consoleImage);
    DM_SharedConsole console(consoleImage);
    IPC_Event guiMeters(cMeterDataForGUIEventName, false, false);
    IPC_Event surfaceMeters(cMeterDataForCSEventName, false, false);
    Plt_DSPSimBlock cards;
    ASSERT_EQ(Plt_DSPSimBlock::eOpen_Ok, cards.Open());
    const DM_MeterReading& meter =
        console.InImage(console.mStrips.mMicLineStrips[0].mSignalMeters[0]);
    ASSERT_TRUE(guiMeters.WaitForEvent(kLineBound));
    ASSERT_TRUE(guiMeters.WaitForEvent(kLineBound));
    EXPECT_EQ(-92 * 65536, meter.mLevel) << "nothing plays";

    const int32_t input = ChannelOnePhysicalIndex(cards);
    ASSERT_GE(input, 0);
    ASSERT_EQ(0, Kt::DSPSimTool({"inject", "--node", "0", "meter", "--word",
                                 std::to_string(334368 / 24 + input), "--level", "-12", "--peak",
                                 "-6", "--clip"}));
    ASSERT_TRUE(guiMeters.ResetEvent());
    ASSERT_TRUE(surfaceMeters.ResetEvent());
    ASSERT_TRUE(guiMeters.WaitForEvent(kLineBound));
    ASSERT_TRUE(guiMeters.WaitForEvent(kLineBound));
    EXPECT_EQ(-12 * 65536, meter.mLevel);
    EXPECT_EQ(-6 * 65536, meter.mPeak);
    EXPECT_EQ(1, meter.mIsOver);
    EXPECT_TRUE(surfaceMeters.WaitForEvent(0));
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    EXPECT_EQ(0, mixcore->Wait());
}

// The surface's outgoing images in the ring buffer reach the master DSP's second image, one 16-bit
// value per word, at each section's place, once their sections are marked: the front-of-house
// sections 0 and 2 and the three stage sections (section 0 at its long length, which byte 6 of
// the stage image asks for). The front-of-house meters stay where they are while meter sending is
// off.
TEST_F(DM_MixcoreOnCards, TheSurfacesOutgoingImagesReachTheMasterDSPsSecondImage)
{
    auto mixcore = StartOnCards("reset");
    ASSERT_TRUE(ReadUntil(*mixcore, kFirstTickDone));
    IPC_SharedMemory ring(cRingBufferBlockName);
    ASSERT_TRUE(ring.Open());
    auto* bytes = static_cast<uint8_t*>(ring.GetUserDataPtr());
    const auto put = [&](uint32_t inOffset, uint16_t inValue)
    {
        bytes[inOffset] = static_cast<uint8_t>(inValue);
        bytes[inOffset + 1] = static_cast<uint8_t>(inValue >> 8);
    };
    struct Landing
    {
        uint32_t mRing; // byte offset in the ring buffer
        uint32_t mWord; // word of the master DSP's second image
        uint16_t mValue;
    };
    const uint32_t foh = DM_RingBuffer::kOutgoing[eCanGroup_FOH];
    const uint32_t stage = DM_RingBuffer::kOutgoing[eCanGroup_Stage];
    const Landing landings[] = {
        {foh + 0, 0, 0x1234},        {foh + 1050, 525, 0x0F0F},   // section 0, first and last
        {foh + 1414, 707, 0xBEEF},   {foh + 2946, 1473, 0x7A5A},  // section 2
        {stage + 6, 1477, 0x4000},   {stage + 70, 1509, 0x2468},  // section 0, 36 words
        {stage + 72, 1510, 0x1357},  {stage + 102, 1525, 0x0ACE}, // section 1
        {stage + 104, 1526, 0x00FF}, {stage + 550, 1749, 0xFFFF}, // section 2
    };
    for (const Landing& landing : landings)
        put(landing.mRing, landing.mValue);
    put(foh + 1052, 0x5555); // the first meter
    for (int32_t group : {eCanGroup_FOH, eCanGroup_Stage})
        for (int32_t section : {0, 1, 2})
            std::memset(bytes + DM_RingBuffer::DeadlineOffset(group, section), 0, 8);
    ASSERT_TRUE(IPC_Event::GrabAndSet("Kestro Outgoing Binary Image Ready", true));

    Plt_DSPSimBlock cards;
    ASSERT_EQ(Plt_DSPSimBlock::eOpen_Ok, cards.Open());
    const auto word = [&](uint32_t inWord)
    {
        Plt_DSPSimBlock::Lock lock(cards);
        return cards.DSP(0).mImage[1][inWord];
    };
    for (const Landing& landing : landings)
        EXPECT_TRUE(
            Kt::WaitUntil([&] { return word(landing.mWord) == landing.mValue; }, kLineBound))
            << "word " << landing.mWord << ": " << std::hex << word(landing.mWord);
    EXPECT_EQ(0u, word(526)) << "the meters are not sent";
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    EXPECT_EQ(0, mixcore->Wait());
}

// Frames that the master DSP sends on a stream's receive tag reach the stream's next ring slot:
// a front-of-house 30 Hz frame of 410 values in seven packets, a 70 Hz frame and a stage frame,
// each moving its producer count on, marking its slot and setting the decode event.
TEST_F(DM_MixcoreOnCards, SurfaceFramesFromTheMasterDSPFillTheirRingSlots)
{
    auto mixcore = StartOnCards("reset");
    ASSERT_TRUE(ReadUntil(*mixcore, kFirstTickDone));
    IPC_SharedMemory ring(cRingBufferBlockName);
    ASSERT_TRUE(ring.Open(true));
    const auto* bytes = static_cast<const uint8_t*>(ring.GetUserDataPtr());
    const auto word = [&](uint32_t inOffset)
    {
        uint32_t value = 0;
        std::memcpy(&value, bytes + inOffset, 4);
        return value;
    };
    IPC_Event decoded("Kestro Decode Ring Buffer Event", false, false);
    struct Stream
    {
        int32_t mGroup, mRate;
        uint32_t mTag;
    };
    for (const Stream& stream :
         {Stream{eCanGroup_FOH, eScanRate_30Hz, 13}, Stream{eCanGroup_FOH, eScanRate_70Hz, 14},
          Stream{eCanGroup_Stage, eScanRate_30Hz, 12}})
    {
        const int32_t index = DM_RingBuffer::StreamIndex(stream.mGroup, stream.mRate);
        const uint32_t values = DM_RingBuffer::FrameSize(stream.mGroup, stream.mRate) / 2;
        std::vector<std::string> inject = {
            "inject", "--node", "0", "frame", "--tag", std::to_string(stream.mTag), "--id", "9"};
        for (uint32_t i = 0; i < values; ++i)
            inject.push_back(std::to_string(0x1000 * index + i));
        ASSERT_EQ(0, Kt::DSPSimTool(inject)) << index;
        ASSERT_TRUE(decoded.WaitForEvent(kLineBound)) << index;
        EXPECT_EQ(1u, word(DM_RingBuffer::kProducerCounters + 4 * index)) << index;
        EXPECT_EQ(0u, word(DM_RingBuffer::kFirstSlotStatus + 32 * index)) << index;
        EXPECT_EQ(UINT32_MAX, word(DM_RingBuffer::kSecondSlotStatus + 32 * index)) << index;
        const uint8_t* frame = bytes + DM_RingBuffer::FrameOffset(stream.mGroup, stream.mRate, 0);
        for (uint32_t i = 0; i < values; ++i)
            ASSERT_EQ(0x1000 * index + i, frame[2 * i] | uint32_t(frame[2 * i + 1]) << 8)
                << index << " " << i;
    }
    EXPECT_EQ(1, Count("CAN2Host thread for FOH @ 70 Hz started."));
    EXPECT_EQ(0, Count("CAN2Host thread for Stage Expansion @ 30 Hz started.")) << "no stage 2";
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    ReadToEnd(*mixcore);
    EXPECT_EQ(0, mixcore->Wait());
    EXPECT_EQ(1, Count("Exiting Host2CAN thread."));
}

// A stream whose eight slots are all unread waits: the ninth frame lands only once the reader
// has moved the consumer count on, in the slot it freed.
TEST_F(DM_MixcoreOnCards, AFullStreamWaitsForTheReader)
{
    auto mixcore = StartOnCards("reset");
    ASSERT_TRUE(ReadUntil(*mixcore, kFirstTickDone));
    IPC_SharedMemory ring(cRingBufferBlockName);
    ASSERT_TRUE(ring.Open());
    auto* bytes = static_cast<uint8_t*>(ring.GetUserDataPtr());
    const int32_t index = DM_RingBuffer::StreamIndex(eCanGroup_FOH, eScanRate_70Hz);
    const auto counter = [&](uint32_t inCounters)
    {
        return std::atomic_ref<uint32_t>(
                   *reinterpret_cast<uint32_t*>(bytes + inCounters + 4 * index))
            .load();
    };
    for (uint32_t frame = 1; frame <= 9; ++frame)
    {
        std::vector<std::string> inject = {"inject", "--node", "0",    "frame",
                                           "--tag",  "14",     "--id", std::to_string(frame)};
        for (uint32_t i = 0; i < 16; ++i)
            inject.push_back(std::to_string(100 * frame + i));
        ASSERT_EQ(0, Kt::DSPSimTool(inject)) << frame;
    }
    ASSERT_TRUE(ReadUntil(*mixcore, "No room in ring buffer for FOH @ 70 Hz 1 time(s)..."));
    EXPECT_EQ(8u, counter(DM_RingBuffer::kProducerCounters));
    const uint8_t* slot0 = bytes + DM_RingBuffer::FrameOffset(eCanGroup_FOH, eScanRate_70Hz, 0);
    EXPECT_EQ(100, slot0[0]);

    std::atomic_ref<uint32_t>(
        *reinterpret_cast<uint32_t*>(bytes + DM_RingBuffer::kConsumerCounters + 4 * index))
        .store(1);
    EXPECT_TRUE(
        Kt::WaitUntil([&] { return counter(DM_RingBuffer::kProducerCounters) == 9; }, kLineBound));
    EXPECT_EQ(900, slot0[0] | slot0[1] << 8);
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    EXPECT_EQ(0, mixcore->Wait());
}

// With stage 2 the stage expansion group runs on the slave DSP (node 1 of the largest system): a
// frame the slave sends on the stage tag fills the group's ring slot, and the group's outgoing
// image reaches the slave DSP's second image.
TEST_F(DM_MixcoreOnCards, WithStage2TheStageExpansionGroupRunsOnTheSlaveDSP)
{
    // The first start writes the default configuration of the cards; the second asks for more.
    ASSERT_EQ(0, Kt::DSPSimTool({"init", "foh-five-card"}));
    auto first = StartOnCards("reset");
    ASSERT_TRUE(ReadUntil(*first, kFirstTickDone));
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    ReadToEnd(*first);
    ASSERT_EQ(0, first->Wait());
    mLines.clear();
    ASSERT_TRUE(Cmn_Preferences::Registry.Write("Config Channel Count", int32_t(96)));
    ASSERT_TRUE(Cmn_Preferences::Registry.Write("Config Enable Stage2", int32_t(1)));
    auto mixcore = StartOnCards("reset");
    ASSERT_TRUE(ReadUntil(*mixcore, "Stage 2: Stage 2 enabled"));
    ASSERT_TRUE(ReadUntil(*mixcore, kFirstTickDone));
    EXPECT_EQ(1, Count("CAN2Host thread for Stage Expansion @ 30 Hz started."));
    IPC_SharedMemory ring(cRingBufferBlockName);
    ASSERT_TRUE(ring.Open());
    auto* bytes = static_cast<uint8_t*>(ring.GetUserDataPtr());
    Plt_DSPSimBlock cards;
    ASSERT_EQ(Plt_DSPSimBlock::eOpen_Ok, cards.Open());

    const uint32_t outgoing = DM_RingBuffer::kOutgoing[eCanGroup_StageExpansion];
    bytes[outgoing + 72] = 0x5A;
    bytes[outgoing + 73] = 0x3C;
    std::memset(bytes + DM_RingBuffer::DeadlineOffset(eCanGroup_StageExpansion, 1), 0, 8);
    ASSERT_TRUE(IPC_Event::GrabAndSet("Kestro Outgoing Binary Image Ready", true));
    EXPECT_TRUE(Kt::WaitUntil(
        [&]
        {
            Plt_DSPSimBlock::Lock lock(cards);
            return cards.DSP(1).mImage[1][36240 / 24] == 0x3C5A;
        },
        kLineBound));

    IPC_Event decoded("Kestro Decode Ring Buffer Event", false, false);
    std::vector<std::string> inject = {"inject", "--node", "1",    "frame",
                                       "--tag",  "12",     "--id", "2"};
    for (uint32_t i = 0; i < DM_RingBuffer::kStageSlotSize / 2; ++i)
        inject.push_back(std::to_string(7 * i));
    ASSERT_EQ(0, Kt::DSPSimTool(inject));
    ASSERT_TRUE(decoded.WaitForEvent(kLineBound));
    const int32_t index = DM_RingBuffer::StreamIndex(eCanGroup_StageExpansion, eScanRate_30Hz);
    uint32_t produced = 0;
    std::memcpy(&produced, bytes + DM_RingBuffer::kProducerCounters + 4 * index, 4);
    EXPECT_EQ(1u, produced);
    const uint8_t* frame = bytes + DM_RingBuffer::kIncoming[eCanGroup_StageExpansion];
    EXPECT_EQ(7u * 115, frame[230] | uint32_t(frame[231]) << 8);
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    EXPECT_EQ(0, mixcore->Wait());
}

// A running rack is every client's to see: with the host beside the program (the tests' stand-in
// under the host's name), the GUI's connection switches the rack on, and another client, told of
// each change of the rack state, reads it as the host is being started and as Ready once the host
// has declared its types and the rack has rebuilt its slots.
TEST_F(DM_MixcoreOnCardsWithClient, TheRackStateReachesReadyForAnotherClientOnceTheHostDeclared)
{
    namespace fs = std::filesystem;
    fs::create_symlink(Kt::BinFolder() + "/kt_standin_host",
                       fs::path(mProgram).parent_path() / "Palisk");
    mMixcore = StartOnCards("reset");
    ASSERT_TRUE(ReadUntil(*mMixcore, kStageOpened));
    OpenConsoleCopy();
    // The other client is connected before the GUI, so that it hears every change.
    Kt::Child surface("kt_dm_client", {"CS"});
    std::string line;
    ASSERT_TRUE(surface.ReadLine(line, kLineBound));
    ASSERT_EQ("ready", line);
    EXPECT_EQ(eFX_RackState_Off, mConsole->mRackState.GetValue());

    mGUI = std::make_unique<RequestingClient>(*mConsole);
    ASSERT_TRUE(mGUI->Connect());
    const std::string id = std::to_string(mConsole->mRackState.GetPropertyID());
    std::vector<int32_t> seen;
    // The client is told of other changes too (meters among them): the wait has a bound of its own.
    const uint64_t giveUp = Cmn_Time::GetInMilliseconds() + kLineBound;
    while ((seen.empty() || seen.back() != eFX_RackState_Ready) &&
           Cmn_Time::GetInMilliseconds() < giveUp && surface.ReadLine(line, kLineBound))
        if (line == "plain " + id || line.rfind("value " + id + " ", 0) == 0)
            seen.push_back(mConsole->mRackState.GetValue());
    // A notification only says the value changed: the copy may read a later state than the one
    // that caused it, and a quick host leaves no time to see it constructing.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(eFX_RackState_Ready, seen.back());
    EXPECT_THAT(seen, Each(AnyOf(eFX_RackState_PaliskConstructing, eFX_RackState_Ready)));
    EXPECT_TRUE(DM_PlugInRacksOn(*mConsole).GetValue());
    ASSERT_TRUE(ReadUntil(
        *mMixcore, "Plugin Host has completed building the list of available plugin types!"));

    surface.CloseInput();
    EXPECT_EQ(0, surface.Wait());
    Quit();
}

// The surface's fader banks on the cards: a client's input strip layout (a blank fader, then every
// channel in use) reaches the master DSP's first bank table from the main unit's first fader on,
// and a change of the banks-linked flag reaches its entry.
TEST_F(DM_MixcoreOnCardsWithClient, TheFaderBanksReachTheMasterDSPAndFollowTheBanksLinkedFlag)
{
    StartWithClient();
    const auto usage =
        std::find_if(mLines.begin(), mLines.end(),
                     [](const std::string& inLine) { return inLine.rfind("DSP usage: ", 0) == 0; });
    ASSERT_NE(mLines.end(), usage);
    const auto channels = int32_t(8 * std::count(usage->begin(), usage->end(), 'C'));

    DM_InputStripLayout layout;
    for (int32_t i = 0; i < channels; ++i)
        layout.mStrips[i + 1] = DM_StripType(eStripType_Input_MicLine, i);
    layout.SetLastUsedIndex(channels);
    ASSERT_TRUE(Set(mConsole->mInputStripLayout, layout));
    const auto entry = [&](uint32_t inFader)
    {
        return FieldOnCards(mCards, 0, 345216 + 24 * inFader, 24);
    };
    EXPECT_TRUE(Kt::WaitUntil([&] { return entry(1) == layout.mStrips[1].mValue; }, kLineBound))
        << entry(1);
    EXPECT_EQ(112u, entry(0)) << "the blank fader";
    EXPECT_EQ(layout.mStrips[2].mValue, entry(2));
    for (const bool linked : {false, true})
    {
        ASSERT_TRUE(Set(DM_FaderBanksAreLinked(*mConsole), linked));
        EXPECT_EQ(linked ? 1u : 0u, FieldOnCards(mCards, 0, 345048, 24));
    }
    Quit();
}

// A script names a control as a user presses it: a JavaScript script sets channel 1's mute by its
// word, a client sees the property change once, and the mute reaches its bit in the master DSP; a
// second script toggles the channel's bank safe through the server console.
TEST_F(DM_MixcoreOnCardsWithClient, AScriptsStripReachesTheClientTheDSPAndTheServerConsole)
{
    StartWithClient();
    ASSERT_EQ(nullptr, mConsole->CheckCompatibility(mBlock.GetUserDataSize()));
    KtMixcore::WriteScript("KtMute.js", "new Strip('channel', 1).SetControlValue('Mute', true);\n");
    const DM_MicLineInputStrip& channel = mConsole->mStrips.mMicLineStrips[0];
    ASSERT_FALSE(channel.mIsMuted.GetValue());
    ASSERT_TRUE(RunScript("KtMute.js"));
    ASSERT_TRUE(Kt::WaitUntil(
        [&]
        {
            return channel.mIsMuted.GetValue() &&
                   mConsole->mScriptEngineState.GetValue() == eSE_State_Loaded;
        },
        kLineBound));
    // Everything the data model told the client before the marker's echo has been read.
    ASSERT_TRUE(mGUI->SendAndWait({}));
    EXPECT_EQ(1, mGUI->CountNotifications(channel.mIsMuted.GetPropertyID()));
    EXPECT_EQ(1u, FieldOnCards(mCards, 0, 480 + 5, 1));

    // The server console's own operations are the script's too: a toggle of the bank safe.
    KtMixcore::WriteScript("KtBankSafe.js", "var s = new Strip('channel', 1);\n"
                                            "Trace(s.IsBankSafed()); s.ToggleBankSafe();\n"
                                            "Trace(s.IsBankSafed());\n");
    ASSERT_TRUE(RunScript("KtBankSafe.js"));
    EXPECT_TRUE(Kt::WaitUntil([&] { return ScriptLog() == "false\ntrue\n"; }, kLineBound))
        << ScriptLog();
    Quit();
}

// A script creates two snapshots and recalls the second through the data model's own snapshot
// operations; the client is told of the recall and reads the last-recalled number in its image.
TEST_F(DM_MixcoreOnCardsWithClient, AScriptsSnapshotRecallReachesTheClient)
{
    StartWithClient();
    ASSERT_EQ(nullptr, mConsole->CheckCompatibility(mBlock.GetUserDataSize()));
    KtMixcore::WriteScript("KtRecall.js",
                           "var l = new SnapshotList();\n"
                           "l.CreateSnapshot(); l.CreateSnapshot();\n"
                           "l.RecallSnapshot(2);\n"
                           "Trace([l.GetNumSnapshots(), l.GetLastRecalledSnapshot()]);\n");
    ASSERT_TRUE(RunScript("KtRecall.js"));
    EXPECT_TRUE(Kt::WaitUntil([&] { return ScriptLog() == "2,2\n"; }, kLineBound)) << ScriptLog();
    // Everything the data model told the client before the marker's echo has been read.
    ASSERT_TRUE(mGUI->SendAndWait({}));
    EXPECT_LE(1, mGUI->CountNotifications(mConsole->mLastRecalledSnapshotNumber.GetPropertyID()));
    EXPECT_EQ(2, mConsole->mLastRecalledSnapshotNumber.GetValue());
    EXPECT_EQ(2, mConsole->GetNumberSnapshots());
    Quit();
}

// A command script patches stage input 5 to channel 1: the program's patch bay knows the stage
// rack's 48 inputs, the client reads the patch in its copy, and the channel's input selector on
// the master DSP holds the stage input's source code.
TEST_F(DM_MixcoreOnCardsWithClient, AScriptsStagePatchReachesTheClientAndTheMasterDSP)
{
    StartWithClient();
    ASSERT_EQ(nullptr, mConsole->CheckCompatibility(mBlock.GetUserDataSize()));
    KtMixcore::WriteScript("KtPatch.txt", "PatchInput \"Stage1\" 5 \"channel\" 1 \"l\" 1\n");
    // Channel 1's left input selector: 12 bits at bit 24 of its block in the master's image.
    constexpr uint32_t kSelectorBit = 480 + 24;
    const DM_Property<DM_PatchBayIO>& input =
        mConsole->mStrips.mMicLineStrips[0].mInput[eSide_Left];
    ASSERT_TRUE(RunScript("KtPatch.txt"));
    EXPECT_TRUE(Kt::WaitUntil([&] { return input.GetValue().GetRaw() == 0x904; }, kLineBound))
        << std::hex << input.GetValue().GetRaw();
    ASSERT_TRUE(mGUI->SendAndWait({}));
    EXPECT_EQ(5u, FieldOnCards(mCards, 0, kSelectorBit, 12));
    const std::string word = Kt::DSPSimDump(
        {"--node", "0", "--space", "0", "--word", std::to_string(kSelectorBit / 24)});
    const size_t equals = word.find("= 0x");
    ASSERT_NE(std::string::npos, equals) << word;
    EXPECT_EQ(5u, std::stoul(word.substr(equals + 4), nullptr, 16) & 0xFFF) << word;
    EXPECT_EQ("", ScriptLog());
    Quit();
}

// A script's event fires on the console's own watch: the script adds an event whose trigger is
// channel 1's fader above -10 dB and whose action mutes channel 2; when a client then moves the
// fader up, the data model performs the action and the client sees channel 2 muted.
TEST_F(DM_MixcoreOnCardsWithClient, AScriptsFaderEventMutesAChannelWhenAClientMovesTheFader)
{
    StartWithClient();
    ASSERT_EQ(nullptr, mConsole->CheckCompatibility(mBlock.GetUserDataSize()));
    KtMixcore::WriteScript(
        "KtEvent.js",
        "var e = new EventList().CreateEvent(); e.SetName('fader mutes');\n"
        "e.SetTrigger(1, new EventTrigger('faderabove', new Strip('channel', 1), -10));\n"
        "e.SetAction(1, new EventAction('mutechannel', new Strip('channel', 2), 'on', "
        "'latch'));\n"
        "Trace([e.GetTrigger(1).GetType(), e.GetAction(1).GetStrip().GetNumber()]);\n");
    const DM_Control& fader = mConsole->mStrips.mMicLineStrips[0].mFader;
    const DM_MicLineInputStrip& muted = mConsole->mStrips.mMicLineStrips[1];
    ASSERT_TRUE(
        mGUI->SendAndWait({Kt::Hex(DM_ClientRequest::Set(fader.GetPropertyID(), int32_t{-300}))}));
    ASSERT_FALSE(mConsole->GetImageValue(muted.mIsMuted));
    ASSERT_TRUE(RunScript("KtEvent.js"));
    ASSERT_TRUE(Kt::WaitUntil([&] { return ScriptLog() == "faderabove,2\n"; }, kLineBound))
        << ScriptLog();
    const int32_t event = mConsole->GetNumberEvents();
    EXPECT_STREQ("fader mutes", mConsole->GetEvent(event)->GetName().c_str());
    EXPECT_FALSE(mConsole->GetImageValue(muted.mIsMuted));

    ASSERT_TRUE(
        mGUI->SendAndWait({Kt::Hex(DM_ClientRequest::Set(fader.GetPropertyID(), int32_t{0}))}));
    EXPECT_TRUE(Kt::WaitUntil([&] { return mConsole->GetImageValue(muted.mIsMuted); }, kLineBound));
    Quit();
}

// A show loaded while a script runs builds every event anew: the script's Event object made
// before the load reads the defaults afterwards and changes nothing. The script signals that its
// object is made by moving channel 3's fader; the client then loads the show it saved before.
TEST_F(DM_MixcoreOnCardsWithClient, AfterAShowLoadAScriptsOldEventObjectReadsTheDefaults)
{
    StartWithClient();
    ASSERT_EQ(nullptr, mConsole->CheckCompatibility(mBlock.GetUserDataSize()));
    const std::string show = Kt::HomeFolder() + "/Events.kro";
    const auto fileCommand = [&](int32_t inCommand)
    {
        DM_StoreCommand command;
        command.mCommand = inCommand;
        std::snprintf(command.mText, sizeof command.mText, "%s", show.c_str());
        return Kt::Hex(DM_ClientRequest::Set(mConsole->mStoreCommand.GetPropertyID(), command));
    };
    ASSERT_TRUE(mGUI->SendAndWait({fileCommand(0)}));
    KtMixcore::WriteScript(
        "KtLoad.js",
        "var l = new EventList(), old = l.GetEvent(1);\n"
        "old.SetLogicalOperator('and'); old.SetName('marked');\n"
        "Trace([old.GetLogicalOperator(), old.GetName()]);\n"
        "new Strip('channel', 3).SetControlValue('gain', -50);\n"
        "for (var turns = 0; l.GetEvent(1).GetName() == 'marked' && turns < 3000; ++turns)\n"
        "  Wait(20);\n"
        "old.SetName('changed');\n"
        "Trace([old.GetSelected(), old.GetEnabled(), old.GetLogicalOperator(), old.GetState(),\n"
        "       old.GetName() + '|', l.GetEvent(1).GetName() != 'changed']);\n");
    ASSERT_TRUE(RunScript("KtLoad.js"));
    const DM_Control& signal = mConsole->mStrips.mMicLineStrips[2].mFader;
    ASSERT_TRUE(Kt::WaitUntil([&] { return mConsole->GetImageValue(signal) == -50; }, kLineBound));
    ASSERT_TRUE(mGUI->SendAndWait({fileCommand(2)}));
    EXPECT_TRUE(Kt::WaitUntil(
        [&] { return ScriptLog() == "and,marked\nfalse,false,or,ready,|,true\n"; }, kLineBound))
        << ScriptLog();
    Quit();
}

// A script resets the master section and waits for it: the control surface's client is sent the
// reset, the script waits on until that client reports the module ready, then goes on.
TEST_F(DM_MixcoreOnCardsWithClient, AScriptsWaitForModuleReturnsOnceTheSurfaceReportsTheModule)
{
    StartWithClient();
    ASSERT_EQ(nullptr, mConsole->CheckCompatibility(mBlock.GetUserDataSize()));
    RequestingClient surface(*mConsole, "CS", kClientMask_ControlSurface);
    ASSERT_TRUE(surface.Connect());
    KtMixcore::WriteScript("KtModule.js", "var c = new Console(); c.CSReset(1, 1);\n"
                                          "c.WaitForModule('Master'); Trace('master ready');\n");
    ASSERT_TRUE(RunScript("KtModule.js"));
    const uint32_t control = DM_DeviceRequest(*mConsole, 0, 1).GetPropertyID();
    ASSERT_TRUE(surface.WaitForLine("text " + std::to_string(control) + " '1'"));
    // Another module's report leaves the script waiting.
    SModuleStateInformation ready;
    const uint32_t words[2] = {2, 0x3FFF};
    std::memcpy(static_cast<void*>(&ready), words, sizeof words);
    ASSERT_TRUE(surface.SendAndWait(
        {Kt::Hex(DM_ClientRequest::Set(DM_DeviceStatus(*mConsole, 0, 2).GetPropertyID(), ready))}));
    ASSERT_TRUE(mGUI->SendAndWait({}));
    EXPECT_EQ("", ScriptLog());
    EXPECT_EQ(eSE_State_Running, mConsole->mScriptEngineState.GetValue());
    ASSERT_TRUE(surface.SendAndWait(
        {Kt::Hex(DM_ClientRequest::Set(DM_DeviceStatus(*mConsole, 0, 1).GetPropertyID(), ready))}));
    EXPECT_TRUE(Kt::WaitUntil([&] { return ScriptLog() == "master ready\n"; }, kLineBound))
        << ScriptLog();
    EXPECT_EQ(0, surface.Close());
    Quit();
}

// A script saves the console as a show of the Shows folder, changes a channel, and loads the show
// back: a client sees the saved values again, and the show is on disk where the script named it.
TEST_F(DM_MixcoreOnCardsWithClient, AScriptSavesAShowAndLoadsItBack)
{
    // The data model's folders, as the data model finds them in the test's home.
    gLSFolderFinder.Init();
    Cmn_String shows;
    ASSERT_TRUE(gLSFolderFinder.FindFolder(shows, eLS_Folder_Shows, true));
    std::filesystem::create_directories(std::string(shows.c_str()) + "Kt");
    StartWithClient();
    ASSERT_EQ(nullptr, mConsole->CheckCompatibility(mBlock.GetUserDataSize()));
    KtMixcore::WriteScript("KtShow.js",
                           "var c = new Console(), s = new Strip('channel', 4);\n"
                           "s.SetControlValue('mute', true); s.SetControlValue('gain', -120);\n"
                           "c.SaveShowFile('Kt', 'Round');\n"
                           "s.SetControlValue('mute', false); s.SetControlValue('gain', 0);\n"
                           "Trace([s.GetControlValue('mute'), s.GetControlValue('gain')]);\n"
                           "c.LoadShowFile('Kt', 'Round');\n"
                           "Trace([s.GetControlValue('mute'), s.GetControlValue('gain')]);\n"
                           "c.LoadShowFile('Kt', 'Missing');\n");
    const DM_MicLineInputStrip& channel = mConsole->mStrips.mMicLineStrips[3];
    ASSERT_TRUE(RunScript("KtShow.js"));
    EXPECT_TRUE(Kt::WaitUntil(
        [&] { return ScriptLog() == "false,0\ntrue,-120\nCouldn't find the show Kt\\Missing"; },
        kLineBound))
        << ScriptLog();
    ASSERT_TRUE(mGUI->SendAndWait({}));
    EXPECT_TRUE(mConsole->GetImageValue(channel.mIsMuted));
    EXPECT_EQ(-120, mConsole->GetImageValue(channel.mFader));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(shows.c_str()) + "Kt/Round.kro"));
    Quit();
}

// A script sets two snapshots' time codes at 25 frames a second: 25 hours wrap to 01:00:00:00,
// and 60 frames carry into 00:00:02:10; a client reads both in its copy of the snapshots.
TEST_F(DM_MixcoreOnCardsWithClient, AScriptsSnapshotTimeCodesReadBackAsTheirText)
{
    StartWithClient();
    ASSERT_EQ(nullptr, mConsole->CheckCompatibility(mBlock.GetUserDataSize()));
    KtMixcore::WriteScript("KtTimeCode.js",
                           "new Console().SetMTCFrameRate(25, false);\n"
                           "var l = new SnapshotList(); l.CreateSnapshot(); l.CreateSnapshot();\n"
                           "l.SetSnapshotTimeCode(1, new TimeCode(25, 0, 0, 0));\n"
                           "l.SetSnapshotTimeCode(2, new TimeCode(0, 0, 0, 60));\n"
                           "var t = l.GetSnapshotTimeCode(2);\n"
                           "Trace([t.hours, t.minutes, t.seconds, t.frames]);\n");
    ASSERT_TRUE(RunScript("KtTimeCode.js"));
    EXPECT_TRUE(Kt::WaitUntil([&] { return ScriptLog() == "0,0,2,10\n"; }, kLineBound))
        << ScriptLog();
    ASSERT_TRUE(mGUI->SendAndWait({}));
    ASSERT_EQ(2, mConsole->GetNumberSnapshots());
    EXPECT_STREQ("01:00:00:00", mConsole->GetSnapshotRecord(1)->GetTimeCode().AsString(1).c_str());
    EXPECT_STREQ("00:00:02:10", mConsole->GetSnapshotRecord(2)->GetTimeCode().AsString(1).c_str());
    Quit();
}

// A script exercises a plug-in of the tests' stand-in host (under the host's name): the host is
// sent the lowest and then the highest position of the page's two-step control, and the values
// it reports back are traced.
TEST_F(DM_MixcoreOnCardsWithClient, AnExercisedPlugInIsSentItsControlsExtremePositions)
{
    std::filesystem::create_symlink(Kt::BinFolder() + "/kt_standin_host",
                                    std::filesystem::path(mProgram).parent_path() / "Palisk");
    StartWithClient();
    ASSERT_EQ(nullptr, mConsole->CheckCompatibility(mBlock.GetUserDataSize()));
    KtMixcore::WriteScript("KtExercise.js", "new Rack().WaitForRackState('ready');\n"
                                            "new Console().SetConfigMode(true);\n"
                                            "var s = new RackSlot(2); s.SetEffect(new Effect(1));\n"
                                            "while (s.GetEffectState() != 'ready') Wait(20);\n"
                                            "s.Exercise(); Trace('done');\n");
    ASSERT_TRUE(RunScript("KtExercise.js"));
    const auto hostLog = []
    {
        std::ifstream file(Kt::HomeFolder() + "/standin-host.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    EXPECT_TRUE(
        Kt::WaitUntil([&] { return ScriptLog().find("done\n") != std::string::npos; }, kLineBound))
        << ScriptLog();
    EXPECT_EQ("control 1 set to -2147483648\ncontrol 1 set to 2147483647\n", hostLog());
    EXPECT_EQ("Control 'Freq': lowest\nControl 'Freq': highest\ndone\n", ScriptLog());
    Quit();
}

// The surface asks for the main page of a plug-in of the stand-in host, which holds its answer
// back: a client is told of the effect pages' busy counter at 1 while the request is with the
// host, and at 0 once the page it answered is in place.
TEST_F(DM_MixcoreOnCardsWithClient, TheEffectPagesBusyCounterCoversAPageRequestToTheHost)
{
    std::filesystem::create_symlink(Kt::BinFolder() + "/kt_standin_host",
                                    std::filesystem::path(mProgram).parent_path() / "Palisk");
    IPC_Event hold(KtFX::cHoldMainPageEvent, true, false);
    StartWithClient();
    ASSERT_EQ(nullptr, mConsole->CheckCompatibility(mBlock.GetUserDataSize()));
    KtMixcore::WriteScript("KtPage.js", "new Rack().WaitForRackState('ready');\n"
                                        "new Console().SetConfigMode(true);\n"
                                        "var s = new RackSlot(2); s.SetEffect(new Effect(1));\n"
                                        "while (s.GetEffectState() != 'ready') Wait(20);\n"
                                        "Trace('ready');\n");
    ASSERT_TRUE(RunScript("KtPage.js"));
    ASSERT_TRUE(
        Kt::WaitUntil([&] { return ScriptLog().find("ready") != std::string::npos; }, kLineBound))
        << ScriptLog();
    const DM_Property<int32_t>& busy = DM_EffectPagesBusy(*mConsole);
    const std::string busyLine = "plain " + std::to_string(busy.GetPropertyID());
    DM_MainEffectPage& page = mConsole->mSurfaceMainPage;
    // Slot 2, page 1.
    // The request is handled, and the counter raised, before the client's marker comes back.
    const long before = mGUI->CountNotifications(busy.GetPropertyID());
    ASSERT_TRUE(Set(page.mTargetPage, DM_TargetEffectPage{2u << 16 | 1u << 8}));
    EXPECT_EQ(before + 1, mGUI->CountNotifications(busy.GetPropertyID()));
    EXPECT_EQ(1, mConsole->GetImageValue(busy));
    ASSERT_TRUE(hold.SetEvent());
    ASSERT_TRUE(mGUI->WaitForLine(busyLine));
    EXPECT_EQ(0, mConsole->GetImageValue(busy));
    EXPECT_EQ(mConsole->GetImageValue(page.mTargetPage).mValue, 2u << 16 | 1u << 8 | 1u);
    EXPECT_EQ(std::string(mConsole->GetImageValue(page.GetControl(1)->mInfo).mName), "Freq");
    Quit();
}

// A mono/stereo change on the cards: a client makes channel 1 stereo, and the next tick lays the
// channels out again: channel 1's stereo bit and its two DSP inputs, channel 2 moved one input
// on, both in the master DSP and in the input map of their channel DSP.
// A matrix send's source switched while the send is open: the master DSP sees the send closed,
// the new source word, and the send opened again, in that order (the steps wait on the event
// thread's deferred tasks, 40 ms apart).
TEST_F(DM_MixcoreOnCardsWithClient, AMatrixSourceSwitchClosesTheSendAroundTheNewSourceWord)
{
    StartWithClient();
    DM_MatrixSend& send = mConsole->mStrips.mMatrixStrips[0].mSends[0];
    constexpr uint32_t kOnBit = 119856, kSourceWord = kOnBit + 24;
    ASSERT_TRUE(Set(send.mIsOn, true));
    ASSERT_TRUE(Kt::WaitUntil([&] { return FieldOnCards(mCards, 0, kOnBit, 1) == 1; }, kLineBound));
    const int32_t source = send.mSource.GetValue() == 3 ? 4 : 3;
    const uint64_t mark = LogMark(mCards, 0);
    ASSERT_TRUE(Set<int32_t>(send.mSource, source));
    EXPECT_TRUE(Kt::WaitUntil(
        [&]
        {
            return FieldOnCards(mCards, 0, kSourceWord, 24) == uint32_t(source) &&
                   FieldOnCards(mCards, 0, kOnBit, 1) == 1;
        },
        kLineBound));
    std::vector<uint32_t> writes; // the words written, in order
    {
        Plt_DSPSimBlock::Lock lock(mCards);
        const Plt_DSPSimDSP& dsp = mCards.DSP(0);
        ASSERT_LE(dsp.mLogCount - mark, Plt_DSPSim::kLogEntries) << "the log wrapped";
        for (uint64_t i = mark; i < dsp.mLogCount; ++i)
        {
            const Plt_DSPSimLogEntry& entry = dsp.mLog[i % Plt_DSPSim::kLogEntries];
            const auto word = uint32_t(entry.mArg[1]);
            if (entry.mEvent == ePlt_DSPSimEvent_ImageWrite && entry.mArg[0] == 0 &&
                (word == kOnBit / 24 || word == kSourceWord / 24))
                writes.push_back(word);
        }
    }
    EXPECT_THAT(writes, ElementsAre(kOnBit / 24, kSourceWord / 24, kOnBit / 24));
    Quit();
}

TEST_F(DM_MixcoreOnCardsWithClient, AStereoChangeMovesTheChannelsOnTheDSPs)
{
    StartWithClient();
    const auto input = [&](int32_t inChannel)
    {
        return int32_t(FieldOnCards(mCards, 0, 480 + 960 * uint32_t(inChannel) + 888, 24) << 8) >>
               8;
    };
    ASSERT_EQ(0, input(0));
    ASSERT_EQ(1, input(1));
    const int32_t channelNode = ChannelDSPNode(mLines, 0);
    ASSERT_GE(channelNode, 0);

    ASSERT_TRUE(Set(mConsole->mStrips.mMicLineStrips[0].mIsStereo, true));
    EXPECT_TRUE(Kt::WaitUntil([&] { return input(1) == 2; }, kLineBound)) << input(1);
    // The tick writes the layout one field after the other, the channel DSP's input map after
    // the master's inputs: a round trip through the event thread waits for the rest of it.
    ASSERT_TRUE(mGUI->SendAndWait({}));
    EXPECT_EQ(1u, FieldOnCards(mCards, 0, 480, 1)) << "channel 1's stereo bit";
    EXPECT_EQ(0, input(0));
    for (uint32_t dspChannel : {0u, 1u})
        EXPECT_EQ(0u, FieldOnCards(mCards, uint32_t(channelNode), 24 * dspChannel, 24));
    EXPECT_EQ(1u, FieldOnCards(mCards, uint32_t(channelNode), 24 * 2, 24));
    Quit();
}

// The stage rack's card block in the ring buffer after new cards and a phantom-power and a pad
// change: the card codes of the rack's cards, the analog input cards' words with their 48 V bits
// low and their pad bits high, the analog output card's word with a bit per output that is not
// muted (the stage is open, so none is) and the A-Net card's word with its all-unmuted bit.
TEST_F(DM_MixcoreOnCardsWithClient, StageChangesReachTheStageRacksCardBlock)
{
    StartWithClient();
    IPC_SharedMemory ring(cRingBufferBlockName);
    ASSERT_TRUE(ring.Open(true));
    const auto* block = static_cast<const uint8_t*>(ring.GetUserDataPtr()) + 22400;
    const auto bytes = [&]
    {
        return std::vector<uint8_t>(block, block + 36);
    };

    SStageCards<PStageRackCards> cards;
    for (int32_t slot = 0; slot < 6; ++slot)
        cards.mCards[slot] = 1; // analog inputs
    cards.mCards[6] = 2;        // an analog output
    cards.mCards[7] = 5;        // an A-Net output
    ASSERT_TRUE(Set(mConsole->mStageCards[0], cards));
    ASSERT_TRUE(Set(mConsole->mPhantomPowers[0], true));
    ASSERT_TRUE(Set(mConsole->mPhantomPowers[9], true));
    ASSERT_TRUE(Set(mConsole->mPads[1], true));
    const std::vector<uint8_t> expected = {2,    2,    2, 2, 2, 2, 1, 5, 0, 0, 0, 0, // card codes
                                           0x01, 0x02, // inputs 1-8: 48 V on 1, pad on 2
                                           0x02, 0x00, // inputs 9-16: 48 V on 10
                                           0,    0,    0, 0, 0, 0, 0, 0, // inputs 17-48
                                           0xFF, 0x00,                   // outputs 1-8 unmuted
                                           0x00, 0x20, // outputs 9-16: the A-Net card, unmuted
                                           0,    0,    0, 0, 0, 0, 0, 0};
    EXPECT_EQ(bytes(), expected);

    // New cards are written empty first; 100 ms later the rack gets everything again.
    cards.mCards[1] = 0;
    ASSERT_TRUE(Set(mConsole->mStageCards[0], cards));
    std::vector<uint8_t> after = expected;
    after[1] = 0;
    EXPECT_EQ(bytes(), after);
    Quit();
}

namespace
{
// The same on a mix rack: a stage I/O hub on snake A.
class DM_MixcoreOnHubWithClient : public DM_MixcoreOnCardsWithClient
{
protected:
    void SetUp() override
    {
        DM_MixcoreOnCardsWithClient::SetUp();
        ASSERT_EQ(0, Kt::DSPSimTool({"init", "mix-rack-hub"}));
    }
    // The master DSP reports a new hub status word.
    static void ReportHubStatus(uint32_t inWord)
    {
        ASSERT_EQ(0,
                  Kt::DSPSimTool({"inject", "--node", "0", "meter", "--word",
                                  std::to_string(334008 / 24), std::to_string(inWord | 0x800000)}));
    }
};
} // namespace

// On a mix rack the stage inputs' 48 V and pads reach the hub's input words in the master image
// (bit 0 48 V on, bit 1 pad off, bits 2-7 the preamp's, kept as the DSP holds them) for the
// hub's analog input cards, and its card codes are written; the start's stage update is closed.
TEST_F(DM_MixcoreOnHubWithClient, StageInputSettingsReachTheHubsInputWords)
{
    StartWithClient();
    // The hub, not the surface network, serves stage 1: no thread takes stage frames.
    EXPECT_EQ(1, Count("CAN2Host thread for FOH @ 30 Hz started."));
    EXPECT_EQ(0, Count("CAN2Host thread for Stage @ 30 Hz started."));
    const auto inputBits = [&](uint32_t inInput)
    {
        return FieldOnCards(mCards, 0, 329064 + 24 * inInput, 2);
    };
    EXPECT_EQ(0u, FieldOnCards(mCards, 0, 108980, 1)) << "the stage update is closed";
    SStageCards<PBrel48Cards> cards;
    for (int32_t slot = 0; slot < 5; ++slot)
        cards.mCards[slot] = slot < 3 ? 7 : 8; // three analog inputs, two analog outputs
    ASSERT_TRUE(Set(DM_HubCards(*mConsole), cards));
    ASSERT_TRUE(Set(mConsole->mPhantomPowers[0], true));
    ASSERT_TRUE(Set(mConsole->mPads[16], true));
    ASSERT_TRUE(Set(mConsole->mPhantomPowers[1], false));
    EXPECT_EQ(3u, inputBits(1));
    EXPECT_EQ(2u, inputBits(2));
    EXPECT_EQ(0u, inputBits(17));
    EXPECT_EQ(0x60u, FieldOnCards(mCards, 0, 329064 + 24, 8) & 0xFC) << "the preamp's bits";
    for (uint32_t slot = 0; slot < 5; ++slot)
        EXPECT_EQ(slot < 3 ? 17u : 3u, FieldOnCards(mCards, 0, 368736 + 24 * slot, 24)) << slot;
    Quit();
}

// The status polling reads the hub's status word while its new-status bit is set, clears the bit
// on the DSP, traces what changed and publishes the record to the console's hub status (the power
// supplies in its first two words, the clock's bits in the third); a word clock lost for a moment
// raises the word-clock alert with its text.
TEST_F(DM_MixcoreOnHubWithClient, AHubStatusReportReachesTheConsoleAndALostWordClockItsAlert)
{
    StartWithClient();
    // The copy reads the data model's values in its block.
    ASSERT_EQ(nullptr, mConsole->CheckCompatibility(mBlock.GetUserDataSize()));
    const auto hub = [&](uint32_t inA, uint32_t inB, uint32_t inClock)
    {
        const CME_Brel48Status status = DM_HubStatus(*mConsole).GetValue();
        return status.mWords[0] == inA && status.mWords[1] == inB && status.mWords[2] == inClock;
    };
    // PLL locked, word clock in use and selected, both supplies good.
    ReportHubStatus(0x8 | 0x3 | 0x40 | 0x200 | 0x400);
    ASSERT_TRUE(Kt::WaitUntil([&] { return hub(1, 1, 0x17); }, kLineBound));
    EXPECT_EQ(0u, FieldOnCards(mCards, 0, 334008 + 23, 1)) << "the new-status bit is cleared";
    ASSERT_TRUE(ReadUntil(*mMixcore, "Power B good."));
    for (const char* line :
         {"Brel48 PLL locked.", "WCLK in use.", "WCLK selected.", "Power A good."})
        EXPECT_EQ(1, Count(line)) << line;

    // Supply B fails and the word clock is lost for a moment.
    ReportHubStatus(0x8 | 0x3 | 0x4 | 0x40 | 0x200);
    const std::string alert = std::to_string(mConsole->mAlerts5[1].GetPropertyID());
    ASSERT_TRUE(mGUI->WaitForLine(
        "text " + alert + " 'The word clock was lost for a moment, but is now working normally."))
        << mGUI->mLastSeen;
    EXPECT_EQ(static_cast<EAlertControl>(1), mConsole->mAlerts5[1].GetValue());
    EXPECT_TRUE(hub(1, 0, 0x1F));
    ASSERT_TRUE(ReadUntil(*mMixcore, "Power B bad."));
    EXPECT_EQ(1, Count("WCLK lost."));
    Quit();
}

// A stall of the master DSP turns its host port off: the status polling holds off instead of
// ending, and once the engine has revived the port it goes on, so a hub status reported after
// the stall still reaches the console.
TEST_F(DM_MixcoreOnHubWithClient, TheStatusPollingHoldsOffWhileTheMastersPortIsOffAndGoesOn)
{
    StartWithClient();
    ASSERT_EQ(nullptr, mConsole->CheckCompatibility(mBlock.GetUserDataSize()));
    const auto clockWord = [&]
    {
        return DM_HubStatus(*mConsole).GetValue().mWords[2];
    };
    ReportHubStatus(0x8 | 0x3 | 0x40 | 0x200 | 0x400);
    ASSERT_TRUE(Kt::WaitUntil([&] { return clockWord() == 0x17; }, kLineBound));

    ASSERT_EQ(0, Kt::DSPSimTool({"inject", "--node", "0", "stall", "on"}));
    ASSERT_TRUE(ReadUntil(
        *mMixcore, "Status polling holds off: the host port of node 0 is off or being replaced."));
    ASSERT_EQ(0, Kt::DSPSimTool({"inject", "--node", "0", "stall", "off"}));
    ASSERT_TRUE(ReadUntil(*mMixcore, "Status polling goes on: the host port of node 0 answers."));
    // The PLL unlocked: the record's clock word loses its lock bit.
    ReportHubStatus(0x3 | 0x40 | 0x200 | 0x400);
    EXPECT_TRUE(Kt::WaitUntil([&] { return clockWord() == 0x16; }, kLineBound)) << clockWord();
    EXPECT_EQ(0, Count("Exiting status polling thread."));
    EXPECT_EQ(0, Count("in status polling thread"));
    Quit();
}

// Snake A's control link on foh-two-card (its stage box answers; snake B has no board): the start
// traces the revisions; the polling shows the error counts against those at start, a lost word
// clock raises the word-clock alert once, and a control request reaches the link and returns the
// property to 0.
TEST_F(DM_MixcoreOnCardsWithClient, TheSnakesLinkIsPolledAndALostWordClockRaisesItsAlertOnce)
{
    ASSERT_EQ(0, Kt::DSPSimTool({"inject", "snake", "A", "errors", "3", "4"}));
    StartWithClient();
    ASSERT_EQ(nullptr, mConsole->CheckCompatibility(mBlock.GetUserDataSize()));
    // The client may be in sync before the run log's last start line has been read.
    if (Count("There is no Snake 2 board.") == 0)
    {
        ASSERT_TRUE(ReadUntil(*mMixcore, "There is no Snake 2 board."));
    }
    for (const char* line :
         {"Stage 1 FOH Snake PCB revision 1", "Stage 1 FOH Snake FPGA revision 5",
          "Stage 1 STG Snake FPGA revision 5", "There is no Snake 2 board."})
        EXPECT_EQ(1, Count(line)) << line;

    ASSERT_EQ(0, Kt::DSPSimTool({"inject", "snake", "A", "errors", "8", "0x20004"}));
    ASSERT_TRUE(ReadUntil(*mMixcore, "Snake 1 Errors: FOH 5\tStage: 131076 (Wrapped)."));

    const std::string alert = std::to_string(mConsole->mAlerts5[1].GetPropertyID());
    // Locked at both ends, the word clock lost (the link reports it once).
    ASSERT_EQ(0, Kt::DSPSimTool({"inject", "snake", "A", "status", "0x133", "0x133", "0x100"}));
    ASSERT_TRUE(mGUI->WaitForLine("text " + alert + " 'The word clock has been lost."))
        << mGUI->mLastSeen;
    EXPECT_EQ(static_cast<EAlertControl>(1), mConsole->mAlerts5[1].GetValue());

    // A control request: the stage's auxiliary control 1, 4, 1; the property reads 0 again.
    ASSERT_TRUE(Set(mConsole->mSnakeControls[0], static_cast<ESnakeControl>(2)));
    ASSERT_TRUE(ReadUntil(*mMixcore, "PutSTGAuxCtrlRegister writes 0x00901410"));
    EXPECT_EQ(static_cast<ESnakeControl>(0), mConsole->mSnakeControls[0].GetValue());
    // The passes since saw the word clock back, and more errors: the alert was raised once.
    ASSERT_EQ(0, Kt::DSPSimTool({"inject", "snake", "A", "errors", "9", "0x20004"}));
    ASSERT_TRUE(ReadUntil(*mMixcore, "Snake 1 Errors: FOH 6\tStage: 131076 (Wrapped)."));
    {
        Plt_DSPSimBlock::Lock lock(mCards);
        EXPECT_EQ(0x1410u, mCards.Header().mSnakes[0].mAuxControl);
    }
    ASSERT_TRUE(mGUI->SendAndWait({}));
    EXPECT_EQ(1, mGUI->CountNotifications(mConsole->mAlerts5[1].GetPropertyID()));
    Quit();
}

// The stage rack drops off snake A's link (its end no longer locked, the word clock it gave
// failed and lost): the snake's description shows it and the word-clock alert is raised once,
// however long the rack stays lost.
TEST_F(DM_MixcoreOnCardsWithClient, ALostStageRackRaisesTheWordClockAlertOnce)
{
    StartWithClient();
    ASSERT_EQ(nullptr, mConsole->CheckCompatibility(mBlock.GetUserDataSize()));
    const DM_AlertControlProperty& alert = mConsole->mAlerts5[1];
    const std::string lost =
        "text " + std::to_string(alert.GetPropertyID()) + " 'The word clock has been lost.";
    // The rack drops off a link the console has read: a loss before the first pass is the
    // state the pass starts from, not a change it sees (a slow start-up ran into that).
    ASSERT_TRUE(Count("Snake 1:") > 0 || ReadUntil(*mMixcore, "Snake 1:"));
    ASSERT_EQ(0, Kt::DSPSimTool({"inject", "snake", "A", "status", "0x133", "0", "0x102"}));
    ASSERT_TRUE(mGUI->WaitForLine(lost)) << mGUI->mLastSeen;
    EXPECT_EQ(static_cast<EAlertControl>(1), alert.GetValue());
    ASSERT_TRUE(ReadUntil(*mMixcore, "  NOT locked at STG."));
    const CME_SnakeDescription snake = mConsole->mSnakes[0].GetValue();
    EXPECT_EQ(0, snake.mType);
    EXPECT_EQ(1, snake.mFlags[0]) << "locked at FOH";
    EXPECT_EQ(0, snake.mFlags[1]) << "not locked at the stage";
    // (The link reports the loss once: the next pass may already have published it cleared.)
    EXPECT_EQ(2u, snake.mWords[4]) << "word clock failed";

    // The rack stays gone through later passes and publishes (new errors force one): the
    // alert is not raised again.
    ASSERT_EQ(0, Kt::DSPSimTool({"inject", "snake", "A", "errors", "1", "0"}));
    ASSERT_TRUE(ReadUntil(*mMixcore, "Snake 1 Errors: FOH 1\tStage: 0."));
    ASSERT_TRUE(
        Kt::WaitUntil([&] { return mConsole->mSnakes[0].GetValue().mWords[5] == 1; }, kLineBound));
    // A round trip through the event thread: that publish is over, its notifications sent.
    ASSERT_TRUE(mGUI->SendAndWait({}));
    EXPECT_EQ(1, mGUI->CountNotifications(alert.GetPropertyID()));
    Quit();
}

// An event that holds the stage outputs muted while its logic is active keeps them muted through
// the rebuild of a stereo change, which mutes the stage and the local outputs meanwhile and
// releases the local outputs a second after it; the mute ends with the event's logic.
TEST_F(DM_MixcoreOnCardsWithClient, AnEventsStageMuteOutlastsTheMutingOfAStereoChange)
{
    StartWithClient();
    ASSERT_EQ(mConsole->CheckCompatibility(mBlock.GetUserDataSize()), nullptr);
    const auto stageMuted = [&]
    {
        return mConsole->GetImageValue(mConsole->mStageOutputMutes[0]);
    };
    const auto localMuted = [&]
    {
        return mConsole->GetImageValue(mConsole->mLocalOutputMute);
    };
    ASSERT_TRUE(Kt::WaitUntil([&] { return !stageMuted(); }, kLineBound));
    ASSERT_TRUE(Set(mConsole->mCommanders[0], DM_Command{27, 0, {0, 0, 0}}));
    const int32_t event = mConsole->GetNumberEvents();
    DM_EventTriggerInfo talkback;
    talkback.InitAsType(eEventTriggerType_Talkback, 1);
    DM_EventActionInfo mute;
    mute.InitAsSwitchAction(eEventActionType_MuteAllStageOutputs, eEventSwitchMode_On,
                            eEventResetMode_WhileActive);
    ASSERT_TRUE(Set(mConsole->mCommanders[0],
                    DM_Command{27, 8, {event, 1, static_cast<int32_t>(talkback.GetWord())}}));
    ASSERT_TRUE(Set(mConsole->mCommanders[0],
                    DM_Command{27, 9, {event, 1, static_cast<int32_t>(mute.GetWord())}}));
    ASSERT_TRUE(Set(DM_TalkbackSwitch(*mConsole), true));
    ASSERT_TRUE(Kt::WaitUntil(stageMuted, kLineBound));

    ASSERT_TRUE(Set(mConsole->mStrips.mMicLineStrips[0].mIsStereo, true));
    ASSERT_TRUE(Kt::WaitUntil(
        [&] { return mConsole->GetImageValue(mConsole->mStrips.mMicLineStrips[0].mIsStereo); },
        kLineBound));
    ASSERT_TRUE(Kt::WaitUntil([&] { return !localMuted(); }, kLineBound));
    // A round trip through the event thread: the tick that released the local outputs is over.
    ASSERT_TRUE(mGUI->SendAndWait({}));
    EXPECT_TRUE(stageMuted());

    ASSERT_TRUE(Set(DM_TalkbackSwitch(*mConsole), false));
    EXPECT_TRUE(Kt::WaitUntil([&] { return !stageMuted(); }, kLineBound));
    Quit();
}

// The delay compensation on the cards: once a client routes a channel to the mains and group 0
// and has matrix 1 take both, a tick aligns group 0's matrix feed to the longer mains path (the
// channel's delay towards the mains and 3 more) and leaves the mains at 0.
TEST_F(DM_MixcoreOnCards, AMatrixRoutingChangeAlignsItsMastersOnTheMasterDSP)
{
    auto mixcore = StartOnCards("reset");
    ASSERT_TRUE(ReadUntil(*mixcore, kFirstTickDone));
    ASSERT_TRUE(ReadUntil(*mixcore, kStageOpened));
    IPC_SharedMemory block(cDataModelDataName);
    const void* consoleImage = DM_OpenConsoleImage(block);
    ASSERT_NE(nullptr, consoleImage);
    DM_SharedConsole console(consoleImage);
    RequestingClient gui(console);
    ASSERT_TRUE(gui.Connect());

    DM_MicLineInputStrip& channel = console.mStrips.mMicLineStrips[0];
    DM_MatrixMasterStrip& matrix = console.mStrips.mMatrixStrips[0];
    std::vector<std::string> requests;
    const auto set = [&requests](const DM_PropertyBase& inProperty, auto inValue)
    {
        requests.push_back(Kt::Hex(DM_ClientRequest::Set(inProperty.GetPropertyID(), inValue)));
    };
    set(console.mDelayCompensationMode, int32_t(1));
    set(DM_BusSourcePostFader(console, 2), false); // the matrices' group sources pre-fader
    set(channel.mLRBusIsAssigned, true);
    set(channel.mBusAssigns.mIsAssigned[0], true);
    set(channel.mAuxSends[8].mSends[0].mIsOn, true); // group 0 with variable groups
    set(matrix.mSends[0].mSource, int32_t(1));
    set(matrix.mSends[0].mIsOn, true);
    set(matrix.mSends[1].mSource, int32_t(4));
    set(matrix.mSends[1].mIsOn, true);
    ASSERT_TRUE(gui.SendAndWait(requests));

    Plt_DSPSimBlock cards;
    ASSERT_EQ(Plt_DSPSimBlock::eOpen_Ok, cards.Open());
    const auto masterField = [&cards](uint32_t inBit)
    {
        Plt_DSPSimBlock::Lock lock(cards);
        return cards.DSP(0).mImage[0][inBit / 24] & 0xFFFFFF;
    };
    constexpr uint32_t kGroup0MatrixAlignment = 111192 + 216, kLeftMainsMatrixAlignment = 110712;
    const auto expected = [&]
    {
        return uint32_t(channel.mCompensationDelay.GetValue() + 3);
    };
    EXPECT_TRUE(Kt::WaitUntil([&] { return masterField(kGroup0MatrixAlignment) == expected(); },
                              kLineBound))
        << masterField(kGroup0MatrixAlignment) << " for " << expected();
    EXPECT_EQ(0u, masterField(kLeftMainsMatrixAlignment));

    EXPECT_EQ(0, gui.Close());
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    EXPECT_EQ(0, mixcore->Wait());
}

namespace
{
// A value a client sets that the engine keeps in a field a reconnect reads back: its name as the
// console peer's "engine" read prints it, the request and the value.
struct ReadBackRow
{
    const char* mName;
    std::function<DM_ClientRequest(const DM_SharedConsole&)> mRequest;
    int32_t mValue;
};

template <class T> DM_ClientRequest SetRequest(const DM_Property<T>& inProperty, T inValue)
{
    return DM_ClientRequest::Set(inProperty.GetPropertyID(), inValue);
}

const DM_VCAStrip& VCAOne(const DM_SharedConsole& inConsole)
{
    return inConsole.mStrips.mVCAStrips[0];
}

const ReadBackRow kReadBackRows[] = {
    {"channel-1-fader",
     [](auto& c) { return SetRequest<int32_t>(c.mStrips.mMicLineStrips[0].mFader, -321); }, -321},
    {"channel-1-mute",
     [](auto& c) { return SetRequest(c.mStrips.mMicLineStrips[0].mIsMuted, true); }, 1},
    {"aux-1-fader",
     [](auto& c) { return SetRequest<int32_t>(c.mStrips.mAuxStrips[0].mFader, -205); }, -205},
    {"vca-1-gain", [](auto& c) { return SetRequest<int32_t>(VCAOne(c).mFader, -150); }, -150},
    {"vca-1-mute", [](auto& c) { return SetRequest(VCAOne(c).mIsMuted, true); }, 1},
    {"mute-groups",
     [](auto& c) { return SetRequest(c.mMuteGroupSet, Cmn_SimpleBitMask<8, unsigned char>{0x12}); },
     0x12},
};

// What a client reads of the rows' values from the console block, by name; empty when the
// client could not read it.
std::map<std::string, int32_t> ClientReadsEngineValues()
{
    std::string output;
    std::map<std::string, int32_t> values;
    if (Kt::RunProgram("kt_console_peer", {"engine"}, &output) != 0)
        return values;
    std::istringstream words(output);
    for (std::string word; words >> word;)
        if (const size_t equals = word.find('='); equals != std::string::npos)
            values[word.substr(0, equals)] = std::stoi(word.substr(equals + 1));
    return values;
}
} // namespace

// A data model killed while it runs a show leaves the DSPs running it: started with "reconnect",
// the next one takes them over without disturbing them (the master image holds afterwards what the
// killed run had left, word for word, but for the words that run on by themselves: the meters the
// DSP writes, the heartbeat count), and reads their values back into its console, where a client
// finds the values it had set before the kill.
TEST_F(DM_MixcoreOnCards, AReconnectReadsTheKilledRunsValuesBackAndLeavesTheMasterImageAsItFoundIt)
{
    // The console works its fader banking out of its surface after the link (no auto-saved
    // settings restore it before): each run is read once the tables of that banking are in place,
    // which the last entry of the second FX-return table says (the configuration's 16 FX returns
    // fill both; the rest of that send rewrites what the DSP holds already).
    const auto bankingSent = [this](Kt::Child& inRun)
    {
        constexpr const char* kBanking = "Updating fader banking info!";
        const bool seen = std::any_of(mLines.begin(), mLines.end(),
                                      [](const std::string& inLine)
                                      { return inLine.find(kBanking) != std::string::npos; });
        if (!seen && !ReadUntil(inRun, kBanking))
            return false;
        Plt_DSPSimBlock cards;
        return cards.Open() == Plt_DSPSimBlock::eOpen_Ok &&
               Kt::WaitUntil(
                   [&]
                   {
                       return FieldOnCards(cards, 0, 352128 + 24 * 7, 24) ==
                              DM_StripType(eStripType_Input_FXReturn, 15).mValue;
                   },
                   kLineBound);
    };
    std::vector<uint32_t> before;
    {
        auto first = StartOnCards("reset");
        ASSERT_TRUE(ReadUntil(*first, kFirstTickDone));
        ASSERT_TRUE(ReadUntil(*first, kStageOpened));
        IPC_SharedMemory block(cDataModelDataName);
        const void* consoleImage = DM_OpenConsoleImage(block);
        ASSERT_NE(nullptr, consoleImage);
        const DM_SharedConsole console(consoleImage);
        RequestingClient gui(console);
        ASSERT_TRUE(gui.Connect());
        std::map<std::string, int32_t> values = ClientReadsEngineValues();
        std::vector<std::string> requests;
        for (const ReadBackRow& row : kReadBackRows)
        {
            ASSERT_NE(row.mValue, values[row.mName]) << row.mName << " is set already";
            requests.push_back(Kt::Hex(row.mRequest(console)));
        }
        ASSERT_TRUE(gui.SendAndWait(requests));
        values = ClientReadsEngineValues();
        for (const ReadBackRow& row : kReadBackRows)
            ASSERT_EQ(row.mValue, values[row.mName]) << row.mName;
        EXPECT_EQ(0, gui.Close());
        ASSERT_TRUE(bankingSent(*first));
        first->Kill(SIGKILL);
        first->Wait();
        before = ImageOnCards(0);
    }
    mLines.clear();
    auto second = StartOnCards("reconnect");
    ASSERT_TRUE(bankingSent(*second));
    EXPECT_EQ(1, Count("Reconnect succeeded!"));
    // The banking may be on the cards from the killed run already: the values are read back by
    // the link, whose end is the mark.
    ASSERT_TRUE(Count("LinkPropertiesToMixEngine done") > 0 ||
                ReadUntil(*second, "LinkPropertiesToMixEngine done"));
    // The reconnect's link mutes the bus-source plug-ins around its switches for a moment, and
    // that moment may come after the banking: the image compared is one read while the mute is
    // off (before such a moment or after it; what is written meanwhile is what the DSPs held).
    constexpr uint32_t kPlugInMuteWord = 108975 / 24;
    ASSERT_GT(before.size(), kPlugInMuteWord);
    std::vector<uint32_t> after;
    ASSERT_TRUE(Kt::WaitUntil(
        [&]
        {
            after = ImageOnCards(0);
            return after.size() > kPlugInMuteWord &&
                   after[kPlugInMuteWord] == before[kPlugInMuteWord];
        },
        kLineBound));
    ASSERT_EQ(before.size(), after.size());
    constexpr uint32_t kMeterWords[] = {334368 / 24, 345000 / 24}, kHeartbeatWord = 345024 / 24;
    int32_t differences = 0;
    for (uint32_t word = 0; word < before.size(); ++word)
    {
        const bool runsOn =
            (word >= kMeterWords[0] && word < kMeterWords[1]) || word == kHeartbeatWord;
        if (!runsOn && before[word] != after[word] && ++differences <= 20)
            ADD_FAILURE() << "word " << word << " (bit " << 24 * word << "): 0x" << std::hex
                          << before[word] << " became 0x" << after[word];
    }
    EXPECT_EQ(0, differences);

    const std::map<std::string, int32_t> values = ClientReadsEngineValues();
    for (const ReadBackRow& row : kReadBackRows)
        EXPECT_TRUE(values.contains(row.mName) && values.at(row.mName) == row.mValue)
            << row.mName << " reads " << (values.contains(row.mName) ? values.at(row.mName) : -1);
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    EXPECT_EQ(0, second->Wait());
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
         {"Strip processing delays refreshed: 0 strips delayed by their inserts.",
          "Matrix and ZK delay compensation: no mix engine to apply it to.",
          "Stage output pair links refreshed: 0 pairs linked.",
          "Writing the output mutes of stage 1: no stage hardware.",
          "Writing the output mutes of stage 2: no stage hardware."})
        EXPECT_EQ(1, Count(refresh)) << refresh;
}

// In test mode with the checks on, the start-up ends with the mix engine's parameter-image check,
// once, and the differences it finds are a failure report.
TEST_F(DM_MixcoreProcess, TheStartUpChecksTheParameterImagesInTestMode)
{
    Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
    ASSERT_TRUE(Cmn_Preferences::Registry.Write("Test Mode", int32_t{1}));
    ASSERT_TRUE(Cmn_Preferences::Registry.Write("Param Image Consistency Checks", int32_t{1}));
    Kt::Child mixcore("kt_mixcore_image_check", {"reset"});
    ASSERT_TRUE(ReadUntil(mixcore, kFirstTickDone));
    ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
    const size_t firstTick = mLines.size();
    ReadToEnd(mixcore);
    EXPECT_EQ(0, mixcore.Wait());
    const auto checked = std::find(mLines.begin(), mLines.end(), "Images checked.");
    EXPECT_EQ(1, std::count(mLines.begin(), mLines.begin() + firstTick, "Images checked."));
    EXPECT_TRUE(std::any_of(checked, mLines.end(),
                            [](const std::string& inLine) {
                                return inLine.find(
                                           "Param Image consistency test failed: 2 errors...") !=
                                       std::string::npos;
                            }));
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

// A stop signal at any point of the start-up ends the program through its shutdown, also once
// the reader of its output has gone (its terminal closed, a "| head"), as the launcher starts it:
// the next trace line finds no reader, and nothing of its shared memory is left behind.
TEST_F(DM_MixcoreProcess, AStopAtAnyPointOfTheStartUpLeavesNoSharedMemory)
{
    const std::filesystem::path memory =
        std::filesystem::path(Plt_NamedObjectPath(ePlt_ObjectKind_Block, "-")).parent_path();
    for (const char* point : {" started ", "Standalone Mode selected...", "Behaviours installed.",
                              "Starting Status Polling Thread", kFirstTickDone})
    {
        SCOPED_TRACE(point);
        Kt::Child mixcore("Mixcore", {"reset"}, {}, true);
        ASSERT_TRUE(ReadUntil(mixcore, point));
        mixcore.CloseOutput();
        mixcore.Kill(SIGTERM);
        EXPECT_EQ(0, mixcore.Wait());
        std::vector<std::string> left;
        std::error_code none;
        for (const auto& entry : std::filesystem::directory_iterator(memory, none))
            left.push_back(entry.path().filename().string());
        EXPECT_THAT(left, IsEmpty());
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
