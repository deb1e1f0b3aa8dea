#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// Whether the process is gone (or only waits to be reaped by whoever inherited it).
bool Gone(pid_t inPid)
{
    std::ifstream stat("/proc/" + std::to_string(inPid) + "/stat");
    std::string pid, name, state;
    return !(stat >> pid >> name >> state) || state == "Z";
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

    test.Kill(SIGKILL);
    test.Wait();
    // The killed test could not remove its home.
    const std::string homes = std::filesystem::temp_directory_path().string() + "/kestro-test-";
    std::error_code ignored;
    if (std::string(home).starts_with(homes))
        std::filesystem::remove_all(home, ignored);
    EXPECT_TRUE(Kt::WaitUntil([&] { return Gone(program); }, 60000))
        << "the program outlived the test that started it";
    if (!Gone(program))
        kill(program, SIGKILL);
}
