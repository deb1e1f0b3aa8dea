/*
 * Lays the registers of two serial links over the X memory of nodes 1 and 10. The port's parser
 * tries Read and Write here first and goes on to the sparse memory when they return false. A
 * command written to the transmit register is answered at once: the reply waits in the link, the
 * status register shows it, and reading the receive register takes it. There is room for one
 * reply, so a further command replaces one not yet read.
 */
#include "Platform/DSPSim/Plt_DSPSimSnake.h"

#include "Platform/DSPSim/Plt_DSPSimBlock.h"
#include "Platform/DSPSim/Plt_DSPSimMemory.h"

namespace
{
constexpr uint32_t kTransmitEmpty = 0x40;
constexpr uint32_t kReceiveFull = 0x80;

uint32_t Answer(Plt_DSPSimSnakeLink& ioLink, uint32_t inCommand)
{
    // The top nibble selects the command and is repeated in the reply: 0x100000 to a link fresh
    // from MakeHealthy answers 0x100133.
    const uint32_t command = inCommand & 0xF00000;
    const uint32_t payload = inCommand & 0xFFFFF;
    switch (command >> 20)
    {
    case 0x1:
        return command | (ioLink.mStatus[0] & 0xFFFFF);
    case 0x3:
        return command | (ioLink.mStatus[1] & 0xFFFFF);
    case 0x5:
    {
        // The word clock's loss (bit 8) is latched until it has been reported once.
        const uint32_t reply = command | (ioLink.mStatus[2] & 0xFFFFF);
        // Cleared after the reply is built, so a latched loss answers 0x500100 once and 0x500000
        // the next time.
        ioLink.mStatus[2] &= ~0x100u;
        return reply;
    }
    case 0x2:
        return command | (ioLink.mErrors[0] & 0x3FFFF);
    case 0x4:
        return command | (ioLink.mErrors[1] & 0x3FFFF);
    case 0xA:
        return command | (ioLink.mRevisions[0] & 0xFFF);
    case 0xB:
        return command | (ioLink.mRevisions[1] & 0xFFF);
    case 0x6:
        ioLink.mFOHMode = payload;
        return inCommand;
    case 0x9:
        ioLink.mAuxControl = payload;
        return inCommand;
    default:
        // The set-up's first word and unknown commands: the link echoes.
        return inCommand;
    }
}
} // namespace

int32_t Plt_DSPSimSnake::SnakeOfNode(uint32_t inNode)
{
    return inNode == 1 ? 0 : inNode == 10 ? 1 : -1;
}

bool Plt_DSPSimSnake::Read(const Plt_DSPSimBlock& inBlock, uint32_t inNode, uint32_t inSpace,
                           uint32_t inAddress, uint32_t& outValue)
{
    const int32_t snake = SnakeOfNode(inNode);
    if (snake < 0 || inSpace != ePlt_DSPSimSpace_X ||
        (inAddress != kStatusRegister && inAddress != kReceiveRegister))
        return false;
    Plt_DSPSimSnakeLink& link = inBlock.Header().mSnakes[snake];
    // An absent link reads 0, neither ready to send nor holding a reply. A present one reads 0x40,
    // or 0xC0 with a reply waiting; reading the status clears nothing.
    if (inAddress == kStatusRegister)
        outValue = link.mPresent ? kTransmitEmpty | (link.mReplyPending ? kReceiveFull : 0) : 0;
    else
    {
        outValue = link.mReply;
        // Only the flag goes: a second read gives the same word again.
        link.mReplyPending = 0;
    }
    return true;
}

bool Plt_DSPSimSnake::Write(const Plt_DSPSimBlock& inBlock, uint32_t inNode, uint32_t inSpace,
                            uint32_t inAddress, uint32_t inValue)
{
    const int32_t snake = SnakeOfNode(inNode);
    if (snake < 0 || inSpace != ePlt_DSPSimSpace_X || inAddress != kTransmitRegister)
        return false;
    Plt_DSPSimSnakeLink& link = inBlock.Header().mSnakes[snake];
    // The register is still claimed, so that the word is swallowed instead of landing in the
    // sparse memory.
    if (!link.mPresent)
        return true;
    link.mReply = Answer(link, inValue & 0xFFFFFF);
    link.mReplyPending = 1;
    ++link.mCommands;
    return true;
}

void Plt_DSPSimSnake::MakeHealthy(Plt_DSPSimSnakeLink& outLink)
{
    Plt_DSPSimSnakeLink& link = outLink;
    // Resets the whole link first, so a waiting reply and earlier settings do not survive.
    link = Plt_DSPSimSnakeLink{};
    link.mPresent = 1;
    // Both receivers ready at each end and locked; the word clock's state 0.
    link.mStatus[0] = 0x100 | 0x30 | 0x3;
    link.mStatus[1] = 0x100 | 0x30 | 0x3;
    link.mStatus[2] = 0;
    link.mRevisions[0] = link.mRevisions[1] = 0x100 | 5;
}
