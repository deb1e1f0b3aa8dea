#include "Platform/Plt_Runtime.h"
#include "Platform/Plt_SharedMemory.h"
#include "tests/Support/Kt_ScopedEnv.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <fcntl.h>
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
}

// Shared memory is files in a folder private to the user and its namespace that is kept in
// memory: beside the pipes under $XDG_RUNTIME_DIR, else in /dev/shm. No machine-wide name is
// made, which another user could have made first.
TEST(Plt_Runtime, SharedMemoryIsInAPrivateFolderKeptInMemory)
{
    const std::string ns = std::getenv("KESTRO_NAMESPACE");
    const std::string uid = std::to_string(geteuid());
    const std::string runtime = Kt::HomeFolder() + "/run-memory";
    std::filesystem::create_directories(runtime);
    const struct
    {
        const char* mRuntime;
        std::string mFolder;
    } cases[] = {
        {nullptr, "/dev/shm/kestro-" + uid + "/n-" + ns},
        {runtime.c_str(), runtime + "/kestro/n-" + ns},
    };
    const std::string name = "Kestro Block " + std::to_string(getpid());
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.mFolder);
        Kt::ScopedEnv env("XDG_RUNTIME_DIR", test.mRuntime);
        const std::string file = test.mFolder + "/b." + name;
        EXPECT_EQ(file, Plt_NamedObjectPath(ePlt_ObjectKind_Block, name));
        Plt_SharedMemory block;
        bool existed = true;
        ASSERT_TRUE(block.Create(name, 64, existed));
        EXPECT_FALSE(existed);
        struct stat st;
        ASSERT_EQ(0, stat(file.c_str(), &st));
        EXPECT_EQ(0600u, st.st_mode & 0777);
        for (const std::string& folder :
             {test.mFolder, std::filesystem::path(test.mFolder).parent_path().string()})
        {
            ASSERT_EQ(0, stat(folder.c_str(), &st));
            EXPECT_EQ(0700u, st.st_mode & 0777) << folder;
            EXPECT_EQ(geteuid(), st.st_uid) << folder;
        }
        EXPECT_FALSE(std::filesystem::exists("/dev/shm/kestro-" + uid + "-n-" + ns + "-b." + name));
        block.Close();
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

// A name of ours that another user's file holds is said plainly, with that user, where the
// attempt's own error would only say "Operation not permitted".
TEST(Plt_Runtime, ANameThatAnotherUserHoldsIsSaidPlainly)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "making a file of a second user id needs root";
    const std::string name = "Kestro Block Taken " + std::to_string(getpid());
    const std::string file = Plt_NamedObjectPath(ePlt_ObjectKind_Block, name);
    Plt_RuntimeFolder memory;
    ASSERT_TRUE(memory.Open(true));
    const int fd = open(file.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(0, fchown(fd, 65534, 65534));
    close(fd);
    Plt_SharedMemory block;
    bool existed = false;
    EXPECT_FALSE(block.Create(name, 64, existed));
    EXPECT_EQ(EPERM, errno);
    EXPECT_EQ("'" + file +
                  "' belongs to another user (user 65534): the console cannot use its name. Only "
                  "that user or an administrator can remove it.",
              Plt_NamedObjectProblem(ePlt_ObjectKind_Block, name, EPERM));
    EXPECT_EQ("No such file or directory.",
              Plt_NamedObjectProblem(ePlt_ObjectKind_Block, name + " free", ENOENT));
    unlink(file.c_str());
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
        Made made{Plt_NamedObjectPath(ePlt_ObjectKind_Block, block), {}};
        Plt_RuntimeFolder memory;
        EXPECT_TRUE(memory.Open(true));
        const int fd = open(made.mShm.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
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
        return std::filesystem::exists(inShm);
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
    std::filesystem::remove_all(alike.mFolder);
    std::filesystem::remove(user.mShm);
}
