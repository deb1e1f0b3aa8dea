/*
 * Draws shapes and text into a grid of float colours and converts the result to a bitmap. Most
 * shapes hand Fill a distance function and a paint function; Fill turns the distance at each pixel
 * centre into a coverage, and Blend composites it. FillRect and Glyphs skip the distance step and
 * call Blend directly, so Blend is the one place where pixels change and off-canvas ones are
 * dropped. Later calls lie over earlier ones, so a picture is drawn from back to front. The two
 * conversions only read the pixels.
 */
#include "Utilities/PngConvertor/Art_Canvas.h"

#include "Platform/GUI/Plt_Font.h"

#include <algorithm>
#include <cmath>

namespace
{
float Clamp01(float inValue)
{
    return std::min(1.0f, std::max(0.0f, inValue));
}

// The clamp comes before the cast, so a component above 1 ends at 255 instead of wrapping to a
// dark byte. Rounding takes 0.5 (127.5) to 128.
uint8_t ToByte(float inValue)
{
    return static_cast<uint8_t>(std::lround(Clamp01(inValue) * 255.0f));
}

// Shrinks the rectangle by the radius, measures the distance to that core and takes the radius off
// again, which rounds the corners. For a 10 x 10 rectangle at the origin with radius 2, the point
// (5, 9.5) has qx -3 and qy 1.5, giving 1.5 - 2 = -0.5: half a pixel inside. The radius should not
// exceed half the shorter side, or the core turns negative.
float RoundRectDistance(const Art_RectF& inRect, float inRadius, float inX, float inY)
{
    const float cx = (inRect.left + inRect.right) / 2;
    const float cy = (inRect.top + inRect.bottom) / 2;
    const float hx = inRect.Width() / 2 - inRadius;
    const float hy = inRect.Height() / 2 - inRadius;
    const float qx = std::fabs(inX - cx) - hx;
    const float qy = std::fabs(inY - cy) - hy;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - inRadius;
}

// Rounds outward on all sides, so that no partly covered pixel is lost. The margin leaves room for
// the soft edge, which reaches half a pixel beyond the shape.
Plt_Rect Bounds(const Art_RectF& inRect, float inMargin)
{
    return {int32_t(std::floor(inRect.left - inMargin)), int32_t(std::floor(inRect.top - inMargin)),
            int32_t(std::ceil(inRect.right + inMargin)),
            int32_t(std::ceil(inRect.bottom + inMargin))};
}
} // namespace

// The zero alpha has to be spelled out, as a default Art_Colour is opaque black.
Art_Canvas::Art_Canvas(int32_t inWidth, int32_t inHeight)
    : mWidth(inWidth), mHeight(inHeight),
      mPixels(size_t(inWidth) * inHeight, Art_Colour{0, 0, 0, 0})
{
}

void Art_Canvas::Blend(int32_t inX, int32_t inY, const Art_Colour& inColour, float inCoverage)
{
    if (inX < 0 || inY < 0 || inX >= mWidth || inY >= mHeight)
    {
        return;
    }
    const float a = Clamp01(inColour.a * inCoverage);
    if (a <= 0)
    {
        return;
    }
    Art_Colour& dst = mPixels[Index(inX, inY)];
    // Cannot be zero, because a is above zero here; the division below relies on the early return.
    const float outA = a + dst.a * (1 - a);
    // Weights each colour by its own alpha and divides by the result's, so the colours stay
    // straight. Half-covered white on a transparent pixel gives (1 * 0.5 + 0) / 0.5 = 1: still
    // white at alpha 0.5, not darkened by the black underneath.
    const auto mix = [&](float inSrc, float inDst)
    {
        return (inSrc * a + inDst * dst.a * (1 - a)) / outA;
    };
    dst = {mix(inColour.r, dst.r), mix(inColour.g, dst.g), mix(inColour.b, dst.b), outA};
}

void Art_Canvas::Fill(const Plt_Rect& inBounds, const Distance& inShape, const Paint& inPaint)
{
    const Plt_Rect area = inBounds.Intersect({0, 0, mWidth, mHeight});
    for (int32_t y = area.top; y < area.bottom; ++y)
    {
        for (int32_t x = area.left; x < area.right; ++x)
        {
            const float px = x + 0.5f;
            const float py = y + 0.5f;
            // A centre on the edge gets half coverage, one half a pixel inside gets all of it and
            // one half a pixel outside none. A shape that returns -1 everywhere therefore fills
            // its bounds completely.
            const float coverage = Clamp01(0.5f - inShape(px, py));
            if (coverage > 0)
            {
                Blend(x, y, inPaint(px, py), coverage);
            }
        }
    }
}

// Works on whole pixels without a soft edge, so rectangles that touch leave no seam. A translucent
// colour still lets the pixels below show through.
void Art_Canvas::FillRect(const Plt_Rect& inRect, const Art_Colour& inColour)
{
    const Plt_Rect area = inRect.Intersect({0, 0, mWidth, mHeight});
    for (int32_t y = area.top; y < area.bottom; ++y)
    {
        for (int32_t x = area.left; x < area.right; ++x)
        {
            Blend(x, y, inColour, 1.0f);
        }
    }
}

void Art_Canvas::FillRoundRect(const Art_RectF& inRect, float inRadius, const Art_Colour& inColour)
{
    GradientRoundRect(inRect, inRadius, inColour, inColour);
}

void Art_Canvas::GradientRoundRect(const Art_RectF& inRect, float inRadius, const Art_Colour& inTop,
                                   const Art_Colour& inBottom)
{
    Fill(
        Bounds(inRect, 1),
        [&](float x, float y) { return RoundRectDistance(inRect, inRadius, x, y); },
        [&](float, float y) {
            // Edge pixels can lie just outside the rectangle, hence the clamp; the minimum height
            // of 1 avoids dividing by zero for a flat one.
            return inTop.Mix(inBottom, Clamp01((y - inRect.top) / std::max(1.0f, inRect.Height())));
        });
}

void Art_Canvas::StrokeRoundRect(const Art_RectF& inRect, float inRadius, float inWidth,
                                 const Art_Colour& inColour)
{
    Fill(
        Bounds(inRect, 1),
        [&](float x, float y)
        {
            // The band of the given width just inside the edge.
            const float d = RoundRectDistance(inRect, inRadius, x, y);
            // Folds the distance about the middle of the band. With width 1.5, d = -0.5 gives 0.25
            // - 0.75 = -0.5, full coverage, while d = -1.5 gives 0, the inner edge.
            return std::fabs(d + inWidth / 2) - inWidth / 2;
        },
        [&](float, float) { return inColour; });
}

void Art_Canvas::FillCircle(float inX, float inY, float inRadius, const Art_Colour& inColour)
{
    Fill(
        Bounds({inX - inRadius, inY - inRadius, inX + inRadius, inY + inRadius}, 1),
        [&](float x, float y) { return std::hypot(x - inX, y - inY) - inRadius; },
        [&](float, float) { return inColour; });
}

// The band is centred on the radius, half the width to each side, unlike StrokeRoundRect, whose
// band lies wholly inside its edge.
void Art_Canvas::StrokeCircle(float inX, float inY, float inRadius, float inWidth,
                              const Art_Colour& inColour)
{
    const float outer = inRadius + inWidth;
    Fill(
        Bounds({inX - outer, inY - outer, inX + outer, inY + outer}, 1),
        [&](float x, float y)
        { return std::fabs(std::hypot(x - inX, y - inY) - inRadius) - inWidth / 2; },
        [&](float, float) { return inColour; });
}

void Art_Canvas::Line(float inX0, float inY0, float inX1, float inY1, float inWidth,
                      const Art_Colour& inColour)
{
    const float dx = inX1 - inX0;
    const float dy = inY1 - inY0;
    // The lower limit keeps the division below defined when both ends coincide; the line then
    // becomes a round dot as wide as the line.
    const float lengthSquared = std::max(1e-6f, dx * dx + dy * dy);
    const Art_RectF box{std::min(inX0, inX1), std::min(inY0, inY1), std::max(inX0, inX1),
                        std::max(inY0, inY1)};
    Fill(
        Bounds(box, inWidth + 1),
        [&](float x, float y)
        {
            // Finds the nearest point of the segment, 0 at the start and 1 at the end. The clamp
            // makes the round ends: past an end, the distance is measured to that end point.
            const float t = Clamp01(((x - inX0) * dx + (y - inY0) * dy) / lengthSquared);
            return std::hypot(x - (inX0 + t * dx), y - (inY0 + t * dy)) - inWidth / 2;
        },
        [&](float, float) { return inColour; });
}

void Art_Canvas::Polygon(const std::vector<Plt_Point>& inPoints, const Art_Colour& inColour)
{
    std::vector<std::pair<float, float>> points;
    for (const Plt_Point& point : inPoints)
    {
        points.emplace_back(float(point.x), float(point.y));
    }
    PolygonF(points, inColour);
}

void Art_Canvas::PolygonF(const std::vector<std::pair<float, float>>& inPoints,
                          const Art_Colour& inColour)
{
    if (inPoints.size() < 3)
    {
        return;
    }
    // The winding decides which side of each edge is inside.
    float area = 0;
    Art_RectF box{inPoints[0].first, inPoints[0].second, inPoints[0].first, inPoints[0].second};
    for (size_t i = 0; i < inPoints.size(); ++i)
    {
        const auto& a = inPoints[i];
        const auto& b = inPoints[(i + 1) % inPoints.size()];
        // Sums twice the signed area. With y pointing down, a square listed clockwise on screen,
        // (0,0) (10,0) (10,10) (0,10), gives +200.
        area += a.first * b.second - b.first * a.second;
        box = {std::min(box.left, a.first), std::min(box.top, a.second),
               std::max(box.right, a.first), std::max(box.bottom, a.second)};
    }
    const float sign = area > 0 ? 1.0f : -1.0f;
    Fill(
        Bounds(box, 1),
        [&](float x, float y)
        {
            // The largest edge distance wins, so a point is inside only if it is inside every
            // edge. This is why the polygon must be convex: a notch would cut away more than
            // itself.
            float distance = -1e9f;
            for (size_t i = 0; i < inPoints.size(); ++i)
            {
                const auto& a = inPoints[i];
                const auto& b = inPoints[(i + 1) % inPoints.size()];
                const float ex = b.first - a.first;
                const float ey = b.second - a.second;
                const float length = std::max(1e-6f, std::hypot(ex, ey));
                // Outward normal distance of the point from this edge.
                const float d = sign * ((x - a.first) * ey - (y - a.second) * ex) / length;
                distance = std::max(distance, d);
            }
            return distance;
        },
        [&](float, float) { return inColour; });
}

// Walks a pen along the baseline by each glyph's advance. Clipping is per pixel, so a glyph across
// the clip's border is cut rather than dropped.
void Art_Canvas::Glyphs(const Plt_Font& inFont, std::string_view inText, int32_t inX,
                        int32_t inBaseline, const Art_Colour& inColour, const Plt_Rect& inClip,
                        int inThreshold)
{
    int32_t pen = inX;
    for (char c : inText)
    {
        const Plt_Font::Glyph& glyph = inFont.GetGlyph(c);
        const uint8_t* coverage = inFont.Coverage(glyph);
        for (int32_t row = 0; row < glyph.rows; ++row)
        {
            for (int32_t column = 0; column < glyph.width; ++column)
            {
                const int32_t x = pen + glyph.left + column;
                // glyph.top counts upward from the baseline while y grows downward, so row 0 lies
                // glyph.top pixels above it.
                const int32_t y = inBaseline - glyph.top + row;
                if (!inClip.Contains(x, y))
                {
                    continue;
                }
                int value = coverage[size_t(row) * glyph.width + column];
                if (inThreshold > 0)
                {
                    value = value >= inThreshold ? 255 : 0;
                }
                if (value > 0)
                {
                    Blend(x, y, inColour, value / 255.0f);
                }
            }
        }
        pen += glyph.advance;
    }
}

void Art_Canvas::Text(const Plt_Font& inFont, std::string_view inText, const Plt_Rect& inRect,
                      const Art_Colour& inColour, EArt_Align inAlign, int inThreshold)
{
    const int32_t width = inFont.TextWidth(inText);
    const Plt_TextMetrics& metrics = inFont.Metrics();
    // Centred text wider than the rectangle starts left of it, and the clip in Glyphs cuts both
    // ends.
    const int32_t x = inAlign == eArt_Align_Left    ? inRect.left
                      : inAlign == eArt_Align_Right ? inRect.right - width
                                                    : inRect.left + (inRect.Width() - width) / 2;
    // Centres the font's ascent and descent, not the letters' own height, so texts in one font
    // share a baseline. Height 20, ascent 11 and descent 3 put the top at 3 and the baseline at
    // 14.
    const int32_t top = inRect.top + (inRect.Height() - metrics.ascent - metrics.descent) / 2;
    Glyphs(inFont, inText, x, top + metrics.ascent, inColour, inRect, inThreshold);
}

Plt_Bitmap Art_Canvas::ToPremultiplied() const
{
    Plt_Bitmap bitmap(mWidth, mHeight);
    for (int32_t y = 0; y < mHeight; ++y)
    {
        for (int32_t x = 0; x < mWidth; ++x)
        {
            const Art_Colour& c = mPixels[Index(x, y)];
            const uint8_t alpha = ToByte(c.a);
            const auto channel = [&](float inValue)
            {
                // Premultiplied colour may not exceed alpha. A component of 1.2 at alpha 0.5 would
                // give 153 and is held to 128.
                return static_cast<uint32_t>(std::min<int>(alpha, ToByte(inValue * c.a)));
            };
            bitmap.SetPixel(x, y,
                            (uint32_t(alpha) << 24) | (channel(c.r) << 16) | (channel(c.g) << 8) |
                                channel(c.b));
        }
    }
    return bitmap;
}

Plt_Bitmap Art_Canvas::ToOpaque(const Art_Colour& inBackground) const
{
    Plt_Bitmap bitmap(mWidth, mHeight);
    for (int32_t y = 0; y < mHeight; ++y)
    {
        for (int32_t x = 0; x < mWidth; ++x)
        {
            const Art_Colour& c = mPixels[Index(x, y)];
            // As the colour is straight, mixing towards it by its alpha is the same as laying it
            // over the background. The bitmap's top byte stays zero.
            const Art_Colour over = inBackground.Mix(c.WithAlpha(1), c.a);
            bitmap.SetPixel(x, y,
                            (uint32_t(ToByte(over.r)) << 16) | (uint32_t(ToByte(over.g)) << 8) |
                                ToByte(over.b));
        }
    }
    return bitmap;
}
