/*
 * Sends each SMBus operation as one record to the controller's driver and turns the completion
 * status left in that record into a result and a last error. A Request does the common work: it
 * re-reads the setting, opens the device if none is open and places address and status at the
 * offsets of the chosen layout. An operation then fills in its fields, calls Send, and reads any
 * reply from the same record afterwards. Device, setting, attach count and interface table share
 * one file-wide state.
 */
#include "Mixcore/HWMonitor/SMBus_Access.h"

#include "LSCmn/Cmn_Registry.h"
#include "Platform/Plt_File.h"
#include "Platform/Plt_SMBus.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace
{
// The status a request starts with; a request that the driver never completes keeps it.
constexpr uint32_t cPresetStatus = 0x1F;
// Returned for a byte count other than 1, before a request is built, so nothing is sent and the
// out parameter keeps its value.
constexpr uint32_t cInvalidParameter = EINVAL;

// The default values are those of the process start; SMBus_Forget relies on this when it assigns a
// fresh object.
struct SMBusState
{
    std::unique_ptr<Plt_SMBusDevice> mDevice;
    uint32_t mInterface = 0;
    uint32_t mAttachCount = 0;
    SMBus_DeviceInterface mTable[cSMBus_MaxDeviceInterfaces] = {};
};
SMBusState sSMBus;

// A missing key or value leaves mInterface as it was, so the last setting read stays in force.
void ReadInterfaceSetting()
{
    Cmn_Registry key;
    uint32_t value = 0;
    if (key.Open(HKEY_LOCAL_MACHINE, "Software\\Intel\\I2CDLL", eRegistryAccess_ReadOnly) &&
        key.Read("Interface", value))
        sSMBus.mInterface = value;
}

// Setting 0 takes the first enumerated interface, any other value the provider's named path. When
// no path is found mDevice stays null, and the next request tries again.
void OpenDevice()
{
    Plt_SMBusProvider& provider = Plt_GetSMBusProvider();
    std::string path;
    if (sSMBus.mInterface == 0)
    {
        if (SMBus_EnumerateDeviceInterfaces() == 0)
            return;
        path = sSMBus.mTable[0].mPath;
    }
    else
        path = provider.NamedPath();
    if (!path.empty())
        sSMBus.mDevice = provider.Open(path);
}

// The system's errors that stand for the driver's completion statuses.
uint32_t ErrorOfStatus(uint32_t inStatus)
{
    switch (inStatus)
    {
    case cPlt_SMBusSuccess:
        return 0;
    case cPlt_SMBusNotImplemented:
    case cPlt_SMBusInvalidRequest:
        return ENOSYS;
    case cPlt_SMBusInvalidParameter:
        return EINVAL;
    case cPlt_SMBusCRCError:
        return EBADMSG;
    case cPlt_SMBusNoResources:
        return ENOMEM;
    case cPlt_SMBusNoDevice:
        return ENXIO;
    case cPlt_SMBusDeviceError:
        return EIO;
    case cPlt_SMBusTimeout:
        return ETIMEDOUT;
    default:
        return ENODEV; // the device does not work, or never answered
    }
}

// One request record of the operation in the format of the setting.
class Request
{
public:
    // The setting must be read first, because both the device path and the layout depend on it. A
    // change made while a device is open alters the record format at once but keeps the same
    // device.
    Request(EPlt_SMBusOp inOp, uint8_t inAddress)
    {
        ReadInterfaceSetting();
        if (!sSMBus.mDevice)
            OpenDevice();
        // The layout that comes back, not the setting, decides how the address is stored. In
        // format 2, 0x5A becomes 0x2D, and 0x5B becomes 0xAD because its bit 0 moves to bit 7.
        mLayout = &Plt_GetSMBusLayout(inOp, sSMBus.mInterface != 1);
        // Format 2 carries the address rotated right by one bit.
        mRecord[0] = mLayout->mFormat2 ? static_cast<uint8_t>((inAddress >> 1) | (inAddress << 7))
                                       : inAddress;
        // Stored low byte first, so 0x1F is written as 1F 00 00 00, whatever the alignment of the
        // status offset.
        for (int32_t byte = 0; byte < 4; ++byte)
            mRecord[mLayout->mStatus + byte] = static_cast<uint8_t>(cPresetStatus >> (8 * byte));
    }

    uint8_t& Command() { return mRecord[mLayout->mCommand]; }
    uint8_t& Count() { return mRecord[mLayout->mCount]; }
    uint8_t* Data() { return mRecord + mLayout->mData; }

    // Sends the record; the driver's status mapped to the last error. 0 on success, else 1.
    uint32_t Send()
    {
        // Whether the driver took the request is not asked: an undelivered one keeps the preset.
        if (sSMBus.mDevice)
            sSMBus.mDevice->Control(mLayout->mCode, mRecord, mLayout->mSize);
        // Rebuilt low byte first, as the constructor wrote it. With no device open nothing was
        // sent, so this gives 0x1F again and the request counts as failed.
        uint32_t status = 0;
        for (int32_t byte = 0; byte < 4; ++byte)
            status |= static_cast<uint32_t>(mRecord[mLayout->mStatus + byte]) << (8 * byte);
        // Set on success too, where it becomes 0 and clears an older error.
        Plt_File::SetLastError(ErrorOfStatus(status));
        return status == cPlt_SMBusSuccess ? 0 : 1;
    }

private:
    const Plt_SMBusLayout* mLayout;
    uint8_t mRecord[44] = {};
};

// Keeps at most 255 characters so that the terminator fits: a text of 300 is cut to its first 255.
void CopyCut(char (&outText)[256], const std::string& inText)
{
    const size_t length = std::min<size_t>(inText.size(), 255);
    std::memcpy(outText, inText.data(), length);
    outText[length] = '\0';
}
} // namespace

uint32_t SMBus_ReceiveByte(uint8_t inAddress, uint8_t& outByte, uint32_t inCount)
{
    if (inCount != 1)
        return cInvalidParameter;
    Request request(ePlt_SMBusOp_ReceiveByte, inAddress);
    const uint32_t result = request.Send();
    // Copied on failure as well, so the byte means something only when the result is 0.
    outByte = request.Data()[0];
    return result;
}

uint32_t SMBus_SendByte(uint8_t inAddress, uint8_t inByte, uint32_t inCount)
{
    if (inCount != 1)
        return cInvalidParameter;
    Request request(ePlt_SMBusOp_SendByte, inAddress);
    request.Data()[0] = inByte;
    return request.Send();
}

uint32_t SMBus_ReadByteData(uint8_t inAddress, uint8_t inCommand, uint8_t& outByte,
                            uint32_t inCount)
{
    if (inCount != 1)
        return cInvalidParameter;
    Request request(ePlt_SMBusOp_ReadByteData, inAddress);
    request.Command() = inCommand;
    const uint32_t result = request.Send();
    outByte = request.Data()[0];
    return result;
}

uint32_t SMBus_WriteByteData(uint8_t inAddress, uint8_t inCommand, uint8_t inByte, uint32_t inCount)
{
    if (inCount != 1)
        return cInvalidParameter;
    Request request(ePlt_SMBusOp_WriteByteData, inAddress);
    request.Command() = inCommand;
    request.Data()[0] = inByte;
    return request.Send();
}

uint32_t SMBus_ReadWordData(uint8_t inAddress, uint8_t inCommand, uint16_t& outValue)
{
    Request request(ePlt_SMBusOp_ReadWordData, inAddress);
    request.Command() = inCommand;
    const uint32_t result = request.Send();
    // The low byte comes first in the record: 0x34, 0x12 gives 0x1234.
    outValue = static_cast<uint16_t>(request.Data()[0] | request.Data()[1] << 8);
    return result;
}

uint32_t SMBus_WriteWordData(uint8_t inAddress, uint8_t inCommand, uint16_t inValue)
{
    Request request(ePlt_SMBusOp_WriteWordData, inAddress);
    request.Command() = inCommand;
    request.Data()[0] = static_cast<uint8_t>(inValue);
    request.Data()[1] = static_cast<uint8_t>(inValue >> 8);
    return request.Send();
}

uint32_t SMBus_BlockRead(uint8_t inAddress, uint8_t inCommand, uint8_t (&outData)[32],
                         uint8_t& outCount)
{
    Request request(ePlt_SMBusOp_BlockRead, inAddress);
    request.Command() = inCommand;
    const uint32_t result = request.Send();
    outCount = request.Count();
    // Only the copy is limited: a returned count of 40 is passed on as 40 with 32 bytes copied.
    // Bytes of outData past the count are left untouched.
    std::memcpy(outData, request.Data(), std::min<size_t>(outCount, 32));
    return result;
}

uint32_t SMBus_BlockWrite(uint8_t inAddress, uint8_t inCommand, const uint8_t* inData,
                          uint32_t inLength)
{
    Request request(ePlt_SMBusOp_BlockWrite, inAddress);
    request.Command() = inCommand;
    request.Count() = static_cast<uint8_t>(inLength);
    std::memcpy(request.Data(), inData, std::min<size_t>(inLength, 32));
    return request.Send();
}

uint32_t SMBus_AddressRequestA(uint8_t inAddress)
{
    return Request(ePlt_SMBusOp_QuickRead, inAddress).Send();
}

uint32_t SMBus_AddressRequestB(uint8_t inAddress)
{
    return Request(ePlt_SMBusOp_QuickWrite, inAddress).Send();
}

bool SMBus_Open()
{
    ReadInterfaceSetting();
    if (!sSMBus.mDevice)
        OpenDevice();
    return sSMBus.mDevice != nullptr;
}

bool SMBus_Close()
{
    // The setting and the interface table survive a close, and the next request opens the device
    // again by itself.
    sSMBus.mDevice.reset();
    return true;
}

bool SMBus_Attach(void*, uint32_t inReason, void*)
{
    constexpr uint32_t cDetach = 0;
    constexpr uint32_t cAttach = 1;
    if (inReason == cAttach)
    {
        // Only the first attach tries to open; later ones just report the state. The count rises
        // even when the open failed, so every attach needs its own detach.
        const bool open = sSMBus.mAttachCount == 0 ? SMBus_Open() : sSMBus.mDevice != nullptr;
        ++sSMBus.mAttachCount;
        return open;
    }
    if (inReason == cDetach && sSMBus.mAttachCount > 0 && --sSMBus.mAttachCount == 0)
        SMBus_Close();
    return true;
}

uint32_t SMBus_EnumerateDeviceInterfaces()
{
    const std::vector<Plt_SMBusInterface> found = Plt_GetSMBusProvider().Enumerate();
    // With six controllers found, the first four are stored and 4 is returned. With fewer, the
    // later entries keep their earlier contents.
    const auto kept = std::min<size_t>(found.size(), cSMBus_MaxDeviceInterfaces);
    for (size_t index = 0; index < kept; ++index)
    {
        CopyCut(sSMBus.mTable[index].mPath, found[index].mPath);
        CopyCut(sSMBus.mTable[index].mName, found[index].mName);
    }
    return static_cast<uint32_t>(kept);
}

const SMBus_DeviceInterface& SMBus_GetDeviceInterface(uint32_t inIndex)
{
    // An index past the end gives the last entry: 9 reads entry 3.
    return sSMBus.mTable[std::min(inIndex, cSMBus_MaxDeviceInterfaces - 1)];
}

void SMBus_Forget()
{
    // Replacing the state destroys the open device and also zeroes the attach count, so the next
    // attach counts as the first.
    sSMBus = SMBusState();
}
