#include "Platform/Plt_Drives.h"

#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

TEST(Plt_Drives, TheMachinesTableStartsWithTheConsoleHome)
{
    const std::vector<Plt_Drive> drives = Plt_GetDriveTable().GetDrives();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives[0].mLetter, 'C');
    EXPECT_EQ(drives[0].mRoot, Kt::HomeFolder() + "/");
    EXPECT_TRUE(drives[0].mVolumeReadable);
    EXPECT_FALSE(drives[0].mReadOnly);

    // The other volumes follow in letter order, each a folder outside the system's own trees and
    // not holding the home.
    for (size_t i = 1; i < drives.size(); ++i)
    {
        SCOPED_TRACE(drives[i].mRoot);
        EXPECT_EQ(drives[i].mLetter, drives[i - 1].mLetter + 1);
        EXPECT_EQ(drives[i].mRoot.back(), '/');
        EXPECT_NE(drives[i].mRoot, "/");
        EXPECT_NE(drives[i].mRoot.rfind("/proc/", 0), 0u);
        EXPECT_NE(Kt::HomeFolder().rfind(drives[i].mRoot, 0), 0u);
        EXPECT_TRUE(fs::is_directory(drives[i].mRoot));
    }

    Plt_Drive found;
    ASSERT_TRUE(Plt_FindDriveOfPath(Kt::HomeFolder() + "/Kestro/User Data", found));
    EXPECT_EQ(found.mLetter, 'C');
    EXPECT_FALSE(Plt_FindDrive('B', found));
    // The system drive is the console's home, never relabelled.
    EXPECT_FALSE(Plt_GetDriveTable().SetLabel('C', "User Data"));
}
