// The host's side of a DSP's host port for tests: packets go out with the request word whenever
// the write position enters another 32-word block and only while the FIFO has room by the
// positions the DSP reported; packets come back sorted by receive tag. Waits are waits on the
// port's words, bounded by a time-out.
#pragma once

#include "Platform/Plt_QEL.h"

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

namespace Kt
{
class DSPHost
{
public:
    static constexpr uint32_t kFIFOWords = 1024;

    explicit DSPHost(QelDSP* inDSP) : mDSP(inDSP) {}

    // Sends the packet (bits 0-5 of its header set to the words that follow); false when the
    // FIFO had no room for it within the time-out, or the library failed.
    bool Put(std::vector<uint32_t> inPacket, uint32_t inTimeoutMs = 5000);
    // The next packet (header and words) on the tag; false when none came within the time-out.
    bool Get(uint32_t inTag, std::vector<uint32_t>& outPacket, uint32_t inTimeoutMs = 5000);
    // A request and its reply on tag 0.
    bool PutGet(std::vector<uint32_t> inRequest, std::vector<uint32_t>& outReply);
    // Takes every word that waits at the port.
    bool Drain();
    // Raises the program's host command (1 on, 2 off, 3 on after a reconnect) and reads its
    // one-word answer; -1 when none came.
    int32_t HostCommand(int32_t inVector);

    uint32_t FreeSpace() const;

    uint32_t mWritePos = 0;
    uint32_t mReadPos = 0;
    uint32_t mRequestBlock = 0;
    uint32_t mRequestWords = 0; // request words sent
    bool mCloseAcknowledged = false;
    QelStatus mLastStatus = eQelNoErr;

private:
    bool TryToPut(const std::vector<uint32_t>& inPacket);
    // Reads one packet whose header is given; false when its words were not there.
    bool TakePacket(uint32_t inHeader);
    // Waits up to the time-out for one packet and takes it.
    bool WaitForPacket(uint32_t inTimeoutMs);

    QelDSP* mDSP;
    std::map<uint32_t, std::deque<std::vector<uint32_t>>> mQueues;
};

// Image and memory command words.
uint32_t ImageWriteHeader(uint32_t inSpace, uint32_t inWord, uint32_t inCount);
uint32_t ImageReadHeader(uint32_t inSpace, uint32_t inCount);
uint32_t MemoryReadHeader(uint32_t inSpace, uint32_t inCount);
uint32_t MemoryWriteHeader(uint32_t inSpace, uint32_t inCount);
uint32_t UpdateHeader(uint32_t inSpace, uint32_t inCount);
} // namespace Kt
