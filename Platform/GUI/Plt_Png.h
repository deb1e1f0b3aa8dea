// PNG files for screenshots, test images and artwork, through libpng.
#pragma once

#include "Platform/GUI/Plt_Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Plt_Png
{
enum EAlpha
{
    eAlpha_None,          // written as RGB; the alpha byte is ignored (drawn screens)
    eAlpha_Straight,      // alpha bytes as they are
    eAlpha_Premultiplied, // colour premultiplied by alpha in memory, straight in the file
};

// Reads any PNG into 32-bit pixels; with eAlpha_Premultiplied the colours are multiplied by
// alpha, ready for AlphaBlend with per-pixel alpha; with eAlpha_None the alpha bytes are 0.
// False (bitmap unchanged) when the file cannot be read.
bool Read(const std::string& inPath, Plt_Bitmap& outBitmap, EAlpha inAlpha);
// Reads a PNG held in memory, refusing before any pixel is decoded one whose width or height is
// above inMaxSide. The answer is null with the picture read (alpha as for Read), else why it was
// refused: "it is damaged" or "it is too large"; the bitmap is then unchanged.
const char* ReadFromMemory(const void* inData, size_t inSize, int32_t inMaxSide,
                           Plt_Bitmap& outBitmap, EAlpha inAlpha);
// Writes the picture in place of the file's content; false, with why (when asked) in outWhy, when
// it could not: the system's error, libpng's, or a file of /proc or /sys, which is refused.
bool Write(const Plt_Bitmap& inBitmap, const std::string& inPath, EAlpha inAlpha,
           std::string* outWhy = nullptr);
} // namespace Plt_Png
