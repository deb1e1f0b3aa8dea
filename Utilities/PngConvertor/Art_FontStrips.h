// The bitmap fonts the GUI program carries: white, alpha-blended strips of 256 character cells in
// 8 rows of 32, one FONTSTRIP resource each (the layout is the font strip's: five int32 of font
// info, 256 int32 advance widths, then the strip as a 32-bit bottom-up bitmap, premultiplied).
// Glyphs come from FreeType; the small fonts keep every pixel either opaque or clear.
#pragma once

#include "Platform/GUI/Plt_Bitmap.h"

#include <array>
#include <cstdint>
#include <vector>

struct Art_FontStripSpec
{
    int32_t id;
    int32_t cellWidth;
    int32_t cellHeight;
    int32_t pixelHeight; // the em size of the face
    bool bold;
    bool crisp; // opaque or clear pixels only
};

struct Art_FontStrip
{
    static constexpr int32_t cCharacters = 256;
    static constexpr int32_t cRows = 8;
    static constexpr int32_t cColumns = 32;

    Art_FontStripSpec spec;
    std::array<int32_t, cCharacters> advances{};
    Plt_Bitmap strip; // top-down, premultiplied white

    // The FONTSTRIP resource.
    std::vector<uint8_t> Resource() const;
};

// The four fonts: 862, 1125, 1126 and 1172.
const std::vector<Art_FontStripSpec>& Art_FontStripSpecs();
Art_FontStrip Art_RenderFontStrip(const Art_FontStripSpec& inSpec);
