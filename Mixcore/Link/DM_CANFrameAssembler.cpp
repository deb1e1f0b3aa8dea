/*
 * Copies the 16-bit values of successive packets into a frame buffer the caller owns; one object
 * serves one frame, since nothing sets its packet count back.
 */
#include "Mixcore/Link/DM_CANFrameAssembler.h"

#include "Mixcore/MixEngine/HostPortProtocol/HostPortPacket.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_Assert.h"

namespace
{
uint32_t SequenceOf(uint32_t inHeader)
{
    return (inHeader >> 12) & 0xFF;
}

uint32_t IdentifierOf(uint32_t inHeader)
{
    return (inHeader >> 6) & 0x3F;
}
} // namespace

DM_CANFrameAssembler::DM_CANFrameAssembler(uint8_t* outFrame, uint32_t inFrameBytes)
    : mFrame(outFrame), mFrameValues(inFrameBytes / 2)
{
}

DM_CANFrameAssembler::EStep DM_CANFrameAssembler::Take(const HostPortPacket& inPacket)
{
    const uint32_t header = inPacket[0];
    // What the host port delivered: never more data words than the packet holds.
    const uint32_t words = inPacket.size() - 1;
    uint32_t first = 1;
    if (mPackets == 0)
    {
        if (SequenceOf(header) != 0)
            return eStep_NotFirst;
        if (words < 2)
            return eStep_Incomplete;
        mIdentifier = IdentifierOf(header);
        mPosition = inPacket[1];
        first = 3;
    }
    else if (IdentifierOf(header) != mIdentifier || SequenceOf(header) != mPackets)
        return eStep_Incomplete;
    ++mPackets;
    // words counts what follows the header and first is the index of the first value: 10 words
    // give 10 + 1 - 3 = 8 values in a first packet and 10 in a later one.
    const uint32_t values = words + 1 - first;
    // The position comes from the packet, so the room left is found by subtraction: adding values
    // to a huge position could wrap round and pass the test.
    if (mPosition > mFrameValues || values > mFrameValues - mPosition)
        LST_Assert("finalOffset <= imageSize", __FILE__, __LINE__);
    else
    {
        for (uint32_t i = 0; i < values; ++i)
        {
            const uint32_t value = inPacket[first + i];
            mFrame[2 * (mPosition + i)] = static_cast<uint8_t>(value);
            mFrame[2 * (mPosition + i) + 1] = static_cast<uint8_t>(value >> 8);
        }
        mPosition += values;
    }
    return mPosition == mFrameValues ? eStep_Complete : eStep_More;
}
