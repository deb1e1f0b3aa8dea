/*
 * Reads an image file into a premultiplied bitmap and blends it, scaled, into a device context.
 * LoadFromFile takes the whole file into memory and Decode picks the decoder from the leading
 * bytes, whatever the file is called. The decoders return null on success or a phrase with the
 * reason for refusal, which ends up in the warning. Decoding works on a local bitmap that becomes
 * mPicture only after everything succeeded, and Render draws from that.
 */
#include "GUI/Toolkit/Drawing/GUI_Picture.h"

#include "LSCmn/Cmn_Log.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Png.h"
#include "Utilities/PngConvertor/BIN_EncodeDecode.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

constexpr uint8_t cPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Together with the info header this makes 54 bytes, which covers every fixed field DecodeBmp
// reads; the last one ends at byte 50.
constexpr size_t cBmpFileHeader = 14;
constexpr size_t cBmpInfoHeader = 40;
constexpr uint32_t cBmpUncompressed = 0;
constexpr uint32_t cMaxPaletteEntries = 256;

// The caller must have checked that four bytes exist at inAt. The copy allows unaligned offsets
// such as 10, and takes the bytes in the machine's own order, which fits the file format on
// little-endian machines.
uint32_t ReadU32(const Bytes& inBytes, size_t inAt)
{
    uint32_t value = 0;
    std::memcpy(&value, inBytes.data() + inAt, 4);
    return value;
}

uint16_t ReadU16(const Bytes& inBytes, size_t inAt)
{
    uint16_t value = 0;
    std::memcpy(&value, inBytes.data() + inAt, 2);
    return value;
}

// Takes 64 bits so that a negated height of -2^31 can be tested without overflow. Zero and
// negative sides do not fit.
bool SideFits(int64_t inSide)
{
    return inSide > 0 && inSide <= GUI_Picture::cMaxSide;
}

// Colours premultiplied by alpha, as the blend wants them; pixels without alpha become opaque.
void Premultiply(Plt_Bitmap& ioBitmap, bool inHasAlpha)
{
    Plt_Pixel* pixel = ioBitmap.Pixels();
    const size_t count = static_cast<size_t>(ioBitmap.Width()) * ioBitmap.Height();
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t alpha = inHasAlpha ? pixel[i] >> 24 : 255;
        Plt_Pixel p = alpha << 24;
        // Adding 127 rounds to the nearest value: a colour of 201 at alpha 128 gives 25855 / 255 =
        // 101, where plain division would give 100.
        for (int shift = 0; shift < 24; shift += 8)
            p |= ((((pixel[i] >> shift) & 0xFF) * alpha + 127) / 255) << shift;
        pixel[i] = p;
    }
}

// A .bmp file: the headers, an optional colour table, then the pixel rows raw or, when shorter,
// one encoded block of the image codec that must give exactly the rows.
const char* DecodeBmp(const Bytes& inFile, Plt_Bitmap& outPicture)
{
    // Must come first, as the header reads below do no checks of their own.
    if (inFile.size() < cBmpFileHeader + cBmpInfoHeader)
        return "it is damaged";
    const uint32_t pixelsAt = ReadU32(inFile, 10);
    const uint32_t headerSize = ReadU32(inFile, 14);
    int32_t width = 0;
    int32_t height = 0;
    std::memcpy(&width, inFile.data() + 18, 4);
    std::memcpy(&height, inFile.data() + 22, 4);
    const uint16_t bitsPerPixel = ReadU16(inFile, 28);
    const uint32_t compression = ReadU32(inFile, 30);
    uint32_t colours = ReadU32(inFile, 46);
    if (headerSize < cBmpInfoHeader || compression != cBmpUncompressed)
        return "its kind is not known";
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24 &&
        bitsPerPixel != 32)
        return "its kind is not known";
    // A negative height marks rows stored top-down. It is widened before the sign changes, and the
    // signed value still goes to SetDIBits, which needs it for the row order.
    const int64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
    if (!SideFits(width) || !SideFits(rows))
        return "it is too large";
    // Zero stands for a full table, so 4 bits per pixel give 16 colours.
    if (bitsPerPixel <= 8 && colours == 0)
        colours = 1u << bitsPerPixel;
    // Deeper pixels hold their colours themselves, so a table count in the header is ignored.
    if (bitsPerPixel > 8)
        colours = 0;
    const size_t paletteAt = cBmpFileHeader + headerSize;
    // Keeps the palette reads inside the file and ahead of the pixels. With a 40-byte header and
    // 256 colours the table runs from 54 to 1078, so pixelsAt must be at least 1078.
    if (colours > cMaxPaletteEntries || paletteAt + colours * 4ull > pixelsAt ||
        pixelsAt > inFile.size())
        return "it is damaged";
    std::vector<uint32_t> palette(colours);
    // The fourth byte of a table entry is not part of the colour and is cleared.
    for (uint32_t i = 0; i < colours; ++i)
        palette[i] = ReadU32(inFile, paletteAt + i * 4) & 0xFFFFFF;

    // The side limit bounds this: 8192 x 8192 pixels at 32 bits take 256 MB.
    const size_t pixelBytes = Plt_Bitmap::DIBStride(width, bitsPerPixel) * rows;
    const uint8_t* data = inFile.data() + pixelsAt;
    const size_t stored = inFile.size() - pixelsAt;
    // Declared outside the branch because data may point into it until SetDIBits has read the
    // rows.
    Bytes decoded;
    // Enough stored bytes means raw rows, and any surplus after them is ignored.
    if (stored < pixelBytes)
    {
        decoded.resize(pixelBytes);
        if (!BIN_Decode(data, data + stored, decoded.data(), decoded.data() + pixelBytes))
            return "it is damaged";
        data = decoded.data();
    }
    Plt_Bitmap picture;
    if (!picture.SetDIBits(width, height, bitsPerPixel, data, pixelBytes, palette))
        return "it is damaged";
    // Only 32-bit files carry alpha; an all-zero alpha means the file has none.
    bool hasAlpha = false;
    if (bitsPerPixel == 32)
        for (int32_t y = 0; y < picture.Height() && !hasAlpha; ++y)
            for (int32_t x = 0; x < picture.Width() && !hasAlpha; ++x)
                hasAlpha = (picture.GetPixel(x, y) >> 24) != 0;
    Premultiply(picture, hasAlpha);
    // Reached only after every check, so a refused file leaves outPicture untouched.
    outPicture = std::move(picture);
    return nullptr;
}

const char* Decode(const Bytes& inFile, Plt_Bitmap& outPicture)
{
    // The length is tested first so that a short file is not read past its end. The PNG reader is
    // asked for premultiplied colours, so both branches deliver the same pixel form.
    if (inFile.size() >= sizeof cPngSignature &&
        std::memcmp(inFile.data(), cPngSignature, sizeof cPngSignature) == 0)
        return Plt_Png::ReadFromMemory(inFile.data(), inFile.size(), GUI_Picture::cMaxSide,
                                       outPicture, Plt_Png::eAlpha_Premultiplied);
    if (inFile.size() >= 2 && inFile[0] == 'B' && inFile[1] == 'M')
        return DecodeBmp(inFile, outPicture);
    return "its kind is not known";
}
} // namespace

bool GUI_Picture::LoadFromFile(const Cmn_String& inPath)
{
    // Opened at the end so that tellg gives the file size; the position goes back to 0 before
    // reading.
    std::ifstream file(inPath.ToUTF8().c_str(), std::ios::binary | std::ios::ate);
    if (!file)
        return false;
    const std::streamoff size = file.tellg();
    mPicture.reset();
    const char* refusal = nullptr;
    Plt_Bitmap picture;
    // Checked before the buffer is allocated; a failed tellg gives -1 and is refused here too.
    if (size < 0 || static_cast<uint64_t>(size) > cMaxFileBytes)
        refusal = "it is too large";
    else
    {
        Bytes bytes(static_cast<size_t>(size));
        file.seekg(0);
        if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
            refusal = "it could not be read";
        else
            refusal = Decode(bytes, picture);
    }
    if (refusal != nullptr)
    {
        Cmn_Warning("The picture '%s' was not loaded: %s.\n", inPath.c_str(), refusal);
        return false;
    }
    mPicture = std::make_unique<Plt_Bitmap>(std::move(picture));
    return true;
}

Plt_Size GUI_Picture::GetSizeInPixels(const Plt_DC*) const
{
    if (!mPicture)
        return {0, 0};
    return {mPicture->Width(), mPicture->Height()};
}

bool GUI_Picture::Render(Plt_DC* inDC, int32_t inLeft, int32_t inTop, int32_t inRight,
                         int32_t inBottom, const Plt_Rect*)
{
    if (!mPicture || inDC == nullptr)
        return false;
    if (inLeft == 0 && inTop == 0 && inRight == 0 && inBottom == 0)
    {
        inRight = mPicture->Width();
        inBottom = mPicture->Height();
    }
    Plt_DC source;
    source.SelectBitmap(mPicture.get());
    // The whole picture is the source, so the rectangle alone sets the scale: (10, 20, 110, 70)
    // squeezes or stretches it to 100 x 50.
    return inDC->AlphaBlend(inLeft, inTop, inRight - inLeft, inBottom - inTop, source, 0, 0,
                            mPicture->Width(), mPicture->Height(), {255, true});
}
