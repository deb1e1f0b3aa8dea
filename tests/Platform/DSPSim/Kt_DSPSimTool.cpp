#include "tests/Platform/DSPSim/Kt_DSPSimTool.h"

#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

namespace Kt
{
int DSPSimTool(const std::vector<std::string>& inArgs, std::string* outOutput)
{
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
} // namespace Kt
