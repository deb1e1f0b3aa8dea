// The inner loops of the software device context: fills, copies, blends, keyed copies and glyph
// coverage over one run of pixels in a row. Every variant answers exactly the pixels of the
// per-pixel formulas below; variants differ only in how many pixels they take at a time (one
// per vector width the processor has). Best() is chosen once, at first use; the device contexts
// draw with Current(), which is Best() unless a narrower variant is asked for (to measure or
// compare the variants of processors without the widest vectors on one that has them).
//
// The rounding rule of every formula: x * a / 255 for bytes x and a is rounded to nearest
// (there are no halves), computed as (t + t / 256) / 256 with t = x * a + 128.
#pragma once

#include "Platform/GUI/Plt_GfxTypes.h"

#include <span>

struct Plt_PixelSpans
{
    const char* name;
    // dst = inPixel.
    void (*fill)(Plt_Pixel* outDst, int32_t inCount, Plt_Pixel inPixel);
    // dst = src (the runs do not overlap); the last parameter is not used, so that every blit's
    // span has one form.
    void (*copy)(Plt_Pixel* outDst, const Plt_Pixel* inSrc, int32_t inCount, uint32_t inUnused);
    // Source over with premultiplied alpha: s = src with every channel (alpha too) times
    // inConstant / 255, then dst = s + dst * (255 - s alpha) / 255 per channel, saturated at 255
    // (a source may claim more colour than its alpha allows).
    void (*blendOver)(Plt_Pixel* inOutDst, const Plt_Pixel* inSrc, int32_t inCount,
                      uint32_t inConstant);
    // Constant alpha alone: dst = src * c / 255 + dst * (255 - c) / 255 per channel, alpha too.
    void (*blendConstant)(Plt_Pixel* inOutDst, const Plt_Pixel* inSrc, int32_t inCount,
                          uint32_t inConstant);
    // dst = src, except where the colour of src (alpha not compared) is inKey.
    void (*keyed)(Plt_Pixel* inOutDst, const Plt_Pixel* inSrc, int32_t inCount, Plt_Pixel inKey);
    // Glyph coverage k over dst: dst = colour * k / 255 + dst * (255 - k) / 255 per colour
    // channel, alpha 0; a pixel with k = 0 is left as it is (alpha included).
    void (*cover)(Plt_Pixel* inOutDst, const uint8_t* inCoverage, int32_t inCount,
                  Plt_Pixel inColour);

    // The widest variant this processor runs.
    static const Plt_PixelSpans& Best();
    // Every variant this processor runs, narrowest first.
    static std::span<const Plt_PixelSpans* const> Available();
    // The variant the device contexts draw with.
    static const Plt_PixelSpans& Current();
    // Makes inSpans (one of Available()) the current variant of every thread, or Best() again
    // for nullptr.
    static void Use(const Plt_PixelSpans* inSpans);
};
