// History copies: the version that a save replaces is kept in "Most Recent Changes", later moved to
// "Previous Days", and both folders are pruned against a disk budget. History names carry the byte
// 0xA8 in place of the time's colons; they go to the file system as bytes, never converted.
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_FolderFinder.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"
#include "Storage/St_Document.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace
{
constexpr char cTimeSeparator = static_cast<char>(0xA8);
constexpr uint64_t cLowDiskSpace = 104857600;
constexpr uint64_t cEmbeddedBudget = 21474836480ull;
constexpr uint64_t cBudget = 524288000;
constexpr uint64_t cPruneIntervalMs = 900000;
constexpr uint64_t cAgeingUptimeMs = 7200000;
// 84 hours in file-time units of 100 ns.
constexpr uint64_t cRecentAge = 3024000000000ull;
constexpr size_t cMaxFiles = 300;

// Shared by every document of the process; history saves of two threads take turns.
std::mutex sPruneLock;
uint64_t sNextPruneTime = 0;
int32_t sSavesUntilPrune = 5;
uint64_t sPreviousDaysFilesSize = 0;
bool sPreviousDaysChanged = true;
bool sWarnWhenRestricting = true;
bool sEmbeddedSystem = false;

struct HistoryFile
{
    uint64_t mTime;
    uint64_t mSize;
    std::string mName;
};

// Every file of the folder with the extension, oldest first (files of equal times all listed).
std::vector<HistoryFile> ListHistory(const Cmn_String& inFolder, const Cmn_String& inExtension)
{
    std::vector<Plt_File::FolderEntry> entries;
    std::vector<HistoryFile> files;
    if (!Plt_File::ListFolder(inFolder.ToUTF8().c_str(), entries))
        return files;
    for (const Plt_File::FolderEntry& entry : entries)
    {
        const Cmn_String name = Cmn_FS::FromSystemName(entry.mName);
        if ((entry.mAttributes & Plt_File::cAttributeDirectory) ||
            !name.EndsWith(inExtension, false))
        {
            continue;
        }
        uint32_t attributes = 0;
        uint64_t size = 0;
        Plt_File::FileTime time;
        if (!Cmn_FS::GetInfos(inFolder + name, attributes, size, time))
            continue;
        files.push_back(
            {(uint64_t(time.mHighDateTime) << 32) | time.mLowDateTime, size, name.c_str()});
    }
    std::sort(files.begin(), files.end(),
              [](const HistoryFile& inLeft, const HistoryFile& inRight)
              {
                  return inLeft.mTime != inRight.mTime ? inLeft.mTime < inRight.mTime
                                                       : inLeft.mName < inRight.mName;
              });
    return files;
}

uint64_t TotalSize(const std::vector<HistoryFile>& inFiles)
{
    uint64_t total = 0;
    for (const HistoryFile& file : inFiles)
        total += file.mSize;
    return total;
}

// A missing file counts as not deleted; a read-only one is made writable first.
bool DeleteHistoryFile(const Cmn_String& inPath)
{
    const Cmn_String path = inPath.ToUTF8();
    const uint32_t attributes = Plt_File::GetAttributes(path.c_str());
    if (attributes == Plt_File::cInvalidAttributes)
        return false;
    if (attributes & Plt_File::cAttributeReadOnly)
        Plt_File::SetReadOnly(path.c_str(), false);
    return Plt_File::DeleteFile(path.c_str());
}

void Subtract(uint64_t& inOutTotal, uint64_t inSize, const char* inExpression)
{
    if (inOutTotal >= inSize)
        inOutTotal -= inSize;
    else
    {
        Cmn_Assert::FailedVerify(inExpression, __FILE__, __LINE__);
        inOutTotal = 0;
    }
}

uint32_t RoundedMegabytes(uint64_t inBytes)
{
    return static_cast<uint32_t>((inBytes + 1048575) / 1048576);
}

Cmn_String HistoryFolderOf(const Cmn_String& inPath)
{
    const int32_t slash = inPath.RevFind('/');
    return slash < 0 ? Cmn_String(".") : inPath.Begin(slash + 1);
}
} // namespace

Cmn_String DM_FixTimeSeparator(const Cmn_String& inText)
{
    Cmn_String text(inText);
    const int32_t length = text.GetLength();
    if (length <= 4)
        return text;
    auto isDigit = [&](int32_t inIndex)
    {
        return text[inIndex] >= '0' && text[inIndex] <= '9';
    };
    for (int32_t i = 1; i + 2 < length; ++i)
    {
        if (text[i] == cTimeSeparator && isDigit(i - 1) && isDigit(i + 1) && isDigit(i + 2))
            text.At(i) = ':';
    }
    return text;
}

bool St_CopyFile(const Cmn_String& inFrom, const Cmn_String& inTo)
{
    try
    {
        St_Serial in;
        in.Open(inFrom.c_str(), eStorageMode_FileRead, St_Document::cFileBufferSize);
        St_Serial out;
        out.Open(inTo.c_str(), eStorageMode_FileWrite, St_Document::cFileBufferSize);
        in.CopyRemainderTo(out);
        out.Close();
        return true;
    }
    catch (EStorageError)
    {
        Plt_File::DeleteFile(inTo.ToUTF8().c_str());
        // The caller reports the error that made the copy fail, not the deletion's.
        Plt_File::SetLastError(St_Serial::GetError());
        return false;
    }
}

Cmn_String St_Document::GetTimeStampText(const Cmn_String& inPath, bool inWithSeconds)
{
    Plt_SystemTime time{};
    bool haveTime = false;
    Plt_File::FileTime lastWrite;
    uint32_t attributes = 0;
    uint64_t size = 0;
    if (!inPath.IsEmpty() && Cmn_FS::GetInfos(inPath, attributes, size, lastWrite))
    {
        Cmn_FS::ConvertFileTime(lastWrite, time);
        haveTime = true;
    }
    const char* timeFormat = inWithSeconds ? "H\xA8mm\xA8ss" : "H\xA8mm";
    const Cmn_String text =
        Cmn_Time::GetAsString("MMMM d yyyy", timeFormat, ", ", haveTime ? &time : nullptr);
    return Cmn_FS::ReplaceIllegalCharacters(text, '_');
}

Cmn_String St_Document::GetHistoryFolder(bool inPreviousDays)
{
    const char* name = inPreviousDays ? "Previous Days/" : "Most Recent Changes/";
    Cmn_String folder;
    // A program that has not set up its folders has no data folder yet: use the home folder.
    if (Cmn_FolderFinder::Get()->FindFolder(folder, eCmn_Folder_Data, true) &&
        folder.GetLength() > 1 && folder.First() == '/')
    {
        folder += Cmn_String("History/") + name;
    }
    else
    {
        folder = Cmn_FolderFinder::GetHomeFolder() + name;
    }
    Cmn_FS::CreateFolder(folder, false);
    return folder;
}

void St_Document::SetEmbeddedSystem(bool inEmbedded)
{
    std::lock_guard<std::mutex> lock(sPruneLock);
    sEmbeddedSystem = inEmbedded;
}

bool St_Document::MakeHistoryCopy(St_SaveParameters& inOutParameters, const Cmn_String& inTarget,
                                  const Cmn_String& inTempPath)
{
    const Cmn_String folder = GetHistoryFolder(false);
    const Cmn_String name = GetTimeStampText(inTarget, true);
    Cmn_String copy = folder + name + mExtension;
    for (int32_t number = 1; Cmn_FS::Exists(copy); ++number)
    {
        copy = folder + name + " - " + Cmn_String(number) + mExtension;
    }
    // The old version gets a second name before the new one takes the target's: the target is
    // never missing.
    const bool kept = Plt_File::Link(inTarget.ToUTF8().c_str(), copy.ToUTF8().c_str()) ||
                      St_CopyFile(inTarget, copy);
    if (!kept || !Plt_File::Rename(inTempPath.ToUTF8().c_str(), inTarget.ToUTF8().c_str()))
    {
        // Reported first: the report names the error of the step that failed.
        Cmn_Assert::FailedVerify(
            "::ReplaceFile(path, tempPath, preservedDocument, "
            "REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_WRITE_THROUGH, 0, 0)",
            __FILE__, __LINE__);
        if (kept)
            Plt_File::DeleteFile(copy.ToUTF8().c_str());
        return false;
    }
    Plt_File::SyncFolder(HistoryFolderOf(inTarget).ToUTF8().c_str());
    Plt_File::SyncFolder(folder.ToUTF8().c_str());
    St_Document otherDocument(mExtension);
    otherDocument.SetPath(copy);
    if (otherDocument.SetComment(inOutParameters.mHistoryComment) != eSTResult_Success)
        Cmn_Assert::FailedVerify("otherDocument.SetComment(inSaveParameters->mHistoryComment) == "
                                 "eSTResult_Success",
                                 __FILE__, __LINE__);
    inOutParameters.mHistoryCopyPath = copy;
    PruneHistory(mExtension);
    return true;
}

// Rationed: a history save prunes when the disk runs low, when 15 minutes have passed since the
// last pruning, or when the count of saves runs out.
void St_Document::PruneHistory(const Cmn_String& inExtension)
{
    std::lock_guard<std::mutex> lock(sPruneLock);
    const Cmn_String recentFolder = GetHistoryFolder(false);
    uint64_t space = 0;
    if (!Cmn_FS::GetDiskFreeSpaceA(recentFolder, space))
    {
        Cmn_Assert::FailedVerify("Cmn_FS::GetDiskFreeSpace(recentChangesFolder, space)", __FILE__,
                                 __LINE__);
        space = cLowDiskSpace;
    }
    const uint64_t now = Cmn_Time::GetInMilliseconds();
    if (!(space < cLowDiskSpace || now > sNextPruneTime || --sSavesUntilPrune < 0))
        return;
    sNextPruneTime = now + cPruneIntervalMs;
    sSavesUntilPrune = 30;
    const Cmn_String previousFolder = GetHistoryFolder(true);
    uint64_t budget = sEmbeddedSystem ? cEmbeddedBudget : cBudget;
    std::vector<HistoryFile> recent = ListHistory(recentFolder, inExtension);
    uint64_t recentSize = TotalSize(recent);
    const uint64_t allowed =
        sEmbeddedSystem ? (recentSize + space) * 9 / 10 : (recentSize + space) / 2;
    if (allowed < budget)
    {
        sSavesUntilPrune = 5;
        budget = allowed;
        if (sWarnWhenRestricting)
        {
            Cmn_Warning("Restricting disk usage to %u MB (%u MB free).", RoundedMegabytes(budget),
                        RoundedMegabytes(space));
            sWarnWhenRestricting = false;
        }
    }
    if (recentSize > budget)
        sSavesUntilPrune = 5;

    // Move the oldest recent copies to "Previous Days": beyond 300 files, or older than 84 hours
    // (on the console's own system only after two hours of uptime, its clock may be unset before).
    const uint64_t nowFileTime = Plt_File::GetSystemTimeAsFileTime();
    // Ages and days below are reckoned against this clock: one that no calendar date matches is
    // worth a report.
    Plt_SystemTime today;
    if (!Plt_File::ToLocalTime(nowFileTime, today))
    {
        Cmn_Assert::FailedVerify("::FileTimeToLocalFileTime(&currentFileTime, &localFileTime) && "
                                 "::FileTimeToSystemTime(&localFileTime, &currentSystemTime)",
                                 __FILE__, __LINE__);
    }
    const bool ageing = !sEmbeddedSystem || now > cAgeingUptimeMs;
    size_t moved = 0;
    while (moved < recent.size() && (recent.size() - moved > cMaxFiles ||
                                     (ageing && recent[moved].mTime + cRecentAge < nowFileTime)))
    {
        const HistoryFile& file = recent[moved];
        if (!Plt_File::Rename((recentFolder + file.mName.c_str()).ToUTF8().c_str(),
                              (previousFolder + file.mName.c_str()).ToUTF8().c_str()))
        {
            Cmn_Assert::FailedVerify(
                "::MoveFileEx(recentChangesFolder + fileName, previousDaysFolder + "
                "fileName, MOVEFILE_REPLACE_EXISTING)",
                __FILE__, __LINE__);
        }
        sPreviousDaysChanged = true;
        Subtract(recentSize, file.mSize, "recentFilesSize >= record->second.mSize");
        ++moved;
    }
    recent.erase(recent.begin(), recent.begin() + static_cast<ptrdiff_t>(moved));
    if (!sPreviousDaysChanged && sPreviousDaysFilesSize + recentSize <= budget)
        return;
    sPreviousDaysChanged = false;
    const std::vector<HistoryFile> previous = ListHistory(previousFolder, inExtension);
    sPreviousDaysFilesSize = TotalSize(previous);
    std::vector<bool> deleted(previous.size(), false);
    size_t deletedCount = 0;
    auto deletePrevious = [&](size_t inIndex, const char* inExpression)
    {
        if (!DeleteHistoryFile(previousFolder + previous[inIndex].mName.c_str()))
            return;
        Subtract(sPreviousDaysFilesSize, previous[inIndex].mSize, inExpression);
        deleted[inIndex] = true;
        ++deletedCount;
    };

    // One file a day: the newest of each local date stays.
    bool haveDay = false;
    uint32_t lastDay = 0;
    size_t lastIndex = 0;
    for (size_t i = 0; i < previous.size(); ++i)
    {
        Plt_SystemTime time;
        if (!Plt_File::ToLocalTime(previous[i].mTime, time))
        {
            Cmn_Assert::FailedVerify("::FileTimeToLocalFileTime(&fileTime, &localFileTime) && "
                                     "::FileTimeToSystemTime(&localFileTime, &systemTime)",
                                     __FILE__, __LINE__);
            continue;
        }
        const uint32_t day = uint32_t(time.wYear) * 65536 + time.wMonth * 256 + time.wDay;
        if (haveDay && day == lastDay)
            deletePrevious(lastIndex, "sPreviousDaysFilesSize >= show.mSize");
        haveDay = true;
        lastDay = day;
        lastIndex = i;
    }
    // At most 300 files, older first.
    for (size_t i = 0; i < previous.size() && previous.size() - deletedCount > cMaxFiles; ++i)
    {
        if (!deleted[i])
            deletePrevious(i, "sPreviousDaysFilesSize >= iter->second.mSize");
    }
    // The budget: older files of "Previous Days" first, then the oldest recent ones.
    for (size_t i = 0; i < previous.size() && sPreviousDaysFilesSize + recentSize > budget; ++i)
    {
        if (!deleted[i])
            deletePrevious(i, "sPreviousDaysFilesSize >= iter->second.mSize");
    }
    for (size_t i = 0; i < recent.size() && sPreviousDaysFilesSize + recentSize > budget; ++i)
    {
        if (DeleteHistoryFile(recentFolder + recent[i].mName.c_str()))
            Subtract(recentSize, recent[i].mSize, "recentFilesSize >= iter->second.mSize");
    }
}
