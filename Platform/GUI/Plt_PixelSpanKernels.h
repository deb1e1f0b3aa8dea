// The span loops of Plt_PixelSpans, written once over the compiler's generic vectors and
// included only by the variant files, each compiled for its own instruction set. Everything here
// has internal linkage, so no variant's code can stand in for another's at link time; for the
// same reason nothing here instantiates a standard-library template.
//
// A vector of W bytes holds W / 4 pixels. Two colour channels share each 32-bit lane as the
// 16-bit halves of 0x00RR00BB (or 0x00AA00GG), so one 16-bit multiply scales two channels and
// no lane ever needs shuffling. A loop runs whole vectors, hands what is left to the next
// narrower vector and ends with single pixels in 32-bit words, which compute the same formula.
#pragma once

#include "Platform/GUI/Plt_PixelSpans.h"

#include <cstddef>
#include <cstdint>

// The instruction set's own widening, testing and saturating instructions, where the compiler's
// generic vectors make poor code for them; a file that defines PLT_SPANS_PORTABLE uses the
// generic forms alone (the path of processors without them, tested on every machine).
#if defined(__SSE2__) && !defined(PLT_SPANS_PORTABLE)
#define PLT_SPANS_X86 1
#include <immintrin.h>
#else
#define PLT_SPANS_X86 0
#endif

namespace
{
// One pixel: every channel times inAlpha / 255, rounded (see Plt_PixelSpans.h).
inline Plt_Pixel ScalePixel(Plt_Pixel inPixel, uint32_t inAlpha)
{
    uint32_t rb = (inPixel & 0x00FF00FF) * inAlpha + 0x00800080;
    rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    uint32_t ag = ((inPixel >> 8) & 0x00FF00FF) * inAlpha + 0x00800080;
    ag = (ag + ((ag >> 8) & 0x00FF00FF)) & 0xFF00FF00;
    return rb | ag;
}

// One pixel: the channel sums, saturated at 255.
inline Plt_Pixel AddPixels(Plt_Pixel inA, Plt_Pixel inB)
{
    uint32_t rb = (inA & 0x00FF00FF) + (inB & 0x00FF00FF);
    uint32_t ag = ((inA >> 8) & 0x00FF00FF) + ((inB >> 8) & 0x00FF00FF);
    uint32_t carry = rb & 0x01000100;
    rb = (rb | (carry - (carry >> 8))) & 0x00FF00FF;
    carry = ag & 0x01000100;
    ag = (ag | (carry - (carry >> 8))) & 0x00FF00FF;
    return rb | (ag << 8);
}

inline Plt_Pixel OverPixel(Plt_Pixel inSrc, Plt_Pixel inDst, uint32_t inConstant)
{
    const Plt_Pixel src = inConstant == 255 ? inSrc : ScalePixel(inSrc, inConstant);
    return AddPixels(src, ScalePixel(inDst, 255 - (src >> 24)));
}

inline Plt_Pixel CoverPixel(Plt_Pixel inDst, uint32_t inCoverage, Plt_Pixel inColour)
{
    if (inCoverage == 0)
    {
        return inDst;
    }
    // The two parts of a channel add up to at most 255 (colour * k / 255 <= k and
    // dst * (255 - k) / 255 <= 255 - k), so a plain sum carries into no other channel.
    return ScalePixel(inColour, inCoverage) + ScalePixel(inDst & 0x00FFFFFF, 255 - inCoverage);
}

// The vector types of each width, spelt out: the compiler does not take a vector size that
// depends on a template parameter everywhere.
template <int W> struct VecTypes;
#define PLT_VEC_TYPES(inBytes)                                                                     \
    template <> struct VecTypes<inBytes>                                                           \
    {                                                                                              \
        typedef uint32_t U32 __attribute__((vector_size(inBytes)));                                \
        typedef uint16_t U16 __attribute__((vector_size(inBytes)));                                \
        typedef uint8_t U8 __attribute__((vector_size(inBytes)));                                  \
    };
PLT_VEC_TYPES(16)
PLT_VEC_TYPES(32)
PLT_VEC_TYPES(64)
#undef PLT_VEC_TYPES

template <int W> struct Vec : VecTypes<W>
{
    static constexpr int N = W / 4; // pixels per vector
    using typename VecTypes<W>::U32;
    using typename VecTypes<W>::U16;
    using typename VecTypes<W>::U8;

    static U32 Load(const Plt_Pixel* inPixels)
    {
        U32 v;
        __builtin_memcpy(&v, inPixels, W);
        return v;
    }
    static void Store(Plt_Pixel* outPixels, U32 inValue)
    {
        __builtin_memcpy(outPixels, &inValue, W);
    }
    // One byte per pixel, each widened to its pixel's lane.
    static U32 LoadBytes(const uint8_t* inBytes)
    {
#if PLT_SPANS_X86
#if defined(__AVX512BW__)
        if constexpr (W == 64)
        {
            return (U32)_mm512_maskz_cvtepu8_epi32(0xFFFF,
                                                   _mm_loadu_si128((const __m128i*)inBytes));
        }
#endif
#if defined(__AVX2__)
        if constexpr (W == 32)
        {
            return (U32)_mm256_cvtepu8_epi32(_mm_loadl_epi64((const __m128i*)inBytes));
        }
#endif
        if constexpr (W == 16)
        {
            uint32_t word;
            __builtin_memcpy(&word, inBytes, 4);
            const __m128i zero = _mm_setzero_si128();
            const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(word));
            return (U32)_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero);
        }
#endif
        uint32_t lanes[N];
        for (int i = 0; i < N; ++i)
        {
            lanes[i] = inBytes[i];
        }
        U32 v;
        __builtin_memcpy(&v, lanes, W);
        return v;
    }
    static U32 LoadSource(const Plt_Pixel* inPixels) { return Load(inPixels); }
    static U32 LoadSource(const uint8_t* inBytes) { return LoadBytes(inBytes); }
    static U32 Splat(uint32_t inValue)
    {
        return U32{} + inValue;
    }

    static bool AllZero(U32 inValue)
    {
#if PLT_SPANS_X86
#if defined(__AVX512F__)
        if constexpr (W == 64)
        {
            return _mm512_test_epi32_mask((__m512i)inValue, (__m512i)inValue) == 0;
        }
#endif
#if defined(__AVX__)
        if constexpr (W == 32)
        {
            return _mm256_testz_si256((__m256i)inValue, (__m256i)inValue);
        }
#endif
#if defined(__SSE4_1__)
        if constexpr (W == 16)
        {
            return _mm_testz_si128((__m128i)inValue, (__m128i)inValue);
        }
#else
        if constexpr (W == 16)
        {
            const __m128i zero = _mm_setzero_si128();
            return _mm_movemask_epi8(_mm_cmpeq_epi8((__m128i)inValue, zero)) == 0xFFFF;
        }
#endif
#endif
        uint64_t words[W / 8];
        __builtin_memcpy(words, &inValue, W);
        uint64_t any = 0;
        for (uint64_t word : words)
        {
            any |= word;
        }
        return any == 0;
    }

    // Every channel of each pixel times that pixel's factor (0 to 255) / 255, rounded.
    static U32 Scale(U32 inPixels, U32 inFactor)
    {
        const U16 factor = (U16)(inFactor | (inFactor << 16));
        U16 rb = (U16)(inPixels & 0x00FF00FF) * factor + 0x80;
        rb = (rb + (rb >> 8)) >> 8;
        U16 ag = (U16)((inPixels >> 8) & 0x00FF00FF) * factor + 0x80;
        ag = (ag + (ag >> 8)) >> 8;
        return (U32)rb | ((U32)ag << 8);
    }

    static U32 SaturatedAdd(U32 inA, U32 inB)
    {
#if PLT_SPANS_X86
#if defined(__AVX512BW__)
        if constexpr (W == 64)
        {
            return (U32)_mm512_adds_epu8((__m512i)inA, (__m512i)inB);
        }
#endif
#if defined(__AVX2__)
        if constexpr (W == 32)
        {
            return (U32)_mm256_adds_epu8((__m256i)inA, (__m256i)inB);
        }
#endif
        if constexpr (W == 16)
        {
            return (U32)_mm_adds_epu8((__m128i)inA, (__m128i)inB);
        }
#endif
        const U8 a = (U8)inA;
        const U8 sum = a + (U8)inB;
        return (U32)(sum | (U8)(sum < a));
    }
};

template <int W> void Fill(Plt_Pixel* outDst, int32_t inCount, Plt_Pixel inPixel)
{
    using V = Vec<W>;
    const typename V::U32 pixels = V::Splat(inPixel);
    int32_t i = 0;
    // Long runs store whole aligned vectors, each in one cache line.
    if (inCount >= 4 * V::N)
    {
        for (; reinterpret_cast<uintptr_t>(outDst + i) % W != 0; ++i)
        {
            outDst[i] = inPixel;
        }
    }
    for (; i + V::N <= inCount; i += V::N)
    {
        V::Store(outDst + i, pixels);
    }
    if constexpr (W > 16)
    {
        Fill<W / 2>(outDst + i, inCount - i, inPixel);
    }
    else
    {
        for (; i < inCount; ++i)
        {
            outDst[i] = inPixel;
        }
    }
}

#if PLT_SPANS_X86 && defined(__AVX2__)
#define PLT_SPANS_SHORT_RUNS 1
// The pixels left after the whole vectors of a run, fewer than eight, in one 32-byte vector:
// lanes past the run read as zero and are never written (masked moves touch no memory outside
// their mask). Glyph rows and the strips of meters are mostly that short.
class ShortRun
{
public:
    using U32 = Vec<32>::U32;

    explicit ShortRun(int32_t inCount)
        : mCount(inCount), mMask(_mm256_cmpgt_epi32(_mm256_set1_epi32(inCount),
                                                    _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)))
    {
    }
    U32 Load(const Plt_Pixel* inPixels) const
    {
        return (U32)_mm256_maskload_epi32(reinterpret_cast<const int*>(inPixels), mMask);
    }
    // One byte per pixel, each widened to its lane. There are no masked byte loads: the bytes
    // are gathered in a register (stored one at a time and loaded as one vector, they would
    // wait for the stores to drain).
    U32 Load(const uint8_t* inBytes) const
    {
        uint64_t bytes;
        if (mCount >= 4)
        {
            uint32_t low, high; // overlapping where fewer than 8: the same bytes, or-ed again
            __builtin_memcpy(&low, inBytes, 4);
            __builtin_memcpy(&high, inBytes + mCount - 4, 4);
            bytes = low | (static_cast<uint64_t>(high) << (8 * (mCount - 4)));
        }
        else
        {
            bytes = inBytes[0] | (static_cast<uint64_t>(inBytes[mCount / 2]) << (8 * (mCount / 2))) |
                    (static_cast<uint64_t>(inBytes[mCount - 1]) << (8 * (mCount - 1)));
        }
        return (U32)_mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(bytes)));
    }
    void Store(Plt_Pixel* outPixels, U32 inValue) const
    {
        _mm256_maskstore_epi32(reinterpret_cast<int*>(outPixels), mMask, (__m256i)inValue);
    }

private:
    int32_t mCount;
    __m256i mMask;
};
#else
#define PLT_SPANS_SHORT_RUNS 0
#endif

// Runs one operation over a run: whole vectors of W bytes, then what is left in one short run
// where the processor has masked moves, else by the next narrower vector and single pixels.
// An operation names its Source (pixels, or coverage bytes) and gives:
//   Whole<W>(dst, src)     one whole vector, src loaded, dst still in memory (to skip or store)
//   Formula<W>(src, dst)   the formula over vectors, for every lane
//   Pixel(src, dst)        the formula over one pixel
template <int W, typename Operation>
void RunSpan(Plt_Pixel* inOutDst, const typename Operation::Source* inSrc, int32_t inCount,
             const Operation& inOperation)
{
    using V = Vec<W>;
    int32_t i = 0;
    for (; i + V::N <= inCount; i += V::N)
    {
        inOperation.template Whole<W>(inOutDst + i, V::LoadSource(inSrc + i));
    }
#if PLT_SPANS_SHORT_RUNS
    if constexpr (W == 32)
    {
        if (i < inCount)
        {
            const ShortRun run(inCount - i);
            run.Store(inOutDst + i,
                      inOperation.template Formula<W>(run.Load(inSrc + i), run.Load(inOutDst + i)));
        }
        return;
    }
#endif
    if constexpr (W > 16)
    {
        RunSpan<W / 2>(inOutDst + i, inSrc + i, inCount - i, inOperation);
    }
    else
    {
        for (; i < inCount; ++i)
        {
            inOutDst[i] = inOperation.Pixel(inSrc[i], inOutDst[i]);
        }
    }
}

template <int W> using U32Of = typename Vec<W>::U32;

struct OverOperation
{
    using Source = Plt_Pixel;
    uint32_t constant;

    template <int W> void Whole(Plt_Pixel* inOutDst, U32Of<W> inSrc) const
    {
        using V = Vec<W>;
        // Runs of transparent pixels leave the destination alone; opaque ones replace it.
        if (V::AllZero(inSrc))
        {
            return;
        }
        V::Store(inOutDst, constant == 255 && V::AllZero(~inSrc & 0xFF000000)
                               ? inSrc
                               : Formula<W>(inSrc, V::Load(inOutDst)));
    }
    template <int W> U32Of<W> Formula(U32Of<W> inSrc, U32Of<W> inDst) const
    {
        using V = Vec<W>;
        const U32Of<W> src = constant == 255 ? inSrc : V::Scale(inSrc, V::Splat(constant));
        return V::SaturatedAdd(src, V::Scale(inDst, 255 - (src >> 24)));
    }
    Plt_Pixel Pixel(Plt_Pixel inSrc, Plt_Pixel inDst) const
    {
        return OverPixel(inSrc, inDst, constant);
    }
};

struct ConstantOperation
{
    using Source = Plt_Pixel;
    uint32_t constant;

    template <int W> void Whole(Plt_Pixel* inOutDst, U32Of<W> inSrc) const
    {
        Vec<W>::Store(inOutDst, Formula<W>(inSrc, Vec<W>::Load(inOutDst)));
    }
    template <int W> U32Of<W> Formula(U32Of<W> inSrc, U32Of<W> inDst) const
    {
        using V = Vec<W>;
        return V::SaturatedAdd(V::Scale(inSrc, V::Splat(constant)),
                               V::Scale(inDst, V::Splat(255 - constant)));
    }
    Plt_Pixel Pixel(Plt_Pixel inSrc, Plt_Pixel inDst) const
    {
        return AddPixels(ScalePixel(inSrc, constant), ScalePixel(inDst, 255 - constant));
    }
};

struct KeyedOperation
{
    using Source = Plt_Pixel;
    Plt_Pixel key;

    template <int W> void Whole(Plt_Pixel* inOutDst, U32Of<W> inSrc) const
    {
        using V = Vec<W>;
        V::Store(inOutDst, V::AllZero(Keyed<W>(inSrc)) ? inSrc
                                                       : Formula<W>(inSrc, V::Load(inOutDst)));
    }
    template <int W> U32Of<W> Formula(U32Of<W> inSrc, U32Of<W> inDst) const
    {
        const U32Of<W> keyed = Keyed<W>(inSrc);
        return (inDst & keyed) | (inSrc & ~keyed);
    }
    template <int W> U32Of<W> Keyed(U32Of<W> inSrc) const
    {
        return (U32Of<W>)((inSrc & 0x00FFFFFF) == key);
    }
    Plt_Pixel Pixel(Plt_Pixel inSrc, Plt_Pixel inDst) const
    {
        return (inSrc & 0x00FFFFFF) == key ? inDst : inSrc;
    }
};

struct CoverOperation
{
    using Source = uint8_t;
    Plt_Pixel colour;

    template <int W> void Whole(Plt_Pixel* inOutDst, U32Of<W> inCoverage) const
    {
        using V = Vec<W>;
        if (V::AllZero(inCoverage))
        {
            return;
        }
        V::Store(inOutDst, V::AllZero(inCoverage ^ 255) ? V::Splat(colour)
                                                        : Formula<W>(inCoverage, V::Load(inOutDst)));
    }
    template <int W> U32Of<W> Formula(U32Of<W> inCoverage, U32Of<W> inDst) const
    {
        using V = Vec<W>;
        const U32Of<W> covered = V::Scale(V::Splat(colour), inCoverage) +
                                 V::Scale(inDst & 0x00FFFFFF, 255 - inCoverage);
        const auto untouched = (U32Of<W>)(inCoverage == 0);
        return (inDst & untouched) | (covered & ~untouched);
    }
    Plt_Pixel Pixel(uint8_t inCoverage, Plt_Pixel inDst) const
    {
        return CoverPixel(inDst, inCoverage, colour);
    }
};

template <int W>
void BlendOver(Plt_Pixel* inOutDst, const Plt_Pixel* inSrc, int32_t inCount, uint32_t inConstant)
{
    if (inConstant != 0)
    {
        RunSpan<W>(inOutDst, inSrc, inCount, OverOperation{inConstant});
    }
}

template <int W>
void BlendConstant(Plt_Pixel* inOutDst, const Plt_Pixel* inSrc, int32_t inCount,
                   uint32_t inConstant)
{
    // Times 255 / 255 is exact, so the ends of the range copy or keep.
    if (inConstant == 0 || inCount <= 0)
    {
        return;
    }
    if (inConstant == 255)
    {
        __builtin_memcpy(inOutDst, inSrc, static_cast<size_t>(inCount) * sizeof(Plt_Pixel));
        return;
    }
    RunSpan<W>(inOutDst, inSrc, inCount, ConstantOperation{inConstant});
}

template <int W>
void Keyed(Plt_Pixel* inOutDst, const Plt_Pixel* inSrc, int32_t inCount, Plt_Pixel inKey)
{
    RunSpan<W>(inOutDst, inSrc, inCount, KeyedOperation{inKey});
}

template <int W>
void Cover(Plt_Pixel* inOutDst, const uint8_t* inCoverage, int32_t inCount, Plt_Pixel inColour)
{
    RunSpan<W>(inOutDst, inCoverage, inCount, CoverOperation{inColour});
}

// The table of one variant, whose widest vector has W bytes.
template <int W> constexpr Plt_PixelSpans MakeSpans(const char* inName)
{
    return {inName, &Fill<W>, &BlendOver<W>, &BlendConstant<W>, &Keyed<W>, &Cover<W>};
}
} // namespace
