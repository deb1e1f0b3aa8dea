#include "Platform/GUI/Plt_Bitmap.h"

#include <cstdio>
#include <cstring>
#include <memory>

Plt_Bitmap::Plt_Bitmap(int32_t inWidth, int32_t inHeight)
    : mWidth(std::max(inWidth, 0)), mHeight(std::max(inHeight, 0)),
      mPixels(static_cast<size_t>(mWidth) * mHeight, 0)
{
    if (mWidth == 0 || mHeight == 0)
    {
        mWidth = mHeight = 0;
    }
}

void Plt_Bitmap::Fill(Plt_Pixel inPixel)
{
    std::fill(mPixels.begin(), mPixels.end(), inPixel);
}

size_t Plt_Bitmap::DIBStride(int32_t inWidth, int inBitsPerPixel)
{
    return (static_cast<size_t>(inBitsPerPixel) * inWidth + 31) / 32 * 4;
}

bool Plt_Bitmap::SetDIBits(int32_t inWidth, int32_t inHeight, int inBitsPerPixel,
                           const void* inBits, size_t inSize, std::span<const uint32_t> inPalette)
{
    const int32_t height = inHeight < 0 ? -inHeight : inHeight;
    const bool indexed = inBitsPerPixel == 1 || inBitsPerPixel == 4 || inBitsPerPixel == 8;
    if (inWidth <= 0 || height <= 0 || (inBitsPerPixel != 24 && inBitsPerPixel != 32 && !indexed) ||
        (indexed && inPalette.empty()))
    {
        return false;
    }
    const size_t stride = DIBStride(inWidth, inBitsPerPixel);
    if (inSize < stride * height)
    {
        return false;
    }
    *this = Plt_Bitmap(inWidth, height);
    const auto* bits = static_cast<const uint8_t*>(inBits);
    for (int32_t y = 0; y < height; ++y)
    {
        const uint8_t* src = bits + stride * (inHeight > 0 ? height - 1 - y : y);
        Plt_Pixel* dst = Row(y);
        if (inBitsPerPixel == 32)
        {
            std::memcpy(dst, src, static_cast<size_t>(inWidth) * 4);
            continue;
        }
        for (int32_t x = 0; x < inWidth; ++x)
        {
            if (inBitsPerPixel == 24)
            {
                dst[x] = src[3 * x] | (src[3 * x + 1] << 8) | (src[3 * x + 2] << 16);
                continue;
            }
            // Indices are packed from the most significant bits of each byte.
            const int bitOffset = x * inBitsPerPixel;
            const uint32_t index = (src[bitOffset / 8] >> (8 - inBitsPerPixel - bitOffset % 8)) &
                                   ((1u << inBitsPerPixel) - 1);
            dst[x] = index < inPalette.size() ? inPalette[index] & 0xFFFFFF : 0;
        }
    }
    return true;
}

std::vector<uint8_t> Plt_Bitmap::GetDIBits(bool inBottomUp) const
{
    std::vector<uint8_t> bits(mPixels.size() * 4);
    const size_t stride = static_cast<size_t>(mWidth) * 4;
    for (int32_t y = 0; y < mHeight; ++y)
    {
        std::memcpy(bits.data() + stride * (inBottomUp ? mHeight - 1 - y : y), Row(y), stride);
    }
    return bits;
}

namespace
{
struct FileCloser
{
    void operator()(FILE* inFile) const { std::fclose(inFile); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

uint32_t ReadLE(const uint8_t* inBytes, int inCount)
{
    uint32_t value = 0;
    for (int i = inCount - 1; i >= 0; --i)
    {
        value = (value << 8) | inBytes[i];
    }
    return value;
}

void WriteLE(uint8_t* outBytes, uint32_t inValue, int inCount)
{
    for (int i = 0; i < inCount; ++i, inValue >>= 8)
    {
        outBytes[i] = static_cast<uint8_t>(inValue);
    }
}

constexpr size_t cFileHeaderSize = 14;
constexpr size_t cInfoHeaderSize = 40;
constexpr uint32_t cCompressionRGB = 0;
constexpr uint32_t cCompressionBitFields = 3;
} // namespace

bool Plt_Bitmap::ReadBMP(const std::string& inPath)
{
    FilePtr file(std::fopen(inPath.c_str(), "rbe"));
    if (!file)
    {
        return false;
    }
    std::vector<uint8_t> data;
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
    {
        data.insert(data.end(), chunk, chunk + got);
    }
    if (data.size() < cFileHeaderSize + cInfoHeaderSize || data[0] != 'B' || data[1] != 'M')
    {
        return false;
    }
    const uint32_t offset = ReadLE(&data[10], 4);
    const uint8_t* info = &data[cFileHeaderSize];
    const uint32_t headerSize = ReadLE(info, 4);
    const auto width = static_cast<int32_t>(ReadLE(info + 4, 4));
    const auto height = static_cast<int32_t>(ReadLE(info + 8, 4));
    const uint32_t bitsPerPixel = ReadLE(info + 14, 2);
    const uint32_t compression = ReadLE(info + 16, 4);
    const bool plain = compression == cCompressionRGB ||
                       (compression == cCompressionBitFields && bitsPerPixel == 32);
    if (headerSize < cInfoHeaderSize || !plain || offset > data.size())
    {
        return false;
    }
    // The colour table follows the header: colours-used entries, or all that the depth allows.
    std::vector<uint32_t> palette;
    if (bitsPerPixel <= 8)
    {
        const uint32_t used = ReadLE(info + 32, 4);
        const size_t count = used != 0 ? used : size_t{1} << bitsPerPixel;
        const size_t start = cFileHeaderSize + headerSize;
        for (size_t i = 0; i < count && start + 4 * i + 4 <= offset; ++i)
        {
            palette.push_back(ReadLE(&data[start + 4 * i], 3));
        }
    }
    return SetDIBits(width, height, static_cast<int>(bitsPerPixel), data.data() + offset,
                     data.size() - offset, palette);
}

bool Plt_Bitmap::WriteBMP(const std::string& inPath) const
{
    const std::vector<uint8_t> bits = GetDIBits(true);
    uint8_t header[cFileHeaderSize + cInfoHeaderSize] = {'B', 'M'};
    const uint32_t offset = sizeof header;
    WriteLE(header + 2, static_cast<uint32_t>(offset + bits.size()), 4);
    WriteLE(header + 10, offset, 4);
    uint8_t* info = header + cFileHeaderSize;
    WriteLE(info, cInfoHeaderSize, 4);
    WriteLE(info + 4, static_cast<uint32_t>(mWidth), 4);
    WriteLE(info + 8, static_cast<uint32_t>(mHeight), 4);
    WriteLE(info + 12, 1, 2);
    WriteLE(info + 14, 32, 2);
    WriteLE(info + 20, static_cast<uint32_t>(bits.size()), 4);
    FilePtr file(std::fopen(inPath.c_str(), "wbe"));
    if (!file)
    {
        return false;
    }
    const bool written = std::fwrite(header, sizeof header, 1, file.get()) == 1 &&
                         std::fwrite(bits.data(), 1, bits.size(), file.get()) == bits.size();
    return std::fclose(file.release()) == 0 && written;
}
