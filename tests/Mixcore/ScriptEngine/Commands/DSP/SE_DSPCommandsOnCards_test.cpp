// The DSP commands of a start-up script in a real Mixcore on simulated cards (a front-of-house
// rack with two cards): the parameter-image check passes on healthy DSPs, and once a word of a
// channel DSP's copy of the image is damaged it reports the row, retries two seconds later and
// ends the script; a dump writes the words of a DSP's memory into the log folder.
#include "IPC/IPC_Event.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "Platform/DSPSim/Plt_DSPSimBlock.h"
#include "Shared/LS_StartelCommands.h"
#include "tests/Mixcore/Kt_MixcoreRun.h"
#include "tests/Platform/DSPSim/Kt_DSPSimTool.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using testing::HasSubstr;

namespace
{
std::string ReadFile(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class SE_DSPCommandsOnCards : public testing::Test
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
        // The desktop's opener of the dump files is a stand-in that opens nothing.
        const fs::path tools = Kt::HomeFolder() + "/tools";
        fs::create_directories(tools);
        fs::create_symlink("/bin/true", tools / "xdg-open");
        setenv("PATH", (tools.string() + ":" + getenv("PATH")).c_str(), 1);
    }
    void TearDown() override
    {
        if (mMixcore)
        {
            ASSERT_TRUE(IPC_Event::GrabAndSet(DM_Mixcore::kQuitEventName, true));
            mMixcore->ReadAll();
            EXPECT_EQ(0, mMixcore->Wait());
        }
        Plt_DSPSimBlock::Remove();
    }
    // Reads the program's lines (so that its output never fills the pipe) until the script's
    // trace holds the text and ends a line; the trace.
    std::string TraceUntil(const std::string& inText)
    {
        const std::string log = Kt::HomeFolder() + "/Kestro/Logs/Script.log";
        const uint64_t giveUp = Cmn_Time::GetInMilliseconds() + KtMixcore::kLineBound;
        std::string text;
        for (std::string line; Cmn_Time::GetInMilliseconds() < giveUp;)
        {
            mMixcore->ReadLine(line, 20);
            text = ReadFile(log);
            // A line is read whole, never while it is being written.
            if (text.find(inText) != std::string::npos && text.back() == '\n')
                return text;
        }
        ADD_FAILURE() << "no '" << inText << "' in the trace:\n" << text;
        return text;
    }

    std::string mProgram;
    std::unique_ptr<Kt::Child> mMixcore;
};

TEST_F(SE_DSPCommandsOnCards, TheImageCheckFindsADamagedWordReportsItsRowRetriesAndEndsTheScript)
{
    KtMixcore::WriteScript("AutoRun.txt", "CheckParamImage 0 0\nTrace \"clean\" \\n\nWait\n"
                                          "CheckParamImage 0 0\nTrace \"not reached\" \\n\n");
    mMixcore = std::make_unique<Kt::Child>(mProgram, std::vector<std::string>{"reset"});
    EXPECT_EQ(TraceUntil("clean\n"), "clean\n");

    // Word 5 of the first channel DSP's copy: X memory at the image's offset and the channel
    // programs' position, 0x14 + 0xD8.
    ASSERT_EQ(0, Kt::DSPSimTool({"inject", "--node", "1", "memory", "--memory", "X", "--address",
                                 "0xF1", "0x414243"}));
    ASSERT_TRUE(IPC_Event::GrabAndSet(kLS_ContinueScriptEventName, true));
    const std::string trace = TraceUntil("Stopping to test after 1 failed attempts...\n");
    const std::string report =
        "*********** 1 differences between Channel DSP #1 & Master Mix Engine DSP:\n"
        "  000 - 000000 000000 000000 000000 000000 000000 000000 000000   ... ... ... ... ... "
        "... ... ... \n"
        "  000 - 000000 000000 000000 000000 000000 414243 000000 000000   ... ... ... ... ... "
        "ABC ... ...  << Channel DSP #1\n"
        "\n";
    EXPECT_EQ(trace, "clean\n" + report + "Retry #1\n" + report +
                         "Stopping to test after 1 failed attempts...\n");
}

// The output DSP's unsmoothed parameters are kept as reference: a damaged word among the two that
// never count (3 and 4, read as "---") passes; another fails against the smoothed copies and
// against the reference.
TEST_F(SE_DSPCommandsOnCards, TheOutputsReferenceCopyCatchesADamagedUnsmoothedWord)
{
    KtMixcore::WriteScript("AutoRun.txt", "CheckParamImage 0 1\nTrace \"kept\" \\n\nWait\n"
                                          "CheckParamImage 1 0\nTrace \"ignored\" \\n\nWait\n"
                                          "CheckParamImage 1 0\nTrace \"not reached\" \\n\n");
    mMixcore = std::make_unique<Kt::Child>(mProgram, std::vector<std::string>{"reset"});
    TraceUntil("kept\n");
    // Node 10: the output DSP; its unsmoothed parameters lie in Y memory from 0x939.
    const auto damage = [](const char* inAddress)
    {
        ASSERT_EQ(0, Kt::DSPSimTool({"inject", "--node", "10", "memory", "--memory", "Y",
                                     "--address", inAddress, "0x414243"}));
        ASSERT_TRUE(IPC_Event::GrabAndSet(kLS_ContinueScriptEventName, true));
    };
    damage("0x93C");
    EXPECT_EQ(TraceUntil("ignored\n"), "kept\nignored\n");
    damage("0x93E");
    const std::string trace = TraceUntil("Stopping to test after 1 failed attempts...\n");
    // The unsmoothed parameters are the reference of the smoothed copies: their row comes first.
    EXPECT_THAT(trace, HasSubstr("*********** 1 differences between Smoothed Parameters X Output "
                                 "DSP & Unsmoothed Parameters Output DSP:\n"
                                 "  000 - 000000 000000 000000 2d2d2d 2d2d2d 414243 000000 000000 "
                                 "  ... ... ... --- --- ABC ... ... \n"
                                 "  000 - 000000 000000 000000 2d2d2d 2d2d2d 000000 000000 000000 "
                                 "  ... ... ... --- --- ... ... ...  << Smoothed Parameters X "
                                 "Output DSP\n"));
    EXPECT_THAT(trace, HasSubstr("*********** 1 differences between Unsmoothed Parameters Output "
                                 "DSP & Unsmoothed Parameters Output DSP:\n"));
    EXPECT_THAT(trace, testing::Not(HasSubstr("not reached")));
}

TEST_F(SE_DSPCommandsOnCards, ADumpWritesTheWordsOfADSPsMemoryIntoTheLogFolder)
{
    KtMixcore::WriteScript("AutoRun.txt", "Trace \"ready\" \\n\nWait\n"
                                          "DumpDSPMemory \"Master\" 0 \"pxq\" \"0x100\" 16\n"
                                          "DumpDSPMemory \"Output\" 2\n"
                                          "DumpDSPMemory \"master\" 0 \"x\" \"X10\" 3\n"
                                          "Trace \"done\" \\n\n");
    mMixcore = std::make_unique<Kt::Child>(mProgram, std::vector<std::string>{"reset"});
    TraceUntil("ready\n");
    ASSERT_EQ(0, Kt::DSPSimTool({"inject", "--node", "0", "memory", "--memory", "X", "--address",
                                 "0x101", "0xABCDEF"}));
    ASSERT_TRUE(IPC_Event::GrabAndSet(kLS_ContinueScriptEventName, true));
    const std::string trace = TraceUntil("done\n");
    EXPECT_THAT(trace, HasSubstr("Memory type 'Q' not supported.\n"));
    EXPECT_THAT(trace, HasSubstr("Invalid dsp number: 2 [1-1]\n"));
    EXPECT_THAT(trace, HasSubstr("Invalid address: '\"X10\"'\n"));
    const std::string dump = ReadFile(Kt::HomeFolder() + "/Kestro/Logs/Master Mix Engine DSP");
    EXPECT_THAT(dump, testing::MatchesRegex("Memory: Master Mix Engine DSP P-Memory\n"
                                            "  P:00100 - ([0-9a-f]{6} ){8}\n"
                                            "  P:00108 - ([0-9a-f]{6} ){8}\n\n\n"
                                            "Memory: Master Mix Engine DSP X-Memory\n"
                                            "  X:00100 - 000000 abcdef (000000 ){6}\n"
                                            "  X:00108 - (000000 ){8}\n\n\n"));
    EXPECT_FALSE(std::filesystem::exists(Kt::HomeFolder() + "/Kestro/Logs/Output DSP"));
}
// The solo bus's meter words follow the meter area of the master's image, read afresh from the
// DSP: a peak field of -16 (the word's upper 12 bits) is half a doubling below 20 dB.
TEST_F(SE_DSPCommandsOnCards, TheSoloBusMeterIsReadFromTheMasterDSPInDecibels)
{
    KtMixcore::WriteScript("AutoRun.txt", "Trace \"ready\" \\n\nWait\n"
                                          "GetMeterValue \"pfl\" 0 \"l\" left\n"
                                          "GetMeterValue \"solo\" 5 2 right\n"
                                          "Trace left \" \" right \\n\n");
    mMixcore = std::make_unique<Kt::Child>(mProgram, std::vector<std::string>{"reset"});
    TraceUntil("ready\n");
    // Side 1 in word 14255, side 2 in word 14256, each in its upper 12 bits.
    ASSERT_EQ(0, Kt::DSPSimTool({"inject", "--node", "0", "meter", "--word", "14255", "0xFF0000",
                                 "0x000000"}));
    ASSERT_TRUE(IPC_Event::GrabAndSet(kLS_ContinueScriptEventName, true));
    EXPECT_EQ(TraceUntil(" 20\n"), "ready\n16.9897 20\n");
}
// The consistency check of the master image finds a fader word that the DSP holds otherwise,
// writes it again, and finds nothing the second time.
TEST_F(SE_DSPCommandsOnCards, TheMasterImageCheckCountsAndRepairsAWordTheDSPHoldsOtherwise)
{
    KtMixcore::WriteScript("AutoRun.txt", "CheckLumoAndDSPParamValues before\n"
                                          "Trace \"ready \" before \\n\nWait\n"
                                          "CheckLumoAndDSPParamValues first\n"
                                          "CheckLumoAndDSPParamValues second\n"
                                          "Trace first \" then \" second \\n\n");
    mMixcore = std::make_unique<Kt::Child>(mProgram, std::vector<std::string>{"reset"});
    TraceUntil("ready 0\n");
    // The first channel strip's fader: bit 552 of the master image, word 23.
    ASSERT_EQ(0, Kt::DSPSimTool({"inject", "--node", "0", "meter", "--word", "23", "0x123456"}));
    ASSERT_TRUE(IPC_Event::GrabAndSet(kLS_ContinueScriptEventName, true));
    EXPECT_EQ(TraceUntil(" then "), "ready 0\n1 then 0\n");
}
} // namespace
