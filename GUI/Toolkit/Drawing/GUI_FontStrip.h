// The GUI's four bitmap fonts (862, 1125, 1126 and 1172): small labels and figures drawn from
// white, alpha-blended strips of character cells that the program carries as FONTSTRIP resources.
// A font is tinted to the text colour of the device context it draws into; every (font, colour)
// pair is loaded once and kept for the run, so a colour costs one pass over the strip the first
// time it is used and nothing after. Texts are one line; characters from 128 up draw as '?'.
//
// FONTSTRIP resource, little-endian: five int32 (characters, rows, columns, cell width, cell
// height), one int32 advance width per character, then the strip as a 32-bit bottom-up bitmap of
// premultiplied blue, green, red, alpha. Character n lies in the cell at column n mod columns and
// row n div columns, counted from the top-left; its glyph fills the left part of the cell.
//
// Main thread only.
#pragma once

#include "Platform/GUI/Plt_GfxTypes.h"

#include <cstdint>
#include <string_view>

class Plt_DC;
struct GUI_LoadedFontStrip;

class GUI_FontStrip
{
public:
    GUI_FontStrip() = default;
    explicit GUI_FontStrip(int32_t inFontID) : mFontID(inFontID) {}

    int32_t GetFontID() const { return mFontID; }
    void SetFontID(int32_t inFontID) { mFontID = inFontID; }

    // The font tinted to the colour becomes the current one unless it already is.
    void Select(int32_t inFontID, Plt_Colour inColour);
    // Keeps a current font of that ID whatever its tint, else takes the untinted one.
    void Select(int32_t inFontID);

    // The width of the first inCount characters and the cell height; (0, 0) when the font could
    // not be loaded.
    Plt_Size Measure(std::string_view inText, int32_t inCount);
    Plt_Size Measure(std::string_view inText) { return Measure(inText, SizeOf(inText)); }

    // Draws the first inCount characters in the context's text colour, placed in the rectangle by
    // the DrawText format bits (horizontal 0 left, 2 right, else centred; vertical 0 top, 8
    // bottom, else centred), or at the current position when the context's text alignment asks
    // for it (which then moves on). An opaque background fills the text's box.
    void Draw(Plt_DC* inDC, std::string_view inText, int32_t inCount, const Plt_Rect& inRect,
              uint32_t inFormat);
    void Draw(Plt_DC* inDC, std::string_view inText, const Plt_Rect& inRect, uint32_t inFormat)
    {
        Draw(inDC, inText, SizeOf(inText), inRect, inFormat);
    }

    // The number of (font, colour) pairs loaded in this run.
    static size_t CountLoadedFonts();

private:
    static int32_t SizeOf(std::string_view inText) { return static_cast<int32_t>(inText.size()); }

    GUI_LoadedFontStrip* mFontData = nullptr;
    int32_t mFontID = -1;
};

// The shared fonts: 1125 labels check boxes and radio buttons.
extern GUI_FontStrip gGUI_FontStrip1125;
extern GUI_FontStrip gGUI_FontStrip1126;
