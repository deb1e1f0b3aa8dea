#include "Platform/GUI/Plt_DC.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace
{
// Every channel times inAlpha / 255, rounded to nearest: two channels at a time, each in 16 bits
// (t = x * a + 128 stays below 65536, and (t + t / 256) / 256 is the rounded quotient).
inline Plt_Pixel ScalePixel(Plt_Pixel inPixel, uint32_t inAlpha)
{
    uint32_t rb = (inPixel & 0x00FF00FF) * inAlpha + 0x00800080;
    rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    uint32_t ag = ((inPixel >> 8) & 0x00FF00FF) * inAlpha + 0x00800080;
    ag = (ag + ((ag >> 8) & 0x00FF00FF)) & 0xFF00FF00;
    return rb | ag;
}

// Adds two pixels channel by channel, saturating (a premultiplied source may claim more colour
// than its alpha allows).
inline Plt_Pixel AddPixels(Plt_Pixel inA, Plt_Pixel inB)
{
    uint32_t rb = (inA & 0x00FF00FF) + (inB & 0x00FF00FF);
    uint32_t ag = ((inA >> 8) & 0x00FF00FF) + ((inB >> 8) & 0x00FF00FF);
    uint32_t carry = rb & 0x01000100;
    rb = (rb | (carry - (carry >> 8))) & 0x00FF00FF;
    carry = ag & 0x01000100;
    ag = (ag | (carry - (carry >> 8))) & 0x00FF00FF;
    return rb | (ag << 8);
}

// The pixel operations of the blits: one pixel, or a run of pixels without stretching.
struct CopyOp
{
    Plt_Pixel operator()(Plt_Pixel inSrc, Plt_Pixel) const { return inSrc; }
    void Run(Plt_Pixel* outDst, const Plt_Pixel* inSrc, int32_t inCount) const
    {
        std::memcpy(outDst, inSrc, static_cast<size_t>(inCount) * sizeof(Plt_Pixel));
    }
};

template <typename Op> struct PixelRun
{
    void Run(Plt_Pixel* outDst, const Plt_Pixel* inSrc, int32_t inCount) const
    {
        const Op& op = static_cast<const Op&>(*this);
        for (int32_t i = 0; i < inCount; ++i)
        {
            outDst[i] = op(inSrc[i], outDst[i]);
        }
    }
};

// Source over with premultiplied per-pixel alpha, the source first faded by the constant alpha:
// dst = src + (1 - src alpha) * dst.
struct BlendPerPixelOp : PixelRun<BlendPerPixelOp>
{
    uint32_t constant;
    Plt_Pixel operator()(Plt_Pixel inSrc, Plt_Pixel inDst) const
    {
        const Plt_Pixel src = constant == 255 ? inSrc : ScalePixel(inSrc, constant);
        const uint32_t alpha = src >> 24;
        if (alpha == 255 || inDst == 0)
        {
            return src;
        }
        return src == 0 ? inDst : AddPixels(src, ScalePixel(inDst, 255 - alpha));
    }
};

// Constant alpha alone: dst = src * alpha + dst * (1 - alpha).
struct BlendConstantOp : PixelRun<BlendConstantOp>
{
    uint32_t constant;
    Plt_Pixel operator()(Plt_Pixel inSrc, Plt_Pixel inDst) const
    {
        return AddPixels(ScalePixel(inSrc, constant), ScalePixel(inDst, 255 - constant));
    }
};

struct KeyOp : PixelRun<KeyOp>
{
    Plt_Pixel key;
    Plt_Pixel operator()(Plt_Pixel inSrc, Plt_Pixel inDst) const
    {
        return (inSrc & 0xFFFFFF) == key ? inDst : inSrc;
    }
};
} // namespace

// One blit: the destination in device coordinates and, for each of its columns and rows, the
// source column or row (-1 where it lies outside the source bitmap).
struct Plt_DC::Blit
{
    Plt_Rect dest;
    const Plt_Bitmap* source = nullptr;
    std::vector<int32_t> columns;
    std::vector<int32_t> rows;
    bool unscaled = false; // the columns are consecutive source columns, all inside the source
};

Plt_Bitmap* Plt_DC::SelectBitmap(Plt_Bitmap* inBitmap)
{
    Plt_Bitmap* previous = mBitmap;
    mBitmap = inBitmap;
    InvalidateVisible();
    return previous;
}

Plt_Colour Plt_DC::SetTextColor(Plt_Colour inColour)
{
    return std::exchange(mTextColour, inColour);
}

Plt_Colour Plt_DC::SetBkColor(Plt_Colour inColour)
{
    return std::exchange(mBkColour, inColour);
}

EPlt_BkMode Plt_DC::SetBkMode(EPlt_BkMode inMode)
{
    return std::exchange(mBkMode, inMode);
}

uint32_t Plt_DC::SetTextAlign(uint32_t inAlign)
{
    return std::exchange(mTextAlign, inAlign);
}

Plt_Pen Plt_DC::SelectPen(const Plt_Pen& inPen)
{
    return std::exchange(mPen, inPen);
}

Plt_Brush Plt_DC::SelectBrush(const Plt_Brush& inBrush)
{
    return std::exchange(mBrush, inBrush);
}

const Plt_Font* Plt_DC::SelectFont(const Plt_Font* inFont)
{
    return std::exchange(mFont, inFont);
}

Plt_Point Plt_DC::SetViewportOrg(int32_t inX, int32_t inY)
{
    return std::exchange(mViewportOrg, Plt_Point{inX, inY});
}

Plt_Point Plt_DC::OffsetViewportOrg(int32_t inDX, int32_t inDY)
{
    return SetViewportOrg(mViewportOrg.x + inDX, mViewportOrg.y + inDY);
}

const std::vector<Plt_Rect>& Plt_DC::Visible() const
{
    const Plt_Rect bounds = mBitmap ? mBitmap->Bounds() : Plt_Rect{};
    if (mVisibleValid && bounds == mVisibleFor)
    {
        return mVisible;
    }
    mVisible.clear();
    if (!mClip)
    {
        if (!bounds.IsEmpty())
        {
            mVisible.push_back(bounds);
        }
    }
    else
    {
        for (const Plt_Rect& r : mClip->Rects())
        {
            const Plt_Rect inside = r.Intersect(bounds);
            if (!inside.IsEmpty())
            {
                mVisible.push_back(inside);
            }
        }
    }
    mVisibleFor = bounds;
    mVisibleValid = true;
    return mVisible;
}

EPlt_RegionKind Plt_DC::SelectClipRgn(const Plt_Region* inDeviceRegion)
{
    InvalidateVisible();
    if (!inDeviceRegion)
    {
        mClip.reset();
        return ePlt_RegionKind_Simple;
    }
    mClip = *inDeviceRegion;
    return mClip->Kind();
}

EPlt_RegionKind Plt_DC::SelectClipRgn(const Plt_Region* inDeviceRegion, EPlt_RegionCombine inMode)
{
    if (inMode == ePlt_RegionCombine_Copy)
    {
        return SelectClipRgn(inDeviceRegion);
    }
    if (!inDeviceRegion)
    {
        return ePlt_RegionKind_Error;
    }
    InvalidateVisible();
    Plt_Region current = mClip ? *mClip : Plt_Region(mBitmap ? mBitmap->Bounds() : Plt_Rect{});
    mClip.emplace();
    return mClip->Combine(current, *inDeviceRegion, inMode);
}

EPlt_RegionKind Plt_DC::IntersectClipRect(const Plt_Rect& inLogicalRect)
{
    const Plt_Region region(ToDevice(inLogicalRect));
    return SelectClipRgn(&region, ePlt_RegionCombine_And);
}

EPlt_RegionKind Plt_DC::ExcludeClipRect(const Plt_Rect& inLogicalRect)
{
    const Plt_Region region(ToDevice(inLogicalRect));
    return SelectClipRgn(&region, ePlt_RegionCombine_Diff);
}

int Plt_DC::GetClipRgn(Plt_Region& outDeviceRegion) const
{
    if (!mClip)
    {
        return 0;
    }
    outDeviceRegion = *mClip;
    return 1;
}

EPlt_RegionKind Plt_DC::GetClipBox(Plt_Rect& outLogicalRect) const
{
    Plt_Region visible;
    for (const Plt_Rect& r : Visible())
    {
        Plt_Region piece(r);
        visible.Combine(visible, piece, ePlt_RegionCombine_Or);
    }
    outLogicalRect = visible.Box().Offset(-mViewportOrg.x, -mViewportOrg.y);
    if (visible.IsEmpty())
    {
        outLogicalRect = {};
    }
    return visible.Kind();
}

bool Plt_DC::RectVisible(const Plt_Rect& inLogicalRect) const
{
    const Plt_Rect device = ToDevice(inLogicalRect);
    for (const Plt_Rect& r : Visible())
    {
        if (!r.Intersect(device).IsEmpty())
        {
            return true;
        }
    }
    return false;
}

bool Plt_DC::PtVisible(int32_t inX, int32_t inY) const
{
    return RectVisible({inX, inY, inX + 1, inY + 1});
}

void Plt_DC::FillDevice(const Plt_Rect& inDeviceRect, const Plt_Brush& inBrush)
{
    if (inBrush.Kind() == Plt_Brush::eKind_Hollow)
    {
        return;
    }
    const Plt_Pixel solid = Plt_ColourToPixel(inBrush.Colour());
    const Plt_Pixel fore = Plt_ColourToPixel(mTextColour);
    const Plt_Pixel back = Plt_ColourToPixel(mBkColour);
    for (const Plt_Rect& visible : Visible())
    {
        const Plt_Rect r = visible.Intersect(inDeviceRect);
        for (int32_t y = r.top; y < r.bottom; ++y)
        {
            Plt_Pixel* row = mBitmap->Row(y);
            if (inBrush.Kind() == Plt_Brush::eKind_Solid)
            {
                std::fill(row + r.left, row + r.right, solid);
                continue;
            }
            for (int32_t x = r.left; x < r.right; ++x)
            {
                row[x] = inBrush.PatternBit(x, y) ? back : fore;
            }
        }
    }
}

void Plt_DC::FillRect(const Plt_Rect& inRect, const Plt_Brush& inBrush)
{
    FillDevice(ToDevice(inRect), inBrush);
}

void Plt_DC::FillSolidRect(const Plt_Rect& inRect, Plt_Colour inColour)
{
    SetBkColor(inColour);
    FillRect(inRect, Plt_Brush::Solid(inColour));
}

void Plt_DC::FrameRect(const Plt_Rect& inRect, const Plt_Brush& inBrush)
{
    if (inRect.IsEmpty())
    {
        return;
    }
    const Plt_Rect r = ToDevice(inRect);
    FillDevice({r.left, r.top, r.right, r.top + 1}, inBrush);
    FillDevice({r.left, r.bottom - 1, r.right, r.bottom}, inBrush);
    FillDevice({r.left, r.top + 1, r.left + 1, r.bottom - 1}, inBrush);
    FillDevice({r.right - 1, r.top + 1, r.right, r.bottom - 1}, inBrush);
}

void Plt_DC::PatBlt(int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight)
{
    Plt_Rect r{inX, inY, inX + inWidth, inY + inHeight};
    if (r.left > r.right)
    {
        std::swap(r.left, r.right);
    }
    if (r.top > r.bottom)
    {
        std::swap(r.top, r.bottom);
    }
    FillRect(r, mBrush);
}

void Plt_DC::Rectangle(const Plt_Rect& inRect)
{
    if (mPen.null)
    {
        // Without an outline the filled area is one pixel smaller each way, as on Windows.
        FillRect({inRect.left, inRect.top, inRect.right - 1, inRect.bottom - 1}, mBrush);
        return;
    }
    FrameRect(inRect, Plt_Brush::Solid(mPen.colour));
    FillRect({inRect.left + 1, inRect.top + 1, inRect.right - 1, inRect.bottom - 1}, mBrush);
}

void Plt_DC::PlotDevice(int32_t inX, int32_t inY, Plt_Pixel inPixel)
{
    for (const Plt_Rect& r : Visible())
    {
        if (r.Contains(inX, inY))
        {
            mBitmap->SetPixel(inX, inY, inPixel);
            return;
        }
    }
}

Plt_Colour Plt_DC::SetPixel(int32_t inX, int32_t inY, Plt_Colour inColour)
{
    if (!PtVisible(inX, inY))
    {
        return cPlt_InvalidColour;
    }
    PlotDevice(inX + mViewportOrg.x, inY + mViewportOrg.y, Plt_ColourToPixel(inColour));
    return inColour;
}

Plt_Colour Plt_DC::GetPixel(int32_t inX, int32_t inY) const
{
    if (!PtVisible(inX, inY))
    {
        return cPlt_InvalidColour;
    }
    return Plt_PixelToColour(mBitmap->GetPixel(inX + mViewportOrg.x, inY + mViewportOrg.y));
}

Plt_Point Plt_DC::MoveTo(int32_t inX, int32_t inY)
{
    return std::exchange(mCurrentPos, Plt_Point{inX, inY});
}

void Plt_DC::StampDevice(int32_t inX, int32_t inY)
{
    const Plt_Pixel pixel = Plt_ColourToPixel(mPen.colour);
    const int32_t first = -(mPen.width / 2);
    for (int32_t dy = first; dy < first + mPen.width; ++dy)
    {
        for (int32_t dx = first; dx < first + mPen.width; ++dx)
        {
            PlotDevice(inX + dx, inY + dy, pixel);
        }
    }
}

// Bresenham's line: one pixel per step along the major axis, the minor coordinate rounded to
// the nearest pixel (halves away from the start).
void Plt_DC::LineTo(int32_t inX, int32_t inY)
{
    const Plt_Point from = mCurrentPos;
    mCurrentPos = {inX, inY};
    if (mPen.null || !mBitmap)
    {
        return;
    }
    const int32_t x0 = from.x + mViewportOrg.x;
    const int32_t y0 = from.y + mViewportOrg.y;
    const int64_t dx = std::abs(static_cast<int64_t>(inX) - from.x);
    const int64_t dy = std::abs(static_cast<int64_t>(inY) - from.y);
    const int32_t sx = inX < from.x ? -1 : 1;
    const int32_t sy = inY < from.y ? -1 : 1;
    const int64_t major = std::max(dx, dy);
    const bool wide = mPen.width > 1;
    const Plt_Pixel pixel = Plt_ColourToPixel(mPen.colour);
    // A wide pen covers its end point; the cosmetic pen stops one pixel short of it.
    const int64_t count = wide ? major + 1 : major;
    for (int64_t i = 0; i < count; ++i)
    {
        const int64_t minor = major == 0 ? 0 : (2 * i * std::min(dx, dy) + major) / (2 * major);
        const auto x = static_cast<int32_t>(x0 + sx * (dx >= dy ? i : minor));
        const auto y = static_cast<int32_t>(y0 + sy * (dx >= dy ? minor : i));
        if (wide)
        {
            StampDevice(x, y);
        }
        else
        {
            PlotDevice(x, y, pixel);
        }
    }
}

bool Plt_DC::PrepareBlit(Blit& outBlit, int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight,
                         const Plt_DC& inSource, int32_t inSourceX, int32_t inSourceY,
                         int32_t inSourceWidth, int32_t inSourceHeight) const
{
    if (!mBitmap || !inSource.mBitmap || inWidth < 0 || inHeight < 0 || inSourceWidth < 0 ||
        inSourceHeight < 0)
    {
        return false;
    }
    outBlit.dest = ToDevice({inX, inY, inX + inWidth, inY + inHeight});
    outBlit.source = inSource.mBitmap;
    const int32_t sx = inSourceX + inSource.mViewportOrg.x;
    const int32_t sy = inSourceY + inSource.mViewportOrg.y;
    // Each destination pixel takes the source pixel under its centre.
    auto map = [](std::vector<int32_t>& outMap, int32_t inCount, int32_t inStart,
                  int32_t inSourceCount, int32_t inLimit)
    {
        outMap.resize(static_cast<size_t>(inCount));
        for (int32_t i = 0; i < inCount; ++i)
        {
            const auto s = static_cast<int32_t>(
                inStart + (static_cast<int64_t>(2 * i + 1) * inSourceCount) / (2 * inCount));
            outMap[static_cast<size_t>(i)] = s >= 0 && s < inLimit ? s : -1;
        }
    };
    map(outBlit.columns, inWidth, sx, inSourceWidth, inSource.mBitmap->Width());
    map(outBlit.rows, inHeight, sy, inSourceHeight, inSource.mBitmap->Height());
    if (inWidth == inSourceWidth)
    {
        // Without stretching, the columns outside the source lie at the ends: drop them, and
        // the rest is one run per row.
        std::vector<int32_t>& columns = outBlit.columns;
        const auto first =
            std::find_if(columns.begin(), columns.end(), [](int32_t c) { return c >= 0; });
        const auto last = std::find_if(first, columns.end(), [](int32_t c) { return c < 0; });
        outBlit.dest.left += static_cast<int32_t>(first - columns.begin());
        outBlit.dest.right = outBlit.dest.left + static_cast<int32_t>(last - first);
        columns.erase(last, columns.end());
        columns.erase(columns.begin(), first);
        outBlit.unscaled = true;
    }
    return true;
}

template <typename PixelOp> void Plt_DC::RunBlit(const Blit& inBlit, PixelOp inOp)
{
    // Copying within one bitmap reads from a snapshot, so overlapping areas come out whole.
    std::optional<Plt_Bitmap> snapshot;
    const Plt_Bitmap* source = inBlit.source;
    if (source == mBitmap)
    {
        snapshot = *source;
        source = &*snapshot;
    }
    for (const Plt_Rect& visible : Visible())
    {
        const Plt_Rect r = visible.Intersect(inBlit.dest);
        for (int32_t y = r.top; y < r.bottom; ++y)
        {
            const int32_t sy = inBlit.rows[static_cast<size_t>(y - inBlit.dest.top)];
            if (sy < 0)
            {
                continue;
            }
            const Plt_Pixel* src = source->Row(sy);
            Plt_Pixel* dst = mBitmap->Row(y);
            const int32_t* columns = inBlit.columns.data() - inBlit.dest.left;
            if (inBlit.unscaled)
            {
                inOp.Run(dst + r.left, src + columns[r.left], r.Width());
                continue;
            }
            for (int32_t x = r.left; x < r.right; ++x)
            {
                if (columns[x] >= 0)
                {
                    dst[x] = inOp(src[columns[x]], dst[x]);
                }
            }
        }
    }
}

bool Plt_DC::BitBlt(int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight,
                    const Plt_DC& inSource, int32_t inSourceX, int32_t inSourceY)
{
    return StretchBlt(inX, inY, inWidth, inHeight, inSource, inSourceX, inSourceY, inWidth,
                      inHeight);
}

bool Plt_DC::StretchBlt(int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight,
                        const Plt_DC& inSource, int32_t inSourceX, int32_t inSourceY,
                        int32_t inSourceWidth, int32_t inSourceHeight)
{
    Blit blit;
    if (!PrepareBlit(blit, inX, inY, inWidth, inHeight, inSource, inSourceX, inSourceY,
                     inSourceWidth, inSourceHeight))
    {
        return false;
    }
    RunBlit(blit, CopyOp{});
    return true;
}

bool Plt_DC::AlphaBlend(int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight,
                        const Plt_DC& inSource, int32_t inSourceX, int32_t inSourceY,
                        int32_t inSourceWidth, int32_t inSourceHeight, Plt_BlendFunction inBlend)
{
    if (!inSource.mBitmap)
    {
        return false;
    }
    const Plt_Rect sourceRect =
        Plt_Rect{inSourceX, inSourceY, inSourceX + inSourceWidth, inSourceY + inSourceHeight}
            .Offset(inSource.mViewportOrg.x, inSource.mViewportOrg.y);
    const Plt_Rect bounds = inSource.mBitmap->Bounds();
    if (sourceRect.left < 0 || sourceRect.top < 0 || sourceRect.right > bounds.right ||
        sourceRect.bottom > bounds.bottom)
    {
        return false;
    }
    Blit blit;
    if (!PrepareBlit(blit, inX, inY, inWidth, inHeight, inSource, inSourceX, inSourceY,
                     inSourceWidth, inSourceHeight))
    {
        return false;
    }
    if (inBlend.sourceAlpha)
    {
        RunBlit(blit, BlendPerPixelOp{{}, inBlend.constantAlpha});
    }
    else
    {
        RunBlit(blit, BlendConstantOp{{}, inBlend.constantAlpha});
    }
    return true;
}

bool Plt_DC::TransparentBlt(int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight,
                            const Plt_DC& inSource, int32_t inSourceX, int32_t inSourceY,
                            int32_t inSourceWidth, int32_t inSourceHeight, Plt_Colour inKeyColour)
{
    Blit blit;
    if (!PrepareBlit(blit, inX, inY, inWidth, inHeight, inSource, inSourceX, inSourceY,
                     inSourceWidth, inSourceHeight))
    {
        return false;
    }
    RunBlit(blit, KeyOp{{}, Plt_ColourToPixel(inKeyColour & 0xFFFFFF)});
    return true;
}
