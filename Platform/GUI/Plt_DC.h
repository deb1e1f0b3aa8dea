// A device context: draws into the 32-bit bitmap selected into it, in software, with the part of
// the Windows drawing model that the GUI uses. Coordinates given to drawing calls are logical:
// the viewport origin is added to get device (bitmap) coordinates. The clip region is kept in
// device coordinates and is always intersected with the bitmap.
//
// Drawing calls write the alpha byte of the pixels they touch as 0, as Windows does on 32-bit
// bitmaps; BitBlt copies whole pixels and AlphaBlend computes the alpha byte.
#pragma once

#include "Platform/GUI/Plt_Bitmap.h"
#include "Platform/GUI/Plt_DrawTools.h"
#include "Platform/GUI/Plt_Region.h"

#include <optional>
#include <string_view>
#include <vector>

class Plt_Font;
struct Plt_TextMetrics;

enum EPlt_BkMode : int32_t
{
    ePlt_BkMode_Transparent = 1,
    ePlt_BkMode_Opaque = 2,
};

// Text formats of DrawText, with the Windows values.
enum : uint32_t
{
    cPlt_DT_Top = 0x0,
    cPlt_DT_Left = 0x0,
    cPlt_DT_Center = 0x1,
    cPlt_DT_Right = 0x2,
    cPlt_DT_VCenter = 0x4,
    cPlt_DT_Bottom = 0x8,
    cPlt_DT_WordBreak = 0x10,
    cPlt_DT_SingleLine = 0x20,
    cPlt_DT_ExpandTabs = 0x40,
    cPlt_DT_TabStop = 0x80, // bits 8-15 then give the characters per tab stop
    cPlt_DT_NoClip = 0x100,
    cPlt_DT_ExternalLeading = 0x200,
    cPlt_DT_CalcRect = 0x400,
    cPlt_DT_NoPrefix = 0x800,
    cPlt_DT_EndEllipsis = 0x8000,
    cPlt_DT_HidePrefix = 0x100000,
};

// Text alignment of TextOut (and the current-position flag, which DrawText honours too), with
// the Windows values.
enum : uint32_t
{
    cPlt_TA_Left = 0x0,
    cPlt_TA_Top = 0x0,
    cPlt_TA_UpdateCP = 0x1, // text starts at the current position and moves it on
    cPlt_TA_Right = 0x2,
    cPlt_TA_Center = 0x6,
    cPlt_TA_Bottom = 0x8,
    cPlt_TA_Baseline = 0x18,
};

// The blend function of AlphaBlend (always "source over").
struct Plt_BlendFunction
{
    uint8_t constantAlpha = 255;
    bool sourceAlpha = false; // the source has premultiplied per-pixel alpha
};

constexpr Plt_Colour cPlt_InvalidColour = 0xFFFFFFFF;

class Plt_DC;

// A fill or a blit as a draw observer is told of it, while it is drawn.
class Plt_DrawnPicture
{
public:
    // The box of the pixels it drew on.
    virtual Plt_Rect Drawn() const = 0;
    // The box of the pixels within the rectangle that it hides: those it drew from source pixels
    // at least half opaque (a blend with the source's alpha) or not of the key colour (a
    // transparent blit), every one it drew for a fill, a copy or a stretched blit.
    virtual Plt_Rect HiddenWithin(const Plt_Rect& inDeviceRect) const = 0;

protected:
    ~Plt_DrawnPicture() = default;
};

// Told what every context draws, for tests that check where texts land: each line of text once
// drawn, with the box of its glyphs and the rectangle that cuts it (none: an empty rectangle), and
// each fill and blit. Device coordinates; main thread only.
class Plt_DrawObserver
{
public:
    virtual ~Plt_DrawObserver() = default;
    virtual void OnText(const Plt_DC& inDC, std::string_view inText, const Plt_Rect& inBox,
                        const Plt_Rect& inCut) = 0;
    virtual void OnPicture(const Plt_DC& inDC, const Plt_DrawnPicture& inPicture) = 0;
};

class Plt_DC
{
public:
    // A memory device context; nothing is drawn until a bitmap is selected.
    Plt_DC() = default;
    explicit Plt_DC(Plt_Bitmap* inBitmap) : mBitmap(inBitmap) {}
    Plt_DC(const Plt_DC&) = delete;
    Plt_DC& operator=(const Plt_DC&) = delete;

    // Answers the bitmap that was selected before. The clip region stays as it is.
    Plt_Bitmap* SelectBitmap(Plt_Bitmap* inBitmap);
    Plt_Bitmap* GetBitmap() const { return mBitmap; }
    // A black bitmap that can be selected into a memory context made for this one.
    static Plt_Bitmap CreateCompatibleBitmap(int32_t inWidth, int32_t inHeight)
    {
        return Plt_Bitmap(inWidth, inHeight);
    }

    // Attributes; each setter answers the previous value.
    Plt_Colour SetTextColor(Plt_Colour inColour);
    Plt_Colour GetTextColor() const { return mTextColour; }
    Plt_Colour SetBkColor(Plt_Colour inColour);
    Plt_Colour GetBkColor() const { return mBkColour; }
    EPlt_BkMode SetBkMode(EPlt_BkMode inMode);
    EPlt_BkMode GetBkMode() const { return mBkMode; }
    uint32_t SetTextAlign(uint32_t inAlign);
    uint32_t GetTextAlign() const { return mTextAlign; }
    Plt_Pen SelectPen(const Plt_Pen& inPen);
    Plt_Brush SelectBrush(const Plt_Brush& inBrush);
    // A null font draws with the default font (Arial, 13 pixels). The font must outlive its use.
    const Plt_Font* SelectFont(const Plt_Font* inFont);
    const Plt_Font* GetFont() const { return mFont; }

    Plt_Point SetViewportOrg(int32_t inX, int32_t inY);
    Plt_Point OffsetViewportOrg(int32_t inDX, int32_t inDY);
    Plt_Point GetViewportOrg() const { return mViewportOrg; }

    // Clipping. A null region removes the clip region (the whole bitmap is drawn on).
    EPlt_RegionKind SelectClipRgn(const Plt_Region* inDeviceRegion);
    EPlt_RegionKind SelectClipRgn(const Plt_Region* inDeviceRegion, EPlt_RegionCombine inMode);
    EPlt_RegionKind IntersectClipRect(const Plt_Rect& inLogicalRect);
    EPlt_RegionKind ExcludeClipRect(const Plt_Rect& inLogicalRect);
    // 1 with a copy of the clip region (device coordinates), 0 when there is none.
    int GetClipRgn(Plt_Region& outDeviceRegion) const;
    // The bounds of what can be drawn, in logical coordinates.
    EPlt_RegionKind GetClipBox(Plt_Rect& outLogicalRect) const;
    bool RectVisible(const Plt_Rect& inLogicalRect) const;
    bool PtVisible(int32_t inX, int32_t inY) const;

    // Fills and frames.
    void FillRect(const Plt_Rect& inRect, const Plt_Brush& inBrush);
    // Like the MFC helper, it leaves the background colour set to the fill colour.
    void FillSolidRect(const Plt_Rect& inRect, Plt_Colour inColour);
    // A one-pixel border just inside the rectangle.
    void FrameRect(const Plt_Rect& inRect, const Plt_Brush& inBrush);
    // Fills with the selected brush (the pattern copy raster operation).
    void PatBlt(int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight);
    // Outline with the selected pen (1 pixel wide), inside filled with the selected brush.
    void Rectangle(const Plt_Rect& inRect);

    Plt_Colour SetPixel(int32_t inX, int32_t inY, Plt_Colour inColour);
    Plt_Colour GetPixel(int32_t inX, int32_t inY) const;

    // Lines with the selected pen, from the current position; the end point is not drawn.
    Plt_Point MoveTo(int32_t inX, int32_t inY);
    void LineTo(int32_t inX, int32_t inY);
    Plt_Point GetCurrentPosition() const { return mCurrentPos; }

    // Blits. Source coordinates are logical coordinates of the source context; its clip region
    // is not used. Parts of the source outside its bitmap leave the destination as it was.
    bool BitBlt(int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight, const Plt_DC& inSource,
                int32_t inSourceX, int32_t inSourceY);
    // Nearest neighbour; negative sizes (mirroring) are refused.
    bool StretchBlt(int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight,
                    const Plt_DC& inSource, int32_t inSourceX, int32_t inSourceY,
                    int32_t inSourceWidth, int32_t inSourceHeight);
    // Refused (false, nothing drawn) when a size is negative or the source rectangle leaves the
    // source bitmap, as the Windows function refuses it.
    bool AlphaBlend(int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight,
                    const Plt_DC& inSource, int32_t inSourceX, int32_t inSourceY,
                    int32_t inSourceWidth, int32_t inSourceHeight, Plt_BlendFunction inBlend);
    // Copies every source pixel whose colour is not the key colour.
    bool TransparentBlt(int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight,
                        const Plt_DC& inSource, int32_t inSourceX, int32_t inSourceY,
                        int32_t inSourceWidth, int32_t inSourceHeight, Plt_Colour inKeyColour);

    // Text in code page 1252 with the selected font (see Plt_DC_Text.cpp).
    Plt_Size GetTextExtent(std::string_view inText) const;
    void GetTextMetrics(Plt_TextMetrics& outMetrics) const;
    // The text placed at (x, y) by the text alignment; in opaque mode its cell is filled with
    // the background colour.
    void TextOut(int32_t inX, int32_t inY, std::string_view inText);
    // Answers the height of the text (with vertical centring or bottom alignment, the distance
    // from the rectangle's top to the text's bottom); with cPlt_DT_CalcRect the rectangle is set
    // to the text's extent and nothing is drawn. With cPlt_TA_UpdateCP in the text alignment the
    // text starts at the current position, which then moves right by the last line's width.
    int32_t DrawText(std::string_view inText, Plt_Rect& inOutRect, uint32_t inFormat);

    // One observer at a time (null: none); drawing costs one test of a pointer without it.
    static void SetDrawObserver(Plt_DrawObserver* inObserver) { sDrawObserver = inObserver; }
    static Plt_DrawObserver* GetDrawObserver() { return sDrawObserver; }

private:
    struct Blit;
    const Plt_Font& CurrentFont() const;
    Plt_Rect ToDevice(const Plt_Rect& inRect) const
    {
        return inRect.Offset(mViewportOrg.x, mViewportOrg.y);
    }
    // The device rectangles that can be drawn on: the clip region within the bitmap.
    const std::vector<Plt_Rect>& Visible() const;
    void InvalidateVisible() { mVisibleValid = false; }
    void FillDevice(const Plt_Rect& inDeviceRect, const Plt_Brush& inBrush);
    void PlotDevice(int32_t inX, int32_t inY, Plt_Pixel inPixel);
    void StampDevice(int32_t inX, int32_t inY);
    bool PrepareBlit(Blit& outBlit, int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight,
                     const Plt_DC& inSource, int32_t inSourceX, int32_t inSourceY,
                     int32_t inSourceWidth, int32_t inSourceHeight) const;
    // A span operation of Plt_PixelSpans over source and destination pixels with its parameter.
    using SpanFunction = void (*)(Plt_Pixel*, const Plt_Pixel*, int32_t, uint32_t);
    void RunBlit(const Blit& inBlit, SpanFunction inSpan, uint32_t inParameter);
    // Tells the observer of a blit; without a test every pixel drawn hides what was there.
    void TellPicture(const Blit& inBlit, bool (*inHides)(Plt_Pixel, Plt_Pixel),
                     Plt_Pixel inKey) const;
    void DrawTextLine(int32_t inX, int32_t inY, std::string_view inText, const int32_t* inPositions,
                      int32_t inUnderlined, const Plt_Rect* inDeviceClip);

    static inline Plt_DrawObserver* sDrawObserver = nullptr;

    Plt_Bitmap* mBitmap = nullptr;
    Plt_Colour mTextColour = 0;
    Plt_Colour mBkColour = 0xFFFFFF;
    EPlt_BkMode mBkMode = ePlt_BkMode_Opaque;
    uint32_t mTextAlign = cPlt_TA_Left | cPlt_TA_Top;
    Plt_Pen mPen;
    Plt_Brush mBrush;
    const Plt_Font* mFont = nullptr;
    Plt_Point mViewportOrg;
    Plt_Point mCurrentPos;
    std::optional<Plt_Region> mClip;
    mutable std::vector<Plt_Rect> mVisible;
    mutable bool mVisibleValid = false;
    mutable Plt_Rect mVisibleFor; // the bitmap bounds the cache was made for
};
