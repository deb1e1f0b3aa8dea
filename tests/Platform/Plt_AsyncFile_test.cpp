#include "Platform/Plt_AsyncFile.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

// A batch's flush goes through every file and reports the first that failed, with its reason.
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

    Plt_AsyncFile::FlushFiles({written[0], folder + "/missing", written[1], folder + "/none/x"},
                              overlapped);
    EXPECT_FALSE(Plt_AsyncFile::GetResult(overlapped, bytes, true));
    EXPECT_EQ(uint32_t{ENOENT}, Plt_File::GetLastError());
}
