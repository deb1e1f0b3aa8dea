// The machine's firmware texts faked for a test: a DMI folder of the test's own, read afresh as
// the console's machine. The machine the other tests run on comes back at the end of the scope,
// however the test ends.
#pragma once

#include "Platform/Plt_Firmware.h"
#include "Shared/LS_TestSupport.h"

#include "tests/Support/Kt_TestEnv.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace Kt
{
// File name (board_vendor, board_name, bios_date, ...) to its text.
using FirmwareFiles = std::map<std::string, std::string>;

class FakeFirmware
{
public:
    FakeFirmware() : mPreviousFolder(Plt_SetFirmwareFolder(mFolder)) {}
    ~FakeFirmware()
    {
        Plt_SetFirmwareFolder(mPreviousFolder);
        LS_TestSupport::SetInstallation(false, true);
        LS_TestSupport::ForgetMachine();
    }
    FakeFirmware(const FakeFirmware&) = delete;
    FakeFirmware& operator=(const FakeFirmware&) = delete;

    // From now on the machine has exactly these files, and is the console's own (inEmbedded) or
    // another one.
    void Set(const FirmwareFiles& inFiles, bool inEmbedded = true)
    {
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        for (const auto& [name, text] : inFiles)
            std::ofstream(mFolder + "/" + name) << text << "\n";
        LS_TestSupport::SetInstallation(inEmbedded, false);
        LS_TestSupport::ForgetMachine();
    }

    const std::string& Folder() const { return mFolder; }

private:
    const std::string mFolder = HomeFolder() + "/dmi";
    const std::string mPreviousFolder;
};
} // namespace Kt
