#include "Utilities/PngConvertor/Art_FontStrips.h"

#include "Platform/GUI/Plt_Font.h"
#include "Utilities/PngConvertor/Art_Canvas.h"
#include "Utilities/PngConvertor/Art_Style.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// Coverage from this value up counts as ink in the fonts that have no soft edges.
constexpr int cCrispThreshold = 100;

void PutLE32(std::vector<uint8_t>& outBytes, int32_t inValue)
{
    const uint32_t value = static_cast<uint32_t>(inValue);
    for (int i = 0; i < 4; ++i)
    {
        outBytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}
} // namespace

const std::vector<Art_FontStripSpec>& Art_FontStripSpecs()
{
    // Labels of the strip and I/O pages (small), check boxes and radio buttons, a second label
    // font, and bold figures of the routing and options pages.
    static const std::vector<Art_FontStripSpec> sSpecs = {
        {862, 12, 14, 8, false, true},
        {1125, 16, 16, 11, false, false},
        {1126, 16, 17, 12, true, false},
        {1172, 21, 13, 11, true, true},
    };
    return sSpecs;
}

Art_FontStrip Art_RenderFontStrip(const Art_FontStripSpec& inSpec)
{
    const Plt_Font& font = Art_Font(inSpec.pixelHeight, inSpec.bold);
    const Plt_TextMetrics& metrics = font.Metrics();
    Art_Canvas canvas(Art_FontStrip::cColumns * inSpec.cellWidth,
                      Art_FontStrip::cRows * inSpec.cellHeight);
    Art_FontStrip strip;
    strip.spec = inSpec;
    // The glyph's baseline sits so that its ascent and descent are centred in the cell.
    const int32_t baseline =
        std::max(0, (inSpec.cellHeight - metrics.ascent - metrics.descent) / 2) + metrics.ascent;
    for (int32_t code = 0; code < Art_FontStrip::cCharacters; ++code)
    {
        // Only the codes below 128 are ever shown (the others draw as '?').
        if (code < 0x20 || code >= 0x7F)
        {
            continue;
        }
        const int32_t x = (code % Art_FontStrip::cColumns) * inSpec.cellWidth;
        const int32_t y = (code / Art_FontStrip::cColumns) * inSpec.cellHeight;
        const std::string text(1, static_cast<char>(code));
        strip.advances[code] = std::min(font.Advance(text[0]), inSpec.cellWidth);
        canvas.Glyphs(font, text, x, y + baseline, Art_Colour::Hex(0xFFFFFF),
                      {x, y, x + inSpec.cellWidth, y + inSpec.cellHeight},
                      inSpec.crisp ? cCrispThreshold : 0);
    }
    strip.strip = canvas.ToPremultiplied();
    return strip;
}

std::vector<uint8_t> Art_FontStrip::Resource() const
{
    std::vector<uint8_t> bytes;
    PutLE32(bytes, cCharacters);
    PutLE32(bytes, cRows);
    PutLE32(bytes, cColumns);
    PutLE32(bytes, spec.cellWidth);
    PutLE32(bytes, spec.cellHeight);
    for (int32_t advance : advances)
    {
        PutLE32(bytes, advance);
    }
    const std::vector<uint8_t> pixels = strip.GetDIBits(true);
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}
