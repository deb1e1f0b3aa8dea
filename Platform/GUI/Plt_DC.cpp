#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_PixelSpans.h"

#include <climits>
#include <cstdlib>
#include <utility>

namespace
{
// One direction of a blit: the destination pixels [first, last) (device coordinates, within
// the bitmap) that have a source pixel, and where each takes it from: source + (d - first)
// without stretching, else map[d - first]. Each destination pixel takes the source pixel under
// its centre.
struct BlitAxis
{
    int32_t first = 0;
    int32_t last = 0;
    int32_t source = 0;
    bool stretched = false;
    std::vector<int32_t> map;

    int32_t SourceOf(int32_t inDest) const
    {
        return stretched ? map[static_cast<size_t>(inDest - first)] : source + (inDest - first);
    }
    // The source pixels read: [SourceOf(first), SourceOf(last - 1)] (the map never falls).
    int32_t SourceFirst() const { return SourceOf(first); }
    int32_t SourceEnd() const { return SourceOf(last - 1) + 1; }
};

// inCount destination pixels from inDest over inSourceCount source pixels from inSource; the
// source has inSourceLimit pixels and the destination bitmap inDestLimit.
void MapAxis(BlitAxis& outAxis, int32_t inDest, int32_t inCount, int32_t inSource,
             int32_t inSourceCount, int32_t inSourceLimit, int32_t inDestLimit)
{
    int64_t first = std::max<int64_t>(inDest, 0);
    int64_t last = std::min<int64_t>(static_cast<int64_t>(inDest) + inCount, inDestLimit);
    outAxis.stretched = inCount != inSourceCount;
    outAxis.map.clear();
    if (last <= first)
    {
        outAxis.first = outAxis.last = 0;
        return;
    }
    if (!outAxis.stretched)
    {
        // Source pixel inSource + (d - inDest) must lie in [0, inSourceLimit).
        first = std::max<int64_t>(first, static_cast<int64_t>(inDest) - inSource);
        last = std::min<int64_t>(last, static_cast<int64_t>(inDest) - inSource + inSourceLimit);
        outAxis.first = static_cast<int32_t>(first);
        outAxis.last = static_cast<int32_t>(std::max(first, last));
        outAxis.source = static_cast<int32_t>(inSource + (first - inDest));
        return;
    }
    // Source of destination pixel i: inSource + floor((2i + 1) * inSourceCount / (2 * inCount)),
    // stepped without a division per pixel.
    const int64_t divisor = 2 * static_cast<int64_t>(inCount);
    const int64_t step = 2 * static_cast<int64_t>(inSourceCount);
    const int64_t numerator = (2 * (first - inDest) + 1) * inSourceCount;
    int64_t whole = numerator / divisor;
    int64_t rest = numerator % divisor;
    int64_t skipped = 0; // leading destination pixels left of the source
    for (int64_t d = first; d < last; ++d)
    {
        const int64_t s = inSource + whole;
        if (s >= inSourceLimit)
        {
            last = d; // the map only rises: the rest lie right of the source too
            break;
        }
        if (s < 0)
        {
            ++skipped;
        }
        else
        {
            outAxis.map.push_back(static_cast<int32_t>(s));
        }
        whole += step / divisor;
        rest += step % divisor;
        if (rest >= divisor)
        {
            rest -= divisor;
            ++whole;
        }
    }
    outAxis.first = static_cast<int32_t>(first + skipped);
    outAxis.last = static_cast<int32_t>(std::max(first + skipped, last));
}
} // namespace

// One blit: the columns and rows of the destination that are drawn, and their sources.
struct Plt_DC::Blit
{
    const Plt_Bitmap* source = nullptr;
    BlitAxis columns;
    BlitAxis rows;

    Plt_Rect Dest() const { return {columns.first, rows.first, columns.last, rows.last}; }
};

namespace
{
// A fill or a blit as its observer sees it: the box it drew on, and the box of the pixels it
// hides within a rectangle (those of the clip region that it made opaque enough to hide what
// was there).
class DrawnPicture final : public Plt_DrawnPicture
{
public:
    using Hides = bool (*)(Plt_Pixel inSource, Plt_Pixel inKey);
    // A fill, or a blit that hides every pixel it touches (no test).
    DrawnPicture(const std::vector<Plt_Rect>& inVisible, const Plt_Rect& inDest)
        : mVisible(inVisible), mDest(inDest)
    {
    }
    DrawnPicture(const std::vector<Plt_Rect>& inVisible, const Plt_Rect& inDest,
                 const Plt_Bitmap& inSource, const BlitAxis& inColumns, const BlitAxis& inRows,
                 Hides inHides, Plt_Pixel inKey)
        : mVisible(inVisible), mDest(inDest), mSource(&inSource), mColumns(&inColumns),
          mRows(&inRows), mHides(inHides), mKey(inKey)
    {
    }
    Plt_Rect Drawn() const override { return Within(mDest); }
    Plt_Rect HiddenWithin(const Plt_Rect& inDeviceRect) const override
    {
        const Plt_Rect area = mDest.Intersect(inDeviceRect);
        if (mHides == nullptr || mColumns->stretched || mRows->stretched)
            return Within(area);
        Plt_Rect hidden;
        for (const Plt_Rect& visible : mVisible)
        {
            const Plt_Rect r = visible.Intersect(area);
            for (int32_t y = r.top; y < r.bottom; ++y)
            {
                const Plt_Pixel* row = mSource->Row(mRows->SourceOf(y));
                for (int32_t x = r.left; x < r.right; ++x)
                    if (mHides(row[mColumns->SourceOf(x)], mKey))
                        hidden = hidden.Union({x, y, x + 1, y + 1});
            }
        }
        return hidden;
    }

private:
    Plt_Rect Within(const Plt_Rect& inDeviceRect) const
    {
        Plt_Rect box;
        for (const Plt_Rect& visible : mVisible)
            box = box.Union(visible.Intersect(inDeviceRect));
        return box;
    }

    const std::vector<Plt_Rect>& mVisible;
    Plt_Rect mDest;
    const Plt_Bitmap* mSource = nullptr;
    const BlitAxis* mColumns = nullptr;
    const BlitAxis* mRows = nullptr;
    Hides mHides = nullptr;
    Plt_Pixel mKey = 0;
};

// A blended source pixel hides what it covers once it is at least half opaque.
bool HidesByAlpha(Plt_Pixel inSource, Plt_Pixel)
{
    return (inSource >> 24) >= 128;
}

bool HidesByKey(Plt_Pixel inSource, Plt_Pixel inKey)
{
    return (inSource & 0xFFFFFF) != inKey;
}
} // namespace

void Plt_DC::TellPicture(const Blit& inBlit, bool (*inHides)(Plt_Pixel, Plt_Pixel),
                         Plt_Pixel inKey) const
{
    if (inHides == nullptr)
    {
        sDrawObserver->OnPicture(*this, DrawnPicture(Visible(), inBlit.Dest()));
    }
    else
    {
        sDrawObserver->OnPicture(*this, DrawnPicture(Visible(), inBlit.Dest(), *inBlit.source,
                                                     inBlit.columns, inBlit.rows, inHides, inKey));
    }
}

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
    const Plt_PixelSpans& spans = Plt_PixelSpans::Current();
    const Plt_Pixel solid = Plt_ColourToPixel(inBrush.Colour());
    const Plt_Pixel fore = Plt_ColourToPixel(mTextColour);
    const Plt_Pixel back = Plt_ColourToPixel(mBkColour);
    for (const Plt_Rect& visible : Visible())
    {
        const Plt_Rect r = visible.Intersect(inDeviceRect);
        if (r.IsEmpty())
        {
            continue;
        }
        if (inBrush.Kind() == Plt_Brush::eKind_Solid)
        {
            // Whole rows lie end to end in the bitmap: one span.
            if (r.Width() == mBitmap->Width())
            {
                spans.fill(mBitmap->Row(r.top), r.Width() * r.Height(), solid);
                continue;
            }
            for (int32_t y = r.top; y < r.bottom; ++y)
            {
                spans.fill(mBitmap->Row(y) + r.left, r.Width(), solid);
            }
            continue;
        }
        for (int32_t y = r.top; y < r.bottom; ++y)
        {
            Plt_Pixel pattern[8];
            for (int32_t x = 0; x < 8; ++x)
            {
                pattern[x] = inBrush.PatternBit(x, y) ? back : fore;
            }
            Plt_Pixel* row = mBitmap->Row(y);
            for (int32_t x = r.left; x < r.right; ++x)
            {
                row[x] = pattern[x & 7];
            }
        }
    }
}

void Plt_DC::FillRect(const Plt_Rect& inRect, const Plt_Brush& inBrush)
{
    FillDevice(ToDevice(inRect), inBrush);
    if (sDrawObserver && mBitmap)
    {
        sDrawObserver->OnPicture(*this, DrawnPicture(Visible(), ToDevice(inRect)));
    }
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
    outBlit.source = inSource.mBitmap;
    MapAxis(outBlit.columns, inX + mViewportOrg.x, inWidth, inSourceX + inSource.mViewportOrg.x,
            inSourceWidth, inSource.mBitmap->Width(), mBitmap->Width());
    MapAxis(outBlit.rows, inY + mViewportOrg.y, inHeight, inSourceY + inSource.mViewportOrg.y,
            inSourceHeight, inSource.mBitmap->Height(), mBitmap->Height());
    return true;
}

void Plt_DC::RunBlit(const Blit& inBlit, SpanFunction inSpan, uint32_t inParameter)
{
    const Plt_Rect dest = inBlit.Dest();
    if (dest.IsEmpty())
    {
        return;
    }
    const BlitAxis& columns = inBlit.columns;
    const BlitAxis& rows = inBlit.rows;
    // Within one bitmap, a source that overlaps the destination is read from a snapshot, so
    // overlapping areas come out whole.
    std::optional<Plt_Bitmap> snapshot;
    const Plt_Bitmap* source = inBlit.source;
    const Plt_Rect read{columns.SourceFirst(), rows.SourceFirst(), columns.SourceEnd(),
                        rows.SourceEnd()};
    if (source == mBitmap && !read.Intersect(dest).IsEmpty())
    {
        snapshot = *source;
        source = &*snapshot;
    }
    std::vector<Plt_Pixel> gathered; // the source pixels of one stretched row
    for (const Plt_Rect& visible : Visible())
    {
        const Plt_Rect r = visible.Intersect(dest);
        if (r.IsEmpty())
        {
            continue;
        }
        const int32_t width = r.Width();
        const int32_t sourceX = columns.stretched ? 0 : columns.SourceOf(r.left);
        // Unstretched whole rows of two bitmaps of one width lie end to end in both: one span.
        if (!columns.stretched && !rows.stretched && width == mBitmap->Width() &&
            width == source->Width() && sourceX == 0 &&
            static_cast<int64_t>(width) * r.Height() <= INT32_MAX)
        {
            inSpan(mBitmap->Row(r.top), source->Row(rows.SourceOf(r.top)), width * r.Height(),
                   inParameter);
            continue;
        }
        int32_t gatheredRow = -1;
        for (int32_t y = r.top; y < r.bottom; ++y)
        {
            const int32_t sy = rows.SourceOf(y);
            const Plt_Pixel* src = source->Row(sy);
            if (columns.stretched)
            {
                // Rows repeated by stretching share one gathering.
                if (sy != gatheredRow)
                {
                    gathered.resize(static_cast<size_t>(width));
                    const int32_t* map = columns.map.data() + (r.left - columns.first);
                    for (int32_t x = 0; x < width; ++x)
                    {
                        gathered[static_cast<size_t>(x)] = src[map[x]];
                    }
                    gatheredRow = sy;
                }
                src = gathered.data();
            }
            else
            {
                src += sourceX;
            }
            inSpan(mBitmap->Row(y) + r.left, src, width, inParameter);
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
    if (sDrawObserver)
    {
        TellPicture(blit, nullptr, 0);
    }
    RunBlit(blit, Plt_PixelSpans::Current().copy, 0);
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
    if (sDrawObserver && inBlend.constantAlpha >= 128)
    {
        TellPicture(blit, inBlend.sourceAlpha ? HidesByAlpha : nullptr, 0);
    }
    const Plt_PixelSpans& spans = Plt_PixelSpans::Current();
    RunBlit(blit, inBlend.sourceAlpha ? spans.blendOver : spans.blendConstant,
            inBlend.constantAlpha);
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
    const Plt_Pixel key = Plt_ColourToPixel(inKeyColour & 0xFFFFFF);
    if (sDrawObserver)
    {
        TellPicture(blit, HidesByKey, key);
    }
    RunBlit(blit, Plt_PixelSpans::Current().keyed, key);
    return true;
}
