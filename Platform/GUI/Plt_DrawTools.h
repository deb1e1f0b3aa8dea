// Brushes and pens: what fills and lines are drawn with. A monochrome 8 x 8 pattern brush paints
// its 0 bits in the device context's text colour and its 1 bits in its background colour, as the
// Windows brushes do, and always paints both, whatever the background mode.
#pragma once

#include "Platform/GUI/Plt_GfxTypes.h"

#include <array>

class Plt_Brush
{
public:
    enum EKind
    {
        eKind_Solid,
        eKind_Pattern,
        eKind_Hollow, // paints nothing
    };

    Plt_Brush() = default; // solid white, the default brush of a device context
    static Plt_Brush Solid(Plt_Colour inColour)
    {
        Plt_Brush brush;
        brush.mColour = inColour;
        return brush;
    }
    // Rows top to bottom; the most significant bit of a row is its left pixel.
    static Plt_Brush Pattern(const std::array<uint8_t, 8>& inRows)
    {
        Plt_Brush brush;
        brush.mKind = eKind_Pattern;
        brush.mRows = inRows;
        return brush;
    }
    static Plt_Brush Hollow()
    {
        Plt_Brush brush;
        brush.mKind = eKind_Hollow;
        return brush;
    }

    EKind Kind() const { return mKind; }
    Plt_Colour Colour() const { return mColour; }
    // Whether the pattern has its 1 bit at device pixel (x, y): the pattern is aligned to the
    // device origin, so neighbouring fills join seamlessly.
    bool PatternBit(int32_t inX, int32_t inY) const
    {
        return (mRows[inY & 7] >> (7 - (inX & 7))) & 1;
    }

private:
    EKind mKind = eKind_Solid;
    Plt_Colour mColour = 0xFFFFFF;
    std::array<uint8_t, 8> mRows{};
};

// A solid pen. Width 1 draws the Windows cosmetic line (end point excluded); a wider pen stamps a
// square of its width at every point of the line, end point included, as a geometric pen covers
// its end caps.
struct Plt_Pen
{
    Plt_Colour colour = 0;
    int32_t width = 1;
    bool null = false; // draws nothing

    static Plt_Pen Solid(Plt_Colour inColour, int32_t inWidth = 1) { return {inColour, inWidth}; }
    static Plt_Pen Null() { return {0, 1, true}; }
};
