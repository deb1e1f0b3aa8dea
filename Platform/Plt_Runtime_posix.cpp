/*
 * Builds the paths of the user's private folders, opens them as descriptors and puts failures into
 * words. UserFolder and NamespaceFolder give the two levels of a path, and Plt_RuntimeFolder::Open
 * walks the same levels through OpenPrivateFolder, which checks the outer one before the inner one
 * is made in it. Plt_RuntimeGuard locks the runtime folder and opens the memory folder only when
 * first asked for it. The functions that name a problem run after a failure and look at the same
 * paths again to find its reason.
 */
#include "Platform/Plt_Runtime.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace
{
// Room for the kind prefix and some slack below NAME_MAX (255).
constexpr size_t kMaxFileName = 240;

// Spelled-out ranges give the same answer in every locale, which isalnum would not. '%' is not
// plain, so a name's own "%41" becomes "%2541" and cannot pass for an escaped 'A'.
bool IsPlainByte(char inChar)
{
    return (inChar >= 'a' && inChar <= 'z') || (inChar >= 'A' && inChar <= 'Z') ||
           (inChar >= '0' && inChar <= '9') || inChar == ' ' || inChar == '-' || inChar == '_';
}

// Opens (creating when missing) one folder level below inParentFd and checks that it is ours.
int OpenPrivateFolder(int inParentFd, const std::string& inPath)
{
    if (mkdirat(inParentFd, inPath.c_str(), 0700) != 0 && errno != EEXIST)
        return -1;
    // O_NOFOLLOW refuses a symbolic link as the last part of the path. The checks below run on the
    // descriptor, so the folder checked is the one returned.
    int fd = openat(inParentFd, inPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    int failure = fstat(fd, &st) != 0 ? errno : st.st_uid != geteuid() ? EPERM : 0;
    if (failure != 0)
    {
        close(fd);
        errno = failure;
        return -1;
    }
    // Any bit for group or others counts: 0755 & 077 leaves 055, so that folder is narrowed.
    if ((st.st_mode & 077) != 0 && fchmod(fd, 0700) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}

std::string NamespaceSuffix()
{
    const char* ns = std::getenv("KESTRO_NAMESPACE");
    return ns && *ns ? Plt_EscapeName(ns) : std::string();
}

// The user's folder that holds the namespaces' folders. Shared memory stays in memory: under
// $XDG_RUNTIME_DIR (the login's own, kept in memory) beside the pipes, else in /dev/shm.
std::string UserFolder(bool inMemory)
{
    // A relative XDG_RUNTIME_DIR is passed over like an unset one. User 1000 then gets
    // /dev/shm/kestro-1000 for memory and, usually, /tmp/kestro-1000 for the rest.
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && *xdg == '/')
        return std::string(xdg) + "/kestro";
    const std::string user = "/kestro-" + std::to_string(geteuid());
    if (inMemory)
        return "/dev/shm" + user;
    std::error_code ignored;
    const std::string temp = std::filesystem::temp_directory_path(ignored).string();
    return (temp.empty() ? std::string("/tmp") : temp) + user;
}

// The namespace's folder below the user's folder ("" without a namespace).
std::string NamespaceFolder()
{
    const std::string suffix = NamespaceSuffix();
    return suffix.empty() ? std::string() : "/n-" + suffix;
}

// What is wrong with a folder that could not be opened as ours; empty when it is not the one.
std::string FolderFault(const std::string& inPath, int inFailure)
{
    struct stat st;
    // lstat looks at a link itself, so a symbolic link is reported as not a folder, in step with
    // O_NOFOLLOW above.
    if (lstat(inPath.c_str(), &st) != 0)
        return errno == ENOENT ? std::string()
                               : std::string("cannot be reached: ") + std::strerror(errno);
    if (!S_ISDIR(st.st_mode))
        return "is not a folder";
    if (st.st_uid != geteuid())
        return "belongs to another user (user " + std::to_string(st.st_uid) + ")";
    return inFailure != 0 ? std::string("cannot be made private: ") + std::strerror(inFailure)
                          : std::string();
}
} // namespace

bool Plt_FailClosing(int inFd, int inError)
{
    if (inFd >= 0)
        close(inFd);
    errno = inError;
    return false;
}

int Plt_CheckOwner(int inFd)
{
    struct stat st;
    if (fstat(inFd, &st) != 0)
        return errno;
    return st.st_uid == geteuid() ? 0 : EPERM;
}

void* Plt_MapObject(int inFd, size_t inSize, bool inReadOnly)
{
    char own[32];
    std::snprintf(own, sizeof own, "/proc/self/fd/%d", inFd);
    const int mapped = open(own, (inReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    // Without /proc, through the holding descriptor itself.
    if (mapped < 0 && errno != ENOENT)
        return nullptr;
    void* view = mmap(nullptr, inSize, inReadOnly ? PROT_READ : PROT_READ | PROT_WRITE, MAP_SHARED,
                      mapped >= 0 ? mapped : inFd, 0);
    const int failure = errno;
    // The mapping keeps its own reference to the open file, so this descriptor is no longer
    // needed; errno was saved first because close may change it.
    if (mapped >= 0)
        close(mapped);
    errno = failure;
    return view == MAP_FAILED ? nullptr : view;
}

std::string Plt_EscapeName(std::string_view inName)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(inName.size());
    for (char c : inName)
    {
        if (IsPlainByte(c))
            out += c;
        else
        {
            // A plain char may be signed, and a negative one would index before the table. As an
            // unsigned byte, 0xE9 gives 14 and 9, written "%E9".
            auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

Plt_RuntimeFolder::~Plt_RuntimeFolder()
{
    if (mFd >= 0)
        close(mFd);
}

bool Plt_RuntimeFolder::Open(bool inMemory)
{
    // A second call keeps the folder of the first, whatever inMemory says.
    if (mFd >= 0)
        return true;
    const std::string base = UserFolder(inMemory);
    int fd = OpenPrivateFolder(AT_FDCWD, base);
    if (fd < 0)
        return false;
    std::string path = base;
    std::string suffix = NamespaceSuffix();
    if (!suffix.empty())
    {
        // The namespace is one level below the user's folder, so tests leave nothing beside it.
        int inner = OpenPrivateFolder(fd, "n-" + suffix);
        close(fd);
        if (inner < 0)
            return false;
        fd = inner;
        path += "/n-" + suffix;
    }
    // Set only after each level has passed, so a failed Open leaves the object closed and can be
    // tried again.
    mFd = fd;
    mPath = std::move(path);
    return true;
}

std::string Plt_RuntimeFolder::FileName(EPlt_ObjectKind inKind, std::string_view inName)
{
    std::string name = std::string(1, static_cast<char>(inKind)) + "." + Plt_EscapeName(inName);
    // The prefix takes two bytes, which leaves 238 for the escaped name: 79 bytes that all need
    // escaping make 239 and fit, 80 make 242 and do not.
    if (name.size() > kMaxFileName)
    {
        errno = ENAMETOOLONG;
        return {};
    }
    return name;
}

void Plt_RemoveNamespaceObjects()
{
    const std::string folder = NamespaceFolder();
    // With an empty part the path below would be the user's whole folder, with every namespace in
    // it.
    if (folder.empty())
        return;
    std::error_code ignored;
    for (bool memory : {false, true})
        std::filesystem::remove_all(UserFolder(memory) + folder, ignored);
}

namespace
{
std::string FolderProblem(bool inMemory)
{
    Plt_RuntimeFolder folder;
    if (folder.Open(inMemory))
        return {};
    const int failure = errno;
    const std::string base = UserFolder(inMemory);
    std::string path = base;
    // The outer folder is judged with 0, since the failure may belong to the namespace's folder
    // inside it; only the inner one is blamed with the errno.
    std::string fault = FolderFault(base, 0);
    if (fault.empty() && !NamespaceFolder().empty())
    {
        path = base + NamespaceFolder();
        fault = FolderFault(path, failure);
    }
    if (fault.empty())
    {
        path = base;
        fault = std::string("cannot be made: ") + std::strerror(failure);
    }
    return "The runtime folder '" + path + "' " + fault +
           ". The console's pipes, events and blocks live there, where no other user may reach "
           "them: remove it, or set XDG_RUNTIME_DIR to a folder of your own.";
}
} // namespace

std::string Plt_RuntimeFolderProblem()
{
    std::string problem = FolderProblem(false);
    return problem.empty() ? FolderProblem(true) : problem;
}

std::string Plt_NamedObjectPath(EPlt_ObjectKind inKind, std::string_view inName)
{
    const std::string file = Plt_RuntimeFolder::FileName(inKind, inName);
    return file.empty() ? file
                        : UserFolder(Plt_IsMemoryKind(inKind)) + NamespaceFolder() + "/" + file;
}

std::string Plt_NamedObjectProblem(EPlt_ObjectKind inKind, std::string_view inName, int inFailure)
{
    // These checks overwrite errno, which is why the failure comes in as an argument.
    if (std::string problem = Plt_RuntimeFolderProblem(); !problem.empty())
        return problem;
    const std::string path = Plt_NamedObjectPath(inKind, inName);
    struct stat st;
    if (!path.empty() && lstat(path.c_str(), &st) == 0)
    {
        if (st.st_uid != geteuid())
            return "'" + path + "' belongs to another user (user " + std::to_string(st.st_uid) +
                   "): the console cannot use its name. Only that user or an administrator can "
                   "remove it.";
        if (Plt_IsMemoryKind(inKind) && !S_ISREG(st.st_mode))
            return "'" + path + "' is not a file of the console's: remove it.";
    }
    return std::string(std::strerror(inFailure)) + ".";
}

Plt_RuntimeGuard::Plt_RuntimeGuard()
{
    if (!mFolder.Open())
        return;
    // The wait has no time limit, and a signal only restarts it. Each guard opens the folder for
    // itself, so guards in two threads exclude each other too, and a thread that makes a second
    // guard while holding one waits for itself.
    int rc;
    do
        rc = flock(mFolder.Fd(), LOCK_EX);
    while (rc != 0 && errno == EINTR);
    mLocked = rc == 0;
}

int Plt_RuntimeGuard::MemoryFd()
{
    if (!mLocked)
        return -1;
    return mMemory.Open(true) ? mMemory.Fd() : -1;
}

Plt_RuntimeGuard::~Plt_RuntimeGuard()
{
    // Unlocking outright frees the lock even if a forked child still holds a copy of the
    // descriptor; closing alone would not.
    if (mLocked)
        flock(mFolder.Fd(), LOCK_UN);
}
