/*
 * Keeps one font object per distinct request in a static map and hands out plain pointers to it.
 * The Create overloads of GUI_Font lead into one another: the short one fills in defaults, the
 * long one builds a record, and the last looks that record up in the cache. Handles own nothing,
 * so dropping one frees no font.
 */
#include "GUI/Toolkit/Drawing/GUI_Font.h"

#include "LSCmn/Cmn_Assert.h"
#include "Platform/GUI/Plt_Font.h"

#include <array>
#include <cstring>
#include <map>

namespace
{
// The key compares as raw bytes over the whole record.
using FontKey = std::array<uint8_t, sizeof(Plt_LogFont)>;

std::map<FontKey, std::unique_ptr<GUI_FontObject>> sFontCache;
} // namespace

GUI_FontObject::GUI_FontObject(std::unique_ptr<Plt_Font> inFont) : mFont(std::move(inFont)) {}

GUI_FontObject::~GUI_FontObject() = default;

GUI_FontObject* GUI_FontCache::GetFont(const Plt_LogFont& inRequest)
{
    Plt_LogFont inID = inRequest;
    // At most 31 characters of the face, zero-padded, so that equal requests give equal keys.
    char face[sizeof(inID.faceName)] = {};
    // Bytes after the terminator are left behind here, so "Arial" followed by leftover bytes gives
    // the same key as "Arial" followed by zeros.
    std::strncpy(face, inRequest.faceName, sizeof(face) - 1);
    std::memcpy(inID.faceName, face, sizeof(face));
    FontKey key;
    // Every field counts: heights 12 and -12 make two separate fonts.
    std::memcpy(key.data(), &inID, sizeof(inID));
    std::unique_ptr<GUI_FontObject>& ptr = sFontCache[key];
    if (ptr == nullptr)
    {
        // The object is stored even when it holds no font, so later equal requests skip both the
        // creation and the report.
        ptr = std::make_unique<GUI_FontObject>(Plt_Font::Create(inID));
        if (ptr->GetHandle() == nullptr)
            Cmn_Assert::FailedVerify(
                "ptr.mPtr->CreateFont(inID.lfHeight, inID.lfWidth, inID.lfEscapement, "
                "inID.lfOrientation, inID.lfWeight, inID.lfItalic, inID.lfUnderline, "
                "inID.lfStrikeOut, inID.lfCharSet, inID.lfOutPrecision, inID.lfClipPrecision, "
                "inID.lfQuality, inID.lfPitchAndFamily, inID.lfFaceName)",
                __FILE__, __LINE__);
    }
    return ptr.get();
}

bool GUI_Font::Create(int32_t inHeight, const char* inFace, bool inItalic, int32_t inWeight)
{
    // Clip precision 8 (stroke), quality 5 (ClearType); the rest at their defaults.
    return Create(inHeight, 0, 0, 0, inWeight, inItalic ? 1 : 0, 0, 0, 0, 0, 8, 5, 0, inFace);
}

bool GUI_Font::Create(int32_t inHeight, int32_t inWidth, int32_t inEscapement,
                      int32_t inOrientation, int32_t inWeight, uint8_t inItalic,
                      uint8_t inUnderline, uint8_t inStrikeOut, uint8_t inCharSet,
                      uint8_t inOutPrecision, uint8_t inClipPrecision, uint8_t inQuality,
                      uint8_t inPitchAndFamily, const char* inFaceName)
{
    Plt_LogFont key;
    key.height = inHeight;
    key.width = inWidth;
    key.escapement = inEscapement;
    key.orientation = inOrientation;
    key.weight = inWeight;
    key.italic = inItalic;
    key.underline = inUnderline;
    key.strikeOut = inStrikeOut;
    key.charSet = inCharSet;
    key.outPrecision = inOutPrecision;
    key.clipPrecision = inClipPrecision;
    key.quality = inQuality;
    key.pitchAndFamily = inPitchAndFamily;
    // A null face becomes the empty name. GetFont cuts the name to 31 characters again and
    // terminates it.
    std::strncpy(key.faceName, inFaceName != nullptr ? inFaceName : "", sizeof(key.faceName) - 1);
    return Create(key);
}

bool GUI_Font::Create(const Plt_LogFont& inKey)
{
    mPtr = GUI_FontCache::GetFont(inKey);
    return mPtr != nullptr;
}

const Plt_Font* GUI_Font::Get() const
{
    // Null has two causes, an unset handle or a font that could not be made; IsSet tells them
    // apart.
    return mPtr != nullptr ? mPtr->GetHandle() : nullptr;
}
