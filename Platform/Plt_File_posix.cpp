#include "Platform/Plt_File.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <utility>

const uint32_t Plt_File::cErrorSharingViolation = EBUSY;
const uint32_t Plt_File::cErrorFileNotFound = ENOENT;
const uint32_t Plt_File::cErrorFileExists = EEXIST;
const uint32_t Plt_File::cErrorNotSupported = EOPNOTSUPP;

namespace
{
// Share modes are kept with open-file-description locks on bytes far past any file's data. An
// open places a shared lock on the "access" byte of each access it has and on the "deny" byte of
// each access it does not share, then probes the opposite bytes for other holders. Locks go on
// before the probes, so of two conflicting opens at least one sees the other.
constexpr off_t cShareLockBase = 0x7FFFFFFF00000000;
enum EShareByte : off_t
{
    eShareByte_AccessRead,
    eShareByte_AccessWrite,
    eShareByte_DenyRead,
    eShareByte_DenyWrite,
    eShareByte_DenyDelete,
};

struct flock ShareByteLock(off_t inByte, short inType, off_t inCount = 1)
{
    struct flock lock = {};
    lock.l_type = inType;
    lock.l_whence = SEEK_SET;
    lock.l_start = cShareLockBase + inByte;
    lock.l_len = inCount;
    return lock;
}

// Nobody takes exclusive locks on these bytes, so this fails only on a file system that keeps no
// locks; there share modes are not kept.
void LockShareBytes(int inFd, off_t inByte, off_t inCount)
{
    struct flock lock = ShareByteLock(inByte, F_RDLCK, inCount);
    fcntl(inFd, F_OFD_SETLK, &lock);
}

// Whether another open file description holds a lock on one of the bytes.
bool IsShareByteHeld(int inFd, off_t inByte, off_t inCount = 1)
{
    struct flock lock = ShareByteLock(inByte, F_WRLCK, inCount);
    return fcntl(inFd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

constexpr off_t cShareByteCount = eShareByte_DenyDelete + 1;

// Places this open's share locks; false when another open's access or share mode conflicts.
// Adjacent bytes are locked in one call, and the bytes are probed one by one only when some
// other open holds any of them: a file nobody else has open costs two calls.
bool AcquireShare(int inFd, uint32_t inAccess, uint32_t inShareMode)
{
    const bool reads = inAccess & Plt_File::cGenericRead;
    const bool writes = inAccess & Plt_File::cGenericWrite;
    // An open without data access is not subject to share modes.
    if (!reads && !writes)
        return true;
    const bool deniesRead = !(inShareMode & Plt_File::cShareRead);
    const bool deniesWrite = !(inShareMode & Plt_File::cShareWrite);
    const bool deniesDelete = !(inShareMode & Plt_File::cShareDelete);
    const bool wanted[cShareByteCount] = {reads, writes, deniesRead, deniesWrite, deniesDelete};
    for (off_t byte = 0; byte < cShareByteCount;)
    {
        off_t end = byte;
        while (end < cShareByteCount && wanted[end])
            ++end;
        if (end > byte)
            LockShareBytes(inFd, byte, end - byte);
        byte = end + 1;
    }
    if (!IsShareByteHeld(inFd, 0, cShareByteCount))
        return true;
    return !((reads && IsShareByteHeld(inFd, eShareByte_DenyRead)) ||
             (writes && IsShareByteHeld(inFd, eShareByte_DenyWrite)) ||
             (deniesRead && IsShareByteHeld(inFd, eShareByte_AccessRead)) ||
             (deniesWrite && IsShareByteHeld(inFd, eShareByte_AccessWrite)));
}

// Opens the path, creating it when inCreate; outCreated tells whether this call made it.
int OpenOrCreate(const char* inPath, int inFlags, bool inCreate, bool inExclusive, bool& outCreated)
{
    outCreated = false;
    if (!inCreate)
        return open(inPath, inFlags);
    for (;;)
    {
        const int fd = open(inPath, inFlags | O_CREAT | O_EXCL, 0666);
        if (fd >= 0 || errno != EEXIST || inExclusive)
        {
            outCreated = fd >= 0;
            return fd;
        }
        const int existing = open(inPath, inFlags);
        if (existing >= 0 || errno != ENOENT)
            return existing;
        // Deleted in between: try to create it again.
    }
}

uint32_t AttributesOfStatus(const struct stat& inStat)
{
    uint32_t attributes = S_ISDIR(inStat.st_mode) ? Plt_File::cAttributeDirectory : 0;
    if (!(inStat.st_mode & S_IWUSR))
        attributes |= Plt_File::cAttributeReadOnly;
    return attributes ? attributes : Plt_File::cAttributeNormal;
}

// Seconds from 1601 to 1970.
constexpr uint64_t cEpochDifference = 11644473600ull;

uint64_t ToFileTime(const struct timespec& inTime)
{
    return (static_cast<uint64_t>(inTime.tv_sec) + cEpochDifference) * 10000000ull +
           static_cast<uint64_t>(inTime.tv_nsec) / 100;
}
} // namespace

uint32_t Plt_File::GetLastError()
{
    return static_cast<uint32_t>(errno);
}
void Plt_File::SetLastError(uint32_t inError)
{
    errno = static_cast<int>(inError);
}

std::string Plt_File::GetErrorText(uint32_t inError)
{
    const char* text = inError <= INT_MAX ? strerrordesc_np(static_cast<int>(inError)) : nullptr;
    return text ? text : "";
}

Plt_File::Handle Plt_File::Open(const char* inPath, uint32_t inAccess, uint32_t inShareMode,
                                uint32_t inDisposition, uint32_t inFlags)
{
    const bool writes = inAccess & cGenericWrite;
    // Writers open for reading too: the shared locks that keep share modes need read access.
    const int flags = O_CLOEXEC | (writes ? O_RDWR : O_RDONLY);
    const bool create = inDisposition == cCreateNew || inDisposition == cCreateAlways ||
                        inDisposition == cOpenAlways;
    if (!create && inDisposition != cOpenExisting && inDisposition != cTruncateExisting)
    {
        errno = EINVAL;
        return cInvalidHandle;
    }
    bool created = false;
    const int file = OpenOrCreate(inPath, flags, create, inDisposition == cCreateNew, created);
    if (file < 0)
        return cInvalidHandle;
    struct stat status;
    int error = 0;
    if (fstat(file, &status) != 0)
        error = errno;
    else if (S_ISDIR(status.st_mode))
        error = EISDIR;
    // The read-only attribute holds also for a caller whom the system lets write anything.
    else if (writes && !created && !(status.st_mode & S_IWUSR))
        error = EACCES;
    else if (created && (inFlags & cAttributeReadOnly))
        fchmod(file, status.st_mode & 07555);
    if (!error && !AcquireShare(file, inAccess, inShareMode))
        error = static_cast<int>(cErrorSharingViolation);
    const bool truncate =
        !created && (inDisposition == cCreateAlways || inDisposition == cTruncateExisting);
    if (!error && truncate && ftruncate(file, 0) != 0)
        error = errno;
    if (error)
    {
        close(file);
        errno = error;
        return cInvalidHandle;
    }
    // As the Windows call reports it: an "always" disposition that found the file.
    errno =
        !created && (inDisposition == cCreateAlways || inDisposition == cOpenAlways) ? EEXIST : 0;
    return file;
}

bool Plt_File::Close(Handle inHandle)
{
    return close(inHandle) == 0;
}

bool Plt_File::Read(Handle inHandle, void* outBuffer, uint32_t inCount, uint32_t& outRead)
{
    outRead = 0;
    while (outRead < inCount)
    {
        const ssize_t count =
            read(inHandle, static_cast<char*>(outBuffer) + outRead, inCount - outRead);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            break;
        outRead += static_cast<uint32_t>(count);
    }
    return true;
}

bool Plt_File::Write(Handle inHandle, const void* inData, uint32_t inCount, uint32_t& outWritten)
{
    outWritten = 0;
    while (outWritten < inCount)
    {
        const ssize_t count =
            write(inHandle, static_cast<const char*>(inData) + outWritten, inCount - outWritten);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        outWritten += static_cast<uint32_t>(count);
    }
    return true;
}

bool Plt_File::WritePieces(Handle inHandle, const Piece* inPieces, uint32_t inCount,
                           uint64_t& outWritten)
{
    outWritten = 0;
    static_assert(cMaxPiecesPerCall == IOV_MAX);
    iovec pieces[cMaxPiecesPerCall];
    uint32_t next = 0;     // the first piece not wholly written
    uint64_t nextDone = 0; // bytes of it written
    while (next < inCount)
    {
        uint32_t count = 0;
        for (uint32_t i = next; i < inCount && count < cMaxPiecesPerCall; ++i)
        {
            const uint64_t skip = i == next ? nextDone : 0;
            if (inPieces[i].mCount == skip)
                continue;
            pieces[count++] = {const_cast<char*>(static_cast<const char*>(inPieces[i].mData)) +
                                   skip,
                               inPieces[i].mCount - skip};
        }
        if (count == 0)
            break;
        const ssize_t written = writev(inHandle, pieces, static_cast<int>(count));
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0)
            errno = EIO;
        if (written <= 0)
            return false;
        outWritten += static_cast<uint64_t>(written);
        // Step past what went out.
        uint64_t left = static_cast<uint64_t>(written) + nextDone;
        while (next < inCount && left >= inPieces[next].mCount)
            left -= inPieces[next++].mCount;
        nextDone = left;
    }
    return true;
}

bool Plt_File::ReadPieces(Handle inHandle, const ReadPiece* inPieces, uint32_t inCount,
                          uint64_t& outRead)
{
    outRead = 0;
    iovec pieces[cMaxPiecesPerCall];
    uint32_t next = 0;     // the first piece not yet full
    uint64_t nextDone = 0; // bytes of it read
    while (next < inCount)
    {
        uint32_t count = 0;
        for (uint32_t i = next; i < inCount && count < cMaxPiecesPerCall; ++i)
        {
            const uint64_t skip = i == next ? nextDone : 0;
            if (inPieces[i].mCount != skip)
                pieces[count++] = {static_cast<char*>(inPieces[i].mData) + skip,
                                   inPieces[i].mCount - skip};
        }
        if (count == 0)
            break;
        const ssize_t read = readv(inHandle, pieces, static_cast<int>(count));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return false;
        if (read == 0)
            break;
        outRead += static_cast<uint64_t>(read);
        uint64_t left = static_cast<uint64_t>(read) + nextDone;
        while (next < inCount && left >= inPieces[next].mCount)
            left -= inPieces[next++].mCount;
        nextDone = left;
    }
    return true;
}

bool Plt_File::Seek(Handle inHandle, int64_t inDistance, uint32_t inMethod, uint64_t& outPosition)
{
    const int whence = inMethod == cFileBegin     ? SEEK_SET
                       : inMethod == cFileCurrent ? SEEK_CUR
                       : inMethod == cFileEnd     ? SEEK_END
                                                  : -1;
    if (whence < 0)
    {
        errno = EINVAL;
        return false;
    }
    const off_t position = lseek(inHandle, inDistance, whence);
    if (position < 0)
        return false;
    outPosition = static_cast<uint64_t>(position);
    return true;
}

bool Plt_File::SetLength(Handle inHandle, uint64_t inLength)
{
    return inLength <= static_cast<uint64_t>(INT64_MAX) &&
           ftruncate(inHandle, static_cast<off_t>(inLength)) == 0;
}

bool Plt_File::SetEndOfFile(Handle inHandle)
{
    const off_t position = lseek(inHandle, 0, SEEK_CUR);
    return position >= 0 && ftruncate(inHandle, position) == 0;
}

bool Plt_File::GetSize(Handle inHandle, uint64_t& outSize)
{
    struct stat status;
    if (fstat(inHandle, &status) != 0)
        return false;
    outSize = static_cast<uint64_t>(status.st_size);
    return true;
}

bool Plt_File::GetInfos(const char* inPath, uint32_t& outAttributes, uint64_t& outSize,
                        FileTime& outLastWrite)
{
    struct stat status;
    if (stat(inPath, &status) != 0)
    {
        outAttributes = cInvalidAttributes;
        return false;
    }
    outAttributes = AttributesOfStatus(status);
    outSize = S_ISDIR(status.st_mode) ? 0 : static_cast<uint64_t>(status.st_size);
    const uint64_t time = ToFileTime(status.st_mtim);
    outLastWrite = {static_cast<uint32_t>(time), static_cast<uint32_t>(time >> 32)};
    return true;
}

uint32_t Plt_File::GetAttributes(const char* inPath)
{
    struct stat status;
    return stat(inPath, &status) == 0 ? AttributesOfStatus(status) : cInvalidAttributes;
}

bool Plt_File::SetReadOnly(const char* inPath, bool inReadOnly)
{
    struct stat status;
    if (stat(inPath, &status) != 0)
        return false;
    const mode_t mode =
        inReadOnly ? (status.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (status.st_mode | S_IWUSR);
    return chmod(inPath, mode & 07777) == 0;
}

bool Plt_File::DeleteFile(const char* inPath)
{
    // A file that an open does not share for deletion stays.
    const int fd = open(inPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd >= 0)
    {
        const bool held = IsShareByteHeld(fd, eShareByte_DenyDelete);
        close(fd);
        if (held)
        {
            errno = static_cast<int>(cErrorSharingViolation);
            return false;
        }
    }
    return unlink(inPath) == 0;
}
bool Plt_File::RemoveFolder(const char* inPath)
{
    return rmdir(inPath) == 0;
}
namespace
{
bool IsInConsoleHome(std::string_view inPath)
{
    std::string home = Plt_File::GetConsoleHome();
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    while (inPath.size() > 1 && inPath.back() == '/')
        inPath.remove_suffix(1);
    return inPath == home ||
           (inPath.size() > home.size() && inPath.substr(0, home.size()) == home &&
            (home == "/" || inPath[home.size()] == '/'));
}
} // namespace

bool Plt_File::CreateFolder(const char* inPath)
{
    return mkdir(inPath, IsInConsoleHome(inPath) ? 0700 : 0777) == 0;
}

bool Plt_File::KeepConsoleHomePrivate()
{
    const std::string home = GetConsoleHome();
    struct stat st;
    if (stat(home.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
        (st.st_mode & 077) == 0)
        return true;
    return chmod(home.c_str(), st.st_mode & 07700) == 0;
}

bool Plt_File::ListFolder(const char* inPath, std::vector<FolderEntry>& outEntries)
{
    outEntries.clear();
    DIR* folder = opendir(inPath);
    if (!folder)
        return false;
    while (const struct dirent* entry = readdir(folder))
    {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        struct stat status;
        if (fstatat(dirfd(folder), entry->d_name, &status, 0) == 0)
            outEntries.push_back({entry->d_name, AttributesOfStatus(status)});
    }
    closedir(folder);
    return true;
}

namespace
{
void FillEntryInfo(const struct stat& inStatus, Plt_File::EntryInfo& outInfo)
{
    outInfo.mIsLink = S_ISLNK(inStatus.st_mode);
    outInfo.mAttributes =
        outInfo.mIsLink ? Plt_File::cAttributeNormal : AttributesOfStatus(inStatus);
    outInfo.mSize = S_ISDIR(inStatus.st_mode) ? 0 : static_cast<uint64_t>(inStatus.st_size);
    outInfo.mLastWrite = ToFileTime(inStatus.st_mtim);
}
} // namespace

bool Plt_File::ListFolderInfos(const char* inPath, std::vector<EntryInfo>& outEntries)
{
    outEntries.clear();
    // Read straight from the kernel, many entries a call: a directory stream would also stat the
    // folder and allocate a buffer for each, which a scan of many small folders pays for often.
    const int folder = open(inPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    alignas(struct dirent64) char buffer[8 * 1024];
    ssize_t length;
    while ((length = getdents64(folder, buffer, sizeof buffer)) > 0)
    {
        size_t records = 0;
        for (ssize_t at = 0; at < length; ++records)
            at += reinterpret_cast<const struct dirent64*>(buffer + at)->d_reclen;
        outEntries.reserve(outEntries.size() + records);
        for (ssize_t at = 0; at < length;)
        {
            const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
            at += entry->d_reclen;
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            struct stat status;
            if (fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            EntryInfo& info = outEntries.emplace_back();
            info.mName = entry->d_name;
            FillEntryInfo(status, info);
        }
    }
    // A read that failed part way leaves the folder unread, not shorter than it is.
    const int error = length < 0 ? errno : 0;
    close(folder);
    if (error)
    {
        outEntries.clear();
        errno = error;
        return false;
    }
    return true;
}

bool Plt_File::GetEntryInfo(const char* inPath, bool inFollowLink, EntryInfo& outInfo)
{
    struct stat status;
    if ((inFollowLink ? stat(inPath, &status) : lstat(inPath, &status)) != 0)
        return false;
    outInfo.mName.clear();
    FillEntryInfo(status, outInfo);
    return true;
}

bool Plt_File::GetIdentity(Handle inHandle, FileIdentity& outIdentity)
{
    struct stat status;
    if (fstat(inHandle, &status) != 0)
        return false;
    outIdentity = {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
    return true;
}

bool Plt_File::GetFileIdentity(const char* inPath, FileIdentity& outIdentity)
{
    struct stat status;
    if (lstat(inPath, &status) != 0)
        return false;
    if (!S_ISREG(status.st_mode))
    {
        errno = EISDIR;
        return false;
    }
    outIdentity = {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
    return true;
}

bool Plt_File::GetFreeSpace(const char* inPath, uint64_t& outBytes)
{
    struct statvfs status;
    if (statvfs(inPath, &status) != 0)
        return false;
    outBytes = static_cast<uint64_t>(status.f_bavail) * status.f_frsize;
    return true;
}

bool Plt_File::Flush(Handle inHandle)
{
    return fsync(inHandle) == 0;
}

namespace
{
Plt_File::FileTime SplitFileTime(uint64_t inTime)
{
    return {static_cast<uint32_t>(inTime), static_cast<uint32_t>(inTime >> 32)};
}

struct timespec ToTimespec(const Plt_File::FileTime& inTime)
{
    const uint64_t time = (static_cast<uint64_t>(inTime.mHighDateTime) << 32) | inTime.mLowDateTime;
    const uint64_t sinceEpoch =
        time >= cEpochDifference * 10000000ull ? time - cEpochDifference * 10000000ull : 0;
    struct timespec result;
    result.tv_sec = static_cast<time_t>(sinceEpoch / 10000000ull);
    result.tv_nsec = static_cast<long>(sinceEpoch % 10000000ull * 100);
    return result;
}
} // namespace

bool Plt_File::GetFileTimes(Handle inHandle, FileTime& outCreation, FileTime& outLastAccess,
                            FileTime& outLastWrite)
{
    struct stat status;
    if (fstat(inHandle, &status) != 0)
        return false;
    outLastWrite = SplitFileTime(ToFileTime(status.st_mtim));
    outLastAccess = SplitFileTime(ToFileTime(status.st_atim));
    outCreation = outLastWrite;
    return true;
}

bool Plt_File::SetFileTimes(Handle inHandle, const FileTime& inCreation,
                            const FileTime& inLastAccess, const FileTime& inLastWrite)
{
    const struct timespec times[2] = {ToTimespec(inLastAccess), ToTimespec(inLastWrite)};
    return futimens(inHandle, times) == 0;
}

bool Plt_File::SetLastWriteTime(Handle inHandle, uint64_t inFileTime)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, ToTimespec(SplitFileTime(inFileTime))};
    return futimens(inHandle, times) == 0;
}

bool Plt_File::Link(const char* inExistingPath, const char* inNewPath)
{
    return link(inExistingPath, inNewPath) == 0;
}

bool Plt_File::Rename(const char* inFromPath, const char* inToPath)
{
    return rename(inFromPath, inToPath) == 0;
}

bool Plt_File::RenameNoReplace(const char* inFromPath, const char* inToPath)
{
    if (renameat2(AT_FDCWD, inFromPath, AT_FDCWD, inToPath, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    // A file system that refuses the flag may still make links, which never replace either.
    if (link(inFromPath, inToPath) != 0)
    {
        if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS)
            errno = EOPNOTSUPP;
        return false;
    }
    // Should the old name stay, the file is still whole under the new one.
    unlink(inFromPath);
    return true;
}

Plt_File::Handle Plt_File::CreateUnnamed(const char* inFolder, uint32_t inShareMode)
{
    const int file = open(inFolder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (file < 0)
    {
        // A kernel without unnamed files takes the flag for a folder's open (EISDIR); a file
        // system without them says EOPNOTSUPP.
        if (errno == EISDIR || errno == EINVAL)
            errno = EOPNOTSUPP;
        return cInvalidHandle;
    }
    if (!AcquireShare(file, cGenericRead | cGenericWrite, inShareMode))
    {
        close(file);
        errno = static_cast<int>(cErrorSharingViolation);
        return cInvalidHandle;
    }
    return file;
}

bool Plt_File::NameUnnamed(Handle inHandle, const char* inPath)
{
    // Through the process's own view of its descriptors: linking a descriptor directly needs a
    // privilege that an ordinary user lacks.
    char own[32];
    std::snprintf(own, sizeof own, "/proc/self/fd/%d", inHandle);
    if (linkat(AT_FDCWD, own, AT_FDCWD, inPath, AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != ENOENT)
        return false;
    // No /proc: the direct link, which the system grants where it may.
    return linkat(inHandle, "", AT_FDCWD, inPath, AT_EMPTY_PATH) == 0;
}

bool Plt_File::SyncFolder(const char* inPath)
{
    const int fd = open(inPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

uint64_t Plt_File::GetSystemTimeAsFileTime()
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return ToFileTime(now);
}

bool Plt_File::ToLocalTime(uint64_t inFileTime, Plt_SystemTime& outTime)
{
    const uint64_t seconds = inFileTime / 10000000ull;
    if (seconds < cEpochDifference)
        return false;
    const time_t unixSeconds = static_cast<time_t>(seconds - cEpochDifference);
    struct tm local;
    if (!localtime_r(&unixSeconds, &local) || local.tm_year + 1900 > 30827)
        return false;
    outTime.wYear = static_cast<uint16_t>(local.tm_year + 1900);
    outTime.wMonth = static_cast<uint16_t>(local.tm_mon + 1);
    outTime.wDayOfWeek = static_cast<uint16_t>(local.tm_wday);
    outTime.wDay = static_cast<uint16_t>(local.tm_mday);
    outTime.wHour = static_cast<uint16_t>(local.tm_hour);
    outTime.wMinute = static_cast<uint16_t>(local.tm_min);
    outTime.wSecond = static_cast<uint16_t>(local.tm_sec);
    outTime.wMilliseconds = static_cast<uint16_t>(inFileTime / 10000 % 1000);
    return true;
}

std::string Plt_File::GetProgramPath()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

std::string Plt_File::GetEnvironment(const char* inName)
{
    const char* value = std::getenv(inName);
    return value ? value : "";
}

std::string Plt_File::GetHomeFolder()
{
    const std::string home = GetEnvironment("HOME");
    if (!home.empty())
        return home;
    const struct passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

std::string Plt_File::GetConsoleHome()
{
    std::string home = GetEnvironment("KESTRO_HOME");
    if (!home.empty())
        return home;
    std::string dataHome = GetEnvironment("XDG_DATA_HOME");
    if (dataHome.empty())
    {
        std::string user = GetHomeFolder();
        dataHome = (user.empty() ? std::string("/tmp") : user) + "/.local/share";
    }
    return dataHome + "/kestro";
}
