// The machine's drives as the console's classes know them: volumes named by a letter. Drive C is
// the volume of the console's home folder: its root is the home folder itself, so that what the
// console keeps "on the system drive" stays below the home. The letters from D on name the other
// mounted volumes (disks, partitions, memory sticks) in the order of the mount table; the volumes
// that hold the home folder or the system's own trees (the root file system, /boot, /proc, ...)
// are not drives. Tests install a table of their own.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>
#include <string>
#include <vector>

enum EPlt_DriveType : int32_t
{
    ePlt_DriveType_Fixed = 0,
    ePlt_DriveType_Removable = 1,
    // An optical drive (a CD-ROM or DVD reader), also removable media.
    ePlt_DriveType_CDROM = 2,
};

struct Plt_Drive
{
    char mLetter;         // 'C' to 'Z'
    std::string mRoot;    // the mount point, ending in "/"
    EPlt_DriveType mType; // an optical drive, other removable media, or a fixed disk
    std::string mLabel;   // the volume label, UTF-8; empty when it has none
    bool mReadOnly;       // the volume is mounted read-only
    bool mVolumeReadable; // the volume's information can be read (a medium is present)
    // The volume's serial number, which tells one medium from another: a FAT volume's own, the
    // first 32 bits of another file system's UUID; 0 when it has none.
    uint32_t mSerial = 0;
};

class COREKIT_API Plt_DriveTable
{
public:
    virtual ~Plt_DriveTable();
    // The drives in ascending letter order.
    virtual std::vector<Plt_Drive> GetDrives() = 0;
    // Gives the drive's volume a new label; false when the drive or its volume refuses it.
    virtual bool SetLabel(char inLetter, const std::string& inLabel) = 0;
};

// The installed table: by default the mount table of the machine.
COREKIT_API Plt_DriveTable& Plt_GetDriveTable();
// Installs a table (null: the machine's) and returns the previous one (null: the machine's).
COREKIT_API Plt_DriveTable* Plt_SetDriveTable(Plt_DriveTable* inTable);

// The drive of that letter in the installed table; false when there is none.
COREKIT_API bool Plt_FindDrive(char inLetter, Plt_Drive& outDrive);
// The drive whose root holds the path (the longest root that is a prefix of it); false when the
// path lies on no drive.
COREKIT_API bool Plt_FindDriveOfPath(const std::string& inPath, Plt_Drive& outDrive);

// A volume of the mount table that may be a drive.
struct Plt_MountedVolume
{
    uint64_t mDevice;        // its device number
    std::string mPoint;      // ends in "/"
    std::string mFileSystem; // "ext4", "vfat", ...
    std::string mSource;     // the device's path
};
// The volumes of a mount table in the form of /proc/self/mountinfo that are drives: block devices
// mounted whole, outside the system's own trees and not holding the home folder, each device once,
// in the table's order.
COREKIT_API std::vector<Plt_MountedVolume> Plt_ReadMountedVolumes(const std::string& inMountInfo,
                                                                  const std::string& inHome);
