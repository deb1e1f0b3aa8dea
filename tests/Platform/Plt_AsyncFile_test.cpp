#include "Platform/Plt_AsyncFile.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

// A batch's flush goes through every file and reports the first that failed, with its reason and
// its place in the list.
TEST(Plt_AsyncFile, FlushingFilesReportsTheFirstFailureOfTheBatch)
{
    const std::string folder = Kt::HomeFolder();
    std::vector<std::string> written;
    for (const char* name : {"/first", "/second"})
    {
        written.push_back(folder + name);
        std::ofstream(written.back()) << "content";
    }
    Plt_AsyncFile::Overlapped overlapped;
    ASSERT_TRUE(overlapped.Init());
    uint32_t bytes = 0;
    Plt_AsyncFile::FlushFiles(written, overlapped);
    EXPECT_TRUE(Plt_AsyncFile::GetResult(overlapped, bytes, true));
    EXPECT_EQ(2u, bytes);

    // Two failures with reasons of their own: the one earlier in the list is told, whichever
    // of the files is waited for first.
    const std::string missing = folder + "/missing";
    const std::string underAFile = written[0] + "/x";
    Plt_AsyncFile::FlushFiles({written[0], missing, written[1], underAFile}, overlapped);
    EXPECT_FALSE(Plt_AsyncFile::GetResult(overlapped, bytes, true));
    EXPECT_EQ(uint32_t{ENOENT}, Plt_File::GetLastError());
    EXPECT_EQ(1u, bytes) << "the files before the one that failed";
    Plt_AsyncFile::FlushFiles({written[0], written[1], underAFile, missing}, overlapped);
    EXPECT_FALSE(Plt_AsyncFile::GetResult(overlapped, bytes, true));
    EXPECT_EQ(uint32_t{ENOTDIR}, Plt_File::GetLastError());
    EXPECT_EQ(2u, bytes);
}

// Batches one after the other, each waited for by several threads: every batch ends once, after
// all its files, and the next starts clean.
TEST(Plt_AsyncFile, FlushingBatchesInARowEndsEachWhole)
{
    const std::string folder = Kt::HomeFolder();
    std::vector<std::string> files;
    for (int i = 0; i < 40; ++i)
    {
        files.push_back(folder + "/f" + std::to_string(i));
        std::ofstream(files.back()) << std::string(4096, static_cast<char>('a' + i % 26));
    }
    Plt_AsyncFile::Overlapped overlapped;
    ASSERT_TRUE(overlapped.Init());
    for (int batch = 0; batch < 30; ++batch)
    {
        std::vector<std::string> paths = files;
        const bool failing = batch % 3 == 2;
        if (failing)
            paths.push_back(folder + "/missing");
        Plt_AsyncFile::FlushFiles(std::move(paths), overlapped);
        uint32_t bytes = 0;
        EXPECT_EQ(!failing, Plt_AsyncFile::GetResult(overlapped, bytes, true)) << batch;
        EXPECT_FALSE(overlapped.IsOutstanding());
    }
}

// A transfer dropped before it began has ended all the same: a thread that waits for its event
// wakes. The flush thread is held in the open of a pipe's name until the test opens its other end.
TEST(Plt_AsyncFile, ATransferDroppedBeforeItBeganSetsItsEvent)
{
    const std::string pipe = Kt::HomeFolder() + "/held";
    unlink(pipe.c_str());
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
    Plt_AsyncFile::Overlapped held;
    Plt_AsyncFile::Overlapped queued;
    ASSERT_TRUE(held.Init());
    ASSERT_TRUE(queued.Init());
    Plt_AsyncFile::FlushFiles({pipe}, held);
    Plt_AsyncFile::FlushFiles({pipe}, queued);
    Plt_AsyncFile::Cancel(queued);
    const Plt_Waitable event = queued.Waitable();
    EXPECT_EQ(0, Plt_WaitAny(&event, 1, 0));
    uint32_t bytes = 0;
    EXPECT_FALSE(Plt_AsyncFile::GetResult(queued, bytes, false));
    EXPECT_EQ(uint32_t{ECANCELED}, Plt_File::GetLastError());

    const int writer = open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    close(writer);
    Plt_AsyncFile::GetResult(held, bytes, true);
}
