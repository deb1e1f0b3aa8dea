// Writing the image resource pack: BITMAP and ALPHABITMAP resources in the layout the bitmap
// cache reads, the pixels of alpha bitmaps stored raw or through the image codec, and the pack
// file itself.
#pragma once

#include "Platform/GUI/Plt_Bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

enum EArt_Storage
{
    eArt_Storage_Raw,
    eArt_Storage_Patterns, // codec method 1
    eArt_Storage_Zlib,     // codec method 2
};
const char* Art_StorageName(EArt_Storage inStorage);

struct Art_Resource
{
    std::vector<uint8_t> bytes;
    EArt_Storage storage = eArt_Storage_Raw;
};

// A packed 24-bit device-independent bitmap (info header, no colour table, pixels).
Art_Resource Art_MakeBitmap(const Plt_Bitmap& inImage);
// The info header, one colour entry and the pixels at 24 or 32 bits: raw for small images, else
// encoded (method 1 up to 64 KiB of pixels, zlib above), raw again when the encoding is not
// shorter. Every encoding is decoded back and compared before it is kept.
Art_Resource Art_MakeAlphaBitmap(const Plt_Bitmap& inImage, int32_t inBitsPerPixel);

class Art_PackWriter
{
public:
    void Add(const std::string& inType, uint16_t inID, std::vector<uint8_t> inBytes);
    // False when the file cannot be written.
    bool Write(const std::string& inPath) const;

private:
    struct Entry
    {
        std::string type;
        uint16_t id;
        std::vector<uint8_t> bytes;
    };
    std::vector<Entry> mEntries;
};
