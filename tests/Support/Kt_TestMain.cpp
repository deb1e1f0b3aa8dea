// The main of every test program. Before any test runs it gives the process a console home and a
// namespace of its own, so that tests run in parallel and never touch a user's files, registry or
// running console; children started by a test inherit both.
#include "tests/Support/Kt_Sweeper.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
class Kt_Home : public testing::Environment
{
public:
    explicit Kt_Home(std::string inHome) : mHome(std::move(inHome)) {}

    void TearDown() override
    {
        // Peers that a test killed could not remove their named objects.
        Kt::RemoveNamespaceObjects();
        if (testing::UnitTest::GetInstance()->Passed() && !std::getenv("KT_KEEP_HOME"))
        {
            std::error_code ignored;
            std::filesystem::remove_all(mHome, ignored);
        }
        else
            std::fprintf(stderr, "test home kept: %s\n", mHome.c_str());
    }

private:
    std::string mHome;
};
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);

    // Listing the tests (during the build) must not leave folders behind.
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    std::string base = std::filesystem::temp_directory_path().string() + "/kestro-test-XXXXXX";
    if (!mkdtemp(base.data()))
    {
        std::perror("mkdtemp");
        return 2;
    }
    setenv("KESTRO_HOME", base.c_str(), 1);
    setenv("XDG_DATA_HOME", (base + "/xdg-data").c_str(), 1);
    setenv("KESTRO_NAMESPACE", ("t" + std::to_string(getpid())).c_str(), 1);
    // The namespace is named after our pid, which an ended test process may have had: what that
    // process could not remove (it was killed, or its peer of another user made a file there)
    // would otherwise be met here as a live object, or refused as another user's.
    Kt::RemoveNamespaceObjects();
    // Programs a test started end with it, even when a time-out kills the test.
    Kt::StartSweeper();

    testing::AddGlobalTestEnvironment(new Kt_Home(base));
    return RUN_ALL_TESTS();
}
