/*
 * Builds the drive list afresh at each request from the kernel's mount table, with types from /sys
 * and labels and serials from udev's links under /dev/disk. Plt_ReadMountedVolumes filters the
 * mount lines, and the position of a volume in its result decides the letter, both when drives are
 * listed and when one is labelled. The lookup functions go through whichever table is installed,
 * so they work the same on a replacement. The only state kept between calls is the pointer to that
 * table.
 */
#include "Platform/Plt_Drives.h"

#include "Platform/Plt_File.h"
#include "Platform/Plt_Process.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{
// The table's escapes: "\ooo" octal for blanks, tabs, line feeds and backslashes.
std::string UnescapeOctal(const std::string& inText)
{
    std::string text;
    for (size_t i = 0; i < inText.size(); ++i)
    {
        // Needs three characters after the backslash: "My\040Disk" becomes "My Disk", as octal 40
        // is 32, the blank. Anything else is copied as it stands.
        if (inText[i] == '\\' && i + 3 < inText.size())
        {
            const std::string digits = inText.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string::npos)
            {
                text += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        text += inText[i];
    }
    return text;
}

// The escapes of udev's link names: "\xHH".
std::string UnescapeHex(const std::string& inText)
{
    std::string text;
    for (size_t i = 0; i < inText.size(); ++i)
    {
        // "My\x20Disk" becomes "My Disk"; a "\x" without two hexadecimal digits after it is kept
        // literally.
        if (inText.compare(i, 2, "\\x") == 0 && i + 3 < inText.size() &&
            std::isxdigit(static_cast<unsigned char>(inText[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(inText[i + 3])))
        {
            text += static_cast<char>(std::stoi(inText.substr(i + 2, 2), nullptr, 16));
            i += 3;
            continue;
        }
        text += inText[i];
    }
    return text;
}

bool HasPrefixFolder(const std::string& inPath, const std::string& inFolder)
{
    // A plain text prefix, so inFolder must end in "/": "/media/a" would also match "/media/ab/",
    // while "/media/a/" does not. A path shorter than the folder never matches.
    return inPath.compare(0, inFolder.size(), inFolder) == 0;
}

std::string WithSlash(std::string inPath)
{
    if (inPath.empty() || inPath.back() != '/')
        inPath += '/';
    return inPath;
}

// Mount points that belong to the system rather than to the user's volumes.
bool IsSystemMount(const std::string& inPoint)
{
    if (inPoint == "/")
        return true;
    for (const char* folder : {"/proc/", "/sys/", "/dev/", "/boot/", "/snap/", "/etc/"})
        if (HasPrefixFolder(inPoint, folder))
            return true;
    // Desktop systems mount the user's memory sticks below /run/media, so that branch is let
    // through while the rest of /run is left out.
    return HasPrefixFolder(inPoint, "/run/") && !HasPrefixFolder(inPoint, "/run/media/");
}

std::vector<Plt_MountedVolume> ReadMounts(const std::string& inHome)
{
    std::ifstream table("/proc/self/mountinfo");
    std::stringstream text;
    text << table.rdbuf();
    return Plt_ReadMountedVolumes(text.str(), inHome);
}

std::string ReadFirstLine(const std::string& inPath)
{
    std::ifstream file(inPath);
    std::string line;
    std::getline(file, line);
    return line;
}

// The name of udev's link to the device in a folder of /dev/disk ("by-label", "by-uuid").
std::string LinkNameOf(const char* inFolder, dev_t inDevice)
{
    DIR* folder = opendir(inFolder);
    if (!folder)
        return {};
    std::string name;
    while (const dirent* entry = readdir(folder))
    {
        struct stat infos;
        const std::string path = std::string(inFolder) + entry->d_name;
        // stat follows the link to the device node, whose st_rdev is the number of the device
        // itself; st_dev would be that of the file system holding the node.
        if (entry->d_name[0] != '.' && stat(path.c_str(), &infos) == 0 && S_ISBLK(infos.st_mode) &&
            infos.st_rdev == inDevice)
        {
            name = UnescapeHex(entry->d_name);
            break;
        }
    }
    closedir(folder);
    return name;
}

std::string LabelOf(dev_t inDevice)
{
    return LinkNameOf("/dev/disk/by-label/", inDevice);
}

// The hexadecimal digits of the UUID, the first eight of them: a FAT serial "ABCD-EF01" whole.
uint32_t SerialOf(dev_t inDevice)
{
    std::string digits;
    // Eight digits fill exactly 32 bits, so the conversion cannot overflow: "1b2c3d4e-5f60-..."
    // gives 0x1B2C3D4E. With no link there are no digits, and the serial is 0.
    for (const char c : LinkNameOf("/dev/disk/by-uuid/", inDevice))
        if (std::isxdigit(static_cast<unsigned char>(c)) && digits.size() < 8)
            digits += c;
    return digits.empty() ? 0 : static_cast<uint32_t>(std::stoul(digits, nullptr, 16));
}

// The SCSI optical drives' block major (sr0, sr1, ...), and the SCSI peripheral type of a CD-ROM.
constexpr unsigned int cOpticalMajor = 11;
// Compared as text, since ReadFirstLine returns the line without its line feed, and an empty
// string when the file is absent.
constexpr const char* cOpticalPeripheral = "5";

EPlt_DriveType TypeOf(dev_t inDevice)
{
    // A partition has no flag of its own: its disk's folder is the one above.
    const std::string device = "/sys/dev/block/" + std::to_string(major(inDevice)) + ":" +
                               std::to_string(minor(inDevice)) + "/";
    if (major(inDevice) == cOpticalMajor ||
        ReadFirstLine(device + "device/type") == cOpticalPeripheral)
        return ePlt_DriveType_CDROM;
    std::string removable = ReadFirstLine(device + "removable");
    // The path under /sys/dev/block is a link, and ".." is taken from its target: for partition
    // 8:17 (sdb1) that is the folder of the disk sdb.
    if (removable.empty())
        removable = ReadFirstLine(device + "../removable");
    return removable == "1" ? ePlt_DriveType_Removable : ePlt_DriveType_Fixed;
}

void ReadVolume(Plt_Drive& inOutDrive)
{
    struct statvfs volume;
    inOutDrive.mVolumeReadable = statvfs(inOutDrive.mRoot.c_str(), &volume) == 0;
    // The flags are looked at only after statvfs succeeded, as a failed call leaves the structure
    // unset.
    inOutDrive.mReadOnly = inOutDrive.mVolumeReadable && (volume.f_flag & ST_RDONLY) != 0;
}

// The file system's own labelling tool, given the device and the label; empty when none is known.
std::vector<std::string> LabelCommand(const Plt_MountedVolume& inMount, const std::string& inLabel)
{
    const std::string type = inMount.mFileSystem;
    const char* tool = nullptr;
    if (type == "ext2" || type == "ext3" || type == "ext4")
        tool = "e2label";
    else if (type == "vfat" || type == "msdos")
        tool = "fatlabel";
    else if (type == "exfat")
        tool = "exfatlabel";
    else if (type == "ntfs" || type == "ntfs3")
        tool = "ntfslabel";
    if (!tool)
        return {};
    // Takes the first folder that has the tool as an executable. The result is an argument list of
    // program, device and label, so blanks in a label need no quoting.
    for (const char* folder : {"/usr/sbin/", "/sbin/", "/usr/bin/"})
    {
        const std::string path = std::string(folder) + tool;
        if (access(path.c_str(), X_OK) == 0)
            return {path, inMount.mSource, inLabel};
    }
    return {};
}

// GetDrives and SetLabel must read the mounts through the same ReadMounts order, because a letter
// is nothing but a position in that list.
class Plt_MountTable : public Plt_DriveTable
{
public:
    std::vector<Plt_Drive> GetDrives() override
    {
        const std::string home = WithSlash(Plt_File::GetConsoleHome());
        std::vector<Plt_Drive> drives;
        Plt_Drive system{'C', home, ePlt_DriveType_Fixed, {}, false, false, 0};
        ReadVolume(system);
        drives.push_back(system);
        for (const Plt_MountedVolume& mount : ReadMounts(home))
        {
            // C is in the list already, so the first mount becomes D and the letters run out after
            // 23 mounts; later ones are dropped.
            if (drives.back().mLetter == 'Z')
                break;
            Plt_Drive drive{static_cast<char>(drives.back().mLetter + 1),
                            mount.mPoint,
                            TypeOf(static_cast<dev_t>(mount.mDevice)),
                            LabelOf(static_cast<dev_t>(mount.mDevice)),
                            false,
                            false,
                            SerialOf(static_cast<dev_t>(mount.mDevice))};
            ReadVolume(drive);
            drives.push_back(drive);
        }
        return drives;
    }

    bool SetLabel(char inLetter, const std::string& inLabel) override
    {
        const std::string home = WithSlash(Plt_File::GetConsoleHome());
        const std::vector<Plt_MountedVolume> mounts = ReadMounts(home);
        // 'D' is index 0 and 'E' index 1. C has no entry in the mount list, so its label cannot be
        // set here.
        const size_t index = static_cast<size_t>(inLetter - 'D');
        if (inLetter < 'D' || index >= mounts.size())
            return false;
        const std::vector<std::string> command = LabelCommand(mounts[index], inLabel);
        Plt_Process tool;
        uint32_t exitCode = 1;
        // Each step runs only if the one before it succeeded, and the label counts as set only
        // when the tool ended with exit code 0.
        return !command.empty() && tool.Spawn(command) && tool.WaitGone(10000) == 0 &&
               tool.GetExitCode(exitCode) && exitCode == 0;
    }
};

Plt_MountTable sMountTable;
// Null stands for sMountTable. The pointer does not own its table, so whoever installs one must
// keep it alive while it is in use.
std::atomic<Plt_DriveTable*> sTable{nullptr};
} // namespace

Plt_DriveTable::~Plt_DriveTable() = default;

Plt_DriveTable& Plt_GetDriveTable()
{
    Plt_DriveTable* table = sTable.load();
    return table ? *table : sMountTable;
}

Plt_DriveTable* Plt_SetDriveTable(Plt_DriveTable* inTable)
{
    // Swaps in one atomic step; passing the returned pointer back later restores the earlier
    // table, null included.
    return sTable.exchange(inTable);
}

bool Plt_FindDrive(char inLetter, Plt_Drive& outDrive)
{
    for (const Plt_Drive& drive : Plt_GetDriveTable().GetDrives())
    {
        if (drive.mLetter == inLetter)
        {
            outDrive = drive;
            return true;
        }
    }
    return false;
}

bool Plt_FindDriveOfPath(const std::string& inPath, Plt_Drive& outDrive)
{
    // With the slash added, the path "/home/me" also lies on the drive whose root is "/home/me/".
    const std::string path = WithSlash(inPath);
    size_t best = 0;
    for (const Plt_Drive& drive : Plt_GetDriveTable().GetDrives())
    {
        // Roots can nest: for "/media/a/b/file" the root "/media/a/b/" wins over "/media/a/",
        // whatever their order. Without a match outDrive is left untouched.
        if (drive.mRoot.size() > best && HasPrefixFolder(path, drive.mRoot))
        {
            best = drive.mRoot.size();
            outDrive = drive;
        }
    }
    return best > 0;
}

std::vector<Plt_MountedVolume> Plt_ReadMountedVolumes(const std::string& inMountInfo,
                                                      const std::string& inHome)
{
    std::vector<Plt_MountedVolume> volumes;
    std::istringstream table(inMountInfo);
    std::string line;
    while (std::getline(table, line))
    {
        // id parent major:minor root point options [optional fields] - type source super-options
        std::istringstream fields(line);
        std::string id, parent, numbers, root, point, options, field;
        fields >> id >> parent >> numbers >> root >> point >> options;
        // The number of optional fields varies from line to line, so the fixed fields after them
        // can be found only by the lone "-".
        while (fields >> field && field != "-")
        {
        }
        Plt_MountedVolume volume;
        fields >> volume.mFileSystem >> volume.mSource;
        unsigned major = 0, minor = 0;
        // File systems without a block device, such as proc and tmpfs, have major number 0.
        if (std::sscanf(numbers.c_str(), "%u:%u", &major, &minor) != 2 || major == 0 || root != "/")
            continue; // not a block device, or a bind mount of a part of one
        volume.mDevice = makedev(major, minor);
        // Unescaped only now, after the line was split at blanks; done earlier, a blank in the
        // name would cut the field in two.
        volume.mPoint = WithSlash(UnescapeOctal(point));
        volume.mSource = UnescapeOctal(volume.mSource);
        struct stat infos;
        // The home test runs the other way round from the folder tests: home "/home/me/" begins
        // with the mount point "/home/", so that volume is skipped. The stat also drops points
        // that are no folder on the running machine.
        if (IsSystemMount(volume.mPoint) || volume.mFileSystem == "squashfs" ||
            HasPrefixFolder(WithSlash(inHome), volume.mPoint) ||
            stat(volume.mPoint.c_str(), &infos) != 0 || !S_ISDIR(infos.st_mode))
            continue;
        // The first accepted mount of a device wins. Skipped lines are not remembered, so a device
        // mounted at /boot and again at /mnt/x is still listed under /mnt/x/.
        bool seen = false;
        for (const Plt_MountedVolume& other : volumes)
            seen = seen || other.mDevice == volume.mDevice;
        if (!seen)
            volumes.push_back(volume);
    }
    return volumes;
}
