/*
 * Checks a folder of log files for lines that carry the failure tag, shows the user a summary, and
 * can zip the logs or a set of history files and copy the archive away. ScanLogs fills an
 * LS_LogScan through ScanFolder and ScanText, words the dialog from its Summary, then goes on to
 * BackupLogs or WriteList. Both backups follow one order: PrepareBackup settles the archive's
 * name, the zip is built in the temporary folder, and CopyToBackupDisk moves it to the desktop or,
 * on an embedded system, to a disk the user picks. The logs are deleted after a successful copy,
 * so a failed or refused one leaves them in place.
 */
#include "Shared/LS_LogScanner.h"

#include "IPC/IPC_RemoteProcess.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_Time.h"
#include "LSCmn/Cmn_Version.h"
#include "Platform/Plt_Drives.h"
#include "Platform/Plt_Zip.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_Startel.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
constexpr const char* cSystemReportFile = "System Information.html";
// CountFiles calls a folder large above either limit: more than 25 non-empty files, or more than
// 102400 bytes in total.
constexpr int32_t cManyFiles = 25;
constexpr uint64_t cLargeTotal = 102400;
// Dialog styles for Cmn_Dialog::AskUser. The calls below pair Warn and Note with one button label,
// Two with two labels and Three with three, so a changed label count needs the matching style.
constexpr uint32_t cScanAskWarn = 0x30;
constexpr uint32_t cScanAskNote = 0x40;
constexpr uint32_t cScanAskTwo = 0x24;
constexpr uint32_t cScanAskThree = 0x22;
// Which disk takes the copy: question icon, two buttons on the last disk, else three.
constexpr uint32_t cDiskAskLast = 0x21;
constexpr uint32_t cDiskAskNext = 0x23;

// Compares the end of the name without regard to letter case. The casts to unsigned char are
// needed because tolower is undefined for negative values, which a plain char can hold for
// non-ASCII letters.
bool HasSuffix(const std::string& inName, const char* inSuffix)
{
    const std::string suffix = inSuffix;
    // Without this test the subtraction in the loop would wrap around for a name shorter than the
    // suffix and index outside the string.
    if (inName.size() < suffix.size())
        return false;
    for (size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(inName[inName.size() - suffix.size() + i])) !=
            std::tolower(static_cast<unsigned char>(suffix[i])))
            return false;
    return true;
}

// The folder's files of the suffix (any letter case), in name order.
std::vector<fs::directory_entry> FilesOf(const Cmn_String& inFolder, const char* inSuffix)
{
    std::vector<fs::directory_entry> files;
    std::error_code error;
    // Constructed with an error code, the iterator equals the end iterator when the folder can't
    // be opened, so a missing folder gives an empty list instead of an exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(inFolder.c_str(), error))
        if (entry.is_regular_file(error) && HasSuffix(entry.path().filename().string(), inSuffix))
            files.push_back(entry);
    std::sort(files.begin(), files.end());
    return files;
}

// Binary mode keeps the "\r\n" line ends that HeaderOf and ScanText look for. A file that can't be
// opened reads as an empty text.
std::string ReadAll(const fs::path& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// "Run #12 GUI - 01.log" sorts as "#0012 Run #12 GUI - 01.log", after run 9.
std::string FileKey(const std::string& inName)
{
    constexpr std::string_view cRun = "Run #";
    if (inName.rfind(cRun, 0) != 0)
        return inName;
    size_t end = cRun.size();
    while (end < inName.size() && std::isdigit(static_cast<unsigned char>(inName[end])))
        ++end;
    // At least one digit and then a space are required. "Run #.log" and "Run #12.log" therefore
    // keep their plain name as the key and get no sort prefix.
    if (end == cRun.size() || end >= inName.size() || inName[end] != ' ')
        return inName;
    char key[32];
    // Four padded digits make text order equal number order up to run 9999: "#0009 " comes before
    // "#0012 ", while the bare names would put 12 before 9. atoi stops at the space after the
    // number. LS_LogScan::List cuts this prefix off again.
    std::snprintf(key, sizeof key, "#%04d ", std::atoi(inName.c_str() + cRun.size()));
    return key + inName;
}

// The launcher's first line names the run: it heads the file's reports.
std::string HeaderOf(const std::string& inText)
{
    // A text without "\r\n" counts as one line, because substr takes the npos that find returns as
    // "to the end".
    const std::string first = inText.substr(0, inText.find("\r\n"));
    for (const char* product : {"Kestro", "Tolva"})
    {
        const std::string marker = std::string(product) + " Process Startel ";
        const size_t at = first.find(marker);
        if (at != std::string::npos)
            return "\t" + std::string(product) + " " + first.substr(at + marker.size()) + "\r\n";
    }
    return {};
}

// Adds one report line to the scan for each place the tag occurs, so a line that holds the tag
// twice is reported and counted twice. The result accumulates in outScan over all files, under the
// key that FileKey made.
void ScanText(const std::string& inKey, const std::string& inText, LS_LogScan& outScan)
{
    const std::string tag = Cmn_Log::kFailureTag;
    for (size_t at = inText.find(tag); at != std::string::npos; at = inText.find(tag, at + 1))
    {
        // The thread's letters are taken when the tag follows a space, two capitals and a space,
        // as in " AB " before it, which adds "AB " to the line. Testing for at least four
        // characters first keeps the indexes from going below zero.
        std::string line = "\t";
        // The thread's two letters before the tag.
        if (at >= 4 && inText[at - 4] == ' ' &&
            std::isupper(static_cast<unsigned char>(inText[at - 3])) &&
            std::isupper(static_cast<unsigned char>(inText[at - 2])) && inText[at - 1] == ' ')
            line += inText.substr(at - 3, 3);
        size_t lineEnd = inText.find_first_of("\r\n", at);
        if (lineEnd == std::string::npos)
            lineEnd = inText.size();
        // Skips the tag and the one character after it. The minimum with lineEnd keeps a tag at
        // the very end of a line from reaching into the next line, and leaves an empty message
        // then.
        const size_t from = std::min(at + tag.size() + 1, lineEnd);
        // The text up to the first "!" on the same line is the kind: "Disk Error! No space" counts
        // under "Disk Error". If the "!" is missing or stands on a later line, bang is not below
        // lineEnd and the line counts as "Misc Error".
        const size_t bang = inText.find('!', from);
        const std::string kind =
            bang < lineEnd ? inText.substr(from, bang - from) : std::string("Misc Error");
        ++outScan.mKinds[kind];
        line += inText.substr(from, lineEnd - from) + "\r\n";
        // The file's entry is made at its first failure, and added is true just that once, so the
        // header comes first and isn't repeated. Files without a failure get no entry and don't
        // appear in the list.
        auto [entry, added] = outScan.mFiles.try_emplace(inKey);
        if (added)
        {
            const std::string header = HeaderOf(inText);
            if (!header.empty())
                entry->second.push_back(header);
        }
        entry->second.push_back(line);
    }
}

// A last "y" turns into "ie" before the "s" is added, so "Bad Entry" with a count of 2 gives "Bad
// Entries". A count of 1 leaves the kind as it is.
std::string Plural(const std::string& inKind, int32_t inCount)
{
    if (inCount <= 1)
        return inKind;
    std::string kind = inKind;
    if (!kind.empty() && std::tolower(static_cast<unsigned char>(kind.back())) == 'y')
        kind.replace(kind.size() - 1, 1, "ie");
    return kind + "s";
}

// Reports a folder that can't be found under the given text and returns an empty string, which
// callers have to test before they build a path from it.
template <class Folder> Cmn_String FolderOf(Folder inFolder, const char* inFailure)
{
    Cmn_String folder;
    if (!gLSFolderFinder.FindFolder(folder, inFolder, true))
    {
        Cmn_Assert::FailedVerify(inFailure, __FILE__, __LINE__);
        return {};
    }
    return folder;
}

// A name of the folder that is not taken: the name, else "base - n.ext".
Cmn_String FreeName(const Cmn_String& inFolder, const Cmn_String& inName)
{
    // The folder is joined to the name as it stands, so it must end in a separator.
    if (!Cmn_FS::Exists((inFolder + inName).c_str()))
        return inName;
    const std::string name = inName.c_str();
    // Splitting at the last dot keeps the dots of a version number in the base: "Tolva 1.2
    // Logs.zip", when taken, becomes "Tolva 1.2 Logs - 1.zip", then "- 2" and so on.
    const size_t dot = name.rfind('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    for (int32_t n = 1;; ++n)
    {
        const Cmn_String candidate = (base + " - " + std::to_string(n) + extension).c_str();
        if (!Cmn_FS::Exists((inFolder + candidate).c_str()))
            return candidate;
    }
}

Cmn_String Lower(const char* inText)
{
    std::string text = inText;
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text.c_str();
}

// Copies the archive under a free name and deletes the source once the copy has succeeded. After a
// failure the source is still there, which lets CopyToKeyDisk offer the next disk. The user is
// told the outcome in both cases.
bool MoveToBackupDisk(const Cmn_String& inArchive, const char* inDiskName, const char* inKind,
                      Cmn_String inFileName, const Cmn_String& inFolder)
{
    inFileName = FreeName(inFolder, inFileName);
    const fs::path destination = (inFolder + inFileName).c_str();
    std::error_code error;
    fs::copy_file(inArchive.c_str(), destination, error);
    if (!error)
    {
        // The result of this removal is not looked at: the copy exists, so the backup counts as
        // done even if the temporary archive stays behind.
        fs::remove(inArchive.c_str(), error);
        const Cmn_String text = Cmn_String("The ") + Lower(inKind) + " have been saved on " +
                                inDiskName + " as\n" + inFileName;
        Cmn_Dialog::AskUser(text.c_str(), (Cmn_String(inKind) + " Backed Up").c_str(), cScanAskNote,
                            "OK");
        return true;
    }
    // Removing the partial copy uses its own error code, because the message below still has to
    // show why the copy failed.
    std::error_code ignored;
    fs::remove(destination, ignored);
    const Cmn_String text =
        Cmn_String("The copy of ") + inFileName + " failed...\n\n" + error.message().c_str();
    Cmn_Dialog::AskUser(text.c_str(), "Log Backup Failed!", cScanAskWarn, "OK");
    return false;
}

// A plug-in file's line and the lines of its version information and its resource file.
void TracePlugInFile(const Cmn_String& inPath, int32_t inHiddenLength)
{
    uint32_t attributes = 0;
    uint64_t size = 0;
    Plt_File::FileTime written{};
    Cmn_FS::GetInfos(inPath, attributes, size, written);
    // The length of the plug-in folder's path is skipped so that the trace shows the path below
    // it. The path must be at least that long.
    Cmn_Trace("%s: %u bytes, %s.\n", inPath.c_str() + inHiddenLength, static_cast<uint32_t>(size),
              LS_LogScanner::FormatFileTime(written).c_str());
    Cmn_VersionResource resource;
    if (resource.Load(inPath.c_str()))
    {
        Cmn_String product, version, line;
        if (resource.GetInfo("ProductName", product))
            line += Cmn_String("  Product: ") + product;
        if (resource.GetInfo("ProductVersion", version))
            line += Cmn_String("  Version: ") + version;
        if (!line.IsEmpty())
            Cmn_Trace("%s\n", line.c_str());
        Cmn_String value;
        if (resource.GetInfo("FileVersion", value))
            Cmn_Trace("  File Version: %s\n", value.c_str());
        if (resource.GetInfo("CompanyName", value))
            Cmn_Trace("  Company: %s\n", value.c_str());
    }
    else
        Cmn_Trace("  No version information available.\n");
    // Replaces the last three characters, so "Delay.rvk" and "Delay.rvq" both look for
    // "Delay.rvk.rsr".
    const Cmn_String companion = inPath.Begin(inPath.GetLength() - 3) + "rvk.rsr";
    if (Cmn_FS::GetInfos(companion, attributes, size, written))
        Cmn_Trace("  Resource: %" PRIu64 " bytes, %s.\n", size,
                  LS_LogScanner::FormatFileTime(written).c_str());
    else
        Cmn_Trace("  No Resource file.\n");
}

// "12 MB" or "3 KB", rounded up.
Cmn_String SpaceText(uint64_t inBytes)
{
    Cmn_String text;
    // Sizes above 2 MB are given in MB. One is added to the whole quotient even when nothing
    // remains: 3000000 bytes give "3 MB", 2048 bytes give "3 KB" and 0 bytes give "1 KB".
    if (inBytes > 2097152)
        text.Printf("%" PRIu64 " MB", inBytes / 1048576 + 1);
    else
        text.Printf("%" PRIu64 " KB", inBytes / 1024 + 1);
    return text;
}

// Offers the disks from the one with the least free space on, until a copy succeeds.
bool CopyToKeyDisk(const Cmn_String& inArchive, const Cmn_String& inFileName, const char* inKind,
                   uint64_t inRequired)
{
    // The map is keyed by free bytes, so the walk below goes from the fullest disk to the one with
    // the most room.
    std::multimap<uint64_t, LS_BackupDisk> disks;
    LS_LogScanner::FindBackupDisks(disks);
    const Cmn_String required = SpaceText(inRequired);
    if (disks.empty())
    {
        const Cmn_String text = Cmn_String("No disk with at least ") + required +
                                " of free space was found.\nPlease connect a key disk with "
                                "enough free disk space and try again.";
        Cmn_Dialog::AskUser(text.c_str(), "No Backup Disk Available", cScanAskWarn, "OK");
        return false;
    }
    size_t left = disks.size();
    for (const auto& [free, disk] : disks)
    {
        // Counted down before any continue, so that last is right on every pass, also after a disk
        // that was skipped.
        const bool last = --left == 0;
        // A disk that is too small doesn't end the search, since later ones have as much space or
        // more. If it was the last one, the loop ends and the function returns false.
        if (free <= inRequired)
        {
            const Cmn_String text = Cmn_String("The disk ") + disk.mName +
                                    " doesn't have enough free space.\nAt least " + required +
                                    " of free space is required.";
            Cmn_Dialog::AskUser(text.c_str(), "Not Enough Disk Space", cScanAskWarn,
                                last ? "OK" : "Next Disk");
            continue;
        }
        // With a single disk there is nothing to choose, and the copy starts without a question.
        if (disks.size() > 1)
        {
            const Cmn_String question =
                Cmn_String("Copy ") + Lower(inKind) + " to " + disk.mName + "?";
            const Cmn_String title = Cmn_String("Copy ") + inKind + " to " + disk.mName + "?";
            const Cmn_String copy = Cmn_String("Copy to ") + disk.mName;
            const EDialogButton answer =
                last ? Cmn_Dialog::AskUser(question.c_str(), title.c_str(), cDiskAskLast,
                                           copy.c_str(), "Cancel (No More Disk)")
                     : Cmn_Dialog::AskUser(question.c_str(), title.c_str(), cDiskAskNext,
                                           copy.c_str(), "Next Disk", "Cancel");
            // The second button means "Next Disk" except on the last disk, where it is the cancel
            // button and falls through to the return below.
            if (answer == eDialogButton_Action2 && !last)
                continue;
            if (answer != eDialogButton_Action1)
                return false;
        }
        // A failed copy has already been reported by MoveToBackupDisk, and the loop goes on to the
        // next disk.
        if (MoveToBackupDisk(inArchive, disk.mName.c_str(), inKind, inFileName, disk.mRoot))
            return true;
    }
    return false;
}

// Adds the folder's files of the suffix under the prefix; false when one could not be added.
bool ZipFiles(Plt_ZipWriter& inZip, const Cmn_String& inFolder, const char* inSuffix,
              const std::string& inPrefix)
{
    for (const fs::directory_entry& file : FilesOf(inFolder, inSuffix))
        if (!inZip.AddFile(file.path().string(), inPrefix + file.path().filename().string()))
            return false;
    return true;
}

// A file that can't be removed is passed over and the rest are still tried.
void DeleteFiles(const Cmn_String& inFolder, const char* inSuffix)
{
    std::error_code error;
    for (const fs::directory_entry& file : FilesOf(inFolder, inSuffix))
        fs::remove(file.path(), error);
}

// Zips the logs, the system report and the auto-saved files, has the archive copied away, and
// deletes the logs last. Each early return leaves the log files untouched.
void BackupLogs(const Cmn_String& inLogFolder)
{
    Cmn_String name = "Logs";
    const Cmn_String temp =
        FolderOf(eCmn_Folder_Temp, "gLSFolderFinder.FindFolder(tempFolder, eCmn_Folder_Temp)");
    if (temp.IsEmpty() || !LS_LogScanner::PrepareBackup(name))
        return;
    const Cmn_String archive = temp + name;
    Cmn_FS::Delete(archive);
    // The archive keeps the log folder's own name.
    std::string folder = inLogFolder.c_str();
    // The folder must end in a separator. It is cut off because filename() of a path with a
    // trailing separator is empty, which would lose the folder's name in the archive.
    folder.pop_back();
    const std::string prefix = fs::path(folder).filename().string() + "/";
    Plt_ZipWriter zip;
    bool zipped = zip.Open(archive.c_str()) && ZipFiles(zip, inLogFolder, ".log", prefix);
    // The report is looked for after the logs went in. If it is absent, the result of FailedCheck
    // decides whether adding it is still tried.
    if (zipped &&
        (Cmn_FS::IsFile((temp + cSystemReportFile).c_str()) ||
         Cmn_Assert::FailedCheck("Cmn_FS::IsFile(tempFolder + LS_SYSTEM_INFORMATION_FILE_NAME)",
                                 __FILE__, __LINE__)))
        zipped = zip.AddFile((temp + cSystemReportFile).c_str(), cSystemReportFile);
    const Cmn_String autoSave = FolderOf(
        eLS_Folder_AutoSave, "gLSFolderFinder.FindFolder(autoSaveFolder, eLS_Folder_AutoSave)");
    // An auto-save folder that can't be found doesn't stop the backup; the archive then goes
    // without those files. The empty prefix puts them at the archive's top level.
    if (zipped && !autoSave.IsEmpty())
        zipped = ZipFiles(zip, autoSave, ".kro", "");
    // Close runs only if everything was added, and its failure counts like a failed file: the
    // archive is discarded and nothing is copied or deleted.
    if (!zipped || !zip.Close())
    {
        Cmn_Trace("The logs could not be zipped: %s\n", zip.Error().c_str());
        zip.Discard();
        Cmn_FS::Delete(archive);
        return;
    }
    // Only the ".log" files are deleted; the auto-saved files and the system report stay where
    // they are.
    if (LS_LogScanner::CopyToBackupDisk(archive, name, "Log Files"))
        DeleteFiles(inLogFolder, ".log");
    // A successful copy has normally removed the archive already. This covers a copy that failed
    // or that the user declined.
    Cmn_FS::Delete(archive);
}

void WriteList(const LS_LogScan& inScan, const Cmn_String& inPath)
{
    std::ofstream file(inPath.c_str(), std::ios::binary | std::ios::trunc);
    file << inScan.List();
    // Closing before the test flushes the buffer, so a write that fails at the end, on a full disk
    // for example, is noticed before the document is opened.
    file.close();
    if (!file)
    {
        Cmn_Assert::FailedVerify("trace.Create(failuresFilePath, GENERIC_WRITE, FILE_SHARE_READ, "
                                 "CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL)",
                                 __FILE__, __LINE__);
        return;
    }
    LS_Startel::OpenDocument(inPath);
}

// "LogScan.txt" in the folder, or the first "LogScan-N.txt" that is free.
Cmn_String ReportPath(const Cmn_String& inFolder)
{
    Cmn_String path = inFolder + "LogScan.txt";
    for (int32_t n = 1; Cmn_FS::Exists(path.c_str()); ++n)
        path = inFolder + ("LogScan-" + std::to_string(n) + ".txt").c_str();
    return path;
}
} // namespace

std::string LS_LogScan::Summary() const
{
    // The longer of the two texts takes 65 characters with a ten-digit count, so it fits.
    char count[96];
    if (mKinds.empty())
    {
        std::snprintf(count, sizeof count,
                      "Checked %u log files and found nothing special to report.", mFileCount);
        return count;
    }
    std::snprintf(count, sizeof count, "Checked %u log files and found:\r\n", mFileCount);
    std::string summary = count;
    bool first = true;
    // Two kinds give "\t2 Disk Errors,\r\n\t1 Misc Error" and the closing full stop after the
    // loop.
    for (const auto& [kind, number] : mKinds)
    {
        if (!first)
            summary += ",\r\n";
        first = false;
        summary.append("\t")
            .append(std::to_string(number))
            .append(" ")
            .append(Plural(kind, number));
    }
    return summary + ".";
}

std::string LS_LogScan::List() const
{
    std::string list;
    for (const auto& [key, lines] : mFiles)
    {
        // Drops the sort prefix up to the first space: "#0012 Run #12 GUI - 01.log" is headed "Run
        // #12 GUI - 01.log:".
        list += (key[0] == '#' ? key.substr(key.find(' ') + 1) : key) + ":\r\n";
        for (const std::string& line : lines)
            list += line;
    }
    return list + Summary() + "\r\n";
}

void LS_LogScanner::ScanFolder(const Cmn_String& inLogFolder, LS_LogScan& outScan)
{
    std::error_code error;
    for (const fs::directory_entry& file : FilesOf(inLogFolder, ".log"))
    {
        const uintmax_t size = file.file_size(error);
        // Skipped files are not counted either, so a folder of empty logs ends as "not found" in
        // ScanLogs. The upper limit matters because ReadAll takes the whole file into memory.
        if (error || size == 0 || size > kLargestLog)
            continue;
        const std::string key = FileKey(file.path().filename().string());
        ++outScan.mFileCount;
        ScanText(key, ReadAll(file.path()), outScan);
    }
}

Cmn_String LS_LogScanner::FormatFileTime(const Plt_File::FileTime& inTime)
{
    return Cmn_Time::GetAsString(inTime, "MMM d yyyy", "H:mm:ss", ", ");
}

// Walks the sub-folders in name order and passes the same hidden length down, so paths at every
// depth are shown relative to the folder the walk began with.
void LS_LogScanner::ListPlugInFolder(const Cmn_String& inFolder, int32_t inHiddenLength)
{
    if (!Cmn_VERIFY(inFolder.GetLength() >= inHiddenLength))
        return;
    std::error_code error;
    std::vector<fs::directory_entry> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(inFolder.c_str(), error))
        entries.push_back(entry);
    std::sort(entries.begin(), entries.end());
    for (const fs::directory_entry& entry : entries)
    {
        const Cmn_String path = entry.path().string().c_str();
        // Tested before the suffix, so a folder whose name ends in ".rvk" is walked and not traced
        // as a file.
        if (entry.is_directory(error))
        {
            ListPlugInFolder(path + "/", inHiddenLength);
            continue;
        }
        if (!path.EndsWith(".rvk", false) && !path.EndsWith(".rvq", false))
            continue;
        TracePlugInFile(path, inHiddenLength);
    }
}

void LS_LogScanner::TracePlugIns()
{
    // One list per instance of the plug-in host.
    static IPC_RemoteProcess sPlugInHost;
    // The static object keeps the process it found on an earlier call. While that one runs, its
    // list is already in the log and isn't written again.
    if (sPlugInHost.IsRunning())
        return;
    sPlugInHost.FindSingleInstance("Kestro Process Palisk");
    Cmn_Trace("List of Installed Plug-Ins:\n");
    // The earlier setting is kept and put back at the end, so a caller that had suspended the time
    // stamps itself finds them still suspended.
    const bool suspended = Cmn_Log::SuspendTraceTimeStamp(true);
    // Without the folder nothing is installed; a list is no reason to make it.
    Cmn_String folder;
    if (gLSFolderFinder.FindFolder(folder, eLS_Folder_RUXPlugIns, false))
        ListPlugInFolder(folder, folder.GetLength());
    Cmn_Log::SuspendTraceTimeStamp(suspended);
}

// Scans the given folder, or the console's own log folder when the argument is empty. The choice
// decides what is offered: a backup for the console's own logs alone, and a list whenever there
// are failures to show.
void LS_LogScanner::ScanLogs(const Cmn_String& inLogFolder)
{
    TracePlugIns();
    const Cmn_String temp =
        FolderOf(eCmn_Folder_Temp, "gLSFolderFinder.FindFolder(tempFolder, eCmn_Folder_Temp)");
    if (temp.IsEmpty())
        return;
    const bool given = !inLogFolder.IsEmpty();
    Cmn_String logFolder = inLogFolder;
    if (!given)
        logFolder = FolderOf(eCmn_Folder_Log,
                             "gLSFolderFinder.FindFolder(logFolder, eCmn_Folder_Log, true)");
    else if (logFolder.c_str()[logFolder.GetLength() - 1] != '/')
        logFolder += "/";
    // The list goes beside the given log folder: its text cut after the separator before its
    // name; a folder named without a separator has no parent to name, and the list goes to the
    // temporary folder.
    Cmn_String reportFolder = temp;
    if (given && !LS_Startel::IsXPEmbedded())
    {
        // For "/data/Logs/" the separator is cut first, giving "/data/Logs", and the text up to
        // the last one left is "/data/".
        const Cmn_String folder = logFolder.Begin(logFolder.GetLength() - 1);
        const int32_t separator = folder.RevFind('/');
        if (separator >= 0)
            reportFolder = folder.Begin(separator + 1);
    }

    LS_LogScan scan;
    // Leaves out an empty path, from a log folder that could not be found, and a bare "/". Both
    // then end in the message below.
    if (logFolder.GetLength() > 1)
        ScanFolder(logFolder, scan);
    if (scan.mFileCount == 0)
    {
        char text[1024];
        std::snprintf(text, sizeof text, "Could not find any log file in\n\n%s", logFolder.c_str());
        Cmn_Dialog::AskUser(text, "Log Files not Found...", cScanAskWarn, "OK");
        return;
    }
    const std::string summary = scan.Summary();
    const bool reports = !scan.mKinds.empty();
    EDialogButton answer;
    bool backup = false, list = false;
    // One of four dialogs, by whether there are failures and whether a folder was given. The first
    // button backs up or, in the dialog without a backup, shows the list, so the answers can't be
    // read the same way in all of them.
    if (reports && given)
    {
        answer = Cmn_Dialog::AskUser(summary.c_str(), "Log Files Checked...", cScanAskTwo,
                                     "View List", "Done");
        list = answer == eDialogButton_Action1;
    }
    else if (reports)
    {
        answer = Cmn_Dialog::AskUser(summary.c_str(), "Log Files Checked...", cScanAskThree,
                                     "Backup Logs", "View List", "Done");
        backup = answer == eDialogButton_Action1;
        list = answer == eDialogButton_Action2;
    }
    else if (given)
        Cmn_Dialog::AskUser(summary.c_str(), "Log Files Checked...", cScanAskNote, "Done");
    else
        backup = Cmn_Dialog::AskUser(summary.c_str(), "Log Files Checked...", cScanAskTwo,
                                     "Backup Logs", "Done") == eDialogButton_Action1;
    if (backup)
        BackupLogs(logFolder);
    if (list)
        WriteList(scan, ReportPath(reportFolder));
}

// Zips the named files, given relative to the working folder, which must end in a separator.
// Unlike BackupLogs it leaves the originals in place, and it returns true only when the copy was
// saved.
bool LS_LogScanner::BackupHistoryFiles(const Cmn_String& inWorkingFolder,
                                       const std::vector<Cmn_String>& inFiles,
                                       const std::vector<Cmn_String>& inMoreFiles)
{
    for (const std::vector<Cmn_String>* names : {&inFiles, &inMoreFiles})
        for (const Cmn_String& name : *names)
            Cmn_Trace("%s\n", name.c_str());
    Cmn_String name = "History Files";
    const Cmn_String temp =
        FolderOf(eCmn_Folder_Temp, "gLSFolderFinder.FindFolder(tempFolder, eCmn_Folder_Temp)");
    if (temp.IsEmpty() || !PrepareBackup(name))
        return false;
    const Cmn_String archive = temp + name;
    Cmn_FS::Delete(archive);
    Plt_ZipWriter zip;
    bool zipped = zip.Open(archive.c_str());
    // After the first file that can't be added, zipped stays false and the remaining files are not
    // tried.
    for (const std::vector<Cmn_String>* names : {&inFiles, &inMoreFiles})
        for (const Cmn_String& file : *names)
            zipped = zipped && zip.AddFile((inWorkingFolder + file).c_str(), file.c_str());
    if (!zipped || !zip.Close())
    {
        Cmn_Trace("The history files could not be zipped: %s\n", zip.Error().c_str());
        zip.Discard();
        Cmn_FS::Delete(archive);
        return false;
    }
    const bool saved = CopyToBackupDisk(archive, name, "History Files");
    Cmn_FS::Delete(archive);
    return saved;
}

void LS_LogScanner::FindBackupDisks(std::multimap<uint64_t, LS_BackupDisk>& outDisks)
{
    outDisks.clear();
    for (const Plt_Drive& drive : Plt_GetDriveTable().GetDrives())
    {
        // Leaves out drives below D, volumes that can't be read or written, and the one labelled
        // as the user data volume.
        if (drive.mLetter < 'D' || !drive.mVolumeReadable || drive.mReadOnly ||
            Cmn_String(drive.mLabel.c_str()).Equal(LS_FolderFinder::kUserDataLabel, false))
            continue;
        LS_BackupDisk disk;
        disk.mRoot = drive.mRoot.c_str();
        if (!Cmn_FS::GetDiskFreeSpaceA(disk.mRoot, disk.mFreeBytes))
            continue;
        if (drive.mLabel.empty())
            disk.mName = disk.mRoot;
        else
            disk.mName.Printf("%s (%c:)", drive.mLabel.c_str(), drive.mLetter);
        Cmn_Trace("Disk: %s%s Size: %" PRIu64 " bytes.\n", disk.mRoot.c_str(), disk.mName.c_str(),
                  disk.mFreeBytes);
        // A multimap, so two disks with the same free space are both kept.
        outDisks.emplace(disk.mFreeBytes, disk);
    }
}

Cmn_String LS_LogScanner::ArchiveConsoleName(const Cmn_String& inLauncher)
{
    Cmn_VersionResource launcher;
    const bool described = launcher.Load(inLauncher.c_str());
    Cmn_String console;
    // The registry's name comes first, then the launcher's product name, then the fixed one. An
    // empty registry value counts as missing.
    if ((!Cmn_Preferences::Registry.Read("ConsoleName", console) || console.IsEmpty()) &&
        (!described || !launcher.GetInfo("ProductName", console)))
        console = "Tolva";
    Cmn_String version;
    if (described && launcher.GetInfo("FileVersion", version))
        console += Cmn_String(" ") + version;
    return console;
}

// Turns a short name such as "Logs" into the archive's full file name: console name and version,
// the short name, the time and ".zip". On false the name is unchanged and the user has already
// been told why.
bool LS_LogScanner::PrepareBackup(Cmn_String& inOutName)
{
    if (LS_Startel::IsXPEmbedded())
    {
        // Looks for a disk before any zipping, so the user doesn't wait for an archive that has
        // nowhere to go. CopyToKeyDisk searches again, as disks may have come or gone by then.
        std::multimap<uint64_t, LS_BackupDisk> disks;
        FindBackupDisks(disks);
        if (disks.empty())
        {
            Cmn_Dialog::AskUser("No usable backup disk could be found.\nPlease connect a key disk "
                                "with enough free disk space and try again.",
                                "No Backup Disk Available", cScanAskWarn, "OK");
            return false;
        }
    }
    Cmn_String bin;
    gLSFolderFinder.FindFolder(bin, eCmn_Folder_Bin, false);
    const Cmn_String name = ArchiveConsoleName(bin + LS_Startel::kLauncherProgram) + " " +
                            inOutName + " " + TimeStampText() + ".zip";
    inOutName = Cmn_FS::ReplaceIllegalCharacters(name, '_');
    return true;
}

bool LS_LogScanner::CopyToBackupDisk(const Cmn_String& inArchive, const Cmn_String& inFileName,
                                     const char* inKind)
{
    uint64_t size = 0;
    if (!Cmn_FS::GetFileSize(inArchive.c_str(), size))
        Cmn_Assert::FailedVerify("Cmn_FS::GetFileSize(inArchive, archiveSize)", __FILE__, __LINE__);
    // One percent is added as a margin, and CopyToKeyDisk wants more than the sum: an archive of
    // 10000000 bytes needs over 10100000 free. Other systems use the desktop, with no choice of
    // disk.
    if (LS_Startel::IsXPEmbedded())
        return CopyToKeyDisk(inArchive, inFileName, inKind, size + size / 100);
    Cmn_String desktop;
    if (!gLSFolderFinder.FindFolder(desktop, eCmn_Folder_Desktop, true))
        return Cmn_Assert::FailedVerify(
            "gLSFolderFinder.FindFolder(desktopFolder, eCmn_Folder_Desktop)", __FILE__, __LINE__);
    return MoveToBackupDisk(inArchive, "your desktop", inKind, inFileName, desktop);
}

// Tells whether the folder's non-empty files of the suffix exceed a limit: 25 files or 102400
// bytes exactly are not yet large.
bool LS_LogScanner::CountFiles(const Cmn_String& inFolder, const char* inSuffix, int32_t* outCount)
{
    int32_t count = 0;
    uint64_t total = 0;
    bool large = false;
    std::error_code error;
    for (const fs::directory_entry& file : FilesOf(inFolder, inSuffix))
    {
        const uintmax_t size = file.file_size(error);
        if (error || size == 0)
            continue;
        ++count;
        total += size;
        // Counting stops at the first excess, so on true the count is the number reached so far,
        // at most 26, and not the folder's total. One file of 102401 bytes gives true with a count
        // of 1.
        if (count > cManyFiles || total > cLargeTotal)
        {
            large = true;
            break;
        }
    }
    if (outCount)
        *outCount = count;
    return large;
}

Cmn_String LS_LogScanner::TimeStampText()
{
    // The time is written with hyphens because a colon isn't allowed in Windows file names; the
    // replacement catches any other illegal character in the formatted text.
    return Cmn_FS::ReplaceIllegalCharacters(Cmn_Time::GetAsString("MMMM d yyyy", "H-mm-ss", " "),
                                            '_');
}
