// The motherboard's SMBus controller, as its driver offers it: a device found among the
// controllers present (or by its fixed name) and handed request records, each a control code and
// one buffer that is both input and output, into which the driver writes its completion status.
// The Linux form serves the SMBus adapters of the kernel's i2c-dev (/dev/i2c-N, which only a
// privileged user may open); a bus of simulated chips (Plt_SensorSim.h) stands in for tests and
// machines without one.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The completion statuses the driver writes.
inline constexpr uint32_t cPlt_SMBusSuccess = 0;
inline constexpr uint32_t cPlt_SMBusNotImplemented = 0xC0000002;
inline constexpr uint32_t cPlt_SMBusInvalidParameter = 0xC000000D;
inline constexpr uint32_t cPlt_SMBusInvalidRequest = 0xC0000010;
inline constexpr uint32_t cPlt_SMBusCRCError = 0xC000003F;
inline constexpr uint32_t cPlt_SMBusNoResources = 0xC000009A;
inline constexpr uint32_t cPlt_SMBusNoDevice = 0xC0000182; // nothing answers at the address
inline constexpr uint32_t cPlt_SMBusDeviceError = 0xC0000185;
inline constexpr uint32_t cPlt_SMBusTimeout = 0xC0000210;

// One bus transaction, addressed with the 7-bit address.
enum EPlt_SMBusOp : int32_t
{
    ePlt_SMBusOp_ReceiveByte,
    ePlt_SMBusOp_SendByte,
    ePlt_SMBusOp_ReadByteData,
    ePlt_SMBusOp_WriteByteData,
    ePlt_SMBusOp_ReadWordData,
    ePlt_SMBusOp_WriteWordData,
    ePlt_SMBusOp_BlockRead,
    ePlt_SMBusOp_BlockWrite,
    ePlt_SMBusOp_QuickRead,  // the address alone, read direction
    ePlt_SMBusOp_QuickWrite, // the address alone, write direction
};

struct Plt_SMBusTransfer
{
    EPlt_SMBusOp mOp = ePlt_SMBusOp_ReadByteData;
    uint8_t mAddress = 0; // 7-bit
    uint8_t mCommand = 0;
    uint8_t mCount = 0;     // the bytes of a block (a block read reports the chip's count)
    uint8_t mData[32] = {}; // a byte in mData[0], a word low byte first
};

// Where a request record of one kind keeps its fields: byte offsets, -1 for a field it lacks.
// Format 1 carries the 8-bit address (the 7-bit one shifted left), format 2 the 7-bit address
// (the 8-bit one rotated right by one bit).
struct Plt_SMBusLayout
{
    uint32_t mCode;
    EPlt_SMBusOp mOp;
    bool mFormat2;
    uint32_t mSize;
    int32_t mCommand;
    int32_t mCount;
    int32_t mData;
    int32_t mDataSize; // 1, 2 or 32 bytes
    int32_t mStatus;   // 32-bit, little-endian
};
// The layout of an operation in a format; the two address-only requests exist in format 2 only
// and are given for either.
COREKIT_API const Plt_SMBusLayout& Plt_GetSMBusLayout(EPlt_SMBusOp inOp, bool inFormat2);
// The layout of a control code; null for a code the driver does not know.
COREKIT_API const Plt_SMBusLayout* Plt_FindSMBusLayout(uint32_t inCode);

// A bus that carries out transactions; the result is the completion status.
class COREKIT_API Plt_SMBusBus
{
public:
    virtual ~Plt_SMBusBus() = default;
    virtual uint32_t Transfer(Plt_SMBusTransfer& ioTransfer) = 0;
};

// An open controller: carries out one request record of the driver's two formats (the control
// code tells which). False when the request could not be delivered at all: the record is then
// left as it was.
class COREKIT_API Plt_SMBusDevice
{
public:
    explicit Plt_SMBusDevice(std::unique_ptr<Plt_SMBusBus> inBus);
    virtual ~Plt_SMBusDevice() = default;
    virtual bool Control(uint32_t inCode, void* ioRecord, uint32_t inSize);

private:
    std::unique_ptr<Plt_SMBusBus> mBus;
};

// A controller present in the system.
struct Plt_SMBusInterface
{
    std::string mPath;
    std::string mName; // its description, else its path
};

// Where controllers come from; the system's by default.
class COREKIT_API Plt_SMBusProvider
{
public:
    virtual ~Plt_SMBusProvider() = default;
    // The controllers present, in the system's order.
    virtual std::vector<Plt_SMBusInterface> Enumerate() = 0;
    // The path of the controller known by the driver's fixed name; empty when there is none.
    virtual std::string NamedPath() = 0;
    // Null, with the last error set, when the controller cannot be opened.
    virtual std::unique_ptr<Plt_SMBusDevice> Open(const std::string& inPath) = 0;
};

COREKIT_API Plt_SMBusProvider& Plt_GetSMBusProvider();
// The system's own provider (the platform's form).
COREKIT_API Plt_SMBusProvider& Plt_SystemSMBusProvider();
// Installs a provider (null: the system's); returns the previous one.
COREKIT_API Plt_SMBusProvider* Plt_SetSMBusProvider(Plt_SMBusProvider* inProvider);
// Installs the folder that stands for /sys/class/i2c-dev and the one for /dev (empty: those);
// for tests of the Linux form.
COREKIT_API void Plt_SetSMBusFolders(const std::string& inClassFolder,
                                     const std::string& inDeviceFolder);
