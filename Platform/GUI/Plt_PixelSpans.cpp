#include "Platform/GUI/Plt_PixelSpans.h"

#include <atomic>
#include <vector>

// The variants, each in its own file compiled for its instruction set.
extern const Plt_PixelSpans gPlt_PixelSpansPortable;
#if defined(__x86_64__)
extern const Plt_PixelSpans gPlt_PixelSpans128;
extern const Plt_PixelSpans gPlt_PixelSpans256;
extern const Plt_PixelSpans gPlt_PixelSpans512;
#endif

std::span<const Plt_PixelSpans* const> Plt_PixelSpans::Available()
{
    static const std::vector<const Plt_PixelSpans*> sAvailable = []
    {
        std::vector<const Plt_PixelSpans*> variants{&gPlt_PixelSpansPortable};
#if defined(__x86_64__)
        variants.push_back(&gPlt_PixelSpans128);
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx2"))
        {
            variants.push_back(&gPlt_PixelSpans256);
        }
        if (__builtin_cpu_supports("avx512bw"))
        {
            variants.push_back(&gPlt_PixelSpans512);
        }
#endif
        return variants;
    }();
    return sAvailable;
}

const Plt_PixelSpans& Plt_PixelSpans::Best()
{
    static const Plt_PixelSpans& sBest = *Available().back();
    return sBest;
}

namespace
{
std::atomic<const Plt_PixelSpans*> sPlt_CurrentSpans{nullptr};
}

const Plt_PixelSpans& Plt_PixelSpans::Current()
{
    const Plt_PixelSpans* chosen = sPlt_CurrentSpans.load(std::memory_order_relaxed);
    return chosen ? *chosen : Best();
}

void Plt_PixelSpans::Use(const Plt_PixelSpans* inSpans)
{
    sPlt_CurrentSpans.store(inSpans, std::memory_order_relaxed);
}
