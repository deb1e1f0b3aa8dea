// PNG files for screenshots, test images and artwork, through libpng.
#pragma once

#include "Platform/GUI/Plt_Bitmap.h"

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
bool Write(const Plt_Bitmap& inBitmap, const std::string& inPath, EAlpha inAlpha);
} // namespace Plt_Png
