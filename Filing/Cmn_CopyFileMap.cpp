#include "Filing/Cmn_CopyFileMap.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_CodePage.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"
#include "Platform/Plt_Volume.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr uint64_t cMinCopyBuffer = 262144;
constexpr uint64_t cMaxCopyBuffer = 2097152;
constexpr uint32_t cShortestLongName = 64;
constexpr uint64_t cScanReportPeriod = 100;

// The code page's lower case; ASCII, nearly every byte of a show's path, without the call. The map
// compares its keys a dozen times each as it is built.
char LowerOf(char inChar)
{
    return static_cast<unsigned char>(inChar) < 0x80 ? Cmn_CodePage::AsciiToLower(inChar)
                                                     : Cmn_CodePage::ToLower(inChar);
}

Cmn_String WithoutTrailingSeparator(const Cmn_String& inPath)
{
    Cmn_String path = inPath;
    if (path.GetLength() > 1 && path.Last() == '/')
        path.PopLast();
    return path;
}
} // namespace

void FileInfo::Fill(const Plt_File::EntryInfo& inInfo)
{
    mAttributes = inInfo.mAttributes;
    mIsAFile = !(inInfo.mAttributes & Plt_File::cAttributeDirectory);
    mModificationDate = inInfo.mLastWrite;
    mSize = mIsAFile ? inInfo.mSize : 0;
    mDuplicate = false;
    mToDelete = false;
}

bool FileInfo::operator==(const FileInfo& inOther) const
{
    return mIsAFile == inOther.mIsAFile && mSize == inOther.mSize &&
           mModificationDate == inOther.mModificationDate;
}

bool FileInfo::IsOlderThan(const FileInfo& inOther) const
{
    const FileInfo& rhs = inOther;
    Cmn_VERIFY(rhs.mIsAFile == mIsAFile);
    return mModificationDate < rhs.mModificationDate;
}

bool PathLess::operator()(const Cmn_String& inA, const Cmn_String& inB) const
{
    if (inA.IsEmpty())
        return !inB.IsEmpty();
    const char* a = inA.c_str();
    const char* b = inB.c_str();
    const int32_t length = inA.GetLength();
    for (int32_t i = 0;; ++i)
    {
        const signed char ca = i < length ? static_cast<signed char>(LowerOf(a[i])) : 0;
        const signed char cb = static_cast<signed char>(LowerOf(b[i]));
        if (i < length && cb != 0 && ca == cb)
            continue;
        if (i >= length)
            return cb != 0; // equal paths, or a prefix of b
        if (cb == 0)
            return false;
        if (cb == '/')
            return false;
        if (ca == '/')
            return true;
        return ca < cb;
    }
}

uint64_t ClusterCost(uint64_t inBytes, uint64_t inClusterSize)
{
    const uint64_t clusters = (inBytes + inClusterSize - 1) / inClusterSize;
    return clusters + clusters / 100 + 1;
}

void FileMap::Clear()
{
    mRoot.Clear();
    mEntries.clear();
    mClusterSize = mFreeClusters = mCopyBufferSize = 0;
    mReadOnly = false;
    mCallback = nullptr;
    mFiles = 0;
    mBytes = 0;
}

Cmn_String FileMap::FullPath(const Cmn_String& inKey) const
{
    if (inKey.IsEmpty())
        return mRoot;
    Cmn_String path = mRoot;
    if (path.Last() != '/')
        path += '/';
    return path + inKey;
}

bool FileMap::IsBelow(const Cmn_String& inKey, const Cmn_String& inFolderKey)
{
    if (inFolderKey.IsEmpty())
        return !inKey.IsEmpty();
    return inKey.GetLength() > inFolderKey.GetLength() &&
           inKey.c_str()[inFolderKey.GetLength()] == '/' && inKey.BeginsWith(inFolderKey, false);
}

void FileMap::Fail(const Cmn_String& inMessage)
{
    Cmn_Trace("%s\n", inMessage.c_str());
    if (mCallback)
        mCallback(eCopyProgress_Failure, inMessage.c_str(), eCopyFailure_General);
}

void FileMap::CountFile(const FileInfo& inInfo)
{
    if (!inInfo.mIsAFile)
        return;
    ++mFiles;
    mBytes += inInfo.mSize;
}

bool FileMap::Build(const Cmn_String& inPath, const Cmn_String* inOtherRoot, uint64_t& ioTick,
                    CopyProgressCallback inCallback, bool inScan)
{
    // Names on this platform are bytes: every listed name opens as it is, so an entry never
    // needs a new name and the other side is not asked about one.
    (void)inOtherRoot;
    Clear();
    mCallback = inCallback;
    const Cmn_String path = WithoutTrailingSeparator(inPath);
    Plt_VolumeInfo volume;
    if (!Plt_GetVolumeQuery().GetInfo(Cmn_FS::ToSystemPath(path).c_str(), volume) ||
        volume.mClusterSize == 0)
    {
        Fail(Cmn_String().Printf("Failed to get necessary information about the disk '%s' "
                                 "(%s).\n\nMaybe the disk was disconnected or the media removed?",
                                 Cmn_FS::GetRootFolder(path).c_str(),
                                 Cmn_FS::GetLastErrorDescription().c_str()));
        return false;
    }
    if (volume.mMaxNameLength < cShortestLongName)
    {
        Fail(Cmn_String().Printf("The disk '%s' doesn't support long filenames.",
                                 Cmn_FS::GetRootFolder(path).c_str()));
        return false;
    }
    mReadOnly = volume.mReadOnly;
    mClusterSize = volume.mClusterSize;
    mFreeClusters = volume.mFreeBytes / volume.mClusterSize;
    const uint64_t buffer = std::clamp(volume.mTotalBytes / 50, cMinCopyBuffer, cMaxCopyBuffer);
    mCopyBufferSize = (buffer + mClusterSize - 1) / mClusterSize * mClusterSize;
    mRoot = path;
    Plt_File::EntryInfo info;
    if (Plt_File::GetEntryInfo(Cmn_FS::ToSystemPath(path).c_str(), true, info))
    {
        FileInfo& root = mEntries[Cmn_String()];
        root.Fill(info);
        CountFile(root);
        if (!root.mIsAFile && inScan)
        {
            const uint64_t size =
                ScanFolder(path, path.GetLength() + (path == "/" ? 0 : 1), ioTick);
            mEntries[Cmn_String()].mSize = size;
        }
    }
    return true;
}

uint64_t FileMap::ScanFolder(const Cmn_String& inFolder, int32_t inPrefixLength, uint64_t& ioTick)
{
    std::vector<Plt_File::EntryInfo> listing;
    if (!Plt_File::ListFolderInfos(Cmn_FS::ToSystemPath(inFolder).c_str(), listing))
        return 0;
    uint64_t counted = 0;
    for (const Plt_File::EntryInfo& entry : listing)
    {
        Cmn_String path = inFolder;
        if (path.Last() != '/')
            path += '/';
        path += Cmn_FS::FromSystemName(entry.mName);
        if (entry.mIsLink)
        {
            // A link could lead out of the tree or round in a circle: never followed or copied.
            Cmn_Trace("'%s' is a symbolic link: it is left out\n", path.c_str());
            continue;
        }
        ++counted;
        if (mCallback && Cmn_Time::GetInMilliseconds() >= ioTick)
        {
            ioTick = Cmn_Time::GetInMilliseconds() + cScanReportPeriod;
            const Cmn_String text = Cmn_String().Printf("%d files, %llu bytes...", mFiles,
                                                        static_cast<unsigned long long>(mBytes));
            mCallback(eCopyProgress_InProgress, text.c_str(), 0);
        }
        const Cmn_String key = path.SubString(inPrefixLength, path.GetLength() - inPrefixLength);
        FileInfo& info = mEntries[key];
        info.Fill(entry);
        CountFile(info);
        if (!info.mIsAFile)
        {
            const uint64_t size = ScanFolder(path, inPrefixLength, ioTick);
            mEntries[key].mSize = size;
        }
    }
    return counted;
}

void FileMap::ProbeFromSource(const FileMap& inSource)
{
    auto it = inSource.mEntries.begin();
    if (it != inSource.mEntries.end() && it->first.IsEmpty())
        ++it;
    while (it != inSource.mEntries.end())
    {
        Plt_File::EntryInfo info;
        // A link on this side counts as a file: it is replaced, never written through.
        if (Plt_File::GetEntryInfo(Cmn_FS::ToSystemPath(FullPath(it->first)).c_str(), false, info))
        {
            FileInfo& entry = mEntries[it->first];
            entry.Fill(info);
            CountFile(entry);
            // A folder where the source has a file goes with all it holds: know its contents.
            if (!entry.mIsAFile && it->second.mIsAFile)
            {
                const int32_t prefixLength = FullPath("x").GetLength() - 1;
                uint64_t tick = ~0ull; // no scan reports within the probe
                mEntries[it->first].mSize = ScanFolder(FullPath(it->first), prefixLength, tick);
            }
            ++it;
            continue;
        }
        const Cmn_String folder = it->first;
        const bool isFolder = !it->second.mIsAFile;
        ++it;
        while (isFolder && it != inSource.mEntries.end() && IsBelow(it->first, folder))
            ++it;
    }
}

bool FileMap::AddPath(const Cmn_String& inPath, bool inDuplicate, uint64_t& ioTick)
{
    Cmn_String path = inPath;
    if (path.Last() == '/')
        path.PopLast();
    Cmn_String prefix = mRoot;
    if (prefix.Last() != '/')
        prefix += '/';
    const int32_t prefixLength = prefix.GetLength();
    const Cmn_String key = path.BeginsWith(prefix, false)
                               ? path.SubString(prefixLength, path.GetLength() - prefixLength)
                               : Cmn_String();
    // A key that names its way out ("..") or is not a plain relative path lies outside the root.
    bool inside = !key.IsEmpty();
    for (int32_t start = 0; inside && start <= key.GetLength();)
    {
        int32_t end = key.Find('/', start);
        if (end < 0)
            end = key.GetLength();
        const Cmn_String name = key.SubString(start, end - start);
        inside = !name.IsEmpty() && name != "." && name != "..";
        start = end + 1;
    }
    if (!inside)
    {
        Fail(Cmn_String().Printf("'%s' isn't inside '%s'.", path.c_str(), mRoot.c_str()));
        return false;
    }
    for (int32_t slash = key.Find('/'); slash >= 0; slash = key.Find('/', slash + 1))
    {
        const Cmn_String folder = key.Begin(slash);
        Plt_File::EntryInfo info;
        if (Plt_File::GetEntryInfo(Cmn_FS::ToSystemPath(FullPath(folder)).c_str(), false, info) &&
            !info.mIsLink && (info.mAttributes & Plt_File::cAttributeDirectory))
        {
            FileInfo& entry = mEntries[folder];
            entry.Fill(info);
            entry.mSize = 1;
        }
    }
    Plt_File::EntryInfo info;
    if (!Plt_File::GetEntryInfo(Cmn_FS::ToSystemPath(FullPath(key)).c_str(), false, info) ||
        info.mIsLink)
    {
        Fail(Cmn_String().Printf("'%s' could not be found.", path.c_str()));
        return false;
    }
    FileInfo& entry = mEntries[key];
    entry.Fill(info);
    CountFile(entry);
    if (!entry.mIsAFile)
    {
        const uint64_t size = ScanFolder(FullPath(key), prefixLength, ioTick);
        mEntries[key].mSize = size;
    }
    mEntries[key].mDuplicate = inDuplicate;
    return true;
}
