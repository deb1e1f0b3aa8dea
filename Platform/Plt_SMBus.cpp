// The controller driver's side of a request: the record decoded into a bus transaction, the
// transaction's results and status written back.
#include "Platform/Plt_SMBus.h"

#include <algorithm>
#include <cstring>

namespace
{
// clang-format off
constexpr Plt_SMBusLayout cSMBusLayouts[] = {
    // code        operation                    format 2  size cmd count data bytes status
    {0x12716400, ePlt_SMBusOp_ReceiveByte,   false, 20, -1, -1, 8, 1, 12},
    {0x12716404, ePlt_SMBusOp_ReadByteData,  false, 20,  1, -1, 8, 1, 12},
    {0x12716408, ePlt_SMBusOp_WriteByteData, false, 20,  1, -1, 8, 1, 12},
    {0x1271640C, ePlt_SMBusOp_SendByte,      false, 20, -1, -1, 1, 1, 12},
    {0x12716410, ePlt_SMBusOp_ReadWordData,  false,  8,  1, -1, 2, 2, 4},
    {0x12716414, ePlt_SMBusOp_WriteWordData, false,  8,  1, -1, 2, 2, 4},
    {0x12716418, ePlt_SMBusOp_BlockRead,     false, 40,  1,  2, 3, 32, 36},
    {0x1271641C, ePlt_SMBusOp_BlockWrite,    false, 40,  1,  2, 3, 32, 36},
    {0x222004,   ePlt_SMBusOp_ReceiveByte,   true,  44, -1, -1, 1, 1, 40},
    {0x222008,   ePlt_SMBusOp_SendByte,      true,  44, -1, -1, 1, 1, 40},
    {0x22200C,   ePlt_SMBusOp_ReadByteData,  true,  44,  1, -1, 2, 1, 40},
    {0x222010,   ePlt_SMBusOp_WriteByteData, true,  44,  1, -1, 2, 1, 40},
    {0x222014,   ePlt_SMBusOp_ReadWordData,  true,  44,  1, -1, 2, 2, 40},
    {0x222018,   ePlt_SMBusOp_WriteWordData, true,  44,  1, -1, 2, 2, 40},
    {0x22201C,   ePlt_SMBusOp_BlockRead,     true,  44,  1,  4, 5, 32, 40},
    {0x222020,   ePlt_SMBusOp_BlockWrite,    true,  44,  1,  4, 5, 32, 40},
    {0x222024,   ePlt_SMBusOp_QuickRead,     true,  44, -1, -1, -1, 0, 40},
    {0x222028,   ePlt_SMBusOp_QuickWrite,    true,  44, -1, -1, -1, 0, 40},
};
// clang-format on

bool WritesData(EPlt_SMBusOp inOp)
{
    // A quick write is left out: its direction is the whole message, so the record has no data
    // bytes to take.
    return inOp == ePlt_SMBusOp_SendByte || inOp == ePlt_SMBusOp_WriteByteData ||
           inOp == ePlt_SMBusOp_WriteWordData || inOp == ePlt_SMBusOp_BlockWrite;
}

// Both forms drop the direction bit, which the control code already tells: format 1 turns 0xA1
// into 0x50 by the shift, and format 2 holds the same address as 0xD0, whose top bit is masked
// off.
uint8_t SevenBitAddress(uint8_t inByte, bool inFormat2)
{
    return inFormat2 ? static_cast<uint8_t>(inByte & 0x7F) : static_cast<uint8_t>(inByte >> 1);
}

struct SMBusProviders
{
    // Not owned: whoever installs a provider keeps it alive until another takes its place. Null
    // stands for the system's.
    Plt_SMBusProvider* mInstalled = nullptr;
};
SMBusProviders sSMBusProviders;
} // namespace

const Plt_SMBusLayout& Plt_GetSMBusLayout(EPlt_SMBusOp inOp, bool inFormat2)
{
    const bool format2 =
        inFormat2 || inOp == ePlt_SMBusOp_QuickRead || inOp == ePlt_SMBusOp_QuickWrite;
    for (const Plt_SMBusLayout& layout : cSMBusLayouts)
        if (layout.mOp == inOp && layout.mFormat2 == format2)
            return layout;
    // Reached only for a value outside the enumeration, as the table has the other eight
    // operations in both formats.
    return cSMBusLayouts[0];
}

const Plt_SMBusLayout* Plt_FindSMBusLayout(uint32_t inCode)
{
    for (const Plt_SMBusLayout& layout : cSMBusLayouts)
        if (layout.mCode == inCode)
            return &layout;
    return nullptr;
}

Plt_SMBusDevice::Plt_SMBusDevice(std::unique_ptr<Plt_SMBusBus> inBus) : mBus(std::move(inBus)) {}

bool Plt_SMBusDevice::Control(uint32_t inCode, void* ioRecord, uint32_t inSize)
{
    auto* record = static_cast<uint8_t*>(ioRecord);
    // Each offset used below comes from this layout, whose fields end within its mSize (a format 1
    // block read has its status in bytes 36 to 39 of 40), so the one size check covers them.
    const Plt_SMBusLayout* layout = Plt_FindSMBusLayout(inCode);
    // An unknown code, or a record too small for its kind, is refused undelivered, as a driver
    // refuses an invalid request: the status the caller preset stays.
    if (layout == nullptr || record == nullptr || inSize < layout->mSize)
        return false;
    Plt_SMBusTransfer transfer;
    transfer.mOp = layout->mOp;
    transfer.mAddress = SevenBitAddress(record[0], layout->mFormat2);
    if (layout->mCommand >= 0)
        transfer.mCommand = record[layout->mCommand];
    if (WritesData(layout->mOp))
    {
        if (layout->mCount >= 0)
            transfer.mCount = record[layout->mCount];
        // The count is the caller's byte and may be as high as 255, while both buffers hold 32. A
        // count of 200 copies 32 bytes, but mCount goes on as 200, so a bus has to limit it as
        // well.
        const int32_t bytes =
            layout->mCount >= 0 ? std::min<int32_t>(transfer.mCount, 32) : layout->mDataSize;
        std::memcpy(transfer.mData, record + layout->mData, static_cast<size_t>(bytes));
    }
    const uint32_t status = mBus->Transfer(transfer);
    // After a failed transaction the record's count and data stay as the caller left them; only
    // the status changes. The quick operations have no data field to fill.
    if (status == cPlt_SMBusSuccess && !WritesData(layout->mOp) && layout->mData >= 0)
    {
        if (layout->mCount >= 0)
            record[layout->mCount] = transfer.mCount;
        // A block read copies all 32 bytes whatever the count; those the bus did not fill are zero
        // from the new transfer.
        std::memcpy(record + layout->mData, transfer.mData, static_cast<size_t>(layout->mDataSize));
    }
    // Written byte by byte, so neither the machine's byte order nor the record's alignment
    // matters: 0xC0000182 is stored as 82 01 00 C0.
    for (int32_t byte = 0; byte < 4; ++byte)
        record[layout->mStatus + byte] = static_cast<uint8_t>(status >> (8 * byte));
    // True means delivered, not successful: the caller has to read the status as well.
    return true;
}

Plt_SMBusProvider& Plt_GetSMBusProvider()
{
    return sSMBusProviders.mInstalled ? *sSMBusProviders.mInstalled : Plt_SystemSMBusProvider();
}

// Handing the returned pointer back later restores the earlier state, null included.
Plt_SMBusProvider* Plt_SetSMBusProvider(Plt_SMBusProvider* inProvider)
{
    Plt_SMBusProvider* previous = sSMBusProviders.mInstalled;
    sSMBusProviders.mInstalled = inProvider;
    return previous;
}
