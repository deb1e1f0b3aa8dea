/*
 * Reads DMI texts from a folder and a 32-bit word from a device file, both reached through paths
 * that can be replaced at run time. Each query first copies the installed path under the one
 * shared mutex, then does its file work without the lock. An empty installed path means the
 * built-in default, so the value a setter returns can be handed back to it to restore the former
 * state.
 */
#include "Platform/Plt_Firmware.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <mutex>

namespace
{
const char* const cDmiFolder = "/sys/class/dmi/id";
// The character device of the power button's filter driver.
const char* const cPowerButtonDevice = "/dev/ffbfilter";

std::mutex sMutex;
std::string sFirmwareFolder, sPowerButtonDevice;

std::string Installed(const std::string& inInstalled, const char* inDefault)
{
    std::lock_guard<std::mutex> lock(sMutex);
    return inInstalled.empty() ? inDefault : inInstalled;
}

std::string Replace(std::string& inOutInstalled, const std::string& inNew)
{
    // Reading the old value and storing the new one under one lock keeps two concurrent setters
    // from getting the same previous path.
    std::lock_guard<std::mutex> lock(sMutex);
    std::string previous = inOutInstalled;
    inOutInstalled = inNew;
    return previous;
}

std::string ReadLine(const std::string& inPath)
{
    std::ifstream file(inPath);
    std::string line;
    std::getline(file, line);
    // getline removes only the newline, so "A1 \r" is cut to "A1" here and a line of blanks ends
    // up empty.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
        line.pop_back();
    return line;
}
} // namespace

bool Plt_ReadFirmwareIds(Plt_FirmwareIds& outIds)
{
    const std::string folder = Installed(sFirmwareFolder, cDmiFolder) + "/";
    struct stat infos;
    if (stat(folder.c_str(), &infos) != 0 || !S_ISDIR(infos.st_mode))
    {
        outIds = {};
        return false;
    }
    outIds.mBoardVendor = ReadLine(folder + "board_vendor");
    outIds.mBoardName = ReadLine(folder + "board_name");
    outIds.mBoardVersion = ReadLine(folder + "board_version");
    outIds.mProductName = ReadLine(folder + "product_name");
    outIds.mBiosVendor = ReadLine(folder + "bios_vendor");
    outIds.mBiosVersion = ReadLine(folder + "bios_version");
    outIds.mBiosDate = ReadLine(folder + "bios_date");
    return true;
}

std::string Plt_SetFirmwareFolder(const std::string& inFolder)
{
    return Replace(sFirmwareFolder, inFolder);
}

EPlt_DeviceQuery Plt_QueryPowerButton(uint32_t& outWord)
{
    const std::string path = Installed(sPowerButtonDevice, cPowerButtonDevice);
    // Every failure to open, a refused permission included, counts as no device.
    const int device = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (device < 0)
        return ePlt_DeviceQuery_NoDevice;
    // The driver answers a read with the word.
    uint32_t word = 0;
    // A read of fewer than four bytes counts as failed, and outWord then keeps the caller's value.
    const bool done = read(device, &word, sizeof word) == static_cast<ssize_t>(sizeof word);
    close(device);
    if (done)
        outWord = word;
    return done ? ePlt_DeviceQuery_Done : ePlt_DeviceQuery_Failed;
}

std::string Plt_SetPowerButtonDevice(const std::string& inPath)
{
    return Replace(sPowerButtonDevice, inPath);
}
