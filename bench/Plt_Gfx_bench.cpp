// The software device context over one full 1024 x 768 frame, each operation next to the same
// operation done by pixman on the same pixels, in alternating blocks (Kt_Interleaved.h), once per
// span variant the processor runs (named after the operation: Blend/255/1/SSE2), so the variants
// of processors without the widest vectors are measured here too. cairo's figures and a plain
// memcpy of the frame (the yardstick of the machine's memory speed) run on their own. The machine
// is shared and noisy: pin it and read the ratios' medians, for example
//   KESTRO_BENCH_CPUS=3 bench_gfx --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "Kt_Interleaved.h"
#include "Kt_Pinning.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Font.h"
#include "Platform/GUI/Plt_PixelSpans.h"

#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <pixman.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr int kStride = kWidth * 4;
constexpr Plt_Colour kFillColour = Plt_RGB(30, 40, 50);

// A premultiplied picture with every alpha from 0 to 255, colour channels never above alpha.
Plt_Bitmap BlendSource(int32_t inWidth, int32_t inHeight)
{
    Plt_Bitmap source(inWidth, inHeight);
    for (int32_t y = 0; y < inHeight; ++y)
    {
        for (int32_t x = 0; x < inWidth; ++x)
        {
            const uint32_t alpha = (x + y) & 0xFF;
            source.SetPixel(x, y,
                            (alpha << 24) | ((alpha / 2) << 16) | ((alpha / 5) << 8) | (alpha / 3));
        }
    }
    return source;
}

// A destination that is not black, so no blend can take the shortcut of an empty destination.
Plt_Bitmap Backdrop()
{
    Plt_Bitmap frame(kWidth, kHeight);
    for (int32_t y = 0; y < kHeight; ++y)
    {
        for (int32_t x = 0; x < kWidth; ++x)
        {
            frame.SetPixel(x, y, 0xFF000000 | ((x * 7) & 0xFF) << 16 | ((y * 3) & 0xFF) << 8 | 90);
        }
    }
    return frame;
}

struct PixmanImage
{
    pixman_image_t* image;
    explicit PixmanImage(pixman_image_t* inImage) : image(inImage) {}
    PixmanImage(pixman_format_code_t inFormat, Plt_Bitmap& inBitmap)
        : image(pixman_image_create_bits(inFormat, inBitmap.Width(), inBitmap.Height(),
                                         inBitmap.Pixels(), inBitmap.Width() * 4))
    {
    }
    PixmanImage(const PixmanImage&) = delete;
    PixmanImage& operator=(const PixmanImage&) = delete;
    ~PixmanImage() { pixman_image_unref(image); }
};

PixmanImage SolidAlpha(uint8_t inAlpha)
{
    const pixman_color_t colour{0, 0, 0, static_cast<uint16_t>(inAlpha * 257)};
    return PixmanImage(pixman_image_create_solid_fill(&colour));
}

struct CairoCanvas
{
    cairo_surface_t* surface;
    cairo_t* cr;
    explicit CairoCanvas(Plt_Bitmap& inBitmap)
        : surface(cairo_image_surface_create_for_data(
              reinterpret_cast<unsigned char*>(inBitmap.Pixels()), CAIRO_FORMAT_ARGB32,
              inBitmap.Width(), inBitmap.Height(), inBitmap.Width() * 4)),
          cr(cairo_create(surface))
    {
    }
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;
    ~CairoCanvas()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

cairo_surface_t* CairoSurface(Plt_Bitmap& inBitmap, cairo_format_t inFormat)
{
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(inBitmap.Pixels()),
                                               inFormat, inBitmap.Width(), inBitmap.Height(),
                                               inBitmap.Width() * 4);
}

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

// Each scene below draws one operation over the frame twice, by the device context (Kestro) and
// by pixman (Pixman), each on its own copy of the pixels, inCount times.

// A source picture and the two copies of the frame, each side's drawing surfaces over them.
struct Frames
{
    Plt_Bitmap source;
    Plt_Bitmap frame;
    Plt_Bitmap peerFrame;
    Plt_DC sourceDC{&source};
    Plt_DC dc{&frame};
    const PixmanImage src;
    const PixmanImage dst{PIXMAN_a8r8g8b8, peerFrame};

    Frames(Plt_Bitmap inSource, const Plt_Bitmap& inFrame,
           pixman_format_code_t inSourceFormat = PIXMAN_a8r8g8b8)
        : source(std::move(inSource)), frame(inFrame), peerFrame(inFrame),
          src(inSourceFormat, source)
    {
    }
};

// Solid fill of the frame's full height, inWidth pixels wide: the whole frame is one run, a
// narrower rectangle (a panel) one run per row.
struct FillScene
{
    int32_t width;
    Plt_Bitmap frame{kWidth, kHeight};
    Plt_Bitmap peerFrame{kWidth, kHeight};
    Plt_DC dc{&frame};
    const Plt_Brush brush = Plt_Brush::Solid(kFillColour);

    explicit FillScene(int32_t inWidth) : width(inWidth) {}
    void Kestro(int inCount)
    {
        for (int i = 0; i < inCount; ++i)
        {
            dc.FillRect({0, 0, width, kHeight}, brush);
            benchmark::ClobberMemory();
        }
    }
    void Pixman(int inCount)
    {
        for (int i = 0; i < inCount; ++i)
        {
            pixman_fill(peerFrame.Pixels(), kWidth, 32, 0, 0, width, kHeight,
                        Plt_ColourToPixel(kFillColour));
            benchmark::ClobberMemory();
        }
    }
};

// Copy of a whole frame.
struct CopyScene : Frames
{
    CopyScene() : Frames(Backdrop(), Plt_Bitmap(kWidth, kHeight)) {}
    void Kestro(int inCount)
    {
        for (int i = 0; i < inCount; ++i)
        {
            dc.BitBlt(0, 0, kWidth, kHeight, sourceDC, 0, 0);
            benchmark::ClobberMemory();
        }
    }
    void Pixman(int inCount)
    {
        for (int i = 0; i < inCount; ++i)
        {
            pixman_image_composite32(PIXMAN_OP_SRC, src.image, nullptr, dst.image, 0, 0, 0, 0, 0, 0,
                                     kWidth, kHeight);
            benchmark::ClobberMemory();
        }
    }
};

// Premultiplied per-pixel alpha over the frame, faded by the constant alpha inAlpha (255: not
// faded); a scale of 2 stretches a picture of half the size to the frame.
struct BlendScene : Frames
{
    int32_t scale;
    const Plt_BlendFunction blend;
    const PixmanImage mask;

    BlendScene(uint8_t inAlpha, int32_t inScale)
        : Frames(BlendSource(kWidth / inScale, kHeight / inScale), Backdrop()),
          scale(inScale), blend{inAlpha, true}, mask(SolidAlpha(inAlpha))
    {
        if (scale != 1)
        {
            pixman_transform_t transform;
            pixman_transform_init_scale(&transform, pixman_double_to_fixed(1.0 / scale),
                                        pixman_double_to_fixed(1.0 / scale));
            pixman_image_set_transform(src.image, &transform);
            pixman_image_set_filter(src.image, PIXMAN_FILTER_NEAREST, nullptr, 0);
        }
    }
    void Kestro(int inCount)
    {
        for (int i = 0; i < inCount; ++i)
        {
            dc.AlphaBlend(0, 0, kWidth, kHeight, sourceDC, 0, 0, source.Width(), source.Height(),
                          blend);
            benchmark::ClobberMemory();
        }
    }
    void Pixman(int inCount)
    {
        pixman_image_t* maskImage = blend.constantAlpha == 255 ? nullptr : mask.image;
        for (int i = 0; i < inCount; ++i)
        {
            pixman_image_composite32(PIXMAN_OP_OVER, src.image, maskImage, dst.image, 0, 0, 0, 0, 0,
                                     0, kWidth, kHeight);
            benchmark::ClobberMemory();
        }
    }
};

// Meter strips: a picture 7 pixels wide (a meter's) blended over the frame at every column, as a
// page of meters draws them; rows this short are mostly what is left after the whole vectors.
constexpr int32_t kStripWidth = 7;

struct StripsScene : Frames
{
    StripsScene() : Frames(BlendSource(kStripWidth, kHeight), Backdrop()) {}
    void Kestro(int inCount)
    {
        for (int i = 0; i < inCount; ++i)
        {
            for (int32_t x = 0; x + kStripWidth <= kWidth; x += kStripWidth)
            {
                dc.AlphaBlend(x, 0, kStripWidth, kHeight, sourceDC, 0, 0, kStripWidth, kHeight,
                              {255, true});
            }
            benchmark::ClobberMemory();
        }
    }
    void Pixman(int inCount)
    {
        for (int i = 0; i < inCount; ++i)
        {
            for (int32_t x = 0; x + kStripWidth <= kWidth; x += kStripWidth)
            {
                pixman_image_composite32(PIXMAN_OP_OVER, src.image, nullptr, dst.image, 0, 0, 0, 0,
                                         x, 0, kStripWidth, kHeight);
            }
            benchmark::ClobberMemory();
        }
    }
};

// Constant alpha alone (the source's alpha byte not used): pixman reads the source as having
// no alpha and takes the constant from a solid mask.
struct ConstantBlendScene : Frames
{
    const PixmanImage mask = SolidAlpha(128);

    ConstantBlendScene() : Frames(Backdrop(), BlendSource(kWidth, kHeight), PIXMAN_x8r8g8b8) {}
    void Kestro(int inCount)
    {
        for (int i = 0; i < inCount; ++i)
        {
            dc.AlphaBlend(0, 0, kWidth, kHeight, sourceDC, 0, 0, kWidth, kHeight, {128, false});
            benchmark::ClobberMemory();
        }
    }
    void Pixman(int inCount)
    {
        for (int i = 0; i < inCount; ++i)
        {
            pixman_image_composite32(PIXMAN_OP_OVER, src.image, mask.image, dst.image, 0, 0, 0, 0,
                                     0, 0, kWidth, kHeight);
            benchmark::ClobberMemory();
        }
    }
};

// Text: lines of 13-pixel Arial under each other, filling the frame.
struct TextFrame
{
    std::unique_ptr<Plt_Font> font;
    std::string line;
    int32_t lineHeight = 0;

    TextFrame()
    {
        Plt_LogFont request;
        request.height = -13;
        std::strcpy(request.faceName, "Arial");
        font = Plt_Font::Create(request);
        if (!font)
        {
            return;
        }
        while (font->TextWidth(line) < kWidth)
        {
            line += "Input 12 Gain +24.5 dB  ";
        }
        lineHeight = font->Metrics().height;
    }
    int32_t Lines() const { return kHeight / lineHeight; }
};

// The device context's text beside pixman's glyph compositing with the very same glyph coverage,
// from its glyph cache.
struct TextScene
{
    const TextFrame text;
    Plt_Bitmap frame = Backdrop();
    Plt_Bitmap peerFrame = Backdrop();
    Plt_DC dc{&frame};
    std::vector<std::vector<uint8_t>> coverage;
    pixman_glyph_cache_t* cache = pixman_glyph_cache_create();
    std::vector<pixman_glyph_t> glyphs;
    const PixmanImage dst{PIXMAN_a8r8g8b8, peerFrame};
    const pixman_color_t white{0xF0F0, 0xF0F0, 0xC8C8, 0xFFFF};
    const PixmanImage colour{pixman_image_create_solid_fill(&white)};

    TextScene()
    {
        pixman_glyph_cache_freeze(cache); // inserting needs it; the cache stays as it is after
        if (!text.font)
        {
            return;
        }
        dc.SelectFont(text.font.get());
        dc.SetBkMode(ePlt_BkMode_Transparent);
        dc.SetTextColor(Plt_RGB(240, 240, 200));
        const Plt_Font& font = *text.font;
        coverage.resize(256);
        for (int code = 0; code < 256; ++code)
        {
            const Plt_Font::Glyph& glyph = font.GetGlyph(static_cast<char>(code));
            if (glyph.width == 0 || glyph.rows == 0)
            {
                continue;
            }
            // pixman wants rows of whole 32-bit words.
            const int stride = (glyph.width + 3) & ~3;
            coverage[code].resize(static_cast<size_t>(stride) * glyph.rows);
            for (int32_t y = 0; y < glyph.rows; ++y)
            {
                std::memcpy(&coverage[code][static_cast<size_t>(y) * stride],
                            font.Coverage(glyph) + static_cast<size_t>(y) * glyph.width,
                            static_cast<size_t>(glyph.width));
            }
            const PixmanImage image(pixman_image_create_bits(
                PIXMAN_a8, glyph.width, glyph.rows,
                reinterpret_cast<uint32_t*>(coverage[code].data()), stride));
            pixman_glyph_cache_insert(cache, cache, reinterpret_cast<void*>(code + 1), -glyph.left,
                                      glyph.top, image.image);
        }
    }
    TextScene(const TextScene&) = delete;
    TextScene& operator=(const TextScene&) = delete;
    ~TextScene()
    {
        pixman_glyph_cache_thaw(cache);
        pixman_glyph_cache_destroy(cache);
    }
    bool Ready() const { return text.font != nullptr; }
    void Kestro(int inCount)
    {
        for (int n = 0; n < inCount; ++n)
        {
            for (int32_t i = 0; i < text.Lines(); ++i)
            {
                Plt_Rect rect{0, i * text.lineHeight, kWidth, (i + 1) * text.lineHeight};
                dc.DrawText(text.line, rect, cPlt_DT_SingleLine | cPlt_DT_NoPrefix);
            }
            benchmark::ClobberMemory();
        }
    }
    void Pixman(int inCount)
    {
        const Plt_Font& font = *text.font;
        for (int n = 0; n < inCount; ++n)
        {
            for (int32_t i = 0; i < text.Lines(); ++i)
            {
                glyphs.clear();
                int32_t x = 0;
                const int32_t baseline = i * text.lineHeight + font.Metrics().ascent;
                for (char c : text.line)
                {
                    const auto code = static_cast<uint8_t>(c);
                    if (const void* glyph = pixman_glyph_cache_lookup(
                            cache, cache, reinterpret_cast<void*>(code + 1)))
                    {
                        glyphs.push_back({x, baseline, glyph});
                    }
                    x += font.Advance(c);
                }
                pixman_composite_glyphs_no_mask(PIXMAN_OP_OVER, colour.image, dst.image, 0, 0, 0, 0,
                                                cache, static_cast<int>(glyphs.size()),
                                                glyphs.data());
            }
            benchmark::ClobberMemory();
        }
    }
};

// One scene in alternating blocks of inBlock frames, the device context drawing with inSpans:
// subject_ns and peer_ns are the median times of one frame, ratio the median of the blocks'
// ratios.
template <class Scene, class... Arguments>
void Versus(benchmark::State& ioState, const Plt_PixelSpans* inSpans, int inBlock,
            Arguments... inArguments)
{
    Scene scene(inArguments...);
    if constexpr (requires { scene.Ready(); })
    {
        if (!scene.Ready())
        {
            ioState.SkipWithError("no Liberation Sans");
            return;
        }
    }
    Plt_PixelSpans::Use(inSpans);
    KtBench::Interleave(
        ioState, inBlock,
        [&](int inCount)
        {
            scene.Kestro(inCount);
            return true;
        },
        [&](int inCount)
        {
            scene.Pixman(inCount);
            return true;
        });
    Plt_PixelSpans::Use(nullptr);
}

// Every scene against pixman, once per span variant.
void RegisterVersusPixman()
{
    for (const Plt_PixelSpans* spans : Plt_PixelSpans::Available())
    {
        const std::string level = std::string("/") + spans->name;
        for (const int32_t width : {kWidth, 600})
        {
            benchmark::RegisterBenchmark(("Fill/" + std::to_string(width) + level).c_str(),
                                         Versus<FillScene, int32_t>, spans, 20, width);
        }
        benchmark::RegisterBenchmark(("Copy" + level).c_str(), Versus<CopyScene>, spans, 10);
        for (const uint8_t alpha : {255, 128})
        {
            for (const int32_t scale : {1, 2})
            {
                const std::string name =
                    "Blend/" + std::to_string(alpha) + "/" + std::to_string(scale) + level;
                benchmark::RegisterBenchmark(name.c_str(), Versus<BlendScene, uint8_t, int32_t>,
                                             spans, 4, alpha, scale);
            }
        }
        benchmark::RegisterBenchmark(("Strips" + level).c_str(), Versus<StripsScene>, spans, 2);
        benchmark::RegisterBenchmark(("ConstantBlend" + level).c_str(), Versus<ConstantBlendScene>,
                                     spans, 4);
        benchmark::RegisterBenchmark(("Text" + level).c_str(), Versus<TextScene>, spans, 2);
    }
}

// cairo's figures, on their own.
void BM_Fill_Cairo(benchmark::State& inState)
{
    Plt_Bitmap frame(kWidth, kHeight);
    CairoCanvas canvas(frame);
    cairo_set_operator(canvas.cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(canvas.cr, 50 / 255.0, 40 / 255.0, 30 / 255.0);
    for (auto _ : inState)
    {
        cairo_paint(canvas.cr);
        cairo_surface_flush(canvas.surface);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Fill_Cairo);

void BM_Copy_Cairo(benchmark::State& inState)
{
    Plt_Bitmap source = Backdrop();
    Plt_Bitmap frame(kWidth, kHeight);
    CairoCanvas canvas(frame);
    cairo_surface_t* src = CairoSurface(source, CAIRO_FORMAT_ARGB32);
    cairo_set_operator(canvas.cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(canvas.cr, src, 0, 0);
    for (auto _ : inState)
    {
        cairo_paint(canvas.cr);
        cairo_surface_flush(canvas.surface);
        benchmark::ClobberMemory();
    }
    cairo_surface_destroy(src);
}
BENCHMARK(BM_Copy_Cairo);

void BM_Blend_Cairo(benchmark::State& inState)
{
    const int32_t scale = static_cast<int32_t>(inState.range(1));
    Plt_Bitmap source = BlendSource(kWidth / scale, kHeight / scale);
    Plt_Bitmap frame = Backdrop();
    CairoCanvas canvas(frame);
    cairo_surface_t* src = CairoSurface(source, CAIRO_FORMAT_ARGB32);
    cairo_scale(canvas.cr, scale, scale);
    cairo_set_source_surface(canvas.cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(canvas.cr), CAIRO_FILTER_NEAREST);
    const double alpha = static_cast<double>(inState.range(0)) / 255;
    for (auto _ : inState)
    {
        cairo_paint_with_alpha(canvas.cr, alpha);
        cairo_surface_flush(canvas.surface);
        benchmark::ClobberMemory();
    }
    cairo_surface_destroy(src);
}
BENCHMARK(BM_Blend_Cairo)->Args({255, 1})->Args({128, 1})->Args({255, 2})->Args({128, 2});

// cairo's own text path over the same face file; the face lives as long as the program, since
// cairo's font caches keep it.
cairo_font_face_t* CairoFace()
{
    static cairo_font_face_t* sFace = []() -> cairo_font_face_t*
    {
        FT_Library library = nullptr;
        FT_Face face = nullptr;
        const std::string path =
            std::string(Plt_Font::FaceFolder()) + "/LiberationSans-Regular.ttf";
        if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, path.c_str(), 0, &face) != 0)
        {
            return nullptr;
        }
        return cairo_ft_font_face_create_for_ft_face(face, 0);
    }();
    return sFace;
}

void BM_Text_Cairo(benchmark::State& inState)
{
    const TextFrame text;
    if (!text.font || !CairoFace())
    {
        inState.SkipWithError("no Liberation Sans");
        return;
    }
    Plt_Bitmap frame = Backdrop();
    CairoCanvas canvas(frame);
    cairo_set_font_face(canvas.cr, CairoFace());
    cairo_set_font_size(canvas.cr, 13);
    cairo_set_source_rgb(canvas.cr, 240 / 255.0, 240 / 255.0, 200 / 255.0);
    const int32_t ascent = text.font->Metrics().ascent;
    for (auto _ : inState)
    {
        for (int32_t i = 0; i < text.Lines(); ++i)
        {
            cairo_move_to(canvas.cr, 0, i * text.lineHeight + ascent);
            cairo_show_text(canvas.cr, text.line.c_str());
        }
        cairo_surface_flush(canvas.surface);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Text_Cairo);
} // namespace

int main(int argc, char** argv)
{
    KtBench::Pin(false);
    RegisterVersusPixman();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
