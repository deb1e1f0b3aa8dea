// JACK keeps what its servers share in fixed places of /dev/shm, whatever a server is named and
// whatever its environment says: the machine's registry of servers (eight at most, and a killed
// server's entry stays until a server of its name starts again), the servers' sockets and
// semaphores, and one metadata store per user (jack_db-<uid>) that every client maps and that any
// server deletes when it ends, under the clients of every other server (they die of SIGBUS). Runs
// of the JACK tests at once would meet there. So a JACK test process gets a /dev/shm of its own:
// before main, while it has one thread, it enters a mount namespace of its own (within a user
// namespace of its own when it may not mount) and mounts an empty memory file system over
// /dev/shm. Its server, its clients and every program it starts inherit it; it goes with the last
// of them, and with it whatever a killed server left there.
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace
{
bool WriteFile(const char* inPath, const std::string& inText)
{
    std::ofstream file(inPath);
    file << inText;
    file.close();
    return !file.fail();
}

bool EnterMountNamespace()
{
    if (unshare(CLONE_NEWNS) == 0)
        return true;
    if (errno != EPERM)
        return false;
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    // The ids stay the user's own, so that what the tests make is the user's.
    return WriteFile("/proc/self/setgroups", "deny") &&
           WriteFile("/proc/self/uid_map",
                     std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
           WriteFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
}

bool MountOwnSharedMemory()
{
    // Private, so that the mount below stays in this namespace.
    return EnterMountNamespace() &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("kestro-jack", "/dev/shm", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") == 0;
}

const bool sOwnSharedMemory = []
{
    const bool own = MountOwnSharedMemory();
    if (!own)
        std::fprintf(stderr,
                     "no /dev/shm of this process's own (%s): its JACK server meets those "
                     "of other runs\n",
                     std::strerror(errno));
    return own;
}();
} // namespace
