// Cmn_String against std::string and snprintf on the same work: copying a label, building a
// text piece by piece, and formatting a log line.
#include "LSCmn/Cmn_String.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace
{
const char* const cLabel = "Input 12 - Vocal Microphone Left"; // longer than std::string's SSO
const char* const cPiece = "0123456789";

void CopyCmnString(benchmark::State& ioState)
{
    const Cmn_String source(cLabel);
    for (auto _ : ioState)
    {
        Cmn_String copy(source);
        benchmark::DoNotOptimize(copy.c_str());
    }
}
BENCHMARK(CopyCmnString);

void CopyStdString(benchmark::State& ioState)
{
    const std::string source(cLabel);
    for (auto _ : ioState)
    {
        std::string copy(source);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(CopyStdString);

// Appends ioState.range(0) pieces of 10 characters.
void AppendCmnString(benchmark::State& ioState)
{
    for (auto _ : ioState)
    {
        Cmn_String text;
        for (int64_t i = 0; i < ioState.range(0); ++i)
            text += cPiece;
        benchmark::DoNotOptimize(text.c_str());
    }
}
BENCHMARK(AppendCmnString)->Arg(10)->Arg(100);

void AppendCmnStringReserved(benchmark::State& ioState)
{
    for (auto _ : ioState)
    {
        Cmn_String text;
        text.Reserve(static_cast<int32_t>(ioState.range(0) * 10));
        for (int64_t i = 0; i < ioState.range(0); ++i)
            text += cPiece;
        benchmark::DoNotOptimize(text.c_str());
    }
}
BENCHMARK(AppendCmnStringReserved)->Arg(10)->Arg(100);

void AppendStdString(benchmark::State& ioState)
{
    for (auto _ : ioState)
    {
        std::string text;
        for (int64_t i = 0; i < ioState.range(0); ++i)
            text += cPiece;
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(AppendStdString)->Arg(10)->Arg(100);

void PrintfCmnString(benchmark::State& ioState)
{
    Cmn_String text;
    int32_t count = 0;
    for (auto _ : ioState)
    {
        text.Printf("%s: level %d, gain %.2f dB", cLabel, ++count, -3.25);
        benchmark::DoNotOptimize(text.c_str());
    }
}
BENCHMARK(PrintfCmnString);

// A fresh string each time: the first format goes through the stack buffer.
void PrintfCmnStringFresh(benchmark::State& ioState)
{
    int32_t count = 0;
    for (auto _ : ioState)
    {
        Cmn_String text;
        text.Printf("%s: level %d, gain %.2f dB", cLabel, ++count, -3.25);
        benchmark::DoNotOptimize(text.c_str());
    }
}
BENCHMARK(PrintfCmnStringFresh);

void PrintfSnprintfToStdString(benchmark::State& ioState)
{
    int32_t count = 0;
    for (auto _ : ioState)
    {
        char buffer[1024];
        const int length = std::snprintf(buffer, sizeof(buffer), "%s: level %d, gain %.2f dB",
                                         cLabel, ++count, -3.25);
        std::string text(buffer, static_cast<size_t>(length));
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(PrintfSnprintfToStdString);
} // namespace

BENCHMARK_MAIN();
