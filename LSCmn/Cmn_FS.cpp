#include "LSCmn/Cmn_FS.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_CodePage.h"

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Names on disk are UTF-8; the system's text is code page 1252.
std::string SystemPath(const char* inPath)
{
    return Cmn_CodePage::ToUTF8(inPath, std::strlen(inPath));
}

} // namespace

std::string Cmn_FS::ToSystemPath(const char* inPath)
{
    return SystemPath(inPath);
}

Cmn_String Cmn_FS::FromSystemName(const std::string& inName)
{
    Cmn_String name;
    name.FromUTF8(inName.c_str(), static_cast<int32_t>(inName.size()));
    return name;
}

namespace
{
Cmn_String WithoutTrailingSlash(const Cmn_String& inPath)
{
    Cmn_String path(inPath);
    if (path.GetLength() > 1 && path.Last() == '/')
        path.TrimEnd(1);
    return path;
}

} // namespace

bool Cmn_FS::MatchesPattern(const char* inPattern, const char* inName)
{
    if (std::strcmp(inPattern, "*.*") == 0)
        inPattern = "*";
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*inName)
    {
        if (*inPattern == '*')
        {
            starPattern = ++inPattern;
            starName = inName;
        }
        else if (*inPattern == '?' || (*inPattern && Cmn_CodePage::ToLower(*inPattern) ==
                                                         Cmn_CodePage::ToLower(*inName)))
        {
            ++inPattern;
            ++inName;
        }
        else if (starPattern)
        {
            inPattern = starPattern;
            inName = ++starName;
        }
        else
            return false;
    }
    while (*inPattern == '*')
        ++inPattern;
    return *inPattern == 0;
}

bool Cmn_FS::IsFolder(uint32_t inAttributes)
{
    return inAttributes != Plt_File::cInvalidAttributes &&
           (inAttributes & Plt_File::cAttributeDirectory);
}

bool Cmn_FS::IsFile(uint32_t inAttributes)
{
    return inAttributes != Plt_File::cInvalidAttributes &&
           !(inAttributes & Plt_File::cAttributeDirectory);
}

bool Cmn_FS::IsReadOnly(uint32_t inAttributes)
{
    return inAttributes != Plt_File::cInvalidAttributes &&
           (inAttributes & Plt_File::cAttributeReadOnly);
}

namespace
{
uint32_t AttributesOf(const char* inPath)
{
    return Plt_File::GetAttributes(SystemPath(inPath).c_str());
}
} // namespace

bool Cmn_FS::Exists(const char* inPath)
{
    return AttributesOf(inPath) != Plt_File::cInvalidAttributes;
}
bool Cmn_FS::IsFile(const char* inPath)
{
    return IsFile(AttributesOf(inPath));
}
bool Cmn_FS::IsReadOnly(const char* inPath)
{
    return IsReadOnly(AttributesOf(inPath));
}
bool Cmn_FS::IsFolder(const Cmn_String& inPath)
{
    return IsFolder(AttributesOf(WithoutTrailingSlash(inPath)));
}

bool Cmn_FS::MakeReadOnly(const char* inPath, bool inReadOnly)
{
    const uint32_t attributes = AttributesOf(inPath);
    if (attributes == Plt_File::cInvalidAttributes)
        return false;
    if (IsReadOnly(attributes) == inReadOnly)
        return true;
    return Plt_File::SetReadOnly(SystemPath(inPath).c_str(), inReadOnly);
}

bool Cmn_FS::GetFileSize(const char* inPath, uint64_t& outSize)
{
    outSize = 0;
    uint32_t attributes = 0;
    Plt_File::FileTime time;
    if (!inPath || !*inPath || !GetInfos(inPath, attributes, outSize, time) || IsFolder(attributes))
    {
        outSize = 0;
        return false;
    }
    return true;
}

bool Cmn_FS::GetLastModificationTime(const char* inPath, Plt_File::FileTime& outTime)
{
    uint32_t attributes = 0;
    uint64_t size = 0;
    return inPath && *inPath && GetInfos(inPath, attributes, size, outTime);
}

bool Cmn_FS::GetInfos(const char* inPath, uint32_t& outAttributes, uint64_t& outSize,
                      Plt_File::FileTime& outLastWrite)
{
    return Plt_File::GetInfos(SystemPath(inPath).c_str(), outAttributes, outSize, outLastWrite);
}

uint64_t Cmn_FS::GetTimeAsFileTime()
{
    return Plt_File::GetSystemTimeAsFileTime();
}

uint64_t Cmn_FS::ConvertFileTime(const Plt_File::FileTime& inFileTime)
{
    return (uint64_t{inFileTime.mHighDateTime} << 32) | inFileTime.mLowDateTime;
}

void Cmn_FS::ConvertFileTime(uint64_t inTime, Plt_File::FileTime& outFileTime)
{
    outFileTime.mLowDateTime = static_cast<uint32_t>(inTime);
    outFileTime.mHighDateTime = static_cast<uint32_t>(inTime >> 32);
}

void Cmn_FS::ConvertFileTime(const Plt_File::FileTime& inFileTime, Plt_SystemTime& outSystemTime)
{
    if (!Plt_File::ToLocalTime(ConvertFileTime(inFileTime), outSystemTime))
    {
        Cmn_Assert::FailedVerify("::FileTimeToLocalFileTime(&inFileTime, &localTime) && "
                                 "::FileTimeToSystemTime(&localTime, &outSystemTime)",
                                 __FILE__, __LINE__);
    }
}

Plt_File::Handle Cmn_FS::CreateFileA(const char* inPath, uint32_t inAccess, uint32_t inShareMode,
                                     uint32_t inDisposition, uint32_t inFlags)
{
    const std::string path = SystemPath(inPath);
    // Another program holds the file only for a moment: retry for 150 ms in all.
    constexpr int cRetryDelaysMs[] = {10, 20, 30, 40, 50};
    for (size_t attempt = 0;; ++attempt)
    {
        const Plt_File::Handle handle =
            Plt_File::Open(path.c_str(), inAccess, inShareMode, inDisposition, inFlags);
        if (handle != Plt_File::cInvalidHandle ||
            Plt_File::GetLastError() != Plt_File::cErrorSharingViolation ||
            attempt == std::size(cRetryDelaysMs))
        {
            return handle;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(cRetryDelaysMs[attempt]));
        Plt_File::SetLastError(Plt_File::cErrorSharingViolation);
    }
}

Cmn_String Cmn_FS::GetRootFolder(const Cmn_String& inPath)
{
    if (inPath.GetLength() < 3)
        return inPath;
    if (inPath.BeginsWith("//", true))
    {
        // A network path keeps its server and share names.
        const int32_t server = inPath.Find('/', 2);
        const int32_t share = server < 0 ? -1 : inPath.Find('/', server + 1);
        if (share >= 0)
            return inPath.Begin(share + 1);
    }
    else if (inPath.First() == '/')
        return Cmn_String("/");
    const int32_t last = inPath.RevFind('/');
    return last < 0 ? inPath : inPath.Begin(last + 1);
}

bool Cmn_FS::GetDiskFreeSpaceA(const Cmn_String& inPath, uint64_t& outBytes)
{
    outBytes = 0;
    // The volume is the one of the nearest folder of the path that exists.
    Cmn_String path = WithoutTrailingSlash(inPath);
    while (!path.IsEmpty() && !Exists(path))
    {
        const int32_t slash = path.RevFind('/');
        path = slash > 0 ? path.Begin(slash) : Cmn_String(slash == 0 ? "/" : "");
    }
    if (path.IsEmpty() || !Plt_File::GetFreeSpace(SystemPath(path).c_str(), outBytes))
    {
        outBytes = 0;
        return false;
    }
    return true;
}

bool Cmn_FS::Delete(const Cmn_String& inPath, uint32_t inAttributes)
{
    const Cmn_String path = WithoutTrailingSlash(inPath);
    if (inAttributes == Plt_File::cInvalidAttributes)
    {
        inAttributes = AttributesOf(path);
        if (inAttributes == Plt_File::cInvalidAttributes)
            return true;
    }
    const std::string systemPath = SystemPath(path);
    if (IsReadOnly(inAttributes))
        Plt_File::SetReadOnly(systemPath.c_str(), false);
    return IsFolder(inAttributes) ? Plt_File::RemoveFolder(systemPath.c_str())
                                  : Plt_File::DeleteFile(systemPath.c_str());
}

bool Cmn_FS::DeleteAll(const Cmn_String& inPattern, bool inSubFolders)
{
    Cmn_String pattern(inPattern);
    if (pattern.Last() == '/')
        pattern += '*';
    const int32_t slash = pattern.RevFind('/');
    const Cmn_String folder = pattern.Begin(slash + 1);
    const Cmn_String namePattern = pattern.SubString(slash + 1, INT32_MAX);
    std::vector<Plt_File::FolderEntry> entries;
    if (!Plt_File::ListFolder(folder.IsEmpty() ? "." : SystemPath(folder).c_str(), entries))
        return true;

    bool deletedAll = true;
    for (const Plt_File::FolderEntry& entry : entries)
    {
        Cmn_String name;
        name.FromUTF8(entry.mName.c_str(), static_cast<int32_t>(entry.mName.size()));
        if (!MatchesPattern(namePattern, name))
            continue;
        const Cmn_String path = folder + name;
        if (inSubFolders && IsFolder(entry.mAttributes))
            DeleteAll(path + "/*", false);
        deletedAll = Delete(path, entry.mAttributes) && deletedAll;
    }
    return deletedAll;
}

bool Cmn_FS::CreateFolder(const Cmn_String& inPath, bool inIsFilePath)
{
    Cmn_String path(inPath);
    if (inIsFilePath)
    {
        // A file directly in the root has no folder to make.
        const int32_t slash = path.RevFind('/');
        if (slash < 1)
            return false;
        path = path.Begin(slash);
    }
    path = WithoutTrailingSlash(path);
    const uint32_t attributes = AttributesOf(path);
    if (attributes != Plt_File::cInvalidAttributes)
        return IsFolder(attributes);
    const std::string systemPath = SystemPath(path);
    if (Plt_File::CreateFolder(systemPath.c_str()))
        return true;
    return CreateFolder(path, true) && Plt_File::CreateFolder(systemPath.c_str());
}

namespace
{
constexpr const char* cIllegalCharacters = "/\\?*:\"<>|";
}

bool Cmn_FS::IsAnIllegalCharacter(uint32_t inChar)
{
    return inChar != 0 && inChar < 0x80 &&
           std::strchr(cIllegalCharacters, static_cast<int>(inChar));
}

Cmn_String Cmn_FS::ReplaceIllegalCharacters(const Cmn_String& inName, char inReplacement)
{
    if (!Cmn_VERIFY(inReplacement != 0))
        inReplacement = '_';
    Cmn_String name(inName);
    for (int32_t pos = name.FindInSet(cIllegalCharacters); pos >= 0;
         pos = name.FindInSet(cIllegalCharacters, pos + 1))
    {
        name.At(pos) = inReplacement;
    }
    return name;
}

bool Cmn_FS::IsAValidFileName(const char* inName)
{
    if (!Cmn_VERIFY(inName != 0))
        return false;
    char base[9] = {};
    size_t length = 0;
    while (length < 8 && inName[length] && inName[length] != '.')
    {
        base[length] = Cmn_CodePage::ToUpper(inName[length]);
        ++length;
    }
    // The device names that the Windows side of a shared file set cannot hold.
    switch (length)
    {
    case 3:
        return std::strcmp(base, "CON") != 0 && std::strcmp(base, "PRN") != 0 &&
               std::strcmp(base, "AUX") != 0 && std::strcmp(base, "NUL") != 0;
    case 4:
        return !((std::strncmp(base, "COM", 3) == 0 || std::strncmp(base, "LPT", 3) == 0) &&
                 base[3] >= '1' && base[3] <= '9');
    case 6:
        return std::strcmp(base, "CLOCK$") != 0;
    default:
        return true;
    }
}

Cmn_String Cmn_FS::GetErrorDescription(uint32_t inError)
{
    Cmn_String text(Plt_File::GetErrorText(inError).c_str());
    int32_t end = text.RevFindNotInSet("\r\n \t");
    text.SetLength(end + 1, ' ');
    return text;
}

Cmn_String Cmn_FS::GetLastErrorDescription()
{
    return GetErrorDescription(Plt_File::GetLastError());
}
