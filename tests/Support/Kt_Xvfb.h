// A private X server for tests that need a display.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

extern char** environ;

namespace Kt
{
// An Xvfb server on a display number it picks itself (-displayfd), stopped at the end.
class XvfbServer
{
public:
    // How long the server may take to come up on a loaded machine: it is waited for until it
    // answers or ends, and a server that does neither within this fails the test.
    static constexpr int kStartBoundMs = 90000;

    // Empty on success, else why the server did not start (what it said included). Tests that
    // need a display fail on it: tools/deps installs Xvfb, so a test that skipped would hide
    // that the window tests never ran. The screen is width x height x depth.
    std::string Start(const char* inScreen = "1024x768x24")
    {
        const char* path = "/usr/bin/Xvfb";
        if (access(path, X_OK) != 0)
        {
            return "Xvfb is not installed (tools/deps installs it)";
        }
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0)
        {
            return "no pipe";
        }
        // What the server says on its error output, for the failure message.
        const int said = memfd_create("xvfb-stderr", MFD_CLOEXEC);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The server writes its display number to descriptor 3.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (said >= 0)
        {
            posix_spawn_file_actions_adddup2(&actions, said, 2);
        }
        else
        {
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        }
        char* arguments[] = {const_cast<char*>(path), const_cast<char*>("-displayfd"),
                             const_cast<char*>("3"), const_cast<char*>("-screen"),
                             const_cast<char*>("0"), const_cast<char*>(inScreen),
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
            if (said >= 0)
            {
                close(said);
            }
            return "Xvfb cannot be started";
        }
        // The number comes once the server takes clients; the pipe ends without one when the
        // server ends first (only it holds the writing end).
        std::string number;
        bool ended = false;
        pollfd readable{pipeFds[0], POLLIN, 0};
        char c;
        for (int ready; (ready = poll(&readable, 1, kStartBoundMs)) != 0;)
        {
            if (ready < 0 && errno == EINTR)
            {
                continue;
            }
            if (ready < 0)
            {
                break;
            }
            if (read(pipeFds[0], &c, 1) != 1)
            {
                ended = true;
                break;
            }
            if (c == '\n')
            {
                break;
            }
            number += c;
        }
        close(pipeFds[0]);
        std::string failure;
        if (number.empty())
        {
            failure = ended ? "Xvfb ended without a display"
                            : "Xvfb did not report a display within " +
                                  std::to_string(kStartBoundMs / 1000) + " s";
            failure += ErrorOutput(said);
        }
        if (said >= 0)
        {
            close(said);
        }
        if (!failure.empty())
        {
            return failure;
        }
        mDisplay = ":" + number;
        return {};
    }
    const std::string& Display() const { return mDisplay; }
    // Ends the server (as the destructor does), so that its clients lose their connection.
    void Stop()
    {
        if (mPid > 0)
        {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
            mPid = -1;
        }
    }
    ~XvfbServer() { Stop(); }

private:
    static std::string ErrorOutput(int inFile)
    {
        std::string text;
        char buffer[4096];
        ssize_t count;
        for (off_t at = 0; inFile >= 0 && (count = pread(inFile, buffer, sizeof buffer, at)) > 0;
             at += count)
        {
            text.append(buffer, static_cast<size_t>(count));
        }
        return text.empty() ? std::string() : "; it said:\n" + text;
    }

    pid_t mPid = -1;
    std::string mDisplay;
};

} // namespace Kt
