// Every DSP of the engine on each simulated system, started by the mix-engine manager in a peer
// process and looked at from a third with the cards' tool: the program each node runs (its code
// image, name and operating mode), its signature, and the words its kind primed in its image and
// memory. And the failures of a start: a DSP that cannot be loaded, does not answer or is not the
// program a reconnect expects stops the start with the manager's error and the reports that name
// it, and leaves the DSPs free.
#include "Platform/DSPSim/Plt_DSPSimBlock.h"
#include "tests/Platform/DSPSim/Kt_DSPSimTool.h"
#include "tests/Support/Kt_Child.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using testing::HasSubstr;

namespace
{
// What a kind runs: its code image's id, words and name, and its operating mode.
struct KindInfo
{
    int mCode;
    int mWords;
    const char* mName;
    int mMode;
};
const KindInfo kKinds[] = {
    {5, 47159, "Master Mix Engine DSP", 0x20420C}, {4, 16263, "Channel DSP", 0xFFFFFF},
    {8, 11924, "FX Return DSP", 0xFFFFFF},         {6, 17486, "Output DSP", 0xFFFFFF},
    {9, 18705, "Output Helper DSP", 0xFFFFFF},     {7, 6050, "Graphic EQ DSP", 0xFFFFFF},
    {10, 10427, "Slave Mix Engine DSP", 0xFFFFFF}, {11, 4547, "Reserved", 0xFFFFFF},
};
constexpr uint32_t kZeroDBGain = 0xF80000; // -2^19 in 24 bits
constexpr uint32_t kStandInDitherBase = 0x8000;

struct Built
{
    int mNode;
    int mKind;
    int mIndex;
};

// The node's line of the tool's overview.
std::string NodeLine(const std::string& inOverview, int inNode)
{
    const std::string start = "node " + std::to_string(inNode) + ": ";
    const size_t at = inOverview.find(start);
    return at == std::string::npos ? std::string()
                                   : inOverview.substr(at, inOverview.find('\n', at) - at);
}

// The peer's next line of its own (its traces left out).
std::string NextSaid(Kt::Child& ioPeer)
{
    std::string line;
    while (ioPeer.ReadLine(line))
        if (line.rfind("= ", 0) == 0)
            return line;
    return "(nothing)";
}

std::string Hex(uint32_t inValue)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", inValue);
    return text;
}

// The words of "image S word W = 0xV" or "memory X 0xA = 0xV" lines, by word or address.
std::map<uint32_t, uint32_t> Words(const std::string& inDump)
{
    std::map<uint32_t, uint32_t> words;
    std::istringstream lines(inDump);
    for (std::string line; std::getline(lines, line);)
    {
        unsigned space = 0, at = 0, value = 0;
        char memory = 0;
        if (std::sscanf(line.c_str(), "image %u word %u = 0x%x", &space, &at, &value) == 3 ||
            std::sscanf(line.c_str(), "memory %c 0x%x = 0x%x", &memory, &at, &value) == 3)
            words[at] = value;
    }
    return words;
}

uint32_t At(const std::map<uint32_t, uint32_t>& inWords, uint32_t inAt)
{
    const auto found = inWords.find(inAt);
    return found == inWords.end() ? 0 : found->second;
}

// How many words of [inFirst, inFirst + inCount) are not zero.
size_t NonZeroIn(const std::map<uint32_t, uint32_t>& inWords, uint32_t inFirst, uint32_t inCount)
{
    return static_cast<size_t>(
        std::distance(inWords.lower_bound(inFirst), inWords.lower_bound(inFirst + inCount)));
}

// A dither table of triangular noise: a word is 0 only where the two shuffled halves cancel,
// about once a table, so nearly every word shows.
void ExpectDither(const std::map<uint32_t, uint32_t>& inMemory, uint32_t inFirst, uint32_t inCount,
                  const std::string& inWhere)
{
    EXPECT_GE(NonZeroIn(inMemory, inFirst, inCount), inCount - 8) << inWhere;
    EXPECT_EQ(0u, At(inMemory, inFirst + inCount)) << inWhere << ": the table ends there";
}

struct Row
{
    std::string mConfig;
    std::vector<std::string> mArgs;
    std::string mKinds; // by node from the master's
    uint32_t mHubBit;   // the master's word 4,540, bit 19
    uint32_t mMainIO;   // the master's word 13,918
};

void PrintTo(const Row& inRow, std::ostream* outStream)
{
    *outStream << inRow.mConfig;
    for (const std::string& arg : inRow.mArgs)
        *outStream << ' ' << arg;
}

class CME_DSPProcess : public testing::TestWithParam<Row>
{
protected:
    void TearDown() override { Plt_DSPSimBlock::Remove(); }

    static void MakeCards(const std::string& inConfig)
    {
        std::string output;
        ASSERT_EQ(0, Kt::DSPSimTool({"init", inConfig}, &output)) << output;
    }

    // Reads the peer's lines up to "holding" (or its end), keeping the DSPs it built.
    static std::vector<Built> BuiltUntilHolding(Kt::Child& ioPeer, std::string& outLast)
    {
        std::vector<Built> built;
        while (ioPeer.ReadLine(outLast) && outLast != "= holding")
        {
            Built one{};
            if (std::sscanf(outLast.c_str(), "= node %d kind %d index %d", &one.mNode, &one.mKind,
                            &one.mIndex) == 3)
                built.push_back(one);
        }
        return built;
    }

    static void ExpectPrimed(const Built& inDSP, const Row& inRow, int inChannelDSPs);
};

void CME_DSPProcess::ExpectPrimed(const Built& inDSP, const Row& inRow, int inChannelDSPs)
{
    const std::string node = std::to_string(inDSP.mNode);
    const std::string where = inRow.mConfig + " node " + node;
    // One look at both: the image words come first, then the memory words.
    const std::string dump = Kt::DSPSimDump({"--node", node, "--space", "0", "--memory", "X"});
    const size_t split = std::min(dump.find("memory "), dump.size());
    const auto image = Words(dump.substr(0, split));
    const auto memory = Words(dump.substr(split));
    const uint32_t n = static_cast<uint32_t>(inDSP.mIndex);
    switch (inDSP.mKind)
    {
    case 0:
        EXPECT_EQ(inRow.mHubBit, At(image, 4540) >> 19 & 1) << where;
        EXPECT_EQ(inRow.mMainIO, At(image, 13918)) << where;
        break;
    case 1:
        for (uint32_t m = 0; m < 8; ++m)
        {
            EXPECT_EQ(112u, At(image, m)) << where << " word " << m;
            EXPECT_EQ(100u, At(image, 20 + 40 * m + 5)) << where << " channel " << m;
        }
        EXPECT_EQ(8 * n, At(image, 17)) << where;
        EXPECT_EQ(3 * n, At(image, 18)) << where;
        EXPECT_EQ(kZeroDBGain, At(memory, 0xF7EE + 1440)) << where;
        ExpectDither(memory, 0xFFEF, 16384, where);
        break;
    case 2:
        for (uint32_t k = 0; k < 16; ++k)
        {
            EXPECT_EQ(16 * n + k, At(image, k)) << where << " word " << k;
            EXPECT_EQ(16 * n + k, At(image, 57 + 40 * (16 * n + k))) << where << " strip " << k;
        }
        EXPECT_EQ(16 * n, At(image, 17)) << where;
        EXPECT_EQ(3 * (inChannelDSPs + n), At(image, 18)) << where;
        EXPECT_EQ(kZeroDBGain, At(memory, 0xF7EE + 1440)) << where;
        ExpectDither(memory, 0xFFEF, 16384, where);
        break;
    case 3:
    case 4:
        // The constant table sits in the image; the halved dither table after its seed word.
        EXPECT_EQ(kZeroDBGain, At(image, 9597 + 1440)) << where;
        EXPECT_NE(0u, At(memory, kStandInDitherBase)) << where << ": seed";
        ExpectDither(memory, kStandInDitherBase + 1, 8328, where);
        break;
    case 5:
        EXPECT_NE(0u, At(image, 12582)) << where << ": seed";
        ExpectDither(memory, kStandInDitherBase, 16384, where);
        break;
    case 7:
        EXPECT_NE(0u, At(image, 9597)) << where << ": seed";
        ExpectDither(memory, kStandInDitherBase, 16384, where);
        break;
    default:
        // The slave only reads its image back.
        EXPECT_TRUE(memory.empty()) << where;
        break;
    }
}
} // namespace

namespace
{
// The kinds by node, and the master's words that depend on the peripherals.
const Row kRows[] = {
    {"foh-two-card", {}, "0 1 1 1 1 1 1 2 2 4 3 5 5", 0, 0},
    {"mix-rack-hub", {}, "0 1 1 1 1 1 1 2 4 3 5 5", 1, 0},
    {"stage-rack-options", {}, "0 1 1 1 1 1 1 2 2 4 3 5 5", 1, 0x800000},
    {"tiverk-lead", {}, "0 1 1 1 1 1 1 2 2 4 3 5 5", 0, 0x800000},
    {"foh-kv-halvlink", {}, "0 1 1 1 1 1 1 2 2 4 3 5 5", 0, 0x800000},
    {"foh-five-card",
     {"96", "16", "24", "stage2", "orvend2"},
     "0 6 1 1 1 1 1 1 1 1 1 1 1 1 2 2 4 3 5 5 5",
     0,
     0x800000},
    {"foh-old-firmware", {}, "0 1 1 1 1 1 1 2 2 4 3 5 5", 0, 0},
    {"foh-two-card", {"8", "8", "8", "stage2"}, "0 6 7 7 7 7 7 1 2 4 3 5", 0, 0},
};
} // namespace

// Each node runs its kind's program with the protocol on, signed; the first and the last DSP of
// each kind show the words their kind primed.
TEST_P(CME_DSPProcess, EveryDSPRunsItsKindsProgramPrimed)
{
    const Row& row = GetParam();
    MakeCards(row.mConfig);
    std::vector<std::string> args = {"start"};
    args.insert(args.end(), row.mArgs.begin(), row.mArgs.end());
    args.push_back("--hold");
    Kt::Child peer("kt_manager_peer", args);
    std::string last;
    const std::vector<Built> built = BuiltUntilHolding(peer, last);
    ASSERT_EQ("= holding", last);

    std::string kinds;
    int channelDSPs = 0;
    for (const Built& dsp : built)
    {
        kinds += (kinds.empty() ? "" : " ") + std::to_string(dsp.mKind);
        channelDSPs += dsp.mKind == 1;
    }
    EXPECT_EQ(row.mKinds, kinds);

    const std::string overview = Kt::DSPSimDump({});
    for (size_t i = 0; i < built.size(); ++i)
    {
        const Built& dsp = built[i];
        const KindInfo& kind = kKinds[dsp.mKind];
        const uint32_t signature = 0x5A0000u | uint32_t(dsp.mKind) << 8 | uint32_t(dsp.mNode);
        char runs[160];
        std::snprintf(runs, sizeof runs,
                      "mix engine, code %d \"%s\" (%d words, mode 0x%06X), running, protocol "
                      "on at ",
                      kind.mCode, kind.mName, kind.mWords, kind.mMode);
        const std::string line = NodeLine(overview, dsp.mNode);
        EXPECT_THAT(line, HasSubstr(runs));
        EXPECT_THAT(line,
                    HasSubstr("signature " + Hex(signature) + ", fifo 0 held, 0 for host, owner " +
                              std::to_string(peer.Pid()) + " "));
        const bool lastOfKind = i + 1 == built.size() || built[i + 1].mKind != dsp.mKind;
        if (dsp.mIndex == 0 || lastOfKind)
            ExpectPrimed(dsp, row, channelDSPs);
    }

    peer.Write("done\n");
    EXPECT_EQ("= released", NextSaid(peer));
    EXPECT_EQ(0, peer.Wait());
    // Released, every DSP runs the standard shell again and is free.
    EXPECT_THAT(Kt::DSPSimDump({}), testing::Not(testing::ContainsRegex("owner|code [0-9]")));
}

INSTANTIATE_TEST_SUITE_P(EachSystem, CME_DSPProcess, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& inInfo)
                         {
                             std::string name = inInfo.param.mConfig +
                                                (inInfo.param.mArgs.empty() ? "" : "_custom");
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

namespace
{
class CME_DSPStart : public testing::Test
{
protected:
    void TearDown() override { Plt_DSPSimBlock::Remove(); }

    static void MakeCards()
    {
        std::string output;
        ASSERT_EQ(0, Kt::DSPSimTool({"init", "foh-two-card"}, &output)) << output;
    }

    // A fresh start that holds its DSPs, then dies without releasing them: the programs run on.
    static void StartAndDie()
    {
        Kt::Child peer("kt_manager_peer", {"start", "--hold"});
        std::string line;
        while (peer.ReadLine(line) && line != "= holding")
        {
        }
        ASSERT_EQ("= holding", line);
        peer.Kill(SIGKILL);
        peer.Wait();
    }

    // The node's log from the allocation to the process on.
    static std::string LogOf(int inNode, pid_t inPid)
    {
        const std::string log = Kt::DSPSimDump({"--node", std::to_string(inNode), "--log"});
        const size_t at = log.rfind("allocated to process " + std::to_string(inPid));
        return at == std::string::npos ? std::string() : log.substr(at);
    }
};

struct Fault
{
    std::vector<std::string> mInject;
    std::string mSaid;
    std::vector<std::string> mReports;
    std::string mNode3; // its state after the start stopped
};
} // namespace

// A DSP that cannot be loaded, does not answer its host command or does not answer a read stops
// the start with the report that names it; every DSP is released, the one that failed is reset.
TEST_F(CME_DSPStart, ADSPThatFailsToStartOrAnswerStopsTheStart)
{
    const Fault faults[] = {
        {{"--node", "3", "status", "PellinLoadShell", "-1106"},
         "= manager error 1",
         {"condition false: (eQelNoErr == ::PellinLoadShell(&dsp, &mShellRecord, "
          "long(&handler), OMR)).",
          "CME_Manager::AttachToDSPs failed with a DM internal exception."},
         "no shell, halted"},
        {{"--node", "3", "status", "QelDoHostCommand", "-1106", "--count", "1"},
         "= manager error 1",
         {"node 3 (ME #1, DSP #4), condition false: (eQelNoErr == err).",
          "Caught something while trying to hook up to HPM", "Rethrowing.",
          "CME_Manager::AttachToDSPs failed with a DM internal exception."},
         "no shell, halted"},
        {{"--node", "0", "stall", "on"},
         "= manager error 1",
         {"Get failed with a timeout at node 0.",
          "CME_Manager::AttachToDSPs failed on node 0 with a Host Port exception 'GotTimeout'."},
         "standard shell, running"},
    };
    for (const Fault& fault : faults)
    {
        SCOPED_TRACE(fault.mSaid + " " + fault.mInject[2]);
        MakeCards();
        std::vector<std::string> inject = {"inject"};
        inject.insert(inject.end(), fault.mInject.begin(), fault.mInject.end());
        ASSERT_EQ(0, Kt::DSPSimTool(inject));

        std::string output;
        EXPECT_EQ(1, Kt::RunProgram("kt_manager_peer", {"start"}, &output));
        EXPECT_THAT(output, HasSubstr("CME_Manager::Init after reset failed.\n"));
        EXPECT_THAT(output, HasSubstr("\n" + fault.mSaid + "\n"));
        EXPECT_THAT(output, HasSubstr("\n= stopped\n"));
        EXPECT_THAT(output, testing::Not(HasSubstr("= started")));
        for (const std::string& report : fault.mReports)
            EXPECT_THAT(output, HasSubstr(report));
        const std::string overview = Kt::DSPSimDump({});
        EXPECT_THAT(overview, testing::Not(HasSubstr("owner")));
        EXPECT_THAT(NodeLine(overview, 3), HasSubstr(fault.mNode3));
        Plt_DSPSimBlock::Remove();
    }
}

// A program that restarts takes over the running DSPs: it checks each signature and writes
// nothing, but the output kinds reload their dither tables. A layout whose kinds differ from what
// the DSPs run stops at the first DSP whose signature does not match, and the manager lets go of
// the DSPs it took over.
TEST_F(CME_DSPStart, AReconnectTakesOverRunningDSPsAndStopsAtAStrangeSignature)
{
    MakeCards();
    StartAndDie();
    {
        Kt::Child peer("kt_manager_peer", {"start", "--reconnect", "--hold"});
        std::string line;
        while (peer.ReadLine(line) && line != "= holding")
            EXPECT_EQ(std::string::npos, line.find("error")) << line;
        ASSERT_EQ("= holding", line);
        const std::string channel = LogOf(3, peer.Pid());
        EXPECT_THAT(channel, HasSubstr("host-command vector 60 command 2 answer 0\n"));
        EXPECT_THAT(channel, HasSubstr("host-command vector 61 command 3 answer 1\n"));
        EXPECT_THAT(channel, HasSubstr("memory-read Y address 0x000000 count 1"));
        EXPECT_THAT(channel, testing::Not(testing::ContainsRegex("-write|-update")));
        // The output DSP's dither table is the last it got: its seed word, then 8,328 words.
        const std::string output = Kt::DSPSimDump({"--node", "10", "--log"});
        EXPECT_THAT(output, testing::ContainsRegex("memory-write X address 0x00A088 count 1 value "
                                                   "0x[0-9A-F]{6}\n$"));
        EXPECT_THAT(output, testing::Not(HasSubstr("image-write")));
        peer.Write("done\n");
        EXPECT_EQ(0, peer.Wait());
    }

    StartAndDie();
    // With 56 channels node 7 would be a channel DSP; it runs an effect return.
    std::string said;
    EXPECT_EQ(1,
              Kt::RunProgram("kt_manager_peer", {"start", "56", "16", "16", "--reconnect"}, &said));
    EXPECT_THAT(said,
                HasSubstr("CME_Manager::AttachToDSPs failed with a non-OK ECME_ManagerError."));
    EXPECT_THAT(said, testing::ContainsRegex("DSP signature error on reconnect\n[^\n]*"
                                             "CME_Manager::Init with reconnect failed.\n"));
    EXPECT_THAT(said, HasSubstr("\n= manager error 6\n"));
    EXPECT_THAT(said, HasSubstr("\n= stopped\n"));
    EXPECT_THAT(said, testing::Not(HasSubstr("= node")));
    // What it took over it let go; the nodes it never reached still name the dead program.
    const std::string overview = Kt::DSPSimDump({});
    for (int node = 0; node <= 7; ++node)
        EXPECT_THAT(NodeLine(overview, node), testing::EndsWith(", free")) << node;
    EXPECT_THAT(NodeLine(overview, 8), HasSubstr("(ended)"));
}
