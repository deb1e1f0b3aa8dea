#include "Platform/Plt_Runtime.h"
#include "tests/Support/Kt_ScopedEnv.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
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

// A killed program leaves its namespace's shared memory and folder behind; the namespace's owner
// removes them, and nothing of a namespace whose name merely begins alike, nor the objects of a
// process without a namespace.
TEST_F(Plt_RuntimeFolderTest, RemovingANamespaceTakesItsObjectsAndNoOthers)
{
    const std::string own = std::string(std::getenv("KESTRO_NAMESPACE")) + "-own";
    struct Made
    {
        std::string mShm;
        std::string mFolder;
    };
    auto make = [](const char* inNamespace)
    {
        std::optional<Kt::ScopedEnv> ns;
        ns.emplace("KESTRO_NAMESPACE", inNamespace);
        const std::string block = "Kestro Block " + std::to_string(getpid());
        Made made{Plt_RuntimeFolder::ShmName(ePlt_ObjectKind_Block, block), {}};
        const int fd = shm_open(made.mShm.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        EXPECT_GE(fd, 0) << made.mShm;
        if (fd >= 0)
            close(fd);
        Plt_RuntimeFolder folder;
        EXPECT_TRUE(folder.Open());
        made.mFolder = folder.Path();
        return made;
    };
    auto exists = [](const std::string& inShm)
    {
        const int fd = shm_open(inShm.c_str(), O_RDONLY | O_CLOEXEC, 0);
        if (fd >= 0)
            close(fd);
        return fd >= 0;
    };
    const Made removed = make(own.c_str());
    const Made alike = make((own + "-b").c_str());
    const Made user = make(nullptr);
    {
        Kt::ScopedEnv ns("KESTRO_NAMESPACE", own.c_str());
        Plt_RemoveNamespaceObjects();
    }
    {
        Kt::ScopedEnv ns("KESTRO_NAMESPACE", nullptr);
        Plt_RemoveNamespaceObjects();
    }
    EXPECT_FALSE(exists(removed.mShm));
    EXPECT_FALSE(std::filesystem::exists(removed.mFolder));
    EXPECT_TRUE(exists(alike.mShm));
    EXPECT_TRUE(std::filesystem::exists(alike.mFolder));
    EXPECT_TRUE(exists(user.mShm));
    EXPECT_TRUE(std::filesystem::exists(user.mFolder));
    shm_unlink(alike.mShm.c_str());
    std::filesystem::remove_all(alike.mFolder);
    shm_unlink(user.mShm.c_str());
}
