#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// The start time of process inPid (in clock ticks since boot), or 0 once it is gone (or only
// waits to be reaped by whoever inherited it).
unsigned long long StartTime(pid_t inPid)
{
    std::ifstream file("/proc/" + std::to_string(inPid) + "/stat");
    std::string stat;
    std::getline(file, stat);
    const size_t name = stat.rfind(')');
    if (name == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(name + 1));
    std::string state, skipped;
    fields >> state;
    for (int field = 4; field < 22; ++field) // the 22nd field is the start time
        fields >> skipped;
    unsigned long long start = 0;
    fields >> start;
    return state == "Z" ? 0 : start;
}

// Whether the program is gone. A suite starts programs fast enough for its number to be taken
// again by another process while this one waits: that one is not the program.
bool Gone(pid_t inPid, unsigned long long inStartTime)
{
    return StartTime(inPid) != inStartTime;
}
} // namespace

// Run by the test below as a test process of its own: it starts a program and then hangs, as a
// test does that its time-out kills.
TEST(Kt_Sweeper, DISABLED_StartsAProgramAndHangs)
{
    Kt::Child program("/bin/sleep", {"600"});
    std::printf("program %d %s\n", program.Pid(), Kt::HomeFolder().c_str());
    std::fflush(stdout);
    pause();
}

TEST(Kt_Sweeper, AProgramOfAKilledTestEndsWithIt)
{
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    Kt::Child test(self, {"--gtest_filter=Kt_Sweeper.DISABLED_StartsAProgramAndHangs",
                          "--gtest_also_run_disabled_tests"});
    std::string line;
    pid_t program = 0;
    char home[4096] = {};
    while (program == 0 && test.ReadLine(line, 60000))
        std::sscanf(line.c_str(), "program %d %4095s", &program, home);
    ASSERT_GT(program, 0) << "the test process did not start its program";
    const unsigned long long started = StartTime(program);
    ASSERT_NE(0u, started);

    test.Kill(SIGKILL);
    test.Wait();
    // The killed test could not remove its home.
    const std::string homes = std::filesystem::temp_directory_path().string() + "/kestro-test-";
    std::error_code ignored;
    if (std::string(home).starts_with(homes))
        std::filesystem::remove_all(home, ignored);
    EXPECT_TRUE(Kt::WaitUntil([&] { return Gone(program, started); }, 60000))
        << "the program outlived the test that started it";
    if (!Gone(program, started))
        kill(program, SIGKILL);
}
