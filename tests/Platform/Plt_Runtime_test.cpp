#include "Platform/Plt_Runtime.h"
#include "tests/Support/Kt_ScopedEnv.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>

TEST(Plt_Runtime, NamesAreEscapedIntoOneSafeFileName)
{
    struct
    {
        const char* mName;
        const char* mEscaped;
    } cases[] = {
        {"Kestro Shared Memory - Data Model Data", "Kestro Shared Memory - Data Model Data"},
        {"Kestro Pipe GUI->DM", "Kestro Pipe GUI-%3EDM"},
        {"..", "%2E%2E"},
        {"a/b\\c", "a%2Fb%5Cc"},
        {"100%", "100%25"},
        {"\xE9t\xE9", "%E9t%E9"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(test.mEscaped, Plt_EscapeName(test.mName)) << test.mName;

    EXPECT_EQ("e.Kestro Pipe GUI-%3EDM",
              Plt_RuntimeFolder::FileName(ePlt_ObjectKind_Event, "Kestro Pipe GUI->DM"));
    EXPECT_EQ("", Plt_RuntimeFolder::FileName(ePlt_ObjectKind_Event, std::string(100, '>')));
    EXPECT_EQ(ENAMETOOLONG, errno);
    const std::string shm = Plt_RuntimeFolder::ShmName(ePlt_ObjectKind_Block, "a/b");
    EXPECT_EQ('/', shm[0]);
    EXPECT_EQ(std::string::npos, shm.find('/', 1));
}

class Plt_RuntimeFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mRuntime = Kt::HomeFolder() + "/run";
        std::filesystem::create_directories(mRuntime);
        mRuntimeEnv.emplace("XDG_RUNTIME_DIR", mRuntime.c_str());
    }

    std::string mRuntime;
    std::optional<Kt::ScopedEnv> mRuntimeEnv;
};

TEST_F(Plt_RuntimeFolderTest, IsPrivateToTheUserAndTheNamespace)
{
    std::filesystem::create_directory(mRuntime + "/kestro");
    chmod((mRuntime + "/kestro").c_str(), 0755);
    Plt_RuntimeFolder folder;
    ASSERT_TRUE(folder.Open());
    EXPECT_EQ(mRuntime + "/kestro/n-" + std::getenv("KESTRO_NAMESPACE"), folder.Path());
    for (const std::string& path : {mRuntime + "/kestro", folder.Path()})
    {
        struct stat st;
        ASSERT_EQ(0, stat(path.c_str(), &st));
        EXPECT_EQ(0700u, st.st_mode & 0777) << path;
    }
}

TEST_F(Plt_RuntimeFolderTest, ASymbolicLinkInItsPlaceIsRefused)
{
    std::filesystem::create_directory(mRuntime + "/elsewhere");
    std::filesystem::create_directory_symlink(mRuntime + "/elsewhere", mRuntime + "/kestro");
    Plt_RuntimeFolder folder;
    EXPECT_FALSE(folder.Open());
}
