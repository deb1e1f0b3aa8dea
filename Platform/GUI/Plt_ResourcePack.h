// The file layout of a resource pack: what takes the place of the resources of a Windows module.
// A pack holds resources by type name and 16-bit number; the GUI's image resource file beside the
// program is one, and the resources built into a program are another. Little-endian:
//
//   header   "KRESPACK", version, count
//   entries  count records of {type name (NUL-padded), number, offset, size}
//   data     the resources' bytes, each at its offset from the start of the file
#pragma once

#include <cstdint>

struct Plt_ResourcePackHeader
{
    static constexpr char cMagic[8] = {'K', 'R', 'E', 'S', 'P', 'A', 'C', 'K'};
    static constexpr uint32_t cVersion = 1;

    char magic[8];
    uint32_t version;
    uint32_t count;
};
static_assert(sizeof(Plt_ResourcePackHeader) == 16, "the pack header is 16 bytes");

struct Plt_ResourcePackEntry
{
    static constexpr uint32_t cTypeLength = 16;

    char type[cTypeLength]; // "BITMAP", "ALPHABITMAP", "FONTSTRIP", ...
    uint32_t id;
    uint32_t offset;
    uint32_t size;
    uint32_t reserved;
};
static_assert(sizeof(Plt_ResourcePackEntry) == 32, "a pack entry is 32 bytes");
