#include "Platform/Plt_Drives.h"

#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

TEST(Plt_Drives, VolumesOfTheMountTable)
{
    const std::string home = Kt::HomeFolder();
    const std::string spaced = home + "/mnt/user data", stick = home + "/mnt/stick";
    for (const std::string& folder : {spaced, stick, home + "/mnt/part", home + "/mnt/snap"})
        fs::create_directories(folder);
    std::ofstream(home + "/mnt/file") << "";
    const std::string escaped = home + "/mnt/user\\040data";
    const std::string parent = fs::path(home).parent_path().string();
    const std::string table = "27 1 254:0 / / rw - ext4 /dev/vda rw\n"
                              "21 27 0:20 / /proc rw - proc proc rw\n"
                              "30 27 0:27 / " +
                              stick +
                              " rw - tmpfs tmpfs rw\n" // no block device
                              "40 27 8:17 / " +
                              escaped +
                              " rw shared:1 master:2 - ext4 /dev/sdb1 rw\n"
                              "41 27 8:17 / " +
                              stick +
                              " rw - ext4 /dev/sdb1 rw\n" // the same volume again
                              "42 27 8:33 /sub " +
                              home +
                              "/mnt/part rw - ext4 /dev/sdc1 rw\n" // a part of a volume
                              "43 27 8:49 / " +
                              home +
                              "/mnt/file rw - ext4 /dev/sdd1 rw\n" // not a folder
                              "44 27 8:65 / /boot/efi rw - vfat /dev/sde1 rw\n"
                              "45 27 7:0 / " +
                              home +
                              "/mnt/snap ro - squashfs /dev/loop0 ro\n"
                              "46 27 8:97 / " +
                              parent +
                              " rw - ext4 /dev/sdg1 rw\n" // holds the home
                              "47 27 8:81 / " +
                              stick + " rw,nosuid - vfat /dev/sdf1 rw\n";
    const std::vector<Plt_MountedVolume> volumes = Plt_ReadMountedVolumes(table, home);
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_EQ(volumes[0].mPoint, spaced + "/");
    EXPECT_EQ(volumes[0].mFileSystem, "ext4");
    EXPECT_EQ(volumes[0].mSource, "/dev/sdb1");
    EXPECT_EQ(volumes[1].mPoint, stick + "/");
    EXPECT_EQ(volumes[1].mFileSystem, "vfat");
    EXPECT_NE(volumes[0].mDevice, volumes[1].mDevice);
}
