// The toolkit's costs on the demonstration page: a full repaint of the page (every pane drawn into
// the off-screen image, copied to the window and presented), beside a bare copy of the frame's
// bytes; and the bitmap cache decoding the whole image pack, beside a copy of the decoded bytes.
#include "GUI/Demo/GUI_DemoPage.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"
#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/GUI/Plt_WindowSystem.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The images of the pack with their decoded sizes, from the contact sheet's index.
struct PackImage
{
    int32_t id;
    size_t bytes;
};

std::vector<PackImage> ReadIndex()
{
    std::vector<PackImage> images;
    std::ifstream index(KESTRO_ARTWORK_DIR "/contact-sheet.txt");
    std::string line;
    while (std::getline(index, line))
    {
        std::istringstream fields(line);
        std::string type;
        int32_t id, width, height, pictures, bits;
        fields >> type >> id >> width >> height >> pictures >> bits;
        if (type != "FONTSTRIP")
        {
            const size_t stride = (static_cast<size_t>(bits) * width * pictures + 31) / 32 * 4;
            images.push_back({id, stride * height});
        }
    }
    return images;
}

void Pump()
{
    Plt_Msg message;
    while (Plt_PeekMessage(message, kPM_Remove))
    {
        Plt_DispatchMessage(message);
    }
}

void BM_DemoPageFullRepaint(benchmark::State& state)
{
    gBitmapMap.SetPackPath(KESTRO_IMAGE_PACK);
    Plt_HeadlessDisplay display;
    Plt_WindowSystem system(display);
    GUI_DemoPage page;
    page.CreatePage();
    Pump();
    for (auto _ : state)
    {
        page.Invalidate();
        Pump();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(1024) * 768 * 4);
}
BENCHMARK(BM_DemoPageFullRepaint)->Unit(benchmark::kMillisecond);

void BM_FrameMemcpy(benchmark::State& state)
{
    std::vector<uint32_t> from(1024 * 768, 0x12345678), to(1024 * 768);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(from.size()) * 4);
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMillisecond);

void BM_DecodeWholePack(benchmark::State& state)
{
    const std::vector<PackImage> images = ReadIndex();
    size_t bytes = 0;
    for (const PackImage& image : images)
    {
        bytes += image.bytes;
    }
    for (auto _ : state)
    {
        GUI_BitmapMap map(KESTRO_IMAGE_PACK);
        for (const PackImage& image : images)
        {
            benchmark::DoNotOptimize(map.GetBitmap(image.id)->Load());
        }
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bytes));
    state.counters["images"] = static_cast<double>(images.size());
}
BENCHMARK(BM_DecodeWholePack)->Unit(benchmark::kMillisecond);

void BM_PackBytesMemcpy(benchmark::State& state)
{
    size_t bytes = 0;
    for (const PackImage& image : ReadIndex())
    {
        bytes += image.bytes;
    }
    std::vector<uint8_t> from(bytes, 0x5A), to(bytes);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}
BENCHMARK(BM_PackBytesMemcpy)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
