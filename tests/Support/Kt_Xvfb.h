// A private X server for tests that need a display.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace Kt
{
// An Xvfb server on a display number it picks itself (-displayfd), stopped at the end.
class XvfbServer
{
public:
    // Empty on success, else why the server did not start.
    std::string Start()
    {
        const char* path = "/usr/bin/Xvfb";
        if (access(path, X_OK) != 0)
        {
            return "Xvfb is not installed";
        }
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0)
        {
            return "no pipe";
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The server writes its display number to descriptor 3.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char* arguments[] = {const_cast<char*>(path), const_cast<char*>("-displayfd"),
                             const_cast<char*>("3"), const_cast<char*>("-screen"),
                             const_cast<char*>("0"), const_cast<char*>("1024x768x24"),
                             // It ends with its last client, should this test die on the way.
                             const_cast<char*>("-terminate"), const_cast<char*>("-nolisten"),
                             const_cast<char*>("tcp"), nullptr};
        const int spawned = posix_spawn(&mPid, path, &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        if (spawned != 0)
        {
            mPid = -1;
            close(pipeFds[0]);
            return "Xvfb cannot be started";
        }
        std::string number;
        pollfd readable{pipeFds[0], POLLIN, 0};
        char c;
        // A bounded wait: the server answers within moments or not at all.
        while (poll(&readable, 1, 10000) == 1 && read(pipeFds[0], &c, 1) == 1 && c != '\n')
        {
            number += c;
        }
        close(pipeFds[0]);
        if (number.empty())
        {
            return "Xvfb did not report a display within 10 s";
        }
        mDisplay = ":" + number;
        return {};
    }
    const std::string& Display() const { return mDisplay; }
    ~XvfbServer()
    {
        if (mPid > 0)
        {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
        }
    }

private:
    pid_t mPid = -1;
    std::string mDisplay;
};

} // namespace Kt
