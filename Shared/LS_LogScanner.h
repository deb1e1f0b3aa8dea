// The log scanner and the backups: the run logs are scanned for failure reports, listed in a
// readable file, and the logs, the system report and the auto-saved shows, or the history files
// chosen on the filing pages, are zipped and saved on a backup disk (on an ordinary PC on the
// desktop). The launcher's request thread runs the scan, the GUI runs the scan and the history
// backup; the questions and dialogs are the caller's thread's.
#pragma once

#include "Corekit/Corekit_API.h"
#include "LSCmn/Cmn_String.h"
#include "Platform/Plt_File.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What a scan found: per log file (keyed so that runs sort by number) its report lines, and the
// count of each failure kind.
struct COREKIT_API LS_LogScan
{
    std::map<std::string, std::vector<std::string>> mFiles;
    std::map<std::string, int32_t> mKinds;
    uint32_t mFileCount = 0;

    // "Checked N log files and found:..." with each kind and its count.
    std::string Summary() const;
    // The list file's text: each file with its reports, then the summary.
    std::string List() const;
};

// A disk that can take a backup: a drive with a readable, writable volume other than the
// console's user data.
struct LS_BackupDisk
{
    uint64_t mFreeBytes = 0;
    Cmn_String mRoot;
    // The volume's label with its drive letter ("STICK (E:)"), or the root without a label.
    Cmn_String mName;
};

namespace LS_LogScanner
{
// The largest log file that is scanned.
inline constexpr uint64_t kLargestLog = 104857599;

// Scans the folder's "*.log" files (with a trailing '/').
COREKIT_API void ScanFolder(const Cmn_String& inLogFolder, LS_LogScan& outScan);
// The scan with its questions, its list and the backup of the logs. An empty folder is the
// default log folder.
COREKIT_API void ScanLogs(const Cmn_String& inLogFolder);
// Zips the files (names relative to the working folder) and saves the archive on a backup disk.
COREKIT_API bool BackupHistoryFiles(const Cmn_String& inWorkingFolder,
                                    const std::vector<Cmn_String>& inFiles,
                                    const std::vector<Cmn_String>& inMoreFiles);
// Turns the kind of backup into the archive's file name: the console's name, its version, the
// kind and the time.
// Traces the plug-ins installed in the plug-in folder, once per instance of the plug-in host.
COREKIT_API void TracePlugIns();
// Traces the folder's plug-ins (".rvk", ".rvq", in subfolders too) with their sizes, times,
// version information and resource files; the first inHiddenLength characters of each path are
// left out.
COREKIT_API void ListPlugInFolder(const Cmn_String& inFolder, int32_t inHiddenLength);
// A file time as local "MMM d yyyy, H:mm:ss".
COREKIT_API Cmn_String FormatFileTime(const Plt_File::FileTime& inTime);
// The backup disks of drives D to Z by free space (ascending; equal space in letter order).
COREKIT_API void FindBackupDisks(std::multimap<uint64_t, LS_BackupDisk>& outDisks);
COREKIT_API bool PrepareBackup(Cmn_String& inOutName);
// The console's name in an archive's: the preference "ConsoleName", else the product name of the
// launcher's version information, else "Tolva"; then the launcher's file version, when it has one.
COREKIT_API Cmn_String ArchiveConsoleName(const Cmn_String& inLauncher);
// Moves the archive to a backup disk (the desktop off the console's machine); true when saved.
COREKIT_API bool CopyToBackupDisk(const Cmn_String& inArchive, const Cmn_String& inFileName,
                                  const char* inKind);
// Whether the folder's files of the suffix are many or large (more than 25 files or 102,400
// bytes); outCount takes the count up to there.
COREKIT_API bool CountFiles(const Cmn_String& inFolder, const char* inSuffix,
                            int32_t* outCount = nullptr);
COREKIT_API Cmn_String TimeStampText();
} // namespace LS_LogScanner
