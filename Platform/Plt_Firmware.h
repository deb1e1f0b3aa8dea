// What the machine's firmware tells of the board: the texts of its DMI tables as the kernel
// publishes them (/sys/class/dmi/id), and the filter device of the power button.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>
#include <string>

struct Plt_FirmwareIds
{
    std::string mBoardVendor;
    std::string mBoardName;
    std::string mBoardVersion;
    std::string mProductName;
    std::string mBiosVendor;
    std::string mBiosVersion;
    std::string mBiosDate; // month/day/year
};

// The texts of the installed DMI folder, each without its line end; a text that cannot be read is
// empty. False when the folder cannot be read at all.
COREKIT_API bool Plt_ReadFirmwareIds(Plt_FirmwareIds& outIds);
// Installs the folder that stands for /sys/class/dmi/id (empty: that one); returns the previous.
COREKIT_API std::string Plt_SetFirmwareFolder(const std::string& inFolder);

enum EPlt_DeviceQuery : int32_t
{
    ePlt_DeviceQuery_Done = 0,
    ePlt_DeviceQuery_NoDevice = 1, // the device cannot be opened: its driver is not installed
    ePlt_DeviceQuery_Failed = 2,   // the device did not answer
};
// Asks the power button's filter device for its 32-bit state word.
COREKIT_API EPlt_DeviceQuery Plt_QueryPowerButton(uint32_t& outWord);
// Installs the device path that stands for the filter device (empty: the real one); returns the
// previous.
COREKIT_API std::string Plt_SetPowerButtonDevice(const std::string& inPath);
