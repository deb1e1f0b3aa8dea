#include "GUI/Toolkit/GUI_Font.h"

#include "LSCmn/Cmn_Assert.h"
#include "Platform/GUI/Plt_Font.h"

#include <array>
#include <cstring>
#include <map>
#include <memory>

// One cached font; its platform font stays null when creation failed (it is not tried again).
struct GUI_Font::Entry
{
    std::unique_ptr<Plt_Font> mFont;
};

namespace
{
// The key compares as raw bytes over the whole record.
using Key = std::array<uint8_t, sizeof(Plt_LogFont)>;

std::map<Key, std::unique_ptr<GUI_Font::Entry>>& Cache()
{
    static std::map<Key, std::unique_ptr<GUI_Font::Entry>> sCache;
    return sCache;
}

const GUI_Font::Entry* GetEntry(const Plt_LogFont& inRequest)
{
    Plt_LogFont request = inRequest;
    // At most 31 characters of the face, zero-padded, so that equal requests give equal keys.
    char face[sizeof(request.faceName)] = {};
    std::strncpy(face, inRequest.faceName, sizeof(face) - 1);
    std::memcpy(request.faceName, face, sizeof(face));
    Key key;
    std::memcpy(key.data(), &request, sizeof(request));
    std::unique_ptr<GUI_Font::Entry>& entry = Cache()[key];
    if (entry == nullptr)
    {
        entry = std::make_unique<GUI_Font::Entry>();
        entry->mFont = Plt_Font::Create(request);
        Cmn_VERIFY(entry->mFont != nullptr);
    }
    return entry.get();
}
} // namespace

bool GUI_Font::Create(int32_t inHeight, const char* inFace, bool inItalic, int32_t inWeight)
{
    Plt_LogFont key;
    key.height = inHeight;
    key.weight = inWeight;
    key.italic = inItalic ? 1 : 0;
    key.clipPrecision = 8;
    key.quality = 5;
    std::strncpy(key.faceName, inFace != nullptr ? inFace : "", sizeof(key.faceName) - 1);
    return Create(key);
}

bool GUI_Font::Create(const Plt_LogFont& inKey)
{
    mEntry = GetEntry(inKey);
    return mEntry != nullptr;
}

const Plt_Font* GUI_Font::Get() const
{
    return mEntry != nullptr ? mEntry->mFont.get() : nullptr;
}
