/*
 * Starts a program with posix_spawn, its standard input and output joined to two pipes, and keeps
 * the parent's ends in mIn and mOut. ReadLine and ReadAll share mBuffered, so text read past one
 * line is kept for the next call. Running and Wait share mReaped and mStatus: whichever sees the
 * end first reaps the process and stores its status. RunProgram puts these steps together for a
 * program that needs no input.
 */
#include "tests/Support/Kt_Child.h"

#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

extern char** environ;

namespace Kt
{
Child::Child(const std::string& inProgram, const std::vector<std::string>& inArgs,
             const std::string& inErrorFile, bool inDefaultSignals)
{
    // A write to a child that has ended fails instead of ending the test.
    signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    // Close-on-exec keeps these descriptors out of every program started later. A stray copy of a
    // write end there would keep its reader from ever seeing the end.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
    {
        ADD_FAILURE() << "pipe2 failed";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 do not carry close-on-exec, so the child keeps just these as its
    // input and output.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    if (!inErrorFile.empty())
        posix_spawn_file_actions_addopen(&actions, 2, inErrorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::string path = inProgram.front() == '/' ? inProgram : BinFolder() + "/" + inProgram;
    std::vector<char*> argv{path.data()};
    std::vector<std::string> args = inArgs;
    // argv points into path and args, so both must stay unchanged until posix_spawn has returned.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (inDefaultSignals)
    {
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigdefault(&attributes, &all);
        // Without this flag the signal set above is ignored.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    }
    int rc = posix_spawn(&mPid, path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies. If the test kept out[1] open, ReadAll would never reach the
    // end of the output.
    close(in[0]);
    close(out[1]);
    mIn = in[1];
    mOut = out[0];
    if (rc != 0)
    {
        mPid = -1;
        ADD_FAILURE() << "cannot start " << path << ": " << rc;
    }
}

Child::~Child()
{
    if (mPid > 0 && !mReaped)
    {
        kill(mPid, SIGKILL);
        Wait();
    }
    CloseInput();
    if (mOut >= 0)
        close(mOut);
}

// The timeout bounds each wait for data, not the whole call. An unfinished line stays in mBuffered
// when this returns false, so ReadAll can still return it.
bool Child::ReadLine(std::string& outLine, int inTimeoutMs)
{
    while (true)
    {
        size_t end = mBuffered.find('\n');
        if (end != std::string::npos)
        {
            outLine = mBuffered.substr(0, end);
            mBuffered.erase(0, end + 1);
            return true;
        }
        pollfd p{mOut, POLLIN, 0};
        int ready = poll(&p, 1, inTimeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char chunk[4096];
        ssize_t n = read(mOut, chunk, sizeof chunk);
        if (n <= 0)
            return false;
        mBuffered.append(chunk, static_cast<size_t>(n));
    }
}

std::string Child::ReadAll()
{
    char chunk[4096];
    ssize_t n;
    while ((n = read(mOut, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            mBuffered.append(chunk, static_cast<size_t>(n));
    std::string all = std::move(mBuffered);
    // A moved-from string has an unspecified value, so it is emptied explicitly.
    mBuffered.clear();
    return all;
}

// Makes a single write: false also when only part of the text was taken.
bool Child::Write(const std::string& inText)
{
    return write(mIn, inText.data(), inText.size()) == static_cast<ssize_t>(inText.size());
}

void Child::CloseInput()
{
    if (mIn >= 0)
        close(mIn);
    mIn = -1;
}

bool Child::Running()
{
    if (mPid <= 0 || mReaped)
        return false;
    int status;
    // With WNOHANG, waitpid returns 0 while the child runs. Once it returns the pid the status
    // cannot be fetched again, so it is kept for Wait.
    if (waitpid(mPid, &status, WNOHANG) != mPid)
        return true;
    mReaped = true;
    mStatus = status;
    return false;
}

void Child::CloseOutput()
{
    if (mOut >= 0)
        close(mOut);
    mOut = -1;
    mBuffered.clear();
}

void Child::Kill(int inSignal)
{
    // After reaping, the system may give the pid to another process, which must not get the
    // signal.
    if (mPid > 0 && !mReaped)
        kill(mPid, inSignal);
}

int Child::Wait()
{
    // -1000 lies outside both exit codes (0 to 255) and negated signals, such as -9 for SIGKILL.
    if (mPid <= 0)
        return -1000;
    if (!mReaped)
    {
        while (waitpid(mPid, &mStatus, 0) < 0 && errno == EINTR)
        {
        }
        mReaped = true;
    }
    return WIFEXITED(mStatus) ? WEXITSTATUS(mStatus) : -WTERMSIG(mStatus);
}

int RunProgram(const std::string& inProgram, const std::vector<std::string>& inArgs,
               std::string* outOutput, std::string* outErrors)
{
    const std::string errorFile =
        outErrors ? HomeFolder() + "/stderr-" + std::to_string(getpid()) : std::string();
    Child child(inProgram, inArgs, errorFile);
    child.CloseInput();
    // Output is drained before waiting: a child blocked on a full pipe would never end. Errors go
    // to a file, so there is just one pipe to drain.
    std::string output = child.ReadAll();
    if (outOutput)
        *outOutput = std::move(output);
    const int code = child.Wait();
    if (outErrors)
    {
        std::ifstream in(errorFile, std::ios::binary);
        outErrors->assign(std::istreambuf_iterator<char>(in), {});
        std::remove(errorFile.c_str());
    }
    return code;
}
} // namespace Kt
