/*
 * Saves the picture of a window, supplied by an installed capture source, as an uncompressed
 * 24-bit bitmap. ScreenCapture asks the source for title and size, settles the file name, fetches
 * the pixels and hands them to WriteBitmap, which converts and stores them. The source pointer is
 * the only shared state; it is atomic but not owned, so a source must outlive any capture that has
 * already loaded it. Failures go through Report, whose answer becomes the result.
 */
#include "Shared/LS_ScreenCapture.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Handle.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"
#include "Shared/LS_FolderFinder.h"

#include <atomic>
#include <cstring>

namespace
{
std::atomic<LS_CaptureSource*> sSource{nullptr};

#pragma pack(push, 1)
// Both headers go to the file byte for byte as they lie in memory. Without the packing, two
// padding bytes after mType would make this one 16 bytes instead of 14.
struct LS_BitmapFileHeader
{
    uint16_t mType;
    uint32_t mSize;
    uint32_t mReserved;
    uint32_t mBitsOffset;
};
struct LS_BitmapInfoHeader
{
    uint32_t mSize;
    int32_t mWidth;
    int32_t mHeight;
    uint16_t mPlanes;
    uint16_t mBitCount;
    uint32_t mCompression;
    uint32_t mSizeImage;
    int32_t mXPelsPerMeter;
    int32_t mYPelsPerMeter;
    uint32_t mClrUsed;
    uint32_t mClrImportant;
};
#pragma pack(pop)
static_assert(sizeof(LS_BitmapFileHeader) == 14 && sizeof(LS_BitmapInfoHeader) == 40);

constexpr int32_t cMaxTitle = 255;

// The line is passed in so that the report names the place of the failure and not this helper.
bool Report(const char* inExpression, int inLine)
{
    return Cmn_Assert::FailedVerify(inExpression, __FILE__, inLine);
}

// Rows bottom-up, 3 bytes a pixel (blue, green, red), each row padded to 4 bytes.
std::vector<uint8_t> ToBottomUpBGR(const std::vector<uint32_t>& inPixels, int32_t inWidth,
                                   int32_t inHeight, uint32_t inRowSize)
{
    // The zero fill also supplies the padding bytes, which the loops below don't touch.
    std::vector<uint8_t> bits(static_cast<size_t>(inRowSize) * inHeight, 0);
    for (int32_t y = 0; y < inHeight; ++y)
    {
        // The first source row goes last: with a height of 3, row 0 lands at index 2 and row 2 at
        // index 0.
        uint8_t* row = &bits[static_cast<size_t>(inHeight - 1 - y) * inRowSize];
        for (int32_t x = 0; x < inWidth; ++x)
        {
            const uint32_t pixel = inPixels[static_cast<size_t>(y) * inWidth + x];
            row[3 * x] = static_cast<uint8_t>(pixel);
            row[3 * x + 1] = static_cast<uint8_t>(pixel >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(pixel >> 16);
        }
    }
    return bits;
}

// Writes the picture through a temporary file that then replaces the target in one step.
bool WriteBitmap(int32_t inHeight, int32_t inWidth, const std::vector<uint32_t>& inBitmap,
                 Cmn_String inPath)
{
    if (inWidth <= 0)
        return Report("inWidth > 0", __LINE__);
    if (inHeight <= 0)
        return Report("inHeight > 0", __LINE__);
    if (!inPath.EndsWith(".bmp", false))
        inPath += ".bmp";

    // Rounds up to a multiple of 4: a width of 5 needs 15 bytes and gets 16, a width of 4 needs 12
    // and keeps 12.
    const uint32_t rowSize = (3 * static_cast<uint32_t>(inWidth) + 3) & ~3u;
    const uint32_t bitSize = rowSize * static_cast<uint32_t>(inHeight);
    LS_BitmapInfoHeader infoHeader{};
    infoHeader.mSize = sizeof infoHeader;
    infoHeader.mWidth = inWidth;
    // A positive height tells readers of the format that the rows run bottom-up, as ToBottomUpBGR
    // lays them out.
    infoHeader.mHeight = inHeight;
    infoHeader.mPlanes = 1;
    infoHeader.mBitCount = 24;
    // The conversion indexes width times height pixels without further checks, so a differing
    // count must stop here.
    if (inBitmap.size() != static_cast<size_t>(inWidth) * inHeight)
        return Report("::GetDIBits(inDC, inBitmap, 0, inHeight, bits, (BITMAPINFO *) &infoHeader, "
                      "DIB_RGB_COLORS)",
                      __LINE__);
    const std::vector<uint8_t> bits = ToBottomUpBGR(inBitmap, inWidth, inHeight, rowSize);
    // 0x4D42 is stored as the letters "BM", and 54 is the size of both headers (14 + 40), where
    // the pixels begin. A picture 5 wide and 2 high has 32 pixel bytes and a file size of 86.
    const LS_BitmapFileHeader fileHeader{0x4D42, 54 + bitSize, 0, 54};

    // The temporary file lies in the target's folder, so the rename doesn't have to cross file
    // systems.
    const Cmn_String tempPath = inPath + ".tmp";
    Cmn_Handle file;
    if (!file.Create(tempPath, Plt_File::cGenericWrite, Plt_File::cShareRead,
                     Plt_File::cCreateAlways, Plt_File::cAttributeNormal))
        return Report("file.Create(tempPath, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, "
                      "FILE_ATTRIBUTE_NORMAL)",
                      __LINE__);
    // Once a step has failed, the later writes are skipped, so only the first failing write is
    // reported.
    bool written = file.Write(&fileHeader, sizeof fileHeader) ||
                   Report("file.Write(&fileHeader, sizeof(fileHeader))", __LINE__);
    written = written && (file.Write(&infoHeader, sizeof infoHeader) ||
                          Report("file.Write(&infoHeader, sizeof(infoHeader))", __LINE__));
    if (written && !file.Write(bits.data(), bitSize))
    {
        Cmn_Trace("Thumbnail write error: fileBits=0x%X, thumbBitsSize=%u\n",
                  static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bits.data())), bitSize);
        written = Report("file.Write(bits, bitSize)", __LINE__);
    }
    // Written through to the disk before it takes the target's place.
    written = written && Plt_File::Flush(file);
    // Closed in either case, before the file is deleted or renamed; a failing close counts as a
    // failed write.
    written = file.Close() ? written : Report("file.Close()", __LINE__);
    if (!written)
    {
        Cmn_FS::Delete(tempPath);
        return false;
    }
    if (!Plt_File::Rename(tempPath.ToUTF8().c_str(), inPath.ToUTF8().c_str()))
    {
        Report("::MoveFileEx(tempPath, inPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)",
               __LINE__);
        Cmn_FS::Delete(tempPath);
        return false;
    }
    // A path without a slash leaves the folder empty, which stands for the current one. Syncing
    // the folder makes the rename itself durable; its outcome doesn't change the result, as the
    // picture is already in place.
    const Cmn_String folder = inPath.Begin(inPath.RevFind('/') + 1);
    Plt_File::SyncFolder(folder.IsEmpty() ? "." : folder.ToUTF8().c_str());
    return true;
}
} // namespace

LS_CaptureSource::~LS_CaptureSource() = default;

LS_CaptureSource* LS_Startel::SetCaptureSource(LS_CaptureSource* inSource)
{
    return sSource.exchange(inSource);
}

bool LS_Startel::ScreenCapture(Cmn_String inPath)
{
    // Loaded once, so that size and pixels come from the same source even if another is installed
    // meanwhile.
    LS_CaptureSource* source = sSource.load();
    if (!source)
        return Report("hDesktopWnd", __LINE__);
    Cmn_String title;
    int32_t width = 0, height = 0;
    if (!source->GetWindow(title, width, height))
        return Report("guiWnd && ::GetWindowInfo(guiWnd, &guiWindowInfos) || "
                      "::GetWindowInfo(hDesktopWnd, &guiWindowInfos)",
                      __LINE__);

    if (inPath.IsEmpty())
    {
        if (!gLSFolderFinder.FindFolder(inPath, eCmn_Folder_System, true))
            return Report("gLSFolderFinder.FindFolder(inPath, eCmn_Folder_System)", __LINE__);
        inPath = LS_FolderFinder::GetDriveRoot(inPath);
    }
    if (inPath.Last() == '/')
    {
        Cmn_String name = title.Begin(cMaxTitle);
        name += name.IsEmpty() ? "Screenshot " : " ";
        name += Cmn_Time::GetAsString("MMM d yyyy", "H:mm:ss", ", ");
        // Only the name is cleaned, as the slashes of the folder in inPath have to stay.
        inPath += Cmn_FS::ReplaceIllegalCharacters(name, '_');
    }

    // For an empty window the pixels aren't fetched; WriteBitmap then refuses the size. Note that
    // it takes the height before the width.
    std::vector<uint32_t> pixels;
    if (width > 0 && height > 0 && !source->CopyPixels(pixels))
        return Report("::BitBlt(hCaptureDC, 0, 0, width, height, hDesktopDC, left, top, SRCCOPY)",
                      __LINE__);
    return WriteBitmap(height, width, pixels, inPath);
}
