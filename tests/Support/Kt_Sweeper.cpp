#include "tests/Support/Kt_Sweeper.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// Whether process inPid started with inEntry ("NAME=value") among its environment. The
// environment a process started with is what /proc shows, which is what a namespace is
// inherited by.
bool StartedWith(const char* inPid, const std::string& inEntry)
{
    const std::string path = std::string("/proc/") + inPid + "/environ";
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    std::string environment;
    char chunk[4096];
    ssize_t n;
    while ((n = read(file, chunk, sizeof chunk)) > 0)
        environment.append(chunk, static_cast<size_t>(n));
    close(file);
    const std::string needle = inEntry + '\0';
    return environment.compare(0, needle.size(), needle) == 0 ||
           environment.find('\0' + needle) != std::string::npos;
}

// Whether process inPid has ended and only waits to be reaped (its state is 'Z').
bool HasEnded(const char* inPid)
{
    const std::string path = std::string("/proc/") + inPid + "/stat";
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return true;
    char stat[512];
    const ssize_t n = read(file, stat, sizeof stat - 1);
    close(file);
    if (n <= 0)
        return true;
    stat[n] = '\0';
    const char* name = std::strrchr(stat, ')');
    return name && name[1] == ' ' && name[2] == 'Z';
}

// Kills the running processes of the namespace; returns how many it found.
int KillNamespace(const std::string& inEntry)
{
    int found = 0;
    DIR* processes = opendir("/proc");
    if (!processes)
        return 0;
    const pid_t self = getpid();
    while (dirent* entry = readdir(processes))
    {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (*end != '\0' || pid <= 0 || pid == self || HasEnded(entry->d_name) ||
            !StartedWith(entry->d_name, inEntry))
            continue;
        if (kill(static_cast<pid_t>(pid), SIGKILL) == 0)
            ++found;
    }
    closedir(processes);
    return found;
}

[[noreturn]] void Sweep(int inTestEnded, const std::string& inEntry)
{
    // The sweeper holds none of the test's output open, so that no reader waits for it.
    const int nothing = open("/dev/null", O_RDWR);
    dup2(nothing, 0);
    dup2(nothing, 1);
    dup2(nothing, 2);
    char byte;
    while (read(inTestEnded, &byte, 1) != 0)
    {
    }
    // A program that was starting another one as it was killed may leave that one behind: a
    // few rounds, until a round finds none.
    for (int round = 0; round < 5; ++round)
        if (KillNamespace(inEntry) == 0)
            break;
    _exit(0);
}
} // namespace

namespace Kt
{
void StartSweeper()
{
    const char* name = std::getenv("KESTRO_NAMESPACE");
    if (!name)
        return;
    // The write end is the test's alone (closed on every exec): the read ends once the test has.
    int ended[2];
    if (pipe2(ended, O_CLOEXEC) != 0)
        return;
    const pid_t sweeper = fork();
    if (sweeper == 0)
    {
        close(ended[1]);
        Sweep(ended[0], std::string("KESTRO_NAMESPACE=") + name);
    }
    close(ended[0]);
    if (sweeper < 0)
        close(ended[1]);
}
} // namespace Kt
