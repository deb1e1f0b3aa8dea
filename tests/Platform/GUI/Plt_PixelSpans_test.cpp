// The vectorised span loops and the blits built on them, against the plain per-pixel formulas on
// random pixels: odd counts, rows starting at every alignment, runs of opaque and transparent
// pixels, premultiplied and impossible (colour above alpha) pixels.
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Font.h"
#include "Platform/GUI/Plt_PixelSpans.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
// x * a / 255 rounded to nearest, channel by channel.
uint32_t Mul(uint32_t inX, uint32_t inA)
{
    return (2 * inX * inA + 255) / 510;
}

uint32_t Channel(Plt_Pixel inPixel, int inIndex)
{
    return (inPixel >> (8 * inIndex)) & 0xFF;
}

template <typename ChannelFormula> Plt_Pixel PerChannel(ChannelFormula inFormula)
{
    Plt_Pixel result = 0;
    for (int c = 0; c < 4; ++c)
    {
        result |= std::min<uint32_t>(255, inFormula(c)) << (8 * c);
    }
    return result;
}

Plt_Pixel Over(Plt_Pixel inSrc, Plt_Pixel inDst, uint32_t inConstant)
{
    const Plt_Pixel src = PerChannel([&](int c) { return Mul(Channel(inSrc, c), inConstant); });
    return PerChannel([&](int c)
                      { return Channel(src, c) + Mul(Channel(inDst, c), 255 - (src >> 24)); });
}

Plt_Pixel Constant(Plt_Pixel inSrc, Plt_Pixel inDst, uint32_t inConstant)
{
    return PerChannel(
        [&](int c)
        { return Mul(Channel(inSrc, c), inConstant) + Mul(Channel(inDst, c), 255 - inConstant); });
}

Plt_Pixel Keyed(Plt_Pixel inSrc, Plt_Pixel inDst, Plt_Pixel inKey)
{
    return (inSrc & 0xFFFFFF) == inKey ? inDst : inSrc;
}

Plt_Pixel Covered(Plt_Pixel inDst, uint32_t inCoverage, Plt_Pixel inColour)
{
    if (inCoverage == 0)
    {
        return inDst;
    }
    return PerChannel(
        [&](int c)
        {
            return c == 3 ? 0
                          : Mul(Channel(inColour, c), inCoverage) +
                                Mul(Channel(inDst, c), 255 - inCoverage);
        });
}

// Random pictures in the kinds of run that take different paths through the loops.
struct Pixels
{
    std::mt19937 random{20240611};

    uint32_t Below(uint32_t inLimit) { return random() % inLimit; }
    Plt_Pixel Premultiplied()
    {
        const uint32_t alpha = Below(256);
        return PerChannel([&](int c) { return c == 3 ? alpha : Below(alpha + 1); });
    }
    // A row in one of five kinds: any bits, premultiplied, opaque, transparent, or runs of each.
    std::vector<Plt_Pixel> Row(size_t inCount)
    {
        std::vector<Plt_Pixel> row(inCount);
        const uint32_t kind = Below(5);
        for (size_t i = 0; i < inCount; ++i)
        {
            const uint32_t pick = kind == 4 ? Below(4) : kind;
            row[i] = pick == 0   ? static_cast<Plt_Pixel>(random())
                     : pick == 1 ? Premultiplied()
                     : pick == 2 ? (0xFF000000 | static_cast<Plt_Pixel>(random()))
                                 : 0;
            if (kind == 4 && i > 0 && Below(8) != 0)
            {
                row[i] = row[i - 1]; // runs
            }
        }
        return row;
    }
    std::vector<uint8_t> Coverage(size_t inCount)
    {
        std::vector<uint8_t> coverage(inCount);
        for (uint8_t& k : coverage)
        {
            const uint32_t pick = Below(4);
            k = static_cast<uint8_t>(pick == 0 ? 0 : pick == 1 ? 255 : Below(256));
        }
        return coverage;
    }
    uint32_t Alpha()
    {
        const uint32_t pick = Below(4);
        return pick == 0 ? 255 : pick == 1 ? 0 : Below(256);
    }
};

enum EOperation
{
    eOperation_Fill,
    eOperation_Copy,
    eOperation_BlendOver,
    eOperation_BlendConstant,
    eOperation_Keyed,
    eOperation_Cover,
};
const char* const cOperationNames[] = {"fill",          "copy",  "blendOver",
                                       "blendConstant", "keyed", "cover"};

// One random case of every operation: a source row, the destination row placed at a random
// alignment between guard pixels, glyph coverage, a constant alpha and a key (also the colour).
struct SpanCase
{
    static constexpr size_t cGuard = 16;
    std::vector<Plt_Pixel> src;
    std::vector<Plt_Pixel> before; // the destination with its guards
    std::vector<uint8_t> coverage;
    size_t start = 0; // of the span in before
    uint32_t alpha = 0;
    Plt_Pixel key = 0;

    SpanCase(Pixels& inPixels, size_t inCount)
        : src(inPixels.Row(inCount)), before(inPixels.Row(inCount + 2 * cGuard)),
          coverage(inPixels.Coverage(inCount)), start(cGuard - inPixels.Below(cGuard)),
          alpha(inPixels.Alpha())
    {
        // A key that some source pixels have.
        key = inCount > 0 ? src[inPixels.Below(static_cast<uint32_t>(inCount))] & 0xFFFFFF : 0;
    }
    void Run(const Plt_PixelSpans& inSpans, EOperation inOperation, Plt_Pixel* outDst) const
    {
        const auto count = static_cast<int32_t>(src.size());
        switch (inOperation)
        {
        case eOperation_Fill:
            inSpans.fill(outDst, count, key);
            break;
        case eOperation_Copy:
            inSpans.copy(outDst, src.data(), count, 0);
            break;
        case eOperation_BlendOver:
            inSpans.blendOver(outDst, src.data(), count, alpha);
            break;
        case eOperation_BlendConstant:
            inSpans.blendConstant(outDst, src.data(), count, alpha);
            break;
        case eOperation_Keyed:
            inSpans.keyed(outDst, src.data(), count, key);
            break;
        case eOperation_Cover:
            inSpans.cover(outDst, coverage.data(), count, key);
            break;
        }
    }
    Plt_Pixel Expected(EOperation inOperation, size_t inIndex) const
    {
        if (inIndex < start || inIndex >= start + src.size())
        {
            return before[inIndex];
        }
        const Plt_Pixel s = src[inIndex - start];
        const Plt_Pixel d = before[inIndex];
        switch (inOperation)
        {
        case eOperation_Fill:
            return key;
        case eOperation_Copy:
            return s;
        case eOperation_BlendOver:
            return Over(s, d, alpha);
        case eOperation_BlendConstant:
            return Constant(s, d, alpha);
        case eOperation_Keyed:
            return Keyed(s, d, key);
        case eOperation_Cover:
            return Covered(d, coverage[inIndex - start], key);
        }
        return 0;
    }
};

TEST(Plt_PixelSpans, EveryVariantMatchesThePerPixelFormulas)
{
    ASSERT_FALSE(Plt_PixelSpans::Available().empty());
    EXPECT_EQ(&Plt_PixelSpans::Best(), Plt_PixelSpans::Available().back());
    for (const Plt_PixelSpans* spans : Plt_PixelSpans::Available())
    {
        Pixels pixels;
        for (int trial = 0; trial < 3000; ++trial)
        {
            // Mostly glyph and widget widths, now and then long rows.
            const SpanCase c(pixels, pixels.Below(trial % 10 == 0 ? 300 : 40));
            for (int op = eOperation_Fill; op <= eOperation_Cover; ++op)
            {
                const auto operation = static_cast<EOperation>(op);
                std::vector<Plt_Pixel> dst = c.before;
                c.Run(*spans, operation, dst.data() + c.start);
                for (size_t i = 0; i < dst.size(); ++i)
                {
                    ASSERT_EQ(dst[i], c.Expected(operation, i))
                        << spans->name << " " << cOperationNames[op] << ": pixel "
                        << static_cast<int64_t>(i - c.start) << " of " << c.src.size() << ", alpha "
                        << c.alpha << ", trial " << trial;
                }
            }
        }
    }
}

// Long fills (a whole frame, a band of full rows) take another path than a row does; they fill
// every pixel of the run and none beside it, at every alignment.
TEST(Plt_PixelSpans, EveryVariantFillsLongRunsWhole)
{
    constexpr int32_t cGuard = 16;
    constexpr Plt_Pixel cOld = 0x12345678;
    constexpr Plt_Pixel cColour = 0xFF1E2832;
    for (const Plt_PixelSpans* spans : Plt_PixelSpans::Available())
    {
        for (const int32_t count : {16383, 16384, 16385, 50001})
        {
            for (const int32_t start : {cGuard, cGuard - 1, cGuard - 3})
            {
                std::vector<Plt_Pixel> dst(static_cast<size_t>(count + 2 * cGuard), cOld);
                spans->fill(dst.data() + start, count, cColour);
                const auto first = dst.begin() + start;
                EXPECT_TRUE(std::all_of(dst.begin(), first, [](Plt_Pixel p) { return p == cOld; }))
                    << spans->name << ", " << count << " pixels";
                EXPECT_TRUE(
                    std::all_of(first, first + count, [](Plt_Pixel p) { return p == cColour; }))
                    << spans->name << ", " << count << " pixels";
                EXPECT_TRUE(
                    std::all_of(first + count, dst.end(), [](Plt_Pixel p) { return p == cOld; }))
                    << spans->name << ", " << count << " pixels";
            }
        }
    }
}

// One readable and writable page between two pages that fault on any access.
class GuardedPage
{
public:
    GuardedPage()
    {
        void* area = mmap(nullptr, 3 * cSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (area != MAP_FAILED)
        {
            mArea = static_cast<uint8_t*>(area);
            if (mprotect(mArea + cSize, cSize, PROT_READ | PROT_WRITE) != 0)
            {
                munmap(mArea, 3 * cSize);
                mArea = nullptr;
            }
        }
    }
    GuardedPage(const GuardedPage&) = delete;
    GuardedPage& operator=(const GuardedPage&) = delete;
    ~GuardedPage()
    {
        if (mArea)
        {
            munmap(mArea, 3 * cSize);
        }
    }
    bool Valid() const { return mArea != nullptr; }
    // inBytes bytes at the start of the page, or at its end.
    uint8_t* Run(size_t inBytes, bool inAtEnd) const
    {
        return mArea + cSize + (inAtEnd ? cSize - inBytes : 0);
    }

    static inline const size_t cSize = static_cast<size_t>(sysconf(_SC_PAGESIZE));

private:
    uint8_t* mArea = nullptr;
};

// Runs that end where the memory ends (the last pixels of a bitmap, the last row of a glyph)
// are read and written only within themselves: a stray access faults.
TEST(Plt_PixelSpans, EveryVariantStaysInsideItsRuns)
{
    const GuardedPage dstPage, srcPage, coveragePage;
    ASSERT_TRUE(dstPage.Valid() && srcPage.Valid() && coveragePage.Valid());
    Pixels pixels;
    for (const Plt_PixelSpans* spans : Plt_PixelSpans::Available())
    {
        for (int32_t count = 1; count <= 40; ++count)
        {
            for (const bool atEnd : {true, false})
            {
                const SpanCase c(pixels, static_cast<size_t>(count));
                const size_t bytes = c.src.size() * sizeof(Plt_Pixel);
                auto* dst = reinterpret_cast<Plt_Pixel*>(dstPage.Run(bytes, atEnd));
                auto* src = reinterpret_cast<Plt_Pixel*>(srcPage.Run(bytes, atEnd));
                uint8_t* coverage = coveragePage.Run(c.coverage.size(), atEnd);
                std::memcpy(src, c.src.data(), bytes);
                std::memcpy(coverage, c.coverage.data(), c.coverage.size());
                std::memcpy(dst, c.before.data() + c.start, bytes);
                spans->fill(dst, count, c.key);
                spans->copy(dst, src, count, 0);
                spans->blendOver(dst, src, count, 128);
                spans->blendConstant(dst, src, count, 77);
                spans->keyed(dst, src, count, c.key);
                spans->cover(dst, coverage, count, c.key);
            }
        }
    }
}
} // namespace

namespace
{
enum EBlit
{
    eBlit_Stretch,
    eBlit_AlphaBlendPerPixel,
    eBlit_AlphaBlendConstant,
    eBlit_Transparent,
};

// A random bitmap of 6 to 45 (or inWidth) x 2 to 11 pixels, rows of every kind.
Plt_Bitmap RandomBitmap(Pixels& inPixels, int32_t inWidth = 0)
{
    Plt_Bitmap bitmap(inWidth > 0 ? inWidth : 6 + static_cast<int32_t>(inPixels.Below(40)),
                      2 + static_cast<int32_t>(inPixels.Below(10)));
    for (int32_t y = 0; y < bitmap.Height(); ++y)
    {
        const std::vector<Plt_Pixel> row = inPixels.Row(static_cast<size_t>(bitmap.Width()));
        std::copy(row.begin(), row.end(), bitmap.Row(y));
    }
    return bitmap;
}

// The blits through the device context, stretched or not, clipped, offset, within one bitmap
// and partly outside their source, against every destination pixel worked out on its own: the
// source pixel under its centre, then the formula.
TEST(Plt_DC, BlitsMatchThePerPixelFormulas)
{
    Pixels pixels;
    for (int trial = 0; trial < 3000; ++trial)
    {
        Plt_Bitmap target = RandomBitmap(pixels);
        const Plt_Bitmap before = target;
        // Bitmaps of one width now and then, whose whole rows make one span.
        Plt_Bitmap other = RandomBitmap(pixels, pixels.Below(4) == 0 ? target.Width() : 0);
        const bool sameBitmap = pixels.Below(6) == 0;
        const Plt_Bitmap& source = sameBitmap ? before : other;
        Plt_DC dc(&target);
        Plt_DC otherDC(&other);
        Plt_DC& sourceDC = sameBitmap ? dc : otherDC;
        // Device coordinates mostly inside the bitmap of inLimit pixels, now and then beyond.
        auto coordinate = [&](int32_t inLimit)
        {
            return static_cast<int32_t>(
                       pixels.Below(static_cast<uint32_t>(std::max(inLimit, 0)) + 2)) -
                   2;
        };
        auto size = [&](int32_t inLimit)
        {
            return static_cast<int32_t>(pixels.Below(static_cast<uint32_t>(inLimit) + 3));
        };
        const Plt_Point origin{coordinate(2), coordinate(2)};
        dc.SetViewportOrg(origin.x, origin.y);
        const Plt_Point sourceOrigin = sourceDC.GetViewportOrg();
        // A clip region with a hole, now and then.
        Plt_Region clip(Plt_Rect{1, 0, target.Width() - 2, target.Height()});
        clip.Combine(clip, Plt_Region(Plt_Rect{3, 1, 7, 3}), ePlt_RegionCombine_Diff);
        const bool clipped = pixels.Below(3) == 0;
        if (clipped)
        {
            dc.SelectClipRgn(&clip);
        }

        const bool wholeRows = pixels.Below(6) == 0;
        const Plt_Rect d{wholeRows ? -origin.x : coordinate(target.Width()) - origin.x,
                         coordinate(target.Height()) - origin.y, 0, 0};
        const int32_t width = wholeRows ? target.Width() : size(target.Width());
        const int32_t height = size(target.Height());
        const bool stretched = !wholeRows && pixels.Below(2) == 0;
        const int32_t sourceWidth = stretched ? size(source.Width()) : width;
        const int32_t sourceHeight = stretched ? size(source.Height()) : height;
        const int32_t sx =
            wholeRows ? -sourceOrigin.x : coordinate(source.Width() - sourceWidth) - sourceOrigin.x;
        const int32_t sy = coordinate(source.Height() - sourceHeight) - sourceOrigin.y;
        const auto blit = static_cast<EBlit>(pixels.Below(4));
        const uint32_t alpha = pixels.Alpha();
        const Plt_Pixel key = source.GetPixel(0, 0) & 0xFFFFFF;

        bool drawn = false;
        switch (blit)
        {
        case eBlit_Stretch:
            drawn = dc.StretchBlt(d.left, d.top, width, height, sourceDC, sx, sy, sourceWidth,
                                  sourceHeight);
            break;
        case eBlit_AlphaBlendPerPixel:
        case eBlit_AlphaBlendConstant:
            drawn = dc.AlphaBlend(d.left, d.top, width, height, sourceDC, sx, sy, sourceWidth,
                                  sourceHeight,
                                  {static_cast<uint8_t>(alpha), blit == eBlit_AlphaBlendPerPixel});
            break;
        case eBlit_Transparent:
            drawn = dc.TransparentBlt(d.left, d.top, width, height, sourceDC, sx, sy, sourceWidth,
                                      sourceHeight, Plt_PixelToColour(key));
            break;
        }
        // AlphaBlend refuses a source rectangle that leaves its bitmap.
        const Plt_Rect sourceRect = Plt_Rect{sx, sy, sx + sourceWidth, sy + sourceHeight}.Offset(
            sourceOrigin.x, sourceOrigin.y);
        const bool refused =
            (blit == eBlit_AlphaBlendPerPixel || blit == eBlit_AlphaBlendConstant) &&
            (sourceRect.left < 0 || sourceRect.top < 0 || sourceRect.right > source.Width() ||
             sourceRect.bottom > source.Height());
        ASSERT_EQ(drawn, !refused) << "trial " << trial;

        for (int32_t y = 0; y < target.Height(); ++y)
        {
            for (int32_t x = 0; x < target.Width(); ++x)
            {
                Plt_Pixel expected = before.GetPixel(x, y);
                const int32_t i = x - origin.x - d.left;
                const int32_t j = y - origin.y - d.top;
                const bool inside = !refused && i >= 0 && i < width && j >= 0 && j < height &&
                                    (!clipped || clip.ContainsPoint(x, y));
                const int64_t u =
                    inside ? sourceRect.left + (2 * int64_t{i} + 1) * sourceWidth / (2 * width)
                           : -1;
                const int64_t v =
                    inside ? sourceRect.top + (2 * int64_t{j} + 1) * sourceHeight / (2 * height)
                           : -1;
                if (u >= 0 && u < source.Width() && v >= 0 && v < source.Height())
                {
                    const Plt_Pixel s =
                        source.GetPixel(static_cast<int32_t>(u), static_cast<int32_t>(v));
                    expected = blit == eBlit_Stretch              ? s
                               : blit == eBlit_AlphaBlendPerPixel ? Over(s, expected, alpha)
                               : blit == eBlit_AlphaBlendConstant ? Constant(s, expected, alpha)
                                                                  : Keyed(s, expected, key);
                }
                ASSERT_EQ(target.GetPixel(x, y), expected)
                    << "trial " << trial << " blit " << blit << " at " << x << "," << y
                    << (stretched ? " stretched" : "") << (clipped ? " clipped" : "")
                    << (sameBitmap ? " within one bitmap" : "");
            }
        }
    }
}

TEST(Plt_DC, StretchingOverAHugeDestinationDrawsOnlyWhatTheBitmapShows)
{
    Plt_Bitmap source(2, 1);
    source.SetPixel(0, 0, 0xFF0000FF);
    source.SetPixel(1, 0, 0xFFFF0000);
    Plt_DC sourceDC(&source);
    Plt_Bitmap target(4, 1);
    Plt_DC dc(&target);
    // Two billion pixels wide, its middle over the bitmap: the right half of the source.
    EXPECT_TRUE(dc.StretchBlt(-1'000'000'000, 0, 2'000'000'000, 1, sourceDC, 0, 0, 2, 1));
    for (int32_t x = 0; x < 4; ++x)
    {
        EXPECT_EQ(target.GetPixel(x, 0), 0xFFFF0000u) << x;
    }
}

// Draws with one variant of the span loops while it lives, then with the processor's best again.
class UsingSpans
{
public:
    explicit UsingSpans(const Plt_PixelSpans* inSpans) { Plt_PixelSpans::Use(inSpans); }
    UsingSpans(const UsingSpans&) = delete;
    UsingSpans& operator=(const UsingSpans&) = delete;
    ~UsingSpans() { Plt_PixelSpans::Use(nullptr); }
};

std::unique_ptr<Plt_Font> ArialFont(int32_t inHeight, int32_t inWeight)
{
    Plt_LogFont request;
    request.height = inHeight;
    request.weight = inWeight;
    std::strcpy(request.faceName, "Arial");
    return Plt_Font::Create(request);
}

// What the device context draws is the same to the byte whichever variant of the span loops it
// draws with: text of several sizes, glyph rows and blits of every length from one pixel, each
// over a busy backdrop, now and then clipped to a region with holes.
TEST(Plt_DC, EveryVariantDrawsTheSamePixels)
{
    const std::unique_ptr<Plt_Font> fonts[] = {ArialFont(-9, 400), ArialFont(-13, 400),
                                               ArialFont(-20, 700)};
    for (const auto& font : fonts)
    {
        ASSERT_TRUE(font) << "Liberation Sans is not installed";
    }
    Pixels pixels;
    auto picture = [&](int32_t inWidth, int32_t inHeight)
    {
        Plt_Bitmap bitmap(inWidth, inHeight);
        for (int32_t y = 0; y < inHeight; ++y)
        {
            const std::vector<Plt_Pixel> row = pixels.Row(static_cast<size_t>(inWidth));
            std::copy(row.begin(), row.end(), bitmap.Row(y));
        }
        return bitmap;
    };
    const Plt_Bitmap backdrop = picture(97, 61);
    const Plt_Bitmap source = picture(53, 41);
    Plt_Region holes(Plt_Rect{2, 0, 90, 61});
    holes.Combine(holes, Plt_Region(Plt_Rect{20, 5, 31, 40}), ePlt_RegionCombine_Diff);

    // Each case draws over a 97 x 61 target at every width w from 1 to 53.
    using Draw = std::function<void(Plt_DC & ioDC, Plt_DC & inSource, int32_t inWidth)>;
    const struct
    {
        const char* name;
        Draw draw;
    } cases[] = {
        {"text",
         [&](Plt_DC& ioDC, Plt_DC&, int32_t inWidth)
         {
             const Plt_Font& font = *fonts[inWidth % 3];
             ioDC.SelectFont(&font);
             ioDC.SetBkMode(inWidth % 4 == 0 ? ePlt_BkMode_Opaque : ePlt_BkMode_Transparent);
             ioDC.SetBkColor(Plt_RGB(10, 200, 30));
             ioDC.SetTextColor(Plt_RGB(static_cast<uint8_t>(5 * inWidth), 240, 128));
             Plt_Rect rect{inWidth - 3, inWidth - 20, inWidth + 60, inWidth + 10};
             ioDC.DrawText("Wg|il 12.5 dB", rect, cPlt_DT_NoPrefix);
         }},
        {"blend over",
         [](Plt_DC& ioDC, Plt_DC& inSource, int32_t inWidth)
         {
             ioDC.AlphaBlend(inWidth % 7, inWidth % 5, inWidth, 9, inSource, inWidth % 3, 1,
                             inWidth, 9, {255, true});
             ioDC.AlphaBlend(inWidth % 11, 20 + inWidth % 9, inWidth, 7, inSource, 0, 30, inWidth,
                             7, {static_cast<uint8_t>(4 * inWidth + 3), true});
         }},
        {"stretched blend over",
         [](Plt_DC& ioDC, Plt_DC& inSource, int32_t inWidth)
         {
             ioDC.AlphaBlend(3, 2, inWidth + 30, 40, inSource, 0, 0, inWidth, 13, {200, true});
         }},
        {"constant blend",
         [](Plt_DC& ioDC, Plt_DC& inSource, int32_t inWidth)
         {
             ioDC.AlphaBlend(inWidth % 13, 4, inWidth, 30, inSource, 0, inWidth % 11, inWidth, 30,
                             {static_cast<uint8_t>(5 * inWidth), false});
         }},
        {"keyed",
         [](Plt_DC& ioDC, Plt_DC& inSource, int32_t inWidth)
         {
             ioDC.TransparentBlt(inWidth % 9, 1, inWidth, 40, inSource, 0, 0, inWidth, 40,
                                 inSource.GetPixel(inWidth % 5, 3));
         }},
        {"fill and copy",
         [](Plt_DC& ioDC, Plt_DC& inSource, int32_t inWidth)
         {
             ioDC.FillRect({inWidth % 6, 3, inWidth % 6 + inWidth, 30},
                           Plt_Brush::Solid(Plt_RGB(1, 2, static_cast<uint8_t>(inWidth))));
             ioDC.BitBlt(96 - inWidth, 31, inWidth, 25, inSource, 53 - inWidth, 0);
         }},
    };
    const auto variants = Plt_PixelSpans::Available();
    for (const auto& c : cases)
    {
        for (const bool clipped : {false, true})
        {
            std::vector<Plt_Bitmap> drawn;
            for (const Plt_PixelSpans* spans : variants)
            {
                const UsingSpans using_(spans);
                ASSERT_EQ(&Plt_PixelSpans::Current(), spans);
                Plt_Bitmap target = backdrop;
                Plt_Bitmap sourceBitmap = source;
                Plt_DC dc(&target);
                Plt_DC sourceDC(&sourceBitmap);
                if (clipped)
                {
                    dc.SelectClipRgn(&holes);
                }
                for (int32_t width = 1; width <= source.Width(); ++width)
                {
                    c.draw(dc, sourceDC, width);
                }
                drawn.push_back(target);
            }
            for (size_t v = 1; v < drawn.size(); ++v)
            {
                for (int32_t y = 0; y < backdrop.Height(); ++y)
                {
                    for (int32_t x = 0; x < backdrop.Width(); ++x)
                    {
                        ASSERT_EQ(drawn[v].GetPixel(x, y), drawn[0].GetPixel(x, y))
                            << c.name << (clipped ? " clipped" : "") << ": " << variants[v]->name
                            << " against " << variants[0]->name << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}
} // namespace
