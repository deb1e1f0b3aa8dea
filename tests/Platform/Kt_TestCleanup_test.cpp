// Test processes clean up after themselves: what their killed peers could not remove (named
// objects in the namespace) and what a test made beside the build goes with them.
#include "Platform/Plt_Runtime.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_ScopedEnv.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{
// The shared-memory objects of the test process inPid (whose namespace is "t<pid>").
int ObjectsOf(pid_t inPid)
{
    const std::string ns = "t" + std::to_string(inPid);
    Kt::ScopedEnv scoped("KESTRO_NAMESPACE", ns.c_str());
    const fs::path folder = fs::path(Plt_NamedObjectPath(ePlt_ObjectKind_Block, "x")).parent_path();
    std::error_code absent;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder, absent))
        count += entry.is_regular_file();
    return count;
}

std::string TestProgram(const char* inName)
{
    return fs::path(Kt::BinFolder()).parent_path().string() + "/tests/" + inName;
}
} // namespace

TEST(TestCleanup, ATestProcessLeavesNothingOfItsKilledPeersOrBesideTheBuild)
{
    const struct
    {
        const char* mProgram;
        const char* mTest;
    } cases[] = {
        {"test_Platform", "Plt_SharedMemory.AnOpenerWaitsForTheCreatorToReleaseTheAccessMutex"},
        {"test_IPC", "IPC_SharedMemory.AnOpenerWaitsUntilTheCreatorHasFilledTheBlock"},
        {"test_Shared", "LS_FolderFinderTest.TheConsolesMachineKeepsPlugInsInItsSystemFolders"},
    };
    const fs::path besideTheBuild =
        fs::path(Kt::BinFolder()).parent_path().parent_path() / "Kestro";
    const bool wasBeside = fs::exists(besideTheBuild);
    for (const auto& c : cases)
    {
        Kt::Child test(TestProgram(c.mProgram), {std::string("--gtest_filter=") + c.mTest});
        test.ReadAll();
        const pid_t pid = test.Pid();
        ASSERT_EQ(0, test.Wait()) << c.mTest;
        EXPECT_EQ(0, ObjectsOf(pid)) << c.mTest;
        EXPECT_EQ(wasBeside, fs::exists(besideTheBuild)) << c.mTest;
    }
}
