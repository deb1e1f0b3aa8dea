// The artwork generator's drawing surface: straight colour and alpha per pixel, shapes given by
// their signed distance (so every edge is anti-aliased the same way), text through FreeType faces
// of the drawing layer, composited "over" what is there. It ends as a 32-bit premultiplied image
// for alpha bitmaps, or an opaque one.
#pragma once

#include "Platform/GUI/Plt_Bitmap.h"
#include "Platform/GUI/Plt_GfxTypes.h"

#include <functional>
#include <string_view>
#include <vector>

class Plt_Font;

// A colour with straight (not premultiplied) components 0..1.
struct Art_Colour
{
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    static Art_Colour Hex(uint32_t inRGB, float inAlpha = 1.0f)
    {
        return {((inRGB >> 16) & 0xFF) / 255.0f, ((inRGB >> 8) & 0xFF) / 255.0f,
                (inRGB & 0xFF) / 255.0f, inAlpha};
    }
    Art_Colour Mix(const Art_Colour& inOther, float inT) const
    {
        return {r + (inOther.r - r) * inT, g + (inOther.g - g) * inT, b + (inOther.b - b) * inT,
                a + (inOther.a - a) * inT};
    }
    Art_Colour Scaled(float inFactor) const
    {
        return {r * inFactor, g * inFactor, b * inFactor, a};
    }
    Art_Colour WithAlpha(float inAlpha) const { return {r, g, b, inAlpha}; }
};

struct Art_RectF
{
    float left;
    float top;
    float right;
    float bottom;

    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    Art_RectF Inset(float inBy) const
    {
        return {left + inBy, top + inBy, right - inBy, bottom - inBy};
    }
    static Art_RectF Of(const Plt_Rect& inRect)
    {
        return {float(inRect.left), float(inRect.top), float(inRect.right), float(inRect.bottom)};
    }
};

enum EArt_Align
{
    eArt_Align_Left,
    eArt_Align_Centre,
    eArt_Align_Right,
};

class Art_Canvas
{
public:
    // Signed distance of a pixel centre to a shape's edge: negative inside.
    using Distance = std::function<float(float inX, float inY)>;
    // The colour of a shape at a pixel.
    using Paint = std::function<Art_Colour(float inX, float inY)>;

    // Transparent.
    Art_Canvas(int32_t inWidth, int32_t inHeight);

    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }

    // Composites the colour over the pixel with the coverage (0..1).
    void Blend(int32_t inX, int32_t inY, const Art_Colour& inColour, float inCoverage);
    // Fills a shape within the bounds; the edge is anti-aliased over one pixel.
    void Fill(const Plt_Rect& inBounds, const Distance& inShape, const Paint& inPaint);
    void FillRect(const Plt_Rect& inRect, const Art_Colour& inColour);
    void FillRoundRect(const Art_RectF& inRect, float inRadius, const Art_Colour& inColour);
    // Top to bottom.
    void GradientRoundRect(const Art_RectF& inRect, float inRadius, const Art_Colour& inTop,
                           const Art_Colour& inBottom);
    void StrokeRoundRect(const Art_RectF& inRect, float inRadius, float inWidth,
                         const Art_Colour& inColour);
    void FillCircle(float inX, float inY, float inRadius, const Art_Colour& inColour);
    void StrokeCircle(float inX, float inY, float inRadius, float inWidth,
                      const Art_Colour& inColour);
    // A round-ended line.
    void Line(float inX0, float inY0, float inX1, float inY1, float inWidth,
              const Art_Colour& inColour);
    // A convex polygon, points in either order.
    void Polygon(const std::vector<Plt_Point>& inPoints, const Art_Colour& inColour);
    void PolygonF(const std::vector<std::pair<float, float>>& inPoints, const Art_Colour& inColour);

    // One line of text, vertically centred in the rectangle. With a threshold (1..255) every
    // pixel is either fully covered or not at all.
    void Text(const Plt_Font& inFont, std::string_view inText, const Plt_Rect& inRect,
              const Art_Colour& inColour, EArt_Align inAlign = eArt_Align_Centre,
              int inThreshold = 0);
    // The glyphs' coverage placed with the baseline at inBaseline from inX, clipped to the clip.
    void Glyphs(const Plt_Font& inFont, std::string_view inText, int32_t inX, int32_t inBaseline,
                const Art_Colour& inColour, const Plt_Rect& inClip, int inThreshold = 0);

    // A 32-bit image: blue, green, red, alpha, premultiplied.
    Plt_Bitmap ToPremultiplied() const;
    // An opaque image: the pixels over the background colour.
    Plt_Bitmap ToOpaque(const Art_Colour& inBackground) const;

private:
    size_t Index(int32_t inX, int32_t inY) const { return size_t(inY) * mWidth + inX; }

    int32_t mWidth;
    int32_t mHeight;
    std::vector<Art_Colour> mPixels;
};
