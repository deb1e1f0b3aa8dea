/*
 * Runs the card tool as a child process and hands back its exit code and text. The fixture builds
 * on this: SetUp has the tool make the cards, and TearDown removes the block they live in.
 */
#include "tests/Platform/DSPSim/Kt_DSPSimTool.h"

#include "Platform/DSPSim/Plt_DSPSimBlock.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"

namespace Kt
{
int DSPSimTool(const std::vector<std::string>& inArgs, std::string* outOutput)
{
    // The shell takes the tool's path as $0 and the rest as "$@", so arguments with spaces stay
    // whole; 2>&1 merges both outputs.
    std::vector<std::string> args{"-c", "exec \"$0\" \"$@\" 2>&1", BinFolder() + "/kestro-dspsim"};
    args.insert(args.end(), inArgs.begin(), inArgs.end());
    std::string output;
    const int code = RunProgram("/bin/sh", args, &output);
    if (outOutput)
        *outOutput = output;
    return code;
}

std::string DSPSimDump(const std::vector<std::string>& inArgs)
{
    std::vector<std::string> args{"dump"};
    args.insert(args.end(), inArgs.begin(), inArgs.end());
    std::string output;
    EXPECT_EQ(0, DSPSimTool(args, &output)) << output;
    return output;
}

void DSPSimToolTest::SetUp()
{
    ASSERT_EQ(0, DSPSimTool({"init", "foh-two-card"}));
}

void DSPSimToolTest::TearDown()
{
    Plt_DSPSimBlock::Remove();
}

std::string DSPSimToolTest::Line(Child& ioChild)
{
    std::string line;
    EXPECT_TRUE(ioChild.ReadLine(line)) << "no line from the peer";
    return line;
}
} // namespace Kt
