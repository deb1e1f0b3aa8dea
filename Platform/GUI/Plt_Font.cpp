#include "Platform/GUI/Plt_Font.h"

#include "Platform/Plt_CodePage.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace
{
constexpr const char* cFaceFolders[] = {
    "/usr/share/fonts/truetype/liberation2",
    "/usr/share/fonts/truetype/liberation",
};
constexpr const char* cFaceFiles[4] = {
    "LiberationSans-Regular.ttf",
    "LiberationSans-Bold.ttf",
    "LiberationSans-Italic.ttf",
    "LiberationSans-BoldItalic.ttf",
};

// A face file whole (empty when it cannot be read), in one read: every program that draws text
// loads four of some 400 KB each as it starts.
std::vector<uint8_t> ReadFaceFile(const std::string& inPath)
{
    std::ifstream in(inPath, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size <= 0)
        return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return {};
    return bytes;
}

// FreeType's library object and the face files, loaded once; every FreeType call goes through
// the lock, because the library object is not thread-safe.
struct FaceStore
{
    std::mutex lock;
    FT_Library library = nullptr;
    std::string folder;
    std::vector<uint8_t> files[4];

    FaceStore()
    {
        if (FT_Init_FreeType(&library) != 0)
        {
            library = nullptr;
            return;
        }
        for (const char* candidate : cFaceFolders)
        {
            for (int i = 0; i < 4; ++i)
                files[i] = ReadFaceFile(std::string(candidate) + "/" + cFaceFiles[i]);
            if (!files[0].empty())
            {
                folder = candidate;
                return;
            }
        }
    }
};

FaceStore& Store()
{
    static FaceStore sStore;
    return sStore;
}

bool Contains(std::string_view inText, std::string_view inWord)
{
    std::string lower(inText);
    for (char& c : lower)
    {
        c = Plt_CodePage::AsciiToLower(c);
    }
    return lower.find(inWord) != std::string::npos;
}

int32_t Round(double inValue)
{
    return static_cast<int32_t>(std::lround(inValue));
}

struct FaceCloser
{
    void operator()(FT_Face inFace) const { FT_Done_Face(inFace); }
};
} // namespace

std::string_view Plt_Font::FaceFolder()
{
    return Store().folder;
}

int32_t Plt_Font::TextWidth(std::string_view inText) const
{
    int32_t width = 0;
    for (char c : inText)
    {
        width += Advance(c);
    }
    return width;
}

std::unique_ptr<Plt_Font> Plt_Font::Create(const Plt_LogFont& inRequest)
{
    FaceStore& store = Store();
    std::lock_guard guard(store.lock);
    const std::string_view name(inRequest.faceName,
                                strnlen(inRequest.faceName, sizeof inRequest.faceName));
    const bool bold = inRequest.weight >= 600 || Contains(name, "bold");
    const bool italic = inRequest.italic != 0 || Contains(name, "italic");
    int index = (bold ? 1 : 0) + (italic ? 2 : 0);
    if (store.files[index].empty())
    {
        index = 0;
    }
    const std::vector<uint8_t>& file = store.files[index];
    FT_Face rawFace = nullptr;
    if (!store.library || file.empty() ||
        FT_New_Memory_Face(store.library, file.data(), static_cast<FT_Long>(file.size()), 0,
                           &rawFace) != 0)
    {
        return nullptr;
    }
    std::unique_ptr<FT_FaceRec_, FaceCloser> face(rawFace);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(rawFace, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(rawFace, FT_SFNT_HHEA));
    if (!os2 || !hhea)
    {
        return nullptr;
    }
    const double unitsPerEm = rawFace->units_per_EM;
    const double winAscent = os2->usWinAscent;
    const double winDescent = os2->usWinDescent;

    std::unique_ptr<Plt_Font> font(new Plt_Font);
    font->mRequest = inRequest;
    Plt_TextMetrics& m = font->mMetrics;
    // A negative height asks for the em size, a positive one for the cell (ascent + descent).
    const int32_t height = inRequest.height == 0 ? 16 : inRequest.height;
    double ppem;
    if (height < 0)
    {
        ppem = -height;
        m.ascent = Round(winAscent * ppem / unitsPerEm);
        m.descent = Round(winDescent * ppem / unitsPerEm);
    }
    else
    {
        ppem = height * unitsPerEm / (winAscent + winDescent);
        m.descent = Round(winDescent * height / (winAscent + winDescent));
        m.ascent = height - m.descent;
    }
    m.height = m.ascent + m.descent;
    m.internalLeading = m.height - Round(ppem);
    const double hheaGap =
        hhea->Line_Gap - ((winAscent + winDescent) - (hhea->Ascender - hhea->Descender));
    m.externalLeading = std::max(0, Round(hheaGap * ppem / unitsPerEm));
    m.aveCharWidth = Round(os2->xAvgCharWidth * ppem / unitsPerEm);
    m.weight = bold ? 700 : 400;
    m.italic = italic ? 1 : 0;

    if (FT_Set_Char_Size(rawFace, 0, static_cast<FT_F26Dot6>(std::lround(ppem * 64)), 72, 72) != 0)
    {
        return nullptr;
    }
    for (int code = 0; code < 256; ++code)
    {
        Glyph& glyph = font->mGlyphs[code];
        // Control characters draw nothing and take no room.
        if (code < 0x20 || code == 0x7F)
        {
            continue;
        }
        const char32_t unicode = Plt_CodePage::ToUnicode(static_cast<char>(code));
        const FT_UInt glyphIndex = FT_Get_Char_Index(rawFace, unicode);
        if (FT_Load_Glyph(rawFace, glyphIndex, FT_LOAD_DEFAULT | FT_LOAD_RENDER) != 0)
        {
            continue;
        }
        const FT_GlyphSlot slot = rawFace->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.offset = font->mCoverage.size();
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
        {
            glyph.width = static_cast<int32_t>(bitmap.width);
            glyph.rows = static_cast<int32_t>(bitmap.rows);
            for (unsigned row = 0; row < bitmap.rows; ++row)
            {
                const uint8_t* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
                font->mCoverage.insert(font->mCoverage.end(), src, src + bitmap.width);
            }
        }
        m.maxCharWidth = std::max(m.maxCharWidth, glyph.advance);
    }
    return font;
}

const Plt_Font* Plt_Font::Default()
{
    static const std::unique_ptr<Plt_Font> sDefault = []
    {
        Plt_LogFont request;
        request.height = -13;
        std::strcpy(request.faceName, "Arial");
        return Create(request);
    }();
    return sDefault.get();
}
