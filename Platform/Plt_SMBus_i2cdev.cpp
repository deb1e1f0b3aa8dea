// The SMBus controllers of the kernel's i2c-dev: each adapter is /dev/i2c-N, described by
// /sys/class/i2c-dev/i2c-N/name. Opening one needs a privileged user; a refusal leaves the last
// error set and no device.
#include "Platform/Plt_File.h"
#include "Platform/Plt_SMBus.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <linux/i2c-dev.h>
#include <linux/i2c.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{
struct I2CFolders
{
    std::string mClass = "/sys/class/i2c-dev";
    std::string mDevices = "/dev";
};
// Read afresh by each listing, so new folders count from the next call on; a device already open
// is not affected.
I2CFolders sI2CFolders;

// The kernel names the PC's SMBus controllers "SMBus ..." ("SMBus I801 adapter at f000").
constexpr const char* cSMBusNamePrefix = "SMBus";

std::string AdapterName(const std::string& inEntry)
{
    // A file that cannot be opened or is empty gives an empty name, which Enumerate replaces by
    // the path.
    std::ifstream file(sI2CFolders.mClass + "/" + inEntry + "/name");
    std::string name;
    std::getline(file, name);
    return name;
}

// The adapters' entries ("i2c-N") in the order of their numbers.
std::vector<std::string> AdapterEntries()
{
    // The number comes first in the pair so that the sort follows it: i2c-2 comes before i2c-10,
    // which sorting by text would turn round.
    std::vector<std::pair<long, std::string>> found;
    if (DIR* folder = opendir(sI2CFolders.mClass.c_str()))
    {
        // The name is copied into a string at once, because the next readdir may overwrite the
        // entry. A class folder that cannot be opened gives an empty list.
        while (const dirent* entry = readdir(folder))
            if (std::strncmp(entry->d_name, "i2c-", 4) == 0)
                found.emplace_back(std::strtol(entry->d_name + 4, nullptr, 10), entry->d_name);
        closedir(folder);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> entries;
    for (auto& [number, entry] : found)
        entries.push_back(entry);
    return entries;
}

// Turns the errno of a failed ioctl into the driver's status. ENXIO and EREMOTEIO are how kernel
// adapters report that no chip acknowledged; errors without a case of their own, such as EIO,
// become the general device error.
uint32_t StatusOfError(int inError)
{
    switch (inError)
    {
    case ETIMEDOUT:
        return cPlt_SMBusTimeout;
    case ENXIO:
    case EREMOTEIO:
        return cPlt_SMBusNoDevice;
    case EBADMSG:
        return cPlt_SMBusCRCError;
    case EOPNOTSUPP:
        return cPlt_SMBusNotImplemented;
    case EINVAL:
        return cPlt_SMBusInvalidParameter;
    case ENOMEM:
        return cPlt_SMBusNoResources;
    default:
        return cPlt_SMBusDeviceError;
    }
}

// One open adapter. It owns the descriptor and closes it, so no second object may hold the same
// one. A transfer takes two ioctls, the address and then the message, so calls on one bus must not
// overlap.
class I2CBus : public Plt_SMBusBus
{
public:
    explicit I2CBus(int inFile) : mFile(inFile) {}
    ~I2CBus() override { close(mFile); }

    uint32_t Transfer(Plt_SMBusTransfer& ioTransfer) override
    {
        // The kernel keeps the address with the open file, so it is set anew for each transfer. An
        // address already claimed by a kernel driver fails here with EBUSY, which becomes the
        // device error.
        if (ioctl(mFile, I2C_SLAVE, static_cast<unsigned long>(ioTransfer.mAddress)) < 0)
            return StatusOfError(errno);
        i2c_smbus_data data{};
        i2c_smbus_ioctl_data request{};
        // Set before Describe, which replaces it for a sent byte.
        request.command = ioTransfer.mCommand;
        request.data = &data;
        Describe(ioTransfer, request, data);
        if (ioctl(mFile, I2C_SMBUS, &request) < 0)
            return StatusOfError(errno);
        // Reached only on success, so a failed transfer leaves ioTransfer as it came.
        Collect(ioTransfer, data);
        return cPlt_SMBusSuccess;
    }

private:
    static void Describe(const Plt_SMBusTransfer& inTransfer, i2c_smbus_ioctl_data& outRequest,
                         i2c_smbus_data& outData)
    {
        // Quick write belongs here, unlike in WritesData: the direction flag is all that tells it
        // from a quick read.
        const bool writes = inTransfer.mOp == ePlt_SMBusOp_SendByte ||
                            inTransfer.mOp == ePlt_SMBusOp_WriteByteData ||
                            inTransfer.mOp == ePlt_SMBusOp_WriteWordData ||
                            inTransfer.mOp == ePlt_SMBusOp_BlockWrite ||
                            inTransfer.mOp == ePlt_SMBusOp_QuickWrite;
        outRequest.read_write = writes ? I2C_SMBUS_WRITE : I2C_SMBUS_READ;
        switch (inTransfer.mOp)
        {
        case ePlt_SMBusOp_ReceiveByte:
            outRequest.size = I2C_SMBUS_BYTE;
            break;
        case ePlt_SMBusOp_SendByte:
            // A sent byte travels in the command field.
            outRequest.size = I2C_SMBUS_BYTE;
            outRequest.command = inTransfer.mData[0];
            break;
        case ePlt_SMBusOp_ReadByteData:
        case ePlt_SMBusOp_WriteByteData:
            outRequest.size = I2C_SMBUS_BYTE_DATA;
            // Matters for a write only; a read has the kernel put its result over it.
            outData.byte = inTransfer.mData[0];
            break;
        case ePlt_SMBusOp_ReadWordData:
        case ePlt_SMBusOp_WriteWordData:
            outRequest.size = I2C_SMBUS_WORD_DATA;
            // Low byte first: 0x34 and 0x12 make 0x1234. Collect splits a word read the same way.
            outData.word = static_cast<uint16_t>(inTransfer.mData[0] | inTransfer.mData[1] << 8);
            break;
        case ePlt_SMBusOp_BlockRead:
        case ePlt_SMBusOp_BlockWrite:
            outRequest.size = I2C_SMBUS_BLOCK_DATA;
            // The block's first byte is its length and the data follow it. A count of 40 is cut to
            // 32, which also bounds the copy below.
            outData.block[0] = std::min<uint8_t>(inTransfer.mCount, 32);
            std::memcpy(outData.block + 1, inTransfer.mData, outData.block[0]);
            break;
        case ePlt_SMBusOp_QuickRead:
        case ePlt_SMBusOp_QuickWrite:
            outRequest.size = I2C_SMBUS_QUICK;
            break;
        }
    }

    static void Collect(Plt_SMBusTransfer& ioTransfer, const i2c_smbus_data& inData)
    {
        switch (ioTransfer.mOp)
        {
        case ePlt_SMBusOp_ReceiveByte:
        case ePlt_SMBusOp_ReadByteData:
            ioTransfer.mData[0] = inData.byte;
            break;
        case ePlt_SMBusOp_ReadWordData:
            ioTransfer.mData[0] = static_cast<uint8_t>(inData.word);
            ioTransfer.mData[1] = static_cast<uint8_t>(inData.word >> 8);
            break;
        case ePlt_SMBusOp_BlockRead:
            // The chip's count is passed on as reported, while the copy stops at the 32 bytes that
            // mData holds.
            ioTransfer.mCount = inData.block[0];
            std::memcpy(ioTransfer.mData, inData.block + 1, std::min<uint8_t>(inData.block[0], 32));
            break;
        // Writes and quick operations bring nothing back.
        default:
            break;
        }
    }

    int mFile;
};

// Keeps no state of its own: each call reads the folders again, so an adapter that comes or goes
// shows at the next call.
class I2CProvider : public Plt_SMBusProvider
{
public:
    std::vector<Plt_SMBusInterface> Enumerate() override
    {
        std::vector<Plt_SMBusInterface> found;
        for (const std::string& entry : AdapterEntries())
        {
            const std::string path = sI2CFolders.mDevices + "/" + entry;
            const std::string name = AdapterName(entry);
            // Being listed does not mean that it can be opened: the entry comes from the class
            // folder, and the device file is not touched here.
            found.push_back({path, name.empty() ? path : name});
        }
        return found;
    }

    std::string NamedPath() override
    {
        // rfind from position 0 matches only at the start of the name, so "SMBus I801 adapter at
        // f000" fits and a name with the word further in does not. The lowest-numbered match wins.
        for (const std::string& entry : AdapterEntries())
            if (AdapterName(entry).rfind(cSMBusNamePrefix, 0) == 0)
                return sI2CFolders.mDevices + "/" + entry;
        return {};
    }

    std::unique_ptr<Plt_SMBusDevice> Open(const std::string& inPath) override
    {
        const int file = open(inPath.c_str(), O_RDWR | O_CLOEXEC);
        if (file < 0)
        {
            Plt_File::SetLastError(static_cast<uint32_t>(errno));
            return nullptr;
        }
        // The descriptor passes to the bus and the bus to the device, so destroying the device
        // closes the adapter.
        return std::make_unique<Plt_SMBusDevice>(std::make_unique<I2CBus>(file));
    }
};
} // namespace

Plt_SMBusProvider& Plt_SystemSMBusProvider()
{
    // Made at the first call and kept until the program ends; callers get a reference and must not
    // delete it.
    static I2CProvider sProvider;
    return sProvider;
}

void Plt_SetSMBusFolders(const std::string& inClassFolder, const std::string& inDeviceFolder)
{
    // An empty argument brings the default back, so a call with two empty strings undoes a test's
    // folders.
    sI2CFolders.mClass = inClassFolder.empty() ? "/sys/class/i2c-dev" : inClassFolder;
    sI2CFolders.mDevices = inDeviceFolder.empty() ? "/dev" : inDeviceFolder;
}
