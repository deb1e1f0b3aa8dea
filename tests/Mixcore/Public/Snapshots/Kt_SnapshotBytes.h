// What the snapshot block test and its reader program share: the block's name, the line printed per
// record and a digest of a record's bytes.
#pragma once

#include <cinttypes>
#include <cstddef>
#include <cstdint>

namespace Kt
{
constexpr const char* kSnapshotsBlockName = "Kestro Shared Memory - Snapshots";

// Number, name, identity, unique identifier, tempo, plug-in count, whether the first plug-in has
// settings, digest.
constexpr const char* kSnapshotLineFormat = "%u %s %u %016" PRIx64 " %d %u %d %016" PRIx64 "\n";

// FNV-1a over the bytes.
inline uint64_t BytesDigest(const void* inBytes, size_t inSize)
{
    uint64_t hash = 0xCBF29CE484222325ull;
    for (size_t i = 0; i < inSize; ++i)
        hash = (hash ^ static_cast<const uint8_t*>(inBytes)[i]) * 0x100000001B3ull;
    return hash;
}
} // namespace Kt
