// Files and folders of the operating system, in the terms the system's classes use: handles,
// access and share modes, creation dispositions, attribute words and file times.
//
// Handles are file descriptors (-1, all bits set, when none). Share modes are kept between the
// system's own programs: an open places open-file-description locks that tell what it reads and
// writes and what it denies to others, so a conflicting open, or the deletion of a file that an
// open does not share for deletion, fails with cErrorSharingViolation.
// System error codes are errno values.
#pragma once

#include "Corekit/Corekit_API.h"
#include "Platform/Plt_Time.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Plt_File
{
using Handle = int32_t;
constexpr Handle cInvalidHandle = -1;

// Access.
constexpr uint32_t cGenericRead = 0x80000000u;
constexpr uint32_t cGenericWrite = 0x40000000u;
// Share modes: what other opens of the same file may do.
constexpr uint32_t cShareRead = 0x1;
constexpr uint32_t cShareWrite = 0x2;
constexpr uint32_t cShareDelete = 0x4;
// Creation dispositions.
constexpr uint32_t cCreateNew = 1;
constexpr uint32_t cCreateAlways = 2;
constexpr uint32_t cOpenExisting = 3;
constexpr uint32_t cOpenAlways = 4;
constexpr uint32_t cTruncateExisting = 5;
// Attribute words.
constexpr uint32_t cAttributeReadOnly = 0x1;
constexpr uint32_t cAttributeDirectory = 0x10;
constexpr uint32_t cAttributeNormal = 0x80;
constexpr uint32_t cInvalidAttributes = 0xFFFFFFFFu;
// Move methods of Seek.
constexpr uint32_t cFileBegin = 0;
constexpr uint32_t cFileCurrent = 1;
constexpr uint32_t cFileEnd = 2;

// The error of an open that another holder's share mode refuses.
COREKIT_API extern const uint32_t cErrorSharingViolation;
COREKIT_API extern const uint32_t cErrorFileNotFound;
// An exclusive creation found the name taken.
COREKIT_API extern const uint32_t cErrorFileExists;
// The file system does not do what was asked (an unnamed file, a rename that never replaces).
COREKIT_API extern const uint32_t cErrorNotSupported;

// A file time: 100-ns intervals since 1 January 1601 UTC, in two 32-bit halves.
struct FileTime
{
    uint32_t mLowDateTime;
    uint32_t mHighDateTime;
};
static_assert(sizeof(FileTime) == 8);

// The calling thread's last system error, as the functions below leave it.
COREKIT_API uint32_t GetLastError();
COREKIT_API void SetLastError(uint32_t inError);
// The system's text for an error code ("" when it has none).
COREKIT_API std::string GetErrorText(uint32_t inError);

// One attempt to open or create a file (not a folder); cInvalidHandle and the last error on
// failure. Of inFlags only cAttributeReadOnly counts: it makes a new file read-only. After a
// success the last error is EEXIST when an "always" disposition found the file, else 0.
COREKIT_API Handle Open(const char* inPath, uint32_t inAccess, uint32_t inShareMode,
                        uint32_t inDisposition, uint32_t inFlags);
COREKIT_API bool Close(Handle inHandle);
COREKIT_API bool Read(Handle inHandle, void* outBuffer, uint32_t inCount, uint32_t& outRead);
COREKIT_API bool Write(Handle inHandle, const void* inData, uint32_t inCount, uint32_t& outWritten);
// One piece of a gathered write.
struct Piece
{
    const void* mData;
    uint32_t mCount;
};
// The most pieces one system call writes (the kernel's IOV_MAX).
constexpr uint32_t cMaxPiecesPerCall = 1024;
// Writes the pieces in their order with as few system calls as the kernel allows;
// outWritten counts the bytes written, also when it fails.
COREKIT_API bool WritePieces(Handle inHandle, const Piece* inPieces, uint32_t inCount,
                             uint64_t& outWritten);
// One piece of a scattered read.
struct ReadPiece
{
    void* mData;
    uint32_t mCount;
};
// Fills the pieces in their order until they are full or the file ends, with as few system calls
// as it can (the pieces are few); outRead counts the bytes read, also when it fails.
COREKIT_API bool ReadPieces(Handle inHandle, const ReadPiece* inPieces, uint32_t inCount,
                            uint64_t& outRead);
COREKIT_API bool Seek(Handle inHandle, int64_t inDistance, uint32_t inMethod,
                      uint64_t& outPosition);
COREKIT_API bool SetEndOfFile(Handle inHandle);
// Sets the file's length, the position left alone.
COREKIT_API bool SetLength(Handle inHandle, uint64_t inLength);
COREKIT_API bool GetSize(Handle inHandle, uint64_t& outSize);

// Attributes, size and last-write time of a path; false (attributes cInvalidAttributes) when
// it does not exist.
COREKIT_API bool GetInfos(const char* inPath, uint32_t& outAttributes, uint64_t& outSize,
                          FileTime& outLastWrite);
COREKIT_API uint32_t GetAttributes(const char* inPath);
// Sets or clears the read-only attribute (the write permissions).
COREKIT_API bool SetReadOnly(const char* inPath, bool inReadOnly);
COREKIT_API bool DeleteFile(const char* inPath);
COREKIT_API bool RemoveFolder(const char* inPath);
// The console's home and every folder inside it are made private to the user (0700): its shows
// and run logs are nobody else's to read. Other folders (a drive's, an export's) are made open
// as the user's mask says.
COREKIT_API bool CreateFolder(const char* inPath);
struct FolderEntry
{
    std::string mName;
    uint32_t mAttributes;
};
// The entries of a folder other than "." and ".."; false when it cannot be read.
COREKIT_API bool ListFolder(const char* inPath, std::vector<FolderEntry>& outEntries);
// A folder entry with what a copy compares: size (0 for a folder) and last-write time. A symbolic
// link is told as such and never followed: its attributes, size and time are the link's own.
struct EntryInfo
{
    std::string mName;
    uint32_t mAttributes;
    uint64_t mSize;
    uint64_t mLastWrite; // a file time
    bool mIsLink;
};
// The entries of a folder other than "." and ".." with their infos; false when it cannot be read.
COREKIT_API bool ListFolderInfos(const char* inPath, std::vector<EntryInfo>& outEntries);
// The infos of one path (its name left empty); a final symbolic link is followed only when asked.
// False with the last error when nothing is there.
COREKIT_API bool GetEntryInfo(const char* inPath, bool inFollowLink, EntryInfo& outInfo);
// Which file it is: its volume and its index there. While a file exists no other file has the
// same pair; a renamed file keeps it.
struct FileIdentity
{
    uint64_t mVolume;
    uint64_t mIndex;
    bool operator==(const FileIdentity&) const = default;
};
COREKIT_API bool GetIdentity(Handle inHandle, FileIdentity& outIdentity);
// The identity of the regular file at a path (a final symbolic link is never followed); false
// when no regular file is there.
COREKIT_API bool GetFileIdentity(const char* inPath, FileIdentity& outIdentity);
// Bytes available to the caller on the file system of a path.
COREKIT_API bool GetFreeSpace(const char* inPath, uint64_t& outBytes);

// Writes the file's data and metadata through to the disk.
COREKIT_API bool Flush(Handle inHandle);
// Times of an open file. The system keeps no creation time: it reads as the last-write time and
// setting it has no effect.
COREKIT_API bool GetFileTimes(Handle inHandle, FileTime& outCreation, FileTime& outLastAccess,
                              FileTime& outLastWrite);
COREKIT_API bool SetFileTimes(Handle inHandle, const FileTime& inCreation,
                              const FileTime& inLastAccess, const FileTime& inLastWrite);
// Sets the last-write time of an open file, leaving its access time as it is.
COREKIT_API bool SetLastWriteTime(Handle inHandle, uint64_t inFileTime);
// A second name for an existing file, sharing its content and times; fails when the new name
// exists.
COREKIT_API bool Link(const char* inExistingPath, const char* inNewPath);
// Renames a file, replacing the target in one step: the target path names either the old or the
// new file at every instant.
COREKIT_API bool Rename(const char* inFromPath, const char* inToPath);
// Renames a file only to a name that is free, in one step: cErrorFileExists when it is taken,
// cErrorNotSupported when the file system can do it neither as a rename nor as a link.
COREKIT_API bool RenameNoReplace(const char* inFromPath, const char* inToPath);
// A new, empty file in a folder that has no name yet: if the program dies before NameUnnamed
// gives it one, the system frees it and nothing of it is ever seen. Opened for reading and
// writing with the share mode; cErrorNotSupported when the folder's file system has no unnamed
// files.
COREKIT_API Handle CreateUnnamed(const char* inFolder, uint32_t inShareMode);
// Gives an unnamed file its name; cErrorFileExists when the name is taken (the file stays
// unnamed and may be given another).
COREKIT_API bool NameUnnamed(Handle inHandle, const char* inPath);
// Writes a folder's entries through to the disk, so that renames and links in it persist.
COREKIT_API bool SyncFolder(const char* inPath);
// The current time as a file time.
COREKIT_API uint64_t GetSystemTimeAsFileTime();

// A file time as local calendar time; false when it lies outside the calendar's range.
COREKIT_API bool ToLocalTime(uint64_t inFileTime, Plt_SystemTime& outTime);

// The full path of the running program.
COREKIT_API std::string GetProgramPath();
// The value of an environment variable, "" when unset.
COREKIT_API std::string GetEnvironment(const char* inName);
// The user's home folder.
COREKIT_API std::string GetHomeFolder();
// The console's home folder, without a trailing '/': $KESTRO_HOME, else $XDG_DATA_HOME/kestro,
// else ~/.local/share/kestro (/tmp standing for a user without a home folder).
COREKIT_API std::string GetConsoleHome();
// Narrows the console's home, when it exists and is the user's, to the user alone (what a version
// that made it open left); false when it exists and cannot be narrowed.
COREKIT_API bool KeepConsoleHomePrivate();
} // namespace Plt_File
