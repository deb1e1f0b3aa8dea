// A 32-bit bitmap: the pixel store that device contexts draw into and blit from. Rows are kept
// top-down; device-independent pixel data of the Windows layout (bottom-up or top-down rows,
// 24 or 32 bits, rows padded to 4 bytes) is converted on the way in and out.
#pragma once

#include "Platform/GUI/Plt_GfxTypes.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

class Plt_Bitmap
{
public:
    Plt_Bitmap() = default;
    // A black bitmap (all bytes zero), like a new compatible bitmap or DIB section.
    Plt_Bitmap(int32_t inWidth, int32_t inHeight);

    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    bool IsEmpty() const { return mWidth == 0 || mHeight == 0; }
    Plt_Rect Bounds() const { return {0, 0, mWidth, mHeight}; }

    Plt_Pixel* Row(int32_t inY) { return mPixels.data() + static_cast<size_t>(inY) * mWidth; }
    const Plt_Pixel* Row(int32_t inY) const
    {
        return mPixels.data() + static_cast<size_t>(inY) * mWidth;
    }
    Plt_Pixel* Pixels() { return mPixels.data(); }
    const Plt_Pixel* Pixels() const { return mPixels.data(); }
    Plt_Pixel GetPixel(int32_t inX, int32_t inY) const { return Row(inY)[inX]; }
    void SetPixel(int32_t inX, int32_t inY, Plt_Pixel inPixel) { Row(inY)[inX] = inPixel; }
    void Fill(Plt_Pixel inPixel);

    // Bytes per row of device-independent pixel data: whole 32-bit words.
    static size_t DIBStride(int32_t inWidth, int inBitsPerPixel);

    // Replaces the pixels from device-independent data: 24 or 32 bits per pixel, or 1, 4 or 8
    // bits indexing inPalette (colour-table entries, 0x00RRGGBB); a positive height means
    // bottom-up rows. Pixels without an alpha byte get alpha 0. False when the format is not
    // supported or the data is shorter than the image.
    bool SetDIBits(int32_t inWidth, int32_t inHeight, int inBitsPerPixel, const void* inBits,
                   size_t inSize, std::span<const uint32_t> inPalette = {});
    // The pixels as 32-bit device-independent data, bottom-up when inBottomUp.
    std::vector<uint8_t> GetDIBits(bool inBottomUp) const;

    // .bmp files (1, 4, 8, 24 or 32 bits per pixel, uncompressed). Reading answers false and leaves
    // the bitmap as it was when the file cannot be read or is of another kind.
    bool ReadBMP(const std::string& inPath);
    bool WriteBMP(const std::string& inPath) const;

private:
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    std::vector<Plt_Pixel> mPixels;
};
