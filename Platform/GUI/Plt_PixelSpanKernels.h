// The span loops of Plt_PixelSpans, written once over the compiler's generic vectors and
// included only by the variant files, each compiled for its own instruction set. Everything here
// has internal linkage, so no variant's code can stand in for another's at link time; for the
// same reason nothing here instantiates a standard-library template.
//
// A vector of W bytes holds W / 4 pixels. Two colour channels share each 32-bit lane as the
// 16-bit halves of 0x00RR00BB (or 0x00AA00GG), so one 16-bit multiply scales two channels and
// no lane ever needs shuffling. A run takes whole vectors, the last of them ending where the run
// ends (overlapping the one before it); a shorter run takes one vector split in two overlapping
// halves, or narrower vectors, and a single pixel is worked out in a 32-bit word by the same
// formula.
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
    static U32 LoadSource(const Plt_Pixel* inPixels)
    {
        return Load(inPixels);
    }
    static U32 LoadSource(const uint8_t* inBytes)
    {
        return LoadBytes(inBytes);
    }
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

    // t / 255 rounded for the 16-bit lanes t = x * a + 128 of bytes x and a: (t + t / 256) / 256,
    // which for these t is (t * 257) / 65536, one multiply keeping the high half.
    static U16 DivideBy255(U16 inT)
    {
#if PLT_SPANS_X86
#if defined(__AVX512BW__)
        if constexpr (W == 64)
        {
            return (U16)_mm512_mulhi_epu16((__m512i)inT, _mm512_set1_epi16(257));
        }
#endif
#if defined(__AVX2__)
        if constexpr (W == 32)
        {
            return (U16)_mm256_mulhi_epu16((__m256i)inT, _mm256_set1_epi16(257));
        }
#endif
        if constexpr (W == 16)
        {
            return (U16)_mm_mulhi_epu16((__m128i)inT, _mm_set1_epi16(257));
        }
#endif
        return (inT + (inT >> 8)) >> 8;
    }

    // Every channel of each pixel times its lane's factor (0 to 255, in both 16-bit halves)
    // / 255, rounded.
    static U32 ScaleHalves(U32 inPixels, U16 inFactor)
    {
        const U16 rb = DivideBy255((U16)(inPixels & 0x00FF00FF) * inFactor + 0x80);
        const U16 ag = DivideBy255(((U16)inPixels >> 8) * inFactor + 0x80);
        return (U32)(rb | (ag << 8));
    }

    // Every channel of each pixel times that pixel's factor (0 to 255) / 255, rounded.
    static U32 Scale(U32 inPixels, U32 inFactor)
    {
        return ScaleHalves(inPixels, (U16)(inFactor | (inFactor << 16)));
    }

    // 255 minus each pixel's alpha, in both 16-bit halves of its lane.
    static U16 InverseAlphaHalves(U32 inPixels)
    {
#if PLT_SPANS_X86 && defined(__AVX2__)
        // The alpha byte of each pixel (byte 4i + 3 of every 16) to both halves of its lane.
        const __m128i alphaBytes =
            _mm_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
#if defined(__AVX512BW__)
        if constexpr (W == 64)
        {
            const __m512i alpha = _mm512_shuffle_epi8(
                (__m512i)inPixels, _mm512_maskz_broadcast_i32x4(0xFFFF, alphaBytes));
            return (U16)_mm512_xor_si512(alpha, _mm512_set1_epi16(255));
        }
#endif
        if constexpr (W == 32)
        {
            const __m256i alpha =
                _mm256_shuffle_epi8((__m256i)inPixels, _mm256_broadcastsi128_si256(alphaBytes));
            return (U16)_mm256_xor_si256(alpha, _mm256_set1_epi16(255));
        }
        if constexpr (W == 16)
        {
            const __m128i alpha = _mm_shuffle_epi8((__m128i)inPixels, alphaBytes);
            return (U16)_mm_xor_si128(alpha, _mm_set1_epi16(255));
        }
#endif
        const U32 inverse = ~inPixels >> 24;
        return (U16)(inverse | (inverse << 16));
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

#if PLT_SPANS_X86
// A run of N / 2 to N - 1 pixels in one vector of N lanes: its first N / 2 pixels in the low
// half, its last N / 2 in the high half. Where the halves overlap, both hold the same pixels,
// worked out from the same destination, so storing both stores each pixel's one value. Glyph
// rows and the strips of meters are mostly that short.
template <int W> class SplitVector
{
public:
    using U32 = typename Vec<W>::U32;

    explicit SplitVector(int32_t inCount) : mSecond(inCount - W / 8) {}
    U32 Load(const Plt_Pixel* inPixels) const
    {
        const Plt_Pixel* second = inPixels + mSecond;
#if defined(__AVX512BW__)
        if constexpr (W == 64)
        {
            const Vec<32>::U32 low = Vec<32>::Load(inPixels);
            const Vec<32>::U32 high = Vec<32>::Load(second);
            return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                                           14, 15);
        }
#endif
#if defined(__AVX2__)
        if constexpr (W == 32)
        {
            return (U32)_mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(second),
                                            reinterpret_cast<const __m128i*>(inPixels));
        }
#endif
        if constexpr (W == 16)
        {
            return (U32)_mm_unpacklo_epi64(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(inPixels)),
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(second)));
        }
    }
    // One byte per pixel, each widened to its lane.
    U32 Load(const uint8_t* inBytes) const
    {
        const uint8_t* second = inBytes + mSecond;
#if defined(__AVX512BW__)
        if constexpr (W == 64)
        {
            uint64_t low, high;
            __builtin_memcpy(&low, inBytes, 8);
            __builtin_memcpy(&high, second, 8);
            return (U32)_mm512_maskz_cvtepu8_epi32(
                0xFFFF, _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low)));
        }
#endif
#if defined(__AVX2__)
        if constexpr (W == 32)
        {
            uint32_t low, high;
            __builtin_memcpy(&low, inBytes, 4);
            __builtin_memcpy(&high, second, 4);
            return (U32)_mm256_cvtepu8_epi32(
                _mm_cvtsi64_si128(static_cast<long long>(low | static_cast<uint64_t>(high) << 32)));
        }
#endif
        if constexpr (W == 16)
        {
            uint16_t low, high;
            __builtin_memcpy(&low, inBytes, 2);
            __builtin_memcpy(&high, second, 2);
            const __m128i zero = _mm_setzero_si128();
            const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(low | uint32_t{high} << 16));
            return (U32)_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero);
        }
    }
    void Store(Plt_Pixel* outPixels, U32 inValue) const
    {
        Plt_Pixel* second = outPixels + mSecond;
#if defined(__AVX512BW__)
        if constexpr (W == 64)
        {
            Vec<32>::Store(outPixels,
                           __builtin_shufflevector(inValue, inValue, 0, 1, 2, 3, 4, 5, 6, 7));
            Vec<32>::Store(second,
                           __builtin_shufflevector(inValue, inValue, 8, 9, 10, 11, 12, 13, 14, 15));
        }
#endif
#if defined(__AVX2__)
        if constexpr (W == 32)
        {
            _mm256_storeu2_m128i(reinterpret_cast<__m128i*>(second),
                                 reinterpret_cast<__m128i*>(outPixels), (__m256i)inValue);
        }
#endif
        if constexpr (W == 16)
        {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(outPixels), (__m128i)inValue);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(second),
                             _mm_unpackhi_epi64((__m128i)inValue, (__m128i)inValue));
        }
    }

private:
    int32_t mSecond; // where the high half's pixels start
};
#endif

#if PLT_SPANS_X86
// Runs of at least this many pixels (64 KiB) are filled by the processor's string store, which can
// write whole cache lines without reading them first: a whole frame measured a tenth faster than
// in vectors. It is slow to start, so rows of a panel (up to the width of a screen) measured
// slower with it, and take vectors.
constexpr int32_t cStringFillPixels = 16384;

void StringFill(Plt_Pixel* outDst, int32_t inCount, Plt_Pixel inPixel)
{
    size_t count = static_cast<size_t>(inCount);
    asm volatile("rep stosl" : "+D"(outDst), "+c"(count) : "a"(inPixel) : "memory");
}
#endif

template <int W> void Fill(Plt_Pixel* outDst, int32_t inCount, Plt_Pixel inPixel)
{
    using V = Vec<W>;
#if PLT_SPANS_X86
    if (inCount >= cStringFillPixels)
    {
        StringFill(outDst, inCount, inPixel);
        return;
    }
#endif
    if (inCount < V::N)
    {
        if constexpr (W > 16)
        {
            Fill<W / 2>(outDst, inCount, inPixel);
        }
        else
        {
            for (int32_t i = 0; i < inCount; ++i)
            {
                outDst[i] = inPixel;
            }
        }
        return;
    }
    const typename V::U32 pixels = V::Splat(inPixel);
    // The ends in one vector each, and between them whole aligned vectors, each in one cache
    // line, eight at a time (four at a time measured a fifth slower over 16-byte vectors, on
    // rows that do not stay in the cache). The eight stores are unrolled: as a loop of one
    // store each, its branch held 16-byte vectors to one store a cycle, and a panel's rows took
    // 1.5-1.9 times pixman's fill; unrolled, about the same time.
    V::Store(outDst, pixels);
    V::Store(outDst + inCount - V::N, pixels);
    int32_t i = static_cast<int32_t>((0 - reinterpret_cast<uintptr_t>(outDst)) % W / 4);
    for (; i + 8 * V::N <= inCount; i += 8 * V::N)
    {
#pragma GCC unroll 8
        for (int32_t k = 0; k < 8 * V::N; k += V::N)
        {
            V::Store(outDst + i + k, pixels);
        }
    }
    for (; i + V::N <= inCount; i += V::N)
    {
        V::Store(outDst + i, pixels);
    }
}

// Copies take 16-byte vectors on every processor: a copy is bound by memory, and wider vectors
// measured slower at it, not faster.
void Copy(Plt_Pixel* outDst, const Plt_Pixel* inSrc, int32_t inCount, uint32_t)
{
    using V = Vec<16>;
    if (inCount < V::N)
    {
        for (int32_t i = 0; i < inCount; ++i)
        {
            outDst[i] = inSrc[i];
        }
        return;
    }
    // The ends in one vector each, and between them four vectors at a time, stored whole and
    // aligned (each in one cache line).
    const V::U32 lastPixels = V::Load(inSrc + inCount - V::N);
    V::Store(outDst, V::Load(inSrc));
    int32_t i = static_cast<int32_t>((0 - reinterpret_cast<uintptr_t>(outDst)) % 16 / 4);
    for (; i + 4 * V::N <= inCount; i += 4 * V::N)
    {
        const V::U32 a = V::Load(inSrc + i);
        const V::U32 b = V::Load(inSrc + i + V::N);
        const V::U32 c = V::Load(inSrc + i + 2 * V::N);
        const V::U32 d = V::Load(inSrc + i + 3 * V::N);
        V::Store(outDst + i, a);
        V::Store(outDst + i + V::N, b);
        V::Store(outDst + i + 2 * V::N, c);
        V::Store(outDst + i + 3 * V::N, d);
    }
    for (; i + V::N <= inCount; i += V::N)
    {
        V::Store(outDst + i, V::Load(inSrc + i));
    }
    V::Store(outDst + inCount - V::N, lastPixels);
}

// Runs one operation over a run: whole vectors of W bytes, the last of them ending where the run
// ends, so it overlaps the one before it unless the run is whole vectors; its pixels are worked
// out first, from the destination as it was, and stored last, over the same values. A run
// shorter than a vector takes one split vector, or goes to the next narrower vector, and a single
// pixel to the formula over one pixel. An operation names its Source (pixels, or coverage bytes)
// and gives:
//   Whole<W>(dst, src)     one whole vector, src loaded, dst still in memory (to skip or store)
//   Formula<W>(src, dst)   the formula over vectors, for every lane
//   Pixel(src, dst)        the formula over one pixel
// Source and destination must not overlap (a blit within one bitmap reads from a snapshot).
template <int W, typename Operation>
void RunSpan(Plt_Pixel* inOutDst, const typename Operation::Source* inSrc, int32_t inCount,
             const Operation& inOperation)
{
    using V = Vec<W>;
    if (inCount >= V::N)
    {
        const int32_t last = inCount - V::N;
        const typename V::U32 lastPixels =
            inOperation.template Formula<W>(V::LoadSource(inSrc + last), V::Load(inOutDst + last));
        for (int32_t i = 0; i < last; i += V::N)
        {
            inOperation.template Whole<W>(inOutDst + i, V::LoadSource(inSrc + i));
        }
        V::Store(inOutDst + last, lastPixels);
        return;
    }
#if PLT_SPANS_X86
    if (inCount >= V::N / 2 && inCount > 1)
    {
        const SplitVector<W> split(inCount);
        split.Store(inOutDst,
                    inOperation.template Formula<W>(split.Load(inSrc), split.Load(inOutDst)));
        return;
    }
#endif
    if constexpr (W > 16)
    {
        RunSpan<W / 2>(inOutDst, inSrc, inCount, inOperation);
    }
    else
    {
        for (int32_t i = 0; i < inCount; ++i)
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
        return V::SaturatedAdd(src, V::ScaleHalves(inDst, V::InverseAlphaHalves(src)));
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
        const auto factor = (typename V::U16)V::Splat(constant | constant << 16);
        return V::SaturatedAdd(V::ScaleHalves(inSrc, factor), V::ScaleHalves(inDst, factor ^ 255));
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
        V::Store(inOutDst,
                 V::AllZero(Keyed<W>(inSrc)) ? inSrc : Formula<W>(inSrc, V::Load(inOutDst)));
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
        V::Store(inOutDst, V::AllZero(inCoverage ^ 255)
                               ? V::Splat(colour)
                               : Formula<W>(inCoverage, V::Load(inOutDst)));
    }
    template <int W> U32Of<W> Formula(U32Of<W> inCoverage, U32Of<W> inDst) const
    {
        using V = Vec<W>;
        const auto factor = (typename V::U16)(inCoverage | (inCoverage << 16));
        const U32Of<W> covered = V::ScaleHalves(V::Splat(colour), factor) +
                                 V::ScaleHalves(inDst & 0x00FFFFFF, factor ^ 255);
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

// The table of one variant, whose widest vector has W bytes. Fills store 32-byte vectors at
// most: 64-byte ones measured a fifth slower than pixman's fill over a panel's rows, 32-byte
// ones faster.
template <int W> constexpr Plt_PixelSpans MakeSpans(const char* inName)
{
    return {inName,   &Fill<(W > 32 ? 32 : W)>, &Copy, &BlendOver<W>, &BlendConstant<W>, &Keyed<W>,
            &Cover<W>};
}
} // namespace
