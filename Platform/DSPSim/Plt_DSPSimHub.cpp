/*
 * Simulates a serial configuration PROM that a DSP reaches by toggling bits of its port C data
 * word. Write compares each word with the one before and turns edges of the enable and clock bits
 * into transfer bits; LogicBit gathers these, after a sync byte, into 4-bit pin codes, and Pins
 * plays the codes on the PROM's select, clock and data lines. RisingEdge takes in command, address
 * and data, EndCommand carries out a program or erase on deselection, and ShiftOut leaves the
 * output bit that Read merges into the port. All progress is kept in Plt_DSPSimHubProm between
 * calls, and nothing here takes the block's lock.
 */
#include "Platform/DSPSim/Plt_DSPSimHub.h"

#include "Platform/DSPSim/Plt_DSPSimBlock.h"

#include <algorithm>
#include <cstring>

namespace
{
// Bits of the port word. Enable is active low: a transfer runs while it is 0.
constexpr uint32_t kEnable = 0x04;
constexpr uint32_t kClock = 0x08;
constexpr uint32_t kFromProm = 0x10;
constexpr uint32_t kToLogic = 0x20;
constexpr uint32_t kTransferSync = 0xD5;
// Status bytes that still read busy after a program or erase: the first two read 1, the third 0.
constexpr uint32_t kBusyReads = 2;

constexpr uint32_t kReadIdentity = 0xAB;
constexpr uint32_t kReadBytes = 0x03;
constexpr uint32_t kWriteEnable = 0x06;
constexpr uint32_t kWriteBytes = 0x02;
constexpr uint32_t kBulkErase = 0xC7;
constexpr uint32_t kReadStatus = 0x05;
constexpr uint8_t kIdentity = 16;

Plt_DSPSimHubProm* PromOf(const Plt_DSPSimBlock& inBlock, uint32_t inNode, uint32_t inSpace,
                          uint32_t inAddress)
{
    const int32_t hub = Plt_DSPSimHub::HubOfNode(inNode);
    if (hub < 0 || inSpace != ePlt_DSPSimSpace_X || inAddress != Plt_DSPSimHub::kPortCData)
        return nullptr;
    Plt_DSPSimHubProm& prom = inBlock.Header().mHubProms[hub];
    return prom.mPresent ? &prom : nullptr;
}

// The next bit the PROM shifts out at a rising clock.
void ShiftOut(Plt_DSPSimHubProm& ioProm)
{
    uint8_t byte = 0;
    bool leastFirst = false;
    switch (ioProm.mCommand)
    {
    case kReadIdentity:
        byte = kIdentity;
        break;
    case kReadStatus:
        byte = ioProm.mBusy > 0 ? 1 : 0;
        break;
    case kReadBytes:
        byte = ioProm.mBytes[ioProm.mAddress % Plt_DSPSim::kHubPromBytes];
        leastFirst = true;
        break;
    default:
        return;
    }
    const uint32_t bit = ioProm.mOutBits % 8;
    // Stored bytes leave least significant bit first, the others most significant first: 0x01
    // comes out as a 1 and seven zeros from a data read, but as seven zeros and a 1 from a status
    // read.
    ioProm.mOut = (byte >> (leastFirst ? bit : 7 - bit)) & 1;
    if (++ioProm.mOutBits % 8 != 0)
        return;
    // Moves on only after a whole byte, so one read command can run through many bytes, and a busy
    // status cannot change halfway through a byte.
    if (ioProm.mCommand == kReadBytes)
        ++ioProm.mAddress;
    else if (ioProm.mCommand == kReadStatus && ioProm.mBusy > 0)
        --ioProm.mBusy;
}

void RisingEdge(Plt_DSPSimHubProm& ioProm, uint32_t inBit)
{
    if (ioProm.mCommandBits < 8)
    {
        ioProm.mCommand = (ioProm.mCommand << 1) | inBit;
        ++ioProm.mCommandBits;
        return;
    }
    // The identity command is also followed by 24 bits, which are taken in like an address but do
    // not affect its answer.
    const bool addressed = ioProm.mCommand == kReadBytes || ioProm.mCommand == kWriteBytes ||
                           ioProm.mCommand == kReadIdentity;
    if (addressed && ioProm.mAddressBits < 24)
    {
        ioProm.mAddress = ((ioProm.mAddress << 1) | inBit) & 0xFFFFFF;
        ++ioProm.mAddressBits;
        return;
    }
    if (ioProm.mCommand != kWriteBytes)
    {
        ShiftOut(ioProm);
        return;
    }
    // Programmed bytes come least significant bit first; a page holds at most 256 of them.
    ioProm.mByte |= inBit << ioProm.mByteBits;
    if (++ioProm.mByteBits < 8)
        return;
    // Bytes after the page is full are dropped; they do not replace earlier ones.
    if (ioProm.mPageCount < Plt_DSPSim::kHubPromPage)
        ioProm.mPage[ioProm.mPageCount++] = static_cast<uint8_t>(ioProm.mByte);
    ioProm.mByte = ioProm.mByteBits = 0;
}

// Deselecting the PROM ends its command: a write enable arms the next program or erase.
void EndCommand(Plt_DSPSimHubProm& ioProm)
{
    if (ioProm.mCommand == kWriteEnable)
    {
        ioProm.mWriteEnabled = 1;
        return;
    }
    // Without a write enable before it, a program or erase does nothing.
    if ((ioProm.mCommand != kWriteBytes && ioProm.mCommand != kBulkErase) || !ioProm.mWriteEnabled)
        return;
    if (ioProm.mCommand == kBulkErase)
    {
        std::fill(std::begin(ioProm.mBytes), std::end(ioProm.mBytes), uint8_t{0xFF});
        ++ioProm.mErases;
    }
    else
    {
        // A program only clears bits, within the page of its address.
        const uint32_t page = ioProm.mAddress & ~(Plt_DSPSim::kHubPromPage - 1);
        for (uint32_t index = 0; index < ioProm.mPageCount; ++index)
        {
            // Past the end of the page the address wraps to its start: three bytes from 0x1FE go
            // to 0x1FE, 0x1FF and 0x100.
            const uint32_t address =
                (page | ((ioProm.mAddress + index) % Plt_DSPSim::kHubPromPage)) %
                Plt_DSPSim::kHubPromBytes;
            // At the flip address bit 0 is inverted before the AND, so 0x40 programmed into an
            // erased byte leaves 0x41.
            const uint8_t flip = address == ioProm.mFlipAddress ? 1 : 0;
            ioProm.mBytes[address] &= static_cast<uint8_t>(ioProm.mPage[index] ^ flip);
        }
        ++ioProm.mPrograms;
    }
    // One write enable serves one operation; the next needs its own.
    ioProm.mWriteEnabled = 0;
    ioProm.mBusy = kBusyReads;
}

void Pins(Plt_DSPSimHubProm& ioProm, uint32_t inCode)
{
    // Bit 0 of the code is the clock, bit 1 the data and bit 2 deselects. Code 2 followed by code
    // 3 clocks in a 1.
    const uint8_t clock = inCode & 1;
    if (inCode & 4)
    {
        // Only the change to deselected ends a command, so a repeated deselect does not program
        // the page again.
        if (ioProm.mSelected)
            EndCommand(ioProm);
        ioProm.mSelected = 0;
    }
    else
    {
        if (!ioProm.mSelected)
        {
            ioProm.mSelected = 1;
            ioProm.mCommand = ioProm.mCommandBits = ioProm.mAddress = ioProm.mAddressBits = 0;
            ioProm.mByte = ioProm.mByteBits = ioProm.mOutBits = ioProm.mPageCount = 0;
        }
        if (clock && !ioProm.mClock)
            RisingEdge(ioProm, (inCode >> 1) & 1);
    }
    ioProm.mClock = clock;
}

void LogicBit(Plt_DSPSimHubProm& ioProm, uint32_t inBit)
{
    if (ioProm.mSyncBits < 8)
    {
        ioProm.mSync = (ioProm.mSync << 1) | inBit;
        ++ioProm.mSyncBits;
        return;
    }
    // After a wrong sync byte the rest of the transfer is ignored, until Write clears the state
    // for a new one.
    if (ioProm.mSync != kTransferSync)
        return;
    // The sync byte comes most significant bit first, but a code least significant first: bits 0,
    // 1, 0, 0 make code 2.
    ioProm.mCode |= inBit << ioProm.mCodeBits;
    if (++ioProm.mCodeBits == 4)
    {
        Pins(ioProm, ioProm.mCode);
        ioProm.mCode = ioProm.mCodeBits = 0;
    }
}
} // namespace

int32_t Plt_DSPSimHub::HubOfNode(uint32_t inNode)
{
    // With -1 PromOf finds no PROM, so Write does nothing and Read gives the memory's value back
    // unchanged.
    return inNode == 1 ? 0 : inNode == 10 ? 1 : -1;
}

void Plt_DSPSimHub::Write(const Plt_DSPSimBlock& inBlock, uint32_t inNode, uint32_t inSpace,
                          uint32_t inAddress, uint32_t inValue)
{
    Plt_DSPSimHubProm* prom = PromOf(inBlock, inNode, inSpace, inAddress);
    if (prom == nullptr)
        return;
    // Edges are found against the previous word: 0x20 and then 0x28 clocks in a 1. A word that
    // also changes enable counts only as the start or end of a transfer, not as a clock.
    const uint32_t old = prom->mData;
    prom->mData = inValue;
    if ((old & kEnable) && !(inValue & kEnable))
        prom->mSync = prom->mSyncBits = prom->mCode = prom->mCodeBits = 0; // a transfer starts
    else if (!(old & kEnable) && (inValue & kEnable))
        Pins(*prom, 4); // the transfer ends: the PROM is deselected
    else if (!(inValue & kEnable) && !(old & kClock) && (inValue & kClock))
        LogicBit(*prom, (inValue & kToLogic) ? 1 : 0);
}

uint32_t Plt_DSPSimHub::Read(const Plt_DSPSimBlock& inBlock, uint32_t inNode, uint32_t inSpace,
                             uint32_t inAddress, uint32_t inValue)
{
    const Plt_DSPSimHubProm* prom = PromOf(inBlock, inNode, inSpace, inAddress);
    if (prom == nullptr)
        return inValue;
    // Only this bit comes from the PROM. Reading does not advance it; the next bit appears after
    // another clock.
    return (inValue & ~kFromProm) | (prom->mOut ? kFromProm : 0);
}

void Plt_DSPSimHub::MakePresent(Plt_DSPSimHubProm& outProm)
{
    std::memset(&outProm, 0, sizeof outProm);
    outProm.mPresent = 1;
    // Matches no address. The zero left by memset would make byte 0 program wrongly.
    outProm.mFlipAddress = UINT32_MAX;
    std::fill(std::begin(outProm.mBytes), std::end(outProm.mBytes), uint8_t{0xFF});
}
