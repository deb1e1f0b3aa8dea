#include "Platform/GUI/Plt_Png.h"

#include <png.h>

#include <cstring>

namespace
{
// Finishes a read begun on the image: BGRA pixels, alpha as asked.
bool FinishRead(png_image& ioImage, Plt_Bitmap& outBitmap, Plt_Png::EAlpha inAlpha)
{
    ioImage.format = PNG_FORMAT_BGRA;
    Plt_Bitmap bitmap(static_cast<int32_t>(ioImage.width), static_cast<int32_t>(ioImage.height));
    if (bitmap.IsEmpty() || !png_image_finish_read(&ioImage, nullptr, bitmap.Pixels(), 0, nullptr))
    {
        png_image_free(&ioImage);
        return false;
    }
    for (int32_t y = 0; y < bitmap.Height(); ++y)
    {
        Plt_Pixel* row = bitmap.Row(y);
        for (int32_t x = 0; x < bitmap.Width(); ++x)
        {
            const uint32_t alpha = row[x] >> 24;
            if (inAlpha == Plt_Png::eAlpha_None)
            {
                row[x] &= 0xFFFFFF;
            }
            else if (inAlpha == Plt_Png::eAlpha_Premultiplied && alpha != 255)
            {
                Plt_Pixel p = alpha << 24;
                for (int shift = 0; shift < 24; shift += 8)
                {
                    p |= ((((row[x] >> shift) & 0xFF) * alpha + 127) / 255) << shift;
                }
                row[x] = p;
            }
        }
    }
    outBitmap = std::move(bitmap);
    return true;
}
} // namespace

bool Plt_Png::Read(const std::string& inPath, Plt_Bitmap& outBitmap, EAlpha inAlpha)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, inPath.c_str()))
    {
        return false;
    }
    return FinishRead(image, outBitmap, inAlpha);
}

const char* Plt_Png::ReadFromMemory(const void* inData, size_t inSize, int32_t inMaxSide,
                                    Plt_Bitmap& outBitmap, EAlpha inAlpha)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, inData, inSize))
    {
        return "it is damaged";
    }
    const auto maxSide = static_cast<png_uint_32>(inMaxSide);
    if (image.width > maxSide || image.height > maxSide)
    {
        png_image_free(&image);
        return "it is too large";
    }
    return FinishRead(image, outBitmap, inAlpha) ? nullptr : "it is damaged";
}

bool Plt_Png::Write(const Plt_Bitmap& inBitmap, const std::string& inPath, EAlpha inAlpha)
{
    if (inBitmap.IsEmpty())
    {
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(inBitmap.Width());
    image.height = static_cast<png_uint_32>(inBitmap.Height());
    std::vector<uint8_t> bytes;
    if (inAlpha == eAlpha_None)
    {
        image.format = PNG_FORMAT_BGR;
        bytes.reserve(static_cast<size_t>(inBitmap.Width()) * inBitmap.Height() * 3);
        for (int32_t y = 0; y < inBitmap.Height(); ++y)
        {
            for (int32_t x = 0; x < inBitmap.Width(); ++x)
            {
                const Plt_Pixel p = inBitmap.GetPixel(x, y);
                bytes.insert(bytes.end(), {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8),
                                           static_cast<uint8_t>(p >> 16)});
            }
        }
    }
    else
    {
        image.format = PNG_FORMAT_BGRA;
        bytes.resize(static_cast<size_t>(inBitmap.Width()) * inBitmap.Height() * 4);
        std::memcpy(bytes.data(), inBitmap.Pixels(), bytes.size());
        for (size_t i = 0; inAlpha == eAlpha_Premultiplied && i < bytes.size(); i += 4)
        {
            const uint32_t alpha = bytes[i + 3];
            for (size_t c = 0; c < 3 && alpha != 0 && alpha != 255; ++c)
            {
                bytes[i + c] =
                    static_cast<uint8_t>(std::min(255u, (bytes[i + c] * 255u + alpha / 2) / alpha));
            }
        }
    }
    const bool written =
        png_image_write_to_file(&image, inPath.c_str(), 0, bytes.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}
