/*
 * Turns strips of character cells from the program's resources into text on a device context.
 * Select resolves a font ID and colour to a GUI_LoadedFontStrip, loading and tinting it on first
 * use; Measure and Draw begin with a Select and give up when it leaves no font. Draw measures the
 * text to place it, then blends one cell per character from the font's own context. The map
 * sLoadedFontStrips owns the loaded fonts, while GUI_FontStrip objects hold plain pointers into
 * it, so an entry must not be removed while such an object may still use it.
 */
#include "GUI/Toolkit/Drawing/GUI_FontStrip.h"

#include "LSCmn/Cmn_Assert.h"
#include "Platform/GUI/Plt_Bitmap.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_ResourceModule.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The font info record that heads a FONTSTRIP resource.
struct GUI_FontStripInfo
{
    // Also the length of the advance table that follows this record.
    int32_t numChars;
    int32_t rows;
    // Divides character codes to find their cell, so it must not be zero; LoadFontStrip refuses
    // such a record.
    int32_t columns;
    int32_t cellWidth;
    int32_t cellHeight;
};
// The record is copied byte for byte from the resource, so it must stay five packed 32-bit values.
static_assert(sizeof(GUI_FontStripInfo) == 20);

// One font in one colour, kept for the run.
struct GUI_LoadedFontStrip
{
    GUI_FontStripInfo mFontInfo{};
    std::vector<int32_t> mAdvances;
    // Together with mFontID, lets Select tell whether the current font already fits the request.
    Plt_Colour mColour = 0;
    // Has mStrip selected once loading succeeds, so Draw can use it directly as the source of its
    // blends.
    Plt_DC mDC;
    int32_t mFontID = 0;
    Plt_Bitmap mStrip;
};

// Construction stores just the ID; the resource is read at the first Select, so nothing is loaded
// during static initialisation.
GUI_FontStrip gGUI_FontStrip1125(1125);
GUI_FontStrip gGUI_FontStrip1126(1126);

namespace
{
constexpr Plt_Colour cUntinted = 0xFFFFFF;
// Code 63, so a font of 63 characters or fewer has no cell for it; Advance then gives 0 and
// nothing is drawn.
constexpr char cReplacement = '?';
// Larger strips than this are not fonts: the strip is refused as if it could not be made.
constexpr int64_t cMaxStripSide = 16384;

// Holds successful loads only. The fonts sit behind unique_ptr, so their addresses stay the same
// as the map grows.
std::map<std::string, std::unique_ptr<GUI_LoadedFontStrip>> sLoadedFontStrips;

// Fills outFont from the resource, checking each size before the bytes it covers are read. On
// failure outFont may be partly filled, and the caller discards it.
bool LoadFontStrip(GUI_LoadedFontStrip& outFont, int32_t inFontID, Plt_Colour inColour)
{
    const std::span<const uint8_t> resource =
        Plt_ResourceModule::Program().Find("FONTSTRIP", static_cast<uint16_t>(inFontID));
    if (resource.empty())
        return Cmn_Assert::FailedVerify("resInfoHandle", __FILE__, __LINE__);
    const int64_t resSize = static_cast<int64_t>(resource.size());
    if (resSize <= static_cast<int64_t>(sizeof(GUI_FontStripInfo)))
        return Cmn_Assert::FailedVerify("resSize > sizeof(FontInfo)", __FILE__, __LINE__);
    GUI_FontStripInfo& info = outFont.mFontInfo;
    std::memcpy(&info, resource.data(), sizeof(info));
    // Computed in 64 bits, because the product of two 32-bit values from the resource could
    // overflow before the limit is tested.
    const int64_t width = int64_t(info.columns) * info.cellWidth;
    const int64_t height = int64_t(info.rows) * info.cellHeight;
    const bool shaped = info.numChars > 0 && info.rows > 0 && info.columns > 0 &&
                        info.cellWidth > 0 && info.cellHeight > 0 && width <= cMaxStripSide &&
                        height <= cMaxStripSide;
    // Stays 0 for a bad shape; otherwise the side limit keeps it at 2^28 or less. As an example of
    // the size test below, 128 characters in 8 rows and 16 columns of 10 x 12 cells make 160 x 96
    // = 15360 pixels and need 20 + 512 + 61440 = 61972 bytes.
    const int64_t numPixels = shaped ? width * height : 0;
    if (!shaped ||
        resSize < int64_t(sizeof(GUI_FontStripInfo)) + int64_t(info.numChars) * 4 + numPixels * 4)
        return Cmn_Assert::FailedVerify(
            "resSize >= (sizeof(FontInfo) + mFontInfo.numChars * sizeof(Cmn_Int32) + "
            "numPixels * 4)",
            __FILE__, __LINE__);
    outFont.mAdvances.resize(static_cast<size_t>(info.numChars));
    const uint8_t* advances = resource.data() + sizeof(info);
    std::memcpy(outFont.mAdvances.data(), advances, outFont.mAdvances.size() * 4);

    const uint8_t* pixels = advances + outFont.mAdvances.size() * 4;
    Plt_Bitmap& strip = outFont.mStrip;
    if (!strip.SetDIBits(static_cast<int32_t>(width), static_cast<int32_t>(height), 32, pixels,
                         static_cast<size_t>(numPixels * 4)))
        return Cmn_Assert::FailedVerify("pBits", __FILE__, __LINE__);
    // Premultiplied white: scaling the colour bytes gives the same coverage in the tint.
    if (inColour != cUntinted)
    {
        // Alpha is kept and each colour byte scaled by its part of the tint: with pure red,
        // 0x80808080 becomes 0x80800000. No colour byte can exceed its alpha afterwards, so the
        // pixel stays validly premultiplied.
        const uint32_t red = Plt_GetRValue(inColour);
        const uint32_t green = Plt_GetGValue(inColour);
        const uint32_t blue = Plt_GetBValue(inColour);
        Plt_Pixel* pixel = strip.Pixels();
        for (int64_t i = 0; i < numPixels; ++i, ++pixel)
        {
            const uint32_t p = *pixel;
            *pixel = (p & 0xFF000000) | ((((p >> 16) & 0xFF) * red / 255) << 16) |
                     ((((p >> 8) & 0xFF) * green / 255) << 8) | ((p & 0xFF) * blue / 255);
        }
    }
    outFont.mColour = inColour;
    outFont.mFontID = inFontID;
    // Hands over the address of the strip inside outFont, so the record must not be moved from
    // here on.
    outFont.mDC.SelectBitmap(&strip);
    return true;
}

// The loaded font of the pair; null when it cannot be loaded (asked again next time).
GUI_LoadedFontStrip* GetTintedFontStrip(int32_t inFontID, Plt_Colour inColour)
{
    const std::string key = std::to_string(inFontID) + std::to_string(inColour);
    const auto found = sLoadedFontStrips.find(key);
    if (found != sLoadedFontStrips.end())
        return found->second.get();
    auto font = std::make_unique<GUI_LoadedFontStrip>();
    if (!LoadFontStrip(*font, inFontID, inColour))
        return nullptr;
    return (sLoadedFontStrips[key] = std::move(font)).get();
}

// The cell of a character: signed 8-bit codes, and codes past the font, show as '?'.
int32_t CharacterCode(char inCharacter, int32_t inNumChars)
{
    // The cast makes the result the same whether plain char is signed or not: byte 0xE9 becomes
    // -23 and is replaced.
    const int32_t code = static_cast<int8_t>(inCharacter);
    return code >= 0 && code < inNumChars ? code : cReplacement;
}

int32_t Advance(const GUI_LoadedFontStrip& inFont, int32_t inCode)
{
    // The test is needed for the replacement character, which CharacterCode returns even when the
    // font is too short to hold it.
    return inCode < inFont.mFontInfo.numChars ? inFont.mAdvances[static_cast<size_t>(inCode)] : 0;
}

// The box of the ink of a character's cell drawn with its top-left at (inX, inY), device
// coordinates: its pixels with any alpha, within the advance; empty for a blank.
Plt_Rect InkOf(const GUI_LoadedFontStrip& inFont, int32_t inCode, int32_t inX, int32_t inY)
{
    const GUI_FontStripInfo& info = inFont.mFontInfo;
    // With 16 columns of 10 x 12 cells, code 65 lies in column 1 and row 4, so its cell starts at
    // (10, 48).
    const int32_t left = (inCode % info.columns) * info.cellWidth;
    const int32_t top = (inCode / info.columns) * info.cellHeight;
    // Limited to the cell so that the scan does not read into the neighbouring character.
    const int32_t width = std::min(Advance(inFont, inCode), info.cellWidth);
    Plt_Rect ink;
    for (int32_t y = 0; y < info.cellHeight; ++y)
        for (int32_t x = 0; x < width; ++x)
            if ((inFont.mStrip.GetPixel(left + x, top + y) >> 24) != 0)
                ink = ink.Union({inX + x, inY + y, inX + x + 1, inY + y + 1});
    return ink;
}
} // namespace

size_t GUI_FontStrip::CountLoadedFonts()
{
    // Failed loads do not enter the map and are not counted.
    return sLoadedFontStrips.size();
}

void GUI_FontStrip::Select(int32_t inFontID, Plt_Colour inColour)
{
    if (!Cmn_VERIFY(mFontID != -1))
        return;
    // The comparison spares the map lookup while font and colour stay the same. A failed load
    // leaves mFontData null, so the next call tries again.
    if (mFontData == nullptr || mFontData->mFontID != inFontID || mFontData->mColour != inColour)
        mFontData = GetTintedFontStrip(inFontID, inColour);
}

void GUI_FontStrip::Select(int32_t inFontID)
{
    if (!Cmn_VERIFY(mFontID != -1))
        return;
    if (mFontData == nullptr || mFontData->mFontID != inFontID)
        mFontData = GetTintedFontStrip(inFontID, cUntinted);
}

Plt_Size GUI_FontStrip::Measure(std::string_view inText, int32_t inCount)
{
    Select(mFontID);
    if (!Cmn_VERIFY(mFontData))
        return {};
    // A negative count measures as 0 and one beyond the text as the whole text; the height is the
    // cell height even for no characters.
    const int32_t count = std::clamp(inCount, 0, SizeOf(inText));
    int32_t width = 0;
    for (int32_t i = 0; i < count; ++i)
        width += Advance(*mFontData, CharacterCode(inText[i], mFontData->mFontInfo.numChars));
    return {width, mFontData->mFontInfo.cellHeight};
}

void GUI_FontStrip::Draw(Plt_DC* inDC, std::string_view inText, int32_t inCount,
                         const Plt_Rect& inRect, uint32_t inFormat)
{
    Select(mFontID, inDC->GetTextColor());
    if (!Cmn_VERIFY(mFontData))
        return;
    // Must follow the tinted Select: Measure selects by ID alone, which keeps the font just chosen
    // with its tint.
    const Plt_Size size = Measure(inText, inCount);
    Plt_Point at;
    const bool updateCP = (inDC->GetTextAlign() & cPlt_TA_UpdateCP) != 0;
    if (updateCP)
        at = inDC->GetCurrentPosition();
    else
    {
        const uint32_t horizontal = inFormat & 3;
        const uint32_t vertical = inFormat & 12;
        // For a rectangle from 10 to 110 and a text 40 wide, left gives 10, right 70 and centred
        // 40. A centred text wider than the rectangle starts left of it, as nothing here clips.
        at.x = horizontal == 0   ? inRect.left
               : horizontal == 2 ? inRect.right - size.cx
                                 : inRect.left + (inRect.right - inRect.left - size.cx) / 2;
        at.y = vertical == 0   ? inRect.top
               : vertical == 8 ? inRect.bottom - size.cy
                               : inRect.top + (inRect.bottom - inRect.top - size.cy) / 2;
    }
    // Filled before the characters, which are blended over it.
    if (inDC->GetBkMode() == ePlt_BkMode_Opaque)
        inDC->FillSolidRect({at.x, at.y, at.x + size.cx, at.y + size.cy}, inDC->GetBkColor());
    const GUI_FontStripInfo& info = mFontData->mFontInfo;
    const int32_t count = std::clamp(inCount, 0, SizeOf(inText));
    Plt_DrawObserver* observer = Plt_DC::GetDrawObserver();
    Plt_Rect ink;
    int32_t x = at.x;
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t code = CharacterCode(inText[i], info.numChars);
        const int32_t advance = Advance(*mFontData, code);
        // The pixel scan is costly, so it runs only when someone observes. The viewport origin is
        // added because the observer gets device coordinates.
        if (observer)
            ink = ink.Union(InkOf(*mFontData, code, inDC->GetViewportOrg().x + x,
                                  inDC->GetViewportOrg().y + at.y));
        // Source and destination have the same size, so cells are copied unscaled; characters
        // without width are passed over.
        if (advance > 0)
            inDC->AlphaBlend(x, at.y, advance, info.cellHeight, mFontData->mDC,
                             (code % info.columns) * info.cellWidth,
                             (code / info.columns) * info.cellHeight, advance, info.cellHeight,
                             {255, true});
        x += advance;
    }
    // Texts without visible pixels, such as blanks, are not reported.
    if (observer && !ink.IsEmpty())
        observer->OnText(*inDC, inText.substr(0, static_cast<size_t>(count)), ink, {});
    // Moves the position to the end of the text on the same line, so the next text drawn this way
    // continues there.
    if (updateCP)
        inDC->MoveTo(at.x + size.cx, at.y);
}
