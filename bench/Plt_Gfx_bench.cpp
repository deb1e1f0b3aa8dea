// The software device context over one full 1024 x 768 frame: a solid fill, a per-pixel alpha
// blend, text drawn line under line, and a frame copy, each next to a plain memcpy of the same
// frame as the yardstick of the machine's memory speed.
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Font.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace
{
constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

void BM_Memcpy(benchmark::State& inState)
{
    Plt_Bitmap source(kWidth, kHeight);
    Plt_Bitmap target(kWidth, kHeight);
    const size_t bytes = static_cast<size_t>(kWidth) * kHeight * 4;
    for (auto _ : inState)
    {
        std::memcpy(target.Pixels(), source.Pixels(), bytes);
        benchmark::ClobberMemory();
    }
    inState.SetBytesProcessed(static_cast<int64_t>(inState.iterations() * bytes));
}
BENCHMARK(BM_Memcpy);

void BM_FillFrame(benchmark::State& inState)
{
    Plt_Bitmap frame(kWidth, kHeight);
    Plt_DC dc(&frame);
    const Plt_Brush brush = Plt_Brush::Solid(Plt_RGB(30, 40, 50));
    for (auto _ : inState)
    {
        dc.FillRect(frame.Bounds(), brush);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillFrame);

void BM_CopyFrame(benchmark::State& inState)
{
    Plt_Bitmap source(kWidth, kHeight);
    Plt_Bitmap frame(kWidth, kHeight);
    Plt_DC sourceDC(&source);
    Plt_DC dc(&frame);
    for (auto _ : inState)
    {
        dc.BitBlt(0, 0, kWidth, kHeight, sourceDC, 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyFrame);

void BM_BlendFrame(benchmark::State& inState)
{
    // A premultiplied picture with every alpha from 0 to 255.
    Plt_Bitmap source(kWidth, kHeight);
    for (int32_t y = 0; y < kHeight; ++y)
    {
        for (int32_t x = 0; x < kWidth; ++x)
        {
            const uint32_t alpha = (x + y) & 0xFF;
            source.SetPixel(x, y, (alpha << 24) | ((alpha / 2) << 16) | (alpha / 3));
        }
    }
    Plt_Bitmap frame(kWidth, kHeight);
    Plt_DC sourceDC(&source);
    Plt_DC dc(&frame);
    const Plt_BlendFunction blend{static_cast<uint8_t>(inState.range(0)), true};
    for (auto _ : inState)
    {
        dc.AlphaBlend(0, 0, kWidth, kHeight, sourceDC, 0, 0, kWidth, kHeight, blend);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlendFrame)->Arg(255)->Arg(128);

void BM_TextFrame(benchmark::State& inState)
{
    Plt_LogFont request;
    request.height = -13;
    std::strcpy(request.faceName, "Arial");
    const auto font = Plt_Font::Create(request);
    if (!font)
    {
        inState.SkipWithError("no Liberation Sans");
        return;
    }
    Plt_Bitmap frame(kWidth, kHeight);
    Plt_DC dc(&frame);
    dc.SelectFont(font.get());
    dc.SetBkMode(ePlt_BkMode_Transparent);
    std::string line;
    while (dc.GetTextExtent(line).cx < kWidth)
    {
        line += "Input 12 Gain +24.5 dB  ";
    }
    const int32_t lineHeight = font->Metrics().height;
    int64_t characters = 0;
    for (auto _ : inState)
    {
        for (int32_t y = 0; y + lineHeight <= kHeight; y += lineHeight)
        {
            Plt_Rect rect{0, y, kWidth, y + lineHeight};
            dc.DrawText(line, rect, cPlt_DT_SingleLine | cPlt_DT_NoPrefix);
            characters += static_cast<int64_t>(line.size());
        }
        benchmark::ClobberMemory();
    }
    inState.counters["chars"] =
        benchmark::Counter(static_cast<double>(characters), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextFrame);
} // namespace

BENCHMARK_MAIN();
