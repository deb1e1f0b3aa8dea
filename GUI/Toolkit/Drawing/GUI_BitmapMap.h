// Every picture the GUI draws is a GUI_Bitmap: one image, loaded on first use from the image
// resource pack, kept for the rest of the run, and drawn opaquely or with per-pixel alpha. The
// bitmap cache (gBitmapMap) opens the pack and hands out one image per resource number: positive
// numbers are BITMAP resources (opaque), negative ones ALPHABITMAP resources (-n is resource n).
// Nobody frees a cached image; panes keep the pointer they got.
//
// The pack lies in the program's folder, named after the program with "Res.pack" appended (the
// GUI program reads GUIRes.pack); a program that cannot open it ends at its first image.
//
// ALPHABITMAP resource: a 40-byte bitmap info header and one 4-byte colour entry, then the pixels
// of a bottom-up device-independent bitmap: raw when the resource holds all stride x height bytes,
// else one encoded block of the image codec (BIN_EncodeDecode.h) that decodes to them. 32-bit
// images are premultiplied blue, green, red, alpha.
//
// Main thread only.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Platform/GUI/Plt_Bitmap.h"

#include <cstdint>
#include <map>
#include <memory>

class GUI_BitmapMap;
class Plt_DC;
class Plt_ResourceModule;

class GUI_Bitmap
{
public:
    // An unloaded image of the cache's pack (inMap), or of no pack for an image made elsewhere.
    explicit GUI_Bitmap(int32_t inResourceID, GUI_BitmapMap* inMap = nullptr);
    ~GUI_Bitmap();
    GUI_Bitmap(const GUI_Bitmap&) = delete;
    GUI_Bitmap& operator=(const GUI_Bitmap&) = delete;

    // Loads when not loaded yet; true when the image is loaded. A failed load is tried again at
    // the next use.
    bool Load();
    // Each loads first; a failed load is reported ("Load()") and answers the empty image, 0 or
    // false.
    const Plt_Bitmap& GetBitmap();
    int32_t GetWidth();
    int32_t GetHeight();
    bool HasAlpha();
    int32_t GetResourceID() const { return mResourceID; }

    // Takes over an image made elsewhere; false (and no image) for an empty one.
    bool Attach(Plt_Bitmap&& inBitmap);
    // A .bmp file as an opaque image of number 0, owned by the caller; null when it cannot be read.
    static GUI_Bitmap* LoadFromFile(const Cmn_String& inPath);

    // Copies the source rectangle to (x, y): opaque images and inForceOpaque copy, alpha images
    // blend with their own alpha times inAlpha. A negative width or height is the image's. The
    // memory context, when given, is reused for the copy.
    void Draw(Plt_DC* inDestDC, int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight,
              int32_t inSourceX, int32_t inSourceY, Plt_DC* inMemDC = nullptr,
              bool inForceOpaque = false, uint8_t inAlpha = 255);
    // The same, scaling the source rectangle to the destination rectangle.
    void DrawStretched(Plt_DC* inDestDC, int32_t inX, int32_t inY, int32_t inWidth,
                       int32_t inHeight, int32_t inSourceX, int32_t inSourceY,
                       int32_t inSourceWidth, int32_t inSourceHeight, Plt_DC* inMemDC = nullptr,
                       bool inForceOpaque = false, uint8_t inAlpha = 255);
    // Always blends with the constant alpha (and the image's own when it has one).
    bool DrawBlended(Plt_DC* inDestDC, int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight,
                     int32_t inSourceX, int32_t inSourceY, uint8_t inAlpha);

    // The hit test: a 32-bit image is hit where its alpha is not 0, a 1-bit image where its bit
    // is 0; other depths are never hit.
    bool IsOpaqueAt(int32_t inX, int32_t inY);

private:
    bool LoadOpaque(const Plt_ResourceModule& inModule);
    bool LoadAlpha(const Plt_ResourceModule& inModule);
    bool IsLoaded() const { return mWidth != 0; }
    bool PrepareDraw(Plt_DC* inDestDC);
    bool MakeHitBits();

    Plt_Bitmap mBitmap;
    int32_t mResourceID;
    GUI_BitmapMap* mMap;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    bool mHasAlpha = false;
    // The depth the image was stored with (the drawing image is always 32-bit).
    int32_t mBitsPerPixel = 32;
    // The rows of a 1-bit image as stored, top-down, for hit tests.
    std::vector<uint8_t> mStoredBits;
    // The copy made for hit tests: rows top-down, mBitsRowBytes each.
    std::unique_ptr<uint8_t[]> mBits;
    size_t mBitsRowBytes = 0;
};

class GUI_BitmapMap
{
public:
    // The pack beside the program.
    GUI_BitmapMap();
    // A pack of the caller's choice (tools and tests); the same failure rule applies.
    explicit GUI_BitmapMap(const Cmn_String& inPackPath);
    ~GUI_BitmapMap();
    GUI_BitmapMap(const GUI_BitmapMap&) = delete;
    GUI_BitmapMap& operator=(const GUI_BitmapMap&) = delete;

    // Reads the pack at this path instead (tools and tests), when set before the first image loads.
    void SetPackPath(const Cmn_String& inPackPath) { mPackPath = inPackPath; }

    // The cached image of the number, or a new unloaded one; never null. Does not load.
    GUI_Bitmap* GetBitmap(int32_t inResourceID);
    // The pack, opened on the first call. Ends the program when it cannot be opened; null (asked
    // again next time) while the program's folder cannot be found.
    const Plt_ResourceModule* GetResourceModule();

    // The file name of the pack beside a program ("GUI" gives "GUIRes.pack").
    static Cmn_String PackFileName(const Cmn_String& inProgramName);

private:
    Cmn_String mPackPath; // empty: beside the program
    std::unique_ptr<Plt_ResourceModule> mModule;
    std::map<int32_t, std::unique_ptr<GUI_Bitmap>> mBitmaps;
};

// The program's bitmap cache.
extern GUI_BitmapMap gBitmapMap;
