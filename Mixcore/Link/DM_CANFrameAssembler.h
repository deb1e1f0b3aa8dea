// Puts one control-surface frame together from the packets in which a DSP sends it. A packet's
// header gives its data words (bits 0-5), the frame's identifier (bits 6-11) and its sequence
// number (bits 12-19). The first packet (sequence 0) starts with the position of its data in the
// frame (in 16-bit values) and a word that is not used; each data word after carries one 16-bit
// value in its low bits. The values go straight into the frame's place in the ring buffer,
// little-endian. The frame is complete once the position reaches its end.
#pragma once

#include <cstdint>

class HostPortPacket;

class DM_CANFrameAssembler
{
public:
    enum EStep : int32_t
    {
        eStep_More,       // the packet is in; the next one follows on the same tag
        eStep_Complete,   // the frame is whole
        eStep_Incomplete, // a packet of another frame or out of sequence ended it
        eStep_NotFirst,   // a first packet that is not sequence 0: dropped
    };

    // Over inFrame, inFrameBytes long (an even count).
    DM_CANFrameAssembler(uint8_t* outFrame, uint32_t inFrameBytes);

    // The next packet as the host port delivered it (its header first).
    EStep Take(const HostPortPacket& inPacket);

private:
    uint8_t* mFrame;
    uint32_t mFrameValues;
    uint32_t mPosition = 0;
    uint32_t mPackets = 0;
    uint32_t mIdentifier = 0;
};
