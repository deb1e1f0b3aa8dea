// The engine's start on each simulated system, in a process of its own: the cards, DSPs and
// peripherals it identifies, the environment, the node-to-DSP map and the layout it derives; and
// its routing seen by the cards' tool from a third process while the engine runs.
#include "LSCmn/Cmn_Registry.h"
#include "Platform/DSPSim/Plt_DSPSimBlock.h"
#include "tests/Platform/DSPSim/Kt_DSPSimTool.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using testing::ElementsAreArray;
using testing::HasSubstr;

namespace
{
// Signals of a node's four I/O groups, as the peer prints them.
const std::string kIn4 = "@0-7,16-23,36-43,52-59";
const std::string kOut4 = "@8-15,24-31,44-51,60-67";
// The stage box on snake A without shifts: inputs from group 0, outputs from group 2.
const std::string kBoxA0 = "io 0 in 512-543" + kIn4 + " out 1024-1039@44-51,60-67 hose 96 snoop -";
const std::string kBoxA1 =
    "io 1 in 544-559@0-7,16-23 out 1040-1071" + kOut4 + " hose 102-105 snoop -";
// A stage hub on snake A: its first 32 outputs on the node above it.
const std::string kHubA0 = "io 0 in 512-543" + kIn4 + " out 1056-1071@44-51,60-67 hose 96 snoop -";
const std::string kHubA1 =
    "io 1 in 544-559@0-7,16-23 out 1024-1055" + kOut4 + " hose 102-105 snoop -";
const std::string kFOH = "io 2 in 608-639" + kIn4 + " out 1120-1151" + kOut4 + " hose 97 snoop -";
const std::string kNoCard =
    "io 3 in 640-671" + kIn4 + " out 1152-1183" + kOut4 + " hose 98-99 snoop -";
const std::string kHose4 = "io 4 in - out - hose 100-101 snoop -";
const std::string kHose9 = "io 9 in - out - hose 106 snoop -";
// The first option card: snooping stage A, and its link of 16 channels on node 4.
const std::string kSnoop3 = "io 3 in - out - hose 98-99 snoop 512-543";
const std::string kLink4 =
    "io 4 in 640-655@36-43,52-59 out 1152-1167@44-51,60-67 hose 100-101 snoop 544-559";
const std::string kDefault48 = "actual 48 channels, 16 FX returns, 16 Graphic EQ, 16 Auxes + 8 "
                               "Mono Groups, LR+M, Inputs 1-48 from Stage 1";
const std::string kNodes13 =
    "nodes first 0 slave 0 idle 1 channel 1 fx 7 helper 9 filter 11 last 12";

struct Peer
{
    int mExitCode = 0;
    std::vector<std::string> mLines; // its own lines, without "= "
    std::string mOutput;             // everything, its traces too
};

Peer RunPeer(const std::vector<std::string>& inArgs, const char* inProgram = "kt_engine_peer")
{
    Peer peer;
    peer.mExitCode = Kt::RunProgram(inProgram, inArgs, &peer.mOutput);
    std::istringstream lines(peer.mOutput);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("= ", 0) == 0)
            peer.mLines.push_back(line.substr(2));
    return peer;
}

size_t Count(const std::string& inText, const std::string& inNeedle)
{
    size_t count = 0;
    for (size_t at = inText.find(inNeedle); at != std::string::npos;
         at = inText.find(inNeedle, at + 1))
        ++count;
    return count;
}

class CME_EngineProcess : public testing::Test
{
protected:
    void SetUp() override { Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro"); }
    void TearDown() override { Plt_DSPSimBlock::Remove(); }

    static void MakeCards(const std::string& inConfig)
    {
        std::string output;
        ASSERT_EQ(0, Kt::DSPSimTool({"init", inConfig}, &output)) << output;
    }
};

struct Row
{
    std::string mConfig;
    std::vector<std::string> mArgs;
    std::vector<std::string> mLines;
    std::vector<std::string> mTraces;
};
} // namespace

// What each system has and how the engine lays itself out on it.
TEST_F(CME_EngineProcess, EachSystemIsIdentifiedAndLaidOut)
{
    const std::string kFive = "cards 5 dsps 45 mixengine 45";
    const std::string kTwo = "cards 2 dsps 18 mixengine 18";
    const std::string kNoKV = "kv - hub-update 0 revisions 0 0 0 0";
    const std::string kFiveActual =
        "actual 96 channels, 16 FX returns, 24 Graphic EQ, 16 Auxes + 8 Mono Groups, LR+M, "
        "Stage 2 Enabled, Orvend2 Enabled, ";
    const std::string kFiveNodes =
        "nodes first 0 slave 1 idle 2 channel 2 fx 14 helper 16 filter 18 last 20";
    const std::string kBoxB9 =
        "io 9 in 560-591" + kIn4 + " out 1072-1087@44-51,60-67 hose 106 snoop -";
    const std::string kBoxB10 =
        "io 10 in 592-607@0-7,16-23 out 1088-1119" + kOut4 + " hose - snoop -";
    const std::string kLink13 =
        "io 13 in 656-671@36-43,52-59 out 1168-1183@44-51,60-67 hose 104-105 snoop ";
    const std::string kBoxA1Five =
        "io 1 in 544-559@0-7,16-23 out 1040-1071" + kOut4 + " hose - snoop -";
    const Row rows[] = {
        {"foh-two-card",
         {"layout", "default"},
         {kTwo, "environment FOH Rack, 2 Mix Engines, TeskMainIO", kNoKV, "map 0-17 round-trip ok",
          kDefault48, kNodes13, kBoxA0, kBoxA1, kFOH, kNoCard, kHose4, kHose9},
         {"Mix Engine 1 S/N ME-FOH-01", "Mix Engine 2 S/N ME-FOH-02", "MainIO auto-IDd",
          "***Exceptional mNodeIO for 12"}},
        {"mix-rack-hub",
         {"layout", "default"},
         {kTwo, "environment TN48, 2 Mix Engines, Brel48A, TeskMainIO", kNoKV,
          "map 0-17 round-trip ok",
          "actual 48 channels, 8 FX returns, 16 Graphic EQ, 16 Auxes + 8 Mono Groups, LR+M, "
          "Inputs 1-48 from Stage 1",
          "nodes first 0 slave 0 idle 1 channel 1 fx 7 helper 8 filter 10 last 11", kHubA0, kHubA1,
          kFOH, kNoCard, kHose4, kHose9},
         {"Brel48 A auto-IDd", "Revision 0x100000"}},
        {"stage-rack-options",
         {"layout", "default"},
         {kTwo, "environment Mix Rack, 2 Mix Engines, Jessek1, MADI 2, Brel48A, Brel48B",
          "kv - hub-update 0 revisions 260 0 0 271", "map 0-17 round-trip ok", kDefault48, kNodes13,
          kHubA0, kHubA1, kFOH, kSnoop3, kLink4, kHose9},
         {"Jessek1 auto-IDd", "Lurren2 auto-IDd", "Brel48 B auto-IDd",
          "Snooping stage inputs to Jessek1 on node 3.",
          "Using Jarnet #1 ch 48-64 on first 16 ch of Trackmill patchbay."}},
        {"tiverk-lead",
         {"layout", "default"},
         {kTwo, "environment FOH Rack, 2 Mix Engines", kNoKV, "map 0-19 round-trip ok", kDefault48,
          "nodes first 2 slave 2 idle 3 channel 3 fx 9 helper 11 filter 13 last 14", kBoxA0, kBoxA1,
          kFOH, "io 3 in - out - hose 98-99 snoop -", kHose4, kHose9},
         {"Mix Engine 1 S/N TV-LEAD-1\n", "Found a Tiverk as lead card.",
          "FOHA attach will be bogus."}},
        {"foh-kv-halvlink",
         {"layout", "default"},
         {kTwo, "environment FOH Rack, 2 Mix Engines", "kv 0,5-8 hub-update 0 revisions 0 0 0 0",
          "map 0-17 round-trip ok", kDefault48, kNodes13,
          "io 0 in 512-543" + kIn4 + " out 1024-1055" + kOut4 + " hose 96 snoop -",
          "io 1 in 544-559@0-7,16-23 out 1056-1071@8-15,24-31 hose 102-105 snoop -", kFOH, kNoCard,
          kHose4, "io 5 in 560-575@0-7,16-23 out 1072-1087@8-15,24-31 hose - snoop -",
          "io 6 in 576-591@0-7,16-23 out 1088-1103@8-15,24-31 hose - snoop -",
          "io 7 in 592-607@0-7,16-23 out 1104-1119@8-15,24-31 hose - snoop -", kHose9},
         {"Using KV peripheral in place of stage box at snake A",
          "Using KV peripherals on HalvLink as stage B"}},
        {"foh-old-firmware",
         {"layout", "default"},
         {kTwo, "environment FOH Rack, 2 Mix Engines, Jessek2, MADI 1, TeskMainIO",
          "kv - hub-update 0 revisions 0 250 0 0", "map 0-17 round-trip ok", kDefault48, kNodes13,
          kBoxA0, kBoxA1, kFOH, kSnoop3, kLink4, kHose9},
         {"Lurren1 auto-IDd", "Jessek2 auto-IDd", "Revision 250",
          "Using Lurren #1 ch 48-64 on first 16 ch of Trackmill patchbay.",
          "Snooping stage inputs to MADI 1 on node 3."}},
        {"foh-five-card",
         {"layout", "96", "16", "24", "stage2", "orvend2"},
         {kFive, "environment FOH Rack, 5 Mix Engines, Jessek1, Jessek2",
          "kv - hub-update 0 revisions 260 262 0 0", "map 0-44 round-trip ok",
          kFiveActual + "Inputs 1-48 from Stage 1, Inputs 49-96 from Stage 2", kFiveNodes, kBoxA0,
          kBoxA1Five, kFOH, kSnoop3, kLink4, kBoxB9, kBoxB10,
          "io 12 in - out - hose 102-103 snoop 560-591", kLink13 + "592-607"},
         {"Mix Engine 1 S/N ME-FIVE-1\n", "Mix Engine 5 S/N ME-FIVE-5\n",
          "Snooping stage inputs to Jessek2 on node 12.",
          "Using Jarnet #2 ch 48-64 on second 16 ch of Trackmill patchbay."}},
        // The second card mirrors the first: stage A is snooped to both cards.
        {"foh-five-card",
         {"layout", "96", "16", "24", "stage2", "orvend2", "mirror"},
         {kFive, "environment FOH Rack, 5 Mix Engines, Jessek1, Jessek2",
          "kv - hub-update 0 revisions 260 262 0 0", "map 0-44 round-trip ok",
          kFiveActual + "Orvend2 Mirrors Orvend1, Inputs 1-48 from Stage 1, Inputs 49-96 from "
                        "Stage 2",
          kFiveNodes, kBoxA0, kBoxA1Five, kFOH, kSnoop3, kLink4, kBoxB9, kBoxB10,
          "io 12 in - out - hose 102-103 snoop 512-543", kLink13 + "544-559"},
         {"Snooping stage inputs to Jessek1 on node 12."}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.mConfig + " " + row.mArgs.back());
        MakeCards(row.mConfig);
        const Peer peer = RunPeer(row.mArgs);
        EXPECT_EQ(0, peer.mExitCode) << peer.mOutput;
        EXPECT_THAT(peer.mLines, ElementsAreArray(row.mLines)) << peer.mOutput;
        for (const std::string& trace : row.mTraces)
            EXPECT_THAT(peer.mOutput, HasSubstr(trace));
    }
}

// Preferences move the snake's groups and the link's third peripheral.
TEST_F(CME_EngineProcess, PreferencesMoveTheStageGroups)
{
    MakeCards("foh-two-card");
    Cmn_Registry& key = Cmn_Preferences::Registry;
    ASSERT_TRUE(key.Write("Shift Snake Inputs", int32_t(1)));
    ASSERT_TRUE(key.Write("Shift Snake Outputs", int32_t(1)));
    Peer peer = RunPeer({"layout", "default"});
    // Inputs from group 2: 16 on node 0, 32 on node 1; outputs from group 0.
    EXPECT_THAT(peer.mLines, testing::Contains("io 0 in 512-527@36-43,52-59 out 1024-1055" + kOut4 +
                                               " hose 96 snoop -"));
    EXPECT_THAT(peer.mLines, testing::Contains("io 1 in 528-559" + kIn4 +
                                               " out 1056-1071@8-15,24-31 hose 102-105 snoop -"));

    MakeCards("foh-kv-halvlink");
    ASSERT_TRUE(key.Write("Use Y Hose", int32_t(1)));
    peer = RunPeer({"layout", "default"});
    EXPECT_THAT(peer.mOutput, HasSubstr("HalvLink skips 3rd periph and looks for 4th on upper 16 "
                                        "routes"));
    EXPECT_THAT(peer.mLines, testing::Contains("io 8 in 592-607@0-7,16-23 out 1104-1119@8-15,24-31 "
                                               "hose - snoop -"));
    // Too few DSPs for the fourth node: the preference is ignored.
    peer = RunPeer({"layout", "32", "8", "8"});
    EXPECT_THAT(peer.mOutput,
                HasSubstr("IOAllowedUpToNode(eME_HalvLinkNode + 3, numMixEngineDSPs)"));
    EXPECT_THAT(peer.mLines, testing::Contains("io 7 in 592-607@0-7,16-23 out 1104-1119@8-15,24-31 "
                                               "hose - snoop -"));
}

// Out-of-date option cards are shown once per run, the main I/O each time it is looked at.
TEST_F(CME_EngineProcess, OutOfDateFirmwareIsShown)
{
    MakeCards("foh-old-firmware");
    const Peer peer = RunPeer({"layout", "default"});
    EXPECT_EQ(1u, Count(peer.mOutput, "MSG=Jessek2 firmware is out of date."));
    EXPECT_EQ(2u, Count(peer.mOutput, "MSG=Main I/O firmware is out of date."));
    EXPECT_EQ(0u, Count(peer.mOutput, "MADI Option Card 1 firmware")) << "revision 0 is unknown";
    EXPECT_THAT(peer.mOutput, HasSubstr("TITLE=Hardware Error"));
}

TEST_F(CME_EngineProcess, ALeadCardOfAnotherKind)
{
    const std::string path = Kt::HomeFolder() + "/odd-lead.cfg";
    std::ofstream(path) << "name odd-lead\ncard 7 dsps 4\n";
    MakeCards(path);
    const Peer peer = RunPeer({"layout", "48", "16", "16"});
    EXPECT_EQ(0, peer.mExitCode) << peer.mOutput;
    EXPECT_THAT(peer.mLines, testing::Contains("cards 1 dsps 0 mixengine 0"));
    EXPECT_THAT(peer.mOutput, HasSubstr("First card invalid!"));
    EXPECT_THAT(peer.mOutput, HasSubstr("The lead DSP card is unsupported."));
    EXPECT_THAT(peer.mLines, testing::Contains(kNodes13));
    EXPECT_THAT(peer.mLines, testing::Contains("io 0 in - out - hose 96 snoop -"));
}

// Where no driver library is installed the environment is the one kept in the preferences, and
// the layout has its nodes but no cards to carry stage I/O.
TEST_F(CME_EngineProcess, WithoutTheLibrary)
{
    const Peer peer = RunPeer({"layout", "default"}, "kt_engine_peer_alone");
    EXPECT_EQ(0, peer.mExitCode) << peer.mOutput;
    // Hose-9 pairs of nodes 12 and 13 go to node 1: the second option card is off.
    const std::vector<std::string> lines = {"no library",
                                            "environment FOH Rack, 2 Mix Engines",
                                            kDefault48,
                                            kNodes13,
                                            "io 0 in - out - hose 96 snoop -",
                                            "io 1 in - out - hose 102-105 snoop -",
                                            "io 2 in - out - hose 97 snoop -",
                                            "io 3 in - out - hose 98-99 snoop -",
                                            kHose4,
                                            kHose9};
    EXPECT_THAT(peer.mLines, ElementsAreArray(lines)) << peer.mOutput;
    EXPECT_THAT(peer.mOutput, HasSubstr("No card found in the card list!"));
}

// While the engine process runs, the cards' tool shows what its routing did at a node: the bus
// connections applied in one bracket, and the routing tables in the DSP's image.
TEST_F(CME_EngineProcess, TheToolSeesTheRoutingOfARunningEngine)
{
    MakeCards("foh-five-card");
    Kt::Child engine("kt_engine_peer", {"route", "96", "16", "24", "stage2", "orvend2", "--hold"});
    std::string line;
    while (engine.ReadLine(line) && line != "= holding")
        EXPECT_NE("= internal error", line);
    ASSERT_EQ("= holding", line);

    const std::string tdm = Kt::DSPSimDump({"--node", "16", "--tdm"});
    EXPECT_THAT(tdm, HasSubstr("Kuv_TDM2_TxInputToSlot(1, 0, -1, 0, 0) -> 0"));
    EXPECT_THAT(tdm, HasSubstr("Kuv_TDM2_RxSlotToMem(1, 278, 481, 0, 0) -> 0\n"));
    EXPECT_THAT(tdm, testing::ContainsRegex("TxMemToSlot\\(-1, 234, 481, 0, 0\\) -> 0\n  [0-9:.]+ "
                                            "Kuv_TDM2_PrepareForConnections\\(0, 0, 0, 0, 0\\) "
                                            "-> 0\n$"));
    // The tables went through the host port: the destination table as a block of 275 words (its
    // leading -1, and stage output 1 in reverse slot 1), the pool's count and the closing word
    // one each.
    const std::string log = Kt::DSPSimDump({"--node", "16", "--log"});
    EXPECT_THAT(log, HasSubstr("image-write space 0 word 7571 count 62 value 0x001FFF"));
    EXPECT_THAT(log, HasSubstr("image-write space 0 word 9389 count 1 value 0x0000FE"));
    EXPECT_THAT(log, testing::ContainsRegex("image-write space 0 word 9390 count 1 value "
                                            "0x000000\n$"));
    EXPECT_EQ("image 0 word 9389 = 0x0000FE\n",
              Kt::DSPSimDump({"--node", "16", "--space", "0", "--word", "9389"}));

    engine.Write("done\n");
    EXPECT_EQ(0, engine.Wait());
}
