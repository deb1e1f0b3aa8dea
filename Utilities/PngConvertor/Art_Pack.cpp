/*
 * Turns bitmaps into resource bytes and gathers such resources into one pack file. A bitmap
 * becomes a DIB header followed by bottom-up pixel rows; the alpha form may store those rows
 * encoded and records which method it used. The writer collects entries under a type and an id,
 * then lays out header, entry table and aligned data in memory before it opens the file. Duplicate
 * entries and encodings that fail their check throw, while file errors come back as false.
 */
#include "Utilities/PngConvertor/Art_Pack.h"

#include "Platform/GUI/Plt_ResourcePack.h"
#include "Utilities/PngConvertor/BIN_EncodeDecode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace
{
constexpr size_t cRawUpTo = 4096;       // smaller images gain too little from encoding
constexpr size_t cPatternsUpTo = 65536; // method 1 decodes in one simple pass
constexpr size_t cBitmapInfoSize = 44;

// Lowest byte first, whatever the host's byte order: 40 written in 4 bytes gives 28 00 00 00 in
// hex. inCount must not exceed 4, as a shift of 32 or more is undefined for this type.
void PutLE(std::vector<uint8_t>& outBytes, uint32_t inValue, int inCount)
{
    for (int i = 0; i < inCount; ++i)
    {
        outBytes.push_back(static_cast<uint8_t>(inValue >> (8 * i)));
    }
}

// The fields follow the fixed order of a Windows BITMAPINFOHEADER and add up to the 40 bytes that
// the first one states.
std::vector<uint8_t> InfoHeader(const Plt_Bitmap& inImage, int32_t inBitsPerPixel)
{
    std::vector<uint8_t> header;
    PutLE(header, 40, 4);
    PutLE(header, static_cast<uint32_t>(inImage.Width()), 4);
    PutLE(header, static_cast<uint32_t>(inImage.Height()), 4); // positive: bottom-up rows
    PutLE(header, 1, 2);
    PutLE(header, static_cast<uint32_t>(inBitsPerPixel), 2);
    PutLE(header, 0, 4); // uncompressed
    // Counts the plain pixels with their row padding, even when the block stored after the header
    // is encoded and shorter.
    PutLE(header,
          static_cast<uint32_t>(Plt_Bitmap::DIBStride(inImage.Width(), inBitsPerPixel) *
                                inImage.Height()),
          4);
    PutLE(header, 2835, 4); // 72 dots per inch
    PutLE(header, 2835, 4);
    PutLE(header, 0, 4);
    PutLE(header, 0, 4);
    return header;
}

// The pixels as bottom-up rows of the depth, each padded to whole 32-bit words.
std::vector<uint8_t> Pixels(const Plt_Bitmap& inImage, int32_t inBitsPerPixel)
{
    // Any depth other than 32 is laid out as 24-bit rows, so the depth has to be one of these two
    // for the header to agree with the pixels.
    if (inBitsPerPixel == 32)
    {
        return inImage.GetDIBits(true);
    }
    // A row 33 pixels wide has 99 bytes and takes 100; the spare byte stays zero from the vector's
    // fill.
    const size_t stride = Plt_Bitmap::DIBStride(inImage.Width(), 24);
    std::vector<uint8_t> pixels(stride * inImage.Height(), 0);
    for (int32_t y = 0; y < inImage.Height(); ++y)
    {
        // The top row goes last: with a height of 10, y = 0 lands at 9 strides.
        uint8_t* row = pixels.data() + stride * (inImage.Height() - 1 - y);
        for (int32_t x = 0; x < inImage.Width(); ++x)
        {
            const Plt_Pixel pixel = inImage.GetPixel(x, y);
            // The low byte goes first, into the DIB's blue place, and the pixel's top byte is
            // dropped.
            row[3 * x] = pixel & 0xFF;
            row[3 * x + 1] = (pixel >> 8) & 0xFF;
            row[3 * x + 2] = (pixel >> 16) & 0xFF;
        }
    }
    return pixels;
}

// The pixels encoded with the method, or empty when that is not shorter than the pixels.
std::vector<uint8_t> Encode(const std::vector<uint8_t>& inPixels, EArt_Storage inStorage)
{
    // The output gets no more room than the pixels take, since a longer result would be thrown
    // away.
    std::vector<uint8_t> block(inPixels.size());
    uint8_t* cursor = block.data();
    const uint8_t* data = inPixels.data();
    const bool done =
        inStorage == eArt_Storage_Patterns
            ? BIN_Encode(data, data + inPixels.size(), cursor, block.data() + block.size())
            : BIN_EncodeZlib(data, data + inPixels.size(), cursor, block.data() + block.size());
    // An equal length counts as no gain. The empty result tells the caller to keep the pixels raw.
    if (!done || static_cast<size_t>(cursor - block.data()) >= inPixels.size())
    {
        return {};
    }
    block.resize(cursor - block.data());
    // Decoding here catches a bad encoding while the pack is being made. A mismatch throws instead
    // of falling back to raw, so it cannot go unnoticed.
    std::vector<uint8_t> decoded(inPixels.size());
    if (!BIN_Decode(block.data(), block.data() + block.size(), decoded.data(),
                    decoded.data() + decoded.size()) ||
        decoded != inPixels)
    {
        throw std::runtime_error("an encoded image does not decode to its pixels");
    }
    return block;
}
} // namespace

const char* Art_StorageName(EArt_Storage inStorage)
{
    switch (inStorage)
    {
    case eArt_Storage_Patterns:
        return "patterns";
    case eArt_Storage_Zlib:
        return "zlib";
    default:
        return "raw";
    }
}

Art_Resource Art_MakeBitmap(const Plt_Bitmap& inImage)
{
    Art_Resource resource;
    resource.bytes = InfoHeader(inImage, 24);
    const std::vector<uint8_t> pixels = Pixels(inImage, 24);
    resource.bytes.insert(resource.bytes.end(), pixels.begin(), pixels.end());
    return resource;
}

Art_Resource Art_MakeAlphaBitmap(const Plt_Bitmap& inImage, int32_t inBitsPerPixel)
{
    Art_Resource resource;
    resource.bytes = InfoHeader(inImage, inBitsPerPixel);
    // These four bytes put the pixel data at offset 44; Art_MakeBitmap writes no such entry, so
    // its pixels start at 40.
    PutLE(resource.bytes, 0, 4); // the one colour entry
    const std::vector<uint8_t> pixels = Pixels(inImage, inBitsPerPixel);
    std::vector<uint8_t> block;
    if (pixels.size() > cRawUpTo)
    {
        // At 32 bits, 128 x 128 pixels take exactly 65536 bytes and still use patterns; one more
        // row moves the image to zlib.
        resource.storage =
            pixels.size() <= cPatternsUpTo ? eArt_Storage_Patterns : eArt_Storage_Zlib;
        block = Encode(pixels, resource.storage);
    }
    // Reached with an empty block both for small images and when encoding did not pay; the storage
    // is set again because the second case has already named a method.
    if (block.empty())
    {
        resource.storage = eArt_Storage_Raw;
        block = pixels;
    }
    resource.bytes.insert(resource.bytes.end(), block.begin(), block.end());
    return resource;
}

void Art_PackWriter::Add(const std::string& inType, uint16_t inID, std::vector<uint8_t> inBytes)
{
    // The check comes before the insertion, so a throw leaves the pack as it was.
    for (const Entry& entry : mEntries)
    {
        if (entry.type == inType && entry.id == inID)
        {
            throw std::runtime_error("resource " + inType + " " + std::to_string(inID) +
                                     " is in the pack twice");
        }
    }
    mEntries.push_back({inType, inID, std::move(inBytes)});
}

bool Art_PackWriter::Write(const std::string& inPath) const
{
    Plt_ResourcePackHeader header{};
    std::memcpy(header.magic, Plt_ResourcePackHeader::cMagic, sizeof header.magic);
    header.version = Plt_ResourcePackHeader::cVersion;
    header.count = static_cast<uint32_t>(mEntries.size());
    // Room for the whole table is set aside first, so that data offsets are final while the
    // entries are filled in one by one.
    std::vector<uint8_t> file(sizeof header + mEntries.size() * sizeof(Plt_ResourcePackEntry));
    std::memcpy(file.data(), &header, sizeof header);
    for (size_t i = 0; i < mEntries.size(); ++i)
    {
        // Each resource starts on a 16-byte boundary.
        file.resize((file.size() + 15) / 16 * 16, 0);
        Plt_ResourcePackEntry entry{};
        // The copy stops one byte short of the field, and the entry starts zeroed, so the type
        // always ends in a zero.
        std::memcpy(entry.type, mEntries[i].type.data(),
                    std::min(mEntries[i].type.size(), sizeof entry.type - 1));
        entry.id = mEntries[i].id;
        entry.offset = static_cast<uint32_t>(file.size());
        entry.size = static_cast<uint32_t>(mEntries[i].bytes.size());
        std::memcpy(file.data() + sizeof header + i * sizeof entry, &entry, sizeof entry);
        file.insert(file.end(), mEntries[i].bytes.begin(), mEntries[i].bytes.end());
    }
    FILE* out = std::fopen(inPath.c_str(), "wb");
    if (!out)
    {
        return false;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose comes first so that the file is closed even after a short write; its result counts
    // because buffered bytes may only reach the disk then.
    return std::fclose(out) == 0 && written;
}
