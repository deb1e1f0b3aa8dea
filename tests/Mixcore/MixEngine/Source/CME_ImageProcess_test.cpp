// A program of ours writes a DSP's parameter image through the host port on the simulated cards,
// and the cards' tool, from a third process, shows what arrived and stalls the DSP under it.
#include "tests/Platform/DSPSim/Kt_DSPSimTool.h"
#include "tests/Support/Kt_Child.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

using CME_ImageProcess = Kt::DSPSimToolTest;

TEST_F(CME_ImageProcess, EachFieldWriteArrivesAsOnePacketAndARunAsPacketsOf62)
{
    // Each line is awaited in the order the writer prints it, and its exit before the dump, so the
    // log read below is complete.
    Kt::Child writer("kt_image_writer", {"write", "3"});
    EXPECT_EQ("written", Line(writer));
    EXPECT_EQ("remove none", Line(writer));
    EXPECT_EQ(0, writer.Wait());

    const std::string log = Kt::DSPSimDump({"--node", "3", "--log"});
    EXPECT_THAT(log, HasSubstr("image-write space 0 word 2 count 1 value 0x000001\n"));
    EXPECT_THAT(log, HasSubstr("image-write space 0 word 5 count 1 value 0x800000\n"));
    EXPECT_THAT(log, HasSubstr("image-write space 0 word 7 count 1 value 0x123456\n"));
    // The run has 130 words with values counting up from 0x100, and the log shows the first value
    // of each packet. The second packet starts 62 words on, at 0x100 + 62 = 0x13E, the third at
    // 0x100 + 124 = 0x17C.
    EXPECT_THAT(log, HasSubstr("image-write space 0 word 1000 count 62 value 0x000100\n"));
    EXPECT_THAT(log, HasSubstr("image-write space 0 word 1062 count 62 value 0x00013E\n"));
    EXPECT_THAT(log, HasSubstr("image-write space 0 word 1124 count 6 value 0x00017C\n"));
    // Three single fields and three packets of the run make six; the count rules out further
    // writes that the substring checks would not notice.
    size_t writes = 0;
    for (size_t at = log.find("image-write"); at != std::string::npos;
         at = log.find("image-write", at + 1))
        ++writes;
    EXPECT_EQ(6u, writes);
    EXPECT_THAT(log, HasSubstr("close"));
    EXPECT_EQ("image 0 word 1129 = 0x000181\n",
              Kt::DSPSimDump({"--node", "3", "--space", "0", "--word", "1129"}));
}

TEST_F(CME_ImageProcess, ADSPStalledByTheToolTimesOutAPutAndThePortRefusesWhatFollows)
{
    Kt::Child writer("kt_image_writer", {"stall", "3"});
    ASSERT_EQ("ready", Line(writer));
    // The stall must fall between "ready" and "go": the writer has its port open by its own
    // account, but has not yet sent the put that is to time out.
    ASSERT_EQ(0, Kt::DSPSimTool({"inject", "--node", "3", "stall", "on"}));
    writer.Write("go\n");
    EXPECT_EQ("put PutTimeout node 3", Line(writer));
    // Only the first failure is a timeout. The later calls report Disabled, and so does the
    // removal.
    EXPECT_EQ("field Disabled node 3", Line(writer));
    EXPECT_EQ("read Disabled node 3", Line(writer));
    EXPECT_EQ("remove Disabled node 3", Line(writer));
    EXPECT_EQ(0, writer.Wait());
    // The pattern accepts 1021 to 1023 held words, so the test does not depend on the exact fill
    // at which the put gave up.
    EXPECT_THAT(Kt::DSPSimDump({"--node", "3"}), testing::ContainsRegex("fifo 102[123] held"));
}
