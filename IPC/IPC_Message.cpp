#include "IPC/IPC_Message.h"

namespace
{
uint32_t ReadWord(const uint8_t* inBytes)
{
    return static_cast<uint32_t>(inBytes[0]) | static_cast<uint32_t>(inBytes[1]) << 8 |
           static_cast<uint32_t>(inBytes[2]) << 16 | static_cast<uint32_t>(inBytes[3]) << 24;
}
} // namespace

uint32_t IPC_Message::ComputeChecksum(const uint8_t* inMessage, int32_t inSize)
{
    const int32_t n = inSize - 4;
    if (n <= 0)
        return 0;
    const uint8_t* next = inMessage + 4;
    uint32_t sum = 0;
    for (int32_t i = 0; i < n / 4; ++i, next += 4)
    {
        sum ^= ReadWord(next);
        // A right shift that keeps the top bit and also sets it from the bit shifted out.
        const uint32_t out = sum & 1;
        sum = (sum >> 1) | (sum & 0x80000000u) | (out << 31);
    }
    const int32_t remainder = n % 4;
    if (remainder > 0)
    {
        int32_t tail = 0;
        if (remainder >= 2)
        {
            tail = static_cast<int16_t>(static_cast<uint16_t>(next[0] | next[1] << 8));
            next += 2;
        }
        if (remainder % 2 == 1)
            tail = static_cast<int32_t>(static_cast<uint32_t>(tail) << 16) |
                   static_cast<int8_t>(next[0]);
        sum ^= static_cast<uint32_t>(tail);
    }
    return sum;
}

int32_t IPC_Message::GetSize(const uint8_t* inMessage, size_t inAvailable)
{
    if (!inMessage || inAvailable < cHeaderSize)
        return 0;
    return static_cast<int32_t>(ReadWord(inMessage + cSizeOffset));
}

bool IPC_Message::CheckIntegrity(const uint8_t* inMessage, size_t inAvailable)
{
    const int32_t size = GetSize(inMessage, inAvailable);
    if (inAvailable < cHeaderSize || (size > 0 && static_cast<size_t>(size) > inAvailable))
        return false;
    return ComputeChecksum(inMessage, size) == ReadWord(inMessage + cChecksumOffset);
}

bool IPC_Message::StoreChecksum(uint8_t* inOutMessage, size_t inAvailable)
{
    const int32_t size = GetSize(inOutMessage, inAvailable);
    if (inAvailable < cHeaderSize || (size > 0 && static_cast<size_t>(size) > inAvailable))
        return false;
    const uint32_t sum = ComputeChecksum(inOutMessage, size);
    for (size_t i = 0; i < 4; ++i)
        inOutMessage[cChecksumOffset + i] = static_cast<uint8_t>(sum >> (8 * i));
    return true;
}
