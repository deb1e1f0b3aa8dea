// Test processes clean up after themselves: what their killed peers could not remove (named
// objects in the namespace) and what a test made beside the build goes with them.
#include "Platform/Plt_Runtime.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_ScopedEnv.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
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

// A test process's namespace is named after its pid, which a test process that ended earlier may
// have had. What that one left there (here an access mutex of another user's, as a peer that
// changed its user leaves it) is not met by the new one: its console block is made as usual.
TEST(TestCleanup, ATestProcessIsNotHinderedByWhatAnEarlierOneOfItsPidLeft)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "making a file of a second user id needs root";
    const std::string program = TestProgram("test_DM_EventWords");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Held until the litter is laid in the namespace of this pid.
        raise(SIGSTOP);
        execl(program.c_str(), program.c_str(),
              "--gtest_filter=DM_EventWords.TriggerTextsNameStripsSwitchesAndSnapshots",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, WUNTRACED));
    ASSERT_TRUE(WIFSTOPPED(status));
    {
        Kt::ScopedEnv scoped("KESTRO_NAMESPACE", ("t" + std::to_string(child)).c_str());
        Plt_RuntimeFolder memory;
        ASSERT_TRUE(memory.Open(true));
        const std::string file = Plt_NamedObjectPath(
            ePlt_ObjectKind_Mutex, "Kestro Shared Memory - Data Model Data - Mutex");
        const int fd = open(file.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0) << file;
        EXPECT_EQ(0, fchown(fd, 65534, 65534));
        close(fd);
    }
    kill(child, SIGCONT);
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_EQ(0, ObjectsOf(child));
}
