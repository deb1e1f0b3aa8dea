// The simulated cards across real processes: kestro-dspsim and the programs that drive the cards
// through the driver library (kt_dsp_host, kt_qel_import).
#include "tests/Platform/DSPSim/Kt_DSPSimTool.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>

using testing::HasSubstr;

using Plt_DSPSimProcess = Kt::DSPSimToolTest;

TEST_F(Plt_DSPSimProcess, AnImagePacketOfOneProgramShowsInTheDumpOfAnother)
{
    // The host program writes a header and one data word, then a request word, and prints one line
    // per step.
    Kt::Child host("kt_dsp_host", {"protocol", "3"});
    EXPECT_EQ("load 0", Line(host));
    EXPECT_EQ("command 0", Line(host));
    EXPECT_EQ("answer 1", Line(host));
    EXPECT_EQ("packet 0", Line(host));
    // The request word is answered with the words consumed: the packet's two and itself.
    EXPECT_EQ("position 0xF00003", Line(host));
    EXPECT_EQ(0, host.Wait());

    // The host has already exited here, so the dump shows that the image word outlives the process
    // that wrote it.
    EXPECT_EQ("image 0 word 100 = 0x00BEEF\n",
              Kt::DSPSimDump({"--node", "3", "--space", "0", "--word", "100"}));
    // The log must tell the same story from the card's side: vector 59 is host command 1 on this
    // card (1 + 58), and the position of 3 is header, data word and the request itself.
    const std::string log = Kt::DSPSimDump({"--node", "3", "--log"});
    EXPECT_THAT(log, HasSubstr("shell-loaded code 4 words 16263 mode 0xFFFFFF"));
    EXPECT_THAT(log, HasSubstr("host-command vector 59 command 1 answer 1"));
    EXPECT_THAT(log, HasSubstr("image-write space 0 word 100 count 1 value 0x00BEEF"));
    EXPECT_THAT(log, HasSubstr("request position 3"));
    EXPECT_THAT(Kt::DSPSimDump({"--node", "3"}), HasSubstr("code 4 \"Channel DSP\""));
}

TEST_F(Plt_DSPSimProcess, DSPsOfAKilledOwnerRunOnAndCanBeTakenOver)
{
    Kt::Child engine("kt_dsp_host", {"engine", "3"});
    EXPECT_EQ("reset 0", Line(engine));
    // The rival and the kill have to wait for this line; earlier, the engine might not yet own its
    // DSPs or have its programs running.
    ASSERT_EQ("ready", Line(engine));

    // While the owner runs, its DSPs are its own.
    Kt::Child rival("kt_dsp_host", {"claim", "1"});
    EXPECT_EQ("allocate -1105", Line(rival));
    EXPECT_EQ("owner Mix Engine (one of several)", Line(rival));
    EXPECT_EQ(0, rival.Wait());

    engine.Kill(SIGKILL);
    // SIGKILL cannot be caught, so the engine releases nothing on its way out. Waiting also reaps
    // the child, whose process id would otherwise live on as a zombie and could still look like a
    // running owner.
    EXPECT_EQ(-SIGKILL, engine.Wait());
    EXPECT_THAT(Kt::DSPSimDump({"--node", "1"}), HasSubstr("(ended)"));
    // The next start of that configuration keeps them, as real cards outlive their programs.
    std::string output;
    EXPECT_EQ(0, Kt::DSPSimTool({"init", "--keep-killed", "foh-two-card"}, &output)) << output;
    EXPECT_THAT(output, HasSubstr("kept the 2 cards with 18 DSPs (foh-two-card) of a run that was "
                                  "killed"));

    Kt::Child next("kt_dsp_host", {"reconnect", "3"});
    EXPECT_EQ("driver 0 running 1 topology 2", Line(next));
    // Client none with allocate 0 means the dead owner no longer blocks the DSP. The off and on
    // commands still draw their answers 0 and 1, so the program is running. The image word ends in
    // the node number, which shows that each node kept its own memory.
    EXPECT_EQ("node 0 running 1 shell 2 client none allocate 0 off 0 on 1 signature 0x5A0000 image "
              "0xABC000",
              Line(next));
    EXPECT_EQ("node 1 running 1 shell 2 client none allocate 0 off 0 on 1 signature 0x5A0101 image "
              "0xABC001",
              Line(next));
    EXPECT_EQ("node 2 running 1 shell 2 client none allocate 0 off 0 on 1 signature 0x5A0102 image "
              "0xABC002",
              Line(next));
    EXPECT_EQ(0, next.Wait());

    // Cards of another configuration, or that no ended program left running, are made afresh.
    for (int i = 0; i < 2; ++i)
    {
        // The first pass asks for another configuration than the one kept above. The second asks
        // for the same one again, but by then no killed program has left it running, so it is made
        // anew as well.
        EXPECT_EQ(0, Kt::DSPSimTool({"init", "--keep-killed", "mix-rack-hub"}, &output)) << i;
        EXPECT_EQ("made 2 cards with 18 DSPs (mix-rack-hub)\n", output) << i;
    }
}

TEST_F(Plt_DSPSimProcess, AnInjectedStallRunsTheHostOutOfRoomUntilReleased)
{
    Kt::Child host("kt_dsp_host", {"flood", "3"});
    ASSERT_EQ("ready", Line(host));
    // The stall goes in between "ready" and "go", while the host is waiting. Set after "go", it
    // could come too late, with packets already consumed.
    ASSERT_EQ(0, Kt::DSPSimTool({"inject", "--node", "3", "stall", "on"}));
    host.Write("go\n");
    // No position report comes, so the host's free space runs out and its packet times out.
    const std::string timeout = Line(host);
    // The exact count depends on whether a packet or a request word is the next to find no room,
    // so the patterns accept a few words either way.
    EXPECT_THAT(timeout, testing::MatchesRegex("timeout after 102[123] words, free [0-2]"));
    EXPECT_THAT(Kt::DSPSimDump({"--node", "3"}), testing::ContainsRegex("fifo 102[123] held"));
    // Held words are kept but not applied, so the image word stays at its reset value until the
    // release.
    EXPECT_EQ("image 0 word 0 = 0x000000\n",
              Kt::DSPSimDump({"--node", "3", "--space", "0", "--word", "0"}));

    ASSERT_EQ(0, Kt::DSPSimTool({"inject", "--node", "3", "stall", "off"}));
    // Lifting the stall runs the held words through the port, and the first packet's value is
    // there without any further step by the host.
    EXPECT_EQ("image 0 word 0 = 0x000001\n",
              Kt::DSPSimDump({"--node", "3", "--space", "0", "--word", "0"}));
    // The second "go" lets the host try again now that there is room.
    host.Write("go\n");
    EXPECT_EQ("put", Line(host));
    EXPECT_EQ(0, host.Wait());
}

TEST_F(Plt_DSPSimProcess, ALockHeldByAKilledProcessIsTakenOver)
{
    Kt::Child holder("kt_dsp_host", {"lock"});
    ASSERT_EQ("locked", Line(holder));
    holder.Kill(SIGKILL);
    // The exit status does not matter here, but the reaping does: a zombie would still have a
    // process id and the lock's holder could seem alive.
    holder.Wait();
    // The dump is the next process to need the lock. It has to notice that the holder is dead and
    // report the takeover instead of waiting for it.
    EXPECT_THAT(Kt::DSPSimDump({}), HasSubstr("lock recovered"));
}

TEST_F(Plt_DSPSimProcess, TheToolRefusesWhatIsNotThere)
{
    // The exit code is 2 when the command line itself is wrong, and 1 when it is well formed but
    // names something the cards or the files do not have. The message is matched as a substring.
    struct Case
    {
        std::vector<std::string> mArgs;
        int mExit;
        const char* mMessage;
    };
    // Several rows sit just past a limit. Cards with 18 DSPs end at node 17, and 16384 is one past
    // the last 14-bit word index. The level range follows from the meter field: 12 signed bits of
    // 1/16 dB reach from -2048/16 = -128 to just under 128.
    const Case kCases[] = {
        {{"dump", "--node", "18"}, 1, "no DSP at node 18"},
        {{"dump", "--node", "1", "--space", "2"}, 2, "--space takes a number from 0 to 1"},
        {{"dump", "--node", "1", "--space", "0", "--word", "16384"}, 1, "image words lie"},
        {{"dump", "--word", "3"}, 2, "--word goes with --space"},
        // A wrong word is named, whatever else is missing.
        {{"inject", "--node", "1", "stall", "maybe"}, 2, "stall takes on or off, not maybe"},
        {{"inject", "driver", "unclean", "xyz"}, 2, "not xyz"},
        {{"inject", "driver", "uncleen", "1"}, 2, "driver takes fault or unclean, not 'uncleen'"},
        {{"inject", "stal", "on"}, 2, "cannot inject stal"},
        {{"inject", "stall", "on"}, 2, "stall needs --node"},
        {{"inject", "status", "NoSuchCall", "-5"}, 2, "no call named NoSuchCall"},
        {{"inject", "--node", "1", "reset-pin", "3", "on"}, 1, "reset pins 1 and 2"},
        {{"inject", "--node", "0", "meter", "--word", "9", "--level", "-6", "5"}, 2, "not both"},
        {{"inject", "--node", "0", "meter", "--word", "9", "--clip"}, 2, "go with --level"},
        {{"inject", "--node", "0", "meter", "--word", "9", "--level", "-200"},
         2,
         "--level takes a number from -128 to 127"},
        {{"init", "../../etc/passwd"}, 1, "cannot read the configuration"},
        {{"frobnicate"}, 2, "unknown command"},
    };
    for (const Case& c : kCases)
    {
        std::string output;
        EXPECT_EQ(c.mExit, Kt::DSPSimTool(c.mArgs, &output)) << c.mArgs[0];
        EXPECT_THAT(output, HasSubstr(c.mMessage));
    }
    // Cards in use are not replaced under their program.
    Kt::Child holder("kt_dsp_host", {"lock"});
    // The holder must report its lock before init runs, or init could find the cards free and
    // replace them.
    ASSERT_EQ("locked", Line(holder));
    std::string output;
    EXPECT_EQ(1, Kt::DSPSimTool({"init", "mix-rack-hub"}, &output));
    EXPECT_THAT(output, HasSubstr("in use"));
}

// A meter pair given in dB lands in the image as its two 12-bit fields of 1/16 dB, the clip flag
// in the peak's lowest bit; the peak is the level unless given.
TEST_F(Plt_DSPSimProcess, AMeterPairGivenInDecibelsLandsAsItsTwoFields)
{
    // Worked through for the first row: the peak of -6 dB is -96, or 0xFA0 in 12 bits, and the
    // clip flag makes it 0xFA1. The level of -12 dB is -192, or 0xF40. The peak takes the upper
    // half, giving 0xFA1F40. In the second row -92 dB is -1472, or 0xA40, in both halves. The zero
    // row comes last on purpose of its position: the word is non-zero by then, so reading 0 proves
    // a write.
    const struct
    {
        std::vector<std::string> mLevel;
        const char* mWord;
    } kCases[] = {
        {{"--level", "-12", "--peak", "-6", "--clip"}, "0xFA1F40"}, // -96 and -192 sixteenths
        {{"--level", "-92"}, "0xA40A40"},
        {{"--level", "0"}, "0x000000"},
    };
    for (const auto& c : kCases)
    {
        std::vector<std::string> args = {"inject", "--node", "2", "meter", "--word", "200"};
        args.insert(args.end(), c.mLevel.begin(), c.mLevel.end());
        ASSERT_EQ(0, Kt::DSPSimTool(args)) << c.mWord;
        EXPECT_EQ(std::string("image 0 word 200 = ") + c.mWord + "\n",
                  Kt::DSPSimDump({"--node", "2", "--space", "0", "--word", "200"}));
    }
}

TEST_F(Plt_DSPSimProcess, TheReadyConfigurationsMakeTheirCards)
{
    ASSERT_EQ(0, Kt::DSPSimTool({"init", "mix-rack-hub"}));
    EXPECT_THAT(Kt::DSPSimDump({}), HasSubstr("peripheral at node 0: type 21, item 49: 0x100000"));
    // No program holds the cards, so this init may replace those of the first configuration.
    ASSERT_EQ(0, Kt::DSPSimTool({"init", "stage-rack-options"}));
    const std::string dump = Kt::DSPSimDump({});
    EXPECT_THAT(dump, HasSubstr("peripheral at node 3: type 20"));
    EXPECT_THAT(dump, HasSubstr("peripheral at node 12: type 26"));
    EXPECT_THAT(dump, HasSubstr("peripheral at node 9: type 21"));
}

TEST_F(Plt_DSPSimProcess, TheLibraryIsLoadedFromBesideOrAboveTheProgram)
{
    // Built into lib/, the library is not beside the test programs in bin/.
    std::string output;
    EXPECT_EQ(0, Kt::RunProgram("kt_qel_import", {}, &output));
    // Without the library the program still exits with 0 and reports the failure in its line, so
    // the line has to be compared and not just the exit code.
    EXPECT_EQ("loaded 0 init -1112 card -1 dsp321 0\n", output);

    // The path is made absolute because a symbolic link with a relative target is resolved from
    // the link's own folder, not from the folder the test runs in.
    const std::filesystem::path library =
        std::filesystem::canonical(Kt::BinFolder() + "/../lib/libQEL.so");
    const std::filesystem::path home = Kt::HomeFolder();
    for (const char* place : {"beside/", "above/bin/"})
    {
        const std::filesystem::path folder = home / place;
        std::filesystem::create_directories(folder);
        // The program is copied so that the folder it runs from is the new one; started from bin/
        // it would search the same places as above.
        std::filesystem::copy_file(Kt::BinFolder() + "/kt_qel_import", folder / "kt_qel_import");
        // For "above/bin/" the link lands in "above/", one level over the program; for "beside/"
        // it shares the program's folder.
        std::filesystem::create_symlink(library, std::string(place) == "beside/"
                                                     ? folder / "libQEL.so"
                                                     : folder / ".." / "libQEL.so");
        EXPECT_EQ(0, Kt::RunProgram((folder / "kt_qel_import").string(), {}, &output));
        EXPECT_EQ("loaded 1 init 0 card 30 dsp321 1\n", output) << place;
    }
}
