/*
 * Finds images in the resource pack, turns them into platform bitmaps, and draws or hit-tests
 * them. The cache creates unloaded image objects by number; the first use of one calls Load, which
 * asks the cache for the pack and picks a loader by the sign of the number. Both loaders check the
 * header before using its sizes, then pass the finished bitmap to Attach, where a non-zero width
 * marks the image as loaded. Draws select the bitmap into a memory context for one call, while hit
 * tests read a separate copy of the rows, made on the first test.
 */
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FolderFinder.h"
#include "LSCmn/Cmn_Log.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_ResourceModule.h"
#include "Utilities/PngConvertor/BIN_EncodeDecode.h"

#include <cstdlib>
#include <cstring>

// Constructing the cache opens nothing; the pack is looked for only when the first image loads.
GUI_BitmapMap gBitmapMap;

namespace
{
constexpr const char* cBitmapType = "BITMAP";
constexpr const char* cAlphaBitmapType = "ALPHABITMAP";
// The bitmap info header and the one colour entry that complete the platform's bitmap info.
constexpr size_t cInfoHeaderSize = 40;
constexpr size_t cBitmapInfoSize = 44;
// Larger images are refused rather than allocated: the pack comes from a file.
constexpr int32_t cMaxSide = 16384;

struct DIBHeader
{
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitsPerPixel = 0;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
};

// Builds the value byte by byte, so the data needs no alignment and the host's byte order does not
// matter: 28 00 00 00 gives 40. The top byte is widened first because shifting it as a signed int
// could reach the sign bit.
uint32_t ReadLE32(const uint8_t* inBytes)
{
    return inBytes[0] | (inBytes[1] << 8) | (inBytes[2] << 16) |
           (static_cast<uint32_t>(inBytes[3]) << 24);
}

// Reads up to byte 35 without a check, so the caller must already know that a full header is
// there.
DIBHeader ReadDIBHeader(const uint8_t* inBytes)
{
    DIBHeader header;
    header.width = static_cast<int32_t>(ReadLE32(inBytes + 4));
    header.height = static_cast<int32_t>(ReadLE32(inBytes + 8));
    header.bitsPerPixel = static_cast<uint16_t>(inBytes[14] | (inBytes[15] << 8));
    header.compression = ReadLE32(inBytes + 16);
    header.coloursUsed = ReadLE32(inBytes + 32);
    return header;
}

// A bottom-up, uncompressed image of a depth the drawing layer takes, of a size it can hold.
bool IsSupported(const DIBHeader& inHeader)
{
    const uint16_t bpp = inHeader.bitsPerPixel;
    // Positive sides keep the later stride and size products meaningful, and this also refuses
    // top-down images, which carry a negative height. The cap bounds the pixels at 16384 x 16384 x
    // 4 bytes, which is 1 GiB.
    return inHeader.compression == 0 && inHeader.width > 0 && inHeader.width <= cMaxSide &&
           inHeader.height > 0 && inHeader.height <= cMaxSide &&
           (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32);
}

// The rows of a bottom-up 1-bit image, top-down.
std::vector<uint8_t> TopDownRows(const uint8_t* inBits, size_t inStride, int32_t inHeight)
{
    std::vector<uint8_t> rows(inStride * inHeight);
    for (int32_t y = 0; y < inHeight; ++y)
    {
        // With 3 rows, output row 0 comes from stored row 2 and output row 2 from stored row 0.
        std::memcpy(rows.data() + inStride * y, inBits + inStride * (inHeight - 1 - y), inStride);
    }
    return rows;
}

void WarnLoadFailed(int32_t inResourceID)
{
    Cmn_LocationAndMessageFilteredWarning(__FILE__, __LINE__)
        .Warn("Failed to load image from resource #%d.\n", inResourceID);
}

// Selects the image into the caller's memory context, or into one of its own, for one draw.
class MemorySelection
{
public:
    MemorySelection(Plt_DC* inMemDC, Plt_Bitmap& inBitmap)
        : mDC(inMemDC ? inMemDC : &mOwn), mPrevious(mDC->SelectBitmap(&inBitmap))
    {
    }
    // Puts the earlier selection back, so a caller's context does not keep this image selected
    // after the draw.
    ~MemorySelection() { mDC->SelectBitmap(mPrevious); }
    const Plt_DC& DC() const { return *mDC; }

private:
    // The order of these members matters: mOwn must be constructed and mDC set before the
    // initialiser of mPrevious selects the bitmap through mDC.
    Plt_DC mOwn;
    Plt_DC* mDC;
    Plt_Bitmap* mPrevious;
};
} // namespace

// ---- GUI_Bitmap

GUI_Bitmap::GUI_Bitmap(int32_t inResourceID, GUI_BitmapMap* inMap)
    : mResourceID(inResourceID), mMap(inMap)
{
}

GUI_Bitmap::~GUI_Bitmap() = default;

bool GUI_Bitmap::Load()
{
    if (IsLoaded())
    {
        return true;
    }
    // Without a number or a cache there is nothing to load from; such an image gets its pixels
    // through Attach.
    if (mResourceID == 0 || !mMap)
    {
        return false;
    }
    const Plt_ResourceModule* module = mMap->GetResourceModule();
    if (!module)
    {
        return false;
    }
    // Number 12 looks up BITMAP 12, and number -766 looks up ALPHABITMAP 766.
    if (mResourceID > 0 ? !LoadOpaque(*module) : !LoadAlpha(*module))
    {
        WarnLoadFailed(mResourceID);
        return false;
    }
    return true;
}

bool GUI_Bitmap::LoadOpaque(const Plt_ResourceModule& inModule)
{
    // A packed bitmap: the info header, the colour table, the pixels.
    const std::span<const uint8_t> resource =
        inModule.Find(cBitmapType, static_cast<uint16_t>(mResourceID));
    if (resource.size() < cInfoHeaderSize)
    {
        return false;
    }
    const DIBHeader header = ReadDIBHeader(resource.data());
    if (!IsSupported(header))
    {
        return false;
    }
    // Depths above 8 bits hold colours in the pixels and need no table. Below that, a count of 0
    // stands for the full table: 256 entries at 8 bits, 16 at 4 bits.
    const size_t colours =
        header.bitsPerPixel > 8
            ? 0
            : (header.coloursUsed ? header.coloursUsed : 1u << header.bitsPerPixel);
    // The count comes straight from the resource, so it is limited before it sizes an allocation.
    // A full 8-bit table needs 40 + 4 x 256 = 1064 bytes ahead of the pixels.
    if (colours > 256 || resource.size() < cInfoHeaderSize + 4 * colours)
    {
        return false;
    }
    std::vector<uint32_t> palette(colours);
    // An empty vector may give a null pointer, which memcpy must not receive even for 0 bytes.
    if (colours > 0)
    {
        std::memcpy(palette.data(), resource.data() + cInfoHeaderSize, 4 * colours);
    }
    const size_t offset = cInfoHeaderSize + 4 * colours;
    Plt_Bitmap bitmap;
    if (!bitmap.SetDIBits(header.width, header.height, header.bitsPerPixel,
                          resource.data() + offset, resource.size() - offset, palette))
    {
        return false;
    }
    // Set whatever depth was stored, so a hit test on this image reads the drawing bitmap's pixels
    // and not mStoredBits.
    mBitsPerPixel = 32; // what a bitmap made for the screen has
    mHasAlpha = false;
    return Attach(std::move(bitmap));
}

bool GUI_Bitmap::LoadAlpha(const Plt_ResourceModule& inModule)
{
    const int32_t number = -mResourceID;
    // The range test keeps a large number from wrapping onto another resource: -65537 would
    // otherwise find resource 1.
    const std::span<const uint8_t> resource =
        number <= UINT16_MAX ? inModule.Find(cAlphaBitmapType, static_cast<uint16_t>(number))
                             : std::span<const uint8_t>();
    if (resource.empty())
    {
        Cmn_String message("Could not find the Alphabitmap resource #");
        message += number;
        Cmn_FAILURE(message.c_str());
        return false;
    }
    if (resource.size() < cBitmapInfoSize)
    {
        return Cmn_Assert::FailedVerify("resSize >= sizeof(BITMAPINFO)", __FILE__, __LINE__);
    }
    const DIBHeader header = ReadDIBHeader(resource.data());
    if (!IsSupported(header))
    {
        // The platform makes no image of it.
        return Cmn_Assert::FailedVerify("pBits", __FILE__, __LINE__);
    }
    // Rows of a device-independent bitmap are padded to 4 bytes, so 5 pixels of 24 bits take 16
    // bytes, not 15.
    const size_t stride = Plt_Bitmap::DIBStride(header.width, header.bitsPerPixel);
    const size_t pixelBytes = stride * header.height;
    const uint8_t* payload = resource.data() + cBitmapInfoSize;
    // Declared outside the branch below because bits may point into it until the function ends.
    std::vector<uint8_t> pixels;
    const uint8_t* bits = payload;
    // Size alone tells the two forms apart. A 10 x 10 image of 32 bits needs 400 bytes: a payload
    // of 400 or more is taken as raw, a shorter one is decoded. An encoded block must therefore be
    // smaller than its pixels.
    if (resource.size() - cBitmapInfoSize < pixelBytes)
    {
        // What a damaged block leaves undecoded stays black, as a new bitmap is.
        pixels.assign(pixelBytes, 0);
        BIN_Decode(payload, resource.data() + resource.size(), pixels.data(),
                   pixels.data() + pixelBytes);
        bits = pixels.data();
    }
    const uint32_t colourEntry = ReadLE32(resource.data() + cInfoHeaderSize);
    Plt_Bitmap bitmap;
    if (!bitmap.SetDIBits(header.width, header.height, header.bitsPerPixel, bits, pixelBytes,
                          {&colourEntry, 1}))
    {
        return Cmn_Assert::FailedVerify("pBits", __FILE__, __LINE__);
    }
    mBitsPerPixel = header.bitsPerPixel;
    // Other depths have no alpha channel, so Draw copies them like opaque images.
    mHasAlpha = header.bitsPerPixel == 32;
    if (mBitsPerPixel == 1)
    {
        // The drawing bitmap no longer has the 1-bit rows, so they are saved here while bits is
        // still valid.
        mStoredBits = TopDownRows(bits, stride, header.height);
    }
    return Attach(std::move(bitmap));
}

// Both loaders and LoadFromFile end here. Depth and alpha flag are not touched, so the loaders set
// them beforehand, and a new image attached directly keeps 32 and false.
bool GUI_Bitmap::Attach(Plt_Bitmap&& inBitmap)
{
    if (inBitmap.IsEmpty())
    {
        mWidth = mHeight = 0;
        return Cmn_Assert::FailedVerify("mBitmap.Attach(inHBitmap) != 0", __FILE__, __LINE__);
    }
    mBitmap = std::move(inBitmap);
    mWidth = mBitmap.Width();
    mHeight = mBitmap.Height();
    // Drops the hit-test copy of any earlier image, so the next test builds one from the new
    // pixels.
    mBits.reset();
    return true;
}

GUI_Bitmap* GUI_Bitmap::LoadFromFile(const Cmn_String& inPath)
{
    Plt_Bitmap bitmap;
    if (!bitmap.ReadBMP(inPath.ToUTF8().c_str()))
    {
        Cmn_Assert::FailedVerify("hBitmap", __FILE__, __LINE__);
        Cmn_LocationAndMessageFilteredWarning(__FILE__, __LINE__)
            .Warn("Failed to load image from '%s'.\n", inPath.c_str());
        return nullptr;
    }
    auto* image = new GUI_Bitmap(0);
    if (!image->Attach(std::move(bitmap)))
    {
        Cmn_Assert::FailedVerify("bitmap->Attach(hBitmap)", __FILE__, __LINE__);
        delete image;
        return nullptr;
    }
    return image;
}

const Plt_Bitmap& GUI_Bitmap::GetBitmap()
{
    Cmn_VERIFY(Load());
    return mBitmap;
}

int32_t GUI_Bitmap::GetWidth()
{
    return Cmn_VERIFY(Load()) ? mWidth : 0;
}

int32_t GUI_Bitmap::GetHeight()
{
    return Cmn_VERIFY(Load()) ? mHeight : 0;
}

bool GUI_Bitmap::HasAlpha()
{
    return Cmn_VERIFY(Load()) && mHasAlpha;
}

// ---- Drawing

bool GUI_Bitmap::PrepareDraw(Plt_DC* inDestDC)
{
    // Loading must come first, because the draws then read mWidth, mHeight and mHasAlpha, which
    // hold only defaults until then.
    if (!Cmn_VERIFY(Load()))
        return false;
    if (!Cmn_VERIFY(inDestDC))
        return false;
    return true;
}

void GUI_Bitmap::Draw(Plt_DC* inDestDC, int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight,
                      int32_t inSourceX, int32_t inSourceY, Plt_DC* inMemDC, bool inForceOpaque,
                      uint8_t inAlpha)
{
    if (!PrepareDraw(inDestDC))
    {
        return;
    }
    // Only a negative size is replaced; 0 stays 0.
    const int32_t width = inWidth < 0 ? mWidth : inWidth;
    const int32_t height = inHeight < 0 ? mHeight : inHeight;
    const MemorySelection memory(inMemDC, mBitmap);
    // inAlpha has no effect on this path; fading an opaque image takes DrawBlended.
    if (!mHasAlpha || inForceOpaque)
    {
        inDestDC->BitBlt(inX, inY, width, height, memory.DC(), inSourceX, inSourceY);
    }
    else
    {
        inDestDC->AlphaBlend(inX, inY, width, height, memory.DC(), inSourceX, inSourceY, width,
                             height, {inAlpha, true});
    }
}

void GUI_Bitmap::DrawStretched(Plt_DC* inDestDC, int32_t inX, int32_t inY, int32_t inWidth,
                               int32_t inHeight, int32_t inSourceX, int32_t inSourceY,
                               int32_t inSourceWidth, int32_t inSourceHeight, Plt_DC* inMemDC,
                               bool inForceOpaque, uint8_t inAlpha)
{
    if (!PrepareDraw(inDestDC))
    {
        return;
    }
    // Sizes are passed on unchanged here; a negative one is not replaced by the image's as in
    // Draw.
    const MemorySelection memory(inMemDC, mBitmap);
    if (!mHasAlpha || inForceOpaque)
    {
        inDestDC->StretchBlt(inX, inY, inWidth, inHeight, memory.DC(), inSourceX, inSourceY,
                             inSourceWidth, inSourceHeight);
    }
    else
    {
        inDestDC->AlphaBlend(inX, inY, inWidth, inHeight, memory.DC(), inSourceX, inSourceY,
                             inSourceWidth, inSourceHeight, {inAlpha, true});
    }
}

bool GUI_Bitmap::DrawBlended(Plt_DC* inDestDC, int32_t inX, int32_t inY, int32_t inWidth,
                             int32_t inHeight, int32_t inSourceX, int32_t inSourceY,
                             uint8_t inAlpha)
{
    if (!PrepareDraw(inDestDC))
    {
        return false;
    }
    const int32_t width = inWidth < 0 ? mWidth : inWidth;
    const int32_t height = inHeight < 0 ? mHeight : inHeight;
    const MemorySelection memory(nullptr, mBitmap);
    // For an image without alpha the second field is false, so only inAlpha sets the strength of
    // the blend.
    return inDestDC->AlphaBlend(inX, inY, width, height, memory.DC(), inSourceX, inSourceY, width,
                                height, {inAlpha, mHasAlpha});
}

// ---- Hit test

bool GUI_Bitmap::MakeHitBits()
{
    if (mBits)
    {
        return true;
    }
    if (mBitsPerPixel == 1)
    {
        // Must match the stride LoadAlpha used for mStoredBits, or rows would be read from the
        // wrong place; a width of 10 gives 4 bytes.
        mBitsRowBytes = Plt_Bitmap::DIBStride(mWidth, 1);
        mBits = std::make_unique<uint8_t[]>(mStoredBits.size());
        std::memcpy(mBits.get(), mStoredBits.data(), mStoredBits.size());
        return true;
    }
    // 32-bit rows need no padding, so a width of 10 gives 40 bytes.
    mBitsRowBytes = static_cast<size_t>(mWidth) * 4;
    mBits = std::make_unique<uint8_t[]>(mBitsRowBytes * mHeight);
    std::memcpy(mBits.get(), mBitmap.Pixels(), mBitsRowBytes * mHeight);
    return true;
}

bool GUI_Bitmap::IsOpaqueAt(int32_t inX, int32_t inY)
{
    if (!Cmn_VERIFY(Load()))
        return false;
    MakeHitBits();
    // Points outside the image are reported as a failed check, so callers must test the bounds
    // first.
    if (!mBits || inX < 0 || inX >= mWidth || inY < 0 || inY >= mHeight)
    {
        return Cmn_Assert::FailedVerify(
            "mBits && x >= 0 && x < bm.bmWidth && y >= 0 && y < bm.bmHeight", __FILE__, __LINE__);
    }
    const uint8_t* row = mBits.get() + mBitsRowBytes * inY;
    switch (mBitsPerPixel)
    {
    case 1:
        // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1 and shifts by 7 -
        // 2 = 5.
        return ((row[inX / 8] >> (7 - inX % 8)) & 1) == 0;
    case 32:
        // Alpha is the last of a pixel's four bytes, so x = 3 reads byte 15.
        return row[4 * inX + 3] != 0;
    default:
        return Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
    }
}

// ---- GUI_BitmapMap

GUI_BitmapMap::GUI_BitmapMap() = default;

GUI_BitmapMap::GUI_BitmapMap(const Cmn_String& inPackPath) : mPackPath(inPackPath) {}

// Defined here because the header only declares Plt_ResourceModule, and destroying mModule needs
// the complete type.
GUI_BitmapMap::~GUI_BitmapMap() = default;

Cmn_String GUI_BitmapMap::PackFileName(const Cmn_String& inProgramName)
{
    return inProgramName + "Res.pack";
}

GUI_Bitmap* GUI_BitmapMap::GetBitmap(int32_t inResourceID)
{
    // A new number inserts an empty entry, filled just below. The images live on the heap, so
    // pointers handed out earlier survive later insertions.
    std::unique_ptr<GUI_Bitmap>& entry = mBitmaps[inResourceID];
    if (!entry)
    {
        entry = std::make_unique<GUI_Bitmap>(inResourceID, this);
    }
    return entry.get();
}

const Plt_ResourceModule* GUI_BitmapMap::GetResourceModule()
{
    if (mModule)
    {
        return mModule.get();
    }
    Cmn_String path = mPackPath;
    if (path.IsEmpty())
    {
        Cmn_FolderFinder* folderFinder = Cmn_FolderFinder::Get();
        Cmn_ASSERT(folderFinder != 0);
        if (!folderFinder->FindFolder(path, eCmn_Folder_Bin, true))
        {
            return nullptr;
        }
        // The name is appended as it is, so the folder path must already end in a separator.
        path += PackFileName(folderFinder->GetModuleFileNameA());
    }
    mModule = Plt_ResourceModule::Load(path.ToUTF8().c_str());
    if (!mModule)
    {
        // Without its images the GUI cannot show anything: it ends at once.
        Cmn_FAILURE("Could not open the GUI resource file!");
        // _Exit runs no destructors or exit handlers, so the log has to be flushed before it.
        Cmn_Log::Flush();
        std::_Exit(0);
    }
    return mModule.get();
}
