/*
 * Splits DSP memory reads, writes and masked updates into packets the host port can carry. A read
 * waits for the reply to each chunk; writes and updates return once their words are in the DSP's
 * FIFO, without confirmation. Source or destination, address and remaining count advance together,
 * so a zero count sends nothing, and an exception midway leaves the earlier chunks sent.
 */
#include "Mixcore/MixEngine/HostPortProtocol/HostPortWithMemoryAccess.h"

#include "LSCmn/Cmn_Log.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortDevice.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_Assert.h"

#include <algorithm>

namespace
{
constexpr double kTimeout = 10000;
constexpr double kMemoryPollInterval = 10;
// The header's six-bit count includes the address, so a full write counts 62 + 1 = 63. Being even,
// 62 also never splits an L pair between chunks.
constexpr uint32_t kMaxWords = 62;
constexpr uint32_t kMaxLocations = 31; // of a masked update: two words each
constexpr uint32_t kSpaceL = 3;

// How far the DSP address moves for inWords words: L space holds two words an address.
uint32_t AddressStep(uint32_t inSpace, uint32_t inWords)
{
    // 100 words of L go as 62 and 38, moving the address by 31 and then 19.
    return inSpace == kSpaceL ? inWords / 2 : inWords;
}
} // namespace

void HostPortWithMemoryAccess::GetMem(uint32_t inSpace, uint32_t inAddress, uint32_t inCount,
                                      uint32_t* outDest)
{
    LST_ASSERT_TEXT(outDest != nullptr, "dest != 0");
    LST_ASSERT_TEXT(inSpace <= 3, "X_Y_P_L <= 3");
    try
    {
        Read(inSpace, inAddress, inCount, outDest);
    }
    catch (const CHostPortException& inException)
    {
        if (inException.GetKind() != eHostPortError_Disabled)
            Cmn_LocationFilteredWarning(__FILE__, __LINE__)
                .Warn("Snagged a host port exception '%s' on node %d in GetMem: rethrowing.",
                      inException.GetKindName(), inException.GetNode());
        throw;
    }
}

void HostPortWithMemoryAccess::Read(uint32_t inSpace, uint32_t inAddress, uint32_t inCount,
                                    uint32_t* outDest)
{
    while (inCount > 0)
    {
        const uint32_t packetSize = std::min(inCount, kMaxWords);
        // Bits 10-15 carry the number of words wanted, the low bits the one word that follows (the
        // address), and bits 6-9 stay zero for the tag PutGet fills in. 62 words of Y give
        // 0xFDF801.
        HostPortPacket request(0xFC0001 | (inSpace << 16) | (packetSize << 10));
        request.Append(inAddress);
        HostPortPacket response;
        mDevice.PutGet(request, response, kTimeout, kMemoryPollInterval);
        // The reply's size includes its header, so 62 words must come back as 63; a mismatch
        // throws before anything of this chunk is copied.
        if (response.size() != packetSize + 1)
        {
            Cmn_Trace("Response size: %d  packetSize+1: %d\n", response.size(), packetSize + 1);
            mDevice.RaiseError(eHostPortError_GetMemPacketSize,
                               "GetMem failed with bad response size", __FILE__, __LINE__);
        }
        std::copy_n(&response[1], packetSize, outDest);
        outDest += packetSize;
        inAddress += AddressStep(inSpace, packetSize);
        inCount -= packetSize;
    }
}

void HostPortWithMemoryAccess::SetMem(uint32_t inSpace, uint32_t inAddress, uint32_t inCount,
                                      const uint32_t* inSource)
{
    LST_ASSERT_TEXT(inSource != nullptr, "source != 0");
    LST_ASSERT_TEXT(inSpace <= 3, "X_Y_P_L <= 3");
    while (inCount > 0)
    {
        const uint32_t n = std::min(inCount, kMaxWords);
        HostPortPacket packet(((0xF8 | inSpace) << 16) | (n + 1));
        packet.Append(inAddress);
        for (uint32_t i = 0; i < n; ++i)
            packet.Append(inSource[i]);
        mDevice.Put(packet, kTimeout, kMemoryPollInterval);
        inSource += n;
        inAddress += AddressStep(inSpace, n);
        inCount -= n;
    }
}

void HostPortWithMemoryAccess::UpdateMem(uint32_t inSpace, uint32_t inAddress, uint32_t inCount,
                                         const uint32_t* inAndMasks, const uint32_t* inOrMasks)
{
    LST_ASSERT_TEXT(inAndMasks != nullptr, "andMask != 0");
    LST_ASSERT_TEXT(inOrMasks != nullptr, "orMask != 0");
    LST_ASSERT_TEXT(inSpace <= 2, "X_Y_P <= 2");
    while (inCount > 0)
    {
        const uint32_t n = std::min(inCount, kMaxLocations);
        // The space is added, not ORed as in SetMem: 0xF5 already has bit 0 set, so only adding
        // turns it into 0xF6 for Y. 31 locations count 2 * 31 + 1 = 63 words.
        HostPortPacket packet(((0xF5 + inSpace) << 16) | (2 * n + 1));
        packet.Append(inAddress);
        for (uint32_t i = 0; i < n; ++i)
        {
            packet.Append(inAndMasks[i]);
            packet.Append(inOrMasks[i]);
        }
        mDevice.Put(packet, kTimeout, kMemoryPollInterval);
        inAndMasks += n;
        inOrMasks += n;
        inAddress += n;
        inCount -= n;
    }
}
