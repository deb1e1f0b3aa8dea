/*
 * Carries packets over a DSP's host port and keeps a local picture of the FIFO's positions. Put
 * advances mWritePos as words go out, while position reports read by Drain or WaitForPacket move
 * mReadPos, so a sender without room has to read the port to gain any. Both readers hand packets
 * to TakePacket, which queues data by tag for Get. HostCommand bypasses the queues.
 */
#include "tests/Platform/DSPSim/Kt_DSPHost.h"

#include <chrono>

namespace Kt
{
namespace
{
constexpr uint32_t kRequestWord = 0xF00000;
constexpr uint32_t kControlTag = 15;

// A passed deadline gives 0, since a negative count cast to unsigned would become a very long
// wait.
uint32_t MillisecondsLeft(std::chrono::steady_clock::time_point inDeadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        inDeadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<uint32_t>(left.count()) : 0;
}
} // namespace

uint32_t DSPHost::FreeSpace() const
{
    // One word stays unused so that equal positions mean an empty FIFO, with 1023 free. Write 1000
    // and read 10 give 10 - 1000 + 1023 = 33.
    return mWritePos < mReadPos ? mReadPos - mWritePos - 1 : mReadPos - mWritePos + kFIFOWords - 1;
}

bool DSPHost::TryToPut(const std::vector<uint32_t>& inPacket)
{
    uint32_t free = FreeSpace();
    if (free == 0)
        return false;
    // A packet may cross a block edge; the request word then goes ahead of the next packet. From
    // position 30, four words lead to 34, and 34 / 32 = 1 differs from block 0.
    if (mWritePos / 32 != mRequestBlock)
    {
        if ((mLastStatus = QelSendLo24of32NoCheck(mDSP, &kRequestWord, 1)) != eQelNoErr)
            return false;
        // Recorded before the packet's own room check, so a retry after a refusal does not send
        // the request word again.
        mRequestBlock = mWritePos / 32;
        mWritePos = (mWritePos + 1) % kFIFOWords;
        ++mRequestWords;
        --free;
    }
    if (free < inPacket.size())
        return false;
    if ((mLastStatus = QelSendLo24of32NoCheck(mDSP, inPacket.data(),
                                              static_cast<uint32_t>(inPacket.size()))) != eQelNoErr)
        return false;
    mWritePos = (mWritePos + static_cast<uint32_t>(inPacket.size())) % kFIFOWords;
    return true;
}

bool DSPHost::Put(std::vector<uint32_t> inPacket, uint32_t inTimeoutMs)
{
    // The length field has six bits, so a packet needs its header and at most 63 words after it.
    inPacket[0] = (inPacket[0] & ~0x3Fu) | static_cast<uint32_t>(inPacket.size() - 1);
    mLastStatus = eQelNoErr;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(inTimeoutMs);
    while (true)
    {
        if (TryToPut(inPacket))
            return true;
        // TryToPut returns false for a full FIFO and for a failed call alike; the status tells
        // them apart.
        if (mLastStatus != eQelNoErr || !Drain())
            return false;
        if (TryToPut(inPacket))
            return true;
        // Room comes with the DSP's next position report.
        if (MillisecondsLeft(deadline) == 0 || !WaitForPacket(MillisecondsLeft(deadline)))
            return TryToPut(inPacket);
    }
}

bool DSPHost::TakePacket(uint32_t inHeader)
{
    const uint32_t tag = inHeader >> 20;
    if (tag == kControlTag)
    {
        const uint32_t kind = (inHeader >> 16) & 0xF;
        if (kind == 0)
            mReadPos = inHeader & 0xFFFF;
        else if (kind == 1)
            mCloseAcknowledged = true;
        return true;
    }
    std::vector<uint32_t> packet(1 + (inHeader & 0x3F));
    packet[0] = inHeader;
    if (packet.size() > 1 &&
        (mLastStatus = QelGetLo24ofU32NoCheck(
             mDSP, packet.data() + 1, static_cast<uint32_t>(packet.size() - 1))) != eQelNoErr)
        return false;
    mQueues[tag].push_back(std::move(packet));
    return true;
}

bool DSPHost::Drain()
{
    uint8_t waiting = 0;
    while ((mLastStatus = QelGetHostBit(mDSP, 0, &waiting)) == eQelNoErr && waiting)
    {
        uint32_t header = 0;
        if ((mLastStatus = QelGetLo24ofU32NoCheck(mDSP, &header, 1)) != eQelNoErr ||
            !TakePacket(header))
            return false;
    }
    return mLastStatus == eQelNoErr;
}

bool DSPHost::WaitForPacket(uint32_t inTimeoutMs)
{
    uint32_t header = 0;
    mLastStatus = QelGetLo24ofU32(mDSP, &header, inTimeoutMs);
    return mLastStatus == eQelNoErr && TakePacket(header);
}

bool DSPHost::Get(uint32_t inTag, std::vector<uint32_t>& outPacket, uint32_t inTimeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(inTimeoutMs);
    while (true)
    {
        if (!Drain())
            return false;
        std::deque<std::vector<uint32_t>>& queue = mQueues[inTag];
        if (!queue.empty())
        {
            outPacket = std::move(queue.front());
            queue.pop_front();
            return true;
        }
        if (MillisecondsLeft(deadline) == 0 || !WaitForPacket(MillisecondsLeft(deadline)))
            return false;
    }
}

bool DSPHost::PutGet(std::vector<uint32_t> inRequest, std::vector<uint32_t>& outReply)
{
    return Put(std::move(inRequest)) && Get(0, outReply);
}

// The next word at the port is taken as the answer whatever its tag, so packets still waiting
// there have to be drained first.
int32_t DSPHost::HostCommand(int32_t inVector)
{
    uint32_t answer = 0;
    if ((mLastStatus = QelDoHostCommand(mDSP, inVector, 0x7FFFFFFF)) != eQelNoErr ||
        (mLastStatus = QelGetLo24ofU32(mDSP, &answer, 5000)) != eQelNoErr)
        return -1;
    if (answer == 1)
        mWritePos = mReadPos = mRequestBlock = 0;
    return static_cast<int32_t>(answer);
}

uint32_t ImageWriteHeader(uint32_t inSpace, uint32_t inWord, uint32_t inCount)
{
    return 0x800000 | (inSpace << 20) | ((inWord & 0x3FFF) << 6) | inCount;
}

uint32_t ImageReadHeader(uint32_t inSpace, uint32_t inCount)
{
    return 0xE00001 | (inSpace << 16) | (inCount << 10);
}

uint32_t MemoryReadHeader(uint32_t inSpace, uint32_t inCount)
{
    return 0xFC0001 | (inSpace << 16) | (inCount << 10);
}

uint32_t MemoryWriteHeader(uint32_t inSpace, uint32_t inCount)
{
    return ((0xF8 | inSpace) << 16) | (inCount + 1);
}

uint32_t UpdateHeader(uint32_t inSpace, uint32_t inCount)
{
    // The space is added, not ORed, because 0xF5 has its lowest bit set: space 1 gives 0xF6.
    return ((0xF5 + inSpace) << 16) | (2 * inCount + 1);
}
} // namespace Kt
