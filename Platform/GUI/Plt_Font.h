// Fonts for the software device context: the Windows font request (the 60-byte logical-font
// record) answered with FreeType and the Liberation Sans faces, which have Arial's metrics, so
// text widths, shrinking and ellipses come out as the GUI was designed with Arial.
//
// The faces "Arial", "Arial Bold", "Arial Italic" and "Arial Bold Italic" map to the four
// Liberation Sans faces; a weight of 600 or more asks for bold, the italic byte for italic. Every
// other face name falls back to Liberation Sans. Width, escapement and orientation are not used.
//
// A font renders the glyphs of all 256 code-page bytes when it is created and never changes
// afterwards, so any thread may draw with it.
#pragma once

#include "Platform/GUI/Plt_GfxTypes.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

struct Plt_LogFont
{
    int32_t height = 0; // < 0: character height (em size) in pixels; > 0: cell height
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 0; // 0 default, 400 normal, 700 bold
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    char faceName[32] = {};
};
static_assert(sizeof(Plt_LogFont) == 60, "the Windows logical-font record is 60 bytes");

// The Windows text metrics of a font, in pixels.
struct Plt_TextMetrics
{
    int32_t height = 0; // ascent + descent: the line height
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t internalLeading = 0;
    int32_t externalLeading = 0;
    int32_t aveCharWidth = 0;
    int32_t maxCharWidth = 0;
    int32_t weight = 0;
    uint8_t italic = 0;
    uint8_t firstChar = 0x20;
    uint8_t lastChar = 0xFF;
    uint8_t defaultChar = 0x1F;
    uint8_t breakChar = 0x20;
};

class Plt_Font
{
public:
    // Null when no face file can be loaded.
    static std::unique_ptr<Plt_Font> Create(const Plt_LogFont& inRequest);
    // The font a device context uses while none is selected: "Arial" 13 pixels; null without
    // face files.
    static const Plt_Font* Default();
    // The folder the face files were found in (empty when none was).
    static std::string_view FaceFolder();

    // One rendered glyph: coverage bytes (0 to 255), rows top-down, placed relative to the pen
    // position on the baseline.
    struct Glyph
    {
        int32_t left = 0;
        int32_t top = 0; // rows above the baseline
        int32_t width = 0;
        int32_t rows = 0;
        int32_t advance = 0;
        size_t offset = 0; // into the coverage store
    };

    const Plt_TextMetrics& Metrics() const { return mMetrics; }
    const Plt_LogFont& Request() const { return mRequest; }
    const Glyph& GetGlyph(char inChar) const { return mGlyphs[static_cast<uint8_t>(inChar)]; }
    const uint8_t* Coverage(const Glyph& inGlyph) const
    {
        return mCoverage.data() + inGlyph.offset;
    }
    int32_t Advance(char inChar) const { return GetGlyph(inChar).advance; }
    int32_t TextWidth(std::string_view inText) const;

private:
    Plt_Font() = default;

    Plt_LogFont mRequest;
    Plt_TextMetrics mMetrics;
    std::array<Glyph, 256> mGlyphs;
    std::vector<uint8_t> mCoverage;
};
