// The Linux forms of the sensor chips' access: the kernel's SMBus adapters found by their class
// folder and refused cleanly when they cannot be opened or driven, and the I/O ports as the bytes
// of the port device at the port's offset.
#include "Platform/Plt_File.h"
#include "Platform/Plt_PortIO.h"
#include "Platform/Plt_SMBus.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
void WriteText(const fs::path& inPath, const std::string& inText)
{
    fs::create_directories(inPath.parent_path());
    std::ofstream(inPath) << inText;
}
} // namespace

TEST(Plt_SMBusI2CDev, AdaptersInNumberOrderTheSMBusOneNamedAndAFailedOpenOrTransferRefused)
{
    const fs::path root = fs::path(Kt::HomeFolder()) / "i2c";
    WriteText(root / "class/i2c-10/name", "SMBus I801 adapter at f000\n");
    WriteText(root / "class/i2c-2/name", "i915 gmbus dpc\n");
    fs::create_directories(root / "class/i2c-3");
    WriteText(root / "dev/i2c-10", "");
    Plt_SetSMBusFolders((root / "class").string(), (root / "dev").string());
    Plt_SMBusProvider& provider = Plt_SystemSMBusProvider();

    const auto found = provider.Enumerate();
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].mName, "i915 gmbus dpc");
    EXPECT_EQ(found[1].mName, (root / "dev/i2c-3").string()); // no description: its path
    EXPECT_EQ(found[2].mPath, (root / "dev/i2c-10").string());
    EXPECT_EQ(provider.NamedPath(), (root / "dev/i2c-10").string());

    Plt_File::SetLastError(0);
    EXPECT_EQ(provider.Open((root / "dev/i2c-2").string()), nullptr);
    EXPECT_EQ(Plt_File::GetLastError(), uint32_t(ENOENT));
    // A file that is no adapter opens but takes no transaction: the request completes with a
    // device error.
    auto device = provider.Open((root / "dev/i2c-10").string());
    ASSERT_NE(device, nullptr);
    uint8_t record[20] = {0x5C, 0x3E};
    ASSERT_TRUE(device->Control(0x12716404, record, sizeof record));
    EXPECT_EQ(record[12] | record[13] << 8 | record[14] << 16 | record[15] << 24,
              int32_t(cPlt_SMBusDeviceError));
    // An unknown code or a short record is not delivered.
    EXPECT_FALSE(device->Control(0x12716420, record, sizeof record));
    EXPECT_FALSE(device->Control(0x222004, record, sizeof record));
    Plt_SetSMBusFolders("", "");
}

TEST(Plt_PortIO, APortIsTheByteAtItsOffsetAndAMissingDeviceRefusesEveryRequest)
{
    const fs::path file = fs::path(Kt::HomeFolder()) / "port";
    std::string bytes(0x300, '\0');
    bytes[0x296] = '\x5C';
    WriteText(file, bytes);
    Plt_SetPortDevice(file.string());
    uint8_t value = 0;
    EXPECT_EQ(Plt_ReadMotherboardPort(0x296, &value), 0u);
    EXPECT_EQ(value, 0x5C);
    EXPECT_EQ(Plt_WriteMotherboardPort(0x295, 0x14F), 0u);
    EXPECT_EQ(Plt_ReadMotherboardPort(0x295, &value), 0u);
    EXPECT_EQ(value, 0x4F);
    EXPECT_EQ(Plt_ReadMotherboardPort(0x295, nullptr), cPlt_PortRefused);

    Plt_SetPortDevice((fs::path(Kt::HomeFolder()) / "no-port").string());
    EXPECT_EQ(Plt_ReadMotherboardPort(0x296, &value), cPlt_PortRefused);
    EXPECT_EQ(Plt_File::GetLastError(), uint32_t(ENOENT));
    EXPECT_EQ(Plt_WriteMotherboardPort(0x295, 0x4E), cPlt_PortRefused);
    Plt_SetPortDevice("");
}
