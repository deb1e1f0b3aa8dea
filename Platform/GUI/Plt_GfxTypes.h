// Geometry and colour types of the software device context. Rectangles, points and colours keep
// the Windows layout and meaning (right and bottom exclusive, colours as 0x00BBGGRR), so drawing
// code written against the Windows drawing model reads the same here.
#pragma once

#include <algorithm>
#include <cstdint>

using Plt_Colour = uint32_t; // 0x00BBGGRR

constexpr Plt_Colour Plt_RGB(uint8_t inRed, uint8_t inGreen, uint8_t inBlue)
{
    return static_cast<Plt_Colour>(inRed) | (static_cast<Plt_Colour>(inGreen) << 8) |
           (static_cast<Plt_Colour>(inBlue) << 16);
}
constexpr uint8_t Plt_GetRValue(Plt_Colour inColour)
{
    return inColour & 0xFF;
}
constexpr uint8_t Plt_GetGValue(Plt_Colour inColour)
{
    return (inColour >> 8) & 0xFF;
}
constexpr uint8_t Plt_GetBValue(Plt_Colour inColour)
{
    return (inColour >> 16) & 0xFF;
}

// A pixel of a 32-bit bitmap as one little-endian word: 0xAARRGGBB, bytes B, G, R, A in memory.
using Plt_Pixel = uint32_t;

// Drawing operations write the alpha byte as 0, as the Windows drawing functions do on 32-bit
// bitmaps; only blits and alpha blending carry an alpha value.
constexpr Plt_Pixel Plt_ColourToPixel(Plt_Colour inColour)
{
    return ((inColour & 0xFF) << 16) | (inColour & 0xFF00) | ((inColour >> 16) & 0xFF);
}
constexpr Plt_Colour Plt_PixelToColour(Plt_Pixel inPixel)
{
    return ((inPixel & 0xFF) << 16) | (inPixel & 0xFF00) | ((inPixel >> 16) & 0xFF);
}

struct Plt_Point
{
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Plt_Point&) const = default;
};

struct Plt_Size
{
    int32_t cx = 0;
    int32_t cy = 0;
    bool operator==(const Plt_Size&) const = default;
};

struct Plt_Rect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int32_t inX, int32_t inY) const
    {
        return inX >= left && inX < right && inY >= top && inY < bottom;
    }
    Plt_Rect Offset(int32_t inDX, int32_t inDY) const
    {
        return {left + inDX, top + inDY, right + inDX, bottom + inDY};
    }
    // The common part; an empty rectangle (all zero) when they do not overlap.
    Plt_Rect Intersect(const Plt_Rect& inOther) const
    {
        Plt_Rect r{std::max(left, inOther.left), std::max(top, inOther.top),
                   std::min(right, inOther.right), std::min(bottom, inOther.bottom)};
        return r.IsEmpty() ? Plt_Rect{} : r;
    }
    // The smallest rectangle that holds both; an empty one adds nothing.
    Plt_Rect Union(const Plt_Rect& inOther) const
    {
        if (inOther.IsEmpty())
            return *this;
        if (IsEmpty())
            return inOther;
        return {std::min(left, inOther.left), std::min(top, inOther.top),
                std::max(right, inOther.right), std::max(bottom, inOther.bottom)};
    }
    // Whether the other lies wholly inside this one.
    bool Holds(const Plt_Rect& inOther) const
    {
        return inOther.left >= left && inOther.top >= top && inOther.right <= right &&
               inOther.bottom <= bottom;
    }
    bool operator==(const Plt_Rect&) const = default;
};
