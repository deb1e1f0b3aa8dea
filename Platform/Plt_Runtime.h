// The per-user runtime namespace that every named object of the system lives in: a folder of mode
// 0700 ($XDG_RUNTIME_DIR/kestro, else kestro-<uid> in the system's temporary folder) with a
// subfolder per $KESTRO_NAMESPACE. Shared memory (blocks, mutexes, devices) is files in a folder
// of the same shape that is kept in memory: the runtime folder itself under $XDG_RUNTIME_DIR, else
// kestro-<uid> in /dev/shm. Machine-wide shared-memory names are never used: another user could
// make them first.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstddef>
#include <string>
#include <string_view>

// Kinds of named object; each kind has names of its own, so a block and an event may share a name.
// Blocks, mutexes and devices live in the memory folder, the others in the runtime folder.
enum EPlt_ObjectKind : char
{
    ePlt_ObjectKind_Block = 'b',
    ePlt_ObjectKind_Mutex = 'm',
    ePlt_ObjectKind_Event = 'e',
    ePlt_ObjectKind_Marker = 'p',
    ePlt_ObjectKind_Pipe =
        's', // a pipe's socket file; its server's lock beside it ("s.<name>.lock")
    ePlt_ObjectKind_ProcessLock = 'l',
    ePlt_ObjectKind_Device = 'd', // a simulated device's memory, which outlives its programs
};

// The escaped form of a system object name: letters, digits, ' ', '-' and '_' stand; every other
// byte becomes %XX. Distinct names give distinct forms, and no form contains '/' or is "." or "..".
COREKIT_API std::string Plt_EscapeName(std::string_view inName);

// Whether a kind of named object lives in the memory folder.
constexpr bool Plt_IsMemoryKind(EPlt_ObjectKind inKind)
{
    return inKind == ePlt_ObjectKind_Block || inKind == ePlt_ObjectKind_Mutex ||
           inKind == ePlt_ObjectKind_Device;
}

// The opened runtime (or memory) folder of this user and namespace. Opening creates it when
// missing and refuses one that is not a real folder owned by this user; a folder that others can
// reach is narrowed to 0700.
class COREKIT_API Plt_RuntimeFolder
{
public:
    Plt_RuntimeFolder() = default;
    ~Plt_RuntimeFolder();
    Plt_RuntimeFolder(const Plt_RuntimeFolder&) = delete;
    Plt_RuntimeFolder& operator=(const Plt_RuntimeFolder&) = delete;

    // False with errno set when the folder cannot be made safe.
    bool Open(bool inMemory = false);
    int Fd() const { return mFd; }
    const std::string& Path() const { return mPath; }

    // The file name of a named object inside the folder; empty (errno ENAMETOOLONG) when too long.
    static std::string FileName(EPlt_ObjectKind inKind, std::string_view inName);

private:
    int mFd = -1;
    std::string mPath;
};

// Removes every named object of this process's namespace ($KESTRO_NAMESPACE): its runtime and
// memory folders, whose objects a killed program leaves behind. For the end of a
// process that owns a namespace (a test or a benchmark), when no program of it runs any more.
// Without a namespace it removes nothing: the user's own objects may be a running console's.
COREKIT_API void Plt_RemoveNamespaceObjects();
// Why this user's runtime or memory folder cannot be used, for its user to read (empty when they
// can: they are then made when missing). A program refuses to start on it, with
// kPlt_ExitRuntimeFolder.
COREKIT_API std::string Plt_RuntimeFolderProblem();
// The path of a named object's file in this user's namespace, whether it exists or not; empty when
// the name is too long.
COREKIT_API std::string Plt_NamedObjectPath(EPlt_ObjectKind inKind, std::string_view inName);
// Why the named object could not be made or opened (inFailure: the errno of the attempt), for the
// run log: the folder's problem, or that its file belongs to another user, else inFailure's text.
COREKIT_API std::string Plt_NamedObjectProblem(EPlt_ObjectKind inKind, std::string_view inName,
                                               int inFailure);
// The exit code of a program that refused an unsafe runtime folder (a configuration error).
constexpr int kPlt_ExitRuntimeFolder = 78;

// The way out of a half-made named object: closes inFd (when open) and returns false with inError
// in errno.
bool Plt_FailClosing(int inFd, int inError);
// 0 when the object open as inFd is this user's; else why not (EPERM: another user made it under
// our name).
int Plt_CheckOwner(int inFd);
// Maps inSize bytes of the object open as inFd, shared, through an open file of the mapping's own,
// so that the flock held on inFd goes with inFd: a mapping keeps its open file as long as the
// process's memory lives, and another process reading this one's /proc entries (a system monitor,
// a sweeper) can keep that memory a moment past the process's end, when the holder is already
// gone. Null with errno set on failure.
void* Plt_MapObject(int inFd, size_t inSize, bool inReadOnly);

// Serialises the opening and closing of named objects in the namespace (an exclusive flock on the
// runtime folder), so that "no holder is left" is decided while nobody is half way in or out.
class Plt_RuntimeGuard
{
public:
    // Opens the folder and locks it; Ok() tells whether both succeeded.
    Plt_RuntimeGuard();
    ~Plt_RuntimeGuard();
    Plt_RuntimeGuard(const Plt_RuntimeGuard&) = delete;
    Plt_RuntimeGuard& operator=(const Plt_RuntimeGuard&) = delete;

    bool Ok() const { return mLocked; }
    int Fd() const { return mFolder.Fd(); }
    // The memory folder, opened with the guard; -1 (errno set) when it cannot be made safe.
    int MemoryFd();
    const std::string& MemoryPath() const { return mMemory.Path(); }

private:
    Plt_RuntimeFolder mFolder;
    Plt_RuntimeFolder mMemory;
    bool mLocked = false;
};
