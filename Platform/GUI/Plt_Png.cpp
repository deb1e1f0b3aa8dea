#include "Platform/GUI/Plt_Png.h"

#include <png.h>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

namespace
{
// The file to write a picture into, emptied, or null with why not: the files of /proc and /sys
// are the kernel's, never a picture's.
FILE* OpenForPicture(const std::string& inPath, std::string& outWhy)
{
    const int fd = open(inPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
    {
        outWhy = std::strerror(errno);
        return nullptr;
    }
    struct statfs system;
    if (fstatfs(fd, &system) == 0 &&
        (system.f_type == PROC_SUPER_MAGIC || system.f_type == SYSFS_MAGIC))
    {
        close(fd);
        outWhy = "it lies among the system's own files (/proc, /sys)";
        return nullptr;
    }
    FILE* file = ftruncate(fd, 0) == 0 ? fdopen(fd, "wb") : nullptr;
    if (!file)
    {
        outWhy = std::strerror(errno);
        close(fd);
    }
    return file;
}

bool WritePicture(const Plt_Bitmap& inBitmap, const std::string& inPath, Plt_Png::EAlpha inAlpha,
                  std::string& outWhy)
{
    if (inBitmap.IsEmpty())
    {
        outWhy = "the picture is empty";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(inBitmap.Width());
    image.height = static_cast<png_uint_32>(inBitmap.Height());
    std::vector<uint8_t> bytes;
    if (inAlpha == Plt_Png::eAlpha_None)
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
        for (size_t i = 0; inAlpha == Plt_Png::eAlpha_Premultiplied && i < bytes.size(); i += 4)
        {
            const uint32_t alpha = bytes[i + 3];
            for (size_t c = 0; c < 3 && alpha != 0 && alpha != 255; ++c)
            {
                bytes[i + c] =
                    static_cast<uint8_t>(std::min(255u, (bytes[i + c] * 255u + alpha / 2) / alpha));
            }
        }
    }
    FILE* file = OpenForPicture(inPath, outWhy);
    if (!file)
    {
        return false;
    }
    bool written = png_image_write_to_stdio(&image, file, 0, bytes.data(), 0, nullptr) != 0;
    if (!written)
    {
        outWhy = image.message;
    }
    png_image_free(&image);
    // What stdio still holds is written at the close, which may fail on its own (a full disk).
    if (std::fclose(file) != 0 && written)
    {
        outWhy = std::strerror(errno);
        written = false;
    }
    return written;
}
} // namespace

bool Plt_Png::Write(const Plt_Bitmap& inBitmap, const std::string& inPath, EAlpha inAlpha,
                    std::string* outWhy)
{
    std::string why;
    const bool written = WritePicture(inBitmap, inPath, inAlpha, why);
    if (outWhy)
    {
        *outWhy = why;
    }
    return written;
}
