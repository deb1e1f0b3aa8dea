// A folder's listing is all of its entries or a failure: a read that breaks off part way (a disk
// or network error) must not pass for a shorter folder, or a scan would drop the files it missed
// and a copy would leave them behind.
#include "Platform/Plt_File.h"
#include "tests/Support/Kt_TestEnv.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <set>
#include <string>

namespace
{
// The read of the listing (counted from 0) that fails with EIO; -1: none fails.
std::atomic<int> sListingFailingRead{-1};
std::atomic<int> sListingReads{0};
} // namespace

// Stands in for the C library's, which the platform layer calls: the kernel's reads, unless one is
// to fail.
extern "C" ssize_t getdents64(int inFolder, void* outBuffer, size_t inSize) noexcept
{
    if (sListingFailingRead.load() >= 0 && sListingReads.fetch_add(1) == sListingFailingRead.load())
    {
        errno = EIO;
        return -1;
    }
    return syscall(SYS_getdents64, inFolder, outBuffer, inSize);
}

namespace
{
TEST(Plt_FolderListing, AReadThatFailsPartWayFailsTheListing)
{
    // Enough entries that the kernel gives them in several reads.
    const std::string folder = Kt::HomeFolder() + "/listing";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    constexpr int kEntries = 600;
    for (int i = 0; i < kEntries; ++i)
        std::ofstream(folder + "/entry-with-a-longish-name-" + std::to_string(i) + ".shw");

    const struct
    {
        int mFailingRead;
        bool mListed;
    } cases[] = {{-1, true}, {0, false}, {1, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mFailingRead);
        sListingReads = 0;
        sListingFailingRead = c.mFailingRead;
        std::vector<Plt_File::EntryInfo> entries;
        const bool listed = Plt_File::ListFolderInfos(folder.c_str(), entries);
        sListingFailingRead = -1;
        EXPECT_EQ(listed, c.mListed);
        if (c.mListed)
        {
            std::set<std::string> names;
            for (const Plt_File::EntryInfo& entry : entries)
                names.insert(entry.mName);
            EXPECT_EQ(names.size(), size_t{kEntries});
            EXPECT_EQ(names.count("."), 0u);
        }
    }
}
} // namespace
