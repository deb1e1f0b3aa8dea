#include "LSCmn/Cmn_Version.h"

#include "Platform/Plt_VersionInfo.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
constexpr uint16_t cUSEnglish = 1033;
constexpr int32_t cMaxVersionFile = 102400;

bool IsDigit(char inChar)
{
    return inChar >= '0' && inChar <= '9';
}
} // namespace

bool Cmn_Version::SetVersion(const Cmn_String& inText)
{
    mVersion = 0;
    mText = inText;
    const char* text = inText.c_str();
    const int32_t length = inText.GetLength();
    int32_t p = 0;
    for (int shift = 48; p >= 0 && shift > -16;)
    {
        int32_t next = -1;
        for (int32_t i = p + 1; i < length; ++i)
            if (!IsDigit(text[i]))
            {
                next = i;
                break;
            }
        int32_t end = next < 0 ? length : next;
        if (end > p)
        {
            uint64_t field = Cmn_String::AsUInt32(inText.SubString(p, end - p).c_str()) & 0xFFFFu;
            mVersion |= field << shift;
            shift -= 16;
        }
        p = next;
        if (next > 0)
            for (p = next + 1; p < length && !IsDigit(text[p]); ++p)
            {
            }
    }
    return mVersion != 0;
}

bool Cmn_Version::LoadFileVersion(const Cmn_String& inPath)
{
    Cmn_VersionResource resource;
    Cmn_String text;
    return resource.Load(inPath.c_str()) && resource.GetInfo("FileVersion", text) &&
           SetVersion(text);
}

bool Cmn_Version::LoadTextFileVersion(const Cmn_String& inPath)
{
    Cmn_String text;
    return text.ReadFile(inPath.c_str(), cMaxVersionFile) && SetVersion(text);
}

bool Cmn_VersionResource::Load(const char* inPath)
{
    return Plt_ReadVersionBlock(inPath, mBlock);
}

const char* Cmn_VersionResource::Query(const char* inPath) const
{
    // Pairs of NUL-terminated texts; a pair cut short by the block's end does not count.
    const char* end = mBlock.data() + mBlock.size();
    for (const char* key = mBlock.data(); key < end;)
    {
        const char* keyEnd = static_cast<const char*>(std::memchr(key, 0, size_t(end - key)));
        if (!keyEnd)
            return nullptr;
        const char* value = keyEnd + 1;
        const char* valueEnd =
            value < end ? static_cast<const char*>(std::memchr(value, 0, size_t(end - value)))
                        : nullptr;
        if (!valueEnd)
            return nullptr;
        if (std::strcmp(key, inPath) == 0)
            return value;
        key = valueEnd + 1;
    }
    return nullptr;
}

Cmn_String Cmn_VersionResource::QueryVersion(uint16_t inLanguage, uint16_t inCodePage,
                                             const char* inName) const
{
    Cmn_String path;
    path.Printf("\\StringFileInfo\\%04x%04x\\%s", inLanguage, inCodePage, inName);
    const char* value = Query(path.c_str());
    return value ? Cmn_String(value) : Cmn_String();
}

bool Cmn_VersionResource::GetInfo(const char* inName, Cmn_String& outValue) const
{
    if (mBlock.empty())
        return false;
    outValue.Clear();
    std::vector<std::pair<uint16_t, uint16_t>> translations;
    if (const char* table = Query("\\VarFileInfo\\Translation"))
    {
        unsigned language = 0, codePage = 0;
        int used = 0;
        while (std::sscanf(table, " %4x%4x%n", &language, &codePage, &used) == 2)
        {
            translations.emplace_back(static_cast<uint16_t>(language),
                                      static_cast<uint16_t>(codePage));
            table += used;
        }
    }
    // U.S. English first, then every other language.
    for (bool usEnglish : {true, false})
        for (const auto& [language, codePage] : translations)
            if ((language == cUSEnglish) == usEnglish && outValue.IsEmpty())
                outValue = QueryVersion(language, codePage, inName);
    return !outValue.IsEmpty();
}
