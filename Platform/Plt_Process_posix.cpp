/*
 * Starts or adopts a process, holds it by a pidfd, and through that descriptor waits for it, reads
 * its exit code, kills it or asks it to exit. An exit request crosses two processes: RequestExit
 * queues a signal carrying the code, the target's handler writes the code to a pipe, and a thread
 * there reads it and calls std::exit. The target must have called Plt_AcceptExitRequests
 * beforehand, or the signal's default action ends it without cleanup. The process list is read
 * separately, from /proc.
 */
#include "Platform/Plt_Process.h"

#include "Platform/Plt_SignalFreeThread.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// glibc 2.36 declares these without C linkage.
extern "C"
{
#include <sys/pidfd.h>
}

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

extern char** environ;

namespace
{
// The program name of one process: its executable's file name, else its first argument's.
std::string ProgramOf(const std::string& inProc)
{
    char target[PATH_MAX];
    ssize_t n = readlink((inProc + "/exe").c_str(), target, sizeof target - 1);
    std::string path;
    // readlink adds no terminator, so the length comes from n. The kernel appends " (deleted)"
    // when the file has been removed: "/opt/a/tool (deleted)" gives "tool".
    if (n > 0)
    {
        path.assign(target, static_cast<size_t>(n));
        const std::string deleted = " (deleted)";
        if (path.size() > deleted.size() &&
            path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
            path.resize(path.size() - deleted.size());
    }
    else
    {
        // Another user's process: its command line is readable, its executable link is not.
        int fd = open((inProc + "/cmdline").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return {};
        ssize_t got = read(fd, target, sizeof target - 1);
        close(fd);
        // Kernel threads have an empty command line; the empty name makes Plt_ListProcesses leave
        // them out.
        if (got <= 0)
            return {};
        // Arguments are separated by zero bytes, so the assignment below takes just the first one.
        target[got] = 0;
        path = target;
    }
    return path.substr(path.rfind('/') + 1);
}
// The signal of an exit request; its value carries the exit code.
int ExitSignal()
{
    // SIGRTMIN is a run-time value in glibc, not a constant. Sender and receiver must agree on
    // this number.
    return SIGRTMIN + 2;
}

int sExitPipe[2] = {-1, -1};

// Runs as a signal handler, so it is limited to async-signal-safe calls: it passes the code on
// with write and restores errno for the code it interrupted. A plain kill() arrives as SI_USER,
// carries no exit code and is ignored.
void OnExitRequest(int, siginfo_t* inInfo, void*)
{
    if (inInfo->si_code != SI_QUEUE || inInfo->si_uid != geteuid())
        return;
    const int32_t code = inInfo->si_value.sival_int;
    const int savedErrno = errno;
    ssize_t ignored = write(sExitPipe[1], &code, sizeof code);
    (void)ignored;
    errno = savedErrno;
}

// std::exit runs exit handlers and static destructors, which a signal handler must not do; hence
// this thread, blocked in read until a whole code arrives.
void* ExitRequestThread(void*)
{
    int32_t code = 0;
    ssize_t got;
    do
        got = read(sExitPipe[0], &code, sizeof code);
    while (got != static_cast<ssize_t>(sizeof code));
    std::exit(code);
}

bool StartExitRequestThread()
{
    // The pipe and its reader must exist before the handler is installed, since the handler writes
    // to the pipe at once.
    if (pipe2(sExitPipe, O_CLOEXEC) != 0 ||
        !Plt_StartSignalFreeThread(ExitRequestThread, "Exit Request"))
        return false;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = OnExitRequest;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    return sigaction(ExitSignal(), &action, nullptr) == 0;
}
} // namespace

bool Plt_Process::Spawn(const std::vector<std::string>& inArguments, const std::string& inFolder,
                        bool inOwnProcessGroup)
{
    Close();
    if (inArguments.empty())
    {
        errno = EINVAL;
        return false;
    }
    // The pointers borrow the strings of inArguments, which outlive the spawn call.
    std::vector<char*> argv;
    for (const std::string& argument : inArguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors that other code opened without close-on-exec stay here too.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    if (!inFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, inFolder.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Blocked and ignored signals survive exec; the child gets an empty mask and default actions
    // instead of inheriting this process's.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (inOwnProcessGroup)
    {
        // Group 0 means a new group whose id is the child's own pid.
        posix_spawnattr_setpgroup(&attributes, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&attributes, flags);

    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
    {
        // posix_spawn returns its error instead of setting errno.
        errno = rc;
        return false;
    }
    // A child stays a zombie until reaped, so its pid cannot be reused before pidfd_open.
    int fd = pidfd_open(pid, 0);
    if (fd < 0)
        return false;
    mPidFd = fd;
    mPid = pid;
    return true;
}

bool Plt_Process::Adopt(int32_t inPid)
{
    if (inPid <= 0)
    {
        errno = ESRCH;
        return false;
    }
    int fd = pidfd_open(inPid, 0);
    if (fd < 0)
        return false;
    // Closing after the open succeeds keeps the process held so far when the new one cannot be
    // opened.
    Close();
    mPidFd = fd;
    mPid = inPid;
    return true;
}

Plt_Process& Plt_Process::operator=(Plt_Process&& inOther) noexcept
{
    if (this != &inOther)
    {
        Close();
        mPidFd = inOther.mPidFd;
        mPid = inOther.mPid;
        mReaped = inOther.mReaped;
        mExitCode = inOther.mExitCode;
        // The source must forget the descriptor, or its Close would close it a second time.
        inOther.mPidFd = -1;
        inOther.mPid = -1;
        inOther.mReaped = false;
        inOther.mExitCode = 0;
    }
    return *this;
}

// Takes ownership of the descriptor on success; on failure it stays the caller's. A descriptor
// that is no pidfd has no "Pid:" line, so pid stays 0 and fails like a reaped process.
bool Plt_Process::AdoptHandle(int inPidFd)
{
    Close();
    // The descriptor's process, as the kernel reports it (-1 once it has been reaped).
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fdinfo/%d", inPidFd);
    int32_t pid = 0;
    if (FILE* info = inPidFd >= 0 ? std::fopen(path, "re") : nullptr)
    {
        char line[128];
        while (std::fgets(line, sizeof line, info))
            if (std::strncmp(line, "Pid:", 4) == 0)
                pid = static_cast<int32_t>(std::strtol(line + 4, nullptr, 10));
        std::fclose(info);
    }
    if (pid <= 0)
    {
        errno = ESRCH;
        return false;
    }
    mPidFd = inPidFd;
    mPid = pid;
    return true;
}

void Plt_Process::Close()
{
    if (mPidFd >= 0)
    {
        uint32_t ignored;
        // Reaps a child that has already ended, so that no zombie remains. This does not wait, and
        // a running process goes on running.
        if (!mReaped)
            GetExitCode(ignored);
        close(mPidFd);
    }
    mPidFd = -1;
    mPid = -1;
    mReaped = false;
    mExitCode = 0;
}

bool Plt_Process::IsRunning() const
{
    return mPidFd >= 0 && WaitGone(0) == kPlt_WaitTimeout;
}

int Plt_Process::WaitGone(uint32_t inMilliseconds) const
{
    if (mPidFd < 0)
        return 0;
    Plt_Waitable item = Waitable();
    return Plt_WaitAny(&item, 1, inMilliseconds);
}

bool Plt_Process::GetExitCode(uint32_t& outCode)
{
    if (mPidFd < 0)
        return false;
    if (!mReaped)
    {
        // With WNOHANG, waitid succeeds and leaves si_pid 0 while the child still runs. It fails
        // for a process that is not a child of this one, so an adopted stranger yields no code.
        siginfo_t info{};
        if (waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(mPidFd), &info,
                   WEXITED | WNOHANG) != 0 ||
            info.si_pid == 0)
            return false;
        // A child can be reaped once, so the code is kept for later calls. Exit status 3 gives 3;
        // death by SIGKILL (9) gives 128 + 9 = 137.
        mReaped = true;
        mExitCode = info.si_code == CLD_EXITED ? static_cast<uint32_t>(info.si_status)
                                               : 128u + static_cast<uint32_t>(info.si_status);
    }
    outCode = mExitCode;
    return true;
}

bool Plt_Process::Kill()
{
    // Signalling through the pidfd cannot hit another process that has reused the pid.
    return mPidFd >= 0 && pidfd_send_signal(mPidFd, SIGKILL, nullptr, 0) == 0;
}

bool Plt_Process::RequestExit(uint32_t inExitCode)
{
    if (mPidFd < 0)
    {
        errno = ESRCH;
        return false;
    }
    // OnExitRequest checks the si_code and si_uid filled in here. True means the signal was sent,
    // not that the process has exited.
    siginfo_t info;
    std::memset(&info, 0, sizeof info);
    info.si_signo = ExitSignal();
    info.si_code = SI_QUEUE;
    info.si_pid = getpid();
    info.si_uid = getuid();
    info.si_value.sival_int = static_cast<int>(inExitCode);
    return pidfd_send_signal(mPidFd, ExitSignal(), &info, 0) == 0;
}

bool Plt_AcceptExitRequests()
{
    static std::once_flag sOnce;
    static bool sAccepting = false;
    // Concurrent first callers wait for the one set-up; its result, failure included, stands for
    // the life of the process.
    std::call_once(sOnce, [] { sAccepting = StartExitRequestThread(); });
    return sAccepting;
}

bool Plt_ListProcesses(std::vector<Plt_ProcessEntry>& outEntries)
{
    std::vector<Plt_ProcessEntry> entries;
    DIR* proc = opendir("/proc");
    if (!proc)
        return false;
    while (dirent* entry = readdir(proc))
    {
        char* end = nullptr;
        long pid = std::strtol(entry->d_name, &end, 10);
        // Skips entries that are not wholly numeric, such as "self" or "meminfo".
        if (pid <= 0 || *end != 0)
            continue;
        std::string program = ProgramOf(std::string("/proc/") + entry->d_name);
        // The name is also empty when the process ended during the scan.
        if (!program.empty())
            entries.push_back({static_cast<int32_t>(pid), std::move(program)});
    }
    closedir(proc);
    std::sort(entries.begin(), entries.end(),
              [](const Plt_ProcessEntry& inA, const Plt_ProcessEntry& inB)
              { return inA.mPid < inB.mPid; });
    outEntries = std::move(entries);
    return true;
}

int32_t Plt_CurrentProcessId()
{
    return getpid();
}
