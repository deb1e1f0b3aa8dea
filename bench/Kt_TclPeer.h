// A tclsh 8.6 kept running beside a benchmark, as the peer of the command scripts: the given
// script defines what it may be asked; then each line written to it is evaluated and its result,
// a number, read back. Its children are pinned as the peers (KESTRO_BENCH_CPUS).
#pragma once

#include "bench/Kt_Pinning.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace KtBench
{
class TclPeer
{
public:
    explicit TclPeer(const std::string& inScript)
    {
        int toPeer[2], fromPeer[2];
        if (pipe(toPeer) != 0 || pipe(fromPeer) != 0)
            return;
        Pin(true);
        mChild = fork();
        if (mChild == 0)
        {
            dup2(toPeer[0], 0);
            dup2(fromPeer[1], 1);
            close(toPeer[1]);
            close(fromPeer[0]);
            execlp("tclsh8.6", "tclsh8.6", static_cast<char*>(nullptr));
            _exit(127);
        }
        Pin(false);
        close(toPeer[0]);
        close(fromPeer[1]);
        mTo = fdopen(toPeer[1], "w");
        mFrom = fdopen(fromPeer[0], "r");
        const std::string script = "fconfigure stdout -buffering line\n" + inScript +
                                   "\nwhile {[gets stdin _line] >= 0} { puts [eval $_line] }\n";
        std::fputs(script.c_str(), mTo);
        std::fflush(mTo);
    }
    ~TclPeer()
    {
        if (mTo)
            std::fclose(mTo);
        if (mFrom)
            std::fclose(mFrom);
        if (mChild > 0)
            waitpid(mChild, nullptr, 0);
    }
    TclPeer(const TclPeer&) = delete;
    TclPeer& operator=(const TclPeer&) = delete;

    // The number the line gives, or a negative one when the peer did not answer.
    double Ask(const std::string& inLine)
    {
        if (!mTo || !mFrom || std::fprintf(mTo, "%s\n", inLine.c_str()) < 0 ||
            std::fflush(mTo) != 0)
            return -1;
        char line[128];
        if (!std::fgets(line, sizeof line, mFrom))
            return -1;
        return std::strtod(line, nullptr);
    }

private:
    pid_t mChild = -1;
    FILE* mTo = nullptr;
    FILE* mFrom = nullptr;
};
} // namespace KtBench
