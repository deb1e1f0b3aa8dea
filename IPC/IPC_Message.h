// The header that every message exchanged with the plug-in host begins with, and the checksum that
// both sides store at byte 0 and test on receipt. The checksum only detects damage.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstddef>
#include <cstdint>

class COREKIT_API IPC_Message
{
public:
    // Byte 0: checksum; byte 8: the size of the whole message in bytes. Little-endian.
    static constexpr size_t cChecksumOffset = 0;
    static constexpr size_t cSizeOffset = 8;
    static constexpr size_t cHeaderSize = 12;

    // The checksum of a message of inSize bytes over its bytes 4 to inSize - 1; 0 for inSize <= 4.
    static uint32_t ComputeChecksum(const uint8_t* inMessage, int32_t inSize);
    // The size field of the message; inAvailable says how many bytes the caller holds.
    static int32_t GetSize(const uint8_t* inMessage, size_t inAvailable);
    // Whether the stored checksum matches. A size field larger than the bytes held fails rather
    // than reading beyond them.
    static bool CheckIntegrity(const uint8_t* inMessage, size_t inAvailable);
    // Stores the checksum at byte 0 before the message is written to its pipe.
    static bool StoreChecksum(uint8_t* inOutMessage, size_t inAvailable);
};
